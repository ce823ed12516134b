// RendererDummy::LightStorage: lightmap and lightmap instance records.
#include "servers/rendering/dummy/storage/light_storage.h"

#include "core/os/error_macros.h"

namespace RendererDummy {

LightStorage *LightStorage::singleton = nullptr;

LightStorage::LightStorage() {
	singleton = this;
	lightmap_owner.set_description("Lightmap");
	lightmap_instance_owner.set_description("LightmapInstance");
}

LightStorage::~LightStorage() {
	singleton = nullptr;
}

// Textures first: real back ends release them there before the record goes.
void LightStorage::lightmap_free(RID p_rid) {
	lightmap_set_textures(p_rid, RID(), false);
	lightmap_owner.free(p_rid);
}

RID LightStorage::lightmap_instance_create(RID p_lightmap) {
	LightmapInstance instance;
	instance.lightmap = p_lightmap;
	return lightmap_instance_owner.make_rid(instance);
}

RID LightStorage::lightmap_instance_get_lightmap(RID p_rid) const {
	const LightmapInstance *instance = lightmap_instance_owner.get_or_null(p_rid);
	ERR_FAIL_NULL_V(instance, RID());
	return instance->lightmap;
}

bool LightStorage::free(RID p_rid) {
	if (lightmap_owner.owns(p_rid)) {
		lightmap_free(p_rid);
		return true;
	}
	if (lightmap_instance_owner.owns(p_rid)) {
		lightmap_instance_free(p_rid);
		return true;
	}
	return false;
}

} // namespace RendererDummy
