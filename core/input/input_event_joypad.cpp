// Joypad events: axis and button texts, axis strengths under a deadzone, button matching.
#include "core/input/input_event.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/variant/variant_format.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const joy_axis_names[] = {
	"Left Stick X-Axis, Joystick 0 X-Axis",
	"Left Stick Y-Axis, Joystick 0 Y-Axis",
	"Right Stick X-Axis, Joystick 1 X-Axis",
	"Right Stick Y-Axis, Joystick 1 Y-Axis",
	"Joystick 2 X-Axis, Left Trigger, Sony L2, Xbox LT",
	"Joystick 2 Y-Axis, Right Trigger, Sony R2, Xbox RT",
	"Joystick 3 X-Axis",
	"Joystick 3 Y-Axis",
	"Joystick 4 X-Axis",
	"Joystick 4 Y-Axis",
};

// Buttons 21 to 25 are admitted by the text's range test but have no name of their own.
const char *const joy_button_names[] = {
	"Bottom Action, Sony Cross, Xbox A, Nintendo B",
	"Right Action, Sony Circle, Xbox B, Nintendo A",
	"Left Action, Sony Square, Xbox X, Nintendo Y",
	"Top Action, Sony Triangle, Xbox Y, Nintendo X",
	"Back, Sony Select, Xbox Back, Nintendo -",
	"Guide, Sony PS, Xbox Home",
	"Start, Xbox Menu, Nintendo +",
	"Left Stick, Sony L3, Xbox L/LS",
	"Right Stick, Sony R3, Xbox R/RS",
	"Left Shoulder, Sony L1, Xbox LB",
	"Right Shoulder, Sony R1, Xbox RB",
	"D-pad Up",
	"D-pad Down",
	"D-pad Left",
	"D-pad Right",
	"Xbox Share, PS5 Microphone, Nintendo Capture",
	"Xbox Paddle 1",
	"Xbox Paddle 2",
	"Xbox Paddle 3",
	"Xbox Paddle 4",
	"PS4/5 Touchpad",
	"",
	"",
	"",
	"",
	"",
};

// Both negative, or both zero or positive.
bool joy_axis_same_side(float p_a, float p_b) {
	return (p_a < 0.0f) == (p_b < 0.0f);
}

void joy_write_button_match(bool p_pressed, bool *r_pressed, float *r_strength, float *r_raw_strength) {
	const float strength = p_pressed ? 1.0f : 0.0f;
	if (r_pressed) {
		*r_pressed = p_pressed;
	}
	if (r_strength) {
		*r_strength = strength;
	}
	if (r_raw_strength) {
		*r_raw_strength = strength;
	}
}

} // namespace

void InputEventJoypadMotion::set_axis(JoyAxis p_axis) {
	ERR_FAIL_COND(p_axis < JoyAxis::INVALID || p_axis > JoyAxis::MAX);
	axis = p_axis;
}

void InputEventJoypadMotion::set_axis_value(float p_value) {
	axis_value = p_value;
	pressed = std::fabs(axis_value) >= 0.5f;
}

bool InputEventJoypadMotion::match_for_action(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone,
		bool *r_pressed, float *r_strength, float *r_raw_strength) const {
	// A kind test: the walk over every action makes it many times per event.
	const InputEventJoypadMotion *motion = of_kind<InputEventJoypadMotion>(p_event, KIND_JOYPAD_MOTION);
	if (!motion || motion->axis != axis) {
		return false;
	}
	// A value that is not a number carries no direction and no strength.
	const float incoming = std::isnan(motion->axis_value) ? 0.0f : motion->axis_value;
	if (p_exact_match && !joy_axis_same_side(axis_value, incoming)) {
		return false;
	}
	const float magnitude = std::fabs(incoming);
	const bool same_direction = incoming == 0.0f || joy_axis_same_side(axis_value, incoming);
	const bool axis_pressed = same_direction && magnitude >= p_deadzone;
	if (r_pressed) {
		*r_pressed = axis_pressed;
	}
	if (r_strength) {
		if (!axis_pressed) {
			*r_strength = 0.0f;
		} else if (p_deadzone == 1.0f) {
			*r_strength = 1.0f;
		} else {
			*r_strength = std::clamp((magnitude - p_deadzone) / (1.0f - p_deadzone), 0.0f, 1.0f);
		}
	}
	if (r_raw_strength) {
		*r_raw_strength = same_direction ? magnitude : 0.0f;
	}
	return true;
}

bool InputEventJoypadMotion::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	// A plain cast: the walk over every action makes this test many times per event.
	const InputEventJoypadMotion *motion = Object::cast_to<InputEventJoypadMotion>(p_event.ptr());
	if (!motion || motion->axis != axis) {
		return false;
	}
	return !p_exact_match || joy_axis_same_side(axis_value, motion->axis_value);
}

String InputEventJoypadMotion::as_text() const {
	const int32_t index = int32_t(axis);
	const String description =
			index >= 0 && index < 10 ? String(joy_axis_names[index]) : runtime_translate("Unknown Joypad Axis");
	return vformat(runtime_translate("Joypad Motion on Axis %d (%s) with Value %.2f"), index, description, axis_value);
}

String InputEventJoypadMotion::_to_string() {
	return vformat("InputEventJoypadMotion: axis=%d, axis_value=%.2f", int32_t(axis), axis_value);
}

Ref<InputEventJoypadMotion> InputEventJoypadMotion::create_reference(JoyAxis p_axis, float p_value, int p_device) {
	Ref<InputEventJoypadMotion> event;
	event.instantiate();
	event->set_axis(p_axis);
	event->set_axis_value(p_value);
	event->set_device(p_device);
	return event;
}

void InputEventJoypadMotion::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_axis", "axis"), &InputEventJoypadMotion::set_axis);
	ClassDB::bind_method(D_METHOD("get_axis"), &InputEventJoypadMotion::get_axis);
	ClassDB::bind_method(D_METHOD("set_axis_value", "axis_value"), &InputEventJoypadMotion::set_axis_value);
	ClassDB::bind_method(D_METHOD("get_axis_value"), &InputEventJoypadMotion::get_axis_value);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "axis"), "set_axis", "get_axis");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "axis_value"), "set_axis_value", "get_axis_value");
}

bool InputEventJoypadButton::match_for_action(const Ref<InputEvent> &p_event, bool, float, bool *r_pressed,
		float *r_strength, float *r_raw_strength) const {
	// A kind test: the walk over every action makes it many times per event.
	const InputEventJoypadButton *button = of_kind<InputEventJoypadButton>(p_event, KIND_JOYPAD_BUTTON);
	if (!button || button->button_index != button_index) {
		return false;
	}
	joy_write_button_match(button->is_pressed(), r_pressed, r_strength, r_raw_strength);
	return true;
}

bool InputEventJoypadButton::is_match(const Ref<InputEvent> &p_event, bool) const {
	// A plain cast: the walk over every action makes this test many times per event.
	const InputEventJoypadButton *button = Object::cast_to<InputEventJoypadButton>(p_event.ptr());
	return button != nullptr && button->button_index == button_index;
}

String InputEventJoypadButton::as_text() const {
	const int32_t index = int32_t(button_index);
	String text = vformat(runtime_translate("Joypad Button %d"), index);
	if (index >= 0 && index < int32_t(JoyButton::SDL_MAX)) {
		text += vformat(" (%s)", joy_button_names[index]);
	}
	if (pressure != 0.0f) {
		text += ", " + runtime_translate("Pressure:") + " " + String(Variant(pressure));
	}
	return text;
}

String InputEventJoypadButton::_to_string() {
	return vformat("InputEventJoypadButton: button_index=%d, pressed=%s, pressure=%.2f", int32_t(button_index),
			is_pressed() ? "true" : "false", pressure);
}

Ref<InputEventJoypadButton> InputEventJoypadButton::create_reference(JoyButton p_button, int p_device) {
	Ref<InputEventJoypadButton> event;
	event.instantiate();
	event->set_button_index(p_button);
	event->set_device(p_device);
	return event;
}

void InputEventJoypadButton::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_button_index", "button_index"), &InputEventJoypadButton::set_button_index);
	ClassDB::bind_method(D_METHOD("get_button_index"), &InputEventJoypadButton::get_button_index);
	ClassDB::bind_method(D_METHOD("set_pressure", "pressure"), &InputEventJoypadButton::set_pressure);
	ClassDB::bind_method(D_METHOD("get_pressure"), &InputEventJoypadButton::get_pressure);
	ClassDB::bind_method(D_METHOD("set_pressed", "pressed"), &InputEventJoypadButton::set_pressed);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "button_index"), "set_button_index", "get_button_index");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "pressure"), "set_pressure", "get_pressure");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
}
