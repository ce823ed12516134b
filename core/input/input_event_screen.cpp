// Touch, drag and trackpad gesture events: texts, local copies and the merging of drags.
#include "core/input/input_event.h"

#include "core/math/transform_2d.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/variant/variant_format.h"

Ref<InputEvent> InputEventScreenTouch::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset) const {
	Ref<InputEventScreenTouch> copy;
	copy.instantiate();
	copy->set_device(get_device());
	copy->set_window_id(get_window_id());
	copy->set_index(index);
	copy->set_position(p_xform.xform(position + p_local_offset));
	copy->set_pressed(pressed);
	copy->set_canceled(canceled);
	copy->set_double_tap(double_tap);
	copy->copy_meta_from(this);
	return copy;
}

String InputEventScreenTouch::as_text() const {
	const String status = canceled ? runtime_translate("canceled")
								   : (pressed ? runtime_translate("touched") : runtime_translate("released"));
	return vformat(runtime_translate("Screen %s at (%s) with %s touch points"), status, position, index);
}

String InputEventScreenTouch::_to_string() {
	return vformat("InputEventScreenTouch: index=%d, pressed=%s, canceled=%s, position=(%s), double_tap=%s", index,
			pressed, canceled, position, double_tap);
}

void InputEventScreenTouch::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_index", "index"), &InputEventScreenTouch::set_index);
	ClassDB::bind_method(D_METHOD("get_index"), &InputEventScreenTouch::get_index);
	ClassDB::bind_method(D_METHOD("set_position", "position"), &InputEventScreenTouch::set_position);
	ClassDB::bind_method(D_METHOD("get_position"), &InputEventScreenTouch::get_position);
	ClassDB::bind_method(D_METHOD("set_pressed", "pressed"), &InputEventScreenTouch::set_pressed);
	ClassDB::bind_method(D_METHOD("set_canceled", "canceled"), &InputEventScreenTouch::set_canceled);
	ClassDB::bind_method(D_METHOD("set_double_tap", "double_tap"), &InputEventScreenTouch::set_double_tap);
	ClassDB::bind_method(D_METHOD("is_double_tap"), &InputEventScreenTouch::is_double_tap);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "index"), "set_index", "get_index");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "suffix:px"), "set_position",
			"get_position");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "canceled"), "set_canceled", "is_canceled");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "double_tap"), "set_double_tap", "is_double_tap");
}

Ref<InputEvent> InputEventScreenDrag::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset) const {
	Ref<InputEventScreenDrag> copy;
	copy.instantiate();
	copy->set_device(get_device());
	copy->set_window_id(get_window_id());
	copy->set_index(index);
	copy->set_pressure(pressure);
	copy->set_pen_inverted(pen_inverted);
	copy->set_tilt(tilt);
	copy->set_position(p_xform.xform(position + p_local_offset));
	copy->set_relative(p_xform.basis_xform(relative));
	copy->set_screen_relative(screen_relative);
	copy->set_velocity(p_xform.basis_xform(velocity));
	copy->set_screen_velocity(screen_velocity);
	copy->copy_meta_from(this);
	return copy;
}

String InputEventScreenDrag::as_text() const {
	return vformat(runtime_translate("Screen dragged with %s touch points at position (%s) with velocity of (%s)"),
			index, position, velocity);
}

String InputEventScreenDrag::_to_string() {
	return vformat("InputEventScreenDrag: index=%d, position=(%s), relative=(%s), velocity=(%s), pressure=%.2f, "
				   "tilt=(%s), pen_inverted=(%s)",
			index, position, relative, velocity, pressure, tilt, pen_inverted);
}

bool InputEventScreenDrag::accumulate(const Ref<InputEvent> &p_event) {
	const Ref<InputEventScreenDrag> drag = p_event;
	if (drag.is_null() || drag->index != index) {
		return false;
	}
	position = drag->position;
	velocity = drag->velocity;
	screen_velocity = drag->screen_velocity;
	relative += drag->relative;
	screen_relative += drag->screen_relative;
	return true;
}

void InputEventScreenDrag::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_index", "index"), &InputEventScreenDrag::set_index);
	ClassDB::bind_method(D_METHOD("get_index"), &InputEventScreenDrag::get_index);
	ClassDB::bind_method(D_METHOD("set_tilt", "tilt"), &InputEventScreenDrag::set_tilt);
	ClassDB::bind_method(D_METHOD("get_tilt"), &InputEventScreenDrag::get_tilt);
	ClassDB::bind_method(D_METHOD("set_pressure", "pressure"), &InputEventScreenDrag::set_pressure);
	ClassDB::bind_method(D_METHOD("get_pressure"), &InputEventScreenDrag::get_pressure);
	ClassDB::bind_method(D_METHOD("set_pen_inverted", "pen_inverted"), &InputEventScreenDrag::set_pen_inverted);
	ClassDB::bind_method(D_METHOD("get_pen_inverted"), &InputEventScreenDrag::get_pen_inverted);
	ClassDB::bind_method(D_METHOD("set_position", "position"), &InputEventScreenDrag::set_position);
	ClassDB::bind_method(D_METHOD("get_position"), &InputEventScreenDrag::get_position);
	ClassDB::bind_method(D_METHOD("set_relative", "relative"), &InputEventScreenDrag::set_relative);
	ClassDB::bind_method(D_METHOD("get_relative"), &InputEventScreenDrag::get_relative);
	ClassDB::bind_method(D_METHOD("set_screen_relative", "relative"), &InputEventScreenDrag::set_screen_relative);
	ClassDB::bind_method(D_METHOD("get_screen_relative"), &InputEventScreenDrag::get_screen_relative);
	ClassDB::bind_method(D_METHOD("set_velocity", "velocity"), &InputEventScreenDrag::set_velocity);
	ClassDB::bind_method(D_METHOD("get_velocity"), &InputEventScreenDrag::get_velocity);
	ClassDB::bind_method(D_METHOD("set_screen_velocity", "velocity"), &InputEventScreenDrag::set_screen_velocity);
	ClassDB::bind_method(D_METHOD("get_screen_velocity"), &InputEventScreenDrag::get_screen_velocity);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "index"), "set_index", "get_index");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "tilt"), "set_tilt", "get_tilt");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "pressure"), "set_pressure", "get_pressure");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pen_inverted"), "set_pen_inverted", "get_pen_inverted");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "suffix:px"), "set_position",
			"get_position");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "relative", PROPERTY_HINT_NONE, "suffix:px"), "set_relative",
			"get_relative");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "screen_relative", PROPERTY_HINT_NONE, "suffix:px"),
			"set_screen_relative", "get_screen_relative");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "velocity", PROPERTY_HINT_NONE, "suffix:px/s"), "set_velocity",
			"get_velocity");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "screen_velocity", PROPERTY_HINT_NONE, "suffix:px/s"),
			"set_screen_velocity", "get_screen_velocity");
}

void InputEventGesture::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_position", "position"), &InputEventGesture::set_position);
	ClassDB::bind_method(D_METHOD("get_position"), &InputEventGesture::get_position);
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "suffix:px"), "set_position",
			"get_position");
}

Ref<InputEvent> InputEventMagnifyGesture::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset) const {
	Ref<InputEventMagnifyGesture> copy;
	copy.instantiate();
	copy->set_device(get_device());
	copy->set_window_id(get_window_id());
	copy->copy_modifiers_from(*this);
	copy->set_position(p_xform.xform(get_position() + p_local_offset));
	copy->set_factor(factor);
	copy->copy_meta_from(this);
	return copy;
}

String InputEventMagnifyGesture::as_text() const {
	return vformat(runtime_translate("Magnify Gesture at (%s) with factor %s"), get_position(),
			String::num(double(factor)));
}

String InputEventMagnifyGesture::_to_string() {
	return vformat("InputEventMagnifyGesture: factor=%.2f, position=(%s)", factor, get_position());
}

void InputEventMagnifyGesture::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_factor", "factor"), &InputEventMagnifyGesture::set_factor);
	ClassDB::bind_method(D_METHOD("get_factor"), &InputEventMagnifyGesture::get_factor);
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "factor"), "set_factor", "get_factor");
}

Ref<InputEvent> InputEventPanGesture::xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset) const {
	Ref<InputEventPanGesture> copy;
	copy.instantiate();
	copy->set_device(get_device());
	copy->set_window_id(get_window_id());
	copy->copy_modifiers_from(*this);
	copy->set_position(p_xform.xform(get_position() + p_local_offset));
	copy->set_delta(delta);
	copy->copy_meta_from(this);
	return copy;
}

String InputEventPanGesture::as_text() const {
	return vformat(runtime_translate("Pan Gesture at (%s) with delta (%s)"), get_position(), delta);
}

String InputEventPanGesture::_to_string() {
	return vformat("InputEventPanGesture: delta=(%s), position=(%s)", delta, get_position());
}

void InputEventPanGesture::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_delta", "delta"), &InputEventPanGesture::set_delta);
	ClassDB::bind_method(D_METHOD("get_delta"), &InputEventPanGesture::get_delta);
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "delta"), "set_delta", "get_delta");
}
