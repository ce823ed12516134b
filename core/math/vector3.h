// Vector3: a 3D vector of reals for positions, directions, normals and scales.
#pragma once

#include "core/math/math_funcs.h"

class String;
struct Basis;
struct Vector2;
struct Vector3i;

struct Vector3 {
	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
	};

	real_t x = 0;
	real_t y = 0;
	real_t z = 0;

	constexpr Vector3() = default;
	constexpr Vector3(real_t p_x, real_t p_y, real_t p_z) :
			x(p_x), y(p_y), z(p_z) {}

	// Index 0 is x, 1 is y, 2 is z.
	constexpr real_t &operator[](int p_axis) { return p_axis == AXIS_X ? x : (p_axis == AXIS_Y ? y : z); }
	constexpr const real_t &operator[](int p_axis) const {
		return p_axis == AXIS_X ? x : (p_axis == AXIS_Y ? y : z);
	}

	// Ties go to the later axis.
	constexpr int min_axis_index() const { return x < y ? (x < z ? AXIS_X : AXIS_Z) : (y < z ? AXIS_Y : AXIS_Z); }
	// Ties go to the earlier axis.
	constexpr int max_axis_index() const { return x < y ? (y < z ? AXIS_Z : AXIS_Y) : (x < z ? AXIS_Z : AXIS_X); }

	constexpr real_t length_squared() const { return x * x + y * y + z * z; }
	real_t length() const { return std::sqrt(x * x + y * y + z * z); }
	constexpr real_t distance_squared_to(const Vector3 &p_to) const { return (p_to - *this).length_squared(); }
	real_t distance_to(const Vector3 &p_to) const { return (p_to - *this).length(); }

	void normalize() { *this = normalized(); }
	Vector3 normalized() const {
		// Non-finite and zero vectors have no direction; both give the zero vector.
		if (!is_finite()) {
			return Vector3();
		}
		const real_t length_sq = x * x + y * y + z * z;
		if (length_sq == 0) {
			return Vector3();
		}
		const real_t l = std::sqrt(length_sq);
		return Vector3(x / l, y / l, z / l);
	}
	bool is_normalized() const { return Math::is_unit_length_squared(length_squared()); }
	Vector3 direction_to(const Vector3 &p_to) const { return (p_to - *this).normalized(); }
	Vector3 inverse() const { return Vector3(1.0f / x, 1.0f / y, 1.0f / z); }

	constexpr real_t dot(const Vector3 &p_other) const { return x * p_other.x + y * p_other.y + z * p_other.z; }
	constexpr Vector3 cross(const Vector3 &p_other) const {
		return Vector3(y * p_other.z - z * p_other.y, z * p_other.x - x * p_other.z, x * p_other.y - y * p_other.x);
	}

	Vector3 abs() const { return Vector3(std::fabs(x), std::fabs(y), std::fabs(z)); }
	constexpr Vector3 sign() const { return Vector3(Math::sign(x), Math::sign(y), Math::sign(z)); }
	Vector3 floor() const { return Vector3(std::floor(x), std::floor(y), std::floor(z)); }
	Vector3 ceil() const { return Vector3(std::ceil(x), std::ceil(y), std::ceil(z)); }
	// Halves round away from zero.
	Vector3 round() const { return Vector3(std::round(x), std::round(y), std::round(z)); }
	constexpr Vector3 min(const Vector3 &p_other) const {
		return Vector3(p_other.x < x ? p_other.x : x, p_other.y < y ? p_other.y : y, p_other.z < z ? p_other.z : z);
	}
	constexpr Vector3 max(const Vector3 &p_other) const {
		return Vector3(p_other.x > x ? p_other.x : x, p_other.y > y ? p_other.y : y, p_other.z > z ? p_other.z : z);
	}

	Vector3 posmod(real_t p_mod) const {
		return Vector3(Math::fposmod(x, p_mod), Math::fposmod(y, p_mod), Math::fposmod(z, p_mod));
	}
	Vector3 posmodv(const Vector3 &p_modv) const {
		return Vector3(Math::fposmod(x, p_modv.x), Math::fposmod(y, p_modv.y), Math::fposmod(z, p_modv.z));
	}
	// A zero target gives NaN components.
	constexpr Vector3 project(const Vector3 &p_to) const { return p_to * (dot(p_to) / p_to.length_squared()); }

	constexpr Vector3 clamp(const Vector3 &p_min, const Vector3 &p_max) const {
		return Vector3(clamp_component(x, p_min.x, p_max.x), clamp_component(y, p_min.y, p_max.y),
				clamp_component(z, p_min.z, p_max.z));
	}
	constexpr Vector3 clampf(real_t p_min, real_t p_max) const {
		return Vector3(clamp_component(x, p_min, p_max), clamp_component(y, p_min, p_max),
				clamp_component(z, p_min, p_max));
	}
	Vector3 snapped(const Vector3 &p_step) const;
	Vector3 snappedf(real_t p_step) const { return snapped(Vector3(p_step, p_step, p_step)); }

	Vector3 limit_length(real_t p_length = 1.0f) const;
	Vector3 move_toward(const Vector3 &p_to, real_t p_delta) const;
	constexpr Vector3 lerp(const Vector3 &p_to, real_t p_weight) const {
		return Vector3(Math::lerp(x, p_to.x, p_weight), Math::lerp(y, p_to.y, p_weight),
				Math::lerp(z, p_to.z, p_weight));
	}

	// The normal is not checked for unit length.
	constexpr Vector3 slide(const Vector3 &p_normal) const { return *this - p_normal * dot(p_normal); }
	constexpr Vector3 reflect(const Vector3 &p_normal) const { return p_normal * 2.0f * dot(p_normal) - *this; }
	constexpr Vector3 bounce(const Vector3 &p_normal) const { return -reflect(p_normal); }

	// Octahedral coding of unit vectors into [0, 1]^2; the zero vector encodes to NaN.
	Vector2 octahedron_encode() const;
	static Vector3 octahedron_decode(const Vector2 &p_oct);
	// Folds a sign into the code's y, for tangents that carry their bitangent's direction.
	Vector2 octahedron_encode_with_sign(real_t p_sign) const;
	static Vector3 octahedron_decode_with_sign(const Vector2 &p_oct, real_t &r_sign);

	// Defined beside Basis, which they build or use.
	Vector3 rotated(const Vector3 &p_axis, real_t p_angle) const;
	Basis outer(const Vector3 &p_with) const;

	bool is_equal_approx(const Vector3 &p_other) const {
		return Math::is_equal_approx(x, p_other.x) && Math::is_equal_approx(y, p_other.y) &&
				Math::is_equal_approx(z, p_other.z);
	}
	bool is_zero_approx() const { return Math::is_zero_approx(x) && Math::is_zero_approx(y) && Math::is_zero_approx(z); }
	bool is_finite() const { return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z); }
	bool is_same(const Vector3 &p_other) const {
		return Math::is_same(x, p_other.x) && Math::is_same(y, p_other.y) && Math::is_same(z, p_other.z);
	}

	constexpr Vector3 operator+(const Vector3 &p_other) const {
		return Vector3(x + p_other.x, y + p_other.y, z + p_other.z);
	}
	constexpr Vector3 operator-(const Vector3 &p_other) const {
		return Vector3(x - p_other.x, y - p_other.y, z - p_other.z);
	}
	constexpr Vector3 operator*(const Vector3 &p_other) const {
		return Vector3(x * p_other.x, y * p_other.y, z * p_other.z);
	}
	constexpr Vector3 operator/(const Vector3 &p_other) const {
		return Vector3(x / p_other.x, y / p_other.y, z / p_other.z);
	}
	constexpr Vector3 operator*(real_t p_scalar) const { return Vector3(x * p_scalar, y * p_scalar, z * p_scalar); }
	constexpr Vector3 operator/(real_t p_scalar) const { return Vector3(x / p_scalar, y / p_scalar, z / p_scalar); }
	constexpr Vector3 operator-() const { return Vector3(-x, -y, -z); }
	constexpr Vector3 &operator+=(const Vector3 &p_other) { return *this = *this + p_other; }
	constexpr Vector3 &operator-=(const Vector3 &p_other) { return *this = *this - p_other; }
	constexpr Vector3 &operator*=(const Vector3 &p_other) { return *this = *this * p_other; }
	constexpr Vector3 &operator/=(const Vector3 &p_other) { return *this = *this / p_other; }
	constexpr Vector3 &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }
	constexpr Vector3 &operator/=(real_t p_scalar) { return *this = *this / p_scalar; }

	// Exact IEEE comparison: NaN is unequal to itself, -0 equals +0.
	constexpr bool operator==(const Vector3 &p_other) const { return x == p_other.x && y == p_other.y && z == p_other.z; }
	constexpr bool operator!=(const Vector3 &p_other) const { return !(*this == p_other); }
	// Lexicographic: the first unequal component decides by the strict comparison, the last by the operator.
	constexpr bool operator<(const Vector3 &p_other) const {
		if (x != p_other.x) {
			return x < p_other.x;
		}
		return y == p_other.y ? z < p_other.z : y < p_other.y;
	}
	constexpr bool operator<=(const Vector3 &p_other) const {
		if (x != p_other.x) {
			return x < p_other.x;
		}
		return y == p_other.y ? z <= p_other.z : y < p_other.y;
	}
	constexpr bool operator>(const Vector3 &p_other) const {
		if (x != p_other.x) {
			return x > p_other.x;
		}
		return y == p_other.y ? z > p_other.z : y > p_other.y;
	}
	constexpr bool operator>=(const Vector3 &p_other) const {
		if (x != p_other.x) {
			return x > p_other.x;
		}
		return y == p_other.y ? z >= p_other.z : y > p_other.y;
	}

	// Each component truncated toward zero.
	explicit operator Vector3i() const;
	operator String() const;

private:
	// The lower bound is tested first, so crossed bounds give the lower one.
	static constexpr real_t clamp_component(real_t p_value, real_t p_min, real_t p_max) {
		return p_value < p_min ? p_min : (p_value > p_max ? p_max : p_value);
	}
};

constexpr Vector3 operator*(real_t p_scalar, const Vector3 &p_vector) {
	return p_vector * p_scalar;
}
