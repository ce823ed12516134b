// Viewport GUI drag and drop: starting a drag past the threshold, the preview, the drop target and ending the drag.
#include "scene/main/viewport.h"

#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/object/object_db.h"
#include "scene/gui/control.h"

namespace {

// A preview may sit in the tree under the dragged control: it leaves its parent before it is freed.
void viewport_drag_free_control(Control *p_control) {
	if (Node *parent = p_control->get_parent()) {
		parent->remove_child(p_control);
	}
	memdelete(p_control);
}

} // namespace

void Viewport::_gui_try_drag_start(const Ref<InputEventMouseMotion> &p_motion) {
	Viewport *section_root = get_gui_section_root();
	const bool left_held = (int64_t(p_motion->get_button_mask()) & int64_t(MouseButtonMask::LEFT)) != 0;
	if (gui.drag_attempted || gui.mouse_capture == nullptr || section_root == nullptr ||
			section_root->gui.global_dragging || !left_held) {
		return;
	}
	gui.drag_travel += p_motion->get_relative();
	if (gui.drag_travel.length() <= real_t(get_drag_threshold())) {
		return;
	}
	bool started = false;
	for (CanvasItem *item = gui.mouse_capture; item; item = item->get_parent_item()) {
		if (Control *control = Object::cast_to<Control>(item)) {
			section_root->gui.global_dragging = true;
			const Vector2 pressed_at = control->get_global_transform_with_canvas().affine_inverse().xform(
					p_motion->get_position() - gui.drag_travel);
			section_root->gui.drag_data = control->get_drag_data(pressed_at);
			if (section_root->gui.drag_data.get_type() != Variant::NIL) {
				gui.mouse_capture = nullptr;
				gui.mouse_capture_buttons = 0;
				gui.dragging = true;
				started = true;
				break;
			}
			if (Control *preview = Object::cast_to<Control>(ObjectDB::get_instance(gui.drag_preview_id))) {
				ERR_PRINT("Don't set a drag preview and return null data. Preview was deleted and drag request ignored.");
				viewport_drag_free_control(preview);
				gui.drag_preview_id = ObjectID();
			}
			section_root->gui.global_dragging = false;
			if (control->get_mouse_filter_with_override() == Control::MOUSE_FILTER_STOP) {
				break;
			}
		}
		if (item->is_set_as_top_level()) {
			break;
		}
	}
	gui.drag_attempted = true;
	if (started) {
		_propagate_drag_notification(section_root, NOTIFICATION_DRAG_BEGIN);
	}
}

void Viewport::_gui_update_drag_target(const Vector2 &p_position, int &r_cursor_shape) {
	if (Control *preview = _gui_get_drag_preview()) {
		preview->set_position(preview->get_canvas_transform().affine_inverse().xform(p_position));
	}
	Viewport *section_root = get_gui_section_root();
	Control *hover_target = section_root ? section_root->gui.hover_target : nullptr;
	gui.drop_target = hover_target;
	if (gui.drop_target && !_gui_drop(gui.drop_target, gui.drop_target->get_local_mouse_position(), true)) {
		gui.drop_target = nullptr;
	}
	if (hover_target) {
		r_cursor_shape = gui.drop_target ? Input::CURSOR_CAN_DROP : Input::CURSOR_FORBIDDEN;
	}
}

bool Viewport::_gui_drop(Control *p_at_control, Vector2 p_at_pos, bool p_just_check) {
	Viewport *section_root = get_gui_section_root();
	const Variant data = section_root ? section_root->gui.drag_data : Variant();
	for (CanvasItem *item = p_at_control; item; item = item->get_parent_item()) {
		if (Control *control = Object::cast_to<Control>(item)) {
			if (control->can_drop_data(p_at_pos, data)) {
				if (!p_just_check) {
					control->drop_data(p_at_pos, data);
				}
				return true;
			}
			if (control->get_mouse_filter_with_override() == Control::MOUSE_FILTER_STOP) {
				return false;
			}
		}
		p_at_pos = item->get_transform().xform(p_at_pos);
		if (item->is_set_as_top_level()) {
			return false;
		}
	}
	return false;
}

void Viewport::_gui_end_drag(Control *p_control, const Vector2 &p_position) {
	gui.drag_successful = p_control ? _gui_drop(p_control, p_position, false) : false;
	if (Control *preview = Object::cast_to<Control>(ObjectDB::get_instance(gui.drag_preview_id))) {
		viewport_drag_free_control(preview);
	}
	gui.drag_preview_id = ObjectID();
	Viewport *section_root = get_gui_section_root();
	gui.dragging = false;
	gui.drag_description = String();
	gui.drop_target = nullptr;
	if (section_root) {
		section_root->gui.drag_data = Variant();
		section_root->gui.global_dragging = false;
		_propagate_drag_notification(section_root, NOTIFICATION_DRAG_END);
	}
	update_mouse_cursor_state();
}

void Viewport::_gui_set_global_dragging(bool p_dragging) {
	if (Viewport *section_root = get_gui_section_root()) {
		section_root->gui.global_dragging = p_dragging;
	}
}

// Nested viewports hear of drags only through the containers that show them.
void Viewport::_propagate_drag_notification(Node *p_node, int p_what) {
	p_node->notification(p_what);
	for (int index = 0; index < p_node->get_child_count(true); index++) {
		Node *child = p_node->get_child(index, true);
		if (Object::cast_to<SubViewport>(child) == nullptr) {
			_propagate_drag_notification(child, p_what);
		}
	}
}

void Viewport::_gui_force_drag(Control *p_base, const Variant &p_data, Control *p_preview) {
	ERR_FAIL_COND_MSG(p_data.get_type() == Variant::NIL, "Drag data must be a value.");
	Viewport *section_root = get_gui_section_root();
	ERR_FAIL_NULL(section_root);
	ERR_FAIL_COND(!section_root->gui.global_dragging);
	gui.dragging = true;
	section_root->gui.drag_data = p_data;
	gui.mouse_capture = nullptr;
	gui.mouse_capture_buttons = 0;
	if (p_preview) {
		_gui_set_drag_preview(p_base, p_preview);
	}
	_propagate_drag_notification(section_root, NOTIFICATION_DRAG_BEGIN);
}

void Viewport::_gui_set_drag_preview(Control *p_base, Control *p_control) {
	ERR_FAIL_NULL(p_control);
	ERR_FAIL_COND(p_control->is_inside_tree());
	ERR_FAIL_COND(p_control->get_parent() != nullptr);
	if (Control *old = Object::cast_to<Control>(ObjectDB::get_instance(gui.drag_preview_id))) {
		viewport_drag_free_control(old);
	}
	p_control->set_as_top_level(true);
	p_control->set_position(gui.last_mouse_position);
	p_base->get_root_parent_control()->add_child(p_control);
	p_control->move_to_front();
	gui.drag_preview_id = p_control->get_instance_id();
}

Control *Viewport::_gui_get_drag_preview() {
	if (gui.drag_preview_id.is_null()) {
		return nullptr;
	}
	Control *preview = Object::cast_to<Control>(ObjectDB::get_instance(gui.drag_preview_id));
	if (preview == nullptr) {
		gui.drag_preview_id = ObjectID();
		ERR_PRINT("Don't free the control set as drag preview.");
		return nullptr;
	}
	return preview;
}

bool Viewport::gui_is_dragging() const {
	const Viewport *section_root = get_gui_section_root();
	return section_root && section_root->gui.global_dragging;
}

Variant Viewport::gui_get_drag_data() const {
	const Viewport *section_root = get_gui_section_root();
	return section_root ? section_root->gui.drag_data.duplicate() : Variant();
}

String Viewport::gui_get_drag_description() const {
	const Viewport *section_root = get_gui_section_root();
	if (section_root && !section_root->gui.drag_description.is_empty()) {
		return section_root->gui.drag_description;
	}
	return tr("Drag-and-drop data");
}

void Viewport::gui_cancel_drag() {
	if (gui_is_dragging()) {
		_gui_end_drag(nullptr, Vector2());
	}
}
