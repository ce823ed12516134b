// RendererCanvasRender: the back-end interface that draws the canvas culler's item lists.
#pragma once

#include "core/math/color.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/vector2.h"
#include "core/templates/rid.h"
#include "core/templates/vector.h"
#include "servers/rendering/rendering_server_enums.h"

#include <cstdint>

class RendererCanvasRender {
	static RendererCanvasRender *singleton;

public:
	// Records of the canvas culler, passed through as list heads.
	struct Item;
	struct Light;
	struct LightOccluderInstance;
	struct RenderCounters;
	using PolygonID = uint64_t;

	static RendererCanvasRender *get_singleton() { return singleton; }

	virtual PolygonID request_polygon(const Vector<int> &p_indices, const Vector<Vector2> &p_points,
			const Vector<Color> &p_colors, const Vector<Vector2> &p_uvs, const Vector<int> &p_bones,
			const Vector<float> &p_weights, int p_count) = 0;
	virtual void free_polygon(PolygonID p_polygon) = 0;
	virtual void canvas_render_items(RID p_to_render_target, Item *p_item_list, const Color &p_modulate,
			Light *p_light_list, Light *p_directional_list, const Transform2D &p_canvas_transform,
			RenderingServerEnums::CanvasItemTextureFilter p_default_filter,
			RenderingServerEnums::CanvasItemTextureRepeat p_default_repeat, bool p_snap_2d_vertices_to_pixel,
			bool &r_sdf_used, RenderCounters *r_render_info) = 0;
	virtual RID light_create() = 0;
	virtual void light_set_texture(RID p_rid, RID p_texture) = 0;
	virtual void light_set_use_shadow(RID p_rid, bool p_enable) = 0;
	virtual void light_update_shadow(RID p_rid, int p_shadow_index, const Transform2D &p_light_xform, int p_light_mask,
			float p_near, float p_far, LightOccluderInstance *p_occluders, const Rect2 &p_light_rect) = 0;
	virtual void light_update_directional_shadow(RID p_rid, int p_shadow_index, const Transform2D &p_light_xform,
			int p_light_mask, float p_cull_distance, const Rect2 &p_clip_rect, LightOccluderInstance *p_occluders) = 0;
	virtual void render_sdf(RID p_render_target, LightOccluderInstance *p_occluders) = 0;
	virtual RID occluder_polygon_create() = 0;
	virtual void occluder_polygon_set_shape(RID p_occluder, const Vector<Vector2> &p_points, bool p_closed) = 0;
	virtual void occluder_polygon_set_cull_mode(RID p_occluder, int32_t p_mode) = 0;
	virtual void set_shadow_texture_size(int p_size) = 0;
	virtual bool free(RID p_rid) = 0;
	virtual void update() = 0;
	virtual void set_debug_redraw(bool p_enabled, double p_time, const Color &p_color) = 0;
	virtual uint32_t get_pipeline_compilations(RenderingServerEnums::PipelineSource p_source) = 0;

	RendererCanvasRender();
	virtual ~RendererCanvasRender();
};
