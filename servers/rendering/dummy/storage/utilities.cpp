// RendererDummy::Utilities: the generic free over the dummy storages and the feature answers.
#include "servers/rendering/dummy/storage/utilities.h"

#include "servers/rendering/dummy/storage/light_storage.h"
#include "servers/rendering/dummy/storage/material_storage.h"
#include "servers/rendering/dummy/storage/mesh_storage.h"
#include "servers/rendering/dummy/storage/texture_storage.h"

namespace RendererDummy {

Utilities *Utilities::singleton = nullptr;

Utilities::Utilities() {
	capturing_timestamps = false;
	singleton = this;
}

Utilities::~Utilities() {
	singleton = nullptr;
}

RenderingServerEnums::InstanceType Utilities::get_base_type(RID p_rid) const {
	const MeshStorage *mesh_storage = MeshStorage::get_singleton();
	if (mesh_storage && mesh_storage->owns_mesh(p_rid)) {
		return RenderingServerEnums::INSTANCE_MESH;
	}
	if (mesh_storage && mesh_storage->owns_multimesh(p_rid)) {
		return RenderingServerEnums::INSTANCE_MULTIMESH;
	}
	const LightStorage *light_storage = LightStorage::get_singleton();
	if (light_storage && light_storage->owns_lightmap(p_rid)) {
		return RenderingServerEnums::INSTANCE_LIGHTMAP;
	}
	return RenderingServerEnums::INSTANCE_NONE;
}

bool Utilities::free(RID p_rid) {
	LightStorage *light_storage = LightStorage::get_singleton();
	if (light_storage && light_storage->free(p_rid)) {
		return true;
	}
	TextureStorage *texture_storage = TextureStorage::get_singleton();
	if (texture_storage && texture_storage->owns_texture(p_rid)) {
		texture_storage->texture_free(p_rid);
		return true;
	}
	MeshStorage *mesh_storage = MeshStorage::get_singleton();
	if (mesh_storage && mesh_storage->owns_mesh(p_rid)) {
		mesh_storage->mesh_free(p_rid);
		return true;
	}
	if (mesh_storage && mesh_storage->owns_multimesh(p_rid)) {
		mesh_storage->multimesh_free(p_rid);
		return true;
	}
	MaterialStorage *material_storage = MaterialStorage::get_singleton();
	if (material_storage && material_storage->owns_shader(p_rid)) {
		material_storage->shader_free(p_rid);
		return true;
	}
	if (material_storage && material_storage->owns_material(p_rid)) {
		material_storage->material_free(p_rid);
		return true;
	}
	return false;
}

// The compressed formats the dummy claims, so imports pick them as on a real device.
bool Utilities::has_os_feature(const String &p_feature) const {
	return p_feature == "rgtc" || p_feature == "bptc" || p_feature == "s3tc" || p_feature == "etc2";
}

} // namespace RendererDummy
