// TriangleMesh: an indexed triangle soup with a box hierarchy for nearest-hit ray and segment queries.
#pragma once

#include "core/math/aabb.h"
#include "core/math/vector3.h"
#include "core/object/ref_counted.h"
#include "core/templates/vector.h"

#include <cstdint>

class Dictionary;

class TriangleMesh : public RefCounted {
	ZMCLASS(TriangleMesh, RefCounted);

public:
	struct TriangleMeshFace {
		// Unit normal for clockwise winding; zero for a degenerate triangle.
		Vector3 normal;
		int32_t indices[3] = {};
		int32_t surface_index = 0;
	};

	// Leaves come first, node i holding triangle i; inner nodes follow in the order they were
	// finished, so the root is the last node.
	struct TriangleMeshNode {
		AABB bounds;
		Vector3 center;
		int32_t left = -1;
		int32_t right = -1;
		int32_t face = -1;
	};

private:
	Vector<TriangleMeshFace> triangles;
	Vector<Vector3> vertices;
	Vector<TriangleMeshNode> nodes;
	// The root is level 1.
	int32_t max_depth = 0;
	bool valid = false;

	int32_t _create_bvh(TriangleMeshNode *p_nodes, int32_t *p_leaf_refs, int32_t p_from, int32_t p_size, int32_t p_depth,
			int32_t &r_max_depth, int32_t &r_max_alloc);

	template <typename HitTest>
	bool _intersect(const HitTest &p_hit_test, const Vector3 &p_direction, real_t p_best_key, Vector3 &r_point,
			Vector3 &r_normal, int32_t *r_surf_index, int32_t *r_face_index) const;

	Dictionary _intersect_segment(const Vector3 &p_begin, const Vector3 &p_end) const;
	Dictionary _intersect_ray(const Vector3 &p_begin, const Vector3 &p_direction) const;

protected:
	static void _bind_methods();

public:
	// Snaps the corners to a 0.0001 grid, merges equal corners and builds the hierarchy. Surface
	// indices, when given, hold one entry per triangle.
	void create(const Vector<Vector3> &p_faces, const Vector<int32_t> &p_surface_indices = Vector<int32_t>());
	bool create_from_faces(const Vector<Vector3> &p_faces);
	bool is_valid() const { return valid; }

	// The nearest hit, with a normal facing the query's start.
	bool intersect_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 &r_point, Vector3 &r_normal,
			int32_t *r_surf_index = nullptr, int32_t *r_face_index = nullptr) const;
	bool intersect_ray(const Vector3 &p_begin, const Vector3 &p_direction, Vector3 &r_point, Vector3 &r_normal,
			int32_t *r_surf_index = nullptr, int32_t *r_face_index = nullptr) const;

	// Three snapped corners per triangle; empty while not valid.
	Vector<Vector3> get_faces() const;

	const Vector<TriangleMeshFace> &get_triangles() const { return triangles; }
	const Vector<Vector3> &get_vertices() const { return vertices; }
};
