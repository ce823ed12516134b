// InputMap: action order and ids, missing-action messages, stored events, devices and matching.
#include "core/input/input_map.h"

#include "tests/core/input/input_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> input_map_test_names(const Array &p_actions) {
	std::vector<std::string> names;
	for (int64_t i = 0; i < p_actions.size(); i++) {
		names.push_back(String(p_actions[i]).utf8().get_data());
	}
	return names;
}

class InputMapTest : public testing::Test {
protected:
	InputMap map;

	static void SetUpTestSuite() { register_input_test_classes(); }
};

TEST_F(InputMapTest, ActionsKeepInsertionOrderAndFreshIds) {
	map.add_action("a");
	map.add_action("b");
	map.add_action("c");
	const int32_t id_of_c = map.get_input_map().getptr("c")->id;
	map.erase_action("b");
	map.add_action("b");
	EXPECT_EQ(input_map_test_names(map.get_actions()), (std::vector<std::string>{ "a", "c", "b" }));
	EXPECT_GT(map.get_input_map().getptr("b")->id, id_of_c);
	EXPECT_FLOAT_EQ(map.action_get_deadzone("b"), 0.2f);

	ReportCapture reports;
	map.action_set_deadzone("a", 0.7f);
	map.add_action("a", 0.1f);
	EXPECT_EQ(reports.only().error, "Condition \"input_map.has(p_action)\" is true.");
	EXPECT_EQ(reports.only().message, "InputMap already has action \"a\".");
	EXPECT_FLOAT_EQ(map.action_get_deadzone("a"), 0.7f);
}

TEST_F(InputMapTest, MissingActionMessageSuggestsTheClosestName) {
	map.add_action("jump");
	ReportCapture reports;
	EXPECT_FALSE(map.event_is_action(input_test_key(Key::A, true), "jmp"));
	EXPECT_EQ(reports.only().error, "Condition \"!E\" is true. Returning: false");
	EXPECT_EQ(reports.only().message, "The InputMap action \"jmp\" doesn't exist. Did you mean \"jump\"?");

	EXPECT_EQ(std::string(map.get_missing_action_message("xyz").utf8().get_data()),
			"The InputMap action \"xyz\" doesn't exist.");
	map.add_action("jumq");
	EXPECT_EQ(std::string(map.get_missing_action_message("jmp").utf8().get_data()),
			"The InputMap action \"jmp\" doesn't exist. Did you mean \"jump\"?")
			<< "on a tie the earlier action stays";
}

TEST_F(InputMapTest, MissingActionReportsPerOperation) {
	ReportCapture reports;
	EXPECT_EQ(map.action_get_deadzone("none"), 0.0f);
	EXPECT_EQ(reports.only().error, "Condition \"!input_map.has(p_action)\" is true. Returning: 0.0f");
	reports.clear();
	EXPECT_TRUE(map.get_action_description("none").is_empty());
	EXPECT_EQ(reports.only().error, "Condition \"!input_map.has(p_action)\" is true. Returning: String()");
	reports.clear();
	EXPECT_EQ(map.action_get_events("none").size(), 0);
	EXPECT_FALSE(map.has_action("none"));
	EXPECT_EQ(reports.count(), 0u);
	map.erase_action("none");
	EXPECT_EQ(reports.only().error, "Condition \"!input_map.has(p_action)\" is true.");
}

TEST_F(InputMapTest, AddedEventsGetConcreteDevicesAndNoDuplicates) {
	map.add_action("act");
	const Ref<InputEventKey> key = input_test_key(Key::A, false);
	map.action_add_event("act", key);
	map.action_add_event("act", key);
	EXPECT_EQ(map.action_get_events("act").size(), 1);

	Ref<InputEventKey> zero_device_one = input_test_key(Key::B, false);
	zero_device_one->set_device(0);
	Ref<InputEventKey> zero_device_two = input_test_key(Key::B, false);
	zero_device_two->set_device(0);
	map.action_add_event("act", zero_device_one);
	map.action_add_event("act", zero_device_two);
	EXPECT_EQ(map.action_get_events("act").size(), 3) << "the second still had device 0 at its duplicate test";
	EXPECT_EQ(zero_device_one->get_device(), InputEvent::DEVICE_ID_KEYBOARD);

	Ref<InputEventMouseButton> mouse = input_test_mouse_button(MouseButton::LEFT, false);
	mouse->set_device(0);
	map.action_add_event("act", mouse);
	EXPECT_EQ(mouse->get_device(), InputEvent::DEVICE_ID_MOUSE);
	const Ref<InputEventJoypadButton> joy = input_test_joy_button(JoyButton::A, false, 0);
	map.action_add_event("act", joy);
	EXPECT_EQ(joy->get_device(), 0);

	ReportCapture reports;
	map.action_add_event("act", Ref<InputEvent>());
	EXPECT_EQ(reports.only().error, "Required object \"rp_event\" is null.");
	EXPECT_EQ(reports.only().message, "It's not a reference to a valid InputEvent object.");
	reports.clear();
	EXPECT_FALSE(map.event_get_action_status(Ref<InputEvent>(), "act"));
	EXPECT_EQ(reports.only().error, "Condition \"p_event.is_null()\" is true. Returning: nullptr");
}

TEST_F(InputMapTest, StoredDeviceLimitsWhichEventsMatch) {
	map.add_action("any");
	map.add_action("third");
	map.action_add_event("any", input_test_joy_button(JoyButton::B, false, -1));
	map.action_add_event("third", input_test_joy_button(JoyButton::B, false, 3));
	for (const int device : { 0, 3, 7 }) {
		EXPECT_TRUE(map.event_is_action(input_test_joy_button(JoyButton::B, true, device), "any")) << device;
	}
	EXPECT_TRUE(map.event_is_action(input_test_joy_button(JoyButton::B, true, 3), "third"));
	EXPECT_FALSE(map.event_is_action(input_test_joy_button(JoyButton::B, true, 4), "third"));
}

TEST_F(InputMapTest, StatusIndexAndDeadzone) {
	map.add_action("left", 0.5f);
	map.action_add_event("left", input_test_key(Key::LEFT, false));
	map.action_add_event("left", input_test_joy_motion(JoyAxis::LEFT_X, -1.0f, -1));
	bool pressed = false;
	float strength = 0.0f;
	float raw = 0.0f;
	int32_t index = -1;
	EXPECT_TRUE(map.event_get_action_status(input_test_joy_motion(JoyAxis::LEFT_X, -0.75f), "left", false, &pressed,
			&strength, &raw, &index));
	EXPECT_TRUE(pressed);
	EXPECT_FLOAT_EQ(strength, 0.5f);
	EXPECT_FLOAT_EQ(raw, 0.75f);
	EXPECT_EQ(index, 1);
	EXPECT_EQ(map.event_get_action_index(input_test_key(Key::RIGHT, true), "left"), -1);

	Ref<InputEventAction> other;
	other.instantiate();
	other->set_action("other");
	other->set_pressed(true);
	other->set_strength(0.3f);
	EXPECT_FALSE(map.event_get_action_status(other, "left", false, &pressed, &strength, &raw, &index));
	EXPECT_TRUE(pressed) << "outputs are written even for another action";
	EXPECT_FLOAT_EQ(strength, 0.3f);
	EXPECT_EQ(index, 2) << "no explicit index: the number of the action's events";
	other->set_action("left");
	other->set_event_index(0);
	EXPECT_TRUE(map.event_get_action_status(other, "left", false, nullptr, nullptr, nullptr, &index));
	EXPECT_EQ(index, 0);
}

TEST_F(InputMapTest, DescriptionJoinsEventTexts) {
	map.add_action("fire");
	EXPECT_EQ(std::string(map.get_action_description("fire").utf8().get_data()), "Action has no bound inputs");
	map.action_add_event("fire", input_test_key(Key::SPACE, false));
	map.action_add_event("fire", input_test_joy_button(JoyButton::A, false));
	EXPECT_EQ(std::string(map.get_action_description("fire").utf8().get_data()),
			"Space or Joypad Button 0 (Bottom Action, Sony Cross, Xbox A, Nintendo B)");
}

TEST_F(InputMapTest, ErasingEventsReleasesThePressedAction) {
	Input input;
	input.set_use_accumulated_input(false);
	map.add_action("fire");
	const Ref<InputEventKey> key = input_test_key(Key::SPACE, false);
	map.action_add_event("fire", key);
	input.parse_input_event(input_test_key(Key::SPACE, true));
	ASSERT_TRUE(input.is_action_pressed("fire"));
	map.action_erase_event("fire", key);
	EXPECT_FALSE(input.is_action_pressed("fire"));
	EXPECT_TRUE(input.is_action_just_released("fire"));

	map.action_add_event("fire", key);
	input.action_press("fire");
	map.action_erase_events("fire");
	EXPECT_FALSE(input.is_action_pressed("fire"));
	EXPECT_EQ(map.action_get_events("fire").size(), 0);

	input.action_press("fire");
	map.erase_action("fire");
	map.add_action("fire");
	EXPECT_TRUE(input.is_action_pressed("fire")) << "erasing an action leaves Input's state alone";
}

TEST_F(InputMapTest, SecondInstanceKeepsTheSingleton) {
	ReportCapture reports;
	InputMap second;
	EXPECT_EQ(reports.only().message, "Singleton in InputMap already exists.");
	EXPECT_EQ(InputMap::get_singleton(), &map);
}

} // namespace
