// Rect2 and Rect2i: the transformed overlap test, comparisons, conversions and text forms.
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"

#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct OverlapCase {
	const char *name;
	Rect2 receiver;
	Transform2D transform;
	Rect2 rect;
	bool expected;
};

TEST(Rect2Overlap, SeparatingAxisTestAgainstATransformedRectangle) {
	const Transform2D diamond_far(Math::PI / 4, Vector2(1.6f, 1.6f));
	const Transform2D diamond_near(Math::PI / 4, Vector2(0.5f, 0.5f));
	const OverlapCase cases[] = {
		{ "shared edge", Rect2(0, 0, 1, 1), Transform2D(), Rect2(1, 0, 1, 1), false },
		{ "shared corner", Rect2(0, 0, 1, 1), Transform2D(), Rect2(1, 1, 1, 1), false },
		{ "overlapping", Rect2(0, 0, 1, 1), Transform2D(), Rect2(0.5f, 0.5f, 1, 1), true },
		{ "contained", Rect2(0, 0, 4, 4), Transform2D(), Rect2(1, 1, 1, 1), true },
		{ "translated away", Rect2(0, 0, 1, 1), Transform2D(0, Vector2(5, 0)), Rect2(0, 0, 1, 1), false },
		// The diamond's corners pass the axis-aligned rejections; only its own axes separate it.
		{ "diamond beyond the corner", Rect2(0, 0, 1, 1), diamond_far, Rect2(-0.5f, -0.5f, 1, 1), false },
		{ "diamond over the centre", Rect2(0, 0, 1, 1), diamond_near, Rect2(-0.5f, -0.5f, 1, 1), true },
		{ "scaled into reach", Rect2(0, 0, 1, 1), Transform2D(3, 0, 0, 3, -2, -2), Rect2(0, 0, 1, 1), true },
	};
	for (const OverlapCase &c : cases) {
		EXPECT_EQ(c.receiver.overlaps_transformed(c.transform, c.rect), c.expected) << c.name;
	}
}

TEST(Rect2Comparisons, ApproximateEqualityAndFiniteness) {
	EXPECT_TRUE(Rect2(100000, 0, 1, 1).is_equal_approx(Rect2(100000.5f, 0, 1, 1)));
	EXPECT_FALSE(Rect2(0, 0, 1, 1).is_equal_approx(Rect2(0, 0, 1, 1.00002f)));
	EXPECT_TRUE(Rect2(0, 0, 1, 1).is_finite());
	EXPECT_FALSE(Rect2(0, 0, std::numeric_limits<float>::infinity(), 1).is_finite());
	EXPECT_FALSE(Rect2(std::numeric_limits<float>::quiet_NaN(), 0, 1, 1).is_finite());
}

TEST(Rect2Conversions, ComponentsTruncateTowardZero) {
	EXPECT_EQ(Rect2i(Rect2(1.9f, -1.9f, 2.5f, -0.5f)), Rect2i(1, -1, 2, 0));
	EXPECT_EQ(Rect2(Rect2i(1, -2, 3, 4)), Rect2(1, -2, 3, 4));
}

TEST(Rect2Text, VectorsNestedBetweenTheLabels) {
	EXPECT_EQ(text_of(Rect2(1, 2, 3, 4.5f)), "[P: (1.0, 2.0), S: (3.0, 4.5)]");
	EXPECT_EQ(text_of(Rect2i(1, -2, 3, 4)), "[P: (1, -2), S: (3, 4)]");
}

} // namespace
