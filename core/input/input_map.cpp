// InputMap: actions, their events, and the matching of incoming events against them.
#include "core/input/input_map.h"

#include "core/input/input.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/variant/variant_format.h"

InputMap::InputMap() {
	ERR_FAIL_COND_MSG(singleton, "Singleton in InputMap already exists.");
	singleton = this;
}

InputMap::~InputMap() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

String InputMap::get_missing_action_message(const StringName &p_action) const {
	const String requested = p_action;
	StringName best_name;
	float best_score = 0.0f;
	for (const KeyValue<StringName, Action> &E : input_map) {
		const float score = String(E.key).similarity(requested);
		if (score > best_score) {
			best_score = score;
			best_name = E.key;
		}
	}
	String message = vformat("The InputMap action \"%s\" doesn't exist.", requested);
	if (double(best_score) >= 0.4) {
		message += vformat(" Did you mean \"%s\"?", String(best_name));
	}
	return message;
}

bool InputMap::has_action(const StringName &p_action) const {
	return input_map.has(p_action);
}

Array InputMap::get_actions() {
	Array actions;
	actions.set_typed(Variant::STRING_NAME, StringName(), Variant());
	actions.resize(int64_t(input_map.size()));
	int64_t index = 0;
	for (const KeyValue<StringName, Action> &E : input_map) {
		actions[index++] = E.key;
	}
	return actions;
}

void InputMap::add_action(const StringName &p_action, float p_deadzone) {
	ERR_FAIL_COND_MSG(input_map.has(p_action), vformat("InputMap already has action \"%s\".", String(p_action)));
	Action action;
	action.id = next_action_id++;
	action.deadzone = p_deadzone;
	input_map.insert(p_action, action);
}

void InputMap::_add_action_compatibility(const StringName &p_action, float p_deadzone) {
	add_action(p_action, p_deadzone);
}

void InputMap::erase_action(const StringName &p_action) {
	ERR_FAIL_COND_MSG(!input_map.has(p_action), get_missing_action_message(p_action));
	input_map.erase(p_action);
}

String InputMap::get_action_description(const StringName &p_action) const {
	ERR_FAIL_COND_V_MSG(!input_map.has(p_action), String(), get_missing_action_message(p_action));
	String description;
	for (const Ref<InputEvent> &event : input_map[p_action].events) {
		if (event.is_null()) {
			continue;
		}
		if (!description.is_empty()) {
			description += runtime_translate(" or ");
		}
		description += event->as_text();
	}
	return description.is_empty() ? runtime_translate("Action has no bound inputs") : description;
}

void InputMap::action_set_deadzone(const StringName &p_action, float p_deadzone) {
	ERR_FAIL_COND_MSG(!input_map.has(p_action), get_missing_action_message(p_action));
	input_map[p_action].deadzone = p_deadzone;
}

float InputMap::action_get_deadzone(const StringName &p_action) {
	ERR_FAIL_COND_V_MSG(!input_map.has(p_action), 0.0f, get_missing_action_message(p_action));
	return input_map[p_action].deadzone;
}

int32_t InputMap::_find_event(const Action &p_action, const Ref<InputEvent> &p_event,
		bool p_exact_match, bool *r_pressed, float *r_strength, float *r_raw_strength, int32_t *r_event_index) const {
	if (p_event.is_null()) [[unlikely]] {
		// Reported as the lookup by list element always was.
		ERR_REPORT(ERR_CONDITION_TEXT(p_event.is_null()) " Returning: nullptr");
		return -1;
	}
	// Events of different classes never match; comparing kinds first spares most class tests of
	// the walk that every parsed event makes over every action.
	const InputEventKind kind = p_event->get_event_kind();
	const int32_t event_device = p_event->get_device();
	const int32_t count = int32_t(p_action.events.size());
	for (int32_t index = 0; index < count; index++) {
		const InputEvent &stored = *p_action.events[index].ptr();
		const int32_t device = stored.get_device();
		if ((device != -1 && device != event_device) || stored.get_event_kind() != kind) {
			continue;
		}
		if (stored.match_for_action(p_event, p_exact_match, p_action.deadzone, r_pressed, r_strength,
					r_raw_strength)) {
			if (r_event_index) {
				*r_event_index = index;
			}
			return index;
		}
	}
	return -1;
}

void InputMap::action_add_event(const StringName &p_action, const Ref<InputEvent> &p_event) {
	if (p_event.is_null()) {
		ERR_REPORT("Required object \"rp_event\" is null.", "It's not a reference to a valid InputEvent object.");
		return;
	}
	ERR_FAIL_COND_MSG(!input_map.has(p_action), get_missing_action_message(p_action));
	Action &action = input_map[p_action];
	if (_find_event(action, p_event, true) != -1) {
		return;
	}
	if (p_event->get_device() == 0) {
		const InputEventKind kind = p_event->get_event_kind();
		if (kind == KIND_MOUSE_BUTTON || kind == KIND_MOUSE_MOTION) {
			p_event->set_device(InputEvent::DEVICE_ID_MOUSE);
		} else if (kind == KIND_KEY) {
			p_event->set_device(InputEvent::DEVICE_ID_KEYBOARD);
		}
	}
	action.events.push_back(p_event);
}

bool InputMap::action_has_event(const StringName &p_action, const Ref<InputEvent> &p_event) {
	if (p_event.is_null()) {
		ERR_PRINT("Required object \"rp_event\" is null.");
		return false;
	}
	ERR_FAIL_COND_V_MSG(!input_map.has(p_action), false, get_missing_action_message(p_action));
	return _find_event(input_map[p_action], p_event, true) != -1;
}

void InputMap::_release_in_input_if_pressed(const StringName &p_action) const {
	Input *input = Input::get_singleton();
	if (input && input->is_action_pressed(p_action)) {
		input->action_release(p_action);
	}
}

void InputMap::action_erase_event(const StringName &p_action, const Ref<InputEvent> &p_event) {
	if (p_event.is_null()) {
		ERR_PRINT("Required object \"rp_event\" is null.");
		return;
	}
	ERR_FAIL_COND_MSG(!input_map.has(p_action), get_missing_action_message(p_action));
	Action &action = input_map[p_action];
	const int32_t found = _find_event(action, p_event, true);
	if (found == -1) {
		return;
	}
	action.events.remove_at(found);
	_release_in_input_if_pressed(p_action);
}

void InputMap::action_erase_events(const StringName &p_action) {
	ERR_FAIL_COND_MSG(!input_map.has(p_action), get_missing_action_message(p_action));
	_release_in_input_if_pressed(p_action);
	input_map[p_action].events.clear();
}

Array InputMap::action_get_events(const StringName &p_action) {
	Array events;
	events.set_typed(Variant::OBJECT, InputEvent::get_class_name_static(), Variant());
	const Vector<Ref<InputEvent>> *list = action_get_event_list(p_action);
	if (!list) {
		return events;
	}
	events.resize(int64_t(list->size()));
	int64_t index = 0;
	for (const Ref<InputEvent> &event : *list) {
		events[index++] = event;
	}
	return events;
}

const Vector<Ref<InputEvent>> *InputMap::action_get_event_list(const StringName &p_action) const {
	const Action *action = input_map.getptr(p_action);
	return action ? &action->events : nullptr;
}

bool InputMap::event_is_action(const Ref<InputEvent> &p_event, const StringName &p_action, bool p_exact_match) const {
	if (p_event.is_null()) {
		ERR_PRINT("Required object \"rp_event\" is null.");
		return false;
	}
	return event_get_action_status(p_event, p_action, p_exact_match);
}

bool InputMap::event_get_action_status(const Ref<InputEvent> &p_event, const StringName &p_action,
		bool p_exact_match, bool *r_pressed, float *r_strength, float *r_raw_strength, int32_t *r_event_index) const {
	const Action *E = input_map.getptr(p_action);
	ERR_FAIL_COND_V_MSG(!E, false, get_missing_action_message(p_action));
	return action_event_status(p_action, *E, p_event, p_exact_match, r_pressed, r_strength, r_raw_strength,
			r_event_index);
}

bool InputMap::action_event_status(const StringName &p_name, const Action &p_action, const Ref<InputEvent> &p_event,
		bool p_exact_match, bool *r_pressed, float *r_strength, float *r_raw_strength, int32_t *r_event_index) const {
	if (p_event.is_valid() && p_event->get_event_kind() == KIND_ACTION) {
		const InputEventAction *action_event = static_cast<const InputEventAction *>(p_event.ptr());
		const bool pressed = action_event->is_pressed();
		const float strength = pressed ? action_event->get_strength() : 0.0f;
		if (r_pressed) {
			*r_pressed = pressed;
		}
		if (r_strength) {
			*r_strength = strength;
		}
		if (r_raw_strength) {
			*r_raw_strength = strength;
		}
		if (r_event_index) {
			const int32_t index = action_event->get_event_index();
			*r_event_index = index >= 0 ? index : int32_t(p_action.events.size());
		}
		return action_event->get_action() == p_name;
	}
	return _find_event(p_action, p_event, p_exact_match, r_pressed, r_strength, r_raw_strength, r_event_index) != -1;
}

int32_t InputMap::action_event_index(const StringName &p_name, const Action &p_action, const Ref<InputEvent> &p_event,
		bool p_exact_match) const {
	int32_t index = -1;
	const bool matched = action_event_status(p_name, p_action, p_event, p_exact_match, nullptr, nullptr, nullptr, &index);
	return matched ? index : -1;
}

int32_t InputMap::event_get_action_index(const Ref<InputEvent> &p_event, const StringName &p_action,
		bool p_exact_match) const {
	int32_t index = -1;
	const bool matched = event_get_action_status(p_event, p_action, p_exact_match, nullptr, nullptr, nullptr, &index);
	return matched ? index : -1;
}

Array InputMap::_get_actions() {
	return get_actions();
}

Array InputMap::_action_get_events(const StringName &p_action) {
	return action_get_events(p_action);
}

void InputMap::_bind_methods() {
	ClassDB::bind_method(D_METHOD("has_action", "action"), &InputMap::has_action);
	ClassDB::bind_method(D_METHOD("get_actions"), &InputMap::_get_actions);
	ClassDB::bind_method(D_METHOD("add_action", "action", "deadzone"), &InputMap::add_action, DEFVAL(0.2f));
	ClassDB::bind_method(D_METHOD("erase_action", "action"), &InputMap::erase_action);
	ClassDB::bind_method(D_METHOD("get_action_description", "action"), &InputMap::get_action_description);
	ClassDB::bind_method(D_METHOD("action_set_deadzone", "action", "deadzone"), &InputMap::action_set_deadzone);
	ClassDB::bind_method(D_METHOD("action_get_deadzone", "action"), &InputMap::action_get_deadzone);
	ClassDB::bind_method(D_METHOD("action_add_event", "action", "event"), &InputMap::action_add_event);
	ClassDB::bind_method(D_METHOD("action_has_event", "action", "event"), &InputMap::action_has_event);
	ClassDB::bind_method(D_METHOD("action_erase_event", "action", "event"), &InputMap::action_erase_event);
	ClassDB::bind_method(D_METHOD("action_erase_events", "action"), &InputMap::action_erase_events);
	ClassDB::bind_method(D_METHOD("action_get_events", "action"), &InputMap::_action_get_events);
	ClassDB::bind_method(D_METHOD("event_is_action", "event", "action", "exact_match"), &InputMap::event_is_action,
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("load_from_project_settings"), &InputMap::load_from_project_settings);
	ADD_SIGNAL(MethodInfo("project_settings_loaded"));
}

void InputMap::_bind_compat_methods() {
	ClassDB::bind_compatibility_method(D_METHOD("add_action", "action", "deadzone"),
			&InputMap::_add_action_compatibility, DEFVAL(0.5f));
}
