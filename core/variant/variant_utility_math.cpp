// Utility functions on numbers: trigonometry and roots, remainders, rounding, absolute value, sign,
// snapping, powers, logarithms, number tests and easing.
#include "core/variant/variant_utility.h"

#include "core/math/math_funcs.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/variant/variant_internal.h"

#include <cmath>
#include <limits>

namespace {

constexpr double HALF_PI_64 = 1.5707963267948966;
constexpr double INF = std::numeric_limits<double>::infinity();

// Trigonometric, hyperbolic and root functions. The inverse functions hold their argument to the
// domain instead of giving NaN, so that rounding noise just outside it does not poison a script.

double utility_sin(double p_angle_rad) {
	return std::sin(p_angle_rad);
}
double utility_cos(double p_angle_rad) {
	return std::cos(p_angle_rad);
}
double utility_tan(double p_angle_rad) {
	return std::tan(p_angle_rad);
}
double utility_sinh(double p_x) {
	return std::sinh(p_x);
}
double utility_cosh(double p_x) {
	return std::cosh(p_x);
}
double utility_tanh(double p_x) {
	return std::tanh(p_x);
}
double utility_asin(double p_x) {
	if (p_x < -1) {
		return -HALF_PI_64;
	}
	if (p_x > 1) {
		return HALF_PI_64;
	}
	return std::asin(p_x);
}
double utility_acos(double p_x) {
	return Math::safe_acos(p_x);
}
double utility_atan(double p_x) {
	return std::atan(p_x);
}
double utility_atan2(double p_y, double p_x) {
	return std::atan2(p_y, p_x);
}
double utility_asinh(double p_x) {
	return std::asinh(p_x);
}
double utility_acosh(double p_x) {
	return p_x < 1 ? 0.0 : std::acosh(p_x);
}
double utility_atanh(double p_x) {
	if (p_x <= -1) {
		return -INF;
	}
	if (p_x >= 1) {
		return INF;
	}
	return std::atanh(p_x);
}
double utility_sqrt(double p_x) {
	return std::sqrt(p_x);
}

// Remainders.

double utility_fmod(double p_x, double p_y) {
	return std::fmod(p_x, p_y);
}
double utility_fposmod(double p_x, double p_y) {
	return Math::fposmod(p_x, p_y);
}
int64_t utility_posmod(int64_t p_x, int64_t p_y) {
	return Math::posmod(p_x, p_y);
}

// Rounding, absolute value and sign. The Variant forms keep the argument's type and accept only
// numbers and the six vector types.

const char *const NUMBER_OR_VECTOR_MESSAGE = "Argument \"x\" must be \"int\", \"float\", \"Vector2\", \"Vector2i\", "
											 "\"Vector3\", \"Vector3i\", \"Vector4\", or \"Vector4i\".";

Variant refuse_number_or_vector(CallableCallError &r_error) {
	r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
	r_error.argument = 0;
	r_error.expected = Variant::NIL;
	return Variant(NUMBER_OR_VECTOR_MESSAGE);
}

double utility_floorf(double p_x) {
	return std::floor(p_x);
}
int64_t utility_floori(double p_x) {
	return truncate_to_int64(std::floor(p_x));
}
double utility_ceilf(double p_x) {
	return std::ceil(p_x);
}
int64_t utility_ceili(double p_x) {
	return truncate_to_int64(std::ceil(p_x));
}
double utility_roundf(double p_x) {
	return std::round(p_x);
}
int64_t utility_roundi(double p_x) {
	return truncate_to_int64(std::round(p_x));
}
double utility_absf(double p_x) {
	return std::fabs(p_x);
}
int64_t utility_absi(int64_t p_x) {
	// Wraps: the smallest integer is its own absolute value.
	return p_x < 0 ? int64_t(0ull - uint64_t(p_x)) : p_x;
}
double utility_signf(double p_x) {
	return Math::sign(p_x);
}
int64_t utility_signi(int64_t p_x) {
	return p_x > 0 ? 1 : (p_x < 0 ? -1 : 0);
}

// Rounds a float or each component of a float vector in one direction; integers are already whole.
template <double (*ROUND)(double), Vector2 (Vector2::*ROUND2)() const, Vector3 (Vector3::*ROUND3)() const,
		Vector4 (Vector4::*ROUND4)() const>
Variant round_number_or_vector(CallableCallError &r_error, const Variant &p_x) {
	r_error.error = CallableCallError::CALL_OK;
	switch (p_x.get_type()) {
		case Variant::INT:
		case Variant::VECTOR2I:
		case Variant::VECTOR3I:
		case Variant::VECTOR4I:
			return p_x;
		case Variant::FLOAT:
			return Variant(ROUND(double(p_x)));
		case Variant::VECTOR2:
			return Variant((Vector2(p_x).*ROUND2)());
		case Variant::VECTOR3:
			return Variant((Vector3(p_x).*ROUND3)());
		case Variant::VECTOR4:
			return Variant((Vector4(p_x).*ROUND4)());
		default:
			return refuse_number_or_vector(r_error);
	}
}

Variant utility_floor(CallableCallError &r_error, const Variant &p_x) {
	return round_number_or_vector<utility_floorf, &Vector2::floor, &Vector3::floor, &Vector4::floor>(r_error, p_x);
}

Variant utility_ceil(CallableCallError &r_error, const Variant &p_x) {
	return round_number_or_vector<utility_ceilf, &Vector2::ceil, &Vector3::ceil, &Vector4::ceil>(r_error, p_x);
}

Variant utility_round(CallableCallError &r_error, const Variant &p_x) {
	return round_number_or_vector<utility_roundf, &Vector2::round, &Vector3::round, &Vector4::round>(r_error, p_x);
}

Variant utility_abs(CallableCallError &r_error, const Variant &p_x) {
	r_error.error = CallableCallError::CALL_OK;
	switch (p_x.get_type()) {
		case Variant::INT:
			return Variant(utility_absi(*VariantInternal::get<int64_t>(&p_x)));
		case Variant::FLOAT:
			return Variant(std::fabs(*VariantInternal::get<double>(&p_x)));
		case Variant::VECTOR2:
			return Variant(Vector2(p_x).abs());
		case Variant::VECTOR2I:
			return Variant(Vector2i(p_x).abs());
		case Variant::VECTOR3:
			return Variant(Vector3(p_x).abs());
		case Variant::VECTOR3I:
			return Variant(Vector3i(p_x).abs());
		case Variant::VECTOR4:
			return Variant(Vector4(p_x).abs());
		case Variant::VECTOR4I:
			return Variant(Vector4i(p_x).abs());
		default:
			return refuse_number_or_vector(r_error);
	}
}

Variant utility_sign(CallableCallError &r_error, const Variant &p_x) {
	r_error.error = CallableCallError::CALL_OK;
	switch (p_x.get_type()) {
		case Variant::INT:
			return Variant(utility_signi(int64_t(p_x)));
		case Variant::FLOAT:
			return Variant(Math::sign(double(p_x)));
		case Variant::VECTOR2:
			return Variant(Vector2(p_x).sign());
		case Variant::VECTOR2I:
			return Variant(Vector2i(p_x).sign());
		case Variant::VECTOR3:
			return Variant(Vector3(p_x).sign());
		case Variant::VECTOR3I:
			return Variant(Vector3i(p_x).sign());
		case Variant::VECTOR4:
			return Variant(Vector4(p_x).sign());
		case Variant::VECTOR4I:
			return Variant(Vector4i(p_x).sign());
		default:
			return refuse_number_or_vector(r_error);
	}
}

// Snapping. For numbers the step's type decides the result's type.

int64_t snapped_int(double p_x, double p_step) {
	return truncate_to_int64(Math::snapped(p_x, p_step));
}

Variant utility_snapped(CallableCallError &r_error, const Variant &p_x, const Variant &p_step) {
	r_error.error = CallableCallError::CALL_OK;
	const Variant::Type x_type = p_x.get_type();
	switch (x_type) {
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::VECTOR2:
		case Variant::VECTOR2I:
		case Variant::VECTOR3:
		case Variant::VECTOR3I:
		case Variant::VECTOR4:
		case Variant::VECTOR4I:
			break;
		default:
			return refuse_number_or_vector(r_error);
	}

	const Variant::Type step_type = p_step.get_type();
	if (x_type == step_type) {
		switch (x_type) {
			case Variant::INT:
				return Variant(snapped_int(double(int64_t(p_x)), double(int64_t(p_step))));
			case Variant::FLOAT:
				return Variant(Math::snapped(double(p_x), double(p_step)));
			case Variant::VECTOR2:
				return Variant(Vector2(p_x).snapped(Vector2(p_step)));
			case Variant::VECTOR2I:
				return Variant(Vector2i(p_x).snapped(Vector2i(p_step)));
			case Variant::VECTOR3:
				return Variant(Vector3(p_x).snapped(Vector3(p_step)));
			case Variant::VECTOR3I:
				return Variant(Vector3i(p_x).snapped(Vector3i(p_step)));
			case Variant::VECTOR4:
				return Variant(Vector4(p_x).snapped(Vector4(p_step)));
			case Variant::VECTOR4I:
				return Variant(Vector4i(p_x).snapped(Vector4i(p_step)));
			default:
				break;
		}
	}

	if (x_type != Variant::INT && x_type != Variant::FLOAT) {
		r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
		r_error.argument = 1;
		r_error.expected = x_type;
		return Variant();
	}
	if (step_type == Variant::FLOAT) {
		return Variant(Math::snapped(double(p_x), double(p_step)));
	}
	if (step_type == Variant::INT) {
		return Variant(snapped_int(double(p_x), double(int64_t(p_step))));
	}
	r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
	r_error.argument = 1;
	r_error.expected = Variant::NIL;
	return Variant("Argument \"step\" must be \"int\" or \"float\".");
}

double utility_snappedf(double p_x, double p_step) {
	return Math::snapped(p_x, p_step);
}
int64_t utility_snappedi(double p_x, int64_t p_step) {
	return snapped_int(p_x, double(p_step));
}

// Powers, logarithms and tests on one float.

double utility_pow(double p_base, double p_exp) {
	return std::pow(p_base, p_exp);
}
double utility_log(double p_x) {
	return std::log(p_x);
}
double utility_exp(double p_x) {
	return std::exp(p_x);
}
bool utility_is_nan(double p_x) {
	return std::isnan(p_x);
}
bool utility_is_inf(double p_x) {
	return std::isinf(p_x);
}
bool utility_is_equal_approx(double p_a, double p_b) {
	return Math::is_equal_approx(p_a, p_b);
}
bool utility_is_zero_approx(double p_x) {
	return Math::is_zero_approx(p_x);
}
bool utility_is_finite(double p_x) {
	return std::isfinite(p_x);
}
double utility_ease(double p_x, double p_curve) {
	return Math::ease(p_x, p_curve);
}
int64_t utility_step_decimals(double p_x) {
	return Math::step_decimals(p_x);
}

} // namespace

void register_utility_functions_math() {
	constexpr Variant::UtilityFunctionCategory MATH = Variant::CATEGORY_MATH;

	register_typed_utility<utility_sin>("sin", { "angle_rad" }, MATH);
	register_typed_utility<utility_cos>("cos", { "angle_rad" }, MATH);
	register_typed_utility<utility_tan>("tan", { "angle_rad" }, MATH);
	register_typed_utility<utility_sinh>("sinh", { "x" }, MATH);
	register_typed_utility<utility_cosh>("cosh", { "x" }, MATH);
	register_typed_utility<utility_tanh>("tanh", { "x" }, MATH);
	register_typed_utility<utility_asin>("asin", { "x" }, MATH);
	register_typed_utility<utility_acos>("acos", { "x" }, MATH);
	register_typed_utility<utility_atan>("atan", { "x" }, MATH);
	register_typed_utility<utility_atan2>("atan2", { "y", "x" }, MATH);
	register_typed_utility<utility_asinh>("asinh", { "x" }, MATH);
	register_typed_utility<utility_acosh>("acosh", { "x" }, MATH);
	register_typed_utility<utility_atanh>("atanh", { "x" }, MATH);
	register_typed_utility<utility_sqrt>("sqrt", { "x" }, MATH);

	register_typed_utility<utility_fmod>("fmod", { "x", "y" }, MATH);
	register_typed_utility<utility_fposmod>("fposmod", { "x", "y" }, MATH);
	register_typed_utility<utility_posmod>("posmod", { "x", "y" }, MATH);
	register_checked_utility<utility_floor>("floor", { "x" }, MATH);
	register_typed_utility<utility_floorf>("floorf", { "x" }, MATH);
	register_typed_utility<utility_floori>("floori", { "x" }, MATH);
	register_checked_utility<utility_ceil>("ceil", { "x" }, MATH);
	register_typed_utility<utility_ceilf>("ceilf", { "x" }, MATH);
	register_typed_utility<utility_ceili>("ceili", { "x" }, MATH);
	register_checked_utility<utility_round>("round", { "x" }, MATH);
	register_typed_utility<utility_roundf>("roundf", { "x" }, MATH);
	register_typed_utility<utility_roundi>("roundi", { "x" }, MATH);
	register_checked_utility<utility_abs>("abs", { "x" }, MATH);
	register_typed_utility<utility_absf>("absf", { "x" }, MATH);
	register_typed_utility<utility_absi>("absi", { "x" }, MATH);
	register_checked_utility<utility_sign>("sign", { "x" }, MATH);
	register_typed_utility<utility_signf>("signf", { "x" }, MATH);
	register_typed_utility<utility_signi>("signi", { "x" }, MATH);

	register_checked_utility<utility_snapped>("snapped", { "x", "step" }, MATH);
	register_typed_utility<utility_snappedf>("snappedf", { "x", "step" }, MATH);
	register_typed_utility<utility_snappedi>("snappedi", { "x", "step" }, MATH);
	register_typed_utility<utility_pow>("pow", { "base", "exp" }, MATH);
	register_typed_utility<utility_log>("log", { "x" }, MATH);
	register_typed_utility<utility_exp>("exp", { "x" }, MATH);
	register_typed_utility<utility_is_nan>("is_nan", { "x" }, MATH);
	register_typed_utility<utility_is_inf>("is_inf", { "x" }, MATH);
	register_typed_utility<utility_is_equal_approx>("is_equal_approx", { "a", "b" }, MATH);
	register_typed_utility<utility_is_zero_approx>("is_zero_approx", { "x" }, MATH);
	register_typed_utility<utility_is_finite>("is_finite", { "x" }, MATH);
	register_typed_utility<utility_ease>("ease", { "x", "curve" }, MATH);
	register_typed_utility<utility_step_decimals>("step_decimals", { "x" }, MATH);
}
