// The built-in methods of AABB: box queries computed here, the rest handed to the math type.
#include "core/math/aabb.h"
#include "core/math/plane.h"
#include "core/math/vector3.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_builtin_methods.h"

#include <cmath>

namespace {

using AABBConst = BuiltinMethodKind<Variant::AABB, true>;

#define AABB_METHOD(m_struct, m_name, m_returns, m_signature, m_body) \
	struct m_struct : AABBConst {                                       \
		static constexpr const char *name = m_name;                     \
		static m_returns op m_signature { m_body; }                     \
	};

AABB aabb_absolute(const AABB &p_self) {
	const Vector3 &position = p_self.position;
	const Vector3 &size = p_self.size;
	return AABB(Vector3(position.x + std::fmin(size.x, 0.0f), position.y + std::fmin(size.y, 0.0f),
						position.z + std::fmin(size.z, 0.0f)),
			Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)));
}

// Closed box: points on a face, edge or corner are inside.
bool aabb_has_point(const AABB &p_self, const Vector3 &p_point) {
	const Vector3 end = p_self.get_end();
	return !(p_point.x < p_self.position.x || p_point.y < p_self.position.y || p_point.z < p_self.position.z ||
			p_point.x > end.x || p_point.y > end.y || p_point.z > end.z);
}

// Open boxes: sharing only a face, edge or corner is no intersection.
bool aabb_intersects(const AABB &p_self, const AABB &p_other) {
	const Vector3 end = p_self.get_end();
	const Vector3 other_end = p_other.get_end();
	for (int axis = 0; axis < 3; axis++) {
		if (p_self.position[axis] >= other_end[axis] || p_other.position[axis] >= end[axis]) {
			return false;
		}
	}
	return true;
}

bool aabb_encloses(const AABB &p_self, const AABB &p_other) {
	const Vector3 end = p_self.get_end();
	const Vector3 other_end = p_other.get_end();
	for (int axis = 0; axis < 3; axis++) {
		if (!(p_self.position[axis] <= p_other.position[axis] && other_end[axis] <= end[axis])) {
			return false;
		}
	}
	return true;
}

Vector3 aabb_support(const AABB &p_self, const Vector3 &p_direction) {
	Vector3 corner = p_self.position;
	for (int axis = 0; axis < 3; axis++) {
		if (p_direction[axis] > 0) {
			corner[axis] += p_self.size[axis];
		}
	}
	return corner;
}

real_t aabb_longest_size(const AABB &p_self) {
	real_t longest = p_self.size.y > p_self.size.x ? p_self.size.y : p_self.size.x;
	return p_self.size.z > longest ? p_self.size.z : longest;
}

real_t aabb_shortest_size(const AABB &p_self) {
	real_t shortest = p_self.size.y < p_self.size.x ? p_self.size.y : p_self.size.x;
	return p_self.size.z < shortest ? p_self.size.z : shortest;
}

AABB_METHOD(AabbAbs, "abs", AABB, (const AABB &p_self), return aabb_absolute(p_self))
AABB_METHOD(AabbGetCenter, "get_center", Vector3, (const AABB &p_self), return p_self.get_center())
AABB_METHOD(AabbGetVolume, "get_volume", real_t, (const AABB &p_self), return p_self.get_volume())
AABB_METHOD(AabbHasVolume, "has_volume", bool, (const AABB &p_self), return p_self.has_volume())
AABB_METHOD(AabbHasSurface, "has_surface", bool, (const AABB &p_self), return p_self.has_surface())
AABB_METHOD(AabbHasPoint, "has_point", bool, (const AABB &p_self, const Vector3 &p_point), return aabb_has_point(p_self, p_point))
AABB_METHOD(AabbIsEqualApprox, "is_equal_approx", bool, (const AABB &p_self, const AABB &p_other), return p_self.is_equal_approx(p_other))
AABB_METHOD(AabbIsFinite, "is_finite", bool, (const AABB &p_self), return p_self.is_finite())
AABB_METHOD(AabbIntersects, "intersects", bool, (const AABB &p_self, const AABB &p_other), return aabb_intersects(p_self, p_other))
AABB_METHOD(AabbEncloses, "encloses", bool, (const AABB &p_self, const AABB &p_other), return aabb_encloses(p_self, p_other))
AABB_METHOD(AabbIntersectsPlane, "intersects_plane", bool, (const AABB &p_self, const Plane &p_plane), return p_self.intersects_plane(p_plane))
AABB_METHOD(AabbIntersection, "intersection", AABB, (const AABB &p_self, const AABB &p_other), return p_self.intersection(p_other))
AABB_METHOD(AabbMerge, "merge", AABB, (const AABB &p_self, const AABB &p_other), return p_self.merge(p_other))
AABB_METHOD(AabbExpand, "expand", AABB, (const AABB &p_self, const Vector3 &p_point), return p_self.expand(p_point))
AABB_METHOD(AabbGrow, "grow", AABB, (const AABB &p_self, real_t p_amount), return p_self.grow(p_amount))
AABB_METHOD(AabbGetSupport, "get_support", Vector3, (const AABB &p_self, const Vector3 &p_direction), return aabb_support(p_self, p_direction))
AABB_METHOD(AabbGetLongestAxis, "get_longest_axis", Vector3, (const AABB &p_self), return p_self.get_longest_axis())
AABB_METHOD(AabbGetLongestAxisIndex, "get_longest_axis_index", int64_t, (const AABB &p_self), return p_self.get_longest_axis_index())
AABB_METHOD(AabbGetLongestAxisSize, "get_longest_axis_size", real_t, (const AABB &p_self), return aabb_longest_size(p_self))
AABB_METHOD(AabbGetShortestAxis, "get_shortest_axis", Vector3, (const AABB &p_self), return p_self.get_shortest_axis())
AABB_METHOD(AabbGetShortestAxisIndex, "get_shortest_axis_index", int64_t, (const AABB &p_self), return p_self.get_shortest_axis_index())
AABB_METHOD(AabbGetShortestAxisSize, "get_shortest_axis_size", real_t, (const AABB &p_self), return aabb_shortest_size(p_self))

struct AabbGetEndpoint : AABBConst {
	static constexpr const char *name = "get_endpoint";
	// The index is narrowed to 32 bits and compared unsigned, so negative ones are out of range.
	static Vector3 op(const AABB &p_self, int64_t p_index) {
		const uint32_t corner = uint32_t(p_index);
		if (corner > 7) {
			report_error("get_endpoint", ERR_SOURCE_PATH, __LINE__, "Method/function failed. Returning: Vector3()", String());
			return Vector3();
		}
		return p_self.get_endpoint(int(corner));
	}
};

// The point where the segment enters the box, or nil when it misses.
struct AabbIntersectsSegment : AABBConst {
	static constexpr const char *name = "intersects_segment";
	static Variant op(const AABB &p_self, const Vector3 &p_from, const Vector3 &p_to) {
		Vector3 point;
		if (!p_self.intersects_segment(p_from, p_to, &point)) {
			return Variant();
		}
		return point;
	}
};

struct AabbIntersectsRay : AABBConst {
	static constexpr const char *name = "intersects_ray";
	static Variant op(const AABB &p_self, const Vector3 &p_from, const Vector3 &p_direction) {
		Vector3 point;
		if (!p_self.intersects_ray(p_from, p_direction, &point)) {
			return Variant();
		}
		return point;
	}
};

#undef AABB_METHOD

template <typename... Methods>
void register_aabb_methods() {
	(register_builtin_method<Methods>(Vector<String>(), Vector<Variant>()), ...);
}

} // namespace

void register_builtin_methods_aabb() {
	register_aabb_methods<AabbAbs, AabbGetCenter, AabbGetVolume, AabbHasVolume, AabbHasSurface, AabbHasPoint,
			AabbIsEqualApprox, AabbIsFinite, AabbIntersects, AabbEncloses, AabbIntersectsPlane, AabbIntersection, AabbMerge,
			AabbExpand, AabbGrow, AabbGetSupport, AabbGetLongestAxis, AabbGetLongestAxisIndex, AabbGetLongestAxisSize,
			AabbGetShortestAxis, AabbGetShortestAxisIndex, AabbGetShortestAxisSize, AabbGetEndpoint,
			AabbIntersectsSegment, AabbIntersectsRay>();
}
