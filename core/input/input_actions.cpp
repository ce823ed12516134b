// Input: pressed-state queries of keys, buttons and actions, and presses made by code.
#include "core/input/input.h"

#include "core/config/engine.h"
#include "core/input/input_map.h"
#include "core/os/error_macros.h"

#include <algorithm>
#include <cmath>

bool Input::is_anything_pressed() const {
	MutexLock lock(mutex);
	if (!pressed_keycodes.is_empty() || !pressed_joy_buttons.is_empty() || mouse_button_mask != 0) {
		return true;
	}
	for (const KeyValue<StringName, ActionStatus> &E : action_statuses) {
		if (E.value.cached_pressed) {
			return true;
		}
	}
	return false;
}

bool Input::is_key_pressed(Key p_keycode) const {
	MutexLock lock(mutex);
	return pressed_keycodes.has(uint32_t(p_keycode));
}

bool Input::is_physical_key_pressed(Key p_keycode) const {
	MutexLock lock(mutex);
	return pressed_physical_keycodes.has(uint32_t(p_keycode));
}

bool Input::is_key_label_pressed(Key p_keycode) const {
	MutexLock lock(mutex);
	return pressed_key_labels.has(uint32_t(p_keycode));
}

bool Input::is_mouse_button_pressed(MouseButton p_button) const {
	MutexLock lock(mutex);
	return (mouse_button_mask & int64_t(mouse_button_to_mask(p_button))) != 0;
}

bool Input::is_joy_button_pressed(int p_device, JoyButton p_button) const {
	MutexLock lock(mutex);
	return pressed_joy_buttons.has((uint32_t(p_device) << 20) | uint32_t(p_button));
}

namespace {

// True when the action exists; otherwise reports under the caller's name, with the map's suggestion.
bool input_check_action_exists(const StringName &p_action, const char *p_function, const char *p_returning) {
	const InputMap *map = InputMap::get_singleton();
	if (map && map->has_action(p_action)) {
		return true;
	}
	const String condition =
			String("Condition \"!InputMap::get_singleton()->has_action(p_action)\" is true.") + p_returning;
	::report_error(p_function, ERR_SOURCE_PATH, __LINE__, condition,
			map ? map->get_missing_action_message(p_action) : String());
	return false;
}

} // namespace

const Input::ActionStatus *Input::_query_action(const StringName &p_action, bool p_exact_match,
		const char *p_function, bool p_float_result) const {
	if (!input_check_action_exists(p_action, p_function, p_float_result ? " Returning: 0.0" : " Returning: false")) {
		return nullptr;
	}
	const ActionStatus *status = action_statuses.getptr(p_action);
	if (!status || (p_exact_match && !status->exact)) {
		return nullptr;
	}
	return status;
}

bool Input::_just_happened(const ActionStatus &p_status, bool p_press) const {
	if (legacy_just_pressed && p_status.cached_pressed != p_press) {
		return false;
	}
	const Engine *engine = Engine::get_singleton();
	if (engine && engine->is_in_physics_frame()) {
		return (p_press ? p_status.press_physics_frame : p_status.release_physics_frame) == _physics_frames();
	}
	return (p_press ? p_status.press_process_frame : p_status.release_process_frame) == _process_frames();
}

bool Input::is_action_pressed(const StringName &p_action, bool p_exact_match) const {
	const ActionStatus *status = _query_action(p_action, p_exact_match, __FUNCTION__, false);
	return status && status->cached_pressed;
}

bool Input::is_action_just_pressed(const StringName &p_action, bool p_exact_match) const {
	const ActionStatus *status = _query_action(p_action, p_exact_match, __FUNCTION__, false);
	return status && _just_happened(*status, true);
}

bool Input::is_action_just_released(const StringName &p_action, bool p_exact_match) const {
	const ActionStatus *status = _query_action(p_action, p_exact_match, __FUNCTION__, false);
	return status && _just_happened(*status, false);
}

bool Input::_just_happened_by_event(const StringName &p_action, const Ref<InputEvent> &p_event, bool p_exact_match,
		bool p_press, const char *p_function) const {
	const InputMap *map = InputMap::get_singleton();
	if (map && map->has_action(p_action) && p_event.is_null()) {
		::report_error(p_function, ERR_SOURCE_PATH, __LINE__, "Required object \"rp_event\" is null.");
		return false;
	}
	const ActionStatus *status = _query_action(p_action, p_exact_match, p_function, false);
	if (!status || p_event.is_null()) {
		return false;
	}
	const ObjectID event_id = p_press ? status->press_event_id : status->release_event_id;
	return event_id == p_event->get_instance_id() && _just_happened(*status, p_press);
}

bool Input::is_action_just_pressed_by_event(const StringName &p_action, const Ref<InputEvent> &p_event,
		bool p_exact_match) const {
	return _just_happened_by_event(p_action, p_event, p_exact_match, true, __FUNCTION__);
}

bool Input::is_action_just_released_by_event(const StringName &p_action, const Ref<InputEvent> &p_event,
		bool p_exact_match) const {
	return _just_happened_by_event(p_action, p_event, p_exact_match, false, __FUNCTION__);
}

float Input::get_action_strength(const StringName &p_action, bool p_exact_match) const {
	const ActionStatus *status = _query_action(p_action, p_exact_match, __FUNCTION__, true);
	return status ? status->cached_strength : 0.0f;
}

float Input::get_action_raw_strength(const StringName &p_action, bool p_exact_match) const {
	const ActionStatus *status = _query_action(p_action, p_exact_match, __FUNCTION__, true);
	return status ? status->cached_raw_strength : 0.0f;
}

float Input::get_axis(const StringName &p_negative_action, const StringName &p_positive_action) const {
	return get_action_strength(p_positive_action) - get_action_strength(p_negative_action);
}

Vector2 Input::get_vector(const StringName &p_negative_x, const StringName &p_positive_x,
		const StringName &p_negative_y, const StringName &p_positive_y, float p_deadzone) const {
	const float x_positive = get_action_raw_strength(p_positive_x);
	const float x_negative = get_action_raw_strength(p_negative_x);
	const float y_positive = get_action_raw_strength(p_positive_y);
	const float y_negative = get_action_raw_strength(p_negative_y);
	const Vector2 vector(x_positive - x_negative, y_positive - y_negative);

	float deadzone = p_deadzone;
	InputMap *map = InputMap::get_singleton();
	if (deadzone < 0.0f && map) {
		// Each deadzone lookup reports a missing action on its own and counts 0 for it.
		deadzone = 0.25f * (((map->action_get_deadzone(p_positive_x) + map->action_get_deadzone(p_negative_x)) +
									map->action_get_deadzone(p_positive_y)) +
								   map->action_get_deadzone(p_negative_y));
	}
	const float length = vector.length();
	if (length <= deadzone) {
		return Vector2();
	}
	if (length > 1.0f) {
		return vector / length;
	}
	return vector * ((length - deadzone) / (1.0f - deadzone) / length);
}

void Input::action_press(const StringName &p_action, float p_strength) {
	if (!input_check_action_exists(p_action, __FUNCTION__, "")) {
		return;
	}
	if (!action_statuses.has(p_action)) {
		action_statuses.insert(p_action, ActionStatus());
	}
	ActionStatus &status = action_statuses[p_action];
	if (!status.cached_pressed) {
		status.press_event_id = ObjectID();
		status.press_physics_frame = _physics_frames() + 1;
		status.press_process_frame = _process_frames();
	}
	status.exact = true;
	status.script_pressed = true;
	// A strength that is not a number presses with none.
	status.script_strength = std::isnan(p_strength) ? 0.0f : std::clamp(p_strength, 0.0f, 1.0f);
	recompute_action_cache(p_action, status);
}

void Input::action_release(const StringName &p_action) {
	if (!input_check_action_exists(p_action, __FUNCTION__, "")) {
		return;
	}
	if (!action_statuses.has(p_action)) {
		action_statuses.insert(p_action, ActionStatus());
	}
	ActionStatus &status = action_statuses[p_action];
	status.cached_pressed = false;
	status.cached_strength = 0.0f;
	status.cached_raw_strength = 0.0f;
	status.release_event_id = ObjectID();
	status.release_physics_frame = _physics_frames() + 1;
	status.release_process_frame = _process_frames();
	status.per_device.clear();
	status.exact = true;
	status.script_pressed = false;
	status.script_strength = 0.0f;
}
