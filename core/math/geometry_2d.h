// Geometry2D: stateless 2D routines on points, segments, polygons and atlas rectangles.
#pragma once

#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/os/error_macros.h"
#include "core/templates/vector.h"

using Point2 = Vector2;

class Geometry2D {
public:
	enum PolyBooleanOperation {
		OPERATION_UNION,
		OPERATION_DIFFERENCE,
		OPERATION_INTERSECTION,
		OPERATION_XOR,
	};
	enum PolyJoinType {
		JOIN_SQUARE,
		JOIN_ROUND,
		JOIN_MITER,
	};
	enum PolyEndType {
		END_POLYGON,
		END_JOINED,
		END_BUTT,
		END_SQUARE,
		END_ROUND,
	};

	// Parallel and collinear segments never cross; crossings at the ends count within 1e-5.
	static bool segment_intersects_segment(const Vector2 &p_from_a, const Vector2 &p_to_a, const Vector2 &p_from_b,
			const Vector2 &p_to_b, Vector2 *r_result);
	// Even-odd test; a point on the border is inside.
	static bool is_point_in_polygon(const Vector2 &p_point, const Vector<Vector2> &p_polygon);
	static Vector2 get_closest_point_to_segment(const Vector2 &p_point, const Vector2 &p_segment_from,
			const Vector2 &p_segment_to);

	// Convex pieces in positive-area order; reports and returns nothing when the partition fails.
	static Vector<Vector<Vector2>> decompose_polygon_in_convex(const Vector<Point2> &p_polygon);
	static Vector<Vector<Vector2>> decompose_many_polygons_in_convex(const Vector<Vector<Point2>> &p_polygons,
			const Vector<Vector<Point2>> &p_holes);

	// Packs the rectangles into one atlas, preferring a square shape: one position per rectangle, in
	// input order, and the atlas size. Bad input is reported and leaves both outputs untouched.
	static void make_atlas(const Vector<Vector2i> &p_rects, Vector<Vector2i> &r_result, Vector2i &r_size);

	static Vector<Vector<Point2>> merge_polygons(const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b) {
		return _run_boolean_operation(OPERATION_UNION, p_polygon_a, p_polygon_b, false);
	}
	static Vector<Vector<Point2>> clip_polygons(const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b) {
		return _run_boolean_operation(OPERATION_DIFFERENCE, p_polygon_a, p_polygon_b, false);
	}
	static Vector<Vector<Point2>> intersect_polygons(const Vector<Point2> &p_polygon_a,
			const Vector<Point2> &p_polygon_b) {
		return _run_boolean_operation(OPERATION_INTERSECTION, p_polygon_a, p_polygon_b, false);
	}
	static Vector<Vector<Point2>> exclude_polygons(const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b) {
		return _run_boolean_operation(OPERATION_XOR, p_polygon_a, p_polygon_b, false);
	}
	static Vector<Vector<Point2>> clip_polyline_with_polygon(const Vector<Vector2> &p_polyline,
			const Vector<Vector2> &p_polygon) {
		return _run_boolean_operation(OPERATION_DIFFERENCE, p_polyline, p_polygon, true);
	}
	static Vector<Vector<Point2>> intersect_polyline_with_polygon(const Vector<Vector2> &p_polyline,
			const Vector<Vector2> &p_polygon) {
		return _run_boolean_operation(OPERATION_INTERSECTION, p_polyline, p_polygon, true);
	}
	static Vector<Vector<Point2>> offset_polygon(const Vector<Vector2> &p_polygon, real_t p_delta,
			PolyJoinType p_join_type) {
		return _run_offset(p_polygon, p_delta, p_join_type, END_POLYGON);
	}
	static Vector<Vector<Point2>> offset_polyline(const Vector<Vector2> &p_polygon, real_t p_delta,
			PolyJoinType p_join_type, PolyEndType p_end_type) {
		ERR_FAIL_COND_V_MSG(p_end_type == END_POLYGON, Vector<Vector<Point2>>(),
				"Attempt to offset a polyline like a polygon (use offset_polygon instead).");
		return _run_offset(p_polygon, p_delta, p_join_type, p_end_type);
	}

	// The general forms behind the operations above, for callers that choose the operation at run time.
	static Vector<Vector<Point2>> polygon_boolean_operation(PolyBooleanOperation p_operation,
			const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b, bool p_is_a_open) {
		return _run_boolean_operation(p_operation, p_polygon_a, p_polygon_b, p_is_a_open);
	}
	static Vector<Vector<Point2>> offset_polygon_paths(const Vector<Point2> &p_path, real_t p_delta,
			PolyJoinType p_join_type, PolyEndType p_end_type) {
		return _run_offset(p_path, p_delta, p_join_type, p_end_type);
	}

private:
	static Vector<Vector<Point2>> _run_boolean_operation(PolyBooleanOperation p_operation,
			const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b, bool p_is_a_open);
	static Vector<Vector<Point2>> _run_offset(const Vector<Point2> &p_polygon, real_t p_delta,
			PolyJoinType p_join_type, PolyEndType p_end_type);
};
