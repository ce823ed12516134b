// InputEventKey: key texts, key matching for actions and key events made from key codes.
#include "core/input/input_event.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/variant/variant_format.h"

namespace {

String key_event_unset_text() {
	return "(" + runtime_translate("unset") + ")";
}

// A key part with the event's modifier text in front; an empty key part stays empty.
String key_event_with_modifiers(const InputEventKey &p_event, const String &p_key_part) {
	if (p_key_part.is_empty()) {
		return p_key_part;
	}
	const String modifiers = p_event.modifiers_as_text();
	return modifiers.is_empty() ? p_key_part : modifiers + "+" + p_key_part;
}

String key_event_code_text(Key p_code) {
	return p_code != Key::NONE ? keycode_get_string(p_code) : key_event_unset_text();
}

} // namespace

Key InputEventKey::get_keycode_with_modifiers() const {
	return keycode | uint32_t(int64_t(get_modifiers_mask()));
}

Key InputEventKey::get_physical_keycode_with_modifiers() const {
	return physical_keycode | uint32_t(int64_t(get_modifiers_mask()));
}

Key InputEventKey::get_key_label_with_modifiers() const {
	return key_label | uint32_t(int64_t(get_modifiers_mask()));
}

String InputEventKey::as_text_keycode() const {
	return key_event_with_modifiers(*this, key_event_code_text(keycode));
}

String InputEventKey::as_text_physical_keycode() const {
	return key_event_with_modifiers(*this, key_event_code_text(physical_keycode));
}

String InputEventKey::as_text_key_label() const {
	return key_event_with_modifiers(*this, key_event_code_text(key_label));
}

String InputEventKey::as_text_location() const {
	switch (location) {
		case KeyLocation::LEFT:
			return "left";
		case KeyLocation::RIGHT:
			return "right";
		default:
			return String();
	}
}

String InputEventKey::as_text() const {
	String key_part;
	if (keycode != Key::NONE) {
		key_part = keycode_get_string(keycode);
	} else if (physical_keycode != Key::NONE) {
		key_part = keycode_get_string(physical_keycode);
		if ((uint32_t(physical_keycode) & KEY_SPECIAL) == 0) {
			key_part += " - " + runtime_translate("Physical");
		}
	} else if (key_label != Key::NONE) {
		key_part = keycode_get_string(key_label) + " - Unicode";
	} else {
		key_part = key_event_unset_text();
	}
	return key_event_with_modifiers(*this, key_part);
}

String InputEventKey::_to_string() {
	String key_part;
	bool physical = false;
	if (keycode != Key::NONE) {
		key_part = String::num_int64(int64_t(keycode)) + " (" + keycode_get_string(keycode) + ")";
	} else if (physical_keycode != Key::NONE) {
		key_part = String::num_int64(int64_t(physical_keycode)) + " (" + keycode_get_string(physical_keycode) + ")";
		physical = true;
	} else if (unicode != 0) {
		key_part = "U+" + String::num_uint64(unicode, 16) + " (" + (String() + char32_t(unicode)) + ")";
	} else {
		key_part = key_event_unset_text();
	}
	const String modifiers = modifiers_as_text();
	const String location_text = as_text_location();
	return vformat("InputEventKey: keycode=%s, mods=%s, physical=%s, location=%s, pressed=%s, echo=%s", key_part,
			modifiers.is_empty() ? String("none") : modifiers, physical ? "true" : "false",
			location_text.is_empty() ? String("unspecified") : location_text, is_pressed() ? "true" : "false",
			is_echo() ? "true" : "false");
}

bool InputEventKey::_keys_match(const InputEventKey &p_other) const {
	if (keycode != Key::NONE) {
		return keycode == p_other.keycode;
	}
	if (physical_keycode != Key::NONE) {
		if (location != KeyLocation::UNSPECIFIED && location != p_other.location) {
			return false;
		}
		return physical_keycode == p_other.physical_keycode;
	}
	if (key_label != Key::NONE) {
		return key_label == p_other.key_label;
	}
	return false;
}

bool InputEventKey::match_for_action(const Ref<InputEvent> &p_event, bool p_exact_match, float, bool *r_pressed,
		float *r_strength, float *r_raw_strength) const {
	// A kind test: the walk over every action makes it many times per event.
	const InputEventKey *key = of_kind<InputEventKey>(p_event, KIND_KEY);
	if (!key || !_keys_match(*key)) {
		return false;
	}
	const int64_t own_mask = int64_t(get_modifiers_mask());
	const int64_t event_mask = int64_t(key->get_modifiers_mask());
	const bool key_pressed = key->is_pressed();
	// A press needs at least the stored modifiers; a release matches whatever is still held.
	if (key_pressed && (own_mask & event_mask) != own_mask) {
		return false;
	}
	if (p_exact_match && own_mask != event_mask) {
		return false;
	}
	if (r_pressed) {
		*r_pressed = key_pressed;
	}
	const float strength = key_pressed ? 1.0f : 0.0f;
	if (r_strength) {
		*r_strength = strength;
	}
	if (r_raw_strength) {
		*r_raw_strength = strength;
	}
	return true;
}

bool InputEventKey::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	// A plain cast: the walk over every action makes this test many times per event.
	const InputEventKey *key = Object::cast_to<InputEventKey>(p_event.ptr());
	if (!key || !_keys_match(*key)) {
		return false;
	}
	return !p_exact_match || int64_t(get_modifiers_mask()) == int64_t(key->get_modifiers_mask());
}

Ref<InputEventKey> InputEventKey::create_reference(Key p_keycode_with_modifier_masks, bool p_physical) {
	Ref<InputEventKey> event;
	event.instantiate();
	const uint32_t code_with_masks = uint32_t(p_keycode_with_modifier_masks);
	const uint32_t code = code_with_masks & KEY_CODE_MASK;
	if (p_physical) {
		event->set_physical_keycode(Key(code));
	} else {
		event->set_keycode(Key(code));
	}
	if (code < 0xD800 || (code >= 0xE000 && code <= 0x10FFFF)) {
		event->set_unicode(char32_t(code));
	}
	if (code_with_masks & KEY_MASK_SHIFT) {
		event->set_shift_pressed(true);
	}
	if (code_with_masks & KEY_MASK_ALT) {
		event->set_alt_pressed(true);
	}
	if (code_with_masks & KEY_MASK_CMD_OR_CTRL) {
		event->set_command_or_control_autoremap(true);
		if (code_with_masks & (KEY_MASK_META | KEY_MASK_CTRL)) {
			WARN_PRINT("Invalid Key Modifiers: Command or Control autoremapping is enabled, Meta and Control values are ignored!");
		}
	} else {
		event->set_ctrl_pressed((code_with_masks & KEY_MASK_CTRL) != 0);
		event->set_meta_pressed((code_with_masks & KEY_MASK_META) != 0);
	}
	return event;
}

void InputEventKey::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_pressed", "pressed"), &InputEventKey::set_pressed);
	ClassDB::bind_method(D_METHOD("set_keycode", "keycode"), &InputEventKey::set_keycode);
	ClassDB::bind_method(D_METHOD("get_keycode"), &InputEventKey::get_keycode);
	ClassDB::bind_method(D_METHOD("set_physical_keycode", "physical_keycode"), &InputEventKey::set_physical_keycode);
	ClassDB::bind_method(D_METHOD("get_physical_keycode"), &InputEventKey::get_physical_keycode);
	ClassDB::bind_method(D_METHOD("set_key_label", "key_label"), &InputEventKey::set_key_label);
	ClassDB::bind_method(D_METHOD("get_key_label"), &InputEventKey::get_key_label);
	ClassDB::bind_method(D_METHOD("set_unicode", "unicode"), &InputEventKey::set_unicode);
	ClassDB::bind_method(D_METHOD("get_unicode"), &InputEventKey::get_unicode);
	ClassDB::bind_method(D_METHOD("set_location", "location"), &InputEventKey::set_location);
	ClassDB::bind_method(D_METHOD("get_location"), &InputEventKey::get_location);
	ClassDB::bind_method(D_METHOD("set_echo", "echo"), &InputEventKey::set_echo);
	ClassDB::bind_method(D_METHOD("get_keycode_with_modifiers"), &InputEventKey::get_keycode_with_modifiers);
	ClassDB::bind_method(D_METHOD("get_physical_keycode_with_modifiers"),
			&InputEventKey::get_physical_keycode_with_modifiers);
	ClassDB::bind_method(D_METHOD("get_key_label_with_modifiers"), &InputEventKey::get_key_label_with_modifiers);
	ClassDB::bind_method(D_METHOD("as_text_keycode"), &InputEventKey::as_text_keycode);
	ClassDB::bind_method(D_METHOD("as_text_physical_keycode"), &InputEventKey::as_text_physical_keycode);
	ClassDB::bind_method(D_METHOD("as_text_key_label"), &InputEventKey::as_text_key_label);
	ClassDB::bind_method(D_METHOD("as_text_location"), &InputEventKey::as_text_location);
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "keycode"), "set_keycode", "get_keycode");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "physical_keycode"), "set_physical_keycode", "get_physical_keycode");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "key_label"), "set_key_label", "get_key_label");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "unicode"), "set_unicode", "get_unicode");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "location", PROPERTY_HINT_ENUM, "Unspecified,Left,Right"), "set_location",
			"get_location");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "echo"), "set_echo", "is_echo");
}
