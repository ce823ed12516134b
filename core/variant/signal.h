// Signal: a value naming one signal of one object by the owner's id and the signal's name.
#pragma once

#include "core/object/object_id.h"
#include "core/os/error_list.h"
#include "core/string/string_name.h"

#include <cstdint>

class Array;
class Callable;
class Object;
class String;
class Variant;

// Never keeps its owner alive: every use looks the owner up again, so a freed owner is simply gone.
class Signal {
	StringName name;
	ObjectID object;

public:
	Signal() = default;
	Signal(const Object *p_object, const StringName &p_name);
	Signal(ObjectID p_object, const StringName &p_name);

	bool is_null() const { return object.is_null() && name.data_unique_pointer() == nullptr; }

	Object *get_object() const;
	ObjectID get_object_id() const { return object; }
	StringName get_name() const { return name; }

	bool operator==(const Signal &p_signal) const;
	bool operator!=(const Signal &p_signal) const;
	bool operator<(const Signal &p_signal) const;

	operator String() const;

	// Forwarded to the owner's signal machinery; without an owner they do nothing.
	Error emit(const Variant **p_arguments, int p_argcount) const;
	Error connect(const Callable &p_callable, uint32_t p_flags = 0);
	void disconnect(const Callable &p_callable);
	bool is_connected(const Callable &p_callable) const;
	bool has_connections() const;
	// The dictionary forms of the owner's connections of this signal.
	Array get_connections() const;
};
