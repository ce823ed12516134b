// Geometry3D: closest points of segments, convex meshes from planes and the plane sets of simple solids.
#include "core/math/geometry_3d.h"

#include "core/os/error_macros.h"

#include <cmath>

namespace {

constexpr real_t PARALLEL_TOLERANCE = 0.00001f;
// Half the side of the square each plane starts from: larger than any volume clipped in practice.
constexpr real_t PLANE_QUAD_HALF_SIZE = 1024.0f;
constexpr real_t SAME_DIRECTION_DOT = 0.95f;
constexpr real_t VERTEX_MERGE_DISTANCE = 0.001f;
constexpr real_t CLIP_DENOMINATOR_MIN = 0.00001f;
constexpr real_t POINT_OVER_PLANE_TOLERANCE = 0.00001f;
constexpr double TAU = 6.283185307179586;

// Clips the polygon to the side of the plane its normal points away from.
void clip_polygon(const LocalVector<Vector3> &p_polygon, const Plane &p_plane, LocalVector<Vector3> &r_clipped) {
	r_clipped.clear();
	const uint32_t count = p_polygon.size();
	for (uint32_t k = 0; k < count; k++) {
		const Vector3 &v0 = p_polygon[k];
		const Vector3 &v1 = p_polygon[(k + 1) % count];
		const real_t dist0 = p_plane.normal.dot(v0) - p_plane.d;
		const real_t dist1 = p_plane.normal.dot(v1) - p_plane.d;
		if (dist0 <= 0) {
			r_clipped.push_back(v0);
		}
		if (dist0 * dist1 < 0) {
			const Vector3 edge = v1 - v0;
			const real_t den = p_plane.normal.dot(edge);
			if (std::fabs(den) >= CLIP_DENOMINATOR_MIN) {
				r_clipped.push_back(v0 + edge * (-dist0 / den));
			}
		}
	}
}

} // namespace

void Geometry3D::get_closest_points_between_segments(const Vector3 &p_p0, const Vector3 &p_p1, const Vector3 &p_q0,
		const Vector3 &p_q1, Vector3 &r_ps, Vector3 &r_qs) {
	const Vector3 p = p_p1 - p_p0;
	const Vector3 q = p_q1 - p_q0;
	const Vector3 r = p_p0 - p_q0;
	const real_t a = p.dot(p);
	const real_t b = p.dot(q);
	const real_t c = q.dot(q);
	const real_t d = p.dot(r);
	const real_t e = q.dot(r);
	const real_t det = a * c - b * b;

	// The parameter on the first segment of the point closest to x * p, clamped to the segment.
	const auto clamp_first = [a](real_t p_x) -> real_t {
		if (p_x <= 0) {
			return 0;
		}
		if (p_x >= a) {
			return 1;
		}
		return p_x / a;
	};

	real_t s = 0;
	real_t t = 0;
	if (det > PARALLEL_TOLERANCE) {
		if (b * e <= c * d) {
			if (e <= 0) {
				s = clamp_first(-d);
			} else if (e < c) {
				t = e / c;
			} else {
				t = 1;
				s = clamp_first(b - d);
			}
		} else {
			const real_t sn = b * e - c * d;
			if (sn >= det) {
				if (b + e <= 0) {
					s = clamp_first(-d);
				} else if (b + e < c) {
					s = 1;
					t = (b + e) / c;
				} else {
					t = 1;
					s = clamp_first(b - d);
				}
			} else if (a * e <= b * d) {
				s = clamp_first(-d);
			} else {
				const real_t tn = a * e - b * d;
				if (tn >= det) {
					t = 1;
					s = clamp_first(b - d);
				} else {
					s = sn / det;
					t = tn / det;
				}
			}
		}
	} else if (e <= 0) {
		s = clamp_first(-d);
	} else if (e >= c) {
		t = 1;
		s = clamp_first(b - d);
	} else {
		t = e / c;
	}

	r_ps = p_p0 * (1 - s) + p_p1 * s;
	r_qs = p_q0 * (1 - t) + p_q1 * t;
}

Geometry3D::ConvexMeshData Geometry3D::build_convex_mesh_from_planes(const Vector<Plane> &p_planes) {
	ConvexMeshData mesh;
	const Plane *planes = p_planes.ptr();
	const int64_t plane_count = p_planes.size();

	LocalVector<Vector3> polygon;
	LocalVector<Vector3> clipped;
	for (int64_t i = 0; i < plane_count; i++) {
		const Plane &plane = planes[i];
		const Vector3 reference = std::fabs(plane.normal.dot(Vector3(0, 1, 0))) > SAME_DIRECTION_DOT ? Vector3(0, 0, 1)
																									 : Vector3(0, 1, 0);
		const Vector3 right = plane.normal.cross(reference).normalized();
		const Vector3 up = plane.normal.cross(right).normalized();
		const Vector3 center = plane.normal * plane.d;

		polygon.clear();
		polygon.push_back(center - up * PLANE_QUAD_HALF_SIZE + right * PLANE_QUAD_HALF_SIZE);
		polygon.push_back(center - up * PLANE_QUAD_HALF_SIZE - right * PLANE_QUAD_HALF_SIZE);
		polygon.push_back(center + up * PLANE_QUAD_HALF_SIZE - right * PLANE_QUAD_HALF_SIZE);
		polygon.push_back(center + up * PLANE_QUAD_HALF_SIZE + right * PLANE_QUAD_HALF_SIZE);

		for (int64_t j = 0; j < plane_count; j++) {
			if (j == i) {
				continue;
			}
			// Nearly coplanar planes would cut slivers off each other's faces.
			if (plane.normal.dot(planes[j].normal) > SAME_DIRECTION_DOT) {
				continue;
			}
			if (polygon.size() < 3) {
				break;
			}
			clip_polygon(polygon, planes[j], clipped);
			LocalVector<Vector3> swapped = std::move(polygon);
			polygon = std::move(clipped);
			clipped = std::move(swapped);
		}
		if (polygon.size() < 3) {
			continue;
		}

		ConvexMeshData::Face face;
		face.plane = plane;
		for (const Vector3 &point : polygon) {
			int32_t index = -1;
			for (uint32_t k = 0; k < mesh.vertices.size(); k++) {
				if (mesh.vertices[k].distance_to(point) < VERTEX_MERGE_DISTANCE) {
					index = int32_t(k);
					break;
				}
			}
			if (index == -1) {
				index = int32_t(mesh.vertices.size());
				mesh.vertices.push_back(point);
			}
			face.indices.push_back(index);
		}

		const uint32_t index_count = face.indices.size();
		for (uint32_t k = 0; k < index_count; k++) {
			const int32_t from = face.indices[k];
			const int32_t to = face.indices[(k + 1) % index_count];
			bool found = false;
			for (ConvexMeshData::Edge &edge : mesh.edges) {
				if ((edge.from_vertex == from && edge.to_vertex == to) ||
						(edge.from_vertex == to && edge.to_vertex == from)) {
					edge.second_slot = int32_t(k);
					found = true;
					break;
				}
			}
			if (!found) {
				ConvexMeshData::Edge edge;
				edge.from_vertex = from;
				edge.to_vertex = to;
				edge.first_slot = int32_t(k);
				edge.second_slot = -1;
				mesh.edges.push_back(edge);
			}
		}
		mesh.faces.push_back(std::move(face));
	}
	return mesh;
}

Vector<Plane> Geometry3D::build_box_planes(const Vector3 &p_extents) {
	Vector<Plane> planes;
	planes.push_back(Plane(Vector3(1, 0, 0), p_extents.x));
	planes.push_back(Plane(Vector3(-1, 0, 0), p_extents.x));
	planes.push_back(Plane(Vector3(0, 1, 0), p_extents.y));
	planes.push_back(Plane(Vector3(0, -1, 0), p_extents.y));
	planes.push_back(Plane(Vector3(0, 0, 1), p_extents.z));
	planes.push_back(Plane(Vector3(0, 0, -1), p_extents.z));
	return planes;
}

namespace {

// The outward normal of side i of n around the axis.
Vector3 side_normal(int p_side, int p_sides, int p_axis) {
	const double angle = p_side * (TAU / p_sides);
	Vector3 normal;
	normal[(p_axis + 1) % 3] = real_t(std::cos(angle));
	normal[(p_axis + 2) % 3] = real_t(std::sin(angle));
	return normal;
}

} // namespace

Vector<Plane> Geometry3D::build_cylinder_planes(real_t p_radius, real_t p_height, int p_sides, int p_axis) {
	ERR_FAIL_INDEX_V(p_axis, 3, Vector<Plane>());

	Vector<Plane> planes;
	for (int i = 0; i < p_sides; i++) {
		planes.push_back(Plane(side_normal(i, p_sides, p_axis), p_radius));
	}
	Vector3 axis;
	axis[p_axis] = 1.0f;
	planes.push_back(Plane(axis, p_height * 0.5f));
	planes.push_back(Plane(-axis, p_height * 0.5f));
	return planes;
}

Vector<Plane> Geometry3D::build_capsule_planes(real_t p_radius, real_t p_height, int p_sides, int p_lats,
		int p_axis) {
	ERR_FAIL_INDEX_V(p_axis, 3, Vector<Plane>());

	Vector3 axis;
	axis[p_axis] = 1.0f;
	// Reflects a point or normal of the top cap onto the bottom one.
	Vector3 mirror(1, 1, 1);
	mirror[p_axis] = -1.0f;

	Vector<Plane> planes;
	for (int i = 0; i < p_sides; i++) {
		const Vector3 normal = side_normal(i, p_sides, p_axis);
		planes.push_back(Plane(normal, p_radius));
		for (int j = 1; j <= p_lats; j++) {
			const Vector3 cap_normal = (normal + (axis - normal) * (real_t(j) / real_t(p_lats))).normalized();
			const Vector3 cap_point = axis * (p_height * 0.5f) + cap_normal * p_radius;
			planes.push_back(Plane(cap_normal, cap_point));
			planes.push_back(Plane(cap_normal * mirror, cap_point * mirror));
		}
	}
	return planes;
}

Vector<Vector3> Geometry3D::compute_convex_mesh_points(const Plane *p_planes, int p_plane_count) {
	Vector<Vector3> points;
	for (int i = p_plane_count - 1; i >= 0; i--) {
		for (int j = i - 1; j >= 0; j--) {
			for (int k = j - 1; k >= 0; k--) {
				Vector3 corner;
				if (!p_planes[i].intersect_3(p_planes[j], p_planes[k], &corner)) {
					continue;
				}
				bool excluded = false;
				for (int m = 0; m < p_plane_count; m++) {
					if (m == i || m == j || m == k) {
						continue;
					}
					if (p_planes[m].normal.dot(corner) - p_planes[m].d > POINT_OVER_PLANE_TOLERANCE) {
						excluded = true;
						break;
					}
				}
				if (!excluded) {
					points.push_back(corner);
				}
			}
		}
	}
	return points;
}
