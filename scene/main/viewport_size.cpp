// Viewport: the size, the 2D size override with its stretch, the oversampling and the visible rectangle.
#include "scene/main/viewport.h"

#include "core/object/callable_mp.h"
#include "scene/main/canvas_item.h"
#include "scene/main/viewport_texture.h"
#include "scene/main/window.h"
#include "scene/resources/dpi_texture.h"
#include "servers/display/display_server.h"
#include "servers/rendering/rendering_server.h"
#include "servers/text/text_server.h"
#include "servers/text/text_server_manager.h"

#include <algorithm>

static void viewport_size_swap_oversampling(double p_new, double p_old) {
	if (TextServerManager *manager = TextServerManager::get_singleton()) {
		const Ref<TextServer> text_server = manager->get_primary_interface();
		if (text_server.is_valid()) {
			text_server->reference_oversampling_level(p_new);
			text_server->unreference_oversampling_level(p_old);
		}
	}
	DPITexture::reference_scaling_level(p_new);
	DPITexture::unreference_scaling_level(p_old);
}

static void viewport_size_redraw_canvas_items(Node *p_node) {
	for (int index = 0; index < p_node->get_child_count(true); index++) {
		Node *child = p_node->get_child(index, true);
		if (Window *window = Object::cast_to<Window>(child)) {
			if (!window->is_embedded()) {
				continue;
			}
		}
		if (CanvasItem *item = Object::cast_to<CanvasItem>(child)) {
			item->queue_redraw();
		}
		viewport_size_redraw_canvas_items(child);
	}
}

bool Viewport::_apply_size(const Vector2i &p_size, int32_t p_view_count, const Vector2 &p_size_2d_override,
		bool p_allocated) {
	Transform2D new_stretch;
	float new_oversampling = 1.0f;
	const bool override_oversampling = use_oversampling && oversampling_override > 0.0f;
	if (is_size_2d_override_stretch_enabled() && p_size_2d_override.x > 0 && p_size_2d_override.y > 0) {
		const Vector2 scale = Vector2(p_size) / p_size_2d_override;
		new_stretch.scale(scale);
		if (override_oversampling) {
			new_oversampling = oversampling_override;
		} else if (use_oversampling) {
			new_oversampling = std::max(scale.x, scale.y);
		}
	} else if (override_oversampling) {
		new_oversampling = oversampling_override;
	}
	const Vector2i new_size(std::max(p_size.x, int32_t(2)), std::max(p_size.y, int32_t(2)));

	if (new_size == size && p_view_count == view_count && p_allocated == size_allocated &&
			new_stretch == stretch_transform && p_size_2d_override == size_2d_override &&
			new_oversampling == oversampling) {
		return false;
	}
	if (new_oversampling != oversampling) {
		viewport_size_swap_oversampling(double(new_oversampling), double(oversampling));
	}
	size = new_size;
	view_count = p_view_count;
	size_allocated = p_allocated;
	size_2d_override = p_size_2d_override;
	stretch_transform = new_stretch;
	oversampling = new_oversampling;

	if (RenderingServer *rs = _server()) {
		if (size_allocated) {
			rs->viewport_set_size(viewport_rid, size.x, size.y, view_count);
		} else {
			rs->viewport_set_size(viewport_rid, 0, 0, 0);
		}
		rs->viewport_set_global_canvas_transform(viewport_rid, stretch_transform * global_canvas_transform);
	}
	update_configuration_warnings();
	if (is_inside_tree() && is_embedding_subwindows()) {
		_sub_windows_refresh_after_resize();
		viewport_size_redraw_canvas_items(this);
	}
	for (const KeyValue<ViewportTexture *, bool> &entry : viewport_textures) {
		entry.key->emit_changed();
	}
	static const StringName size_changed_signal("size_changed");
	emit_signal(size_changed_signal);
	_sub_windows_fit_into_size();
	return true;
}

// Embedded windows render at the embedder's resolution, so they recompute their size; one redraw each is queued.
void Viewport::_sub_windows_refresh_after_resize() {
	for (int i = 0; i < gui.sub_windows.size(); i++) {
		if (gui.sub_windows[i].pending_redraw) {
			continue;
		}
		Window *window = gui.sub_windows[i].window;
		window->_update_viewport_size();
		const Variant argument = window;
		const Variant *arguments[] = { &argument };
		callable_mp(this, &Viewport::_sub_window_redraw).call_deferredp(arguments, 1);
		// The window's own update may have changed the list.
		const int index = _sub_window_index_of(window);
		if (index != -1) {
			gui.sub_windows.write[index].pending_redraw = true;
		}
	}
}

void Viewport::_sub_windows_fit_into_size() {
	const Vector2i area = (size_2d_override.x != 0 || size_2d_override.y != 0) ? Vector2i(size_2d_override) : size;
	for (int i = 0; i < gui.sub_windows.size(); i++) {
		Window *window = gui.sub_windows[i].window;
		const Rect2i rect(window->get_position(), window->get_size());
		const Rect2i fitted = window->clamp_rect_to_parent(rect, Rect2i(Vector2i(), area));
		if (fitted != rect) {
			window->set_position(fitted.position);
			window->set_size(fitted.size);
		}
	}
}

void Viewport::set_use_oversampling(bool p_oversampling) {
	if (use_oversampling == p_oversampling) {
		return;
	}
	use_oversampling = p_oversampling;
	_apply_size(size, view_count, size_2d_override, size_allocated);
}

void Viewport::set_oversampling_override(float p_oversampling) {
	if (oversampling_override == p_oversampling) {
		return;
	}
	oversampling_override = p_oversampling;
	_apply_size(size, view_count, size_2d_override, size_allocated);
}

Rect2 Viewport::get_visible_rect() const {
	if (size_2d_override.x != 0 || size_2d_override.y != 0) {
		return Rect2(Vector2(), size_2d_override);
	}
	if (size == Vector2i()) {
		DisplayServer *display = DisplayServer::get_singleton();
		return Rect2(Vector2(), display ? Vector2(display->window_get_size(0)) : Vector2());
	}
	return Rect2(Vector2(), Vector2(size));
}
