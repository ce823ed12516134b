// SceneTree groups: membership, tree-order sorting and calls, notifications and sets on members.
#include "scene/main/scene_tree.h"

#include "core/object/method_bind_templates.h"
#include "core/templates/sort_array.h"
#include "core/variant/variant_format.h"
#include "scene/main/node.h"
#include "scene/main/viewport.h"

namespace {

struct SceneTreeGroupTreeOrder {
	bool operator()(const Node *p_a, const Node *p_b) const { return p_b->is_greater_than(const_cast<Node *>(p_a)); }
};

bool scene_tree_groups_is_name(const Variant *p_value) {
	return p_value->get_type() == Variant::STRING || p_value->get_type() == Variant::STRING_NAME;
}

bool scene_tree_groups_is_number(const Variant *p_value) {
	return p_value->get_type() == Variant::INT || p_value->get_type() == Variant::FLOAT;
}

} // namespace

CallQueue *SceneTree::_deferred_queue() {
	CallQueue **slot = MessageQueue::thread_queue_slot();
	return (slot && *slot) ? *slot : MessageQueue::get_main_singleton();
}

void SceneTree::_sort_group_if_changed(Group &p_group) {
	if (!p_group.changed || p_group.nodes.is_empty()) {
		return;
	}
	SortArray<Node *, SceneTreeGroupTreeOrder> sorter;
	sorter.sort(p_group.nodes.ptrw(), p_group.nodes.size());
	p_group.changed = false;
}

SceneTree::Group *SceneTree::add_to_group(const StringName &p_group, Node *p_node) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	Group **found = group_map.getptr(p_group);
	Group *group = found ? *found : nullptr;
	if (!group) {
		group = memnew<Group>();
		group_map.insert(p_group, group);
	}
	ERR_FAIL_COND_V_MSG(group->nodes.has(p_node), group, "Already in group: " + String(p_group) + ".");
	group->nodes.push_back(p_node);
	group->changed = true;
	return group;
}

void SceneTree::remove_from_group(const StringName &p_group, Node *p_node) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	Group **found = group_map.getptr(p_group);
	ERR_FAIL_NULL(found);
	Group *group = *found;
	const int64_t at = group->nodes.find(p_node);
	if (at >= 0) {
		group->nodes.remove_at(at);
	}
	if (group->nodes.is_empty()) {
		group_map.erase(p_group);
		memdelete(group);
	}
}

bool SceneTree::_removed_during_walk(const Node *p_node) const {
	return !nodes_removed_during_group_call.empty() && nodes_removed_during_group_call.count(p_node) != 0;
}

bool SceneTree::_walk_group_begin(const StringName &p_group, Vector<Node *> &r_copy) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	Group **found = group_map.getptr(p_group);
	if (!found || (*found)->nodes.is_empty()) {
		return false;
	}
	_sort_group_if_changed(**found);
	r_copy = (*found)->nodes;
	group_call_lock_count++;
	return true;
}

void SceneTree::_walk_group_end() {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	group_call_lock_count--;
	if (group_call_lock_count == 0) {
		nodes_removed_during_group_call.clear();
	}
}

// Visits a private copy of the group's members, skipping those that leave the tree meanwhile.
template <typename Visit>
void SceneTree::_for_each_member(const StringName &p_group, bool p_reverse, Visit &&p_visit) {
	Vector<Node *> members;
	if (!_walk_group_begin(p_group, members)) {
		return;
	}
	const int64_t count = members.size();
	for (int64_t step = 0; step < count; step++) {
		Node *node = members[p_reverse ? count - 1 - step : step];
		if (!_removed_during_walk(node)) {
			p_visit(node);
		}
	}
	_walk_group_end();
}

void SceneTree::call_group_flagsp(uint32_t p_flags, const StringName &p_group, const StringName &p_method,
		const Variant **p_args, int p_argcount) {
	if ((p_flags & GROUP_CALL_DEFERRED) && (p_flags & GROUP_CALL_UNIQUE)) {
		std::lock_guard<std::recursive_mutex> lock(tree_lock);
		Group **found = group_map.getptr(p_group);
		if (!found || (*found)->nodes.is_empty()) {
			return;
		}
		ERR_FAIL_COND(ugc_locked);
		const UGCKey key{ p_group, p_method };
		if (ugc_queue.has(key)) {
			return;
		}
		Vector<Variant> args;
		args.resize(p_argcount);
		for (int i = 0; i < p_argcount; i++) {
			args.write[i] = *p_args[i];
		}
		ugc_queue.insert(key, args);
		return;
	}
	_for_each_member(p_group, p_flags & GROUP_CALL_REVERSE, [&](Node *p_node) {
		if (p_flags & GROUP_CALL_DEFERRED) {
			_deferred_queue()->push_callp(p_node, p_method, p_args, p_argcount);
			return;
		}
		Callable::CallError error;
		p_node->callp(p_method, p_args, p_argcount, error);
		if (error.error != Callable::CallError::CALL_OK && error.error != Callable::CallError::CALL_METHOD_NOT_FOUND) {
			ERR_PRINT(vformat("Error calling group method on node \"%s\": %s.", p_node->get_name(),
					Variant::get_callable_error_text(Callable(p_node, p_method), p_args, p_argcount, error)));
		}
	});
}

void SceneTree::notify_group_flags(uint32_t p_flags, const StringName &p_group, int p_notification) {
	const bool reverse = p_flags & GROUP_CALL_REVERSE;
	_for_each_member(p_group, reverse, [&](Node *p_node) {
		if (p_flags & GROUP_CALL_DEFERRED) {
			_deferred_queue()->push_notification(p_node, p_notification);
		} else {
			p_node->notification(p_notification, reverse);
		}
	});
}

void SceneTree::set_group_flags(uint32_t p_flags, const StringName &p_group, const String &p_name,
		const Variant &p_value) {
	const StringName property = p_name;
	_for_each_member(p_group, p_flags & GROUP_CALL_REVERSE, [&](Node *p_node) {
		if (p_flags & GROUP_CALL_DEFERRED) {
			_deferred_queue()->push_set(p_node, property, p_value);
		} else {
			p_node->set(property, p_value);
		}
	});
}

void SceneTree::flush_ugc_queue() {
	ugc_locked = true;
	while (!ugc_queue.is_empty()) {
		const KeyValue<UGCKey, Vector<Variant>> &entry = *ugc_queue.begin();
		const UGCKey key = entry.key;
		const Vector<Variant> args = entry.value;
		const int count = int(args.size());
		LocalVector<const Variant *> pointers;
		pointers.resize(count);
		for (int i = 0; i < count; i++) {
			pointers[i] = &args[i];
		}
		call_group_flagsp(GROUP_CALL_DEFAULT, key.group, key.method, pointers.ptr(), count);
		ugc_queue.erase(key);
	}
	ugc_locked = false;
}

Array SceneTree::get_nodes_in_group(const StringName &p_group) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	Array result;
	result.set_typed(Variant::OBJECT, Node::get_class_name_static(), Variant());
	Group **found = group_map.getptr(p_group);
	if (!found) {
		return result;
	}
	_sort_group_if_changed(**found);
	for (Node *node : (*found)->nodes) {
		result.push_back(node);
	}
	return result;
}

Node *SceneTree::get_first_node_in_group(const StringName &p_group) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	Group **found = group_map.getptr(p_group);
	if (!found || (*found)->nodes.is_empty()) {
		return nullptr;
	}
	_sort_group_if_changed(**found);
	return (*found)->nodes[0];
}

int SceneTree::get_node_count_in_group(const StringName &p_group) const {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	Group *const *found = group_map.getptr(p_group);
	return found ? int((*found)->nodes.size()) : 0;
}

bool SceneTree::has_group(const StringName &p_group) const {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	return group_map.has(p_group);
}

Vector<Node *> SceneTree::get_group_nodes(const StringName &p_group) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	Group **found = group_map.getptr(p_group);
	if (!found) {
		return Vector<Node *>();
	}
	_sort_group_if_changed(**found);
	return (*found)->nodes;
}

void SceneTree::_call_group_flags(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	r_error.error = Callable::CallError::CALL_OK;
	ERR_FAIL_COND(p_argcount < 3);
	ERR_FAIL_COND(!scene_tree_groups_is_number(p_args[0]));
	ERR_FAIL_COND(!scene_tree_groups_is_name(p_args[1]));
	ERR_FAIL_COND(!scene_tree_groups_is_name(p_args[2]));
	call_group_flagsp(uint32_t(int64_t(*p_args[0])), StringName(*p_args[1]), StringName(*p_args[2]), p_args + 3,
			p_argcount - 3);
}

void SceneTree::_call_group(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	r_error.error = Callable::CallError::CALL_OK;
	ERR_FAIL_COND(p_argcount < 2);
	ERR_FAIL_COND(!scene_tree_groups_is_name(p_args[0]));
	ERR_FAIL_COND(!scene_tree_groups_is_name(p_args[1]));
	call_group_flagsp(GROUP_CALL_DEFAULT, StringName(*p_args[0]), StringName(*p_args[1]), p_args + 2, p_argcount - 2);
}

void SceneTree::call_input_group(const StringName &p_group, InputGroupCallType p_call_type,
		const Ref<InputEvent> &p_event, Viewport *p_viewport) {
	Vector<Node *> members;
	if (!_walk_group_begin(p_group, members)) {
		return;
	}
	// Controls with a shortcut context are told apart once the GUI classes exist; until then every
	// member is called in reverse tree order.
	for (int64_t i = members.size() - 1; i >= 0; i--) {
		if (p_viewport->is_input_handled()) {
			break;
		}
		Node *node = members[i];
		if (_removed_during_walk(node) || !node->can_process()) {
			continue;
		}
		switch (p_call_type) {
			case INPUT_GROUP_CALL_INPUT:
				node->dispatch_input(p_event);
				break;
			case INPUT_GROUP_CALL_SHORTCUT:
				node->dispatch_shortcut_input(p_event);
				break;
			case INPUT_GROUP_CALL_UNHANDLED:
				node->dispatch_unhandled_input(p_event);
				break;
			case INPUT_GROUP_CALL_UNHANDLED_KEY:
				node->dispatch_unhandled_key_input(p_event);
				break;
		}
	}
	_walk_group_end();
}
