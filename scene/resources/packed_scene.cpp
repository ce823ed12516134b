// SceneState tables, their record-by-record queries and building operations, and the PackedScene resource.
#include "scene/resources/packed_scene.h"

#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/variant/packed_arrays.h"
#include "scene/main/node.h"

namespace {

// Stored indices come from files: every table read goes through these, so a bad index reads nothing.
template <typename T>
const T *packed_scene_entry(const Vector<T> &p_table, int64_t p_index) {
	if (p_index < 0 || p_index >= p_table.size()) {
		return nullptr;
	}
	return &p_table[p_index];
}

template <typename T>
T packed_scene_value_or(const Vector<T> &p_table, int64_t p_index, const T &p_default = T()) {
	const T *entry = packed_scene_entry(p_table, p_index);
	return entry ? *entry : p_default;
}

} // namespace

void SceneState::clear() {
	names.clear();
	variants.clear();
	nodes.clear();
	connections.clear();
	node_path_cache.clear();
	node_paths.clear();
	editable_instances.clear();
	node_ids.clear();
	id_paths.clear();
	base_scene_idx = -1;
}

Ref<PackedScene> SceneState::_scene_at(int32_t p_value_index) const {
	const Variant *value = packed_scene_entry(variants, p_value_index);
	if (!value) {
		return Ref<PackedScene>();
	}
	return Ref<PackedScene>(Object::cast_to<PackedScene>(static_cast<Object *>(*value)));
}

Ref<SceneState> SceneState::get_base_scene_state() const {
	if (base_scene_idx < 0) {
		return Ref<SceneState>();
	}
	const Ref<PackedScene> scene = _scene_at(base_scene_idx);
	return scene.is_valid() ? scene->get_state() : Ref<SceneState>();
}

StringName SceneState::get_node_type(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, nodes.size(), StringName());
	if (nodes[p_idx].type == TYPE_INSTANTIATED) {
		return StringName();
	}
	return packed_scene_value_or(names, nodes[p_idx].type);
}

StringName SceneState::get_node_name(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, nodes.size(), StringName());
	return packed_scene_value_or(names, nodes[p_idx].name);
}

int SceneState::get_node_index(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, nodes.size(), -1);
	return nodes[p_idx].index;
}

bool SceneState::is_node_instance_placeholder(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, nodes.size(), false);
	const int32_t instance = nodes[p_idx].instance;
	return instance >= 0 && (instance & FLAG_INSTANCE_IS_PLACEHOLDER);
}

Ref<PackedScene> SceneState::get_node_instance(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, nodes.size(), Ref<PackedScene>());
	const NodeRecord &record = nodes[p_idx];
	if (record.instance >= 0) {
		if (record.instance & FLAG_INSTANCE_IS_PLACEHOLDER) {
			return Ref<PackedScene>();
		}
		return _scene_at(record.instance & FLAG_MASK);
	}
	if (_is_no_parent(record.parent) && base_scene_idx >= 0) {
		return _scene_at(base_scene_idx);
	}
	return Ref<PackedScene>();
}

String SceneState::get_node_instance_placeholder(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, nodes.size(), String());
	const int32_t instance = nodes[p_idx].instance;
	if (instance < 0 || !(instance & FLAG_INSTANCE_IS_PLACEHOLDER)) {
		return String();
	}
	return packed_scene_value_or(variants, instance & FLAG_MASK);
}

Vector<StringName> SceneState::get_node_groups(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, nodes.size(), Vector<StringName>());
	Vector<StringName> groups;
	for (int32_t group : nodes[p_idx].groups) {
		groups.push_back(packed_scene_value_or(names, group));
	}
	return groups;
}

PackedStringArray SceneState::_get_node_groups_bind(int p_idx) const {
	PackedStringArray groups;
	for (const StringName &group : get_node_groups(p_idx)) {
		groups.push_back(String(group));
	}
	return groups;
}

NodePath SceneState::get_node_path(int p_idx, bool p_for_parent) const {
	ERR_FAIL_INDEX_V(p_idx, nodes.size(), NodePath());
	if (_is_no_parent(nodes[p_idx].parent)) {
		return p_for_parent ? NodePath() : NodePath(".");
	}
	Vector<StringName> reversed;
	NodePath base_path;
	int n = p_idx;
	// A parent chain that loops or leaves the table is cut rather than followed.
	for (int steps = 0; steps <= nodes.size(); steps++) {
		const NodeRecord &record = nodes[n];
		if (_is_no_parent(record.parent)) {
			reversed.push_back(".");
			break;
		}
		if (n != p_idx || !p_for_parent) {
			reversed.push_back(packed_scene_value_or(names, record.name));
		}
		if (record.parent & FLAG_INDEX_IS_PATH) {
			base_path = packed_scene_value_or(node_paths, record.parent & FLAG_MASK);
			break;
		}
		n = record.parent & FLAG_MASK;
		if (n >= nodes.size()) {
			break;
		}
	}
	Vector<StringName> path_names = base_path.get_names();
	for (int i = reversed.size() - 1; i >= 0; i--) {
		path_names.push_back(reversed[i]);
	}
	if (path_names.is_empty()) {
		return NodePath(".");
	}
	return NodePath(path_names, false);
}

NodePath SceneState::get_node_owner_path(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, nodes.size(), NodePath());
	const int32_t owner = nodes[p_idx].owner;
	if (_is_no_parent(owner)) {
		return NodePath();
	}
	return _reference_path(owner);
}

int32_t SceneState::get_node_unique_id(int p_idx) const {
	return packed_scene_value_or(node_ids, p_idx, int32_t(0));
}

Vector<int32_t> SceneState::_id_path_of(int32_t p_reference) const {
	if (p_reference < 0 || p_reference == PARENT_NOT_STORED || !(p_reference & FLAG_INDEX_IS_PATH)) {
		return Vector<int32_t>();
	}
	return packed_scene_value_or(id_paths, p_reference & FLAG_MASK);
}

Vector<int32_t> SceneState::get_node_parent_id_path(int p_idx) const {
	const NodeRecord *record = packed_scene_entry(nodes, p_idx);
	return record ? _id_path_of(record->parent) : Vector<int32_t>();
}

Vector<int32_t> SceneState::get_node_owner_id_path(int p_idx) const {
	const NodeRecord *record = packed_scene_entry(nodes, p_idx);
	return record ? _id_path_of(record->owner) : Vector<int32_t>();
}

int SceneState::get_node_property_count(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, nodes.size(), -1);
	return nodes[p_idx].properties.size();
}

StringName SceneState::get_node_property_name(int p_idx, int p_prop) const {
	ERR_FAIL_INDEX_V(p_idx, nodes.size(), StringName());
	ERR_FAIL_INDEX_V(p_prop, nodes[p_idx].properties.size(), StringName());
	return packed_scene_value_or(names, nodes[p_idx].properties[p_prop].name & PROPERTY_NAME_MASK);
}

Variant SceneState::get_node_property_value(int p_idx, int p_prop) const {
	ERR_FAIL_INDEX_V(p_idx, nodes.size(), Variant());
	ERR_FAIL_INDEX_V(p_prop, nodes[p_idx].properties.size(), Variant());
	return packed_scene_value_or(variants, nodes[p_idx].properties[p_prop].value);
}

Vector<String> SceneState::get_node_deferred_nodepath_properties(int p_idx) const {
	Vector<String> ret;
	ERR_FAIL_COND_V(p_idx < 0, ret);
	if (p_idx < nodes.size()) {
		for (const PropertyRecord &property : nodes[p_idx].properties) {
			if (property.name & FLAG_PROPERTY_IS_NODE_PATH) {
				ret.push_back(packed_scene_value_or(names, property.name & PROPERTY_NAME_MASK));
			}
		}
		return ret;
	}
	const int32_t *remapped = base_scene_node_remap.getptr(p_idx);
	const Ref<SceneState> base = get_base_scene_state();
	if (!remapped || base.is_null()) {
		return ret;
	}
	return base->get_node_deferred_nodepath_properties(*remapped);
}

NodePath SceneState::_reference_path(int32_t p_reference) const {
	if (p_reference & FLAG_INDEX_IS_PATH) {
		return packed_scene_value_or(node_paths, p_reference & FLAG_MASK);
	}
	return (p_reference & FLAG_MASK) < nodes.size() ? get_node_path(p_reference & FLAG_MASK) : NodePath();
}

NodePath SceneState::get_connection_source(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, connections.size(), NodePath());
	return _reference_path(connections[p_idx].from);
}

NodePath SceneState::get_connection_target(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, connections.size(), NodePath());
	return _reference_path(connections[p_idx].to);
}

Vector<int32_t> SceneState::get_connection_source_id_path(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, connections.size(), Vector<int32_t>());
	return _id_path_of(connections[p_idx].from);
}

Vector<int32_t> SceneState::get_connection_target_id_path(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, connections.size(), Vector<int32_t>());
	return _id_path_of(connections[p_idx].to);
}

StringName SceneState::get_connection_signal(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, connections.size(), StringName());
	return packed_scene_value_or(names, connections[p_idx].signal);
}

StringName SceneState::get_connection_method(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, connections.size(), StringName());
	return packed_scene_value_or(names, connections[p_idx].method);
}

int SceneState::get_connection_flags(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, connections.size(), -1);
	return connections[p_idx].flags;
}

int SceneState::get_connection_unbinds(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, connections.size(), -1);
	return connections[p_idx].unbinds;
}

Array SceneState::get_connection_binds(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, connections.size(), Array());
	Array binds;
	for (int32_t bind : connections[p_idx].binds) {
		binds.push_back(packed_scene_value_or(variants, bind));
	}
	return binds;
}

int SceneState::add_name(const StringName &p_name) {
	names.push_back(p_name);
	return names.size() - 1;
}

int SceneState::add_value(const Variant &p_value) {
	variants.push_back(p_value);
	return variants.size() - 1;
}

int SceneState::add_node_path(const NodePath &p_path, const Vector<int32_t> &p_id_path) {
	node_paths.push_back(p_path);
	id_paths.push_back(p_id_path);
	return (node_paths.size() - 1) | FLAG_INDEX_IS_PATH;
}

int SceneState::add_node(int p_parent, int p_owner, int p_type, int p_name, int p_instance, int p_index,
		int32_t p_unique_id) {
	NodeRecord record;
	record.parent = p_parent;
	record.owner = p_owner;
	record.type = p_type;
	record.name = p_name;
	record.instance = p_instance;
	record.index = p_index;
	nodes.push_back(record);
	node_ids.push_back(p_unique_id);
	return nodes.size() - 1;
}

void SceneState::add_node_property(int p_node, int p_name, int p_value, bool p_deferred_node_path) {
	ERR_FAIL_INDEX(p_node, nodes.size());
	ERR_FAIL_INDEX(p_name, names.size());
	ERR_FAIL_INDEX(p_value, variants.size());
	PropertyRecord property;
	property.name = p_name | (p_deferred_node_path ? FLAG_PROPERTY_IS_NODE_PATH : 0);
	property.value = p_value;
	nodes.write[p_node].properties.push_back(property);
}

void SceneState::add_node_group(int p_node, int p_group) {
	ERR_FAIL_INDEX(p_node, nodes.size());
	ERR_FAIL_INDEX(p_group, names.size());
	nodes.write[p_node].groups.push_back(p_group);
}

void SceneState::set_base_scene(int p_idx) {
	ERR_FAIL_INDEX(p_idx, variants.size());
	base_scene_idx = p_idx;
}

void SceneState::add_connection(int p_from, int p_to, int p_signal, int p_method, int p_flags, int p_unbinds,
		const Vector<int32_t> &p_binds) {
	ERR_FAIL_INDEX(p_signal, names.size());
	ERR_FAIL_INDEX(p_method, names.size());
	for (int i = 0; i < p_binds.size(); i++) {
		ERR_FAIL_INDEX(p_binds[i], variants.size());
	}
	ConnectionRecord connection;
	connection.from = p_from;
	connection.to = p_to;
	connection.signal = p_signal;
	connection.method = p_method;
	connection.flags = p_flags;
	connection.unbinds = p_unbinds;
	connection.binds = p_binds;
	connections.push_back(connection);
}

void SceneState::_bind_methods() {
	ClassDB::bind_method(D_METHOD("get_path"), &SceneState::get_path);
	ClassDB::bind_method(D_METHOD("get_base_scene_state"), &SceneState::get_base_scene_state);
	ClassDB::bind_method(D_METHOD("get_node_count"), &SceneState::get_node_count);
	ClassDB::bind_method(D_METHOD("get_node_type", "idx"), &SceneState::get_node_type);
	ClassDB::bind_method(D_METHOD("get_node_name", "idx"), &SceneState::get_node_name);
	ClassDB::bind_method(D_METHOD("get_node_path", "idx", "for_parent"), &SceneState::get_node_path, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("get_node_owner_path", "idx"), &SceneState::get_node_owner_path);
	ClassDB::bind_method(D_METHOD("is_node_instance_placeholder", "idx"), &SceneState::is_node_instance_placeholder);
	ClassDB::bind_method(D_METHOD("get_node_instance_placeholder", "idx"),
			&SceneState::get_node_instance_placeholder);
	ClassDB::bind_method(D_METHOD("get_node_instance", "idx"), &SceneState::get_node_instance);
	ClassDB::bind_method(D_METHOD("get_node_groups", "idx"), &SceneState::_get_node_groups_bind);
	ClassDB::bind_method(D_METHOD("get_node_index", "idx"), &SceneState::get_node_index);
	ClassDB::bind_method(D_METHOD("get_node_property_count", "idx"), &SceneState::get_node_property_count);
	ClassDB::bind_method(D_METHOD("get_node_property_name", "idx", "prop_idx"), &SceneState::get_node_property_name);
	ClassDB::bind_method(D_METHOD("get_node_property_value", "idx", "prop_idx"),
			&SceneState::get_node_property_value);
	ClassDB::bind_method(D_METHOD("get_connection_count"), &SceneState::get_connection_count);
	ClassDB::bind_method(D_METHOD("get_connection_source", "idx"), &SceneState::get_connection_source);
	ClassDB::bind_method(D_METHOD("get_connection_signal", "idx"), &SceneState::get_connection_signal);
	ClassDB::bind_method(D_METHOD("get_connection_target", "idx"), &SceneState::get_connection_target);
	ClassDB::bind_method(D_METHOD("get_connection_method", "idx"), &SceneState::get_connection_method);
	ClassDB::bind_method(D_METHOD("get_connection_flags", "idx"), &SceneState::get_connection_flags);
	ClassDB::bind_method(D_METHOD("get_connection_binds", "idx"), &SceneState::get_connection_binds);
	ClassDB::bind_method(D_METHOD("get_connection_unbinds", "idx"), &SceneState::get_connection_unbinds);

	BIND_ENUM_CONSTANT(GEN_EDIT_STATE_DISABLED);
	BIND_ENUM_CONSTANT(GEN_EDIT_STATE_INSTANCE);
	BIND_ENUM_CONSTANT(GEN_EDIT_STATE_MAIN);
	BIND_ENUM_CONSTANT(GEN_EDIT_STATE_MAIN_INHERITED);
}

PackedScene::PackedScene() {
	state.instantiate();
}

void PackedScene::_set_bundled_scene(const Dictionary &p_dictionary) {
	state->set_bundled_scene(p_dictionary);
}

Dictionary PackedScene::_get_bundled_scene() const {
	return state->get_bundled_scene();
}

Error PackedScene::pack(Node *p_scene) {
	return state->pack(p_scene);
}

Node *PackedScene::instantiate(GenEditState p_edit_state) const {
	ERR_FAIL_COND_V_MSG(p_edit_state != GEN_EDIT_STATE_DISABLED, nullptr,
			"Edit state is only for editors, does not work without tools compiled.");
	Node *root = state->instantiate(SceneState::GEN_EDIT_STATE_DISABLED);
	if (!root) {
		return nullptr;
	}
	const String own_path = get_path();
	if (!own_path.is_empty() && own_path.find("::") == -1 && !own_path.begins_with("local://")) {
		root->set_scene_file_path(own_path);
	}
	root->notification(Node::NOTIFICATION_SCENE_INSTANTIATED);
	return root;
}

bool PackedScene::can_instantiate() const {
	return state->get_node_count() > 0;
}

void PackedScene::recreate_state() {
	state.instantiate();
	state->set_path(get_path());
}

void PackedScene::reset_state() {
	state->clear();
}

void PackedScene::reload_from_file() {
	const String own_path = get_path();
	if (!own_path.is_resource_file()) {
		return;
	}
	const Ref<Resource> loaded_resource = ResourceLoader::load(ResourceLoader::path_remap(own_path),
			get_class_name(), ResourceFormatLoader::CACHE_MODE_IGNORE);
	const Ref<PackedScene> loaded(Object::cast_to<PackedScene>(loaded_resource.ptr()));
	if (loaded.is_null()) {
		return;
	}
	const Ref<SceneState> loaded_state = loaded->get_state();
	loaded->recreate_state();
	copy_from(loaded);
	state->copy_from(loaded_state);
}

void PackedScene::set_path(const String &p_path, bool p_take_over) {
	state->set_path(p_path);
	Resource::set_path(p_path, p_take_over);
}

void PackedScene::set_path_cache(const String &p_path) {
	state->set_path(p_path);
	Resource::set_path_cache(p_path);
}

void PackedScene::_bind_methods() {
	ClassDB::bind_method(D_METHOD("pack", "path"), &PackedScene::pack);
	ClassDB::bind_method(D_METHOD("instantiate", "edit_state"), &PackedScene::instantiate,
			DEFVAL(GEN_EDIT_STATE_DISABLED));
	ClassDB::bind_method(D_METHOD("can_instantiate"), &PackedScene::can_instantiate);
	ClassDB::bind_method(D_METHOD("_set_bundled_scene", "scene"), &PackedScene::_set_bundled_scene);
	ClassDB::bind_method(D_METHOD("_get_bundled_scene"), &PackedScene::_get_bundled_scene);
	ClassDB::bind_method(D_METHOD("get_state"), &PackedScene::get_state);

	ADD_PROPERTY(PropertyInfo(Variant::DICTIONARY, "_bundled", PROPERTY_HINT_NONE, "",
						 PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL),
			"_set_bundled_scene", "_get_bundled_scene");

	BIND_ENUM_CONSTANT(GEN_EDIT_STATE_DISABLED);
	BIND_ENUM_CONSTANT(GEN_EDIT_STATE_INSTANCE);
	BIND_ENUM_CONSTANT(GEN_EDIT_STATE_MAIN);
	BIND_ENUM_CONSTANT(GEN_EDIT_STATE_MAIN_INHERITED);
}
