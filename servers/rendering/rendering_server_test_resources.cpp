// RenderingServer: meshes built on the server's own calls: the test cube and convex meshes from faces or planes.
#include "servers/rendering/rendering_server.h"

#include "core/io/image.h"
#include "core/math/plane.h"
#include "core/os/error_macros.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"

RID RenderingServer::build_test_cube() {
	PackedVector3Array vertices;
	PackedVector3Array normals;
	PackedFloat32Array tangents;
	PackedVector3Array uvs;
	static const Vector2 corner_uvs[4] = { Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0) };
	static const int corner_order[6] = { 0, 1, 2, 2, 3, 0 };
	for (int face = 0; face < 6; face++) {
		const int axis = face % 3;
		const real_t sign = face < 3 ? 1 : -1;
		Vector3 normal;
		normal[axis] = sign;
		Vector3 corners[4];
		for (int j = 0; j < 4; j++) {
			const real_t s = real_t(1 - 2 * ((j >> 1) & 1));
			const real_t t = real_t(1 - 2 * (j & 1));
			const real_t v[3] = { 1, s, s * t };
			Vector3 corner;
			for (int k = 0; k < 3; k++) {
				corner[(axis + k) % 3] = v[k];
			}
			// The opposite faces take the mirrored corners in reverse order.
			corners[face < 3 ? j : 3 - j] = face < 3 ? corner : -corner;
		}
		for (int index : corner_order) {
			vertices.push_back(corners[index]);
			normals.push_back(normal);
			tangents.push_back(normal.y);
			tangents.push_back(normal.z);
			tangents.push_back(normal.x);
			tangents.push_back(1.0f);
			uvs.push_back(Vector3(corner_uvs[index].x, corner_uvs[index].y, 0));
		}
	}
	PackedInt32Array indices;
	for (int i = 0; i < vertices.size(); i++) {
		indices.push_back(i);
	}
	Array arrays;
	arrays.resize(RenderingServerEnums::ARRAY_MAX);
	arrays[RenderingServerEnums::ARRAY_VERTEX] = vertices;
	arrays[RenderingServerEnums::ARRAY_NORMAL] = normals;
	arrays[RenderingServerEnums::ARRAY_TANGENT] = tangents;
	arrays[RenderingServerEnums::ARRAY_TEX_UV] = uvs;
	arrays[RenderingServerEnums::ARRAY_INDEX] = indices;
	const RID mesh = mesh_create();
	mesh_add_surface_from_arrays(mesh, RenderingServerEnums::PRIMITIVE_TRIANGLES, arrays, Array(), Dictionary(), 0);
	return mesh;
}

// Fans each face into triangles; a face naming a vertex that does not exist is skipped.
void RenderingServer::mesh_add_surface_from_mesh_data(RID p_mesh, const Geometry3D::MeshData &p_mesh_data) {
	PackedVector3Array vertices;
	PackedVector3Array normals;
	const int64_t vertex_count = p_mesh_data.vertices.size();
	for (const Geometry3D::MeshData::Face &face : p_mesh_data.faces) {
		bool in_range = true;
		for (const int32_t index : face.indices) {
			if (index < 0 || index >= vertex_count) {
				ERR_INDEX_REPORT(index, vertex_count);
				in_range = false;
				break;
			}
		}
		if (!in_range) {
			continue;
		}
		for (uint32_t j = 2; j < face.indices.size(); j++) {
			vertices.push_back(p_mesh_data.vertices[face.indices[0]]);
			vertices.push_back(p_mesh_data.vertices[face.indices[j - 1]]);
			vertices.push_back(p_mesh_data.vertices[face.indices[j]]);
			for (int k = 0; k < 3; k++) {
				normals.push_back(face.plane.normal);
			}
		}
	}
	Array arrays;
	arrays.resize(RenderingServerEnums::ARRAY_MAX);
	arrays[RenderingServerEnums::ARRAY_VERTEX] = vertices;
	arrays[RenderingServerEnums::ARRAY_NORMAL] = normals;
	mesh_add_surface_from_arrays(p_mesh, RenderingServerEnums::PRIMITIVE_TRIANGLES, arrays, Array(), Dictionary(), 0);
}

void RenderingServer::mesh_add_surface_from_planes(RID p_mesh, const Vector<Plane> &p_planes) {
	mesh_add_surface_from_mesh_data(p_mesh, Geometry3D::build_convex_mesh(p_planes));
}

void RenderingServer::set_boot_image(const Ref<Image> &p_image, const Color &p_color, bool p_scale,
		bool p_use_filter) {
	set_boot_image_with_stretch(p_image, p_color,
			p_scale ? RenderingServerEnums::SPLASH_STRETCH_MODE_KEEP : RenderingServerEnums::SPLASH_STRETCH_MODE_DISABLED,
			p_use_filter);
}
