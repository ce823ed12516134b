// Resource duplication: one pass per request copies each reachable resource once, with the sharing rules.
#include "core/io/resource.h"

#include "core/object/class_db.h"
#include "core/object/property_info.h"
#include "core/object/script_language.h"
#include "core/os/memory.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary.h"

namespace {

thread_local Resource::DuplicateMap *thread_duplicate_map = nullptr;
thread_local bool thread_duplicate_map_owned = false;

// Class and script code that runs inside a duplication starts passes of its own: the thread's map
// is put aside while it runs.
class DuplicateMapSuspension {
	Resource::DuplicateMap *saved_map;
	bool saved_owned;

public:
	DuplicateMapSuspension() : saved_map(thread_duplicate_map), saved_owned(thread_duplicate_map_owned) {
		thread_duplicate_map = nullptr;
		thread_duplicate_map_owned = false;
	}
	~DuplicateMapSuspension() {
		thread_duplicate_map = saved_map;
		thread_duplicate_map_owned = saved_owned;
	}
};

// Opens a pass for one call when none is open on the thread.
class DuplicatePassScope {
	Resource::DuplicateMap local_map;
	bool opened = false;

public:
	DuplicatePassScope() {
		if (thread_duplicate_map == nullptr) {
			thread_duplicate_map = &local_map;
			thread_duplicate_map_owned = false;
			opened = true;
		}
	}
	~DuplicatePassScope() {
		if (opened) {
			thread_duplicate_map = nullptr;
		}
	}
};

bool duplicate_should_copy(const Ref<Resource> &p_sub, const Resource::DuplicateOptions &p_options, uint32_t p_usage) {
	if (p_usage & PROPERTY_USAGE_ALWAYS_DUPLICATE) {
		return true;
	}
	if (p_usage & PROPERTY_USAGE_NEVER_DUPLICATE) {
		return false;
	}
	if (p_options.local_scene != nullptr) {
		return p_sub->is_local_to_scene();
	}
	if (Object::cast_to<Script>(p_sub.ptr()) != nullptr) {
		return false;
	}
	if (p_options.subres_mode == Resource::DEEP_DUPLICATE_ALL) {
		return p_options.deep;
	}
	if (p_options.subres_mode == Resource::DEEP_DUPLICATE_INTERNAL) {
		return p_options.deep && p_sub->is_built_in();
	}
	return false;
}

} // namespace

Ref<Resource> Resource::duplicate(bool p_deep) const {
	DuplicatePassScope pass;
	DuplicateOptions options;
	options.deep = p_deep;
	options.subres_mode = DEEP_DUPLICATE_INTERNAL;
	return _duplicate(options);
}

Ref<Resource> Resource::duplicate_deep(DeepDuplicateMode p_deep_subresources_mode) const {
	ERR_FAIL_INDEX_V(int64_t(p_deep_subresources_mode), int64_t(RESOURCE_DEEP_DUPLICATE_MAX), Ref<Resource>());
	DuplicatePassScope pass;
	DuplicateOptions options;
	options.deep = true;
	options.subres_mode = uint32_t(p_deep_subresources_mode);
	return _duplicate(options);
}

Ref<Resource> Resource::duplicate_for_value_copy(bool p_deep, uint32_t p_mode, int p_depth) const {
	if (p_depth == 0) {
		return p_deep ? duplicate_deep(DeepDuplicateMode(p_mode)) : duplicate();
	}
	if (thread_duplicate_map != nullptr) {
		const Ref<Resource> *copy = thread_duplicate_map->getptr(Ref<Resource>(const_cast<Resource *>(this)));
		if (copy != nullptr) {
			return *copy;
		}
	} else {
		thread_duplicate_map = memnew<DuplicateMap>();
		thread_duplicate_map_owned = true;
	}
	DuplicateOptions options;
	options.deep = p_deep;
	options.subres_mode = p_mode;
	return _duplicate(options);
}

void Resource::finish_value_copy() {
	if (!thread_duplicate_map_owned) {
		return;
	}
	memdelete(thread_duplicate_map);
	thread_duplicate_map = nullptr;
	thread_duplicate_map_owned = false;
}

Ref<Resource> Resource::duplicate_for_scene_instance(Node *p_scene, DuplicateMap &r_map) const {
	DuplicateMap *saved_map = thread_duplicate_map;
	const bool saved_owned = thread_duplicate_map_owned;
	thread_duplicate_map = &r_map;
	thread_duplicate_map_owned = false;
	DuplicateOptions options;
	options.deep = true;
	options.subres_mode = RESOURCE_DEEP_DUPLICATE_MAX;
	options.local_scene = p_scene;
	Ref<Resource> copy = _duplicate(options);
	thread_duplicate_map = saved_map;
	thread_duplicate_map_owned = saved_owned;
	return copy;
}

Ref<Resource> Resource::_duplicate(const DuplicateOptions &p_options) const {
	ERR_FAIL_COND_V_MSG(p_options.local_scene != nullptr && p_options.subres_mode != RESOURCE_DEEP_DUPLICATE_MAX,
			Ref<Resource>(), "Duplication for local-to-scene can't specify a deep duplicate mode.");
	DuplicateMap *map = thread_duplicate_map;
	List<PropertyInfo> properties;
	Ref<Resource> r;
	Variant script;
	{
		DuplicateMapSuspension suspension;
		get_property_list(&properties);
		Object *created = ClassDB::instantiate(get_class_name());
		r = Ref<Resource>(Object::cast_to<Resource>(created));
		if (created != nullptr && r.is_null()) {
			memdelete(created);
		}
		if (r.is_valid()) {
			script = get_script();
		}
	}
	ERR_FAIL_COND_V(r.is_null(), Ref<Resource>());
	if (map != nullptr) {
		(*map)[Ref<Resource>(const_cast<Resource *>(this))] = r;
	}
	if (p_options.local_scene != nullptr) {
		r->local_scene = p_options.local_scene;
	}
	{
		DuplicateMapSuspension suspension;
		r->set_script(script);
	}
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE) || property.name == "script") {
			continue;
		}
		Variant value;
		{
			DuplicateMapSuspension suspension;
			value = get(property.name);
		}
		const Variant copy = duplicate_value(value, p_options, property.usage);
		DuplicateMapSuspension suspension;
		r->set(property.name, copy);
	}
	return r;
}

Variant Resource::duplicate_value(const Variant &p_value, const DuplicateOptions &p_options, uint32_t p_usage) {
	if (p_value.get_type() != Variant::OBJECT) {
		if (!p_options.deep) {
			return p_value;
		}
		if (p_value.get_type() == Variant::ARRAY) {
			const Array source = p_value;
			Array copy;
			copy.set_typed(source.get_element_type());
			copy.resize(source.size());
			for (int i = 0; i < source.size(); i++) {
				copy.set(i, duplicate_value(source[i], p_options, 0));
			}
			return copy;
		}
		if (p_value.get_type() == Variant::DICTIONARY) {
			const Dictionary source = p_value;
			Dictionary copy;
			copy.set_typed(source.key_element_type(), source.value_element_type());
			LocalVector<Variant> keys;
			source.get_key_list(keys);
			for (const Variant &key : keys) {
				copy[duplicate_value(key, p_options, 0)] = duplicate_value(source[key], p_options, 0);
			}
			return copy;
		}
		if (p_value.get_type() >= Variant::PACKED_BYTE_ARRAY) {
			return p_value.duplicate();
		}
		return p_value;
	}
	const Ref<Resource> sub = p_value;
	if (sub.is_null() || !duplicate_should_copy(sub, p_options, p_usage)) {
		return p_value;
	}
	if (thread_duplicate_map != nullptr) {
		const Ref<Resource> *existing = thread_duplicate_map->getptr(sub);
		if (existing != nullptr) {
			return *existing;
		}
	}
	Ref<Resource> copy;
	if (p_options.local_scene != nullptr && thread_duplicate_map != nullptr) {
		copy = sub->duplicate_for_scene_instance(p_options.local_scene, *thread_duplicate_map);
	} else {
		copy = sub->_duplicate(p_options);
	}
	if (copy.is_valid() && thread_duplicate_map != nullptr) {
		(*thread_duplicate_map)[sub] = copy;
	}
	return copy;
}

void Resource::configure_for_scene_instance(Node *p_scene, DuplicateMap &r_map) {
	List<PropertyInfo> properties;
	get_property_list(&properties);
	reset_scene_binding();
	local_scene = p_scene;
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		ResourceSet found;
		collect_sub_resources(get(property.name), found);
		for (const KeyValue<Ref<Resource>, bool> &entry : found) {
			const Ref<Resource> &sub = entry.key;
			if (!sub->is_local_to_scene() || r_map.has(sub)) {
				continue;
			}
			r_map[sub] = sub;
			sub->configure_for_scene_instance(p_scene, r_map);
		}
	}
}

void Resource::collect_sub_resources(const Variant &p_value, ResourceSet &r_found) {
	switch (p_value.get_type()) {
		case Variant::OBJECT: {
			const Ref<Resource> resource = p_value;
			if (resource.is_valid()) {
				r_found[resource] = true;
			}
		} break;
		case Variant::ARRAY: {
			const Array array = p_value;
			for (int i = 0; i < array.size(); i++) {
				collect_sub_resources(array[i], r_found);
			}
		} break;
		case Variant::DICTIONARY: {
			const Dictionary dictionary = p_value;
			LocalVector<Variant> keys;
			dictionary.get_key_list(keys);
			for (const Variant &key : keys) {
				collect_sub_resources(key, r_found);
				collect_sub_resources(dictionary[key], r_found);
			}
		} break;
		default:
			break;
	}
}
