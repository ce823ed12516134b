// Vector3i: a 3D vector of 32-bit integers for grid cells and sizes; arithmetic wraps on overflow.
#pragma once

#include "core/math/vector3.h"

class String;

struct Vector3i {
	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
	};

	int32_t x = 0;
	int32_t y = 0;
	int32_t z = 0;

	constexpr Vector3i() = default;
	constexpr Vector3i(int32_t p_x, int32_t p_y, int32_t p_z) :
			x(p_x), y(p_y), z(p_z) {}

	constexpr int32_t &operator[](int p_axis) { return p_axis == AXIS_X ? x : (p_axis == AXIS_Y ? y : z); }
	constexpr const int32_t &operator[](int p_axis) const {
		return p_axis == AXIS_X ? x : (p_axis == AXIS_Y ? y : z);
	}

	// Ties go to the later axis.
	constexpr int min_axis_index() const { return x < y ? (x < z ? AXIS_X : AXIS_Z) : (y < z ? AXIS_Y : AXIS_Z); }
	// Ties go to the earlier axis.
	constexpr int max_axis_index() const { return x < y ? (y < z ? AXIS_Z : AXIS_Y) : (x < z ? AXIS_Z : AXIS_X); }

	// Formed in 64 bits; wraps only when the sum passes INT64_MAX.
	constexpr int64_t length_squared() const {
		return int64_t(uint64_t(int64_t(x) * x) + uint64_t(int64_t(y) * y) + uint64_t(int64_t(z) * z));
	}
	double length() const { return std::sqrt(double(length_squared())); }
	constexpr int64_t distance_squared_to(const Vector3i &p_to) const { return (p_to - *this).length_squared(); }
	double distance_to(const Vector3i &p_to) const { return (p_to - *this).length(); }

	constexpr Vector3i abs() const {
		return Vector3i(Math::wrapping_abs(x), Math::wrapping_abs(y), Math::wrapping_abs(z));
	}
	constexpr Vector3i sign() const { return Vector3i(sign_of(x), sign_of(y), sign_of(z)); }
	constexpr Vector3i min(const Vector3i &p_other) const {
		return Vector3i(p_other.x < x ? p_other.x : x, p_other.y < y ? p_other.y : y, p_other.z < z ? p_other.z : z);
	}
	constexpr Vector3i max(const Vector3i &p_other) const {
		return Vector3i(p_other.x > x ? p_other.x : x, p_other.y > y ? p_other.y : y, p_other.z > z ? p_other.z : z);
	}
	constexpr Vector3i clamp(const Vector3i &p_min, const Vector3i &p_max) const {
		return Vector3i(clamp_component(x, p_min.x, p_max.x), clamp_component(y, p_min.y, p_max.y),
				clamp_component(z, p_min.z, p_max.z));
	}
	constexpr Vector3i clampi(int32_t p_min, int32_t p_max) const {
		return Vector3i(clamp_component(x, p_min, p_max), clamp_component(y, p_min, p_max),
				clamp_component(z, p_min, p_max));
	}
	Vector3i snapped(const Vector3i &p_step) const;
	Vector3i snappedi(int32_t p_step) const { return snapped(Vector3i(p_step, p_step, p_step)); }

	constexpr Vector3i operator+(const Vector3i &p_other) const {
		return Vector3i(Math::wrapping_add(x, p_other.x), Math::wrapping_add(y, p_other.y),
				Math::wrapping_add(z, p_other.z));
	}
	constexpr Vector3i operator-(const Vector3i &p_other) const {
		return Vector3i(Math::wrapping_sub(x, p_other.x), Math::wrapping_sub(y, p_other.y),
				Math::wrapping_sub(z, p_other.z));
	}
	constexpr Vector3i operator*(const Vector3i &p_other) const {
		return Vector3i(Math::wrapping_mul(x, p_other.x), Math::wrapping_mul(y, p_other.y),
				Math::wrapping_mul(z, p_other.z));
	}
	constexpr Vector3i operator/(const Vector3i &p_other) const {
		return Vector3i(Math::wrapping_div(x, p_other.x), Math::wrapping_div(y, p_other.y),
				Math::wrapping_div(z, p_other.z));
	}
	constexpr Vector3i operator%(const Vector3i &p_other) const {
		return Vector3i(Math::wrapping_rem(x, p_other.x), Math::wrapping_rem(y, p_other.y),
				Math::wrapping_rem(z, p_other.z));
	}
	constexpr Vector3i operator*(int32_t p_scalar) const { return *this * Vector3i(p_scalar, p_scalar, p_scalar); }
	constexpr Vector3i operator/(int32_t p_scalar) const { return *this / Vector3i(p_scalar, p_scalar, p_scalar); }
	constexpr Vector3i operator%(int32_t p_scalar) const { return *this % Vector3i(p_scalar, p_scalar, p_scalar); }
	constexpr Vector3i operator-() const {
		return Vector3i(Math::wrapping_neg(x), Math::wrapping_neg(y), Math::wrapping_neg(z));
	}
	constexpr Vector3i &operator+=(const Vector3i &p_other) { return *this = *this + p_other; }
	constexpr Vector3i &operator-=(const Vector3i &p_other) { return *this = *this - p_other; }
	constexpr Vector3i &operator*=(const Vector3i &p_other) { return *this = *this * p_other; }
	constexpr Vector3i &operator/=(const Vector3i &p_other) { return *this = *this / p_other; }
	constexpr Vector3i &operator%=(const Vector3i &p_other) { return *this = *this % p_other; }
	constexpr Vector3i &operator*=(int32_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Vector3i &operator/=(int32_t p_scalar) { return *this = *this / p_scalar; }
	constexpr Vector3i &operator%=(int32_t p_scalar) { return *this = *this % p_scalar; }

	constexpr bool operator==(const Vector3i &p_other) const {
		return x == p_other.x && y == p_other.y && z == p_other.z;
	}
	constexpr bool operator!=(const Vector3i &p_other) const { return !(*this == p_other); }
	// Lexicographic over x, y, z.
	constexpr bool operator<(const Vector3i &p_other) const {
		if (x != p_other.x) {
			return x < p_other.x;
		}
		return y == p_other.y ? z < p_other.z : y < p_other.y;
	}
	constexpr bool operator<=(const Vector3i &p_other) const {
		if (x != p_other.x) {
			return x < p_other.x;
		}
		return y == p_other.y ? z <= p_other.z : y < p_other.y;
	}
	constexpr bool operator>(const Vector3i &p_other) const { return p_other < *this; }
	constexpr bool operator>=(const Vector3i &p_other) const { return p_other <= *this; }

	constexpr explicit operator Vector3() const { return Vector3(real_t(x), real_t(y), real_t(z)); }
	operator String() const;

private:
	static constexpr int32_t sign_of(int32_t p_value) { return p_value > 0 ? 1 : (p_value < 0 ? -1 : 0); }
	static constexpr int32_t clamp_component(int32_t p_value, int32_t p_min, int32_t p_max) {
		return p_value < p_min ? p_min : (p_value > p_max ? p_max : p_value);
	}
};

constexpr Vector3i operator*(int32_t p_scalar, const Vector3i &p_vector) {
	return p_vector * p_scalar;
}
