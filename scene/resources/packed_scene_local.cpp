// Local-to-scene resources during instantiation: one copy per scene instance, shared by its properties.
#include "scene/resources/packed_scene.h"

#include "core/object/property_info.h"
#include "scene/main/node.h"

namespace {

Node *local_resource_scene_base(Node *p_node, int p_index, Node *const *p_built) {
	if (p_index == 0 || !p_node->get_scene_file_path().is_empty()) {
		return p_node;
	}
	if (Node *owner = p_node->get_owner()) {
		return owner;
	}
	return p_built[0];
}

bool local_resource_is_copy_in(const SceneState::ResourceRemap &p_remap, const Ref<Resource> &p_resource) {
	for (const KeyValue<Ref<Resource>, Ref<Resource>> &entry : p_remap) {
		if (entry.value == p_resource) {
			return true;
		}
	}
	return false;
}

} // namespace

Variant SceneState::make_local_resource(const Variant &p_value, const NodeRecord &p_record,
		LocalResourceRemaps &r_remaps, Node *p_node, const StringName &p_property, int p_index, Node *const *p_built,
		GenEditState) {
	Ref<Resource> resource(Object::cast_to<Resource>(static_cast<Object *>(p_value)));
	if (resource.is_null() || !resource->is_local_to_scene()) {
		return p_value;
	}
	Node *scene_base = local_resource_scene_base(p_node, p_index, p_built);
	if (p_record.type == TYPE_INSTANTIATED) {
		const Ref<Resource> fallback(Object::cast_to<Resource>(static_cast<Object *>(p_node->get(p_property))));
		return get_remap_resource(resource, r_remaps, fallback, scene_base);
	}
	ResourceRemap &remap = r_remaps[scene_base];
	if (const Ref<Resource> *copy = remap.getptr(resource)) {
		return *copy;
	}
	const Ref<Resource> copy = resource->duplicate_for_scene_instance(scene_base, remap);
	remap[resource] = copy;
	return copy;
}

Ref<Resource> SceneState::get_remap_resource(const Ref<Resource> &p_resource, LocalResourceRemaps &r_remaps,
		const Ref<Resource> &p_fallback, Node *p_scene_base) {
	ERR_FAIL_COND_V(p_resource.is_null(), Ref<Resource>());
	ResourceRemap &remap = r_remaps[p_scene_base];
	if (const Ref<Resource> *copy = remap.getptr(p_resource)) {
		return *copy;
	}
	const bool reuse = p_fallback.is_valid() && p_fallback->is_local_to_scene() &&
			p_fallback->get_class_name() == p_resource->get_class_name() &&
			!local_resource_is_copy_in(remap, p_fallback);
	if (!reuse) {
		const Ref<Resource> copy = p_resource->duplicate_for_scene_instance(p_scene_base, remap);
		r_remaps[p_scene_base][p_resource] = copy;
		return copy;
	}
	p_fallback->reset_state();
	List<PropertyInfo> properties;
	p_resource->get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & PROPERTY_USAGE_STORAGE) || property.name == "resource_path") {
			continue;
		}
		Variant value = p_resource->get(property.name);
		const Ref<Resource> inner(Object::cast_to<Resource>(static_cast<Object *>(value)));
		if (inner.is_valid() && inner->is_local_to_scene()) {
			const Ref<Resource> inner_fallback(
					Object::cast_to<Resource>(static_cast<Object *>(p_fallback->get(property.name))));
			value = get_remap_resource(inner, r_remaps, inner_fallback, p_fallback->get_local_scene());
		}
		p_fallback->set(property.name, value);
	}
	r_remaps[p_scene_base][p_resource] = p_fallback;
	return p_fallback;
}

Array SceneState::setup_resources_in_array(Array &p_array, const NodeRecord &p_record, LocalResourceRemaps &r_remaps,
		Node *p_node, const StringName &p_property, int p_index, Node *const *p_built, GenEditState p_edit_state) {
	for (int k = 0; k < p_array.size(); k++) {
		if (p_array[k].get_type() == Variant::OBJECT) {
			p_array[k] = make_local_resource(p_array[k], p_record, r_remaps, p_node, p_property, p_index, p_built,
					p_edit_state);
		}
	}
	return p_array;
}

Dictionary SceneState::setup_resources_in_dictionary(Dictionary &p_dictionary, const NodeRecord &p_record,
		LocalResourceRemaps &r_remaps, Node *p_node, const StringName &p_property, int p_index, Node *const *p_built,
		GenEditState p_edit_state) {
	const Array keys = p_dictionary.keys();
	const Array values = p_dictionary.values();
	if (!has_local_resource(keys) && !has_local_resource(values)) {
		return p_dictionary;
	}
	Array new_keys = keys.duplicate(true);
	Array new_values = values.duplicate(true);
	setup_resources_in_array(new_keys, p_record, r_remaps, p_node, p_property, p_index, p_built, p_edit_state);
	setup_resources_in_array(new_values, p_record, r_remaps, p_node, p_property, p_index, p_built, p_edit_state);
	p_dictionary.clear();
	for (int k = 0; k < new_keys.size(); k++) {
		p_dictionary[new_keys[k]] = new_values[k];
	}
	return p_dictionary;
}

bool SceneState::has_local_resource(const Array &p_array) {
	for (int k = 0; k < p_array.size(); k++) {
		const Resource *resource = Object::cast_to<Resource>(static_cast<Object *>(p_array[k]));
		if (resource && resource->is_local_to_scene()) {
			return true;
		}
	}
	return false;
}
