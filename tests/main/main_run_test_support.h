// Test support: runs the later start-up steps, frames and clean-up in a child process on a headless display.
#pragma once

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/core_globals.h"
#include "core/input/input_map.h"
#include "core/object/message_queue.h"
#include "core/object/object_db.h"
#include "core/os/main_loop.h"
#include "core/string/translation_server.h"
#include "drivers/register_driver_types.h"
#include "servers/audio/audio_driver_dummy.h"
#include "servers/audio/audio_driver_registry.h"
#include "main/main.h"
#include "main/main_state.h"
#include "main/main_timer.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

// Deletes the main loop it was handed, as a platform OS does.
class MainRunTestOS : public TestOS {
public:
	void delete_main_loop() override {
		if (main_loop) {
			memdelete(main_loop);
			main_loop = nullptr;
		}
	}
};

// What the first set-up step leaves behind for the second: the engine, the settings with the keys
// that step defines, translations, the input map and the message queue, and a headless display.
inline MainRunTestOS *main_run_first_step() {
	MainState::reset();
	MainState::main_frame_timer = MainFrameTimer();
	MainRunTestOS *os = memnew<MainRunTestOS>();
	MainState::engine_instance = memnew<Engine>();
	MainState::project_settings_instance = memnew<ProjectSettings>();
	MainState::translation_server_instance = memnew<TranslationServer>();
	MainState::input_map_instance = memnew<InputMap>();
	MainState::message_queue_instance = memnew<MessageQueue>();
	register_core_driver_types();
	global_def("display/display_server/driver", String());
	global_def("debug/settings/stdout/print_fps", false);
	global_def("debug/settings/stdout/print_gpu_profile", false);
	MainState::display_driver_name = MainState::headless_driver_name;
	// The dummy audio driver without its mixing thread, as the first step chooses for a movie.
	MainState::audio_driver_index = AudioDriverRegistry::get_driver_count() - 1;
	AudioDriverRegistry::get_dummy_driver()->set_use_threads(false);
	return os;
}

// Ends a child run with a verdict the parent matches: "verdict: ok" or what went wrong.
[[noreturn]] inline void main_run_verdict(bool p_ok, const std::string &p_detail, int p_code = 0) {
	std::fprintf(stderr, "verdict: %s\n", p_ok ? "ok" : p_detail.c_str());
	std::fflush(stderr);
	std::_Exit(p_ok ? p_code : 2);
}

// Runs up to `p_frames` frames with a virtual clock of `p_frame_usec` per frame; the frame count
// at which the frame function asked to quit, or 0.
inline int main_run_frames(MainRunTestOS *p_os, int p_frames, uint64_t p_frame_usec,
		const std::function<void(int)> &p_after_frame = nullptr) {
	MainLoop *main_loop = p_os->get_main_loop();
	main_loop->initialize();
	int quit_at = 0;
	for (int frame = 1; frame <= p_frames && quit_at == 0; frame++) {
		p_os->ticks_usec += p_frame_usec;
		if (Main::iteration()) {
			quit_at = frame;
		}
		if (p_after_frame) {
			p_after_frame(frame);
		}
	}
	main_loop->finalize();
	return quit_at;
}

inline std::string main_run_text(const String &p_text) {
	return p_text.utf8().get_data();
}
