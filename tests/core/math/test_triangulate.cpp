// Triangulate: ear clipping of both windings, flat corners through the relaxed pass, and failures.
#include "core/math/triangulate.h"

#include "tests/core/math/geometry_test_support.h"

#include <gtest/gtest.h>

namespace {

Vector<Vector<Vector2>> triangles_of(const Vector<Vector2> &p_contour, const Vector<int32_t> &p_indices) {
	Vector<Vector<Vector2>> triangles;
	for (int64_t i = 0; i + 2 < p_indices.size(); i += 3) {
		triangles.push_back(polygon_of({ p_contour[p_indices[i]], p_contour[p_indices[i + 1]], p_contour[p_indices[i + 2]] }));
	}
	return triangles;
}

struct ContourCase {
	const char *name;
	Vector<Vector2> contour;
};

TEST(Triangulate, SimplePolygonsBecomeCounterClockwiseTriangles) {
	Vector<Vector2> clockwise_comb = comb_shape();
	for (int64_t i = 0, j = clockwise_comb.size() - 1; i < j; i++, j--) {
		const Vector2 swapped = clockwise_comb[i];
		clockwise_comb.set(i, clockwise_comb[j]);
		clockwise_comb.set(j, swapped);
	}
	const ContourCase cases[] = {
		{ "square", polygon_of({ Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1) }) },
		{ "clockwise square", polygon_of({ Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0) }) },
		{ "flat corner", polygon_of({ Vector2(0, 0), Vector2(1, 0), Vector2(2, 0), Vector2(2, 2), Vector2(0, 2) }) },
		{ "L shape", l_shape() },
		{ "star", star_shape() },
		{ "comb", comb_shape() },
		{ "clockwise comb", clockwise_comb },
	};
	for (const ContourCase &c : cases) {
		SCOPED_TRACE(c.name);
		Vector<int32_t> indices;
		ASSERT_TRUE(Triangulate::triangulate_contour(c.contour, indices));
		ASSERT_EQ(indices.size(), (c.contour.size() - 2) * 3);
		for (int32_t index : indices) {
			EXPECT_GE(index, 0);
			EXPECT_LT(index, c.contour.size());
		}
		const Vector<Vector<Vector2>> triangles = triangles_of(c.contour, indices);
		for (const Vector<Vector2> &triangle : triangles) {
			EXPECT_GE(signed_area(triangle), 0.0);
		}
		EXPECT_NEAR(total_area(triangles), std::fabs(signed_area(c.contour)), 1e-3);
	}
}

TEST(Triangulate, TriangleStartsAtTheLastWorkingPosition) {
	Vector<int32_t> indices;
	ASSERT_TRUE(Triangulate::triangulate_contour(polygon_of({ Vector2(0, 0), Vector2(1, 0), Vector2(0, 1) }), indices));
	EXPECT_EQ(indices, (Vector<int32_t>{ 2, 0, 1 }));
	indices.clear();
	ASSERT_TRUE(Triangulate::triangulate_contour(polygon_of({ Vector2(0, 0), Vector2(0, 1), Vector2(1, 0) }), indices));
	EXPECT_EQ(indices, (Vector<int32_t>{ 0, 2, 1 }));
}

TEST(Triangulate, NonSimpleAndTooShortContoursFail) {
	Vector<int32_t> indices;
	const Vector<Vector2> figure_eight =
			polygon_of({ Vector2(0, 0), Vector2(2, 2), Vector2(2, 0), Vector2(0, 2), Vector2(-1, 3), Vector2(-1, -1) });
	EXPECT_FALSE(Triangulate::triangulate_contour(figure_eight, indices));

	Vector<int32_t> untouched{ 7 };
	EXPECT_FALSE(Triangulate::triangulate_contour(polygon_of({ Vector2(0, 0), Vector2(1, 1) }), untouched));
	EXPECT_FALSE(Triangulate::triangulate_contour(Vector<Vector2>(), untouched));
	EXPECT_EQ(untouched, Vector<int32_t>{ 7 });
}

TEST(Triangulate, EarTestRefusesCornersWithPointsInside) {
	const Vector<Vector2> contour =
			polygon_of({ Vector2(0, 0), Vector2(4, 0), Vector2(2, 1), Vector2(2, 4), Vector2(1, 1) });
	const int order[] = { 0, 1, 2, 3, 4 };
	EXPECT_TRUE(Triangulate::is_ear(contour, 0, 1, 2, 5, order, false));
	// The corner at (2, 1) turns right.
	EXPECT_FALSE(Triangulate::is_ear(contour, 1, 2, 3, 5, order, false));
	// A point on the edge from (4, 0) to (0, 4) blocks only the strict test.
	const Vector<Vector2> touching = polygon_of({ Vector2(0, 0), Vector2(4, 0), Vector2(0, 4), Vector2(2, 2) });
	const int touching_order[] = { 0, 1, 2, 3 };
	EXPECT_FALSE(Triangulate::is_ear(touching, 0, 1, 2, 4, touching_order, false));
	EXPECT_TRUE(Triangulate::is_ear(touching, 0, 1, 2, 4, touching_order, true));

	// A flat corner is an ear only in relaxed mode.
	const Vector<Vector2> flat = polygon_of({ Vector2(0, 0), Vector2(1, 0), Vector2(2, 0) });
	const int flat_order[] = { 0, 1, 2 };
	EXPECT_FALSE(Triangulate::is_ear(flat, 0, 1, 2, 3, flat_order, false));
	EXPECT_TRUE(Triangulate::is_ear(flat, 0, 1, 2, 3, flat_order, true));
}

} // namespace
