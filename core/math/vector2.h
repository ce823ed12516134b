// Vector2: a 2D vector of reals, the point and direction type of everything drawn in 2D.
#pragma once

#include "core/math/math_funcs.h"

class String;
struct Vector2i;

struct Vector2 {
	enum Axis {
		AXIS_X,
		AXIS_Y,
	};

	real_t x = 0;
	real_t y = 0;

	constexpr Vector2() = default;
	constexpr Vector2(real_t p_x, real_t p_y) :
			x(p_x), y(p_y) {}

	// Index 0 is x, 1 is y.
	constexpr real_t &operator[](int p_axis) { return p_axis == AXIS_X ? x : y; }
	constexpr const real_t &operator[](int p_axis) const { return p_axis == AXIS_X ? x : y; }

	static Vector2 from_angle(real_t p_angle) { return Vector2(std::cos(p_angle), std::sin(p_angle)); }

	constexpr real_t length_squared() const { return x * x + y * y; }
	real_t length() const { return std::sqrt(x * x + y * y); }
	constexpr real_t distance_squared_to(const Vector2 &p_to) const { return (p_to - *this).length_squared(); }
	real_t distance_to(const Vector2 &p_to) const { return (p_to - *this).length(); }

	void normalize();
	Vector2 normalized() const;
	bool is_normalized() const { return Math::is_unit_length_squared(length_squared()); }
	Vector2 direction_to(const Vector2 &p_to) const { return (p_to - *this).normalized(); }

	real_t angle() const { return std::atan2(y, x); }
	real_t angle_to(const Vector2 &p_to) const { return std::atan2(cross(p_to), dot(p_to)); }
	real_t angle_to_point(const Vector2 &p_point) const { return std::atan2(p_point.y - y, p_point.x - x); }

	constexpr real_t dot(const Vector2 &p_other) const { return x * p_other.x + y * p_other.y; }
	constexpr real_t cross(const Vector2 &p_other) const { return x * p_other.y - y * p_other.x; }

	Vector2 abs() const { return Vector2(std::fabs(x), std::fabs(y)); }
	constexpr Vector2 sign() const { return Vector2(Math::sign(x), Math::sign(y)); }
	Vector2 floor() const { return Vector2(std::floor(x), std::floor(y)); }
	Vector2 ceil() const { return Vector2(std::ceil(x), std::ceil(y)); }
	// Halves round away from zero.
	Vector2 round() const { return Vector2(std::round(x), std::round(y)); }
	constexpr Vector2 min(const Vector2 &p_other) const {
		return Vector2(p_other.x < x ? p_other.x : x, p_other.y < y ? p_other.y : y);
	}
	constexpr Vector2 max(const Vector2 &p_other) const {
		return Vector2(p_other.x > x ? p_other.x : x, p_other.y > y ? p_other.y : y);
	}

	Vector2 rotated(real_t p_angle) const;
	Vector2 posmod(real_t p_mod) const { return Vector2(Math::fposmod(x, p_mod), Math::fposmod(y, p_mod)); }
	Vector2 posmodv(const Vector2 &p_modv) const {
		return Vector2(Math::fposmod(x, p_modv.x), Math::fposmod(y, p_modv.y));
	}
	// A zero target gives NaN components.
	constexpr Vector2 project(const Vector2 &p_to) const { return p_to * (dot(p_to) / p_to.length_squared()); }

	constexpr Vector2 clamp(const Vector2 &p_min, const Vector2 &p_max) const {
		return Vector2(clamp_component(x, p_min.x, p_max.x), clamp_component(y, p_min.y, p_max.y));
	}
	constexpr Vector2 clampf(real_t p_min, real_t p_max) const {
		return Vector2(clamp_component(x, p_min, p_max), clamp_component(y, p_min, p_max));
	}
	Vector2 snapped(const Vector2 &p_step) const;
	Vector2 snappedf(real_t p_step) const { return snapped(Vector2(p_step, p_step)); }

	Vector2 limit_length(real_t p_length = 1.0f) const;
	Vector2 move_toward(const Vector2 &p_to, real_t p_delta) const;
	constexpr Vector2 lerp(const Vector2 &p_to, real_t p_weight) const {
		return Vector2(Math::lerp(x, p_to.x, p_weight), Math::lerp(y, p_to.y, p_weight));
	}

	// The normal is not checked for unit length.
	constexpr Vector2 slide(const Vector2 &p_normal) const { return *this - p_normal * dot(p_normal); }
	constexpr Vector2 reflect(const Vector2 &p_normal) const { return p_normal * 2.0f * dot(p_normal) - *this; }
	constexpr Vector2 bounce(const Vector2 &p_normal) const { return -reflect(p_normal); }

	bool is_equal_approx(const Vector2 &p_other) const {
		return Math::is_equal_approx(x, p_other.x) && Math::is_equal_approx(y, p_other.y);
	}
	bool is_zero_approx() const { return Math::is_zero_approx(x) && Math::is_zero_approx(y); }
	bool is_finite() const { return Math::is_finite(x) && Math::is_finite(y); }
	bool is_same(const Vector2 &p_other) const { return Math::is_same(x, p_other.x) && Math::is_same(y, p_other.y); }

	constexpr Vector2 operator+(const Vector2 &p_other) const { return Vector2(x + p_other.x, y + p_other.y); }
	constexpr Vector2 operator-(const Vector2 &p_other) const { return Vector2(x - p_other.x, y - p_other.y); }
	constexpr Vector2 operator*(const Vector2 &p_other) const { return Vector2(x * p_other.x, y * p_other.y); }
	constexpr Vector2 operator/(const Vector2 &p_other) const { return Vector2(x / p_other.x, y / p_other.y); }
	constexpr Vector2 operator*(real_t p_scalar) const { return Vector2(x * p_scalar, y * p_scalar); }
	constexpr Vector2 operator/(real_t p_scalar) const { return Vector2(x / p_scalar, y / p_scalar); }
	constexpr Vector2 operator-() const { return Vector2(-x, -y); }
	constexpr Vector2 &operator+=(const Vector2 &p_other) { return *this = *this + p_other; }
	constexpr Vector2 &operator-=(const Vector2 &p_other) { return *this = *this - p_other; }
	constexpr Vector2 &operator*=(const Vector2 &p_other) { return *this = *this * p_other; }
	constexpr Vector2 &operator/=(const Vector2 &p_other) { return *this = *this / p_other; }
	constexpr Vector2 &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Vector2 &operator/=(real_t p_scalar) { return *this = *this / p_scalar; }

	// Exact IEEE comparison: NaN is unequal to itself, -0 equals +0.
	constexpr bool operator==(const Vector2 &p_other) const { return x == p_other.x && y == p_other.y; }
	constexpr bool operator!=(const Vector2 &p_other) const { return !(*this == p_other); }
	// Lexicographic: x decides unless equal, then y.
	constexpr bool operator<(const Vector2 &p_other) const { return x == p_other.x ? y < p_other.y : x < p_other.x; }
	constexpr bool operator<=(const Vector2 &p_other) const { return x == p_other.x ? y <= p_other.y : x < p_other.x; }
	constexpr bool operator>(const Vector2 &p_other) const { return x == p_other.x ? y > p_other.y : x > p_other.x; }
	constexpr bool operator>=(const Vector2 &p_other) const { return x == p_other.x ? y >= p_other.y : x > p_other.x; }

	// Each component truncated toward zero.
	explicit operator Vector2i() const;
	operator String() const;

private:
	// The lower bound is tested first, so crossed bounds give the lower one.
	static constexpr real_t clamp_component(real_t p_value, real_t p_min, real_t p_max) {
		return p_value < p_min ? p_min : (p_value > p_max ? p_max : p_value);
	}
};

constexpr Vector2 operator*(real_t p_scalar, const Vector2 &p_vector) {
	return p_vector * p_scalar;
}
