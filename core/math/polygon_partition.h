// PolygonPartition: bridges holes into outer polygons and splits polygons into convex pieces.
#pragma once

#include "core/math/vector2.h"
#include "core/templates/list.h"

#include <cstdint>

// One polygon of the partition: its points in order and whether it is a hole. Fewer than 3 points
// make it unusable.
class PartitionPolygon {
	Vector2 *points = nullptr;
	int64_t count = 0;
	bool hole = false;

public:
	PartitionPolygon() = default;
	explicit PartitionPolygon(int64_t p_count) { init(p_count); }
	PartitionPolygon(const PartitionPolygon &p_other);
	PartitionPolygon &operator=(const PartitionPolygon &p_other);
	~PartitionPolygon() { clear(); }

	// Replaces the points with p_count points at the origin and clears the hole flag.
	void init(int64_t p_count);
	void clear();

	int64_t get_point_count() const { return count; }
	bool is_hole() const { return hole; }
	void set_hole(bool p_hole) { hole = p_hole; }
	Vector2 *get_points() { return points; }
	const Vector2 *get_points() const { return points; }
	Vector2 &operator[](int64_t p_index) { return points[p_index]; }
	const Vector2 &operator[](int64_t p_index) const { return points[p_index]; }
};

// Stateless. Each operation returns 1 on success and 0 on failure, after which the output list may
// hold a partial result. Outer polygons are expected counter-clockwise and holes clockwise (positive
// and negative area), which the convexity tests rely on.
class PolygonPartition {
public:
	enum Orientation {
		ORIENTATION_CW = -1,
		ORIENTATION_NONE = 0,
		ORIENTATION_CCW = 1,
	};

	// Reverses the points when the polygon has an area of the other sign.
	static void set_orientation(PartitionPolygon *p_polygon, int p_orientation);
	// Joins each hole to an outer polygon that sees it, so that no hole is left.
	static int remove_holes(const List<PartitionPolygon> *p_input, List<PartitionPolygon> *r_output);
	static int triangulate_ears(const PartitionPolygon *p_polygon, List<PartitionPolygon> *r_triangles);
	// Ear clipping followed by the removal of every diagonal that keeps both ends convex.
	static int convex_partition(const PartitionPolygon *p_polygon, List<PartitionPolygon> *r_parts);
	static int convex_partition_many(const List<PartitionPolygon> *p_input, List<PartitionPolygon> *r_parts);
};
