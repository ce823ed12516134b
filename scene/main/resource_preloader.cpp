// ResourcePreloader: the named map, its free-name rule and its stored "resources" form.
#include "scene/main/resource_preloader.h"

#include "core/object/method_bind_templates.h"
#include "core/templates/sort_array.h"

void ResourcePreloader::_bind_methods() {
	ClassDB::bind_method(D_METHOD("_set_resources", "resources"), &ResourcePreloader::_set_resources);
	ClassDB::bind_method(D_METHOD("_get_resources"), &ResourcePreloader::_get_resources);
	ClassDB::bind_method(D_METHOD("add_resource", "name", "resource"), &ResourcePreloader::add_resource);
	ClassDB::bind_method(D_METHOD("remove_resource", "name"), &ResourcePreloader::remove_resource);
	ClassDB::bind_method(D_METHOD("rename_resource", "name", "newname"), &ResourcePreloader::rename_resource);
	ClassDB::bind_method(D_METHOD("has_resource", "name"), &ResourcePreloader::has_resource);
	ClassDB::bind_method(D_METHOD("get_resource", "name"), &ResourcePreloader::get_resource);
	ClassDB::bind_method(D_METHOD("get_resource_list"), &ResourcePreloader::get_resource_list);
	ADD_PROPERTY(PropertyInfo(Variant::ARRAY, "resources", PROPERTY_HINT_NONE, "",
						 PROPERTY_USAGE_NO_EDITOR | PROPERTY_USAGE_INTERNAL),
			"_set_resources", "_get_resources");
}

void ResourcePreloader::add_resource(const StringName &p_name, const Ref<Resource> &p_resource) {
	ERR_FAIL_COND(p_resource.is_null());
	if (!resources.has(p_name)) {
		resources.insert(p_name, p_resource);
		return;
	}
	const String base = String(p_name) + " ";
	for (int64_t k = 2;; k++) {
		const StringName candidate = base + int_to_string(k);
		if (!resources.has(candidate)) {
			resources.insert(candidate, p_resource);
			return;
		}
	}
}

void ResourcePreloader::remove_resource(const StringName &p_name) {
	ERR_FAIL_COND(!resources.has(p_name));
	resources.erase(p_name);
}

void ResourcePreloader::rename_resource(const StringName &p_from_name, const StringName &p_to_name) {
	ERR_FAIL_COND(!resources.has(p_from_name));
	const Ref<Resource> resource = resources[p_from_name];
	resources.erase(p_from_name);
	add_resource(p_to_name, resource);
}

Ref<Resource> ResourcePreloader::get_resource(const StringName &p_name) const {
	ERR_FAIL_COND_V(!resources.has(p_name), Ref<Resource>());
	return resources[p_name];
}

Vector<String> ResourcePreloader::get_resource_list() const {
	Vector<String> names;
	for (const KeyValue<StringName, Ref<Resource>> &entry : resources) {
		names.push_back(entry.key);
	}
	return names;
}

Array ResourcePreloader::_get_resources() const {
	Vector<String> names = get_resource_list();
	SortArray<String> sorter;
	sorter.sort(names.ptrw(), names.size());
	Array values;
	for (const String &name : names) {
		values.push_back(resources[StringName(name)]);
	}
	Array result;
	result.push_back(names);
	result.push_back(values);
	return result;
}

void ResourcePreloader::_set_resources(const Array &p_data) {
	resources.clear();
	ERR_FAIL_COND(p_data.size() != 2);
	const Vector<String> names = p_data[0];
	const Array values = p_data[1];
	ERR_FAIL_COND(names.size() != values.size());
	for (int64_t i = 0; i < names.size(); i++) {
		const Ref<Resource> resource = values[i];
		ERR_CONTINUE(resource.is_null());
		resources[StringName(names[i])] = resource;
	}
}
