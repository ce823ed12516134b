// AABB: volume, merging, intersections with boxes, rays, segments and planes, axes, growth and text.
#include "core/math/aabb.h"
#include "core/math/plane.h"

#include "tests/core/math/math_test_support.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const AABB unit_box(Vector3(0, 0, 0), Vector3(1, 1, 1));

TEST(AABBOperations, VolumeMergeAndIntersection) {
	EXPECT_EQ(AABB(Vector3(), Vector3(2, 3, 4)).get_volume(), 24.0f);
	EXPECT_EQ(unit_box.merge(AABB(Vector3(2, 2, 2), Vector3(1, 1, 1))), AABB(Vector3(), Vector3(3, 3, 3)));
	AABB accumulated = unit_box;
	accumulated.merge_with(AABB(Vector3(-1, 0.5f, 0.5f), Vector3(0.5f, 0.1f, 0.1f)));
	EXPECT_EQ(accumulated, AABB(Vector3(-1, 0, 0), Vector3(2, 1, 1)));

	// Touching boxes meet in a flat box; disjoint ones give all zeros.
	EXPECT_EQ(unit_box.intersection(AABB(Vector3(1, 0, 0), Vector3(1, 1, 1))), AABB(Vector3(1, 0, 0), Vector3(0, 1, 1)));
	EXPECT_EQ(unit_box.intersection(AABB(Vector3(1.5f, 0, 0), Vector3(1, 1, 1))), AABB());
	EXPECT_EQ(unit_box.intersection(AABB(Vector3(0.5f, -1, 0.25f), Vector3(1, 1.5f, 0.5f))),
			AABB(Vector3(0.5f, 0, 0.25f), Vector3(0.5f, 0.5f, 0.5f)));
}

TEST(AABBOperations, AxesTieToTheEarlierAxis) {
	struct Case {
		Vector3 size;
		int longest, shortest;
	};
	const Case cases[] = {
		{ Vector3(1, 1, 1), 0, 0 },
		{ Vector3(1, 3, 2), 1, 0 },
		{ Vector3(2, 2, 5), 2, 0 },
		{ Vector3(3, 1, 1), 0, 1 },
		{ Vector3(4, 4, 1), 0, 2 },
	};
	for (const Case &c : cases) {
		const AABB box(Vector3(), c.size);
		EXPECT_EQ(box.get_longest_axis_index(), c.longest) << text_of(c.size);
		EXPECT_EQ(box.get_shortest_axis_index(), c.shortest) << text_of(c.size);
		Vector3 longest;
		longest[c.longest] = 1;
		Vector3 shortest;
		shortest[c.shortest] = 1;
		EXPECT_EQ(box.get_longest_axis(), longest);
		EXPECT_EQ(box.get_shortest_axis(), shortest);
	}
}

TEST(AABBOperations, ExpandAndGrow) {
	EXPECT_EQ(unit_box.expand(Vector3(2, -1, 0.5f)), AABB(Vector3(0, -1, 0), Vector3(2, 2, 1)));
	EXPECT_EQ(unit_box.expand(Vector3(0.5f, 0.5f, 0.5f)), unit_box);
	EXPECT_EQ(unit_box.grow(-0.5f), AABB(Vector3(0.5f, 0.5f, 0.5f), Vector3()));
	EXPECT_EQ(unit_box.grow(1), AABB(Vector3(-1, -1, -1), Vector3(3, 3, 3)));
}

TEST(AABBOperations, ComparisonsAndFiniteness) {
	const AABB with_nan(Vector3(nan32, 0, 0), Vector3(1, 1, 1));
	EXPECT_TRUE(with_nan.is_identical(with_nan));
	EXPECT_FALSE(with_nan == with_nan);
	EXPECT_FALSE(with_nan.is_finite());
	EXPECT_FALSE(unit_box.is_identical(AABB(Vector3(-0.0f, 0, 0), Vector3(1, 1, 1.0000001f))));
	EXPECT_TRUE(AABB(Vector3(100000, 0, 0), Vector3(1, 1, 1)).is_equal_approx(AABB(Vector3(100000.5f, 0, 0), Vector3(1, 1, 1))));
	EXPECT_FALSE(unit_box.is_equal_approx(AABB(Vector3(0, 0, 0.00002f), Vector3(1, 1, 1))));
}

struct AABBRayCase {
	const char *name;
	Vector3 from, dir;
	bool hits;
	bool inside;
	Vector3 point, normal;
};

TEST(AABBRay, SlabTestWithEntryPointAndNormal) {
	const AABBRayCase cases[] = {
		{ "from the left", Vector3(-5, 0.5f, 0.5f), Vector3(1, 0, 0), true, false, Vector3(0, 0.5f, 0.5f), Vector3(-1, 0, 0) },
		{ "from the right", Vector3(5, 0.5f, 0.5f), Vector3(-1, 0, 0), true, false, Vector3(1, 0.5f, 0.5f), Vector3(1, 0, 0) },
		{ "from above", Vector3(0.25f, 3, 0.75f), Vector3(0, -2, 0), true, false, Vector3(0.25f, 1, 0.75f), Vector3(0, 1, 0) },
		// Equal entry times on every axis: the later axis wins.
		{ "diagonal", Vector3(-1, -1, -1), Vector3(1, 1, 1), true, false, Vector3(0, 0, 0), Vector3(0, 0, -1) },
		// Starting inside: the entry point lies behind the start.
		{ "inside", Vector3(0.5f, 0.5f, 0.5f), Vector3(1, 0, 0), true, true, Vector3(0, 0.5f, 0.5f), Vector3(-1, 0, 0) },
		{ "parallel outside the slab", Vector3(-5, 2, 0.5f), Vector3(1, 0, 0), false, false, Vector3(), Vector3() },
		{ "exit behind the start", Vector3(5, 0.5f, 0.5f), Vector3(1, 0, 0), false, false, Vector3(), Vector3() },
		{ "passing beside", Vector3(-5, 0.5f, 0.5f), Vector3(1, 1, 0), false, false, Vector3(), Vector3() },
	};
	for (const AABBRayCase &c : cases) {
		bool inside = !c.inside;
		Vector3 point(9, 9, 9);
		Vector3 normal(9, 9, 9);
		ASSERT_EQ(unit_box.find_ray_intersection(c.from, c.dir, inside, &point, &normal), c.hits) << c.name;
		EXPECT_EQ(inside, c.inside) << c.name;
		if (!c.hits) {
			continue;
		}
		EXPECT_TRUE(point.is_equal_approx(c.point)) << c.name << ": " << text_of(point);
		EXPECT_EQ(normal, c.normal) << c.name;
	}
}

TEST(AABBRay, ScriptFormAnswersTheStartWhenInside) {
	Vector3 point;
	ASSERT_TRUE(unit_box.intersects_ray(Vector3(0.5f, 0.5f, 0.5f), Vector3(1, 0, 0), &point));
	EXPECT_EQ(point, Vector3(0.5f, 0.5f, 0.5f));
	ASSERT_TRUE(unit_box.intersects_ray(Vector3(-5, 0.5f, 0.5f), Vector3(1, 0, 0), &point));
	EXPECT_EQ(point, Vector3(0, 0.5f, 0.5f));
	EXPECT_FALSE(unit_box.intersects_ray(Vector3(-5, 2, 0.5f), Vector3(1, 0, 0)));
}

struct AABBSegmentCase {
	const char *name;
	Vector3 from, to;
	bool hits;
	Vector3 point, normal;
};

TEST(AABBSegment, ClippedSegmentWithEntryPointAndNormal) {
	const AABBSegmentCase cases[] = {
		{ "left to right", Vector3(-1, 0.5f, 0.5f), Vector3(1, 0.5f, 0.5f), true, Vector3(0, 0.5f, 0.5f), Vector3(-1, 0, 0) },
		{ "right to left", Vector3(2, 0.5f, 0.5f), Vector3(-1, 0.5f, 0.5f), true, Vector3(1, 0.5f, 0.5f), Vector3(1, 0, 0) },
		{ "downwards", Vector3(0.5f, 3, 0.5f), Vector3(0.5f, 0.5f, 0.5f), true, Vector3(0.5f, 1, 0.5f), Vector3(0, 1, 0) },
		// Starting on a face or inside: no entry, so the start and a zero normal.
		{ "starting on the face", Vector3(1, 0.5f, 0.5f), Vector3(-1, 0.5f, 0.5f), true, Vector3(1, 0.5f, 0.5f), Vector3() },
		{ "zero length inside", Vector3(0.5f, 0.5f, 0.5f), Vector3(0.5f, 0.5f, 0.5f), true, Vector3(0.5f, 0.5f, 0.5f), Vector3() },
		{ "zero length outside", Vector3(2, 2, 2), Vector3(2, 2, 2), false, Vector3(), Vector3() },
		{ "too short", Vector3(-2, 0.5f, 0.5f), Vector3(-1, 0.5f, 0.5f), false, Vector3(), Vector3() },
		{ "beside the box", Vector3(-1, 2, 0.5f), Vector3(1, 2, 0.5f), false, Vector3(), Vector3() },
		{ "missing the corner", Vector3(-1, 0.5f, 0.5f), Vector3(0.5f, 2.5f, 0.5f), false, Vector3(), Vector3() },
	};
	for (const AABBSegmentCase &c : cases) {
		Vector3 point(9, 9, 9);
		Vector3 normal(9, 9, 9);
		ASSERT_EQ(unit_box.find_segment_intersection(c.from, c.to, &point, &normal), c.hits) << c.name;
		if (!c.hits) {
			EXPECT_EQ(point, Vector3(9, 9, 9)) << c.name;
			continue;
		}
		EXPECT_TRUE(point.is_equal_approx(c.point)) << c.name << ": " << text_of(point);
		EXPECT_EQ(normal, c.normal) << c.name;
		Vector3 script_point;
		EXPECT_TRUE(unit_box.intersects_segment(c.from, c.to, &script_point)) << c.name;
		EXPECT_EQ(script_point, point) << c.name;
	}
}

TEST(AABBPlane, CornersOnBothSidesWithZeroCountedAsNegative) {
	EXPECT_TRUE(unit_box.intersects_plane(Plane(0, 1, 0, 0.5f)));
	// Box below y = 1 with its top face in the plane: all distances are 0 or less.
	EXPECT_FALSE(unit_box.intersects_plane(Plane(0, 1, 0, 1)));
	// Box above y = 0 with its bottom face in the plane.
	EXPECT_TRUE(unit_box.intersects_plane(Plane(0, 1, 0, 0)));
	EXPECT_FALSE(unit_box.intersects_plane(Plane(0, 1, 0, 5)));
	EXPECT_TRUE(unit_box.intersects_plane(Plane(Vector3(1, 1, 1).normalized(), 0.8f)));
}

TEST(AABBText, PositionAndSize) {
	EXPECT_EQ(std::string(String(AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))).utf8().get_data()),
			"[P: (1.0, 2.0, 3.0), S: (4.0, 5.0, 6.0)]");
}

} // namespace
