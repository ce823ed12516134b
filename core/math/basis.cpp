// Basis: inversion, orthonormalization, Euler angles, quaternion and axis-angle conversions,
// interpolation, look-at, spherical-harmonic rotation and the text form.
#include "core/math/basis.h"

#include "core/math/quaternion.h"
#include "core/os/error_macros.h"
#include "core/string/string.h"

namespace {

// Some vector perpendicular to p_vector, for a look-at whose up vector gives no direction.
Vector3 get_any_perpendicular(const Vector3 &p_vector) {
	// Named after the test it makes, so the report quotes it.
	const auto is_zero_approx = [&p_vector]() { return p_vector.is_zero_approx(); };
	ERR_FAIL_COND_V_MSG(is_zero_approx(), Vector3(0, 0, 0), "The Vector3 must not be zero.");
	// Cross with the axis least aligned with the vector.
	const Vector3 abs = p_vector.abs();
	const Vector3 other = (abs.x <= abs.y && abs.x <= abs.z) ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
	return p_vector.cross(other).normalized();
}

} // namespace

void Basis::invert() {
	const real_t co[3] = {
		rows[1][1] * rows[2][2] - rows[1][2] * rows[2][1],
		rows[1][2] * rows[2][0] - rows[1][0] * rows[2][2],
		rows[1][0] * rows[2][1] - rows[1][1] * rows[2][0],
	};
	const real_t det = rows[0][0] * co[0] + rows[0][1] * co[1] + rows[0][2] * co[2];
	const real_t s = 1.0f / det;
	*this = Basis(co[0] * s, (rows[0][2] * rows[2][1] - rows[0][1] * rows[2][2]) * s,
			(rows[0][1] * rows[1][2] - rows[0][2] * rows[1][1]) * s, co[1] * s,
			(rows[0][0] * rows[2][2] - rows[0][2] * rows[2][0]) * s,
			(rows[0][2] * rows[1][0] - rows[0][0] * rows[1][2]) * s, co[2] * s,
			(rows[0][1] * rows[2][0] - rows[0][0] * rows[2][1]) * s,
			(rows[0][0] * rows[1][1] - rows[0][1] * rows[1][0]) * s);
}

Basis Basis::inverse() const {
	Basis basis = *this;
	basis.invert();
	return basis;
}

void Basis::orthonormalize() {
	Vector3 x = get_column(0);
	Vector3 y = get_column(1);
	Vector3 z = get_column(2);
	x.normalize();
	y = y - x * x.dot(y);
	y.normalize();
	z = z - x * x.dot(z) - y * y.dot(z);
	z.normalize();
	set_columns(x, y, z);
}

Basis Basis::orthonormalized() const {
	Basis basis = *this;
	basis.orthonormalize();
	return basis;
}

void Basis::orthogonalize() {
	const Vector3 scale = get_scale();
	orthonormalize();
	scale_local(scale);
}

bool Basis::is_orthonormal() const {
	const Vector3 x = get_column(0);
	const Vector3 y = get_column(1);
	const Vector3 z = get_column(2);
	return Math::is_equal_approx(x.length_squared(), 1.0f) && Math::is_equal_approx(y.length_squared(), 1.0f) &&
			Math::is_equal_approx(z.length_squared(), 1.0f) && Math::is_zero_approx(x.dot(y)) &&
			Math::is_zero_approx(x.dot(z)) && Math::is_zero_approx(y.dot(z));
}

bool Basis::is_conformal() const {
	const Vector3 x = get_column(0);
	const Vector3 y = get_column(1);
	const Vector3 z = get_column(2);
	const real_t x_length_sq = x.length_squared();
	return Math::is_equal_approx(x_length_sq, y.length_squared()) &&
			Math::is_equal_approx(x_length_sq, z.length_squared()) && Math::is_zero_approx(x.dot(y)) &&
			Math::is_zero_approx(x.dot(z)) && Math::is_zero_approx(y.dot(z));
}

Vector3 Basis::get_scale() const {
	return get_scale_abs() * Math::sign(determinant());
}

real_t Basis::get_uniform_scale() const {
	return (rows[0].length() + rows[1].length() + rows[2].length()) / 3.0f;
}

Vector3 Basis::get_euler(EulerOrder p_order) const {
	const Basis &m = *this;
	// In each order one element is ± the sine of the middle angle; near ±1 the other two angles
	// are no longer separable (gimbal lock) and the third is set to 0. A NaN key counts as +1.
	switch (p_order) {
		case EULER_ORDER_XYZ: {
			const real_t key = m[0][2];
			if (!(key < EULER_THRESHOLD)) {
				return Vector3(std::atan2(m[2][1], m[1][1]), Math::HALF_PI, 0);
			}
			if (key <= -EULER_THRESHOLD) {
				return Vector3(std::atan2(m[2][1], m[1][1]), -Math::HALF_PI, 0);
			}
			if (m[1][0] == 0 && m[0][1] == 0 && m[1][2] == 0 && m[2][1] == 0 && m[1][1] == 1) {
				// A pure Y rotation: the simplest form.
				return Vector3(0, std::atan2(m[0][2], m[0][0]), 0);
			}
			return Vector3(std::atan2(-m[1][2], m[2][2]), Math::safe_asin(key), std::atan2(-m[0][1], m[0][0]));
		}
		case EULER_ORDER_XZY: {
			const real_t key = m[0][1];
			if (!(key < EULER_THRESHOLD)) {
				return Vector3(-std::atan2(m[1][2], m[2][2]), 0, -Math::HALF_PI);
			}
			if (key <= -EULER_THRESHOLD) {
				return Vector3(-std::atan2(m[1][2], m[2][2]), 0, Math::HALF_PI);
			}
			return Vector3(std::atan2(m[2][1], m[1][1]), std::atan2(m[0][2], m[0][0]), Math::safe_asin(-key));
		}
		case EULER_ORDER_YXZ: {
			const real_t key = m[1][2];
			if (!(key < EULER_THRESHOLD)) {
				return Vector3(-Math::HALF_PI, -std::atan2(m[0][1], m[0][0]), 0);
			}
			if (key <= -EULER_THRESHOLD) {
				return Vector3(Math::HALF_PI, std::atan2(m[0][1], m[0][0]), 0);
			}
			if (m[1][0] == 0 && m[0][1] == 0 && m[0][2] == 0 && m[2][0] == 0 && m[0][0] == 1) {
				// A pure X rotation: the simplest form.
				return Vector3(std::atan2(-m[1][2], m[1][1]), 0, 0);
			}
			return Vector3(Math::safe_asin(-key), std::atan2(m[0][2], m[2][2]), std::atan2(m[1][0], m[1][1]));
		}
		case EULER_ORDER_YZX: {
			const real_t key = m[1][0];
			if (!(key < EULER_THRESHOLD)) {
				return Vector3(std::atan2(m[2][1], m[2][2]), 0, Math::HALF_PI);
			}
			if (key <= -EULER_THRESHOLD) {
				return Vector3(std::atan2(m[2][1], m[2][2]), 0, -Math::HALF_PI);
			}
			return Vector3(std::atan2(-m[1][2], m[1][1]), std::atan2(-m[2][0], m[0][0]), Math::safe_asin(key));
		}
		case EULER_ORDER_ZXY: {
			const real_t key = m[2][1];
			if (!(key < EULER_THRESHOLD)) {
				return Vector3(Math::HALF_PI, std::atan2(m[0][2], m[0][0]), 0);
			}
			if (key <= -EULER_THRESHOLD) {
				return Vector3(-Math::HALF_PI, std::atan2(m[0][2], m[0][0]), 0);
			}
			return Vector3(Math::safe_asin(key), std::atan2(-m[2][0], m[2][2]), std::atan2(-m[0][1], m[1][1]));
		}
		case EULER_ORDER_ZYX: {
			const real_t key = m[2][0];
			if (!(key < EULER_THRESHOLD)) {
				return Vector3(0, -Math::HALF_PI, -std::atan2(m[0][1], m[1][1]));
			}
			if (key <= -EULER_THRESHOLD) {
				return Vector3(0, Math::HALF_PI, -std::atan2(m[0][1], m[1][1]));
			}
			return Vector3(std::atan2(m[2][1], m[2][2]), Math::safe_asin(-key), std::atan2(m[1][0], m[0][0]));
		}
	}
	ERR_FAIL_V_MSG(Vector3(), "Invalid parameter for get_euler(order)");
}

void Basis::set_euler(const Vector3 &p_euler, EulerOrder p_order) {
	real_t c = std::cos(p_euler.x);
	real_t s = std::sin(p_euler.x);
	const Basis x_rotation(1, 0, 0, 0, c, -s, 0, s, c);
	c = std::cos(p_euler.y);
	s = std::sin(p_euler.y);
	const Basis y_rotation(c, 0, s, 0, 1, 0, -s, 0, c);
	c = std::cos(p_euler.z);
	s = std::sin(p_euler.z);
	const Basis z_rotation(c, -s, 0, s, c, 0, 0, 0, 1);

	switch (p_order) {
		case EULER_ORDER_XYZ:
			*this = x_rotation * (y_rotation * z_rotation);
			return;
		case EULER_ORDER_XZY:
			*this = x_rotation * (z_rotation * y_rotation);
			return;
		case EULER_ORDER_YXZ:
			*this = y_rotation * (x_rotation * z_rotation);
			return;
		case EULER_ORDER_YZX:
			*this = y_rotation * (z_rotation * x_rotation);
			return;
		case EULER_ORDER_ZXY:
			*this = z_rotation * (x_rotation * y_rotation);
			return;
		case EULER_ORDER_ZYX:
			*this = z_rotation * (y_rotation * x_rotation);
			return;
	}
	ERR_FAIL_MSG("Invalid Euler order parameter.");
}

Quaternion Basis::get_rotation_quaternion() const {
	Basis rotation = orthonormalized();
	if (rotation.determinant() < 0) {
		// A mirroring basis: flip it into a proper rotation.
		rotation = rotation * -1.0f;
	}
	return rotation.get_quaternion();
}

Quaternion Basis::get_quaternion() const {
	const real_t trace = rows[0][0] + rows[1][1] + rows[2][2];
	if (trace > 0.0f) {
		real_t s = std::sqrt(trace + 1.0f);
		const real_t w = s * 0.5f;
		s = 0.5f / s;
		return Quaternion((rows[2][1] - rows[1][2]) * s, (rows[0][2] - rows[2][0]) * s, (rows[1][0] - rows[0][1]) * s, w);
	}

	// Build from the largest diagonal element for accuracy.
	int i;
	if (rows[0][0] < rows[1][1]) {
		i = rows[2][2] > rows[1][1] ? 2 : 1;
	} else {
		i = rows[2][2] > rows[0][0] ? 2 : 0;
	}
	const int j = (i + 1) % 3;
	const int k = (i + 2) % 3;
	real_t s = std::sqrt(rows[i][i] - rows[j][j] - rows[k][k] + 1.0f);
	Quaternion q;
	q[i] = s * 0.5f;
	s = 0.5f / s;
	q.w = (rows[k][j] - rows[j][k]) * s;
	q[j] = (rows[j][i] + rows[i][j]) * s;
	q[k] = (rows[k][i] + rows[i][k]) * s;
	return q;
}

void Basis::set_quaternion(const Quaternion &p_quaternion) {
	// No check for a zero quaternion: it gives non-finite elements.
	const real_t d = p_quaternion.length_squared();
	const real_t s = 2.0f / d;
	const real_t xs = p_quaternion.x * s, ys = p_quaternion.y * s, zs = p_quaternion.z * s;
	const real_t wx = p_quaternion.w * xs, wy = p_quaternion.w * ys, wz = p_quaternion.w * zs;
	const real_t xx = p_quaternion.x * xs, xy = p_quaternion.x * ys, xz = p_quaternion.x * zs;
	const real_t yy = p_quaternion.y * ys, yz = p_quaternion.y * zs, zz = p_quaternion.z * zs;
	*this = Basis(1.0f - (yy + zz), xy - wz, xz + wy, xy + wz, 1.0f - (xx + zz), yz - wx, xz - wy, yz + wx,
			1.0f - (xx + yy));
}

void Basis::set_quaternion_scale(const Quaternion &p_quaternion, const Vector3 &p_scale) {
	set_quaternion(p_quaternion);
	scale_local(p_scale);
}

void Basis::set_axis_angle(const Vector3 &p_axis, real_t p_angle) {
	const Vector3 axis_sq(p_axis.x * p_axis.x, p_axis.y * p_axis.y, p_axis.z * p_axis.z);
	const real_t cosine = std::cos(p_angle);
	rows[0][0] = axis_sq.x + cosine * (1.0f - axis_sq.x);
	rows[1][1] = axis_sq.y + cosine * (1.0f - axis_sq.y);
	rows[2][2] = axis_sq.z + cosine * (1.0f - axis_sq.z);

	const real_t sine = std::sin(p_angle);
	const real_t t = 1.0f - cosine;

	real_t xyzt = p_axis.x * p_axis.y * t;
	real_t zyxs = p_axis.z * sine;
	rows[0][1] = xyzt - zyxs;
	rows[1][0] = xyzt + zyxs;

	xyzt = p_axis.x * p_axis.z * t;
	zyxs = p_axis.y * sine;
	rows[0][2] = xyzt + zyxs;
	rows[2][0] = xyzt - zyxs;

	xyzt = p_axis.y * p_axis.z * t;
	zyxs = p_axis.x * sine;
	rows[1][2] = xyzt - zyxs;
	rows[2][1] = xyzt + zyxs;
}

void Basis::get_axis_angle(Vector3 &r_axis, real_t &r_angle) const {
	const Basis &m = *this;
	if (Math::is_zero_approx(m[0][1] - m[1][0]) && Math::is_zero_approx(m[0][2] - m[2][0]) &&
			Math::is_zero_approx(m[1][2] - m[2][1])) {
		// A symmetric basis: either no rotation or a half turn.
		const bool diagonal = Math::is_zero_approx(m[0][1]) && Math::is_zero_approx(m[0][2]) &&
				Math::is_zero_approx(m[1][0]) && Math::is_zero_approx(m[1][2]) && Math::is_zero_approx(m[2][0]) &&
				Math::is_zero_approx(m[2][1]);
		if (diagonal && std::fabs(m[0][0] + m[1][1] + m[2][2] - 3.0f) < 3.0 * Math::CMP_TOLERANCE_64) {
			r_axis = Vector3(0, 1, 0);
			r_angle = 0;
			return;
		}

		const real_t xx = (m[0][0] + 1.0f) / 2.0f;
		const real_t yy = (m[1][1] + 1.0f) / 2.0f;
		const real_t zz = (m[2][2] + 1.0f) / 2.0f;
		const real_t xy = (m[0][1] + m[1][0]) / 4.0f;
		const real_t xz = (m[0][2] + m[2][0]) / 4.0f;
		const real_t yz = (m[1][2] + m[2][1]) / 4.0f;
		constexpr real_t half_sqrt2 = 0.70710677f;
		// Recover the axis from the largest diagonal term.
		if (xx > yy && xx > zz) {
			if (xx < CMP_TOLERANCE) {
				r_axis = Vector3(0, half_sqrt2, half_sqrt2);
			} else {
				const real_t x = std::sqrt(xx);
				r_axis = Vector3(x, xy / x, xz / x);
			}
		} else if (yy > zz) {
			if (yy < CMP_TOLERANCE) {
				r_axis = Vector3(half_sqrt2, 0, half_sqrt2);
			} else {
				const real_t y = std::sqrt(yy);
				r_axis = Vector3(xy / y, y, yz / y);
			}
		} else {
			if (zz < CMP_TOLERANCE) {
				r_axis = Vector3(half_sqrt2, half_sqrt2, 0);
			} else {
				const real_t z = std::sqrt(zz);
				r_axis = Vector3(xz / z, yz / z, z);
			}
		}
		r_angle = Math::PI;
		return;
	}

	const Vector3 twice_sine_axis(m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1]);
	real_t s = twice_sine_axis.length();
	if (std::fabs(s) < CMP_TOLERANCE) {
		s = 1;
	}
	r_axis = twice_sine_axis / s;
	r_angle = Math::safe_acos((m[0][0] + m[1][1] + m[2][2] - 1.0f) / 2.0f);
}

void Basis::rotate(const Quaternion &p_quaternion) {
	*this = Basis(p_quaternion) * *this;
}

Basis Basis::rotated(const Vector3 &p_axis, real_t p_angle) const {
	return Basis(p_axis, p_angle) * *this;
}

Basis Basis::lerp(const Basis &p_to, real_t p_weight) const {
	return from_rows(rows[0].lerp(p_to.rows[0], p_weight), rows[1].lerp(p_to.rows[1], p_weight),
			rows[2].lerp(p_to.rows[2], p_weight));
}

Basis Basis::slerp(const Basis &p_to, real_t p_weight) const {
	const Quaternion from = get_quaternion();
	const Quaternion to = p_to.get_quaternion();
	Basis basis(from.slerp(to, p_weight));
	for (int i = 0; i < 3; i++) {
		basis.rows[i] *= Math::lerp(rows[i].length(), p_to.rows[i].length(), p_weight);
	}
	return basis;
}

Basis Basis::looking_at(const Vector3 &p_target, const Vector3 &p_up, bool p_use_model_front) {
	Vector3 v_z = p_target.normalized();
	if (!p_use_model_front) {
		v_z = -v_z;
	}
	Vector3 v_x = p_up.cross(v_z);
	if (v_x.is_zero_approx()) {
		WARN_PRINT("Target and up vectors are colinear. This is not advised as it may cause unwanted rotation around local Z axis.");
		v_x = get_any_perpendicular(p_up);
	}
	v_x.normalize();
	const Vector3 v_y = v_z.cross(v_x);
	return from_columns(v_x, v_y, v_z);
}

void Basis::rotate_spherical_harmonics(float *r_coefficients) const {
	const Basis &m = *this;
	const float *src = r_coefficients;
	float out[9];
	out[0] = src[0];

	// Band 1 transforms like a vector in (y, z, x) order with alternating signs.
	out[1] = m[1][1] * src[1] - m[1][2] * src[2] + m[1][0] * src[3];
	out[2] = -m[2][1] * src[1] + m[2][2] * src[2] - m[2][0] * src[3];
	out[3] = m[0][1] * src[1] - m[0][2] * src[2] + m[0][0] * src[3];

	// Band 2 by projection onto five rotated sample directions.
	constexpr float k = -0.33333334f;
	constexpr float k2 = -0.6666667f;
	const float sh[5] = {
		src[7] + 2.0f * src[8] - src[5],
		src[4] + 1.7320509f * src[6] + src[7] + src[8],
		src[4],
		-src[7],
		-src[5],
	};
	const Vector3 directions[5] = {
		Vector3(m[0][0], m[1][0], m[2][0]),
		Vector3(m[0][2], m[1][2], m[2][2]),
		Vector3(m[0][0] + m[0][1], m[1][0] + m[1][1], m[2][0] + m[2][1]),
		Vector3(m[0][0] + m[0][2], m[1][0] + m[1][2], m[2][0] + m[2][2]),
		Vector3(m[0][1] + m[0][2], m[1][1] + m[1][2], m[2][1] + m[2][2]),
	};
	const float constants[5] = { k, k, k2, k2, k2 };
	float d[5] = { 0, 0, 0, 0, 0 };
	for (int n = 0; n < 5; n++) {
		const Vector3 &c = directions[n];
		d[0] += sh[n] * c.x * c.y;
		d[1] += sh[n] * c.y * c.z;
		d[2] += sh[n] * (c.z * c.z + constants[n]);
		d[3] += sh[n] * c.x * c.z;
		d[4] += sh[n] * (c.x * c.x - c.y * c.y);
	}
	out[4] = d[0];
	out[5] = -d[1];
	out[6] = d[2] * 0.8660254f;
	out[7] = -d[3];
	// The next float above 0.5, as the coefficients were fitted.
	out[8] = d[4] * 0.50000006f;

	for (int i = 0; i < 9; i++) {
		r_coefficients[i] = out[i];
	}
}

Basis::operator String() const {
	return "[X: " + String(get_column(0)) + ", Y: " + String(get_column(1)) + ", Z: " + String(get_column(2)) + "]";
}

Vector3 Vector3::rotated(const Vector3 &p_axis, real_t p_angle) const {
	return Basis(p_axis, p_angle).xform(*this);
}

Basis Vector3::outer(const Vector3 &p_with) const {
	return Basis::from_rows(p_with * x, p_with * y, p_with * z);
}
