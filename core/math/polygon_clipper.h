// PolygonClipper: polygon booleans and offsetting on double-precision paths, over the system's clipping library.
#pragma once

#include "core/math/vector2.h"
#include "core/templates/vector.h"

// Paths are scaled by 10^precision and rounded to integers for the clipping, then scaled back, so
// results are exact to that many decimals. Everything uses the even-odd fill rule.
class PolygonClipper {
public:
	enum ClipType {
		CLIP_UNION,
		CLIP_DIFFERENCE,
		CLIP_INTERSECTION,
		CLIP_XOR,
	};
	enum JoinType {
		JOIN_SQUARE,
		JOIN_ROUND,
		JOIN_MITER,
	};
	enum EndType {
		END_POLYGON,
		END_JOINED,
		END_BUTT,
		END_SQUARE,
		END_ROUND,
	};

	// Clips one subject path (closed, or open for a polyline) by one closed clip path. An open
	// subject yields the clipped pieces of the polyline; a closed one the outlines and holes of the
	// result, with nothing marking which is which.
	static Vector<Vector<Vector2>> execute_boolean(ClipType p_clip_type, const Vector<Vector2> &p_subject,
			bool p_subject_open, const Vector<Vector2> &p_clip, int p_precision);
	// Grows (or shrinks, for a negative delta) one path. A zero delta returns the path unchanged.
	// The arc tolerance is in path units: the greatest distance of a round join's chords from the arc.
	static Vector<Vector<Vector2>> inflate_paths(const Vector<Vector2> &p_path, double p_delta, JoinType p_join_type,
			EndType p_end_type, double p_miter_limit, int p_precision, double p_arc_tolerance);
};
