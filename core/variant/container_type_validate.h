// The element-type record of typed containers: checks, converts or refuses values on their way in.
#pragma once

#include "core/object/ref_counted.h"
#include "core/string/string_name.h"
#include "core/variant/variant.h"

// One element type carried in and out of a container as a single value.
struct ContainerElementType {
	Variant::Type builtin = Variant::NIL;
	StringName class_name;
	Ref<RefCounted> script;
};

struct ContainerTypeValidate {
	// NIL: untyped, every value passes.
	Variant::Type type = Variant::NIL;
	// OBJECT only: the class the objects must be or derive from; empty for any object.
	StringName class_name;
	// OBJECT only: the script the objects must carry or derive from.
	Ref<RefCounted> script;
	// Names the container in messages.
	const char *context = "container";

	bool operator==(const ContainerTypeValidate &p_other) const;
	bool operator!=(const ContainerTypeValidate &p_other) const { return !(*this == p_other); }

	// True when every element a container typed by `p_other` may hold passes this record unchanged.
	bool can_reference(const ContainerTypeValidate &p_other) const;

	// Accepts `r_value` (possibly converting it to `type`) or reports and refuses it.
	bool validate(Variant &r_value, const char *p_operation = "use") const {
		return _internal_validate(r_value, p_operation);
	}
	// The object part of `validate` alone; never converts.
	bool validate_object(const Variant &p_value, const char *p_operation = "use") const {
		return _internal_validate_object(p_value, p_operation);
	}

private:
	bool _internal_validate(Variant &r_value, const char *p_operation) const;
	bool _internal_validate_object(const Variant &p_value, const char *p_operation) const;
};
