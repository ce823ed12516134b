// CanvasItem: the base of everything drawn in 2D; owns one server canvas item for its whole life.
#pragma once

#include "core/math/color.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/object/type_info.h"
#include "core/object/zmvirtual.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"
#include "scene/main/node.h"

class CanvasLayer;
class InputEvent;
class Texture2D;
class Window;
class World2D;

class CanvasItem : public Node {
	ZMCLASS(CanvasItem, Node);

public:
	enum {
		NOTIFICATION_TRANSFORM_CHANGED = 2000,
		NOTIFICATION_LOCAL_TRANSFORM_CHANGED = 35,
		NOTIFICATION_DRAW = 30,
		NOTIFICATION_VISIBILITY_CHANGED = 31,
		NOTIFICATION_ENTER_CANVAS = 32,
		NOTIFICATION_EXIT_CANVAS = 33,
		NOTIFICATION_WORLD_2D_CHANGED = 36,
	};

	enum TextureFilter : int32_t {
		TEXTURE_FILTER_PARENT_NODE,
		TEXTURE_FILTER_NEAREST,
		TEXTURE_FILTER_LINEAR,
		TEXTURE_FILTER_NEAREST_WITH_MIPMAPS,
		TEXTURE_FILTER_LINEAR_WITH_MIPMAPS,
		TEXTURE_FILTER_NEAREST_WITH_MIPMAPS_ANISOTROPIC,
		TEXTURE_FILTER_LINEAR_WITH_MIPMAPS_ANISOTROPIC,
		TEXTURE_FILTER_MAX,
	};

	enum TextureRepeat : int32_t {
		TEXTURE_REPEAT_PARENT_NODE,
		TEXTURE_REPEAT_DISABLED,
		TEXTURE_REPEAT_ENABLED,
		TEXTURE_REPEAT_MIRROR,
		TEXTURE_REPEAT_MAX,
	};

	enum ClipChildrenMode : int32_t {
		CLIP_CHILDREN_DISABLED,
		CLIP_CHILDREN_ONLY,
		CLIP_CHILDREN_AND_DRAW,
		CLIP_CHILDREN_MAX,
	};

	enum OversamplingWithScale : int32_t {
		OVERSAMPLING_WITH_SCALE_PARENT_NODE,
		OVERSAMPLING_WITH_SCALE_DISABLED,
		OVERSAMPLING_WITH_SCALE_ENABLED,
		OVERSAMPLING_WITH_SCALE_MAX,
	};

private:
	RID canvas_item;
	StringName root_canvas_group;
	CanvasLayer *canvas_layer = nullptr;
	Color modulate = Color(1, 1, 1, 1);
	Color self_modulate = Color(1, 1, 1, 1);
	// Direct CanvasItem children in entry order; each child keeps its own slot for O(1) removal.
	LocalVector<CanvasItem *> child_items;
	int32_t index_in_parent = -1;
	int32_t light_mask = 1;
	uint32_t visibility_layer = 1;
	int32_t z_index = 0;
	bool z_as_relative = true;
	Window *window = nullptr;
	bool visible = true;
	bool parent_visible = false;
	bool redraw_pending = false;
	bool has_draw_commands = false;
	bool top_level = false;
	bool show_behind_parent = false;
	bool notify_local_transform = false;
	bool notify_transform = false;
	bool y_sort_enabled = false;
	bool use_parent_material = false;
	OversamplingWithScale oversampling_with_scale = OVERSAMPLING_WITH_SCALE_PARENT_NODE;
	double oversampling_scale = -1.0;
	bool oversampling_scale_active = false;
	ClipChildrenMode clip_children_mode = CLIP_CHILDREN_DISABLED;
	int32_t texture_filter_in_tree = 2;
	int32_t texture_repeat_in_tree = 1;
	TextureFilter texture_filter = TEXTURE_FILTER_PARENT_NODE;
	TextureRepeat texture_repeat = TEXTURE_REPEAT_PARENT_NODE;

	mutable Transform2D global_transform;
	mutable bool global_transform_dirty = false;

	static inline CanvasItem *current_item_drawn = nullptr;
	// The oversampling level in force during the running draw step; 0 outside one.
	static inline double current_oversampling = 0.0;

	void _attach_to_canvas();
	void _detach_from_canvas();
	void _enter_tree();
	void _exit_tree();
	void _apply_visibility_change(bool p_visible);
	void _on_window_visibility_changed();
	void _run_redraw();
	void _connect_child_order(bool p_connect);
	void _link_transform_change();
	void _unlink_transform_change();
	// The viewport refreshes the items that inherit its default texture filter and repeat.
	friend class Viewport;
	int32_t _resolve_texture_filter() const;
	int32_t _resolve_texture_repeat() const;
	void _refresh_texture_filter(bool p_propagate);
	void _refresh_texture_repeat(bool p_propagate);
	OversamplingWithScale _effective_oversampling_mode() const;
	void _update_oversampling_scale(bool p_propagate);

protected:
	static void _bind_compat_methods();
	// True only inside the draw step; the drawing commands refuse to run otherwise.
	bool drawing = false;
	// Set by subclasses that draw nothing of their own: their "clip_children" property is hidden.
	bool hide_clip_children = false;

	ZMVIRTUAL(void, _draw);

	void _notification(int p_what);
	void _validate_property(PropertyInfo &p_property) const;
	static void _bind_methods();
	static String _translated(const String &p_text);
	// Walks the ancestors for the first one that clips its children and the first CanvasGroup.
	void _append_ancestor_clip_warnings(Vector<String> &r_warnings, const char *p_clips_text,
			const char *p_group_text) const;
	void _notify_transform() { _notify_transform(this); }
	void _notify_transform(CanvasItem *p_item);
	void _set_use_identity_transform(bool p_enable);
	bool _is_drawing() const { return drawing; }

	virtual void _on_top_level_changed();
	virtual void _on_parent_top_level_changed() { _on_top_level_changed(); }
	virtual void _apply_texture_filter(int32_t p_filter);
	virtual void _apply_texture_repeat(int32_t p_repeat);

public:
	RID get_canvas_item() const { return canvas_item; }
	CanvasItem *get_parent_item() const;
	static CanvasItem *get_current_item_drawn() { return current_item_drawn; }
	static double get_current_oversampling() { return current_oversampling; }
	Vector<String> get_configuration_warnings() const override;
	// The rectangle child controls anchor to.
	virtual Rect2 get_anchor_rect() const { return Rect2(); }
	void set_oversampling_with_scale(OversamplingWithScale p_mode);
	OversamplingWithScale get_oversampling_with_scale() const { return oversampling_with_scale; }

	// Visibility.
	void set_visible(bool p_visible);
	bool is_visible() const { return visible; }
	bool is_visible_in_tree() const { return visible && parent_visible; }
	void show() { set_visible(true); }
	void hide() { set_visible(false); }
	void _propagate_parent_visibility(bool p_parent_visible);

	// Drawing.
	void queue_redraw();
	void item_rect_changed(bool p_size_changed = true);

	// Canvas lookups.
	RID get_canvas() const;
	Rect2 get_viewport_rect() const;
	Ref<World2D> get_world_2d() const;
	RID get_viewport_rid() const;
	CanvasLayer *get_canvas_layer_node() const { return canvas_layer; }
	int get_canvas_layer() const;

	// Render properties forwarded to the server item.
	void set_modulate(const Color &p_modulate);
	Color get_modulate() const { return modulate; }
	virtual void set_self_modulate(const Color &p_self_modulate);
	Color get_self_modulate() const { return self_modulate; }
	virtual void set_light_mask(int p_light_mask);
	int get_light_mask() const { return light_mask; }
	void set_visibility_layer(uint32_t p_layer);
	uint32_t get_visibility_layer() const { return visibility_layer; }
	void set_visibility_layer_bit(uint32_t p_visibility_layer, bool p_enable);
	bool get_visibility_layer_bit(uint32_t p_visibility_layer) const;
	virtual void set_z_index(int p_z);
	int get_z_index() const { return z_index; }
	void set_z_as_relative(bool p_enabled);
	bool is_z_relative() const { return z_as_relative; }
	void set_draw_behind_parent(bool p_enable);
	bool is_draw_behind_parent_enabled() const { return show_behind_parent; }
	void set_as_top_level(bool p_top_level);
	bool is_set_as_top_level() const { return top_level; }
	virtual void set_y_sort_enabled(bool p_enabled);
	virtual bool is_y_sort_enabled() const { return y_sort_enabled; }
	virtual void set_use_parent_material(bool p_use);
	bool get_use_parent_material() const { return use_parent_material; }
	void set_clip_children_mode(ClipChildrenMode p_clip_mode);
	ClipChildrenMode get_clip_children_mode() const { return clip_children_mode; }
	virtual void set_texture_filter(TextureFilter p_texture_filter);
	TextureFilter get_texture_filter() const { return texture_filter; }
	virtual void set_texture_repeat(TextureRepeat p_texture_repeat);
	TextureRepeat get_texture_repeat() const { return texture_repeat; }
	int32_t get_texture_filter_in_tree();
	int32_t get_texture_repeat_in_tree();

	// Draw order among siblings.
	void update_draw_order();
	void _top_level_raise_self();
	void move_to_front();

	// Transforms.
	virtual Transform2D get_transform() const = 0;
	virtual Transform2D get_global_transform() const;
	virtual Transform2D peek_global_transform() const;
	virtual Transform2D get_global_transform_with_canvas() const;
	virtual Transform2D get_screen_transform() const;
	Transform2D get_canvas_transform() const;
	Transform2D get_viewport_transform() const;
	void set_notify_transform(bool p_enable);
	bool is_transform_notification_enabled() const { return notify_transform; }
	void set_notify_local_transform(bool p_enable) { notify_local_transform = p_enable; }
	bool is_local_transform_notification_enabled() const { return notify_local_transform; }
	void force_update_transform();
	Vector2 get_global_mouse_position() const;
	Vector2 get_local_mouse_position() const;
	Vector2 make_canvas_position_local(const Vector2 &p_point) const;
	Ref<InputEvent> make_input_local(const Ref<InputEvent> &p_event) const;

	// Drawing commands; each is refused outside the draw step.
	void draw_line(const Vector2 &p_from, const Vector2 &p_to, const Color &p_color, float p_width = -1.0,
			bool p_antialiased = false);
	void draw_dashed_line(const Vector2 &p_from, const Vector2 &p_to, const Color &p_color, float p_width = -1.0,
			float p_dash = 2.0, bool p_aligned = true, bool p_antialiased = false);
	void draw_polyline(const Vector<Vector2> &p_points, const Color &p_color, float p_width = -1.0,
			bool p_antialiased = false);
	void draw_polyline_colors(const Vector<Vector2> &p_points, const Vector<Color> &p_colors, float p_width = -1.0,
			bool p_antialiased = false);
	void draw_multiline(const Vector<Vector2> &p_points, const Color &p_color, float p_width = -1.0,
			bool p_antialiased = false);
	void draw_multiline_colors(const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			float p_width = -1.0, bool p_antialiased = false);
	void draw_rect(const Rect2 &p_rect, const Color &p_color, bool p_filled = true, float p_width = -1.0,
			bool p_antialiased = false);
	void draw_circle(const Vector2 &p_pos, float p_radius, const Color &p_color, bool p_filled = true,
			float p_width = -1.0, bool p_antialiased = false);
	void draw_ellipse(const Vector2 &p_pos, float p_major, float p_minor, const Color &p_color, bool p_filled = true,
			float p_width = -1.0, bool p_antialiased = false);
	void draw_arc(const Vector2 &p_center, float p_radius, float p_start_angle, float p_end_angle, int p_point_count,
			const Color &p_color, float p_width = -1.0, bool p_antialiased = false);
	void draw_ellipse_arc(const Vector2 &p_center, float p_major, float p_minor, float p_start_angle,
			float p_end_angle, int p_point_count, const Color &p_color, float p_width = -1.0,
			bool p_antialiased = false);
	void draw_colored_polygon(const Vector<Vector2> &p_points, const Color &p_color,
			const Vector<Vector2> &p_uvs, const Ref<Texture2D> &p_texture);
	void draw_polygon(const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			const Vector<Vector2> &p_uvs, const Ref<Texture2D> &p_texture);
	void draw_primitive(const Vector<Vector2> &p_points, const Vector<Color> &p_colors, const Vector<Vector2> &p_uvs,
			const Ref<Texture2D> &p_texture);
	void draw_texture(const Ref<Texture2D> &p_texture, const Vector2 &p_pos, const Color &p_modulate = Color(1, 1, 1));
	void draw_texture_rect(const Ref<Texture2D> &p_texture, const Rect2 &p_rect, bool p_tile,
			const Color &p_modulate = Color(1, 1, 1), bool p_transpose = false);
	void draw_texture_rect_region(const Ref<Texture2D> &p_texture, const Rect2 &p_rect, const Rect2 &p_src_rect,
			const Color &p_modulate = Color(1, 1, 1), bool p_transpose = false, bool p_clip_uv = true);
	void draw_set_transform(const Vector2 &p_offset, float p_rot = 0.0, const Vector2 &p_scale = Vector2(1, 1));
	void draw_set_transform_matrix(const Transform2D &p_matrix);
	void draw_animation_slice(double p_animation_length, double p_slice_begin, double p_slice_end,
			double p_offset = 0.0);
	void draw_end_animation();

	// Older signatures kept for callers built against them.
	void _draw_circle_bind_compat(const Vector2 &p_pos, float p_radius, const Color &p_color);
	void _draw_rect_bind_compat(const Rect2 &p_rect, const Color &p_color, bool p_filled, float p_width);
	void _draw_dashed_line_bind_compat(const Vector2 &p_from, const Vector2 &p_to, const Color &p_color, float p_width,
			float p_dash, bool p_aligned);
	void _draw_multiline_bind_compat(const Vector<Vector2> &p_points, const Color &p_color, float p_width);
	void _draw_multiline_colors_bind_compat(const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			float p_width);

	CanvasItem();
	~CanvasItem() override;
};

VARIANT_ENUM_CAST(CanvasItem::TextureFilter)
VARIANT_ENUM_CAST(CanvasItem::TextureRepeat)
VARIANT_ENUM_CAST(CanvasItem::ClipChildrenMode)
VARIANT_ENUM_CAST(CanvasItem::OversamplingWithScale)
