// The definitions of the first set-up step's settings: defaults, hints, flags and their order.
#include "core/config/project_settings.h"
#include "core/object/property_info.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "main/main_setup_settings.h"
#include "tests/main/main_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MainSetupSettingsTest : public MainStepFixture {
protected:
	ProjectSettings *settings = nullptr;

	void SetUp() override {
		MainStepFixture::SetUp();
		settings = memnew<ProjectSettings>();
	}

	void TearDown() override {
		memdelete(settings);
		MainStepFixture::TearDown();
	}

	// Every definition, in the order the first set-up step makes them.
	static void define_all() {
		main_define_settings(MAIN_SETTINGS_FLUSH_STDOUT);
		main_define_settings(MAIN_SETTINGS_PHYSICS_AND_FPS);
		main_define_settings(MAIN_SETTINGS_LOW_PROCESSOR);
		main_define_settings(MAIN_SETTINGS_DELTA_SMOOTHING);
		main_define_settings(MAIN_SETTINGS_STDOUT_DEBUG);
		main_define_settings(MAIN_SETTINGS_DEBUGGER_LIMITS);
		main_define_settings(MAIN_SETTINGS_FILE_LOGGING);
		main_define_settings(MAIN_SETTINGS_RENDERING_DRIVERS);
		main_define_force_angle_setting();
		main_define_rendering_method_settings("forward_plus,mobile,gl_compatibility", "forward_plus", "mobile");
		main_define_settings(MAIN_SETTINGS_WINDOW_ALLOWANCES);
		main_define_settings(MAIN_SETTINGS_SHELL_ENVIRONMENT);
		main_define_settings(MAIN_SETTINGS_THREAD_MODEL);
		main_define_settings(MAIN_SETTINGS_DISPLAY_DRIVER);
		main_define_audio_driver_setting("CoreAudio");
		main_define_settings(MAIN_SETTINGS_ORIENTATION_AND_VSYNC);
		main_define_settings(MAIN_SETTINGS_AUDIO_LATENCY);
		main_define_settings(MAIN_SETTINGS_FRAME_DELAY);
		main_define_settings(MAIN_SETTINGS_IOS);
	}

	PropertyInfo property(const char *p_key) const {
		List<PropertyInfo> properties;
		settings->get_property_list(&properties);
		for (const PropertyInfo &info : properties) {
			if (info.name == p_key) {
				return info;
			}
		}
		ADD_FAILURE() << "no property " << p_key;
		return PropertyInfo();
	}
};

struct MainSettingCase {
	const char *key;
	Variant value;
	PropertyHint hint;
	const char *hint_string;
	bool restart;
	bool basic;
};

TEST_F(MainSetupSettingsTest, DefaultsHintsAndFlags) {
	define_all();
	const MainSettingCase cases[] = {
		{ "application/run/flush_stdout_on_print", false, PROPERTY_HINT_NONE, "", true, false },
		{ "application/run/flush_stdout_on_print.debug", true, PROPERTY_HINT_NONE, "", true, false },
		{ "physics/common/physics_ticks_per_second", 60, PROPERTY_HINT_RANGE, "1,1000,1", false, true },
		{ "physics/common/max_physics_steps_per_frame", 8, PROPERTY_HINT_RANGE, "1,100,1", false, true },
		{ "physics/common/physics_jitter_fix", 0.5, PROPERTY_HINT_RANGE, "0,2,0.001,or_greater", false, false },
		{ "application/run/low_processor_mode_sleep_usec", 6900, PROPERTY_HINT_RANGE, "0,33200,1,or_greater", false,
				false },
		{ "application/run/delta_smoothing", true, PROPERTY_HINT_NONE, "", false, false },
		{ "network/limits/debugger/max_chars_per_second", 32768, PROPERTY_HINT_RANGE, "256,4096,1,or_greater", false,
				false },
		{ "network/limits/debugger/max_warnings_per_second", 400, PROPERTY_HINT_RANGE, "1,200,1,or_greater", false,
				false },
		{ "debug/file_logging/log_path", "user://logs/zemlo.log", PROPERTY_HINT_NONE, "", false, false },
		{ "debug/file_logging/max_log_files", 5, PROPERTY_HINT_RANGE, "0,20,1,or_greater", false, false },
		{ "rendering/rendering_device/driver", "vulkan", PROPERTY_HINT_NONE, "", true, false },
		{ "rendering/rendering_device/driver.macos", "metal", PROPERTY_HINT_ENUM, "metal,vulkan", true, false },
		{ "rendering/gl_compatibility/driver.linuxbsd", "opengl3", PROPERTY_HINT_ENUM, "opengl3,opengl3_es", true,
				false },
		{ "rendering/gl_compatibility/fallback_to_gles", true, PROPERTY_HINT_NONE, "", true, false },
		{ "rendering/renderer/rendering_method", "forward_plus", PROPERTY_HINT_ENUM,
				"forward_plus,mobile,gl_compatibility", true, true },
		{ "rendering/renderer/rendering_method.mobile", "mobile", PROPERTY_HINT_NONE, "", true, true },
		{ "rendering/renderer/rendering_method.web", "gl_compatibility", PROPERTY_HINT_ENUM, "gl_compatibility", true,
				true },
		{ "display/window/per_pixel_transparency/allowed", false, PROPERTY_HINT_NONE, "", true, false },
		{ "display/display_server/driver.macos", "default", PROPERTY_HINT_ENUM, "default,macos,headless", false, false },
		{ "audio/driver/driver", "CoreAudio", PROPERTY_HINT_NONE, "", true, false },
		{ "display/window/dpi/allow_hidpi", true, PROPERTY_HINT_NONE, "", false, false },
		{ "audio/driver/output_latency", 15, PROPERTY_HINT_RANGE, "1,100,1", true, false },
		{ "audio/driver/output_latency.web", 50, PROPERTY_HINT_NONE, "", true, false },
		{ "application/run/frame_delay_msec", 0, PROPERTY_HINT_RANGE, "0,100,1,or_greater", false, false },
		{ "display/window/ios/suppress_ui_gesture", true, PROPERTY_HINT_NONE, "", false, false },
	};
	for (const MainSettingCase &entry : cases) {
		SCOPED_TRACE(entry.key);
		ASSERT_TRUE(settings->has_setting(entry.key));
		const Variant value = settings->get_setting(entry.key);
		EXPECT_EQ(value.get_type(), entry.value.get_type());
		EXPECT_TRUE(value == entry.value);
		const PropertyInfo info = property(entry.key);
		EXPECT_EQ(info.hint, entry.hint);
		EXPECT_EQ(info.hint_string, String(entry.hint_string));
		EXPECT_EQ((info.usage & PROPERTY_USAGE_RESTART_IF_CHANGED) != 0, entry.restart);
		EXPECT_EQ((info.usage & PROPERTY_USAGE_EDITOR_BASIC_SETTING) != 0, entry.basic);
	}
}

TEST_F(MainSetupSettingsTest, BuiltInOrderFollowsTheDefinitions) {
	define_all();
	const char *const in_order[] = {
		"application/run/flush_stdout_on_print",
		"physics/common/physics_ticks_per_second",
		"network/limits/debugger/max_queued_messages",
		"rendering/gl_compatibility/fallback_to_gles",
		"rendering/gl_compatibility/force_angle_on_devices",
		"rendering/renderer/rendering_method",
		"display/display_server/driver",
		"audio/driver/driver",
		"display/window/ios/suppress_ui_gesture",
	};
	for (size_t i = 1; i < sizeof(in_order) / sizeof(in_order[0]); i++) {
		EXPECT_LT(settings->get_order(in_order[i - 1]), settings->get_order(in_order[i])) << in_order[i];
	}
	EXPECT_LT(settings->get_order("display/window/ios/suppress_ui_gesture"), ProjectSettings::NO_BUILTIN_ORDER_BASE);
}

TEST_F(MainSetupSettingsTest, ForceAngleDeviceList) {
	main_define_force_angle_setting();
	const Array devices = settings->get_setting("rendering/gl_compatibility/force_angle_on_devices");
	ASSERT_EQ(devices.size(), 54);
	const struct {
		int index;
		const char *vendor;
		const char *name;
	} samples[] = {
		{ 0, "ATI", "Radeon 9" },
		{ 15, "AMD", "Radeon(TM) R7 Graphics" },
		{ 28, "ATI", "Radeon (TM) R9 Fury" },
		{ 29, "ATI", "Radeon (TM) R5 3" },
		{ 30, "AMD", "Radeon (TM) R5 3" },
		{ 40, "AMD", "Radeon (TM) R9 M3" },
		{ 41, "Intel", "Intel(R) HD Graphics" },
		{ 53, "Intel", "Intel(R) Iris Pro Graphics P580" },
	};
	for (const auto &sample : samples) {
		const Dictionary device = devices[sample.index];
		EXPECT_EQ(device.size(), 2);
		EXPECT_EQ(String(device["vendor"]), String(sample.vendor)) << sample.index;
		EXPECT_EQ(String(device["name"]), String(sample.name)) << sample.index;
	}
	const PropertyInfo info = property("rendering/gl_compatibility/force_angle_on_devices");
	EXPECT_EQ(info.hint, PROPERTY_HINT_ARRAY_TYPE);
	EXPECT_EQ(info.hint_string, String("27/0:"));
}

TEST_F(MainSetupSettingsTest, ProjectValuesAreKeptAndOverridesApply) {
	settings->set_setting("physics/common/physics_ticks_per_second", 30);
	main_define_settings(MAIN_SETTINGS_PHYSICS_AND_FPS);
	EXPECT_EQ(int(settings->get_setting("physics/common/physics_ticks_per_second")), 30);
	EXPECT_EQ(int(settings->get_setting("application/run/max_fps")), 0);

	os->name = "macOS";
	main_define_settings(MAIN_SETTINGS_RENDERING_DRIVERS);
	EXPECT_EQ(String(settings->get_setting_with_override("rendering/rendering_device/driver")), String("metal"));
}

} // namespace
