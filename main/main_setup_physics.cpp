// The first set-up step's physics and frame-rate settings, handed to the engine.
#include "main/main_setup_steps.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "main/main_setup_settings.h"
#include "main/main_state.h"

void main_setup_physics_and_frame_rate() {
	main_define_settings(MAIN_SETTINGS_PHYSICS_AND_FPS);
	ProjectSettings *settings = ProjectSettings::get_singleton();
	Engine *engine = Engine::get_singleton();
	engine->set_physics_ticks_per_second(int(settings->get_setting_with_override("physics/common/physics_ticks_per_second")));
	engine->set_max_physics_steps_per_frame(
			int(settings->get_setting_with_override("physics/common/max_physics_steps_per_frame")));
	engine->set_physics_jitter_fix(double(settings->get_setting_with_override("physics/common/physics_jitter_fix")));
	engine->set_max_fps(int(settings->get_setting_with_override("application/run/max_fps")));
	if (MainState::cmdline_max_fps >= 0) {
		engine->set_max_fps(MainState::cmdline_max_fps);
	}
}
