// Transform3D: a 3D affine transform, a basis followed by a translation to the origin.
#pragma once

#include "core/math/basis.h"

class String;

struct Transform3D {
	Basis basis;
	Vector3 origin;

	constexpr Transform3D() = default;
	constexpr Transform3D(const Basis &p_basis, const Vector3 &p_origin = Vector3()) :
			basis(p_basis), origin(p_origin) {}
	constexpr Transform3D(const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis,
			const Vector3 &p_origin) :
			basis(Basis::from_columns(p_x_axis, p_y_axis, p_z_axis)), origin(p_origin) {}
	// Basis elements in row order, then the origin.
	constexpr Transform3D(real_t p_xx, real_t p_xy, real_t p_xz, real_t p_yx, real_t p_yy, real_t p_yz, real_t p_zx,
			real_t p_zy, real_t p_zz, real_t p_ox, real_t p_oy, real_t p_oz) :
			basis(p_xx, p_xy, p_xz, p_yx, p_yy, p_yz, p_zx, p_zy, p_zz), origin(p_ox, p_oy, p_oz) {}

	constexpr Vector3 xform(const Vector3 &p_vector) const { return basis.xform(p_vector) + origin; }
	// Inverse of xform for an orthonormal basis.
	constexpr Vector3 xform_inv(const Vector3 &p_vector) const { return basis.xform_inv(p_vector - origin); }

	// (A * B).xform(v) == A.xform(B.xform(v)).
	constexpr Transform3D operator*(const Transform3D &p_other) const {
		return Transform3D(basis * p_other.basis, xform(p_other.origin));
	}
	constexpr Transform3D &operator*=(const Transform3D &p_other) { return *this = *this * p_other; }

	constexpr bool operator==(const Transform3D &p_other) const {
		return basis == p_other.basis && origin == p_other.origin;
	}
	constexpr bool operator!=(const Transform3D &p_other) const { return !(*this == p_other); }

	// Valid for orthonormal bases only: the basis is transposed.
	void invert();
	Transform3D inverse() const;
	// The general inverse; a singular basis gives non-finite entries.
	void affine_invert();
	Transform3D affine_inverse() const;

	// Turns the whole transform, origin included, about the parent origin.
	void rotate(const Vector3 &p_axis, real_t p_angle) { *this = rotated(p_axis, p_angle); }
	Transform3D rotated(const Vector3 &p_axis, real_t p_angle) const;
	// Turns the basis in its own frame; the origin stays.
	Transform3D rotated_local(const Vector3 &p_axis, real_t p_angle) const;

	// Keeps the origin and points -Z (or +Z with the model-front flag) at the target.
	Transform3D looking_at(const Vector3 &p_target, const Vector3 &p_up = Vector3(0, 1, 0),
			bool p_use_model_front = false) const;
	void set_looking_at(const Vector3 &p_eye, const Vector3 &p_target, const Vector3 &p_up = Vector3(0, 1, 0),
			bool p_use_model_front = false);

	// Scales basis rows and origin: a scale in the parent frame.
	void scale(const Vector3 &p_scale);
	Transform3D scaled(const Vector3 &p_scale) const;
	// Scales the basis columns: a scale in the local frame; the origin stays.
	Transform3D scaled_local(const Vector3 &p_scale) const;

	constexpr Transform3D translated(const Vector3 &p_offset) const { return Transform3D(basis, origin + p_offset); }
	constexpr Transform3D translated_local(const Vector3 &p_offset) const {
		return Transform3D(basis, origin + basis.xform(p_offset));
	}
	constexpr void translate_local(const Vector3 &p_offset) { origin += basis.xform(p_offset); }
	constexpr void translate_local(real_t p_tx, real_t p_ty, real_t p_tz) { translate_local(Vector3(p_tx, p_ty, p_tz)); }

	void orthonormalize() { basis.orthonormalize(); }
	Transform3D orthonormalized() const { return Transform3D(basis.orthonormalized(), origin); }
	void orthogonalize() { basis.orthogonalize(); }

	// Rotation by slerp, scale and origin linearly.
	Transform3D interpolate_with(const Transform3D &p_to, real_t p_weight) const;

	bool is_equal_approx(const Transform3D &p_other) const {
		return basis.is_equal_approx(p_other.basis) && origin.is_equal_approx(p_other.origin);
	}
	bool is_same(const Transform3D &p_other) const { return basis.is_same(p_other.basis) && origin.is_same(p_other.origin); }
	bool is_finite() const { return basis.is_finite() && origin.is_finite(); }

	operator String() const;
};
