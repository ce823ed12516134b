// Basis: the 3x3 rotation, scale and shear matrix of 3D transforms, stored as three rows.
#pragma once

#include "core/math/euler_order.h"
#include "core/math/vector3.h"

class String;
struct Quaternion;

struct Basis {
	// Matrices act on column vectors and A * B applies B first. Column c is basis vector c (the
	// X, Y and Z axes); rows[r][c] is the element in row r, column c.
	Vector3 rows[3] = { Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1) };

	// A sine element beyond this bound counts as ±1 (gimbal lock) when reading Euler angles:
	// the float 1 - 2^-22.
	static constexpr real_t EULER_THRESHOLD = 1.0f - 0x1p-22f;

	constexpr Basis() = default;
	// Elements in row order.
	constexpr Basis(real_t p_xx, real_t p_xy, real_t p_xz, real_t p_yx, real_t p_yy, real_t p_yz, real_t p_zx,
			real_t p_zy, real_t p_zz) :
			rows{ Vector3(p_xx, p_xy, p_xz), Vector3(p_yx, p_yy, p_yz), Vector3(p_zx, p_zy, p_zz) } {}
	explicit Basis(const Quaternion &p_quaternion) { set_quaternion(p_quaternion); }
	Basis(const Quaternion &p_quaternion, const Vector3 &p_scale) { set_quaternion_scale(p_quaternion, p_scale); }
	// The axis is expected to have unit length.
	Basis(const Vector3 &p_axis, real_t p_angle) { set_axis_angle(p_axis, p_angle); }

	static constexpr Basis from_rows(const Vector3 &p_row0, const Vector3 &p_row1, const Vector3 &p_row2) {
		Basis basis;
		basis.rows[0] = p_row0;
		basis.rows[1] = p_row1;
		basis.rows[2] = p_row2;
		return basis;
	}
	static constexpr Basis from_columns(const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis) {
		return Basis(p_x_axis.x, p_y_axis.x, p_z_axis.x, p_x_axis.y, p_y_axis.y, p_z_axis.y, p_x_axis.z, p_y_axis.z,
				p_z_axis.z);
	}
	static constexpr Basis from_scale(const Vector3 &p_scale) {
		return Basis(p_scale.x, 0, 0, 0, p_scale.y, 0, 0, 0, p_scale.z);
	}
	static Basis from_euler(const Vector3 &p_euler, EulerOrder p_order = EULER_ORDER_YXZ) {
		Basis basis;
		basis.set_euler(p_euler, p_order);
		return basis;
	}

	constexpr Vector3 &operator[](int p_row) { return rows[p_row]; }
	constexpr const Vector3 &operator[](int p_row) const { return rows[p_row]; }

	constexpr Vector3 get_column(int p_index) const {
		return Vector3(rows[0][p_index], rows[1][p_index], rows[2][p_index]);
	}
	constexpr void set_column(int p_index, const Vector3 &p_value) {
		rows[0][p_index] = p_value.x;
		rows[1][p_index] = p_value.y;
		rows[2][p_index] = p_value.z;
	}
	constexpr void set_columns(const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis) {
		set_column(0, p_x_axis);
		set_column(1, p_y_axis);
		set_column(2, p_z_axis);
	}

	constexpr real_t determinant() const {
		return rows[0][0] * (rows[1][1] * rows[2][2] - rows[2][1] * rows[1][2]) -
				rows[1][0] * (rows[0][1] * rows[2][2] - rows[2][1] * rows[0][2]) +
				rows[2][0] * (rows[0][1] * rows[1][2] - rows[1][1] * rows[0][2]);
	}

	// Dot products of a vector with the columns.
	constexpr real_t tdotx(const Vector3 &p_v) const { return rows[0][0] * p_v.x + rows[1][0] * p_v.y + rows[2][0] * p_v.z; }
	constexpr real_t tdoty(const Vector3 &p_v) const { return rows[0][1] * p_v.x + rows[1][1] * p_v.y + rows[2][1] * p_v.z; }
	constexpr real_t tdotz(const Vector3 &p_v) const { return rows[0][2] * p_v.x + rows[1][2] * p_v.y + rows[2][2] * p_v.z; }

	constexpr Vector3 xform(const Vector3 &p_vector) const {
		return Vector3(rows[0].dot(p_vector), rows[1].dot(p_vector), rows[2].dot(p_vector));
	}
	// The transpose applied to the vector: the inverse for an orthonormal basis.
	constexpr Vector3 xform_inv(const Vector3 &p_vector) const {
		return Vector3(tdotx(p_vector), tdoty(p_vector), tdotz(p_vector));
	}

	constexpr Basis operator*(const Basis &p_other) const {
		return Basis(p_other.tdotx(rows[0]), p_other.tdoty(rows[0]), p_other.tdotz(rows[0]), p_other.tdotx(rows[1]),
				p_other.tdoty(rows[1]), p_other.tdotz(rows[1]), p_other.tdotx(rows[2]), p_other.tdoty(rows[2]),
				p_other.tdotz(rows[2]));
	}
	constexpr Basis &operator*=(const Basis &p_other) { return *this = *this * p_other; }
	constexpr Basis operator+(const Basis &p_other) const {
		return from_rows(rows[0] + p_other.rows[0], rows[1] + p_other.rows[1], rows[2] + p_other.rows[2]);
	}
	constexpr Basis operator-(const Basis &p_other) const {
		return from_rows(rows[0] - p_other.rows[0], rows[1] - p_other.rows[1], rows[2] - p_other.rows[2]);
	}
	constexpr Basis operator*(real_t p_scalar) const {
		return from_rows(rows[0] * p_scalar, rows[1] * p_scalar, rows[2] * p_scalar);
	}
	constexpr Basis operator/(real_t p_scalar) const {
		return from_rows(rows[0] / p_scalar, rows[1] / p_scalar, rows[2] / p_scalar);
	}
	constexpr Basis &operator+=(const Basis &p_other) { return *this = *this + p_other; }
	constexpr Basis &operator-=(const Basis &p_other) { return *this = *this - p_other; }
	constexpr Basis &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Basis &operator/=(real_t p_scalar) { return *this = *this / p_scalar; }

	constexpr bool operator==(const Basis &p_other) const {
		return rows[0] == p_other.rows[0] && rows[1] == p_other.rows[1] && rows[2] == p_other.rows[2];
	}
	constexpr bool operator!=(const Basis &p_other) const { return !(*this == p_other); }

	constexpr void transpose() { *this = transposed(); }
	constexpr Basis transposed() const { return from_columns(rows[0], rows[1], rows[2]); }

	// Inverse through cofactors; a singular basis gives non-finite elements.
	void invert();
	Basis inverse() const;

	// Gram-Schmidt on the columns X, Y, Z; a zero or non-finite column becomes zero.
	void orthonormalize();
	Basis orthonormalized() const;
	// Makes the axes perpendicular and keeps their lengths.
	void orthogonalize();
	bool is_orthonormal() const;
	// Rotation with uniform scale, possibly mirrored.
	bool is_conformal() const;

	// Column lengths, negated for a mirroring basis; zero for a singular one.
	Vector3 get_scale() const;
	Vector3 get_scale_abs() const { return Vector3(get_column(0).length(), get_column(1).length(), get_column(2).length()); }
	// Mean length of the rows.
	real_t get_uniform_scale() const;
	// diag(scale) · basis: scales the rows.
	constexpr void scale(const Vector3 &p_scale) { *this = scaled(p_scale); }
	constexpr Basis scaled(const Vector3 &p_scale) const {
		return from_rows(rows[0] * p_scale.x, rows[1] * p_scale.y, rows[2] * p_scale.z);
	}
	// basis · diag(scale): scales the columns.
	constexpr void scale_local(const Vector3 &p_scale) { *this = scaled_local(p_scale); }
	constexpr Basis scaled_local(const Vector3 &p_scale) const { return *this * from_scale(p_scale); }

	Vector3 get_euler(EulerOrder p_order = EULER_ORDER_YXZ) const;
	void set_euler(const Vector3 &p_euler, EulerOrder p_order = EULER_ORDER_YXZ);

	// The rotation part: orthonormalized, un-mirrored, then converted.
	Quaternion get_rotation_quaternion() const;
	// The trace method on the basis as it is; the result is not normalized.
	Quaternion get_quaternion() const;
	void set_quaternion(const Quaternion &p_quaternion);
	void set_quaternion_scale(const Quaternion &p_quaternion, const Vector3 &p_scale);
	void set_axis_angle(const Vector3 &p_axis, real_t p_angle);
	void get_axis_angle(Vector3 &r_axis, real_t &r_angle) const;

	// Applies the rotation after the existing basis.
	void rotate(const Quaternion &p_quaternion);
	Basis rotated(const Vector3 &p_axis, real_t p_angle) const;

	Basis lerp(const Basis &p_to, real_t p_weight) const;
	// Spherical blend of the rotations, with the row lengths blended linearly.
	Basis slerp(const Basis &p_to, real_t p_weight) const;

	// -Z (or +Z with the model-front flag) points at the target, Y as close to up as possible.
	static Basis looking_at(const Vector3 &p_target, const Vector3 &p_up = Vector3(0, 1, 0),
			bool p_use_model_front = false);

	// Rotates the nine coefficients of spherical-harmonic bands 0 to 2 by this rotation, in place.
	void rotate_spherical_harmonics(float *r_coefficients) const;

	bool is_equal_approx(const Basis &p_other) const {
		return rows[0].is_equal_approx(p_other.rows[0]) && rows[1].is_equal_approx(p_other.rows[1]) &&
				rows[2].is_equal_approx(p_other.rows[2]);
	}
	bool is_same(const Basis &p_other) const {
		return rows[0].is_same(p_other.rows[0]) && rows[1].is_same(p_other.rows[1]) && rows[2].is_same(p_other.rows[2]);
	}
	bool is_finite() const { return rows[0].is_finite() && rows[1].is_finite() && rows[2].is_finite(); }

	operator String() const;
};
