// Main: the start-up steps, the frame function and the clean-up that the platform's run loop calls.
#pragma once

#include "core/os/error_list.h"

#include <cstdint>

class String;

class Main {
public:
	// Whether the process entry must end the process at once (the test runner was asked for).
	static int test_entrypoint(int p_argc, char *p_argv[], bool &r_tests_requested);

	// The three start-up steps, in the order the run loop calls them.
	static Error setup(const char *p_execpath, int p_argc, char *p_argv[], bool p_second_phase = true);
	static Error setup2(bool p_show_boot_logo = true);
	static int start();

	// One frame; true when the main loop asks to quit.
	static bool iteration();
	static bool is_in_frame();
	static void request_redraw();

	static void cleanup(bool p_force = false);

	// The usage text and the version, as "--help" and "--version" print them.
	static void print_usage(const char *p_execpath);
	static void print_version_line(bool p_rich);
	static String get_version_text();
	static void print_option_row(const String &p_option, const String &p_description, int32_t p_availability);
	static String format_option_text(const String &p_option);

	static void setup_boot_logo();
	static void release_display_servers();
	// Handed to the debugger: lets the process that launched this one take the focus.
	static void steal_focus_callback();

	// The engine's and the OS's fields that only start-up writes; for main/ alone
	// (main/main_core_access.h).
	struct CoreAccess;
};
