// Transform3D: inversion, rotation, scaling, look-at, interpolation and the text form.
#include "core/math/transform_3d.h"

#include "core/math/quaternion.h"
#include "core/string/string.h"

void Transform3D::invert() {
	basis.transpose();
	origin = basis.xform(-origin);
}

Transform3D Transform3D::inverse() const {
	Transform3D transform = *this;
	transform.invert();
	return transform;
}

void Transform3D::affine_invert() {
	basis.invert();
	origin = basis.xform(-origin);
}

Transform3D Transform3D::affine_inverse() const {
	Transform3D transform = *this;
	transform.affine_invert();
	return transform;
}

Transform3D Transform3D::rotated(const Vector3 &p_axis, real_t p_angle) const {
	const Basis rotation(p_axis, p_angle);
	return Transform3D(rotation * basis, rotation.xform(origin));
}

Transform3D Transform3D::rotated_local(const Vector3 &p_axis, real_t p_angle) const {
	const Basis rotation(p_axis, p_angle);
	return Transform3D(basis * rotation, origin);
}

Transform3D Transform3D::looking_at(const Vector3 &p_target, const Vector3 &p_up, bool p_use_model_front) const {
	return Transform3D(Basis::looking_at(p_target - origin, p_up, p_use_model_front), origin);
}

void Transform3D::set_looking_at(const Vector3 &p_eye, const Vector3 &p_target, const Vector3 &p_up,
		bool p_use_model_front) {
	basis = Basis::looking_at(p_target - p_eye, p_up, p_use_model_front);
	origin = p_eye;
}

void Transform3D::scale(const Vector3 &p_scale) {
	basis.scale(p_scale);
	origin *= p_scale;
}

Transform3D Transform3D::scaled(const Vector3 &p_scale) const {
	return Transform3D(basis.scaled(p_scale), origin * p_scale);
}

Transform3D Transform3D::scaled_local(const Vector3 &p_scale) const {
	return Transform3D(basis.scaled_local(p_scale), origin);
}

Transform3D Transform3D::interpolate_with(const Transform3D &p_to, real_t p_weight) const {
	const Vector3 from_scale = basis.get_scale();
	const Quaternion from_rotation = basis.get_rotation_quaternion();
	const Vector3 to_scale = p_to.basis.get_scale();
	const Quaternion to_rotation = p_to.basis.get_rotation_quaternion();

	Transform3D result;
	result.basis.set_quaternion_scale(from_rotation.slerp(to_rotation, p_weight).normalized(),
			from_scale.lerp(to_scale, p_weight));
	result.origin = origin.lerp(p_to.origin, p_weight);
	return result;
}

Transform3D::operator String() const {
	return "[X: " + String(basis.get_column(0)) + ", Y: " + String(basis.get_column(1)) + ", Z: " +
			String(basis.get_column(2)) + ", O: " + String(origin) + "]";
}
