// AABB volume, merging, intersections with boxes, rays, segments and planes, and text form.
#include "core/math/aabb.h"

#include "core/math/plane.h"
#include "core/string/string.h"

namespace {

// Grows the box to take in the span from `p_begin` to `p_end` as well.
void enclose(AABB &r_box, const Vector3 &p_begin, const Vector3 &p_end) {
	const Vector3 new_position = r_box.position.min(p_begin);
	const Vector3 new_end = r_box.get_end().max(p_end);
	r_box.position = new_position;
	r_box.size = new_end - new_position;
}

} // namespace

real_t AABB::get_volume() const {
	return size.x * size.y * size.z;
}

void AABB::merge_with(const AABB &p_other) {
	enclose(*this, p_other.position, p_other.get_end());
}

AABB AABB::merge(const AABB &p_other) const {
	AABB copy = *this;
	copy.merge_with(p_other);
	return copy;
}

bool AABB::is_equal_approx(const AABB &p_other) const {
	return position.is_equal_approx(p_other.position) && size.is_equal_approx(p_other.size);
}

bool AABB::is_identical(const AABB &p_other) const {
	return position.is_same(p_other.position) && size.is_same(p_other.size);
}

bool AABB::is_finite() const {
	return position.is_finite() && size.is_finite();
}

AABB AABB::intersection(const AABB &p_other) const {
	const Vector3 end = get_end();
	const Vector3 other_end = p_other.get_end();
	for (int i = 0; i < 3; i++) {
		if (position[i] > other_end[i] || p_other.position[i] > end[i]) {
			return AABB();
		}
	}
	const Vector3 new_position = position.max(p_other.position);
	return AABB(new_position, end.min(other_end) - new_position);
}

bool AABB::find_ray_intersection(const Vector3 &p_from, const Vector3 &p_dir, bool &r_inside,
		Vector3 *r_intersection_point, Vector3 *r_normal) const {
	r_inside = false;
	const Vector3 end = get_end();
	// Slab test: narrow [t_min, t_max] by each axis's entry and exit.
	real_t t_min = -1e20f;
	real_t t_max = 1e20f;
	int axis = 0;
	for (int i = 0; i < 3; i++) {
		if (p_dir[i] == 0) {
			// Parallel to this slab: the ray is inside it everywhere or nowhere.
			if (p_from[i] < position[i] || p_from[i] > end[i]) {
				return false;
			}
			continue;
		}
		real_t t1 = (position[i] - p_from[i]) / p_dir[i];
		real_t t2 = (end[i] - p_from[i]) / p_dir[i];
		if (t1 > t2) {
			const real_t swap = t1;
			t1 = t2;
			t2 = swap;
		}
		if (t1 >= t_min) {
			t_min = t1;
			axis = i;
		}
		if (t2 < t_max) {
			if (t2 < 0) {
				return false;
			}
			t_max = t2;
		}
		if (t_min > t_max) {
			return false;
		}
	}

	r_inside = t_min < 0;
	if (r_intersection_point) {
		Vector3 point = p_from + p_dir * t_min;
		// Snap onto the entry face so that rounding cannot leave the point off the box.
		point[axis] = p_dir[axis] >= 0 ? position[axis] : end[axis];
		*r_intersection_point = point;
	}
	if (r_normal) {
		Vector3 normal;
		normal[axis] = p_dir[axis] >= 0 ? -1.0f : 1.0f;
		*r_normal = normal;
	}
	return true;
}

bool AABB::intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection_point) const {
	bool inside = false;
	Vector3 point;
	if (!find_ray_intersection(p_from, p_dir, inside, &point)) {
		return false;
	}
	if (r_intersection_point) {
		*r_intersection_point = inside ? p_from : point;
	}
	return true;
}

bool AABB::find_segment_intersection(const Vector3 &p_from, const Vector3 &p_to, Vector3 *r_intersection_point,
		Vector3 *r_normal) const {
	real_t lo = 0;
	real_t hi = 1;
	int axis = 0;
	real_t sign = 0;
	for (int i = 0; i < 3; i++) {
		const real_t box_begin = position[i];
		const real_t box_end = box_begin + size[i];
		const real_t seg_from = p_from[i];
		const real_t seg_to = p_to[i];
		const real_t length = seg_to - seg_from;
		real_t c_lo;
		real_t c_hi;
		real_t c_sign;
		// Rejections come before any division, so a zero-length segment outside never divides by zero.
		if (seg_from < seg_to) {
			if (seg_from > box_end || seg_to < box_begin) {
				return false;
			}
			c_lo = seg_from < box_begin ? (box_begin - seg_from) / length : 0;
			c_hi = seg_to > box_end ? (box_end - seg_from) / length : 1;
			c_sign = -1.0f;
		} else {
			if (seg_to > box_end || seg_from < box_begin) {
				return false;
			}
			c_lo = seg_from > box_end ? (box_end - seg_from) / length : 0;
			c_hi = seg_to < box_begin ? (box_begin - seg_from) / length : 1;
			c_sign = 1.0f;
		}
		if (c_lo > lo) {
			lo = c_lo;
			axis = i;
			sign = c_sign;
		}
		if (c_hi < hi) {
			hi = c_hi;
		}
		if (hi < lo) {
			return false;
		}
	}

	if (r_normal) {
		Vector3 normal;
		normal[axis] = sign;
		*r_normal = normal;
	}
	if (r_intersection_point) {
		*r_intersection_point = p_from + (p_to - p_from) * lo;
	}
	return true;
}

bool AABB::intersects_plane(const Plane &p_plane) const {
	bool over = false;
	bool under = false;
	for (int corner = 0; corner < 8; corner++) {
		if (p_plane.distance_to(get_endpoint(corner)) > 0) {
			over = true;
		} else {
			under = true;
		}
	}
	return over && under;
}

int AABB::get_longest_axis_index() const {
	if (size.z > (size.x > size.y ? size.x : size.y)) {
		return 2;
	}
	return size.y > size.x ? 1 : 0;
}

Vector3 AABB::get_longest_axis() const {
	Vector3 axis;
	axis[get_longest_axis_index()] = 1;
	return axis;
}

int AABB::get_shortest_axis_index() const {
	if (size.z < (size.x < size.y ? size.x : size.y)) {
		return 2;
	}
	return size.y < size.x ? 1 : 0;
}

Vector3 AABB::get_shortest_axis() const {
	Vector3 axis;
	axis[get_shortest_axis_index()] = 1;
	return axis;
}

void AABB::expand_to(const Vector3 &p_point) {
	enclose(*this, p_point, p_point);
}

AABB AABB::expand(const Vector3 &p_point) const {
	AABB copy = *this;
	copy.expand_to(p_point);
	return copy;
}

void AABB::grow_by(real_t p_amount) {
	position -= Vector3(p_amount, p_amount, p_amount);
	size += Vector3(p_amount, p_amount, p_amount) * 2.0f;
}

AABB AABB::grow(real_t p_amount) const {
	AABB copy = *this;
	copy.grow_by(p_amount);
	return copy;
}

AABB::operator String() const {
	return "[P: " + String(position) + ", S: " + String(size) + "]";
}
