// The built-in methods of Quaternion.
#include "core/math/euler_order.h"
#include "core/variant/variant_builtin_methods_math.h"

namespace {

using QuaternionMethod = BuiltinMethodKind<Variant::QUATERNION, true>;

struct QuaternionLength : QuaternionMethod {
	static constexpr const char *name = "length";
	static real_t op(const Quaternion &p_self) { return p_self.length(); }
};
struct QuaternionLengthSquared : QuaternionMethod {
	static constexpr const char *name = "length_squared";
	static real_t op(const Quaternion &p_self) { return p_self.length_squared(); }
};
struct QuaternionNormalized : QuaternionMethod {
	static constexpr const char *name = "normalized";
	static Quaternion op(const Quaternion &p_self) { return p_self.normalized(); }
};
struct QuaternionIsNormalized : QuaternionMethod {
	static constexpr const char *name = "is_normalized";
	static bool op(const Quaternion &p_self) { return p_self.is_normalized(); }
};
struct QuaternionIsEqualApprox : QuaternionMethod {
	static constexpr const char *name = "is_equal_approx";
	static bool op(const Quaternion &p_self, const Quaternion &p_other) { return p_self.is_equal_approx(p_other); }
};
struct QuaternionIsFinite : QuaternionMethod {
	static constexpr const char *name = "is_finite";
	static bool op(const Quaternion &p_self) { return p_self.is_finite(); }
};
struct QuaternionInverse : QuaternionMethod {
	static constexpr const char *name = "inverse";
	static Quaternion op(const Quaternion &p_self) { return p_self.inverse(); }
};
struct QuaternionLog : QuaternionMethod {
	static constexpr const char *name = "log";
	static Quaternion op(const Quaternion &p_self) { return p_self.log(); }
};
struct QuaternionExp : QuaternionMethod {
	static constexpr const char *name = "exp";
	static Quaternion op(const Quaternion &p_self) { return p_self.exp(); }
};
struct QuaternionAngleTo : QuaternionMethod {
	static constexpr const char *name = "angle_to";
	static real_t op(const Quaternion &p_self, const Quaternion &p_to) { return p_self.angle_to(p_to); }
};
struct QuaternionDot : QuaternionMethod {
	static constexpr const char *name = "dot";
	static real_t op(const Quaternion &p_self, const Quaternion &p_with) { return p_self.dot(p_with); }
};
struct QuaternionSlerp : QuaternionMethod {
	static constexpr const char *name = "slerp";
	static Quaternion op(const Quaternion &p_self, const Quaternion &p_to, real_t p_weight) {
		return p_self.slerp(p_to, p_weight);
	}
};
struct QuaternionSlerpni : QuaternionMethod {
	static constexpr const char *name = "slerpni";
	static Quaternion op(const Quaternion &p_self, const Quaternion &p_to, real_t p_weight) {
		return p_self.slerpni(p_to, p_weight);
	}
};
struct QuaternionSphericalCubicInterpolate : QuaternionMethod {
	static constexpr const char *name = "spherical_cubic_interpolate";
	static Quaternion op(const Quaternion &p_self, const Quaternion &p_to, const Quaternion &p_pre,
			const Quaternion &p_post, real_t p_weight) {
		return p_self.spherical_cubic_interpolate(p_to, p_pre, p_post, p_weight);
	}
};
struct QuaternionSphericalCubicInterpolateInTime : QuaternionMethod {
	static constexpr const char *name = "spherical_cubic_interpolate_in_time";
	static Quaternion op(const Quaternion &p_self, const Quaternion &p_to, const Quaternion &p_pre,
			const Quaternion &p_post, real_t p_weight, real_t p_to_t, real_t p_pre_t, real_t p_post_t) {
		return p_self.spherical_cubic_interpolate_in_time(p_to, p_pre, p_post, p_weight, p_to_t, p_pre_t, p_post_t);
	}
};
// An order outside the six is reported by the basis conversion and gives the zero vector.
struct QuaternionGetEuler : QuaternionMethod {
	static constexpr const char *name = "get_euler";
	static Vector3 op(const Quaternion &p_self, int32_t p_order) { return p_self.get_euler(EulerOrder(p_order)); }
};
struct QuaternionFromEuler : BuiltinMethodKind<Variant::QUATERNION, false, true> {
	static constexpr const char *name = "from_euler";
	static Quaternion op(const Vector3 &p_euler) { return Quaternion::from_euler(p_euler); }
};
struct QuaternionGetAxis : QuaternionMethod {
	static constexpr const char *name = "get_axis";
	static Vector3 op(const Quaternion &p_self) { return p_self.get_axis(); }
};
struct QuaternionGetAngle : QuaternionMethod {
	static constexpr const char *name = "get_angle";
	static real_t op(const Quaternion &p_self) { return p_self.get_angle(); }
};

} // namespace

void register_builtin_methods_quaternion() {
	register_math_method<QuaternionLength>();
	register_math_method<QuaternionLengthSquared>();
	register_math_method<QuaternionNormalized>();
	register_math_method<QuaternionIsNormalized>();
	register_math_method<QuaternionIsEqualApprox>();
	register_math_method<QuaternionIsFinite>();
	register_math_method<QuaternionInverse>();
	register_math_method<QuaternionLog>();
	register_math_method<QuaternionExp>();
	register_math_method<QuaternionAngleTo>();
	register_math_method<QuaternionDot>();
	register_math_method<QuaternionSlerp>();
	register_math_method<QuaternionSlerpni>();
	register_math_method<QuaternionSphericalCubicInterpolate>();
	register_math_method<QuaternionSphericalCubicInterpolateInTime>();
	register_math_method<QuaternionGetEuler>(variant_vector_of(int64_t(EULER_ORDER_YXZ)));
	register_math_method<QuaternionFromEuler>();
	register_math_method<QuaternionGetAxis>();
	register_math_method<QuaternionGetAngle>();
}
