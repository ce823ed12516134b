// SceneState lookups that fall through to the base scene's state, and copying one state into another.
#include "scene/resources/packed_scene.h"

int SceneState::find_node_by_path(const NodePath &p_node) const {
	ERR_FAIL_COND_V_MSG(node_path_cache.is_empty(), -1, "This operation requires the node cache to have been built.");
	const Ref<SceneState> base = get_base_scene_state();
	SceneState *self = const_cast<SceneState *>(this);
	if (const int32_t *cached = node_path_cache.getptr(p_node)) {
		const int32_t nid = *cached;
		if (base.is_valid() && !base_scene_node_remap.has(nid)) {
			const int base_index = base->find_node_by_path(p_node);
			if (base_index != -1) {
				self->base_scene_node_remap[nid] = base_index;
			}
		}
		return nid;
	}
	if (base.is_null()) {
		return -1;
	}
	const int base_index = base->find_node_by_path(p_node);
	if (base_index == -1) {
		return -1;
	}
	for (const KeyValue<int32_t, int32_t> &entry : base_scene_node_remap) {
		if (entry.value == base_index) {
			return entry.key;
		}
	}
	const int32_t new_key = nodes.size() + base_scene_node_remap.size();
	self->base_scene_node_remap[new_key] = base_index;
	return new_key;
}

Variant SceneState::get_property_value(int p_node, const StringName &p_property, bool &r_found,
		bool &r_node_deferred) const {
	r_found = false;
	r_node_deferred = false;
	ERR_FAIL_COND_V(p_node < 0, Variant());
	if (p_node < nodes.size()) {
		for (const PropertyRecord &property : nodes[p_node].properties) {
			const int32_t name_index = property.name & PROPERTY_NAME_MASK;
			if (name_index < names.size() && names[name_index] == p_property && property.value >= 0 &&
					property.value < variants.size()) {
				r_found = true;
				r_node_deferred = property.name & FLAG_PROPERTY_IS_NODE_PATH;
				return variants[property.value];
			}
		}
	}
	const int32_t *remapped = base_scene_node_remap.getptr(p_node);
	const Ref<SceneState> base = get_base_scene_state();
	if (remapped && base.is_valid()) {
		return base->get_property_value(*remapped, p_property, r_found, r_node_deferred);
	}
	return Variant();
}

bool SceneState::is_node_in_group(int p_node, const StringName &p_group) const {
	ERR_FAIL_COND_V(p_node < 0, false);
	if (p_node < nodes.size()) {
		for (int32_t group : nodes[p_node].groups) {
			if (group >= 0 && group < names.size() && names[group] == p_group) {
				return true;
			}
		}
	}
	const int32_t *remapped = base_scene_node_remap.getptr(p_node);
	const Ref<SceneState> base = get_base_scene_state();
	if (remapped && base.is_valid()) {
		return base->is_node_in_group(*remapped, p_group);
	}
	return false;
}

bool SceneState::is_connection(int p_node, const StringName &p_signal, int p_to_node,
		const StringName &p_to_method) const {
	ERR_FAIL_COND_V(p_node < 0, false);
	ERR_FAIL_COND_V(p_to_node < 0, false);
	if (p_node < nodes.size() && p_to_node < nodes.size()) {
		int signal_index = -1;
		int method_index = -1;
		for (int i = 0; i < names.size(); i++) {
			if (names[i] == p_signal) {
				signal_index = i;
			} else if (names[i] == p_to_method) {
				method_index = i;
			}
		}
		if (signal_index == -1 || method_index == -1) {
			return false;
		}
		for (const ConnectionRecord &connection : connections) {
			if (connection.from == p_node && connection.to == p_to_node && connection.signal == signal_index &&
					connection.method == method_index) {
				return true;
			}
		}
		return false;
	}
	const int32_t *from = base_scene_node_remap.getptr(p_node);
	const int32_t *to = base_scene_node_remap.getptr(p_to_node);
	const Ref<SceneState> base = get_base_scene_state();
	if (from && to && base.is_valid()) {
		return base->is_connection(*from, p_signal, *to, p_to_method);
	}
	return false;
}

bool SceneState::has_connection_by_path(const NodePath &p_node_from, const StringName &p_signal,
		const NodePath &p_node_to, const StringName &p_method, bool p_no_inheritance) const {
	Ref<SceneState> holder;
	const SceneState *ss = this;
	// Base chains come from files; a chain that loops back is walked a bounded number of times.
	for (int depth = 0; ss && depth <= 64; depth++) {
		for (int i = 0; i < ss->connections.size(); i++) {
			if (ss->get_connection_source(i) == p_node_from && ss->get_connection_signal(i) == p_signal &&
					ss->get_connection_target(i) == p_node_to && ss->get_connection_method(i) == p_method) {
				return true;
			}
		}
		if (p_no_inheritance) {
			return false;
		}
		holder = ss->get_base_scene_state();
		ss = holder.ptr();
	}
	return false;
}

Error SceneState::copy_from(const Ref<SceneState> &p_scene_state) {
	ERR_FAIL_COND_V(p_scene_state.is_null(), ERR_INVALID_PARAMETER);
	if (p_scene_state.ptr() == this) {
		return OK;
	}
	clear();
	names = p_scene_state->names;
	variants = p_scene_state->variants;
	nodes = p_scene_state->nodes;
	connections = p_scene_state->connections;
	for (const KeyValue<NodePath, int32_t> &entry : p_scene_state->node_path_cache) {
		node_path_cache.insert(entry.key, entry.value);
	}
	node_paths = p_scene_state->node_paths;
	id_paths = p_scene_state->id_paths;
	editable_instances = p_scene_state->editable_instances;
	base_scene_idx = p_scene_state->base_scene_idx;
	return OK;
}
