// RendererDummy::LightStorage: lightmaps and their instances as live RIDs; lights are never made.
#pragma once

#include "core/templates/rid_owner.h"
#include "servers/rendering/storage/light_storage.h"

namespace RendererDummy {

class LightStorage : public RendererLightStorage {
	static LightStorage *singleton;

	struct Lightmap {};
	struct LightmapInstance {
		RID lightmap;
	};

	mutable RID_Owner<Lightmap, true> lightmap_owner;
	RID_Owner<LightmapInstance> lightmap_instance_owner;

public:
	static LightStorage *get_singleton() { return singleton; }

	RID omni_light_allocate() override { return RID(); }
	void omni_light_initialize(RID) override {}

	RID lightmap_allocate() override { return lightmap_owner.allocate_rid(); }
	void lightmap_initialize(RID p_rid) override { lightmap_owner.initialize_rid(p_rid); }
	void lightmap_free(RID p_rid) override;
	void lightmap_set_textures(RID, RID, bool) override {}
	AABB lightmap_get_aabb(RID) const override { return AABB(); }
	bool owns_lightmap(RID p_rid) const { return lightmap_owner.owns(p_rid); }

	RID lightmap_instance_create(RID p_lightmap) override;
	void lightmap_instance_free(RID p_rid) override { lightmap_instance_owner.free(p_rid); }
	RID lightmap_instance_get_lightmap(RID p_rid) const;

	// For the generic free: true when the RID was a lightmap or lightmap instance of this storage.
	bool free(RID p_rid);

	LightStorage();
	~LightStorage() override;
};

} // namespace RendererDummy
