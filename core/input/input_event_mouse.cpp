// Mouse events: button and motion texts, local copies, merging of motions and button matching.
#include "core/input/input_event.h"

#include "core/math/transform_2d.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/variant/variant_format.h"

namespace {

const char *const mouse_button_names[] = {
	"Left Mouse Button",
	"Right Mouse Button",
	"Middle Mouse Button",
	"Mouse Wheel Up",
	"Mouse Wheel Down",
	"Mouse Wheel Left",
	"Mouse Wheel Right",
	"Mouse Thumb Button 1",
	"Mouse Thumb Button 2",
};

// The table name of buttons 1 to 9, or null.
const char *mouse_button_name(int64_t p_index) {
	return p_index >= 1 && p_index <= 9 ? mouse_button_names[p_index - 1] : nullptr;
}

const char *mouse_bool_text(bool p_value) {
	return p_value ? "true" : "false";
}

} // namespace

void InputEventMouse::copy_mouse_fields_to(InputEventMouse &p_target, const Transform2D &p_xform,
		const Vector2 &p_local_offset) const {
	p_target.set_device(get_device());
	p_target.set_window_id(get_window_id());
	p_target.copy_modifiers_from(*this);
	p_target.set_position(p_xform.xform(position + p_local_offset));
	p_target.set_global_position(global_position);
	p_target.set_button_mask(button_mask);
	p_target.copy_meta_from(this);
}

void InputEventMouse::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_button_mask", "button_mask"), &InputEventMouse::set_button_mask);
	ClassDB::bind_method(D_METHOD("get_button_mask"), &InputEventMouse::get_button_mask);
	ClassDB::bind_method(D_METHOD("set_position", "position"), &InputEventMouse::set_position);
	ClassDB::bind_method(D_METHOD("get_position"), &InputEventMouse::get_position);
	ClassDB::bind_method(D_METHOD("set_global_position", "global_position"), &InputEventMouse::set_global_position);
	ClassDB::bind_method(D_METHOD("get_global_position"), &InputEventMouse::get_global_position);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "button_mask"), "set_button_mask", "get_button_mask");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "suffix:px"), "set_position",
			"get_position");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "global_position", PROPERTY_HINT_NONE, "suffix:px"),
			"set_global_position", "get_global_position");
}

Ref<InputEvent> InputEventMouseButton::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset) const {
	Ref<InputEventMouseButton> copy;
	copy.instantiate();
	copy_mouse_fields_to(*copy.ptr(), p_xform, p_local_offset);
	copy->set_pressed(pressed);
	copy->set_canceled(canceled);
	copy->set_double_click(double_click);
	copy->set_factor(factor);
	copy->set_button_index(button_index);
	return copy;
}

bool InputEventMouseButton::match_for_action(const Ref<InputEvent> &p_event, bool p_exact_match, float,
		bool *r_pressed, float *r_strength, float *r_raw_strength) const {
	// A kind test: the walk over every action makes it many times per event.
	const InputEventMouseButton *button = of_kind<InputEventMouseButton>(p_event, KIND_MOUSE_BUTTON);
	if (!button || button->button_index != button_index) {
		return false;
	}
	const int64_t own_mask = int64_t(get_modifiers_mask());
	const int64_t event_mask = int64_t(button->get_modifiers_mask());
	const bool button_pressed = button->is_pressed();
	if (button_pressed && (own_mask & event_mask) != own_mask) {
		return false;
	}
	if (p_exact_match && own_mask != event_mask) {
		return false;
	}
	const float strength = button_pressed ? 1.0f : 0.0f;
	if (r_pressed) {
		*r_pressed = button_pressed;
	}
	if (r_strength) {
		*r_strength = strength;
	}
	if (r_raw_strength) {
		*r_raw_strength = strength;
	}
	return true;
}

bool InputEventMouseButton::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	// A plain cast: the walk over every action makes this test many times per event.
	const InputEventMouseButton *button = Object::cast_to<InputEventMouseButton>(p_event.ptr());
	if (!button || button->button_index != button_index) {
		return false;
	}
	return !p_exact_match || int64_t(get_modifiers_mask()) == int64_t(button->get_modifiers_mask());
}

String InputEventMouseButton::as_text() const {
	String text = modifiers_as_text();
	if (!text.is_empty()) {
		text += "+";
	}
	const int64_t index = int64_t(button_index);
	const char *name = mouse_button_name(index);
	if (name) {
		text += runtime_translate(name);
	} else {
		text += runtime_translate("Button") + " #" + String::num_int64(index);
	}
	if (double_click) {
		text += " (" + runtime_translate("Double Click") + ")";
	}
	return text;
}

String InputEventMouseButton::_to_string() {
	const int64_t index = int64_t(button_index);
	String button_text = String::num_int64(index);
	if (const char *name = mouse_button_name(index)) {
		button_text += vformat(" (%s)", name);
	}
	const String modifiers = modifiers_as_text();
	const String first_part =
			vformat("button_index=%s, mods=%s", button_text, modifiers.is_empty() ? String("none") : modifiers);
	return vformat("InputEventMouseButton: %s, pressed=%s, canceled=%s, position=(%s), button_mask=%d, double_click=%s",
			first_part, mouse_bool_text(is_pressed()), mouse_bool_text(canceled), get_position(),
			int64_t(get_button_mask()), mouse_bool_text(double_click));
}

void InputEventMouseButton::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_factor", "factor"), &InputEventMouseButton::set_factor);
	ClassDB::bind_method(D_METHOD("get_factor"), &InputEventMouseButton::get_factor);
	ClassDB::bind_method(D_METHOD("set_button_index", "button_index"), &InputEventMouseButton::set_button_index);
	ClassDB::bind_method(D_METHOD("get_button_index"), &InputEventMouseButton::get_button_index);
	ClassDB::bind_method(D_METHOD("set_pressed", "pressed"), &InputEventMouseButton::set_pressed);
	ClassDB::bind_method(D_METHOD("set_canceled", "canceled"), &InputEventMouseButton::set_canceled);
	ClassDB::bind_method(D_METHOD("set_double_click", "double_click"), &InputEventMouseButton::set_double_click);
	ClassDB::bind_method(D_METHOD("is_double_click"), &InputEventMouseButton::is_double_click);
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "factor"), "set_factor", "get_factor");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "button_index"), "set_button_index", "get_button_index");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "canceled"), "set_canceled", "is_canceled");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "double_click"), "set_double_click", "is_double_click");
}

Ref<InputEvent> InputEventMouseMotion::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset) const {
	Ref<InputEventMouseMotion> copy;
	copy.instantiate();
	copy_mouse_fields_to(*copy.ptr(), p_xform, p_local_offset);
	copy->set_pressure(pressure);
	copy->set_pen_inverted(pen_inverted);
	copy->set_tilt(tilt);
	copy->set_relative(p_xform.basis_xform(relative));
	copy->set_screen_relative(screen_relative);
	copy->set_velocity(p_xform.basis_xform(velocity));
	copy->set_screen_velocity(screen_velocity);
	return copy;
}

String InputEventMouseMotion::as_text() const {
	return vformat(runtime_translate("Mouse motion at position (%s) with velocity (%s)"), get_position(), velocity);
}

String InputEventMouseMotion::_to_string() {
	const int64_t mask = int64_t(get_button_mask());
	String mask_text = String::num_int64(mask);
	// Listed left, middle, right as the buttons sit under the hand, then the thumb buttons.
	const struct {
		int64_t bit;
		MouseButton button;
	} held_buttons[] = {
		{ 1, MouseButton::LEFT },
		{ 4, MouseButton::MIDDLE },
		{ 2, MouseButton::RIGHT },
		{ 128, MouseButton::MB_XBUTTON1 },
		{ 256, MouseButton::MB_XBUTTON2 },
	};
	for (const auto &held : held_buttons) {
		if (mask & held.bit) {
			mask_text += vformat(" (%s)", mouse_button_name(int64_t(held.button)));
		}
	}
	const String first_part =
			vformat("button_mask=%s, position=(%s), relative=(%s)", mask_text, get_position(), relative);
	return vformat("InputEventMouseMotion: %s, velocity=(%s), pressure=%.2f, tilt=(%s), pen_inverted=(%s)", first_part,
			velocity, pressure, tilt, mouse_bool_text(pen_inverted));
}

bool InputEventMouseMotion::accumulate(const Ref<InputEvent> &p_event) {
	const Ref<InputEventMouseMotion> motion = p_event;
	if (motion.is_null()) {
		return false;
	}
	if (get_window_id() != motion->get_window_id() || is_canceled() != motion->is_canceled() ||
			is_pressed() != motion->is_pressed() || int64_t(get_button_mask()) != int64_t(motion->get_button_mask())) {
		return false;
	}
	if (is_shift_pressed() != motion->is_shift_pressed() || is_ctrl_pressed() != motion->is_ctrl_pressed() ||
			is_alt_pressed() != motion->is_alt_pressed() || is_meta_pressed() != motion->is_meta_pressed()) {
		return false;
	}
	set_position(motion->get_position());
	set_global_position(motion->get_global_position());
	velocity = motion->velocity;
	screen_velocity = motion->screen_velocity;
	relative += motion->relative;
	screen_relative += motion->screen_relative;
	return true;
}

void InputEventMouseMotion::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_tilt", "tilt"), &InputEventMouseMotion::set_tilt);
	ClassDB::bind_method(D_METHOD("get_tilt"), &InputEventMouseMotion::get_tilt);
	ClassDB::bind_method(D_METHOD("set_pressure", "pressure"), &InputEventMouseMotion::set_pressure);
	ClassDB::bind_method(D_METHOD("get_pressure"), &InputEventMouseMotion::get_pressure);
	ClassDB::bind_method(D_METHOD("set_pen_inverted", "pen_inverted"), &InputEventMouseMotion::set_pen_inverted);
	ClassDB::bind_method(D_METHOD("get_pen_inverted"), &InputEventMouseMotion::get_pen_inverted);
	ClassDB::bind_method(D_METHOD("set_relative", "relative"), &InputEventMouseMotion::set_relative);
	ClassDB::bind_method(D_METHOD("get_relative"), &InputEventMouseMotion::get_relative);
	ClassDB::bind_method(D_METHOD("set_screen_relative", "relative"), &InputEventMouseMotion::set_screen_relative);
	ClassDB::bind_method(D_METHOD("get_screen_relative"), &InputEventMouseMotion::get_screen_relative);
	ClassDB::bind_method(D_METHOD("set_velocity", "velocity"), &InputEventMouseMotion::set_velocity);
	ClassDB::bind_method(D_METHOD("get_velocity"), &InputEventMouseMotion::get_velocity);
	ClassDB::bind_method(D_METHOD("set_screen_velocity", "velocity"), &InputEventMouseMotion::set_screen_velocity);
	ClassDB::bind_method(D_METHOD("get_screen_velocity"), &InputEventMouseMotion::get_screen_velocity);
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "tilt"), "set_tilt", "get_tilt");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "pressure"), "set_pressure", "get_pressure");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pen_inverted"), "set_pen_inverted", "get_pen_inverted");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "relative", PROPERTY_HINT_NONE, "suffix:px"), "set_relative",
			"get_relative");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "screen_relative", PROPERTY_HINT_NONE, "suffix:px"),
			"set_screen_relative", "get_screen_relative");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "velocity", PROPERTY_HINT_NONE, "suffix:px/s"), "set_velocity",
			"get_velocity");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "screen_velocity", PROPERTY_HINT_NONE, "suffix:px/s"),
			"set_screen_velocity", "get_screen_velocity");
}
