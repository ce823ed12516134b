// OS_MacOS_NSApp: launch, the per-frame handler, the wait for the frame-delay timer and termination.
#include "platform/macos/os_macos_nsapp.h"

#include "core/os/main_loop.h"
#include "drivers/sdl/joypad_sdl.h"
#include "servers/display/display_server.h"

OS_MacOS_NSApp::OS_MacOS_NSApp(const char *p_execpath, int p_argc, char **p_argv) :
		OS_MacOS(p_execpath, p_argc, p_argv) {
	install_interrupt_handler();
}

void OS_MacOS_NSApp::request_terminate() {
	before_waiting_observer = false;
	terminating = true;
}

void OS_MacOS_NSApp::start_main() {
	const Error setup_error = engine_steps.setup(execpath, argc, argv, true);
	if (setup_error != OK) {
		set_exit_code(setup_error == ERR_HELP ? 0 : 1);
		request_terminate();
		return;
	}
	setup_succeeded = true;
	if (engine_steps.start() != 0) {
		set_exit_code(1);
		request_terminate();
		return;
	}
	if (main_loop == nullptr) {
		request_terminate();
		return;
	}
	main_loop->initialize();
	before_waiting_observer = true;
}

void OS_MacOS_NSApp::run_loop_observer() {
	if (DisplayServer *display_server = DisplayServer::get_singleton()) {
		display_server->process_events();
	}
	if (joypad_sdl) {
		joypad_sdl->process_events();
	}
	if (engine_steps.iteration() || interrupt_requested) {
		request_terminate();
	}
}

void OS_MacOS_NSApp::run() {
	start_main();
	while (before_waiting_observer) {
		run_loop_observer();
		if (frame_delay_timer == 0) {
			continue;
		}
		// The run loop sleeps until the frame-delay timer fires; no window-system source can wake it here.
		const uint64_t now = get_ticks_usec();
		if (frame_delay_timer > now) {
			delay_usec(uint32_t(frame_delay_timer - now));
		}
		frame_delay_timer = 0;
	}
	terminate();
}

void OS_MacOS_NSApp::terminate() {
	if (main_loop) {
		main_loop->finalize();
	}
	if (setup_succeeded) {
		engine_steps.cleanup(false);
	}
}
