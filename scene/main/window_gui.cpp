// Window: the section root of its GUI, and what an embedder reads and drives of an embedded window.
#include "scene/main/window.h"

#include "core/input/input_event.h"
#include "scene/main/scene_tree.h"
#include "scene/resources/texture.h"
#include "servers/display/display_server_enums.h"

#include <algorithm>

Window::~Window() = default;

Viewport *Window::get_gui_section_root() const {
	if (is_inside_tree()) {
		return get_tree()->get_root();
	}
	return const_cast<Window *>(this);
}

Viewport *Window::get_embedder() const {
	for (Node *walk = get_parent(); walk; walk = walk->get_parent()) {
		Viewport *viewport = walk->get_viewport();
		if (viewport == nullptr) {
			return nullptr;
		}
		if (viewport->is_embedding_subwindows()) {
			return viewport;
		}
		walk = viewport;
	}
	return nullptr;
}

void Window::set_position(const Vector2i &p_position) {
	position = p_position;
	if (Viewport *embedder = get_embedder()) {
		embedder->_sub_window_redraw(this);
	}
}

void Window::set_size(const Vector2i &p_size) {
	size = p_size;
	_apply_size(size, 1, Vector2(), true);
	if (Viewport *embedder = get_embedder()) {
		embedder->_sub_window_redraw(this);
	}
}

void Window::set_flag(Flags p_flag, bool p_enabled) {
	ERR_FAIL_INDEX(int(p_flag), int(FLAG_MAX));
	flags[p_flag] = p_enabled;
	if (Viewport *embedder = get_embedder()) {
		embedder->_sub_window_redraw(this);
	}
}

bool Window::get_flag(Flags p_flag) const {
	ERR_FAIL_INDEX_V(int(p_flag), int(FLAG_MAX), false);
	return flags[p_flag];
}

// Moved left or up to end inside the parent, then kept below the parent's top edge by the title bar.
Rect2i Window::clamp_rect_to_parent(const Rect2i &p_rect, const Rect2i &p_parent) const {
	Rect2i rect = p_rect;
	const Vector2i parent_end = p_parent.position + p_parent.size;
	if (rect.position.x + rect.size.x > parent_end.x) {
		rect.position.x = parent_end.x - rect.size.x;
	}
	if (rect.position.y + rect.size.y > parent_end.y) {
		rect.position.y = parent_end.y - rect.size.y;
	}
	const int title = get_flag(FLAG_BORDERLESS) ? 0 : theme_cache.title_height;
	rect.position.x = std::max(rect.position.x, p_parent.position.x);
	rect.position.y = std::max(rect.position.y, p_parent.position.y + title);
	return rect;
}

void Window::on_window_event(int p_event) {
	static const StringName focus_entered("focus_entered");
	static const StringName focus_exited("focus_exited");
	static const StringName close_requested("close_requested");
	switch (p_event) {
		case DisplayServerEnums::WINDOW_EVENT_FOCUS_IN:
			focused = true;
			notification(NOTIFICATION_WM_WINDOW_FOCUS_IN);
			emit_signal(focus_entered);
			break;
		case DisplayServerEnums::WINDOW_EVENT_FOCUS_OUT:
			focused = false;
			notification(NOTIFICATION_WM_WINDOW_FOCUS_OUT);
			emit_signal(focus_exited);
			break;
		case DisplayServerEnums::WINDOW_EVENT_CLOSE_REQUEST:
			emit_signal(close_requested);
			break;
		default:
			break;
	}
}

void Window::on_window_input_event(const Ref<InputEvent> &p_event) {
	static const StringName window_input("window_input");
	emit_signal(window_input, p_event);
}

void Window::on_window_rect_changed(const Rect2i &p_rect) {
	position = p_rect.position;
	size = p_rect.size;
	_apply_size(size, 1, Vector2(), true);
}
