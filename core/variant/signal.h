// Signal: a value naming one signal of one object by the owner's id and the signal's name.
#pragma once

#include "core/object/object_id.h"
#include "core/string/string_name.h"

class Object;
class String;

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
};
