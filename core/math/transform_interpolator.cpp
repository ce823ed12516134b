// Physics-interpolation blends of 3D transforms: classification of the two bases and the blends.
#include "core/math/transform_interpolator.h"

#include "core/math/quaternion.h"
#include "core/math/transform_3d.h"

namespace {

// Tolerances of the classification, looser than the library's: physics states drift.
constexpr real_t UNIT_LENGTH_SQUARED_TOLERANCE = 0.001f;
constexpr real_t SMALLEST_LENGTH_SQUARED = 0.00001f;
constexpr real_t DETERMINANT_TOLERANCE = 0.01f;
constexpr real_t ORTHOGONALITY_TOLERANCE = 0.01f;
// A blended row shorter than this has collapsed; its diagonal entry gets a small value instead.
constexpr real_t COLLAPSED_ROW_LENGTH_SQUARED = 1e-8f;
constexpr real_t COLLAPSED_ROW_REPLACEMENT = 0.0001f;

// Normalizes in place and returns the length before; a zero vector stays zero with length 0.
real_t normalize_returning_length(Vector3 &r_vector) {
	const real_t length_squared = r_vector.length_squared();
	if (length_squared == 0) {
		return 0;
	}
	const real_t length = std::sqrt(length_squared);
	r_vector /= length;
	return length;
}

} // namespace

void TransformInterpolator::blend_transform_3d(const Transform3D &p_prev, const Transform3D &p_curr,
		Transform3D &r_result, real_t p_fraction) {
	r_result.origin = p_prev.origin + (p_curr.origin - p_prev.origin) * p_fraction;
	blend_basis(p_prev.basis, p_curr.basis, r_result.basis, p_fraction);
}

void TransformInterpolator::blend_basis(const Basis &p_prev, const Basis &p_curr, Basis &r_result,
		real_t p_fraction) {
	blend_basis_by_kind(p_prev, p_curr, r_result, p_fraction, choose_basis_blend(p_prev, p_curr));
}

void TransformInterpolator::blend_basis_by_kind(const Basis &p_prev, const Basis &p_curr, Basis &r_result,
		real_t p_fraction, BlendKind p_kind) {
	switch (p_kind) {
		case BLEND_SLERP:
			r_result = slerp_basis_raw(p_prev, p_curr, p_fraction);
			return;
		case BLEND_SCALED_SLERP: {
			Basis prev = p_prev;
			Basis curr = p_curr;
			const Vector3 prev_lengths = orthonormalize_with_lengths(prev);
			const Vector3 curr_lengths = orthonormalize_with_lengths(curr);
			r_result = slerp_basis_raw(prev, curr, p_fraction);
			// Scale column j by the blended length j.
			const Vector3 lengths = prev_lengths + (curr_lengths - prev_lengths) * p_fraction;
			for (int row = 0; row < 3; row++) {
				r_result.rows[row] *= lengths;
			}
			return;
		}
		case BLEND_LINEAR:
			break;
	}

	r_result = p_prev.lerp(p_curr, p_fraction);
	// Halfway between a basis and its negation the rows vanish; keep each row alive on its own axis
	// so that no two rows collapse onto one direction.
	for (int n = 0; n < 3; n++) {
		if (r_result.rows[n].length_squared() < COLLAPSED_ROW_LENGTH_SQUARED) {
			r_result.rows[n][n] = COLLAPSED_ROW_REPLACEMENT;
		}
	}
}

TransformInterpolator::BlendKind TransformInterpolator::choose_basis_blend(const Basis &p_a, const Basis &p_b) {
	Quaternion q0;
	const BlendKind kind_a = classify_basis(p_a, false, q0);
	if (kind_a == BLEND_LINEAR) {
		return kind_a;
	}
	// When the first basis needed normalizing, the second is normalized too, so that both go
	// into the spherical blend as rotations.
	Quaternion q1;
	const BlendKind kind_b = classify_basis(p_b, kind_a == BLEND_SCALED_SLERP, q1);
	if (kind_b == BLEND_LINEAR) {
		return kind_b;
	}
	// Practically equal rotations gain nothing from the spherical blend.
	if (1.0f - std::fabs(q0.dot(q1)) <= CMP_TOLERANCE) {
		return BLEND_LINEAR;
	}
	return kind_b;
}

TransformInterpolator::BlendKind TransformInterpolator::classify_basis(const Basis &p_basis,
		bool p_force_normalization, Quaternion &r_quaternion) {
	r_quaternion = Quaternion();
	Basis basis = p_basis;
	const Vector3 lengths_squared(basis.get_column(0).length_squared(), basis.get_column(1).length_squared(),
			basis.get_column(2).length_squared());

	BlendKind kind = BLEND_SLERP;
	const bool unit_columns = Math::is_equal_approx(lengths_squared.x, 1.0f, UNIT_LENGTH_SQUARED_TOLERANCE) &&
			Math::is_equal_approx(lengths_squared.y, 1.0f, UNIT_LENGTH_SQUARED_TOLERANCE) &&
			Math::is_equal_approx(lengths_squared.z, 1.0f, UNIT_LENGTH_SQUARED_TOLERANCE);
	if (p_force_normalization || !unit_columns) {
		if (lengths_squared.x < SMALLEST_LENGTH_SQUARED || lengths_squared.y < SMALLEST_LENGTH_SQUARED ||
				lengths_squared.z < SMALLEST_LENGTH_SQUARED) {
			return BLEND_LINEAR;
		}
		for (int c = 0; c < 3; c++) {
			basis.set_column(c, basis.get_column(c) / std::sqrt(lengths_squared[c]));
		}
		kind = BLEND_SCALED_SLERP;
	}

	// Mirrors and shears cannot be blended as rotations.
	if (!Math::is_equal_approx(basis.determinant(), 1.0f, DETERMINANT_TOLERANCE)) {
		return BLEND_LINEAR;
	}
	if (!is_near_orthogonal(basis, ORTHOGONALITY_TOLERANCE)) {
		return BLEND_LINEAR;
	}

	r_quaternion = quaternion_of_basis_raw(basis);
	if (!r_quaternion.is_normalized()) {
		return BLEND_LINEAR;
	}
	return kind;
}

bool TransformInterpolator::is_near_orthogonal(const Basis &p_basis, real_t p_tolerance) {
	const Basis product = p_basis * p_basis.transposed();
	const Basis identity;
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			if (!Math::is_equal_approx(product[r][c], identity[r][c], p_tolerance)) {
				return false;
			}
		}
	}
	return true;
}

Quaternion TransformInterpolator::quaternion_of_basis_raw(const Basis &p_basis) {
	// The basis's own conversion is the trace method and checks nothing.
	return p_basis.get_quaternion();
}

Basis TransformInterpolator::slerp_basis_raw(const Basis &p_from, const Basis &p_to, real_t p_fraction) {
	const Quaternion from = quaternion_of_basis_raw(p_from);
	Quaternion to = quaternion_of_basis_raw(p_to);
	real_t cosine = from.dot(to);
	if (cosine < 0) {
		to = -to;
		cosine = -cosine;
	}

	real_t scale_from;
	real_t scale_to;
	if (1.0f - cosine > CMP_TOLERANCE) {
		const real_t omega = Math::safe_acos(cosine);
		const real_t sine = std::sin(omega);
		scale_from = std::sin((1.0f - p_fraction) * omega) / sine;
		scale_to = std::sin(p_fraction * omega) / sine;
	} else {
		scale_from = 1.0f - p_fraction;
		scale_to = p_fraction;
	}
	return Basis(from * scale_from + to * scale_to);
}

Vector3 TransformInterpolator::orthonormalize_with_lengths(Basis &r_basis) {
	Vector3 x = r_basis.get_column(0);
	Vector3 y = r_basis.get_column(1);
	Vector3 z = r_basis.get_column(2);
	Vector3 lengths;
	lengths.x = normalize_returning_length(x);
	y = y - x * x.dot(y);
	lengths.y = normalize_returning_length(y);
	z = z - x * x.dot(z) - y * y.dot(z);
	lengths.z = normalize_returning_length(z);
	r_basis.set_columns(x, y, z);
	return lengths;
}
