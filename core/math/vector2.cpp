// Vector2 operations computed out of line, its integer conversion and its text form.
#include "core/math/vector2.h"

#include "core/math/vector2i.h"
#include "core/string/string.h"

void Vector2::normalize() {
	*this = normalized();
}

Vector2 Vector2::normalized() const {
	// Non-finite and zero vectors have no direction; both give the zero vector.
	if (!is_finite()) {
		return Vector2();
	}
	const real_t length_sq = x * x + y * y;
	if (length_sq == 0) {
		return Vector2();
	}
	const real_t l = std::sqrt(length_sq);
	return Vector2(x / l, y / l);
}

Vector2 Vector2::rotated(real_t p_angle) const {
	const real_t sine = std::sin(p_angle);
	const real_t cosine = std::cos(p_angle);
	return Vector2(x * cosine - y * sine, x * sine + y * cosine);
}

Vector2 Vector2::snapped(const Vector2 &p_step) const {
	return Vector2(real_t(Math::snapped(x, p_step.x)), real_t(Math::snapped(y, p_step.y)));
}

Vector2 Vector2::limit_length(real_t p_length) const {
	const real_t l = length();
	if (l > 0 && p_length < l) {
		return *this / l * p_length;
	}
	return *this;
}

Vector2 Vector2::move_toward(const Vector2 &p_to, real_t p_delta) const {
	const Vector2 difference = p_to - *this;
	const real_t l = difference.length();
	if (l <= p_delta || l < CMP_TOLERANCE) {
		return p_to;
	}
	return *this + difference / l * p_delta;
}

Vector2::operator Vector2i() const {
	return Vector2i(Math::truncate_to_int32(x), Math::truncate_to_int32(y));
}

Vector2::operator String() const {
	return "(" + String::num_decimal(x, true) + ", " + String::num_decimal(y, true) + ")";
}
