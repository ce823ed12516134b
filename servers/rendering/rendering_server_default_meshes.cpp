// RenderingServerDefault: forwarding the mesh and multimesh calls to the back end's mesh storage.
#include "servers/rendering/rendering_server_default.h"

#include "servers/rendering/rendering_method.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/storage/mesh_storage.h"

RID RenderingServerDefault::mesh_create_from_surfaces(const Vector<RenderingServerTypes::SurfaceData> &p_surfaces,
		int p_blend_shape_count) {
	RendererMeshStorage *storage = RenderingServerGlobals::mesh_storage;
	RenderingMethod *scene = RenderingServerGlobals::scene;
	const RID mesh = storage->mesh_allocate();
	const bool on_server_thread = _on_server_thread();
	if (_run_steps_directly()) {
		storage->mesh_initialize(mesh);
		storage->mesh_set_blend_shape_count(mesh, p_blend_shape_count);
		for (const RenderingServerTypes::SurfaceData &surface : p_surfaces) {
			storage->mesh_add_surface(mesh, surface);
		}
		scene->mesh_generate_pipelines(mesh, on_server_thread);
		return mesh;
	}
	command_queue.push(storage, &RendererMeshStorage::mesh_initialize, mesh);
	command_queue.push(storage, &RendererMeshStorage::mesh_set_blend_shape_count, mesh, p_blend_shape_count);
	for (const RenderingServerTypes::SurfaceData &surface : p_surfaces) {
		command_queue.push(storage, &RendererMeshStorage::mesh_add_surface, mesh, surface);
	}
	command_queue.push(scene, &RenderingMethod::mesh_generate_pipelines, mesh, true);
	return mesh;
}

RID RenderingServerDefault::mesh_create() {
	return _split_create(false, RenderingServerGlobals::mesh_storage, &RendererMeshStorage::mesh_allocate,
			&RendererMeshStorage::mesh_initialize);
}

void RenderingServerDefault::mesh_set_blend_shape_count(RID p_mesh, int p_blend_shape_count) {
	_queued(true, RenderingServerGlobals::mesh_storage, &RendererMeshStorage::mesh_set_blend_shape_count, p_mesh,
			p_blend_shape_count);
}

void RenderingServerDefault::mesh_add_surface(RID p_mesh, const RenderingServerTypes::SurfaceData &p_surface) {
	_queued(true, RenderingServerGlobals::mesh_storage, &RendererMeshStorage::mesh_add_surface, p_mesh, p_surface);
}

int RenderingServerDefault::mesh_get_blend_shape_count(RID p_mesh) const {
	return _queued_with_result<int>(
			RenderingServerGlobals::mesh_storage, &RendererMeshStorage::mesh_get_blend_shape_count, p_mesh);
}

RenderingServerTypes::SurfaceData RenderingServerDefault::mesh_get_surface(RID p_mesh, int p_surface) const {
	return _queued_with_result<RenderingServerTypes::SurfaceData>(
			RenderingServerGlobals::mesh_storage, &RendererMeshStorage::mesh_get_surface, p_mesh, p_surface);
}

int RenderingServerDefault::mesh_get_surface_count(RID p_mesh) const {
	return _queued_with_result<int>(
			RenderingServerGlobals::mesh_storage, &RendererMeshStorage::mesh_get_surface_count, p_mesh);
}

void RenderingServerDefault::mesh_surface_remove(RID p_mesh, int p_surface) {
	_queued(true, RenderingServerGlobals::mesh_storage, &RendererMeshStorage::mesh_surface_remove, p_mesh, p_surface);
}

void RenderingServerDefault::mesh_clear(RID p_mesh) {
	_queued(true, RenderingServerGlobals::mesh_storage, &RendererMeshStorage::mesh_clear, p_mesh);
}

RID RenderingServerDefault::multimesh_create() {
	return _split_create(false, RenderingServerGlobals::mesh_storage, &RendererMeshStorage::multimesh_allocate,
			&RendererMeshStorage::multimesh_initialize);
}

void RenderingServerDefault::multimesh_allocate_data(RID p_multimesh, int p_instances,
		RenderingServerEnums::MultimeshTransformFormat p_transform_format, bool p_use_colors, bool p_use_custom_data,
		bool p_use_indirect) {
	_queued(true, RenderingServerGlobals::mesh_storage, &RendererMeshStorage::multimesh_allocate_data, p_multimesh,
			p_instances, p_transform_format, p_use_colors, p_use_custom_data, p_use_indirect);
}

int RenderingServerDefault::multimesh_get_instance_count(RID p_multimesh) const {
	return _queued_with_result<int>(
			RenderingServerGlobals::mesh_storage, &RendererMeshStorage::multimesh_get_instance_count, p_multimesh);
}

void RenderingServerDefault::multimesh_set_buffer(RID p_multimesh, const Vector<float> &p_buffer) {
	_queued(true, RenderingServerGlobals::mesh_storage, &RendererMeshStorage::multimesh_set_buffer, p_multimesh,
			p_buffer);
}

void RenderingServerDefault::multimesh_instance_set_transform(RID p_multimesh, int p_index,
		const Transform3D &p_transform) {
	_queued(true, RenderingServerGlobals::mesh_storage, &RendererMeshStorage::multimesh_instance_set_transform,
			p_multimesh, p_index, p_transform);
}

Transform3D RenderingServerDefault::multimesh_instance_get_transform(RID p_multimesh, int p_index) const {
	return _queued_with_result<Transform3D>(RenderingServerGlobals::mesh_storage,
			&RendererMeshStorage::multimesh_instance_get_transform, p_multimesh, p_index);
}

RID RenderingServerDefault::skeleton_create() {
	return _split_create(false, RenderingServerGlobals::mesh_storage, &RendererMeshStorage::skeleton_allocate,
			&RendererMeshStorage::skeleton_initialize);
}

Vector<float> RenderingServerDefault::multimesh_get_buffer(RID p_multimesh) const {
	return _queued_with_result<Vector<float>>(
			RenderingServerGlobals::mesh_storage, &RendererMeshStorage::multimesh_get_buffer, p_multimesh);
}
