// Geometry2D: intersection tests, convex decomposition, atlas packing and the clipping front end.
#include "core/math/geometry_2d.h"

#include "core/math/polygon_clipper.h"
#include "core/math/polygon_partition.h"
#include "core/templates/local_vector.h"
#include "core/templates/sort_array.h"

namespace {

// Decimal places kept by the clipping: coordinates are exact to 1e-5.
constexpr int CLIPPER_PRECISION = 5;
constexpr double OFFSET_MITER_LIMIT = 2.0;
constexpr double OFFSET_ARC_TOLERANCE = 0.25;

// Candidate atlas widths run through the powers of two from 1 to 4096.
constexpr int ATLAS_MAX_WIDTH_POWER = 12;

struct AtlasSlot {
	Vector2i size;
	Vector2i position;
	int index = 0;

	// Widest first.
	bool operator<(const AtlasSlot &p_other) const { return size.x > p_other.size.x; }
};

struct AtlasLayout {
	LocalVector<AtlasSlot> slots;
	int layout_width = 0;
	int layout_height = 0;
};

int next_power_of_2(int p_value) {
	if (p_value <= 0) {
		return 0;
	}
	int power = 1;
	while (power < p_value) {
		power <<= 1;
	}
	return power;
}

// Places the sorted slots in columns of a given width: a record at the left edge opens a band,
// and further records stack on top of one another until they reach the band's height.
void place_slots(const LocalVector<AtlasSlot> &p_sorted, int p_width, AtlasLayout &r_layout) {
	LocalVector<int> column_heights;
	column_heights.resize(p_width);
	for (int &height : column_heights) {
		height = 0;
	}
	int cursor = 0;
	int band_height = 0;
	r_layout.slots.resize(p_sorted.size());
	for (uint32_t i = 0; i < p_sorted.size(); i++) {
		AtlasSlot slot = p_sorted[i];
		const int width = slot.size.x;
		if (cursor + width > p_width) {
			cursor = 0;
		}
		int top = 0;
		for (int column = cursor; column < cursor + width; column++) {
			if (column_heights[column] > top) {
				top = column_heights[column];
			}
		}
		slot.position = Vector2i(cursor, top);
		const int bottom = top + slot.size.y;
		const int right = cursor + width;
		if (cursor == 0) {
			band_height = bottom;
		}
		for (int column = cursor; column < right; column++) {
			column_heights[column] = bottom;
		}
		if (bottom > r_layout.layout_height) {
			r_layout.layout_height = bottom;
		}
		if (right > r_layout.layout_width) {
			r_layout.layout_width = right;
		}
		if (cursor == 0 || bottom > band_height) {
			cursor += width;
		}
		r_layout.slots[i] = slot;
	}
}

} // namespace

bool Geometry2D::segment_intersects_segment(const Vector2 &p_from_a, const Vector2 &p_to_a, const Vector2 &p_from_b,
		const Vector2 &p_to_b, Vector2 *r_result) {
	const Vector2 along = p_to_a - p_from_a;
	const real_t length_squared = along.dot(along);
	if (length_squared <= 0) {
		return false;
	}
	// Both ends of b in a frame along a, scaled so that a runs from 0 to 1.
	const Vector2 axis = along / length_squared;
	const Vector2 c_offset = p_from_b - p_from_a;
	const Vector2 d_offset = p_to_b - p_from_a;
	const Vector2 c(c_offset.x * axis.x + c_offset.y * axis.y, c_offset.y * axis.x - c_offset.x * axis.y);
	const Vector2 d(d_offset.x * axis.x + d_offset.y * axis.y, d_offset.y * axis.x - d_offset.x * axis.y);

	if ((c.y < -CMP_TOLERANCE && d.y < -CMP_TOLERANCE) || (c.y > CMP_TOLERANCE && d.y > CMP_TOLERANCE)) {
		return false;
	}
	if (Math::is_equal_approx(c.y, d.y)) {
		return false;
	}
	const real_t position = d.x + (c.x - d.x) * d.y / (d.y - c.y);
	if (position < 0 || position > 1) {
		return false;
	}
	if (r_result) {
		*r_result = p_from_a + along * position;
	}
	return true;
}

bool Geometry2D::is_point_in_polygon(const Vector2 &p_point, const Vector<Vector2> &p_polygon) {
	const int64_t count = p_polygon.size();
	if (count < 3) {
		return false;
	}
	const Vector2 *points = p_polygon.ptr();
	Vector2 lower = points[0];
	Vector2 upper = points[0];
	for (int64_t i = 1; i < count; i++) {
		lower = lower.min(points[i]);
		upper = upper.max(points[i]);
	}
	// An odd direction out of the box, so that the ray is unlikely to pass through a vertex.
	const Vector2 far_point = upper + (upper - lower) * Vector2(1.221313f, 1.512312f);

	int crossings = 0;
	for (int64_t i = 0; i < count; i++) {
		Vector2 crossing;
		if (segment_intersects_segment(points[i], points[(i + 1) % count], p_point, far_point, &crossing)) {
			if (crossing.is_equal_approx(p_point)) {
				return true;
			}
			crossings++;
		}
	}
	return crossings & 1;
}

Vector2 Geometry2D::get_closest_point_to_segment(const Vector2 &p_point, const Vector2 &p_segment_from,
		const Vector2 &p_segment_to) {
	const Vector2 along = p_segment_to - p_segment_from;
	const real_t length_squared = along.length_squared();
	if (length_squared < 1e-20f) {
		return p_segment_from;
	}
	const real_t d = along.dot(p_point - p_segment_from) / length_squared;
	if (d <= 0) {
		return p_segment_from;
	}
	if (d >= 1) {
		return p_segment_to;
	}
	return p_segment_from + along * d;
}

Vector<Vector<Vector2>> Geometry2D::decompose_polygon_in_convex(const Vector<Point2> &p_polygon) {
	Vector<Vector<Point2>> polygons;
	polygons.push_back(p_polygon);
	return decompose_many_polygons_in_convex(polygons, Vector<Vector<Point2>>());
}

Vector<Vector<Vector2>> Geometry2D::decompose_many_polygons_in_convex(const Vector<Vector<Point2>> &p_polygons,
		const Vector<Vector<Point2>> &p_holes) {
	List<PartitionPolygon> input;
	const auto add_polygon = [&input](const Vector<Point2> &p_points, bool p_hole) {
		PartitionPolygon polygon(p_points.size());
		for (int64_t i = 0; i < p_points.size(); i++) {
			polygon[i] = p_points[i];
		}
		PolygonPartition::set_orientation(&polygon,
				p_hole ? PolygonPartition::ORIENTATION_CW : PolygonPartition::ORIENTATION_CCW);
		polygon.set_hole(p_hole);
		input.push_back(polygon);
	};
	for (const Vector<Point2> &polygon : p_polygons) {
		add_polygon(polygon, false);
	}
	for (const Vector<Point2> &hole : p_holes) {
		add_polygon(hole, true);
	}

	List<PartitionPolygon> pieces;
	if (!PolygonPartition::convex_partition_many(&input, &pieces)) {
		ERR_PRINT("Convex decomposing failed!");
		return Vector<Vector<Vector2>>();
	}

	Vector<Vector<Vector2>> result;
	result.resize(pieces.size());
	Vector<Vector2> *pieces_out = result.ptrw();
	int64_t at = 0;
	for (const PartitionPolygon &piece : pieces) {
		Vector<Vector2> &points = pieces_out[at++];
		points.resize(piece.get_point_count());
		Vector2 *points_out = points.ptrw();
		for (int64_t i = 0; i < piece.get_point_count(); i++) {
			points_out[i] = piece[i];
		}
	}
	return result;
}

void Geometry2D::make_atlas(const Vector<Vector2i> &p_rects, Vector<Vector2i> &r_result, Vector2i &r_size) {
	ERR_FAIL_COND(p_rects.is_empty());
	// The reports name the sizes as width and height, the way callers think of them.
	for (int64_t i = 0; i < p_rects.size(); i++) {
		if (p_rects[i].x <= 0) {
			ERR_REPORT("Condition \"p_rects[i].width <= 0\" is true.");
			return;
		}
		if (p_rects[i].y <= 0) {
			ERR_REPORT("Condition \"p_rects[i].height <= 0\" is true.");
			return;
		}
	}

	LocalVector<AtlasSlot> sorted;
	sorted.resize(uint32_t(p_rects.size()));
	for (uint32_t i = 0; i < sorted.size(); i++) {
		sorted[i].size = p_rects[i];
		sorted[i].index = int(i);
	}
	SortArray<AtlasSlot>().sort(sorted.ptr(), sorted.size());
	const int widest_width = sorted[0].size.x;

	LocalVector<AtlasLayout> layouts;
	for (int power = 0; power <= ATLAS_MAX_WIDTH_POWER; power++) {
		const int width = 1 << power;
		if (width < widest_width) {
			continue;
		}
		layouts.push_back(AtlasLayout());
		place_slots(sorted, width, layouts[layouts.size() - 1]);
	}
	ERR_FAIL_COND_MSG(layouts.is_empty(), "Rectangles wider than 4096 cannot be packed into an atlas.");

	// The first layout whose power-of-two texture is closest to a square.
	const AtlasLayout *best = nullptr;
	float best_aspect = 1e20f;
	for (const AtlasLayout &layout : layouts) {
		const int height_pot = next_power_of_2(layout.layout_height);
		const int width_pot = next_power_of_2(layout.layout_width);
		const float larger = float(height_pot > width_pot ? height_pot : width_pot);
		const float smaller = float(height_pot > width_pot ? width_pot : height_pot);
		const float aspect = larger / smaller;
		if (aspect < best_aspect) {
			best_aspect = aspect;
			best = &layout;
		}
	}
	ERR_FAIL_NULL(best);

	r_result.resize(p_rects.size());
	Vector2i *positions = r_result.ptrw();
	for (const AtlasSlot &slot : best->slots) {
		positions[slot.index] = slot.position;
	}
	r_size = Vector2i(best->layout_width, best->layout_height);
}

Vector<Vector<Point2>> Geometry2D::_run_boolean_operation(PolyBooleanOperation p_operation,
		const Vector<Point2> &p_polygon_a, const Vector<Point2> &p_polygon_b, bool p_is_a_open) {
	PolygonClipper::ClipType clip_type = PolygonClipper::CLIP_UNION;
	switch (p_operation) {
		case OPERATION_UNION:
			clip_type = PolygonClipper::CLIP_UNION;
			break;
		case OPERATION_DIFFERENCE:
			clip_type = PolygonClipper::CLIP_DIFFERENCE;
			break;
		case OPERATION_INTERSECTION:
			clip_type = PolygonClipper::CLIP_INTERSECTION;
			break;
		case OPERATION_XOR:
			clip_type = PolygonClipper::CLIP_XOR;
			break;
	}
	return PolygonClipper::execute_boolean(clip_type, p_polygon_a, p_is_a_open, p_polygon_b, CLIPPER_PRECISION);
}

Vector<Vector<Point2>> Geometry2D::_run_offset(const Vector<Point2> &p_polygon, real_t p_delta,
		PolyJoinType p_join_type, PolyEndType p_end_type) {
	PolygonClipper::JoinType join_type = PolygonClipper::JOIN_SQUARE;
	switch (p_join_type) {
		case JOIN_SQUARE:
			join_type = PolygonClipper::JOIN_SQUARE;
			break;
		case JOIN_ROUND:
			join_type = PolygonClipper::JOIN_ROUND;
			break;
		case JOIN_MITER:
			join_type = PolygonClipper::JOIN_MITER;
			break;
	}
	PolygonClipper::EndType end_type = PolygonClipper::END_POLYGON;
	switch (p_end_type) {
		case END_POLYGON:
			end_type = PolygonClipper::END_POLYGON;
			break;
		case END_JOINED:
			end_type = PolygonClipper::END_JOINED;
			break;
		case END_BUTT:
			end_type = PolygonClipper::END_BUTT;
			break;
		case END_SQUARE:
			end_type = PolygonClipper::END_SQUARE;
			break;
		case END_ROUND:
			end_type = PolygonClipper::END_ROUND;
			break;
	}
	return PolygonClipper::inflate_paths(p_polygon, double(p_delta), join_type, end_type, OFFSET_MITER_LIMIT,
			CLIPPER_PRECISION, OFFSET_ARC_TOLERANCE);
}
