// Viewport: routing of pushed input events through the stages, the handled flag and the mouse queries.
#include "scene/main/viewport.h"

#include "core/input/input.h"
#include "core/input/input_event.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"
#include "servers/display/display_server.h"

#include <cmath>

Viewport *Viewport::_get_base_viewport() const {
	const Viewport *walk = this;
	while (Object::cast_to<Window>(const_cast<Viewport *>(walk)) == nullptr) {
		Node *parent = walk->get_parent();
		Viewport *next = parent ? parent->get_viewport() : nullptr;
		if (next == nullptr) {
			break;
		}
		walk = next;
	}
	return const_cast<Viewport *>(walk);
}

// The viewport that keeps the handled flag; null (after the report) when a delegating one left the tree.
Viewport *Viewport::_input_flag_holder(bool p_setting) const {
	const Viewport *walk = this;
	while (!walk->handle_input_locally) {
		if (!walk->is_inside_tree()) {
			if (p_setting) {
				ERR_REPORT("Condition \"!is_inside_tree()\" is true.");
			} else {
				ERR_REPORT("Condition \"!is_inside_tree()\" is true. Returning: false");
			}
			return nullptr;
		}
		const Viewport *base = walk->_get_base_viewport();
		if (base == walk) {
			break;
		}
		walk = base;
	}
	return const_cast<Viewport *>(walk);
}

void Viewport::set_input_as_handled() {
	if (Viewport *holder = _input_flag_holder(true)) {
		holder->input_handled = true;
	}
}

bool Viewport::_is_input_handled_delegated() const {
	const Viewport *holder = _input_flag_holder(false);
	return holder != nullptr && holder->input_handled;
}

void Viewport::_clear_input_handled() {
	input_handled = false;
	if (!handle_input_locally) {
		_get_base_viewport()->input_handled = false;
	}
}

void Viewport::push_input(const Ref<InputEvent> &p_event, bool p_local_coords) {
	ERR_FAIL_COND(!is_inside_tree());
	if (p_event.is_null()) {
		ERR_REPORT("Required object \"rp_event\" is null.");
		return;
	}
	if (disable_input) {
		return;
	}
	_clear_input_handled();
	const Ref<InputEvent> event = p_local_coords ? p_event : localize_input_event(p_event);
	if (Object::cast_to<InputEventMouse>(event.ptr()) != nullptr) {
		update_mouse_from_event(event);
	}
	if (is_embedding_subwindows() && _sub_windows_forward_input(event)) {
		set_input_as_handled();
		return;
	}
	if (!_accepts_input_events()) {
		return;
	}
	ERR_FAIL_COND(!is_inside_tree());
	if (!is_input_handled()) {
		get_tree()->call_input_group(input_group, SceneTree::INPUT_GROUP_CALL_INPUT, event, this);
	}
	// A handler may have taken the viewport out of the tree; the later stages need it there.
	ERR_FAIL_COND(!is_inside_tree());
	if (is_input_handled()) {
		_gui_cleanup_internal_state(event);
	} else {
		_gui_input_event(event);
	}
	ERR_FAIL_COND(!is_inside_tree());
	if (!is_input_handled()) {
		_push_unhandled_input_internal(event);
	}
	event_count++;
}

void Viewport::_push_unhandled_input_internal(const Ref<InputEvent> &p_event) {
	_push_shortcut_input_internal(p_event);
	if (!is_input_handled() && Object::cast_to<InputEventKey>(p_event.ptr()) != nullptr) {
		ERR_FAIL_COND(!is_inside_tree());
		get_tree()->call_input_group(unhandled_key_input_group, SceneTree::INPUT_GROUP_CALL_UNHANDLED_KEY, p_event,
				this);
	}
	if (!is_input_handled()) {
		ERR_FAIL_COND(!is_inside_tree());
		get_tree()->call_input_group(unhandled_input_group, SceneTree::INPUT_GROUP_CALL_UNHANDLED, p_event, this);
	}
}

void Viewport::_push_shortcut_input_internal(const Ref<InputEvent> &p_event) {
	const InputEvent *event = p_event.ptr();
	if (Object::cast_to<InputEventKey>(event) == nullptr && Object::cast_to<InputEventShortcut>(event) == nullptr &&
			Object::cast_to<InputEventJoypadButton>(event) == nullptr) {
		return;
	}
	ERR_FAIL_COND(!is_inside_tree());
	get_tree()->call_input_group(shortcut_input_group, SceneTree::INPUT_GROUP_CALL_SHORTCUT, p_event, this);
}

void Viewport::push_unhandled_input(const Ref<InputEvent> &p_event, bool p_local_coords) {
	static bool warned_deprecated = false;
	if (!warned_deprecated) {
		warned_deprecated = true;
		ERR_REPORT("The \"push_unhandled_input()\" method is deprecated, use \"push_input()\" instead.",
				"This method has been deprecated and will be removed in the future.", false, ERROR_TYPE_WARNING);
	}
	ERR_FAIL_COND(!is_inside_tree());
	if (p_event.is_null()) {
		ERR_REPORT("Required object \"rp_event\" is null.");
		return;
	}
	input_handled = false;
	if (disable_input || !_accepts_input_events()) {
		return;
	}
	_push_unhandled_input_internal(p_local_coords ? p_event : localize_input_event(p_event));
}

Ref<InputEvent> Viewport::localize_input_event(const Ref<InputEvent> &p_event) const {
	if (p_event.is_null()) {
		return Ref<InputEvent>();
	}
	const Ref<InputEvent> local = p_event->xformed_by(get_final_transform().affine_inverse(), Vector2());
	if (InputEventMouse *mouse = Object::cast_to<InputEventMouse>(local.ptr())) {
		mouse->set_global_position(mouse->get_position());
	}
	return local;
}

void Viewport::update_mouse_from_event(const Ref<InputEvent> &p_event) {
	const InputEventMouse *mouse = Object::cast_to<InputEventMouse>(p_event.ptr());
	if (mouse == nullptr || is_nested_in_viewport()) {
		return;
	}
	Window *root = is_inside_tree() ? get_tree()->get_root() : nullptr;
	if ((root != nullptr && root->is_embedding_subwindows()) || is_subviewport_node()) {
		_refresh_mouse_over(mouse->get_position());
		return;
	}
	Window *under = root ? root->window_under_mouse : nullptr;
	if (under == nullptr) {
		return;
	}
	if (under->get_window_id() == mouse->get_window_id()) {
		under->_refresh_mouse_over(mouse->get_position());
		return;
	}
	DisplayServer *display = DisplayServer::get_singleton();
	if (display == nullptr) {
		return;
	}
	const Vector2i screen = display->mouse_get_position() - display->window_get_position(under->get_window_id());
	under->_refresh_mouse_over(under->get_final_transform().affine_inverse().xform(Vector2(screen)));
}

void Viewport::notify_mouse_entered() {
	if (mouse_in_viewport) {
		WARN_PRINT("The Viewport was previously notified that the mouse is in its area. There is no need to notify it at this time.");
		return;
	}
	notification(NOTIFICATION_VP_MOUSE_ENTER);
}

void Viewport::notify_mouse_exited() {
	if (!mouse_in_viewport) {
		WARN_PRINT("The Viewport was previously notified that the mouse has left its area. There is no need to notify it at this time.");
		return;
	}
	_mouse_left_viewport();
}

void Viewport::set_disable_input(bool p_disable) {
	if (p_disable == disable_input) {
		return;
	}
	if (p_disable) {
		_gui_release_mouse_capture();
		_mouse_left_viewport();
		_gui_cancel_tooltip();
	}
	disable_input = p_disable;
}

Vector2 Viewport::get_mouse_position() const {
	const Viewport *section_root = get_gui_section_root();
	if (!is_inside_tree() || section_root != get_tree()->get_root()) {
		return gui.last_mouse_position;
	}
	DisplayServer *display = DisplayServer::get_singleton();
	if (display != nullptr && display->has_feature(DisplayServerEnums::FEATURE_MOUSE)) {
		const Transform2D screen = get_screen_transform_internal(true);
		if (screen.determinant() == 0) {
			return Vector2();
		}
		return screen.affine_inverse().xform(Vector2(display->mouse_get_position()));
	}
	const Input *input = Input::get_singleton();
	const Vector2 mouse = input ? input->get_mouse_position() : Vector2();
	return get_screen_transform_internal(false).affine_inverse().xform(mouse);
}

void Viewport::warp_mouse(const Vector2 &p_position) {
	if (Input *input = Input::get_singleton()) {
		input->warp_mouse(get_screen_transform_internal(false).xform(p_position));
	}
}

// The remainder of p_value by p_size, taking the sign of p_size.
static real_t viewport_input_wrap_component(real_t p_value, real_t p_size) {
	real_t remainder = std::fmod(p_value, p_size);
	if (remainder != 0 && ((remainder < 0) != (p_size < 0))) {
		remainder += p_size;
	}
	return remainder;
}

Vector2 Viewport::wrap_mouse_within_rect(const Vector2 &p_relative, const Rect2 &p_rect) {
	const Vector2 offset = get_mouse_position() - p_rect.position;
	const Vector2 wrapped(viewport_input_wrap_component(offset.x, p_rect.size.x),
			viewport_input_wrap_component(offset.y, p_rect.size.y));
	if (wrapped != offset) {
		warp_mouse(p_rect.position + wrapped);
	}
	Vector2 half = p_rect.size * 0.5f;
	if (p_relative.x < 0) {
		half.x = -half.x;
	}
	if (p_relative.y < 0) {
		half.y = -half.y;
	}
	return Vector2(std::fmod(p_relative.x + half.x, p_rect.size.x) - half.x,
			std::fmod(p_relative.y + half.y, p_rect.size.y) - half.y);
}
