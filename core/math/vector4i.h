// Vector4i: a 4D vector of 32-bit integers; arithmetic wraps on overflow.
#pragma once

#include "core/math/vector4.h"

class String;

struct Vector4i {
	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
		AXIS_W,
	};

	int32_t x = 0;
	int32_t y = 0;
	int32_t z = 0;
	int32_t w = 0;

	constexpr Vector4i() = default;
	constexpr Vector4i(int32_t p_x, int32_t p_y, int32_t p_z, int32_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}
	// Each component truncated toward zero.
	constexpr explicit Vector4i(const Vector4 &p_vector) :
			x(Math::truncate_to_int32(p_vector.x)),
			y(Math::truncate_to_int32(p_vector.y)),
			z(Math::truncate_to_int32(p_vector.z)),
			w(Math::truncate_to_int32(p_vector.w)) {}

	constexpr int32_t &operator[](int p_axis) {
		return p_axis == AXIS_X ? x : (p_axis == AXIS_Y ? y : (p_axis == AXIS_Z ? z : w));
	}
	constexpr const int32_t &operator[](int p_axis) const {
		return p_axis == AXIS_X ? x : (p_axis == AXIS_Y ? y : (p_axis == AXIS_Z ? z : w));
	}

	// Ties go to the later axis.
	constexpr int min_axis_index() const {
		int axis = AXIS_X;
		int32_t min_value = x;
		for (int i = AXIS_Y; i <= AXIS_W; i++) {
			if ((*this)[i] <= min_value) {
				axis = i;
				min_value = (*this)[i];
			}
		}
		return axis;
	}
	// Ties go to the earlier axis.
	constexpr int max_axis_index() const {
		int axis = AXIS_X;
		int32_t max_value = x;
		for (int i = AXIS_Y; i <= AXIS_W; i++) {
			if ((*this)[i] > max_value) {
				axis = i;
				max_value = (*this)[i];
			}
		}
		return axis;
	}

	// Formed in 64 bits; wraps only when the sum passes INT64_MAX.
	constexpr int64_t length_squared() const {
		return int64_t(uint64_t(int64_t(x) * x) + uint64_t(int64_t(y) * y) + uint64_t(int64_t(z) * z) +
				uint64_t(int64_t(w) * w));
	}
	double length() const { return std::sqrt(double(length_squared())); }

	constexpr Vector4i abs() const {
		return Vector4i(Math::wrapping_abs(x), Math::wrapping_abs(y), Math::wrapping_abs(z), Math::wrapping_abs(w));
	}
	constexpr Vector4i sign() const { return Vector4i(sign_of(x), sign_of(y), sign_of(z), sign_of(w)); }
	constexpr Vector4i min(const Vector4i &p_other) const {
		return Vector4i(p_other.x < x ? p_other.x : x, p_other.y < y ? p_other.y : y, p_other.z < z ? p_other.z : z,
				p_other.w < w ? p_other.w : w);
	}
	constexpr Vector4i max(const Vector4i &p_other) const {
		return Vector4i(p_other.x > x ? p_other.x : x, p_other.y > y ? p_other.y : y, p_other.z > z ? p_other.z : z,
				p_other.w > w ? p_other.w : w);
	}
	constexpr Vector4i clamp(const Vector4i &p_min, const Vector4i &p_max) const {
		return Vector4i(clamp_component(x, p_min.x, p_max.x), clamp_component(y, p_min.y, p_max.y),
				clamp_component(z, p_min.z, p_max.z), clamp_component(w, p_min.w, p_max.w));
	}
	constexpr Vector4i clampi(int32_t p_min, int32_t p_max) const {
		return clamp(Vector4i(p_min, p_min, p_min, p_min), Vector4i(p_max, p_max, p_max, p_max));
	}
	Vector4i snapped(const Vector4i &p_step) const;
	Vector4i snappedi(int32_t p_step) const { return snapped(Vector4i(p_step, p_step, p_step, p_step)); }

	constexpr Vector4i operator+(const Vector4i &p_other) const {
		return Vector4i(Math::wrapping_add(x, p_other.x), Math::wrapping_add(y, p_other.y),
				Math::wrapping_add(z, p_other.z), Math::wrapping_add(w, p_other.w));
	}
	constexpr Vector4i operator-(const Vector4i &p_other) const {
		return Vector4i(Math::wrapping_sub(x, p_other.x), Math::wrapping_sub(y, p_other.y),
				Math::wrapping_sub(z, p_other.z), Math::wrapping_sub(w, p_other.w));
	}
	constexpr Vector4i operator*(const Vector4i &p_other) const {
		return Vector4i(Math::wrapping_mul(x, p_other.x), Math::wrapping_mul(y, p_other.y),
				Math::wrapping_mul(z, p_other.z), Math::wrapping_mul(w, p_other.w));
	}
	constexpr Vector4i operator/(const Vector4i &p_other) const {
		return Vector4i(Math::wrapping_div(x, p_other.x), Math::wrapping_div(y, p_other.y),
				Math::wrapping_div(z, p_other.z), Math::wrapping_div(w, p_other.w));
	}
	constexpr Vector4i operator%(const Vector4i &p_other) const {
		return Vector4i(Math::wrapping_rem(x, p_other.x), Math::wrapping_rem(y, p_other.y),
				Math::wrapping_rem(z, p_other.z), Math::wrapping_rem(w, p_other.w));
	}
	constexpr Vector4i operator*(int32_t p_scalar) const { return *this * splat(p_scalar); }
	constexpr Vector4i operator/(int32_t p_scalar) const { return *this / splat(p_scalar); }
	constexpr Vector4i operator%(int32_t p_scalar) const { return *this % splat(p_scalar); }
	constexpr Vector4i operator-() const {
		return Vector4i(Math::wrapping_neg(x), Math::wrapping_neg(y), Math::wrapping_neg(z), Math::wrapping_neg(w));
	}
	constexpr Vector4i &operator+=(const Vector4i &p_other) { return *this = *this + p_other; }
	constexpr Vector4i &operator-=(const Vector4i &p_other) { return *this = *this - p_other; }
	constexpr Vector4i &operator*=(const Vector4i &p_other) { return *this = *this * p_other; }
	constexpr Vector4i &operator/=(const Vector4i &p_other) { return *this = *this / p_other; }
	constexpr Vector4i &operator%=(const Vector4i &p_other) { return *this = *this % p_other; }
	constexpr Vector4i &operator*=(int32_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Vector4i &operator/=(int32_t p_scalar) { return *this = *this / p_scalar; }
	constexpr Vector4i &operator%=(int32_t p_scalar) { return *this = *this % p_scalar; }

	constexpr bool operator==(const Vector4i &p_other) const {
		return x == p_other.x && y == p_other.y && z == p_other.z && w == p_other.w;
	}
	constexpr bool operator!=(const Vector4i &p_other) const { return !(*this == p_other); }
	// Lexicographic over x, y, z, w.
	constexpr bool operator<(const Vector4i &p_other) const {
		const int axis = first_unequal_axis(p_other);
		return (*this)[axis] < p_other[axis];
	}
	constexpr bool operator<=(const Vector4i &p_other) const {
		const int axis = first_unequal_axis(p_other);
		return (*this)[axis] <= p_other[axis];
	}
	constexpr bool operator>(const Vector4i &p_other) const { return p_other < *this; }
	constexpr bool operator>=(const Vector4i &p_other) const { return p_other <= *this; }

	constexpr explicit operator Vector4() const { return Vector4(real_t(x), real_t(y), real_t(z), real_t(w)); }
	operator String() const;

private:
	static constexpr Vector4i splat(int32_t p_value) { return Vector4i(p_value, p_value, p_value, p_value); }
	static constexpr int32_t sign_of(int32_t p_value) { return p_value > 0 ? 1 : (p_value < 0 ? -1 : 0); }
	static constexpr int32_t clamp_component(int32_t p_value, int32_t p_min, int32_t p_max) {
		return p_value < p_min ? p_min : (p_value > p_max ? p_max : p_value);
	}
	constexpr int first_unequal_axis(const Vector4i &p_other) const {
		if (x != p_other.x) {
			return AXIS_X;
		}
		if (y != p_other.y) {
			return AXIS_Y;
		}
		return z != p_other.z ? AXIS_Z : AXIS_W;
	}
};

constexpr Vector4i operator*(int32_t p_scalar, const Vector4i &p_vector) {
	return p_vector * p_scalar;
}
