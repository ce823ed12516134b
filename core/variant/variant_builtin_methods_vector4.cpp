// The built-in methods of Vector4 and Vector4i.
#include "core/variant/variant_builtin_methods_math.h"

namespace {

using Vector4Method = BuiltinMethodKind<Variant::VECTOR4, true>;
using Vector4iMethod = BuiltinMethodKind<Variant::VECTOR4I, true>;

struct Vector4MinAxisIndex : Vector4Method {
	static constexpr const char *name = "min_axis_index";
	static int64_t op(const Vector4 &p_self) { return p_self.min_axis_index(); }
};
struct Vector4MaxAxisIndex : Vector4Method {
	static constexpr const char *name = "max_axis_index";
	static int64_t op(const Vector4 &p_self) { return p_self.max_axis_index(); }
};
struct Vector4Length : Vector4Method {
	static constexpr const char *name = "length";
	static real_t op(const Vector4 &p_self) { return p_self.length(); }
};
struct Vector4LengthSquared : Vector4Method {
	static constexpr const char *name = "length_squared";
	static real_t op(const Vector4 &p_self) { return p_self.length_squared(); }
};
struct Vector4Abs : Vector4Method {
	static constexpr const char *name = "abs";
	static Vector4 op(const Vector4 &p_self) { return p_self.abs(); }
};
struct Vector4Sign : Vector4Method {
	static constexpr const char *name = "sign";
	static Vector4 op(const Vector4 &p_self) { return p_self.sign(); }
};
struct Vector4Floor : Vector4Method {
	static constexpr const char *name = "floor";
	static Vector4 op(const Vector4 &p_self) { return p_self.floor(); }
};
struct Vector4Ceil : Vector4Method {
	static constexpr const char *name = "ceil";
	static Vector4 op(const Vector4 &p_self) { return p_self.ceil(); }
};
struct Vector4Round : Vector4Method {
	static constexpr const char *name = "round";
	static Vector4 op(const Vector4 &p_self) { return p_self.round(); }
};
struct Vector4Lerp : Vector4Method {
	static constexpr const char *name = "lerp";
	static Vector4 op(const Vector4 &p_self, const Vector4 &p_to, real_t p_weight) {
		return p_self.lerp(p_to, p_weight);
	}
};
struct Vector4CubicInterpolate : Vector4Method {
	static constexpr const char *name = "cubic_interpolate";
	static Vector4 op(const Vector4 &p_self, const Vector4 &p_to, const Vector4 &p_pre, const Vector4 &p_post, real_t p_weight) {
		return p_self.cubic_interpolate(p_to, p_pre, p_post, p_weight);
	}
};
struct Vector4CubicInterpolateInTime : Vector4Method {
	static constexpr const char *name = "cubic_interpolate_in_time";
	static Vector4 op(const Vector4 &p_self, const Vector4 &p_to, const Vector4 &p_pre, const Vector4 &p_post, real_t p_weight, real_t p_to_t, real_t p_pre_t, real_t p_post_t) {
		return p_self.cubic_interpolate_in_time(p_to, p_pre, p_post, p_weight, p_to_t, p_pre_t, p_post_t);
	}
};
struct Vector4Posmod : Vector4Method {
	static constexpr const char *name = "posmod";
	static Vector4 op(const Vector4 &p_self, real_t p_mod) { return p_self.posmod(p_mod); }
};
struct Vector4Posmodv : Vector4Method {
	static constexpr const char *name = "posmodv";
	static Vector4 op(const Vector4 &p_self, const Vector4 &p_modv) { return p_self.posmodv(p_modv); }
};
struct Vector4Snapped : Vector4Method {
	static constexpr const char *name = "snapped";
	static Vector4 op(const Vector4 &p_self, const Vector4 &p_step) { return p_self.snapped(p_step); }
};
struct Vector4Snappedf : Vector4Method {
	static constexpr const char *name = "snappedf";
	static Vector4 op(const Vector4 &p_self, real_t p_step) { return p_self.snappedf(p_step); }
};
struct Vector4Clamp : Vector4Method {
	static constexpr const char *name = "clamp";
	static Vector4 op(const Vector4 &p_self, const Vector4 &p_min, const Vector4 &p_max) {
		return p_self.clamp(p_min, p_max);
	}
};
struct Vector4Clampf : Vector4Method {
	static constexpr const char *name = "clampf";
	static Vector4 op(const Vector4 &p_self, real_t p_min, real_t p_max) { return p_self.clampf(p_min, p_max); }
};
struct Vector4Normalized : Vector4Method {
	static constexpr const char *name = "normalized";
	static Vector4 op(const Vector4 &p_self) { return p_self.normalized(); }
};
struct Vector4IsNormalized : Vector4Method {
	static constexpr const char *name = "is_normalized";
	static bool op(const Vector4 &p_self) { return p_self.is_normalized(); }
};
struct Vector4DirectionTo : Vector4Method {
	static constexpr const char *name = "direction_to";
	static Vector4 op(const Vector4 &p_self, const Vector4 &p_to) { return p_self.direction_to(p_to); }
};
struct Vector4DistanceTo : Vector4Method {
	static constexpr const char *name = "distance_to";
	static real_t op(const Vector4 &p_self, const Vector4 &p_to) { return p_self.distance_to(p_to); }
};
struct Vector4DistanceSquaredTo : Vector4Method {
	static constexpr const char *name = "distance_squared_to";
	static real_t op(const Vector4 &p_self, const Vector4 &p_to) { return p_self.distance_squared_to(p_to); }
};
struct Vector4Dot : Vector4Method {
	static constexpr const char *name = "dot";
	static real_t op(const Vector4 &p_self, const Vector4 &p_with) { return p_self.dot(p_with); }
};
struct Vector4Inverse : Vector4Method {
	static constexpr const char *name = "inverse";
	static Vector4 op(const Vector4 &p_self) { return p_self.inverse(); }
};
struct Vector4IsEqualApprox : Vector4Method {
	static constexpr const char *name = "is_equal_approx";
	static bool op(const Vector4 &p_self, const Vector4 &p_other) { return p_self.is_equal_approx(p_other); }
};
struct Vector4IsZeroApprox : Vector4Method {
	static constexpr const char *name = "is_zero_approx";
	static bool op(const Vector4 &p_self) { return p_self.is_zero_approx(); }
};
struct Vector4IsFinite : Vector4Method {
	static constexpr const char *name = "is_finite";
	static bool op(const Vector4 &p_self) { return p_self.is_finite(); }
};
struct Vector4Min : Vector4Method {
	static constexpr const char *name = "min";
	static Vector4 op(const Vector4 &p_self, const Vector4 &p_with) {
		return BuiltinMathFormulas::componentwise_min(p_self, p_with);
	}
};
struct Vector4Minf : Vector4Method {
	static constexpr const char *name = "minf";
	static Vector4 op(const Vector4 &p_self, real_t p_with) {
		return BuiltinMathFormulas::componentwise_min(p_self, BuiltinMathFormulas::splat<Vector4>(p_with));
	}
};
struct Vector4Max : Vector4Method {
	static constexpr const char *name = "max";
	static Vector4 op(const Vector4 &p_self, const Vector4 &p_with) {
		return BuiltinMathFormulas::componentwise_max(p_self, p_with);
	}
};
struct Vector4Maxf : Vector4Method {
	static constexpr const char *name = "maxf";
	static Vector4 op(const Vector4 &p_self, real_t p_with) {
		return BuiltinMathFormulas::componentwise_max(p_self, BuiltinMathFormulas::splat<Vector4>(p_with));
	}
};

// Vector4i. Its distances take the differences with 32-bit wrap-around.

struct Vector4iMinAxisIndex : Vector4iMethod {
	static constexpr const char *name = "min_axis_index";
	static int64_t op(const Vector4i &p_self) { return p_self.min_axis_index(); }
};
struct Vector4iMaxAxisIndex : Vector4iMethod {
	static constexpr const char *name = "max_axis_index";
	static int64_t op(const Vector4i &p_self) { return p_self.max_axis_index(); }
};
struct Vector4iLength : Vector4iMethod {
	static constexpr const char *name = "length";
	static double op(const Vector4i &p_self) { return p_self.length(); }
};
struct Vector4iLengthSquared : Vector4iMethod {
	static constexpr const char *name = "length_squared";
	static int64_t op(const Vector4i &p_self) { return p_self.length_squared(); }
};
struct Vector4iSign : Vector4iMethod {
	static constexpr const char *name = "sign";
	static Vector4i op(const Vector4i &p_self) { return p_self.sign(); }
};
struct Vector4iAbs : Vector4iMethod {
	static constexpr const char *name = "abs";
	static Vector4i op(const Vector4i &p_self) { return p_self.abs(); }
};
struct Vector4iClamp : Vector4iMethod {
	static constexpr const char *name = "clamp";
	static Vector4i op(const Vector4i &p_self, const Vector4i &p_min, const Vector4i &p_max) {
		return p_self.clamp(p_min, p_max);
	}
};
struct Vector4iClampi : Vector4iMethod {
	static constexpr const char *name = "clampi";
	static Vector4i op(const Vector4i &p_self, int32_t p_min, int32_t p_max) { return p_self.clampi(p_min, p_max); }
};
struct Vector4iSnapped : Vector4iMethod {
	static constexpr const char *name = "snapped";
	static Vector4i op(const Vector4i &p_self, const Vector4i &p_step) { return p_self.snapped(p_step); }
};
struct Vector4iSnappedi : Vector4iMethod {
	static constexpr const char *name = "snappedi";
	static Vector4i op(const Vector4i &p_self, int32_t p_step) { return p_self.snappedi(p_step); }
};
struct Vector4iMin : Vector4iMethod {
	static constexpr const char *name = "min";
	static Vector4i op(const Vector4i &p_self, const Vector4i &p_with) { return p_self.min(p_with); }
};
struct Vector4iMini : Vector4iMethod {
	static constexpr const char *name = "mini";
	static Vector4i op(const Vector4i &p_self, int32_t p_with) {
		return p_self.min(Vector4i(p_with, p_with, p_with, p_with));
	}
};
struct Vector4iMax : Vector4iMethod {
	static constexpr const char *name = "max";
	static Vector4i op(const Vector4i &p_self, const Vector4i &p_with) { return p_self.max(p_with); }
};
struct Vector4iMaxi : Vector4iMethod {
	static constexpr const char *name = "maxi";
	static Vector4i op(const Vector4i &p_self, int32_t p_with) {
		return p_self.max(Vector4i(p_with, p_with, p_with, p_with));
	}
};
struct Vector4iDistanceTo : Vector4iMethod {
	static constexpr const char *name = "distance_to";
	static double op(const Vector4i &p_self, const Vector4i &p_to) { return (p_to - p_self).length(); }
};
struct Vector4iDistanceSquaredTo : Vector4iMethod {
	static constexpr const char *name = "distance_squared_to";
	static int64_t op(const Vector4i &p_self, const Vector4i &p_to) { return (p_to - p_self).length_squared(); }
};

} // namespace

void register_builtin_methods_vector4() {
	register_math_method<Vector4MinAxisIndex>();
	register_math_method<Vector4MaxAxisIndex>();
	register_math_method<Vector4Length>();
	register_math_method<Vector4LengthSquared>();
	register_math_method<Vector4Abs>();
	register_math_method<Vector4Sign>();
	register_math_method<Vector4Floor>();
	register_math_method<Vector4Ceil>();
	register_math_method<Vector4Round>();
	register_math_method<Vector4Lerp>();
	register_math_method<Vector4CubicInterpolate>();
	register_math_method<Vector4CubicInterpolateInTime>();
	register_math_method<Vector4Posmod>();
	register_math_method<Vector4Posmodv>();
	register_math_method<Vector4Snapped>();
	register_math_method<Vector4Snappedf>();
	register_math_method<Vector4Clamp>();
	register_math_method<Vector4Clampf>();
	register_math_method<Vector4Normalized>();
	register_math_method<Vector4IsNormalized>();
	register_math_method<Vector4DirectionTo>();
	register_math_method<Vector4DistanceTo>();
	register_math_method<Vector4DistanceSquaredTo>();
	register_math_method<Vector4Dot>();
	register_math_method<Vector4Inverse>();
	register_math_method<Vector4IsEqualApprox>();
	register_math_method<Vector4IsZeroApprox>();
	register_math_method<Vector4IsFinite>();
	register_math_method<Vector4Min>();
	register_math_method<Vector4Minf>();
	register_math_method<Vector4Max>();
	register_math_method<Vector4Maxf>();
}

void register_builtin_methods_vector4i() {
	register_math_method<Vector4iMinAxisIndex>();
	register_math_method<Vector4iMaxAxisIndex>();
	register_math_method<Vector4iLength>();
	register_math_method<Vector4iLengthSquared>();
	register_math_method<Vector4iSign>();
	register_math_method<Vector4iAbs>();
	register_math_method<Vector4iClamp>();
	register_math_method<Vector4iClampi>();
	register_math_method<Vector4iSnapped>();
	register_math_method<Vector4iSnappedi>();
	register_math_method<Vector4iMin>();
	register_math_method<Vector4iMini>();
	register_math_method<Vector4iMax>();
	register_math_method<Vector4iMaxi>();
	register_math_method<Vector4iDistanceTo>();
	register_math_method<Vector4iDistanceSquaredTo>();
}
