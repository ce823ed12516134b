// Scalar math: tolerant comparisons, snapping, easing, step decimals, modulo and the UB-free integer helpers.
#include "core/math/math_funcs.h"

#include "tests/core/math/math_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double nan64 = std::numeric_limits<double>::quiet_NaN();

TEST(MathComparisons, ApproximateEqualityScalesWithTheFirstOperand) {
	struct Case {
		double a, b;
		bool expected;
	};
	const Case cases[] = {
		{ 100000.0, 100000.5, true },
		{ 100000.0, 100000.9, true },
		{ 0.0, 0.00002, false },
		// The comparison is strict: a difference equal to the tolerance fails.
		{ 0.0, 0.00001, false },
		{ 0.0, 0.000009, true },
		// Tolerance 10 from the larger first operand, 9.9999 from the smaller one.
		{ 1000000.0, 1000000.0 - 9.99999, true },
		{ 1000000.0 - 9.99999, 1000000.0, false },
		{ nan64, nan64, false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Math::is_equal_approx(c.a, c.b), c.expected) << c.a << " vs " << c.b;
	}
	EXPECT_TRUE(Math::is_equal_approx(100000.0f, 100000.5f));
	EXPECT_FALSE(Math::is_equal_approx(0.0f, 0.00001f));
	EXPECT_FALSE(Math::is_equal_approx(0.0f, 0.00002f));
	EXPECT_TRUE(Math::is_equal_approx(inf32, inf32));
}

TEST(MathComparisons, ExplicitToleranceZeroSameAndFinite) {
	EXPECT_TRUE(Math::is_equal_approx(1.0, 1.4, 0.5));
	EXPECT_FALSE(Math::is_equal_approx(1.0, 1.5, 0.5));
	EXPECT_TRUE(Math::is_zero_approx(0.000009f));
	EXPECT_FALSE(Math::is_zero_approx(0.00001f));
	EXPECT_FALSE(Math::is_zero_approx(-0.00002));

	EXPECT_TRUE(Math::is_same(nan32, nan32));
	EXPECT_FALSE(nan32 == nan32);
	EXPECT_TRUE(Math::is_same(nan64, nan64));
	EXPECT_TRUE(Math::is_same(0.0f, -0.0f));
	EXPECT_FALSE(Math::is_same(1.0f, nan32));

	EXPECT_TRUE(Math::is_finite(std::numeric_limits<float>::max()));
	EXPECT_FALSE(Math::is_finite(inf32));
	EXPECT_FALSE(Math::is_finite(-inf32));
	EXPECT_FALSE(Math::is_finite(nan32));
}

TEST(MathComparisons, UnitLengthUsesTheUnitTolerance) {
	EXPECT_TRUE(Math::is_unit_length_squared(1.0f));
	EXPECT_TRUE(Math::is_unit_length_squared(1.0009f));
	EXPECT_FALSE(Math::is_unit_length_squared(1.0011f));
	EXPECT_FALSE(Math::is_unit_length_squared(nan32));
}

TEST(MathTrigonometry, ClampedInverseFunctions) {
	EXPECT_EQ(Math::safe_acos(-1.5f), Math::PI);
	EXPECT_EQ(Math::safe_acos(1.0001f), 0.0f);
	EXPECT_EQ(Math::safe_asin(-2.0f), -Math::HALF_PI);
	EXPECT_EQ(Math::safe_asin(2.0f), Math::HALF_PI);
	EXPECT_FLOAT_EQ(Math::safe_acos(0.5f), std::acos(0.5f));
	EXPECT_DOUBLE_EQ(Math::safe_acos(-3.0), Math::PI_64);
	EXPECT_FLOAT_EQ(Math::rad_to_deg(Math::deg_to_rad(90.0f)), 90.0f);
}

TEST(MathSnapping, NearestMultipleOfTheStep) {
	struct Case {
		double value, step, expected;
	};
	const Case cases[] = {
		{ 7.4, 0, 7.4 },
		{ 7.5, 5, 10 },
		// floor(-1.5 + 0.5) is -1.
		{ -7.5, 5, -5 },
		{ 7.4, 5, 5 },
		{ 1.0, 0.3, 0.9 },
		{ 0.25, 0.5, 0.5 },
	};
	for (const Case &c : cases) {
		EXPECT_DOUBLE_EQ(Math::snapped(c.value, c.step), c.expected) << c.value << " by " << c.step;
	}
}

TEST(MathEasing, CurvesAndClamping) {
	struct Case {
		double x, curve, expected;
	};
	const Case cases[] = {
		{ 0.3, 0, 0 },
		{ 0.3, nan64, 0 },
		// x is clamped to [0, 1] first.
		{ 2, 2, 1 },
		{ -1, 2, 0 },
		{ 0.25, 2, 0.0625 },
		// Ease out: 1 - (1 - x)^(1 / curve).
		{ 0.5, 0.5, 0.75 },
		// In-out halves.
		{ 0.5, -2, 0.5 },
		{ 0.25, -2, 0.125 },
		{ 0.75, -2, 0.875 },
	};
	for (const Case &c : cases) {
		EXPECT_DOUBLE_EQ(Math::ease(c.x, c.curve), c.expected) << "x " << c.x << " curve " << c.curve;
	}
}

TEST(MathStepDecimals, FirstThresholdReachedByTheFraction) {
	struct Case {
		double step;
		int expected;
	};
	const Case cases[] = {
		{ 0.1, 1 },
		{ 0.25, 1 },
		{ 0.5, 1 },
		{ 0.01, 2 },
		{ 0.001, 3 },
		{ -0.05, 2 },
		{ 1.5, 1 },
		{ 1e-9, 9 },
		{ 1, 0 },
		{ 10, 0 },
		// A fraction of 0.9999 or more counts as whole.
		{ 0.99995, 0 },
		{ 1e-12, 0 },
		// Beyond 32 bits the truncation fails and the fraction is huge.
		{ 3e9 + 0.5, 0 },
		{ nan64, 0 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Math::step_decimals(c.step), c.expected) << c.step;
	}
}

TEST(MathStepDecimals, RangeStepsBelowTheFloorAreUnlimited) {
	EXPECT_EQ(Math::range_step_decimals(0), 16);
	EXPECT_EQ(Math::range_step_decimals(-1), 16);
	EXPECT_EQ(Math::range_step_decimals(1e-14), 16);
	EXPECT_EQ(Math::range_step_decimals(0.01), 2);
	EXPECT_EQ(Math::range_step_decimals(1), 0);
}

TEST(MathModulo, PositiveModuloFollowsTheDivisorSign) {
	struct Case {
		float value, divisor, expected;
	};
	const Case cases[] = {
		{ -3, 2, 1 },
		{ 3, 2, 1 },
		{ 5.5f, 2, 1.5f },
		{ 3, -2, -1 },
		{ -3, -2, -1 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Math::fposmod(c.value, c.divisor), c.expected) << c.value << " mod " << c.divisor;
	}
	// fmod gives -0 here; the result is made positive.
	EXPECT_FALSE(std::signbit(Math::fposmod(-4.0f, 2.0f)));
	EXPECT_FALSE(std::signbit(Math::fposmod(-4.0, 2.0)));
}

TEST(MathInterpolation, CubicAndTimedCubic) {
	EXPECT_FLOAT_EQ(Math::lerp(2.0f, 6.0f, 0.25f), 3.0f);
	EXPECT_DOUBLE_EQ(Math::cubic_interpolate(1.0, 2.0, 0.0, 3.0, 0.0), 1.0);
	EXPECT_DOUBLE_EQ(Math::cubic_interpolate(1.0, 2.0, 0.0, 3.0, 1.0), 2.0);
	// Collinear keys stay on the line.
	EXPECT_DOUBLE_EQ(Math::cubic_interpolate(1.0, 2.0, 0.0, 3.0, 0.5), 1.5);
	// Uniform times reduce to the plain cubic.
	EXPECT_NEAR(Math::cubic_interpolate_in_time(1.0, 2.0, 0.0, 3.0, 0.5, 1.0, -1.0, 2.0), 1.5, 1e-12);
	// All times zero: no division, and the fallback factors give (pre + post) / 2.
	EXPECT_DOUBLE_EQ(Math::cubic_interpolate_in_time(1.0, 2.0, 4.0, 10.0, 0.3, 0.0, 0.0, 0.0), 7.0);
}

TEST(MathIntegers, TruncationPinsOutOfRangeValues) {
	struct Case {
		double value;
		int32_t expected;
	};
	const Case cases[] = {
		{ 1.9, 1 },
		{ -1.9, -1 },
		{ 2147483647.9, INT32_MAX },
		{ -2147483648.9, INT32_MIN },
		{ 2147483648.0, INT32_MIN },
		{ -3e9, INT32_MIN },
		{ nan64, INT32_MIN },
		{ std::numeric_limits<double>::infinity(), INT32_MIN },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Math::truncate_to_int32(c.value), c.expected) << c.value;
	}
}

TEST(MathIntegers, ArithmeticWrapsInsteadOfOverflowing) {
	EXPECT_EQ(Math::wrapping_add(INT32_MAX, 1), INT32_MIN);
	EXPECT_EQ(Math::wrapping_sub(INT32_MIN, 1), INT32_MAX);
	EXPECT_EQ(Math::wrapping_mul(65536, 65536), 0);
	EXPECT_EQ(Math::wrapping_neg(INT32_MIN), INT32_MIN);
	EXPECT_EQ(Math::wrapping_abs(INT32_MIN), INT32_MIN);
	EXPECT_EQ(Math::wrapping_div(INT32_MIN, -1), INT32_MIN);
	EXPECT_EQ(Math::wrapping_div(7, 0), 0);
	EXPECT_EQ(Math::wrapping_div(-7, 2), -3);
	EXPECT_EQ(Math::wrapping_rem(INT32_MIN, -1), 0);
	EXPECT_EQ(Math::wrapping_rem(7, 0), 0);
	EXPECT_EQ(Math::wrapping_rem(-7, 2), -1);
}

} // namespace
