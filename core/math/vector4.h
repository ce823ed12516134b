// Vector4: a 4D vector of reals for shader parameters, homogeneous coordinates and projections.
#pragma once

#include "core/math/math_funcs.h"

class String;

struct Vector4 {
	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
		AXIS_W,
	};

	real_t x = 0;
	real_t y = 0;
	real_t z = 0;
	real_t w = 0;

	constexpr Vector4() = default;
	constexpr Vector4(real_t p_x, real_t p_y, real_t p_z, real_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}

	// Index 0 is x, 1 is y, 2 is z, 3 is w.
	constexpr real_t &operator[](int p_axis) {
		return p_axis == AXIS_X ? x : (p_axis == AXIS_Y ? y : (p_axis == AXIS_Z ? z : w));
	}
	constexpr const real_t &operator[](int p_axis) const {
		return p_axis == AXIS_X ? x : (p_axis == AXIS_Y ? y : (p_axis == AXIS_Z ? z : w));
	}

	// Ties go to the later axis.
	constexpr int min_axis_index() const {
		int axis = AXIS_X;
		real_t min_value = x;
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
		real_t max_value = x;
		for (int i = AXIS_Y; i <= AXIS_W; i++) {
			if ((*this)[i] > max_value) {
				axis = i;
				max_value = (*this)[i];
			}
		}
		return axis;
	}

	constexpr real_t length_squared() const { return x * x + y * y + z * z + w * w; }
	real_t length() const { return std::sqrt(length_squared()); }
	constexpr real_t distance_squared_to(const Vector4 &p_to) const { return (p_to - *this).length_squared(); }
	real_t distance_to(const Vector4 &p_to) const { return (p_to - *this).length(); }

	void normalize() { *this = normalized(); }
	Vector4 normalized() const;
	bool is_normalized() const { return Math::is_unit_length_squared(length_squared()); }
	Vector4 direction_to(const Vector4 &p_to) const { return (p_to - *this).normalized(); }
	// No check for zero components: they give infinities.
	constexpr Vector4 inverse() const { return Vector4(1.0f / x, 1.0f / y, 1.0f / z, 1.0f / w); }

	constexpr real_t dot(const Vector4 &p_other) const {
		return x * p_other.x + y * p_other.y + z * p_other.z + w * p_other.w;
	}

	Vector4 abs() const { return Vector4(std::fabs(x), std::fabs(y), std::fabs(z), std::fabs(w)); }
	constexpr Vector4 sign() const { return Vector4(Math::sign(x), Math::sign(y), Math::sign(z), Math::sign(w)); }
	Vector4 floor() const { return Vector4(std::floor(x), std::floor(y), std::floor(z), std::floor(w)); }
	Vector4 ceil() const { return Vector4(std::ceil(x), std::ceil(y), std::ceil(z), std::ceil(w)); }
	// Halves round away from zero.
	Vector4 round() const { return Vector4(std::round(x), std::round(y), std::round(z), std::round(w)); }
	constexpr Vector4 min(const Vector4 &p_other) const {
		return Vector4(p_other.x < x ? p_other.x : x, p_other.y < y ? p_other.y : y, p_other.z < z ? p_other.z : z,
				p_other.w < w ? p_other.w : w);
	}
	constexpr Vector4 max(const Vector4 &p_other) const {
		return Vector4(p_other.x > x ? p_other.x : x, p_other.y > y ? p_other.y : y, p_other.z > z ? p_other.z : z,
				p_other.w > w ? p_other.w : w);
	}

	constexpr Vector4 lerp(const Vector4 &p_to, real_t p_weight) const {
		return Vector4(Math::lerp(x, p_to.x, p_weight), Math::lerp(y, p_to.y, p_weight),
				Math::lerp(z, p_to.z, p_weight), Math::lerp(w, p_to.w, p_weight));
	}
	Vector4 cubic_interpolate(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b,
			real_t p_weight) const;
	Vector4 cubic_interpolate_in_time(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b,
			real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const;

	Vector4 posmod(real_t p_mod) const;
	Vector4 posmodv(const Vector4 &p_modv) const;
	Vector4 snapped(const Vector4 &p_step) const;
	Vector4 snappedf(real_t p_step) const { return snapped(Vector4(p_step, p_step, p_step, p_step)); }
	constexpr Vector4 clamp(const Vector4 &p_min, const Vector4 &p_max) const {
		return Vector4(clamp_component(x, p_min.x, p_max.x), clamp_component(y, p_min.y, p_max.y),
				clamp_component(z, p_min.z, p_max.z), clamp_component(w, p_min.w, p_max.w));
	}
	constexpr Vector4 clampf(real_t p_min, real_t p_max) const {
		return clamp(Vector4(p_min, p_min, p_min, p_min), Vector4(p_max, p_max, p_max, p_max));
	}

	bool is_equal_approx(const Vector4 &p_other) const {
		return Math::is_equal_approx(x, p_other.x) && Math::is_equal_approx(y, p_other.y) &&
				Math::is_equal_approx(z, p_other.z) && Math::is_equal_approx(w, p_other.w);
	}
	bool is_zero_approx() const {
		return Math::is_zero_approx(x) && Math::is_zero_approx(y) && Math::is_zero_approx(z) && Math::is_zero_approx(w);
	}
	bool is_finite() const {
		return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z) && Math::is_finite(w);
	}
	bool is_same(const Vector4 &p_other) const {
		return Math::is_same(x, p_other.x) && Math::is_same(y, p_other.y) && Math::is_same(z, p_other.z) &&
				Math::is_same(w, p_other.w);
	}

	constexpr Vector4 operator+(const Vector4 &p_other) const {
		return Vector4(x + p_other.x, y + p_other.y, z + p_other.z, w + p_other.w);
	}
	constexpr Vector4 operator-(const Vector4 &p_other) const {
		return Vector4(x - p_other.x, y - p_other.y, z - p_other.z, w - p_other.w);
	}
	constexpr Vector4 operator*(const Vector4 &p_other) const {
		return Vector4(x * p_other.x, y * p_other.y, z * p_other.z, w * p_other.w);
	}
	constexpr Vector4 operator/(const Vector4 &p_other) const {
		return Vector4(x / p_other.x, y / p_other.y, z / p_other.z, w / p_other.w);
	}
	constexpr Vector4 operator*(real_t p_scalar) const {
		return Vector4(x * p_scalar, y * p_scalar, z * p_scalar, w * p_scalar);
	}
	constexpr Vector4 operator/(real_t p_scalar) const {
		return Vector4(x / p_scalar, y / p_scalar, z / p_scalar, w / p_scalar);
	}
	constexpr Vector4 operator-() const { return Vector4(-x, -y, -z, -w); }
	constexpr Vector4 &operator+=(const Vector4 &p_other) { return *this = *this + p_other; }
	constexpr Vector4 &operator-=(const Vector4 &p_other) { return *this = *this - p_other; }
	constexpr Vector4 &operator*=(const Vector4 &p_other) { return *this = *this * p_other; }
	constexpr Vector4 &operator/=(const Vector4 &p_other) { return *this = *this / p_other; }
	constexpr Vector4 &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Vector4 &operator/=(real_t p_scalar) { return *this = *this / p_scalar; }

	// Exact IEEE comparison: NaN is unequal to itself, -0 equals +0.
	constexpr bool operator==(const Vector4 &p_other) const {
		return x == p_other.x && y == p_other.y && z == p_other.z && w == p_other.w;
	}
	constexpr bool operator!=(const Vector4 &p_other) const { return !(*this == p_other); }
	// Lexicographic: the first unequal component decides by the strict comparison, the last by the operator.
	constexpr bool operator<(const Vector4 &p_other) const {
		const int axis = first_unequal_axis(p_other);
		return axis < AXIS_W ? (*this)[axis] < p_other[axis] : w < p_other.w;
	}
	constexpr bool operator<=(const Vector4 &p_other) const {
		const int axis = first_unequal_axis(p_other);
		return axis < AXIS_W ? (*this)[axis] < p_other[axis] : w <= p_other.w;
	}
	constexpr bool operator>(const Vector4 &p_other) const {
		const int axis = first_unequal_axis(p_other);
		return axis < AXIS_W ? (*this)[axis] > p_other[axis] : w > p_other.w;
	}
	constexpr bool operator>=(const Vector4 &p_other) const {
		const int axis = first_unequal_axis(p_other);
		return axis < AXIS_W ? (*this)[axis] > p_other[axis] : w >= p_other.w;
	}

	operator String() const;

private:
	// The lower bound is tested first, so crossed bounds give the lower one.
	static constexpr real_t clamp_component(real_t p_value, real_t p_min, real_t p_max) {
		return p_value < p_min ? p_min : (p_value > p_max ? p_max : p_value);
	}
	// The first of x, y, z that differs from the other's, else w.
	constexpr int first_unequal_axis(const Vector4 &p_other) const {
		if (x != p_other.x) {
			return AXIS_X;
		}
		if (y != p_other.y) {
			return AXIS_Y;
		}
		return z != p_other.z ? AXIS_Z : AXIS_W;
	}
};

constexpr Vector4 operator*(real_t p_scalar, const Vector4 &p_vector) {
	return p_vector * p_scalar;
}
