// Transform2D: a 2D affine transform stored as three columns, the x axis, the y axis and the origin.
#pragma once

#include "core/math/vector2.h"

class String;

struct Transform2D {
	// Matrices act on column vectors; A * B applies B first.
	Vector2 columns[3] = { Vector2(1, 0), Vector2(0, 1), Vector2() };

	constexpr Transform2D() = default;
	constexpr Transform2D(real_t p_xx, real_t p_xy, real_t p_yx, real_t p_yy, real_t p_ox, real_t p_oy) :
			columns{ Vector2(p_xx, p_xy), Vector2(p_yx, p_yy), Vector2(p_ox, p_oy) } {}
	constexpr Transform2D(const Vector2 &p_x, const Vector2 &p_y, const Vector2 &p_origin) :
			columns{ p_x, p_y, p_origin } {}
	Transform2D(real_t p_rotation, const Vector2 &p_position);
	Transform2D(real_t p_rotation, const Vector2 &p_scale, real_t p_skew, const Vector2 &p_position);

	constexpr Vector2 &operator[](int p_column) { return columns[p_column]; }
	constexpr const Vector2 &operator[](int p_column) const { return columns[p_column]; }

	constexpr const Vector2 &get_origin() const { return columns[2]; }
	constexpr void set_origin(const Vector2 &p_origin) { columns[2] = p_origin; }

	real_t get_rotation() const { return std::atan2(columns[0].y, columns[0].x); }
	void set_rotation(real_t p_rotation);
	Vector2 get_scale() const;
	void set_scale(const Vector2 &p_scale);
	real_t get_skew() const;
	void set_skew(real_t p_skew);

	constexpr real_t determinant() const { return columns[0].x * columns[1].y - columns[0].y * columns[1].x; }

	constexpr Vector2 basis_xform(const Vector2 &p_vector) const {
		return columns[0] * p_vector.x + columns[1] * p_vector.y;
	}
	constexpr Vector2 basis_xform_inv(const Vector2 &p_vector) const {
		return Vector2(columns[0].dot(p_vector), columns[1].dot(p_vector));
	}
	constexpr Vector2 xform(const Vector2 &p_vector) const { return basis_xform(p_vector) + columns[2]; }
	// Inverse of xform for an orthonormal basis.
	constexpr Vector2 xform_inv(const Vector2 &p_vector) const { return basis_xform_inv(p_vector - columns[2]); }

	// Valid for orthonormal bases only.
	void invert();
	Transform2D inverse() const;
	// The general inverse; a zero determinant gives non-finite entries.
	void affine_invert();
	Transform2D affine_inverse() const;

	void scale(const Vector2 &p_scale);
	void scale_axes(const Vector2 &p_scale);
	Transform2D scaled(const Vector2 &p_scale) const;
	Transform2D scaled_local(const Vector2 &p_scale) const;
	// Turns the whole transform, origin included, about the parent origin.
	Transform2D rotated(real_t p_angle) const;
	// Turns the axes only; the origin stays.
	Transform2D rotated_local(real_t p_angle) const;
	Transform2D translated(const Vector2 &p_offset) const;
	Transform2D translated_local(const Vector2 &p_offset) const;
	void translate_local(real_t p_tx, real_t p_ty) { translate_local(Vector2(p_tx, p_ty)); }
	void translate_local(const Vector2 &p_offset) { columns[2] += basis_xform(p_offset); }

	void orthonormalize();
	Transform2D orthonormalized() const;
	// Uniform scale with rotation, possibly mirrored: the axes are perpendicular and of equal length.
	bool is_conformal() const;
	bool is_equal_approx(const Transform2D &p_other) const;
	bool is_same(const Transform2D &p_other) const;
	bool is_finite() const;

	// Keeps the origin, drops scale and skew, and turns the x axis towards the target.
	Transform2D looking_at(const Vector2 &p_target) const;
	// Blends rotation and skew the short way round, scale and origin linearly.
	Transform2D interpolate_with(const Transform2D &p_transform, real_t p_weight) const;

	constexpr Transform2D operator*(const Transform2D &p_other) const {
		return Transform2D(basis_xform(p_other.columns[0]), basis_xform(p_other.columns[1]), xform(p_other.columns[2]));
	}
	constexpr Transform2D &operator*=(const Transform2D &p_other) { return *this = *this * p_other; }
	constexpr Transform2D operator*(real_t p_scalar) const {
		return Transform2D(columns[0] * p_scalar, columns[1] * p_scalar, columns[2] * p_scalar);
	}
	constexpr Transform2D &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }

	constexpr bool operator==(const Transform2D &p_other) const {
		return columns[0] == p_other.columns[0] && columns[1] == p_other.columns[1] && columns[2] == p_other.columns[2];
	}
	constexpr bool operator!=(const Transform2D &p_other) const { return !(*this == p_other); }

	operator String() const;
};

// The 2D physics-interpolation blend: a full interpolation when both bases have the same handedness,
// otherwise the current axes with a linearly blended origin.
void interpolate_transform_2d(const Transform2D &p_prev, const Transform2D &p_curr, Transform2D &r_result,
		real_t p_fraction);
