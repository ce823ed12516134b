// Window: its element in the accessibility tree, the subtree walks and the checks of its accessible name.
#include "scene/main/window.h"

#include "core/object/callable_mp.h"
#include "scene/main/scene_tree.h"
#include "servers/display/accessibility_server.h"
#include "servers/display/display_server.h"

bool Window::is_non_interactive() const {
	if (_has_native_window()) {
		Window *self = const_cast<Window *>(this);
		const DisplayServer *display = DisplayServer::get_singleton();
		self->flags[FLAG_POPUP] = display->window_get_flag(DisplayServerEnums::WINDOW_FLAG_POPUP, window_id);
		if (flags[FLAG_POPUP]) {
			self->flags[FLAG_NO_FOCUS] = display->window_get_flag(DisplayServerEnums::WINDOW_FLAG_NO_FOCUS, window_id);
			if (flags[FLAG_NO_FOCUS]) {
				return true;
			}
		}
		self->flags[FLAG_MOUSE_PASSTHROUGH] =
				display->window_get_flag(DisplayServerEnums::WINDOW_FLAG_MOUSE_PASSTHROUGH, window_id);
		return flags[FLAG_MOUSE_PASSTHROUGH];
	}
	return (flags[FLAG_POPUP] && flags[FLAG_NO_FOCUS]) || flags[FLAG_MOUSE_PASSTHROUGH];
}

void Window::_accessibility_activate() {
	_queue_accessibility_update_tree(this);
	AccessibilityServer *accessibility = AccessibilityServer::get_singleton();
	if (!is_embedded() && accessibility) {
		accessibility->window_rebuild_queued(get_window_id());
	}
}

void Window::_accessibility_deactivate() {
	_invalidate_accessibility_tree(this);
	AccessibilityServer *accessibility = AccessibilityServer::get_singleton();
	if (!is_embedded() && accessibility) {
		accessibility->window_elements_released(get_window_id());
	}
}

void Window::_queue_accessibility_update_tree(Node *p_node) {
	p_node->queue_accessibility_update();
	if (p_node != this && Object::cast_to<Window>(p_node)) {
		return;
	}
	for (int index = 0; index < p_node->get_child_count(true); index++) {
		_queue_accessibility_update_tree(p_node->get_child(index, true));
	}
}

void Window::_invalidate_accessibility_tree(Node *p_node) {
	p_node->notification(NOTIFICATION_ACCESSIBILITY_INVALIDATE);
	if (p_node != this && Object::cast_to<Window>(p_node)) {
		return;
	}
	for (int index = 0; index < p_node->get_child_count(true); index++) {
		_invalidate_accessibility_tree(p_node->get_child(index, true));
	}
}

RID Window::get_accessibility_element() const {
	if (!visible) {
		return RID();
	}
	if (is_embedded() || is_non_interactive()) {
		return Node::get_accessibility_element();
	}
	if (_has_native_window()) {
		const AccessibilityServer *accessibility = AccessibilityServer::get_singleton();
		return accessibility ? accessibility->get_window_root(window_id) : RID();
	}
	return RID();
}

RID Window::get_focused_accessibility_element() const {
	if (window_id == MAIN_WINDOW_ID && get_child_count(true) > 0) {
		if (const Window *first = Object::cast_to<Window>(get_child(0, true))) {
			return first->get_focused_accessibility_element();
		}
	}
	return Node::get_accessibility_element();
}

Transform2D Window::get_accessibility_transform() const {
	if (!is_inside_tree() || !get_parent()) {
		return Transform2D();
	}
	Transform2D parent_transform;
	if (const Window *parent_window = Object::cast_to<Window>(get_parent())) {
		parent_transform = parent_window->get_accessibility_transform();
	}
	Transform2D transform;
	transform.scale(Vector2(content_scale_factor, content_scale_factor));
	if (!_has_native_window()) {
		transform.set_origin(Vector2(position));
	} else if (Window *host = const_cast<Window *>(this)->_find_accessibility_host_window()) {
		transform.set_origin(Vector2(position - host->position));
	}
	return parent_transform.affine_inverse() * transform;
}

Window *Window::_find_accessibility_host_window() {
	Window *window = this;
	while (window && window->is_non_interactive()) {
		window = window->find_parent_visible_window();
	}
	return window;
}

String Window::_get_accessibility_window_name() const {
	return accessibility_name.is_empty() ? displayed_title : accessibility_name;
}

Vector<String> Window::get_accessibility_configuration_warnings() const {
	Vector<String> warnings = get_configuration_warnings();
	const String name = _get_accessibility_window_name().strip_edges();
	if (name.is_empty()) {
		warnings.push_back(tr("Accessibility Name must not be empty, or contain only spaces."));
	}
	if (name.find(String(get_class_name())) != -1) {
		warnings.push_back(tr("Accessibility Name must not include Node class name."));
	}
	for (int index = 0; index < name.length(); index++) {
		const char32_t c = name[index];
		if (c < 32 || (c >= 127 && c <= 159)) {
			warnings.push_back(tr("Accessibility Name must not include control character."));
			break;
		}
	}
	return warnings;
}

void Window::_accessibility_action_focus(const Variant & /*p_data*/) {
	if (embedder) {
		embedder->_sub_window_grab_focus(this);
	} else if (_has_native_window()) {
		DisplayServer::get_singleton()->window_move_to_foreground(window_id);
	}
}

void Window::_accessibility_update() {
	const RID element = get_accessibility_element();
	ERR_FAIL_COND(element.is_null());
	AccessibilityServer *accessibility = AccessibilityServer::get_singleton();
	if (!accessibility) {
		return;
	}
	accessibility->update_set_role(element, AccessibilityServerEnums::ROLE_WINDOW);
	accessibility->update_set_name(element, _get_accessibility_window_name());
	accessibility->update_set_description(element, accessibility_description);
	accessibility->update_set_flag(element, AccessibilityServerEnums::FLAG_MODAL, exclusive);
	accessibility->update_add_action(element, AccessibilityServerEnums::ACTION_FOCUS,
			callable_mp(this, &Window::_accessibility_action_focus));
	accessibility->update_set_flag(element, AccessibilityServerEnums::FLAG_HIDDEN, !visible);
	if (is_embedded() || is_non_interactive()) {
		accessibility->update_set_transform(element, get_accessibility_transform());
		accessibility->update_set_bounds(element, Rect2(Vector2(), Vector2(size) / content_scale_factor));
		if (accessibility_title_element.is_null()) {
			accessibility_title_element =
					accessibility->create_sub_element(element, AccessibilityServerEnums::ROLE_TITLE_BAR, -1);
		}
		const int title_height = get_theme_constant("title_height");
		accessibility->update_set_name(accessibility_title_element, displayed_title);
		accessibility->update_set_bounds(accessibility_title_element,
				Rect2(0, float(-title_height), float(size.x), float(title_height)));
		return;
	}
	accessibility->update_set_transform(element, get_final_transform());
	const Vector2 bounds = get_internal_size_2d_override() != Vector2() ? get_internal_size_2d_override()
																		: Vector2(get_internal_size());
	accessibility->update_set_bounds(element, Rect2(Vector2(), bounds));
	if (accessibility_announcement_element.is_null()) {
		accessibility_announcement_element =
				accessibility->create_sub_element(element, AccessibilityServerEnums::ROLE_STATIC_TEXT, -1);
	}
	AccessibilityServerEnums::AccessibilityLiveMode live = AccessibilityServerEnums::LIVE_OFF;
	if (!accessibility_announcement.is_empty()) {
		accessibility->update_set_name(accessibility_announcement_element, accessibility_announcement);
		live = AccessibilityServerEnums::LIVE_ASSERTIVE;
	}
	accessibility->update_set_live(accessibility_announcement_element, live);
}

void Window::_accessibility_invalidate() {
	AccessibilityServer *accessibility = AccessibilityServer::get_singleton();
	for (RID *element : { &accessibility_title_element, &accessibility_announcement_element }) {
		if (element->is_valid() && accessibility) {
			accessibility->free_element(*element);
		}
		*element = RID();
	}
}
