// RenderingServerDefault: runs each server call at once or queues it for the thread owning the renderer.
#pragma once

#include "core/os/mutex.h"
#include "core/os/thread.h"
#include "core/string/string.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "servers/rendering/command_queue_mt.h"
#include "servers/rendering/rendering_server.h"
#include "servers/rendering/rendering_server_types.h"

#include <atomic>
#include <cstdint>
#include <utility>

class RenderingServerDefault : public RenderingServer {
	ZMCLASS(RenderingServerDefault, RenderingServer);

public:
	struct FrameProfileArea {
		String name;
		double gpu_msec = 0.0;
		double cpu_msec = 0.0;
	};

private:
	// Operations counted as changes since the last draw, from every thread.
	static inline std::atomic<int32_t> changes{ 0 };

	RID test_cube;
	BinaryMutex test_cube_mutex;
	List<Callable> *frame_drawn_callbacks = nullptr;
	BinaryMutex frame_drawn_callbacks_mutex;
	std::atomic<uint64_t> frame_profile_frame{ 0 };
	Vector<FrameProfileArea> frame_profile;
	mutable BinaryMutex frame_profile_mutex;
	std::atomic<double> frame_setup_time{ 0.0 };
	std::atomic<bool> print_gpu_profile{ false };
	HashMap<String, float> print_gpu_profile_task_time;
	uint64_t print_frame_profile_ticks_from = 0;
	uint32_t print_frame_profile_frame_count = 0;
	mutable CommandQueueMT command_queue;
	Thread::ID server_thread = 1;
	int64_t server_task_id = -1;
	bool exit = false;
	bool create_thread = false;

	bool _on_server_thread() const { return Thread::get_caller_id() == server_thread; }

	// The routing patterns shared by every forwarding operation. On the server thread a call runs at
	// once after what was queued before it; elsewhere it is queued, and with WAIT the caller blocks
	// until it ran.
	template <bool WAIT, typename T, typename M, typename... Args>
	void _route(bool p_counted, T *p_target, M p_method, Args &&...p_args) const {
		if (p_counted) {
			changes.fetch_add(1, std::memory_order_relaxed);
		}
		if (_on_server_thread()) {
			command_queue.flush_if_queued();
			(p_target->*p_method)(std::forward<Args>(p_args)...);
			return;
		}
		if constexpr (WAIT) {
			command_queue.push_and_wait(p_target, p_method, std::forward<Args>(p_args)...);
		} else {
			command_queue.push(p_target, p_method, std::forward<Args>(p_args)...);
		}
	}

	template <typename T, typename M, typename... Args>
	void _queued(bool p_counted, T *p_target, M p_method, Args &&...p_args) const {
		_route<false>(p_counted, p_target, p_method, std::forward<Args>(p_args)...);
	}

	template <typename T, typename M, typename... Args>
	void _queued_and_waited(bool p_counted, T *p_target, M p_method, Args &&...p_args) const {
		_route<true>(p_counted, p_target, p_method, std::forward<Args>(p_args)...);
	}

	template <typename R, typename T, typename M, typename... Args>
	R _queued_with_result_counted(T *p_target, M p_method, Args &&...p_args) const {
		changes.fetch_add(1, std::memory_order_relaxed);
		return _queued_with_result<R>(p_target, p_method, std::forward<Args>(p_args)...);
	}

	template <typename R, typename T, typename M, typename... Args>
	R _queued_with_result(T *p_target, M p_method, Args &&...p_args) const {
		if (_on_server_thread()) {
			command_queue.flush_if_queued();
			return (p_target->*p_method)(std::forward<Args>(p_args)...);
		}
		R result{};
		command_queue.push_for_result(p_target, p_method, &result, std::forward<Args>(p_args)...);
		return result;
	}

	// Reserves the RID on the calling thread; the record follows in queue order.
	template <typename T, typename A, typename I, typename... Args>
	RID _split_create(bool p_async, T *p_target, A p_allocate, I p_initialize, Args &&...p_args) {
		const RID rid = (p_target->*p_allocate)();
		if (_on_server_thread() || (p_async && _can_create_resources_async())) {
			(p_target->*p_initialize)(rid, std::forward<Args>(p_args)...);
		} else {
			command_queue.push(p_target, p_initialize, rid, std::forward<Args>(p_args)...);
		}
		return rid;
	}

	static bool _can_create_resources_async();
	// For creations made of several steps: true when the steps run at once on this thread (on the
	// server thread, after what was queued before); false when each step must be queued.
	bool _run_steps_directly() const {
		if (_on_server_thread()) {
			command_queue.flush_if_queued();
			return true;
		}
		return _can_create_resources_async();
	}

	void _create_renderers();
	void _finish_renderers();
	void _render_thread_loop();
	void _assign_render_thread(uint64_t p_task_id);
	void _thread_exit();
	void _free(RID p_rid);
	void _draw_frame(bool p_swap_buffers, double p_frame_step);
	void _collect_frame_profile();
	void _print_gpu_profile();
	void _run_post_draw_steps();
	void _call_on_render_thread(const Callable &p_callable);

public:
	RID texture_2d_create(const Ref<Image> &p_image) override;
	RID texture_2d_placeholder_create() override;
	RID texture_proxy_create(RID p_base) override;
	void texture_2d_update(RID p_texture, const Ref<Image> &p_image, int p_layer = 0) override;
	void texture_proxy_update(RID p_texture, RID p_proxy_to) override;
	Ref<Image> texture_2d_get(RID p_texture) const override;
	Ref<Image> texture_2d_layer_get(RID p_texture, int p_layer) const override;
	void texture_replace(RID p_texture, RID p_by_texture) override;
	void texture_set_size_override(RID p_texture, int p_width, int p_height) override;
	void texture_set_path(RID p_texture, const String &p_path) override;
	String texture_get_path(RID p_texture) const override;
	int32_t texture_get_format(RID p_texture) const override;

	RID shader_create() override;
	RID shader_create_from_code(const String &p_code, const String &p_path_hint = String()) override;
	void shader_set_code(RID p_shader, const String &p_code) override;
	void shader_set_path_hint(RID p_shader, const String &p_path) override;
	String shader_get_code(RID p_shader) const override;
	void get_shader_parameter_list(RID p_shader, List<PropertyInfo> *p_param_list) const override;
	void shader_set_default_texture_parameter(RID p_shader, const StringName &p_name, RID p_texture,
			int p_index = 0) override;
	RID shader_get_default_texture_parameter(RID p_shader, const StringName &p_name, int p_index = 0) const override;
	Variant shader_get_parameter_default(RID p_shader, const StringName &p_name) const override;
	RID material_create() override;
	RID material_create_from_shader(RID p_next_pass, int p_render_priority, RID p_shader) override;
	void material_set_shader(RID p_material, RID p_shader) override;
	void material_set_param(RID p_material, const StringName &p_param, const Variant &p_value) override;
	Variant material_get_param(RID p_material, const StringName &p_param) const override;
	void material_set_render_priority(RID p_material, int p_priority) override;
	void material_set_next_pass(RID p_material, RID p_next_material) override;
	void material_set_use_debanding(bool p_enable) override;

	RID mesh_create_from_surfaces(const Vector<RenderingServerTypes::SurfaceData> &p_surfaces,
			int p_blend_shape_count = 0) override;
	RID mesh_create() override;
	void mesh_set_blend_shape_count(RID p_mesh, int p_blend_shape_count) override;
	void mesh_add_surface(RID p_mesh, const RenderingServerTypes::SurfaceData &p_surface) override;
	int mesh_get_blend_shape_count(RID p_mesh) const override;
	RenderingServerTypes::SurfaceData mesh_get_surface(RID p_mesh, int p_surface) const override;
	int mesh_get_surface_count(RID p_mesh) const override;
	void mesh_surface_remove(RID p_mesh, int p_surface) override;
	void mesh_clear(RID p_mesh) override;
	RID multimesh_create() override;
	void multimesh_allocate_data(RID p_multimesh, int p_instances,
			RenderingServerEnums::MultimeshTransformFormat p_transform_format, bool p_use_colors = false,
			bool p_use_custom_data = false, bool p_use_indirect = false) override;
	int multimesh_get_instance_count(RID p_multimesh) const override;
	void multimesh_set_buffer(RID p_multimesh, const Vector<float> &p_buffer) override;
	Vector<float> multimesh_get_buffer(RID p_multimesh) const override;
	void multimesh_instance_set_transform(RID p_multimesh, int p_index, const Transform3D &p_transform) override;
	Transform3D multimesh_instance_get_transform(RID p_multimesh, int p_index) const override;
	RID skeleton_create() override;

	RID camera_create() override;
	void camera_set_perspective(RID p_camera, float p_fovy_degrees, float p_z_near, float p_z_far) override;
	void camera_set_transform(RID p_camera, const Transform3D &p_transform) override;
	void camera_set_cull_mask(RID p_camera, uint32_t p_layers) override;

	RID viewport_create() override;
	void viewport_set_size(RID p_viewport, int p_width, int p_height, int p_view_count = 1) override;
	void viewport_set_active(RID p_viewport, bool p_active) override;
	void viewport_set_parent_viewport(RID p_viewport, RID p_parent_viewport) override;
	void viewport_attach_to_screen(RID p_viewport, const Rect2 &p_rect, int p_screen) override;
	void viewport_set_update_mode(RID p_viewport, RenderingServerEnums::ViewportUpdateMode p_mode) override;
	RenderingServerEnums::ViewportUpdateMode viewport_get_update_mode(RID p_viewport) const override;
	RID viewport_get_render_target(RID p_viewport) const override;
	RID viewport_get_texture(RID p_viewport) const override;
	void viewport_attach_camera(RID p_viewport, RID p_camera) override;
	void viewport_set_scenario(RID p_viewport, RID p_scenario) override;
	void viewport_attach_canvas(RID p_viewport, RID p_canvas) override;
	void viewport_remove_canvas(RID p_viewport, RID p_canvas) override;
	void viewport_set_canvas_transform(RID p_viewport, RID p_canvas, const Transform2D &p_offset) override;
	void viewport_set_use_hdr_2d(RID p_viewport, bool p_use_hdr_2d) override;
	bool viewport_is_using_hdr_2d(RID p_viewport) const override;
	void viewport_set_occlusion_rays_per_thread(int p_rays_per_thread) override;
	int viewport_get_render_info(RID p_viewport, RenderingServerEnums::ViewportRenderInfoType p_type,
			RenderingServerEnums::ViewportRenderInfo p_info) override;
	void viewport_set_measure_render_time(RID p_viewport, bool p_enable) override;
	double viewport_get_measured_render_time_cpu(RID p_viewport) const override;
	double viewport_get_measured_render_time_gpu(RID p_viewport) const override;
	RID viewport_find_attached_to_screen(int p_screen) const override;
	void viewport_set_clear_mode(RID p_viewport, int32_t p_clear_mode) override;
	void viewport_set_global_canvas_transform(RID p_viewport, const Transform2D &p_transform) override;
	void viewport_set_canvas_cull_mask(RID p_viewport, uint32_t p_canvas_cull_mask) override;
	void viewport_set_transparent_background(RID p_viewport, bool p_enabled) override;
	void viewport_set_snap_2d_transforms_to_pixel(RID p_viewport, bool p_enabled) override;
	void viewport_set_snap_2d_vertices_to_pixel(RID p_viewport, bool p_enabled) override;
	void viewport_set_use_taa(RID p_viewport, bool p_enabled) override;
	void viewport_set_use_debanding(RID p_viewport, bool p_enabled) override;
	void viewport_set_use_occlusion_culling(RID p_viewport, bool p_enabled) override;
	void viewport_set_msaa_2d(RID p_viewport, int32_t p_msaa) override;
	void viewport_set_msaa_3d(RID p_viewport, int32_t p_msaa) override;
	void viewport_set_screen_space_aa(RID p_viewport, int32_t p_mode) override;
	void viewport_set_debug_draw(RID p_viewport, int32_t p_mode) override;
	void viewport_set_mesh_lod_threshold(RID p_viewport, float p_pixels) override;
	void viewport_set_vrs_mode(RID p_viewport, int32_t p_mode) override;
	void viewport_set_vrs_texture(RID p_viewport, RID p_texture) override;
	void viewport_set_default_canvas_item_texture_filter(RID p_viewport,
			RenderingServerEnums::CanvasItemTextureFilter p_filter) override;
	void viewport_set_default_canvas_item_texture_repeat(RID p_viewport,
			RenderingServerEnums::CanvasItemTextureRepeat p_repeat) override;
	void viewport_set_sdf_oversize_and_scale(RID p_viewport, int32_t p_oversize, int32_t p_scale) override;
	void viewport_set_positional_shadow_atlas_size(RID p_viewport, int p_size, bool p_16_bits) override;
	void viewport_set_positional_shadow_atlas_quadrant_subdivision(RID p_viewport, int p_quadrant,
			int p_subdivision) override;

	RID sky_create() override;
	void sky_set_radiance_size(RID p_sky, int p_radiance_size) override;
	void sky_set_mode(RID p_sky, RenderingServerEnums::SkyMode p_mode) override;
	void sky_set_material(RID p_sky, RID p_material) override;
	Ref<Image> sky_bake_panorama(RID p_sky, float p_energy, bool p_bake_irradiance, const Vector2i &p_size) override;
	RID compositor_effect_create() override;
	void compositor_effect_set_enabled(RID p_effect, bool p_enabled) override;
	RID compositor_create() override;

	RID canvas_create() override;
	void canvas_set_modulate(RID p_canvas, const Color &p_color) override;
	RID canvas_item_create() override;
	void canvas_item_set_parent(RID p_item, RID p_parent) override;
	void canvas_item_set_visible(RID p_item, bool p_visible) override;
	void canvas_item_set_modulate(RID p_item, const Color &p_color) override;
	void canvas_item_set_self_modulate(RID p_item, const Color &p_color) override;
	void canvas_item_set_transform(RID p_item, const Transform2D &p_transform) override;
	void canvas_item_set_z_index(RID p_item, int p_z) override;
	void canvas_item_set_draw_index(RID p_item, int p_index) override;
	void canvas_item_set_light_mask(RID p_item, int p_mask) override;
	void canvas_item_set_material(RID p_item, RID p_material) override;
	void canvas_item_set_visibility_layer(RID p_item, uint32_t p_layer) override;
	void canvas_item_set_canvas_group_mode(RID p_item, RenderingServerEnums::CanvasGroupMode p_mode,
			float p_clear_margin = 5.0, bool p_fit_empty = false, float p_fit_margin = 0.0,
			bool p_blur_mipmaps = false) override;
	void canvas_item_set_sort_children_by_y(RID p_item, bool p_enabled) override;
	void canvas_item_set_use_parent_material(RID p_item, bool p_enabled) override;
	void canvas_item_set_default_texture_filter(RID p_item,
			RenderingServerEnums::CanvasItemTextureFilter p_filter) override;
	void canvas_item_set_default_texture_repeat(RID p_item,
			RenderingServerEnums::CanvasItemTextureRepeat p_repeat) override;
	void canvas_item_set_use_identity_transform(RID p_item, bool p_enabled) override;
	void canvas_item_set_copy_to_backbuffer(RID p_item, bool p_enabled, const Rect2 &p_rect) override;
	// The culler calls the enter callable when the area shows on a drawn viewport, the exit one when it stops.
	void canvas_item_set_visibility_notifier(RID p_item, bool p_enable, const Rect2 &p_area,
			const Callable &p_enter_callable, const Callable &p_exit_callable) override;
	void canvas_item_reset_physics_interpolation(RID p_item) override;
	void canvas_item_add_set_transform(RID p_item, const Transform2D &p_transform) override;
	void canvas_item_add_texture_rect_region(RID p_item, const Rect2 &p_rect, RID p_texture,
			const Rect2 &p_src_rect, const Color &p_modulate = Color(1, 1, 1), bool p_transpose = false,
			bool p_clip_uv = true) override;
	void canvas_item_add_primitive(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			const Vector<Vector2> &p_uvs, RID p_texture) override;
	// The commands that follow run while the animation time lies in [begin, end) of the slice.
	void canvas_item_add_animation_slice(RID p_item, double p_animation_length, double p_slice_begin,
			double p_slice_end, double p_offset = 0.0) override;
	void canvas_item_set_z_as_relative_to_parent(RID p_item, bool p_enabled) override;
	void canvas_item_set_draw_behind_parent(RID p_item, bool p_enabled) override;
	void canvas_item_add_polyline(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			float p_width = -1.0, bool p_antialiased = false) override;
	void canvas_item_add_multiline(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			float p_width = -1.0, bool p_antialiased = false) override;
	void canvas_item_add_line(RID p_item, const Vector2 &p_from, const Vector2 &p_to, const Color &p_color,
			float p_width = -1.0, bool p_antialiased = false) override;
	void canvas_item_add_rect(RID p_item, const Rect2 &p_rect, const Color &p_color, bool p_antialiased) override;
	void canvas_item_add_ellipse(RID p_item, const Vector2 &p_pos, float p_major, float p_minor, const Color &p_color,
			bool p_antialiased = false) override;
	void canvas_item_add_circle(RID p_item, const Vector2 &p_pos, float p_radius, const Color &p_color,
			bool p_antialiased = false) override;
	void canvas_item_add_texture_rect(RID p_item, const Rect2 &p_rect, RID p_texture, bool p_tile = false,
			const Color &p_modulate = Color(1, 1, 1), bool p_transpose = false) override;
	void canvas_item_add_polygon(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			const Vector<Vector2> &p_uvs = Vector<Vector2>(), RID p_texture = RID()) override;
	void canvas_item_set_debug_redraw(bool p_enabled) override;
	bool canvas_item_get_debug_redraw() const override;
	RID canvas_texture_create() override;
	void canvas_texture_set_channel(RID p_canvas_texture, RenderingServerEnums::CanvasTextureChannel p_channel,
			RID p_texture) override;
	void canvas_texture_set_shading_parameters(RID p_canvas_texture, const Color &p_base, float p_shininess) override;
	void canvas_texture_set_texture_filter(RID p_canvas_texture,
			RenderingServerEnums::CanvasItemTextureFilter p_filter) override;
	void canvas_texture_set_texture_repeat(RID p_canvas_texture,
			RenderingServerEnums::CanvasItemTextureRepeat p_repeat) override;
	void canvas_item_clear(RID p_item) override;

	void free_rid(RID p_rid) override;

	void set_physics_interpolation_enabled(bool p_enabled) override;
	void tick() override;
	void pre_draw(bool p_will_draw) override;

	void request_frame_drawn_callback(const Callable &p_callable) override;
	void draw(bool p_swap_buffers = true, double p_frame_step = 0.0) override;
	void sync() override;
	bool has_changed() const override;
	void init() override;
	void finish() override;
	uint64_t get_rendering_info(RenderingServerEnums::RenderingInfo p_info) override;
	void set_frame_profiling_enabled(bool p_enabled) override;
	Vector<FrameProfileArea> get_frame_profile();
	uint64_t get_frame_profile_frame() override;
	double get_frame_setup_time_cpu() const override;
	RID get_test_cube() override;
	void set_boot_image_with_stretch(const Ref<Image> &p_image, const Color &p_color,
			RenderingServerEnums::SplashStretchMode p_stretch_mode, bool p_use_filter = true) override;
	Color get_default_clear_color() override;
	void set_default_clear_color(const Color &p_color) override;
	bool has_os_feature(const String &p_feature) const override;
	void set_debug_generate_wireframes(bool p_generate) override;
	String get_video_adapter_name() const override;
	String get_video_adapter_vendor() const override;
	String get_video_adapter_api_version() const override;
	void gi_set_use_half_resolution(bool p_enable) override;
	void window_set_vsync_mode(int32_t p_mode, int32_t p_window) override;
	Vector2i get_maximum_viewport_size() const override;
	bool is_low_end() const override;
	void set_print_gpu_profile(bool p_enable) override;
	bool is_on_render_thread() override;
	void call_on_render_thread(const Callable &p_callable) override;

	// For the start-up and the tests: the thread and task that own the renderer.
	Thread::ID get_server_thread() const { return server_thread; }
	int64_t get_server_task_id() const { return server_task_id; }

	explicit RenderingServerDefault(bool p_create_thread = false);
	~RenderingServerDefault() override;
};
