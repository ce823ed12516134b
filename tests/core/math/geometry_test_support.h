// Test support for the polygon routines: areas, convexity and fixture polygons.
#pragma once

#include "core/math/vector2.h"
#include "core/templates/vector.h"

#include <cmath>
#include <initializer_list>

inline Vector<Vector2> polygon_of(std::initializer_list<Vector2> p_points) {
	return Vector<Vector2>(p_points);
}

// Positive for counter-clockwise points (with y up).
inline double signed_area(const Vector<Vector2> &p_polygon) {
	double area = 0;
	const int64_t count = p_polygon.size();
	for (int64_t i = 0; i < count; i++) {
		const Vector2 &a = p_polygon[i];
		const Vector2 &b = p_polygon[(i + 1) % count];
		area += double(a.x) * b.y - double(a.y) * b.x;
	}
	return area * 0.5;
}

inline double total_area(const Vector<Vector<Vector2>> &p_polygons) {
	double area = 0;
	for (const Vector<Vector2> &polygon : p_polygons) {
		area += std::fabs(signed_area(polygon));
	}
	return area;
}

// Every corner turns left (or not at all), as in a convex counter-clockwise polygon.
inline bool is_convex_ccw(const Vector<Vector2> &p_polygon) {
	const int64_t count = p_polygon.size();
	for (int64_t i = 0; i < count; i++) {
		const Vector2 &a = p_polygon[(i + count - 1) % count];
		const Vector2 &b = p_polygon[i];
		const Vector2 &c = p_polygon[(i + 1) % count];
		if ((b - a).cross(c - b) < -1e-6f) {
			return false;
		}
	}
	return true;
}

// Fixtures: an L made of three unit-10 squares, a star with reflex corners, a comb with deep notches.
inline Vector<Vector2> l_shape() {
	return polygon_of({ Vector2(0, 0), Vector2(20, 0), Vector2(20, 10), Vector2(10, 10), Vector2(10, 20), Vector2(0, 20) });
}

inline Vector<Vector2> star_shape() {
	Vector<Vector2> star;
	for (int i = 0; i < 10; i++) {
		const double angle = i * 3.14159265358979 / 5;
		const double radius = i % 2 == 0 ? 10 : 4;
		star.push_back(Vector2(float(radius * std::cos(angle)), float(radius * std::sin(angle))));
	}
	return star;
}

inline Vector<Vector2> comb_shape() {
	Vector<Vector2> comb;
	comb.push_back(Vector2(0, 0));
	comb.push_back(Vector2(50, 0));
	for (int tooth = 4; tooth >= 0; tooth--) {
		comb.push_back(Vector2(float(tooth * 10 + 10), 30));
		comb.push_back(Vector2(float(tooth * 10 + 5), 30));
		comb.push_back(Vector2(float(tooth * 10 + 5), 5));
		comb.push_back(Vector2(float(tooth * 10), 5));
	}
	comb.remove_at(comb.size() - 1);
	comb.remove_at(comb.size() - 1);
	comb.push_back(Vector2(0, 30));
	return comb;
}
