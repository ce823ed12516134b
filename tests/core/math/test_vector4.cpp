// Vector4 and Vector4i: axis indices, normalization, inverse, interpolation, modulo, snapping, ordering and text.
#include "core/math/vector4.h"
#include "core/math/vector4i.h"

#include "tests/core/math/math_test_support.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Vector4AxisIndices, MinimumTiesGoLaterAndMaximumTiesEarlier) {
	struct Case {
		Vector4 vector;
		int min_axis, max_axis;
	};
	const Case cases[] = {
		{ Vector4(1, 1, 1, 1), 3, 0 },
		{ Vector4(0, 5, 0, 9), 2, 3 },
		{ Vector4(7, 7, 2, 2), 3, 0 },
		{ Vector4(-1, 3, 3, 0), 0, 1 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.vector.min_axis_index(), c.min_axis) << text_of(c.vector);
		EXPECT_EQ(c.vector.max_axis_index(), c.max_axis) << text_of(c.vector);
		const Vector4i integer(c.vector);
		EXPECT_EQ(integer.min_axis_index(), c.min_axis) << text_of(integer);
		EXPECT_EQ(integer.max_axis_index(), c.max_axis) << text_of(integer);
	}
}

TEST(Vector4Normalization, DegenerateVectorsGiveZeroWithoutAReport) {
	testing::internal::CaptureStderr();
	EXPECT_EQ(Vector4(1, 2, nan32, 0).normalized(), Vector4());
	EXPECT_EQ(Vector4(inf32, 0, 0, 0).normalized(), Vector4());
	EXPECT_EQ(Vector4().normalized(), Vector4());
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

	const Vector4 unit = Vector4(1, 1, 1, 1).normalized();
	EXPECT_EQ(unit, Vector4(0.5f, 0.5f, 0.5f, 0.5f));
	EXPECT_TRUE(unit.is_normalized());
	EXPECT_FALSE(Vector4(1, 1, 0, 0).is_normalized());
	EXPECT_EQ(Vector4(1, 1, 1, 1).direction_to(Vector4(1, 1, 1, 3)), Vector4(0, 0, 0, 1));
	EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).distance_to(Vector4(2, 2, 2, 2)), 2.0f);
	EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).distance_squared_to(Vector4(2, 2, 2, 2)), 4.0f);
}

TEST(Vector4Components, InverseRoundingModuloAndSnapping) {
	const Vector4 inverse = Vector4(2, -4, 0, 0.5f).inverse();
	EXPECT_EQ(inverse.x, 0.5f);
	EXPECT_EQ(inverse.y, -0.25f);
	EXPECT_EQ(inverse.z, inf32);
	EXPECT_EQ(inverse.w, 2.0f);

	EXPECT_EQ(Vector4(2.5f, -2.5f, 0.4f, -0.6f).round(), Vector4(3, -3, 0, -1));
	EXPECT_EQ(Vector4(-2, 0, 3, -0.0f).sign(), Vector4(-1, 0, 1, 0));
	EXPECT_EQ(Vector4(-1.5f, 1.5f, 0, 2).abs(), Vector4(1.5f, 1.5f, 0, 2));
	EXPECT_EQ(Vector4(-3, 3, -4, 5.5f).posmod(2), Vector4(1, 1, 0, 1.5f));
	EXPECT_FALSE(std::signbit(Vector4(-3, 3, -4, 5.5f).posmod(2).z));
	EXPECT_EQ(Vector4(-3, 3, -3, 3).posmodv(Vector4(2, 2, -2, -2)), Vector4(1, 1, -1, -1));
	EXPECT_EQ(Vector4(7.5f, -7.5f, 3, 1).snapped(Vector4(5, 5, 0, 2)), Vector4(10, -5, 3, 2));
	EXPECT_EQ(Vector4(-5, 5, 0, 0.5f).clampf(-1, 1), Vector4(-1, 1, 0, 0.5f));
}

TEST(Vector4Interpolation, LinearCubicAndTimed) {
	const Vector4 from(0, 1, 2, 3);
	const Vector4 to(4, 5, 6, 7);
	EXPECT_EQ(from.lerp(to, 0.25f), Vector4(1, 2, 3, 4));
	EXPECT_EQ(from.cubic_interpolate(to, Vector4(-4, -3, -2, -1), Vector4(8, 9, 10, 11), 0.5f), Vector4(2, 3, 4, 5));
	// All times zero: factors 0, 0.5, 1, 0, 1, 0.5 give (pre + post) / 2 with no division by zero.
	const Vector4 timed = from.cubic_interpolate_in_time(to, Vector4(2, 2, 2, 2), Vector4(6, 8, 10, 12), 0.7f, 0, 0, 0);
	EXPECT_EQ(timed, Vector4(4, 5, 6, 7));
}

TEST(Vector4Comparisons, ApproximateAndOrdering) {
	EXPECT_TRUE(Vector4(100000, 0, 0, 1).is_equal_approx(Vector4(100000.5f, 0, 0, 1)));
	EXPECT_FALSE(Vector4(0, 0, 0, 0).is_equal_approx(Vector4(0, 0, 0, 0.00002f)));
	EXPECT_TRUE(Vector4(0.000001f, 0, 0, -0.000001f).is_zero_approx());
	EXPECT_TRUE(Vector4(nan32, 0, 0, 0).is_same(Vector4(nan32, 0, 0, 0)));
	EXPECT_FALSE(Vector4(0, 0, 0, inf32).is_finite());

	EXPECT_TRUE(Vector4(1, 2, 3, 4) < Vector4(1, 2, 3, 5));
	EXPECT_TRUE(Vector4(1, 2, 3, 9) < Vector4(1, 2, 4, 0));
	EXPECT_TRUE(Vector4(1, 2, 3, 4) <= Vector4(1, 2, 3, 4));
	EXPECT_FALSE(Vector4(1, 2, 3, 4) < Vector4(1, 2, 3, 4));
	EXPECT_TRUE(Vector4(1, 2, 3, 4) >= Vector4(1, 2, 3, 4));
	EXPECT_FALSE(Vector4(1, nan32, 0, 0) <= Vector4(1, 2, 0, 0));
	EXPECT_TRUE(Vector4i(0, 0, 0, -1) < Vector4i(0, 0, 0, 0));
	EXPECT_TRUE(Vector4i(0, 1, 0, -9) > Vector4i(0, 0, 5, 5));
}

TEST(Vector4iOperations, ClampSnappingWrappingAndConversions) {
	EXPECT_EQ(Vector4i(-5, 5, 50, 0).clamp(Vector4i(0, 0, 0, 0), Vector4i(10, 10, 10, 10)), Vector4i(0, 5, 10, 0));
	EXPECT_EQ(Vector4i(-5, 5, 50, 0).clampi(-1, 1), Vector4i(-1, 1, 1, 0));
	EXPECT_EQ(Vector4i(7, -8, 3, 12).snappedi(5), Vector4i(5, -10, 5, 10));
	EXPECT_EQ(Vector4i(7, -8, 3, 12).snapped(Vector4i(0, 0, 2, 0)), Vector4i(7, -8, 4, 12));
	EXPECT_EQ(Vector4i(INT32_MIN, 1, 2, 3) - Vector4i(1, 0, 0, 0), Vector4i(INT32_MAX, 1, 2, 3));
	EXPECT_EQ(Vector4i(Vector4(1.9f, -1.9f, 3e10f, -inf32)), Vector4i(1, -1, INT32_MIN, INT32_MIN));
	EXPECT_EQ(Vector4(Vector4i(1, -2, 3, -4)), Vector4(1, -2, 3, -4));
}

TEST(Vector4Text, FourComponents) {
	EXPECT_EQ(text_of(Vector4(1, 0.25f, -3, 100)), "(1.0, 0.25, -3.0, 100.0)");
	EXPECT_EQ(text_of(Vector4i(1, -2, 3, 0)), "(1, -2, 3, 0)");
}

} // namespace
