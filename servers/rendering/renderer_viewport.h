// RendererViewport: the viewport records and the drawing of every active viewport.
#pragma once

#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2i.h"
#include "core/string/string.h"
#include "core/templates/hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/rid.h"
#include "core/templates/rid_owner.h"
#include "core/templates/vector.h"
#include "servers/rendering/rendering_server_enums.h"

#include <cstdint>

class RendererViewport {
public:
	struct CanvasData {
		Transform2D transform;
		int layer = 0;
		int sublayer = 0;
	};

	// RIDs are unique numbers: their id hashes as it is.
	struct RidHasher {
		static uint32_t hash(const RID &p_rid) { return HashMapHasherDefault::hash(p_rid.get_id()); }
	};

	struct Viewport {
		RID self;
		RID parent;
		RID render_target;
		Vector2i size;
		int view_count = 1;
		RenderingServerEnums::ViewportUpdateMode update_mode = RenderingServerEnums::VIEWPORT_UPDATE_WHEN_VISIBLE;
		Rect2 attached_rect;
		int32_t attached_window = -1; // no window
		RID camera;
		RID scenario;
		bool use_hdr_2d = false;
		bool measure_render_time = false;
		float time_cpu = 0;
		float time_gpu = 0;
		int32_t render_info[RenderingServerEnums::VIEWPORT_RENDER_INFO_TYPE_MAX]
						   [RenderingServerEnums::VIEWPORT_RENDER_INFO_MAX] = {};
		int32_t clear_mode = 0;
		Transform2D global_canvas_transform;
		uint32_t canvas_cull_mask = 0xFFFFFFFF;
		bool transparent_bg = false;
		bool snap_2d_transforms_to_pixel = false;
		bool snap_2d_vertices_to_pixel = false;
		bool use_taa = false;
		bool use_debanding = false;
		bool use_occlusion_culling = false;
		int32_t msaa_2d = 0;
		int32_t msaa_3d = 0;
		int32_t screen_space_aa = 0;
		int32_t debug_draw = 0;
		float mesh_lod_threshold = 1.0f;
		int32_t vrs_mode = 0;
		RID vrs_texture;
		RenderingServerEnums::CanvasItemTextureFilter texture_filter = RenderingServerEnums::CANVAS_ITEM_TEXTURE_FILTER_LINEAR;
		RenderingServerEnums::CanvasItemTextureRepeat texture_repeat = RenderingServerEnums::CANVAS_ITEM_TEXTURE_REPEAT_DISABLED;
		int32_t sdf_oversize = 1;
		int32_t sdf_scale = 1;
		int shadow_atlas_size = 2048;
		bool shadow_atlas_16_bits = true;
		int shadow_atlas_quadrant_subdivision[4] = { 1, 1, 1, 1 };
		HashMap<RID, CanvasData, RidHasher> canvas_map;
	};

private:
	mutable RID_Owner<Viewport, true> viewport_owner;
	Vector<RID> active_viewports;
	int occlusion_rays_per_thread = 512;
	int32_t total_objects_drawn = 0;
	int32_t total_primitives_drawn = 0;
	int32_t total_draw_calls_used = 0;

public:
	RID viewport_allocate();
	void viewport_initialize(RID p_rid);
	const Viewport *get_viewport(RID p_viewport) const { return viewport_owner.get_or_null(p_viewport); }

	void viewport_set_size(RID p_viewport, int p_width, int p_height, int p_view_count);
	void viewport_set_active(RID p_viewport, bool p_active);
	void viewport_set_parent_viewport(RID p_viewport, RID p_parent_viewport);
	void viewport_attach_to_screen(RID p_viewport, const Rect2 &p_rect, int32_t p_screen);
	void viewport_set_update_mode(RID p_viewport, RenderingServerEnums::ViewportUpdateMode p_mode);
	RenderingServerEnums::ViewportUpdateMode viewport_get_update_mode(RID p_viewport) const;
	RID viewport_get_render_target(RID p_viewport) const;
	RID viewport_get_texture(RID p_viewport) const;
	void viewport_attach_camera(RID p_viewport, RID p_camera);
	void viewport_set_scenario(RID p_viewport, RID p_scenario);
	void viewport_attach_canvas(RID p_viewport, RID p_canvas);
	void viewport_remove_canvas(RID p_viewport, RID p_canvas);
	void viewport_set_canvas_transform(RID p_viewport, RID p_canvas, const Transform2D &p_offset);
	void viewport_set_use_hdr_2d(RID p_viewport, bool p_use_hdr_2d);
	bool viewport_is_using_hdr_2d(RID p_viewport) const;
	void viewport_set_occlusion_rays_per_thread(int p_rays_per_thread);
	int viewport_get_occlusion_rays_per_thread() const { return occlusion_rays_per_thread; }
	int viewport_get_render_info(RID p_viewport, RenderingServerEnums::ViewportRenderInfoType p_type,
			RenderingServerEnums::ViewportRenderInfo p_info);
	void viewport_set_measure_render_time(RID p_viewport, bool p_enable);
	float viewport_get_measured_render_time_cpu(RID p_viewport) const;
	float viewport_get_measured_render_time_gpu(RID p_viewport) const;
	RID viewport_find_attached_to_screen(int32_t p_screen) const;
	void viewport_set_clear_mode(RID p_viewport, int32_t p_clear_mode);
	void viewport_set_global_canvas_transform(RID p_viewport, const Transform2D &p_transform);
	void viewport_set_canvas_cull_mask(RID p_viewport, uint32_t p_canvas_cull_mask);
	void viewport_set_transparent_background(RID p_viewport, bool p_enabled);
	void viewport_set_snap_2d_transforms_to_pixel(RID p_viewport, bool p_enabled);
	void viewport_set_snap_2d_vertices_to_pixel(RID p_viewport, bool p_enabled);
	void viewport_set_use_taa(RID p_viewport, bool p_enabled);
	void viewport_set_use_debanding(RID p_viewport, bool p_enabled);
	void viewport_set_use_occlusion_culling(RID p_viewport, bool p_enabled);
	void viewport_set_msaa_2d(RID p_viewport, int32_t p_msaa);
	void viewport_set_msaa_3d(RID p_viewport, int32_t p_msaa);
	void viewport_set_screen_space_aa(RID p_viewport, int32_t p_mode);
	void viewport_set_debug_draw(RID p_viewport, int32_t p_mode);
	void viewport_set_mesh_lod_threshold(RID p_viewport, float p_pixels);
	void viewport_set_vrs_mode(RID p_viewport, int32_t p_mode);
	void viewport_set_vrs_texture(RID p_viewport, RID p_texture);
	void viewport_set_default_canvas_item_texture_filter(RID p_viewport,
			RenderingServerEnums::CanvasItemTextureFilter p_filter);
	void viewport_set_default_canvas_item_texture_repeat(RID p_viewport,
			RenderingServerEnums::CanvasItemTextureRepeat p_repeat);
	void viewport_set_sdf_oversize_and_scale(RID p_viewport, int32_t p_oversize, int32_t p_scale);
	void viewport_set_positional_shadow_atlas_size(RID p_viewport, int p_size, bool p_16_bits);
	void viewport_set_positional_shadow_atlas_quadrant_subdivision(RID p_viewport, int p_quadrant,
			int p_subdivision);

	void draw_all_viewports(bool p_swap_buffers);
	void window_set_vsync_mode(int32_t p_mode, int32_t p_window);
	void handle_timestamp(const String &p_name, uint64_t p_cpu_time, uint64_t p_gpu_time);
	bool free(RID p_rid);

	int32_t get_total_objects_drawn() const { return total_objects_drawn; }
	int32_t get_total_primitives_drawn() const { return total_primitives_drawn; }
	int32_t get_total_draw_calls_used() const { return total_draw_calls_used; }

	RendererViewport();
};
