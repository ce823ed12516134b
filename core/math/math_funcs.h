// Scalar math: tolerant comparisons, clamped inverse trigonometry, interpolation, snapping and easing.
#pragma once

#include "core/math/math_defs.h"

#include <cmath>
#include <cstdint>

namespace Math {

inline constexpr float PI = 3.1415927f;
inline constexpr float TAU = 6.2831855f;
inline constexpr float HALF_PI = 1.5707964f;
inline constexpr double PI_64 = 3.141592653589793;
inline constexpr double TAU_64 = 6.283185307179586;

// The double-precision counterpart of CMP_TOLERANCE.
inline constexpr double CMP_TOLERANCE_64 = 0.00001;

inline constexpr float deg_to_rad(float p_degrees) { return p_degrees * 0.017453292f; }
inline constexpr double deg_to_rad(double p_degrees) { return p_degrees * 0.017453292519943295; }
inline constexpr float rad_to_deg(float p_radians) { return p_radians * 57.295776f; }
inline constexpr double rad_to_deg(double p_radians) { return p_radians * 57.29577951308232; }

// Comparisons. The relative tolerance scales with the first operand only, so the test is not
// symmetric for large values.

inline bool is_equal_approx(float p_a, float p_b) {
	if (p_a == p_b) {
		return true;
	}
	float tolerance = CMP_TOLERANCE * std::fabs(p_a);
	if (tolerance < CMP_TOLERANCE) {
		tolerance = CMP_TOLERANCE;
	}
	return std::fabs(p_a - p_b) < tolerance;
}

inline bool is_equal_approx(double p_a, double p_b) {
	if (p_a == p_b) {
		return true;
	}
	double tolerance = CMP_TOLERANCE_64 * std::fabs(p_a);
	if (tolerance < CMP_TOLERANCE_64) {
		tolerance = CMP_TOLERANCE_64;
	}
	return std::fabs(p_a - p_b) < tolerance;
}

inline bool is_equal_approx(float p_a, float p_b, float p_tolerance) {
	return p_a == p_b || std::fabs(p_a - p_b) < p_tolerance;
}

inline bool is_equal_approx(double p_a, double p_b, double p_tolerance) {
	return p_a == p_b || std::fabs(p_a - p_b) < p_tolerance;
}

inline bool is_zero_approx(float p_value) { return std::fabs(p_value) < CMP_TOLERANCE; }
inline bool is_zero_approx(double p_value) { return std::fabs(p_value) < CMP_TOLERANCE_64; }

// Identity rather than equality: NaN is the same as NaN, so hashing and identity checks stay stable.
inline bool is_same(float p_a, float p_b) { return p_a == p_b || (std::isnan(p_a) && std::isnan(p_b)); }
inline bool is_same(double p_a, double p_b) { return p_a == p_b || (std::isnan(p_a) && std::isnan(p_b)); }

inline bool is_finite(float p_value) { return std::isfinite(p_value); }
inline bool is_finite(double p_value) { return std::isfinite(p_value); }

// The is-normalized rule applied to a squared length.
inline bool is_unit_length_squared(float p_length_squared) {
	return is_equal_approx(p_length_squared, 1.0f, UNIT_TOLERANCE);
}

// +1, -1, or 0 for zero and NaN.
inline constexpr float sign(float p_value) { return p_value > 0 ? 1.0f : (p_value < 0 ? -1.0f : 0.0f); }
inline constexpr double sign(double p_value) { return p_value > 0 ? 1.0 : (p_value < 0 ? -1.0 : 0.0); }

// Inverse trigonometry clamped to its domain, so values that drift past ±1 stay usable.
inline float safe_asin(float p_value) {
	return p_value < -1.0f ? -HALF_PI : (p_value > 1.0f ? HALF_PI : std::asin(p_value));
}
inline double safe_asin(double p_value) {
	return p_value < -1.0 ? -PI_64 / 2 : (p_value > 1.0 ? PI_64 / 2 : std::asin(p_value));
}
inline float safe_acos(float p_value) {
	return p_value < -1.0f ? PI : (p_value > 1.0f ? 0.0f : std::acos(p_value));
}
inline double safe_acos(double p_value) {
	return p_value < -1.0 ? PI_64 : (p_value > 1.0 ? 0.0 : std::acos(p_value));
}

// Remainder with the sign of the divisor; a negative zero result becomes +0.
inline float fposmod(float p_value, float p_divisor) {
	float remainder = std::fmod(p_value, p_divisor);
	if ((p_divisor > 0 && remainder < 0) || (p_divisor < 0 && remainder > 0)) {
		remainder += p_divisor;
	}
	return remainder + 0.0f;
}
inline double fposmod(double p_value, double p_divisor) {
	double remainder = std::fmod(p_value, p_divisor);
	if ((p_divisor > 0 && remainder < 0) || (p_divisor < 0 && remainder > 0)) {
		remainder += p_divisor;
	}
	return remainder + 0.0;
}

template <typename T>
constexpr T lerp(T p_from, T p_to, T p_weight) {
	return p_from + (p_to - p_from) * p_weight;
}

// Catmull-Rom through pre, from, to and post.
template <typename T>
constexpr T cubic_interpolate(T p_from, T p_to, T p_pre, T p_post, T p_weight) {
	const T w = p_weight;
	return T(0.5) *
			(T(2) * p_from + (p_to - p_pre) * w + (T(2) * p_pre - T(5) * p_from + T(4) * p_to - p_post) * (w * w) +
					(T(3) * p_from - p_pre - T(3) * p_to + p_post) * (w * w * w));
}

// Barry-Goldman pyramid over non-uniform key times; each zero denominator has a fixed fallback factor.
template <typename T>
constexpr T cubic_interpolate_in_time(T p_from, T p_to, T p_pre, T p_post, T p_weight, T p_to_t, T p_pre_t,
		T p_post_t) {
	const T t = p_to_t * p_weight;
	const T a1 = lerp(p_pre, p_from, p_pre_t == 0 ? T(0) : (t - p_pre_t) / -p_pre_t);
	const T a2 = lerp(p_from, p_to, p_to_t == 0 ? T(0.5) : t / p_to_t);
	const T a3 = lerp(p_to, p_post, p_post_t - p_to_t == 0 ? T(1) : (t - p_to_t) / (p_post_t - p_to_t));
	const T b1 = lerp(a1, a2, p_to_t - p_pre_t == 0 ? T(0) : (t - p_pre_t) / (p_to_t - p_pre_t));
	const T b2 = lerp(a2, a3, p_post_t == 0 ? T(1) : t / p_post_t);
	return lerp(b1, b2, p_to_t == 0 ? T(0.5) : t / p_to_t);
}

// Integer remainder with the sign of the divisor; a zero divisor is reported and gives 0.
int64_t posmod(int64_t p_x, int64_t p_y);

// Nearest multiple of the step; a zero step leaves the value as it is.
double snapped(double p_value, double p_step);
// Easing curve: 0 < curve < 1 eases out, curve >= 1 eases in, a negative curve eases in and out.
double ease(double p_x, double p_curve);
// Decimals (0 to 9) needed to show multiples of the step.
int step_decimals(double p_step);
// As step_decimals, but a step below 1e-13 (zero in range controls: unlimited) gives 16.
int range_step_decimals(double p_step);

// Conversions and integer arithmetic whose out-of-range cases C++ leaves undefined, pinned to what
// the target hardware does: truncation of NaN or an out-of-range value gives INT32_MIN, integer
// arithmetic wraps in two's complement.

inline constexpr int32_t truncate_to_int32(double p_value) {
	if (!(p_value > -2147483649.0 && p_value < 2147483648.0)) {
		return INT32_MIN;
	}
	return int32_t(p_value);
}

inline constexpr int32_t wrapping_add(int32_t p_a, int32_t p_b) { return int32_t(uint32_t(p_a) + uint32_t(p_b)); }
inline constexpr int32_t wrapping_sub(int32_t p_a, int32_t p_b) { return int32_t(uint32_t(p_a) - uint32_t(p_b)); }
inline constexpr int32_t wrapping_mul(int32_t p_a, int32_t p_b) { return int32_t(uint32_t(p_a) * uint32_t(p_b)); }
inline constexpr int32_t wrapping_neg(int32_t p_a) { return int32_t(0u - uint32_t(p_a)); }
inline constexpr int32_t wrapping_abs(int32_t p_a) { return p_a < 0 ? wrapping_neg(p_a) : p_a; }
// Division by zero gives 0 instead of trapping; INT32_MIN / -1 wraps to INT32_MIN.
inline constexpr int32_t wrapping_div(int32_t p_a, int32_t p_b) {
	if (p_b == 0) {
		return 0;
	}
	if (p_b == -1) {
		return wrapping_neg(p_a);
	}
	return p_a / p_b;
}
// Remainder by zero gives 0; by -1 it is always 0.
inline constexpr int32_t wrapping_rem(int32_t p_a, int32_t p_b) {
	if (p_b == 0 || p_b == -1) {
		return 0;
	}
	return p_a % p_b;
}

} // namespace Math
