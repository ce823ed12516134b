// PolygonClipper: maps the double-precision calls onto the integer clipper and offsetter.
#include "core/math/polygon_clipper.h"

#include <polyclipping/clipper.hpp>

#include <cmath>

namespace {

// The clipper refuses coordinates beyond this magnitude (it throws), so larger input is refused here.
constexpr double MAX_SCALED_COORDINATE = 4.6e18;

bool scale_path(const Vector<Vector2> &p_path, double p_scale, ClipperLib::Path &r_path) {
	r_path.reserve(p_path.size());
	for (const Vector2 &point : p_path) {
		const double x = std::round(double(point.x) * p_scale);
		const double y = std::round(double(point.y) * p_scale);
		if (!(std::fabs(x) <= MAX_SCALED_COORDINATE) || !(std::fabs(y) <= MAX_SCALED_COORDINATE)) {
			return false;
		}
		r_path.emplace_back(ClipperLib::cInt(x), ClipperLib::cInt(y));
	}
	return true;
}

Vector<Vector<Vector2>> unscale_paths(const ClipperLib::Paths &p_paths, double p_scale) {
	Vector<Vector<Vector2>> result;
	result.resize(int64_t(p_paths.size()));
	Vector<Vector2> *paths = result.ptrw();
	for (size_t i = 0; i < p_paths.size(); i++) {
		const ClipperLib::Path &source = p_paths[i];
		paths[i].resize(int64_t(source.size()));
		Vector2 *points = paths[i].ptrw();
		for (size_t k = 0; k < source.size(); k++) {
			points[k] = Vector2(float(double(source[k].X) / p_scale), float(double(source[k].Y) / p_scale));
		}
	}
	return result;
}

double precision_scale(int p_precision) {
	return std::pow(10.0, p_precision);
}

} // namespace

Vector<Vector<Vector2>> PolygonClipper::execute_boolean(ClipType p_clip_type, const Vector<Vector2> &p_subject,
		bool p_subject_open, const Vector<Vector2> &p_clip, int p_precision) {
	ClipperLib::ClipType clip_type = ClipperLib::ctUnion;
	switch (p_clip_type) {
		case CLIP_UNION:
			clip_type = ClipperLib::ctUnion;
			break;
		case CLIP_DIFFERENCE:
			clip_type = ClipperLib::ctDifference;
			break;
		case CLIP_INTERSECTION:
			clip_type = ClipperLib::ctIntersection;
			break;
		case CLIP_XOR:
			clip_type = ClipperLib::ctXor;
			break;
	}

	const double scale = precision_scale(p_precision);
	ClipperLib::Path subject;
	ClipperLib::Path clip;
	if (!scale_path(p_subject, scale, subject) || !scale_path(p_clip, scale, clip)) {
		return Vector<Vector<Vector2>>();
	}

	ClipperLib::Paths solution;
	// The library reports internal failures by throwing; they must not cross into the engine.
	try {
		ClipperLib::Clipper clipper;
		clipper.AddPath(subject, ClipperLib::ptSubject, !p_subject_open);
		clipper.AddPath(clip, ClipperLib::ptClip, true);
		if (p_subject_open) {
			// Open paths come back only through a tree.
			ClipperLib::PolyTree tree;
			clipper.Execute(clip_type, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
			ClipperLib::OpenPathsFromPolyTree(tree, solution);
		} else {
			clipper.Execute(clip_type, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
		}
	} catch (...) {
		return Vector<Vector<Vector2>>();
	}
	return unscale_paths(solution, scale);
}

Vector<Vector<Vector2>> PolygonClipper::inflate_paths(const Vector<Vector2> &p_path, double p_delta,
		JoinType p_join_type, EndType p_end_type, double p_miter_limit, int p_precision, double p_arc_tolerance) {
	if (p_delta == 0) {
		Vector<Vector<Vector2>> unchanged;
		unchanged.push_back(p_path);
		return unchanged;
	}

	ClipperLib::JoinType join_type = ClipperLib::jtSquare;
	switch (p_join_type) {
		case JOIN_SQUARE:
			join_type = ClipperLib::jtSquare;
			break;
		case JOIN_ROUND:
			join_type = ClipperLib::jtRound;
			break;
		case JOIN_MITER:
			join_type = ClipperLib::jtMiter;
			break;
	}
	ClipperLib::EndType end_type = ClipperLib::etClosedPolygon;
	switch (p_end_type) {
		case END_POLYGON:
			end_type = ClipperLib::etClosedPolygon;
			break;
		case END_JOINED:
			end_type = ClipperLib::etClosedLine;
			break;
		case END_BUTT:
			end_type = ClipperLib::etOpenButt;
			break;
		case END_SQUARE:
			end_type = ClipperLib::etOpenSquare;
			break;
		case END_ROUND:
			end_type = ClipperLib::etOpenRound;
			break;
	}

	const double scale = precision_scale(p_precision);
	const double scaled_delta = p_delta * scale;
	ClipperLib::Path path;
	if (!scale_path(p_path, scale, path) || !(std::fabs(scaled_delta) <= MAX_SCALED_COORDINATE)) {
		return Vector<Vector<Vector2>>();
	}

	ClipperLib::Paths solution;
	try {
		ClipperLib::ClipperOffset offset(p_miter_limit, p_arc_tolerance * scale);
		offset.AddPath(path, join_type, end_type);
		offset.Execute(solution, scaled_delta);
	} catch (...) {
		return Vector<Vector<Vector2>>();
	}
	return unscale_paths(solution, scale);
}
