// Plane normalization, intersections and text form.
#include "core/math/plane.h"

#include "core/string/string.h"

void Plane::normalize() {
	const real_t l = normal.length();
	if (l == 0) {
		*this = Plane();
		return;
	}
	normal /= l;
	d /= l;
}

Plane Plane::normalized() const {
	Plane copy = *this;
	copy.normalize();
	return copy;
}

bool Plane::intersect_3(const Plane &p_plane1, const Plane &p_plane2, Vector3 *r_result) const {
	const Plane &plane0 = *this;
	const Vector3 &normal0 = plane0.normal;
	const Vector3 &normal1 = p_plane1.normal;
	const Vector3 &normal2 = p_plane2.normal;

	const real_t denom = normal0.cross(normal1).dot(normal2);
	// Two of the planes are parallel: no single point.
	if (Math::is_zero_approx(denom)) {
		return false;
	}
	if (r_result) {
		*r_result = (normal1.cross(normal2) * plane0.d + normal2.cross(normal0) * p_plane1.d +
							normal0.cross(normal1) * p_plane2.d) /
				denom;
	}
	return true;
}

bool Plane::intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_result) const {
	const real_t den = normal.dot(p_dir);
	if (Math::is_zero_approx(den)) {
		return false;
	}
	const real_t dist = (normal.dot(p_from) - d) / den;
	// The plane lies behind the ray's origin.
	if (dist > CMP_TOLERANCE) {
		return false;
	}
	if (r_result) {
		*r_result = p_from + p_dir * -dist;
	}
	return true;
}

bool Plane::intersects_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 *r_result) const {
	const Vector3 segment = p_begin - p_end;
	const real_t den = normal.dot(segment);
	if (Math::is_zero_approx(den)) {
		return false;
	}
	const real_t dist = (normal.dot(p_begin) - d) / den;
	// The crossing lies outside the segment, allowing for rounding at both ends.
	if (dist < -CMP_TOLERANCE || dist > (1.0f + CMP_TOLERANCE)) {
		return false;
	}
	if (r_result) {
		*r_result = p_begin - segment * dist;
	}
	return true;
}

Plane::operator String() const {
	return "[N: " + String(normal) + ", D: " + String::num_decimal(d, false) + "]";
}
