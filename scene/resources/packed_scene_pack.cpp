// SceneState packing: a live node tree stored back as tables, differences from defaults only.
#include "scene/resources/packed_scene.h"

#include "core/io/resource_loader.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/object/property_info.h"
#include "core/variant/callable_bind.h"
#include "scene/main/missing_node.h"
#include "scene/main/node.h"
#include "scene/property_utils.h"

struct SceneState::PackContext {
	NameMap name_map;
	ValueMap value_map;
	NodeMap node_map;
	NodeMap path_map;
	HashMap<int32_t, bool> used_ids;

	int32_t name_index(const StringName &p_name) {
		if (const int32_t *index = name_map.getptr(p_name)) {
			return *index;
		}
		const int32_t index = name_map.size();
		name_map.insert(p_name, index);
		return index;
	}
	int32_t value_index(const Variant &p_value) {
		if (const int32_t *index = value_map.getptr(p_value)) {
			return *index;
		}
		const int32_t index = value_map.size();
		value_map.insert(p_value, index);
		return index;
	}
	int32_t path_index(Node *p_node) {
		if (const int32_t *index = path_map.getptr(p_node)) {
			return *index;
		}
		const int32_t index = path_map.size();
		path_map.insert(p_node, index);
		return index;
	}
};

namespace {

struct PackedElementHint {
	int type = 0;
	int hint = 0;
};

// "24/34:Node" gives type 24 and hint 34; "24:Node" type 24 and hint 0.
PackedElementHint pack_element_hint(const String &p_part) {
	PackedElementHint element;
	const int slash = p_part.find("/");
	if (slash == -1) {
		element.type = p_part.to_int();
		return element;
	}
	element.type = p_part.substr(0, slash).to_int();
	element.hint = p_part.substr(slash + 1).to_int();
	return element;
}

bool pack_is_node_element(const PackedElementHint &p_element) {
	return p_element.type == Variant::OBJECT && p_element.hint == PROPERTY_HINT_NODE_TYPE;
}

Variant pack_node_as_path(Node *p_node, const Variant &p_value) {
	if (Node *target = Object::cast_to<Node>(static_cast<Object *>(p_value))) {
		return p_node->get_path_to(target);
	}
	return p_value;
}

// The id chain of a node: the unique ids from the root's own node down to the node itself.
Vector<int32_t> pack_id_chain(Node *p_root, Node *p_node) {
	Vector<int32_t> reversed;
	Node *walk = p_node;
	while (walk && walk->get_scene_packing_id() != 0) {
		reversed.push_back(walk->get_scene_packing_id());
		walk = walk->get_owner();
		if (walk == p_root) {
			Vector<int32_t> chain;
			for (int i = reversed.size() - 1; i >= 0; i--) {
				chain.push_back(reversed[i]);
			}
			return chain;
		}
	}
	return Vector<int32_t>();
}

// The nearest node that holds both nodes in its subtree (itself included), or null across trees.
Node *pack_common_ancestor(Node *p_a, Node *p_b) {
	HashMap<Node *, bool> ancestors;
	for (Node *walk = p_a; walk; walk = walk->get_parent()) {
		ancestors.insert(walk, true);
	}
	for (Node *walk = p_b; walk; walk = walk->get_parent()) {
		if (ancestors.has(walk)) {
			return walk;
		}
	}
	return nullptr;
}

} // namespace

Error SceneState::pack(Node *p_scene) {
	ERR_FAIL_NULL_V(p_scene, ERR_INVALID_PARAMETER);
	clear();
	PackContext context;
	const Error err = _pack_node(p_scene, p_scene, -1, context);
	if (err != OK) {
		clear();
		ERR_FAIL_V(err);
	}
	_parse_connections(p_scene, p_scene, context);
	names.resize(context.name_map.size());
	for (const KeyValue<StringName, int32_t> &entry : context.name_map) {
		names.write[entry.value] = entry.key;
	}
	variants.resize(context.value_map.size());
	for (const KeyValue<Variant, int32_t> &entry : context.value_map) {
		variants.write[entry.value] = entry.key;
	}
	node_paths.resize(context.path_map.size());
	id_paths.resize(context.path_map.size());
	for (const KeyValue<Node *, int32_t> &entry : context.path_map) {
		node_paths.write[entry.value] = p_scene->get_path_to(entry.key);
		id_paths.write[entry.value] = pack_id_chain(p_scene, entry.key);
	}
	return OK;
}

bool SceneState::_pack_property(PackContext &p_context, Node *p_node, const PropertyInfo &p_property,
		const Dictionary &p_missing, const Array &p_pinned, const void *p_states, PropertyRecord &r_record) {
	static const StringName missing_resources_property("metadata/_missing_resources");
	const Vector<SceneStateEntry> &states = *static_cast<const Vector<SceneStateEntry> *>(p_states);
	if (!(p_property.usage & PROPERTY_USAGE_STORAGE) && !p_missing.has(p_property.name)) {
		return false;
	}
	if (StringName(p_property.name) == missing_resources_property) {
		return false;
	}
	if (!states.is_empty() && (p_property.usage & PROPERTY_USAGE_NO_INSTANCE_STATE)) {
		return false;
	}
	const StringName name = p_property.name;
	Variant value = p_node->get(name);
	bool node_path_mark = false;
	if (p_property.type == Variant::OBJECT && p_property.hint == PROPERTY_HINT_NODE_TYPE) {
		if (value.get_type() == Variant::OBJECT) {
			node_path_mark = true;
			value = pack_node_as_path(p_node, value);
		}
		if (value.get_type() != Variant::NODE_PATH) {
			return false;
		}
	} else if (p_property.type == Variant::OBJECT && p_missing.has(p_property.name)) {
		if (!Object::cast_to<Resource>(static_cast<Object *>(value))) {
			value = p_missing[p_property.name];
		}
	} else if (p_property.type == Variant::ARRAY && p_property.hint == PROPERTY_HINT_TYPE_STRING &&
			p_property.hint_string.find(":") != -1) {
		const PackedElementHint element = pack_element_hint(p_property.hint_string.get_slice(":", 0));
		if (pack_is_node_element(element)) {
			node_path_mark = true;
			const Array old_array = value;
			Array converted;
			for (int i = 0; i < old_array.size(); i++) {
				converted.push_back(pack_node_as_path(p_node, old_array[i]));
			}
			value = converted;
		}
	} else if (p_property.type == Variant::DICTIONARY && p_property.hint == PROPERTY_HINT_TYPE_STRING &&
			p_property.hint_string.find(";") != -1) {
		const String &hint_text = p_property.hint_string;
		const PackedElementHint key = pack_element_hint(hint_text.get_slice(":", 0));
		const String value_part = hint_text.substr(hint_text.find(";") + 1).get_slice(":", 0);
		const PackedElementHint element = pack_element_hint(value_part);
		const bool keys_converted = pack_is_node_element(key);
		const bool values_converted = pack_is_node_element(element);
		if (keys_converted || values_converted) {
			node_path_mark = true;
			const Dictionary old_dictionary = value;
			Dictionary converted;
			const Array keys = old_dictionary.keys();
			for (int i = 0; i < keys.size(); i++) {
				const Variant entry_value = old_dictionary[keys[i]];
				converted[keys_converted ? pack_node_as_path(p_node, keys[i]) : keys[i]] =
						values_converted ? pack_node_as_path(p_node, entry_value) : entry_value;
			}
			value = converted;
		}
	}
	if (!p_pinned.has(String(name)) && !p_pinned.has(name)) {
		bool valid = false;
		const Variant default_value = PropertyUtils::get_property_default_value(p_node, name, &valid, &states);
		if (valid && !PropertyUtils::is_property_value_different(p_node, value, default_value)) {
			bool keep = false;
			if (value.get_type() == Variant::ARRAY) {
				keep = has_local_resource(value);
			} else if (value.get_type() == Variant::DICTIONARY) {
				const Dictionary dictionary = value;
				keep = has_local_resource(dictionary.values()) || has_local_resource(dictionary.keys());
			}
			if (!keep) {
				return false;
			}
		}
	}
	r_record.name = p_context.name_index(name) | (node_path_mark ? FLAG_PROPERTY_IS_NODE_PATH : 0);
	r_record.value = p_context.value_index(value);
	return true;
}

Error SceneState::_pack_node(Node *p_owner, Node *p_node, int32_t p_parent_index, PackContext &p_context) {
	Node *node_owner = p_node->get_owner();
	if (p_node != p_owner && node_owner != p_owner && !(node_owner && p_owner->is_editable_instance(node_owner))) {
		return OK;
	}
	bool in_editable_instance = false;
	if (p_node != p_owner && !p_node->get_scene_file_path().is_empty() && p_owner->is_editable_instance(p_node)) {
		editable_instances.push_back(p_owner->get_path_to(p_node));
		in_editable_instance = true;
	} else {
		in_editable_instance = node_owner && p_owner->is_ancestor_of(node_owner) &&
				p_owner->is_editable_instance(node_owner);
	}
	NodeRecord record;
	record.name = p_context.name_index(p_node->get_name());
	record.instance = -1;
	record.parent = 0;
	record.owner = 0;
	record.type = 0;
	record.index = -1;
	if (p_node != p_owner) {
		Node *parent = p_node->get_parent();
		const bool own_structure = node_owner == p_owner && (parent == p_owner || (parent && parent->get_owner() == p_owner));
		if (!own_structure) {
			record.index = p_node->get_index(true);
		}
	}
	bool instantiated_by_owner = true;
	const Vector<SceneStateEntry> states = PropertyUtils::build_states_stack(p_node, p_owner, &instantiated_by_owner);
	if (!p_node->get_scene_file_path().is_empty() && node_owner == p_owner && instantiated_by_owner) {
		if (p_node->get_scene_instance_load_placeholder()) {
			record.instance = p_context.value_index(p_node->get_scene_file_path()) | FLAG_INSTANCE_IS_PLACEHOLDER;
		} else {
			const Ref<Resource> loaded = ResourceLoader::load(p_node->get_scene_file_path(), String(),
					ResourceFormatLoader::CACHE_MODE_REUSE);
			const Ref<PackedScene> instance(Object::cast_to<PackedScene>(loaded.ptr()));
			if (instance.is_null()) {
				return ERR_CANT_OPEN;
			}
			record.instance = p_context.value_index(instance);
		}
	}
	static const StringName missing_resources_meta("_missing_resources");
	const Dictionary missing = p_node->get_meta(missing_resources_meta, Dictionary());
	const Array pinned = sanitize_pinned_properties(p_node);
	List<PropertyInfo> properties;
	p_node->get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		PropertyRecord stored;
		if (_pack_property(p_context, p_node, property, missing, pinned, &states, stored)) {
			record.properties.push_back(stored);
		}
	}
	List<Node::GroupInfo> groups;
	p_node->get_group_infos(&groups);
	for (const Node::GroupInfo &group : groups) {
		if (!group.persistent) {
			continue;
		}
		bool inherited = false;
		for (const SceneStateEntry &entry : states) {
			if (entry.state->is_node_in_group(entry.node, group.name)) {
				inherited = true;
				break;
			}
		}
		if (!inherited) {
			record.groups.push_back(p_context.name_index(group.name));
		}
	}
	record.owner = p_node == p_owner ? -1 : (node_owner == p_owner ? 0 : -1);
	if (states.is_empty() && !in_editable_instance) {
		const MissingNode *missing_node = Object::cast_to<MissingNode>(p_node);
		record.type = p_context.name_index(missing_node ? StringName(missing_node->get_original_class())
														: p_node->get_class_name());
	} else {
		record.type = TYPE_INSTANTIATED;
	}
	const bool scene_owned = p_node == p_owner || (node_owner == p_owner && instantiated_by_owner);
	int32_t index = PARENT_NOT_STORED;
	if (scene_owned || !record.properties.is_empty() || !record.groups.is_empty()) {
		index = nodes.size();
		p_context.node_map.insert(p_node, index);
		if (p_parent_index == PARENT_NOT_STORED) {
			record.parent = FLAG_INDEX_IS_PATH | p_context.path_index(p_node->get_parent());
		} else {
			record.parent = p_parent_index;
		}
		int32_t id = p_node->get_scene_packing_id();
		if (scene_owned && (id == 0 || p_context.used_ids.has(id))) {
			do {
				id = int32_t(ResourceUID::get_singleton()->create_id() & 0x7FFFFFFF);
				if (id == 0) {
					id = 1;
				}
			} while (p_context.used_ids.has(id));
			p_node->set_scene_packing_id(id);
		}
		p_context.used_ids.insert(id, true);
		node_ids.push_back(id);
		nodes.push_back(record);
	}
	for (int i = 0; i < p_node->get_child_count(true); i++) {
		const Error err = _pack_node(p_owner, p_node->get_child(i, true), index, p_context);
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

int32_t SceneState::_node_reference_for(PackContext &p_context, Node *p_node) {
	if (const int32_t *index = p_context.node_map.getptr(p_node)) {
		return *index;
	}
	return FLAG_INDEX_IS_PATH | p_context.path_index(p_node);
}

Error SceneState::_parse_connections(Node *p_owner, Node *p_node, PackContext &p_context) {
	Node *node_owner = p_node->get_owner();
	if (p_node != p_owner && node_owner && node_owner != p_owner && !p_owner->is_editable_instance(node_owner)) {
		return OK;
	}
	List<MethodInfo> signals;
	p_node->get_signal_list(&signals);
	signals.sort_custom([](const MethodInfo &p_a, const MethodInfo &p_b) {
		return p_a.id != p_b.id ? p_a.id < p_b.id : p_a.name < p_b.name;
	});
	for (const MethodInfo &signal : signals) {
		List<Object::Connection> signal_connections;
		p_node->get_signal_connection_list(signal.name, &signal_connections);
		signal_connections.sort_custom([](const Object::Connection &p_a, const Object::Connection &p_b) {
			if (p_a.signal < p_b.signal) {
				return true;
			}
			if (p_b.signal < p_a.signal) {
				return false;
			}
			return p_a.callable < p_b.callable;
		});
		for (const Object::Connection &connection : signal_connections) {
			if (!(connection.flags & Object::CONNECT_PERSIST)) {
				continue;
			}
			Node *target = Object::cast_to<Node>(connection.callable.get_object());
			if (!target) {
				continue;
			}
			StringName method;
			Vector<Variant> binds;
			int unbinds = 0;
			if (!connection.callable.is_custom()) {
				method = connection.callable.get_method();
			} else if (const CallableCustom *custom = connection.callable.get_custom();
					dynamic_cast<const CallableCustomWrapper *>(custom)) {
				method = custom->get_method();
				custom->get_bound_arguments(binds);
				unbinds = custom->get_unbound_arguments_count();
			}
			Node *common_parent = pack_common_ancestor(target, p_node);
			ERR_CONTINUE(!common_parent);
			// Only instance and inherited states could already hold this connection, and no node of
			// this runtime carries one, so both tests of a base scene let every connection through.
			ConnectionRecord record;
			record.from = _node_reference_for(p_context, p_node);
			record.to = _node_reference_for(p_context, target);
			record.method = p_context.name_index(method);
			record.signal = p_context.name_index(connection.signal.get_name());
			record.flags = int32_t(connection.flags & ~CONNECT_FROM_SCENE_INSTANCE);
			record.unbinds = unbinds;
			for (const Variant &bind : binds) {
				record.binds.push_back(p_context.value_index(bind));
			}
			connections.push_back(record);
		}
	}
	for (int i = 0; i < p_node->get_child_count(true); i++) {
		_parse_connections(p_owner, p_node->get_child(i, true), p_context);
	}
	return OK;
}
