// The built-in methods of Vector3 and Vector3i.
#include "core/math/basis.h"
#include "core/variant/variant_builtin_methods_math.h"

namespace {

using Vector3Method = BuiltinMethodKind<Variant::VECTOR3, true>;
using Vector3iMethod = BuiltinMethodKind<Variant::VECTOR3I, true>;

// From 0 to pi; two zero vectors give 0.
real_t vector3_unsigned_angle(const Vector3 &p_from, const Vector3 &p_to) {
	return std::atan2(p_from.cross(p_to).length(), p_from.dot(p_to));
}

struct Vector3MinAxisIndex : Vector3Method {
	static constexpr const char *name = "min_axis_index";
	static int64_t op(const Vector3 &p_self) { return p_self.min_axis_index(); }
};
struct Vector3MaxAxisIndex : Vector3Method {
	static constexpr const char *name = "max_axis_index";
	static int64_t op(const Vector3 &p_self) { return p_self.max_axis_index(); }
};
struct Vector3AngleTo : Vector3Method {
	static constexpr const char *name = "angle_to";
	static real_t op(const Vector3 &p_self, const Vector3 &p_to) { return vector3_unsigned_angle(p_self, p_to); }
};
// The axis decides only the sign; it need not be unit length or perpendicular.
struct Vector3SignedAngleTo : Vector3Method {
	static constexpr const char *name = "signed_angle_to";
	static real_t op(const Vector3 &p_self, const Vector3 &p_to, const Vector3 &p_axis) {
		const real_t angle = vector3_unsigned_angle(p_self, p_to);
		return p_self.cross(p_to).dot(p_axis) < 0 ? -angle : angle;
	}
};
struct Vector3DirectionTo : Vector3Method {
	static constexpr const char *name = "direction_to";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_to) { return p_self.direction_to(p_to); }
};
struct Vector3DistanceTo : Vector3Method {
	static constexpr const char *name = "distance_to";
	static real_t op(const Vector3 &p_self, const Vector3 &p_to) { return p_self.distance_to(p_to); }
};
struct Vector3DistanceSquaredTo : Vector3Method {
	static constexpr const char *name = "distance_squared_to";
	static real_t op(const Vector3 &p_self, const Vector3 &p_to) { return p_self.distance_squared_to(p_to); }
};
struct Vector3Length : Vector3Method {
	static constexpr const char *name = "length";
	static real_t op(const Vector3 &p_self) { return p_self.length(); }
};
struct Vector3LengthSquared : Vector3Method {
	static constexpr const char *name = "length_squared";
	static real_t op(const Vector3 &p_self) { return p_self.length_squared(); }
};
struct Vector3LimitLength : Vector3Method {
	static constexpr const char *name = "limit_length";
	static Vector3 op(const Vector3 &p_self, real_t p_length) { return p_self.limit_length(p_length); }
};
struct Vector3Normalized : Vector3Method {
	static constexpr const char *name = "normalized";
	static Vector3 op(const Vector3 &p_self) { return p_self.normalized(); }
};
struct Vector3IsNormalized : Vector3Method {
	static constexpr const char *name = "is_normalized";
	static bool op(const Vector3 &p_self) { return p_self.is_normalized(); }
};
struct Vector3IsEqualApprox : Vector3Method {
	static constexpr const char *name = "is_equal_approx";
	static bool op(const Vector3 &p_self, const Vector3 &p_other) { return p_self.is_equal_approx(p_other); }
};
struct Vector3IsZeroApprox : Vector3Method {
	static constexpr const char *name = "is_zero_approx";
	static bool op(const Vector3 &p_self) { return p_self.is_zero_approx(); }
};
struct Vector3IsFinite : Vector3Method {
	static constexpr const char *name = "is_finite";
	static bool op(const Vector3 &p_self) { return p_self.is_finite(); }
};
struct Vector3Inverse : Vector3Method {
	static constexpr const char *name = "inverse";
	static Vector3 op(const Vector3 &p_self) { return p_self.inverse(); }
};
struct Vector3Clamp : Vector3Method {
	static constexpr const char *name = "clamp";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_min, const Vector3 &p_max) {
		return p_self.clamp(p_min, p_max);
	}
};
struct Vector3Clampf : Vector3Method {
	static constexpr const char *name = "clampf";
	static Vector3 op(const Vector3 &p_self, real_t p_min, real_t p_max) { return p_self.clampf(p_min, p_max); }
};
struct Vector3Snapped : Vector3Method {
	static constexpr const char *name = "snapped";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_step) { return p_self.snapped(p_step); }
};
struct Vector3Snappedf : Vector3Method {
	static constexpr const char *name = "snappedf";
	static Vector3 op(const Vector3 &p_self, real_t p_step) { return p_self.snappedf(p_step); }
};
struct Vector3Rotated : Vector3Method {
	static constexpr const char *name = "rotated";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_axis, real_t p_angle) {
		return p_self.rotated(p_axis, p_angle);
	}
};
struct Vector3Lerp : Vector3Method {
	static constexpr const char *name = "lerp";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_to, real_t p_weight) { return p_self.lerp(p_to, p_weight); }
};
// Rotates about the common normal while the length moves linearly; zero, parallel and opposite
// vectors have no such normal and fall back to lerp.
struct Vector3Slerp : Vector3Method {
	static constexpr const char *name = "slerp";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_to, real_t p_weight) {
		const real_t start_length_squared = p_self.length_squared();
		const real_t end_length_squared = p_to.length_squared();
		if (start_length_squared == 0.0f || end_length_squared == 0.0f) {
			return p_self.lerp(p_to, p_weight);
		}
		Vector3 axis = p_self.cross(p_to);
		const real_t axis_length_squared = axis.length_squared();
		if (axis_length_squared == 0.0f) {
			return p_self.lerp(p_to, p_weight);
		}
		const real_t axis_length = std::sqrt(axis_length_squared);
		axis = Vector3(axis.x / axis_length, axis.y / axis_length, axis.z / axis_length);
		const real_t start_length = std::sqrt(start_length_squared);
		const real_t result_length = (std::sqrt(end_length_squared) - start_length) * p_weight + start_length;
		const real_t angle = std::atan2(axis_length, p_self.dot(p_to));
		return p_self.rotated(axis, angle * p_weight) * (result_length / start_length);
	}
};
struct Vector3CubicInterpolate : Vector3Method {
	static constexpr const char *name = "cubic_interpolate";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_to, const Vector3 &p_pre, const Vector3 &p_post,
			real_t p_weight) {
		return BuiltinMathFormulas::cubic_interpolate(p_self, p_to, p_pre, p_post, p_weight);
	}
};
struct Vector3CubicInterpolateInTime : Vector3Method {
	static constexpr const char *name = "cubic_interpolate_in_time";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_to, const Vector3 &p_pre, const Vector3 &p_post,
			real_t p_weight, real_t p_to_t, real_t p_pre_t, real_t p_post_t) {
		return BuiltinMathFormulas::cubic_interpolate_in_time(p_self, p_to, p_pre, p_post, p_weight, p_to_t, p_pre_t,
				p_post_t);
	}
};
struct Vector3BezierInterpolate : Vector3Method {
	static constexpr const char *name = "bezier_interpolate";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_control_1, const Vector3 &p_control_2,
			const Vector3 &p_end, real_t p_t) {
		return BuiltinMathFormulas::bezier_interpolate(p_self, p_control_1, p_control_2, p_end, p_t);
	}
};
struct Vector3BezierDerivative : Vector3Method {
	static constexpr const char *name = "bezier_derivative";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_control_1, const Vector3 &p_control_2,
			const Vector3 &p_end, real_t p_t) {
		return BuiltinMathFormulas::bezier_derivative(p_self, p_control_1, p_control_2, p_end, p_t);
	}
};
struct Vector3MoveToward : Vector3Method {
	static constexpr const char *name = "move_toward";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_to, real_t p_delta) {
		return p_self.move_toward(p_to, p_delta);
	}
};
struct Vector3Dot : Vector3Method {
	static constexpr const char *name = "dot";
	static real_t op(const Vector3 &p_self, const Vector3 &p_with) { return p_self.dot(p_with); }
};
struct Vector3Cross : Vector3Method {
	static constexpr const char *name = "cross";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_with) { return p_self.cross(p_with); }
};
struct Vector3Outer : Vector3Method {
	static constexpr const char *name = "outer";
	static Basis op(const Vector3 &p_self, const Vector3 &p_with) { return p_self.outer(p_with); }
};
struct Vector3Abs : Vector3Method {
	static constexpr const char *name = "abs";
	static Vector3 op(const Vector3 &p_self) { return p_self.abs(); }
};
struct Vector3Floor : Vector3Method {
	static constexpr const char *name = "floor";
	static Vector3 op(const Vector3 &p_self) { return p_self.floor(); }
};
struct Vector3Ceil : Vector3Method {
	static constexpr const char *name = "ceil";
	static Vector3 op(const Vector3 &p_self) { return p_self.ceil(); }
};
struct Vector3Round : Vector3Method {
	static constexpr const char *name = "round";
	static Vector3 op(const Vector3 &p_self) { return p_self.round(); }
};
struct Vector3Posmod : Vector3Method {
	static constexpr const char *name = "posmod";
	static Vector3 op(const Vector3 &p_self, real_t p_mod) { return p_self.posmod(p_mod); }
};
struct Vector3Posmodv : Vector3Method {
	static constexpr const char *name = "posmodv";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_modv) { return p_self.posmodv(p_modv); }
};
struct Vector3Project : Vector3Method {
	static constexpr const char *name = "project";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_to) { return p_self.project(p_to); }
};
struct Vector3Slide : Vector3Method {
	static constexpr const char *name = "slide";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_normal) { return p_self.slide(p_normal); }
};
struct Vector3Bounce : Vector3Method {
	static constexpr const char *name = "bounce";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_normal) { return p_self.bounce(p_normal); }
};
struct Vector3Reflect : Vector3Method {
	static constexpr const char *name = "reflect";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_normal) { return p_self.reflect(p_normal); }
};
struct Vector3Sign : Vector3Method {
	static constexpr const char *name = "sign";
	static Vector3 op(const Vector3 &p_self) { return p_self.sign(); }
};
struct Vector3OctahedronEncode : Vector3Method {
	static constexpr const char *name = "octahedron_encode";
	static Vector2 op(const Vector3 &p_self) { return p_self.octahedron_encode(); }
};
struct Vector3Min : Vector3Method {
	static constexpr const char *name = "min";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_with) {
		return BuiltinMathFormulas::componentwise_min(p_self, p_with);
	}
};
struct Vector3Minf : Vector3Method {
	static constexpr const char *name = "minf";
	static Vector3 op(const Vector3 &p_self, real_t p_with) {
		return BuiltinMathFormulas::componentwise_min(p_self, BuiltinMathFormulas::splat<Vector3>(p_with));
	}
};
struct Vector3Max : Vector3Method {
	static constexpr const char *name = "max";
	static Vector3 op(const Vector3 &p_self, const Vector3 &p_with) {
		return BuiltinMathFormulas::componentwise_max(p_self, p_with);
	}
};
struct Vector3Maxf : Vector3Method {
	static constexpr const char *name = "maxf";
	static Vector3 op(const Vector3 &p_self, real_t p_with) {
		return BuiltinMathFormulas::componentwise_max(p_self, BuiltinMathFormulas::splat<Vector3>(p_with));
	}
};
struct Vector3OctahedronDecode : BuiltinMethodKind<Variant::VECTOR3, false, true> {
	static constexpr const char *name = "octahedron_decode";
	static Vector3 op(const Vector2 &p_oct) { return Vector3::octahedron_decode(p_oct); }
};

// Vector3i.

struct Vector3iMinAxisIndex : Vector3iMethod {
	static constexpr const char *name = "min_axis_index";
	static int64_t op(const Vector3i &p_self) { return p_self.min_axis_index(); }
};
struct Vector3iMaxAxisIndex : Vector3iMethod {
	static constexpr const char *name = "max_axis_index";
	static int64_t op(const Vector3i &p_self) { return p_self.max_axis_index(); }
};
// The component differences are exact in 64 bits; only their squares' sum can wrap.
int64_t vector3i_distance_squared(const Vector3i &p_from, const Vector3i &p_to) {
	uint64_t sum = 0;
	for (int i = 0; i < 3; i++) {
		const int64_t difference = int64_t(p_to[i]) - int64_t(p_from[i]);
		sum += uint64_t(difference) * uint64_t(difference);
	}
	return int64_t(sum);
}

struct Vector3iDistanceTo : Vector3iMethod {
	static constexpr const char *name = "distance_to";
	static double op(const Vector3i &p_self, const Vector3i &p_to) {
		return std::sqrt(double(vector3i_distance_squared(p_self, p_to)));
	}
};
struct Vector3iDistanceSquaredTo : Vector3iMethod {
	static constexpr const char *name = "distance_squared_to";
	static int64_t op(const Vector3i &p_self, const Vector3i &p_to) { return vector3i_distance_squared(p_self, p_to); }
};
struct Vector3iLength : Vector3iMethod {
	static constexpr const char *name = "length";
	static double op(const Vector3i &p_self) { return p_self.length(); }
};
struct Vector3iLengthSquared : Vector3iMethod {
	static constexpr const char *name = "length_squared";
	static int64_t op(const Vector3i &p_self) { return p_self.length_squared(); }
};
struct Vector3iSign : Vector3iMethod {
	static constexpr const char *name = "sign";
	static Vector3i op(const Vector3i &p_self) { return p_self.sign(); }
};
struct Vector3iAbs : Vector3iMethod {
	static constexpr const char *name = "abs";
	static Vector3i op(const Vector3i &p_self) { return p_self.abs(); }
};
struct Vector3iClamp : Vector3iMethod {
	static constexpr const char *name = "clamp";
	static Vector3i op(const Vector3i &p_self, const Vector3i &p_min, const Vector3i &p_max) {
		return p_self.clamp(p_min, p_max);
	}
};
struct Vector3iClampi : Vector3iMethod {
	static constexpr const char *name = "clampi";
	static Vector3i op(const Vector3i &p_self, int32_t p_min, int32_t p_max) { return p_self.clampi(p_min, p_max); }
};
struct Vector3iSnapped : Vector3iMethod {
	static constexpr const char *name = "snapped";
	static Vector3i op(const Vector3i &p_self, const Vector3i &p_step) { return p_self.snapped(p_step); }
};
struct Vector3iSnappedi : Vector3iMethod {
	static constexpr const char *name = "snappedi";
	static Vector3i op(const Vector3i &p_self, int32_t p_step) { return p_self.snappedi(p_step); }
};
struct Vector3iMin : Vector3iMethod {
	static constexpr const char *name = "min";
	static Vector3i op(const Vector3i &p_self, const Vector3i &p_with) { return p_self.min(p_with); }
};
struct Vector3iMini : Vector3iMethod {
	static constexpr const char *name = "mini";
	static Vector3i op(const Vector3i &p_self, int32_t p_with) { return p_self.min(Vector3i(p_with, p_with, p_with)); }
};
struct Vector3iMax : Vector3iMethod {
	static constexpr const char *name = "max";
	static Vector3i op(const Vector3i &p_self, const Vector3i &p_with) { return p_self.max(p_with); }
};
struct Vector3iMaxi : Vector3iMethod {
	static constexpr const char *name = "maxi";
	static Vector3i op(const Vector3i &p_self, int32_t p_with) { return p_self.max(Vector3i(p_with, p_with, p_with)); }
};

} // namespace

void register_builtin_methods_vector3() {
	register_math_method<Vector3MinAxisIndex>();
	register_math_method<Vector3MaxAxisIndex>();
	register_math_method<Vector3AngleTo>();
	register_math_method<Vector3SignedAngleTo>();
	register_math_method<Vector3DirectionTo>();
	register_math_method<Vector3DistanceTo>();
	register_math_method<Vector3DistanceSquaredTo>();
	register_math_method<Vector3Length>();
	register_math_method<Vector3LengthSquared>();
	register_math_method<Vector3LimitLength>(variant_vector_of(1.0));
	register_math_method<Vector3Normalized>();
	register_math_method<Vector3IsNormalized>();
	register_math_method<Vector3IsEqualApprox>();
	register_math_method<Vector3IsZeroApprox>();
	register_math_method<Vector3IsFinite>();
	register_math_method<Vector3Inverse>();
	register_math_method<Vector3Clamp>();
	register_math_method<Vector3Clampf>();
	register_math_method<Vector3Snapped>();
	register_math_method<Vector3Snappedf>();
	register_math_method<Vector3Rotated>();
	register_math_method<Vector3Lerp>();
	register_math_method<Vector3Slerp>();
	register_math_method<Vector3CubicInterpolate>();
	register_math_method<Vector3CubicInterpolateInTime>();
	register_math_method<Vector3BezierInterpolate>();
	register_math_method<Vector3BezierDerivative>();
	register_math_method<Vector3MoveToward>();
	register_math_method<Vector3Dot>();
	register_math_method<Vector3Cross>();
	register_math_method<Vector3Outer>();
	register_math_method<Vector3Abs>();
	register_math_method<Vector3Floor>();
	register_math_method<Vector3Ceil>();
	register_math_method<Vector3Round>();
	register_math_method<Vector3Posmod>();
	register_math_method<Vector3Posmodv>();
	register_math_method<Vector3Project>();
	register_math_method<Vector3Slide>();
	register_math_method<Vector3Bounce>();
	register_math_method<Vector3Reflect>();
	register_math_method<Vector3Sign>();
	register_math_method<Vector3OctahedronEncode>();
	register_math_method<Vector3Min>();
	register_math_method<Vector3Minf>();
	register_math_method<Vector3Max>();
	register_math_method<Vector3Maxf>();
	register_math_method<Vector3OctahedronDecode>();
}

void register_builtin_methods_vector3i() {
	register_math_method<Vector3iMinAxisIndex>();
	register_math_method<Vector3iMaxAxisIndex>();
	register_math_method<Vector3iDistanceTo>();
	register_math_method<Vector3iDistanceSquaredTo>();
	register_math_method<Vector3iLength>();
	register_math_method<Vector3iLengthSquared>();
	register_math_method<Vector3iSign>();
	register_math_method<Vector3iAbs>();
	register_math_method<Vector3iClamp>();
	register_math_method<Vector3iClampi>();
	register_math_method<Vector3iSnapped>();
	register_math_method<Vector3iSnappedi>();
	register_math_method<Vector3iMin>();
	register_math_method<Vector3iMini>();
	register_math_method<Vector3iMax>();
	register_math_method<Vector3iMaxi>();
}
