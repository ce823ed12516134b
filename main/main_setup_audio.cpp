// The audio driver of a run, by name from the command line or the project.
#include "main/main_setup_steps.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "main/main_neighbours.h"
#include "main/main_setup_run.h"
#include "main/main_setup_settings.h"
#include "main/main_state.h"

void main_setup_audio_driver() {
	const Vector<String> names = main_audio_driver_names();
	main_define_audio_driver_setting(names.is_empty() ? String() : names[0]);
	String &driver = main_setup_run().command_line.audio_driver;
	if (driver.is_empty()) {
		driver = ProjectSettings::get_singleton()->get_setting_with_override("audio/driver/driver");
	}
	MainState::audio_driver_index = int32_t(names.find(driver));
	if (MainState::audio_driver_index < 0) {
		MainState::audio_driver_index = 0;
	}
	// The last driver is always the dummy one, which can mix on demand, one frame's sound at a time.
	if (!Engine::get_singleton()->get_write_movie_path().is_empty() && !names.is_empty()) {
		MainState::audio_driver_index = int32_t(names.size() - 1);
		main_audio_driver_disable_dummy_threads();
	}
}
