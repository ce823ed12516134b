// Vector3 and Vector3i: normalization, octahedral coding, axis indices, snapping, ordering, conversions and text.
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"

#include "tests/core/math/math_test_support.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Vector3Normalization, DegenerateVectorsGiveZeroWithoutAReport) {
	const Vector3 degenerate[] = { Vector3(), Vector3(inf32, 0, 0), Vector3(1, nan32, 1), Vector3(0, 0, -inf32) };
	testing::internal::CaptureStderr();
	for (const Vector3 &v : degenerate) {
		EXPECT_EQ(v.normalized(), Vector3());
	}
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	expect_vector_near(Vector3(2, 3, 6).normalized(), Vector3(2.0f / 7, 3.0f / 7, 6.0f / 7));
	EXPECT_TRUE(Vector3(0, 0, -4).normalized().is_normalized());
}

TEST(Vector3Octahedron, EncodeAndDecode) {
	struct Case {
		Vector3 direction;
		Vector2 code;
	};
	const Case cases[] = {
		{ Vector3(0, 0, 1), Vector2(0.5f, 0.5f) },
		{ Vector3(0, 0, -1), Vector2(1, 1) },
		{ Vector3(1, 0, 0), Vector2(1, 0.5f) },
		{ Vector3(0, -1, 0), Vector2(0.5f, 0) },
		{ Vector3(-1, -1, -2), Vector2(0.125f, 0.125f) },
	};
	for (const Case &c : cases) {
		const Vector2 code = c.direction.octahedron_encode();
		EXPECT_FLOAT_EQ(code.x, c.code.x) << text_of(c.direction);
		EXPECT_FLOAT_EQ(code.y, c.code.y) << text_of(c.direction);
		expect_vector_near(Vector3::octahedron_decode(code), c.direction.normalized());
	}
	EXPECT_EQ(Vector3::octahedron_decode(Vector2(0.5f, 0.5f)), Vector3(0, 0, 1));
	const Vector2 zero_code = Vector3().octahedron_encode();
	EXPECT_TRUE(std::isnan(zero_code.x) && std::isnan(zero_code.y));
}

TEST(Vector3Octahedron, SignFoldedIntoY) {
	const Vector3 down(0, -1, 0);
	EXPECT_FLOAT_EQ(down.octahedron_encode_with_sign(1).y, 0.50001526f);
	EXPECT_FLOAT_EQ(down.octahedron_encode_with_sign(-1).y, 0.49998474f);

	const Vector3 direction = Vector3(0.3f, 0.5f, -0.8f).normalized();
	for (float sign : { 1.0f, -1.0f }) {
		real_t decoded_sign = 0;
		const Vector3 decoded =
				Vector3::octahedron_decode_with_sign(direction.octahedron_encode_with_sign(sign), decoded_sign);
		EXPECT_EQ(decoded_sign, sign);
		expect_vector_near(decoded, direction, 1e-4f);
	}
}

TEST(Vector3Components, SnappingLimitsAndMovement) {
	const Vector3 snapped = Vector3(1, 7.5f, -7.5f).snapped(Vector3(0, 5, 5));
	EXPECT_EQ(snapped, Vector3(1, 10, -5));
	expect_vector_near(Vector3(1, 1, 1).snappedf(0.3f), Vector3(0.9f, 0.9f, 0.9f));

	expect_vector_near(Vector3(0, 3, 4).limit_length(1), Vector3(0, 0.6f, 0.8f));
	EXPECT_EQ(Vector3(0, 3, 4).limit_length(6), Vector3(0, 3, 4));
	EXPECT_EQ(Vector3(0, 0, 0).move_toward(Vector3(0, 0, 10), 2.5f), Vector3(0, 0, 2.5f));
	EXPECT_EQ(Vector3(1, 1, 1).move_toward(Vector3(1, 1, 2), 5), Vector3(1, 1, 2));

	EXPECT_EQ(Vector3(-3, 3, -4).posmod(2), Vector3(1, 1, 0));
	EXPECT_FALSE(std::signbit(Vector3(-3, 3, -4).posmod(2).z));
	EXPECT_EQ(Vector3(-5, 5, 0.5f).clampf(-1, 1), Vector3(-1, 1, 0.5f));
}

TEST(Vector3Comparisons, ApproximateIdentityAndOrdering) {
	EXPECT_TRUE(Vector3(100000, 0, 1).is_equal_approx(Vector3(100000.5f, 0, 1)));
	EXPECT_FALSE(Vector3(0, 0, 0).is_equal_approx(Vector3(0, 0, 0.00002f)));
	EXPECT_TRUE(Vector3(nan32, 1, 2).is_same(Vector3(nan32, 1, 2)));
	EXPECT_FALSE(Vector3(nan32, 1, 2) == Vector3(nan32, 1, 2));
	EXPECT_FALSE(Vector3(0, 0, inf32).is_finite());

	EXPECT_TRUE(Vector3(1, 2, 3) < Vector3(1, 2, 4));
	EXPECT_TRUE(Vector3(1, 2, 9) < Vector3(1, 3, 0));
	EXPECT_TRUE(Vector3(1, 2, 3) <= Vector3(1, 2, 3));
	EXPECT_FALSE(Vector3(1, 2, 3) > Vector3(1, 2, 3));
	const Vector3 with_nan(nan32, 0, 0);
	EXPECT_FALSE(with_nan < Vector3(1, 0, 0));
	EXPECT_FALSE(with_nan >= Vector3(1, 0, 0));
}

TEST(Vector3Text, ComponentsAsReals) {
	EXPECT_EQ(text_of(Vector3(1, -2.5f, 0)), "(1.0, -2.5, 0.0)");
	EXPECT_EQ(text_of(Vector3i(1, -2, INT32_MIN)), "(1, -2, -2147483648)");
}

TEST(Vector3iOperations, AxisIndicesBreakTiesAsSpecified) {
	struct Case {
		Vector3i vector;
		int min_axis, max_axis;
	};
	const Case cases[] = {
		{ Vector3i(2, 1, 1), 2, 0 },
		{ Vector3i(3, 3, 1), 2, 0 },
		{ Vector3i(1, 1, 1), 2, 0 },
		{ Vector3i(0, 5, 9), 0, 2 },
		{ Vector3i(4, -1, 4), 1, 0 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.vector.min_axis_index(), c.min_axis) << text_of(c.vector);
		EXPECT_EQ(c.vector.max_axis_index(), c.max_axis) << text_of(c.vector);
	}
	EXPECT_EQ(Vector3(1, 1, 1).min_axis_index(), Vector3::AXIS_Z);
	EXPECT_EQ(Vector3(1, 1, 1).max_axis_index(), Vector3::AXIS_X);
}

TEST(Vector3iOperations, ClampSnappingArithmeticAndConversions) {
	EXPECT_EQ(Vector3i(-5, 5, 50).clamp(Vector3i(0, 0, 0), Vector3i(10, 10, 10)), Vector3i(0, 5, 10));
	EXPECT_EQ(Vector3i(-5, 5, 50).clampi(-1, 1), Vector3i(-1, 1, 1));
	EXPECT_EQ(Vector3i(7, -8, 3).snappedi(5), Vector3i(5, -10, 5));
	EXPECT_EQ(Vector3i(7, -8, 3).snapped(Vector3i(0, 4, 2)), Vector3i(7, -8, 4));
	EXPECT_EQ(Vector3i(INT32_MAX, 0, 0) * 2, Vector3i(-2, 0, 0));
	EXPECT_EQ(Vector3i(INT32_MIN, INT32_MIN, INT32_MIN).length_squared(),
			int64_t(uint64_t(3) << 62));
	EXPECT_TRUE(Vector3i(0, -1, 0) < Vector3i(0, 0, 0));
	EXPECT_EQ(Vector3i(Vector3(-2.7f, 2.7f, nan32)), Vector3i(-2, 2, INT32_MIN));
	EXPECT_EQ(Vector3(Vector3i(-2, 2, 3)), Vector3(-2, 2, 3));
}

} // namespace
