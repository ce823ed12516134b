// Node duplication, replacement and reparenting: copying a branch with its scripts, properties,
// groups and persistent connections, and moving nodes while keeping their owners.
#include "scene/main/node.h"

#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/variant/variant_format.h"
#include "scene/main/instance_placeholder.h"

namespace {

// Re-points a node inside the duplicated branch at its copy; anything else is kept.
Variant node_duplicate_repoint(const Variant &p_value, const Node *p_root, const Node *p_original, Node *p_copy) {
	Node *target = Object::cast_to<Node>(static_cast<Object *>(p_value));
	if (!target || (target != p_root && !p_root->is_ancestor_of(target))) {
		return p_value;
	}
	return p_copy->get_node_or_null(p_original->get_path_to(target));
}

// Scenes are instantiated through their registered method, so this file needs no scene format.
Node *node_duplicate_instantiate(const String &p_path) {
	const Ref<Resource> scene = ResourceLoader::load(p_path, String(), ResourceFormatLoader::CACHE_MODE_REUSE);
	if (scene.is_null() || !scene->is_class("PackedScene")) {
		return nullptr;
	}
	static const StringName instantiate("instantiate");
	const Variant edit_state = 0;
	const Variant *args[] = { &edit_state };
	Callable::CallError error;
	const Variant node = scene->callp(instantiate, args, 1, error);
	return Object::cast_to<Node>(static_cast<Object *>(node));
}

} // namespace

void Node::get_group_infos(List<GroupInfo> *r_groups) const {
	for (const KeyValue<StringName, GroupData> &entry : data.grouped) {
		r_groups->push_back(GroupInfo{ entry.key, entry.value.persistent });
	}
}

Node *Node::duplicate(int p_flags) const {
	Node *copy = _duplicate(p_flags);
	ERR_FAIL_NULL_V_MSG(copy, nullptr, "Failed to duplicate node.");
	if (p_flags & DUPLICATE_SCRIPTS) {
		_duplicate_scripts(this, copy);
	}
	_duplicate_properties(this, this, copy, p_flags);
	if (p_flags & DUPLICATE_SIGNALS) {
		_copy_persistent_connections(copy);
	}
	return copy;
}

Node *Node::_duplicate(int p_flags) const {
	Node *node = nullptr;
	bool instantiated = false;
	if (const InstancePlaceholder *placeholder = Object::cast_to<InstancePlaceholder>(this)) {
		InstancePlaceholder *copy = memnew<InstancePlaceholder>();
		copy->set_instance_path(placeholder->get_instance_path());
		node = copy;
	} else if ((p_flags & DUPLICATE_USE_INSTANTIATION) && !data.scene_file_path.is_empty()) {
		node = node_duplicate_instantiate(data.scene_file_path);
		ERR_FAIL_NULL_V(node, nullptr);
		node->data.use_placeholder = data.use_placeholder;
		instantiated = true;
	} else {
		Object *obj = ClassDB::instantiate(get_class_name());
		ERR_FAIL_NULL_V(obj, nullptr);
		node = Object::cast_to<Node>(obj);
		if (!node) {
			memdelete(obj);
			ERR_FAIL_NULL_V(node, nullptr);
		}
	}
	if (!data.scene_file_path.is_empty()) {
		node->data.scene_file_path = data.scene_file_path;
		node->data.editable_instance = data.editable_instance;
	}
	if (data.name != StringName()) {
		node->set_name(data.name);
	}
	if (p_flags & DUPLICATE_GROUPS) {
		for (const KeyValue<StringName, GroupData> &entry : data.grouped) {
			node->add_to_group(entry.key, entry.value.persistent);
		}
	}
	const int count = get_child_count();
	for (int i = 0; i < count; i++) {
		const Node *child = get_child(i);
		// The instantiation made the scene's own children already.
		if (instantiated && child->data.owner == this) {
			continue;
		}
		Node *child_copy = child->_duplicate(p_flags);
		if (!child_copy) {
			memdelete(node);
			return nullptr;
		}
		node->add_child(child_copy);
		if (i < node->get_child_count() - 1) {
			node->move_child(child_copy, i);
		}
	}
	return node;
}

void Node::_duplicate_scripts(const Node *p_original, Node *p_copy) const {
	static const StringName script("script");
	bool valid = false;
	const Variant value = p_original->get(script, &valid);
	if (valid) {
		p_copy->set(script, value);
	}
	const int count = p_original->get_child_count();
	for (int i = 0; i < count; i++) {
		Node *child_copy = i < p_copy->get_child_count() ? p_copy->get_child(i) : nullptr;
		ERR_FAIL_NULL_MSG(child_copy, "Child node disappeared while duplicating.");
		_duplicate_scripts(p_original->get_child(i), child_copy);
	}
}

void Node::_duplicate_properties(const Node *p_root, const Node *p_original, Node *p_copy, int p_flags) const {
	static const StringName script("script");
	List<PropertyInfo> properties;
	p_original->get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		if (!(p_flags & DUPLICATE_INTERNAL_STATE) && !(property.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		if (property.name == script) {
			continue;
		}
		Variant value = p_original->get(property.name);
		if (value.get_type() != Variant::OBJECT) {
			value = value.duplicate(true);
		}
		// Resource duplication for always-duplicated properties waits for Resource::duplicate.
		if (property.usage & PROPERTY_USAGE_ALWAYS_DUPLICATE) {
			continue;
		}
		if (value.get_type() == Variant::OBJECT) {
			value = node_duplicate_repoint(value, p_root, p_original, p_copy);
		} else if (value.get_type() == Variant::ARRAY) {
			Array array = value;
			if (array.is_typed() && array.get_typed_builtin() == Variant::OBJECT) {
				for (int64_t i = 0; i < array.size(); i++) {
					array[i] = node_duplicate_repoint(array[i], p_root, p_original, p_copy);
				}
			}
		}
		p_copy->set(property.name, value);
	}
	const int count = p_original->get_child_count();
	for (int i = 0; i < count; i++) {
		Node *child_copy = i < p_copy->get_child_count() ? p_copy->get_child(i) : nullptr;
		ERR_FAIL_NULL_MSG(child_copy, "Child node disappeared while duplicating.");
		_duplicate_properties(p_root, p_original->get_child(i), child_copy, p_flags);
	}
}

void Node::_copy_persistent_connections(Node *p_copy) const {
	List<const Node *> work;
	work.push_back(this);
	while (!work.is_empty()) {
		const Node *node = work.front()->get();
		work.pop_front();
		List<Connection> connections;
		node->get_all_signal_connections(&connections);
		for (const Connection &connection : connections) {
			if (!(connection.flags & CONNECT_PERSIST)) {
				continue;
			}
			Node *node_copy = p_copy->get_node(get_path_to(const_cast<Node *>(node)));
			Node *target = Object::cast_to<Node>(connection.callable.get_object());
			if (!target) {
				continue;
			}
			const NodePath target_path = get_path_to(target);
			if (target_path.is_empty()) {
				continue;
			}
			Node *new_target = p_copy->has_node(target_path) ? p_copy->get_node(target_path) : target;
			const StringName method = connection.callable.get_method();
			if (!node_copy || !new_target || method == StringName()) {
				continue;
			}
			Callable callable(new_target, method);
			const StringName signal = connection.signal.get_name();
			if (node_copy->is_connected(signal, callable)) {
				continue;
			}
			if (connection.callable.get_unbound_arguments_count() > 0) {
				callable = callable.unbind(connection.callable.get_unbound_arguments_count());
			}
			if (connection.callable.get_bound_arguments_count() > 0) {
				callable = callable.bindv(connection.callable.get_bound_arguments());
			}
			node_copy->connect(signal, callable, connection.flags);
		}
		for (const KeyValue<StringName, Node *> &entry : node->data.children) {
			work.push_back(entry.value);
		}
	}
}

void Node::collect_owned_by(Node *p_owner, Node *p_node, List<Node *> *r_owned) {
	if (p_node->data.owner == p_owner) {
		r_owned->push_back(p_node);
	}
	for (KeyValue<StringName, Node *> &entry : p_node->data.children) {
		collect_owned_by(p_owner, entry.value, r_owned);
	}
}

void Node::_replace_connections_target(Node *p_new_target) {
	List<Connection> incoming;
	get_signals_connected_to_this(&incoming);
	for (const Connection &connection : incoming) {
		if (!(connection.flags & CONNECT_PERSIST)) {
			continue;
		}
		Object *emitter = connection.signal.get_object();
		const StringName method = connection.callable.get_method();
		const StringName signal = connection.signal.get_name();
		emitter->disconnect(signal, Callable(this, method));
		const bool valid = p_new_target->has_method(method) || p_new_target->get_script().get_type() == Variant::NIL;
		ERR_CONTINUE_MSG(!valid, vformat("Attempt to connect signal '%s.%s' to nonexistent method '%s.%s'.",
										 emitter->get_class_name(), signal, get_class_name(), method));
		emitter->connect(signal, Callable(p_new_target, method), connection.flags);
	}
}

void Node::replace_by(Node *p_node, bool p_keep_groups) {
	ERR_FAIL_NULL_MSG(p_node, "Required object \"rp_node\" is null.");
	ERR_FAIL_COND(p_node->data.parent);
	List<Node *> owned = data.owned;
	Node *new_owner = data.owner == this ? p_node : data.owner;
	if (p_keep_groups) {
		for (const KeyValue<StringName, GroupData> &entry : data.grouped) {
			p_node->add_to_group(entry.key, entry.value.persistent);
		}
	}
	_replace_connections_target(p_node);
	List<Node *> owned_by_owner;
	if (data.owner) {
		for (KeyValue<StringName, Node *> &entry : data.children) {
			collect_owned_by(data.owner, entry.value, &owned_by_owner);
		}
		_clean_up_owner();
	}
	Node *parent = data.parent;
	const int index = get_index();
	if (parent) {
		parent->remove_child(this);
		parent->add_child(p_node);
		parent->move_child(p_node, index);
	}
	static const StringName replacing_by("replacing_by");
	emit_signal(replacing_by, p_node);
	while (get_child_count() > 0) {
		Node *child = get_child(0);
		remove_child(child);
		Node *child_owner = child->data.owner;
		if (child_owner) {
			child->_clean_up_owner();
		}
		p_node->add_child(child);
		child->set_owner(child_owner == this ? p_node : child_owner);
	}
	p_node->set_owner(new_owner);
	for (Node *node : owned) {
		if (node->data.owner != p_node) {
			node->set_owner(p_node);
		}
	}
	for (Node *node : owned_by_owner) {
		if (node->data.owner != new_owner) {
			node->set_owner(new_owner);
		}
	}
	p_node->set_scene_file_path(data.scene_file_path);
}

void Node::reparent(Node *p_parent, bool) {
	ERR_FAIL_NULL_MSG(p_parent, "Required object \"rp_parent\" is null.");
	ERR_FAIL_NULL_MSG(data.parent, "Node needs a parent to be reparented.");
	ERR_FAIL_COND_MSG(p_parent == this, vformat("Can't reparent '%s' to itself.", p_parent->get_name()));
	if (p_parent == data.parent) {
		return;
	}
	Node *owner = data.owner;
	const bool keep_owner = owner && (owner == p_parent || owner->is_ancestor_of(p_parent));
	List<Node *> to_own;
	if (keep_owner) {
		to_own.push_back(this);
		LocalVector<Node *> stack;
		stack.push_back(this);
		while (!stack.is_empty()) {
			Node *node = stack[stack.size() - 1];
			stack.resize(stack.size() - 1);
			for (Node *const *it = node->external_children_span_begin(), *const *end = node->external_children_span_end();
					it != end; ++it) {
				stack.push_back(*it);
				if ((*it)->data.owner == owner) {
					to_own.push_back(*it);
				}
			}
		}
	}
	data.parent->remove_child(this);
	p_parent->add_child(this);
	for (Node *node : to_own) {
		node->set_owner(owner);
	}
}

Node *Node::get_node_and_resource(const NodePath &p_path, Ref<RefCounted> &r_resource,
		Vector<StringName> &r_leftover, bool p_last_is_property) const {
	r_resource = Ref<RefCounted>();
	r_leftover.clear();
	Node *node = get_node_or_null(p_path);
	if (!node) {
		return nullptr;
	}
	const int subnames = p_path.get_subname_count();
	int walked = 0;
	const int limit = subnames - (p_last_is_property ? 1 : 0);
	for (; walked < limit; walked++) {
		bool valid = false;
		const Object *source = r_resource.is_valid() ? static_cast<const Object *>(r_resource.ptr()) : node;
		const Variant value = source->get(p_path.get_subname(walked), &valid);
		if (!valid) {
			r_resource = Ref<RefCounted>();
			return nullptr;
		}
		Resource *resource = Object::cast_to<Resource>(static_cast<Object *>(value));
		if (!resource) {
			break;
		}
		r_resource = Ref<RefCounted>(resource);
	}
	for (int i = walked; i < subnames; i++) {
		r_leftover.push_back(p_path.get_subname(i));
	}
	return node;
}

bool Node::has_node_and_resource(const NodePath &p_path) const {
	if (!has_node(p_path)) {
		return false;
	}
	Ref<RefCounted> resource;
	Vector<StringName> leftover;
	return get_node_and_resource(p_path, resource, leftover, false) != nullptr;
}

Array Node::_get_node_and_resource_bind(const NodePath &p_path) {
	Ref<RefCounted> resource;
	Vector<StringName> leftover;
	Node *node = get_node_and_resource(p_path, resource, leftover, false);
	Array result;
	result.push_back(node);
	result.push_back(resource);
	result.push_back(NodePath(Vector<StringName>(), leftover, false));
	return result;
}
