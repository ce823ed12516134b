// Vector2 and Vector2i: normalization, rounding, modulo, snapping, limits, ordering, conversions and text.
#include "core/math/vector2.h"
#include "core/math/vector2i.h"

#include "tests/core/math/math_test_support.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Vector2Normalization, DegenerateVectorsGiveZeroWithoutAReport) {
	const Vector2 degenerate[] = { Vector2(), Vector2(inf32, 1), Vector2(1, -inf32), Vector2(nan32, 0) };
	testing::internal::CaptureStderr();
	for (const Vector2 &v : degenerate) {
		EXPECT_EQ(v.normalized(), Vector2()) << v.x << ", " << v.y;
	}
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

	const Vector2 n = Vector2(3, 4).normalized();
	EXPECT_FLOAT_EQ(n.x, 0.6f);
	EXPECT_FLOAT_EQ(n.y, 0.8f);
	EXPECT_TRUE(n.is_normalized());
	Vector2 in_place(0, -5);
	in_place.normalize();
	EXPECT_EQ(in_place, Vector2(0, -1));
}

TEST(Vector2Normalization, IsNormalizedUsesTheUnitTolerance) {
	EXPECT_TRUE(Vector2(1, 0).is_normalized());
	EXPECT_TRUE(Vector2(1.0004f, 0).is_normalized());
	EXPECT_FALSE(Vector2(1.001f, 0).is_normalized());
	EXPECT_FALSE(Vector2(nan32, 0).is_normalized());
	EXPECT_FALSE(Vector2().is_normalized());
}

TEST(Vector2Components, SignRoundAndPositiveModulo) {
	EXPECT_EQ(Vector2(2.5f, -2.5f).round(), Vector2(3, -3));
	EXPECT_EQ(Vector2(1.5f, -1.5f).floor(), Vector2(1, -2));
	EXPECT_EQ(Vector2(1.5f, -1.5f).ceil(), Vector2(2, -1));
	EXPECT_EQ(Vector2(-0.1f, 7).sign(), Vector2(-1, 1));
	EXPECT_EQ(Vector2(0, nan32).sign(), Vector2(0, 0));

	EXPECT_EQ(Vector2(-3, 3).posmod(2), Vector2(1, 1));
	const Vector2 zero_remainder = Vector2(-4, 4).posmod(2);
	EXPECT_FALSE(std::signbit(zero_remainder.x));
	EXPECT_EQ(Vector2(-3, 3).posmodv(Vector2(2, -2)), Vector2(1, -1));
}

TEST(Vector2Components, SnappingPerComponentWithZeroStepKept) {
	const Vector2 snapped = Vector2(1, 1).snapped(Vector2(0, 0.3f));
	EXPECT_EQ(snapped.x, 1.0f);
	EXPECT_NEAR(snapped.y, 0.9f, 1e-6f);
	EXPECT_EQ(Vector2(7.5f, -7.5f).snappedf(5), Vector2(10, -5));
}

TEST(Vector2Components, ClampTestsTheLowerBoundFirst) {
	EXPECT_EQ(Vector2(-1, 5).clamp(Vector2(0, 0), Vector2(2, 2)), Vector2(0, 2));
	EXPECT_EQ(Vector2(1, 3).clampf(0, 2), Vector2(1, 2));
	// Crossed bounds: the lower one wins for a value below it.
	EXPECT_EQ(Vector2(0, 0).clampf(1, -1), Vector2(1, 1));
}

TEST(Vector2Geometry, AnglesCrossAndRotation) {
	EXPECT_FLOAT_EQ(Vector2(0, 1).angle(), Math::HALF_PI);
	EXPECT_FLOAT_EQ(Vector2(1, 0).angle_to(Vector2(0, 1)), Math::HALF_PI);
	EXPECT_FLOAT_EQ(Vector2(1, 0).angle_to(Vector2(0, -1)), -Math::HALF_PI);
	EXPECT_FLOAT_EQ(Vector2(1, 1).angle_to_point(Vector2(1, 3)), Math::HALF_PI);
	EXPECT_FLOAT_EQ(Vector2(2, 3).cross(Vector2(4, 5)), -2.0f);
	EXPECT_TRUE(Vector2(1, 0).rotated(Math::HALF_PI).is_equal_approx(Vector2(0, 1)));
	EXPECT_TRUE(Vector2::from_angle(Math::PI).is_equal_approx(Vector2(-1, 0)));
}

TEST(Vector2Geometry, ProjectSlideReflectAndBounce) {
	EXPECT_EQ(Vector2(3, 4).project(Vector2(2, 0)), Vector2(3, 0));
	const Vector2 onto_zero = Vector2(3, 4).project(Vector2());
	EXPECT_TRUE(std::isnan(onto_zero.x) && std::isnan(onto_zero.y));

	const Vector2 normal(0, 1);
	EXPECT_EQ(Vector2(2, -3).slide(normal), Vector2(2, 0));
	EXPECT_EQ(Vector2(2, -3).reflect(normal), Vector2(-2, -3));
	EXPECT_EQ(Vector2(2, -3).bounce(normal), Vector2(2, 3));
}

TEST(Vector2Geometry, LimitLengthAndMoveToward) {
	EXPECT_TRUE(Vector2(3, 4).limit_length(2.5f).is_equal_approx(Vector2(1.5f, 2)));
	EXPECT_EQ(Vector2(3, 4).limit_length(10), Vector2(3, 4));
	EXPECT_EQ(Vector2().limit_length(1), Vector2());

	EXPECT_EQ(Vector2(0, 0).move_toward(Vector2(10, 0), 4), Vector2(4, 0));
	EXPECT_EQ(Vector2(0, 0).move_toward(Vector2(3, 4), 5), Vector2(3, 4));
	// Closer than the tolerance: snap to the target even with no step.
	EXPECT_EQ(Vector2(0, 0).move_toward(Vector2(0.000001f, 0), 0), Vector2(0.000001f, 0));
}

TEST(Vector2Comparisons, ApproximateEqualityAndIdentity) {
	EXPECT_TRUE(Vector2(100000, 1).is_equal_approx(Vector2(100000.5f, 1)));
	EXPECT_FALSE(Vector2(0, 1).is_equal_approx(Vector2(0.00002f, 1)));
	EXPECT_TRUE(Vector2(0.000009f, -0.000009f).is_zero_approx());
	EXPECT_FALSE(Vector2(nan32, 0) == Vector2(nan32, 0));
	EXPECT_TRUE(Vector2(nan32, 0).is_same(Vector2(nan32, 0)));
	EXPECT_FALSE(Vector2(inf32, 0).is_finite());
}

TEST(Vector2Comparisons, OrderingIsLexicographic) {
	EXPECT_TRUE(Vector2(1, 5) < Vector2(2, 0));
	EXPECT_TRUE(Vector2(1, 5) < Vector2(1, 6));
	EXPECT_TRUE(Vector2(1, 5) <= Vector2(1, 5));
	EXPECT_FALSE(Vector2(1, 5) < Vector2(1, 5));
	EXPECT_TRUE(Vector2(2, 0) > Vector2(1, 9));
	EXPECT_TRUE(Vector2(1, 5) >= Vector2(1, 5));
	const Vector2 with_nan(nan32, 0);
	EXPECT_FALSE(with_nan < Vector2());
	EXPECT_FALSE(with_nan <= Vector2());
	EXPECT_FALSE(with_nan > Vector2());
	EXPECT_FALSE(with_nan >= Vector2());
}

TEST(Vector2Text, WholeComponentsKeepTheirDecimalPoint) {
	EXPECT_EQ(text_of(Vector2(1, 0.5f)), "(1.0, 0.5)");
	EXPECT_EQ(text_of(Vector2(-3, 0)), "(-3.0, 0.0)");
	EXPECT_EQ(text_of(Vector2(0.1f, 123.25f)), "(0.1, 123.25)");
	EXPECT_EQ(text_of(Vector2(nan32, -inf32)), "(nan, -inf)");
	EXPECT_EQ(text_of(Vector2i(-7, 2147483647)), "(-7, 2147483647)");
}

TEST(Vector2Conversions, TruncateTowardZeroAndPinOutOfRange) {
	EXPECT_EQ(Vector2i(Vector2(1.9f, -1.9f)), Vector2i(1, -1));
	EXPECT_EQ(Vector2i(Vector2(3e9f, nan32)), Vector2i(INT32_MIN, INT32_MIN));
	EXPECT_EQ(Vector2(Vector2i(-3, 16777217)), Vector2(-3, 16777216.0f));
}

TEST(Vector2iOperations, LengthIsFormedInSixtyFourBits) {
	EXPECT_EQ(Vector2i(46341, 46341).length_squared(), 4294976562LL);
	EXPECT_DOUBLE_EQ(Vector2i(3, 4).length(), 5.0);
	EXPECT_EQ(Vector2i(INT32_MIN, 0).length_squared(), 4611686018427387904LL);
}

TEST(Vector2iOperations, ClampAndSnapping) {
	EXPECT_EQ(Vector2i(-5, 50).clamp(Vector2i(0, 0), Vector2i(10, 10)), Vector2i(0, 10));
	EXPECT_EQ(Vector2i(-5, 50).clampi(-1, 1), Vector2i(-1, 1));
	EXPECT_EQ(Vector2i(7, -7).snapped(Vector2i(5, 5)), Vector2i(5, -5));
	EXPECT_EQ(Vector2i(8, 13).snapped(Vector2i(0, 5)), Vector2i(8, 15));
	EXPECT_EQ(Vector2i(-8, 12).snappedi(5), Vector2i(-10, 10));
	// The snapped value leaves 32 bits and is pinned rather than left undefined.
	EXPECT_EQ(Vector2i(INT32_MAX, 0).snappedi(1073741825), Vector2i(INT32_MIN, 0));
}

TEST(Vector2iOperations, ArithmeticWraps) {
	EXPECT_EQ(Vector2i(INT32_MAX, 1) + Vector2i(1, 1), Vector2i(INT32_MIN, 2));
	EXPECT_EQ(-Vector2i(INT32_MIN, 3), Vector2i(INT32_MIN, -3));
	EXPECT_EQ(Vector2i(INT32_MIN, 9) / Vector2i(-1, 0), Vector2i(INT32_MIN, 0));
	EXPECT_EQ(Vector2i(7, -7) % 3, Vector2i(1, -1));
	EXPECT_TRUE(Vector2i(0, -1) < Vector2i(0, 0));
}

} // namespace
