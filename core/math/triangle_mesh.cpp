// TriangleMesh: vertex merging, the median-split hierarchy and the stack-based nearest-hit traversal.
#include "core/math/triangle_mesh.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/templates/hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/local_vector.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <algorithm>

namespace {

constexpr real_t VERTEX_SNAP_STEP = 0.0001f;
constexpr real_t HIT_EPSILON = 0.00001f;
constexpr real_t SEGMENT_NO_HIT_KEY = 1e10f;
constexpr real_t RAY_NO_HIT_KEY = 1e20f;

// A stack entry holds a node index in its low 29 bits and the visit state above them.
constexpr uint32_t NODE_INDEX_BITS = 29;
constexpr uint32_t NODE_INDEX_MASK = (1u << NODE_INDEX_BITS) - 1;
enum VisitState : uint32_t {
	VISIT_TEST_BOUNDS = 0,
	VISIT_LEFT = 1u << NODE_INDEX_BITS,
	VISIT_RIGHT = 2u << NODE_INDEX_BITS,
	VISIT_DONE = 3u << NODE_INDEX_BITS,
};
constexpr uint32_t VISIT_STATE_MASK = ~NODE_INDEX_MASK;
// Median splits keep the depth near log2 of the node count, so 2^29 nodes stay well below this.
constexpr int32_t MAX_TRAVERSAL_DEPTH = 64;

struct SnappedPositionHasher {
	static uint32_t hash(const Vector3 &p_position) {
		uint32_t hash = hash_murmur3_one_float(p_position.x);
		hash = hash_murmur3_one_float(p_position.y, hash);
		hash = hash_murmur3_one_float(p_position.z, hash);
		return hash_fmix32(hash);
	}
};

struct SamePositionComparator {
	static bool compare(const Vector3 &p_a, const Vector3 &p_b) { return p_a.is_same(p_b); }
};

// The normal for clockwise winding, as planes through three points take it.
Vector3 clockwise_normal(const Vector3 &p_a, const Vector3 &p_b, const Vector3 &p_c) {
	return (p_a - p_c).cross(p_a - p_b).normalized();
}

// Möller-Trumbore; r_t receives the hit's parameter along p_direction.
bool hit_triangle(const Vector3 &p_begin, const Vector3 &p_direction, const Vector3 &p_a, const Vector3 &p_b,
		const Vector3 &p_c, real_t &r_t) {
	const Vector3 edge1 = p_b - p_a;
	const Vector3 edge2 = p_c - p_a;
	const Vector3 h = p_direction.cross(edge2);
	const real_t det = edge1.dot(h);
	if (std::fabs(det) < HIT_EPSILON) {
		return false;
	}
	const Vector3 s = p_begin - p_a;
	const real_t u = s.dot(h) / det;
	if (u < 0 || u > 1) {
		return false;
	}
	const Vector3 q = s.cross(edge1);
	const real_t v = p_direction.dot(q) / det;
	if (v < 0 || u + v > 1) {
		return false;
	}
	r_t = edge2.dot(q) / det;
	return true;
}

} // namespace

int32_t TriangleMesh::_create_bvh(TriangleMeshNode *p_nodes, int32_t *p_leaf_refs, int32_t p_from, int32_t p_size,
		int32_t p_depth, int32_t &r_max_depth, int32_t &r_max_alloc) {
	if (p_depth > r_max_depth) {
		r_max_depth = p_depth;
	}
	if (p_size == 0) {
		return -1;
	}
	if (p_size == 1) {
		return p_leaf_refs[p_from];
	}

	AABB bounds = p_nodes[p_leaf_refs[p_from]].bounds;
	for (int32_t i = 1; i < p_size; i++) {
		bounds.merge_with(p_nodes[p_leaf_refs[p_from + i]].bounds);
	}
	const int axis = bounds.get_longest_axis_index();

	// Only the median's rank matters: a selection, not a sort.
	int32_t *range = p_leaf_refs + p_from;
	std::nth_element(range, range + p_size / 2, range + p_size, [p_nodes, axis](int32_t p_a, int32_t p_b) {
		return p_nodes[p_a].center[axis] < p_nodes[p_b].center[axis];
	});

	const int32_t left = _create_bvh(p_nodes, p_leaf_refs, p_from, p_size / 2, p_depth + 1, r_max_depth, r_max_alloc);
	const int32_t right = _create_bvh(p_nodes, p_leaf_refs, p_from + p_size / 2, p_size - p_size / 2, p_depth + 1,
			r_max_depth, r_max_alloc);

	const int32_t index = r_max_alloc++;
	TriangleMeshNode &node = p_nodes[index];
	node.bounds = bounds;
	node.center = bounds.position + bounds.size * 0.5f;
	node.face = -1;
	node.left = left;
	node.right = right;
	return index;
}

void TriangleMesh::create(const Vector<Vector3> &p_faces, const Vector<int32_t> &p_surface_indices) {
	valid = false;

	const int64_t fc = p_faces.size();
	ERR_FAIL_COND(p_surface_indices.size() && p_surface_indices.size() != fc / 3);
	ERR_FAIL_COND(!fc || ((fc % 3) != 0));
	const int32_t triangle_count = int32_t(fc / 3);
	ERR_FAIL_COND_MSG(int64_t(triangle_count) * 3 > int64_t(NODE_INDEX_MASK), "Too many triangles for one mesh.");

	triangles.resize(triangle_count);
	nodes.resize(int64_t(triangle_count) * 3);
	TriangleMeshFace *faces_out = triangles.ptrw();
	TriangleMeshNode *nodes_out = nodes.ptrw();
	const Vector3 *corners = p_faces.ptr();
	const int32_t *surface_indices = p_surface_indices.ptr();

	HashMap<Vector3, int32_t, SnappedPositionHasher, SamePositionComparator> vertex_indices;
	for (int32_t i = 0; i < triangle_count; i++) {
		TriangleMeshNode &leaf = nodes_out[i];
		for (int j = 0; j < 3; j++) {
			const Vector3 snapped = corners[i * 3 + j].snappedf(VERTEX_SNAP_STEP);
			const int32_t *existing = vertex_indices.getptr(snapped);
			int32_t index;
			if (existing) {
				index = *existing;
			} else {
				index = int32_t(vertex_indices.size());
				vertex_indices.insert(snapped, index);
			}
			faces_out[i].indices[j] = index;
			if (j == 0) {
				leaf.bounds = AABB(snapped, Vector3());
			} else {
				leaf.bounds.expand_to(snapped);
			}
		}
		faces_out[i].normal = clockwise_normal(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
		faces_out[i].surface_index = surface_indices ? surface_indices[i] : 0;

		leaf.left = -1;
		leaf.right = -1;
		leaf.face = i;
		leaf.center = leaf.bounds.position + leaf.bounds.size * 0.5f;
	}

	vertices.resize(vertex_indices.size());
	Vector3 *vertices_out = vertices.ptrw();
	for (const KeyValue<Vector3, int32_t> &entry : vertex_indices) {
		vertices_out[entry.value] = entry.key;
	}

	LocalVector<int32_t> leaf_refs;
	leaf_refs.resize(uint32_t(triangle_count));
	for (int32_t i = 0; i < triangle_count; i++) {
		leaf_refs[uint32_t(i)] = i;
	}
	max_depth = 0;
	int32_t max_alloc = triangle_count;
	_create_bvh(nodes_out, leaf_refs.ptr(), 0, triangle_count, 1, max_depth, max_alloc);
	nodes.resize(max_alloc);
	ERR_FAIL_COND_MSG(max_depth > MAX_TRAVERSAL_DEPTH, "Triangle hierarchy too deep.");
	valid = true;
}

bool TriangleMesh::create_from_faces(const Vector<Vector3> &p_faces) {
	create(p_faces);
	return valid;
}

template <typename HitTest>
bool TriangleMesh::_intersect(const HitTest &p_hit_test, const Vector3 &p_direction, real_t p_best_key,
		Vector3 &r_point, Vector3 &r_normal, int32_t *r_surf_index, int32_t *r_face_index) const {
	if (!valid) {
		return false;
	}
	const TriangleMeshNode *node_array = nodes.ptr();
	const TriangleMeshFace *face_array = triangles.ptr();
	const Vector3 *vertex_array = vertices.ptr();

	real_t best_key = p_best_key;
	bool hit = false;
	uint32_t stack[MAX_TRAVERSAL_DEPTH];
	int32_t level = 0;
	stack[0] = uint32_t(nodes.size() - 1) | VISIT_TEST_BOUNDS;
	while (level >= 0) {
		const uint32_t node_index = stack[level] & NODE_INDEX_MASK;
		const TriangleMeshNode &node = node_array[node_index];
		switch (stack[level] & VISIT_STATE_MASK) {
			case VISIT_TEST_BOUNDS: {
				if (!p_hit_test.bounds(node.bounds)) {
					stack[level] = node_index | VISIT_DONE;
				} else if (node.face >= 0) {
					const TriangleMeshFace &face = face_array[node.face];
					const Vector3 &a = vertex_array[face.indices[0]];
					const Vector3 &b = vertex_array[face.indices[1]];
					const Vector3 &c = vertex_array[face.indices[2]];
					Vector3 point;
					if (p_hit_test.triangle(a, b, c, point)) {
						const real_t key = p_direction.dot(point);
						if (key < best_key) {
							best_key = key;
							r_point = point;
							r_normal = clockwise_normal(a, b, c);
							if (r_surf_index) {
								*r_surf_index = face.surface_index;
							}
							if (r_face_index) {
								*r_face_index = node.face;
							}
							hit = true;
						}
					}
					stack[level] = node_index | VISIT_DONE;
				} else {
					stack[level] = node_index | VISIT_LEFT;
				}
			} break;
			case VISIT_LEFT: {
				stack[level] = node_index | VISIT_RIGHT;
				level++;
				stack[level] = uint32_t(node.left) | VISIT_TEST_BOUNDS;
			} break;
			case VISIT_RIGHT: {
				stack[level] = node_index | VISIT_DONE;
				level++;
				stack[level] = uint32_t(node.right) | VISIT_TEST_BOUNDS;
			} break;
			case VISIT_DONE: {
				level--;
			} break;
		}
	}

	if (hit && p_direction.dot(r_normal) > 0) {
		r_normal = -r_normal;
	}
	return hit;
}

bool TriangleMesh::intersect_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 &r_point,
		Vector3 &r_normal, int32_t *r_surf_index, int32_t *r_face_index) const {
	struct SegmentTest {
		Vector3 begin;
		Vector3 end;
		bool bounds(const AABB &p_bounds) const { return p_bounds.find_segment_intersection(begin, end); }
		bool triangle(const Vector3 &p_a, const Vector3 &p_b, const Vector3 &p_c, Vector3 &r_point) const {
			const Vector3 direction = end - begin;
			real_t t;
			if (!hit_triangle(begin, direction, p_a, p_b, p_c, t) || !(t > HIT_EPSILON && t <= 1)) {
				return false;
			}
			r_point = begin + direction * t;
			return true;
		}
	};
	const Vector3 direction = (p_end - p_begin).normalized();
	return _intersect(SegmentTest{ p_begin, p_end }, direction, SEGMENT_NO_HIT_KEY, r_point, r_normal, r_surf_index,
			r_face_index);
}

bool TriangleMesh::intersect_ray(const Vector3 &p_begin, const Vector3 &p_direction, Vector3 &r_point,
		Vector3 &r_normal, int32_t *r_surf_index, int32_t *r_face_index) const {
	struct RayTest {
		Vector3 begin;
		Vector3 direction;
		bool bounds(const AABB &p_bounds) const {
			bool inside;
			return p_bounds.find_ray_intersection(begin, direction, inside);
		}
		bool triangle(const Vector3 &p_a, const Vector3 &p_b, const Vector3 &p_c, Vector3 &r_point) const {
			real_t t;
			if (!hit_triangle(begin, direction, p_a, p_b, p_c, t) || !(t > HIT_EPSILON)) {
				return false;
			}
			r_point = begin + direction * t;
			return true;
		}
	};
	return _intersect(RayTest{ p_begin, p_direction }, p_direction, RAY_NO_HIT_KEY, r_point, r_normal, r_surf_index,
			r_face_index);
}

Vector<Vector3> TriangleMesh::get_faces() const {
	Vector<Vector3> faces;
	if (!valid) {
		return faces;
	}
	faces.resize(triangles.size() * 3);
	Vector3 *corners = faces.ptrw();
	const Vector3 *vertex_array = vertices.ptr();
	for (int64_t i = 0; i < triangles.size(); i++) {
		for (int j = 0; j < 3; j++) {
			corners[i * 3 + j] = vertex_array[triangles[i].indices[j]];
		}
	}
	return faces;
}

Dictionary TriangleMesh::_intersect_segment(const Vector3 &p_begin, const Vector3 &p_end) const {
	Dictionary result;
	Vector3 point;
	Vector3 normal;
	int32_t face_index = -1;
	if (intersect_segment(p_begin, p_end, point, normal, nullptr, &face_index)) {
		result["position"] = point;
		result["normal"] = normal;
		result["face_index"] = int64_t(face_index);
	}
	return result;
}

Dictionary TriangleMesh::_intersect_ray(const Vector3 &p_begin, const Vector3 &p_direction) const {
	Dictionary result;
	Vector3 point;
	Vector3 normal;
	int32_t face_index = -1;
	if (intersect_ray(p_begin, p_direction, point, normal, nullptr, &face_index)) {
		result["position"] = point;
		result["normal"] = normal;
		result["face_index"] = int64_t(face_index);
	}
	return result;
}

void TriangleMesh::_bind_methods() {
	ClassDB::bind_method(D_METHOD("create_from_faces", "faces"), &TriangleMesh::create_from_faces);
	ClassDB::bind_method(D_METHOD("get_faces"), &TriangleMesh::get_faces);
	ClassDB::bind_method(D_METHOD("intersect_segment", "begin", "end"), &TriangleMesh::_intersect_segment);
	ClassDB::bind_method(D_METHOD("intersect_ray", "begin", "dir"), &TriangleMesh::_intersect_ray);
}
