// RendererDummy::MeshStorage: keeps mesh surfaces and multimesh buffers so they can be read back.
#pragma once

#include "core/templates/rid_owner.h"
#include "servers/rendering/storage/mesh_storage.h"

namespace RendererDummy {

class MeshStorage : public RendererMeshStorage {
	static MeshStorage *singleton;

	struct DummyMesh {
		Vector<RenderingServerTypes::SurfaceData> surfaces;
		int blend_shape_count = 0;
		RenderingServerEnums::BlendShapeMode blend_shape_mode = RenderingServerEnums::BLEND_SHAPE_MODE_NORMALIZED;
	};
	struct DummyMultiMesh {
		Vector<float> buffer;
	};

	mutable RID_Owner<DummyMesh, true> mesh_owner;
	mutable RID_Owner<DummyMultiMesh, true> multimesh_owner;

public:
	static MeshStorage *get_singleton() { return singleton; }

	RID mesh_allocate() override { return mesh_owner.allocate_rid(); }
	void mesh_initialize(RID p_rid) override { mesh_owner.initialize_rid(p_rid); }
	void mesh_free(RID p_rid) override;
	void mesh_set_blend_shape_count(RID p_mesh, int p_blend_shape_count) override;
	void mesh_add_surface(RID p_mesh, const RenderingServerTypes::SurfaceData &p_surface) override;
	int mesh_get_blend_shape_count(RID p_mesh) const override;
	void mesh_set_blend_shape_mode(RID p_mesh, RenderingServerEnums::BlendShapeMode p_mode) override;
	RenderingServerEnums::BlendShapeMode mesh_get_blend_shape_mode(RID p_mesh) const override;
	RenderingServerTypes::SurfaceData mesh_get_surface(RID p_mesh, int p_surface) const override;
	int mesh_get_surface_count(RID p_mesh) const override;
	AABB mesh_get_aabb(RID, RID) override { return AABB(); }
	void mesh_surface_remove(RID p_mesh, int p_surface) override;
	void mesh_clear(RID p_mesh) override;
	bool owns_mesh(RID p_rid) const override { return mesh_owner.owns(p_rid); }

	RID skeleton_allocate() override { return RID(); }
	void skeleton_initialize(RID) override {}

	RID _multimesh_allocate() override { return multimesh_owner.allocate_rid(); }
	void _multimesh_initialize(RID p_rid) override { multimesh_owner.initialize_rid(p_rid); }
	void _multimesh_free(RID p_rid) override;
	void _multimesh_allocate_data(RID, int, RenderingServerEnums::MultimeshTransformFormat, bool, bool,
			bool) override {}
	int _multimesh_get_instance_count(RID) const override { return 0; }
	void _multimesh_instance_set_transform(RID, int, const Transform3D &) override {}
	void _multimesh_instance_set_color(RID, int, const Color &) override {}
	Transform3D _multimesh_instance_get_transform(RID, int) const override { return Transform3D(); }
	Color _multimesh_instance_get_color(RID, int) const override { return Color(0, 0, 0, 1); }
	void _multimesh_set_buffer(RID p_multimesh, const Vector<float> &p_buffer) override;
	Vector<float> _multimesh_get_buffer(RID p_multimesh) const override;
	AABB _multimesh_get_aabb(RID) const override { return AABB(); }
	bool owns_multimesh(RID p_rid) const override { return multimesh_owner.owns(p_rid); }

	MeshStorage();
	~MeshStorage() override;
};

} // namespace RendererDummy
