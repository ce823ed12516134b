// Vector4 normalization, interpolation, modulo, snapping and text form.
#include "core/math/vector4.h"

#include "core/string/string.h"

Vector4 Vector4::normalized() const {
	// Non-finite and zero vectors have no direction; both give the zero vector.
	if (!is_finite()) {
		return Vector4();
	}
	const real_t length_sq = length_squared();
	if (length_sq == 0) {
		return Vector4();
	}
	const real_t l = std::sqrt(length_sq);
	return Vector4(x / l, y / l, z / l, w / l);
}

Vector4 Vector4::cubic_interpolate(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b,
		real_t p_weight) const {
	Vector4 result;
	for (int i = 0; i < 4; i++) {
		result[i] = Math::cubic_interpolate((*this)[i], p_b[i], p_pre_a[i], p_post_b[i], p_weight);
	}
	return result;
}

Vector4 Vector4::cubic_interpolate_in_time(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b,
		real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const {
	Vector4 result;
	for (int i = 0; i < 4; i++) {
		result[i] = Math::cubic_interpolate_in_time((*this)[i], p_b[i], p_pre_a[i], p_post_b[i], p_weight, p_b_t,
				p_pre_a_t, p_post_b_t);
	}
	return result;
}

Vector4 Vector4::posmod(real_t p_mod) const {
	return Vector4(Math::fposmod(x, p_mod), Math::fposmod(y, p_mod), Math::fposmod(z, p_mod), Math::fposmod(w, p_mod));
}

Vector4 Vector4::posmodv(const Vector4 &p_modv) const {
	return Vector4(Math::fposmod(x, p_modv.x), Math::fposmod(y, p_modv.y), Math::fposmod(z, p_modv.z),
			Math::fposmod(w, p_modv.w));
}

Vector4 Vector4::snapped(const Vector4 &p_step) const {
	return Vector4(real_t(Math::snapped(x, p_step.x)), real_t(Math::snapped(y, p_step.y)),
			real_t(Math::snapped(z, p_step.z)), real_t(Math::snapped(w, p_step.w)));
}

Vector4::operator String() const {
	return "(" + String::num_decimal(x, true) + ", " + String::num_decimal(y, true) + ", " +
			String::num_decimal(z, true) + ", " + String::num_decimal(w, true) + ")";
}
