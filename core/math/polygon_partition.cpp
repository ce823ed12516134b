// PolygonPartition: hole bridging, ear clipping and Hertel-Mehlhorn merging of the triangles.
#include "core/math/polygon_partition.h"

#include "core/os/memory.h"
#include "core/templates/local_vector.h"

#include <cstring>

PartitionPolygon::PartitionPolygon(const PartitionPolygon &p_other) {
	*this = p_other;
}

PartitionPolygon &PartitionPolygon::operator=(const PartitionPolygon &p_other) {
	if (this == &p_other) {
		return *this;
	}
	init(p_other.count);
	if (count > 0) {
		std::memcpy(points, p_other.points, sizeof(Vector2) * count);
	}
	hole = p_other.hole;
	return *this;
}

void PartitionPolygon::init(int64_t p_count) {
	clear();
	if (p_count <= 0) {
		return;
	}
	points = memnew_arr<Vector2>(p_count);
	count = p_count;
}

void PartitionPolygon::clear() {
	if (points) {
		memdelete_arr(points);
		points = nullptr;
	}
	count = 0;
	hole = false;
}

namespace {

// Exact predicates on the single-precision points, with no tolerance.

// Positive for a convex corner at p_b when walking counter-clockwise.
float turn(const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c) {
	return (p_c.y - p_a.y) * (p_b.x - p_a.x) - (p_c.x - p_a.x) * (p_b.y - p_a.y);
}

bool is_convex(const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c) {
	return turn(p_a, p_b, p_c) > 0;
}

bool is_reflex(const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c) {
	return turn(p_a, p_b, p_c) < 0;
}

bool is_inside_triangle(const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c, const Vector2 &p_point) {
	return !is_convex(p_a, p_point, p_b) && !is_convex(p_b, p_point, p_c) && !is_convex(p_c, p_point, p_a);
}

bool is_in_cone(const Vector2 &p_previous, const Vector2 &p_vertex, const Vector2 &p_next, const Vector2 &p_point) {
	if (is_convex(p_previous, p_vertex, p_next)) {
		return is_convex(p_previous, p_vertex, p_point) && is_convex(p_vertex, p_next, p_point);
	}
	return is_convex(p_previous, p_vertex, p_point) || is_convex(p_vertex, p_next, p_point);
}

// Segments that share an end point do not count as crossing; touching and overlapping ones do.
bool segments_intersect(const Vector2 &p_a1, const Vector2 &p_a2, const Vector2 &p_b1, const Vector2 &p_b2) {
	if (p_a1 == p_b1 || p_a1 == p_b2 || p_a2 == p_b1 || p_a2 == p_b2) {
		return false;
	}
	const Vector2 normal_a(p_a2.y - p_a1.y, p_a1.x - p_a2.x);
	const Vector2 normal_b(p_b2.y - p_b1.y, p_b1.x - p_b2.x);

	const double side_a1 = (p_a1 - p_b1).dot(normal_b);
	const double side_a2 = (p_a2 - p_b1).dot(normal_b);
	if (side_a1 * side_a2 > 0) {
		return false;
	}
	const double side_b1 = (p_b1 - p_a1).dot(normal_a);
	const double side_b2 = (p_b2 - p_a1).dot(normal_a);
	return side_b1 * side_b2 <= 0;
}

Vector2 normalize_or_zero(const Vector2 &p_vector) {
	const float length = p_vector.length();
	return length != 0 ? p_vector / length : Vector2();
}

float signed_area_sum(const PartitionPolygon &p_polygon) {
	const int64_t count = p_polygon.get_point_count();
	float area = 0;
	for (int64_t i = 0; i < count; i++) {
		const Vector2 &a = p_polygon[i];
		const Vector2 &b = p_polygon[(i + 1) % count];
		area += a.x * b.y - a.y * b.x;
	}
	return area;
}

int polygon_orientation(const PartitionPolygon &p_polygon) {
	const float area = signed_area_sum(p_polygon);
	if (area > 0) {
		return PolygonPartition::ORIENTATION_CCW;
	}
	if (area < 0) {
		return PolygonPartition::ORIENTATION_CW;
	}
	return PolygonPartition::ORIENTATION_NONE;
}

struct EarVertex {
	bool is_active = false;
	bool is_convex = false;
	bool is_ear = false;
	Vector2 point;
	double angle = 0;
	EarVertex *previous = nullptr;
	EarVertex *next = nullptr;
};

void update_ear_vertex(EarVertex *p_vertex, const EarVertex *p_vertices, int64_t p_count) {
	const Vector2 &previous = p_vertex->previous->point;
	const Vector2 &next = p_vertex->next->point;
	p_vertex->is_convex = is_convex(previous, p_vertex->point, next);
	// The cosine of the corner: the sharpest corner is cut first.
	p_vertex->angle = normalize_or_zero(previous - p_vertex->point).dot(normalize_or_zero(next - p_vertex->point));
	if (!p_vertex->is_convex) {
		p_vertex->is_ear = false;
		return;
	}
	p_vertex->is_ear = true;
	for (int64_t i = 0; i < p_count; i++) {
		const Vector2 &point = p_vertices[i].point;
		if (point == p_vertex->point || point == previous || point == next) {
			continue;
		}
		if (is_inside_triangle(previous, p_vertex->point, next, point)) {
			p_vertex->is_ear = false;
			return;
		}
	}
}

PartitionPolygon make_triangle(const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c) {
	PartitionPolygon triangle(3);
	triangle[0] = p_a;
	triangle[1] = p_b;
	triangle[2] = p_c;
	return triangle;
}

} // namespace

void PolygonPartition::set_orientation(PartitionPolygon *p_polygon, int p_orientation) {
	const int orientation = polygon_orientation(*p_polygon);
	const int64_t count = p_polygon->get_point_count();
	if (orientation == ORIENTATION_NONE || count == 0 || orientation == p_orientation) {
		return;
	}
	Vector2 *points = p_polygon->get_points();
	for (int64_t i = 0, j = count - 1; i < j; i++, j--) {
		const Vector2 swapped = points[i];
		points[i] = points[j];
		points[j] = swapped;
	}
}

int PolygonPartition::remove_holes(const List<PartitionPolygon> *p_input, List<PartitionPolygon> *r_output) {
	bool has_holes = false;
	for (const PartitionPolygon &polygon : *p_input) {
		has_holes = has_holes || polygon.is_hole();
	}
	if (!has_holes) {
		for (const PartitionPolygon &polygon : *p_input) {
			r_output->push_back(polygon);
		}
		return 1;
	}

	List<PartitionPolygon> working(*p_input);
	while (true) {
		// The hole point with the greatest x, the first of equal maxima.
		List<PartitionPolygon>::Element *hole_element = nullptr;
		int64_t hole_index = 0;
		for (List<PartitionPolygon>::Element *element = working.front(); element; element = element->next()) {
			const PartitionPolygon &polygon = element->get();
			if (!polygon.is_hole()) {
				continue;
			}
			for (int64_t i = 0; i < polygon.get_point_count(); i++) {
				if (!hole_element || polygon[i].x > hole_element->get()[hole_index].x) {
					hole_element = element;
					hole_index = i;
				}
			}
		}
		if (!hole_element) {
			break;
		}
		const Vector2 hole_point = hole_element->get()[hole_index];

		// The visible outer vertex to the right whose direction from the hole point is the most horizontal.
		List<PartitionPolygon>::Element *bridge_element = nullptr;
		int64_t bridge_index = 0;
		Vector2 bridge_point;
		for (List<PartitionPolygon>::Element *element = working.front(); element; element = element->next()) {
			const PartitionPolygon &polygon = element->get();
			if (polygon.is_hole()) {
				continue;
			}
			const int64_t count = polygon.get_point_count();
			for (int64_t i = 0; i < count; i++) {
				const Vector2 &previous = polygon[(i + count - 1) % count];
				const Vector2 &vertex = polygon[i];
				const Vector2 &next = polygon[(i + 1) % count];
				if (!(vertex.x > hole_point.x) || !is_in_cone(previous, vertex, next, hole_point)) {
					continue;
				}
				if (bridge_element &&
						normalize_or_zero(bridge_point - hole_point).x > normalize_or_zero(vertex - hole_point).x) {
					continue;
				}
				bool visible = true;
				for (const PartitionPolygon &other : working) {
					if (other.is_hole()) {
						continue;
					}
					const int64_t other_count = other.get_point_count();
					for (int64_t k = 0; k < other_count && visible; k++) {
						visible = !segments_intersect(hole_point, vertex, other[k], other[(k + 1) % other_count]);
					}
					if (!visible) {
						break;
					}
				}
				if (visible) {
					bridge_element = element;
					bridge_index = i;
					bridge_point = vertex;
				}
			}
		}
		if (!bridge_element) {
			return 0;
		}

		// The outer polygon up to the bridge vertex, the whole hole from its point back to it, then
		// the bridge vertex again and the rest of the outer polygon.
		const PartitionPolygon &hole = hole_element->get();
		const PartitionPolygon &outer = bridge_element->get();
		PartitionPolygon joined(hole.get_point_count() + outer.get_point_count() + 2);
		int64_t at = 0;
		for (int64_t i = 0; i <= bridge_index; i++) {
			joined[at++] = outer[i];
		}
		for (int64_t i = 0; i <= hole.get_point_count(); i++) {
			joined[at++] = hole[(i + hole_index) % hole.get_point_count()];
		}
		for (int64_t i = bridge_index; i < outer.get_point_count(); i++) {
			joined[at++] = outer[i];
		}
		working.erase(hole_element);
		working.erase(bridge_element);
		working.push_back(joined);
	}

	for (const PartitionPolygon &polygon : working) {
		r_output->push_back(polygon);
	}
	return 1;
}

int PolygonPartition::triangulate_ears(const PartitionPolygon *p_polygon, List<PartitionPolygon> *r_triangles) {
	const int64_t count = p_polygon->get_point_count();
	if (count < 3) {
		return 0;
	}
	if (count == 3) {
		r_triangles->push_back(*p_polygon);
		return 1;
	}

	LocalVector<EarVertex> vertices;
	vertices.resize(uint32_t(count));
	for (int64_t i = 0; i < count; i++) {
		EarVertex &vertex = vertices[uint32_t(i)];
		vertex.is_active = true;
		vertex.point = (*p_polygon)[i];
		vertex.next = &vertices[uint32_t(i == count - 1 ? 0 : i + 1)];
		vertex.previous = &vertices[uint32_t(i == 0 ? count - 1 : i - 1)];
	}
	for (EarVertex &vertex : vertices) {
		update_ear_vertex(&vertex, vertices.ptr(), count);
	}

	for (int64_t round = 0; round < count - 3; round++) {
		EarVertex *ear = nullptr;
		for (EarVertex &vertex : vertices) {
			if (vertex.is_active && vertex.is_ear && (!ear || vertex.angle > ear->angle)) {
				ear = &vertex;
			}
		}
		if (!ear) {
			return 0;
		}
		r_triangles->push_back(make_triangle(ear->previous->point, ear->point, ear->next->point));
		ear->is_active = false;
		ear->previous->next = ear->next;
		ear->next->previous = ear->previous;
		if (round == count - 4) {
			break;
		}
		update_ear_vertex(ear->previous, vertices.ptr(), count);
		update_ear_vertex(ear->next, vertices.ptr(), count);
	}

	for (const EarVertex &vertex : vertices) {
		if (vertex.is_active) {
			r_triangles->push_back(make_triangle(vertex.previous->point, vertex.point, vertex.next->point));
			break;
		}
	}
	return 1;
}

int PolygonPartition::convex_partition(const PartitionPolygon *p_polygon, List<PartitionPolygon> *r_parts) {
	const int64_t count = p_polygon->get_point_count();
	if (count < 3) {
		return 0;
	}

	bool has_reflex = false;
	for (int64_t i = 0; i < count && !has_reflex; i++) {
		const Vector2 &previous = (*p_polygon)[i == 0 ? count - 1 : i - 1];
		const Vector2 &next = (*p_polygon)[i == count - 1 ? 0 : i + 1];
		has_reflex = is_reflex(previous, (*p_polygon)[i], next);
	}
	if (!has_reflex) {
		r_parts->push_back(*p_polygon);
		return 1;
	}

	List<PartitionPolygon> pieces;
	if (!triangulate_ears(p_polygon, &pieces)) {
		return 0;
	}

	for (List<PartitionPolygon>::Element *first = pieces.front(); first; first = first->next()) {
		for (int64_t i1 = 0; i1 < first->get().get_point_count(); i1++) {
			PartitionPolygon &poly1 = first->get();
			const int64_t count1 = poly1.get_point_count();
			const int64_t i2 = (i1 + 1) % count1;
			const Vector2 d1 = poly1[i1];
			const Vector2 d2 = poly1[i2];

			// The later piece that shares this edge, walked the other way.
			List<PartitionPolygon>::Element *second = nullptr;
			int64_t j1 = 0;
			for (List<PartitionPolygon>::Element *candidate = first->next(); candidate && !second;
					candidate = candidate->next()) {
				const PartitionPolygon &poly2 = candidate->get();
				const int64_t count2 = poly2.get_point_count();
				for (int64_t j = 0; j < count2; j++) {
					if (poly2[j] == d2 && poly2[(j + 1) % count2] == d1) {
						second = candidate;
						j1 = j;
						break;
					}
				}
			}
			if (!second) {
				continue;
			}

			// Removing the diagonal must keep both of its end points convex.
			const PartitionPolygon &poly2 = second->get();
			const int64_t count2 = poly2.get_point_count();
			const int64_t j2 = (j1 + 1) % count2;
			if (!is_convex(poly1[(i1 + count1 - 1) % count1], poly1[i1], poly2[(j2 + 1) % count2])) {
				continue;
			}
			if (!is_convex(poly2[(j1 + count2 - 1) % count2], poly1[i2], poly1[(i2 + 1) % count1])) {
				continue;
			}

			PartitionPolygon merged(count1 + count2 - 2);
			int64_t at = 0;
			for (int64_t k = i2; k != i1; k = (k + 1) % count1) {
				merged[at++] = poly1[k];
			}
			for (int64_t k = j2; k != j1; k = (k + 1) % count2) {
				merged[at++] = poly2[k];
			}
			pieces.erase(second);
			poly1 = merged;
			// Scan the merged piece again from its first edge.
			i1 = -1;
		}
	}

	for (const PartitionPolygon &piece : pieces) {
		r_parts->push_back(piece);
	}
	return 1;
}

int PolygonPartition::convex_partition_many(const List<PartitionPolygon> *p_input, List<PartitionPolygon> *r_parts) {
	List<PartitionPolygon> without_holes;
	if (!remove_holes(p_input, &without_holes)) {
		return 0;
	}
	for (const PartitionPolygon &polygon : without_holes) {
		if (!convex_partition(&polygon, r_parts)) {
			return 0;
		}
	}
	return 1;
}
