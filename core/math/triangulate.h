// Triangulate: ear-clipping triangulation of simple polygons given as a contour of points.
#pragma once

#include "core/math/vector2.h"
#include "core/templates/vector.h"

#include <cstdint>

class Triangulate {
public:
	// Appends three contour indices per triangle, n - 2 triangles in the order their ears are cut.
	// Fails for fewer than 3 points and for contours that are not simple; the output then holds
	// whatever was appended before the failure.
	static bool triangulate_contour(const Vector<Vector2> &p_contour, Vector<int32_t> &r_result);
	// Whether the corner at working position p_v, between p_u and p_w, can be cut off. Relaxed mode
	// accepts flat corners and points on the ear's edges.
	static bool is_ear(const Vector<Vector2> &p_contour, int p_u, int p_v, int p_w, int p_count, const int *p_order,
			bool p_relaxed);
};
