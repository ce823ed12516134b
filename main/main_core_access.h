// Start-up's writes to the engine's and the OS's fields that have no public setter (main/ only).
#pragma once

#include "core/config/engine.h"
#include "core/os/os.h"
#include "main/main.h"

// A member of Main, so it shares the friendship Engine and OS grant to start-up.
struct Main::CoreAccess {
	static void set_print_header(bool p_enabled) { Engine::get_singleton()->print_header_enabled = p_enabled; }
	static void set_gpu_index(int32_t p_index) { Engine::get_singleton()->gpu_index = p_index; }
	static void set_gpu_validation(bool p_enabled) { Engine::get_singleton()->gpu_validation = p_enabled; }
	static void set_generate_spirv_debug_info(bool p_enabled) {
		Engine::get_singleton()->generate_spirv_debug_info = p_enabled;
	}

	static void set_verbose_stdout(bool p_enabled) { OS::get_singleton()->_verbose_stdout = p_enabled; }
	static void set_debug_stdout(bool p_enabled) { OS::get_singleton()->_debug_stdout = p_enabled; }
	static void set_writing_movie(bool p_enabled) { OS::get_singleton()->_writing_movie = p_enabled; }
	static void set_embedded_in_window(bool p_enabled) { OS::get_singleton()->_embedded_in_window = p_enabled; }
	static void set_allow_hidpi(bool p_allowed) { OS::get_singleton()->_allow_hidpi = p_allowed; }
	static void set_allow_layered(bool p_allowed) { OS::get_singleton()->_allow_layered = p_allowed; }
	static void set_separate_thread_render(bool p_enabled) { OS::get_singleton()->_separate_thread_render = p_enabled; }
	static void set_rendering_choice(const String &p_driver, int32_t p_driver_source, const String &p_method,
			bool p_method_from_project) {
		OS *os = OS::get_singleton();
		os->_current_rendering_driver_name = p_driver;
		os->_rendering_driver_source = p_driver_source;
		os->_current_rendering_method = p_method;
		os->_rendering_method_from_project = p_method_from_project;
	}
	// The failure exit of setup forgets the arguments it handed over.
	static void clear_cmdline() {
		OS *os = OS::get_singleton();
		os->_cmdline.clear();
		os->_user_args.clear();
	}
};
