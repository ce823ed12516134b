// SceneState instantiation: building a live node tree from the tables, and finding moved nodes by id.
#include "scene/resources/packed_scene.h"

#include "core/object/class_db.h"
#include "core/object/object_db.h"
#include "core/object/script_instance.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant_format.h"
#include "scene/main/instance_placeholder.h"
#include "scene/main/node.h"

namespace {

// The states being instantiated on this thread: a scene met again while it is being built
// instances or inherits itself, which would otherwise recurse without end.
thread_local LocalVector<const SceneState *> instantiating_states;

bool scene_state_is_instantiating(const SceneState *p_state) {
	for (const SceneState *state : instantiating_states) {
		if (state == p_state) {
			return true;
		}
	}
	return false;
}

const StringName &pinned_properties_meta_name() {
	static const StringName name("_edit_pinned_properties_");
	return name;
}

bool scene_node_is_ancestor(const Node *p_ancestor, const Node *p_node) {
	for (const Node *walk = p_node->get_parent(); walk; walk = walk->get_parent()) {
		if (walk == p_ancestor) {
			return true;
		}
	}
	return false;
}

} // namespace

struct SceneState::InstantiateContext {
	struct DeferredNodePathProperty {
		ObjectID base;
		StringName property;
		Variant value;
	};

	GenEditState edit_state = GEN_EDIT_STATE_DISABLED;
	int node_count = 0;
	int name_count = 0;
	int value_count = 0;
	LocalVector<Node *> built;
	LocalResourceRemaps remaps;
	LocalVector<DeferredNodePathProperty> deferred;
	LocalVector<Node *> stray;
	bool recovery_warned = false;
	bool inherited_root = false;
	// The node of the record being built while it is not yet reachable from the root or a stray node.
	Node *loose = nullptr;

	Node *root() const { return built[0]; }

	// After an abort everything built so far is freed: the root with all it holds, and the strays.
	void discard() {
		if (loose) {
			memdelete(loose);
		}
		for (Node *node : stray) {
			memdelete(node);
		}
		if (built[0]) {
			memdelete(built[0]);
		}
	}
};

Node *SceneState::instantiate(GenEditState p_edit_state) const {
	ERR_FAIL_COND_V_MSG(nodes.size() == 0, nullptr,
			vformat("Failed to instantiate scene state of \"%s\", node count is 0. Make sure the PackedScene resource is valid.",
					path));
	instantiating_states.push_back(this);
	Node *root = _instantiate_guarded(p_edit_state);
	instantiating_states.resize(instantiating_states.size() - 1);
	return root;
}

Node *SceneState::_instantiate_guarded(GenEditState p_edit_state) const {
	InstantiateContext context;
	context.edit_state = p_edit_state;
	context.node_count = nodes.size();
	context.name_count = names.size();
	context.value_count = variants.size();
	context.built.resize(context.node_count);
	for (Node *&entry : context.built) {
		entry = nullptr;
	}
	for (int i = 0; i < context.node_count; i++) {
		if (!_instantiate_record(context, i)) {
			context.discard();
			return nullptr;
		}
	}
	_apply_deferred_properties(context);
	for (KeyValue<Node *, ResourceRemap> &scene : context.remaps) {
		for (KeyValue<Ref<Resource>, Ref<Resource>> &copy : scene.value) {
			copy.value->setup_local_to_scene();
		}
	}
	if (!_connect_signals(context)) {
		context.discard();
		return nullptr;
	}
	for (Node *node : context.stray) {
		memdelete(node);
	}
	Node *root = context.root();
	for (const NodePath &editable : editable_instances) {
		if (Node *node = root->get_node_or_null(editable)) {
			root->set_editable_instance(node, true);
		}
	}
	return root;
}

// Resolves a parent, owner or connection end. A node index must name an earlier record; a path is
// looked up from the root and then through the id chain.
Node *SceneState::_resolve_reference(InstantiateContext &p_context, int32_t p_reference, const char *p_index_text,
		bool &r_abort) const {
	const int32_t index = p_reference & FLAG_MASK;
	if (p_reference & FLAG_INDEX_IS_PATH) {
		Node *root = p_context.root();
		const NodePath *node_path = index < node_paths.size() ? &node_paths[index] : nullptr;
		if (!root || !node_path) {
			return nullptr;
		}
		Node *node = root->get_node_or_null(*node_path);
		return node ? node : _recover_node_path_index(root, index);
	}
	if (index >= p_context.node_count) {
		report_index_error(__FUNCTION__, ERR_SOURCE_PATH, __LINE__, index, p_context.node_count, p_index_text, "nc");
		r_abort = true;
		return nullptr;
	}
	return p_context.built[index];
}

Node *SceneState::_create_record_node(InstantiateContext &p_context, int p_index, Node *p_parent,
		bool &r_abort) const {
	const NodeRecord &record = nodes[p_index];
	r_abort = true;
	if (p_index == 0 && base_scene_idx >= 0) {
		const Ref<PackedScene> base = _scene_at(base_scene_idx);
		ERR_FAIL_COND_V(base.is_null(), nullptr);
		if (scene_state_is_instantiating(base->get_state().ptr())) {
			ERR_FAIL_V_MSG(nullptr, vformat("Failed to load scene dependency: \"%s\". Make sure the required scene is valid.",
											base->get_path()));
		}
		Node *node = base->instantiate(PackedScene::GEN_EDIT_STATE_DISABLED);
		ERR_FAIL_NULL_V(node, nullptr);
		p_context.inherited_root = true;
		r_abort = false;
		return node;
	}
	if (record.instance >= 0) {
		const int32_t value_index = record.instance & FLAG_MASK;
		if (value_index >= p_context.value_count) {
			ERR_FAIL_V_MSG(nullptr, "Scene instance is missing.");
		}
		if (record.instance & FLAG_INSTANCE_IS_PLACEHOLDER) {
			InstancePlaceholder *placeholder = memnew<InstancePlaceholder>();
			placeholder->set_instance_path(variants[value_index]);
			placeholder->set_scene_instance_load_placeholder(true);
			r_abort = false;
			return placeholder;
		}
		const Ref<PackedScene> scene = _scene_at(value_index);
		if (scene.is_null()) {
			ERR_FAIL_V_MSG(nullptr, "Scene instance is missing.");
		}
		const String dependency_message =
				vformat("Failed to load scene dependency: \"%s\". Make sure the required scene is valid.",
						scene->get_path());
		if (scene_state_is_instantiating(scene->get_state().ptr())) {
			ERR_FAIL_V_MSG(nullptr, dependency_message);
		}
		Node *node = scene->instantiate(PackedScene::GEN_EDIT_STATE_DISABLED);
		ERR_FAIL_NULL_V_MSG(node, nullptr, dependency_message);
		r_abort = false;
		return node;
	}
	r_abort = false;
	if (record.type == TYPE_INSTANTIATED) {
		if (!p_parent) {
			return nullptr;
		}
		const StringName name = record.name >= 0 && record.name < p_context.name_count ? names[record.name] : StringName();
		Node *const *child = p_parent->data.children.getptr(name);
		return child ? *child : nullptr;
	}
	const StringName type = record.type >= 0 && record.type < p_context.name_count ? names[record.type] : StringName();
	// A class the file names but the runtime lacks is the usual case here, not a fault of the registry.
	Object *object = ClassDB::class_exists(type) ? ClassDB::instantiate(type) : nullptr;
	if (Node *node = Object::cast_to<Node>(object)) {
		return node;
	}
	if (object && !object->is_ref_counted()) {
		memdelete(object);
	} else if (object) {
		// A reference-counted object frees itself once the last reference goes.
		Ref<RefCounted> release(static_cast<RefCounted *>(object));
	}
	const StringName name = record.name >= 0 && record.name < p_context.name_count ? names[record.name] : StringName();
	WARN_PRINT(vformat("Node %s of type %s cannot be created. A placeholder will be created instead.", name, type));
	Node *parent_node = record.parent >= 0 && record.parent < p_context.node_count ? p_context.built[record.parent]
																				  : nullptr;
	// The substitute keeps the family of its parent, so the properties it shares with it still apply.
	static const StringName substitute_families[] = { StringName("Control"), StringName("Node2D") };
	if (parent_node) {
		for (const StringName &family : substitute_families) {
			if (!parent_node->is_class(family)) {
				continue;
			}
			if (Node *substitute = Object::cast_to<Node>(ClassDB::instantiate(family))) {
				return substitute;
			}
		}
	}
	return memnew<Node>();
}

bool SceneState::_instantiate_record(InstantiateContext &p_context, int p_index) const {
	const NodeRecord &record = nodes[p_index];
	const StringName record_name =
			record.name >= 0 && record.name < p_context.name_count ? names[record.name] : StringName();
	bool abort = false;
	Node *parent = nullptr;
	if (p_index > 0) {
		ERR_FAIL_COND_V_MSG(record.parent == -1, false,
				vformat("Invalid scene: node %s does not specify its parent node.", record_name));
		parent = _resolve_reference(p_context, record.parent, "n.parent & FLAG_MASK", abort);
		if (abort) {
			return false;
		}
	} else {
		ERR_FAIL_COND_V_MSG(record.parent != -1, false,
				vformat("Invalid scene: root node %s cannot specify a parent node.", record_name));
		ERR_FAIL_COND_V_MSG(record.type == TYPE_INSTANTIATED && base_scene_idx < 0, false,
				vformat("Invalid scene: root node %s in an instance, but there's no base scene.", record_name));
	}
	p_context.inherited_root = false;
	Node *node = _create_record_node(p_context, p_index, parent, abort);
	if (abort) {
		return false;
	}
	const bool found_by_name = record.instance < 0 && record.type == TYPE_INSTANTIATED && p_index > 0;
	if (found_by_name && p_index < node_ids.size()) {
		int32_t &stored_id = const_cast<SceneState *>(this)->node_ids.write[p_index];
		if (node && node->get_scene_packing_id() != stored_id) {
			stored_id = node->get_scene_packing_id();
		} else if (!node && parent && stored_id != 0) {
			if (!p_context.recovery_warned) {
				p_context.recovery_warned = true;
				WARN_PRINT(vformat("%sA node in the scene this one inherits from has been removed or moved, so a recovery process needs to take place. Please re-save this scene to avoid the cost of this process next time.",
						path.is_empty() ? String() : path + ": "));
			}
			Node *search_root = parent;
			while (search_root != p_context.root() && search_root->get_scene_file_path().is_empty() &&
					search_root->get_parent()) {
				search_root = search_root->get_parent();
			}
			node = find_node_by_unique_id(search_root, search_root, stored_id);
		}
	}
	if (!node) {
		return true;
	}
	if (!found_by_name) {
		p_context.loose = node;
	}
	if (p_index < node_ids.size()) {
		node->set_scene_packing_id(node_ids[p_index]);
	}
	if (!_apply_properties(p_context, p_index, node)) {
		return false;
	}
	for (int j = 0; j < record.groups.size(); j++) {
		const int32_t group = record.groups[j];
		if (group < 0 || group >= p_context.name_count) {
			report_index_error(__FUNCTION__, ERR_SOURCE_PATH, __LINE__, group, p_context.name_count, "n.groups[j]",
					"sname_count");
			return false;
		}
		node->add_to_group(names[group], true);
	}
	if (record.instance >= 0 || record.type != TYPE_INSTANTIATED || p_index == 0) {
		if (p_index == 0) {
			node->data.name = record_name;
		} else if (parent) {
			if (record_name == StringName() || parent->data.children.has(record_name)) {
				// Two children of one name would share one entry of the parent's child map.
				node->data.name = record_name;
				parent->add_child(node);
			} else {
				parent->attach_child(node, record_name, Node::INTERNAL_MODE_DISABLED);
			}
			if (record.index >= 0 && record.index < parent->get_child_count(true) - 1) {
				parent->move_child(node, record.index);
			}
		} else {
			p_context.stray.push_back(node);
		}
	}
	p_context.loose = nullptr;
	if (p_index == 0) {
		p_context.built[0] = node;
	}
	if (record.owner >= 0 && !(p_index == 0 && (record.owner & FLAG_INDEX_IS_PATH))) {
		Node *owner = _resolve_reference(p_context, record.owner, "n.owner & FLAG_MASK", abort);
		if (abort) {
			return false;
		}
		// An owner must hold the node in its subtree: the tree frees owned nodes through it.
		if (owner && owner != node && scene_node_is_ancestor(owner, node)) {
			node->_set_owner_nocheck(owner);
			if (node->is_unique_name_in_owner()) {
				node->_acquire_unique_name_in_owner();
			}
		}
	}
	node->remove_meta(pinned_properties_meta_name());
	p_context.built[p_index] = node;
	return true;
}

bool SceneState::_apply_properties(InstantiateContext &p_context, int p_index, Node *p_node) const {
	static const StringName script_name("script");
	const NodeRecord &record = nodes[p_index];
	for (int j = 0; j < record.properties.size(); j++) {
		const PropertyRecord &property = record.properties[j];
		if (property.value < 0 || property.value >= p_context.value_count) {
			report_index_error(__FUNCTION__, ERR_SOURCE_PATH, __LINE__, property.value, p_context.value_count,
					"nprops[j].value", "prop_count");
			return false;
		}
		if (property.name & FLAG_PROPERTY_IS_NODE_PATH) {
			const uint32_t name_index = uint32_t(property.name & PROPERTY_NAME_MASK);
			if (name_index >= uint32_t(p_context.name_count)) {
				report_index_error(__FUNCTION__, ERR_SOURCE_PATH, __LINE__, name_index, p_context.name_count,
						"name_idx", "(uint32_t)sname_count");
				return false;
			}
			if (p_node->get_scene_instance_load_placeholder()) {
				p_node->set(names[name_index], variants[property.value]);
			} else {
				p_context.deferred.push_back({ p_node->get_instance_id(), names[name_index], variants[property.value] });
			}
			continue;
		}
		if (property.name < 0 || property.name >= p_context.name_count) {
			report_index_error(__FUNCTION__, ERR_SOURCE_PATH, __LINE__, property.name, p_context.name_count,
					"nprops[j].name", "sname_count");
			return false;
		}
		const StringName &name = names[property.name];
		if (name == script_name) {
			List<ScriptPropertyState> carried;
			if (ScriptInstance *instance = p_node->get_script_instance()) {
				instance->get_property_state(carried);
			}
			p_node->set_script(variants[property.value]);
			for (const ScriptPropertyState &entry : carried) {
				p_node->set(entry.name, entry.value);
			}
			continue;
		}
		Variant value = variants[property.value];
		if (value.get_type() == Variant::OBJECT) {
			if (Object::cast_to<Resource>(static_cast<Object *>(value))) {
				value = make_local_resource(value, record, p_context.remaps, p_node, name, p_index,
						p_context.built.ptr(), p_context.edit_state);
			}
		} else if (p_context.inherited_root) {
			value = value.duplicate(true);
		}
		if (value.get_type() == Variant::ARRAY) {
			Array array = value;
			bool valid = false;
			const Variant current = p_node->get(name, &valid);
			if (valid && current.get_type() == Variant::ARRAY) {
				const Array current_array = current;
				if (array.is_same_typed(current_array)) {
					array = array.duplicate();
				} else {
					array = Array(array, current_array.get_typed_builtin(), current_array.get_typed_class_name(),
							current_array.get_typed_script());
				}
			}
			value = setup_resources_in_array(array, record, p_context.remaps, p_node, name, p_index,
					p_context.built.ptr(), p_context.edit_state);
		} else if (value.get_type() == Variant::DICTIONARY) {
			Dictionary dictionary = value;
			bool valid = false;
			const Variant current = p_node->get(name, &valid);
			if (valid && current.get_type() == Variant::DICTIONARY) {
				const Dictionary current_dictionary = current;
				if (dictionary.is_same_typed(current_dictionary)) {
					dictionary = dictionary.duplicate();
				} else {
					dictionary = Dictionary(dictionary, current_dictionary.get_typed_key_builtin(),
							current_dictionary.get_typed_key_class_name(), current_dictionary.get_typed_key_script(),
							current_dictionary.get_typed_value_builtin(), current_dictionary.get_typed_value_class_name(),
							current_dictionary.get_typed_value_script());
				}
			}
			value = setup_resources_in_dictionary(dictionary, record, p_context.remaps, p_node, name, p_index,
					p_context.built.ptr(), p_context.edit_state);
		}
		p_node->set(name, value);
	}
	return true;
}

namespace {

bool scene_state_holds_node_class(Variant::Type p_type, const StringName &p_class_name) {
	static const StringName node_class("Node");
	return p_type == Variant::OBJECT && p_class_name != StringName() &&
			(p_class_name == node_class || ClassDB::is_parent_class(p_class_name, node_class));
}

Variant scene_state_node_at(Node *p_base, const Variant &p_path) {
	return p_base->get_node_or_null(NodePath(p_path));
}

} // namespace

void SceneState::_apply_deferred_properties(InstantiateContext &p_context) const {
	for (const InstantiateContext::DeferredNodePathProperty &entry : p_context.deferred) {
		Node *base = Object::cast_to<Node>(ObjectDB::get_instance(entry.base));
		ERR_CONTINUE_MSG(!base,
				vformat("Failed to set deferred property '%s' as the base node disappeared.", entry.property));
		const Variant::Type stored_type = entry.value.get_type();
		if (stored_type != Variant::ARRAY && stored_type != Variant::DICTIONARY) {
			base->set(entry.property, scene_state_node_at(base, entry.value));
			continue;
		}
		bool valid = false;
		const Variant current = base->get(entry.property, &valid);
		ERR_CONTINUE_MSG(!valid,
				vformat("Failed to get property '%s' from node '%s'.", entry.property, base->get_name()));
		if (stored_type == Variant::ARRAY) {
			const Array paths = entry.value;
			Array resolved = Array(current).duplicate();
			resolved.resize(paths.size());
			for (int k = 0; k < paths.size(); k++) {
				resolved[k] = scene_state_node_at(base, paths[k]);
			}
			base->set(entry.property, resolved);
			continue;
		}
		const Dictionary paths = entry.value;
		Dictionary resolved = Dictionary(current).duplicate();
		const bool keys_are_nodes =
				scene_state_holds_node_class(resolved.get_typed_key_builtin(), resolved.get_typed_key_class_name());
		const bool values_are_nodes =
				scene_state_holds_node_class(resolved.get_typed_value_builtin(), resolved.get_typed_value_class_name());
		const Array keys = paths.keys();
		for (int k = 0; k < keys.size(); k++) {
			const Variant key = keys[k];
			const Variant value = paths[key];
			resolved[keys_are_nodes ? scene_state_node_at(base, key) : key] =
					values_are_nodes ? scene_state_node_at(base, value) : value;
		}
		base->set(entry.property, resolved);
	}
}

bool SceneState::_connect_signals(InstantiateContext &p_context) const {
	for (const ConnectionRecord &connection : connections) {
		bool abort = false;
		Node *from = _resolve_reference(p_context, connection.from, "c.from & FLAG_MASK", abort);
		if (abort) {
			return false;
		}
		Node *to = _resolve_reference(p_context, connection.to, "c.to & FLAG_MASK", abort);
		if (abort) {
			return false;
		}
		if (!from || !to) {
			continue;
		}
		const bool names_valid = connection.signal >= 0 && connection.signal < p_context.name_count &&
				connection.method >= 0 && connection.method < p_context.name_count;
		if (!names_valid) {
			continue;
		}
		Callable callable(to, names[connection.method]);
		Array binds;
		bool binds_valid = true;
		for (int32_t bind : connection.binds) {
			if (bind < 0 || bind >= p_context.value_count) {
				binds_valid = false;
				break;
			}
			binds.push_back(variants[bind]);
		}
		if (!binds_valid) {
			continue;
		}
		if (!binds.is_empty()) {
			callable = callable.bindv(binds);
		}
		if (connection.unbinds > 0) {
			callable = callable.unbind(connection.unbinds);
		}
		from->connect(names[connection.signal], callable,
				uint32_t(connection.flags) | Object::CONNECT_PERSIST | CONNECT_FROM_SCENE_INSTANCE);
	}
	return true;
}

Node *SceneState::_recover_node_path_index(Node *p_root, int p_path_index) const {
	if (p_path_index < 0 || p_path_index >= id_paths.size()) {
		return nullptr;
	}
	const Vector<int32_t> chain = id_paths[p_path_index];
	Vector<StringName> path_names;
	Ref<SceneState> holder;
	const SceneState *ss = this;
	for (int k = 0; k < chain.size(); k++) {
		int idx = ss->node_ids.find(chain[k]);
		// Each base level is visited once; a chain of bases that loops ends the search.
		for (int depth = 0; idx == -1; depth++) {
			if (ss->base_scene_idx < 0 || depth > 64) {
				return nullptr;
			}
			const Ref<PackedScene> base = ss->_scene_at(ss->base_scene_idx);
			if (base.is_null()) {
				return nullptr;
			}
			holder = base->get_state();
			ss = holder.ptr();
			idx = ss->node_ids.find(chain[k]);
		}
		ERR_FAIL_COND_V(idx >= ss->nodes.size(), nullptr);
		for (const StringName &name : ss->get_node_path(idx).get_names()) {
			path_names.push_back(name);
		}
		if (k == chain.size() - 1) {
			break;
		}
		const NodeRecord &nd = ss->nodes[idx];
		ERR_FAIL_COND_V(nd.instance < 0, nullptr);
		ERR_FAIL_COND_V(nd.instance & FLAG_INSTANCE_IS_PLACEHOLDER, nullptr);
		const Ref<PackedScene> sdata = ss->_scene_at(nd.instance & FLAG_MASK);
		ERR_FAIL_COND_V(sdata.is_null(), nullptr);
		holder = sdata->get_state();
		ss = holder.ptr();
	}
	return p_root->get_node_or_null(NodePath(path_names, false));
}

Node *SceneState::find_node_by_unique_id(Node *p_scene_root, Node *p_start, int32_t p_id) {
	if ((p_start == p_scene_root || p_start->get_owner() == p_scene_root) && p_start->get_scene_packing_id() == p_id) {
		return p_start;
	}
	const int count = p_start->get_child_count(true);
	for (int i = 0; i < count; i++) {
		if (Node *found = find_node_by_unique_id(p_scene_root, p_start->get_child(i, true), p_id)) {
			return found;
		}
	}
	return nullptr;
}

Array SceneState::sanitize_pinned_properties(Node *p_node) {
	Array pinned = p_node->get_meta(pinned_properties_meta_name(), Array());
	if (pinned.is_empty()) {
		return Array();
	}
	List<PropertyInfo> properties;
	p_node->get_property_list(&properties);
	HashMap<StringName, bool> storable;
	for (const PropertyInfo &property : properties) {
		if (property.usage & PROPERTY_USAGE_STORAGE) {
			storable.insert(property.name, true);
		}
	}
	int position = 0;
	while (position < pinned.size()) {
		if (storable.has(StringName(pinned[position]))) {
			position++;
		} else {
			pinned.remove_at(position);
		}
	}
	if (pinned.is_empty()) {
		p_node->remove_meta(pinned_properties_meta_name());
	}
	return pinned;
}
