// Plane: normalization, the three-plane intersection, ray and segment crossings, comparisons and text.
#include "core/math/plane.h"

#include "tests/core/math/math_test_support.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaneNormalization, DividesNormalAndDistanceByTheLength) {
	EXPECT_EQ(Plane(0, 2, 0, 4).normalized(), Plane(0, 1, 0, 2));
	EXPECT_EQ(Plane(3, 0, 4, 10).normalized(), Plane(0.6f, 0, 0.8f, 2));
	testing::internal::CaptureStderr();
	EXPECT_EQ(Plane(0, 0, 0, 7).normalized(), Plane());
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	Plane in_place(0, 0, -5, 5);
	in_place.normalize();
	EXPECT_EQ(in_place, Plane(0, 0, -1, 1));
}

TEST(PlaneIntersection, ThreePlanesMeetInAPoint) {
	const Plane x_plane(1, 0, 0, 1);
	const Plane y_plane(0, 1, 0, 2);
	const Plane z_plane(0, 0, 1, 3);
	Vector3 point;
	ASSERT_TRUE(x_plane.intersect_3(y_plane, z_plane, &point));
	EXPECT_EQ(point, Vector3(1, 2, 3));
	EXPECT_TRUE(x_plane.intersect_3(y_plane, z_plane));

	// Oblique planes: x + y = 3, y = 1, z = -2 meet at (2, 1, -2).
	ASSERT_TRUE(Plane(1, 1, 0, 3).intersect_3(Plane(0, 1, 0, 1), Plane(0, 0, 1, -2), &point));
	EXPECT_TRUE(point.is_equal_approx(Vector3(2, 1, -2)));

	// Parallel planes have no single point and leave the result untouched.
	Vector3 untouched(9, 9, 9);
	EXPECT_FALSE(x_plane.intersect_3(Plane(1, 0, 0, 5), z_plane, &untouched));
	EXPECT_EQ(untouched, Vector3(9, 9, 9));
}

struct PlaneRayCase {
	const char *name;
	Vector3 from, dir;
	bool hits;
	Vector3 point;
};

TEST(PlaneIntersection, RaysCrossOnlyAhead) {
	const Plane ground(0, 1, 0, 0);
	const PlaneRayCase cases[] = {
		{ "down onto the plane", Vector3(0, 5, 0), Vector3(0, -1, 0), true, Vector3() },
		{ "slanted", Vector3(1, 2, 3), Vector3(1, -1, 0), true, Vector3(3, 0, 3) },
		{ "from below, upwards", Vector3(0, -2, 0), Vector3(0, 1, 0), true, Vector3() },
		{ "away from the plane", Vector3(0, 5, 0), Vector3(0, 1, 0), false, Vector3() },
		{ "parallel", Vector3(0, 5, 0), Vector3(1, 0, 0), false, Vector3() },
		{ "starting on the plane", Vector3(4, 0, 0), Vector3(0, 1, 0), true, Vector3(4, 0, 0) },
	};
	for (const PlaneRayCase &c : cases) {
		Vector3 point(7, 7, 7);
		EXPECT_EQ(ground.intersects_ray(c.from, c.dir, &point), c.hits) << c.name;
		EXPECT_EQ(point, c.hits ? c.point : Vector3(7, 7, 7)) << c.name;
	}
}

TEST(PlaneIntersection, SegmentsCrossBetweenTheirEnds) {
	const Plane ground(0, 1, 0, 0);
	const PlaneRayCase cases[] = {
		{ "crossing", Vector3(0, 1, 0), Vector3(0, -1, 0), true, Vector3() },
		{ "crossing off-centre", Vector3(0, 3, 2), Vector3(4, -1, 2), true, Vector3(3, 0, 2) },
		{ "above", Vector3(0, 3, 0), Vector3(0, 1, 0), false, Vector3() },
		{ "ending on the plane", Vector3(0, 3, 0), Vector3(1, 0, 0), true, Vector3(1, 0, 0) },
		{ "starting on the plane", Vector3(2, 0, 0), Vector3(2, 4, 0), true, Vector3(2, 0, 0) },
		{ "parallel", Vector3(0, 1, 0), Vector3(5, 1, 0), false, Vector3() },
	};
	for (const PlaneRayCase &c : cases) {
		Vector3 point(7, 7, 7);
		EXPECT_EQ(ground.intersects_segment(c.from, c.dir, &point), c.hits) << c.name;
		EXPECT_EQ(point, c.hits ? c.point : Vector3(7, 7, 7)) << c.name;
	}
}

TEST(PlaneComparisons, ApproximateSameAndFinite) {
	EXPECT_TRUE(Plane(0, 1, 0, 100000).is_equal_approx(Plane(0, 1, 0, 100000.5f)));
	EXPECT_FALSE(Plane(0, 1, 0, 0).is_equal_approx(Plane(0, 1, 0, 0.00002f)));
	EXPECT_FALSE(Plane(0, 1, 0, 0).is_equal_approx(Plane(0, 1, 0.00002f, 0)));
	EXPECT_TRUE(Plane(0, 1, 0, nan32).is_same(Plane(0, 1, 0, nan32)));
	EXPECT_FALSE(Plane(0, 1, 0, nan32) == Plane(0, 1, 0, nan32));
	EXPECT_FALSE(Plane(0, 1, 0, nan32).is_finite());
	EXPECT_TRUE(Plane(0, 1, 0, 3).is_finite());
}

TEST(PlaneText, DistanceWithoutForcedDecimal) {
	EXPECT_EQ(text_of(Plane(0, 1, 0, 5)), "[N: (0.0, 1.0, 0.0), D: 5]");
	EXPECT_EQ(text_of(Plane(0.5f, 0, -1, -2.25f)), "[N: (0.5, 0.0, -1.0), D: -2.25]");
}

} // namespace
