// Plane: the points p with normal · p = d; for a unit normal, d is the signed distance from the origin.
#pragma once

#include "core/math/vector3.h"

class String;

struct Plane {
	Vector3 normal;
	real_t d = 0;

	constexpr Plane() = default;
	constexpr Plane(real_t p_a, real_t p_b, real_t p_c, real_t p_d) :
			normal(p_a, p_b, p_c), d(p_d) {}
	constexpr Plane(const Vector3 &p_normal, real_t p_d = 0) :
			normal(p_normal), d(p_d) {}
	// The plane through the point with the given normal.
	constexpr Plane(const Vector3 &p_normal, const Vector3 &p_point) :
			normal(p_normal), d(p_normal.dot(p_point)) {}

	// A zero normal gives the zero plane.
	void normalize();
	Plane normalized() const;

	// Signed distance, positive on the side the normal points to (for a unit normal).
	constexpr real_t distance_to(const Vector3 &p_point) const { return normal.dot(p_point) - d; }
	constexpr bool is_point_over(const Vector3 &p_point) const { return normal.dot(p_point) > d; }
	bool has_point(const Vector3 &p_point, real_t p_tolerance = CMP_TOLERANCE) const {
		return std::fabs(distance_to(p_point)) <= p_tolerance;
	}
	constexpr Vector3 get_center() const { return normal * d; }
	constexpr Vector3 project(const Vector3 &p_point) const { return p_point - normal * distance_to(p_point); }

	// The intersections leave r_result untouched when there is none.
	bool intersect_3(const Plane &p_plane1, const Plane &p_plane2, Vector3 *r_result = nullptr) const;
	// Only crossings ahead of the ray's origin count.
	bool intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_result = nullptr) const;
	bool intersects_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 *r_result = nullptr) const;

	bool is_equal_approx(const Plane &p_other) const {
		return normal.is_equal_approx(p_other.normal) && Math::is_equal_approx(d, p_other.d);
	}
	bool is_same(const Plane &p_other) const { return normal.is_same(p_other.normal) && Math::is_same(d, p_other.d); }
	bool is_finite() const { return normal.is_finite() && Math::is_finite(d); }

	// The same plane facing the other way.
	constexpr Plane operator-() const { return Plane(-normal, -d); }
	constexpr bool operator==(const Plane &p_other) const { return normal == p_other.normal && d == p_other.d; }
	constexpr bool operator!=(const Plane &p_other) const { return !(*this == p_other); }

	operator String() const;
};
