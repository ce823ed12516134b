// Geometry2D: segment and point tests, convex decomposition, atlas packing, and the boolean and offset
// operations compared by area and extent.
#include "core/math/geometry_2d.h"

#include "tests/core/math/geometry_test_support.h"
#include "tests/core/math/math_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

Vector<Vector2> square(float p_x, float p_y, float p_size) {
	return polygon_of({ Vector2(p_x, p_y), Vector2(p_x + p_size, p_y), Vector2(p_x + p_size, p_y + p_size),
			Vector2(p_x, p_y + p_size) });
}

struct Extent {
	Vector2 min;
	Vector2 max;
};

Extent extent_of(const Vector<Vector2> &p_points) {
	Extent extent{ p_points[0], p_points[0] };
	for (const Vector2 &point : p_points) {
		extent.min = extent.min.min(point);
		extent.max = extent.max.max(point);
	}
	return extent;
}

struct Segment2DCase {
	const char *name;
	Vector2 from_a, to_a, from_b, to_b;
	bool crosses;
	Vector2 point;
};

TEST(Geometry2DSegments, SegmentIntersection) {
	const Segment2DCase cases[] = {
		{ "crossing", Vector2(0, 0), Vector2(4, 4), Vector2(0, 4), Vector2(4, 0), true, Vector2(2, 2) },
		{ "touching at an end of b", Vector2(0, 0), Vector2(4, 0), Vector2(2, 0), Vector2(2, 3), true, Vector2(2, 0) },
		{ "touching at an end of a", Vector2(0, 0), Vector2(2, 0), Vector2(2, -1), Vector2(2, 1), true, Vector2(2, 0) },
		{ "b on one side", Vector2(0, 0), Vector2(4, 0), Vector2(0, 1), Vector2(4, 2), false, Vector2() },
		{ "crossing the line beyond a", Vector2(0, 0), Vector2(1, 0), Vector2(3, -1), Vector2(3, 1), false, Vector2() },
		{ "parallel", Vector2(0, 0), Vector2(4, 0), Vector2(0, 0), Vector2(4, 0.000001f), false, Vector2() },
		{ "collinear overlap", Vector2(0, 0), Vector2(4, 0), Vector2(1, 0), Vector2(3, 0), false, Vector2() },
		{ "zero-length a", Vector2(1, 1), Vector2(1, 1), Vector2(0, 0), Vector2(2, 2), false, Vector2() },
	};
	for (const Segment2DCase &c : cases) {
		SCOPED_TRACE(c.name);
		Vector2 point(-99, -99);
		EXPECT_EQ(Geometry2D::segment_intersects_segment(c.from_a, c.to_a, c.from_b, c.to_b, &point), c.crosses);
		if (c.crosses) {
			expect_vector_near(point, c.point);
		} else {
			EXPECT_EQ(point, Vector2(-99, -99));
		}
	}
	EXPECT_TRUE(Geometry2D::segment_intersects_segment(Vector2(0, 0), Vector2(4, 4), Vector2(0, 4), Vector2(4, 0), nullptr));
}

struct PointInPolygonCase {
	const char *name;
	Vector2 point;
	bool inside;
};

TEST(Geometry2DSegments, PointInPolygon) {
	const Vector<Vector2> l = l_shape();
	const PointInPolygonCase cases[] = {
		{ "inside the foot", Vector2(15, 5), true },
		{ "inside the upright", Vector2(5, 15), true },
		{ "in the notch", Vector2(15, 15), false },
		{ "far outside", Vector2(-5, 5), false },
		{ "on an edge", Vector2(10, 15), true },
		{ "on a corner", Vector2(20, 0), true },
	};
	for (const PointInPolygonCase &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(Geometry2D::is_point_in_polygon(c.point, l), c.inside);
	}
	EXPECT_FALSE(Geometry2D::is_point_in_polygon(Vector2(0.5f, 0), polygon_of({ Vector2(0, 0), Vector2(1, 0) })));
}

TEST(Geometry2DSegments, ClosestPointOnSegment) {
	const Vector2 from(0, 0);
	const Vector2 to(10, 0);
	EXPECT_EQ(Geometry2D::get_closest_point_to_segment(Vector2(5, 3), from, to), Vector2(5, 0));
	EXPECT_EQ(Geometry2D::get_closest_point_to_segment(Vector2(-5, 3), from, to), from);
	EXPECT_EQ(Geometry2D::get_closest_point_to_segment(Vector2(15, -3), from, to), to);
	EXPECT_EQ(Geometry2D::get_closest_point_to_segment(Vector2(15, -3), Vector2(2, 2), Vector2(2, 2)), Vector2(2, 2));
}

TEST(Geometry2DDecomposition, ConvexPolygonIsOnePieceInPositiveOrder) {
	const Vector<Vector2> ccw = square(0, 0, 4);
	Vector<Vector<Vector2>> pieces = Geometry2D::decompose_polygon_in_convex(ccw);
	ASSERT_EQ(pieces.size(), 1);
	EXPECT_EQ(pieces[0], ccw);

	const Vector<Vector2> cw = polygon_of({ Vector2(0, 0), Vector2(0, 4), Vector2(4, 4), Vector2(4, 0) });
	pieces = Geometry2D::decompose_polygon_in_convex(cw);
	ASSERT_EQ(pieces.size(), 1);
	EXPECT_EQ(pieces[0], polygon_of({ Vector2(4, 0), Vector2(4, 4), Vector2(0, 4), Vector2(0, 0) }));
}

TEST(Geometry2DDecomposition, ConcavePolygonsAndHoles) {
	const Vector<Vector2> fixtures[] = { l_shape(), star_shape(), comb_shape() };
	for (const Vector<Vector2> &polygon : fixtures) {
		const Vector<Vector<Vector2>> pieces = Geometry2D::decompose_polygon_in_convex(polygon);
		ASSERT_GT(pieces.size(), 1);
		for (const Vector<Vector2> &piece : pieces) {
			EXPECT_TRUE(is_convex_ccw(piece));
			EXPECT_GT(signed_area(piece), 0.0);
		}
		EXPECT_NEAR(total_area(pieces), std::fabs(signed_area(polygon)), 1e-3);
	}

	// Holes are accepted in either winding.
	Vector<Vector<Vector2>> outer;
	outer.push_back(square(0, 0, 10));
	Vector<Vector<Vector2>> holes;
	holes.push_back(square(2, 2, 2));
	holes.push_back(polygon_of({ Vector2(6, 6), Vector2(6, 8), Vector2(8, 8), Vector2(8, 6) }));
	const Vector<Vector<Vector2>> pieces = Geometry2D::decompose_many_polygons_in_convex(outer, holes);
	for (const Vector<Vector2> &piece : pieces) {
		EXPECT_TRUE(is_convex_ccw(piece));
	}
	EXPECT_NEAR(total_area(pieces), 100.0 - 8.0, 1e-3);
}

TEST(Geometry2DDecomposition, DegeneratePolygonsReportAndGiveNothing) {
	const Vector<Vector2> degenerate[] = { Vector<Vector2>(), polygon_of({ Vector2(0, 0), Vector2(1, 1) }) };
	for (const Vector<Vector2> &polygon : degenerate) {
		ReportCapture capture;
		EXPECT_TRUE(Geometry2D::decompose_polygon_in_convex(polygon).is_empty());
		EXPECT_EQ(capture.only().error, "Convex decomposing failed!");
		EXPECT_EQ(capture.only().file, "core/math/geometry_2d");
	}
}

TEST(Geometry2DAtlas, OneRectangleUsesTheNarrowestSquareCandidate) {
	Vector<Vector2i> positions;
	Vector2i size;
	Geometry2D::make_atlas(Vector<Vector2i>{ Vector2i(10, 10) }, positions, size);
	EXPECT_EQ(positions, Vector<Vector2i>{ Vector2i(0, 0) });
	EXPECT_EQ(size, Vector2i(10, 10));
}

TEST(Geometry2DAtlas, EqualSquaresStackIntoASquare) {
	Vector<Vector2i> positions;
	Vector2i size;
	Geometry2D::make_atlas(Vector<Vector2i>{ Vector2i(8, 8), Vector2i(8, 8), Vector2i(8, 8), Vector2i(8, 8) }, positions,
			size);
	EXPECT_EQ(size, Vector2i(16, 16));
	ASSERT_EQ(positions.size(), 4);
	std::set<std::pair<int, int>> placed;
	for (const Vector2i &position : positions) {
		placed.insert({ position.x, position.y });
	}
	EXPECT_EQ(placed, (std::set<std::pair<int, int>>{ { 0, 0 }, { 8, 0 }, { 8, 8 }, { 0, 8 } }));
}

TEST(Geometry2DAtlas, RecordsStackUntilTheyPassTheBandHeight) {
	// Distinct widths fix the order: widest first. In the 16-wide candidate the widest opens a band of
	// height 10; the next ones stack at x = 8 until one ends above 10, after which the cursor moves on.
	const Vector<Vector2i> rects{ Vector2i(5, 2), Vector2i(8, 10), Vector2i(3, 1), Vector2i(7, 4), Vector2i(4, 5),
		Vector2i(6, 3) };
	Vector<Vector2i> positions;
	Vector2i size;
	Geometry2D::make_atlas(rects, positions, size);
	EXPECT_EQ(positions, (Vector<Vector2i>{ Vector2i(8, 7), Vector2i(0, 0), Vector2i(12, 9), Vector2i(8, 0),
								 Vector2i(8, 9), Vector2i(8, 4) }));
	EXPECT_EQ(size, Vector2i(15, 14));
}

struct AtlasFailureCase {
	const char *name;
	Vector<Vector2i> rects;
	const char *condition;
};

TEST(Geometry2DAtlas, BadInputReportsAndLeavesTheOutputs) {
	const AtlasFailureCase cases[] = {
		{ "no rectangles", Vector<Vector2i>(), "Condition \"p_rects.is_empty()\" is true." },
		{ "zero width", Vector<Vector2i>{ Vector2i(4, 4), Vector2i(0, 4) }, "Condition \"p_rects[i].width <= 0\" is true." },
		{ "negative height", Vector<Vector2i>{ Vector2i(4, -1) }, "Condition \"p_rects[i].height <= 0\" is true." },
	};
	for (const AtlasFailureCase &c : cases) {
		SCOPED_TRACE(c.name);
		Vector<Vector2i> positions{ Vector2i(7, 7) };
		Vector2i size(3, 3);
		ReportCapture capture;
		Geometry2D::make_atlas(c.rects, positions, size);
		EXPECT_EQ(capture.only().error, c.condition);
		EXPECT_EQ(capture.only().function, "make_atlas");
		EXPECT_EQ(positions, Vector<Vector2i>{ Vector2i(7, 7) });
		EXPECT_EQ(size, Vector2i(3, 3));
	}

	// Nothing wider than 4096 fits any candidate width.
	Vector<Vector2i> positions;
	Vector2i size(3, 3);
	ReportCapture capture;
	Geometry2D::make_atlas(Vector<Vector2i>{ Vector2i(5000, 1) }, positions, size);
	EXPECT_EQ(capture.count(), 1u);
	EXPECT_TRUE(positions.is_empty());
	EXPECT_EQ(size, Vector2i(3, 3));
}

TEST(Geometry2DBooleans, PolygonOperationsByAreaAndExtent) {
	const Vector<Vector2> a = square(0, 0, 10);
	const Vector<Vector2> overlapping = square(5, 5, 10);
	const Vector<Vector2> disjoint = square(20, 0, 10);

	const Vector<Vector<Vector2>> merged_apart = Geometry2D::merge_polygons(a, disjoint);
	ASSERT_EQ(merged_apart.size(), 2);
	EXPECT_NEAR(total_area(merged_apart), 200.0, 1e-3);

	const Vector<Vector<Vector2>> merged = Geometry2D::merge_polygons(a, overlapping);
	ASSERT_EQ(merged.size(), 1);
	EXPECT_EQ(merged[0].size(), 8);
	EXPECT_NEAR(std::fabs(signed_area(merged[0])), 175.0, 1e-3);
	const Extent merged_extent = extent_of(merged[0]);
	EXPECT_EQ(merged_extent.min, Vector2(0, 0));
	EXPECT_EQ(merged_extent.max, Vector2(15, 15));

	const Vector<Vector<Vector2>> clipped = Geometry2D::clip_polygons(a, overlapping);
	ASSERT_EQ(clipped.size(), 1);
	EXPECT_NEAR(std::fabs(signed_area(clipped[0])), 75.0, 1e-3);
	EXPECT_TRUE(Geometry2D::clip_polygons(square(2, 2, 2), a).is_empty());

	const Vector<Vector<Vector2>> intersected = Geometry2D::intersect_polygons(a, overlapping);
	ASSERT_EQ(intersected.size(), 1);
	EXPECT_NEAR(std::fabs(signed_area(intersected[0])), 25.0, 1e-3);
	EXPECT_EQ(extent_of(intersected[0]).min, Vector2(5, 5));
	EXPECT_TRUE(Geometry2D::intersect_polygons(a, disjoint).is_empty());

	// The two remaining pieces touch at corners, so their number is the library's choice.
	const Vector<Vector<Vector2>> excluded = Geometry2D::exclude_polygons(a, overlapping);
	EXPECT_GE(excluded.size(), 1);
	EXPECT_NEAR(total_area(excluded), 150.0, 1e-3);

	// A hole comes back as a second path, running the other way.
	const Vector<Vector<Vector2>> with_hole = Geometry2D::clip_polygons(a, square(4, 4, 2));
	ASSERT_EQ(with_hole.size(), 2);
	EXPECT_LT(signed_area(with_hole[0]) * signed_area(with_hole[1]), 0.0);
	EXPECT_NEAR(std::fabs(signed_area(with_hole[0])) - std::fabs(signed_area(with_hole[1])), 96.0, 1e-3);
}

TEST(Geometry2DBooleans, CoordinatesKeepFiveDecimals) {
	const Vector<Vector<Vector2>> merged =
			Geometry2D::merge_polygons(square(0.123456f, 0, 1), square(0.623456f, 0, 1));
	ASSERT_EQ(merged.size(), 1);
	EXPECT_NEAR(extent_of(merged[0]).min.x, 0.12346f, 1e-6f);
}

TEST(Geometry2DBooleans, PolylineClipping) {
	const Vector<Vector2> line = polygon_of({ Vector2(-5, 5), Vector2(15, 5) });
	const Vector<Vector<Vector2>> inside = Geometry2D::intersect_polyline_with_polygon(line, square(0, 0, 10));
	ASSERT_EQ(inside.size(), 1);
	ASSERT_EQ(inside[0].size(), 2);
	const Extent inner = extent_of(inside[0]);
	EXPECT_EQ(inner.min, Vector2(0, 5));
	EXPECT_EQ(inner.max, Vector2(10, 5));

	const Vector<Vector<Vector2>> outside = Geometry2D::clip_polyline_with_polygon(line, square(0, 0, 10));
	ASSERT_EQ(outside.size(), 2);
	float length = 0;
	for (const Vector<Vector2> &piece : outside) {
		ASSERT_EQ(piece.size(), 2);
		length += piece[0].distance_to(piece[1]);
	}
	EXPECT_NEAR(length, 10.0f, 1e-4f);
}

TEST(Geometry2DOffset, PolygonsGrowAndShrink) {
	const Vector<Vector2> a = square(0, 0, 10);
	const Vector<Vector<Vector2>> unchanged = Geometry2D::offset_polygon(a, 0, Geometry2D::JOIN_SQUARE);
	ASSERT_EQ(unchanged.size(), 1);
	EXPECT_EQ(unchanged[0], a);

	EXPECT_TRUE(Geometry2D::offset_polygon(a, -6, Geometry2D::JOIN_MITER).is_empty());

	const Vector<Vector<Vector2>> shrunk = Geometry2D::offset_polygon(a, -2, Geometry2D::JOIN_MITER);
	ASSERT_EQ(shrunk.size(), 1);
	EXPECT_NEAR(std::fabs(signed_area(shrunk[0])), 36.0, 1e-3);

	const Vector<Vector<Vector2>> mitred = Geometry2D::offset_polygon(a, 2, Geometry2D::JOIN_MITER);
	ASSERT_EQ(mitred.size(), 1);
	EXPECT_NEAR(std::fabs(signed_area(mitred[0])), 196.0, 1e-3);
	EXPECT_EQ(extent_of(mitred[0]).min, Vector2(-2, -2));

	// Rounded corners are chords of quarter circles: a little less than the exact rounded area.
	const Vector<Vector<Vector2>> rounded = Geometry2D::offset_polygon(a, 2, Geometry2D::JOIN_ROUND);
	ASSERT_EQ(rounded.size(), 1);
	const double round_area = std::fabs(signed_area(rounded[0]));
	EXPECT_LT(round_area, 100 + 4 * 20 + 4 * 3.14159);
	EXPECT_GT(round_area, 100 + 4 * 20 + 4 * 3.14159 - 2);
	EXPECT_GT(rounded[0].size(), 8);

	const Vector<Vector<Vector2>> squared = Geometry2D::offset_polygon(a, 2, Geometry2D::JOIN_SQUARE);
	ASSERT_EQ(squared.size(), 1);
	EXPECT_LT(std::fabs(signed_area(squared[0])), 196.0);
	EXPECT_GT(std::fabs(signed_area(squared[0])), 180.0);
}

TEST(Geometry2DOffset, Polylines) {
	const Vector<Vector2> line = polygon_of({ Vector2(0, 0), Vector2(10, 0) });
	const Vector<Vector<Vector2>> butt = Geometry2D::offset_polyline(line, 1, Geometry2D::JOIN_SQUARE, Geometry2D::END_BUTT);
	ASSERT_EQ(butt.size(), 1);
	EXPECT_NEAR(std::fabs(signed_area(butt[0])), 20.0, 1e-3);

	const Vector<Vector<Vector2>> squared =
			Geometry2D::offset_polyline(line, 1, Geometry2D::JOIN_SQUARE, Geometry2D::END_SQUARE);
	ASSERT_EQ(squared.size(), 1);
	EXPECT_NEAR(std::fabs(signed_area(squared[0])), 24.0, 1e-3);

	ReportCapture capture;
	EXPECT_TRUE(Geometry2D::offset_polyline(line, 1, Geometry2D::JOIN_SQUARE, Geometry2D::END_POLYGON).is_empty());
	EXPECT_EQ(capture.only().error,
			"Condition \"p_end_type == END_POLYGON\" is true. Returning: Vector<Vector<Point2>>()");
	EXPECT_EQ(capture.only().message, "Attempt to offset a polyline like a polygon (use offset_polygon instead).");
	EXPECT_EQ(capture.only().function, "offset_polyline");
	EXPECT_EQ(capture.only().file, "./core/math/geometry_2d");
}

TEST(Geometry2DBooleans, DegenerateAndHostileInputGiveEmptyResults) {
	const Vector<Vector2> a = square(0, 0, 10);
	EXPECT_TRUE(Geometry2D::intersect_polygons(Vector<Vector2>(), a).is_empty());
	EXPECT_TRUE(Geometry2D::intersect_polygons(polygon_of({ Vector2(1, 1), Vector2(2, 2) }), a).is_empty());
	EXPECT_TRUE(Geometry2D::merge_polygons(square(0, 0, 1e30f), a).is_empty());
	EXPECT_TRUE(Geometry2D::merge_polygons(polygon_of({ Vector2(nan32, 0), Vector2(1, 0), Vector2(0, 1) }), a).is_empty());
	EXPECT_TRUE(Geometry2D::offset_polygon(a, inf32, Geometry2D::JOIN_ROUND).is_empty());
	EXPECT_TRUE(Geometry2D::offset_polygon(Vector<Vector2>(), 3, Geometry2D::JOIN_ROUND).is_empty());
}

} // namespace
