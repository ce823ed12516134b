// ArrayPropertyHelper: exposes the fields of a class's list elements as numbered properties ("item_3/text").
#pragma once

#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

class MethodBind;
class Object;
template <typename T>
class List;

class ArrayPropertyHelper {
public:
	struct Property {
		PropertyInfo info;
		Variant default_value;
		MethodBind *setter = nullptr;
		MethodBind *getter = nullptr;
	};

	String prefix;
	MethodBind *count_getter = nullptr;
	MethodBind *element_filter = nullptr;
	HashMap<String, Property> property_list;
	Object *object = nullptr;
	bool allow_set_beyond_count = false;

private:
	// The class-level helpers of each using class; the clean-up frees their method binds.
	static HashMap<StringName, Vector<ArrayPropertyHelper *>> &_class_helpers();

	Property *find_element_property(const String &p_path, int64_t *r_index, bool p_skip_count);
	Variant read_element_value(const Property &p_property, int64_t p_index) const;
	void write_element_value(MethodBind *p_setter, int64_t p_index, const Variant &p_value);
	int64_t _element_count() const;

public:
	// The setter takes (index, value); the getter is const and takes (index).
	template <typename Setter, typename Getter>
	void register_property(const PropertyInfo &p_info, const Variant &p_default, Setter p_setter, Getter p_getter) {
		_register(p_info, p_default, create_method_bind(p_setter), create_method_bind(p_getter));
	}
	void register_property(const PropertyInfo &p_info, const Variant &p_default) {
		_register(p_info, p_default, nullptr, nullptr);
	}
	void _register(const PropertyInfo &p_info, const Variant &p_default, MethodBind *p_setter, MethodBind *p_getter);

	static void register_class_helper(const StringName &p_class, ArrayPropertyHelper *p_helper);
	static void clear_class_helpers();

	void setup_for_object(const ArrayPropertyHelper &p_class_helper, Object *p_object);
	void append_property_list(List<PropertyInfo> *p_list) const;
	bool get_array_property(const String &p_path, Variant &r_value) const;
	bool set_array_property(const String &p_path, const Variant &p_value);
	bool has_array_property(const String &p_path) const { return has_array_property_index(p_path, nullptr); }
	bool has_array_property_index(const String &p_path, int64_t *r_index) const;
	bool get_array_property_revert(const String &p_path, Variant &r_value) const;
	bool is_initialized() const { return !property_list.is_empty(); }
};
