// The definitions of the first set-up step's project settings: defaults, hints and flags.
#include "main/main_setup_settings.h"

#include "core/config/project_settings.h"
#include "core/object/property_info.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

namespace {

constexpr bool MAIN_SETTING_RESTART = true;
constexpr bool MAIN_SETTING_BASIC = true;

struct MainSettingDefinition {
	MainSettingGroup group;
	const char *key;
	Variant::Type type;
	// The default of a bool, int or float setting.
	double number;
	// The default of a String setting.
	const char *text;
	PropertyHint hint;
	const char *hint_string;
	bool restart;
	bool basic;
};

// Rows without a hint are defined without a property description.
constexpr MainSettingDefinition MAIN_SETTING_DEFINITIONS[] = {
	{ MAIN_SETTINGS_FLUSH_STDOUT, "application/run/flush_stdout_on_print", Variant::BOOL, 0, nullptr,
			PROPERTY_HINT_NONE, nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_FLUSH_STDOUT, "application/run/flush_stdout_on_print.debug", Variant::BOOL, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_PHYSICS_AND_FPS, "physics/common/physics_ticks_per_second", Variant::INT, 60, nullptr,
			PROPERTY_HINT_RANGE, "1,1000,1", false, MAIN_SETTING_BASIC },
	{ MAIN_SETTINGS_PHYSICS_AND_FPS, "physics/common/max_physics_steps_per_frame", Variant::INT, 8, nullptr,
			PROPERTY_HINT_RANGE, "1,100,1", false, MAIN_SETTING_BASIC },
	{ MAIN_SETTINGS_PHYSICS_AND_FPS, "physics/common/physics_jitter_fix", Variant::FLOAT, 0.5, nullptr,
			PROPERTY_HINT_RANGE, "0,2,0.001,or_greater", false, false },
	{ MAIN_SETTINGS_PHYSICS_AND_FPS, "application/run/max_fps", Variant::INT, 0, nullptr, PROPERTY_HINT_RANGE,
			"0,1000,1", false, false },
	{ MAIN_SETTINGS_LOW_PROCESSOR, "application/run/low_processor_mode", Variant::BOOL, 0, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_LOW_PROCESSOR, "application/run/low_processor_mode_sleep_usec", Variant::INT, 6900, nullptr,
			PROPERTY_HINT_RANGE, "0,33200,1,or_greater", false, false },
	{ MAIN_SETTINGS_DELTA_SMOOTHING, "application/run/delta_smoothing", Variant::BOOL, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_STDOUT_DEBUG, "debug/settings/stdout/print_fps", Variant::BOOL, 0, nullptr, PROPERTY_HINT_NONE,
			nullptr, false, false },
	{ MAIN_SETTINGS_STDOUT_DEBUG, "debug/settings/stdout/print_gpu_profile", Variant::BOOL, 0, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_STDOUT_DEBUG, "debug/settings/stdout/verbose_stdout", Variant::BOOL, 0, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_STDOUT_DEBUG, "debug/settings/physics_interpolation/enable_warnings", Variant::BOOL, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_DEBUGGER_LIMITS, "network/limits/debugger/max_chars_per_second", Variant::INT, 32768, nullptr,
			PROPERTY_HINT_RANGE, "256,4096,1,or_greater", false, false },
	{ MAIN_SETTINGS_DEBUGGER_LIMITS, "network/limits/debugger/max_queued_messages", Variant::INT, 2048, nullptr,
			PROPERTY_HINT_RANGE, "128,8192,1,or_greater", false, false },
	{ MAIN_SETTINGS_DEBUGGER_LIMITS, "network/limits/debugger/max_errors_per_second", Variant::INT, 400, nullptr,
			PROPERTY_HINT_RANGE, "1,200,1,or_greater", false, false },
	{ MAIN_SETTINGS_DEBUGGER_LIMITS, "network/limits/debugger/max_warnings_per_second", Variant::INT, 400, nullptr,
			PROPERTY_HINT_RANGE, "1,200,1,or_greater", false, false },
	{ MAIN_SETTINGS_FILE_LOGGING, "debug/file_logging/enable_file_logging", Variant::BOOL, 0, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_FILE_LOGGING, "debug/file_logging/enable_file_logging.pc", Variant::BOOL, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_FILE_LOGGING, "debug/file_logging/log_path", Variant::STRING, 0, "user://logs/zemlo.log",
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_FILE_LOGGING, "debug/file_logging/max_log_files", Variant::INT, 5, nullptr, PROPERTY_HINT_RANGE,
			"0,20,1,or_greater", false, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/rendering_device/driver", Variant::STRING, 0, "vulkan",
			PROPERTY_HINT_NONE, nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/rendering_device/driver.windows", Variant::STRING, 0, "vulkan",
			PROPERTY_HINT_ENUM, "vulkan,d3d12", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/rendering_device/driver.linuxbsd", Variant::STRING, 0, "vulkan",
			PROPERTY_HINT_ENUM, "vulkan", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/rendering_device/driver.android", Variant::STRING, 0, "vulkan",
			PROPERTY_HINT_ENUM, "vulkan", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/rendering_device/driver.ios", Variant::STRING, 0, "metal",
			PROPERTY_HINT_ENUM, "metal,vulkan", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/rendering_device/driver.visionos", Variant::STRING, 0, "metal",
			PROPERTY_HINT_ENUM, "metal", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/rendering_device/driver.macos", Variant::STRING, 0, "metal",
			PROPERTY_HINT_ENUM, "metal,vulkan", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/rendering_device/fallback_to_vulkan", Variant::BOOL, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/rendering_device/fallback_to_d3d12", Variant::BOOL, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/rendering_device/fallback_to_opengl3", Variant::BOOL, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/gl_compatibility/driver", Variant::STRING, 0, "opengl3",
			PROPERTY_HINT_NONE, nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/gl_compatibility/driver.windows", Variant::STRING, 0, "opengl3",
			PROPERTY_HINT_ENUM, "opengl3,opengl3_angle", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/gl_compatibility/driver.linuxbsd", Variant::STRING, 0, "opengl3",
			PROPERTY_HINT_ENUM, "opengl3,opengl3_es", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/gl_compatibility/driver.web", Variant::STRING, 0, "opengl3",
			PROPERTY_HINT_ENUM, "opengl3", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/gl_compatibility/driver.android", Variant::STRING, 0, "opengl3",
			PROPERTY_HINT_ENUM, "opengl3", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/gl_compatibility/driver.ios", Variant::STRING, 0, "opengl3",
			PROPERTY_HINT_ENUM, "opengl3", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/gl_compatibility/driver.macos", Variant::STRING, 0, "opengl3",
			PROPERTY_HINT_ENUM, "opengl3,opengl3_angle", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/gl_compatibility/nvidia_disable_threaded_optimization",
			Variant::BOOL, 1, nullptr, PROPERTY_HINT_NONE, nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/gl_compatibility/fallback_to_angle", Variant::BOOL, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/gl_compatibility/fallback_to_native", Variant::BOOL, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_RENDERING_DRIVERS, "rendering/gl_compatibility/fallback_to_gles", Variant::BOOL, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_WINDOW_ALLOWANCES, "display/window/dpi/allow_hidpi", Variant::BOOL, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_WINDOW_ALLOWANCES, "display/window/per_pixel_transparency/allowed", Variant::BOOL, 0, nullptr,
			PROPERTY_HINT_NONE, nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_SHELL_ENVIRONMENT, "application/run/load_shell_environment", Variant::BOOL, 0, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_THREAD_MODEL, "rendering/driver/threads/thread_model", Variant::INT, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_DISPLAY_DRIVER, "display/display_server/driver", Variant::STRING, 0, "default",
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_DISPLAY_DRIVER, "display/display_server/driver.windows", Variant::STRING, 0, "default",
			PROPERTY_HINT_ENUM, "default,windows,headless", false, false },
	{ MAIN_SETTINGS_DISPLAY_DRIVER, "display/display_server/driver.linuxbsd", Variant::STRING, 0, "default",
			PROPERTY_HINT_ENUM, "default,x11,wayland,headless", false, false },
	{ MAIN_SETTINGS_DISPLAY_DRIVER, "display/display_server/driver.android", Variant::STRING, 0, "default",
			PROPERTY_HINT_ENUM, "default,android,headless", false, false },
	{ MAIN_SETTINGS_DISPLAY_DRIVER, "display/display_server/driver.ios", Variant::STRING, 0, "default",
			PROPERTY_HINT_ENUM, "default,iOS,headless", false, false },
	{ MAIN_SETTINGS_DISPLAY_DRIVER, "display/display_server/driver.visionos", Variant::STRING, 0, "default",
			PROPERTY_HINT_ENUM, "default,visionOS,headless", false, false },
	{ MAIN_SETTINGS_DISPLAY_DRIVER, "display/display_server/driver.macos", Variant::STRING, 0, "default",
			PROPERTY_HINT_ENUM, "default,macos,headless", false, false },
	{ MAIN_SETTINGS_ORIENTATION_AND_VSYNC, "display/window/handheld/orientation", Variant::INT, 0, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, MAIN_SETTING_BASIC },
	{ MAIN_SETTINGS_ORIENTATION_AND_VSYNC, "display/window/vsync/vsync_mode", Variant::INT, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, MAIN_SETTING_BASIC },
	{ MAIN_SETTINGS_AUDIO_LATENCY, "audio/driver/output_latency", Variant::INT, 15, nullptr, PROPERTY_HINT_RANGE,
			"1,100,1", MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_AUDIO_LATENCY, "audio/driver/output_latency.web", Variant::INT, 50, nullptr, PROPERTY_HINT_NONE,
			nullptr, MAIN_SETTING_RESTART, false },
	{ MAIN_SETTINGS_FRAME_DELAY, "application/run/frame_delay_msec", Variant::INT, 0, nullptr, PROPERTY_HINT_RANGE,
			"0,100,1,or_greater", false, false },
	{ MAIN_SETTINGS_IOS, "display/window/ios/allow_high_refresh_rate", Variant::BOOL, 1, nullptr,
			PROPERTY_HINT_NONE, nullptr, false, false },
	{ MAIN_SETTINGS_IOS, "display/window/ios/hide_home_indicator", Variant::BOOL, 1, nullptr, PROPERTY_HINT_NONE,
			nullptr, false, false },
	{ MAIN_SETTINGS_IOS, "display/window/ios/hide_status_bar", Variant::BOOL, 1, nullptr, PROPERTY_HINT_NONE,
			nullptr, false, false },
	{ MAIN_SETTINGS_IOS, "display/window/ios/suppress_ui_gesture", Variant::BOOL, 1, nullptr, PROPERTY_HINT_NONE,
			nullptr, false, false },
};

Variant main_setting_default(const MainSettingDefinition &p_definition) {
	switch (p_definition.type) {
		case Variant::BOOL:
			return p_definition.number != 0;
		case Variant::INT:
			return int64_t(p_definition.number);
		case Variant::FLOAT:
			return p_definition.number;
		default:
			return String::utf8(p_definition.text);
	}
}

void main_define_setting(const String &p_key, Variant::Type p_type, const Variant &p_default, PropertyHint p_hint,
		const String &p_hint_string, bool p_restart, bool p_basic) {
	if (p_hint == PROPERTY_HINT_NONE) {
		global_def(p_key, p_default, p_restart, false, p_basic);
		return;
	}
	global_def_with_info(PropertyInfo(p_type, p_key, p_hint, p_hint_string), p_default, p_restart, false, p_basic);
}

struct MainForceAngleDevice {
	const char *vendor;
	const char *name;
};

constexpr MainForceAngleDevice MAIN_FORCE_ANGLE_DEVICES[] = {
	{ "ATI", "Radeon 9" }, { "ATI", "Radeon X" }, { "ATI", "Radeon HD 2" }, { "ATI", "Radeon HD 3" },
	{ "ATI", "Radeon HD 4" }, { "ATI", "Radeon HD 5" }, { "ATI", "Radeon HD 6" }, { "ATI", "Radeon HD 7" },
	{ "ATI", "Radeon HD 8" }, { "ATI", "Radeon(TM) R2 Graphics" }, { "ATI", "Radeon(TM) R3 Graphics" },
	{ "ATI", "Radeon(TM) R4 Graphics" }, { "ATI", "Radeon(TM) R5 Graphics" }, { "ATI", "Radeon(TM) R6 Graphics" },
	{ "ATI", "Radeon(TM) R7 Graphics" }, { "AMD", "Radeon(TM) R7 Graphics" }, { "AMD", "Radeon(TM) R8 Graphics" },
	{ "ATI", "Radeon R5 Graphics" }, { "ATI", "Radeon R6 Graphics" }, { "ATI", "Radeon R7 Graphics" },
	{ "AMD", "Radeon R7 Graphics" }, { "AMD", "Radeon R8 Graphics" }, { "ATI", "Radeon R5 2" },
	{ "ATI", "Radeon R7 2" }, { "ATI", "Radeon R9 2" }, { "ATI", "Radeon R5 M2" }, { "ATI", "Radeon R7 M2" },
	{ "ATI", "Radeon R9 M2" }, { "ATI", "Radeon (TM) R9 Fury" }, { "ATI", "Radeon (TM) R5 3" },
	{ "AMD", "Radeon (TM) R5 3" }, { "ATI", "Radeon (TM) R7 3" }, { "AMD", "Radeon (TM) R7 3" },
	{ "ATI", "Radeon (TM) R9 3" }, { "AMD", "Radeon (TM) R9 3" }, { "ATI", "Radeon (TM) R5 M3" },
	{ "AMD", "Radeon (TM) R5 M3" }, { "ATI", "Radeon (TM) R7 M3" }, { "AMD", "Radeon (TM) R7 M3" },
	{ "ATI", "Radeon (TM) R9 M3" }, { "AMD", "Radeon (TM) R9 M3" }, { "Intel", "Intel(R) HD Graphics" },
	{ "Intel", "Intel HD Graphics" }, { "Intel", "Intel(R) Vallyview Graphics" },
	{ "Intel", "Intel(R) Iris(TM) Graphics 5100" }, { "Intel", "Intel(R) Iris(TM) Pro Graphics 5200" },
	{ "Intel", "Intel(R) Iris(TM) Graphics 6100" }, { "Intel", "Intel(R) Iris(TM) Pro Graphics 6200" },
	{ "Intel", "Intel(R) Iris(TM) Pro Graphics P6300" }, { "Intel", "Intel(R) Iris Graphics 540" },
	{ "Intel", "Intel(R) Iris Plus Graphics 640" }, { "Intel", "Intel(R) Iris Plus Graphics 650" },
	{ "Intel", "Intel(R) Iris Pro Graphics 580" }, { "Intel", "Intel(R) Iris Pro Graphics P580" },
};

} // namespace

void main_define_settings(MainSettingGroup p_group) {
	for (const MainSettingDefinition &definition : MAIN_SETTING_DEFINITIONS) {
		if (definition.group != p_group) {
			continue;
		}
		main_define_setting(definition.key, definition.type, main_setting_default(definition), definition.hint,
				definition.hint_string ? definition.hint_string : "", definition.restart, definition.basic);
	}
}

void main_define_force_angle_setting() {
	Array devices;
	for (const MainForceAngleDevice &device : MAIN_FORCE_ANGLE_DEVICES) {
		Dictionary entry;
		entry["vendor"] = String::utf8(device.vendor);
		entry["name"] = String::utf8(device.name);
		devices.push_back(entry);
	}
	// The element type's description: its type number, its hint number and its hint text.
	const String element_type = String::num_int64(Variant::DICTIONARY) + "/" + String::num_int64(PROPERTY_HINT_NONE) + ":";
	main_define_setting("rendering/gl_compatibility/force_angle_on_devices", Variant::ARRAY, devices,
			PROPERTY_HINT_ARRAY_TYPE, element_type, MAIN_SETTING_RESTART, false);
}

void main_define_rendering_method_settings(const String &p_method_list, const String &p_default_method,
		const String &p_mobile_default_method) {
	main_define_setting("rendering/renderer/rendering_method", Variant::STRING, p_default_method, PROPERTY_HINT_ENUM,
			p_method_list, MAIN_SETTING_RESTART, MAIN_SETTING_BASIC);
	main_define_setting("rendering/renderer/rendering_method.mobile", Variant::STRING, p_mobile_default_method,
			PROPERTY_HINT_NONE, String(), MAIN_SETTING_RESTART, MAIN_SETTING_BASIC);
	main_define_setting("rendering/renderer/rendering_method.web", Variant::STRING, String("gl_compatibility"),
			PROPERTY_HINT_ENUM, "gl_compatibility", MAIN_SETTING_RESTART, MAIN_SETTING_BASIC);
}

void main_define_audio_driver_setting(const String &p_first_driver_name) {
	main_define_setting("audio/driver/driver", Variant::STRING, p_first_driver_name, PROPERTY_HINT_NONE, String(),
			MAIN_SETTING_RESTART, false);
}
