// Signal: construction, owner lookup, comparison and text form.
#include "core/variant/signal.h"

#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/os/error_macros.h"

// Signal's reports are filed with the rest of the callable value types.
#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH "core/variant/callable"

Signal::Signal(const Object *p_object, const StringName &p_name) {
	ERR_FAIL_NULL_MSG(p_object, "Object argument to Signal constructor must be non-null.");
	object = p_object->get_instance_id();
	name = p_name;
}

Signal::Signal(ObjectID p_object, const StringName &p_name) :
		name(p_name), object(p_object) {}

Object *Signal::get_object() const {
	return ObjectDB::get_instance(object);
}

bool Signal::operator==(const Signal &p_signal) const {
	return object == p_signal.object && name == p_signal.name;
}

bool Signal::operator!=(const Signal &p_signal) const {
	return !(*this == p_signal);
}

bool Signal::operator<(const Signal &p_signal) const {
	if (object != p_signal.object) {
		return uint64_t(object) < uint64_t(p_signal.object);
	}
	return reinterpret_cast<uintptr_t>(name.data_unique_pointer()) <
			reinterpret_cast<uintptr_t>(p_signal.name.data_unique_pointer());
}

Signal::operator String() const {
	const Object *owner = ObjectDB::get_instance(object);
	if (owner == nullptr) {
		return String("null::[signal]") + String(name);
	}
	// Scripted owners add the script's file name in parentheses once scripts can be attached.
	return String(owner->get_class_name()) + "::[signal]" + String(name);
}
