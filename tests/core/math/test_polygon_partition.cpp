// PolygonPartition: orientation, hole bridging, ear clipping and convex partition on fixture polygons.
#include "core/math/polygon_partition.h"

#include "tests/core/math/geometry_test_support.h"

#include <gtest/gtest.h>

namespace {

PartitionPolygon partition_polygon(const Vector<Vector2> &p_points, bool p_hole = false) {
	PartitionPolygon polygon(p_points.size());
	for (int64_t i = 0; i < p_points.size(); i++) {
		polygon[i] = p_points[i];
	}
	polygon.set_hole(p_hole);
	return polygon;
}

Vector<Vector2> points_of(const PartitionPolygon &p_polygon) {
	Vector<Vector2> points;
	for (int64_t i = 0; i < p_polygon.get_point_count(); i++) {
		points.push_back(p_polygon[i]);
	}
	return points;
}

Vector<Vector<Vector2>> points_of(const List<PartitionPolygon> &p_polygons) {
	Vector<Vector<Vector2>> result;
	for (const PartitionPolygon &polygon : p_polygons) {
		result.push_back(points_of(polygon));
	}
	return result;
}

Vector<Vector2> reversed(const Vector<Vector2> &p_points) {
	Vector<Vector2> result;
	for (int64_t i = p_points.size() - 1; i >= 0; i--) {
		result.push_back(p_points[i]);
	}
	return result;
}

const Vector<Vector2> square10 = polygon_of({ Vector2(0, 0), Vector2(10, 0), Vector2(10, 10), Vector2(0, 10) });

TEST(PolygonPartition, SetOrientationReversesOnlyTheOtherWinding) {
	PartitionPolygon polygon = partition_polygon(square10);
	PolygonPartition::set_orientation(&polygon, PolygonPartition::ORIENTATION_CCW);
	EXPECT_EQ(points_of(polygon), square10);
	PolygonPartition::set_orientation(&polygon, PolygonPartition::ORIENTATION_CW);
	EXPECT_EQ(points_of(polygon), reversed(square10));

	const Vector<Vector2> flat = polygon_of({ Vector2(0, 0), Vector2(1, 1), Vector2(2, 2) });
	PartitionPolygon zero_area = partition_polygon(flat);
	PolygonPartition::set_orientation(&zero_area, PolygonPartition::ORIENTATION_CW);
	EXPECT_EQ(points_of(zero_area), flat);
}

TEST(PolygonPartition, ConvexPolygonsComeBackUnchanged) {
	const Vector<Vector2> cases[] = {
		polygon_of({ Vector2(0, 0), Vector2(1, 0), Vector2(0, 1) }),
		polygon_of({ Vector2(0, 0), Vector2(5, 0), Vector2(10, 0), Vector2(10, 10), Vector2(0, 10) }),
		square10,
	};
	for (const Vector<Vector2> &points : cases) {
		const PartitionPolygon polygon = partition_polygon(points);
		List<PartitionPolygon> parts;
		ASSERT_EQ(PolygonPartition::convex_partition(&polygon, &parts), 1);
		ASSERT_EQ(parts.size(), 1);
		EXPECT_EQ(points_of(parts.front()->get()), points);
	}
}

TEST(PolygonPartition, ConcavePolygonsSplitIntoConvexPieces) {
	const Vector<Vector2> cases[] = { l_shape(), star_shape(), comb_shape() };
	for (const Vector<Vector2> &points : cases) {
		const PartitionPolygon polygon = partition_polygon(points);
		List<PartitionPolygon> triangles;
		ASSERT_EQ(PolygonPartition::triangulate_ears(&polygon, &triangles), 1);
		EXPECT_EQ(triangles.size(), points.size() - 2);
		EXPECT_NEAR(total_area(points_of(triangles)), signed_area(points), 1e-3);

		List<PartitionPolygon> parts;
		ASSERT_EQ(PolygonPartition::convex_partition(&polygon, &parts), 1);
		const Vector<Vector<Vector2>> pieces = points_of(parts);
		EXPECT_GT(pieces.size(), 1);
		EXPECT_LT(pieces.size(), triangles.size());
		for (const Vector<Vector2> &piece : pieces) {
			EXPECT_TRUE(is_convex_ccw(piece));
		}
		EXPECT_NEAR(total_area(pieces), signed_area(points), 1e-3);
	}
	// Merging the L's two triangles on each side of the reflex corner gives two rectangles.
	List<PartitionPolygon> parts;
	const PartitionPolygon l = partition_polygon(l_shape());
	PolygonPartition::convex_partition(&l, &parts);
	EXPECT_EQ(parts.size(), 2);
}

TEST(PolygonPartition, HoleIsBridgedFromItsRightmostPoint) {
	List<PartitionPolygon> input;
	input.push_back(partition_polygon(square10));
	// Clockwise; (6, 6) is the first of the two rightmost points.
	input.push_back(partition_polygon(polygon_of({ Vector2(4, 4), Vector2(4, 6), Vector2(6, 6), Vector2(6, 4) }), true));

	List<PartitionPolygon> bridged;
	ASSERT_EQ(PolygonPartition::remove_holes(&input, &bridged), 1);
	ASSERT_EQ(bridged.size(), 1);
	// (10, 10) sees (6, 6) at the most horizontal angle among the visible outer vertices to its right.
	EXPECT_EQ(points_of(bridged.front()->get()),
			polygon_of({ Vector2(0, 0), Vector2(10, 0), Vector2(10, 10), Vector2(6, 6), Vector2(6, 4), Vector2(4, 4),
					Vector2(4, 6), Vector2(6, 6), Vector2(10, 10), Vector2(0, 10) }));
	EXPECT_FALSE(bridged.front()->get().is_hole());

	List<PartitionPolygon> parts;
	ASSERT_EQ(PolygonPartition::convex_partition_many(&input, &parts), 1);
	for (const Vector<Vector2> &piece : points_of(parts)) {
		EXPECT_TRUE(is_convex_ccw(piece));
	}
	EXPECT_NEAR(total_area(points_of(parts)), 100.0 - 4.0, 1e-3);
}

TEST(PolygonPartition, HolesAreBridgedRightmostFirst) {
	const Vector<Vector2> outer = polygon_of({ Vector2(0, 0), Vector2(30, 0), Vector2(30, 10), Vector2(0, 10) });
	const Vector<Vector2> left_hole = polygon_of({ Vector2(2, 2), Vector2(2, 4), Vector2(4, 4), Vector2(4, 2) });
	const Vector<Vector2> right_hole = polygon_of({ Vector2(20, 2), Vector2(20, 4), Vector2(22, 4), Vector2(22, 2) });
	List<PartitionPolygon> input;
	input.push_back(partition_polygon(outer));
	input.push_back(partition_polygon(left_hole, true));
	input.push_back(partition_polygon(right_hole, true));

	List<PartitionPolygon> bridged;
	ASSERT_EQ(PolygonPartition::remove_holes(&input, &bridged), 1);
	ASSERT_EQ(bridged.size(), 1);
	const Vector<Vector2> joined = points_of(bridged.front()->get());
	EXPECT_EQ(joined.size(), 4 + 4 + 4 + 4);
	// The right hole was joined first, at (30, 0); the left one then at (20, 4), a corner of the right hole.
	EXPECT_EQ(joined[1], Vector2(30, 0));
	EXPECT_EQ(joined[2], Vector2(22, 4));
	EXPECT_EQ(joined[5], Vector2(20, 4));
	EXPECT_EQ(joined[6], Vector2(4, 4));

	List<PartitionPolygon> parts;
	ASSERT_EQ(PolygonPartition::convex_partition_many(&input, &parts), 1);
	EXPECT_NEAR(total_area(points_of(parts)), 300.0 - 8.0, 1e-3);
}

TEST(PolygonPartition, FailuresReturnZero) {
	// Nothing of the outer polygon lies to the right of this hole.
	List<PartitionPolygon> input;
	input.push_back(partition_polygon(square10));
	input.push_back(partition_polygon(polygon_of({ Vector2(12, 2), Vector2(12, 4), Vector2(14, 4), Vector2(14, 2) }), true));
	List<PartitionPolygon> output;
	EXPECT_EQ(PolygonPartition::remove_holes(&input, &output), 0);
	EXPECT_EQ(PolygonPartition::convex_partition_many(&input, &output), 0);

	const PartitionPolygon two_points = partition_polygon(polygon_of({ Vector2(0, 0), Vector2(1, 1) }));
	EXPECT_EQ(PolygonPartition::triangulate_ears(&two_points, &output), 0);
	EXPECT_EQ(PolygonPartition::convex_partition(&two_points, &output), 0);
}

TEST(PolygonPartition, PolygonsCopyTheirPoints) {
	PartitionPolygon original = partition_polygon(square10, true);
	PartitionPolygon copy = original;
	copy[0] = Vector2(-1, -1);
	EXPECT_EQ(original[0], Vector2(0, 0));
	EXPECT_TRUE(copy.is_hole());
	copy.init(2);
	EXPECT_EQ(copy.get_point_count(), 2);
	EXPECT_EQ(copy[1], Vector2());
	EXPECT_FALSE(copy.is_hole());
}

} // namespace
