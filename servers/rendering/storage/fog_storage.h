// RendererFog: the back-end interface that keeps fog volumes.
#pragma once

#include "core/math/aabb.h"
#include "core/templates/rid.h"

class RendererFog {
public:
	enum FogVolumeShape : int32_t {
		FOG_VOLUME_SHAPE_ELLIPSOID,
		FOG_VOLUME_SHAPE_CONE,
		FOG_VOLUME_SHAPE_CYLINDER,
		FOG_VOLUME_SHAPE_BOX,
		FOG_VOLUME_SHAPE_WORLD,
	};

	virtual ~RendererFog() = default;
	virtual RID fog_volume_allocate() = 0;
	virtual void fog_volume_initialize(RID p_rid) = 0;
	virtual void fog_volume_free(RID p_rid) = 0;
	virtual AABB fog_volume_get_aabb(RID p_fog_volume) const = 0;
	virtual FogVolumeShape fog_volume_get_shape(RID p_fog_volume) const = 0;
};
