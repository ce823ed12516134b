// Window: the window signals the scene tree listens to, and the walk to an enclosing visible window.
#include "scene/main/window.h"

#include "core/object/method_bind_templates.h"

void Window::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_title", "title"), &Window::set_title);
	ClassDB::bind_method(D_METHOD("get_title"), &Window::get_title);
	ClassDB::bind_method(D_METHOD("set_visible", "visible"), &Window::set_visible);
	ClassDB::bind_method(D_METHOD("is_visible"), &Window::is_visible);
	ADD_SIGNAL(MethodInfo("close_requested"));
	ADD_SIGNAL(MethodInfo("visibility_changed"));
	ADD_SIGNAL(MethodInfo("go_back_requested"));
	ADD_SIGNAL(MethodInfo("focus_entered"));
	ADD_SIGNAL(MethodInfo("focus_exited"));
	ADD_SIGNAL(MethodInfo("window_input", PropertyInfo(Variant::OBJECT, "event", PROPERTY_HINT_RESOURCE_TYPE, "InputEvent")));
}

Window *Window::find_parent_visible_window() const {
	Window *last = nullptr;
	for (Node *walk = get_parent(); walk; walk = walk->get_parent()) {
		Window *window = Object::cast_to<Window>(walk);
		if (!window) {
			continue;
		}
		if (window->is_visible()) {
			return window;
		}
		last = window;
	}
	return last;
}

void Window::set_visible(bool p_visible) {
	if (visible == p_visible) {
		return;
	}
	visible = p_visible;
	static const StringName visibility_changed_signal("visibility_changed");
	emit_signal(visibility_changed_signal);
}
