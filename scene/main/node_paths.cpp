// Node paths, lookup, tree order, ownership and unique names, and the printed tree.
#include "scene/main/node.h"

#include "core/object/script_instance.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"

#include <unordered_set>

namespace {

StringName node_paths_unique_key(const StringName &p_name) {
	return StringName("%" + String(p_name));
}

bool node_paths_is_unique_element(const StringName &p_name) {
	const String text = p_name;
	return !text.is_empty() && text[0] == '%';
}

void node_paths_reverse(Vector<StringName> &r_names) {
	const int64_t count = r_names.size();
	for (int64_t i = 0; i < count / 2; i++) {
		const StringName swap = r_names[i];
		r_names.write[i] = r_names[count - 1 - i];
		r_names.write[count - 1 - i] = swap;
	}
}

} // namespace

NodePath Node::get_path() const {
	ERR_FAIL_COND_V_MSG(!is_inside_tree(), NodePath(), "Cannot get path of node as it is not in a scene tree.");
	if (data.path_cache) {
		return *data.path_cache;
	}
	Vector<StringName> names;
	names.resize(data.depth);
	for (const Node *walk = this; walk; walk = walk->data.parent) {
		names.write[walk->data.depth - 1] = walk->data.name;
	}
	Node *self = const_cast<Node *>(this);
	self->data.path_cache = memnew<NodePath>(names, true);
	return *data.path_cache;
}

Node *Node::get_node_or_null(const NodePath &p_path) const {
	if (p_path.is_empty()) {
		return nullptr;
	}
	ERR_FAIL_COND_V_MSG(!is_inside_tree() && p_path.is_absolute(), nullptr,
			"Can't use get_node() with absolute paths from outside the active scene tree.");
	const Node *current = p_path.is_absolute() ? nullptr : this;
	const Node *root = nullptr;
	if (p_path.is_absolute()) {
		root = this;
		while (root->data.parent) {
			root = root->data.parent;
		}
	}
	static const StringName dot(".");
	static const StringName dot_dot("..");
	const int count = p_path.get_name_count();
	for (int i = 0; i < count; i++) {
		const StringName name = p_path.get_name(i);
		if (name == dot) {
			continue;
		}
		if (name == dot_dot) {
			if (!current || !current->data.parent) {
				return nullptr;
			}
			current = current->data.parent;
			continue;
		}
		if (!current) {
			if (name != root->data.name) {
				return nullptr;
			}
			current = root;
			continue;
		}
		if (node_paths_is_unique_element(name)) {
			Node *const *found = current->data.owned_unique_nodes.getptr(name);
			if (!found && current->data.owner) {
				found = current->data.owner->data.owned_unique_nodes.getptr(name);
			}
			if (!found) {
				return nullptr;
			}
			current = *found;
			continue;
		}
		Node *const *child = current->data.children.getptr(name);
		if (!child) {
			return nullptr;
		}
		current = *child;
	}
	return const_cast<Node *>(current);
}

Node *Node::get_node(const NodePath &p_path) const {
	Node *node = get_node_or_null(p_path);
	if (node) {
		return node;
	}
	const String description = describe_for_messages();
	if (p_path.is_absolute()) {
		ERR_FAIL_V_MSG(nullptr, vformat("Node not found: \"%s\" (absolute path attempted from \"%s\").",
				String(p_path), description));
	}
	ERR_FAIL_V_MSG(nullptr, vformat("Node not found: \"%s\" (relative to \"%s\").", String(p_path), description));
}

NodePath Node::get_path_to(Node *p_node, bool p_use_unique_path) const {
	ERR_FAIL_NULL_V_MSG(p_node, NodePath(), "Required object \"rp_node\" is null.");
	if (p_node == this) {
		return NodePath(".");
	}
	std::unordered_set<const Node *> ancestors;
	for (const Node *walk = this; walk; walk = walk->data.parent) {
		ancestors.insert(walk);
	}
	const Node *common = p_node;
	while (common && !ancestors.count(common)) {
		common = common->data.parent;
	}
	ERR_FAIL_NULL_V_MSG(common, NodePath(),
			vformat("No path can be resolved between the nodes %s and %s as they share no common ancestor.",
					describe_for_messages(true), p_node->describe_for_messages(true)));
	static const StringName dot_dot("..");
	Vector<StringName> names;
	const auto is_unique_here = [this](const Node *p_candidate) {
		return p_candidate->data.unique_name_in_owner && p_candidate->data.owner == data.owner;
	};
	if (!p_use_unique_path) {
		for (const Node *walk = p_node; walk != common; walk = walk->data.parent) {
			names.push_back(walk->data.name);
		}
		for (const Node *walk = this; walk != common; walk = walk->data.parent) {
			names.push_back(dot_dot);
		}
		node_paths_reverse(names);
		return NodePath(names, false);
	}
	bool met_unique = false;
	for (const Node *walk = p_node; walk != common; walk = walk->data.parent) {
		if (is_unique_here(walk)) {
			names.push_back(node_paths_unique_key(walk->data.name));
			met_unique = true;
			break;
		}
		names.push_back(walk->data.name);
	}
	if (met_unique) {
		node_paths_reverse(names);
		return NodePath(names, false);
	}
	int steps = 0;
	const Node *unique_above = nullptr;
	// The count restarts at each unique node met: the path then starts from that node's key.
	for (const Node *walk = this; walk != common; walk = walk->data.parent) {
		if (is_unique_here(walk)) {
			unique_above = walk;
			steps = 0;
		}
		steps++;
	}
	for (int i = 0; i < steps; i++) {
		names.push_back(dot_dot);
	}
	if (unique_above) {
		names.push_back(node_paths_unique_key(unique_above->data.name));
	}
	node_paths_reverse(names);
	return NodePath(names, false);
}

Node *Node::find_child(const String &p_pattern, bool p_recursive, bool p_owned) const {
	ERR_FAIL_COND_V(p_pattern.is_empty(), nullptr);
	for (Node *const *it = children_span_begin(), *const *end = children_span_end(); it != end; ++it) {
		Node *child = *it;
		if (p_owned && !child->data.owner) {
			continue;
		}
		if (String(child->data.name).match(p_pattern)) {
			return child;
		}
		if (!p_recursive) {
			continue;
		}
		if (Node *found = child->find_child(p_pattern, true, p_owned)) {
			return found;
		}
	}
	return nullptr;
}

static bool node_paths_matches_type(const Node *p_node, const String &p_type) {
	if (p_type.is_empty() || p_node->is_class(p_type)) {
		return true;
	}
	// Script classes are matched once the script registry offers global class paths.
	return false;
}

void Node::_find_children(const String &p_pattern, const String &p_type, bool p_recursive, bool p_owned,
		Vector<Node *> &r_found) const {
	for (Node *const *it = children_span_begin(), *const *end = children_span_end(); it != end; ++it) {
		Node *child = *it;
		if (p_owned && !child->data.owner) {
			continue;
		}
		const bool name_matches = p_pattern.is_empty() || String(child->data.name).match(p_pattern);
		if (name_matches && node_paths_matches_type(child, p_type)) {
			r_found.push_back(child);
		}
		if (p_recursive) {
			child->_find_children(p_pattern, p_type, true, p_owned, r_found);
		}
	}
}

Vector<Node *> Node::find_children(const String &p_pattern, const String &p_type, bool p_recursive,
		bool p_owned) const {
	Vector<Node *> found;
	ERR_FAIL_COND_V(p_pattern.is_empty() && p_type.is_empty(), found);
	_find_children(p_pattern, p_type, p_recursive, p_owned, found);
	return found;
}

Node *Node::find_parent(const String &p_pattern) const {
	for (Node *walk = data.parent; walk; walk = walk->data.parent) {
		if (String(walk->data.name).match(p_pattern)) {
			return walk;
		}
	}
	return nullptr;
}

bool Node::is_greater_than(Node *p_node) const {
	ERR_FAIL_NULL_V_MSG(p_node, false, "Required object \"rp_node\" is null.");
	ERR_FAIL_COND_V(!data.tree, false);
	ERR_FAIL_COND_V(p_node->data.tree != data.tree, false);
	ERR_FAIL_COND_V(p_node->data.depth < 0, false);
	ERR_FAIL_COND_V(data.depth < 0, false);
	update_children_cache();
	const Node *mine = this;
	const Node *theirs = p_node;
	const bool this_deeper = data.depth > p_node->data.depth;
	if (this_deeper) {
		while (mine->data.depth > theirs->data.depth) {
			mine = mine->data.parent;
		}
	} else {
		while (theirs->data.depth > mine->data.depth) {
			theirs = theirs->data.parent;
		}
	}
	if (mine == theirs) {
		return this_deeper;
	}
	while (mine->data.parent != theirs->data.parent) {
		mine = mine->data.parent;
		theirs = theirs->data.parent;
	}
	return mine->get_index(true) > theirs->get_index(true);
}

void Node::_clean_up_owner() {
	ERR_FAIL_NULL(data.owner);
	if (data.unique_name_in_owner) {
		_release_unique_name_in_owner();
	}
	data.owner->data.owned.erase(data.owned_entry);
	data.owner = nullptr;
	data.owned_entry = nullptr;
}

void Node::_set_owner_nocheck(Node *p_owner) {
	if (data.owner == p_owner) {
		return;
	}
	ERR_FAIL_COND(data.owner);
	data.owner = p_owner;
	data.owned_entry = p_owner->data.owned.push_back(this);
	on_owner_changed();
}

void Node::set_owner(Node *p_owner) {
	if (data.owner) {
		_clean_up_owner();
	}
	ERR_FAIL_COND(p_owner == this);
	if (!p_owner) {
		return;
	}
	bool is_ancestor = false;
	for (const Node *walk = data.parent; walk; walk = walk->data.parent) {
		if (walk == p_owner) {
			is_ancestor = true;
			break;
		}
	}
	ERR_FAIL_COND_MSG(!is_ancestor, "Invalid owner. Owner must be an ancestor in the tree.");
	_set_owner_nocheck(p_owner);
	if (data.unique_name_in_owner) {
		_acquire_unique_name_in_owner();
	}
}

Vector<Node *> Node::get_owned_nodes() const {
	Vector<Node *> result;
	for (const Node *node : data.owned) {
		result.push_back(const_cast<Node *>(node));
	}
	return result;
}

void Node::_acquire_unique_name_in_owner() {
	ERR_FAIL_NULL(data.owner);
	const StringName key = node_paths_unique_key(data.name);
	Node *const *holder = data.owner->data.owned_unique_nodes.getptr(key);
	if (holder && *holder == this) {
		return;
	}
	if (holder) {
		const String own_path = String(is_inside_tree() ? get_path() : data.owner->get_path_to(const_cast<Node *>(this)));
		const String holder_path = String(is_inside_tree() ? (*holder)->get_path() : data.owner->get_path_to(*holder));
		WARN_PRINT(vformat("Setting node name '%s' to be unique within scene for '%s', but it's already claimed by '%s'.\n'%s' is no longer set as having a unique name.",
				get_name(), own_path, holder_path, own_path));
		data.unique_name_in_owner = false;
		return;
	}
	data.owner->data.owned_unique_nodes.insert(key, this);
}

void Node::_release_unique_name_in_owner() {
	ERR_FAIL_NULL(data.owner);
	const StringName key = node_paths_unique_key(data.name);
	Node *const *holder = data.owner->data.owned_unique_nodes.getptr(key);
	if (holder && *holder == this) {
		data.owner->data.owned_unique_nodes.erase(key);
	}
}

void Node::set_unique_name_in_owner(bool p_enabled) {
	if (data.unique_name_in_owner == p_enabled) {
		return;
	}
	if (data.unique_name_in_owner && data.owner) {
		_release_unique_name_in_owner();
	}
	data.unique_name_in_owner = p_enabled;
	if (p_enabled && data.owner) {
		_acquire_unique_name_in_owner();
	}
}

void Node::_add_tree_string(String &r_text, const Node *p_root, bool p_pretty, const String &p_prefix,
		bool p_last) const {
	if (p_pretty) {
		static const String last_branch = String::utf8(" ┖╴");
		static const String middle_branch = String::utf8(" ┠╴");
		const String &branch = p_last ? last_branch : middle_branch;
		r_text += p_prefix + branch + String(get_name()) + "\n";
	} else {
		r_text += String(p_root->get_path_to(const_cast<Node *>(this))) + "\n";
	}
	const String child_prefix = p_prefix + (p_last ? String("   ") : String::utf8(" ┃ "));
	update_children_cache();
	const int count = int(data.children_cache.size());
	for (int i = 0; i < count; i++) {
		data.children_cache[i]->_add_tree_string(r_text, p_root, p_pretty, child_prefix, i == count - 1);
	}
}

String Node::get_tree_string() const {
	String text;
	_add_tree_string(text, this, false, String(), true);
	return text;
}

String Node::get_tree_string_pretty() const {
	String text;
	_add_tree_string(text, this, true, String(), true);
	return text;
}

void Node::print_tree() {
	print_line(get_tree_string());
}

void Node::print_tree_pretty() {
	print_line(get_tree_string_pretty());
}
