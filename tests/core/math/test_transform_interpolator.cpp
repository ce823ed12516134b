// Physics-interpolation blends of 3D transforms: the choice of blend and each blend's result.
#include "core/math/transform_interpolator.h"

#include "core/math/quaternion.h"
#include "core/math/transform_3d.h"
#include "tests/core/math/math_test_support.h"

#include <gtest/gtest.h>

namespace {

using Interpolator = TransformInterpolator;

const Vector3 tilted_axis = Vector3(1, 2, 2) / 3.0f;
const Basis rotation_a(tilted_axis, 0.3f);
const Basis rotation_b(tilted_axis, 1.3f);

struct KindCase {
	const char *name;
	Basis a, b;
	Interpolator::BlendKind kind;
};

TEST(TransformInterpolatorChoice, KindsByShapeOfBothBases) {
	const KindCase cases[] = {
		{ "two rotations", rotation_a, rotation_b, Interpolator::BLEND_SLERP },
		{ "both scaled", rotation_a.scaled_local(Vector3(2, 1, 1)), rotation_b.scaled_local(Vector3(2, 1, 1)),
				Interpolator::BLEND_SCALED_SLERP },
		{ "second scaled", rotation_a, rotation_b.scaled_local(Vector3(1, 2, 1)), Interpolator::BLEND_SCALED_SLERP },
		// The first basis's need for normalizing carries over to the pair.
		{ "first scaled", rotation_a.scaled_local(Vector3(1, 1, 2)), rotation_b, Interpolator::BLEND_SCALED_SLERP },
		{ "mirrored", rotation_a, rotation_b.scaled_local(Vector3(1, 1, -1)), Interpolator::BLEND_LINEAR },
		{ "collapsed column", rotation_a.scaled_local(Vector3(1, 0.003f, 1)), rotation_b, Interpolator::BLEND_LINEAR },
		{ "sheared", rotation_a, rotation_b * Basis(1, 0.3f, 0, 0, 1, 0, 0, 0, 1), Interpolator::BLEND_LINEAR },
		{ "practically equal", rotation_a, Basis(tilted_axis, 0.301f), Interpolator::BLEND_LINEAR },
		{ "a basis and its negation", rotation_a, rotation_a * -1.0f, Interpolator::BLEND_LINEAR },
	};
	for (const KindCase &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(Interpolator::choose_basis_blend(c.a, c.b), c.kind);
	}
}

TEST(TransformInterpolatorChoice, Classification) {
	Quaternion q;
	EXPECT_EQ(Interpolator::classify_basis(rotation_b, false, q), Interpolator::BLEND_SLERP);
	EXPECT_TRUE(q.is_equal_approx(Quaternion(tilted_axis, 1.3f)));
	// Forcing normalization answers the scaled kind even for a rotation.
	EXPECT_EQ(Interpolator::classify_basis(rotation_b, true, q), Interpolator::BLEND_SCALED_SLERP);
	EXPECT_EQ(Interpolator::classify_basis(rotation_b.scaled_local(Vector3(3, 3, 3)), false, q),
			Interpolator::BLEND_SCALED_SLERP);
	EXPECT_TRUE(q.is_equal_approx(Quaternion(tilted_axis, 1.3f)));
	// Squared column lengths within 0.001 of 1 count as unit.
	EXPECT_EQ(Interpolator::classify_basis(Basis::from_scale(Vector3(1.0004f, 1, 1)), false, q), Interpolator::BLEND_SLERP);
	q = Quaternion(1, 2, 3, 4);
	EXPECT_EQ(Interpolator::classify_basis(Basis::from_scale(Vector3(1, 1, -1)), false, q), Interpolator::BLEND_LINEAR);
	EXPECT_EQ(q, Quaternion());

	EXPECT_TRUE(Interpolator::is_near_orthogonal(rotation_a, 0.01f));
	EXPECT_TRUE(Interpolator::is_near_orthogonal(Basis(1, 0.004f, 0, 0, 1, 0, 0, 0, 1), 0.01f));
	EXPECT_FALSE(Interpolator::is_near_orthogonal(Basis(1, 0.2f, 0, 0, 1, 0, 0, 0, 1), 0.01f));
}

TEST(TransformInterpolatorBlend, SphericalBlends) {
	Basis result;
	Interpolator::blend_basis(rotation_a, rotation_b, result, 0.25f);
	EXPECT_TRUE(result.is_equal_approx(Basis(tilted_axis, 0.55f)));

	// Scaled: the rotation blends spherically and each column's length linearly.
	const Basis scaled_a = rotation_a.scaled_local(Vector3(2, 1, 1));
	const Basis scaled_b = rotation_b.scaled_local(Vector3(4, 1, 3));
	Interpolator::blend_basis(scaled_a, scaled_b, result, 0.5f);
	expect_vector_near(result.get_scale_abs(), Vector3(3, 1, 2));
	EXPECT_TRUE(result.get_rotation_quaternion().is_equal_approx(Quaternion(tilted_axis, 0.8f)));

	EXPECT_TRUE(Interpolator::slerp_basis_raw(rotation_a, rotation_b, 0.0f).is_equal_approx(rotation_a));
	EXPECT_TRUE(Interpolator::slerp_basis_raw(rotation_a, rotation_b, 1.0f).is_equal_approx(rotation_b));
	// The quaternions' hemispheres are aligned: the blend takes the short way.
	const Basis far_a(tilted_axis, -3.0f);
	const Basis far_b(tilted_axis, 3.0f);
	EXPECT_TRUE(Interpolator::slerp_basis_raw(far_a, far_b, 0.5f).is_equal_approx(Basis(tilted_axis, Math::PI)));
}

TEST(TransformInterpolatorBlend, LinearBlendGuardsCollapsedRows) {
	Basis result;
	const Basis mirrored = Basis::from_scale(Vector3(1, 1, -1));
	Interpolator::blend_basis(Basis(), mirrored, result, 0.25f);
	EXPECT_EQ(result, Basis::from_scale(Vector3(1, 1, 0.5f)));

	Interpolator::blend_basis(rotation_a, rotation_a * -1.0f, result, 0.5f);
	EXPECT_EQ(result, Basis::from_scale(Vector3(0.0001f, 0.0001f, 0.0001f)));

	// Only the collapsed row is touched.
	Interpolator::blend_basis_by_kind(Basis(2, 0, 0, 0, 1, 0, 0, 0, 1), Basis(2, 0, 0, 0, -1, 0, 0, 0, 1), result, 0.5f,
			Interpolator::BLEND_LINEAR);
	EXPECT_EQ(result, Basis(2, 0, 0, 0, 0.0001f, 0, 0, 0, 1));
}

TEST(TransformInterpolatorBlend, OrthonormalizeWithLengths) {
	Basis basis(2, 1, 0, 0, 1, 0, 0, 0, 0);
	const Vector3 lengths = Interpolator::orthonormalize_with_lengths(basis);
	expect_vector_near(lengths, Vector3(2, 1, 0));
	expect_vector_near(basis.get_column(0), Vector3(1, 0, 0));
	expect_vector_near(basis.get_column(1), Vector3(0, 1, 0));
	EXPECT_EQ(basis.get_column(2), Vector3());
}

TEST(TransformInterpolatorBlend, TransformOriginIsAlwaysLinear) {
	const Transform3D prev(rotation_a, Vector3(0, 2, -4));
	const Transform3D curr(rotation_b.scaled_local(Vector3(1, 1, -1)), Vector3(8, 2, 4));
	Transform3D result;
	Interpolator::blend_transform_3d(prev, curr, result, 0.25f);
	EXPECT_EQ(result.origin, Vector3(2, 2, -2));
	EXPECT_EQ(result.basis, rotation_a.lerp(curr.basis, 0.25f));

	const Transform3D rotated(rotation_b, Vector3(8, 2, 4));
	Interpolator::blend_transform_3d(prev, rotated, result, 0.25f);
	EXPECT_EQ(result.origin, Vector3(2, 2, -2));
	EXPECT_TRUE(result.basis.is_equal_approx(Basis(tilted_axis, 0.55f)));
}

} // namespace
