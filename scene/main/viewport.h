// Viewport: a node that owns a view of the scene and routes input to its nodes' input groups.
#pragma once

#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2i.h"
#include "core/object/object_id.h"
#include "core/object/ref_counted.h"
#include "core/templates/local_vector.h"
#include "scene/main/node.h"

class InputEvent;
class Window;
class World2D;

class Viewport : public Node {
	ZMCLASS(Viewport, Node);

public:
	// The rendering settings a viewport keeps; the rendering server receives them once it exists.
	struct RenderSettings {
		int msaa_2d = 0;
		int msaa_3d = 0;
		int screen_space_aa = 0;
		int sdf_oversize = 1;
		int sdf_scale = 1;
		bool transparent_background = false;
		bool use_hdr_2d = false;
		bool use_taa = false;
		bool use_debanding = false;
		bool use_occlusion_culling = false;
		bool snap_2d_transforms_to_pixel = false;
		bool snap_2d_vertices_to_pixel = false;
		bool positional_shadow_atlas_16_bits = true;
		bool audio_listener_2d = false;
		float mesh_lod_threshold = 1.0f;
		int positional_shadow_atlas_size = 2048;
		int positional_shadow_atlas_quadrant_subdiv[4] = { 0, 0, 0, 0 };
		int vrs_mode = 0;
	};

private:
	bool input_handled = false;
	RenderSettings render_settings;
	// Made on first use: a world needs the rendering server, which many trees run without.
	mutable Ref<World2D> world_2d;
	Transform2D canvas_transform;
	Vector2 size;
	Vector2 mouse_position;
	// Parents whose CanvasItem children re-send their draw order at the next deferred flush.
	LocalVector<ObjectID> dirty_canvas_parents;
	int32_t canvas_draw_index = 0;
	bool embedding_subwindows = false;
	bool snap_controls_to_pixels = true;
	int drag_threshold = 10;
	bool use_oversampling = true;
	int default_canvas_item_texture_filter = 1;
	int default_canvas_item_texture_repeat = 0;

protected:
	static void _bind_methods();

public:
	// The window this viewport belongs to: itself when it is one, else the nearest enclosing window.
	Window *get_base_window() const;
	bool is_input_handled() const;
	void set_input_as_handled() { input_handled = true; }
	void reset_input_handled() { input_handled = false; }

	const RenderSettings &get_render_settings() const { return render_settings; }
	void set_msaa_2d(int p_msaa) { render_settings.msaa_2d = p_msaa; }
	void set_msaa_3d(int p_msaa) { render_settings.msaa_3d = p_msaa; }
	void set_screen_space_aa(int p_mode) { render_settings.screen_space_aa = p_mode; }
	void set_sdf_oversize(int p_oversize) { render_settings.sdf_oversize = p_oversize; }
	void set_sdf_scale(int p_scale) { render_settings.sdf_scale = p_scale; }
	void set_transparent_background(bool p_enable) { render_settings.transparent_background = p_enable; }
	void set_use_hdr_2d(bool p_enable) { render_settings.use_hdr_2d = p_enable; }
	void set_use_taa(bool p_enable) { render_settings.use_taa = p_enable; }
	void set_use_debanding(bool p_enable) { render_settings.use_debanding = p_enable; }
	void set_use_occlusion_culling(bool p_enable) { render_settings.use_occlusion_culling = p_enable; }
	void set_snap_2d_transforms_to_pixel(bool p_enable) { render_settings.snap_2d_transforms_to_pixel = p_enable; }
	void set_snap_2d_vertices_to_pixel(bool p_enable) { render_settings.snap_2d_vertices_to_pixel = p_enable; }
	void set_positional_shadow_atlas_16_bits(bool p_enable) { render_settings.positional_shadow_atlas_16_bits = p_enable; }
	void set_as_audio_listener_2d(bool p_enable) { render_settings.audio_listener_2d = p_enable; }
	void set_mesh_lod_threshold(float p_pixels) { render_settings.mesh_lod_threshold = p_pixels; }
	void set_positional_shadow_atlas_size(int p_size) { render_settings.positional_shadow_atlas_size = p_size; }
	void set_positional_shadow_atlas_quadrant_subdiv(int p_quadrant, int p_subdiv);
	// Stored only; the rendering server's VRS mode follows once that server exists.
	void apply_vrs_mode(int p_mode) { render_settings.vrs_mode = p_mode; }

	// What 2D items ask of the viewport they draw in.
	Ref<World2D> get_world_2d() const;
	Ref<World2D> find_world_2d() const;
	void set_canvas_transform(const Transform2D &p_transform) { canvas_transform = p_transform; }
	Transform2D get_canvas_transform() const { return canvas_transform; }
	Transform2D get_screen_base_transform() const { return Transform2D(); }
	float get_oversampling() const { return 1.0f; }
	Rect2 get_visible_rect() const;
	void _set_size(const Vector2 &p_size) { size = p_size; }
	Vector2 get_mouse_position() const { return mouse_position; }
	// Where input routing last saw the mouse, in viewport coordinates.
	void _set_mouse_position(const Vector2 &p_position) { mouse_position = p_position; }
	RID get_viewport_rid() const { return RID(); }
	void mark_canvas_parent_dirty(Node *p_node);
	void flush_dirty_canvas_parents();
	void reset_canvas_draw_index() { canvas_draw_index = 0; }
	int32_t take_canvas_draw_index() { return canvas_draw_index++; }

	Viewport();
	~Viewport() override;

	// Settings start-up applies to the root; stored until the gui and canvas layers read them.
	void set_embedding_subwindows(bool p_enable) { embedding_subwindows = p_enable; }
	bool is_embedding_subwindows() const { return embedding_subwindows; }
	void set_snap_controls_to_pixels(bool p_enable) { snap_controls_to_pixels = p_enable; }
	bool is_snap_controls_to_pixels_enabled() const { return snap_controls_to_pixels; }
	void set_drag_threshold(int p_threshold) { drag_threshold = p_threshold; }
	int get_drag_threshold() const { return drag_threshold; }
	void set_use_oversampling(bool p_oversampling) { use_oversampling = p_oversampling; }
	bool is_using_oversampling() const { return use_oversampling; }
	void set_default_canvas_item_texture_filter(int p_filter) { default_canvas_item_texture_filter = p_filter; }
	int get_default_canvas_item_texture_filter() const { return default_canvas_item_texture_filter; }
	void set_default_canvas_item_texture_repeat(int p_repeat) { default_canvas_item_texture_repeat = p_repeat; }
	int get_default_canvas_item_texture_repeat() const { return default_canvas_item_texture_repeat; }

	// ---- Window hooks (begin) ----
	// The least of the viewport that Window calls: size application, transforms, mouse state and the
	// embedder's sub-window entry points. The viewport's own work completes each of them.
private:
	Transform2D stretch_transform;
	Transform2D global_canvas_transform;
	Vector2 size_2d_override;
	float oversampling_override = 0.0f;
	bool size_allocated = false;
	Window *window_under_mouse = nullptr;
	Vector<Window *> registered_sub_windows;

protected:
	bool mouse_in_viewport = false;
	void _notification(int p_what);

public:
	bool _apply_size(const Vector2i &p_size, int p_view_count, const Vector2 &p_size_2d_override, bool p_allocated);
	Vector2i get_internal_size() const { return Vector2i(int32_t(size.x), int32_t(size.y)); }
	Vector2 get_internal_size_2d_override() const { return size_2d_override; }
	Transform2D get_stretch_transform() const { return stretch_transform; }
	void set_global_canvas_transform(const Transform2D &p_transform) { global_canvas_transform = p_transform; }
	Transform2D get_global_canvas_transform() const { return global_canvas_transform; }
	void set_oversampling_override(float p_oversampling) { oversampling_override = p_oversampling; }
	float get_oversampling_override() const { return oversampling_override; }
	bool is_using_hdr_2d() const { return render_settings.use_hdr_2d; }
	bool is_size_allocated() const { return size_allocated; }
	Viewport *get_parent_viewport() const;
	Window *get_window_under_mouse() const { return window_under_mouse; }
	void set_window_under_mouse(Window *p_window) { window_under_mouse = p_window; }

	virtual void _refresh_mouse_over(const Vector2 &p_position);
	virtual void _mouse_left_viewport();
	virtual bool _accepts_input_events() const { return true; }
	virtual Transform2D get_final_transform() const { return stretch_transform * global_canvas_transform; }
	virtual Transform2D get_screen_transform_internal(bool p_absolute_position = false) const;
	virtual Transform2D get_native_popup_anchor_transform() const { return Transform2D(); }
	virtual Transform2D get_popup_anchor_transform() const { return Transform2D(); }
	virtual Viewport *get_gui_section_root() const;
	virtual bool is_nested_in_viewport() const { return false; }
	virtual int32_t get_window_id() const;
	virtual void update_mouse_cursor_state() {}

	void push_input(const Ref<InputEvent> &p_event, bool p_local_coords = false);
	void push_text_input(const String &p_text);

	void _sub_window_register(Window *p_window);
	void _sub_window_remove(Window *p_window);
	void _sub_window_redraw(Window *p_window);
	void _sub_window_grab_focus(Window *p_window);
	void _window_start_drag(Window *p_window);
	void _window_start_resize(int p_edge, Window *p_window);
	bool _is_sub_window_registered(const Window *p_window) const;
	// ---- Window hooks (end) ----
};

// A viewport that renders off screen inside the scene; its rendering settings arrive with the viewport's own work.
class SubViewport : public Viewport {
	ZMCLASS(SubViewport, Viewport);
};
