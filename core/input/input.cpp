// Input: the event buffer, its flush and the dispatch of parsed events.
#include "core/input/input.h"

#include "core/os/error_macros.h"

Input::Input() {
	singleton = this;
}

Input::~Input() {
	singleton = nullptr;
}

void Input::parse_input_event(const Ref<InputEvent> &p_event) {
	MutexLock lock(mutex);
	if (p_event.is_null()) {
		ERR_PRINT("Required object \"rp_event\" is null.");
		return;
	}

	if (use_accumulated_input) {
		if (buffered_events.size() > 0 && buffered_events.back()->get()->accumulate(p_event)) {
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
		// The event leaves the list before its parse, which may let go of the lock while it dispatches.
		const Ref<InputEvent> event = buffered_events.front()->get();
		buffered_events.pop_front();
		_parse_input_event_impl(event, false, lock);
	}
}

// The event classes that change Input's state (keys, mouse, touch, joypads, gestures) and the
// action map come with their own parse steps; the events that exist so far are only dispatched.
void Input::_parse_input_event_impl(const Ref<InputEvent> &p_event, bool, const MutexLock<Mutex> &p_lock) {
	if (event_dispatcher) {
		p_lock.temp_unlock();
		event_dispatcher(p_event);
		p_lock.temp_relock();
	}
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
