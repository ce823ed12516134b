// Node: the record, the children container with its display-order cache, and construction.
#include "scene/main/node.h"

#include "core/os/thread.h"

#include <algorithm>
#include "core/templates/sort_array.h"
#include "core/variant/variant_format.h"
#include "core/object/script_instance.h"
#include "scene/main/scene_tree.h"

namespace {

// Sections of the display order: front internal, external, back internal.
int node_section_rank(Node::InternalMode p_mode) {
	switch (p_mode) {
		case Node::INTERNAL_MODE_FRONT:
			return 0;
		case Node::INTERNAL_MODE_BACK:
			return 2;
		default:
			return 1;
	}
}

const StringName &node_signal_child_order_changed() {
	static const StringName name("child_order_changed");
	return name;
}

} // namespace

Node::Node() {
	_set_class_kind(CLASS_KIND_NODE);
}

Node::~Node() {
	data.grouped.clear();
	data.owned.clear();
	data.children.clear();
	data.children_cache.clear();
	ERR_FAIL_COND(data.parent);
	if (data.path_cache) {
		memdelete(data.path_cache);
		data.path_cache = nullptr;
	}
}

int Node::_section_of(const Node *p_child) const {
	return node_section_rank(p_child->data.internal_mode);
}

void Node::update_children_cache() const {
	Node *self = const_cast<Node *>(this);
	Data &d = self->data;
	if (!d.children_cache_dirty) {
		return;
	}
	d.children_cache.resize(d.children.size());
	uint32_t at = 0;
	for (const KeyValue<StringName, Node *> &entry : d.children) {
		d.children_cache[at++] = entry.value;
	}
	struct SectionOrder {
		bool operator()(const Node *p_a, const Node *p_b) const {
			const int a = node_section_rank(p_a->data.internal_mode);
			const int b = node_section_rank(p_b->data.internal_mode);
			return a != b ? a < b : p_a->data.index < p_b->data.index;
		}
	};
	SortArray<Node *, SectionOrder> sorter;
	sorter.sort(d.children_cache.ptr(), d.children_cache.size());
	int32_t counts[3] = { 0, 0, 0 };
	for (Node *child : d.children_cache) {
		const int section = node_section_rank(child->data.internal_mode);
		child->data.index = counts[section]++;
	}
	d.internal_children_front_count_cache = counts[0];
	d.external_children_count_cache = counts[1];
	d.internal_children_back_count_cache = counts[2];
	d.children_cache_dirty = false;
}

int Node::_cache_position_of(const Node *p_child) const {
	switch (node_section_rank(p_child->data.internal_mode)) {
		case 0:
			return p_child->data.index;
		case 1:
			return data.internal_children_front_count_cache + p_child->data.index;
		default:
			return data.internal_children_front_count_cache + data.external_children_count_cache + p_child->data.index;
	}
}

void Node::add_child(Node *p_child, bool p_force_readable_name, InternalMode p_internal) {
	ERR_FAIL_COND_MSG(data.tree && !Thread::is_main_thread(),
			"Adding children to a node inside the SceneTree is only allowed from the main thread. Use call_deferred(\"add_child\",node).");
	ERR_FAIL_NULL(p_child);
	ERR_FAIL_COND_MSG(p_child == this, vformat("Can't add child '%s' to itself.", p_child->get_name()));
	ERR_FAIL_COND_MSG(p_child->data.parent,
			vformat("Can't add child '%s' to '%s', already has a parent '%s'.", p_child->get_name(), get_name(),
					p_child->data.parent->get_name()));
	ERR_FAIL_COND_MSG(data.blocked > 0,
			"Parent node is busy setting up children, `add_child()` failed. Consider using `add_child.call_deferred(child)` instead.");
	ERR_FAIL_COND(uint32_t(p_internal) > INTERNAL_MODE_BACK);
	// The root of another tree would keep that tree while its new parent is in none.
	ERR_FAIL_COND(!data.tree && p_child->data.tree);
	_validate_child_name(p_child, p_force_readable_name);
	attach_child(p_child, p_child->data.name, p_internal);
}

void Node::attach_child(Node *p_child, const StringName &p_name, InternalMode p_internal_mode) {
	p_child->data.name = p_name;
	data.children.insert(p_name, p_child);
	p_child->data.internal_mode = p_internal_mode;
	bool at_end = false;
	switch (p_internal_mode) {
		case INTERNAL_MODE_FRONT:
			p_child->data.index = data.internal_children_front_count_cache++;
			at_end = data.external_children_count_cache == 0 && data.internal_children_back_count_cache == 0;
			break;
		case INTERNAL_MODE_BACK:
			p_child->data.index = data.internal_children_back_count_cache++;
			at_end = true;
			break;
		default:
			p_child->data.index = data.external_children_count_cache++;
			at_end = data.internal_children_back_count_cache == 0;
			break;
	}
	p_child->data.parent = this;
	if (!data.children_cache_dirty && at_end) {
		data.children_cache.push_back(p_child);
	} else {
		data.children_cache_dirty = true;
	}
	p_child->notification(NOTIFICATION_PARENTED);
	if (data.tree) {
		p_child->set_tree(data.tree);
	}
	on_child_added(p_child);
	notification(NOTIFICATION_CHILD_ORDER_CHANGED);
	emit_signal(node_signal_child_order_changed());
}

void Node::add_sibling(Node *p_sibling, bool p_force_readable_name) {
	ERR_FAIL_COND_MSG(data.tree && !Thread::is_main_thread(),
			"Adding a sibling to a node inside the SceneTree is only allowed from the main thread. Use call_deferred(\"add_sibling\",node).");
	ERR_FAIL_NULL(p_sibling);
	ERR_FAIL_COND_MSG(p_sibling == this, vformat("Can't add sibling '%s' to itself.", p_sibling->get_name()));
	ERR_FAIL_NULL(data.parent);
	ERR_FAIL_COND_MSG(data.parent->data.blocked > 0,
			"Parent node is busy setting up children, `add_sibling()` failed. Consider using `add_sibling.call_deferred(sibling)` instead.");
	Node *parent = data.parent;
	parent->add_child(p_sibling, p_force_readable_name, data.internal_mode);
	if (p_sibling->data.parent != parent) {
		return;
	}
	parent->update_children_cache();
	parent->_move_child(p_sibling, parent->_cache_position_of(this) + 1);
}

void Node::remove_child(Node *p_child) {
	ERR_FAIL_COND_MSG(data.tree && !Thread::is_main_thread(),
			"Removing children from a node inside the SceneTree is only allowed from the main thread. Use call_deferred(\"remove_child\",node).");
	ERR_FAIL_NULL(p_child);
	ERR_FAIL_COND_MSG(data.blocked > 0,
			"Parent node is busy adding/removing children, `remove_child()` can't be called at this time. Consider using `remove_child.call_deferred(child)` instead.");
	ERR_FAIL_COND(p_child->data.parent != this);
	data.blocked++;
	if (p_child->data.tree) {
		p_child->_propagate_exit_tree();
	}
	on_child_removed(p_child);
	p_child->notification(NOTIFICATION_UNPARENTED);
	data.blocked--;
	data.children_cache_dirty = true;
	const bool erased = data.children.erase(p_child->data.name);
	ERR_FAIL_COND_MSG(!erased, "Children name does not match parent name in hashtable, this is a bug.");
	// The section count goes with the entry, so appends after a removal still land at the end.
	switch (node_section_rank(p_child->data.internal_mode)) {
		case 0:
			data.internal_children_front_count_cache--;
			break;
		case 2:
			data.internal_children_back_count_cache--;
			break;
		default:
			data.external_children_count_cache--;
			break;
	}
	p_child->data.parent = nullptr;
	p_child->data.index = -1;
	notification(NOTIFICATION_CHILD_ORDER_CHANGED);
	emit_signal(node_signal_child_order_changed());
	if (data.tree) {
		p_child->_propagate_after_exit_tree();
	}
}

void Node::move_child(Node *p_child, int p_index) {
	ERR_FAIL_COND_MSG(data.tree && !Thread::is_main_thread(),
			"Moving child node positions inside the SceneTree is only allowed from the main thread. Use call_deferred(\"move_child\",child,index).");
	ERR_FAIL_NULL(p_child);
	ERR_FAIL_COND_MSG(p_child->data.parent != this, "Child is not a child of this node.");
	update_children_cache();
	const int cache_size = int(data.children_cache.size());
	const int front = data.internal_children_front_count_cache;
	const int back = data.internal_children_back_count_cache;
	switch (p_child->data.internal_mode) {
		case INTERNAL_MODE_FRONT: {
			if (p_index < 0) {
				p_index += front;
			}
			ERR_FAIL_INDEX_MSG(p_index, front, vformat("Invalid new child index: %d. Child is internal.", p_index));
			_move_child(p_child, p_index);
		} break;
		case INTERNAL_MODE_BACK: {
			if (p_index < 0) {
				p_index += back;
			}
			ERR_FAIL_INDEX_MSG(p_index, back, vformat("Invalid new child index: %d. Child is internal.", p_index));
			_move_child(p_child, cache_size - back + p_index);
		} break;
		default: {
			const int external = cache_size - front - back;
			if (p_index < 0) {
				p_index += external;
			}
			ERR_FAIL_INDEX_MSG(p_index, external + 1, vformat("Invalid new child index: %d.", p_index));
			_move_child(p_child, front + p_index);
		} break;
	}
}

void Node::_move_child(Node *p_child, int p_cache_position, bool p_ignore_end) {
	ERR_FAIL_COND_MSG(data.blocked > 0,
			"Parent node is busy setting up children, `move_child()` failed. Consider using `move_child.call_deferred(child, index)` instead (or `popup.call_deferred()` if this is from a popup).");
	update_children_cache();
	const int cache_size = int(data.children_cache.size());
	const int front = data.internal_children_front_count_cache;
	const int back = data.internal_children_back_count_cache;
	const int section = node_section_rank(p_child->data.internal_mode);
	if (!p_ignore_end) {
		const int section_end = section == 2 ? cache_size : (section == 0 ? front : cache_size - back);
		if (p_cache_position == section_end) {
			p_cache_position--;
		}
	}
	const int current = _cache_position_of(p_child);
	if (current == p_cache_position) {
		return;
	}
	ERR_FAIL_INDEX(p_cache_position, cache_size);
	Node **cache = data.children_cache.ptr();
	if (current < p_cache_position) {
		for (int position = current; position < p_cache_position; position++) {
			cache[position] = cache[position + 1];
		}
	} else {
		for (int position = current; position > p_cache_position; position--) {
			cache[position] = cache[position - 1];
		}
	}
	cache[p_cache_position] = p_child;
	if (data.tree) {
		data.tree->tree_changed();
	}
	data.blocked++;
	const int from = std::min(current, p_cache_position);
	const int to = std::max(current, p_cache_position);
	const int external = data.external_children_count_cache;
	for (int position = from; position <= to; position++) {
		Node *moved = data.children_cache[position];
		switch (node_section_rank(moved->data.internal_mode)) {
			case 0:
				moved->data.index = position;
				break;
			case 1:
				moved->data.index = position - front;
				break;
			default:
				moved->data.index = position - front - external;
				break;
		}
	}
	on_child_moved(p_child);
	notification(NOTIFICATION_CHILD_ORDER_CHANGED);
	emit_signal(node_signal_child_order_changed());
	p_child->_mark_groups_changed_recursive();
	data.blocked--;
}

void Node::_mark_groups_changed_recursive() {
	for (KeyValue<StringName, GroupData> &entry : data.grouped) {
		if (entry.value.group) {
			static_cast<SceneTree::Group *>(entry.value.group)->changed = true;
		}
	}
	for (KeyValue<StringName, Node *> &entry : data.children) {
		entry.value->_mark_groups_changed_recursive();
	}
}

Node *Node::get_child(int p_index, bool p_include_internal) const {
	update_children_cache();
	if (p_include_internal) {
		if (p_index < 0) {
			p_index += int(data.children_cache.size());
		}
		ERR_FAIL_INDEX_V(p_index, (int)data.children_cache.size(), nullptr);
		return data.children_cache[p_index];
	}
	const int external = int(data.children_cache.size()) - data.internal_children_front_count_cache -
			data.internal_children_back_count_cache;
	if (p_index < 0) {
		p_index += external;
	}
	ERR_FAIL_INDEX_V(p_index, external, nullptr);
	return data.children_cache[data.internal_children_front_count_cache + p_index];
}

int Node::get_child_count(bool p_include_internal) const {
	if (p_include_internal) {
		return int(data.children.size());
	}
	update_children_cache();
	return int(data.children_cache.size()) - data.internal_children_front_count_cache -
			data.internal_children_back_count_cache;
}

Vector<Node *> Node::get_children(bool p_include_internal) const {
	update_children_cache();
	Vector<Node *> result;
	Node *const *begin = p_include_internal ? children_span_begin() : external_children_span_begin();
	Node *const *end = p_include_internal ? children_span_end() : external_children_span_end();
	result.resize(int64_t(end - begin));
	for (int64_t i = 0; begin + i != end; i++) {
		result.write[i] = begin[i];
	}
	return result;
}

int Node::get_index(bool p_include_internal) const {
	if (!data.parent) {
		return data.index;
	}
	data.parent->update_children_cache();
	if (!p_include_internal) {
		ERR_FAIL_COND_V_MSG(data.internal_mode != INTERNAL_MODE_DISABLED, -1,
				"Node is internal. Can't get index with 'include_internal' being false.");
		return data.index;
	}
	return data.parent->_cache_position_of(this);
}

bool Node::is_ancestor_of(Node *p_node) const {
	ERR_FAIL_NULL_V(p_node, false);
	for (const Node *walk = p_node->data.parent; walk; walk = walk->data.parent) {
		if (walk == this) {
			return true;
		}
	}
	return false;
}

Node *Node::child_by_name(const StringName &p_name) const {
	Node *const *found = data.children.getptr(p_name);
	return found ? *found : nullptr;
}

Node *const *Node::children_span_begin() const {
	update_children_cache();
	return data.children_cache.ptr();
}

Node *const *Node::children_span_end() const {
	update_children_cache();
	return data.children_cache.ptr() + data.children_cache.size();
}

Node *const *Node::external_children_span_begin() const {
	update_children_cache();
	return data.children_cache.ptr() + data.internal_children_front_count_cache;
}

Node *const *Node::external_children_span_end() const {
	update_children_cache();
	return data.children_cache.ptr() + data.children_cache.size() - data.internal_children_back_count_cache;
}

Vector<String> Node::get_configuration_warnings() const {
	static const StringName method("_get_configuration_warnings");
	Vector<String> warnings;
	ScriptInstance *script = get_script_instance();
	if (!script) {
		return warnings;
	}
	CallableCallError error;
	const Variant result = script->callp(method, nullptr, 0, error);
	if (error.error != CallableCallError::CALL_OK || result.get_type() != Variant::PACKED_STRING_ARRAY) {
		return warnings;
	}
	return result;
}
