// Joypads: the mapping parser, mapped button, axis and hat events, connections, vibration, lights
// and motion sensors.
#include "core/input/input.h"

#include "core/object/message_queue.h"
#include "tests/core/input/input_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct JoypadTestEvent {
	bool is_button;
	int index;
	float value; // 1 or 0 for buttons
	bool operator==(const JoypadTestEvent &) const = default;
};

std::ostream &operator<<(std::ostream &p_stream, const JoypadTestEvent &p_event) {
	return p_stream << (p_event.is_button ? "button " : "axis ") << p_event.index << "=" << p_event.value;
}

std::vector<JoypadTestEvent> joypad_test_events;

void joypad_test_record(const Ref<InputEvent> &p_event) {
	const Ref<InputEventJoypadButton> button = p_event;
	if (button.is_valid()) {
		joypad_test_events.push_back({ true, int(button->get_button_index()), button->is_pressed() ? 1.0f : 0.0f });
	}
	const Ref<InputEventJoypadMotion> motion = p_event;
	if (motion.is_valid()) {
		joypad_test_events.push_back({ false, int(motion->get_axis()), motion->get_axis_value() });
	}
}

// Features a driver might offer, with what Input asked of them.
class JoypadTestFeatures : public Input::JoypadFeatures {
public:
	bool vibration = true;
	bool light = true;
	bool motion = true;
	Color last_light;
	int sensor_calls = 0;

	bool has_joy_vibration() const override { return vibration; }
	bool has_joy_light() const override { return light; }
	void set_joy_light(const Color &p_color) override { last_light = p_color; }
	bool has_joy_motion_sensors() const override { return motion; }
	void set_joy_motion_sensors_enabled(bool) override { sensor_calls++; }
};

class InputJoypadTest : public testing::Test {
protected:
	TestOS os;
	MessageQueue queue;
	InputMap map;
	Input *input = nullptr;

	static void SetUpTestSuite() { register_input_test_classes(); }

	void SetUp() override {
		joypad_test_events.clear();
		input = memnew<Input>();
		input->set_use_accumulated_input(false);
		input->set_event_dispatcher(joypad_test_record);
	}
	void TearDown() override {
		queue.flush();
		memdelete(input);
	}

	// Connects a joypad under a fresh GUID that the given mapping pieces describe.
	int connect_mapped(const String &p_pieces) {
		const int device = input->find_free_joy_id();
		const String guid = "guid" + String::num_int64(device);
		input->add_joy_mapping(guid + ",Test Pad," + p_pieces);
		input->joy_connection_changed(device, true, "Raw Name", guid);
		return device;
	}
};

TEST_F(InputJoypadTest, MappingPiecesAndTheirReports) {
	const int64_t before = input->get_joy_mappings().size();
	input->parse_mapping("no comma here");
	EXPECT_EQ(input->get_joy_mappings().size(), before);
	input->parse_mapping("abc,Only Name");
	ASSERT_EQ(input->get_joy_mappings().size(), before + 1);
	EXPECT_TRUE(input->get_joy_mappings()[before].bindings.is_empty());

	ReportCapture reports;
	input->parse_mapping("def,Pad,x:b0, left x : a0 ,leftx:a,rightx:aq,platform:Mac OS X,hint:!X,crc:b1,+:a1,"
						 "dpup:h01,dpdown:q3,-lefttrigger:+a2~");
	const Input::JoypadMapping &mapping = input->get_joy_mappings()[before + 1];
	ASSERT_EQ(mapping.bindings.size(), 4);
	EXPECT_EQ(mapping.bindings[0].output_index, int(JoyButton::X));
	EXPECT_EQ(mapping.bindings[0].input_kind, Input::JoyBindingKind::BUTTON);
	EXPECT_EQ(mapping.bindings[1].input_kind, Input::JoyBindingKind::AXIS) << "spaces are removed";
	EXPECT_EQ(mapping.bindings[2].input_index, 0) << "no digits read as 0";
	const Input::JoypadBinding &trigger = mapping.bindings[3];
	EXPECT_EQ(trigger.output_span, Input::JoyAxisSpan::NEGATIVE_HALF);
	EXPECT_EQ(Input::JoyAxisSpan(trigger.input_span_or_mask), Input::JoyAxisSpan::POSITIVE_HALF);
	EXPECT_TRUE(trigger.input_inverted);
	EXPECT_EQ(trigger.input_index, 2);

	ASSERT_EQ(reports.count(), 3u);
	EXPECT_EQ(reports.reports()[0].error, "Condition \"output.length() < 2\" is true. Continuing.");
	EXPECT_EQ(reports.reports()[1].error, "Condition \"input.length() != 4 || input[2] != '.'\" is true. Continuing.");
	EXPECT_EQ(reports.reports()[2].message.substr(0, 32), "Unrecognized input string \"q3\" i");
}

TEST_F(InputJoypadTest, MappedButtonsAxesAndHats) {
	struct Step {
		const char *what;
		char entry; // b button, a axis, h hat
		int index;
		float value;
		std::vector<JoypadTestEvent> expected;
	};
	const int device = connect_mapped("x:b0,+leftx:h0.2,dpup:h0.1,lefttrigger:a2,righttrigger:+a3,a:-a1,rightx:a4~,"
									  "dpdown:a5");
	const std::vector<Step> steps = {
		{ "button to button", 'b', 0, 1, { { true, int(JoyButton::X), 1 } } },
		{ "same state again", 'b', 0, 1, {} },
		{ "unmapped button", 'b', 9, 1, {} },
		{ "hat right to half axis", 'h', 0, 2, { { false, int(JoyAxis::LEFT_X), 1 } } },
		{ "hat up and right released", 'h', 0, 1, { { true, int(JoyButton::DPAD_UP), 1 }, { false, 0, 0 } } },
		{ "trigger low", 'a', 2, -1, { { false, int(JoyAxis::TRIGGER_LEFT), 0 } } },
		{ "trigger middle", 'a', 2, 0, { { false, int(JoyAxis::TRIGGER_LEFT), 0.5f } } },
		{ "same value again", 'a', 2, 0, {} },
		{ "half trigger", 'a', 3, 0.6f, { { false, int(JoyAxis::TRIGGER_RIGHT), 0.6f } } },
		{ "half trigger refuses the other side", 'a', 3, -0.3f, {} },
		{ "negative half to button", 'a', 1, -0.7f, { { true, int(JoyButton::A), 1 } } },
		{ "released under half", 'a', 1, -0.2f, { { true, int(JoyButton::A), 0 } } },
		{ "inverted axis", 'a', 4, 0.5f, { { false, int(JoyAxis::RIGHT_X), -0.5f } } },
	};
	for (const Step &step : steps) {
		joypad_test_events.clear();
		if (step.entry == 'b') {
			input->joy_button(device, JoyButton(step.index), step.value != 0);
		} else if (step.entry == 'a') {
			input->joy_axis(device, JoyAxis(step.index), step.value);
		} else {
			input->joy_hat(device, int(step.value));
		}
		EXPECT_EQ(joypad_test_events, step.expected) << step.what;
	}
}

TEST_F(InputJoypadTest, StickOnTheDpadReleasesTheOppositeEnd) {
	const int device = connect_mapped("dpup:a1");
	input->parse_input_event(input_test_joy_button(JoyButton::DPAD_DOWN, true, device));
	joypad_test_events.clear();
	input->joy_axis(device, JoyAxis::LEFT_Y, 0.9f);
	EXPECT_EQ(joypad_test_events, (std::vector<JoypadTestEvent>{ { true, int(JoyButton::DPAD_UP), 1 },
										  { true, int(JoyButton::DPAD_DOWN), 0 } }));
}

TEST_F(InputJoypadTest, RawEventsWithoutMappingAndBadIndices) {
	input->joy_connection_changed(0, true, "Unknown Pad");
	EXPECT_FALSE(input->is_joy_known(0));
	input->joy_hat(0, 3);
	EXPECT_EQ(joypad_test_events, (std::vector<JoypadTestEvent>{ { true, int(JoyButton::DPAD_UP), 1 },
										  { true, int(JoyButton::DPAD_RIGHT), 1 } }));
	ReportCapture reports;
	input->joy_button(0, JoyButton(128), true);
	input->joy_axis(0, JoyAxis(10), 0.5f);
	input->joy_axis(0, JoyAxis(-2), 0.5f);
	ASSERT_EQ(reports.count(), 3u);
	EXPECT_EQ(reports.reports()[0].error, "Index (int)p_button = 128 is out of bounds ((int)JoyButton::MAX = 128).");
	EXPECT_EQ(reports.reports()[1].error, "Index (int)p_axis = 10 is out of bounds ((int)JoyAxis::MAX = 10).");
	EXPECT_EQ(joypad_test_events.size(), 2u);
}

TEST_F(InputJoypadTest, RemovingMappingsRenumbersTheJoypads) {
	const int64_t base = input->get_joy_mappings().size();
	const char *guids[] = { "g0", "g1", "gone", "g3", "g4", "gone", "g6" };
	for (const char *guid : guids) {
		input->add_joy_mapping(String(guid) + ",Pad " + guid);
	}
	const char *connected[] = { "g1", "g3", "gone", "g6" };
	for (int device = 0; device < 4; device++) {
		input->joy_connection_changed(device, true, "Raw", connected[device]);
	}
	EXPECT_EQ(input->get_joy_mapping_index(2), base + 2) << "the first of two equal GUIDs";
	input->remove_joy_mapping("gone");
	EXPECT_EQ(input->get_joy_mapping_index(0), base + 1);
	EXPECT_EQ(input->get_joy_mapping_index(1), base + 2);
	EXPECT_EQ(input->get_joy_mapping_index(2), -1);
	EXPECT_EQ(input->get_joy_mapping_index(3), base + 4);
	EXPECT_EQ(std::string(input->get_joy_name(3).utf8().get_data()), "Pad g6");

	input->add_joy_mapping("g1,Renamed Pad", true);
	EXPECT_EQ(std::string(input->get_joy_name(0).utf8().get_data()), "Renamed Pad");
	EXPECT_EQ(input->get_joy_mapping_index(0), input->get_joy_mappings().size() - 1);
}

TEST_F(InputJoypadTest, IgnoredDevicesFromTheEnvironmentList) {
	setenv("SDL_GAMECONTROLLER_IGNORE_DEVICES", "0x045e/0x028e,bad,1/2/3", 1);
	setenv("SDL_GAMECONTROLLERCONFIG", "envguid,Env Pad,a:b3\n\nenv2,Second", 1);
	Input *listing = memnew<Input>();
	unsetenv("SDL_GAMECONTROLLER_IGNORE_DEVICES");
	unsetenv("SDL_GAMECONTROLLERCONFIG");
	EXPECT_TRUE(listing->should_ignore_device(0x5e04, 0x8e02));
	EXPECT_FALSE(listing->should_ignore_device(0x045e, 0x028e));
	EXPECT_TRUE(listing->should_ignore_device(0x0100, 0x0200));
	const Vector<Input::JoypadMapping> &mappings = listing->get_joy_mappings();
	ASSERT_GE(mappings.size(), 2);
	EXPECT_EQ(mappings[mappings.size() - 2].guid, "envguid") << "environment mappings follow the built-in ones";
	memdelete(listing);
}

TEST_F(InputJoypadTest, ConnectionRecordsAndIds) {
	for (int i = 0; i < Input::MAX_JOYPADS; i++) {
		EXPECT_EQ(input->find_free_joy_id(), i);
		input->joy_connection_changed(i, true, "Pad", "guid");
	}
	EXPECT_EQ(input->find_free_joy_id(), -1);
	input->joy_connection_changed(3, false, "");
	EXPECT_EQ(input->find_free_joy_id(), 3);
	EXPECT_EQ(input->get_connected_joypads().size(), 15);
	EXPECT_EQ(std::string(input->get_joy_guid(3).utf8().get_data()), "");

	input->joy_connection_changed(3, true, "A Name Longer Than Sixteen");
	EXPECT_EQ(std::string(input->get_joy_guid(3).utf8().get_data()), "41204e616d65204c6f6e676572205468");

	Dictionary info;
	info["mapping_handled"] = true;
	info["raw_name"] = "Driver Name";
	input->joy_connection_changed(4, true, "Driver Pad", "", info);
	EXPECT_TRUE(input->is_joy_known(4));
	EXPECT_EQ(input->get_joy_mapping_index(4), -1);
	EXPECT_FALSE(input->get_joy_info(4).has("mapping_handled"));
	EXPECT_FALSE(info.has("mapping_handled")) << "the caller's dictionary is the record's";

	ReportCapture reports;
	EXPECT_TRUE(input->get_joy_guid(40).is_empty());
	EXPECT_EQ(reports.only().error, "Condition \"!joy_names.has(p_device)\" is true. Returning: \"\"");
}

TEST_F(InputJoypadTest, DisconnectionReleasesWhatTheJoypadHeld) {
	map.add_action("fire");
	map.action_add_event("fire", input_test_joy_button(JoyButton::A, false, -1));
	input->joy_connection_changed(0, true, "Pad");
	input->joy_button(0, JoyButton::A, true);
	input->joy_axis(0, JoyAxis::LEFT_X, 0.8f);
	ASSERT_TRUE(input->is_action_pressed("fire"));
	input->joy_connection_changed(0, false, "");
	EXPECT_FALSE(input->is_action_pressed("fire"));
	EXPECT_FALSE(input->is_joy_button_pressed(0, JoyButton::A));
	EXPECT_EQ(input->get_joy_axis(0, JoyAxis::LEFT_X), 0.0f);
	EXPECT_TRUE(input->get_joy_name(0).is_empty());
}

TEST_F(InputJoypadTest, VibrationRequests) {
	JoypadTestFeatures features;
	input->joy_connection_changed(0, true, "Pad");
	os.ticks_usec = 1000000;
	input->start_joy_vibration(0, 0.0f, 0.5f, 0.0f);
	EXPECT_EQ(input->get_joy_vibration_remaining_duration(0), 0.0f) << "no rumble without the capability";
	input->attach_joy_features(0, &features);
	EXPECT_NEAR(input->get_joy_vibration_remaining_duration(0), 65.535f, 1e-4);

	input->start_joy_vibration(0, 0.25f, 1.0f, 2.0f);
	EXPECT_EQ(input->get_joy_vibration_start_usec(0), 1000000u);
	EXPECT_EQ(input->get_joy_vibration_strength(0), Vector2(0.25, 1.0));
	input->start_joy_vibration(0, 1.5f, 0.0f, 1.0f);
	input->start_joy_vibration(0, NAN, 0.0f, 1.0f);
	EXPECT_EQ(input->get_joy_vibration_duration(0), 2.0f) << "bad magnitudes leave the request alone";
	os.ticks_usec += 1500000;
	EXPECT_NEAR(input->get_joy_vibration_remaining_duration(0), 0.5f, 1e-4);
	os.ticks_usec += 600000;
	EXPECT_FALSE(input->is_joy_vibrating(0));
	input->stop_joy_vibration(0);
	EXPECT_EQ(input->get_joy_vibration_start_usec(0), 3100000u);
	input->attach_joy_features(0, nullptr);
}

TEST_F(InputJoypadTest, LightsGoThroughTheLinearCurve) {
	JoypadTestFeatures features;
	input->joy_connection_changed(0, true, "Pad");
	input->attach_joy_features(0, &features);
	EXPECT_TRUE(input->has_joy_light(0));
	input->set_joy_light(0, Color(1, 0.5, 0));
	EXPECT_NEAR(features.last_light.r, 1.0f, 1e-5);
	EXPECT_NEAR(features.last_light.g, 0.214f, 1e-3);
	EXPECT_NEAR(features.last_light.b, 0.0f, 1e-5);

	input->set_application_focused(false);
	input->set_ignore_joypad_on_unfocused_application(true);
	input->set_joy_light(0, Color(0, 0, 1));
	EXPECT_NEAR(features.last_light.b, 0.0f, 1e-5) << "ignored while unfocused";
	input->attach_joy_features(0, nullptr);
}

TEST_F(InputJoypadTest, MotionSensorsAndCalibration) {
	JoypadTestFeatures features;
	input->joy_connection_changed(0, true, "Pad");
	EXPECT_FALSE(input->has_joy_motion_sensors(0));
	ReportCapture reports;
	input->start_joy_motion_sensors_calibration(0);
	EXPECT_EQ(reports.count(), 0u) << "a joypad without sensors reports nothing";

	input->attach_joy_features(0, &features);
	ASSERT_TRUE(input->has_joy_motion_sensors(0));
	input->start_joy_motion_sensors_calibration(0);
	EXPECT_EQ(reports.only().message, "Motion sensors are not enabled on the joypad.");
	EXPECT_FALSE(input->is_joy_motion_sensors_calibrating(0));
	reports.clear();

	input->set_joy_motion_sensors_enabled(0, true);
	EXPECT_EQ(features.sensor_calls, 1);
	input->start_joy_motion_sensors_calibration(0);
	input->start_joy_motion_sensors_calibration(0);
	EXPECT_EQ(reports.only().message, "Calibration already in progress.");
	reports.clear();
	EXPECT_EQ(input->get_joy_motion_sensors_calibration(0).size(), 0);

	os.ticks_usec += 16000;
	input->joy_motion_sample(0, Vector3(0, -9.80665, 0), Vector3(0.1, 0, 0));
	os.ticks_usec += 16000;
	input->joy_motion_sample(0, Vector3(0, -9.80665, 0), Vector3(0.1, 0, 0));
	input->stop_joy_motion_sensors_calibration(0);
	EXPECT_TRUE(input->is_joy_motion_sensors_calibrated(0));
	const Vector3 offset = input->get_joy_motion_sensors_calibration(0)["gyroscope_offset"];
	EXPECT_TRUE(offset.is_equal_approx(Vector3(0.1, 0, 0)));
	EXPECT_TRUE(input->get_joy_gyroscope(0).is_equal_approx(Vector3())) << "the bias is taken out";
	EXPECT_NEAR(input->get_joy_gravity(0).length(), 9.80665f, 1e-3);
	EXPECT_TRUE(input->get_joy_accelerometer(0).is_equal_approx(Vector3(0, 9.80665, 0)));
	input->stop_joy_motion_sensors_calibration(0);
	EXPECT_EQ(reports.only().message, "Calibration hasn't been started.");

	Dictionary calibration;
	calibration["gyroscope_offset"] = Vector3(0.01, 0, 0);
	input->set_joy_motion_sensors_calibration(0, calibration);
	EXPECT_TRUE(Vector3(input->get_joy_motion_sensors_calibration(0)["gyroscope_offset"])
						.is_equal_approx(Vector3(0.01, 0, 0)));
	input->clear_joy_motion_sensors_calibration(0);
	EXPECT_TRUE(input->is_joy_motion_sensors_calibrated(0));
	EXPECT_EQ(Vector3(input->get_joy_motion_sensors_calibration(0)["gyroscope_offset"]), Vector3());

	input->joy_connection_changed(0, false, "");
	EXPECT_FALSE(input->has_joy_motion_sensors(0));
	EXPECT_EQ(input->get_joy_gravity(0), Vector3());
}

} // namespace
