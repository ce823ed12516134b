// Test support for the input classes: registration, an action map with Input, and event makers.
#pragma once

#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/input/input_map.h"
#include "core/input/shortcut.h"
#include "core/object/class_db.h"

#include <gtest/gtest.h>

// Registers the event family and the singletons' classes; registering twice changes nothing.
inline void register_input_test_classes() {
	ClassDB::register_abstract_class<InputEvent>();
	ClassDB::register_abstract_class<InputEventFromWindow>();
	ClassDB::register_abstract_class<InputEventWithModifiers>();
	ClassDB::register_abstract_class<InputEventGesture>();
	ClassDB::register_abstract_class<InputEventMouse>();
	ClassDB::register_class<InputEventKey>();
	ClassDB::register_class<InputEventMouseButton>();
	ClassDB::register_class<InputEventMouseMotion>();
	ClassDB::register_class<InputEventJoypadMotion>();
	ClassDB::register_class<InputEventJoypadButton>();
	ClassDB::register_class<InputEventScreenTouch>();
	ClassDB::register_class<InputEventScreenDrag>();
	ClassDB::register_class<InputEventAction>();
	ClassDB::register_class<InputEventMagnifyGesture>();
	ClassDB::register_class<InputEventPanGesture>();
	ClassDB::register_class<InputEventMIDI>();
	ClassDB::register_class<InputEventShortcut>();
	ClassDB::register_class<Shortcut>();
	ClassDB::register_class<InputMap>();
	ClassDB::register_class<Input>();
}

inline Ref<InputEventKey> input_test_key(Key p_keycode, bool p_pressed, uint32_t p_modifier_masks = 0) {
	Ref<InputEventKey> key = InputEventKey::create_reference(p_keycode | p_modifier_masks);
	key->set_pressed(p_pressed);
	return key;
}

inline Ref<InputEventJoypadButton> input_test_joy_button(JoyButton p_button, bool p_pressed, int p_device = 0) {
	Ref<InputEventJoypadButton> button = InputEventJoypadButton::create_reference(p_button, p_device);
	button->set_pressed(p_pressed);
	return button;
}

inline Ref<InputEventJoypadMotion> input_test_joy_motion(JoyAxis p_axis, float p_value, int p_device = 0) {
	return InputEventJoypadMotion::create_reference(p_axis, p_value, p_device);
}

inline Ref<InputEventMouseButton> input_test_mouse_button(MouseButton p_button, bool p_pressed) {
	Ref<InputEventMouseButton> button;
	button.instantiate();
	button->set_button_index(p_button);
	button->set_pressed(p_pressed);
	return button;
}
