// InputEvent: the base event, its action queries, window ids and keyboard modifiers.
#include "core/input/input_event.h"

#include "core/input/input_map.h"
#include "core/math/transform_2d.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"

namespace {

// The action state of one event, or nothing when it does not trigger the action.
struct InputEventActionState {
	bool matches = false;
	bool pressed = false;
	float strength = 0.0f;
	float raw_strength = 0.0f;
};

InputEventActionState input_event_action_state(const InputEvent *p_event, const StringName &p_action,
		bool p_exact_match) {
	InputEventActionState state;
	InputMap *map = InputMap::get_singleton();
	if (!map) {
		return state;
	}
	state.matches = map->event_get_action_status(Ref<InputEvent>(const_cast<InputEvent *>(p_event)), p_action,
			p_exact_match, &state.pressed, &state.strength, &state.raw_strength);
	return state;
}

} // namespace

bool InputEvent::is_action(const StringName &p_action, bool p_exact_match) const {
	InputMap *map = InputMap::get_singleton();
	return map && map->event_is_action(Ref<InputEvent>(const_cast<InputEvent *>(this)), p_action, p_exact_match);
}

bool InputEvent::is_action_pressed(const StringName &p_action, bool p_allow_echo, bool p_exact_match) const {
	const InputEventActionState state = input_event_action_state(this, p_action, p_exact_match);
	return state.matches && state.pressed && (p_allow_echo || !is_echo());
}

bool InputEvent::is_action_released(const StringName &p_action, bool p_exact_match) const {
	const InputEventActionState state = input_event_action_state(this, p_action, p_exact_match);
	return state.matches && !state.pressed;
}

float InputEvent::get_action_strength(const StringName &p_action, bool p_exact_match) const {
	const InputEventActionState state = input_event_action_state(this, p_action, p_exact_match);
	return state.matches ? state.strength : 0.0f;
}

float InputEvent::get_action_raw_strength(const StringName &p_action, bool p_exact_match) const {
	const InputEventActionState state = input_event_action_state(this, p_action, p_exact_match);
	return state.matches ? state.raw_strength : 0.0f;
}

Ref<InputEvent> InputEvent::xformed_by(const Transform2D &, const Vector2 &) const {
	return Ref<InputEvent>(const_cast<InputEvent *>(this));
}

bool InputEvent::match_for_action(const Ref<InputEvent> &, bool, float, bool *, float *, float *) const {
	return false;
}

bool InputEvent::is_match(const Ref<InputEvent> &, bool) const {
	return false;
}

void InputEvent::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_device", "device"), &InputEvent::set_device);
	ClassDB::bind_method(D_METHOD("get_device"), &InputEvent::get_device);
	ClassDB::bind_method(D_METHOD("is_action", "action", "exact_match"), &InputEvent::is_action, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("is_action_pressed", "action", "allow_echo", "exact_match"),
			&InputEvent::is_action_pressed, DEFVAL(false), DEFVAL(false));
	ClassDB::bind_method(D_METHOD("is_action_released", "action", "exact_match"), &InputEvent::is_action_released,
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_action_strength", "action", "exact_match"), &InputEvent::get_action_strength,
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("is_canceled"), &InputEvent::is_canceled);
	ClassDB::bind_method(D_METHOD("is_pressed"), &InputEvent::is_pressed);
	ClassDB::bind_method(D_METHOD("is_released"), &InputEvent::is_released);
	ClassDB::bind_method(D_METHOD("is_echo"), &InputEvent::is_echo);
	ClassDB::bind_method(D_METHOD("as_text"), &InputEvent::as_text);
	ClassDB::bind_method(D_METHOD("is_match", "event", "exact_match"), &InputEvent::is_match, DEFVAL(true));
	ClassDB::bind_method(D_METHOD("is_action_type"), &InputEvent::is_action_type);
	ClassDB::bind_method(D_METHOD("accumulate", "with_event"), &InputEvent::accumulate);
	ClassDB::bind_method(D_METHOD("xformed_by", "xform", "local_ofs"), &InputEvent::xformed_by, DEFVAL(Vector2()));
	ADD_PROPERTY(PropertyInfo(Variant::INT, "device"), "set_device", "get_device");
	BIND_CONSTANT(DEVICE_ID_EMULATION);
	BIND_CONSTANT(DEVICE_ID_KEYBOARD);
	BIND_CONSTANT(DEVICE_ID_MOUSE);
}

void InputEventFromWindow::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_window_id", "id"), &InputEventFromWindow::set_window_id);
	ClassDB::bind_method(D_METHOD("get_window_id"), &InputEventFromWindow::get_window_id);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "window_id"), "set_window_id", "get_window_id");
}

void InputEventWithModifiers::set_command_or_control_autoremap(bool p_enabled) {
	if (command_or_control_autoremap == p_enabled) {
		return;
	}
	command_or_control_autoremap = p_enabled;
	meta_pressed = p_enabled;
	ctrl_pressed = false;
	notify_property_list_changed();
}

void InputEventWithModifiers::set_ctrl_pressed(bool p_pressed) {
	ERR_FAIL_COND_MSG(command_or_control_autoremap,
			"Command or Control autoremapping is enabled, cannot set Control directly!");
	ctrl_pressed = p_pressed;
}

void InputEventWithModifiers::set_meta_pressed(bool p_pressed) {
	ERR_FAIL_COND_MSG(command_or_control_autoremap,
			"Command or Control autoremapping is enabled, cannot set Meta directly!");
	meta_pressed = p_pressed;
}

void InputEventWithModifiers::copy_modifiers_from(const InputEventWithModifiers &p_other) {
	set_alt_pressed(p_other.is_alt_pressed());
	set_shift_pressed(p_other.is_shift_pressed());
	set_ctrl_pressed(p_other.is_ctrl_pressed());
	set_meta_pressed(p_other.is_meta_pressed());
}

BitField<KeyModifierMask> InputEventWithModifiers::get_modifiers_mask() const {
	int64_t mask = 0;
	if (ctrl_pressed) {
		mask |= KEY_MASK_CTRL;
	}
	if (shift_pressed) {
		mask |= KEY_MASK_SHIFT;
	}
	if (alt_pressed) {
		mask |= KEY_MASK_ALT;
	}
	if (meta_pressed || command_or_control_autoremap) {
		mask |= KEY_MASK_META;
	}
	return mask;
}

String InputEventWithModifiers::modifiers_as_text() const {
	const bool held[] = { ctrl_pressed, alt_pressed, shift_pressed, meta_pressed };
	const Key keys[] = { Key::CTRL, Key::ALT, Key::SHIFT, Key::META };
	String text;
	for (int i = 0; i < 4; i++) {
		if (!held[i]) {
			continue;
		}
		if (!text.is_empty()) {
			text += "+";
		}
		text += find_keycode_name(keys[i]);
	}
	return text;
}

void InputEventWithModifiers::_validate_property(PropertyInfo &p_property) const {
	if (command_or_control_autoremap) {
		if (p_property.name == "meta_pressed" || p_property.name == "ctrl_pressed") {
			p_property.usage ^= PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR;
		}
	} else if (p_property.name == "command_or_control_autoremap") {
		p_property.usage ^= PROPERTY_USAGE_STORAGE;
	}
}

void InputEventWithModifiers::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_command_or_control_autoremap", "enable"),
			&InputEventWithModifiers::set_command_or_control_autoremap);
	ClassDB::bind_method(D_METHOD("is_command_or_control_autoremap"),
			&InputEventWithModifiers::is_command_or_control_autoremap);
	ClassDB::bind_method(D_METHOD("is_command_or_control_pressed"),
			&InputEventWithModifiers::is_command_or_control_pressed);
	ClassDB::bind_method(D_METHOD("set_alt_pressed", "pressed"), &InputEventWithModifiers::set_alt_pressed);
	ClassDB::bind_method(D_METHOD("is_alt_pressed"), &InputEventWithModifiers::is_alt_pressed);
	ClassDB::bind_method(D_METHOD("set_shift_pressed", "pressed"), &InputEventWithModifiers::set_shift_pressed);
	ClassDB::bind_method(D_METHOD("is_shift_pressed"), &InputEventWithModifiers::is_shift_pressed);
	ClassDB::bind_method(D_METHOD("set_ctrl_pressed", "pressed"), &InputEventWithModifiers::set_ctrl_pressed);
	ClassDB::bind_method(D_METHOD("is_ctrl_pressed"), &InputEventWithModifiers::is_ctrl_pressed);
	ClassDB::bind_method(D_METHOD("set_meta_pressed", "pressed"), &InputEventWithModifiers::set_meta_pressed);
	ClassDB::bind_method(D_METHOD("is_meta_pressed"), &InputEventWithModifiers::is_meta_pressed);
	ClassDB::bind_method(D_METHOD("get_modifiers_mask"), &InputEventWithModifiers::get_modifiers_mask);
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "command_or_control_autoremap"), "set_command_or_control_autoremap",
			"is_command_or_control_autoremap");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "alt_pressed"), "set_alt_pressed", "is_alt_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "shift_pressed"), "set_shift_pressed", "is_shift_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "ctrl_pressed"), "set_ctrl_pressed", "is_ctrl_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "meta_pressed"), "set_meta_pressed", "is_meta_pressed");
}
