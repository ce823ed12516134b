// The script-visible registration of Input: methods in order, constness, defaults, properties,
// constants, the signal and calls made by name.
#include "core/input/input.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "tests/core/input/input_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class InputBindingsTest : public testing::Test {
protected:
	static void SetUpTestSuite() { register_input_test_classes(); }
};

TEST_F(InputBindingsTest, MethodsInRegistrationOrderWithTheirConstness) {
	const std::vector<std::string> expected = { "is_anything_pressed", "is_key_pressed", "is_physical_key_pressed",
		"is_key_label_pressed", "is_mouse_button_pressed", "is_joy_button_pressed", "is_action_pressed",
		"is_action_just_pressed", "is_action_just_released", "is_action_just_pressed_by_event",
		"is_action_just_released_by_event", "get_action_strength", "get_action_raw_strength", "get_axis", "get_vector",
		"add_joy_mapping", "remove_joy_mapping", "is_joy_known", "get_joy_axis", "get_joy_name", "get_joy_guid",
		"get_joy_info", "should_ignore_device", "get_connected_joypads", "get_joy_vibration_strength",
		"get_joy_vibration_duration", "get_joy_vibration_remaining_duration", "is_joy_vibrating", "has_joy_vibration",
		"start_joy_vibration", "stop_joy_vibration", "vibrate_handheld", "set_ignore_joypad_on_unfocused_application",
		"is_ignoring_joypad_on_unfocused_application", "get_gravity", "get_accelerometer", "get_magnetometer",
		"get_gyroscope", "get_joy_accelerometer", "get_joy_gravity", "get_joy_gyroscope", "get_joy_motion_sensors_rate",
		"is_joy_motion_sensors_enabled", "set_joy_motion_sensors_enabled", "has_joy_motion_sensors",
		"start_joy_motion_sensors_calibration", "stop_joy_motion_sensors_calibration",
		"clear_joy_motion_sensors_calibration", "get_joy_motion_sensors_calibration",
		"set_joy_motion_sensors_calibration", "is_joy_motion_sensors_calibrated", "is_joy_motion_sensors_calibrating",
		"set_gravity", "set_accelerometer", "set_magnetometer", "set_gyroscope", "set_joy_light", "has_joy_light",
		"get_last_mouse_velocity", "get_last_mouse_screen_velocity", "get_mouse_button_mask", "set_mouse_mode",
		"get_mouse_mode", "warp_mouse", "action_press", "action_release", "set_default_cursor_shape",
		"get_current_cursor_shape", "set_custom_mouse_cursor", "parse_input_event", "set_use_accumulated_input",
		"is_using_accumulated_input", "flush_buffered_events", "set_emulate_mouse_from_touch",
		"is_emulating_mouse_from_touch", "set_emulate_touch_from_mouse", "is_emulating_touch_from_mouse" };
	List<MethodInfo> methods;
	ClassDB::get_method_list("Input", &methods, true);
	std::vector<std::string> names;
	for (const MethodInfo &method : methods) {
		names.push_back(text_of(method.name));
	}
	EXPECT_EQ(names, expected);

	// Results are const but for these; methods without a result are never const.
	const std::set<std::string> not_const = { "is_joy_known", "get_joy_name", "get_connected_joypads",
		"get_joy_vibration_strength", "get_joy_vibration_duration", "get_joy_vibration_remaining_duration",
		"is_joy_vibrating", "get_last_mouse_velocity", "get_last_mouse_screen_velocity", "is_using_accumulated_input" };
	for (const std::string &name : expected) {
		MethodBind *bind = ClassDB::get_method("Input", StringName(name.c_str()));
		ASSERT_NE(bind, nullptr) << name;
		const bool has_result = bind->has_return();
		EXPECT_EQ(bind->is_const(), has_result && !not_const.count(name)) << name;
	}
}

TEST_F(InputBindingsTest, DefaultsPropertiesConstantsAndSignal) {
	MethodBind *vector = ClassDB::get_method("Input", "get_vector");
	ASSERT_NE(vector, nullptr);
	EXPECT_EQ(*vector->get_default_argument_ptr(4), Variant(-1.0));
	MethodBind *cursor = ClassDB::get_method("Input", "set_custom_mouse_cursor");
	ASSERT_EQ(cursor->get_default_argument_count(), 2);

	List<PropertyInfo> properties;
	ClassDB::get_property_list("Input", &properties, true);
	std::vector<std::string> property_names;
	for (const PropertyInfo &property : properties) {
		property_names.push_back(text_of(property.name));
	}
	EXPECT_EQ(property_names, (std::vector<std::string>{ "mouse_mode", "use_accumulated_input",
									  "emulate_mouse_from_touch", "emulate_touch_from_mouse",
									  "ignore_joypad_on_unfocused_application" }));

	List<String> constants;
	ClassDB::get_integer_constant_list("Input", &constants, true);
	EXPECT_EQ(constants.size(), 23);
	EXPECT_FALSE(ClassDB::has_integer_constant("Input", "CURSOR_MAX"));
	EXPECT_EQ(ClassDB::get_integer_constant("Input", "CURSOR_HELP"), 16);
	EXPECT_TRUE(ClassDB::has_signal("Input", "joy_connection_changed"));
}

TEST_F(InputBindingsTest, ScriptSetMouseModeIsRangeTested) {
	InputMap map;
	Input *input = memnew<Input>();
	int mode = Input::MOUSE_MODE_VISIBLE;
	static int *recorded_mode = nullptr;
	recorded_mode = &mode;
	Input::set_mouse_mode_hook = [](Input::MouseMode p_mode) { *recorded_mode = p_mode; };
	ReportCapture reports;
	input->set("mouse_mode", 7);
	EXPECT_EQ(mode, Input::MOUSE_MODE_VISIBLE);
	EXPECT_EQ(reports.count(), 1u);
	input->set("mouse_mode", 2);
	EXPECT_EQ(mode, Input::MOUSE_MODE_CAPTURED);
	Input::set_mouse_mode_hook = nullptr;
	memdelete(input);
}

} // namespace
