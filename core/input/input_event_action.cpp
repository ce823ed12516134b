// Action, MIDI and shortcut events: texts, action matching and the shortcut an event carries.
#include "core/input/input_event.h"

#include "core/input/input_map.h"
#include "core/input/shortcut.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/variant/variant_format.h"

void InputEventAction::set_strength(float p_strength) {
	// Comparisons with a value that is not a number fail, so it is stored as it is.
	strength = p_strength < 0.0f ? 0.0f : (p_strength > 1.0f ? 1.0f : p_strength);
}

bool InputEventAction::match_for_action(const Ref<InputEvent> &p_event, bool, float, bool *r_pressed,
		float *r_strength, float *r_raw_strength) const {
	const Ref<InputEventAction> other = p_event;
	if (other.is_null()) {
		return false;
	}
	const bool same_action = other->action == action;
	if (same_action) {
		const bool other_pressed = other->is_pressed();
		const float value = other_pressed ? 1.0f : 0.0f;
		if (r_pressed) {
			*r_pressed = other_pressed;
		}
		if (r_strength) {
			*r_strength = value;
		}
		if (r_raw_strength) {
			*r_raw_strength = value;
		}
	}
	return same_action;
}

bool InputEventAction::is_match(const Ref<InputEvent> &p_event, bool p_exact_match) const {
	if (p_event.is_null()) {
		return false;
	}
	return p_event->is_action(action, p_exact_match);
}

String InputEventAction::as_text() const {
	const InputMap *map = InputMap::get_singleton();
	const Vector<Ref<InputEvent>> *events = map ? map->action_get_event_list(action) : nullptr;
	if (!events) {
		return String();
	}
	for (const Ref<InputEvent> &event : *events) {
		if (event.is_valid()) {
			return event->as_text();
		}
	}
	return String();
}

String InputEventAction::_to_string() {
	return vformat("InputEventAction: action=\"%s\", pressed=%s", String(action), is_pressed());
}

void InputEventAction::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_action", "action"), &InputEventAction::set_action);
	ClassDB::bind_method(D_METHOD("get_action"), &InputEventAction::get_action);
	ClassDB::bind_method(D_METHOD("set_pressed", "pressed"), &InputEventAction::set_pressed);
	ClassDB::bind_method(D_METHOD("set_strength", "strength"), &InputEventAction::set_strength);
	ClassDB::bind_method(D_METHOD("get_strength"), &InputEventAction::get_strength);
	ClassDB::bind_method(D_METHOD("set_event_index", "index"), &InputEventAction::set_event_index);
	ClassDB::bind_method(D_METHOD("get_event_index"), &InputEventAction::get_event_index);
	ADD_PROPERTY(PropertyInfo(Variant::STRING_NAME, "action", PROPERTY_HINT_INPUT_NAME, "show_builtin,loose_mode"),
			"set_action", "get_action");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "pressed"), "set_pressed", "is_pressed");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "strength", PROPERTY_HINT_RANGE, "0,1,0.01"), "set_strength",
			"get_strength");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "event_index", PROPERTY_HINT_RANGE, "-1,31,1"), "set_event_index",
			"get_event_index");
}

String InputEventMIDI::as_text() const {
	return vformat(runtime_translate("MIDI Input on Channel=%s Message=%s"), channel, int32_t(message));
}

String InputEventMIDI::_to_string() {
	switch (message) {
		case MIDIMessage::NOTE_OFF:
			return vformat("InputEventMIDI: Note Off: channel=%d, pitch=%d, velocity=%d", channel, pitch, velocity);
		case MIDIMessage::NOTE_ON:
			return vformat("InputEventMIDI: Note On: channel=%d, pitch=%d, velocity=%d", channel, pitch, velocity);
		case MIDIMessage::CONTROL_CHANGE:
			return vformat("InputEventMIDI: Control Change: channel=%d, controller_number=%d, controller_value=%d",
					channel, controller_number, controller_value);
		case MIDIMessage::CHANNEL_PRESSURE:
			return vformat("InputEventMIDI: Channel Pressure: channel=%d, pressure=%d", channel, pressure);
		case MIDIMessage::PITCH_BEND:
			return vformat("InputEventMIDI: Pitch Bend: channel=%d, pitch=%d", channel, pitch);
		default:
			return vformat("InputEventMIDI: channel=%d, message=%d, pitch=%d, velocity=%d, pressure=%d, "
						   "controller_number=%d, controller_value=%d, instrument=%d",
					channel, int32_t(message), pitch, velocity, pressure, controller_number, controller_value,
					instrument);
	}
}

void InputEventMIDI::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_channel", "channel"), &InputEventMIDI::set_channel);
	ClassDB::bind_method(D_METHOD("get_channel"), &InputEventMIDI::get_channel);
	ClassDB::bind_method(D_METHOD("set_message", "message"), &InputEventMIDI::set_message);
	ClassDB::bind_method(D_METHOD("get_message"), &InputEventMIDI::get_message);
	ClassDB::bind_method(D_METHOD("set_pitch", "pitch"), &InputEventMIDI::set_pitch);
	ClassDB::bind_method(D_METHOD("get_pitch"), &InputEventMIDI::get_pitch);
	ClassDB::bind_method(D_METHOD("set_velocity", "velocity"), &InputEventMIDI::set_velocity);
	ClassDB::bind_method(D_METHOD("get_velocity"), &InputEventMIDI::get_velocity);
	ClassDB::bind_method(D_METHOD("set_instrument", "instrument"), &InputEventMIDI::set_instrument);
	ClassDB::bind_method(D_METHOD("get_instrument"), &InputEventMIDI::get_instrument);
	ClassDB::bind_method(D_METHOD("set_pressure", "pressure"), &InputEventMIDI::set_pressure);
	ClassDB::bind_method(D_METHOD("get_pressure"), &InputEventMIDI::get_pressure);
	ClassDB::bind_method(D_METHOD("set_controller_number", "controller_number"),
			&InputEventMIDI::set_controller_number);
	ClassDB::bind_method(D_METHOD("get_controller_number"), &InputEventMIDI::get_controller_number);
	ClassDB::bind_method(D_METHOD("set_controller_value", "controller_value"), &InputEventMIDI::set_controller_value);
	ClassDB::bind_method(D_METHOD("get_controller_value"), &InputEventMIDI::get_controller_value);
	ADD_PROPERTY(PropertyInfo(Variant::INT, "channel"), "set_channel", "get_channel");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "message"), "set_message", "get_message");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "pitch"), "set_pitch", "get_pitch");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "velocity"), "set_velocity", "get_velocity");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "instrument"), "set_instrument", "get_instrument");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "pressure"), "set_pressure", "get_pressure");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "controller_number"), "set_controller_number", "get_controller_number");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "controller_value"), "set_controller_value", "get_controller_value");
}

InputEventShortcut::InputEventShortcut() {
	event_kind = KIND_SHORTCUT;
	pressed = true;
}

InputEventShortcut::~InputEventShortcut() = default;

void InputEventShortcut::set_shortcut(const Ref<Shortcut> &p_shortcut) {
	shortcut = p_shortcut;
}

Ref<Shortcut> InputEventShortcut::get_shortcut() const {
	return shortcut;
}

String InputEventShortcut::as_text() const {
	ERR_FAIL_COND_V(shortcut.is_null(), "None");
	return vformat(runtime_translate("Input Event with Shortcut=%s"), shortcut->get_as_text());
}

String InputEventShortcut::_to_string() {
	ERR_FAIL_COND_V(shortcut.is_null(), "None");
	return vformat("InputEventShortcut: shortcut=%s", shortcut->get_as_text());
}

void InputEventShortcut::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_shortcut", "shortcut"), &InputEventShortcut::set_shortcut);
	ClassDB::bind_method(D_METHOD("get_shortcut"), &InputEventShortcut::get_shortcut);
	ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "shortcut", PROPERTY_HINT_RESOURCE_TYPE, "Shortcut"), "set_shortcut",
			"get_shortcut");
}
