// RendererCanvasCull: keeping canvas and canvas item records and their recorded commands.
#include "servers/rendering/renderer_canvas_cull.h"

#include "core/os/error_macros.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/storage/texture_storage.h"
#include "servers/rendering/storage/utilities.h"

RendererCanvasCull::RendererCanvasCull() {
	canvas_owner.set_description("Canvas");
	canvas_item_owner.set_description("CanvasItem");
}

RID RendererCanvasCull::canvas_allocate() {
	return canvas_owner.allocate_rid();
}

void RendererCanvasCull::canvas_initialize(RID p_rid) {
	canvas_owner.initialize_rid(p_rid);
}

void RendererCanvasCull::canvas_set_modulate(RID p_canvas, const Color &p_color) {
	Canvas *canvas = canvas_owner.get_or_null(p_canvas);
	ERR_FAIL_NULL(canvas);
	canvas->modulate = p_color;
}

RID RendererCanvasCull::canvas_item_allocate() {
	return canvas_item_owner.allocate_rid();
}

void RendererCanvasCull::canvas_item_initialize(RID p_rid) {
	canvas_item_owner.initialize_rid(p_rid);
}

void RendererCanvasCull::canvas_item_set_parent(RID p_item, RID p_parent) {
	ERR_FAIL_COND_MSG(p_item == p_parent, "A canvas item can't be its own parent.");
	Item *canvas_item = canvas_item_owner.get_or_null(p_item);
	ERR_FAIL_NULL(canvas_item);
	canvas_item->parent = p_parent;
}

#define CANVAS_CULL_ITEM_SETTER(m_name, m_type, m_field)                                                      \
	void RendererCanvasCull::m_name(RID p_item, m_type p_value) {                                            \
		Item *canvas_item = canvas_item_owner.get_or_null(p_item);                                           \
		ERR_FAIL_NULL(canvas_item);                                                                          \
		canvas_item->m_field = p_value;                                                                      \
	}

CANVAS_CULL_ITEM_SETTER(canvas_item_set_visible, bool, visible)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_modulate, const Color &, modulate)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_self_modulate, const Color &, self_modulate)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_transform, const Transform2D &, transform)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_z_index, int, z_index)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_draw_index, int, draw_index)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_light_mask, int, light_mask)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_material, RID, material)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_visibility_layer, uint32_t, visibility_layer)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_z_as_relative_to_parent, bool, z_as_relative)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_draw_behind_parent, bool, draw_behind_parent)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_sort_children_by_y, bool, sort_children_by_y)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_use_parent_material, bool, use_parent_material)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_default_texture_filter, RenderingServerEnums::CanvasItemTextureFilter, texture_filter)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_default_texture_repeat, RenderingServerEnums::CanvasItemTextureRepeat, texture_repeat)
CANVAS_CULL_ITEM_SETTER(canvas_item_set_use_identity_transform, bool, use_identity_transform)

#undef CANVAS_CULL_ITEM_SETTER

RendererCanvasCull::Command *RendererCanvasCull::_push_command(RID p_item, Command::Type p_type) {
	Item *canvas_item = canvas_item_owner.get_or_null(p_item);
	ERR_FAIL_NULL_V(canvas_item, nullptr);
	canvas_item->commands.push_back(Command());
	Command *command = &canvas_item->commands[canvas_item->commands.size() - 1];
	command->type = p_type;
	return command;
}

void RendererCanvasCull::canvas_item_add_line(RID p_item, const Vector2 &p_from, const Vector2 &p_to,
		const Color &p_color, float p_width, bool p_antialiased) {
	Command *command = _push_command(p_item, Command::TYPE_LINE);
	if (command == nullptr) {
		return;
	}
	command->from = p_from;
	command->to = p_to;
	command->color = p_color;
	command->width = p_width;
	command->antialiased = p_antialiased;
}

void RendererCanvasCull::canvas_item_add_rect(RID p_item, const Rect2 &p_rect, const Color &p_color,
		bool p_antialiased) {
	Command *command = _push_command(p_item, Command::TYPE_RECT);
	if (command == nullptr) {
		return;
	}
	command->rect = p_rect;
	command->color = p_color;
	command->antialiased = p_antialiased;
}

void RendererCanvasCull::canvas_item_add_ellipse(RID p_item, const Vector2 &p_pos, float p_major, float p_minor,
		const Color &p_color, bool p_antialiased) {
	Command *command = _push_command(p_item, Command::TYPE_ELLIPSE);
	if (command == nullptr) {
		return;
	}
	command->from = p_pos;
	command->radii = Vector2(p_major, p_minor);
	command->color = p_color;
	command->antialiased = p_antialiased;
}

// A circle is an ellipse with equal radii.
void RendererCanvasCull::canvas_item_add_circle(RID p_item, const Vector2 &p_pos, float p_radius,
		const Color &p_color, bool p_antialiased) {
	canvas_item_add_ellipse(p_item, p_pos, p_radius, p_radius, p_color, p_antialiased);
}

void RendererCanvasCull::canvas_item_add_texture_rect(RID p_item, const Rect2 &p_rect, RID p_texture, bool p_tile,
		const Color &p_modulate, bool p_transpose) {
	Command *command = _push_command(p_item, Command::TYPE_TEXTURE_RECT);
	if (command == nullptr) {
		return;
	}
	command->rect = p_rect;
	command->texture = p_texture;
	command->tile = p_tile;
	command->color = p_modulate;
	command->transpose = p_transpose;
}

void RendererCanvasCull::_push_points_command(RID p_item, Command::Type p_type, const Vector<Vector2> &p_points,
		const Vector<Color> &p_colors, const Vector<Vector2> &p_uvs, RID p_texture) {
	Command *command = _push_command(p_item, p_type);
	if (command == nullptr) {
		return;
	}
	command->points = p_points;
	command->colors = p_colors;
	command->uvs = p_uvs;
	command->texture = p_texture;
}

void RendererCanvasCull::canvas_item_add_polygon(RID p_item, const Vector<Vector2> &p_points,
		const Vector<Color> &p_colors, const Vector<Vector2> &p_uvs, RID p_texture) {
	_push_points_command(p_item, Command::TYPE_POLYGON, p_points, p_colors, p_uvs, p_texture);
}

void RendererCanvasCull::canvas_item_set_canvas_group_mode(RID p_item, RenderingServerEnums::CanvasGroupMode p_mode,
		float p_clear_margin, bool p_fit_empty, float p_fit_margin, bool p_blur_mipmaps) {
	Item *canvas_item = canvas_item_owner.get_or_null(p_item);
	ERR_FAIL_NULL(canvas_item);
	canvas_item->canvas_group = CanvasGroup{ p_mode, p_clear_margin, p_fit_empty, p_fit_margin, p_blur_mipmaps };
}

void RendererCanvasCull::canvas_item_set_copy_to_backbuffer(RID p_item, bool p_enabled, const Rect2 &p_rect) {
	Item *canvas_item = canvas_item_owner.get_or_null(p_item);
	ERR_FAIL_NULL(canvas_item);
	canvas_item->copy_to_backbuffer = p_enabled;
	canvas_item->backbuffer_rect = p_rect;
}

void RendererCanvasCull::canvas_item_set_visibility_notifier(RID p_item, bool p_enable, const Rect2 &p_area,
		const Callable &p_enter_callable, const Callable &p_exit_callable) {
	Item *canvas_item = canvas_item_owner.get_or_null(p_item);
	ERR_FAIL_NULL(canvas_item);
	canvas_item->visibility_notifier = VisibilityNotifier{ p_enable, p_area, p_enter_callable, p_exit_callable };
}

void RendererCanvasCull::canvas_item_reset_physics_interpolation(RID p_item) {
	Item *canvas_item = canvas_item_owner.get_or_null(p_item);
	ERR_FAIL_NULL(canvas_item);
	canvas_item->physics_interpolation_resets++;
}

void RendererCanvasCull::canvas_item_add_set_transform(RID p_item, const Transform2D &p_transform) {
	Command *command = _push_command(p_item, Command::TYPE_TRANSFORM);
	if (command == nullptr) {
		return;
	}
	command->transform = p_transform;
}

void RendererCanvasCull::canvas_item_add_texture_rect_region(RID p_item, const Rect2 &p_rect, RID p_texture,
		const Rect2 &p_src_rect, const Color &p_modulate, bool p_transpose, bool p_clip_uv) {
	Command *command = _push_command(p_item, Command::TYPE_TEXTURE_RECT_REGION);
	if (command == nullptr) {
		return;
	}
	command->rect = p_rect;
	command->texture = p_texture;
	command->source_rect = p_src_rect;
	command->color = p_modulate;
	command->transpose = p_transpose;
	command->clip_uv = p_clip_uv;
}

void RendererCanvasCull::canvas_item_add_primitive(RID p_item, const Vector<Vector2> &p_points,
		const Vector<Color> &p_colors, const Vector<Vector2> &p_uvs, RID p_texture) {
	_push_points_command(p_item, Command::TYPE_PRIMITIVE, p_points, p_colors, p_uvs, p_texture);
}

void RendererCanvasCull::canvas_item_add_animation_slice(RID p_item, double p_animation_length, double p_slice_begin,
		double p_slice_end, double p_offset) {
	Command *command = _push_command(p_item, Command::TYPE_ANIMATION_SLICE);
	if (command == nullptr) {
		return;
	}
	command->slice[0] = p_animation_length;
	command->slice[1] = p_slice_begin;
	command->slice[2] = p_slice_end;
	command->slice[3] = p_offset;
}

void RendererCanvasCull::canvas_item_add_polyline(RID p_item, const Vector<Vector2> &p_points,
		const Vector<Color> &p_colors, float p_width, bool p_antialiased) {
	Command *command = _push_command(p_item, Command::TYPE_POLYLINE);
	if (command == nullptr) {
		return;
	}
	command->points = p_points;
	command->colors = p_colors;
	command->width = p_width;
	command->antialiased = p_antialiased;
}

void RendererCanvasCull::canvas_item_add_multiline(RID p_item, const Vector<Vector2> &p_points,
		const Vector<Color> &p_colors, float p_width, bool p_antialiased) {
	Command *command = _push_command(p_item, Command::TYPE_MULTILINE);
	if (command == nullptr) {
		return;
	}
	command->points = p_points;
	command->colors = p_colors;
	command->width = p_width;
	command->antialiased = p_antialiased;
}

void RendererCanvasCull::canvas_item_set_debug_redraw(bool p_enabled) {
	debug_redraw = p_enabled;
}

// Canvas textures are kept by the texture storage.
RID RendererCanvasCull::canvas_texture_allocate() {
	return RenderingServerGlobals::texture_storage->canvas_texture_allocate();
}

void RendererCanvasCull::canvas_texture_initialize(RID p_rid) {
	RenderingServerGlobals::texture_storage->canvas_texture_initialize(p_rid);
}

void RendererCanvasCull::canvas_item_clear(RID p_item) {
	Item *canvas_item = canvas_item_owner.get_or_null(p_item);
	ERR_FAIL_NULL(canvas_item);
	canvas_item->commands.clear();
}

bool RendererCanvasCull::free(RID p_rid) {
	if (canvas_owner.owns(p_rid)) {
		canvas_owner.free(p_rid);
		return true;
	}
	if (canvas_item_owner.owns(p_rid)) {
		canvas_item_owner.free(p_rid);
		return true;
	}
	return false;
}

void RendererCanvasCull::update() {
	RenderingServerGlobals::utilities->update_dirty_resources();
}

void RendererCanvasCull::update_visibility_notifiers() {}

void RendererCanvasCull::tick() {}

// Records still alive at shutdown are left to the owners, which report and free them.
void RendererCanvasCull::finalize() {}
