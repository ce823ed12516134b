// RendererLightStorage: the back-end interface that keeps lights, probes, lightmaps and shadow atlases.
#pragma once

#include "core/math/aabb.h"
#include "core/templates/rid.h"

class RendererLightStorage {
public:
	virtual RID omni_light_allocate() = 0;
	virtual void omni_light_initialize(RID p_rid) = 0;

	virtual RID lightmap_allocate() = 0;
	virtual void lightmap_initialize(RID p_rid) = 0;
	virtual void lightmap_free(RID p_rid) = 0;
	virtual void lightmap_set_textures(RID p_lightmap, RID p_light, bool p_uses_spherical_harmonics) = 0;
	virtual AABB lightmap_get_aabb(RID p_lightmap) const = 0;

	virtual RID lightmap_instance_create(RID p_lightmap) = 0;
	virtual void lightmap_instance_free(RID p_lightmap) = 0;

	virtual ~RendererLightStorage() = default;
};
