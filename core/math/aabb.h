// AABB: an axis-aligned 3D box, the corner with the smallest coordinates and a non-negative size.
#pragma once

#include "core/math/vector3.h"

class String;
struct Plane;

struct AABB {
	Vector3 position;
	// Assumed non-negative; the operations do not check it.
	Vector3 size;

	constexpr AABB() = default;
	constexpr AABB(const Vector3 &p_position, const Vector3 &p_size) :
			position(p_position), size(p_size) {}

	constexpr Vector3 get_end() const { return position + size; }
	constexpr void set_end(const Vector3 &p_end) { size = p_end - position; }
	constexpr Vector3 get_center() const { return position + size * 0.5f; }
	constexpr bool has_volume() const { return size.x > 0 && size.y > 0 && size.z > 0; }
	constexpr bool has_surface() const { return size.x > 0 || size.y > 0 || size.z > 0; }
	// Corner 0 is position, corner 7 the end; bit 2 selects the end's x, bit 1 its y, bit 0 its z.
	constexpr Vector3 get_endpoint(int p_corner) const {
		const Vector3 end = get_end();
		return Vector3((p_corner & 4) ? end.x : position.x, (p_corner & 2) ? end.y : position.y,
				(p_corner & 1) ? end.z : position.z);
	}

	real_t get_volume() const;
	void merge_with(const AABB &p_other);
	AABB merge(const AABB &p_other) const;
	bool is_equal_approx(const AABB &p_other) const;
	// Exact equality in which NaN components count as equal, for hashed containers.
	bool is_identical(const AABB &p_other) const;
	bool is_finite() const;
	// Boxes that only touch give a box of zero extent on that axis; disjoint ones the all-zero box.
	AABB intersection(const AABB &p_other) const;

	// r_inside tells whether the ray starts inside; the point is then the entry behind the start.
	bool find_ray_intersection(const Vector3 &p_from, const Vector3 &p_dir, bool &r_inside,
			Vector3 *r_intersection_point = nullptr, Vector3 *r_normal = nullptr) const;
	// The point where the ray enters, or p_from itself when it starts inside.
	bool intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection_point = nullptr) const;
	// A segment starting inside succeeds at its start with a zero normal.
	bool find_segment_intersection(const Vector3 &p_from, const Vector3 &p_to,
			Vector3 *r_intersection_point = nullptr, Vector3 *r_normal = nullptr) const;
	bool intersects_segment(const Vector3 &p_from, const Vector3 &p_to,
			Vector3 *r_intersection_point = nullptr) const {
		return find_segment_intersection(p_from, p_to, r_intersection_point);
	}
	// True when corners lie on both sides; a corner in the plane counts with the negative side.
	bool intersects_plane(const Plane &p_plane) const;

	// Ties go to the earlier axis.
	int get_longest_axis_index() const;
	Vector3 get_longest_axis() const;
	int get_shortest_axis_index() const;
	Vector3 get_shortest_axis() const;

	void expand_to(const Vector3 &p_point);
	AABB expand(const Vector3 &p_point) const;
	void grow_by(real_t p_amount);
	AABB grow(real_t p_amount) const;

	constexpr bool operator==(const AABB &p_other) const {
		return position == p_other.position && size == p_other.size;
	}
	constexpr bool operator!=(const AABB &p_other) const { return !(*this == p_other); }

	operator String() const;
};
