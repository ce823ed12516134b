// Signal: construction, owner lookup, comparison and text form.
#include "core/variant/signal.h"

#include "core/object/object.h"
#include "core/object/object_db.h"
#include "core/os/error_macros.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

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

// Forwarding to the owner.

Error Signal::emit(const Variant **p_arguments, int p_argcount) const {
	Object *owner = ObjectDB::get_instance(object);
	if (owner == nullptr) {
		return ERR_INVALID_DATA;
	}
	return owner->emit_signalp(name, p_arguments, p_argcount);
}

Error Signal::connect(const Callable &p_callable, uint32_t p_flags) {
	Object *obj = get_object();
	ERR_FAIL_NULL_V(obj, ERR_UNCONFIGURED);
	return obj->connect(name, p_callable, p_flags);
}

void Signal::disconnect(const Callable &p_callable) {
	Object *obj = get_object();
	ERR_FAIL_NULL(obj);
	obj->disconnect(name, p_callable);
}

bool Signal::is_connected(const Callable &p_callable) const {
	Object *obj = get_object();
	ERR_FAIL_NULL_V(obj, false);
	return obj->is_connected(name, p_callable);
}

bool Signal::has_connections() const {
	Object *obj = get_object();
	ERR_FAIL_NULL_V(obj, false);
	return obj->has_connections(name);
}

Array Signal::get_connections() const {
	Object *owner = get_object();
	if (owner == nullptr) {
		return Array();
	}
	List<Object::Connection> connections;
	owner->get_signal_connection_list(name, &connections);
	Array result;
	for (const Object::Connection &connection : connections) {
		result.push_back(Variant(connection));
	}
	return result;
}

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH
