// Node processing: the process switches, priorities, process modes and pause propagation.
#include "scene/main/node.h"

#include "scene/main/scene_tree.h"

namespace {

// Whether a node with the effective mode p_mode processes while the tree's pause state is p_paused.
bool node_mode_processes(Node::ProcessMode p_mode, bool p_paused) {
	switch (p_mode) {
		case Node::PROCESS_MODE_DISABLED:
			return false;
		case Node::PROCESS_MODE_ALWAYS:
			return true;
		case Node::PROCESS_MODE_PAUSABLE:
			return !p_paused;
		case Node::PROCESS_MODE_WHEN_PAUSED:
			return p_paused;
		default:
			return false;
	}
}

} // namespace

// One shape for the four switches: out of the group's lists with the old flags, back with the new.
#define NODE_PROCESS_SWITCH(m_setter, m_field)                                             \
	void Node::m_setter(bool p_enable) {                                                   \
		if (data.m_field == p_enable) {                                                    \
			return;                                                                        \
		}                                                                                  \
		if (!data.tree) {                                                                  \
			data.m_field = p_enable;                                                       \
			return;                                                                        \
		}                                                                                  \
		if (has_any_processing()) {                                                        \
			data.tree->_remove_node_from_process_group(this, data.process_thread_group_owner); \
		}                                                                                  \
		data.m_field = p_enable;                                                           \
		if (has_any_processing()) {                                                        \
			data.tree->insert_node_into_process_group(this, data.process_thread_group_owner); \
		}                                                                                  \
	}

NODE_PROCESS_SWITCH(set_process, process)
NODE_PROCESS_SWITCH(set_physics_process, physics_process)
NODE_PROCESS_SWITCH(set_process_internal, process_internal)
NODE_PROCESS_SWITCH(set_physics_process_internal, physics_process_internal)

#undef NODE_PROCESS_SWITCH

void Node::set_process_priority(int p_priority) {
	if (data.process_priority == p_priority) {
		return;
	}
	if (!data.tree || !has_any_processing()) {
		data.process_priority = p_priority;
		return;
	}
	data.tree->_remove_node_from_process_group(this, data.process_thread_group_owner);
	data.process_priority = p_priority;
	data.tree->insert_node_into_process_group(this, data.process_thread_group_owner);
}

void Node::set_physics_process_priority(int p_priority) {
	if (data.process_physics_priority == p_priority) {
		return;
	}
	if (!data.tree || !has_any_processing()) {
		data.process_physics_priority = p_priority;
		return;
	}
	data.tree->_remove_node_from_process_group(this, data.process_thread_group_owner);
	data.process_physics_priority = p_priority;
	data.tree->insert_node_into_process_group(this, data.process_thread_group_owner);
}

bool Node::_can_process(bool p_paused) const {
	ProcessMode mode = data.process_mode;
	if (mode == PROCESS_MODE_INHERIT) {
		mode = data.process_owner ? data.process_owner->data.process_mode : PROCESS_MODE_PAUSABLE;
	}
	ERR_FAIL_COND_V(mode == PROCESS_MODE_INHERIT, false);
	return node_mode_processes(mode, p_paused);
}

bool Node::can_process() const {
	if (!data.tree) {
		return false;
	}
	return _can_process(data.tree->is_paused());
}

static Node::ProcessMode node_effective_mode(const Node *p_node, const Node *p_owner) {
	if (p_node->get_process_mode() != Node::PROCESS_MODE_INHERIT) {
		return p_node->get_process_mode();
	}
	return p_owner ? p_owner->get_process_mode() : Node::PROCESS_MODE_PAUSABLE;
}

void Node::set_process_mode(ProcessMode p_mode) {
	if (data.process_mode == p_mode) {
		return;
	}
	if (!data.tree) {
		data.process_mode = p_mode;
		return;
	}
	const bool could_process = can_process();
	const bool was_disabled = node_effective_mode(this, data.process_owner) == PROCESS_MODE_DISABLED;
	Node *owner = this;
	if (p_mode == PROCESS_MODE_INHERIT) {
		ERR_FAIL_COND_MSG(!data.parent, "The root node can't be set to Inherit process mode.");
		owner = data.parent->data.process_owner;
	}
	data.process_owner = owner;
	data.process_mode = p_mode;
	const bool can_now = can_process();
	const bool disabled_now = node_effective_mode(this, owner) == PROCESS_MODE_DISABLED;
	int pause_notification = 0;
	if (could_process && !can_now) {
		pause_notification = NOTIFICATION_PAUSED;
	} else if (!could_process && can_now) {
		pause_notification = NOTIFICATION_UNPAUSED;
	}
	int enable_notification = 0;
	if (!was_disabled && disabled_now) {
		enable_notification = NOTIFICATION_DISABLED;
	} else if (was_disabled && !disabled_now) {
		enable_notification = NOTIFICATION_ENABLED;
	}
	assign_process_owner(owner, pause_notification, enable_notification);
}

void Node::assign_process_owner(Node *p_owner, int p_pause_notification, int p_enable_notification) {
	data.process_owner = p_owner;
	if (p_pause_notification != 0) {
		notification(p_pause_notification);
	}
	if (p_enable_notification != 0) {
		notification(p_enable_notification);
	}
	data.blocked++;
	for (KeyValue<StringName, Node *> &entry : data.children) {
		if (entry.value->data.process_mode == PROCESS_MODE_INHERIT) {
			entry.value->assign_process_owner(p_owner, p_pause_notification, p_enable_notification);
		}
	}
	data.blocked--;
}

void Node::notify_pause_change(bool p_paused) {
	const bool before = _can_process(!p_paused);
	const bool after = _can_process(p_paused);
	if (before && !after) {
		notification(NOTIFICATION_PAUSED);
	} else if (!before && after) {
		notification(NOTIFICATION_UNPAUSED);
	}
	data.blocked++;
	for (KeyValue<StringName, Node *> &entry : data.children) {
		entry.value->notify_pause_change(p_paused);
	}
	data.blocked--;
}

double Node::get_process_delta_time() const {
	return data.tree ? data.tree->get_last_process_delta() : 0.0;
}

double Node::get_physics_process_delta_time() const {
	return data.tree ? data.tree->get_last_physics_delta() : 0.0;
}

bool Node::is_physics_interpolated_and_enabled() const {
	return data.physics_interpolated && data.tree && data.tree->is_physics_interpolation_enabled();
}

void Node::set_physics_interpolation_mode(PhysicsInterpolationMode p_mode) {
	if (data.physics_interpolation_mode == p_mode) {
		return;
	}
	data.physics_interpolation_mode = p_mode;
	bool value = true;
	if (p_mode == PHYSICS_INTERPOLATION_MODE_OFF) {
		value = false;
	} else if (p_mode == PHYSICS_INTERPOLATION_MODE_INHERIT && data.tree && data.parent) {
		value = data.parent->data.physics_interpolated;
	}
	spread_physics_interpolated(value);
	if (data.physics_interpolated && data.tree) {
		propagate_notification(NOTIFICATION_RESET_PHYSICS_INTERPOLATION);
	}
}

void Node::reset_physics_interpolation() {
	if (!data.tree || !data.tree->is_physics_interpolation_enabled()) {
		return;
	}
	propagate_notification(NOTIFICATION_RESET_PHYSICS_INTERPOLATION);
	spread_interpolation_reset_request(false);
}
