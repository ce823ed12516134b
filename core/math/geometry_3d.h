// Geometry3D: stateless 3D routines on segments, plane sets and the convex volumes they bound.
#pragma once

#include "core/math/plane.h"
#include "core/math/vector3.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"

#include <cstdint>

class Geometry3D {
public:
	// The polyhedron cut out by a set of planes: faces, shared edges and distinct vertices.
	struct ConvexMeshData {
		struct Face {
			Plane plane;
			// Into vertices, in the order of the face's polygon.
			LocalVector<int32_t> indices;
		};
		// Edge k of a face runs from indices[k] to indices[k + 1], wrapping.
		struct Edge {
			int32_t from_vertex = 0;
			int32_t to_vertex = 0;
			// Position of the edge in the face that created it.
			int32_t first_slot = 0;
			// Position of the same edge in a later face, or -1.
			int32_t second_slot = -1;
		};

		LocalVector<Face> faces;
		LocalVector<Edge> edges;
		// At least 0.001 apart from one another.
		LocalVector<Vector3> vertices;
	};
	using MeshData = ConvexMeshData;

	static void get_closest_points_between_segments(const Vector3 &p_p0, const Vector3 &p_p1, const Vector3 &p_q0,
			const Vector3 &p_q1, Vector3 &r_ps, Vector3 &r_qs);

	// Each plane becomes a large square clipped by every other plane; planes that bound nothing keep
	// parts of their squares.
	static ConvexMeshData build_convex_mesh_from_planes(const Vector<Plane> &p_planes);
	static MeshData build_convex_mesh(const Vector<Plane> &p_planes) { return build_convex_mesh_from_planes(p_planes); }

	// +x, -x, +y, -y, +z, -z.
	static Vector<Plane> build_box_planes(const Vector3 &p_extents);
	// The sides around the axis (0 x, 1 y, 2 z), then the two caps.
	static Vector<Plane> build_cylinder_planes(real_t p_radius, real_t p_height, int p_sides, int p_axis = 2);
	// Per side, the side plane and then p_lats pairs of planes rounding off both ends.
	static Vector<Plane> build_capsule_planes(real_t p_radius, real_t p_height, int p_sides, int p_lats,
			int p_axis = 2);

	// Every point where three planes meet and no other plane lies more than 1e-5 below it;
	// duplicates are kept.
	static Vector<Vector3> compute_convex_mesh_points(const Plane *p_planes, int p_plane_count);
};
