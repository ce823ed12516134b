// OS_MacOS_Headless: the headless run loop over the start-up steps and the frame function.
#include "platform/macos/os_macos_headless.h"

#include "core/input/input.h"
#include "core/os/main_loop.h"

OS_MacOS_Headless::OS_MacOS_Headless(const char *p_execpath, int p_argc, char **p_argv) :
		OS_MacOS(p_execpath, p_argc, p_argv) {}

void OS_MacOS_Headless::run() {
	// Interrupted runs end like quit requests, so a movie being written is completed.
	install_interrupt_handler();

	const Error setup_error = engine_steps.setup(execpath, argc, argv, true);
	if (setup_error != OK) {
		set_exit_code(setup_error == ERR_HELP ? 0 : 1);
		return;
	}
	if (engine_steps.start() != 0) {
		set_exit_code(1);
	} else if (main_loop) {
		main_loop->initialize();
		while (true) {
			if (Input *input = Input::get_singleton()) {
				input->flush_buffered_events();
			}
			if (engine_steps.iteration() || interrupt_requested) {
				break;
			}
		}
		main_loop->finalize();
	}
	engine_steps.cleanup(false);
}
