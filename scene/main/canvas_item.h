// CanvasItem: the base of everything drawn in 2D; owns one server canvas item for its whole life.
#pragma once

#include "core/math/color.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/object/zmvirtual.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"
#include "scene/main/node.h"

class CanvasLayer;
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

	static constexpr int CANVAS_ITEM_Z_MIN = -4096;
	static constexpr int CANVAS_ITEM_Z_MAX = 4096;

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

	mutable Transform2D global_transform;
	mutable bool global_transform_dirty = false;

	static inline CanvasItem *current_item_drawn = nullptr;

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

protected:
	// True only inside the draw step; the drawing commands refuse to run otherwise.
	bool drawing = false;

	ZMVIRTUAL(void, _draw);

	void _notification(int p_what);
	static void _bind_methods();
	void _notify_transform() { _notify_transform(this); }
	void _notify_transform(CanvasItem *p_item);
	void _set_use_identity_transform(bool p_enable);
	bool _is_drawing() const { return drawing; }

	virtual void _on_top_level_changed();
	virtual void _on_parent_top_level_changed() { _on_top_level_changed(); }

public:
	RID get_canvas_item() const { return canvas_item; }
	CanvasItem *get_parent_item() const;
	static CanvasItem *get_current_item_drawn() { return current_item_drawn; }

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
	void set_visibility_layer_bit(uint32_t p_bit, bool p_enable);
	bool get_visibility_layer_bit(uint32_t p_bit) const;
	virtual void set_z_index(int p_z);
	int get_z_index() const { return z_index; }
	void set_z_as_relative(bool p_enabled);
	bool is_z_relative() const { return z_as_relative; }
	void set_draw_behind_parent(bool p_enable);
	bool is_draw_behind_parent_enabled() const { return show_behind_parent; }
	void set_as_top_level(bool p_top_level);
	bool is_set_as_top_level() const { return top_level; }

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
			const Vector<Vector2> &p_uvs = Vector<Vector2>());

	CanvasItem();
	~CanvasItem() override;
};
