// RendererDummy::MeshStorage: mesh surfaces and multimesh buffers kept for read-back.
#include "servers/rendering/dummy/storage/mesh_storage.h"

#include "core/os/error_macros.h"

namespace RendererDummy {

MeshStorage *MeshStorage::singleton = nullptr;

MeshStorage::MeshStorage() {
	singleton = this;
	mesh_owner.set_description("DummyMesh");
	multimesh_owner.set_description("DummyMultiMesh");
}

MeshStorage::~MeshStorage() {
	singleton = nullptr;
}

void MeshStorage::mesh_free(RID p_rid) {
	DummyMesh *mesh = mesh_owner.get_or_null(p_rid);
	ERR_FAIL_NULL(mesh);
	mesh_owner.free(p_rid);
}

void MeshStorage::mesh_set_blend_shape_count(RID p_mesh, int p_blend_shape_count) {
	DummyMesh *m = mesh_owner.get_or_null(p_mesh);
	ERR_FAIL_NULL(m);
	m->blend_shape_count = p_blend_shape_count;
}

void MeshStorage::mesh_add_surface(RID p_mesh, const RenderingServerTypes::SurfaceData &p_surface) {
	DummyMesh *m = mesh_owner.get_or_null(p_mesh);
	ERR_FAIL_NULL(m);
	m->surfaces.push_back(p_surface);
}

int MeshStorage::mesh_get_blend_shape_count(RID p_mesh) const {
	const DummyMesh *m = mesh_owner.get_or_null(p_mesh);
	ERR_FAIL_NULL_V(m, 0);
	return m->blend_shape_count;
}

void MeshStorage::mesh_set_blend_shape_mode(RID p_mesh, RenderingServerEnums::BlendShapeMode p_mode) {
	DummyMesh *m = mesh_owner.get_or_null(p_mesh);
	ERR_FAIL_NULL(m);
	m->blend_shape_mode = p_mode;
}

RenderingServerEnums::BlendShapeMode MeshStorage::mesh_get_blend_shape_mode(RID p_mesh) const {
	const DummyMesh *m = mesh_owner.get_or_null(p_mesh);
	ERR_FAIL_NULL_V(m, RenderingServerEnums::BLEND_SHAPE_MODE_NORMALIZED);
	return m->blend_shape_mode;
}

RenderingServerTypes::SurfaceData MeshStorage::mesh_get_surface(RID p_mesh, int p_surface) const {
	const DummyMesh *m = mesh_owner.get_or_null(p_mesh);
	ERR_FAIL_NULL_V(m, RenderingServerTypes::SurfaceData());
	ERR_FAIL_INDEX_V(p_surface, m->surfaces.size(), RenderingServerTypes::SurfaceData());
	return m->surfaces[p_surface];
}

int MeshStorage::mesh_get_surface_count(RID p_mesh) const {
	const DummyMesh *m = mesh_owner.get_or_null(p_mesh);
	ERR_FAIL_NULL_V(m, 0);
	return int(m->surfaces.size());
}

void MeshStorage::mesh_surface_remove(RID p_mesh, int p_surface) {
	DummyMesh *m = mesh_owner.get_or_null(p_mesh);
	ERR_FAIL_NULL(m);
	m->surfaces.remove_at(p_surface);
}

void MeshStorage::mesh_clear(RID p_mesh) {
	DummyMesh *m = mesh_owner.get_or_null(p_mesh);
	ERR_FAIL_NULL(m);
	m->surfaces.clear();
}

void MeshStorage::_multimesh_free(RID p_rid) {
	DummyMultiMesh *multimesh = multimesh_owner.get_or_null(p_rid);
	ERR_FAIL_NULL(multimesh);
	multimesh_owner.free(p_rid);
}

void MeshStorage::_multimesh_set_buffer(RID p_multimesh, const Vector<float> &p_buffer) {
	DummyMultiMesh *multimesh = multimesh_owner.get_or_null(p_multimesh);
	ERR_FAIL_NULL(multimesh);
	multimesh->buffer = p_buffer;
}

Vector<float> MeshStorage::_multimesh_get_buffer(RID p_multimesh) const {
	const DummyMultiMesh *multimesh = multimesh_owner.get_or_null(p_multimesh);
	ERR_FAIL_NULL_V(multimesh, Vector<float>());
	return multimesh->buffer;
}

} // namespace RendererDummy
