// RenderingServer: the interface through which the whole engine draws, named by RID.
#pragma once

#include "core/os/error_list.h"
#include "core/math/aabb.h"
#include "core/math/color.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/geometry_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/object/object.h"
#include "core/templates/rid.h"
#include "core/templates/vector.h"
#include "servers/rendering/rendering_server_enums.h"

#include <cstdint>

class Array;
struct Plane;
class Dictionary;
class StringName;
class Variant;
struct PropertyInfo;
template <typename T>
class List;
class Image;
template <typename T>
class Ref;
namespace RenderingServerTypes {
struct SurfaceData;
}

class RenderingServer : public Object {
	ZMCLASS(RenderingServer, Object);

	static RenderingServer *singleton;
	bool render_loop_enabled = true;

protected:
	// Bounds of packed surfaces are never thinner than these.
	Vector2 surface_min_size_2d = Vector2(0.00001f, 0.00001f);
	Vector3 surface_min_size_3d = Vector3(0.00001f, 0.00001f, 0.00001f);

	static void _bind_methods();

public:
	static RenderingServer *get_singleton() { return singleton; }

	// Textures.
	virtual RID texture_2d_create(const Ref<Image> &p_image) = 0;
	virtual RID texture_2d_placeholder_create() = 0;
	virtual RID texture_proxy_create(RID p_base) = 0;
	virtual void texture_2d_update(RID p_texture, const Ref<Image> &p_image, int p_layer = 0) = 0;
	virtual void texture_proxy_update(RID p_texture, RID p_proxy_to) = 0;
	virtual Ref<Image> texture_2d_get(RID p_texture) const = 0;
	virtual Ref<Image> texture_2d_layer_get(RID p_texture, int p_layer) const = 0;
	virtual void texture_replace(RID p_texture, RID p_by_texture) = 0;
	virtual void texture_set_size_override(RID p_texture, int p_width, int p_height) = 0;
	virtual void texture_set_path(RID p_texture, const String &p_path) = 0;
	virtual String texture_get_path(RID p_texture) const = 0;
	virtual int32_t texture_get_format(RID p_texture) const = 0;

	// Shaders and materials.
	virtual RID shader_create() = 0;
	virtual RID shader_create_from_code(const String &p_code, const String &p_path_hint = String()) = 0;
	virtual void shader_set_code(RID p_shader, const String &p_code) = 0;
	virtual void shader_set_path_hint(RID p_shader, const String &p_path) = 0;
	virtual String shader_get_code(RID p_shader) const = 0;
	virtual void get_shader_parameter_list(RID p_shader, List<PropertyInfo> *p_param_list) const = 0;
	virtual void shader_set_default_texture_parameter(RID p_shader, const StringName &p_name, RID p_texture,
			int p_index = 0) = 0;
	virtual RID shader_get_default_texture_parameter(RID p_shader, const StringName &p_name, int p_index = 0) const = 0;
	virtual Variant shader_get_parameter_default(RID p_shader, const StringName &p_name) const = 0;
	virtual RID material_create() = 0;
	virtual RID material_create_from_shader(RID p_next_pass, int p_render_priority, RID p_shader) = 0;
	virtual void material_set_shader(RID p_material, RID p_shader) = 0;
	virtual void material_set_param(RID p_material, const StringName &p_param, const Variant &p_value) = 0;
	virtual Variant material_get_param(RID p_material, const StringName &p_param) const = 0;
	virtual void material_set_render_priority(RID p_material, int p_priority) = 0;
	virtual void material_set_next_pass(RID p_material, RID p_next_material) = 0;
	virtual void material_set_use_debanding(bool p_enable) = 0;

	// Meshes and multimeshes.
	virtual RID mesh_create_from_surfaces(const Vector<RenderingServerTypes::SurfaceData> &p_surfaces,
			int p_blend_shape_count = 0) = 0;
	virtual RID mesh_create() = 0;
	virtual void mesh_set_blend_shape_count(RID p_mesh, int p_blend_shape_count) = 0;
	virtual void mesh_add_surface(RID p_mesh, const RenderingServerTypes::SurfaceData &p_surface) = 0;
	virtual void mesh_add_surface_from_arrays(RID p_mesh, RenderingServerEnums::PrimitiveType p_primitive,
			const Array &p_arrays, const Array &p_blend_shapes, const Dictionary &p_lods, uint64_t p_compress_format);
	virtual int mesh_get_blend_shape_count(RID p_mesh) const = 0;
	virtual RenderingServerTypes::SurfaceData mesh_get_surface(RID p_mesh, int p_surface) const = 0;
	virtual int mesh_get_surface_count(RID p_mesh) const = 0;
	virtual void mesh_surface_remove(RID p_mesh, int p_surface) = 0;
	virtual void mesh_clear(RID p_mesh) = 0;
	virtual RID multimesh_create() = 0;
	virtual void multimesh_allocate_data(RID p_multimesh, int p_instances,
			RenderingServerEnums::MultimeshTransformFormat p_transform_format, bool p_use_colors = false,
			bool p_use_custom_data = false, bool p_use_indirect = false) = 0;
	virtual int multimesh_get_instance_count(RID p_multimesh) const = 0;
	virtual void multimesh_set_buffer(RID p_multimesh, const Vector<float> &p_buffer) = 0;
	virtual Vector<float> multimesh_get_buffer(RID p_multimesh) const = 0;
	virtual void multimesh_instance_set_transform(RID p_multimesh, int p_index, const Transform3D &p_transform) = 0;
	virtual Transform3D multimesh_instance_get_transform(RID p_multimesh, int p_index) const = 0;
	virtual RID skeleton_create() = 0;

	// Cameras.
	virtual RID camera_create() = 0;
	virtual void camera_set_perspective(RID p_camera, float p_fovy_degrees, float p_z_near, float p_z_far) = 0;
	virtual void camera_set_transform(RID p_camera, const Transform3D &p_transform) = 0;
	virtual void camera_set_cull_mask(RID p_camera, uint32_t p_layers) = 0;

	// Viewports.
	virtual RID viewport_create() = 0;
	virtual void viewport_set_size(RID p_viewport, int p_width, int p_height, int p_view_count = 1) = 0;
	virtual void viewport_set_active(RID p_viewport, bool p_active) = 0;
	virtual void viewport_set_parent_viewport(RID p_viewport, RID p_parent_viewport) = 0;
	virtual void viewport_attach_to_screen(RID p_viewport, const Rect2 &p_rect, int p_screen) = 0;
	virtual void viewport_set_update_mode(RID p_viewport, RenderingServerEnums::ViewportUpdateMode p_mode) = 0;
	virtual RenderingServerEnums::ViewportUpdateMode viewport_get_update_mode(RID p_viewport) const = 0;
	virtual RID viewport_get_render_target(RID p_viewport) const = 0;
	virtual RID viewport_get_texture(RID p_viewport) const = 0;
	virtual void viewport_attach_camera(RID p_viewport, RID p_camera) = 0;
	virtual void viewport_set_scenario(RID p_viewport, RID p_scenario) = 0;
	virtual void viewport_attach_canvas(RID p_viewport, RID p_canvas) = 0;
	virtual void viewport_remove_canvas(RID p_viewport, RID p_canvas) = 0;
	virtual void viewport_set_canvas_transform(RID p_viewport, RID p_canvas, const Transform2D &p_offset) = 0;
	virtual void viewport_set_use_hdr_2d(RID p_viewport, bool p_use_hdr_2d) = 0;
	virtual bool viewport_is_using_hdr_2d(RID p_viewport) const = 0;
	virtual void viewport_set_occlusion_rays_per_thread(int p_rays_per_thread) = 0;
	virtual int viewport_get_render_info(RID p_viewport, RenderingServerEnums::ViewportRenderInfoType p_type,
			RenderingServerEnums::ViewportRenderInfo p_info) = 0;
	virtual void viewport_set_measure_render_time(RID p_viewport, bool p_enable) = 0;
	virtual double viewport_get_measured_render_time_cpu(RID p_viewport) const = 0;
	virtual double viewport_get_measured_render_time_gpu(RID p_viewport) const = 0;
	virtual RID viewport_find_attached_to_screen(int p_screen) const = 0;
	virtual void viewport_set_clear_mode(RID p_viewport, int32_t p_clear_mode) = 0;
	virtual void viewport_set_global_canvas_transform(RID p_viewport, const Transform2D &p_transform) = 0;
	virtual void viewport_set_canvas_cull_mask(RID p_viewport, uint32_t p_canvas_cull_mask) = 0;
	virtual void viewport_set_transparent_background(RID p_viewport, bool p_enabled) = 0;
	virtual void viewport_set_snap_2d_transforms_to_pixel(RID p_viewport, bool p_enabled) = 0;
	virtual void viewport_set_snap_2d_vertices_to_pixel(RID p_viewport, bool p_enabled) = 0;
	virtual void viewport_set_use_taa(RID p_viewport, bool p_enabled) = 0;
	virtual void viewport_set_use_debanding(RID p_viewport, bool p_enabled) = 0;
	virtual void viewport_set_use_occlusion_culling(RID p_viewport, bool p_enabled) = 0;
	virtual void viewport_set_msaa_2d(RID p_viewport, int32_t p_msaa) = 0;
	virtual void viewport_set_msaa_3d(RID p_viewport, int32_t p_msaa) = 0;
	virtual void viewport_set_screen_space_aa(RID p_viewport, int32_t p_mode) = 0;
	virtual void viewport_set_debug_draw(RID p_viewport, int32_t p_mode) = 0;
	virtual void viewport_set_mesh_lod_threshold(RID p_viewport, float p_pixels) = 0;
	virtual void viewport_set_vrs_mode(RID p_viewport, int32_t p_mode) = 0;
	virtual void viewport_set_vrs_texture(RID p_viewport, RID p_texture) = 0;
	virtual void viewport_set_default_canvas_item_texture_filter(RID p_viewport,
			RenderingServerEnums::CanvasItemTextureFilter p_filter) = 0;
	virtual void viewport_set_default_canvas_item_texture_repeat(RID p_viewport,
			RenderingServerEnums::CanvasItemTextureRepeat p_repeat) = 0;
	virtual void viewport_set_sdf_oversize_and_scale(RID p_viewport, int32_t p_oversize, int32_t p_scale) = 0;
	virtual void viewport_set_positional_shadow_atlas_size(RID p_viewport, int p_size, bool p_16_bits) = 0;
	virtual void viewport_set_positional_shadow_atlas_quadrant_subdivision(RID p_viewport, int p_quadrant,
			int p_subdivision) = 0;

	// Skies, compositor effects and compositors.
	virtual RID sky_create() = 0;
	virtual void sky_set_radiance_size(RID p_sky, int p_radiance_size) = 0;
	virtual void sky_set_mode(RID p_sky, RenderingServerEnums::SkyMode p_mode) = 0;
	virtual void sky_set_material(RID p_sky, RID p_material) = 0;
	virtual Ref<Image> sky_bake_panorama(RID p_sky, float p_energy, bool p_bake_irradiance, const Vector2i &p_size) = 0;
	virtual RID compositor_effect_create() = 0;
	virtual void compositor_effect_set_enabled(RID p_effect, bool p_enabled) = 0;
	virtual RID compositor_create() = 0;

	// Canvases and canvas items.
	virtual RID canvas_create() = 0;
	virtual void canvas_set_modulate(RID p_canvas, const Color &p_color) = 0;
	virtual RID canvas_item_create() = 0;
	virtual void canvas_item_set_parent(RID p_item, RID p_parent) = 0;
	virtual void canvas_item_set_visible(RID p_item, bool p_visible) = 0;
	virtual void canvas_item_set_modulate(RID p_item, const Color &p_color) = 0;
	virtual void canvas_item_set_self_modulate(RID p_item, const Color &p_color) = 0;
	virtual void canvas_item_set_transform(RID p_item, const Transform2D &p_transform) = 0;
	virtual void canvas_item_set_z_index(RID p_item, int p_z) = 0;
	virtual void canvas_item_set_draw_index(RID p_item, int p_index) = 0;
	virtual void canvas_item_set_light_mask(RID p_item, int p_mask) = 0;
	virtual void canvas_item_set_material(RID p_item, RID p_material) = 0;
	virtual void canvas_item_set_visibility_layer(RID p_item, uint32_t p_layer) = 0;
	virtual void canvas_item_set_canvas_group_mode(RID p_item, RenderingServerEnums::CanvasGroupMode p_mode,
			float p_clear_margin = 5.0, bool p_fit_empty = false, float p_fit_margin = 0.0,
			bool p_blur_mipmaps = false) = 0;
	virtual void canvas_item_set_sort_children_by_y(RID p_item, bool p_enabled) = 0;
	virtual void canvas_item_set_use_parent_material(RID p_item, bool p_enabled) = 0;
	virtual void canvas_item_set_default_texture_filter(RID p_item,
			RenderingServerEnums::CanvasItemTextureFilter p_filter) = 0;
	virtual void canvas_item_set_default_texture_repeat(RID p_item,
			RenderingServerEnums::CanvasItemTextureRepeat p_repeat) = 0;
	virtual void canvas_item_set_use_identity_transform(RID p_item, bool p_enabled) = 0;
	virtual void canvas_item_set_copy_to_backbuffer(RID p_item, bool p_enabled, const Rect2 &p_rect) = 0;
	// The culler calls the enter callable when the area shows on a drawn viewport, the exit one when it stops.
	virtual void canvas_item_set_visibility_notifier(RID p_item, bool p_enable, const Rect2 &p_area,
			const Callable &p_enter_callable, const Callable &p_exit_callable) = 0;
	virtual void canvas_item_reset_physics_interpolation(RID p_item) = 0;
	virtual void canvas_item_add_set_transform(RID p_item, const Transform2D &p_transform) = 0;
	virtual void canvas_item_add_texture_rect_region(RID p_item, const Rect2 &p_rect, RID p_texture,
			const Rect2 &p_src_rect, const Color &p_modulate = Color(1, 1, 1), bool p_transpose = false,
			bool p_clip_uv = true) = 0;
	virtual void canvas_item_add_primitive(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			const Vector<Vector2> &p_uvs, RID p_texture) = 0;
	// The commands that follow run while the animation time lies in [begin, end) of the slice.
	virtual void canvas_item_add_animation_slice(RID p_item, double p_animation_length, double p_slice_begin,
			double p_slice_end, double p_offset = 0.0) = 0;
	virtual void canvas_item_set_z_as_relative_to_parent(RID p_item, bool p_enabled) = 0;
	virtual void canvas_item_set_draw_behind_parent(RID p_item, bool p_enabled) = 0;
	// One colour stands for every point; a negative width asks for thin line primitives.
	virtual void canvas_item_add_polyline(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			float p_width = -1.0, bool p_antialiased = false) = 0;
	// Points taken in pairs, one segment each.
	virtual void canvas_item_add_multiline(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			float p_width = -1.0, bool p_antialiased = false) = 0;
	virtual void canvas_item_add_line(RID p_item, const Vector2 &p_from, const Vector2 &p_to, const Color &p_color,
			float p_width = -1.0, bool p_antialiased = false) = 0;
	virtual void canvas_item_add_rect(RID p_item, const Rect2 &p_rect, const Color &p_color, bool p_antialiased) = 0;
	virtual void canvas_item_add_ellipse(RID p_item, const Vector2 &p_pos, float p_major, float p_minor,
			const Color &p_color, bool p_antialiased = false) = 0;
	virtual void canvas_item_add_circle(RID p_item, const Vector2 &p_pos, float p_radius, const Color &p_color,
			bool p_antialiased = false) = 0;
	virtual void canvas_item_add_texture_rect(RID p_item, const Rect2 &p_rect, RID p_texture, bool p_tile = false,
			const Color &p_modulate = Color(1, 1, 1), bool p_transpose = false) = 0;
	virtual void canvas_item_add_polygon(RID p_item, const Vector<Vector2> &p_points, const Vector<Color> &p_colors,
			const Vector<Vector2> &p_uvs = Vector<Vector2>(), RID p_texture = RID()) = 0;
	virtual void canvas_item_set_debug_redraw(bool p_enabled) = 0;
	virtual bool canvas_item_get_debug_redraw() const = 0;
	virtual RID canvas_texture_create() = 0;
	virtual void canvas_texture_set_channel(RID p_canvas_texture, RenderingServerEnums::CanvasTextureChannel p_channel,
			RID p_texture) = 0;
	virtual void canvas_texture_set_shading_parameters(RID p_canvas_texture, const Color &p_base, float p_shininess) = 0;
	virtual void canvas_texture_set_texture_filter(RID p_canvas_texture,
			RenderingServerEnums::CanvasItemTextureFilter p_filter) = 0;
	virtual void canvas_texture_set_texture_repeat(RID p_canvas_texture,
			RenderingServerEnums::CanvasItemTextureRepeat p_repeat) = 0;
	virtual void canvas_item_clear(RID p_item) = 0;

	// The packed surface format, the same for every server.
	virtual void mesh_surface_make_offsets_from_format(uint64_t p_format, int p_vertex_len, int p_index_len,
			uint32_t *r_offsets, uint32_t &r_vertex_element_size, uint32_t &r_normal_element_size,
			uint32_t &r_attrib_element_size, uint32_t &r_skin_element_size) const;
	virtual uint32_t mesh_surface_get_format_offset(uint64_t p_format, int p_vertex_len, int p_array_index) const;
	virtual uint32_t mesh_surface_get_format_vertex_stride(uint64_t p_format, int p_vertex_len) const;
	virtual uint32_t mesh_surface_get_format_normal_tangent_stride(uint64_t p_format, int p_vertex_len) const;
	virtual uint32_t mesh_surface_get_format_attribute_stride(uint64_t p_format, int p_vertex_len) const;
	virtual uint32_t mesh_surface_get_format_skin_stride(uint64_t p_format, int p_vertex_len) const;
	virtual uint32_t mesh_surface_get_format_index_stride(uint64_t p_format, int p_vertex_len) const;
	virtual Error mesh_create_surface_data_from_arrays(RenderingServerTypes::SurfaceData *r_surface_data,
			RenderingServerEnums::PrimitiveType p_primitive, const Array &p_arrays, const Array &p_blend_shapes,
			const Dictionary &p_lods, uint64_t p_compress_format);

	// Packs one surface's arrays into streams sized by the caller from the format's strides.
	Error _surface_set_data(const Array &p_arrays, uint64_t p_format, const uint32_t *p_offsets,
			uint32_t p_vertex_stride, uint32_t p_normal_stride, uint32_t p_attrib_stride, uint32_t p_skin_stride,
			Vector<uint8_t> &r_vertex_array, Vector<uint8_t> &r_attrib_array, Vector<uint8_t> &r_skin_array,
			int p_vertex_array_len, Vector<uint8_t> &r_index_array, int p_index_array_len, AABB &r_aabb,
			Vector<AABB> &r_bone_aabb, Vector4 &r_uv_scale) const;

	virtual void free_rid(RID p_rid) = 0;

	virtual void set_physics_interpolation_enabled(bool p_enabled) = 0;
	virtual void tick() = 0;
	virtual void pre_draw(bool p_will_draw) = 0;

	virtual void request_frame_drawn_callback(const Callable &p_callable) = 0;
	virtual void draw(bool p_swap_buffers = true, double p_frame_step = 0.0) = 0;
	virtual void sync() = 0;
	virtual bool has_changed() const = 0;
	// The base registers the rendering settings; the implementation starts the server.
	virtual void init();
	virtual void finish() = 0;
	virtual uint64_t get_rendering_info(RenderingServerEnums::RenderingInfo p_info) = 0;
	virtual void set_frame_profiling_enabled(bool p_enabled) = 0;
	virtual uint64_t get_frame_profile_frame() = 0;
	virtual double get_frame_setup_time_cpu() const = 0;
	virtual RID get_test_cube() = 0;
	void mesh_add_surface_from_mesh_data(RID p_mesh, const Geometry3D::MeshData &p_mesh_data);
	void mesh_add_surface_from_planes(RID p_mesh, const Vector<Plane> &p_planes);
	virtual void set_boot_image_with_stretch(const Ref<Image> &p_image, const Color &p_color,
			RenderingServerEnums::SplashStretchMode p_stretch_mode, bool p_use_filter = true) = 0;
	void set_boot_image(const Ref<Image> &p_image, const Color &p_color, bool p_scale, bool p_use_filter = true);
	virtual Color get_default_clear_color() = 0;
	virtual void set_default_clear_color(const Color &p_color) = 0;
	virtual bool has_os_feature(const String &p_feature) const = 0;
	virtual void set_debug_generate_wireframes(bool p_generate) = 0;
	virtual String get_video_adapter_name() const = 0;
	virtual String get_video_adapter_vendor() const = 0;
	virtual String get_video_adapter_api_version() const = 0;
	virtual void gi_set_use_half_resolution(bool p_enable) = 0;
	virtual void window_set_vsync_mode(int32_t p_mode, int32_t p_window) = 0;
	virtual Vector2i get_maximum_viewport_size() const = 0;
	// A new cube mesh of 36 vertices on every call.
	RID build_test_cube();
	virtual bool is_low_end() const = 0;
	virtual void set_print_gpu_profile(bool p_enable) = 0;
	virtual bool is_on_render_thread() = 0;
	virtual void call_on_render_thread(const Callable &p_callable) = 0;

	bool is_render_loop_enabled() const { return render_loop_enabled; }
	void set_render_loop_enabled(bool p_enabled) { render_loop_enabled = p_enabled; }

	RenderingServer();
	~RenderingServer() override;
};
