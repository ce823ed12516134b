// ClassDB: class signals and properties, property access through the recorded setters and getters,
// and the cached default values of properties.
#include "core/object/class_db.h"

#include "core/object/class_info.h"
#include "core/object/method_bind.h"
#include "core/object/object.h"
#include "core/object/zmtype.h"
#include "core/templates/list.h"
#include "core/variant/callable.h"
#include "core/variant/signal.h"
#include "core/variant/variant_format.h"

#include <utility>

// ---- Signals ----

void ClassDB::add_signal(const StringName &p_class, const MethodInfo &p_signal) {
	Lock lock(LOCK_WRITE);
	ClassInfo *info = _find_class(p_class);
	ZMType *type = info ? info->zmtype : nullptr;
	ERR_FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", p_class));
	MethodInfo signal = p_signal;
	type->add_signal(std::move(signal));
}

void ClassDB::get_signal_list(const StringName &p_class, List<MethodInfo> *p_signals, bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	const ClassInfo *info = _find_class(p_class);
	const ZMType *type = info ? info->zmtype : nullptr;
	ERR_FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", p_class));
	for (const KeyValue<StringName, MethodInfo *> &entry : type->get_signal_map(p_no_inheritance)) {
		p_signals->push_back(*entry.value);
	}
}

bool ClassDB::has_signal(const StringName &p_class, const StringName &p_signal, bool p_no_inheritance) {
	Lock lock(LOCK_READ);
	const ClassInfo *info = _find_class(p_class);
	return info && info->zmtype->get_signal_map(p_no_inheritance).has(p_signal);
}

bool ClassDB::get_signal(const StringName &p_class, const StringName &p_signal, MethodInfo *r_signal) {
	Lock lock(LOCK_READ);
	const ClassInfo *info = _find_class(p_class);
	if (!info) {
		return false;
	}
	MethodInfo *const *signal = info->zmtype->get_signal_map(false).getptr(p_signal);
	if (!signal) {
		return false;
	}
	*r_signal = **signal;
	return true;
}

// ---- Property registration ----

namespace {

String group_hint_string(const String &p_prefix, int p_depth) {
	return p_depth > 0 ? vformat("%s,%d", p_prefix, p_depth) : p_prefix;
}

} // namespace

void ClassDB::add_property_group(const StringName &p_class, const String &p_name, const String &p_prefix,
		int p_depth) {
	Lock lock(LOCK_WRITE);
	ClassInfo *type = _find_class(p_class);
	ERR_FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", p_class));
	type->property_list.push_back(PropertyInfo(Variant::NIL, p_name, PROPERTY_HINT_NONE,
			group_hint_string(p_prefix, p_depth), PROPERTY_USAGE_GROUP));
}

void ClassDB::add_property_subgroup(const StringName &p_class, const String &p_name, const String &p_prefix,
		int p_depth) {
	Lock lock(LOCK_WRITE);
	ClassInfo *type = _find_class(p_class);
	ERR_FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", p_class));
	type->property_list.push_back(PropertyInfo(Variant::NIL, p_name, PROPERTY_HINT_NONE,
			group_hint_string(p_prefix, p_depth), PROPERTY_USAGE_SUBGROUP));
}

void ClassDB::add_property(const StringName &p_class, const PropertyInfo &p_property, const StringName &p_setter,
		const StringName &p_getter, int p_index) {
	Lock lock(LOCK_WRITE);
	ClassInfo *type = _find_class(p_class);
	ERR_FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", p_class));

	// Resolved once here so that property access by name never looks a method up.
	MethodBind *setter = p_setter != StringName() ? get_method(p_class, p_setter) : nullptr;
	MethodBind *getter = p_getter != StringName() ? get_method(p_class, p_getter) : nullptr;

	const StringName property_name = StringName(p_property.name);
	type->property_list.push_back(p_property);
	type->property_map[property_name] = p_property;

	PropertySetGet setget;
	setget.index = p_index;
	setget.setter = p_setter;
	setget.getter = p_getter;
	setget._setptr = setter;
	setget._getptr = getter;
	setget.type = p_property.type;
	type->property_setget[property_name] = setget;
}

void ClassDB::add_property_array_count(const StringName &p_class, const String &p_label,
		const StringName &p_count_property, const StringName &p_count_setter, const StringName &p_count_getter,
		const String &p_array_element_prefix, uint32_t p_count_usage) {
	// The count's class name carries the array's label and element prefix for the inspector.
	PropertyInfo count(Variant::INT, p_count_property, PROPERTY_HINT_NONE, String(),
			p_count_usage | PROPERTY_USAGE_ARRAY, StringName(vformat("%s,%s", p_label, p_array_element_prefix)));
	add_property(p_class, count, p_count_setter, p_count_getter, -1);
}

void ClassDB::add_property_array(const StringName &p_class, const StringName &p_path,
		const String &p_array_element_prefix) {
	Lock lock(LOCK_WRITE);
	ClassInfo *type = _find_class(p_class);
	ERR_FAIL_NULL_MSG(type, vformat("Cannot get class \"%s\".", p_class));
	type->property_list.push_back(PropertyInfo(Variant::NIL, p_path, PROPERTY_HINT_NONE, String(),
			PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_ARRAY, StringName(p_array_element_prefix)));
}

// ---- Property lookup ----

void ClassDB::get_property_list(const StringName &p_class, List<PropertyInfo> *p_list, bool p_no_inheritance,
		const Object *p_validator) {
	Lock lock(LOCK_READ);
	for (const ClassInfo *check = _find_class(p_class); check; check = check->inherits_ptr) {
		for (const PropertyInfo &property : check->property_list) {
			if (p_validator) {
				PropertyInfo validated = property;
				p_validator->validate_property(validated);
				p_list->push_back(validated);
			} else {
				p_list->push_back(property);
			}
		}
		if (p_no_inheritance) {
			break;
		}
	}
}

bool ClassDB::get_property_info(const StringName &p_class, const StringName &p_property, PropertyInfo *r_info,
		bool p_no_inheritance, const Object *p_validator) {
	Lock lock(LOCK_READ);
	for (const ClassInfo *check = _find_class(p_class); check; check = check->inherits_ptr) {
		if (const PropertyInfo *property = check->property_map.getptr(p_property)) {
			if (r_info) {
				*r_info = *property;
				if (p_validator) {
					p_validator->validate_property(*r_info);
				}
			}
			return true;
		}
		if (p_no_inheritance) {
			break;
		}
	}
	return false;
}

bool ClassDB::set_property(Object *p_object, const StringName &p_property, const Variant &p_value, bool *r_valid) {
	ERR_FAIL_NULL_V(p_object, false);
	for (const ClassInfo *check = _find_class(p_object->get_class_name()); check; check = check->inherits_ptr) {
		const PropertySetGet *setget = check->property_setget.getptr(p_property);
		if (!setget) {
			continue;
		}
		if (setget->setter == StringName()) {
			if (r_valid) {
				*r_valid = false;
			}
			return true;
		}
		const Variant index = setget->index;
		const Variant *indexed_args[2] = { &index, &p_value };
		const Variant *value_args[1] = { &p_value };
		const Variant **args = setget->index >= 0 ? indexed_args : value_args;
		const int argcount = setget->index >= 0 ? 2 : 1;
		CallableCallError error;
		if (setget->_setptr) {
			setget->_setptr->call(p_object, args, argcount, error);
		} else {
			p_object->callp(setget->setter, args, argcount, error);
		}
		if (r_valid) {
			*r_valid = error.error == CallableCallError::CALL_OK;
		}
		return true;
	}
	return false;
}

bool ClassDB::get_property(Object *p_object, const StringName &p_property, Variant &r_value) {
	ERR_FAIL_NULL_V(p_object, false);
	for (const ClassInfo *check = _find_class(p_object->get_class_name()); check; check = check->inherits_ptr) {
		if (const PropertySetGet *setget = check->property_setget.getptr(p_property)) {
			if (setget->getter == StringName()) {
				return true;
			}
			CallableCallError error;
			if (setget->index < 0) {
				if (setget->_getptr) {
					r_value = setget->_getptr->call(p_object, nullptr, 0, error);
				} else {
					Variant result = p_object->callp(setget->getter, nullptr, 0, error);
					r_value = error.error == CallableCallError::CALL_OK ? result : Variant();
				}
			} else {
				// Indexed getters always go by name.
				const Variant index = setget->index;
				const Variant *args[1] = { &index };
				Variant result = p_object->callp(setget->getter, args, 1, error);
				r_value = error.error == CallableCallError::CALL_OK ? result : Variant();
			}
			return true;
		}
		if (const int64_t *constant = check->zmtype->get_constant_map(true).getptr(p_property)) {
			r_value = *constant;
			return true;
		}
		if (check->method_map.has(p_property)) {
			r_value = Callable(p_object, p_property);
			return true;
		}
		if (check->zmtype->get_signal_map(true).has(p_property)) {
			r_value = Signal(p_object, p_property);
			return true;
		}
	}
	if (p_property == StringName("free")) {
		r_value = Callable(p_object, p_property);
		return true;
	}
	return false;
}

StringName ClassDB::get_property_setter(const StringName &p_class, const StringName &p_property) {
	for (const ClassInfo *check = _find_class(p_class); check; check = check->inherits_ptr) {
		if (const PropertySetGet *setget = check->property_setget.getptr(p_property)) {
			return setget->setter;
		}
	}
	return StringName();
}

StringName ClassDB::get_property_getter(const StringName &p_class, const StringName &p_property) {
	for (const ClassInfo *check = _find_class(p_class); check; check = check->inherits_ptr) {
		if (const PropertySetGet *setget = check->property_setget.getptr(p_property)) {
			return setget->getter;
		}
	}
	return StringName();
}

bool ClassDB::has_property(const StringName &p_class, const StringName &p_property, bool p_no_inheritance) {
	for (const ClassInfo *check = _find_class(p_class); check; check = check->inherits_ptr) {
		if (check->property_setget.has(p_property)) {
			return true;
		}
		if (p_no_inheritance) {
			break;
		}
	}
	return false;
}

// ---- Default values ----

void ClassDB::set_property_default_value(const StringName &p_class, const StringName &p_name,
		const Variant &p_default) {
	class_db_state().default_values[p_class][p_name] = p_default;
}

Variant ClassDB::class_get_default_property_value(const StringName &p_class, const StringName &p_property,
		bool *r_valid) {
	ClassDBState &state = class_db_state();
	if (!state.default_values_cached.has(p_class)) {
		// Map elements never move, so the reference survives the insertions below.
		HashMap<StringName, Variant> &defaults = state.default_values[p_class];
		Object *object = nullptr;
		if (can_instantiate(p_class) && !is_virtual(p_class)) {
			object = _instantiate_internal(p_class, true, true, false);
		}
		if (object) {
			List<PropertyInfo> properties;
			object->get_property_list(&properties);
			for (const PropertyInfo &property : properties) {
				if (!(property.usage & (PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR))) {
					continue;
				}
				const StringName name = StringName(property.name);
				// An explicit default recorded earlier wins over the value read here.
				if (!defaults.has(name)) {
					defaults[name] = object->get(name);
				}
			}
			// Deleted outright, reference-counted or not: nobody else ever saw it.
			memdelete(object);
		}
		state.default_values_cached[p_class] = true;
	}
	const HashMap<StringName, Variant> *defaults = state.default_values.getptr(p_class);
	const Variant *value = defaults ? defaults->getptr(p_property) : nullptr;
	if (r_valid) {
		*r_valid = value != nullptr;
	}
	return value ? *value : Variant();
}
