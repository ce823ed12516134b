// Vector2i: a 2D vector of 32-bit integers for pixels, cells and sizes; arithmetic wraps on overflow.
#pragma once

#include "core/math/vector2.h"

class String;

struct Vector2i {
	enum Axis {
		AXIS_X,
		AXIS_Y,
	};

	int32_t x = 0;
	int32_t y = 0;

	constexpr Vector2i() = default;
	constexpr Vector2i(int32_t p_x, int32_t p_y) :
			x(p_x), y(p_y) {}

	constexpr int32_t &operator[](int p_axis) { return p_axis == AXIS_X ? x : y; }
	constexpr const int32_t &operator[](int p_axis) const { return p_axis == AXIS_X ? x : y; }

	// Formed in 64 bits; wraps only for two INT32_MIN components.
	constexpr int64_t length_squared() const {
		return int64_t(uint64_t(int64_t(x) * x) + uint64_t(int64_t(y) * y));
	}
	double length() const { return std::sqrt(double(length_squared())); }
	constexpr int64_t distance_squared_to(const Vector2i &p_to) const { return (p_to - *this).length_squared(); }
	double distance_to(const Vector2i &p_to) const { return (p_to - *this).length(); }

	constexpr Vector2i abs() const { return Vector2i(Math::wrapping_abs(x), Math::wrapping_abs(y)); }
	constexpr Vector2i sign() const { return Vector2i(sign_of(x), sign_of(y)); }
	constexpr Vector2i min(const Vector2i &p_other) const {
		return Vector2i(p_other.x < x ? p_other.x : x, p_other.y < y ? p_other.y : y);
	}
	constexpr Vector2i max(const Vector2i &p_other) const {
		return Vector2i(p_other.x > x ? p_other.x : x, p_other.y > y ? p_other.y : y);
	}
	constexpr Vector2i clamp(const Vector2i &p_min, const Vector2i &p_max) const {
		return Vector2i(clamp_component(x, p_min.x, p_max.x), clamp_component(y, p_min.y, p_max.y));
	}
	constexpr Vector2i clampi(int32_t p_min, int32_t p_max) const {
		return Vector2i(clamp_component(x, p_min, p_max), clamp_component(y, p_min, p_max));
	}
	Vector2i snapped(const Vector2i &p_step) const;
	Vector2i snappedi(int32_t p_step) const { return snapped(Vector2i(p_step, p_step)); }

	constexpr Vector2i operator+(const Vector2i &p_other) const {
		return Vector2i(Math::wrapping_add(x, p_other.x), Math::wrapping_add(y, p_other.y));
	}
	constexpr Vector2i operator-(const Vector2i &p_other) const {
		return Vector2i(Math::wrapping_sub(x, p_other.x), Math::wrapping_sub(y, p_other.y));
	}
	constexpr Vector2i operator*(const Vector2i &p_other) const {
		return Vector2i(Math::wrapping_mul(x, p_other.x), Math::wrapping_mul(y, p_other.y));
	}
	constexpr Vector2i operator/(const Vector2i &p_other) const {
		return Vector2i(Math::wrapping_div(x, p_other.x), Math::wrapping_div(y, p_other.y));
	}
	constexpr Vector2i operator%(const Vector2i &p_other) const {
		return Vector2i(Math::wrapping_rem(x, p_other.x), Math::wrapping_rem(y, p_other.y));
	}
	constexpr Vector2i operator*(int32_t p_scalar) const { return *this * Vector2i(p_scalar, p_scalar); }
	constexpr Vector2i operator/(int32_t p_scalar) const { return *this / Vector2i(p_scalar, p_scalar); }
	constexpr Vector2i operator%(int32_t p_scalar) const { return *this % Vector2i(p_scalar, p_scalar); }
	constexpr Vector2i operator-() const { return Vector2i(Math::wrapping_neg(x), Math::wrapping_neg(y)); }
	constexpr Vector2i &operator+=(const Vector2i &p_other) { return *this = *this + p_other; }
	constexpr Vector2i &operator-=(const Vector2i &p_other) { return *this = *this - p_other; }
	constexpr Vector2i &operator*=(const Vector2i &p_other) { return *this = *this * p_other; }
	constexpr Vector2i &operator/=(const Vector2i &p_other) { return *this = *this / p_other; }
	constexpr Vector2i &operator%=(const Vector2i &p_other) { return *this = *this % p_other; }
	constexpr Vector2i &operator*=(int32_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Vector2i &operator/=(int32_t p_scalar) { return *this = *this / p_scalar; }
	constexpr Vector2i &operator%=(int32_t p_scalar) { return *this = *this % p_scalar; }

	constexpr bool operator==(const Vector2i &p_other) const { return x == p_other.x && y == p_other.y; }
	constexpr bool operator!=(const Vector2i &p_other) const { return !(*this == p_other); }
	constexpr bool operator<(const Vector2i &p_other) const { return x == p_other.x ? y < p_other.y : x < p_other.x; }
	constexpr bool operator<=(const Vector2i &p_other) const { return x == p_other.x ? y <= p_other.y : x < p_other.x; }
	constexpr bool operator>(const Vector2i &p_other) const { return x == p_other.x ? y > p_other.y : x > p_other.x; }
	constexpr bool operator>=(const Vector2i &p_other) const { return x == p_other.x ? y >= p_other.y : x > p_other.x; }

	constexpr explicit operator Vector2() const { return Vector2(real_t(x), real_t(y)); }
	operator String() const;

private:
	static constexpr int32_t sign_of(int32_t p_value) { return p_value > 0 ? 1 : (p_value < 0 ? -1 : 0); }
	static constexpr int32_t clamp_component(int32_t p_value, int32_t p_min, int32_t p_max) {
		return p_value < p_min ? p_min : (p_value > p_max ? p_max : p_value);
	}
};

constexpr Vector2i operator*(int32_t p_scalar, const Vector2i &p_vector) {
	return p_vector * p_scalar;
}
