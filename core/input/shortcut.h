// Shortcut: a set of input events that all trigger one GUI command.
#pragma once

#include "core/io/resource.h"
#include "core/variant/array.h"

class InputEvent;

class Shortcut : public Resource {
	ZMCLASS(Shortcut, Resource);

	// Held by reference: the caller's array and the shortcut's are one.
	Array events;

protected:
	static void _bind_methods();

public:
	void set_events(const Array &p_events);
	Array get_events() const { return events; }
	bool has_valid_event() const;
	bool matches_event(const Ref<InputEvent> &p_event) const;
	String get_as_text() const;

	static Ref<Shortcut> create_from_action(const StringName &p_action);
};
