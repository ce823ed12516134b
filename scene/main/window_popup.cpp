// Window: popups, the rectangles they are placed in, transform queries and window-manager requests.
#include "scene/main/window.h"

#include "core/variant/variant_format.h"
#include "scene/main/scene_tree.h"
#include "servers/display/display_server.h"

namespace {
enum WindowPopupCentering {
	WINDOW_POPUP_CENTERED,
	WINDOW_POPUP_CENTERED_RATIO,
	WINDOW_POPUP_CENTERED_CLAMPED,
};
} // namespace

static bool window_popup_rect_is_empty(const Rect2i &p_rect) {
	return p_rect == Rect2i();
}

// ---- Placement queries ----

Window *Window::find_parent_visible_window() const {
	Node *parent = get_parent();
	Viewport *viewport = parent ? parent->get_viewport() : nullptr;
	Viewport *last = nullptr;
	while (viewport) {
		last = viewport;
		Window *window = Object::cast_to<Window>(viewport);
		if (window && window->visible) {
			return window;
		}
		Node *above = viewport->get_parent();
		viewport = above ? above->get_viewport() : nullptr;
	}
	return Object::cast_to<Window>(last);
}

Rect2i Window::get_parent_rect() const {
	ERR_FAIL_COND_V(!is_inside_tree(), Rect2i());
	if (is_embedded()) {
		Node *n = get_parent();
		ERR_FAIL_NULL_V(n, Rect2i());
		Viewport *p = n->get_viewport();
		ERR_FAIL_NULL_V(p, Rect2i());
		return Rect2i(p->get_visible_rect());
	}
	const DisplayServer *display = DisplayServer::get_singleton();
	if (!display) {
		return Rect2i();
	}
	const int32_t x = position.x;
	Rect2i best;
	int64_t best_distance = INT32_MAX;
	for (int screen = 0; screen < display->get_screen_count(); screen++) {
		const Rect2i rect(display->screen_get_position(screen), display->screen_get_size(screen));
		const int64_t left = rect.position.x;
		const int64_t right = left + rect.size.x;
		if (left <= x && x < right) {
			return rect;
		}
		const int64_t distance = left - x > 0 ? left - x : x - right;
		if (distance < best_distance) {
			best = rect;
			best_distance = distance;
		}
	}
	return best;
}

Rect2i Window::get_usable_parent_rect() const {
	if (!is_inside_tree()) {
		// Reported as the usable rectangle's float form, which is what callers once received.
		ERR_REPORT(ERR_CONDITION_TEXT(!is_inside_tree()) " Returning: Rect2()");
		return Rect2i();
	}
	if (is_embedded()) {
		return Rect2i(find_embedder()->get_visible_rect());
	}
	const Window *w = visible ? this : find_parent_visible_window();
	ERR_FAIL_NULL_V(w, Rect2i());
	const DisplayServer *display = DisplayServer::get_singleton();
	if (!display) {
		return Rect2i();
	}
	return display->screen_get_usable_rect(display->window_get_current_screen(w->get_window_id()));
}

Rect2i Window::clamp_rect_to_parent(const Rect2i &p_rect, const Rect2i &p_parent) const {
	const int title = get_flag(FLAG_BORDERLESS) ? 0 : theme_cache.title_height;
	int32_t x = p_rect.position.x;
	if (int64_t(p_rect.position.x) + p_rect.size.x > p_parent.size.x) {
		x = p_parent.size.x - p_rect.size.x;
	}
	x = x > 0 ? x : 0;
	int32_t y = p_rect.position.y;
	if (int64_t(p_rect.position.y) + p_rect.size.y > p_parent.size.y) {
		y = p_parent.size.y - p_rect.size.y;
	}
	y = y > title ? y : title;
	return Rect2i(Vector2i(x, y), p_rect.size);
}

// ---- Popups ----

void Window::popup(const Rect2i &p_rect) {
	static const StringName about_to_popup_signal("about_to_popup");
	emit_signal(about_to_popup_signal);
	Rect2i rect = p_rect;
	if (!window_popup_rect_is_empty(rect)) {
		size = rect.size;
		_update_window_size();
	}
	_pre_popup();
	if (!window_popup_rect_is_empty(rect)) {
		rect.size = size;
	}
	_popup_base(rect);
}

void Window::popup_on_parent(const Rect2i &p_parent_rect) {
	ERR_FAIL_COND(!is_inside_tree());
	ERR_FAIL_COND_MSG(window_id == DisplayServerEnums::MAIN_WINDOW_ID, "Can't popup the main window.");
	const Window *parent_window = is_embedded() ? nullptr : find_parent_visible_window();
	if (parent_window) {
		popup(Rect2i(p_parent_rect.position + parent_window->position, p_parent_rect.size));
	} else {
		popup(p_parent_rect);
	}
}

Rect2 Window::_centering_rect() const {
	if (Viewport *found = find_embedder()) {
		return found->get_visible_rect();
	}
	const Window *parent_window = find_parent_visible_window();
	const DisplayServer *display = DisplayServer::get_singleton();
	if (!display || !parent_window) {
		return Rect2();
	}
	const int screen = display->window_get_current_screen(parent_window->get_window_id());
	return Rect2(Vector2(display->screen_get_position(screen)), Vector2(display->screen_get_size(screen)));
}

void Window::popup_centered(const Vector2i &p_minsize) {
	ERR_FAIL_COND(!is_inside_tree());
	ERR_FAIL_COND_MSG(window_id == DisplayServerEnums::MAIN_WINDOW_ID, "Can't popup the main window.");
	_popup_centered_common(WINDOW_POPUP_CENTERED, p_minsize, 0.0f);
}

void Window::popup_centered_ratio(float p_ratio) {
	ERR_FAIL_COND(!is_inside_tree());
	ERR_FAIL_COND_MSG(window_id == DisplayServerEnums::MAIN_WINDOW_ID, "Can't popup the main window.");
	ERR_FAIL_COND_MSG(p_ratio <= 0.0 || p_ratio > 1.0, "Ratio must be between 0.0 and 1.0!");
	_popup_centered_common(WINDOW_POPUP_CENTERED_RATIO, Vector2i(), p_ratio);
}

void Window::popup_centered_clamped(const Vector2i &p_minsize, float p_fallback_ratio) {
	ERR_FAIL_COND(!is_inside_tree());
	ERR_FAIL_COND_MSG(window_id == DisplayServerEnums::MAIN_WINDOW_ID, "Can't popup the main window.");
	_popup_centered_common(WINDOW_POPUP_CENTERED_CLAMPED, p_minsize, p_fallback_ratio);
}

void Window::_popup_centered_common(int p_kind, const Vector2i &p_minsize, float p_ratio) {
	const Rect2 parent = _centering_rect();
	const bool parent_empty = parent == Rect2();
	const Vector2i effective_min(get_effective_min_size());
	const Vector2i expected = p_minsize == Vector2i() ? size : p_minsize;
	Rect2i result;
	bool sized = true;
	switch (p_kind) {
		case WINDOW_POPUP_CENTERED:
			result.size = expected.max(effective_min);
			break;
		case WINDOW_POPUP_CENTERED_CLAMPED:
			result.size = Vector2i(parent.size * p_ratio).min(expected).max(effective_min);
			break;
		default:
			sized = !parent_empty;
			if (sized) {
				result.size = Vector2i(parent.size * p_ratio).max(effective_min);
			}
			break;
	}
	if (sized) {
		if (max_size_used != Vector2i()) {
			result.size = result.size.min(max_size_used);
		}
		if (!parent_empty) {
			result.position = Vector2i(parent.position + (parent.size - Vector2(result.size)) * 0.5f);
		}
	}
	static const StringName about_to_popup_signal("about_to_popup");
	emit_signal(about_to_popup_signal);
	if (!window_popup_rect_is_empty(result)) {
		size = result.size;
		_update_window_size();
	}
	_pre_popup();
	if (!window_popup_rect_is_empty(result)) {
		result.size = size;
		result.position = Vector2i(parent.position + (parent.size - Vector2(result.size)) * 0.5f);
	}
	_popup_base(result);
}

bool Window::_try_parent_dialog(Node *p_from_node) {
	ERR_FAIL_NULL_V(p_from_node, false);
	ERR_FAIL_COND_V_MSG(is_inside_tree(), false, "Attempting to parent and popup a dialog that already has a parent.");
	Window *w = p_from_node->get_last_exclusive_window();
	if (!w || w == this) {
		return false;
	}
	w->add_child(this);
	return true;
}

void Window::popup_exclusive(Node *p_from_node, const Rect2i &p_rect) {
	if (_try_parent_dialog(p_from_node)) {
		popup(p_rect);
	}
}

void Window::popup_exclusive_on_parent(Node *p_from_node, const Rect2i &p_parent_rect) {
	if (_try_parent_dialog(p_from_node)) {
		popup_on_parent(p_parent_rect);
	}
}

void Window::popup_exclusive_centered(Node *p_from_node, const Vector2i &p_minsize) {
	if (_try_parent_dialog(p_from_node)) {
		popup_centered(p_minsize);
	}
}

void Window::popup_exclusive_centered_ratio(Node *p_from_node, float p_ratio) {
	if (_try_parent_dialog(p_from_node)) {
		popup_centered_ratio(p_ratio);
	}
}

void Window::popup_exclusive_centered_clamped(Node *p_from_node, const Vector2i &p_minsize, float p_fallback_ratio) {
	if (_try_parent_dialog(p_from_node)) {
		popup_centered_clamped(p_minsize, p_fallback_ratio);
	}
}

static bool window_popup_overlaps(const Rect2i &p_rect, const Rect2i &p_other) {
	const int64_t left = p_rect.position.x;
	const int64_t top = p_rect.position.y;
	return left + p_rect.size.x > p_other.position.x && int64_t(p_other.position.x) + p_other.size.x > left &&
			top + p_rect.size.y > p_other.position.y && int64_t(p_other.position.y) + p_other.size.y > top;
}

void Window::_popup_base(const Rect2i &p_rect) {
	const bool embedded_now = is_embedded();
	if (!embedded_now && get_flag(FLAG_POPUP)) {
		// Named as the node's own tree pointer, which is what the report speaks of.
		const struct {
			SceneTree *tree;
		} data{ get_tree_or_null() };
		if (data.tree) {
			static const StringName viewports_group("_viewports");
			data.tree->notify_group_flags(SceneTree::GROUP_CALL_DEFERRED, viewports_group,
					NOTIFICATION_WM_WINDOW_FOCUS_OUT);
		} else {
			ERR_PRINT("Parameter \"data.tree\" is null.");
		}
	}
	_update_window_size();
	DisplayServer *display = DisplayServer::get_singleton();
	const bool fit = embedded_now ||
			!(display && display->has_feature(DisplayServerEnums::FEATURE_SELF_FITTING_WINDOWS));
	if (!window_popup_rect_is_empty(p_rect)) {
		_set_position_out(p_rect.position);
		size = p_rect.size;
		if (fit && display) {
			size = size.min(display->screen_get_usable_rect(display->get_screen_from_rect(Rect2(p_rect))).size);
		}
		_update_window_size();
	}
	const Rect2i adjusted = _popup_adjust_rect();
	if (!window_popup_rect_is_empty(adjusted)) {
		_set_position_out(adjusted.position);
		size = adjusted.size;
		_update_window_size();
	}
	if (display) {
		for (int screen = 0; screen < display->get_screen_count(); screen++) {
			if (display->screen_get_usable_rect(screen).has_point(position)) {
				current_screen = screen;
				break;
			}
		}
	}
	if (!transient) {
		transient = true;
		if (is_inside_tree() && !transient_to_focused && !transient_parent) {
			_make_transient();
		}
	}
	set_visible(true);

	Rect2i parent_rect;
	if (Viewport *found = find_embedder()) {
		parent_rect = Rect2i(found->get_visible_rect());
	} else if (display) {
		parent_rect = display->screen_get_usable_rect(display->window_get_current_screen(get_window_id()));
	}
	if (!window_popup_rect_is_empty(parent_rect)) {
		if (fit && !window_popup_overlaps(Rect2i(position, size), parent_rect)) {
			ERR_PRINT(vformat("Window %d spawned at invalid position: %s.", get_window_id(), position));
			_set_position_out(Vector2i((parent_rect.size.x - size.x) / 2, (parent_rect.size.y - size.y) / 2));
		}
		if (keep_inside_embedder && is_embedded()) {
			const Rect2i clamped = clamp_rect_to_parent(Rect2i(position, size), parent_rect);
			_set_position_out(clamped.position);
			size = clamped.size;
			_update_window_size();
		}
	}
	_post_popup();
	notification(NOTIFICATION_POST_POPUP);
}

// ---- Transform and section queries ----

Transform2D Window::get_screen_transform_internal(bool p_absolute_position) const {
	Transform2D transform;
	if (Viewport *found = find_embedder()) {
		transform.translate_local(Vector2(position));
		transform = found->get_screen_transform_internal(p_absolute_position) * transform;
	} else if (p_absolute_position) {
		transform.translate_local(Vector2(position));
	}
	return transform * get_final_transform();
}

Transform2D Window::get_native_popup_anchor_transform() const {
	if (!_display_has_feature(DisplayServerEnums::FEATURE_SUBWINDOWS)) {
		return Transform2D();
	}
	Transform2D transform(Vector2(1, 0), Vector2(0, 1), Vector2(position));
	transform = transform * get_final_transform();
	if (Viewport *found = find_embedder()) {
		return found->get_native_popup_anchor_transform() * transform;
	}
	return transform;
}

Transform2D Window::get_popup_anchor_transform() const {
	if (is_embedding_subwindows()) {
		return Transform2D();
	}
	Transform2D transform(Vector2(1, 0), Vector2(0, 1), Vector2(position));
	transform = transform * get_final_transform();
	if (Viewport *found = find_embedder()) {
		return found->get_popup_anchor_transform() * transform;
	}
	return transform;
}

Viewport *Window::get_gui_section_root() const {
	if (Viewport *found = find_embedder()) {
		return found->get_gui_section_root();
	}
	if (is_inside_tree()) {
		return get_tree()->get_root();
	}
	return const_cast<Window *>(this);
}

// ---- Window-manager requests ----

void Window::start_drag() {
	if (_has_native_window()) {
		DisplayServer::get_singleton()->window_start_drag(window_id);
	} else if (embedder) {
		embedder->_window_start_drag(this);
	}
}

void Window::start_resize(DisplayServerEnums::WindowResizeEdge p_edge) {
	if (_has_native_window()) {
		DisplayServer *display = DisplayServer::get_singleton();
		flags[FLAG_RESIZE_DISABLED] = display->window_get_flag(DisplayServerEnums::WINDOW_FLAG_RESIZE_DISABLED, window_id);
		if (!flags[FLAG_RESIZE_DISABLED]) {
			display->window_start_resize(p_edge, window_id);
		}
		return;
	}
	if (flags[FLAG_RESIZE_DISABLED] || !embedder) {
		return;
	}
	if (int(p_edge) >= 0 && int(p_edge) <= 7) {
		embedder->_window_start_resize(Viewport::SubWindowResizeEdge(int(p_edge) + 1), this);
	}
}

void Window::set_mouse_passthrough_polygon(const PackedVector2Array &p_region) {
	mouse_passthrough_polygon = p_region;
	if (_has_native_window()) {
		DisplayServer::get_singleton()->window_set_mouse_passthrough(mouse_passthrough_polygon, window_id);
	}
}

bool Window::has_focus_or_active_popup() const {
	if (!_has_native_window()) {
		return focused;
	}
	const DisplayServer *display = DisplayServer::get_singleton();
	return display->window_is_focused(window_id) || display->window_get_active_popup() == window_id;
}
