// DynamicBVH: a binary tree of boxes over externally owned items, for moving objects and culling queries.
#pragma once

#include "core/math/aabb.h"
#include "core/math/plane.h"
#include "core/math/vector3.h"
#include "core/templates/local_vector.h"
#include "core/templates/paged_allocator.h"

#include <cstdint>

// Leaves hold an item's box and an untyped user pointer; internal nodes hold the union of their
// two children's boxes. Not synchronised: the owner serialises every call.
class DynamicBVH {
	struct Node;

public:
	// The handle of a leaf; it stays valid until the leaf is removed, across updates and optimisation.
	struct LeafId {
		Node *node = nullptr;

		bool is_valid() const { return node != nullptr; }
		bool operator==(const LeafId &p_other) const { return node == p_other.node; }
	};

private:
	struct Bounds {
		Vector3 min;
		Vector3 max;

		Bounds() = default;
		explicit Bounds(const AABB &p_box) :
				min(p_box.position), max(p_box.position + p_box.size) {}

		static Bounds merge(const Bounds &p_a, const Bounds &p_b) {
			Bounds merged;
			merged.min = p_a.min.min(p_b.min);
			merged.max = p_a.max.max(p_b.max);
			return merged;
		}
		// A comparison with NaN fails, so a box holding NaN is never contained.
		bool contains(const Bounds &p_other) const {
			return min.x <= p_other.min.x && min.y <= p_other.min.y && min.z <= p_other.min.z &&
					max.x >= p_other.max.x && max.y >= p_other.max.y && max.z >= p_other.max.z;
		}
		// Touching boxes intersect.
		bool intersects(const Bounds &p_other) const {
			return min.x <= p_other.max.x && min.y <= p_other.max.y && min.z <= p_other.max.z &&
					max.x >= p_other.min.x && max.y >= p_other.min.y && max.z >= p_other.min.z;
		}
		// Twice the centre; only compared, so the halving is left out.
		Vector3 get_center_sum() const { return min + max; }
		bool operator==(const Bounds &p_other) const { return min == p_other.min && max == p_other.max; }
	};

	struct Node {
		Bounds box;
		Node *parent = nullptr;
		// A leaf keeps its user pointer in the first child slot and null in the second.
		union {
			Node *children[2];
			void *data;
		};

		Node() :
				children{ nullptr, nullptr } {}

		bool is_leaf() const { return children[1] == nullptr; }
		bool is_internal() const { return children[1] != nullptr; }
		int get_index_in_parent() const { return parent->children[1] == this ? 1 : 0; }
	};

	// Holds the stack of a query in the query's own frame until the tree is deeper than it.
	static constexpr int QUERY_STACK_SIZE = 128;

	PagedAllocator<Node> node_allocator{ 4096 };
	Node *bvh_root = nullptr;
	int32_t leaf_count = 0;
	uint32_t path_bits = 0;
	uint32_t index = 0;

	// A leaf while the second child slot stays null.
	Node *_create_node(Node *p_parent, const Bounds &p_box, void *p_data);
	void _delete_node(Node *p_node);
	void _delete_subtree(Node *p_node);
	void _insert_leaf(Node *p_start, Node *p_leaf);
	Node *_remove_leaf(Node *p_leaf);
	Node *_node_sort(Node *p_node);

	// Walks the tree depth first, second children before first, reporting the leaves whose boxes
	// pass the test.
	template <typename Test, typename Callback>
	void _walk(const Test &p_test, Callback &r_callback) const;

public:
	DynamicBVH() = default;
	DynamicBVH(const DynamicBVH &) = delete;
	DynamicBVH &operator=(const DynamicBVH &) = delete;
	~DynamicBVH();

	LeafId insert(const AABB &p_box, void *p_userdata);
	// False when the id is invalid or the box is unchanged within a relative 1e-5.
	bool update(const LeafId &p_id, const AABB &p_box);
	void remove(const LeafId &p_id);
	// Re-inserts one leaf per pass along a path that changes every pass; a negative count makes one
	// pass per leaf.
	void optimize(int p_passes);

	// Refused while the tree holds leaves.
	void set_index(uint32_t p_index);
	uint32_t get_index() const { return index; }

	// The callbacks are called with the user pointer of each reported leaf.
	template <typename Callback>
	void query_box(const AABB &p_box, Callback &r_callback) const;
	// Reports leaves whose box may touch the convex volume of the planes, whose corner points are given.
	template <typename Callback>
	void query_convex(const Plane *p_planes, int p_plane_count, const Vector3 *p_points, int p_point_count,
			Callback &r_callback) const;
	// Reports leaves whose box the segment from p_from to p_to crosses.
	template <typename Callback>
	void query_ray(const Vector3 &p_from, const Vector3 &p_to, Callback &r_callback) const;
};

template <typename Test, typename Callback>
void DynamicBVH::_walk(const Test &p_test, Callback &r_callback) const {
	if (!bvh_root) {
		return;
	}
	const Node *fixed_stack[QUERY_STACK_SIZE];
	LocalVector<const Node *> grown_stack;
	const Node **stack = fixed_stack;
	int threshold = QUERY_STACK_SIZE - 2;
	int depth = 1;
	stack[0] = bvh_root;
	while (depth > 0) {
		const Node *node = stack[--depth];
		if (!p_test(node->box)) {
			continue;
		}
		if (node->is_leaf()) {
			r_callback(node->data);
			continue;
		}
		if (depth > threshold) {
			if (grown_stack.is_empty()) {
				grown_stack.resize(QUERY_STACK_SIZE * 2);
				for (int i = 0; i < depth; i++) {
					grown_stack[i] = fixed_stack[i];
				}
			} else {
				grown_stack.resize(grown_stack.size() * 2);
			}
			stack = grown_stack.ptr();
			threshold = int(grown_stack.size()) - 2;
		}
		stack[depth++] = node->children[0];
		stack[depth++] = node->children[1];
	}
}

template <typename Callback>
void DynamicBVH::query_box(const AABB &p_box, Callback &r_callback) const {
	const Bounds query(p_box);
	_walk([&query](const Bounds &p_node_box) { return p_node_box.intersects(query); }, r_callback);
}

template <typename Callback>
void DynamicBVH::query_convex(const Plane *p_planes, int p_plane_count, const Vector3 *p_points, int p_point_count,
		Callback &r_callback) const {
	Bounds points_box;
	if (p_point_count > 0) {
		points_box.min = p_points[0];
		points_box.max = p_points[0];
		for (int i = 1; i < p_point_count; i++) {
			points_box.min = points_box.min.min(p_points[i]);
			points_box.max = points_box.max.max(p_points[i]);
		}
	}

	const auto test = [&](const Bounds &p_node_box) {
		if (!p_node_box.intersects(points_box)) {
			return false;
		}
		const Vector3 half = (p_node_box.max - p_node_box.min) * 0.5f;
		const Vector3 center = p_node_box.min + half;
		for (int i = 0; i < p_plane_count; i++) {
			const Plane &plane = p_planes[i];
			// The corner furthest against the normal: if even it is over the plane, the box is outside.
			const Vector3 corner = center + Vector3(plane.normal.x > 0 ? -half.x : half.x,
													plane.normal.y > 0 ? -half.y : half.y,
													plane.normal.z > 0 ? -half.z : half.z);
			if (plane.normal.dot(corner) > plane.d) {
				return false;
			}
		}
		// Planes alone miss boxes beyond the volume's edges; all points on one side of the box separate them.
		for (int axis = 0; axis < 3; axis++) {
			int below = 0;
			int above = 0;
			for (int i = 0; i < p_point_count; i++) {
				if (p_points[i][axis] < center[axis] - half[axis]) {
					below++;
				}
				if (p_points[i][axis] > center[axis] + half[axis]) {
					above++;
				}
			}
			if (below == p_point_count || above == p_point_count) {
				return false;
			}
		}
		return true;
	};
	_walk(test, r_callback);
}

template <typename Callback>
void DynamicBVH::query_ray(const Vector3 &p_from, const Vector3 &p_to, Callback &r_callback) const {
	const Vector3 direction = (p_to - p_from).normalized();
	Vector3 inverse_direction;
	int sign[3];
	for (int axis = 0; axis < 3; axis++) {
		inverse_direction[axis] = direction[axis] == 0 ? 1e20f : 1.0f / direction[axis];
		sign[axis] = inverse_direction[axis] < 0 ? 1 : 0;
	}
	const real_t lambda_max = direction.dot(p_to - p_from);

	const auto test = [&](const Bounds &p_node_box) {
		const Vector3 bounds[2] = { p_node_box.min, p_node_box.max };
		real_t t_min = (bounds[sign[0]].x - p_from.x) * inverse_direction.x;
		real_t t_max = (bounds[1 - sign[0]].x - p_from.x) * inverse_direction.x;
		const real_t ty_min = (bounds[sign[1]].y - p_from.y) * inverse_direction.y;
		const real_t ty_max = (bounds[1 - sign[1]].y - p_from.y) * inverse_direction.y;
		if (t_min > ty_max || ty_min > t_max) {
			return false;
		}
		if (ty_min > t_min) {
			t_min = ty_min;
		}
		if (ty_max < t_max) {
			t_max = ty_max;
		}
		const real_t tz_min = (bounds[sign[2]].z - p_from.z) * inverse_direction.z;
		const real_t tz_max = (bounds[1 - sign[2]].z - p_from.z) * inverse_direction.z;
		if (t_min > tz_max || tz_min > t_max) {
			return false;
		}
		if (tz_min > t_min) {
			t_min = tz_min;
		}
		if (tz_max < t_max) {
			t_max = tz_max;
		}
		return t_min < lambda_max && t_max > 0;
	};
	_walk(test, r_callback);
}
