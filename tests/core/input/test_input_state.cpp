// Input: buffering and merging, pressed sets, emulation both ways, action state and its queries.
#include "core/input/input.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "tests/core/input/input_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<Ref<InputEvent>> state_test_dispatched;

void state_test_record(const Ref<InputEvent> &p_event) {
	state_test_dispatched.push_back(p_event);
}

template <typename T>
int state_test_count_of() {
	int count = 0;
	for (const Ref<InputEvent> &event : state_test_dispatched) {
		count += Ref<T>(event).is_valid();
	}
	return count;
}

class InputStateTest : public testing::Test {
protected:
	TestOS os;
	Engine engine;
	InputMap map;
	Input *input = nullptr;

	static void SetUpTestSuite() { register_input_test_classes(); }

	void SetUp() override {
		state_test_dispatched.clear();
		input = memnew<Input>();
		input->set_event_dispatcher(state_test_record);
	}
	void TearDown() override { memdelete(input); }

	void parse_now(const Ref<InputEvent> &p_event) {
		input->parse_input_event(p_event);
		input->flush_buffered_events();
	}

	void bind_key_action(const char *p_action, Key p_key, float p_deadzone = 0.5f) {
		map.add_action(p_action, p_deadzone);
		map.action_add_event(p_action, input_test_key(p_key, false));
	}
};

TEST_F(InputStateTest, PressIsInvisibleUntilTheFlush) {
	input->parse_input_event(input_test_key(Key::A, true));
	EXPECT_FALSE(input->is_key_pressed(Key::A));
	EXPECT_TRUE(state_test_dispatched.empty());
	input->flush_buffered_events();
	EXPECT_TRUE(input->is_key_pressed(Key::A));
	EXPECT_EQ(state_test_dispatched.size(), 1u);
	EXPECT_TRUE(input->is_anything_pressed());

	ReportCapture reports;
	input->parse_input_event(Ref<InputEvent>());
	EXPECT_EQ(reports.only().error, "Required object \"rp_event\" is null.");
	input->flush_buffered_events();
	EXPECT_EQ(state_test_dispatched.size(), 1u);
}

TEST_F(InputStateTest, KeySetsFollowEachCodeAlone) {
	Ref<InputEventKey> physical_only;
	physical_only.instantiate();
	physical_only->set_physical_keycode(Key::W);
	physical_only->set_pressed(true);
	parse_now(physical_only);
	EXPECT_TRUE(input->is_physical_key_pressed(Key::W));
	EXPECT_FALSE(input->is_key_pressed(Key::W));
	EXPECT_FALSE(input->is_key_label_pressed(Key::W));

	bind_key_action("jump", Key::SPACE);
	Ref<InputEventKey> echo = input_test_key(Key::SPACE, true);
	echo->set_echo(true);
	parse_now(echo);
	EXPECT_FALSE(input->is_key_pressed(Key::SPACE)) << "an echo changes no key set";
	EXPECT_TRUE(input->is_action_pressed("jump")) << "but still updates its actions";
}

TEST_F(InputStateTest, TwoMotionsMergeIntoOneParseAndDispatch) {
	for (const float x : { 1.0f, 3.0f }) {
		Ref<InputEventMouseMotion> motion;
		motion.instantiate();
		motion->set_global_position(Vector2(x, 0));
		motion->set_relative(Vector2(1, 0));
		input->parse_input_event(motion);
	}
	input->flush_buffered_events();
	ASSERT_EQ(state_test_dispatched.size(), 1u);
	EXPECT_EQ(Ref<InputEventMouseMotion>(state_test_dispatched[0])->get_relative(), Vector2(2, 0));
	EXPECT_EQ(input->get_mouse_position(), Vector2(3, 0));
}

TEST_F(InputStateTest, MouseButtonsAndTheButtonZeroReport) {
	parse_now(input_test_mouse_button(MouseButton::RIGHT, true));
	EXPECT_TRUE(input->is_mouse_button_pressed(MouseButton::RIGHT));
	EXPECT_EQ(int64_t(input->get_mouse_button_mask()), 2);

	ReportCapture reports;
	parse_now(input_test_mouse_button(MouseButton::NONE, true));
	EXPECT_EQ(reports.only().error, "Condition \"button == MouseButton::NONE\" is true. Returning: MouseButtonMask::NONE");
	EXPECT_EQ(reports.only().function, "mouse_button_to_mask");
	EXPECT_EQ(reports.only().file, "./core/input/input_enums");
	EXPECT_EQ(int64_t(input->get_mouse_button_mask()), 2);
	EXPECT_EQ(state_test_dispatched.size(), 2u) << "the rest of the parse goes on";
	reports.clear();
	parse_now(input_test_mouse_button(MouseButton(200), true));
	EXPECT_EQ(reports.count(), 1u);
	EXPECT_EQ(int64_t(input->get_mouse_button_mask()), 2);
}

TEST_F(InputStateTest, TouchFromMouse) {
	input->set_emulate_touch_from_mouse(true);
	Ref<InputEventMouseButton> click = input_test_mouse_button(MouseButton::LEFT, true);
	click->set_window_id(4);
	click->set_position(Vector2(5, 6));
	parse_now(click);
	ASSERT_EQ(state_test_dispatched.size(), 2u);
	const Ref<InputEventScreenTouch> touch = state_test_dispatched[0];
	ASSERT_TRUE(touch.is_valid());
	EXPECT_TRUE(touch->is_pressed());
	EXPECT_EQ(touch->get_window_id(), 4);
	EXPECT_EQ(touch->get_device(), InputEvent::DEVICE_ID_EMULATION);
	EXPECT_EQ(touch->get_position(), Vector2(5, 6));

	Ref<InputEventMouseMotion> drag_motion;
	drag_motion.instantiate();
	drag_motion->set_window_id(4);
	drag_motion->set_button_mask(1);
	drag_motion->set_global_position(Vector2(7, 7));
	parse_now(drag_motion);
	const Ref<InputEventScreenDrag> drag = state_test_dispatched[2];
	ASSERT_TRUE(drag.is_valid());
	EXPECT_EQ(drag->get_window_id(), 0) << "the emulated drag carries no window";
	EXPECT_EQ(drag->get_position(), Vector2(7, 7));
	EXPECT_EQ(state_test_count_of<InputEventScreenTouch>(), 1);
}

TEST_F(InputStateTest, MouseFromTouchFollowsTheFirstFinger) {
	input->set_emulate_mouse_from_touch(true);
	input->set_emulate_touch_from_mouse(true);
	const auto touch = [](int32_t p_index, bool p_pressed) {
		Ref<InputEventScreenTouch> event;
		event.instantiate();
		event->set_index(p_index);
		event->set_pressed(p_pressed);
		return event;
	};
	parse_now(touch(0, true));
	EXPECT_TRUE(input->is_mouse_button_pressed(MouseButton::LEFT));
	EXPECT_EQ(state_test_count_of<InputEventMouseButton>(), 1);
	EXPECT_EQ(state_test_count_of<InputEventScreenTouch>(), 1) << "the emulated mouse makes no further touch";

	parse_now(touch(1, true));
	parse_now(touch(1, false));
	EXPECT_EQ(state_test_count_of<InputEventMouseButton>(), 1) << "a second finger drives nothing";
	parse_now(touch(0, false));
	EXPECT_FALSE(input->is_mouse_button_pressed(MouseButton::LEFT));
	EXPECT_EQ(state_test_count_of<InputEventMouseButton>(), 2);

	parse_now(touch(2, true));
	input->release_mouse_from_touch();
	EXPECT_FALSE(input->is_mouse_button_pressed(MouseButton::LEFT));
	EXPECT_EQ(state_test_count_of<InputEventMouseButton>(), 4);
}

TEST_F(InputStateTest, GestureReachesTheDispatcherTwice) {
	Ref<InputEventPanGesture> pan;
	pan.instantiate();
	parse_now(pan);
	EXPECT_EQ(state_test_dispatched.size(), 2u);
}

TEST_F(InputStateTest, ActionPressStrengthAndJustPressed) {
	map.add_action("right", 0.5f);
	map.action_add_event("right", input_test_joy_motion(JoyAxis::LEFT_X, 1.0f, -1));
	parse_now(input_test_joy_motion(JoyAxis::LEFT_X, 0.75f, 2));
	EXPECT_TRUE(input->is_action_pressed("right"));
	EXPECT_FLOAT_EQ(input->get_action_strength("right"), 0.5f);
	EXPECT_FLOAT_EQ(input->get_action_raw_strength("right"), 0.75f);
	EXPECT_FLOAT_EQ(input->get_joy_axis(2, JoyAxis::LEFT_X), 0.75f);
	EXPECT_TRUE(input->is_action_just_pressed("right"));

	bind_key_action("fire", Key::F);
	const Ref<InputEventKey> press = input_test_key(Key::F, true);
	parse_now(press);
	EXPECT_TRUE(input->is_action_just_pressed_by_event("fire", press));
	EXPECT_FALSE(input->is_action_just_pressed_by_event("fire", input_test_key(Key::F, true)));
	parse_now(input_test_key(Key::F, false));
	EXPECT_TRUE(input->is_action_just_pressed("fire")) << "pressed and released in one frame";
	EXPECT_TRUE(input->is_action_just_released("fire"));

	input->set_legacy_just_pressed(true);
	EXPECT_FALSE(input->is_action_just_pressed("fire"));
	EXPECT_TRUE(input->is_action_just_released("fire"));
}

TEST_F(InputStateTest, ExactMatchNeedsTheExactModifiers) {
	map.add_action("save");
	map.action_add_event("save", input_test_key(Key::S, false, KEY_MASK_CTRL));
	parse_now(input_test_key(Key::S, true, KEY_MASK_CTRL | KEY_MASK_SHIFT));
	EXPECT_TRUE(input->is_action_pressed("save"));
	EXPECT_FALSE(input->is_action_pressed("save", true));
	EXPECT_EQ(input->get_action_strength("save", true), 0.0f);
}

TEST_F(InputStateTest, QueriesOfUnknownAndUntouchedActions) {
	map.add_action("jump");
	ReportCapture reports;
	EXPECT_FALSE(input->is_action_pressed("jump"));
	EXPECT_EQ(input->get_action_strength("jump"), 0.0f);
	EXPECT_EQ(reports.count(), 0u);

	EXPECT_FALSE(input->is_action_pressed("jmp"));
	EXPECT_EQ(reports.only().function, "is_action_pressed");
	EXPECT_EQ(reports.only().error,
			"Condition \"!InputMap::get_singleton()->has_action(p_action)\" is true. Returning: false");
	EXPECT_EQ(reports.only().message, "The InputMap action \"jmp\" doesn't exist. Did you mean \"jump\"?");
	reports.clear();
	EXPECT_EQ(input->get_action_raw_strength("jmp"), 0.0f);
	EXPECT_EQ(reports.only().error,
			"Condition \"!InputMap::get_singleton()->has_action(p_action)\" is true. Returning: 0.0");
	reports.clear();
	input->action_press("jmp");
	EXPECT_EQ(reports.only().error, "Condition \"!InputMap::get_singleton()->has_action(p_action)\" is true.");
	reports.clear();
	EXPECT_FALSE(input->is_action_just_pressed_by_event("jump", Ref<InputEvent>()));
	EXPECT_EQ(reports.only().error, "Required object \"rp_event\" is null.");
}

TEST_F(InputStateTest, ActionPressAndRelease) {
	map.add_action("boost");
	input->action_press("boost", 2.0f);
	EXPECT_FLOAT_EQ(input->get_action_strength("boost"), 1.0f);
	input->action_press("boost", -1.0f);
	EXPECT_TRUE(input->is_action_pressed("boost"));
	EXPECT_FLOAT_EQ(input->get_action_strength("boost"), 0.0f);
	input->action_press("boost", NAN);
	EXPECT_FLOAT_EQ(input->get_action_strength("boost"), 0.0f);
	EXPECT_FALSE(input->is_action_just_pressed_by_event("boost", input_test_key(Key::A, true)));

	map.add_action("never");
	input->action_release("never");
	EXPECT_TRUE(input->is_action_just_released("never"));
}

TEST_F(InputStateTest, VectorAndAxis) {
	for (const char *name : { "left", "right", "up", "down" }) {
		map.add_action(name, 0.5f);
	}
	EXPECT_EQ(input->get_vector("left", "right", "up", "down"), Vector2());
	input->action_press("right");
	EXPECT_EQ(input->get_vector("left", "right", "up", "down"), Vector2(1, 0));
	input->action_press("right", 0.75f);
	EXPECT_TRUE(input->get_vector("left", "right", "up", "down").is_equal_approx(Vector2(0.5, 0)));
	input->action_press("right");
	input->action_press("down");
	const Vector2 diagonal = input->get_vector("left", "right", "up", "down");
	EXPECT_NEAR(diagonal.x, 0.7071, 1e-4);
	EXPECT_NEAR(diagonal.y, 0.7071, 1e-4);
	input->action_press("left");
	EXPECT_EQ(input->get_axis("left", "right"), 0.0f);
}

TEST_F(InputStateTest, TheThirtyThirdEventOfAnActionStopsTheParse) {
	map.add_action("many");
	for (int i = 0; i < 33; i++) {
		map.action_add_event("many", input_test_key(Key(int(Key::A) + i), false));
	}
	map.add_action("later");
	map.action_add_event("later", input_test_key(Key(int(Key::A) + 32), false));
	ReportCapture reports;
	parse_now(input_test_key(Key(int(Key::A) + 32), true));
	EXPECT_EQ(reports.only().message, "Input singleton does not support more than 32 events assigned to an action.");
	EXPECT_TRUE(state_test_dispatched.empty());
	EXPECT_FALSE(input->is_action_pressed("later"));
	reports.clear();
	parse_now(input_test_key(Key(int(Key::A) + 31), true));
	EXPECT_TRUE(input->is_action_pressed("many"));
}

TEST_F(InputStateTest, FocusLossReleasesWhatJoypadsDoNotHold) {
	map.add_action("both");
	map.action_add_event("both", input_test_key(Key::X, false));
	map.action_add_event("both", input_test_joy_button(JoyButton::A, false, -1));
	map.add_action("pad_only");
	map.action_add_event("pad_only", input_test_joy_button(JoyButton::B, false, -1));
	parse_now(input_test_key(Key::X, true));
	parse_now(input_test_joy_button(JoyButton::A, true));
	parse_now(input_test_joy_button(JoyButton::B, true));

	input->release_held_input();
	EXPECT_TRUE(input->is_action_pressed("both")) << "nothing happens while focused";

	input->set_application_focused(false);
	input->release_held_input();
	EXPECT_FALSE(input->is_key_pressed(Key::X));
	EXPECT_FALSE(input->is_action_pressed("both"));
	EXPECT_TRUE(input->is_action_pressed("pad_only"));
	EXPECT_TRUE(input->is_joy_button_pressed(0, JoyButton::B));

	input->set_ignore_joypad_on_unfocused_application(true);
	EXPECT_FALSE(input->is_action_pressed("pad_only"));
	EXPECT_FALSE(input->is_joy_button_pressed(0, JoyButton::B));
}

TEST_F(InputStateTest, MouseVelocityAveragesAndForgets) {
	// More than 3 s after construction: the first motion starts a fresh average.
	os.ticks_usec = 10000000;
	input->set_use_accumulated_input(false);
	Ref<InputEventMouseMotion> motion;
	motion.instantiate();
	motion->set_relative(Vector2(10, 0));
	motion->set_screen_relative(Vector2(20, 0));
	input->parse_input_event(motion);
	os.ticks_usec += 50000;
	input->parse_input_event(motion);
	EXPECT_EQ(input->get_last_mouse_velocity(), Vector2()) << "less than 0.1 s of motion";
	os.ticks_usec += 50000;
	input->parse_input_event(motion);
	EXPECT_TRUE(input->get_last_mouse_velocity().is_equal_approx(Vector2(300, 0)));
	EXPECT_TRUE(input->get_last_mouse_screen_velocity().is_equal_approx(Vector2(600, 0)));
	os.ticks_usec += 3100000;
	EXPECT_EQ(input->get_last_mouse_velocity(), Vector2());
}

TEST_F(InputStateTest, DefaultCursorShapeParsesAMotionInPlace) {
	input->set_use_accumulated_input(false);
	input->set_default_cursor_shape(Input::CURSOR_ARROW);
	EXPECT_TRUE(state_test_dispatched.empty());
	input->set_default_cursor_shape(Input::CURSOR_IBEAM);
	ASSERT_EQ(state_test_dispatched.size(), 1u);
	EXPECT_EQ(state_test_dispatched[0]->get_device(), -2);
	EXPECT_EQ(input->get_default_cursor_shape(), Input::CURSOR_IBEAM);
}

} // namespace
