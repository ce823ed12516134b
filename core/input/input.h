// Input: the singleton every input event passes through on its way to the windows.
#pragma once

#include "core/input/input_event.h"
#include "core/math/vector2.h"
#include "core/object/object.h"
#include "core/os/mutex.h"
#include "core/templates/list.h"

// Events wait in a buffer until the next flush (unless accumulation is off), then go to the
// dispatcher that the display server installs. The lock is released around each dispatch so that
// a dispatcher may call back into Input.
class Input : public Object {
	ZMCLASS(Input, Object);

public:
	using EventDispatchFunc = void (*)(const Ref<InputEvent> &p_event);

	enum MouseMode {
		MOUSE_MODE_VISIBLE,
		MOUSE_MODE_HIDDEN,
		MOUSE_MODE_CAPTURED,
		MOUSE_MODE_CONFINED,
		MOUSE_MODE_CONFINED_HIDDEN,
		MOUSE_MODE_MAX,
	};

	enum CursorShape {
		CURSOR_ARROW,
		CURSOR_IBEAM,
		CURSOR_POINTING_HAND,
		CURSOR_CROSS,
		CURSOR_WAIT,
		CURSOR_BUSY,
		CURSOR_DRAG,
		CURSOR_CAN_DROP,
		CURSOR_FORBIDDEN,
		CURSOR_VSIZE,
		CURSOR_HSIZE,
		CURSOR_BDIAGSIZE,
		CURSOR_FDIAGSIZE,
		CURSOR_MOVE,
		CURSOR_VSPLIT,
		CURSOR_HSPLIT,
		CURSOR_HELP,
		CURSOR_MAX,
	};

	// Installed by the display server, which core cannot include; null until one exists, and then
	// the forwarding operations answer neutral values.
	static inline void (*set_mouse_mode_hook)(MouseMode p_mode) = nullptr;
	static inline MouseMode (*get_mouse_mode_hook)() = nullptr;
	static inline void (*set_mouse_mode_override_hook)(MouseMode p_mode) = nullptr;
	static inline MouseMode (*get_mouse_mode_override_hook)() = nullptr;
	static inline void (*set_mouse_mode_override_enabled_hook)(bool p_enabled) = nullptr;
	static inline bool (*is_mouse_mode_override_enabled_hook)() = nullptr;
	static inline void (*warp_mouse_hook)(const Vector2 &p_position) = nullptr;
	static inline CursorShape (*get_current_cursor_shape_hook)() = nullptr;
	static inline void (*set_custom_mouse_cursor_hook)(const Ref<Resource> &p_cursor, CursorShape p_shape,
			const Vector2 &p_hotspot) = nullptr;

private:
	static inline Input *singleton = nullptr;

	Mutex mutex;
	bool agile_event_flushing = false;
	bool use_accumulated_input = true;
	bool emulate_touch_from_mouse = false;
	List<Ref<InputEvent>> buffered_events;
	EventDispatchFunc event_dispatcher = nullptr;

	void _parse_input_event_impl(const Ref<InputEvent> &p_event, bool p_is_emulated, const MutexLock<Mutex> &p_lock);

public:
	static Input *get_singleton() { return singleton; }

	Input();
	~Input() override;

	void parse_input_event(const Ref<InputEvent> &p_event);
	void flush_buffered_events();

	void set_use_accumulated_input(bool p_enable) { use_accumulated_input = p_enable; }
	bool is_using_accumulated_input() const { return use_accumulated_input; }
	void set_agile_event_flushing(bool p_enable) { agile_event_flushing = p_enable; }
	bool is_agile_event_flushing() const { return agile_event_flushing; }
	void set_event_dispatcher(EventDispatchFunc p_function) { event_dispatcher = p_function; }
	void set_emulate_touch_from_mouse(bool p_emulate) { emulate_touch_from_mouse = p_emulate; }
	bool is_emulating_touch_from_mouse() const { return emulate_touch_from_mouse; }

	void set_mouse_mode(MouseMode p_mode);
	MouseMode get_mouse_mode() const;
	void warp_mouse(const Vector2 &p_position);
	CursorShape get_current_cursor_shape() const;
	void set_custom_mouse_cursor(const Ref<Resource> &p_cursor, CursorShape p_shape = CURSOR_ARROW,
			const Vector2 &p_hotspot = Vector2());
};
