// The dummy particles, fog and GI storages: they keep nothing and answer fixed values.
#pragma once

#include "servers/rendering/storage/fog_storage.h"
#include "servers/rendering/storage/gi_storage.h"
#include "servers/rendering/storage/particles_storage.h"

namespace RendererDummy {

class ParticlesStorage : public RendererParticlesStorage {
public:
	RID particles_allocate() override { return RID(); }
	void particles_initialize(RID) override {}
	void particles_free(RID) override {}
	void update_particles() override {}
};

class Fog : public RendererFog {
public:
	RID fog_volume_allocate() override { return RID(); }
	void fog_volume_initialize(RID) override {}
	void fog_volume_free(RID) override {}
	AABB fog_volume_get_aabb(RID) const override { return AABB(); }
	FogVolumeShape fog_volume_get_shape(RID) const override { return FOG_VOLUME_SHAPE_BOX; }
};

class GI : public RendererGI {
public:
	RID voxel_gi_allocate() override { return RID(); }
	void voxel_gi_free(RID) override {}
	void voxel_gi_initialize(RID) override {}
	AABB voxel_gi_get_bounds(RID) const override { return AABB(); }
	Transform3D voxel_gi_get_to_cell_xform(RID) const override { return Transform3D(); }
	float voxel_gi_get_baked_exposure_normalization(RID) const override { return 1.0f; }
	void sdfgi_reset() override {}
};

} // namespace RendererDummy
