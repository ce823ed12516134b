// RendererSceneRender: the back-end interface that draws 3D scenes for the scene culler.
#pragma once

#include "core/math/aabb.h"
#include "core/math/transform_3d.h"
#include "core/templates/rid.h"

#include <cstdint>

// The per-instance geometry object a scene renderer hands out to the scene culler.
class RenderGeometryInstance {
public:
	virtual void set_transform(const Transform3D &p_transform, const AABB &p_aabb, const AABB &p_transformed_aabb) = 0;
	virtual void set_layer_mask(uint32_t p_layer_mask) = 0;
	virtual Transform3D get_transform() = 0;
	virtual AABB get_aabb() = 0;
	virtual ~RenderGeometryInstance() = default;
};

class RendererSceneRender {
public:
	virtual RenderGeometryInstance *geometry_instance_create(RID p_base) = 0;
	virtual void geometry_instance_free(RenderGeometryInstance *p_geometry_instance) = 0;
	virtual uint32_t geometry_instance_get_pair_mask() = 0;
	virtual bool free(RID p_rid) = 0;
	virtual ~RendererSceneRender() = default;
};
