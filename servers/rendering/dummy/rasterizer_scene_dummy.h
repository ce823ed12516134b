// RasterizerSceneDummy: the scene renderer that hands out inert geometry instances and draws nothing.
#pragma once

#include "core/templates/paged_allocator.h"
#include "servers/rendering/renderer_scene_render.h"

class RasterizerSceneDummy : public RendererSceneRender {
public:
	class GeometryInstanceDummy : public RenderGeometryInstance {
	public:
		void set_transform(const Transform3D &, const AABB &, const AABB &) override {}
		void set_layer_mask(uint32_t) override {}
		Transform3D get_transform() override { return Transform3D(); }
		AABB get_aabb() override { return AABB(); }
	};

private:
	PagedAllocator<GeometryInstanceDummy> geometry_instance_alloc{ 4096 };

public:
	RenderGeometryInstance *geometry_instance_create(RID p_base) override;
	void geometry_instance_free(RenderGeometryInstance *p_geometry_instance) override;
	uint32_t geometry_instance_get_pair_mask() override { return 0; }
	bool free(RID p_rid) override;
};
