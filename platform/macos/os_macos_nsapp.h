// OS_MacOS_NSApp: the windowed OS variant, whose run loop runs one engine frame per pass.
#pragma once

#include "platform/macos/os_macos.h"

class OS_MacOS_NSApp : public OS_MacOS {
	bool terminating = false;
	bool setup_succeeded = false;
	// The per-frame handler is installed only once set-up and start succeeded and a main loop exists.
	bool before_waiting_observer = false;

	void request_terminate();

public:
	OS_MacOS_NSApp(const char *p_execpath, int p_argc, char **p_argv);
	~OS_MacOS_NSApp() override = default;

	// Launches, then makes run-loop passes until termination was requested, then terminates.
	void run() override;
	// Set-up, start and the main loop's initialisation, once the application has launched.
	void start_main();
	// One before-waiting pass: window-system events, joypads and one frame.
	void run_loop_observer();
	// Finalises the main loop and, after a successful set-up, cleans up.
	void terminate();

	bool is_terminating() const { return terminating; }
	bool is_observer_installed() const { return before_waiting_observer; }
};
