// Dictionary forms, list conversion and the signature hash of property and method descriptions.
#include "core/object/property_info.h"

#include "core/templates/hashfuncs.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"

PropertyInfo::PropertyInfo(Variant::Type p_type, const String &p_name, PropertyHint p_hint,
		const String &p_hint_string, uint32_t p_usage, const StringName &p_class_name) :
		type(p_type), name(p_name), hint(p_hint), hint_string(p_hint_string), usage(p_usage) {
	if (hint == PROPERTY_HINT_RESOURCE_TYPE) {
		class_name = StringName(hint_string);
	} else if (p_class_name != StringName()) {
		// An empty name is left alone, so descriptions may be built before the name table exists.
		class_name = p_class_name;
	}
}

PropertyInfo::operator Dictionary() const {
	Dictionary dict;
	dict["name"] = name;
	dict["class_name"] = class_name;
	dict["type"] = int32_t(type);
	dict["hint"] = int32_t(hint);
	dict["hint_string"] = hint_string;
	dict["usage"] = usage;
	return dict;
}

PropertyInfo PropertyInfo::from_dict(const Dictionary &p_dict) {
	PropertyInfo info;
	if (p_dict.has("type")) {
		info.type = Variant::Type(int32_t(p_dict["type"]));
	}
	if (p_dict.has("name")) {
		info.name = p_dict["name"];
	}
	if (p_dict.has("class_name")) {
		info.class_name = p_dict["class_name"];
	}
	if (p_dict.has("hint")) {
		info.hint = PropertyHint(int32_t(p_dict["hint"]));
	}
	if (p_dict.has("hint_string")) {
		info.hint_string = p_dict["hint_string"];
	}
	if (p_dict.has("usage")) {
		info.usage = p_dict["usage"];
	}
	return info;
}

MethodInfo::operator Dictionary() const {
	Dictionary dict;
	dict["name"] = name;
	dict["args"] = convert_property_list(arguments);
	Array defaults;
	for (const Variant &value : default_arguments) {
		defaults.push_back(value);
	}
	dict["default_args"] = defaults;
	dict["flags"] = flags;
	dict["id"] = id;
	dict["return"] = Dictionary(return_val);
	return dict;
}

MethodInfo MethodInfo::from_dict(const Dictionary &p_dict) {
	MethodInfo info;
	if (p_dict.has("name")) {
		info.name = p_dict["name"];
	}
	if (p_dict.has("args")) {
		Array args = p_dict["args"];
		for (const Variant &arg : args) {
			info.arguments.push_back(PropertyInfo::from_dict(arg));
		}
	}
	if (p_dict.has("default_args")) {
		Array defaults = p_dict["default_args"];
		for (const Variant &value : defaults) {
			info.default_arguments.push_back(value);
		}
	}
	if (p_dict.has("return")) {
		info.return_val = PropertyInfo::from_dict(p_dict["return"]);
	}
	if (p_dict.has("flags")) {
		info.flags = p_dict["flags"];
	}
	return info;
}

uint32_t MethodInfo::compute_signature_hash() const {
	uint32_t hash = HASH_MURMUR3_SEED;
	const bool has_return = return_val.type != Variant::NIL || (return_val.usage & PROPERTY_USAGE_NIL_IS_VARIANT);
	hash = hash_murmur3_one_32(has_return ? 1 : 0, hash);
	hash = hash_murmur3_one_32(uint32_t(arguments.size()), hash);
	if (has_return) {
		hash = hash_murmur3_one_32(uint32_t(return_val.type), hash);
		if (return_val.class_name != StringName()) {
			hash = hash_murmur3_one_32(return_val.class_name.hash(), hash);
		}
	}
	for (const PropertyInfo &arg : arguments) {
		hash = hash_murmur3_one_32(uint32_t(arg.type), hash);
		if (arg.class_name != StringName()) {
			hash = hash_murmur3_one_32(arg.class_name.hash(), hash);
		}
	}
	hash = hash_murmur3_one_32(uint32_t(default_arguments.size()), hash);
	for (const Variant &value : default_arguments) {
		hash = hash_murmur3_one_32(value.hash(), hash);
	}
	hash = hash_murmur3_one_32((flags & METHOD_FLAG_CONST) ? 1 : 0, hash);
	hash = hash_murmur3_one_32((flags & METHOD_FLAG_VARARG) ? 1 : 0, hash);
	return hash_fmix32(hash);
}

static Array _new_dictionary_array() {
	Array list;
	list.set_typed(Variant::DICTIONARY, StringName(), Variant());
	return list;
}

Array convert_property_list(const List<PropertyInfo> *p_list) {
	Array list = _new_dictionary_array();
	ERR_FAIL_NULL_V(p_list, list);
	for (const PropertyInfo &info : *p_list) {
		list.push_back(Dictionary(info));
	}
	return list;
}

Array convert_property_list(const Vector<PropertyInfo> &p_vector) {
	Array list = _new_dictionary_array();
	for (const PropertyInfo &info : p_vector) {
		list.push_back(Dictionary(info));
	}
	return list;
}
