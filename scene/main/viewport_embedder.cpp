// Viewport embedder: the list of embedded windows that is also their stacking order, their focus and their drawing.
#include "scene/main/viewport.h"

#include "core/object/object_db.h"
#include "core/variant/array.h"
#include "scene/main/window.h"
#include "scene/resources/texture.h"
#include "servers/display/display_server.h"
#include "servers/rendering/rendering_server.h"

#include <algorithm>

namespace {

void viewport_embedder_move_to_end(Vector<SubWindowEntry> &r_entries, int p_index) {
	const SubWindowEntry entry = r_entries[p_index];
	r_entries.remove_at(p_index);
	r_entries.push_back(entry);
}

void viewport_embedder_move(Vector<SubWindowEntry> &r_entries, int p_from, int p_to) {
	const SubWindowEntry entry = r_entries[p_from];
	r_entries.remove_at(p_from);
	r_entries.insert(p_to, entry);
}

// The bounding box of a rectangle under a transform.
Rect2 viewport_embedder_transform_rect(const Transform2D &p_xform, const Rect2 &p_rect) {
	const Vector2 corners[] = {
		p_xform.xform(p_rect.position),
		p_xform.xform(p_rect.position + Vector2(p_rect.size.x, 0)),
		p_xform.xform(p_rect.position + Vector2(0, p_rect.size.y)),
		p_xform.xform(p_rect.position + p_rect.size),
	};
	Vector2 low = corners[0];
	Vector2 high = corners[0];
	for (const Vector2 &corner : corners) {
		low = low.min(corner);
		high = high.max(corner);
	}
	return Rect2(low, high - low);
}

} // namespace

int Viewport::_sub_window_index_of(const Window *p_window) const {
	for (int i = 0; i < gui.sub_windows.size(); i++) {
		if (gui.sub_windows[i].window == p_window) {
			return i;
		}
	}
	return -1;
}

void Viewport::_sub_window_register(Window *p_window) {
	ERR_FAIL_COND(!is_inside_tree());
	for (int i = 0; i < gui.sub_windows.size(); i++) {
		ERR_FAIL_COND(gui.sub_windows[i].window == p_window);
	}
	RenderingServer *server = RenderingServer::get_singleton();
	ERR_FAIL_NULL(server);
	const RID viewport_rid = get_viewport_rid();
	if (gui.sub_windows.is_empty()) {
		embedded_windows_canvas = server->canvas_create();
		// Stacking it at SUBWINDOW_CANVAS_LAYER waits for the rendering server's canvas stacking call.
		if (viewport_rid.is_valid()) {
			server->viewport_attach_canvas(viewport_rid, embedded_windows_canvas);
		}
	}
	SubWindowEntry entry;
	entry.window = p_window;
	entry.canvas_item = server->canvas_item_create();
	server->canvas_item_set_parent(entry.canvas_item, embedded_windows_canvas);
	gui.sub_windows.push_back(entry);

	if (gui.subwindow_drag_mode != DRAG_NONE) {
		const int dragged = _sub_window_index_of(gui.currently_dragged_subwindow);
		if (dragged != -1) {
			viewport_embedder_move_to_end(gui.sub_windows, dragged);
		}
		_sub_window_restack();
	} else if (p_window->get_flag(Window::FLAG_NO_FOCUS)) {
		_sub_window_restack();
	} else {
		_sub_window_grab_focus(p_window);
	}
	if (viewport_rid.is_valid() && p_window->get_viewport_rid().is_valid()) {
		server->viewport_set_parent_viewport(p_window->get_viewport_rid(), viewport_rid);
	}
}

void Viewport::_sub_window_remove(Window *p_window) {
	const int index = _sub_window_index_of(p_window);
	ERR_FAIL_COND(index == -1);
	ERR_FAIL_NULL(RenderingServer::get_singleton());
	RenderingServer *server = RenderingServer::get_singleton();
	if (gui.subwindow_over == p_window) {
		gui.subwindow_over = nullptr;
		p_window->_mouse_left_viewport();
	}
	server->free_rid(gui.sub_windows[index].canvas_item);
	gui.sub_windows.remove_at(index);
	if (gui.sub_windows.is_empty()) {
		server->free_rid(embedded_windows_canvas);
		embedded_windows_canvas = RID();
	}
	if (gui.currently_dragged_subwindow == p_window) {
		gui.subwindow_drag_mode = DRAG_NONE;
		gui.currently_dragged_subwindow = nullptr;
	}
	if (gui.focused_subwindow == p_window) {
		_sub_window_pass_focus_from(p_window);
	}
	Node *parent = p_window->get_parent();
	Viewport *parent_viewport = parent ? parent->get_viewport() : nullptr;
	if (p_window->get_viewport_rid().is_valid()) {
		server->viewport_set_parent_viewport(p_window->get_viewport_rid(),
				parent_viewport ? parent_viewport->get_viewport_rid() : RID());
	}
}

// A removed focused window hands focus to its nearest visible parent window, or to this embedder.
void Viewport::_sub_window_pass_focus_from(Window *p_window) {
	Window *parent = p_window->find_parent_visible_window();
	p_window->on_window_event(DisplayServerEnums::WINDOW_EVENT_FOCUS_OUT);
	Window *this_window = Object::cast_to<Window>(this);
	if (parent == nullptr) {
		if (this_window == nullptr) {
			gui.focused_subwindow = nullptr;
			return;
		}
		parent = this_window;
	}
	gui.focused_subwindow = _sub_window_index_of(parent) != -1 ? parent : nullptr;
	parent->on_window_event(DisplayServerEnums::WINDOW_EVENT_FOCUS_IN);
}

void Viewport::_sub_window_grab_focus(Window *p_window) {
	Window *this_window = Object::cast_to<Window>(this);
	if (p_window == nullptr) {
		if (Window *old = gui.focused_subwindow) {
			old->on_window_event(DisplayServerEnums::WINDOW_EVENT_FOCUS_OUT);
			gui.focused_subwindow = nullptr;
			gui.subwindow_drag_mode = DRAG_NONE;
		}
		if (this_window) {
			this_window->on_window_event(DisplayServerEnums::WINDOW_EVENT_FOCUS_IN);
		}
		return;
	}
	int index = _sub_window_index_of(p_window);
	ERR_FAIL_COND(index == -1);
	if (p_window->get_flag(Window::FLAG_NO_FOCUS)) {
		if (Window *old = gui.focused_subwindow) {
			old->on_window_event(DisplayServerEnums::WINDOW_EVENT_FOCUS_OUT);
			gui.focused_subwindow = nullptr;
			gui.subwindow_drag_mode = DRAG_NONE;
		}
		index = _sub_window_index_of(p_window);
		if (index != -1) {
			viewport_embedder_move_to_end(gui.sub_windows, index);
			_sub_window_restack();
		}
		return;
	}
	if (gui.focused_subwindow == p_window) {
		return;
	}
	Window *old = gui.focused_subwindow;
	if (old) {
		old->on_window_event(DisplayServerEnums::WINDOW_EVENT_FOCUS_OUT);
		gui.subwindow_drag_mode = DRAG_NONE;
	} else if (this_window) {
		this_window->on_window_event(DisplayServerEnums::WINDOW_EVENT_FOCUS_OUT);
	}
	gui.focused_subwindow = p_window;
	p_window->on_window_event(DisplayServerEnums::WINDOW_EVENT_FOCUS_IN);
	// Focus handlers may have removed the window meanwhile.
	index = _sub_window_index_of(p_window);
	if (index == -1) {
		return;
	}
	viewport_embedder_move_to_end(gui.sub_windows, index);
	_sub_window_restack();
	if (old) {
		_sub_window_redraw(old);
	}
	_sub_window_redraw(p_window);
}

bool Viewport::_sub_window_is_top_most(const Window *p_window) {
	if (p_window->get_flag(Window::FLAG_ALWAYS_ON_TOP)) {
		return true;
	}
	if (!p_window->is_exclusive()) {
		return false;
	}
	const Window *parent = p_window->find_parent_visible_window();
	return parent && parent->get_flag(Window::FLAG_ALWAYS_ON_TOP);
}

void Viewport::_sub_window_restack() {
	const int count = gui.sub_windows.size();
	if (count < 2) {
		return;
	}
	int insert_at = count - 1;
	for (int i = count - 1; i >= 0; i--) {
		if (!_sub_window_is_top_most(gui.sub_windows[i].window)) {
			continue;
		}
		if (i != insert_at) {
			viewport_embedder_move(gui.sub_windows, i, insert_at);
		}
		insert_at--;
	}
	for (int i = 0; i < count; i++) {
		const Window *child = gui.sub_windows[i].window->get_exclusive_child();
		if (child == nullptr || !child->is_visible()) {
			continue;
		}
		// A child shown elsewhere is not in this list: nothing to move.
		const int child_index = _sub_window_index_of(child);
		if (child_index != -1 && child_index < i) {
			viewport_embedder_move(gui.sub_windows, child_index, i);
		}
	}
	RenderingServer *server = RenderingServer::get_singleton();
	if (server == nullptr) {
		return;
	}
	for (int i = 0; i < count; i++) {
		server->canvas_item_set_draw_index(gui.sub_windows[i].canvas_item, i);
	}
}

// The frame and title need the window's style boxes and title font; the close button and the contents are drawn here.
void Viewport::_sub_window_redraw(Window *p_window) {
	const int index = _sub_window_index_of(p_window);
	RenderingServer *server = RenderingServer::get_singleton();
	if (index == -1 || server == nullptr) {
		return;
	}
	SubWindowEntry &entry = gui.sub_windows.write[index];
	entry.pending_redraw = false;
	server->canvas_item_clear(entry.canvas_item);
	const Rect2i rect(p_window->get_position(), p_window->get_size());
	const Window::ThemeCache &theme = p_window->theme_cache;
	if (!p_window->get_flag(Window::FLAG_BORDERLESS)) {
		const bool pressed = p_window->has_focus() && gui.subwindow_drag_mode == DRAG_CLOSE && gui.subwindow_close_hovered;
		const Ref<Texture2D> &close = pressed ? theme.close_pressed : theme.close;
		if (close.is_valid()) {
			close->draw(entry.canvas_item,
					Vector2(rect.position.x + rect.size.x - theme.close_h_offset, rect.position.y - theme.close_v_offset),
					Color(1, 1, 1, 1));
		}
	}
	const Rect2 content = viewport_embedder_transform_rect(p_window->get_final_transform(), p_window->get_visible_rect());
	const Rect2 placed(content.position + Vector2(rect.position), content.size);
	if (placed != Rect2(rect)) {
		server->canvas_item_add_rect(entry.canvas_item, Rect2(rect), Color(0, 0, 0, 1), false);
	}
	const RID window_viewport = p_window->get_viewport_rid();
	if (window_viewport.is_valid()) {
		server->canvas_item_add_texture_rect(entry.canvas_item, placed, server->viewport_get_texture(window_viewport),
				false, Color(1, 1, 1, 1), false);
	}
}

void Viewport::set_embedding_subwindows(bool p_embed) {
	if (gui.embed_subwindows == p_embed) {
		return;
	}
	if (!is_inside_tree()) {
		gui.embed_subwindows = p_embed;
		return;
	}
	const bool allowed = p_embed ? !_has_displayed_child_window() : gui.sub_windows.is_empty();
	if (!allowed) {
		WARN_PRINT("Can't change \"gui_embed_subwindows\" while a child window is displayed. Consider hiding all child "
				   "windows before changing this value.");
		return;
	}
	gui.embed_subwindows = p_embed;
}

// A window below this viewport embedded by an enclosing viewport, or shown natively.
bool Viewport::_has_displayed_child_window() const {
	const Viewport *current = this;
	while (current->get_parent()) {
		current = current->get_parent()->get_viewport();
		if (current == nullptr) {
			break;
		}
		if (!current->is_embedding_subwindows()) {
			continue;
		}
		for (const SubWindowEntry &entry : current->gui.sub_windows) {
			if (is_ancestor_of(entry.window)) {
				return true;
			}
		}
	}
	DisplayServer *display = DisplayServer::get_singleton();
	if (display == nullptr) {
		return false;
	}
	for (const int32_t id : display->get_window_list()) {
		Window *window = Object::cast_to<Window>(ObjectDB::get_instance(display->window_get_attached_instance_id(id)));
		if (window && is_ancestor_of(window)) {
			return true;
		}
	}
	return false;
}

Array Viewport::get_embedded_subwindows() const {
	Array windows;
	for (const SubWindowEntry &entry : gui.sub_windows) {
		windows.push_back(entry.window);
	}
	return windows;
}

void Viewport::subwindow_set_popup_safe_rect(Window *p_window, const Rect2i &p_rect) {
	const int index = _sub_window_index_of(p_window);
	ERR_FAIL_COND(index == -1);
	gui.sub_windows.write[index].popup_safe_rect = p_rect;
}

Rect2i Viewport::subwindow_get_popup_safe_rect(Window *p_window) const {
	const int index = _sub_window_index_of(p_window);
	return index == -1 ? Rect2i() : gui.sub_windows[index].popup_safe_rect;
}
