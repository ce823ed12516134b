// Vector3 snapping, length limits, octahedral coding, integer conversion and text form.
#include "core/math/vector3.h"

#include "core/math/vector2.h"
#include "core/math/vector3i.h"
#include "core/string/string.h"

Vector3 Vector3::snapped(const Vector3 &p_step) const {
	return Vector3(real_t(Math::snapped(x, p_step.x)), real_t(Math::snapped(y, p_step.y)),
			real_t(Math::snapped(z, p_step.z)));
}

Vector3 Vector3::limit_length(real_t p_length) const {
	const real_t l = length();
	if (l > 0 && p_length < l) {
		return *this / l * p_length;
	}
	return *this;
}

Vector3 Vector3::move_toward(const Vector3 &p_to, real_t p_delta) const {
	const Vector3 difference = p_to - *this;
	const real_t l = difference.length();
	if (l <= p_delta || l < CMP_TOLERANCE) {
		return p_to;
	}
	return *this + difference / l * p_delta;
}

namespace {

// +1 for zero as well, so the fold of the lower hemisphere never collapses an axis.
real_t non_zero_sign(real_t p_value) {
	return p_value >= 0 ? 1.0f : -1.0f;
}

} // namespace

Vector2 Vector3::octahedron_encode() const {
	const Vector3 n = *this / (std::fabs(x) + std::fabs(y) + std::fabs(z));
	Vector2 code;
	if (n.z >= 0) {
		code = Vector2(n.x, n.y);
	} else {
		// The lower hemisphere is folded over the diagonals onto the square's corners.
		code = Vector2((1.0f - std::fabs(n.y)) * non_zero_sign(n.x), (1.0f - std::fabs(n.x)) * non_zero_sign(n.y));
	}
	return Vector2(code.x * 0.5f + 0.5f, code.y * 0.5f + 0.5f);
}

Vector3 Vector3::octahedron_decode(const Vector2 &p_oct) {
	const Vector2 f(p_oct.x * 2.0f - 1.0f, p_oct.y * 2.0f - 1.0f);
	Vector3 n(f.x, f.y, 1.0f - std::fabs(f.x) - std::fabs(f.y));
	const real_t t = -n.z < 0 ? 0.0f : (-n.z > 1.0f ? 1.0f : -n.z);
	n.x += n.x >= 0 ? -t : t;
	n.y += n.y >= 0 ? -t : t;
	return n.normalized();
}

Vector2 Vector3::octahedron_encode_with_sign(real_t p_sign) const {
	const Vector2 code = octahedron_encode();
	// Keeps y off zero so that the folded sign survives: y and 1 - y must stay distinguishable.
	const real_t bias = 1.0f / 32767.0f;
	real_t y_code = code.y < bias ? bias : code.y;
	y_code = y_code * 0.5f + 0.5f;
	if (p_sign < 0) {
		y_code = 1.0f - y_code;
	}
	return Vector2(code.x, y_code);
}

Vector3 Vector3::octahedron_decode_with_sign(const Vector2 &p_oct, real_t &r_sign) {
	real_t y_code = p_oct.y * 2.0f - 1.0f;
	r_sign = y_code >= 0 ? 1.0f : -1.0f;
	y_code = std::fabs(y_code);
	return octahedron_decode(Vector2(p_oct.x, y_code));
}

Vector3::operator Vector3i() const {
	return Vector3i(Math::truncate_to_int32(x), Math::truncate_to_int32(y), Math::truncate_to_int32(z));
}

Vector3::operator String() const {
	return "(" + String::num_decimal(x, true) + ", " + String::num_decimal(y, true) + ", " +
			String::num_decimal(z, true) + ")";
}
