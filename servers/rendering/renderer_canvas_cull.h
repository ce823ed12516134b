// RendererCanvasCull: the canvas and canvas item records that 2D drawing is recorded into.
#pragma once

#include "core/math/color.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"
#include "core/templates/rid_owner.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "servers/rendering/rendering_server_enums.h"

#include <atomic>
#include <cstdint>

class RendererCanvasCull {
public:
	struct Canvas {
		Color modulate = Color(1, 1, 1, 1);
	};

	// One recorded drawing command of an item; each type reads the fields it names.
	struct Command {
		enum Type : uint8_t {
			TYPE_RECT, // rect, color, antialiased
			TYPE_LINE, // from, to, color, width, antialiased
			TYPE_ELLIPSE, // from (centre), radii, color, antialiased
			TYPE_TEXTURE_RECT, // rect, texture, tile, color, transpose
			TYPE_POLYGON, // points, colors, uvs, texture
			TYPE_POLYLINE, // points, colors, width, antialiased
			TYPE_MULTILINE, // points (in pairs), colors, width, antialiased
			TYPE_TRANSFORM, // transform: the drawing transform of the commands that follow
			TYPE_TEXTURE_RECT_REGION, // rect, texture, source_rect, color, transpose, clip_uv
			TYPE_PRIMITIVE, // points, colors, uvs, texture
			TYPE_ANIMATION_SLICE, // slice: length, begin, end, offset
		};
		Type type = TYPE_RECT;
		Rect2 rect;
		Color color;
		Vector2 from;
		Vector2 to;
		Vector2 radii;
		float width = 0.0f;
		bool antialiased = false;
		bool tile = false;
		bool transpose = false;
		RID texture;
		Vector<Vector2> points;
		Vector<Color> colors;
		Vector<Vector2> uvs;
		Transform2D transform;
		Rect2 source_rect;
		bool clip_uv = true;
		double slice[4] = { 0, 0, 0, 0 };
	};

	struct CanvasGroup {
		RenderingServerEnums::CanvasGroupMode mode = RenderingServerEnums::CANVAS_GROUP_MODE_DISABLED;
		float clear_margin = 5.0f;
		bool fit_empty = false;
		float fit_margin = 0.0f;
		bool blur_mipmaps = false;
	};

	struct VisibilityNotifier {
		bool enabled = false;
		Rect2 area;
		Callable enter_callable;
		Callable exit_callable;
	};

	struct Item {
		RID parent;
		bool visible = true;
		Color modulate = Color(1, 1, 1, 1);
		Color self_modulate = Color(1, 1, 1, 1);
		Transform2D transform;
		int z_index = 0;
		int draw_index = 0;
		uint32_t light_mask = 1;
		RID material;
		uint32_t visibility_layer = 1;
		bool z_as_relative = true;
		bool draw_behind_parent = false;
		bool sort_children_by_y = false;
		bool use_parent_material = false;
		bool use_identity_transform = false;
		RenderingServerEnums::CanvasItemTextureFilter texture_filter = RenderingServerEnums::CANVAS_ITEM_TEXTURE_FILTER_DEFAULT;
		RenderingServerEnums::CanvasItemTextureRepeat texture_repeat = RenderingServerEnums::CANVAS_ITEM_TEXTURE_REPEAT_DEFAULT;
		bool copy_to_backbuffer = false;
		Rect2 backbuffer_rect;
		uint32_t physics_interpolation_resets = 0;
		CanvasGroup canvas_group;
		VisibilityNotifier visibility_notifier;
		LocalVector<Command> commands;
	};

private:
	RID_Owner<Canvas, true> canvas_owner;
	RID_Owner<Item, true> canvas_item_owner;
	bool debug_redraw = false;

	// Appends a command of that type to the item; null after the lookup's report.
	Command *_push_command(RID p_item, Command::Type p_type);
	// Polygons and primitives record the same fields.
	void _push_points_command(RID p_item, Command::Type p_type, const Vector<Vector2> &p_points,
			const Vector<Color> &p_colors, const Vector<Vector2> &p_uvs, RID p_texture);

public:
	// Read by the server from its immediate calls, so atomic.
	std::atomic<bool> interpolation_enabled{ false };

	RID canvas_allocate();
	void canvas_initialize(RID p_rid);
	void canvas_set_modulate(RID p_canvas, const Color &p_color);

	RID canvas_item_allocate();
	void canvas_item_initialize(RID p_rid);
	void canvas_item_set_parent(RID p_item, RID p_parent);
	void canvas_item_set_visible(RID p_item, bool p_value);
	void canvas_item_set_modulate(RID p_item, const Color &p_value);
	void canvas_item_set_self_modulate(RID p_item, const Color &p_value);
	void canvas_item_set_transform(RID p_item, const Transform2D &p_value);
	void canvas_item_set_z_index(RID p_item, int p_value);
	void canvas_item_set_draw_index(RID p_item, int p_value);
	void canvas_item_set_light_mask(RID p_item, int p_value);
	void canvas_item_set_material(RID p_item, RID p_value);
	void canvas_item_set_visibility_layer(RID p_item, uint32_t p_value);
	void canvas_item_set_z_as_relative_to_parent(RID p_item, bool p_value);
	void canvas_item_set_canvas_group_mode(RID p_item, RenderingServerEnums::CanvasGroupMode p_mode, float p_clear_margin,
			bool p_fit_empty, float p_fit_margin, bool p_blur_mipmaps);
	void canvas_item_set_sort_children_by_y(RID p_item, bool p_value);
	void canvas_item_set_use_parent_material(RID p_item, bool p_value);
	void canvas_item_set_default_texture_filter(RID p_item, RenderingServerEnums::CanvasItemTextureFilter p_value);
	void canvas_item_set_default_texture_repeat(RID p_item, RenderingServerEnums::CanvasItemTextureRepeat p_value);
	void canvas_item_set_use_identity_transform(RID p_item, bool p_value);
	void canvas_item_set_copy_to_backbuffer(RID p_item, bool p_enabled, const Rect2 &p_rect);
	void canvas_item_set_visibility_notifier(RID p_item, bool p_enable, const Rect2 &p_area,
			const Callable &p_enter_callable, const Callable &p_exit_callable);
	void canvas_item_reset_physics_interpolation(RID p_item);
	void canvas_item_add_set_transform(RID p_item, const Transform2D &p_transform);
	void canvas_item_add_texture_rect_region(RID p_item, const Rect2 &p_rect, RID p_texture, const Rect2 &p_src_rect,
			const Color &p_modulate, bool p_transpose, bool p_clip_uv);
	void canvas_item_add_primitive(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			const Vector<Vector2> &p_uvs, RID p_texture);
	void canvas_item_add_animation_slice(RID p_item, double p_animation_length, double p_slice_begin,
			double p_slice_end, double p_offset);
	void canvas_item_set_draw_behind_parent(RID p_item, bool p_value);
	void canvas_item_add_polyline(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			float p_width, bool p_antialiased);
	void canvas_item_add_multiline(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			float p_width, bool p_antialiased);
	void canvas_item_add_line(RID p_item, const Vector2 &p_from, const Vector2 &p_to, const Color &p_color,
			float p_width, bool p_antialiased);
	void canvas_item_add_rect(RID p_item, const Rect2 &p_rect, const Color &p_color, bool p_antialiased);
	void canvas_item_add_ellipse(RID p_item, const Vector2 &p_pos, float p_major, float p_minor, const Color &p_color,
			bool p_antialiased);
	void canvas_item_add_circle(RID p_item, const Vector2 &p_pos, float p_radius, const Color &p_color,
			bool p_antialiased);
	void canvas_item_add_texture_rect(RID p_item, const Rect2 &p_rect, RID p_texture, bool p_tile,
			const Color &p_modulate, bool p_transpose);
	void canvas_item_add_polygon(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			const Vector<Vector2> &p_uvs, RID p_texture);
	void canvas_item_clear(RID p_item);
	void canvas_item_set_debug_redraw(bool p_enabled);
	bool canvas_item_get_debug_redraw() const { return debug_redraw; }

	RID canvas_texture_allocate();
	void canvas_texture_initialize(RID p_rid);

	const Canvas *get_canvas(RID p_canvas) const { return canvas_owner.get_or_null(p_canvas); }
	const Item *get_canvas_item(RID p_item) const { return canvas_item_owner.get_or_null(p_item); }

	bool free(RID p_rid);
	void update();
	void update_visibility_notifiers();
	void tick();
	void finalize();

	RendererCanvasCull();
};
