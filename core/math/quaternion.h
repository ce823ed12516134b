// Quaternion: a 3D rotation as (x, y, z) = axis · sin(angle / 2) and w = cos(angle / 2).
#pragma once

#include "core/math/euler_order.h"
#include "core/math/vector3.h"

class String;
struct Basis;

struct Quaternion {
	real_t x = 0;
	real_t y = 0;
	real_t z = 0;
	real_t w = 1;

	constexpr Quaternion() = default;
	constexpr Quaternion(real_t p_x, real_t p_y, real_t p_z, real_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}
	// The axis need not be normalized; a zero axis gives (0, 0, 0, 0).
	Quaternion(const Vector3 &p_axis, real_t p_angle);
	// The basis's get_quaternion: no orthonormalization, no normalization.
	explicit Quaternion(const Basis &p_basis);

	// Index 0 is x, 1 y, 2 z, 3 w.
	constexpr real_t &operator[](int p_index) {
		return p_index == 0 ? x : (p_index == 1 ? y : (p_index == 2 ? z : w));
	}
	constexpr const real_t &operator[](int p_index) const {
		return p_index == 0 ? x : (p_index == 1 ? y : (p_index == 2 ? z : w));
	}

	constexpr real_t dot(const Quaternion &p_other) const {
		return x * p_other.x + y * p_other.y + z * p_other.z + w * p_other.w;
	}
	constexpr real_t length_squared() const { return dot(*this); }
	real_t length() const;
	// No guard: the zero quaternion gives NaN components.
	void normalize();
	Quaternion normalized() const;
	bool is_normalized() const { return Math::is_unit_length_squared(length_squared()); }
	// The conjugate, which is the inverse of a unit quaternion.
	constexpr Quaternion inverse() const { return Quaternion(-x, -y, -z, w); }

	Vector3 get_axis() const;
	real_t get_angle() const;
	Quaternion log() const;
	Quaternion exp() const;
	real_t angle_to(const Quaternion &p_to) const;

	// Y(y) · X(x) · Z(z), built directly.
	static Quaternion from_euler(const Vector3 &p_euler);
	Vector3 get_euler(EulerOrder p_order = EULER_ORDER_YXZ) const;

	// Shortest-path spherical blend; the result is not normalized.
	Quaternion slerp(const Quaternion &p_to, real_t p_weight) const;
	// Spherical blend without the shortest-path flip.
	Quaternion slerpni(const Quaternion &p_to, real_t p_weight) const;
	Quaternion spherical_cubic_interpolate(const Quaternion &p_b, const Quaternion &p_pre_a, const Quaternion &p_post_b,
			real_t p_weight) const;
	Quaternion spherical_cubic_interpolate_in_time(const Quaternion &p_b, const Quaternion &p_pre_a,
			const Quaternion &p_post_b, real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const;

	// Rotates a vector.
	constexpr Vector3 xform(const Vector3 &p_vector) const {
		const Vector3 u(x, y, z);
		const Vector3 uv = u.cross(p_vector);
		return p_vector + ((uv * w) + u.cross(uv)) * 2.0f;
	}
	constexpr Vector3 xform_inv(const Vector3 &p_vector) const { return inverse().xform(p_vector); }

	// Hamilton product: a * b applies b first, then a.
	constexpr Quaternion operator*(const Quaternion &p_other) const {
		return Quaternion(w * p_other.x + x * p_other.w + y * p_other.z - z * p_other.y,
				w * p_other.y + y * p_other.w + z * p_other.x - x * p_other.z,
				w * p_other.z + z * p_other.w + x * p_other.y - y * p_other.x,
				w * p_other.w - x * p_other.x - y * p_other.y - z * p_other.z);
	}
	constexpr Quaternion &operator*=(const Quaternion &p_other) { return *this = *this * p_other; }

	constexpr Quaternion operator+(const Quaternion &p_other) const {
		return Quaternion(x + p_other.x, y + p_other.y, z + p_other.z, w + p_other.w);
	}
	constexpr Quaternion operator-(const Quaternion &p_other) const {
		return Quaternion(x - p_other.x, y - p_other.y, z - p_other.z, w - p_other.w);
	}
	constexpr Quaternion operator-() const { return Quaternion(-x, -y, -z, -w); }
	constexpr Quaternion operator*(real_t p_scalar) const {
		return Quaternion(x * p_scalar, y * p_scalar, z * p_scalar, w * p_scalar);
	}
	constexpr Quaternion operator/(real_t p_scalar) const {
		return Quaternion(x / p_scalar, y / p_scalar, z / p_scalar, w / p_scalar);
	}
	constexpr Quaternion &operator+=(const Quaternion &p_other) { return *this = *this + p_other; }
	constexpr Quaternion &operator-=(const Quaternion &p_other) { return *this = *this - p_other; }
	constexpr Quaternion &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Quaternion &operator/=(real_t p_scalar) { return *this = *this / p_scalar; }

	constexpr bool operator==(const Quaternion &p_other) const {
		return x == p_other.x && y == p_other.y && z == p_other.z && w == p_other.w;
	}
	constexpr bool operator!=(const Quaternion &p_other) const { return !(*this == p_other); }

	bool is_equal_approx(const Quaternion &p_other) const {
		return Math::is_equal_approx(x, p_other.x) && Math::is_equal_approx(y, p_other.y) &&
				Math::is_equal_approx(z, p_other.z) && Math::is_equal_approx(w, p_other.w);
	}
	bool is_same(const Quaternion &p_other) const {
		return Math::is_same(x, p_other.x) && Math::is_same(y, p_other.y) && Math::is_same(z, p_other.z) &&
				Math::is_same(w, p_other.w);
	}
	bool is_finite() const {
		return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z) && Math::is_finite(w);
	}

	operator String() const;
};

constexpr Quaternion operator*(real_t p_scalar, const Quaternion &p_quaternion) {
	return p_quaternion * p_scalar;
}
