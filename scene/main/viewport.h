// Viewport: a node that owns a view of the scene and routes input to its nodes' input groups.
#pragma once

#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/object/object_id.h"
#include "core/templates/local_vector.h"
#include "scene/main/node.h"
#include "scene/main/viewport_gui_state.h"

class Array;
class CanvasItem;
class Control;
class InputEvent;
class InputEventGesture;
class InputEventMouseButton;
class InputEventMouseMotion;
class InputEventScreenDrag;
class InputEventScreenTouch;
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
	// No stretch transform yet: the final transform is the canvas transform's composition with none.
	Transform2D get_final_transform() const { return Transform2D(); }
	Transform2D get_screen_base_transform() const { return Transform2D(); }
	float get_oversampling() const { return 1.0f; }
	Rect2 get_visible_rect() const { return Rect2(Vector2(), size); }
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
	void set_embedding_subwindows(bool p_enable);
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

	// ---- GUI block: input dispatch, focus, drag and drop, tooltips, embedded windows ----
	// (viewport_gui*.cpp and viewport_embedder*.cpp)
public:
	enum SubWindowDragMode {
		DRAG_NONE,
		DRAG_MOVE,
		DRAG_CLOSE,
		DRAG_RESIZE,
	};

	enum SubWindowResizeEdge {
		RESIZE_EDGE_NONE,
		RESIZE_EDGE_TOP_LEFT,
		RESIZE_EDGE_TOP,
		RESIZE_EDGE_TOP_RIGHT,
		RESIZE_EDGE_LEFT,
		RESIZE_EDGE_RIGHT,
		RESIZE_EDGE_BOTTOM_LEFT,
		RESIZE_EDGE_BOTTOM,
		RESIZE_EDGE_BOTTOM_RIGHT,
	};

	static constexpr int SUBWINDOW_CANVAS_LAYER = 1024;

	ViewportGui gui;
	bool mouse_in_viewport = false;
	// Set on a tooltip popup: the viewport that shows it.
	Viewport *tooltip_owner_viewport = nullptr;
	RID embedded_windows_canvas;

	// The viewport holding the drag state shared with the viewports nested in it.
	virtual Viewport *get_gui_section_root() const { return nullptr; }
	virtual void update_mouse_cursor_state();

	// Dispatch (viewport_gui_input.cpp, viewport_gui_hover.cpp).
	void _gui_input_event(const Ref<InputEvent> &p_event);
	Control *gui_find_control(const Vector2 &p_global) const;
	Control *_gui_find_control_at_pos(CanvasItem *p_node, const Vector2 &p_global, const Transform2D &p_xform) const;
	void _gui_propagate_input(Control *p_control, const Ref<InputEvent> &p_event);
	virtual void _refresh_mouse_over(const Vector2 &p_position);
	virtual void _mouse_left_viewport();
	void _gui_clear_hover(Control *p_until);
	void _gui_clear_hover_by_id(uint64_t p_until);
	bool _sub_windows_refresh_mouse_over(const Vector2 &p_position);
	void _gui_revalidate_hover();
	void canvas_item_top_level_changed() { _gui_revalidate_hover(); }
	void _gui_release_mouse_capture();
	void _gui_grab_click_focus(Control *p_control);
	void _post_gui_grab_click_focus();
	void _gui_cleanup_internal_state(const Ref<InputEvent> &p_event);
	List<Control *>::Element *_gui_add_root_control(Control *p_control);
	void _gui_remove_root_control(List<Control *>::Element *p_element);
	void _gui_set_root_order_dirty() { gui.root_controls_order_dirty = true; }
	void _gui_hide_control(Control *p_control);
	void _gui_remove_control(Control *p_control);
	Control *gui_get_hovered_control() const;
	void _gui_sort_root_controls();
	void _gui_mouse_button(const Ref<InputEventMouseButton> &p_button);
	void _gui_mouse_motion(const Ref<InputEventMouseMotion> &p_motion);
	bool _gui_screen_touch(const Ref<InputEventScreenTouch> &p_touch);
	bool _gui_gesture(const Ref<InputEventGesture> &p_gesture);
	bool _gui_screen_drag(const Ref<InputEventScreenDrag> &p_drag);
	void _gui_deliver_localized(Control *p_control, const Ref<InputEvent> &p_event, const Vector2 &p_position);
	void _gui_click_focus(Control *p_capture);
	int _gui_cursor_shape_at(Control *p_over, const Vector2 &p_local) const;
	void _gui_forget_hover_of(Control *p_control);

	// Focus (viewport_gui_focus.cpp).
	void _gui_control_grab_focus(Control *p_control, bool p_hide_focus);
	bool _gui_control_has_focus(const Control *p_control, bool p_ignore_hidden_focus = false) const;
	void gui_release_focus();
	void _gui_remove_focus_for_window(Node *p_window);
	Control *gui_get_focus_owner() const { return gui.focus_owner; }
	bool _gui_is_focus_hiding_allowed() const;
	void _project_settings_changed();
	void push_text_input(const String &p_text);
	void _push_text_input(const String &p_text, bool p_flag);
	void _gui_action_input(const Ref<InputEvent> &p_event);
	void _gui_navigate(const Ref<InputEvent> &p_event);

	// Drag and drop (viewport_gui_drag.cpp).
	void _gui_try_drag_start(const Ref<InputEventMouseMotion> &p_motion);
	void _gui_update_drag_target(const Vector2 &p_position, int &r_cursor_shape);
	void _gui_force_drag(Control *p_base, const Variant &p_data, Control *p_preview);
	void _gui_set_drag_preview(Control *p_base, Control *p_control);
	Control *_gui_get_drag_preview();
	bool _gui_drop(Control *p_at_control, Vector2 p_at_pos, bool p_just_check);
	void _gui_end_drag(Control *p_control, const Vector2 &p_position);
	void _gui_set_global_dragging(bool p_dragging);
	void _propagate_drag_notification(Node *p_node, int p_what);
	bool gui_is_dragging() const;
	Variant gui_get_drag_data() const;
	String gui_get_drag_description() const;
	void gui_set_drag_description(const String &p_description) { gui.drag_description = p_description; }
	bool gui_is_drag_successful() const { return gui.drag_successful; }
	void gui_cancel_drag();

	// Tooltips (viewport_gui_tooltip.cpp).
	void _gui_schedule_tooltip(Control *p_over, const Vector2 &p_local);
	String _gui_get_tooltip(Control *p_control, const Vector2 &p_pos, Control **r_tooltip_owner = nullptr);
	void _gui_cancel_tooltip();
	void _gui_show_tooltip();
	void show_tooltip(Control *p_control);
	void cancel_tooltip() { _gui_cancel_tooltip(); }
	static Rect2i _gui_fit_tooltip_rect(Rect2i p_rect, const Rect2i &p_visible, const Vector2 &p_tooltip_position,
			const Vector2 &p_offset);

	// Embedded windows (viewport_embedder.cpp, viewport_embedder_input.cpp).
	int _sub_window_index_of(const Window *p_window) const;
	void _sub_window_register(Window *p_window);
	void _sub_window_remove(Window *p_window);
	void _sub_window_grab_focus(Window *p_window);
	void _sub_window_redraw(Window *p_window);
	void _sub_window_restack();
	static bool _sub_window_is_top_most(const Window *p_window);
	void _sub_window_pass_focus_from(Window *p_window);
	bool _has_displayed_child_window() const;
	Array get_embedded_subwindows() const;
	void _sub_window_drag_motion(const Vector2 &p_position);
	Rect2i _sub_window_resize_rect(const Window *p_window, const Vector2 &p_position) const;
	bool _sub_window_take_press(Window *p_window, const Vector2 &p_position);
	void subwindow_set_popup_safe_rect(Window *p_window, const Rect2i &p_rect);
	Rect2i subwindow_get_popup_safe_rect(Window *p_window) const;
	bool _sub_windows_forward_input(const Ref<InputEvent> &p_event);
	void _window_start_drag(Window *p_window);
	void _window_start_resize(SubWindowResizeEdge p_edge, Window *p_window);
	SubWindowResizeEdge _sub_window_resize_edge_at(Window *p_window, const Vector2 &p_point) const;
	// ---- end of GUI block ----
};

// A viewport that renders off screen inside the scene; its rendering settings arrive with the viewport's own work.
class SubViewport : public Viewport {
	ZMCLASS(SubViewport, Viewport);
};
