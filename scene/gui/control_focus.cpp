// Control: who may take focus, the focus requests it makes of its viewport, and the walk to the next focusable control.
#include "scene/gui/control.h"

#include "core/object/object_db.h"
#include "scene/main/viewport.h"

#include <cmath>

bool Control::_is_focus_allowed_by_behavior() const {
	for (const Control *walk = this; walk; walk = walk->get_parent_control()) {
		if (walk->focus_behavior_recursive == FOCUS_BEHAVIOR_DISABLED) {
			return false;
		}
		if (walk->focus_behavior_recursive == FOCUS_BEHAVIOR_ENABLED) {
			return true;
		}
	}
	return true;
}

void Control::set_focus_mode(FocusMode p_mode) {
	ERR_FAIL_INDEX(int(p_mode), 4);
	focus_mode = p_mode;
	if (focus_mode == FOCUS_NONE && has_focus()) {
		release_focus();
	}
}

bool Control::is_focusable_by_click() const {
	return (focus_mode == FOCUS_CLICK || focus_mode == FOCUS_ALL) && _is_focus_allowed_by_behavior();
}

bool Control::can_grab_focus() const {
	return focus_mode != FOCUS_NONE && _is_focus_allowed_by_behavior();
}

void Control::grab_focus(bool p_hide_focus) {
	ERR_FAIL_COND(!is_inside_tree());
	if (!can_grab_focus()) {
		ERR_FAIL_MSG("This control can't grab focus. Use set_focus_mode() and set_focus_behavior_recursive() to allow a "
					 "control to get focus.");
	}
	get_viewport()->_gui_control_grab_focus(this, p_hide_focus);
}

void Control::grab_click_focus() {
	ERR_FAIL_COND(!is_inside_tree());
	get_viewport()->_gui_grab_click_focus(this);
}

void Control::release_focus() {
	if (!is_inside_tree() || !has_focus()) {
		return;
	}
	get_viewport()->gui_release_focus();
}

bool Control::has_focus(bool p_ignore_hidden_focus) const {
	return is_inside_tree() && get_viewport()->_gui_control_has_focus(this, p_ignore_hidden_focus);
}

namespace {

// The controls of one viewport in tree order, without descending into nested viewports.
void control_focus_collect(Node *p_node, LocalVector<Control *> &r_controls) {
	for (int index = 0; index < p_node->get_child_count(true); index++) {
		Node *child = p_node->get_child(index, true);
		if (Object::cast_to<Viewport>(child) != nullptr) {
			continue;
		}
		if (Control *control = Object::cast_to<Control>(child)) {
			r_controls.push_back(control);
		}
		control_focus_collect(child, r_controls);
	}
}

} // namespace

// The explicit next/previous path wins; otherwise the neighbour in tree order, wrapping around.
Control *Control::_focus_walk(bool p_forward) const {
	const NodePath &explicit_path = p_forward ? focus_next : focus_prev;
	if (!explicit_path.is_empty()) {
		Control *target = Object::cast_to<Control>(get_node_or_null(explicit_path));
		if (target && target->is_visible_in_tree() && target->focus_mode == FOCUS_ALL && target->can_grab_focus()) {
			return target;
		}
	}
	if (!is_inside_tree()) {
		return nullptr;
	}
	LocalVector<Control *> controls;
	control_focus_collect(get_viewport(), controls);
	const int64_t count = int64_t(controls.size());
	int64_t self = -1;
	for (int64_t i = 0; i < count; i++) {
		if (controls[i] == this) {
			self = i;
			break;
		}
	}
	for (int64_t step = 1; step <= count; step++) {
		const int64_t index = ((self + (p_forward ? step : -step)) % count + count) % count;
		Control *candidate = controls[index];
		if (candidate == this) {
			continue;
		}
		if (candidate->is_visible_in_tree() && candidate->focus_mode == FOCUS_ALL && candidate->can_grab_focus()) {
			return candidate;
		}
	}
	return nullptr;
}

Control *Control::find_next_valid_focus() const {
	return _focus_walk(true);
}

Control *Control::find_prev_valid_focus() const {
	return _focus_walk(false);
}

void Control::set_focus_neighbor(int p_side, const NodePath &p_neighbor) {
	ERR_FAIL_INDEX(p_side, 4);
	focus_neighbors[p_side] = p_neighbor;
}

NodePath Control::get_focus_neighbor(int p_side) const {
	ERR_FAIL_INDEX_V(p_side, 4, NodePath());
	return focus_neighbors[p_side];
}

// Only the neighbour named by the side's property: the geometric search arrives with the containers.
Control *Control::_get_focus_neighbor(int p_side, int) {
	ERR_FAIL_INDEX_V(p_side, 4, nullptr);
	if (focus_neighbors[p_side].is_empty()) {
		return nullptr;
	}
	Control *target = Object::cast_to<Control>(get_node_or_null(focus_neighbors[p_side]));
	if (target == nullptr || !target->is_visible_in_tree() || !target->can_grab_focus()) {
		return nullptr;
	}
	return target;
}

void Control::set_shortcut_context(const Node *p_node) {
	shortcut_context = p_node ? p_node->get_instance_id() : ObjectID();
}

Node *Control::get_shortcut_context() const {
	return Object::cast_to<Node>(ObjectDB::get_instance(shortcut_context));
}

bool Control::is_focus_owner_in_shortcut_context() const {
	Node *context = get_shortcut_context();
	if (context == nullptr) {
		return true;
	}
	if (!is_inside_tree()) {
		return false;
	}
	const Control *owner = get_viewport()->gui_get_focus_owner();
	return owner != nullptr && (owner == context || context->is_ancestor_of(const_cast<Control *>(owner)));
}

void Control::accessibility_drag() {
	ERR_FAIL_COND(!is_inside_tree());
	Viewport *viewport = get_viewport();
	viewport->_gui_set_global_dragging(true);
	const Variant data = get_drag_data(Vector2(INFINITY, INFINITY));
	if (data.get_type() == Variant::NIL) {
		viewport->_gui_set_global_dragging(false);
		return;
	}
	viewport->_gui_force_drag(this, data, nullptr);
}

void Control::accessibility_drop() {
	ERR_FAIL_COND(!is_inside_tree());
	Viewport *viewport = get_viewport();
	ERR_FAIL_COND(!viewport->gui_is_dragging());
	viewport->_gui_end_drag(this, Vector2(INFINITY, INFINITY));
}
