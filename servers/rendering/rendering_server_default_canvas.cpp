// RenderingServerDefault: forwarding the canvas, canvas texture and canvas item calls to the canvas culler.
#include "servers/rendering/rendering_server_default.h"

#include "servers/rendering/renderer_canvas_cull.h"
#include "servers/rendering/rendering_server_globals.h"

RID RenderingServerDefault::canvas_create() {
	return _split_create(false, RenderingServerGlobals::canvas, &RendererCanvasCull::canvas_allocate,
			&RendererCanvasCull::canvas_initialize);
}

void RenderingServerDefault::canvas_set_modulate(RID p_canvas, const Color &p_color) {
	_queued(true, RenderingServerGlobals::canvas, &RendererCanvasCull::canvas_set_modulate, p_canvas, p_color);
}

RID RenderingServerDefault::canvas_texture_create() {
	return _split_create(false, RenderingServerGlobals::canvas, &RendererCanvasCull::canvas_texture_allocate,
			&RendererCanvasCull::canvas_texture_initialize);
}

RID RenderingServerDefault::canvas_item_create() {
	return _split_create(false, RenderingServerGlobals::canvas, &RendererCanvasCull::canvas_item_allocate,
			&RendererCanvasCull::canvas_item_initialize);
}

// Every other canvas call is queued and counted, to the culler's method of the same name.
#define SERVER_CANVAS_ITEM_CALL(m_name, m_params, ...)                                           \
	void RenderingServerDefault::m_name m_params {                                               \
		_queued(true, RenderingServerGlobals::canvas, &RendererCanvasCull::m_name, __VA_ARGS__); \
	}

SERVER_CANVAS_ITEM_CALL(canvas_item_set_parent, (RID p_item, RID p_parent), p_item, p_parent)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_visible, (RID p_item, bool p_visible), p_item, p_visible)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_modulate, (RID p_item, const Color &p_color), p_item, p_color)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_self_modulate, (RID p_item, const Color &p_color), p_item, p_color)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_transform, (RID p_item, const Transform2D &p_transform), p_item, p_transform)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_z_index, (RID p_item, int p_z), p_item, p_z)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_draw_index, (RID p_item, int p_index), p_item, p_index)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_light_mask, (RID p_item, int p_mask), p_item, p_mask)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_material, (RID p_item, RID p_material), p_item, p_material)
SERVER_CANVAS_ITEM_CALL(canvas_item_add_line,
		(RID p_item, const Vector2 &p_from, const Vector2 &p_to, const Color &p_color, float p_width,
				bool p_antialiased),
		p_item, p_from, p_to, p_color, p_width, p_antialiased)
SERVER_CANVAS_ITEM_CALL(canvas_item_add_rect,
		(RID p_item, const Rect2 &p_rect, const Color &p_color, bool p_antialiased), p_item, p_rect, p_color,
		p_antialiased)
SERVER_CANVAS_ITEM_CALL(canvas_item_add_ellipse,
		(RID p_item, const Vector2 &p_pos, float p_major, float p_minor, const Color &p_color, bool p_antialiased),
		p_item, p_pos, p_major, p_minor, p_color, p_antialiased)
SERVER_CANVAS_ITEM_CALL(canvas_item_add_circle,
		(RID p_item, const Vector2 &p_pos, float p_radius, const Color &p_color, bool p_antialiased), p_item, p_pos,
		p_radius, p_color, p_antialiased)
SERVER_CANVAS_ITEM_CALL(canvas_item_add_texture_rect,
		(RID p_item, const Rect2 &p_rect, RID p_texture, bool p_tile, const Color &p_modulate, bool p_transpose),
		p_item, p_rect, p_texture, p_tile, p_modulate, p_transpose)
SERVER_CANVAS_ITEM_CALL(canvas_item_add_polygon,
		(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors, const Vector<Vector2> &p_uvs,
				RID p_texture),
		p_item, p_points, p_colors, p_uvs, p_texture)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_visibility_layer, (RID p_item, uint32_t p_layer), p_item, p_layer)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_canvas_group_mode,
		(RID p_item, RenderingServerEnums::CanvasGroupMode p_mode, float p_clear_margin, bool p_fit_empty,
				float p_fit_margin, bool p_blur_mipmaps),
		p_item, p_mode, p_clear_margin, p_fit_empty, p_fit_margin, p_blur_mipmaps)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_sort_children_by_y, (RID p_item, bool p_enabled), p_item, p_enabled)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_use_parent_material, (RID p_item, bool p_enabled), p_item, p_enabled)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_default_texture_filter,
		(RID p_item, RenderingServerEnums::CanvasItemTextureFilter p_filter), p_item, p_filter)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_default_texture_repeat,
		(RID p_item, RenderingServerEnums::CanvasItemTextureRepeat p_repeat), p_item, p_repeat)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_use_identity_transform, (RID p_item, bool p_enabled), p_item, p_enabled)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_copy_to_backbuffer, (RID p_item, bool p_enabled, const Rect2 &p_rect), p_item,
		p_enabled, p_rect)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_visibility_notifier,
		(RID p_item, bool p_enable, const Rect2 &p_area, const Callable &p_enter_callable,
				const Callable &p_exit_callable),
		p_item, p_enable, p_area, p_enter_callable, p_exit_callable)
SERVER_CANVAS_ITEM_CALL(canvas_item_reset_physics_interpolation, (RID p_item), p_item)
SERVER_CANVAS_ITEM_CALL(canvas_item_add_set_transform, (RID p_item, const Transform2D &p_transform), p_item,
		p_transform)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_z_as_relative_to_parent, (RID p_item, bool p_enabled), p_item, p_enabled)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_draw_behind_parent, (RID p_item, bool p_enabled), p_item, p_enabled)
SERVER_CANVAS_ITEM_CALL(canvas_item_add_polyline,
		(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors, float p_width,
				bool p_antialiased),
		p_item, p_points, p_colors, p_width, p_antialiased)
SERVER_CANVAS_ITEM_CALL(canvas_item_add_multiline,
		(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors, float p_width,
				bool p_antialiased),
		p_item, p_points, p_colors, p_width, p_antialiased)
SERVER_CANVAS_ITEM_CALL(canvas_item_clear, (RID p_item), p_item)
SERVER_CANVAS_ITEM_CALL(canvas_item_set_debug_redraw, (bool p_enabled), p_enabled)

#undef SERVER_CANVAS_ITEM_CALL

bool RenderingServerDefault::canvas_item_get_debug_redraw() const {
	return _queued_with_result_counted<bool>(
			RenderingServerGlobals::canvas, &RendererCanvasCull::canvas_item_get_debug_redraw);
}
