// RendererGI: the back-end interface that keeps voxel global-illumination probes.
#pragma once

#include "core/math/aabb.h"
#include "core/math/transform_3d.h"
#include "core/templates/rid.h"

class RendererGI {
public:
	virtual ~RendererGI() = default;
	virtual RID voxel_gi_allocate() = 0;
	virtual void voxel_gi_free(RID p_rid) = 0;
	virtual void voxel_gi_initialize(RID p_rid) = 0;
	virtual AABB voxel_gi_get_bounds(RID p_voxel_gi) const = 0;
	virtual Transform3D voxel_gi_get_to_cell_xform(RID p_voxel_gi) const = 0;
	virtual float voxel_gi_get_baked_exposure_normalization(RID p_voxel_gi) const = 0;
	virtual void sdfgi_reset() = 0;
};
