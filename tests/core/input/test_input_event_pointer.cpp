// Mouse, joypad, touch, gesture, MIDI and action events: texts, local copies, merging and matching.
#include "core/input/input_event.h"

#include "core/math/math_funcs.h"
#include "core/math/transform_2d.h"
#include "tests/core/input/input_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string pointer_test_text(const String &p_text) {
	return p_text.utf8().get_data();
}

class InputEventPointerTest : public testing::Test {
protected:
	static void SetUpTestSuite() { register_input_test_classes(); }
};

TEST_F(InputEventPointerTest, MouseButtonTexts) {
	Ref<InputEventMouseButton> fresh;
	fresh.instantiate();
	EXPECT_EQ(fresh->get_device(), InputEvent::DEVICE_ID_MOUSE);
	EXPECT_EQ(fresh->get_factor(), 1.0f);
	EXPECT_EQ(pointer_test_text(fresh->as_text()), "Button #0");

	Ref<InputEventMouseButton> left = input_test_mouse_button(MouseButton::LEFT, true);
	left->set_position(Vector2(10.5, 20.25));
	left->set_button_mask(1);
	EXPECT_EQ(pointer_test_text(left->as_text()), "Left Mouse Button");
	EXPECT_EQ(pointer_test_text(left->_to_string()),
			"InputEventMouseButton: button_index=1 (Left Mouse Button), mods=none, pressed=true, canceled=false, "
			"position=((10.5, 20.25)), button_mask=1, double_click=false");

	Ref<InputEventMouseButton> right = input_test_mouse_button(MouseButton::RIGHT, true);
	right->set_ctrl_pressed(true);
	right->set_double_click(true);
	EXPECT_EQ(pointer_test_text(right->as_text()), "Ctrl+Right Mouse Button (Double Click)");
	EXPECT_EQ(pointer_test_text(input_test_mouse_button(MouseButton(12), false)->as_text()), "Button #12");
}

TEST_F(InputEventPointerTest, MouseMotionTexts) {
	Ref<InputEventMouseMotion> motion;
	motion.instantiate();
	motion->set_button_mask(3);
	motion->set_position(Vector2(1, 2));
	motion->set_relative(Vector2(0.5, 0));
	motion->set_velocity(Vector2(3, 4));
	motion->set_pressure(0.25);
	EXPECT_EQ(pointer_test_text(motion->as_text()), "Mouse motion at position ((1.0, 2.0)) with velocity ((3.0, 4.0))");
	EXPECT_EQ(pointer_test_text(motion->_to_string()),
			"InputEventMouseMotion: button_mask=3 (Left Mouse Button) (Right Mouse Button), position=((1.0, 2.0)), "
			"relative=((0.5, 0.0)), velocity=((3.0, 4.0)), pressure=0.25, tilt=((0.0, 0.0)), pen_inverted=(false)");
}

TEST_F(InputEventPointerTest, MouseXformedByIsALocalCopy) {
	Ref<InputEventMouseMotion> motion;
	motion.instantiate();
	motion->set_position(Vector2(5, 5));
	motion->set_global_position(Vector2(7, 7));
	motion->set_relative(Vector2(1, 2));
	motion->set_screen_relative(Vector2(1, 2));
	motion->set_velocity(Vector2(3, 0));
	motion->set_screen_velocity(Vector2(3, 0));
	motion->set_shift_pressed(true);
	motion->set_meta("tag", 9);

	const Ref<InputEventMouseMotion> moved = motion->xformed_by(Transform2D(0.0f, Vector2(10, 20)), Vector2(1, 1));
	ASSERT_TRUE(moved.is_valid());
	EXPECT_NE(moved.ptr(), motion.ptr());
	EXPECT_EQ(moved->get_position(), Vector2(16, 26));
	EXPECT_EQ(moved->get_global_position(), Vector2(7, 7));
	EXPECT_EQ(moved->get_relative(), Vector2(1, 2));
	EXPECT_TRUE(moved->is_shift_pressed());
	EXPECT_EQ(int64_t(moved->get_meta("tag")), 9);
	EXPECT_EQ(motion->get_position(), Vector2(5, 5));

	const Ref<InputEventMouseMotion> scaled = motion->xformed_by(Transform2D(2, 0, 0, 2, 0, 0));
	EXPECT_EQ(scaled->get_relative(), Vector2(2, 4));
	EXPECT_EQ(scaled->get_velocity(), Vector2(6, 0));
	EXPECT_EQ(scaled->get_screen_relative(), Vector2(1, 2));
	EXPECT_EQ(scaled->get_screen_velocity(), Vector2(3, 0));

	const Ref<InputEventKey> key = input_test_key(Key::A, true);
	EXPECT_EQ(key->xformed_by(Transform2D(2, 0, 0, 2, 0, 0)).ptr(), key.ptr()) << "keys pass unchanged";
}

TEST_F(InputEventPointerTest, MotionsMergeOnlyWhenAlike) {
	const auto make_motion = [](Vector2 p_position, Vector2 p_relative) {
		Ref<InputEventMouseMotion> motion;
		motion.instantiate();
		motion->set_position(p_position);
		motion->set_relative(p_relative);
		motion->set_screen_relative(p_relative);
		motion->set_button_mask(1);
		return motion;
	};
	Ref<InputEventMouseMotion> first = make_motion(Vector2(1, 1), Vector2(1, 0));
	EXPECT_TRUE(first->accumulate(make_motion(Vector2(4, 2), Vector2(3, 1))));
	EXPECT_EQ(first->get_position(), Vector2(4, 2));
	EXPECT_EQ(first->get_relative(), Vector2(4, 1));
	EXPECT_EQ(first->get_screen_relative(), Vector2(4, 1));

	Ref<InputEventMouseMotion> shifted = make_motion(Vector2(9, 9), Vector2(1, 1));
	shifted->set_shift_pressed(true);
	Ref<InputEventMouseMotion> other_buttons = make_motion(Vector2(9, 9), Vector2(1, 1));
	other_buttons->set_button_mask(2);
	Ref<InputEventMouseMotion> other_window = make_motion(Vector2(9, 9), Vector2(1, 1));
	other_window->set_window_id(3);
	for (const Ref<InputEventMouseMotion> &refused : { shifted, other_buttons, other_window }) {
		EXPECT_FALSE(first->accumulate(refused));
	}
	EXPECT_FALSE(first->accumulate(input_test_mouse_button(MouseButton::LEFT, true)));
	EXPECT_EQ(first->get_position(), Vector2(4, 2));
}

TEST_F(InputEventPointerTest, JoypadAxisStrengthUnderDeadzone) {
	struct Row {
		float stored;
		float incoming;
		float deadzone;
		bool exact;
		bool matches;
		bool pressed;
		float strength;
		float raw;
	} rows[] = {
		{ -1.0f, -0.75f, 0.5f, false, true, true, 0.5f, 0.75f },
		{ -1.0f, -0.25f, 0.5f, false, true, false, 0.0f, 0.25f },
		{ -1.0f, 0.75f, 0.5f, false, true, false, 0.0f, 0.0f },
		{ -1.0f, 0.75f, 0.5f, true, false, false, 0.0f, 0.0f },
		{ -1.0f, -1.0f, 1.0f, false, true, true, 1.0f, 1.0f },
		{ 1.0f, 0.0f, 0.0f, false, true, true, 0.0f, 0.0f },
		{ -1.0f, NAN, 0.5f, false, true, false, 0.0f, 0.0f },
	};
	for (const Row &row : rows) {
		const Ref<InputEventJoypadMotion> stored = input_test_joy_motion(JoyAxis::LEFT_X, row.stored);
		const Ref<InputEventJoypadMotion> incoming = input_test_joy_motion(JoyAxis::LEFT_X, row.incoming);
		bool pressed = false;
		float strength = -1.0f;
		float raw = -1.0f;
		const bool matches = stored->match_for_action(incoming, row.exact, row.deadzone, &pressed, &strength, &raw);
		EXPECT_EQ(matches, row.matches) << row.incoming;
		if (matches) {
			EXPECT_EQ(pressed, row.pressed) << row.incoming;
			EXPECT_FLOAT_EQ(strength, row.strength) << row.incoming;
			EXPECT_FLOAT_EQ(raw, row.raw) << row.incoming;
		}
	}
	EXPECT_FALSE(input_test_joy_motion(JoyAxis::LEFT_X, 1.0f)
						 ->match_for_action(input_test_joy_motion(JoyAxis::LEFT_Y, 1.0f), false, 0.5f, nullptr,
								 nullptr, nullptr));
}

TEST_F(InputEventPointerTest, JoypadAxisRangeAndPressThreshold) {
	Ref<InputEventJoypadMotion> motion;
	motion.instantiate();
	for (const float value : { 0.5f, -0.5f }) {
		motion->set_axis_value(value);
		EXPECT_TRUE(motion->is_pressed()) << value;
	}
	motion->set_axis_value(0.49f);
	EXPECT_FALSE(motion->is_pressed());

	ReportCapture reports;
	motion->set_axis(JoyAxis::RIGHT_X);
	motion->set_axis(JoyAxis(11));
	motion->set_axis(JoyAxis(-2));
	ASSERT_EQ(reports.count(), 2u);
	EXPECT_EQ(reports.reports()[0].error,
			"Condition \"p_axis < JoyAxis::INVALID || p_axis > JoyAxis::MAX\" is true.");
	EXPECT_EQ(motion->get_axis(), JoyAxis::RIGHT_X);
	motion->set_axis(JoyAxis::MAX);
	EXPECT_EQ(reports.count(), 2u);
	EXPECT_EQ(pointer_test_text(motion->as_text()),
			"Joypad Motion on Axis 10 (Unknown Joypad Axis) with Value 0.49");
	EXPECT_EQ(pointer_test_text(motion->_to_string()), "InputEventJoypadMotion: axis=10, axis_value=0.49");
}

TEST_F(InputEventPointerTest, JoypadButtonTexts) {
	Ref<InputEventJoypadButton> button = input_test_joy_button(JoyButton::A, true);
	EXPECT_EQ(pointer_test_text(button->as_text()), "Joypad Button 0 (Bottom Action, Sony Cross, Xbox A, Nintendo B)");
	button->set_pressure(0.5f);
	EXPECT_EQ(pointer_test_text(button->as_text()),
			"Joypad Button 0 (Bottom Action, Sony Cross, Xbox A, Nintendo B), Pressure: 0.5");
	EXPECT_EQ(pointer_test_text(button->_to_string()),
			"InputEventJoypadButton: button_index=0, pressed=true, pressure=0.50");
	EXPECT_EQ(pointer_test_text(input_test_joy_button(JoyButton(40), false)->as_text()), "Joypad Button 40");
}

TEST_F(InputEventPointerTest, TouchDragGestureAndMidiTexts) {
	Ref<InputEventScreenTouch> touch;
	touch.instantiate();
	touch->set_pressed(true);
	touch->set_position(Vector2(10, 20));
	EXPECT_EQ(pointer_test_text(touch->as_text()), "Screen touched at ((10.0, 20.0)) with 0 touch points");
	EXPECT_EQ(pointer_test_text(touch->_to_string()),
			"InputEventScreenTouch: index=0, pressed=true, canceled=false, position=((10.0, 20.0)), double_tap=false");
	touch->set_canceled(true);
	EXPECT_FALSE(touch->is_pressed());
	EXPECT_EQ(pointer_test_text(touch->as_text()), "Screen canceled at ((10.0, 20.0)) with 0 touch points");

	Ref<InputEventMagnifyGesture> magnify;
	magnify.instantiate();
	EXPECT_EQ(pointer_test_text(magnify->as_text()), "Magnify Gesture at ((0.0, 0.0)) with factor 1.0");
	EXPECT_EQ(pointer_test_text(magnify->_to_string()), "InputEventMagnifyGesture: factor=1.00, position=((0.0, 0.0))");
	magnify->set_factor(1.1f);
	EXPECT_EQ(pointer_test_text(magnify->as_text()), "Magnify Gesture at ((0.0, 0.0)) with factor 1.10000002384186");

	Ref<InputEventPanGesture> pan;
	pan.instantiate();
	pan->set_delta(Vector2(1, -1));
	EXPECT_EQ(pointer_test_text(pan->_to_string()), "InputEventPanGesture: delta=((1.0, -1.0)), position=((0.0, 0.0))");
	const Ref<InputEventPanGesture> rotated = pan->xformed_by(Transform2D(Math::PI / 2, Vector2(5, 0)));
	EXPECT_EQ(rotated->get_delta(), Vector2(1, -1)) << "a pan delta is not transformed";

	Ref<InputEventMIDI> midi;
	midi.instantiate();
	midi->set_message(MIDIMessage::NOTE_ON);
	midi->set_pitch(60);
	midi->set_velocity(100);
	EXPECT_EQ(pointer_test_text(midi->as_text()), "MIDI Input on Channel=0 Message=9");
	EXPECT_EQ(pointer_test_text(midi->_to_string()), "InputEventMIDI: Note On: channel=0, pitch=60, velocity=100");
	midi->set_message(MIDIMessage::PROGRAM_CHANGE);
	midi->set_instrument(5);
	EXPECT_EQ(pointer_test_text(midi->_to_string()),
			"InputEventMIDI: channel=0, message=12, pitch=60, velocity=100, pressure=0, controller_number=0, "
			"controller_value=0, instrument=5");
}

TEST_F(InputEventPointerTest, DragsMergeByIndexAndTransformWithoutOrigin) {
	const auto make_drag = [](int32_t p_index, Vector2 p_relative) {
		Ref<InputEventScreenDrag> drag;
		drag.instantiate();
		drag->set_index(p_index);
		drag->set_relative(p_relative);
		drag->set_screen_relative(p_relative);
		drag->set_position(p_relative * 10);
		drag->set_velocity(p_relative * 2);
		return drag;
	};
	Ref<InputEventScreenDrag> first = make_drag(0, Vector2(1, 0));
	first->set_pressure(0.3f);
	Ref<InputEventScreenDrag> second = make_drag(0, Vector2(0, 2));
	second->set_pressure(0.9f);
	EXPECT_TRUE(first->accumulate(second));
	EXPECT_EQ(first->get_relative(), Vector2(1, 2));
	EXPECT_EQ(first->get_position(), Vector2(0, 20));
	EXPECT_EQ(first->get_velocity(), Vector2(0, 4));
	EXPECT_FLOAT_EQ(first->get_pressure(), 0.3f);
	EXPECT_FALSE(first->accumulate(make_drag(1, Vector2(5, 5))));
	Ref<InputEventScreenTouch> touch;
	touch.instantiate();
	EXPECT_FALSE(first->accumulate(touch));
	EXPECT_EQ(first->get_relative(), Vector2(1, 2));

	const Ref<InputEventScreenDrag> turned = first->xformed_by(Transform2D(Math::PI / 2, Vector2(100, 0)));
	EXPECT_TRUE(turned->get_position().is_equal_approx(Vector2(80, 0)));
	EXPECT_TRUE(turned->get_relative().is_equal_approx(Vector2(-2, 1)));
	EXPECT_EQ(turned->get_screen_relative(), Vector2(1, 2));
}

TEST_F(InputEventPointerTest, ActionEventStrengthAndTexts) {
	Ref<InputEventAction> action;
	action.instantiate();
	action->set_strength(1.5f);
	EXPECT_EQ(action->get_strength(), 1.0f);
	action->set_strength(-0.2f);
	EXPECT_EQ(action->get_strength(), 0.0f);
	action->set_strength(NAN);
	EXPECT_TRUE(std::isnan(action->get_strength()));

	action->set_action("jump");
	action->set_pressed(true);
	action->set_strength(0.3f);
	Ref<InputEventAction> stored;
	stored.instantiate();
	stored->set_action("jump");
	float strength = 0.0f;
	EXPECT_TRUE(stored->match_for_action(action, false, 0.5f, nullptr, &strength, nullptr));
	EXPECT_EQ(strength, 1.0f);
	EXPECT_EQ(pointer_test_text(action->_to_string()), "InputEventAction: action=\"jump\", pressed=true");
	EXPECT_FALSE(stored->is_match(Ref<InputEvent>()));
}

TEST_F(InputEventPointerTest, ShortcutEventWithoutShortcut) {
	Ref<InputEventShortcut> event;
	event.instantiate();
	EXPECT_TRUE(event->is_pressed());
	ReportCapture reports;
	EXPECT_EQ(pointer_test_text(event->as_text()), "None");
	EXPECT_EQ(pointer_test_text(event->_to_string()), "None");
	ASSERT_EQ(reports.count(), 2u);
	EXPECT_EQ(reports.reports()[0].error, "Condition \"shortcut.is_null()\" is true. Returning: \"None\"");
	EXPECT_EQ(reports.reports()[0].function, "as_text");
	EXPECT_EQ(reports.reports()[1].function, "_to_string");
}

} // namespace
