// Viewport: a node that owns a rendering-server viewport, draws a 2D world and routes input to its nodes.
#pragma once

#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2i.h"
#include "core/object/object_id.h"
#include "core/templates/hash_map.h"
#include "core/templates/rid.h"
#include "scene/main/node.h"
#include "scene/main/viewport_gui_state.h"

class Array;
class AudioListener2D;
class Camera2D;
class CanvasItem;
class CanvasLayer;
class Control;
class InputEvent;
class InputEventGesture;
class InputEventMouseButton;
class InputEventMouseMotion;
class InputEventScreenDrag;
class InputEventScreenTouch;
class RenderingServer;
class Texture2D;
class ViewportTexture;
class Window;
class World2D;

class Viewport : public Node {
	ZMCLASS(Viewport, Node);

public:
	enum {
		NOTIFICATION_VP_MOUSE_ENTER = 1010,
		NOTIFICATION_VP_MOUSE_EXIT = 1011,
		NOTIFICATION_WORLD_2D_CHANGED = 36,
	};

	// Rendering-settings enumerations.
	enum PositionalShadowAtlasQuadrantSubdiv {
		SHADOW_ATLAS_QUADRANT_SUBDIV_DISABLED,
		SHADOW_ATLAS_QUADRANT_SUBDIV_1,
		SHADOW_ATLAS_QUADRANT_SUBDIV_4,
		SHADOW_ATLAS_QUADRANT_SUBDIV_16,
		SHADOW_ATLAS_QUADRANT_SUBDIV_64,
		SHADOW_ATLAS_QUADRANT_SUBDIV_256,
		SHADOW_ATLAS_QUADRANT_SUBDIV_1024,
		SHADOW_ATLAS_QUADRANT_SUBDIV_MAX,
	};
	enum Scaling3DMode {
		SCALING_3D_MODE_BILINEAR,
		SCALING_3D_MODE_FSR,
		SCALING_3D_MODE_FSR2,
		SCALING_3D_MODE_METALFX_SPATIAL,
		SCALING_3D_MODE_METALFX_TEMPORAL,
		SCALING_3D_MODE_NEAREST,
		SCALING_3D_MODE_MAX,
	};
	enum MSAA { MSAA_DISABLED, MSAA_2X, MSAA_4X, MSAA_8X, MSAA_MAX };
	enum AnisotropicFiltering { ANISOTROPY_DISABLED, ANISOTROPY_2X, ANISOTROPY_4X, ANISOTROPY_8X, ANISOTROPY_16X, ANISOTROPY_MAX };
	enum ScreenSpaceAA { SCREEN_SPACE_AA_DISABLED, SCREEN_SPACE_AA_FXAA, SCREEN_SPACE_AA_SMAA, SCREEN_SPACE_AA_MAX };
	enum RenderInfo { RENDER_INFO_OBJECTS_IN_FRAME, RENDER_INFO_PRIMITIVES_IN_FRAME, RENDER_INFO_DRAW_CALLS_IN_FRAME, RENDER_INFO_MAX };
	enum RenderInfoType { RENDER_INFO_TYPE_VISIBLE, RENDER_INFO_TYPE_SHADOW, RENDER_INFO_TYPE_CANVAS, RENDER_INFO_TYPE_MAX };
	enum DebugDraw {
		DEBUG_DRAW_DISABLED,
		DEBUG_DRAW_UNSHADED,
		DEBUG_DRAW_LIGHTING,
		DEBUG_DRAW_OVERDRAW,
		DEBUG_DRAW_WIREFRAME,
		DEBUG_DRAW_NORMAL_BUFFER,
		DEBUG_DRAW_VOXEL_GI_ALBEDO,
		DEBUG_DRAW_VOXEL_GI_LIGHTING,
		DEBUG_DRAW_VOXEL_GI_EMISSION,
		DEBUG_DRAW_SHADOW_ATLAS,
		DEBUG_DRAW_DIRECTIONAL_SHADOW_ATLAS,
		DEBUG_DRAW_SCENE_LUMINANCE,
		DEBUG_DRAW_SSAO,
		DEBUG_DRAW_SSIL,
		DEBUG_DRAW_PSSM_SPLITS,
		DEBUG_DRAW_DECAL_ATLAS,
		DEBUG_DRAW_SDFGI,
		DEBUG_DRAW_SDFGI_PROBES,
		DEBUG_DRAW_GI_BUFFER,
		DEBUG_DRAW_DISABLE_LOD,
		DEBUG_DRAW_CLUSTER_OMNI_LIGHTS,
		DEBUG_DRAW_CLUSTER_SPOT_LIGHTS,
		DEBUG_DRAW_CLUSTER_DECALS,
		DEBUG_DRAW_CLUSTER_REFLECTION_PROBES,
		DEBUG_DRAW_OCCLUDERS,
		DEBUG_DRAW_MOTION_VECTORS,
		DEBUG_DRAW_INTERNAL_BUFFER,
		DEBUG_DRAW_CLUSTER_AREA_LIGHTS,
		DEBUG_DRAW_AREA_LIGHT_ATLAS,
	};
	enum DefaultCanvasItemTextureFilter {
		DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_NEAREST,
		DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_LINEAR,
		DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_LINEAR_WITH_MIPMAPS,
		DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_NEAREST_WITH_MIPMAPS,
		DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_PARENT_NODE,
		DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_MAX,
	};
	enum DefaultCanvasItemTextureRepeat {
		DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_DISABLED,
		DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_ENABLED,
		DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_MIRROR,
		DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_PARENT_NODE,
		DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_MAX,
	};
	enum SDFOversize { SDF_OVERSIZE_100_PERCENT, SDF_OVERSIZE_120_PERCENT, SDF_OVERSIZE_150_PERCENT, SDF_OVERSIZE_200_PERCENT, SDF_OVERSIZE_MAX };
	enum SDFScale { SDF_SCALE_100_PERCENT, SDF_SCALE_50_PERCENT, SDF_SCALE_25_PERCENT, SDF_SCALE_MAX };
	enum VRSMode { VRS_DISABLED, VRS_TEXTURE, VRS_XR, VRS_MAX };
	enum VRSUpdateMode { VRS_UPDATE_DISABLED, VRS_UPDATE_ONCE, VRS_UPDATE_ALWAYS, VRS_UPDATE_MAX };

private:
	friend class ViewportTexture;

	// ---- Core: server viewport, world, transforms, size (viewport.cpp, viewport_size.cpp) ----
	Viewport *parent_viewport = nullptr;
	// Sets, as maps to nothing: the engine has no separate set container.
	HashMap<CanvasLayer *, bool> canvas_layers;
	bool use_oversampling = true;
	float oversampling = 1.0f;
	float oversampling_override = 0.0f;
	RID viewport_rid;
	RID current_canvas;
	Transform2D canvas_transform;
	Transform2D global_canvas_transform;
	Transform2D stretch_transform;
	Vector2i size = Vector2i(512, 512);
	int32_t view_count = 1;
	Vector2 size_2d_override;
	bool size_allocated = false;
	Ref<World2D> world_2d;
	StringName input_group;
	StringName shortcut_input_group;
	StringName unhandled_input_group;
	StringName unhandled_key_input_group;
	RID texture_rid;
	Ref<ViewportTexture> default_texture;
	HashMap<ViewportTexture *, bool> viewport_textures;
	HashMap<uint64_t, bool> dirty_canvas_parents;
	AudioListener2D *audio_listener_2d = nullptr;
	bool is_audio_listener_2d_enabled = false;
	Camera2D *camera_2d = nullptr;

	void _refresh_texture_paths();
	void _propagate_world_2d_changed(Node *p_node);
	void _enter_tree_core();
	void _exit_tree_core();

	// ---- Rendering settings (viewport_settings.cpp) ----
	bool transparent_bg = false;
	bool use_hdr_2d = false;
	bool snap_controls_to_pixels = true;
	bool snap_2d_transforms_to_pixel = false;
	bool snap_2d_vertices_to_pixel = false;
	int32_t debug_draw = DEBUG_DRAW_DISABLED;
	int32_t positional_shadow_atlas_size = 2048;
	bool positional_shadow_atlas_16_bits = true;
	int32_t positional_shadow_atlas_quadrant_subdiv[4] = { SHADOW_ATLAS_QUADRANT_SUBDIV_4, SHADOW_ATLAS_QUADRANT_SUBDIV_4,
		SHADOW_ATLAS_QUADRANT_SUBDIV_16, SHADOW_ATLAS_QUADRANT_SUBDIV_64 };
	int32_t msaa_2d = MSAA_DISABLED;
	int32_t msaa_3d = MSAA_DISABLED;
	int32_t screen_space_aa = SCREEN_SPACE_AA_DISABLED;
	bool use_taa = false;
	bool use_debanding = false;
	float mesh_lod_threshold = 1.0f;
	bool use_occlusion_culling = false;
	int32_t sdf_oversize = SDF_OVERSIZE_120_PERCENT;
	int32_t sdf_scale = SDF_SCALE_50_PERCENT;
	uint32_t canvas_cull_mask = 0xFFFFFFFF;
	int32_t vrs_mode = VRS_DISABLED;
	Ref<Texture2D> vrs_texture;
	int32_t default_canvas_item_texture_filter = DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_LINEAR;
	int32_t resolved_texture_filter = 2;
	int32_t default_canvas_item_texture_repeat = DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_DISABLED;
	int32_t resolved_texture_repeat = 1;

	void _resolve_default_texture_filter();
	void _resolve_default_texture_repeat();
	void _propagate_texture_filter_to_children();
	void _propagate_texture_repeat_to_children();

	// ---- Input routing (viewport_input.cpp) ----
	bool handle_input_locally = true;
	bool input_handled = false;
	bool disable_input = false;
	uint64_t event_count = 0;
	// Kept on the tree's root: the native window the mouse is in.
	Window *window_under_mouse = nullptr;

	Viewport *_input_flag_holder(bool p_setting) const;
	bool _is_input_handled_delegated() const;
	// The nearest enclosing Window, or the top-most viewport when none is one.
	Viewport *_get_base_viewport() const;


protected:
	RenderingServer *_server() const;
	void _notification(int p_what);
	static void _bind_methods();
	static void _bind_properties();

public:
	// ---- Viewport virtual operations, in slot order ----
	virtual void _refresh_mouse_over(const Vector2 &p_position);
	virtual void _mouse_left_viewport();
	virtual bool _accepts_input_events() const { return true; }
	virtual Transform2D get_final_transform() const;
	virtual void update_mouse_cursor_state();
	virtual int32_t get_window_id() const = 0;
	virtual bool is_size_2d_override_stretch_enabled() const { return true; }
	virtual Transform2D get_screen_transform_internal(bool p_absolute_position = false) const;
	virtual Transform2D get_native_popup_anchor_transform() const { return Transform2D(); }
	virtual Transform2D get_popup_anchor_transform() const { return Transform2D(); }
	virtual Viewport *get_gui_section_root() const { return nullptr; }
	virtual bool is_nested_in_viewport() const { return false; }
	virtual bool is_subviewport_node() const { return false; }

	// ---- Core ----
	void set_world_2d(const Ref<World2D> &p_world_2d);
	Ref<World2D> get_world_2d() const;
	Ref<World2D> find_world_2d() const;
	void set_canvas_transform(const Transform2D &p_transform);
	Transform2D get_canvas_transform() const { return canvas_transform; }
	void set_global_canvas_transform(const Transform2D &p_transform);
	Transform2D get_global_canvas_transform() const { return global_canvas_transform; }
	Transform2D get_stretch_transform() const { return stretch_transform; }
	Transform2D get_screen_transform() const { return get_screen_transform_internal(false); }
	// What CanvasItem::get_screen_transform puts in front of an item's canvas transform.
	Transform2D get_screen_base_transform() const { return Transform2D(); }
	Rect2 get_visible_rect() const;
	RID get_viewport_rid() const { return viewport_rid; }
	Ref<ViewportTexture> get_texture() const;

	bool _apply_size(const Vector2i &p_size, int32_t p_view_count, const Vector2 &p_size_2d_override, bool p_allocated);
	Vector2i get_internal_size() const { return size; }
	Vector2 get_internal_size_2d_override() const { return size_2d_override; }
	int32_t get_internal_view_count() const { return view_count; }
	void set_use_oversampling(bool p_oversampling);
	bool is_using_oversampling() const { return use_oversampling; }
	void set_oversampling_override(float p_oversampling);
	float get_oversampling_override() const { return oversampling_override; }
	float get_oversampling() const { return oversampling; }

	void add_canvas_layer(CanvasLayer *p_layer) { canvas_layers.insert(p_layer, true); }
	void remove_canvas_layer(CanvasLayer *p_layer) { canvas_layers.erase(p_layer); }
	void mark_canvas_parent_dirty(Node *p_node);
	void _refresh_dirty_canvas_parents();
	void reset_canvas_sort_index() { gui.canvas_sort_index = 0; }
	int32_t next_canvas_sort_index() { return gui.canvas_sort_index++; }

	void set_camera_2d_node(Camera2D *p_camera) { camera_2d = p_camera; }
	Camera2D *get_camera_2d() const { return camera_2d; }
	void pick_current_camera_2d(const StringName &p_group);
	void set_audio_listener_2d_node(AudioListener2D *p_listener);
	void clear_audio_listener_2d_node(AudioListener2D *p_listener);
	AudioListener2D *get_audio_listener_2d() const { return audio_listener_2d; }
	void set_as_audio_listener_2d(bool p_enable);
	bool is_audio_listener_2d() const { return is_audio_listener_2d_enabled; }

	Viewport *get_parent_viewport() const;
	void set_tooltip_owner_viewport(Viewport *p_viewport) { tooltip_owner_viewport = p_viewport; }
	// The window this viewport belongs to: itself when it is one, else the nearest enclosing window.
	Window *get_base_window() const;

	// ---- Rendering settings ----
	void set_transparent_background(bool p_enable);
	bool has_transparent_background() const { return transparent_bg; }
	void set_use_hdr_2d(bool p_enable);
	bool is_using_hdr_2d() const { return use_hdr_2d; }
	void set_msaa_2d(MSAA p_msaa);
	MSAA get_msaa_2d() const { return MSAA(msaa_2d); }
	void set_msaa_3d(MSAA p_msaa);
	MSAA get_msaa_3d() const { return MSAA(msaa_3d); }
	void set_screen_space_aa(ScreenSpaceAA p_screen_space_aa);
	ScreenSpaceAA get_screen_space_aa() const { return ScreenSpaceAA(screen_space_aa); }
	void set_use_taa(bool p_use_taa);
	bool is_using_taa() const { return use_taa; }
	void set_use_debanding(bool p_use_debanding);
	bool is_using_debanding() const { return use_debanding; }
	void set_mesh_lod_threshold(float p_pixels);
	float get_mesh_lod_threshold() const { return mesh_lod_threshold; }
	void set_use_occlusion_culling(bool p_enable);
	bool is_using_occlusion_culling() const { return use_occlusion_culling; }
	void set_debug_draw(DebugDraw p_debug_draw);
	DebugDraw get_debug_draw() const { return DebugDraw(debug_draw); }
	int get_render_info(RenderInfoType p_type, RenderInfo p_info);
	void set_snap_controls_to_pixels(bool p_enable) { snap_controls_to_pixels = p_enable; }
	bool is_snap_controls_to_pixels_enabled() const { return snap_controls_to_pixels; }
	void set_snap_2d_transforms_to_pixel(bool p_enable);
	bool is_snap_2d_transforms_to_pixel_enabled() const { return snap_2d_transforms_to_pixel; }
	void set_snap_2d_vertices_to_pixel(bool p_enable);
	bool is_snap_2d_vertices_to_pixel_enabled() const { return snap_2d_vertices_to_pixel; }
	void set_sdf_oversize(SDFOversize p_sdf_oversize);
	SDFOversize get_sdf_oversize() const { return SDFOversize(sdf_oversize); }
	void set_sdf_scale(SDFScale p_sdf_scale);
	SDFScale get_sdf_scale() const { return SDFScale(sdf_scale); }
	void set_positional_shadow_atlas_size(int p_size);
	int get_positional_shadow_atlas_size() const { return positional_shadow_atlas_size; }
	void set_positional_shadow_atlas_16_bits(bool p_16_bits);
	bool get_positional_shadow_atlas_16_bits() const { return positional_shadow_atlas_16_bits; }
	void set_positional_shadow_atlas_quadrant_subdiv(int p_quadrant, PositionalShadowAtlasQuadrantSubdiv p_subdiv);
	PositionalShadowAtlasQuadrantSubdiv get_positional_shadow_atlas_quadrant_subdiv(int p_quadrant) const;
	void set_canvas_cull_mask(uint32_t p_canvas_cull_mask);
	uint32_t get_canvas_cull_mask() const { return canvas_cull_mask; }
	void set_canvas_cull_mask_bit(uint32_t p_layer, bool p_enable);
	bool get_canvas_cull_mask_bit(uint32_t p_layer) const;
	void set_vrs_mode(VRSMode p_vrs_mode);
	VRSMode get_vrs_mode() const { return VRSMode(vrs_mode); }
	void set_vrs_texture(const Ref<Texture2D> &p_texture);
	Ref<Texture2D> get_vrs_texture() const;
	void set_default_canvas_item_texture_filter(DefaultCanvasItemTextureFilter p_filter);
	DefaultCanvasItemTextureFilter get_default_canvas_item_texture_filter() const {
		return DefaultCanvasItemTextureFilter(default_canvas_item_texture_filter);
	}
	void set_default_canvas_item_texture_repeat(DefaultCanvasItemTextureRepeat p_repeat);
	DefaultCanvasItemTextureRepeat get_default_canvas_item_texture_repeat() const {
		return DefaultCanvasItemTextureRepeat(default_canvas_item_texture_repeat);
	}
	// Re-resolve the inherited default from the parent and send it; with propagation, refresh what inherits it.
	void refresh_default_texture_filter(bool p_propagate);
	void refresh_default_texture_repeat(bool p_propagate);
	int32_t get_resolved_texture_filter() const { return resolved_texture_filter; }
	int32_t get_resolved_texture_repeat() const { return resolved_texture_repeat; }

	// ---- Input routing ----
	void push_input(const Ref<InputEvent> &p_event, bool p_local_coords = false);
	void push_unhandled_input(const Ref<InputEvent> &p_event, bool p_local_coords = false);
	void set_input_as_handled();
	// A new event starts unhandled: clears the flag here and, when it lives there, in the base window.
	void _clear_input_handled();
	// Asked once per node and stage while an event is routed: the local flag is read inline.
	bool is_input_handled() const { return handle_input_locally ? input_handled : _is_input_handled_delegated(); }
	void set_handle_input_locally(bool p_enable) { handle_input_locally = p_enable; }
	bool is_handling_input_locally() const { return handle_input_locally; }
	void set_disable_input(bool p_disable);
	bool is_input_disabled() const { return disable_input; }
	void notify_mouse_entered();
	void notify_mouse_exited();
	Vector2 get_mouse_position() const;
	void warp_mouse(const Vector2 &p_position);
	Vector2 wrap_mouse_within_rect(const Vector2 &p_relative, const Rect2 &p_rect);
	Ref<InputEvent> localize_input_event(const Ref<InputEvent> &p_event) const;
	void update_mouse_from_event(const Ref<InputEvent> &p_event);
	void _push_unhandled_input_internal(const Ref<InputEvent> &p_event);
	void _push_shortcut_input_internal(const Ref<InputEvent> &p_event);
	uint64_t get_processed_events_count() const { return event_count; }
	bool is_mouse_in_viewport() const { return mouse_in_viewport; }
	void set_window_under_mouse(Window *p_window) { window_under_mouse = p_window; }
	Window *get_window_under_mouse() const { return window_under_mouse; }
	StringName get_input_group() const { return input_group; }
	StringName get_shortcut_input_group() const { return shortcut_input_group; }
	StringName get_unhandled_input_group() const { return unhandled_input_group; }
	StringName get_unhandled_key_input_group() const { return unhandled_key_input_group; }

	// ---- Settings the GUI reads ----
	void set_embedding_subwindows(bool p_enable);
	bool is_embedding_subwindows() const { return gui.embed_subwindows; }
	void set_drag_threshold(int p_threshold) { gui.drag_threshold = p_threshold; }
	int get_drag_threshold() const { return gui.drag_threshold; }
	double get_tooltip_delay_sec() const { return gui.tooltip_delay_sec; }

	Viewport();
	~Viewport() override;

	// ---- GUI block: input dispatch, focus, drag and drop, tooltips, embedded windows ----
	bool mouse_in_viewport = false;
	// Set on a tooltip popup: the viewport that shows it.
	Viewport *tooltip_owner_viewport = nullptr;
	RID embedded_windows_canvas;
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


	// Dispatch (viewport_gui_input.cpp, viewport_gui_hover.cpp).
	void _gui_input_event(const Ref<InputEvent> &p_event);
	Control *gui_find_control(const Vector2 &p_global) const;
	Control *_gui_find_control_at_pos(CanvasItem *p_node, const Vector2 &p_global, const Transform2D &p_xform) const;
	void _gui_propagate_input(Control *p_control, const Ref<InputEvent> &p_event);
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
	void _gui_forget_tooltip();
	void _gui_show_tooltip();
	void _gui_place_tooltip(Window *p_panel);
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
	void _sub_windows_refresh_after_resize();
	void _sub_windows_fit_into_size();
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

VARIANT_ENUM_CAST(Viewport::PositionalShadowAtlasQuadrantSubdiv)
VARIANT_ENUM_CAST(Viewport::Scaling3DMode)
VARIANT_ENUM_CAST(Viewport::MSAA)
VARIANT_ENUM_CAST(Viewport::AnisotropicFiltering)
VARIANT_ENUM_CAST(Viewport::ScreenSpaceAA)
VARIANT_ENUM_CAST(Viewport::RenderInfo)
VARIANT_ENUM_CAST(Viewport::RenderInfoType)
VARIANT_ENUM_CAST(Viewport::DebugDraw)
VARIANT_ENUM_CAST(Viewport::DefaultCanvasItemTextureFilter)
VARIANT_ENUM_CAST(Viewport::DefaultCanvasItemTextureRepeat)
VARIANT_ENUM_CAST(Viewport::SDFOversize)
VARIANT_ENUM_CAST(Viewport::SDFScale)
VARIANT_ENUM_CAST(Viewport::VRSMode)
VARIANT_ENUM_CAST(Viewport::VRSUpdateMode)

// The off-screen viewport: renders into its texture at its own size (viewport_sub_viewport.cpp).
class SubViewport : public Viewport {
	ZMCLASS(SubViewport, Viewport);

public:
	enum ClearMode { CLEAR_MODE_ALWAYS, CLEAR_MODE_NEVER, CLEAR_MODE_ONCE };
	enum UpdateMode { UPDATE_DISABLED, UPDATE_ONCE, UPDATE_WHEN_VISIBLE, UPDATE_WHEN_PARENT_VISIBLE, UPDATE_ALWAYS };

private:
	UpdateMode update_mode = UPDATE_WHEN_VISIBLE;
	ClearMode clear_mode = CLEAR_MODE_ALWAYS;
	bool size_2d_override_stretch = false;

	void _internal_set_size(const Vector2i &p_size, int32_t p_view_count, bool p_force);
	void _update_container();

protected:
	void _notification(int p_what);
	static void _bind_methods();

public:
	int32_t get_window_id() const override { return -1; }
	bool is_size_2d_override_stretch_enabled() const override { return size_2d_override_stretch; }
	Transform2D get_screen_transform_internal(bool p_absolute_position = false) const override;
	Transform2D get_popup_anchor_transform() const override;
	Viewport *get_gui_section_root() const override;
	bool is_nested_in_viewport() const override;
	bool is_subviewport_node() const override { return true; }

	void set_size(const Vector2i &p_size);
	Vector2i get_size() const { return get_internal_size(); }
	void set_size_force(const Vector2i &p_size);
	void set_view_count(int p_view_count);
	int get_view_count() const { return get_internal_view_count(); }
	void set_size_2d_override(const Vector2i &p_size);
	Vector2i get_size_2d_override() const;
	void set_size_2d_override_stretch(bool p_enable);
	void set_update_mode(UpdateMode p_mode);
	UpdateMode get_update_mode() const { return update_mode; }
	void set_clear_mode(ClearMode p_mode);
	ClearMode get_clear_mode() const { return clear_mode; }

	SubViewport();
};

VARIANT_ENUM_CAST(SubViewport::ClearMode)
VARIANT_ENUM_CAST(SubViewport::UpdateMode)
