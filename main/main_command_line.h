// The command line of the first set-up step: the argument list, the option scan and its results.
#pragma once

#include "core/os/error_list.h"
#include "core/string/string.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"

#include <cstdint>

// What the scan hands to the rest of the first set-up step; the start-up state takes the rest.
struct MainCommandLine {
	List<String> args;
	// Neither options nor option values; handed to the OS.
	List<String> main_args;
	// Everything after the first "--" or "++".
	List<String> user_args;
	bool adding_user_args = false;
	String audio_driver;
	String rendering_driver;
	String rendering_method;
	// 2 when the driver came from "--rendering-driver".
	int32_t rendering_driver_source = 0;
	// -1 not given, 0 safe, 1 separate.
	int32_t render_thread_mode = -1;
	bool quiet = false;
	bool delta_smoothing_given = false;
	bool frame_delay_given = false;
	bool skip_breakpoints = false;
	bool ignore_error_breaks = false;
	Vector<String> breakpoints;
	String debugger_address;
	// The game always comes from the pack beside the executable: no option changes these.
	String project_path = ".";
	String main_pack_path;
};

// The process arguments after the executable, then the platform's launch arguments, each with its
// surrounding white space removed and "%20" turned into a blank.
List<String> main_build_argument_list(int p_argc, char *p_argv[], const List<String> &p_launch_arguments);

// Applies the options of r_command_line.args; OK, ERR_HELP after a help or version request, or
// ERR_INVALID_PARAMETER after a refusal (already printed or reported).
Error main_scan_command_line(MainCommandLine &r_command_line);

// "'a', 'b' and 'c'.\n": the form of the "Valid options are " lists.
String main_valid_options_list(const Vector<String> &p_names);
