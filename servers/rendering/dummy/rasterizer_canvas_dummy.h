// RasterizerCanvasDummy: the canvas renderer that accepts everything and draws nothing.
#pragma once

#include "servers/rendering/renderer_canvas_render.h"

class RasterizerCanvasDummy : public RendererCanvasRender {
public:
	PolygonID request_polygon(const Vector<int> &, const Vector<Vector2> &, const Vector<Color> &,
			const Vector<Vector2> &, const Vector<int> &, const Vector<float> &, int) override {
		return 0;
	}
	void free_polygon(PolygonID) override {}
	void canvas_render_items(RID, Item *, const Color &, Light *, Light *, const Transform2D &,
			RenderingServerEnums::CanvasItemTextureFilter, RenderingServerEnums::CanvasItemTextureRepeat, bool, bool &,
			RenderCounters *) override {}
	RID light_create() override { return RID(); }
	void light_set_texture(RID, RID) override {}
	void light_set_use_shadow(RID, bool) override {}
	void light_update_shadow(RID, int, const Transform2D &, int, float, float, LightOccluderInstance *,
			const Rect2 &) override {}
	void light_update_directional_shadow(RID, int, const Transform2D &, int, float, const Rect2 &,
			LightOccluderInstance *) override {}
	void render_sdf(RID, LightOccluderInstance *) override {}
	RID occluder_polygon_create() override { return RID(); }
	void occluder_polygon_set_shape(RID, const Vector<Vector2> &, bool) override {}
	void occluder_polygon_set_cull_mode(RID, int32_t) override {}
	void set_shadow_texture_size(int) override {}
	bool free(RID) override { return true; }
	void update() override {}
	void set_debug_redraw(bool, double, const Color &) override {}
	uint32_t get_pipeline_compilations(RenderingServerEnums::PipelineSource) override { return 0; }
};
