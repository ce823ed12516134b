// Viewport GUI stage: finding the control under a point, capture of held buttons, touches, and the rise of an event.
#include "scene/main/viewport.h"

#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/object/callable_mp.h"
#include "core/object/object_db.h"
#include "scene/gui/control.h"
#include "scene/main/canvas_layer.h"
#include "scene/main/window.h"
#include "servers/display/display_server.h"

namespace {

bool viewport_gui_is_pointer_event(const Ref<InputEvent> &p_event) {
	return Object::cast_to<InputEventMouse>(p_event.ptr()) || Object::cast_to<InputEventScreenDrag>(p_event.ptr()) ||
			Object::cast_to<InputEventScreenTouch>(p_event.ptr());
}

bool viewport_gui_is_scroll_event(const Ref<InputEvent> &p_event) {
	const InputEventMouseButton *button = Object::cast_to<InputEventMouseButton>(p_event.ptr());
	if (button == nullptr) {
		return false;
	}
	const MouseButton index = button->get_button_index();
	return index == MouseButton::WHEEL_UP || index == MouseButton::WHEEL_DOWN || index == MouseButton::WHEEL_LEFT ||
			index == MouseButton::WHEEL_RIGHT;
}

Vector2 viewport_gui_to_local(const Control *p_control, const Vector2 &p_position) {
	return p_control->get_global_transform_with_canvas().affine_inverse().xform(p_position);
}

// A press or release the engine makes itself (device -2), at the control's local mouse position.
Ref<InputEventMouseButton> viewport_gui_synthetic_button(MouseButton p_button, bool p_pressed, const Vector2 &p_at) {
	Ref<InputEventMouseButton> event;
	event.instantiate();
	event->set_device(-2);
	event->set_button_index(p_button);
	event->set_pressed(p_pressed);
	event->set_position(p_at);
	event->set_global_position(p_at);
	return event;
}

const MouseButton viewport_gui_held_buttons[] = { MouseButton::LEFT, MouseButton::RIGHT, MouseButton::MIDDLE };

} // namespace

List<Control *>::Element *Viewport::_gui_add_root_control(Control *p_control) {
	gui.root_controls_order_dirty = true;
	return gui.root_controls.push_back(p_control);
}

void Viewport::_gui_remove_root_control(List<Control *>::Element *p_element) {
	gui.root_controls.erase(p_element);
}

void Viewport::_gui_sort_root_controls() {
	if (!gui.root_controls_order_dirty) {
		return;
	}
	gui.root_controls_order_dirty = false;
	if (gui.root_controls.size() < 2) {
		return;
	}
	gui.root_controls.sort_custom([](Control *p_a, Control *p_b) {
		const int layer_a = p_a->get_canvas_layer();
		const int layer_b = p_b->get_canvas_layer();
		if (layer_a != layer_b) {
			return layer_a < layer_b;
		}
		return p_b->is_greater_than(p_a);
	});
}

Control *Viewport::gui_find_control(const Vector2 &p_global) const {
	const_cast<Viewport *>(this)->_gui_sort_root_controls();
	for (const List<Control *>::Element *element = gui.root_controls.back(); element; element = element->prev()) {
		Control *root = element->get();
		if (!root->is_visible_in_tree()) {
			continue;
		}
		const CanvasItem *parent = root->get_parent_item();
		const Transform2D xform = parent ? parent->get_global_transform_with_canvas() : root->get_canvas_transform();
		if (Control *found = _gui_find_control_at_pos(root, p_global, xform)) {
			return found;
		}
	}
	return nullptr;
}

Control *Viewport::_gui_find_control_at_pos(CanvasItem *p_node, const Vector2 &p_global,
		const Transform2D &p_xform) const {
	if (!p_node->is_visible()) {
		return nullptr;
	}
	Transform2D matrix = p_xform * p_node->get_transform();
	if (matrix.determinant() == 0) {
		return nullptr;
	}
	Control *control = Object::cast_to<Control>(p_node);
	if (control && control->is_clipping_contents() && !control->has_point(matrix.affine_inverse().xform(p_global))) {
		return nullptr;
	}
	for (int index = p_node->get_child_count(true) - 1; index >= 0; index--) {
		CanvasItem *child = Object::cast_to<CanvasItem>(p_node->get_child(index, true));
		if (child == nullptr || child->is_set_as_top_level()) {
			continue;
		}
		if (Control *found = _gui_find_control_at_pos(child, p_global, matrix)) {
			return found;
		}
	}
	if (control == nullptr || control->get_mouse_filter_with_override() == Control::MOUSE_FILTER_IGNORE) {
		return nullptr;
	}
	if (!control->has_point(matrix.affine_inverse().xform(p_global))) {
		return nullptr;
	}
	const Control *preview = Object::cast_to<Control>(ObjectDB::get_instance(gui.drag_preview_id));
	if (preview && (preview == control || preview->is_ancestor_of(control))) {
		return nullptr;
	}
	return control;
}

void Viewport::_gui_propagate_input(Control *p_control, const Ref<InputEvent> &p_event) {
	const bool pointer = viewport_gui_is_pointer_event(p_event);
	const bool scroll = viewport_gui_is_scroll_event(p_event);
	Ref<InputEvent> event = p_event;
	CanvasItem *item = p_control;
	while (item) {
		if (Control *control = Object::cast_to<Control>(item)) {
			if (control->get_mouse_filter_with_override() != Control::MOUSE_FILTER_IGNORE) {
				const ObjectID id = control->get_instance_id();
				control->_call_gui_input(event);
				const bool control_freed = ObjectDB::get_instance(id) == nullptr;
				ERR_FAIL_COND(control_freed);
			}
			if (!control->is_inside_tree() || control->is_set_as_top_level()) {
				return;
			}
			const bool stops = control->get_mouse_filter_with_override() == Control::MOUSE_FILTER_STOP;
			if (stops && pointer && !(scroll && control->is_force_pass_scroll_events())) {
				set_input_as_handled();
				return;
			}
		}
		if (is_input_handled() || item->is_set_as_top_level()) {
			return;
		}
		event = event->xformed_by(item->get_transform());
		item = item->get_parent_item();
	}
}

void Viewport::_gui_input_event(const Ref<InputEvent> &p_event) {
	ERR_FAIL_COND(p_event.is_null());
	if (Object::cast_to<InputEventMouseButton>(p_event.ptr())) {
		_gui_mouse_button(p_event);
		return;
	}
	if (Object::cast_to<InputEventMouseMotion>(p_event.ptr())) {
		_gui_mouse_motion(p_event);
		return;
	}
	if (Object::cast_to<InputEventScreenTouch>(p_event.ptr())) {
		if (_gui_screen_touch(p_event)) {
			return;
		}
	} else if (Object::cast_to<InputEventGesture>(p_event.ptr())) {
		if (_gui_gesture(p_event)) {
			return;
		}
	} else if (Object::cast_to<InputEventScreenDrag>(p_event.ptr())) {
		if (_gui_screen_drag(p_event)) {
			return;
		}
	}
	if (!p_event->is_action_type()) {
		return;
	}
	_gui_action_input(p_event);
}

// Delivers a copy of a pointer event localised into the control, when the control may process.
void Viewport::_gui_deliver_localized(Control *p_control, const Ref<InputEvent> &p_event, const Vector2 &p_position) {
	if (!p_control->can_process()) {
		return;
	}
	Ref<InputEvent> copy = p_event->xformed_by(Transform2D());
	const Vector2 local = viewport_gui_to_local(p_control, p_position);
	if (InputEventMouse *mouse = Object::cast_to<InputEventMouse>(copy.ptr())) {
		mouse->set_position(local);
	} else if (InputEventScreenTouch *touch = Object::cast_to<InputEventScreenTouch>(copy.ptr())) {
		touch->set_position(local);
	} else if (InputEventGesture *gesture = Object::cast_to<InputEventGesture>(copy.ptr())) {
		gesture->set_position(local);
	}
	_gui_propagate_input(p_control, copy);
}

void Viewport::_gui_mouse_button(const Ref<InputEventMouseButton> &p_button) {
	const Vector2 position = p_button->get_position();
	const MouseButton index = p_button->get_button_index();
	const int64_t bit = int64_t(mouse_button_to_mask(index));
	if (!p_button->is_pressed()) {
		if (gui.dragging && index == MouseButton::LEFT) {
			Control *target = gui.drop_target;
			_gui_end_drag(target, target ? target->get_local_mouse_position() : Vector2());
		}
		gui.mouse_capture_buttons &= ~bit;
		Control *capture = gui.mouse_capture;
		if (capture == nullptr) {
			return;
		}
		if (gui.mouse_capture_buttons == 0) {
			gui.mouse_capture = nullptr;
		}
		_gui_deliver_localized(capture, p_button, position);
		return;
	}
	if (gui.dragging && index == MouseButton::RIGHT) {
		_gui_end_drag(nullptr, Vector2());
		return;
	}
	if (gui.mouse_capture_buttons == 0 || (gui.mouse_capture_buttons & bit) != 0) {
		gui.mouse_capture = gui_find_control(position);
		if (gui.mouse_capture == nullptr) {
			if (gui.focus_owner && index == MouseButton::LEFT && _gui_is_focus_hiding_allowed()) {
				gui.focus_hidden = true;
				gui.focus_owner->queue_redraw();
			}
			return;
		}
		gui.mouse_capture_buttons |= bit;
		if (index == MouseButton::LEFT) {
			gui.drag_attempted = false;
			gui.drag_travel = Vector2();
		}
	} else {
		if (gui.mouse_capture == nullptr) {
			return;
		}
		gui.mouse_capture_buttons |= bit;
	}
	if (index == MouseButton::LEFT) {
		_gui_click_focus(gui.mouse_capture);
	}
	if (gui.mouse_capture) {
		_gui_deliver_localized(gui.mouse_capture, p_button, position);
	}
	if (gui.dragging && index == MouseButton::LEFT) {
		Control *capture = gui.mouse_capture;
		_gui_end_drag(capture, capture ? capture->get_local_mouse_position() : Vector2());
	}
	_gui_cancel_tooltip();
}

// A left press gives hidden focus to the first ancestor that takes focus from a click, if it is hovered.
void Viewport::_gui_click_focus(Control *p_capture) {
	for (CanvasItem *item = p_capture; item; item = item->get_parent_item()) {
		Control *control = Object::cast_to<Control>(item);
		if (control && control->is_focusable_by_click()) {
			if (gui.hover_chain.has(control->get_instance_id())) {
				control->grab_focus(true);
			}
			return;
		}
		if (item->is_set_as_top_level()) {
			return;
		}
		if (control && control->get_mouse_filter_with_override() == Control::MOUSE_FILTER_STOP) {
			return;
		}
	}
}

void Viewport::_gui_mouse_motion(const Ref<InputEventMouseMotion> &p_motion) {
	const Vector2 position = p_motion->get_position();
	Viewport *section_root = get_gui_section_root();
	_gui_try_drag_start(p_motion);
	Control *over = gui.mouse_capture;
	if (over == nullptr && mouse_in_viewport) {
		over = gui_find_control(position);
	}
	Input *input = Input::get_singleton();
	int shape = input ? int(input->get_default_cursor_shape()) : int(Input::CURSOR_ARROW);
	const bool over_is_container = false;
	if (over) {
		const Transform2D localizer = over->get_global_transform_with_canvas().affine_inverse();
		const Vector2 local = localizer.xform(position);
		Ref<InputEventMouseMotion> copy = p_motion->xformed_by(Transform2D());
		copy->set_global_position(position);
		copy->set_velocity(localizer.basis_xform(p_motion->get_velocity()));
		copy->set_relative(localizer.basis_xform(p_motion->get_relative()));
		if (int64_t(p_motion->get_button_mask()) == 0) {
			_gui_schedule_tooltip(over, local);
		}
		copy->set_position(local);
		shape = _gui_cursor_shape_at(over, local);
		if (over->can_process()) {
			_gui_propagate_input(over, copy);
		}
	}
	if (gui.dragging) {
		_gui_update_drag_target(position, shape);
	}
	DisplayServer *display = DisplayServer::get_singleton();
	if (display == nullptr || !display->has_feature(DisplayServerEnums::FEATURE_CURSOR_SHAPE)) {
		return;
	}
	const bool section_dragging = section_root && section_root->gui.global_dragging;
	if (gui.dragging || (!section_dragging && !over_is_container)) {
		display->cursor_set_shape(DisplayServer::CursorShape(shape));
	}
}

int Viewport::_gui_cursor_shape_at(Control *p_over, const Vector2 &p_local) const {
	int shape = Input::CURSOR_ARROW;
	Vector2 point = p_local;
	for (Control *control = p_over; control; control = control->get_parent_control()) {
		shape = (gui.mouse_capture_buttons != 0 || control->has_point(point)) ? int(control->get_cursor_shape(point))
																			  : int(Input::CURSOR_ARROW);
		point = control->get_transform().xform(point);
		if (shape != Input::CURSOR_ARROW ||
				control->get_mouse_filter_with_override() == Control::MOUSE_FILTER_STOP ||
				control->is_set_as_top_level()) {
			break;
		}
	}
	return shape;
}

bool Viewport::_gui_screen_touch(const Ref<InputEventScreenTouch> &p_touch) {
	const int32_t index = p_touch->get_index();
	if (p_touch->is_pressed()) {
		Control *over = gui_find_control(p_touch->get_position());
		if (over == nullptr) {
			return false;
		}
		gui.touch_capture[index] = over->get_instance_id();
		_gui_deliver_localized(over, p_touch, p_touch->get_position());
		return true;
	}
	if (!gui.touch_capture.has(index)) {
		return false;
	}
	Control *captured = Object::cast_to<Control>(ObjectDB::get_instance(gui.touch_capture[index]));
	if (captured && captured->is_inside_tree()) {
		_gui_deliver_localized(captured, p_touch, p_touch->get_position());
	}
	gui.touch_capture.erase(index);
	return true;
}

bool Viewport::_gui_gesture(const Ref<InputEventGesture> &p_gesture) {
	_gui_cancel_tooltip();
	Control *over = gui_find_control(p_gesture->get_position());
	if (over == nullptr) {
		return false;
	}
	_gui_deliver_localized(over, p_gesture, p_gesture->get_position());
	return true;
}

bool Viewport::_gui_screen_drag(const Ref<InputEventScreenDrag> &p_drag) {
	Control *over = nullptr;
	if (const ObjectID *captured = gui.touch_capture.getptr(p_drag->get_index())) {
		over = Object::cast_to<Control>(ObjectDB::get_instance(*captured));
	}
	if (over == nullptr || !over->is_inside_tree()) {
		over = gui_find_control(p_drag->get_position());
	}
	if (over == nullptr) {
		return false;
	}
	if (over->can_process()) {
		const Transform2D localizer = over->get_global_transform_with_canvas().affine_inverse();
		Ref<InputEventScreenDrag> copy = p_drag->xformed_by(Transform2D());
		copy->set_position(localizer.xform(p_drag->get_position()));
		copy->set_velocity(localizer.basis_xform(p_drag->get_velocity()));
		copy->set_relative(localizer.basis_xform(p_drag->get_relative()));
		_gui_propagate_input(over, copy);
	}
	return true;
}

void Viewport::_gui_release_mouse_capture() {
	Control *capture = gui.mouse_capture;
	const int64_t buttons = gui.mouse_capture_buttons;
	gui.mouse_capture = nullptr;
	gui.mouse_capture_buttons = 0;
	if (capture == nullptr) {
		return;
	}
	const ObjectID id = capture->get_instance_id();
	for (MouseButton button : viewport_gui_held_buttons) {
		if ((buttons & int64_t(mouse_button_to_mask(button))) == 0) {
			continue;
		}
		if (ObjectDB::get_instance(id) == nullptr || !capture->is_inside_tree()) {
			return;
		}
		capture->_call_gui_input(viewport_gui_synthetic_button(button, false, capture->get_local_mouse_position()));
	}
}

void Viewport::_gui_grab_click_focus(Control *p_control) {
	gui.click_focus_request = p_control;
	callable_mp(this, &Viewport::_post_gui_grab_click_focus).call_deferredp(nullptr, 0);
}

void Viewport::_post_gui_grab_click_focus() {
	Control *request = gui.click_focus_request;
	gui.click_focus_request = nullptr;
	Control *old_capture = gui.mouse_capture;
	if (request == nullptr || old_capture == nullptr || old_capture == request) {
		return;
	}
	const int64_t buttons = gui.mouse_capture_buttons;
	const Vector2 old_local = viewport_gui_to_local(old_capture, gui.last_mouse_position);
	const ObjectID old_id = old_capture->get_instance_id();
	for (MouseButton button : viewport_gui_held_buttons) {
		if ((buttons & int64_t(mouse_button_to_mask(button))) == 0 || ObjectDB::get_instance(old_id) == nullptr) {
			continue;
		}
		old_capture->_call_gui_input(viewport_gui_synthetic_button(button, false, old_local));
	}
	gui.mouse_capture = request;
	const Vector2 new_local = viewport_gui_to_local(request, gui.last_mouse_position);
	for (MouseButton button : viewport_gui_held_buttons) {
		if ((buttons & int64_t(mouse_button_to_mask(button))) == 0) {
			continue;
		}
		const Variant event = Ref<InputEvent>(viewport_gui_synthetic_button(button, true, new_local));
		const Variant *args[] = { &event };
		callable_mp(request, &Control::_call_gui_input).call_deferredp(args, 1);
	}
}

void Viewport::_gui_cleanup_internal_state(const Ref<InputEvent> &p_event) {
	ERR_FAIL_COND(p_event.is_null());
	const InputEventMouseButton *button = Object::cast_to<InputEventMouseButton>(p_event.ptr());
	if (button && !button->is_pressed()) {
		gui.mouse_capture_buttons &= ~int64_t(mouse_button_to_mask(button->get_button_index()));
	}
}

void Viewport::_gui_hide_control(Control *p_control) {
	if (gui.mouse_capture == p_control) {
		_gui_release_mouse_capture();
	}
	if (gui.focus_owner == p_control) {
		gui_release_focus();
	}
	_gui_forget_hover_of(p_control);
	if (gui.drop_target == p_control) {
		gui.drop_target = nullptr;
	}
	if (gui.tooltip_owner == p_control) {
		_gui_cancel_tooltip();
	}
}

void Viewport::_gui_remove_control(Control *p_control) {
	if (gui.mouse_capture == p_control) {
		gui.mouse_capture = nullptr;
		gui.mouse_capture_buttons = 0;
	}
	if (gui.focus_owner == p_control) {
		gui.focus_owner = nullptr;
	}
	_gui_forget_hover_of(p_control);
	if (gui.drop_target == p_control) {
		gui.drop_target = nullptr;
	}
	if (gui.tooltip_owner == p_control) {
		gui.tooltip_owner = nullptr;
	}
	if (gui.click_focus_request == p_control) {
		gui.click_focus_request = nullptr;
	}
	if (gui.hover_target == p_control) {
		gui.hover_target = nullptr;
	}
}

// A hovered control, or one of the hover chain, that goes away leaves hover at its parent.
void Viewport::_gui_forget_hover_of(Control *p_control) {
	const ObjectID id = p_control->get_instance_id();
	if (gui.hovered_id == id || gui.hover_chain.has(id)) {
		_gui_clear_hover(p_control->get_parent_control());
	}
}

Control *Viewport::gui_get_hovered_control() const {
	return Object::cast_to<Control>(ObjectDB::get_instance(gui.hovered_id));
}

void Viewport::update_mouse_cursor_state() {
	Window *base = get_base_window();
	if (base && base != static_cast<Viewport *>(this)) {
		static_cast<Viewport *>(base)->update_mouse_cursor_state();
	}
}
