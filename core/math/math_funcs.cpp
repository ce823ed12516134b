// Scalar math functions that are not worth inlining.
#include "core/math/math_funcs.h"

#include "core/os/error_macros.h"

namespace Math {

int64_t posmod(int64_t p_x, int64_t p_y) {
	ERR_FAIL_COND_V_MSG(p_y == 0, 0, "Division by zero in posmod is undefined. Returning 0 as fallback.");
	// The one quotient that overflows; its remainder is 0.
	if (p_y == -1) {
		return 0;
	}
	int64_t value = p_x % p_y;
	if ((p_y > 0 && value < 0) || (p_y < 0 && value > 0)) {
		value += p_y;
	}
	return value;
}

double snapped(double p_value, double p_step) {
	if (p_step == 0) {
		return p_value;
	}
	return std::floor(p_value / p_step + 0.5) * p_step;
}

double ease(double p_x, double p_curve) {
	if (p_x < 0) {
		p_x = 0;
	} else if (p_x > 1.0) {
		p_x = 1.0;
	}
	if (p_curve > 0) {
		if (p_curve < 1.0) {
			return 1.0 - std::pow(1.0 - p_x, 1.0 / p_curve);
		}
		return std::pow(p_x, p_curve);
	}
	if (p_curve < 0) {
		if (p_x < 0.5) {
			return std::pow(p_x * 2.0, -p_curve) * 0.5;
		}
		return (1.0 - std::pow(1.0 - (p_x - 0.5) * 2.0, -p_curve)) * 0.5 + 0.5;
	}
	// A zero or NaN curve.
	return 0;
}

int step_decimals(double p_step) {
	static constexpr int threshold_count = 10;
	static constexpr double thresholds[threshold_count] = {
		0.9999, 0.09999, 0.009999, 0.0009999, 0.00009999, 0.000009999, 0.0000009999, 0.00000009999,
		0.000000009999, 0.0000000009999
	};
	const double magnitude = std::fabs(p_step);
	// A step beyond 32 bits truncates to INT32_MIN, giving a large fraction and 0 decimals.
	const double fraction = magnitude - truncate_to_int32(magnitude);
	for (int i = 0; i < threshold_count; i++) {
		if (fraction >= thresholds[i]) {
			return i;
		}
	}
	return 0;
}

int range_step_decimals(double p_step) {
	if (p_step < 1e-13) {
		return 16;
	}
	return step_decimals(p_step);
}

} // namespace Math
