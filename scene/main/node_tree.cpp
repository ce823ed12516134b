// Node tree membership: the enter, ready, exit and after-exit passes, notifications and deletion.
#include "scene/main/node.h"

#include "core/object/object_db.h"
#include "core/object/script_instance.h"
#include "core/os/thread.h"
#include "core/variant/variant_format.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"

namespace {

struct NodeTreeNames {
	StringName enter_tree_cb{ "_enter_tree" };
	StringName exit_tree_cb{ "_exit_tree" };
	StringName ready_cb{ "_ready" };
	StringName process_cb{ "_process" };
	StringName physics_process_cb{ "_physics_process" };
	StringName input_cb{ "_input" };
	StringName shortcut_input_cb{ "_shortcut_input" };
	StringName unhandled_input_cb{ "_unhandled_input" };
	StringName unhandled_key_input_cb{ "_unhandled_key_input" };
	StringName tree_entered{ "tree_entered" };
	StringName tree_exiting{ "tree_exiting" };
	StringName tree_exited{ "tree_exited" };
	StringName ready{ "ready" };
	StringName child_entered_tree{ "child_entered_tree" };
	StringName child_exiting_tree{ "child_exiting_tree" };
	StringName vp_input{ "_vp_input" };
	StringName vp_shortcut_input{ "_vp_shortcut_input" };
	StringName vp_unhandled_input{ "_vp_unhandled_input" };
	StringName vp_unhandled_key_input{ "_vp_unhandled_key_input" };
};

// Nested deletions recurse through each level; a very deep branch is freed from a list instead.
constexpr uint32_t NODE_TREE_MAX_DELETION_DEPTH = 512;
thread_local uint32_t node_tree_deletion_depth = 0;
thread_local LocalVector<ObjectID> node_tree_deferred_deletions;

const NodeTreeNames &node_tree_names() {
	static const NodeTreeNames names;
	return names;
}

} // namespace

bool Node::_call_script_virtual(ScriptVirtual, const StringName &p_name, const Variant **p_args, int p_argcount) {
	ScriptInstance *script = get_script_instance();
	if (!script) {
		return false;
	}
	CallableCallError error;
	script->callp(p_name, p_args, p_argcount, error);
	return error.error == CallableCallError::CALL_OK;
}

bool Node::_implements_virtual(ScriptVirtual, const StringName &p_name) const {
	ScriptInstance *script = get_script_instance();
	return script && script->has_method(p_name);
}

void Node::set_tree(SceneTree *p_tree) {
	if (data.tree) {
		_propagate_exit_tree();
	}
	data.tree = p_tree;
	if (!p_tree) {
		return;
	}
	_propagate_enter_tree();
	if (!data.parent || data.parent->data.ready_notified) {
		_propagate_ready();
	}
	p_tree->tree_changed();
}

void Node::_propagate_enter_tree() {
	const NodeTreeNames &names = node_tree_names();
	if (data.parent) {
		data.tree = data.parent->data.tree;
		data.depth = data.parent->data.depth + 1;
	} else {
		data.depth = 1;
	}
	Viewport *own_viewport = Object::cast_to<Viewport>(this);
	data.viewport = own_viewport ? own_viewport : (data.parent ? data.parent->data.viewport : nullptr);
	for (KeyValue<StringName, GroupData> &entry : data.grouped) {
		entry.value.group = data.tree->add_to_group(entry.key, this);
	}
	notification(NOTIFICATION_ENTER_TREE);
	_call_script_virtual(VIRTUAL_ENTER_TREE, names.enter_tree_cb, nullptr, 0);
	emit_signal(names.tree_entered);
	data.tree->node_added(this);
	if (data.parent) {
		data.parent->emit_signal(names.child_entered_tree, this);
	}
	data.blocked++;
	// A child added during this node's own handlers has entered already.
	for (KeyValue<StringName, Node *> &entry : data.children) {
		if (!entry.value->data.tree) {
			entry.value->_propagate_enter_tree();
		}
	}
	data.blocked--;
}

void Node::_propagate_ready() {
	const NodeTreeNames &names = node_tree_names();
	data.ready_notified = true;
	data.blocked++;
	for (KeyValue<StringName, Node *> &entry : data.children) {
		entry.value->_propagate_ready();
	}
	data.blocked--;
	notification(NOTIFICATION_POST_ENTER_TREE);
	if (data.ready_first) {
		data.ready_first = false;
		notification(NOTIFICATION_READY);
		emit_signal(names.ready);
	}
}

void Node::_propagate_exit_tree() {
	const NodeTreeNames &names = node_tree_names();
	data.blocked++;
	for (HashMap<StringName, Node *>::Element *element = _last_child_element(); element; element = element->prev) {
		element->data.value->_propagate_exit_tree();
	}
	data.blocked--;
	_call_script_virtual(VIRTUAL_EXIT_TREE, names.exit_tree_cb, nullptr, 0);
	emit_signal(names.tree_exiting);
	notification(NOTIFICATION_EXIT_TREE, true);
	if (data.tree) {
		data.tree->node_removed(this);
	}
	if (data.parent) {
		data.parent->emit_signal(names.child_exiting_tree, this);
	}
	for (KeyValue<StringName, GroupData> &entry : data.grouped) {
		if (data.tree) {
			data.tree->remove_from_group(entry.key, this);
		}
		entry.value.group = nullptr;
	}
	data.viewport = nullptr;
	if (data.tree) {
		data.tree->tree_changed();
	}
	data.ready_notified = false;
	data.tree = nullptr;
	data.depth = -1;
}

void Node::_propagate_after_exit_tree() {
	if (data.owner) {
		bool owner_above = false;
		for (Node *walk = data.parent; walk; walk = walk->data.parent) {
			if (walk == data.owner) {
				owner_above = true;
				break;
			}
		}
		if (!owner_above) {
			_clean_up_owner();
		}
	}
	data.blocked++;
	for (HashMap<StringName, Node *>::Element *element = _last_child_element(); element; element = element->prev) {
		element->data.value->_propagate_after_exit_tree();
	}
	data.blocked--;
	emit_signal(node_tree_names().tree_exited);
}

HashMap<StringName, Node *>::Element *Node::_last_child_element() const {
	HashMap<StringName, Node *>::Element *element = data.children.get_head_element();
	while (element && element->next) {
		element = element->next;
	}
	return element;
}

void Node::_handle_enter_tree() {
	ERR_FAIL_COND(!data.viewport);
	ERR_FAIL_COND(!data.tree);
	if (data.process_mode != PROCESS_MODE_INHERIT) {
		data.process_owner = this;
	} else if (data.parent) {
		data.process_owner = data.parent->data.process_owner;
	} else {
		ERR_PRINT("The root node can't be set to Inherit process mode, reverting to Pausable instead.");
		data.process_mode = PROCESS_MODE_PAUSABLE;
		data.process_owner = this;
	}
	if (data.process_thread_group != PROCESS_THREAD_GROUP_INHERIT) {
		data.process_thread_group_owner = this;
		data.tree->_add_process_group(this);
	} else {
		if (data.parent) {
			data.process_thread_group_owner = data.parent->data.process_thread_group_owner;
		}
		data.process_group = data.process_thread_group_owner ? data.process_thread_group_owner->data.process_group
															 : data.tree->get_default_process_group();
	}
	if (has_any_processing()) {
		data.tree->insert_node_into_process_group(this, data.process_thread_group_owner);
	}
	if (data.physics_interpolation_mode == PHYSICS_INTERPOLATION_MODE_INHERIT) {
		spread_physics_interpolated(data.parent ? data.parent->data.physics_interpolated : true);
	}
	if (!data.parent && data.auto_translate_mode == AUTO_TRANSLATE_MODE_INHERIT) {
		ERR_PRINT("The root node can't be set to Inherit auto translate mode, reverting to Always instead.");
		data.auto_translate_mode = AUTO_TRANSLATE_MODE_ALWAYS;
	}
	data.is_auto_translate_dirty = true;
	data.is_translation_domain_dirty = true;
	const NodeTreeNames &names = node_tree_names();
	const String viewport_id = uint_to_string(uint64_t(data.viewport->get_instance_id()));
	if (data.input) {
		add_to_group(StringName(String(names.vp_input) + viewport_id));
	}
	if (data.shortcut_input) {
		add_to_group(StringName(String(names.vp_shortcut_input) + viewport_id));
	}
	if (data.unhandled_input) {
		add_to_group(StringName(String(names.vp_unhandled_input) + viewport_id));
	}
	if (data.unhandled_key_input) {
		add_to_group(StringName(String(names.vp_unhandled_key_input) + viewport_id));
	}
	data.tree->increment_node_count();
}

void Node::_handle_exit_tree() {
	ERR_FAIL_COND(!data.viewport);
	ERR_FAIL_COND(!data.tree);
	data.tree->decrement_node_count();
	const NodeTreeNames &names = node_tree_names();
	const String viewport_id = uint_to_string(uint64_t(data.viewport->get_instance_id()));
	if (data.input) {
		remove_from_group(StringName(String(names.vp_input) + viewport_id));
	}
	if (data.shortcut_input) {
		remove_from_group(StringName(String(names.vp_shortcut_input) + viewport_id));
	}
	if (data.unhandled_input) {
		remove_from_group(StringName(String(names.vp_unhandled_input) + viewport_id));
	}
	if (data.unhandled_key_input) {
		remove_from_group(StringName(String(names.vp_unhandled_key_input) + viewport_id));
	}
	if (has_any_processing()) {
		data.tree->_remove_node_from_process_group(this, data.process_thread_group_owner);
	}
	if (data.process_thread_group_owner == this) {
		data.tree->_remove_process_group(this);
	}
	data.process_thread_group_owner = nullptr;
	data.process_owner = nullptr;
	if (data.path_cache) {
		memdelete(data.path_cache);
		data.path_cache = nullptr;
	}
}

void Node::_handle_ready() {
	const NodeTreeNames &names = node_tree_names();
	if (_implements_virtual(VIRTUAL_INPUT, names.input_cb)) {
		set_process_input(true);
	}
	if (_implements_virtual(VIRTUAL_SHORTCUT_INPUT, names.shortcut_input_cb)) {
		set_process_shortcut_input(true);
	}
	if (_implements_virtual(VIRTUAL_UNHANDLED_INPUT, names.unhandled_input_cb)) {
		set_process_unhandled_input(true);
	}
	if (_implements_virtual(VIRTUAL_UNHANDLED_KEY_INPUT, names.unhandled_key_input_cb)) {
		set_process_unhandled_key_input(true);
	}
	if (_implements_virtual(VIRTUAL_PROCESS, names.process_cb) && !data.process) {
		set_process(true);
	}
	if (_implements_virtual(VIRTUAL_PHYSICS_PROCESS, names.physics_process_cb) && !data.physics_process) {
		set_physics_process(true);
	}
	_call_script_virtual(VIRTUAL_READY, names.ready_cb, nullptr, 0);
}

void Node::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_ENTER_TREE:
			_handle_enter_tree();
			break;
		case NOTIFICATION_EXIT_TREE:
			_handle_exit_tree();
			break;
		case NOTIFICATION_READY:
			_handle_ready();
			break;
		case NOTIFICATION_PROCESS: {
			if (!get_script_instance()) {
				break;
			}
			const Variant delta = get_process_delta_time();
			const Variant *args[] = { &delta };
			_call_script_virtual(VIRTUAL_PROCESS, node_tree_names().process_cb, args, 1);
		} break;
		case NOTIFICATION_PHYSICS_PROCESS: {
			if (!get_script_instance()) {
				break;
			}
			const Variant delta = get_physics_process_delta_time();
			const Variant *args[] = { &delta };
			_call_script_virtual(VIRTUAL_PHYSICS_PROCESS, node_tree_names().physics_process_cb, args, 1);
		} break;
		case NOTIFICATION_PAUSED:
		case NOTIFICATION_SUSPENDED:
			if (is_physics_interpolated_and_enabled() && data.tree) {
				propagate_notification(NOTIFICATION_RESET_PHYSICS_INTERPOLATION);
				spread_interpolation_reset_request(false);
			}
			break;
		case NOTIFICATION_POST_ENTER_TREE:
			notification(NOTIFICATION_TRANSLATION_CHANGED);
			break;
		case NOTIFICATION_TRANSLATION_CHANGED:
			if (data.tree) {
				data.is_auto_translate_dirty = true;
			}
			break;
		case NOTIFICATION_PATH_RENAMED:
			if (data.path_cache) {
				memdelete(data.path_cache);
				data.path_cache = nullptr;
			}
			break;
		case NOTIFICATION_PREDELETE:
			_handle_predelete();
			break;
		default:
			break;
	}
}

void Node::_handle_predelete() {
	if (data.tree && !Thread::is_main_thread()) {
		cancel_free();
		ERR_PRINT("Attempted to free a node that is currently added to the SceneTree from a thread. This is not permitted, use queue_free() instead. Node has not been freed.");
		return;
	}
	// A parent walking its children cannot lose one now: it would keep a freed pointer.
	if (data.parent && data.parent->data.blocked > 0) {
		cancel_free();
		ERR_PRINT("Attempted to free a node whose parent is busy walking its children. This is not permitted, use queue_free() instead. Node has not been freed.");
		return;
	}
	if (data.owner) {
		_clean_up_owner();
	}
	while (!data.owned.is_empty()) {
		data.owned.back()->get()->_clean_up_owner();
	}
	if (data.parent) {
		data.parent->remove_child(this);
	}
	// Last inserted first. Ids, not pointers: a child's deletion may free its siblings.
	node_tree_deletion_depth++;
	LocalVector<ObjectID> ids;
	while (!data.children.is_empty()) {
		ids.clear();
		for (const KeyValue<StringName, Node *> &entry : data.children) {
			ids.push_back(entry.value->get_instance_id());
		}
		for (uint32_t i = ids.size(); i > 0; i--) {
			Node *child = Object::cast_to<Node>(ObjectDB::get_instance(ids[i - 1]));
			if (!child || child->data.parent != this) {
				continue;
			}
			if (node_tree_deletion_depth > NODE_TREE_MAX_DELETION_DEPTH) {
				// Too deep to recurse on the stack: detach and let the outermost deletion free it.
				remove_child(child);
				node_tree_deferred_deletions.push_back(ids[i - 1]);
				continue;
			}
			memdelete(child);
			// A child whose deletion was cancelled lives on as an orphan, so the loop still ends.
			if (ObjectDB::get_instance(ids[i - 1]) == child && child->data.parent == this) {
				remove_child(child);
			}
		}
	}
	node_tree_deletion_depth--;
	if (node_tree_deletion_depth > 0) {
		return;
	}
	while (!node_tree_deferred_deletions.is_empty()) {
		const ObjectID id = node_tree_deferred_deletions[node_tree_deferred_deletions.size() - 1];
		node_tree_deferred_deletions.resize(node_tree_deferred_deletions.size() - 1);
		if (Node *deferred = Object::cast_to<Node>(ObjectDB::get_instance(id))) {
			node_tree_deletion_depth++;
			memdelete(deferred);
			node_tree_deletion_depth--;
		}
	}
}

SceneTree *Node::get_tree() const {
	ERR_FAIL_COND_V(!data.tree, nullptr);
	return data.tree;
}

Window *Node::get_window() const {
	if (!data.tree || !data.viewport) {
		return nullptr;
	}
	return data.viewport->get_base_window();
}

Window *Node::get_last_exclusive_window() const {
	Window *window = get_window();
	while (window && window->get_exclusive_child()) {
		window = window->get_exclusive_child();
	}
	return window;
}

void Node::propagate_notification(int p_notification) {
	data.blocked++;
	notification(p_notification);
	for (KeyValue<StringName, Node *> &entry : data.children) {
		entry.value->propagate_notification(p_notification);
	}
	data.blocked--;
}

void Node::propagate_call(const StringName &p_method, const Array &p_args, bool p_parent_first) {
	data.blocked++;
	if (p_parent_first && has_method(p_method)) {
		callv(p_method, p_args);
	}
	for (KeyValue<StringName, Node *> &entry : data.children) {
		entry.value->propagate_call(p_method, p_args, p_parent_first);
	}
	if (!p_parent_first && has_method(p_method)) {
		callv(p_method, p_args);
	}
	data.blocked--;
}

void Node::queue_free() {
	SceneTree *tree = data.tree ? data.tree : SceneTree::get_singleton();
	ERR_FAIL_NULL_MSG(tree, "Can't queue free a node when no SceneTree is available.");
	tree->queue_delete(this);
}

void Node::spread_physics_interpolated(bool p_parent_value) {
	bool value = p_parent_value;
	if (data.physics_interpolation_mode == PHYSICS_INTERPOLATION_MODE_ON) {
		value = true;
	} else if (data.physics_interpolation_mode == PHYSICS_INTERPOLATION_MODE_OFF) {
		value = false;
	}
	if (value == data.physics_interpolated) {
		return;
	}
	data.physics_interpolated = value;
	on_physics_interpolated_changed();
	data.blocked++;
	for (KeyValue<StringName, Node *> &entry : data.children) {
		entry.value->spread_physics_interpolated(value);
	}
	data.blocked--;
}

void Node::spread_interpolation_reset_request(bool p_request) {
	if (data.physics_interpolated) {
		data.physics_interpolation_reset_requested = p_request;
	}
	data.blocked++;
	for (KeyValue<StringName, Node *> &entry : data.children) {
		entry.value->spread_interpolation_reset_request(p_request);
	}
	data.blocked--;
}

String Node::_to_string() {
	if ((data.name == StringName())) {
		return Object::_to_string();
	}
	return String(data.name) + ":" + Object::_to_string();
}
