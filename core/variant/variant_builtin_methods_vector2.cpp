// The built-in methods of Vector2 and Vector2i.
#include "core/variant/variant_builtin_methods_math.h"

namespace {

using Vector2Method = BuiltinMethodKind<Variant::VECTOR2, true>;
using Vector2iMethod = BuiltinMethodKind<Variant::VECTOR2I, true>;

struct Vector2Angle : Vector2Method {
	static constexpr const char *name = "angle";
	static real_t op(const Vector2 &p_self) { return p_self.angle(); }
};
struct Vector2AngleTo : Vector2Method {
	static constexpr const char *name = "angle_to";
	static real_t op(const Vector2 &p_self, const Vector2 &p_to) { return p_self.angle_to(p_to); }
};
struct Vector2AngleToPoint : Vector2Method {
	static constexpr const char *name = "angle_to_point";
	static real_t op(const Vector2 &p_self, const Vector2 &p_to) { return p_self.angle_to_point(p_to); }
};
struct Vector2DirectionTo : Vector2Method {
	static constexpr const char *name = "direction_to";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_to) { return p_self.direction_to(p_to); }
};
struct Vector2DistanceTo : Vector2Method {
	static constexpr const char *name = "distance_to";
	static real_t op(const Vector2 &p_self, const Vector2 &p_to) { return p_self.distance_to(p_to); }
};
struct Vector2DistanceSquaredTo : Vector2Method {
	static constexpr const char *name = "distance_squared_to";
	static real_t op(const Vector2 &p_self, const Vector2 &p_to) { return p_self.distance_squared_to(p_to); }
};
struct Vector2Length : Vector2Method {
	static constexpr const char *name = "length";
	static real_t op(const Vector2 &p_self) { return p_self.length(); }
};
struct Vector2LengthSquared : Vector2Method {
	static constexpr const char *name = "length_squared";
	static real_t op(const Vector2 &p_self) { return p_self.length_squared(); }
};
struct Vector2LimitLength : Vector2Method {
	static constexpr const char *name = "limit_length";
	static Vector2 op(const Vector2 &p_self, real_t p_length) { return p_self.limit_length(p_length); }
};
struct Vector2Normalized : Vector2Method {
	static constexpr const char *name = "normalized";
	static Vector2 op(const Vector2 &p_self) { return p_self.normalized(); }
};
struct Vector2IsNormalized : Vector2Method {
	static constexpr const char *name = "is_normalized";
	static bool op(const Vector2 &p_self) { return p_self.is_normalized(); }
};
struct Vector2IsEqualApprox : Vector2Method {
	static constexpr const char *name = "is_equal_approx";
	static bool op(const Vector2 &p_self, const Vector2 &p_other) { return p_self.is_equal_approx(p_other); }
};
struct Vector2IsZeroApprox : Vector2Method {
	static constexpr const char *name = "is_zero_approx";
	static bool op(const Vector2 &p_self) { return p_self.is_zero_approx(); }
};
struct Vector2IsFinite : Vector2Method {
	static constexpr const char *name = "is_finite";
	static bool op(const Vector2 &p_self) { return p_self.is_finite(); }
};
struct Vector2Posmod : Vector2Method {
	static constexpr const char *name = "posmod";
	static Vector2 op(const Vector2 &p_self, real_t p_mod) { return p_self.posmod(p_mod); }
};
struct Vector2Posmodv : Vector2Method {
	static constexpr const char *name = "posmodv";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_modv) { return p_self.posmodv(p_modv); }
};
struct Vector2Project : Vector2Method {
	static constexpr const char *name = "project";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_to) { return p_self.project(p_to); }
};
struct Vector2Lerp : Vector2Method {
	static constexpr const char *name = "lerp";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_to, real_t p_weight) { return p_self.lerp(p_to, p_weight); }
};
// Rotates towards the target while the length moves linearly; a zero end falls back to lerp.
struct Vector2Slerp : Vector2Method {
	static constexpr const char *name = "slerp";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_to, real_t p_weight) {
		const real_t start_length_squared = p_self.length_squared();
		const real_t end_length_squared = p_to.length_squared();
		if (start_length_squared == 0.0f || end_length_squared == 0.0f) {
			return p_self.lerp(p_to, p_weight);
		}
		const real_t start_length = std::sqrt(start_length_squared);
		const real_t result_length = (std::sqrt(end_length_squared) - start_length) * p_weight + start_length;
		const real_t angle = p_self.angle_to(p_to) * p_weight;
		return p_self.rotated(angle) * (result_length / start_length);
	}
};
struct Vector2CubicInterpolate : Vector2Method {
	static constexpr const char *name = "cubic_interpolate";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_to, const Vector2 &p_pre, const Vector2 &p_post,
			real_t p_weight) {
		return BuiltinMathFormulas::cubic_interpolate(p_self, p_to, p_pre, p_post, p_weight);
	}
};
struct Vector2CubicInterpolateInTime : Vector2Method {
	static constexpr const char *name = "cubic_interpolate_in_time";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_to, const Vector2 &p_pre, const Vector2 &p_post,
			real_t p_weight, real_t p_to_t, real_t p_pre_t, real_t p_post_t) {
		return BuiltinMathFormulas::cubic_interpolate_in_time(p_self, p_to, p_pre, p_post, p_weight, p_to_t, p_pre_t,
				p_post_t);
	}
};
struct Vector2BezierInterpolate : Vector2Method {
	static constexpr const char *name = "bezier_interpolate";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_control_1, const Vector2 &p_control_2,
			const Vector2 &p_end, real_t p_t) {
		return BuiltinMathFormulas::bezier_interpolate(p_self, p_control_1, p_control_2, p_end, p_t);
	}
};
struct Vector2BezierDerivative : Vector2Method {
	static constexpr const char *name = "bezier_derivative";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_control_1, const Vector2 &p_control_2,
			const Vector2 &p_end, real_t p_t) {
		return BuiltinMathFormulas::bezier_derivative(p_self, p_control_1, p_control_2, p_end, p_t);
	}
};
// Ties and NaN go to x.
struct Vector2MaxAxisIndex : Vector2Method {
	static constexpr const char *name = "max_axis_index";
	static int64_t op(const Vector2 &p_self) { return p_self.y > p_self.x ? Vector2::AXIS_Y : Vector2::AXIS_X; }
};
// Ties and NaN go to y.
struct Vector2MinAxisIndex : Vector2Method {
	static constexpr const char *name = "min_axis_index";
	static int64_t op(const Vector2 &p_self) { return p_self.x < p_self.y ? Vector2::AXIS_X : Vector2::AXIS_Y; }
};
struct Vector2MoveToward : Vector2Method {
	static constexpr const char *name = "move_toward";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_to, real_t p_delta) {
		return p_self.move_toward(p_to, p_delta);
	}
};
struct Vector2Rotated : Vector2Method {
	static constexpr const char *name = "rotated";
	static Vector2 op(const Vector2 &p_self, real_t p_angle) { return p_self.rotated(p_angle); }
};
struct Vector2Orthogonal : Vector2Method {
	static constexpr const char *name = "orthogonal";
	static Vector2 op(const Vector2 &p_self) { return Vector2(p_self.y, -p_self.x); }
};
struct Vector2Floor : Vector2Method {
	static constexpr const char *name = "floor";
	static Vector2 op(const Vector2 &p_self) { return p_self.floor(); }
};
struct Vector2Ceil : Vector2Method {
	static constexpr const char *name = "ceil";
	static Vector2 op(const Vector2 &p_self) { return p_self.ceil(); }
};
struct Vector2Round : Vector2Method {
	static constexpr const char *name = "round";
	static Vector2 op(const Vector2 &p_self) { return p_self.round(); }
};
// No guard against a zero height: IEEE division decides.
struct Vector2Aspect : Vector2Method {
	static constexpr const char *name = "aspect";
	static real_t op(const Vector2 &p_self) { return p_self.x / p_self.y; }
};
struct Vector2Dot : Vector2Method {
	static constexpr const char *name = "dot";
	static real_t op(const Vector2 &p_self, const Vector2 &p_with) { return p_self.dot(p_with); }
};
struct Vector2Slide : Vector2Method {
	static constexpr const char *name = "slide";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_normal) { return p_self.slide(p_normal); }
};
struct Vector2Bounce : Vector2Method {
	static constexpr const char *name = "bounce";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_normal) { return p_self.bounce(p_normal); }
};
struct Vector2Reflect : Vector2Method {
	static constexpr const char *name = "reflect";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_normal) { return p_self.reflect(p_normal); }
};
struct Vector2Cross : Vector2Method {
	static constexpr const char *name = "cross";
	static real_t op(const Vector2 &p_self, const Vector2 &p_with) { return p_self.cross(p_with); }
};
struct Vector2Abs : Vector2Method {
	static constexpr const char *name = "abs";
	static Vector2 op(const Vector2 &p_self) { return p_self.abs(); }
};
struct Vector2Sign : Vector2Method {
	static constexpr const char *name = "sign";
	static Vector2 op(const Vector2 &p_self) { return p_self.sign(); }
};
struct Vector2Clamp : Vector2Method {
	static constexpr const char *name = "clamp";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_min, const Vector2 &p_max) {
		return p_self.clamp(p_min, p_max);
	}
};
struct Vector2Clampf : Vector2Method {
	static constexpr const char *name = "clampf";
	static Vector2 op(const Vector2 &p_self, real_t p_min, real_t p_max) { return p_self.clampf(p_min, p_max); }
};
struct Vector2Snapped : Vector2Method {
	static constexpr const char *name = "snapped";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_step) { return p_self.snapped(p_step); }
};
struct Vector2Snappedf : Vector2Method {
	static constexpr const char *name = "snappedf";
	static Vector2 op(const Vector2 &p_self, real_t p_step) { return p_self.snappedf(p_step); }
};
struct Vector2Min : Vector2Method {
	static constexpr const char *name = "min";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_with) {
		return BuiltinMathFormulas::componentwise_min(p_self, p_with);
	}
};
struct Vector2Minf : Vector2Method {
	static constexpr const char *name = "minf";
	static Vector2 op(const Vector2 &p_self, real_t p_with) {
		return BuiltinMathFormulas::componentwise_min(p_self, Vector2(p_with, p_with));
	}
};
struct Vector2Max : Vector2Method {
	static constexpr const char *name = "max";
	static Vector2 op(const Vector2 &p_self, const Vector2 &p_with) {
		return BuiltinMathFormulas::componentwise_max(p_self, p_with);
	}
};
struct Vector2Maxf : Vector2Method {
	static constexpr const char *name = "maxf";
	static Vector2 op(const Vector2 &p_self, real_t p_with) {
		return BuiltinMathFormulas::componentwise_max(p_self, Vector2(p_with, p_with));
	}
};
struct Vector2FromAngle : BuiltinMethodKind<Variant::VECTOR2, false, true> {
	static constexpr const char *name = "from_angle";
	static Vector2 op(real_t p_angle) { return Vector2::from_angle(p_angle); }
};

// Vector2i.

struct Vector2iAspect : Vector2iMethod {
	static constexpr const char *name = "aspect";
	static real_t op(const Vector2i &p_self) { return real_t(p_self.x) / real_t(p_self.y); }
};
struct Vector2iMaxAxisIndex : Vector2iMethod {
	static constexpr const char *name = "max_axis_index";
	static int64_t op(const Vector2i &p_self) { return p_self.x < p_self.y ? Vector2i::AXIS_Y : Vector2i::AXIS_X; }
};
struct Vector2iMinAxisIndex : Vector2iMethod {
	static constexpr const char *name = "min_axis_index";
	static int64_t op(const Vector2i &p_self) { return p_self.x < p_self.y ? Vector2i::AXIS_X : Vector2i::AXIS_Y; }
};
struct Vector2iDistanceTo : Vector2iMethod {
	static constexpr const char *name = "distance_to";
	static double op(const Vector2i &p_self, const Vector2i &p_to) { return p_self.distance_to(p_to); }
};
struct Vector2iDistanceSquaredTo : Vector2iMethod {
	static constexpr const char *name = "distance_squared_to";
	static int64_t op(const Vector2i &p_self, const Vector2i &p_to) { return p_self.distance_squared_to(p_to); }
};
struct Vector2iLength : Vector2iMethod {
	static constexpr const char *name = "length";
	static double op(const Vector2i &p_self) { return p_self.length(); }
};
struct Vector2iLengthSquared : Vector2iMethod {
	static constexpr const char *name = "length_squared";
	static int64_t op(const Vector2i &p_self) { return p_self.length_squared(); }
};
struct Vector2iSign : Vector2iMethod {
	static constexpr const char *name = "sign";
	static Vector2i op(const Vector2i &p_self) { return p_self.sign(); }
};
struct Vector2iAbs : Vector2iMethod {
	static constexpr const char *name = "abs";
	static Vector2i op(const Vector2i &p_self) { return p_self.abs(); }
};
struct Vector2iClamp : Vector2iMethod {
	static constexpr const char *name = "clamp";
	static Vector2i op(const Vector2i &p_self, const Vector2i &p_min, const Vector2i &p_max) {
		return p_self.clamp(p_min, p_max);
	}
};
struct Vector2iClampi : Vector2iMethod {
	static constexpr const char *name = "clampi";
	static Vector2i op(const Vector2i &p_self, int32_t p_min, int32_t p_max) { return p_self.clampi(p_min, p_max); }
};
struct Vector2iSnapped : Vector2iMethod {
	static constexpr const char *name = "snapped";
	static Vector2i op(const Vector2i &p_self, const Vector2i &p_step) { return p_self.snapped(p_step); }
};
struct Vector2iSnappedi : Vector2iMethod {
	static constexpr const char *name = "snappedi";
	static Vector2i op(const Vector2i &p_self, int32_t p_step) { return p_self.snappedi(p_step); }
};
struct Vector2iMin : Vector2iMethod {
	static constexpr const char *name = "min";
	static Vector2i op(const Vector2i &p_self, const Vector2i &p_with) { return p_self.min(p_with); }
};
struct Vector2iMini : Vector2iMethod {
	static constexpr const char *name = "mini";
	static Vector2i op(const Vector2i &p_self, int32_t p_with) { return p_self.min(Vector2i(p_with, p_with)); }
};
struct Vector2iMax : Vector2iMethod {
	static constexpr const char *name = "max";
	static Vector2i op(const Vector2i &p_self, const Vector2i &p_with) { return p_self.max(p_with); }
};
struct Vector2iMaxi : Vector2iMethod {
	static constexpr const char *name = "maxi";
	static Vector2i op(const Vector2i &p_self, int32_t p_with) { return p_self.max(Vector2i(p_with, p_with)); }
};

} // namespace

void register_builtin_methods_vector2() {
	register_math_method<Vector2Angle>();
	register_math_method<Vector2AngleTo>();
	register_math_method<Vector2AngleToPoint>();
	register_math_method<Vector2DirectionTo>();
	register_math_method<Vector2DistanceTo>();
	register_math_method<Vector2DistanceSquaredTo>();
	register_math_method<Vector2Length>();
	register_math_method<Vector2LengthSquared>();
	register_math_method<Vector2LimitLength>(variant_vector_of(1.0));
	register_math_method<Vector2Normalized>();
	register_math_method<Vector2IsNormalized>();
	register_math_method<Vector2IsEqualApprox>();
	register_math_method<Vector2IsZeroApprox>();
	register_math_method<Vector2IsFinite>();
	register_math_method<Vector2Posmod>();
	register_math_method<Vector2Posmodv>();
	register_math_method<Vector2Project>();
	register_math_method<Vector2Lerp>();
	register_math_method<Vector2Slerp>();
	register_math_method<Vector2CubicInterpolate>();
	register_math_method<Vector2CubicInterpolateInTime>();
	register_math_method<Vector2BezierInterpolate>();
	register_math_method<Vector2BezierDerivative>();
	register_math_method<Vector2MaxAxisIndex>();
	register_math_method<Vector2MinAxisIndex>();
	register_math_method<Vector2MoveToward>();
	register_math_method<Vector2Rotated>();
	register_math_method<Vector2Orthogonal>();
	register_math_method<Vector2Floor>();
	register_math_method<Vector2Ceil>();
	register_math_method<Vector2Round>();
	register_math_method<Vector2Aspect>();
	register_math_method<Vector2Dot>();
	register_math_method<Vector2Slide>();
	register_math_method<Vector2Bounce>();
	register_math_method<Vector2Reflect>();
	register_math_method<Vector2Cross>();
	register_math_method<Vector2Abs>();
	register_math_method<Vector2Sign>();
	register_math_method<Vector2Clamp>();
	register_math_method<Vector2Clampf>();
	register_math_method<Vector2Snapped>();
	register_math_method<Vector2Snappedf>();
	register_math_method<Vector2Min>();
	register_math_method<Vector2Minf>();
	register_math_method<Vector2Max>();
	register_math_method<Vector2Maxf>();
	register_math_method<Vector2FromAngle>();
}

void register_builtin_methods_vector2i() {
	register_math_method<Vector2iAspect>();
	register_math_method<Vector2iMaxAxisIndex>();
	register_math_method<Vector2iMinAxisIndex>();
	register_math_method<Vector2iDistanceTo>();
	register_math_method<Vector2iDistanceSquaredTo>();
	register_math_method<Vector2iLength>();
	register_math_method<Vector2iLengthSquared>();
	register_math_method<Vector2iSign>();
	register_math_method<Vector2iAbs>();
	register_math_method<Vector2iClamp>();
	register_math_method<Vector2iClampi>();
	register_math_method<Vector2iSnapped>();
	register_math_method<Vector2iSnappedi>();
	register_math_method<Vector2iMin>();
	register_math_method<Vector2iMini>();
	register_math_method<Vector2iMax>();
	register_math_method<Vector2iMaxi>();
}
