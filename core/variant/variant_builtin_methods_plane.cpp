// The built-in methods of Plane. The intersections answer the point, or null when there is none.
#include "core/variant/variant_builtin_methods_math.h"

namespace {

using PlaneMethod = BuiltinMethodKind<Variant::PLANE, true>;

Variant plane_point_or_null(bool p_found, const Vector3 &p_point) {
	if (!p_found) {
		return Variant();
	}
	return p_point;
}

struct PlaneNormalized : PlaneMethod {
	static constexpr const char *name = "normalized";
	static Plane op(const Plane &p_self) { return p_self.normalized(); }
};
struct PlaneGetCenter : PlaneMethod {
	static constexpr const char *name = "get_center";
	static Vector3 op(const Plane &p_self) { return p_self.get_center(); }
};
struct PlaneIsEqualApprox : PlaneMethod {
	static constexpr const char *name = "is_equal_approx";
	static bool op(const Plane &p_self, const Plane &p_other) { return p_self.is_equal_approx(p_other); }
};
struct PlaneIsFinite : PlaneMethod {
	static constexpr const char *name = "is_finite";
	static bool op(const Plane &p_self) { return p_self.is_finite(); }
};
struct PlaneIsPointOver : PlaneMethod {
	static constexpr const char *name = "is_point_over";
	static bool op(const Plane &p_self, const Vector3 &p_point) { return p_self.is_point_over(p_point); }
};
struct PlaneDistanceTo : PlaneMethod {
	static constexpr const char *name = "distance_to";
	static real_t op(const Plane &p_self, const Vector3 &p_point) { return p_self.distance_to(p_point); }
};
struct PlaneHasPoint : PlaneMethod {
	static constexpr const char *name = "has_point";
	static bool op(const Plane &p_self, const Vector3 &p_point, real_t p_tolerance) {
		return p_self.has_point(p_point, p_tolerance);
	}
};
struct PlaneProject : PlaneMethod {
	static constexpr const char *name = "project";
	static Vector3 op(const Plane &p_self, const Vector3 &p_point) { return p_self.project(p_point); }
};
struct PlaneIntersect3 : PlaneMethod {
	static constexpr const char *name = "intersect_3";
	static Variant op(const Plane &p_self, const Plane &p_second, const Plane &p_third) {
		Vector3 point;
		const bool found = p_self.intersect_3(p_second, p_third, &point);
		return plane_point_or_null(found, point);
	}
};
struct PlaneIntersectsRay : PlaneMethod {
	static constexpr const char *name = "intersects_ray";
	static Variant op(const Plane &p_self, const Vector3 &p_from, const Vector3 &p_direction) {
		Vector3 point;
		const bool found = p_self.intersects_ray(p_from, p_direction, &point);
		return plane_point_or_null(found, point);
	}
};
struct PlaneIntersectsSegment : PlaneMethod {
	static constexpr const char *name = "intersects_segment";
	static Variant op(const Plane &p_self, const Vector3 &p_begin, const Vector3 &p_end) {
		Vector3 point;
		const bool found = p_self.intersects_segment(p_begin, p_end, &point);
		return plane_point_or_null(found, point);
	}
};

} // namespace

void register_builtin_methods_plane() {
	register_math_method<PlaneNormalized>();
	register_math_method<PlaneGetCenter>();
	register_math_method<PlaneIsEqualApprox>();
	register_math_method<PlaneIsFinite>();
	register_math_method<PlaneIsPointOver>();
	register_math_method<PlaneDistanceTo>();
	register_math_method<PlaneHasPoint>(variant_vector_of(Math::CMP_TOLERANCE_64));
	register_math_method<PlaneProject>();
	register_math_method<PlaneIntersect3>();
	register_math_method<PlaneIntersectsRay>();
	register_math_method<PlaneIntersectsSegment>();
}
