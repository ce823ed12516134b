// The checks of typed containers: strict conversion into builtin types, class and script checks for objects.
#include "core/variant/container_type_validate.h"

#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/os/error_macros.h"
#include "core/string/string.h"
#include "core/variant/call_error.h"

namespace {

String quoted_type_name(Variant::Type p_type) {
	return "'" + Variant::get_type_name(p_type) + "'";
}

// Whether a class named `p_class` is `p_parent` or derives from it; only the names are known here.
bool class_derives_from(const StringName &p_class, const StringName &p_parent) {
	return p_class == p_parent || ClassDB::is_parent_class(p_class, p_parent);
}

// Script inheritance needs the scripting layer; until then a script only derives from itself.
bool script_derives_from(const Ref<RefCounted> &p_script, const Ref<RefCounted> &p_base) {
	return p_script == p_base;
}

// The script attached to an object. Objects cannot carry scripts until the scripting layer
// attaches them, so every object counts as having none.
Ref<RefCounted> attached_script(const Object *) {
	return Ref<RefCounted>();
}

} // namespace

bool ContainerTypeValidate::operator==(const ContainerTypeValidate &p_other) const {
	return type == p_other.type && class_name == p_other.class_name && script == p_other.script;
}

bool ContainerTypeValidate::can_reference(const ContainerTypeValidate &p_other) const {
	if (type != p_other.type) {
		return false;
	}
	if (class_name == StringName()) {
		return true;
	}
	if (p_other.class_name == StringName()) {
		return false;
	}
	if (class_name != p_other.class_name && !class_derives_from(p_other.class_name, class_name)) {
		return false;
	}
	if (script.is_null()) {
		return true;
	}
	if (p_other.script.is_null()) {
		return false;
	}
	if (script != p_other.script && !script_derives_from(p_other.script, script)) {
		return false;
	}
	return true;
}

bool ContainerTypeValidate::_internal_validate(Variant &r_value, const char *p_operation) const {
	if (type == Variant::NIL) {
		return true;
	}

	if (r_value.get_type() == type) {
		if (type != Variant::OBJECT) {
			return true;
		}
		return _internal_validate_object(r_value, p_operation);
	}

	// A typed object container holds nulls.
	if (type == Variant::OBJECT && r_value.get_type() == Variant::NIL) {
		return true;
	}

	if (Variant::can_convert_strict(r_value.get_type(), type)) {
		Variant converted;
		const Variant *arguments[1] = { &r_value };
		CallableCallError call_error;
		Variant::construct(type, converted, arguments, 1, call_error);
		if (call_error.error == CallableCallError::CALL_OK) {
			r_value = converted;
			return true;
		}
	}

	ERR_FAIL_V_MSG(false,
			"Attempted to " + String(p_operation) + " a variable of type " + quoted_type_name(r_value.get_type()) +
					" into a " + String(context) + " of type " + quoted_type_name(type) + ".");
}

bool ContainerTypeValidate::_internal_validate_object(const Variant &p_value, const char *p_operation) const {
	// The object is looked up through the registry: a value may outlive the object it names, and
	// a freed object's class can no longer be read.
	bool freed = false;
	Object *object = p_value.get_validated_object_with_check(freed);
	if (freed) {
		ERR_FAIL_V_MSG(false,
				"Attempted to " + String(p_operation) + " a freed object into a " + String(context) + ".");
	}
	if (object == nullptr || class_name == StringName()) {
		return true;
	}

	const StringName object_class = object->get_class_name();
	if (object_class != class_name && !object->is_class(class_name)) {
		ERR_FAIL_V_MSG(false,
				"Attempted to " + String(p_operation) + " an object of type '" + String(object_class) + "' into a " +
						String(context) + ", which does not inherit from '" + String(class_name) + "'.");
	}

	if (script.is_null()) {
		return true;
	}

	const Ref<RefCounted> object_script = attached_script(object);
	if (object_script.is_null() || (object_script != script && !script_derives_from(object_script, script))) {
		ERR_FAIL_V_MSG(false,
				"Attempted to " + String(p_operation) + " an object into a " + String(context) +
						", that does not inherit from '" + String(script->get_class_name()) + "'.");
	}
	return true;
}
