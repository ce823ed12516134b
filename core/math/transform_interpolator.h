// Physics-interpolation blends of 3D transforms: spherical for rotations, spherical with blended
// axis lengths for rotation plus scale, linear with a collapse guard for everything else.
#pragma once

#include "core/math/math_defs.h"

struct Basis;
struct Quaternion;
struct Transform3D;
struct Vector3;

class TransformInterpolator {
public:
	enum BlendKind {
		BLEND_LINEAR,
		BLEND_SLERP,
		BLEND_SCALED_SLERP,
	};

	// The origin is always blended linearly; the basis by the kind its two ends allow.
	static void blend_transform_3d(const Transform3D &p_prev, const Transform3D &p_curr, Transform3D &r_result,
			real_t p_fraction);
	static void blend_basis(const Basis &p_prev, const Basis &p_curr, Basis &r_result, real_t p_fraction);
	static void blend_basis_by_kind(const Basis &p_prev, const Basis &p_curr, Basis &r_result, real_t p_fraction,
			BlendKind p_kind);

	static BlendKind choose_basis_blend(const Basis &p_a, const Basis &p_b);
	// With p_force_normalization the columns are normalized even when already of unit length, and a
	// spherical answer is BLEND_SCALED_SLERP. r_quaternion receives the rotation when one is found.
	static BlendKind classify_basis(const Basis &p_basis, bool p_force_normalization, Quaternion &r_quaternion);
	// basis · transposed(basis) is the identity within the tolerance, entry by entry.
	static bool is_near_orthogonal(const Basis &p_basis, real_t p_tolerance);

	// The trace method without normalization or validity checks.
	static Quaternion quaternion_of_basis_raw(const Basis &p_basis);
	static Basis slerp_basis_raw(const Basis &p_from, const Basis &p_to, real_t p_fraction);
	// Gram-Schmidt on the columns; returns the three lengths before normalization.
	static Vector3 orthonormalize_with_lengths(Basis &r_basis);
};
