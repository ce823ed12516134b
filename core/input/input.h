// Input: the singleton every input event passes through on its way to the windows.
#pragma once

#include "core/input/input_event.h"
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

private:
	static inline Input *singleton = nullptr;

	Mutex mutex;
	bool agile_event_flushing = false;
	bool use_accumulated_input = true;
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
};
