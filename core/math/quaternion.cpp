// Quaternion: normalization, axis and angle, logarithm and exponential, Euler angles, the spherical
// interpolations and the text form.
#include "core/math/quaternion.h"

#include "core/math/basis.h"
#include "core/string/string.h"

#include <cmath>

Quaternion::Quaternion(const Vector3 &p_axis, real_t p_angle) {
	const real_t d = p_axis.length();
	if (d == 0) {
		x = 0;
		y = 0;
		z = 0;
		w = 0;
		return;
	}
	const real_t sin_angle = std::sin(p_angle * 0.5f);
	const real_t cos_angle = std::cos(p_angle * 0.5f);
	const real_t s = sin_angle / d;
	x = p_axis.x * s;
	y = p_axis.y * s;
	z = p_axis.z * s;
	w = cos_angle;
}

Quaternion::Quaternion(const Basis &p_basis) {
	*this = p_basis.get_quaternion();
}

real_t Quaternion::length() const {
	return std::sqrt(length_squared());
}

void Quaternion::normalize() {
	*this *= 1.0f / length();
}

Quaternion Quaternion::normalized() const {
	return *this * (1.0f / length());
}

Vector3 Quaternion::get_axis() const {
	// Near the identity the axis is numerically meaningless; the vector part is returned as is.
	if (std::fabs(double(w)) > 1.0 - Math::CMP_TOLERANCE_64) {
		return Vector3(x, y, z);
	}
	const real_t r = 1.0f / std::sqrt(1.0f - w * w);
	return Vector3(x * r, y * r, z * r);
}

real_t Quaternion::get_angle() const {
	return 2.0f * Math::safe_acos(w);
}

Quaternion Quaternion::log() const {
	const Vector3 v = get_axis() * get_angle();
	return Quaternion(v.x, v.y, v.z, 0);
}

Quaternion Quaternion::exp() const {
	const Vector3 v(x, y, z);
	const real_t theta = v.length();
	const Vector3 axis = v.normalized();
	if (double(theta) < Math::CMP_TOLERANCE_64 || !axis.is_normalized()) {
		return Quaternion();
	}
	return Quaternion(axis, theta);
}

real_t Quaternion::angle_to(const Quaternion &p_to) const {
	const real_t d = dot(p_to);
	return Math::safe_acos(d * d * 2.0f - 1.0f);
}

Quaternion Quaternion::from_euler(const Vector3 &p_euler) {
	const real_t half_x = p_euler.x * 0.5f;
	const real_t half_y = p_euler.y * 0.5f;
	const real_t half_z = p_euler.z * 0.5f;
	const real_t cos_x = std::cos(half_x), sin_x = std::sin(half_x);
	const real_t cos_y = std::cos(half_y), sin_y = std::sin(half_y);
	const real_t cos_z = std::cos(half_z), sin_z = std::sin(half_z);
	// The product Y · X · Z of the three half-angle rotations, expanded.
	return Quaternion(cos_y * sin_x * cos_z + sin_y * cos_x * sin_z, sin_y * cos_x * cos_z - cos_y * sin_x * sin_z,
			cos_y * cos_x * sin_z - sin_y * sin_x * cos_z, cos_y * cos_x * cos_z + sin_y * sin_x * sin_z);
}

Vector3 Quaternion::get_euler(EulerOrder p_order) const {
	return Basis(*this).get_euler(p_order);
}

Quaternion Quaternion::slerp(const Quaternion &p_to, real_t p_weight) const {
	Quaternion to = p_to;
	real_t cosom = dot(p_to);
	if (cosom < 0.0f) {
		// The shortest way round.
		cosom = -cosom;
		to = -to;
	}

	real_t scale0;
	real_t scale1;
	if (1.0f - cosom > CMP_TOLERANCE) {
		const real_t omega = Math::safe_acos(cosom);
		const real_t sinom = std::sin(omega);
		scale0 = real_t(std::sin((1.0 - double(p_weight)) * double(omega)) / double(sinom));
		scale1 = std::sin(p_weight * omega) / sinom;
	} else {
		// Nearly equal: a linear blend avoids dividing by a vanishing sine.
		scale0 = 1.0f - p_weight;
		scale1 = p_weight;
	}
	return Quaternion(scale0 * x + scale1 * to.x, scale0 * y + scale1 * to.y, scale0 * z + scale1 * to.z,
			scale0 * w + scale1 * to.w);
}

Quaternion Quaternion::slerpni(const Quaternion &p_to, real_t p_weight) const {
	const real_t d = dot(p_to);
	if (std::fabs(d) > 0.9999f) {
		return *this;
	}
	const real_t theta = Math::safe_acos(d);
	const real_t sin_theta = 1.0f / std::sin(theta);
	const real_t new_factor = std::sin(p_weight * theta) * sin_theta;
	const real_t inv_factor = std::sin((1.0f - p_weight) * theta) * sin_theta;
	return Quaternion(inv_factor * x + new_factor * p_to.x, inv_factor * y + new_factor * p_to.y,
			inv_factor * z + new_factor * p_to.z, inv_factor * w + new_factor * p_to.w);
}

namespace {

// The four keys of a cubic blend, brought to canonical rotations and to one hemisphere so that
// consecutive keys take the short way round.
struct CubicKeys {
	Quaternion from, to, pre, post;

	CubicKeys(const Quaternion &p_from, const Quaternion &p_to, const Quaternion &p_pre, const Quaternion &p_post) {
		from = Basis(p_from).get_rotation_quaternion();
		pre = Basis(p_pre).get_rotation_quaternion();
		to = Basis(p_to).get_rotation_quaternion();
		post = Basis(p_post).get_rotation_quaternion();

		if (std::signbit(from.dot(pre))) {
			pre = -pre;
		}
		const bool flip_to = std::signbit(from.dot(to));
		if (flip_to) {
			to = -to;
		}
		const bool flip_post = flip_to ? to.dot(post) <= 0 : std::signbit(to.dot(post));
		if (flip_post) {
			post = -post;
		}
	}
};

// Blends the logarithms of the keys, taken in the space of p_base, and maps the result back.
template <typename Interpolate>
Quaternion blend_in_space_of(const Quaternion &p_base, const Quaternion &p_from, const Quaternion &p_to,
		const Quaternion &p_pre, const Quaternion &p_post, bool p_base_is_from, Interpolate p_interpolate) {
	const Quaternion base_inverse = p_base.inverse();
	const Quaternion zero(0, 0, 0, 0);
	const Quaternion ln_from = p_base_is_from ? zero : (base_inverse * p_from).log();
	const Quaternion ln_to = p_base_is_from ? (base_inverse * p_to).log() : zero;
	const Quaternion ln_pre = (base_inverse * p_pre).log();
	const Quaternion ln_post = (base_inverse * p_post).log();
	Quaternion ln(0, 0, 0, 0);
	for (int i = 0; i < 3; i++) {
		ln[i] = p_interpolate(ln_from[i], ln_to[i], ln_pre[i], ln_post[i]);
	}
	return p_base * ln.exp();
}

} // namespace

Quaternion Quaternion::spherical_cubic_interpolate(const Quaternion &p_b, const Quaternion &p_pre_a,
		const Quaternion &p_post_b, real_t p_weight) const {
	const CubicKeys keys(*this, p_b, p_pre_a, p_post_b);
	const auto interpolate = [p_weight](real_t p_from, real_t p_to, real_t p_pre, real_t p_post) {
		return Math::cubic_interpolate(p_from, p_to, p_pre, p_post, p_weight);
	};
	// Each exponential map is exact at its own base; blending the two removes the bias of either.
	const Quaternion q1 = blend_in_space_of(keys.from, keys.from, keys.to, keys.pre, keys.post, true, interpolate);
	const Quaternion q2 = blend_in_space_of(keys.to, keys.from, keys.to, keys.pre, keys.post, false, interpolate);
	return q1.slerp(q2, p_weight);
}

Quaternion Quaternion::spherical_cubic_interpolate_in_time(const Quaternion &p_b, const Quaternion &p_pre_a,
		const Quaternion &p_post_b, real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const {
	const CubicKeys keys(*this, p_b, p_pre_a, p_post_b);
	const auto interpolate = [=](real_t p_from, real_t p_to, real_t p_pre, real_t p_post) {
		return Math::cubic_interpolate_in_time(p_from, p_to, p_pre, p_post, p_weight, p_b_t, p_pre_a_t, p_post_b_t);
	};
	const Quaternion q1 = blend_in_space_of(keys.from, keys.from, keys.to, keys.pre, keys.post, true, interpolate);
	const Quaternion q2 = blend_in_space_of(keys.to, keys.from, keys.to, keys.pre, keys.post, false, interpolate);
	return q1.slerp(q2, p_weight);
}

Quaternion::operator String() const {
	return "(" + String::num_decimal(x, false) + ", " + String::num_decimal(y, false) + ", " +
			String::num_decimal(z, false) + ", " + String::num_decimal(w, false) + ")";
}
