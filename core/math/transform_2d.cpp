// Transform2D decompositions, inversions, interpolation and text form.
#include "core/math/transform_2d.h"

#include "core/string/string.h"

Transform2D::Transform2D(real_t p_rotation, const Vector2 &p_position) {
	const real_t cosine = std::cos(p_rotation);
	const real_t sine = std::sin(p_rotation);
	columns[0] = Vector2(cosine, sine);
	columns[1] = Vector2(-sine, cosine);
	columns[2] = p_position;
}

Transform2D::Transform2D(real_t p_rotation, const Vector2 &p_scale, real_t p_skew, const Vector2 &p_position) {
	columns[0] = Vector2(std::cos(p_rotation) * p_scale.x, std::sin(p_rotation) * p_scale.x);
	columns[1] = Vector2(-std::sin(p_rotation + p_skew) * p_scale.y, std::cos(p_rotation + p_skew) * p_scale.y);
	columns[2] = p_position;
}

void Transform2D::set_rotation(real_t p_rotation) {
	const Vector2 old_scale = get_scale();
	const real_t cosine = std::cos(p_rotation);
	const real_t sine = std::sin(p_rotation);
	columns[0] = Vector2(cosine, sine);
	columns[1] = Vector2(-sine, cosine);
	set_scale(old_scale);
}

Vector2 Transform2D::get_scale() const {
	// A mirrored basis reports its flip as a negative y scale.
	return Vector2(columns[0].length(), Math::sign(determinant()) * columns[1].length());
}

void Transform2D::set_scale(const Vector2 &p_scale) {
	columns[0].normalize();
	columns[1].normalize();
	columns[0] *= p_scale.x;
	columns[1] *= p_scale.y;
}

real_t Transform2D::get_skew() const {
	const real_t det_sign = Math::sign(determinant());
	return Math::safe_acos(columns[0].normalized().dot(columns[1].normalized() * det_sign)) - Math::HALF_PI;
}

void Transform2D::set_skew(real_t p_skew) {
	const real_t det_sign = Math::sign(determinant());
	columns[1] = columns[0].rotated(Math::HALF_PI + p_skew).normalized() * det_sign * columns[1].length();
}

void Transform2D::invert() {
	const real_t swap = columns[0].y;
	columns[0].y = columns[1].x;
	columns[1].x = swap;
	columns[2] = basis_xform(-columns[2]);
}

Transform2D Transform2D::inverse() const {
	Transform2D copy = *this;
	copy.invert();
	return copy;
}

void Transform2D::affine_invert() {
	// No zero-determinant check: a singular basis yields infinite or NaN entries.
	const real_t inverse_det = 1.0f / determinant();
	const real_t swap = columns[0].x;
	columns[0].x = columns[1].y;
	columns[1].y = swap;
	columns[0] *= Vector2(inverse_det, -inverse_det);
	columns[1] *= Vector2(-inverse_det, inverse_det);
	columns[2] = basis_xform(-columns[2]);
}

Transform2D Transform2D::affine_inverse() const {
	Transform2D copy = *this;
	copy.affine_invert();
	return copy;
}

void Transform2D::scale(const Vector2 &p_scale) {
	scale_axes(p_scale);
	columns[2] *= p_scale;
}

void Transform2D::scale_axes(const Vector2 &p_scale) {
	columns[0].x *= p_scale.x;
	columns[0].y *= p_scale.y;
	columns[1].x *= p_scale.x;
	columns[1].y *= p_scale.y;
}

Transform2D Transform2D::scaled(const Vector2 &p_scale) const {
	Transform2D copy = *this;
	copy.scale(p_scale);
	return copy;
}

Transform2D Transform2D::scaled_local(const Vector2 &p_scale) const {
	return Transform2D(columns[0] * p_scale.x, columns[1] * p_scale.y, columns[2]);
}

Transform2D Transform2D::rotated(real_t p_angle) const {
	return Transform2D(p_angle, Vector2()) * (*this);
}

Transform2D Transform2D::rotated_local(real_t p_angle) const {
	return (*this) * Transform2D(p_angle, Vector2());
}

Transform2D Transform2D::translated(const Vector2 &p_offset) const {
	return Transform2D(columns[0], columns[1], columns[2] + p_offset);
}

Transform2D Transform2D::translated_local(const Vector2 &p_offset) const {
	return Transform2D(columns[0], columns[1], columns[2] + basis_xform(p_offset));
}

void Transform2D::orthonormalize() {
	Vector2 x_axis = columns[0];
	Vector2 y_axis = columns[1];
	x_axis.normalize();
	y_axis = y_axis - x_axis * x_axis.dot(y_axis);
	y_axis.normalize();
	columns[0] = x_axis;
	columns[1] = y_axis;
}

Transform2D Transform2D::orthonormalized() const {
	Transform2D copy = *this;
	copy.orthonormalize();
	return copy;
}

bool Transform2D::is_conformal() const {
	const Vector2 &x_axis = columns[0];
	const Vector2 &y_axis = columns[1];
	// Either a rotation with uniform scale, or one mirrored across an axis.
	if (Math::is_equal_approx(x_axis.x, y_axis.y) && Math::is_equal_approx(x_axis.y, -y_axis.x)) {
		return true;
	}
	return Math::is_equal_approx(x_axis.x, -y_axis.y) && Math::is_equal_approx(x_axis.y, y_axis.x);
}

bool Transform2D::is_equal_approx(const Transform2D &p_other) const {
	return columns[0].is_equal_approx(p_other.columns[0]) && columns[1].is_equal_approx(p_other.columns[1]) &&
			columns[2].is_equal_approx(p_other.columns[2]);
}

bool Transform2D::is_same(const Transform2D &p_other) const {
	return columns[0].is_same(p_other.columns[0]) && columns[1].is_same(p_other.columns[1]) &&
			columns[2].is_same(p_other.columns[2]);
}

bool Transform2D::is_finite() const {
	return columns[0].is_finite() && columns[1].is_finite() && columns[2].is_finite();
}

Transform2D Transform2D::looking_at(const Vector2 &p_target) const {
	Transform2D result(get_rotation(), get_origin());
	// The target as seen from this transform, with its scale put back so that only direction counts.
	const Vector2 local_target = affine_inverse().xform(p_target) * get_scale();
	result.set_rotation(result.get_rotation() + std::atan2(local_target.y, local_target.x));
	return result;
}

namespace {

// Blends two angles along the shorter arc.
real_t lerp_angle(real_t p_from, real_t p_to, real_t p_weight) {
	const real_t difference = std::fmod(p_to - p_from, Math::TAU);
	const real_t shortest = std::fmod(2.0f * difference, Math::TAU) - difference;
	return p_from + shortest * p_weight;
}

} // namespace

Transform2D Transform2D::interpolate_with(const Transform2D &p_transform, real_t p_weight) const {
	return Transform2D(lerp_angle(get_rotation(), p_transform.get_rotation(), p_weight),
			get_scale().lerp(p_transform.get_scale(), p_weight),
			lerp_angle(get_skew(), p_transform.get_skew(), p_weight),
			get_origin().lerp(p_transform.get_origin(), p_weight));
}

void interpolate_transform_2d(const Transform2D &p_prev, const Transform2D &p_curr, Transform2D &r_result,
		real_t p_fraction) {
	// A change of handedness cannot be blended: take the current axes and blend only the origin.
	if ((p_prev.determinant() >= 0) != (p_curr.determinant() >= 0)) {
		r_result.columns[0] = p_curr.columns[0];
		r_result.columns[1] = p_curr.columns[1];
		r_result.columns[2] = p_prev.columns[2].lerp(p_curr.columns[2], p_fraction);
		return;
	}
	r_result = p_prev.interpolate_with(p_curr, p_fraction);
}

Transform2D::operator String() const {
	return "[X: " + String(columns[0]) + ", Y: " + String(columns[1]) + ", O: " + String(columns[2]) + "]";
}
