// RendererMeshStorage: the back-end interface that keeps meshes and multimeshes.
#pragma once

#include "core/math/color.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/templates/rid.h"
#include "core/templates/vector.h"
#include "servers/rendering/rendering_server_enums.h"
#include "servers/rendering/rendering_server_types.h"

class RendererMeshStorage {
public:
	// Meshes.
	virtual RID mesh_allocate() = 0;
	virtual void mesh_initialize(RID p_rid) = 0;
	virtual void mesh_free(RID p_rid) = 0;
	virtual void mesh_set_blend_shape_count(RID p_mesh, int p_blend_shape_count) = 0;
	virtual void mesh_add_surface(RID p_mesh, const RenderingServerTypes::SurfaceData &p_surface) = 0;
	virtual int mesh_get_blend_shape_count(RID p_mesh) const = 0;
	virtual void mesh_set_blend_shape_mode(RID p_mesh, RenderingServerEnums::BlendShapeMode p_mode) = 0;
	virtual RenderingServerEnums::BlendShapeMode mesh_get_blend_shape_mode(RID p_mesh) const = 0;
	virtual RenderingServerTypes::SurfaceData mesh_get_surface(RID p_mesh, int p_surface) const = 0;
	virtual int mesh_get_surface_count(RID p_mesh) const = 0;
	virtual AABB mesh_get_aabb(RID p_mesh, RID p_skeleton) = 0;
	virtual void mesh_surface_remove(RID p_mesh, int p_surface) = 0;
	virtual void mesh_clear(RID p_mesh) = 0;
	virtual bool owns_mesh(RID p_rid) const = 0;

	// Skeletons.
	virtual RID skeleton_allocate() = 0;
	virtual void skeleton_initialize(RID p_rid) = 0;

	// Multimeshes: the public forms forward to the back end's own.
	RID multimesh_allocate() { return _multimesh_allocate(); }
	void multimesh_initialize(RID p_rid) { _multimesh_initialize(p_rid); }
	void multimesh_free(RID p_rid) { _multimesh_free(p_rid); }
	void multimesh_allocate_data(RID p_multimesh, int p_instances,
			RenderingServerEnums::MultimeshTransformFormat p_transform_format, bool p_use_colors,
			bool p_use_custom_data, bool p_extra) {
		_multimesh_allocate_data(p_multimesh, p_instances, p_transform_format, p_use_colors, p_use_custom_data,
				p_extra);
	}
	int multimesh_get_instance_count(RID p_multimesh) const { return _multimesh_get_instance_count(p_multimesh); }
	Transform3D multimesh_instance_get_transform(RID p_multimesh, int p_index) const {
		return _multimesh_instance_get_transform(p_multimesh, p_index);
	}
	Color multimesh_instance_get_color(RID p_multimesh, int p_index) const {
		return _multimesh_instance_get_color(p_multimesh, p_index);
	}
	void multimesh_instance_set_transform(RID p_multimesh, int p_index, const Transform3D &p_transform) {
		_multimesh_instance_set_transform(p_multimesh, p_index, p_transform);
	}
	void multimesh_instance_set_color(RID p_multimesh, int p_index, const Color &p_color) {
		_multimesh_instance_set_color(p_multimesh, p_index, p_color);
	}
	void multimesh_set_buffer(RID p_multimesh, const Vector<float> &p_buffer) {
		_multimesh_set_buffer(p_multimesh, p_buffer);
	}
	Vector<float> multimesh_get_buffer(RID p_multimesh) const { return _multimesh_get_buffer(p_multimesh); }
	AABB multimesh_get_aabb(RID p_multimesh) const { return _multimesh_get_aabb(p_multimesh); }

	virtual RID _multimesh_allocate() = 0;
	virtual void _multimesh_initialize(RID p_rid) = 0;
	virtual void _multimesh_free(RID p_rid) = 0;
	virtual void _multimesh_allocate_data(RID p_multimesh, int p_instances,
			RenderingServerEnums::MultimeshTransformFormat p_transform_format, bool p_use_colors,
			bool p_use_custom_data, bool p_extra) = 0;
	virtual int _multimesh_get_instance_count(RID p_multimesh) const = 0;
	virtual void _multimesh_instance_set_transform(RID p_multimesh, int p_index, const Transform3D &p_transform) = 0;
	virtual void _multimesh_instance_set_color(RID p_multimesh, int p_index, const Color &p_color) = 0;
	virtual Transform3D _multimesh_instance_get_transform(RID p_multimesh, int p_index) const = 0;
	virtual Color _multimesh_instance_get_color(RID p_multimesh, int p_index) const = 0;
	virtual void _multimesh_set_buffer(RID p_multimesh, const Vector<float> &p_buffer) = 0;
	virtual Vector<float> _multimesh_get_buffer(RID p_multimesh) const = 0;
	virtual AABB _multimesh_get_aabb(RID p_multimesh) const = 0;
	virtual bool owns_multimesh(RID p_rid) const = 0;

	virtual ~RendererMeshStorage() = default;
};
