// The project settings the first set-up step defines, in groups made where the step reaches them.
#pragma once

#include "core/string/string.h"

// Definition order matters only for the built-in order numbers the registry hands out.
enum MainSettingGroup {
	MAIN_SETTINGS_FLUSH_STDOUT,
	MAIN_SETTINGS_PHYSICS_AND_FPS,
	MAIN_SETTINGS_LOW_PROCESSOR,
	MAIN_SETTINGS_DELTA_SMOOTHING,
	MAIN_SETTINGS_STDOUT_DEBUG,
	MAIN_SETTINGS_DEBUGGER_LIMITS,
	MAIN_SETTINGS_FILE_LOGGING,
	MAIN_SETTINGS_RENDERING_DRIVERS,
	MAIN_SETTINGS_WINDOW_ALLOWANCES,
	MAIN_SETTINGS_SHELL_ENVIRONMENT,
	MAIN_SETTINGS_THREAD_MODEL,
	MAIN_SETTINGS_DISPLAY_DRIVER,
	MAIN_SETTINGS_ORIENTATION_AND_VSYNC,
	MAIN_SETTINGS_AUDIO_LATENCY,
	MAIN_SETTINGS_FRAME_DELAY,
	MAIN_SETTINGS_IOS,
};

void main_define_settings(MainSettingGroup p_group);
// The list of devices that are better served by the compatibility layer over another API.
void main_define_force_angle_setting();
void main_define_rendering_method_settings(const String &p_method_list, const String &p_default_method,
		const String &p_mobile_default_method);
void main_define_audio_driver_setting(const String &p_first_driver_name);
