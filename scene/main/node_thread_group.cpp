// Node thread groups: choosing a process thread group and reaching nodes across threads.
#include "scene/main/node.h"

#include "core/object/method_bind_templates.h"
#include "core/os/os.h"
#include "core/os/thread.h"
#include "scene/main/scene_tree.h"

namespace {

// The owner of the group the current worker runs; only process_group_on_worker sets it.
thread_local Node *current_thread_group_owner = nullptr;

} // namespace

Node *Node::get_current_thread_group_owner() {
	return current_thread_group_owner;
}

void scene_tree_set_current_thread_group_owner(Node *p_owner) {
	current_thread_group_owner = p_owner;
}

void Node::set_process_thread_group(ProcessThreadGroup p_mode) {
	ERR_FAIL_COND_MSG(data.tree && !Thread::is_main_thread(),
			"Changing the process thread group can only be done from the main thread. Use call_deferred(\"set_process_thread_group\",mode).");
	if (data.process_thread_group == p_mode) {
		return;
	}
	if (!data.tree) {
		data.process_thread_group = p_mode;
		return;
	}
	leave_thread_group_recursive();
	if (data.process_thread_group != PROCESS_THREAD_GROUP_INHERIT) {
		data.tree->_remove_process_group(this);
	}
	data.process_thread_group = p_mode;
	Node *owner = nullptr;
	if (p_mode != PROCESS_THREAD_GROUP_INHERIT) {
		owner = this;
		data.tree->_add_process_group(this);
	} else if (data.parent) {
		owner = data.parent->data.process_thread_group_owner;
	}
	join_thread_group_recursive(owner);
	notify_property_list_changed();
}

void Node::set_process_thread_group_order(int p_order) {
	if (data.process_thread_group_order == p_order) {
		return;
	}
	data.process_thread_group_order = p_order;
	if (data.tree && data.process_thread_group_owner == this) {
		data.tree->mark_process_groups_dirty();
	}
}

void Node::leave_thread_group_recursive() {
	if (!data.tree) {
		return;
	}
	for (KeyValue<StringName, Node *> &entry : data.children) {
		if (entry.value->data.process_thread_group == PROCESS_THREAD_GROUP_INHERIT) {
			entry.value->leave_thread_group_recursive();
		}
	}
	if (has_any_processing()) {
		data.tree->_remove_node_from_process_group(this, data.process_thread_group_owner);
	}
}

void Node::join_thread_group_recursive(Node *p_owner) {
	if (!data.tree) {
		return;
	}
	data.process_thread_group_owner = p_owner;
	data.process_group = p_owner ? p_owner->data.process_group : data.tree->get_default_process_group();
	if (has_any_processing()) {
		data.tree->insert_node_into_process_group(this, p_owner);
	}
	for (KeyValue<StringName, Node *> &entry : data.children) {
		if (entry.value->data.process_thread_group == PROCESS_THREAD_GROUP_INHERIT) {
			entry.value->join_thread_group_recursive(p_owner);
		}
	}
}

void Node::_validate_property(PropertyInfo &p_property) const {
	if (data.process_thread_group != PROCESS_THREAD_GROUP_INHERIT) {
		return;
	}
	if (p_property.name == "process_thread_group_order" || p_property.name == "process_thread_messages") {
		p_property.usage = 0;
	}
}

void Node::call_deferred_thread_groupp(const StringName &p_method, const Variant **p_args, int p_argcount,
		bool p_show_error) {
	ERR_FAIL_COND(!is_inside_tree());
	static_cast<SceneTree::ProcessGroup *>(data.process_group)
			->call_queue.push_callp(this, p_method, p_args, p_argcount, p_show_error);
}

void Node::set_deferred_thread_group(const StringName &p_property, const Variant &p_value) {
	ERR_FAIL_COND(!is_inside_tree());
	static_cast<SceneTree::ProcessGroup *>(data.process_group)->call_queue.push_set(this, p_property, p_value);
}

void Node::notify_deferred_thread_group(int p_notification) {
	ERR_FAIL_COND(!is_inside_tree());
	static_cast<SceneTree::ProcessGroup *>(data.process_group)->call_queue.push_notification(this, p_notification);
}

bool Node::is_caller_thread_allowed() const {
	if (current_thread_group_owner) {
		return current_thread_group_owner == data.process_thread_group_owner;
	}
	return !data.tree || Thread::is_main_thread() || OS::is_current_thread_node_safe();
}

void Node::call_thread_safep(const StringName &p_method, const Variant **p_args, int p_argcount, bool p_show_error) {
	if (!is_caller_thread_allowed()) {
		call_deferred_thread_groupp(p_method, p_args, p_argcount, p_show_error);
		return;
	}
	CallableCallError error;
	callp(p_method, p_args, p_argcount, error);
	if (error.error != CallableCallError::CALL_OK && p_show_error) {
		ERR_FAIL_MSG("Error calling method from 'call_threadp': " +
				Variant::get_call_error_text(this, p_method, p_args, p_argcount, error) + ".");
	}
}

void Node::set_thread_safe(const StringName &p_property, const Variant &p_value) {
	if (!is_caller_thread_allowed()) {
		set_deferred_thread_group(p_property, p_value);
		return;
	}
	set(p_property, p_value);
}

void Node::notify_thread_safe(int p_notification) {
	if (!is_caller_thread_allowed()) {
		notify_deferred_thread_group(p_notification);
		return;
	}
	notification(p_notification);
}

// Script forms: the method name first, then the arguments.
static bool node_thread_group_check_method_argument(const Variant **p_args, int p_argcount,
		Callable::CallError &r_error) {
	if (p_argcount < 1) {
		r_error.error = Callable::CallError::CALL_TOO_FEW_ARGS;
		r_error.expected = 1;
		return false;
	}
	if (p_args[0]->get_type() != Variant::STRING_NAME && p_args[0]->get_type() != Variant::STRING) {
		r_error.error = Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
		r_error.argument = 0;
		r_error.expected = Variant::STRING_NAME;
		return false;
	}
	r_error.error = Callable::CallError::CALL_OK;
	return true;
}

Variant Node::_call_deferred_thread_group_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (!node_thread_group_check_method_argument(p_args, p_argcount, r_error)) {
		return Variant();
	}
	call_deferred_thread_groupp(StringName(*p_args[0]), p_args + 1, p_argcount - 1, true);
	return Variant();
}

Variant Node::_call_thread_safe_bind(const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	if (!node_thread_group_check_method_argument(p_args, p_argcount, r_error)) {
		return Variant();
	}
	call_thread_safep(StringName(*p_args[0]), p_args + 1, p_argcount - 1, true);
	return Variant();
}
