// Viewport embedded-window input: hover over embedded windows, moving, closing and resizing them, and forwarding events.
#include "scene/main/viewport.h"

#include "core/input/input_event.h"
#include "core/math/math_funcs.h"
#include "core/object/object_db.h"
#include "scene/main/window.h"
#include "scene/resources/texture.h"
#include "servers/display/display_server.h"

#include <algorithm>

namespace {

void viewport_embedder_set_cursor(DisplayServerEnums::CursorShape p_shape) {
	DisplayServer *display = DisplayServer::get_singleton();
	if (display && display->has_feature(DisplayServerEnums::FEATURE_CURSOR_SHAPE)) {
		display->cursor_set_shape(p_shape);
	}
}

DisplayServerEnums::CursorShape viewport_embedder_edge_cursor(Viewport::SubWindowResizeEdge p_edge) {
	switch (p_edge) {
		case Viewport::RESIZE_EDGE_TOP_LEFT:
		case Viewport::RESIZE_EDGE_BOTTOM_RIGHT:
			return DisplayServerEnums::CURSOR_FDIAGSIZE;
		case Viewport::RESIZE_EDGE_TOP:
		case Viewport::RESIZE_EDGE_BOTTOM:
			return DisplayServerEnums::CURSOR_VSIZE;
		case Viewport::RESIZE_EDGE_TOP_RIGHT:
		case Viewport::RESIZE_EDGE_BOTTOM_LEFT:
			return DisplayServerEnums::CURSOR_BDIAGSIZE;
		default:
			return DisplayServerEnums::CURSOR_HSIZE;
	}
}

// The event moved into the window: identity basis, origin minus the window position.
Ref<InputEvent> viewport_embedder_localize(const Ref<InputEvent> &p_event, const Window *p_window) {
	Transform2D xform;
	xform.set_origin(-Vector2(p_window->get_position()));
	return p_event->xformed_by(xform, Vector2());
}

} // namespace

bool Viewport::_sub_windows_refresh_mouse_over(const Vector2 &p_position) {
	if (gui.sub_windows.is_empty()) {
		return false;
	}
	for (int i = gui.sub_windows.size() - 1; i >= 0; i--) {
		Window *window = gui.sub_windows[i].window;
		const Rect2 rect(Vector2(window->get_position()), Vector2(window->get_size()));
		Rect2 hit = rect;
		if (!window->get_flag(Window::FLAG_BORDERLESS)) {
			const real_t title = real_t(window->theme_cache.title_height);
			hit.position.y -= title;
			hit.size.y += title;
		}
		if (!hit.has_point(p_position)) {
			continue;
		}
		if (gui.hovered_id.is_valid() || !gui.hover_chain.is_empty()) {
			_gui_clear_hover(nullptr);
		}
		Window *previous = gui.subwindow_over;
		if (!rect.has_point(p_position)) {
			gui.subwindow_over = nullptr;
			if (previous) {
				previous->_mouse_left_viewport();
			}
			return true;
		}
		if (previous != window) {
			gui.subwindow_over = window;
			if (previous) {
				previous->_mouse_left_viewport();
			}
		}
		window->_refresh_mouse_over(window->get_final_transform().affine_inverse().xform(p_position - rect.position));
		return true;
	}
	if (Window *previous = gui.subwindow_over) {
		gui.subwindow_over = nullptr;
		previous->_mouse_left_viewport();
	}
	return false;
}

Viewport::SubWindowResizeEdge Viewport::_sub_window_resize_edge_at(Window *p_window, const Vector2 &p_point) const {
	if (p_window->get_flag(Window::FLAG_BORDERLESS) || p_window->get_flag(Window::FLAG_RESIZE_DISABLED)) {
		return RESIZE_EDGE_NONE;
	}
	const Vector2i position = p_window->get_position();
	const Vector2i size = p_window->get_size();
	const int64_t left = position.x;
	const int64_t right = int64_t(position.x) + size.x;
	const int64_t top = int64_t(position.y) - p_window->theme_cache.title_height;
	const int64_t bottom = int64_t(position.y) + size.y;
	const Vector2i point(p_point);
	if (point.x >= left && point.x < right && point.y >= top && point.y < bottom) {
		return RESIZE_EDGE_NONE;
	}
	const double dx = p_point.x < left ? p_point.x - left : (p_point.x > right ? p_point.x - right : 0.0);
	const double dy = p_point.y < top ? p_point.y - top : (p_point.y > bottom ? p_point.y - bottom : 0.0);
	const int64_t ix = Math::truncate_to_int32(dx);
	const int64_t iy = Math::truncate_to_int32(dy);
	const int64_t margin = p_window->theme_cache.resize_margin;
	if (std::abs(ix) > margin || std::abs(iy) > margin) {
		return RESIZE_EDGE_NONE;
	}
	static const SubWindowResizeEdge by_sign[3][3] = {
		{ RESIZE_EDGE_TOP_LEFT, RESIZE_EDGE_TOP, RESIZE_EDGE_TOP_RIGHT },
		{ RESIZE_EDGE_LEFT, RESIZE_EDGE_NONE, RESIZE_EDGE_RIGHT },
		{ RESIZE_EDGE_BOTTOM_LEFT, RESIZE_EDGE_BOTTOM, RESIZE_EDGE_BOTTOM_RIGHT },
	};
	return by_sign[(iy > 0) - (iy < 0) + 1][(ix > 0) - (ix < 0) + 1];
}

// Always from the rectangle at the start of the drag, never accumulated.
Rect2i Viewport::_sub_window_resize_rect(const Window *p_window, const Vector2 &p_position) const {
	const Vector2i d(p_position - gui.subwindow_drag_origin);
	const Vector2i limit = Vector2i(p_window->get_effective_min_size()).max(Vector2i(1, 1));
	Rect2i r = gui.subwindow_resize_start_rect;
	const SubWindowResizeEdge edge = SubWindowResizeEdge(gui.subwindow_resize_edge);
	const bool moves_left = edge == RESIZE_EDGE_TOP_LEFT || edge == RESIZE_EDGE_LEFT || edge == RESIZE_EDGE_BOTTOM_LEFT;
	const bool moves_top = edge == RESIZE_EDGE_TOP_LEFT || edge == RESIZE_EDGE_TOP || edge == RESIZE_EDGE_TOP_RIGHT;
	const bool grows_right =
			edge == RESIZE_EDGE_TOP_RIGHT || edge == RESIZE_EDGE_RIGHT || edge == RESIZE_EDGE_BOTTOM_RIGHT;
	const bool grows_bottom =
			edge == RESIZE_EDGE_BOTTOM_LEFT || edge == RESIZE_EDGE_BOTTOM || edge == RESIZE_EDGE_BOTTOM_RIGHT;
	if (moves_left) {
		const int32_t a = std::min(d.x, r.size.x - limit.x);
		r.position.x += a;
		r.size.x -= a;
	}
	if (moves_top) {
		const int32_t b = std::min(d.y, r.size.y - limit.y);
		r.position.y += b;
		r.size.y -= b;
	}
	if (grows_right) {
		r.size.x += std::max(d.x, limit.x - r.size.x);
	}
	if (grows_bottom) {
		r.size.y += std::max(d.y, limit.y - r.size.y);
	}
	const Vector2i max_size = p_window->get_max_size();
	const Vector2i min_size = p_window->get_min_size();
	if ((max_size.x > 0 || max_size.y > 0) && max_size.x >= min_size.x && max_size.y >= min_size.y) {
		r.size.x = std::min(r.size.x, std::max(1, max_size.x));
		r.size.y = std::min(r.size.y, std::max(1, max_size.y));
	}
	return r;
}

void Viewport::_sub_window_drag_motion(const Vector2 &p_position) {
	Window *window = gui.currently_dragged_subwindow;
	switch (gui.subwindow_drag_mode) {
		case DRAG_MOVE: {
			const Vector2i moved(p_position - gui.subwindow_drag_origin + gui.subwindow_drag_window_origin);
			Rect2i rect(moved, window->get_size());
			if (window->is_keeping_inside_embedder()) {
				rect = window->clamp_rect_to_parent(rect, Rect2i(Vector2i(), Vector2i(get_visible_rect().size)));
			}
			window->on_window_rect_changed(rect);
			viewport_embedder_set_cursor(DisplayServerEnums::CURSOR_MOVE);
		} break;
		case DRAG_CLOSE:
			gui.subwindow_close_hovered = gui.subwindow_close_rect.has_point(Vector2i(p_position));
			break;
		case DRAG_RESIZE:
			window->on_window_rect_changed(_sub_window_resize_rect(window, p_position));
			break;
		default:
			return;
	}
	_sub_window_redraw(window);
}

// A left press on the title bar, the border or the body of one window; false when it misses the window.
bool Viewport::_sub_window_take_press(Window *p_window, const Vector2 &p_position) {
	const Vector2i position = p_window->get_position();
	const Vector2i size = p_window->get_size();
	const Window::ThemeCache &theme = p_window->theme_cache;
	const bool borderless = p_window->get_flag(Window::FLAG_BORDERLESS);
	const Vector2i point(p_position);
	const Rect2i title_bar(position.x, position.y - theme.title_height, size.x, theme.title_height);
	if (!borderless && theme.title_height > 0 && title_bar.has_point(point)) {
		const Vector2 close_size = theme.close.is_valid() ? theme.close->get_size() : Vector2();
		const Rect2 close_rect(Vector2(position.x + size.x - theme.close_h_offset, position.y - theme.close_v_offset),
				close_size);
		if (!p_window->has_focus()) {
			_sub_window_grab_focus(p_window);
		}
		if (close_rect.has_point(p_position)) {
			gui.subwindow_drag_mode = DRAG_CLOSE;
			gui.subwindow_close_hovered = true;
			gui.subwindow_close_rect = Rect2i(close_rect);
		} else {
			gui.subwindow_drag_mode = DRAG_MOVE;
		}
		gui.subwindow_drag_origin = p_position;
		gui.subwindow_drag_window_origin = Vector2(position);
		_sub_window_redraw(p_window);
		gui.currently_dragged_subwindow = p_window;
		return true;
	}
	if (!borderless) {
		gui.subwindow_resize_edge = _sub_window_resize_edge_at(p_window, p_position);
		if (gui.subwindow_resize_edge != RESIZE_EDGE_NONE) {
			if (!p_window->has_focus()) {
				_sub_window_grab_focus(p_window);
			}
			gui.subwindow_resize_start_rect = Rect2i(position, size);
			gui.subwindow_drag_origin = p_position;
			gui.subwindow_drag_mode = DRAG_RESIZE;
			gui.currently_dragged_subwindow = p_window;
			return true;
		}
	}
	if (!Rect2i(position, size).has_point(point)) {
		return false;
	}
	if (!p_window->has_focus()) {
		_sub_window_grab_focus(p_window);
	}
	gui.currently_dragged_subwindow = p_window;
	return true;
}

bool Viewport::_sub_windows_forward_input(const Ref<InputEvent> &p_event) {
	const InputEventMouseButton *button = Object::cast_to<InputEventMouseButton>(p_event.ptr());
	const bool left_button = button && button->get_button_index() == MouseButton::LEFT;
	if (gui.subwindow_drag_mode != DRAG_NONE) {
		ERR_FAIL_NULL_V(gui.currently_dragged_subwindow, false);
		if (left_button && !button->is_pressed()) {
			Window *dragged = gui.currently_dragged_subwindow;
			const ObjectID dragged_id = dragged->get_instance_id();
			const bool close = gui.subwindow_drag_mode == DRAG_CLOSE &&
					gui.subwindow_close_rect.has_point(Vector2i(button->get_position()));
			gui.subwindow_drag_mode = DRAG_NONE;
			gui.currently_dragged_subwindow = nullptr;
			if (close) {
				dragged->on_window_event(DisplayServerEnums::WINDOW_EVENT_CLOSE_REQUEST);
			}
			// A close request may free the window.
			if (ObjectDB::get_instance(dragged_id)) {
				_sub_window_redraw(dragged);
			}
		}
		if (const InputEventMouseMotion *motion = Object::cast_to<InputEventMouseMotion>(p_event.ptr())) {
			_sub_window_drag_motion(motion->get_position());
		}
		return true;
	}
	ERR_FAIL_COND_V(p_event.is_null(), false);
	if (left_button && button->is_pressed()) {
		bool taken = false;
		for (int i = gui.sub_windows.size() - 1; i >= 0 && !taken; i--) {
			taken = _sub_window_take_press(gui.sub_windows[i].window, button->get_position());
		}
		if (!taken) {
			gui.currently_dragged_subwindow = nullptr;
			if (gui.focused_subwindow) {
				_sub_window_grab_focus(nullptr);
			}
		}
	}
	const InputEventMouseMotion *motion = Object::cast_to<InputEventMouseMotion>(p_event.ptr());
	if (gui.focused_subwindow && motion) {
		const SubWindowResizeEdge edge = _sub_window_resize_edge_at(gui.focused_subwindow, motion->get_position());
		if (edge != RESIZE_EDGE_NONE) {
			viewport_embedder_set_cursor(viewport_embedder_edge_cursor(edge));
			return true;
		}
	}
	if (gui.subwindow_drag_mode != DRAG_NONE) {
		return true;
	}
	if (Window *focused = gui.focused_subwindow) {
		focused->on_window_input_event(viewport_embedder_localize(p_event, focused));
		return true;
	}
	const InputEventMouse *mouse = Object::cast_to<InputEventMouse>(p_event.ptr());
	if (mouse == nullptr) {
		return false;
	}
	const Vector2i point(mouse->get_position());
	for (int i = gui.sub_windows.size() - 1; i >= 0; i--) {
		Window *window = gui.sub_windows[i].window;
		if (window->get_flag(Window::FLAG_NO_FOCUS) && !window->get_flag(Window::FLAG_MOUSE_PASSTHROUGH) &&
				Rect2i(window->get_position(), window->get_size()).has_point(point)) {
			window->on_window_input_event(viewport_embedder_localize(p_event, window));
			return true;
		}
	}
	return false;
}

void Viewport::_window_start_drag(Window *p_window) {
	const int index = _sub_window_index_of(p_window);
	ERR_FAIL_COND(index == -1);
	if (!p_window->has_focus()) {
		_sub_window_grab_focus(p_window);
	}
	gui.subwindow_drag_mode = DRAG_MOVE;
	gui.subwindow_drag_origin = get_mouse_position();
	gui.subwindow_drag_window_origin = Vector2(p_window->get_position());
	gui.currently_dragged_subwindow = p_window;
	_sub_window_redraw(p_window);
}

void Viewport::_window_start_resize(SubWindowResizeEdge p_edge, Window *p_window) {
	const int index = _sub_window_index_of(p_window);
	ERR_FAIL_COND(index == -1);
	const Rect2i rect(p_window->get_position(), p_window->get_size());
	if (!p_window->has_focus()) {
		_sub_window_grab_focus(p_window);
	}
	gui.subwindow_drag_mode = DRAG_RESIZE;
	gui.subwindow_resize_edge = p_edge;
	gui.subwindow_resize_start_rect = rect;
	gui.subwindow_drag_origin = get_mouse_position();
	gui.subwindow_drag_window_origin = Vector2(rect.position);
	gui.currently_dragged_subwindow = p_window;
	_sub_window_redraw(p_window);
}
