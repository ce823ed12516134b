// ArrayPropertyHelper: path resolution, listing with defaults left unstored, and the clean-up of method binds.
#include "scene/array_property_helper.h"

#include "core/object/method_bind.h"
#include "core/object/object.h"
#include "core/templates/list.h"
#include "core/variant/variant_format.h"

#include <cstdint>

namespace {

// The element part of a path ("item_3" of "item_3/text") parsed to its index; false when it has no valid index.
bool array_property_parse_index(const String &p_element, const String &p_prefix, int64_t &r_index) {
	if (!p_element.begins_with(p_prefix)) {
		return false;
	}
	const String digits = p_element.substr(p_prefix.length());
	if (!digits.is_valid_int()) {
		return false;
	}
	r_index = digits.to_int();
	// An index that does not fit 32 bits names no element.
	return r_index >= INT32_MIN && r_index <= INT32_MAX;
}

Variant array_property_call(MethodBind *p_bind, Object *p_object, const Variant **p_args, int32_t p_count) {
	CallableCallError error;
	return p_bind->call(p_object, p_args, p_count, error);
}

} // namespace

HashMap<StringName, Vector<ArrayPropertyHelper *>> &ArrayPropertyHelper::_class_helpers() {
	static HashMap<StringName, Vector<ArrayPropertyHelper *>> helpers;
	return helpers;
}

void ArrayPropertyHelper::_register(const PropertyInfo &p_info, const Variant &p_default, MethodBind *p_setter,
		MethodBind *p_getter) {
	Property &property = property_list[p_info.name];
	property.info = p_info;
	property.default_value = p_default;
	property.setter = p_setter;
	property.getter = p_getter;
}

void ArrayPropertyHelper::register_class_helper(const StringName &p_class, ArrayPropertyHelper *p_helper) {
	_class_helpers()[p_class].push_back(p_helper);
}

void ArrayPropertyHelper::clear_class_helpers() {
	for (KeyValue<StringName, Vector<ArrayPropertyHelper *>> &entry : _class_helpers()) {
		for (ArrayPropertyHelper *helper : entry.value) {
			if (helper->property_list.is_empty()) {
				continue;
			}
			memdelete(helper->count_getter);
			helper->count_getter = nullptr;
			if (helper->element_filter != nullptr) {
				memdelete(helper->element_filter);
				helper->element_filter = nullptr;
			}
			for (KeyValue<String, Property> &property : helper->property_list) {
				if (property.value.setter != nullptr) {
					memdelete(property.value.setter);
					memdelete(property.value.getter);
				}
			}
			helper->property_list.clear();
		}
	}
	_class_helpers().clear();
}

void ArrayPropertyHelper::setup_for_object(const ArrayPropertyHelper &p_class_helper, Object *p_object) {
	property_list.clear();
	property_list.reserve(p_class_helper.property_list.get_capacity());
	for (const KeyValue<String, Property> &property : p_class_helper.property_list) {
		property_list.insert(property.key, property.value);
	}
	prefix = p_class_helper.prefix;
	count_getter = p_class_helper.count_getter;
	element_filter = p_class_helper.element_filter;
	object = p_object;
}

int64_t ArrayPropertyHelper::_element_count() const {
	return array_property_call(count_getter, object, nullptr, 0);
}

ArrayPropertyHelper::Property *ArrayPropertyHelper::find_element_property(const String &p_path, int64_t *r_index,
		bool p_skip_count) {
	const PackedStringArray parts = p_path.rsplit("/", true, 1);
	if (parts.size() != 2) {
		return nullptr;
	}
	int64_t index = 0;
	if (!array_property_parse_index(parts[0], prefix, index) || index < 0) {
		return nullptr;
	}
	if (!p_skip_count && index >= _element_count()) {
		return nullptr;
	}
	*r_index = index;
	return property_list.getptr(parts[1]);
}

Variant ArrayPropertyHelper::read_element_value(const Property &p_property, int64_t p_index) const {
	if (p_property.getter != nullptr) {
		const Variant index = p_index;
		const Variant *args[] = { &index };
		return array_property_call(p_property.getter, object, args, 1);
	}
	return object->get(StringName(vformat("%s%d/%s", prefix, p_index, p_property.info.name)));
}

void ArrayPropertyHelper::write_element_value(MethodBind *p_setter, int64_t p_index, const Variant &p_value) {
	ERR_FAIL_NULL(p_setter);
	const Variant index = p_index;
	const Variant *args[] = { &index, &p_value };
	array_property_call(p_setter, object, args, 2);
}

void ArrayPropertyHelper::append_property_list(List<PropertyInfo> *p_list) const {
	const int64_t count = _element_count();
	for (int64_t index = 0; index < count; index++) {
		for (const KeyValue<String, Property> &entry : property_list) {
			const Property &property = entry.value;
			if (element_filter != nullptr) {
				const Variant name = property.info.name;
				const Variant element = index;
				const Variant *args[] = { &name, &element };
				if (!bool(array_property_call(element_filter, object, args, 2))) {
					continue;
				}
			}
			PropertyInfo info = property.info;
			if (!(info.usage & PROPERTY_USAGE_STORE_IF_NULL) &&
					read_element_value(property, index).hash_compare(property.default_value)) {
				info.usage &= ~PROPERTY_USAGE_STORAGE;
			}
			info.name = vformat("%s%d/%s", prefix, index, property.info.name);
			p_list->push_back(info);
		}
	}
}

bool ArrayPropertyHelper::get_array_property(const String &p_path, Variant &r_value) const {
	int64_t index = 0;
	const Property *property = const_cast<ArrayPropertyHelper *>(this)->find_element_property(p_path, &index, false);
	if (property == nullptr) {
		return false;
	}
	r_value = read_element_value(*property, index);
	return true;
}

bool ArrayPropertyHelper::set_array_property(const String &p_path, const Variant &p_value) {
	int64_t index = 0;
	Property *property = find_element_property(p_path, &index, allow_set_beyond_count);
	if (property == nullptr) {
		return false;
	}
	write_element_value(property->setter, index, p_value);
	return true;
}

bool ArrayPropertyHelper::has_array_property_index(const String &p_path, int64_t *r_index) const {
	const PackedStringArray parts = p_path.rsplit("/", true, 1);
	if (parts.size() != 2) {
		return false;
	}
	int64_t index = 0;
	if (!array_property_parse_index(parts[0], prefix, index)) {
		return false;
	}
	if (r_index != nullptr) {
		*r_index = index;
	}
	return property_list.has(parts[1]);
}

bool ArrayPropertyHelper::get_array_property_revert(const String &p_path, Variant &r_value) const {
	int64_t index = 0;
	const Property *property = const_cast<ArrayPropertyHelper *>(this)->find_element_property(p_path, &index, false);
	if (property == nullptr) {
		return false;
	}
	r_value = property->default_value;
	return true;
}
