// Input: the event buffer, its flush, the parse step with its emulation and action bookkeeping.
#include "core/input/input.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/input/input_map.h"
#include "core/input/joypad_motion_filter.h"
#include "core/os/error_macros.h"
#include "core/os/os.h"
#include "core/variant/variant_format.h"

#include <algorithm>

Input::Input() {
	singleton = this;
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings) {
		legacy_just_pressed = bool(global_def("input_devices/compatibility/legacy_just_pressed_behavior", false));
		ignore_joypad_on_unfocused_application = bool(
				global_def("input_devices/joypads/ignore_joypad_on_unfocused_application", false, true, false, true));
		for (const char *sensor : { "accelerometer", "gravity", "gyroscope", "magnetometer" }) {
			global_def(String("input_devices/sensors/enable_") + sensor, false, true, false, true);
		}
	}
	mouse_velocity.reset();
	_load_joypad_mappings();
}

Input::~Input() {
	for (KeyValue<int32_t, JoypadMotion> &E : joy_motion) {
		delete E.value.filter;
	}
	if (singleton == this) {
		singleton = nullptr;
	}
}

uint64_t Input::_ticks_usec() {
	const OS *os = OS::get_singleton();
	return os ? os->get_ticks_usec() : 0;
}

uint64_t Input::_physics_frames() {
	const Engine *engine = Engine::get_singleton();
	return engine ? engine->get_physics_frames() : 0;
}

uint64_t Input::_process_frames() {
	const Engine *engine = Engine::get_singleton();
	return engine ? engine->get_process_frames() : 0;
}

void Input::VelocityEstimator::reset() {
	last_tick = Input::_ticks_usec();
	velocity = Vector2();
	screen_velocity = Vector2();
	accum = Vector2();
	screen_accum = Vector2();
	accum_time = 0.0f;
}

void Input::VelocityEstimator::update(const Vector2 &p_delta, const Vector2 &p_screen_delta) {
	const uint64_t now = Input::_ticks_usec();
	const float delta_time = float(double(uint32_t(now - last_tick)) / 1000000.0);
	last_tick = now;
	if (delta_time > max_ref_time) {
		velocity = Vector2();
		screen_velocity = Vector2();
		accum = p_delta;
		screen_accum = p_screen_delta;
		accum_time = 0.0f;
		return;
	}
	accum += p_delta;
	screen_accum += p_screen_delta;
	accum_time += delta_time;
	if (accum_time < min_ref_time) {
		return;
	}
	velocity = accum / accum_time;
	screen_velocity = screen_accum / accum_time;
	accum = Vector2();
	screen_accum = Vector2();
	accum_time = 0.0f;
}

Vector2 Input::get_last_mouse_velocity() {
	mouse_velocity.update(Vector2(), Vector2());
	return mouse_velocity.velocity;
}

Vector2 Input::get_last_mouse_screen_velocity() {
	mouse_velocity.update(Vector2(), Vector2());
	return mouse_velocity.screen_velocity;
}

void Input::parse_input_event(const Ref<InputEvent> &p_event) {
	MutexLock lock(mutex);
	if (p_event.is_null()) {
		ERR_PRINT("Required object \"rp_event\" is null.");
		return;
	}

	if (use_accumulated_input) {
		if (buffered_events.back() && buffered_events.back()->get()->accumulate(p_event)) {
			return;
		}
		buffered_events.push_back(p_event);
	} else if (agile_event_flushing) {
		buffered_events.push_back(p_event);
	} else {
		_parse_input_event_impl(p_event, false, lock);
	}
}

void Input::flush_buffered_events() {
	MutexLock lock(mutex);
	while (buffered_events.front()) {
		// The event leaves the list before its parse, which lets go of the lock while it dispatches.
		const Ref<InputEvent> event = buffered_events.front()->get();
		buffered_events.pop_front();
		_parse_input_event_impl(event, false, lock);
	}
}

void Input::_dispatch_unlocked(const Ref<InputEvent> &p_event, const MutexLock<Mutex> &p_lock) {
	if (!event_dispatcher) {
		return;
	}
	p_lock.temp_unlock();
	event_dispatcher(p_event);
	p_lock.temp_relock();
}

void Input::_parse_key(const InputEventKey &p_key) {
	if (p_key.is_echo()) {
		return;
	}
	const bool key_pressed = p_key.is_pressed();
	const Key codes[] = { p_key.get_keycode(), p_key.get_physical_keycode(), p_key.get_key_label() };
	HashMap<uint32_t, bool> *sets[] = { &pressed_keycodes, &pressed_physical_keycodes, &pressed_key_labels };
	for (int i = 0; i < 3; i++) {
		if (codes[i] == Key::NONE) {
			continue;
		}
		if (key_pressed) {
			sets[i]->insert(uint32_t(codes[i]), true);
		} else {
			sets[i]->erase(uint32_t(codes[i]));
		}
	}
}

void Input::_parse_mouse_button(const Ref<InputEventMouseButton> &p_button, bool p_is_emulated,
		const MutexLock<Mutex> &p_lock) {
	const int64_t bit = int64_t(mouse_button_to_mask(p_button->get_button_index()));
	if (p_button->is_pressed()) {
		mouse_button_mask |= bit;
	} else {
		mouse_button_mask &= ~bit;
	}
	if (mouse_position != p_button->get_global_position()) {
		mouse_position = p_button->get_global_position();
	}
	if (!event_dispatcher || !emulate_touch_from_mouse || p_is_emulated ||
			p_button->get_button_index() != MouseButton::LEFT) {
		return;
	}
	Ref<InputEventScreenTouch> touch;
	touch.instantiate();
	touch->set_pressed(p_button->is_pressed());
	touch->set_canceled(p_button->is_canceled());
	touch->set_position(p_button->get_position());
	touch->set_double_tap(p_button->is_double_click());
	touch->set_window_id(p_button->get_window_id());
	touch->set_device(InputEvent::DEVICE_ID_EMULATION);
	_dispatch_unlocked(touch, p_lock);
}

void Input::_parse_mouse_motion(const Ref<InputEventMouseMotion> &p_motion, bool p_is_emulated,
		const MutexLock<Mutex> &p_lock) {
	if (mouse_position != p_motion->get_global_position()) {
		mouse_position = p_motion->get_global_position();
	}
	mouse_velocity.update(p_motion->get_relative(), p_motion->get_screen_relative());
	if (!event_dispatcher || !emulate_touch_from_mouse || p_is_emulated ||
			!(int64_t(p_motion->get_button_mask()) & int64_t(MouseButtonMask::LEFT))) {
		return;
	}
	Ref<InputEventScreenDrag> drag;
	drag.instantiate();
	drag->set_position(p_motion->get_global_position());
	drag->set_relative(p_motion->get_relative());
	drag->set_screen_relative(p_motion->get_screen_relative());
	drag->set_tilt(p_motion->get_tilt());
	drag->set_pen_inverted(p_motion->get_pen_inverted());
	drag->set_pressure(p_motion->get_pressure());
	drag->set_velocity(get_last_mouse_velocity());
	drag->set_screen_velocity(get_last_mouse_screen_velocity());
	drag->set_device(InputEvent::DEVICE_ID_EMULATION);
	_dispatch_unlocked(drag, p_lock);
}

void Input::_parse_screen_touch(const Ref<InputEventScreenTouch> &p_touch, const MutexLock<Mutex> &p_lock) {
	const int32_t index = p_touch->get_index();
	if (p_touch->is_pressed()) {
		if (!touch_velocities.has(index)) {
			touch_velocities.insert(index, VelocityEstimator());
		}
		touch_velocities[index].reset();
	} else {
		touch_velocities.erase(index);
	}
	if (!emulate_mouse_from_touch) {
		return;
	}
	bool translate = false;
	if (p_touch->is_pressed()) {
		if (mouse_from_touch_index == -1) {
			mouse_from_touch_index = index;
			translate = true;
		}
	} else if (index == mouse_from_touch_index) {
		mouse_from_touch_index = -1;
		translate = true;
	}
	if (!translate) {
		return;
	}
	Ref<InputEventMouseButton> button;
	button.instantiate();
	button->set_device(InputEvent::DEVICE_ID_EMULATION);
	button->set_position(p_touch->get_position());
	button->set_global_position(p_touch->get_position());
	button->set_pressed(p_touch->is_pressed());
	button->set_canceled(p_touch->is_canceled());
	button->set_button_index(MouseButton::LEFT);
	button->set_double_click(p_touch->is_double_tap());
	button->set_window_id(p_touch->get_window_id());
	int64_t mask = mouse_button_mask;
	if (p_touch->is_pressed()) {
		mask |= int64_t(MouseButtonMask::LEFT);
	} else {
		mask &= ~int64_t(MouseButtonMask::LEFT);
	}
	button->set_button_mask(mask);
	_parse_input_event_impl(button, true, p_lock);
}

void Input::_parse_screen_drag(const Ref<InputEventScreenDrag> &p_drag, const MutexLock<Mutex> &p_lock) {
	const int32_t index = p_drag->get_index();
	if (!touch_velocities.has(index)) {
		touch_velocities.insert(index, VelocityEstimator());
		touch_velocities[index].reset();
	}
	VelocityEstimator &estimator = touch_velocities[index];
	estimator.update(p_drag->get_relative(), p_drag->get_screen_relative());
	p_drag->set_velocity(estimator.velocity);
	p_drag->set_screen_velocity(estimator.screen_velocity);
	if (!emulate_mouse_from_touch || index != mouse_from_touch_index) {
		return;
	}
	Ref<InputEventMouseMotion> motion;
	motion.instantiate();
	motion->set_device(InputEvent::DEVICE_ID_EMULATION);
	motion->set_tilt(p_drag->get_tilt());
	motion->set_pen_inverted(p_drag->get_pen_inverted());
	motion->set_pressure(p_drag->get_pressure());
	motion->set_position(p_drag->get_position());
	motion->set_global_position(p_drag->get_position());
	motion->set_relative(p_drag->get_relative());
	motion->set_screen_relative(p_drag->get_screen_relative());
	motion->set_velocity(p_drag->get_velocity());
	motion->set_screen_velocity(p_drag->get_screen_velocity());
	motion->set_button_mask(mouse_button_mask);
	motion->set_window_id(p_drag->get_window_id());
	_parse_input_event_impl(motion, true, p_lock);
}

bool Input::_update_actions(const Ref<InputEvent> &p_event) {
	InputMap *map = InputMap::get_singleton();
	if (!map) {
		return true;
	}
	for (const KeyValue<StringName, InputMap::Action> &E : map->get_input_map()) {
		const StringName &action_name = E.key;
		const int32_t event_index = map->action_event_index(action_name, E.value, p_event);
		if (event_index == -1) {
			continue;
		}
		ERR_FAIL_COND_V_MSG(event_index >= (int)MAX_EVENT, false,
				vformat("Input singleton does not support more than %d events assigned to an action.", MAX_EVENT));

		const int32_t device = p_event->get_device();
		const bool action_pressed = p_event->is_action_pressed(action_name, true);
		if (!action_statuses.has(action_name)) {
			action_statuses.insert(action_name, ActionStatus());
		}
		ActionStatus &status = action_statuses[action_name];
		if (!status.per_device.has(device)) {
			status.per_device.insert(device, DeviceContribution());
		}
		DeviceContribution &contribution = status.per_device[device];
		contribution.pressed[event_index] = action_pressed;
		contribution.strength[event_index] = p_event->get_action_strength(action_name);
		contribution.raw_strength[event_index] = p_event->get_action_raw_strength(action_name);
		contribution.event_kind[event_index] = p_event->get_event_kind();
		if (!action_pressed) {
			status.script_pressed = false;
			status.script_strength = 0.0f;
		}
		status.exact = map->event_is_action(p_event, action_name, true);

		const bool was_pressed = status.cached_pressed;
		recompute_action_cache(action_name, status);
		if (!was_pressed && status.cached_pressed) {
			status.press_event_id = p_event->get_instance_id();
			status.press_physics_frame = _physics_frames() + 1;
			status.press_process_frame = _process_frames();
		} else if (was_pressed && !status.cached_pressed) {
			status.release_event_id = p_event->get_instance_id();
			status.release_physics_frame = _physics_frames() + 1;
			status.release_process_frame = _process_frames();
		}
	}
	return true;
}

void Input::_parse_input_event_impl(const Ref<InputEvent> &p_event, bool p_is_emulated,
		const MutexLock<Mutex> &p_lock) {
	const Ref<InputEventKey> key = p_event;
	if (key.is_valid()) {
		_parse_key(*key.ptr());
	}
	const Ref<InputEventMouseButton> mouse_button = p_event;
	if (mouse_button.is_valid()) {
		_parse_mouse_button(mouse_button, p_is_emulated, p_lock);
	}
	const Ref<InputEventMouseMotion> mouse_motion = p_event;
	if (mouse_motion.is_valid()) {
		_parse_mouse_motion(mouse_motion, p_is_emulated, p_lock);
	}
	const Ref<InputEventScreenTouch> touch = p_event;
	if (touch.is_valid()) {
		_parse_screen_touch(touch, p_lock);
	}
	const Ref<InputEventScreenDrag> drag = p_event;
	if (drag.is_valid()) {
		_parse_screen_drag(drag, p_lock);
	}
	const Ref<InputEventJoypadButton> joy_button = p_event;
	if (joy_button.is_valid()) {
		const uint32_t joy_key = uint32_t(joy_button->get_button_index()) | (uint32_t(joy_button->get_device()) << 20);
		if (joy_button->is_pressed()) {
			pressed_joy_buttons.insert(joy_key, true);
		} else {
			pressed_joy_buttons.erase(joy_key);
		}
	}
	const Ref<InputEventJoypadMotion> joy_motion = p_event;
	if (joy_motion.is_valid()) {
		_set_joy_axis_value(joy_motion->get_device(), joy_motion->get_axis(), joy_motion->get_axis_value());
	}
	const Ref<InputEventGesture> gesture = p_event;
	if (gesture.is_valid()) {
		_dispatch_unlocked(p_event, p_lock);
	}
	if (!_update_actions(p_event)) {
		return;
	}
	_dispatch_unlocked(p_event, p_lock);
}

void Input::recompute_action_cache(const StringName &p_action, ActionStatus &r_status) const {
	r_status.cached_pressed = false;
	r_status.cached_strength = 0.0f;
	r_status.cached_raw_strength = 0.0f;
	const InputMap *map = InputMap::get_singleton();
	const Vector<Ref<InputEvent>> *events = map ? map->action_get_event_list(p_action) : nullptr;
	const int last_index = std::min(events ? int(events->size()) : 0, MAX_EVENT - 1);
	for (const KeyValue<int32_t, DeviceContribution> &E : r_status.per_device) {
		const DeviceContribution &contribution = E.value;
		for (int i = 0; i <= last_index; i++) {
			r_status.cached_pressed = r_status.cached_pressed || contribution.pressed[i];
			r_status.cached_strength = std::max(r_status.cached_strength, contribution.strength[i]);
			r_status.cached_raw_strength = std::max(r_status.cached_raw_strength, contribution.raw_strength[i]);
		}
	}
	if (r_status.script_pressed) {
		r_status.cached_pressed = true;
		r_status.cached_strength = std::max(r_status.cached_strength, r_status.script_strength);
		r_status.cached_raw_strength = std::max(r_status.cached_raw_strength, r_status.script_strength);
	}
}

void Input::release_held_input() {
	if (application_focused) {
		return;
	}
	flush_buffered_events();
	pressed_keycodes.clear();
	pressed_physical_keycodes.clear();
	pressed_key_labels.clear();

	const InputMap *map = InputMap::get_singleton();
	Vector<StringName> to_release;
	for (const KeyValue<StringName, ActionStatus> &E : action_statuses) {
		if (!E.value.cached_pressed) {
			continue;
		}
		if (ignore_joypad_on_unfocused_application) {
			to_release.push_back(E.key);
			continue;
		}
		// Joypads keep working without focus, so only what other devices hold is let go.
		const Vector<Ref<InputEvent>> *events = map ? map->action_get_event_list(E.key) : nullptr;
		const int last_index = std::min(events ? int(events->size()) : 0, MAX_EVENT - 1);
		bool held_by_other_device = false;
		for (const KeyValue<int32_t, DeviceContribution> &D : E.value.per_device) {
			for (int i = 0; i <= last_index; i++) {
				const InputEventKind kind = D.value.event_kind[i];
				if (D.value.strength[i] > 0.0f && kind != KIND_JOYPAD_MOTION && kind != KIND_JOYPAD_BUTTON) {
					held_by_other_device = true;
				}
			}
		}
		if (held_by_other_device) {
			to_release.push_back(E.key);
		}
	}
	if (ignore_joypad_on_unfocused_application) {
		pressed_joy_buttons.clear();
		joy_axis_values.clear();
	}
	for (const StringName &action : to_release) {
		action_release(action);
	}
	if (ignore_joypad_on_unfocused_application) {
		MutexLock lock(mutex);
		for (const KeyValue<int32_t, JoypadEntry> &E : joy_names) {
			if (E.value.connected) {
				joy_vibrations[E.key] = JoyVibration{ 0.0f, 0.0f, 0.0f, _ticks_usec() };
			}
		}
	}
}

void Input::release_mouse_from_touch() {
	MutexLock lock(mutex);
	if (mouse_from_touch_index == -1) {
		return;
	}
	mouse_from_touch_index = -1;
	Ref<InputEventMouseButton> button;
	button.instantiate();
	button->set_device(InputEvent::DEVICE_ID_EMULATION);
	button->set_position(mouse_position);
	button->set_global_position(mouse_position);
	button->set_pressed(false);
	button->set_button_index(MouseButton::LEFT);
	button->set_button_mask(mouse_button_mask & ~int64_t(MouseButtonMask::LEFT));
	_parse_input_event_impl(button, true, lock);
}

void Input::set_default_cursor_shape(CursorShape p_shape) {
	if (default_cursor_shape == p_shape) {
		return;
	}
	default_cursor_shape = p_shape;
	// A motion in place makes the GUI choose its cursor again at once.
	Ref<InputEventMouseMotion> motion;
	motion.instantiate();
	motion->set_position(mouse_position);
	motion->set_global_position(mouse_position);
	motion->set_device(-2);
	parse_input_event(motion);
}

void Input::set_ignore_joypad_on_unfocused_application(bool p_ignore) {
	ignore_joypad_on_unfocused_application = p_ignore;
	if (p_ignore && !application_focused) {
		release_held_input();
	}
}

float Input::get_joy_axis(int p_device, JoyAxis p_axis) const {
	MutexLock lock(mutex);
	const float *value = joy_axis_values.getptr(uint32_t(p_axis) | (uint32_t(p_device) << 20));
	return value ? *value : 0.0f;
}

void Input::_set_joy_axis_value(int p_device, JoyAxis p_axis, float p_value) {
	MutexLock lock(mutex);
	joy_axis_values.insert(uint32_t(p_axis) | (uint32_t(p_device) << 20), p_value);
}

// The forwarding operations take no lock: the display server answers on the main thread.
void Input::set_mouse_mode(MouseMode p_mode) {
	ERR_FAIL_INDEX(p_mode, MouseMode::MOUSE_MODE_MAX);
	if (set_mouse_mode_hook) {
		set_mouse_mode_hook(p_mode);
	}
}

Input::MouseMode Input::get_mouse_mode() const {
	return get_mouse_mode_hook ? get_mouse_mode_hook() : MOUSE_MODE_VISIBLE;
}

void Input::warp_mouse(const Vector2 &p_position) {
	if (warp_mouse_hook) {
		warp_mouse_hook(p_position);
	}
}

Input::CursorShape Input::get_current_cursor_shape() const {
	return get_current_cursor_shape_hook ? get_current_cursor_shape_hook() : CURSOR_ARROW;
}

void Input::set_custom_mouse_cursor(const Ref<Resource> &p_cursor, CursorShape p_shape, const Vector2 &p_hotspot) {
	ERR_FAIL_INDEX(p_shape, CursorShape::CURSOR_MAX);
	if (set_custom_mouse_cursor_hook) {
		set_custom_mouse_cursor_hook(p_cursor, p_shape, p_hotspot);
	}
}

// This platform has no handheld motor to drive.
void Input::vibrate_handheld(int, float) {}
