// Transform2D: products, decompositions, inverses, interpolation, the physics blend and the text form.
#include "core/math/transform_2d.h"

#include "core/string/string.h"
#include "tests/core/math/math_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

void expect_transform_near(const Transform2D &p_actual, const Transform2D &p_expected, float p_tolerance = 1e-5f) {
	for (int i = 0; i < 3; i++) {
		SCOPED_TRACE(i);
		expect_vector_near(p_actual.columns[i], p_expected.columns[i], p_tolerance);
	}
}

TEST(Transform2DProduct, AppliesTheRightOperandFirst) {
	const Transform2D a(0.7f, Vector2(2, 0.5f), 0.1f, Vector2(1, -2));
	const Transform2D b(-1.2f, Vector2(1, 3), 0, Vector2(4, 5));
	const Transform2D product = a * b;
	const Vector2 points[] = { Vector2(), Vector2(1, 0), Vector2(-3, 2.5f) };
	for (const Vector2 &p : points) {
		expect_vector_near(product.xform(p), a.xform(b.xform(p)), 1e-4f);
	}
	Transform2D in_place = a;
	in_place *= b;
	EXPECT_EQ(in_place, product);
	EXPECT_EQ((a * 2.0f).columns[2], a.columns[2] * 2.0f);
}

struct DecompositionCase {
	float rotation;
	Vector2 scale;
	float skew;
};

TEST(Transform2DDecomposition, RotationScaleAndSkewRoundTrip) {
	const DecompositionCase cases[] = {
		{ 0.3f, Vector2(2, 0.5f), 0.2f },
		{ -2.0f, Vector2(1, 1), 0 },
		// A negative y scale is a mirrored basis: the determinant's sign carries it.
		{ 0.3f, Vector2(2, -0.5f), 0.2f },
		{ 1.0f, Vector2(0.25f, 4), -0.6f },
	};
	for (const DecompositionCase &c : cases) {
		const Transform2D t(c.rotation, c.scale, c.skew, Vector2(3, 4));
		EXPECT_NEAR(t.get_rotation(), c.rotation, 1e-5f);
		expect_vector_near(t.get_scale(), c.scale);
		EXPECT_NEAR(t.get_skew(), c.skew, 1e-4f);
	}
}

TEST(Transform2DDecomposition, SettersKeepTheOtherParts) {
	Transform2D t(0, Vector2(2, 3), 0, Vector2(5, 6));
	t.set_rotation(1.0f);
	EXPECT_NEAR(t.get_rotation(), 1.0f, 1e-6f);
	expect_vector_near(t.get_scale(), Vector2(2, 3));

	t.set_skew(0.25f);
	EXPECT_NEAR(t.get_skew(), 0.25f, 1e-5f);
	expect_vector_near(t.get_scale(), Vector2(2, 3));
	EXPECT_NEAR(t.get_rotation(), 1.0f, 1e-6f);

	t.set_scale(Vector2(0.5f, 7));
	expect_vector_near(t.get_scale(), Vector2(0.5f, 7));
	EXPECT_EQ(t.get_origin(), Vector2(5, 6));
}

TEST(Transform2DDecomposition, SingularBasis) {
	const Transform2D singular(Vector2(1, 0), Vector2(2, 0), Vector2(1, 1));
	EXPECT_EQ(singular.determinant(), 0.0f);
	EXPECT_EQ(singular.get_scale(), Vector2(1, 0));
	EXPECT_FALSE(singular.affine_inverse().is_finite());
}

TEST(Transform2DInverse, AffineInverseUndoesAnyBasis) {
	const Transform2D t(0.3f, Vector2(2, -0.5f), 0.2f, Vector2(4, -1));
	expect_transform_near(t * t.affine_inverse(), Transform2D(), 1e-5f);
	expect_transform_near(t.affine_inverse() * t, Transform2D(), 1e-5f);
}

TEST(Transform2DInverse, FastInverseHoldsOnlyForOrthonormalBases) {
	const Transform2D rigid(0.8f, Vector2(3, -2));
	expect_transform_near(rigid.inverse(), rigid.affine_inverse());
	const Transform2D scaled(0.8f, Vector2(2, 2), 0, Vector2(3, -2));
	EXPECT_FALSE((scaled * scaled.inverse()).is_equal_approx(Transform2D()));
}

TEST(Transform2DOperations, ScalingRotatingAndTranslating) {
	const Transform2D t(Vector2(1, 2), Vector2(3, 4), Vector2(5, 6));
	Transform2D scaled = t;
	scaled.scale(Vector2(2, 10));
	EXPECT_EQ(scaled, Transform2D(Vector2(2, 20), Vector2(6, 40), Vector2(10, 60)));
	Transform2D axes_only = t;
	axes_only.scale_axes(Vector2(2, 10));
	EXPECT_EQ(axes_only, Transform2D(Vector2(2, 20), Vector2(6, 40), Vector2(5, 6)));
	EXPECT_EQ(t.scaled_local(Vector2(2, 10)), Transform2D(Vector2(2, 4), Vector2(30, 40), Vector2(5, 6)));

	EXPECT_EQ(t.translated(Vector2(1, 1)).get_origin(), Vector2(6, 7));
	EXPECT_EQ(t.translated_local(Vector2(1, 1)).get_origin(), Vector2(9, 12));
	Transform2D moved = t;
	moved.translate_local(1, 1);
	EXPECT_EQ(moved.get_origin(), Vector2(9, 12));

	const Transform2D offset(0, Vector2(1, 0));
	const Transform2D turned = offset.rotated(Math::HALF_PI);
	expect_vector_near(turned.get_origin(), Vector2(0, 1));
	expect_vector_near(turned.columns[0], Vector2(0, 1));
	const Transform2D turned_local = offset.rotated_local(Math::HALF_PI);
	EXPECT_EQ(turned_local.get_origin(), Vector2(1, 0));
	expect_vector_near(turned_local.columns[0], Vector2(0, 1));
}

TEST(Transform2DOperations, OrthonormalizedAndConformal) {
	const Transform2D t(Vector2(2, 0), Vector2(1, 3), Vector2(7, 8));
	expect_transform_near(t.orthonormalized(), Transform2D(Vector2(1, 0), Vector2(0, 1), Vector2(7, 8)));

	EXPECT_TRUE(Transform2D(0.5f, Vector2(2, 2), 0, Vector2()).is_conformal());
	EXPECT_TRUE(Transform2D(Vector2(2, 0), Vector2(0, -2), Vector2()).is_conformal());
	EXPECT_FALSE(Transform2D(Vector2(2, 0), Vector2(0, 3), Vector2()).is_conformal());
	EXPECT_FALSE(Transform2D(0, Vector2(1, 1), 0.3f, Vector2()).is_conformal());
}

TEST(Transform2DOperations, LookingAtDropsScaleAndSkew) {
	const Transform2D t(0.3f, Vector2(2, 2), 0, Vector2(1, 1));
	const Transform2D looking = t.looking_at(Vector2(1, 5));
	EXPECT_NEAR(looking.get_rotation(), Math::HALF_PI, 1e-5f);
	expect_vector_near(looking.get_scale(), Vector2(1, 1));
	EXPECT_EQ(looking.get_origin(), Vector2(1, 1));

	const Transform2D skewed = Transform2D(0.3f, Vector2(2, 3), 0.4f, Vector2(1, 1)).looking_at(Vector2(-4, 2));
	EXPECT_NEAR(skewed.get_skew(), 0, 1e-5f);
	expect_vector_near(skewed.get_scale(), Vector2(1, 1));
}

TEST(Transform2DInterpolation, RotationTakesTheShortWay) {
	const Transform2D from(3.0f, Vector2());
	const Transform2D to(-3.0f, Vector2(2, 4));
	const Transform2D half = from.interpolate_with(to, 0.5f);
	// Through pi, not through 0.
	EXPECT_NEAR(std::fabs(half.get_rotation()), Math::PI, 1e-5f);
	expect_vector_near(half.columns[0], Vector2(-1, 0));
	EXPECT_EQ(half.get_origin(), Vector2(1, 2));

	const Transform2D a(0.2f, Vector2(1, 2), 0.1f, Vector2());
	const Transform2D b(0.6f, Vector2(3, 4), 0.3f, Vector2(8, 0));
	const Transform2D quarter = a.interpolate_with(b, 0.25f);
	EXPECT_NEAR(quarter.get_rotation(), 0.3f, 1e-5f);
	expect_vector_near(quarter.get_scale(), Vector2(1.5f, 2.5f));
	EXPECT_NEAR(quarter.get_skew(), 0.15f, 1e-5f);
	expect_vector_near(quarter.get_origin(), Vector2(2, 0));
}

TEST(Transform2DInterpolation, PhysicsBlendSnapsAxesWhenHandednessFlips) {
	const Transform2D mirrored(Vector2(1, 0), Vector2(0, -1), Vector2());
	const Transform2D current(0.5f, Vector2(10, 0));
	Transform2D result;
	interpolate_transform_2d(mirrored, current, result, 0.25f);
	EXPECT_EQ(result.columns[0], current.columns[0]);
	EXPECT_EQ(result.columns[1], current.columns[1]);
	EXPECT_EQ(result.get_origin(), Vector2(2.5f, 0));

	// Same handedness: the full interpolation.
	const Transform2D previous(0.1f, Vector2(2, 0));
	interpolate_transform_2d(previous, current, result, 0.25f);
	EXPECT_EQ(result, previous.interpolate_with(current, 0.25f));

	// A singular basis counts as non-negative and blends fully with an unmirrored one.
	const Transform2D singular(Vector2(1, 0), Vector2(1, 0), Vector2());
	interpolate_transform_2d(singular, current, result, 0.5f);
	EXPECT_EQ(result, singular.interpolate_with(current, 0.5f));
}

TEST(Transform2DText, ColumnsWithTheirLabels) {
	EXPECT_EQ(std::string(String(Transform2D()).utf8().get_data()), "[X: (1.0, 0.0), Y: (0.0, 1.0), O: (0.0, 0.0)]");
	EXPECT_EQ(std::string(String(Transform2D(1, 2, 3, 4, 5, 6.5f)).utf8().get_data()),
			"[X: (1.0, 2.0), Y: (3.0, 4.0), O: (5.0, 6.5)]");
}

} // namespace
