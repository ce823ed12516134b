// Transform3D: composition, the two inverses, rotation, scaling, translation, look-at,
// interpolation, comparisons and the text form.
#include "core/math/transform_3d.h"

#include "core/math/quaternion.h"
#include "core/string/string.h"
#include "tests/core/math/math_test_support.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

void expect_transform_near(const Transform3D &p_actual, const Transform3D &p_expected, float p_tolerance = 1e-5f) {
	SCOPED_TRACE(text_of(p_actual));
	for (int row = 0; row < 3; row++) {
		expect_vector_near(p_actual.basis[row], p_expected.basis[row], p_tolerance);
	}
	expect_vector_near(p_actual.origin, p_expected.origin, p_tolerance);
}

// A rotation with a translation, and the same with a non-uniform scale on top.
const Transform3D rigid(Basis(Vector3(1, 2, 2) / 3.0f, 0.9f), Vector3(1, -2, 3));
const Transform3D scaled_rigid(Basis(Vector3(1, 2, 2) / 3.0f, 0.9f).scaled_local(Vector3(2, 0.5f, 3)), Vector3(1, -2, 3));

TEST(Transform3DProducts, CompositionAppliesTheRightFactorFirst) {
	const Transform3D other(Basis(axis_z, -0.4f).scaled(Vector3(1, 2, 1)), Vector3(-1, 0.5f, 4));
	const Vector3 point(0.3f, 2, -1);
	expect_vector_near((scaled_rigid * other).xform(point), scaled_rigid.xform(other.xform(point)));
	Transform3D in_place = scaled_rigid;
	in_place *= other;
	EXPECT_EQ(in_place, scaled_rigid * other);
	// xform_inv undoes xform for an orthonormal basis.
	expect_vector_near(rigid.xform_inv(rigid.xform(point)), point);
}

TEST(Transform3DInverse, OrthonormalAndAffine) {
	expect_transform_near(rigid.inverse() * rigid, Transform3D());
	expect_transform_near(rigid.affine_inverse() * rigid, Transform3D());
	// inverse assumes an orthonormal basis: with scale it is not the inverse, affine_inverse is.
	expect_transform_near(scaled_rigid.affine_inverse() * scaled_rigid, Transform3D());
	EXPECT_FALSE((scaled_rigid.inverse() * scaled_rigid).is_equal_approx(Transform3D()));

	Transform3D in_place = scaled_rigid;
	in_place.affine_invert();
	EXPECT_EQ(in_place, scaled_rigid.affine_inverse());
	in_place = rigid;
	in_place.invert();
	EXPECT_EQ(in_place, rigid.inverse());

	// A singular basis is not rejected.
	const Transform3D flat(Basis::from_scale(Vector3(1, 0, 1)), Vector3(1, 1, 1));
	EXPECT_FALSE(flat.affine_inverse().is_finite());
}

TEST(Transform3DMoves, RotateScaleTranslate) {
	const Transform3D start(Basis::from_scale(Vector3(2, 1, 1)), Vector3(1, 0, 0));
	// rotated turns the origin about the parent origin; rotated_local turns the basis in place.
	const Transform3D turned = start.rotated(axis_z, Math::HALF_PI);
	expect_vector_near(turned.origin, Vector3(0, 1, 0));
	expect_vector_near(turned.basis.get_column(0), Vector3(0, 2, 0));
	const Transform3D turned_local = start.rotated_local(axis_z, Math::HALF_PI);
	EXPECT_EQ(turned_local.origin, Vector3(1, 0, 0));
	expect_vector_near(turned_local.basis.get_column(0), Vector3(0, 1, 0));
	expect_vector_near(turned_local.basis.get_column(1), Vector3(-2, 0, 0));
	Transform3D in_place = start;
	in_place.rotate(axis_z, Math::HALF_PI);
	EXPECT_EQ(in_place, turned);

	const Transform3D m(Basis(1, 2, 3, 4, 5, 6, 7, 8, 10), Vector3(1, 2, 3));
	const Transform3D scaled = m.scaled(Vector3(2, 3, 4));
	EXPECT_EQ(scaled.basis, Basis(2, 4, 6, 12, 15, 18, 28, 32, 40));
	EXPECT_EQ(scaled.origin, Vector3(2, 6, 12));
	in_place = m;
	in_place.scale(Vector3(2, 3, 4));
	EXPECT_EQ(in_place, scaled);
	const Transform3D scaled_local = m.scaled_local(Vector3(2, 3, 4));
	EXPECT_EQ(scaled_local.basis, Basis(2, 6, 12, 8, 15, 24, 14, 24, 40));
	EXPECT_EQ(scaled_local.origin, Vector3(1, 2, 3));

	EXPECT_EQ(m.translated(Vector3(1, 1, 1)).origin, Vector3(2, 3, 4));
	EXPECT_EQ(m.translated(Vector3(1, 1, 1)).basis, m.basis);
	// Local translation moves along the basis axes.
	EXPECT_EQ(m.translated_local(Vector3(1, 0, 1)).origin, Vector3(5, 12, 20));
	in_place = m;
	in_place.translate_local(1, 0, 1);
	EXPECT_EQ(in_place.origin, Vector3(5, 12, 20));
}

TEST(Transform3DMoves, Orthonormalization) {
	const Transform3D skewed(Basis(2, 1, 0, 0, 1, 1, 0, 0, 3), Vector3(4, 5, 6));
	const Transform3D orthonormal = skewed.orthonormalized();
	EXPECT_TRUE(orthonormal.basis.is_orthonormal());
	EXPECT_EQ(orthonormal.origin, skewed.origin);
	Transform3D in_place = skewed;
	in_place.orthonormalize();
	EXPECT_EQ(in_place, orthonormal);
	in_place = skewed;
	in_place.orthogonalize();
	expect_vector_near(in_place.basis.get_scale_abs(), skewed.basis.get_scale_abs());
	EXPECT_EQ(in_place.origin, skewed.origin);
}

TEST(Transform3DLookingAt, FromOriginAndFromEye) {
	const Transform3D placed(Basis::from_scale(Vector3(3, 3, 3)), Vector3(1, 2, 3));
	const Transform3D looking = placed.looking_at(Vector3(1, 2, -7));
	expect_transform_near(looking, Transform3D(Basis(), Vector3(1, 2, 3)));
	expect_transform_near(placed.looking_at(Vector3(1, 2, -7), Vector3(0, 1, 0), true),
			Transform3D(Basis::from_scale(Vector3(-1, 1, -1)), Vector3(1, 2, 3)));
	// -Z points at the target.
	const Transform3D towards_x = placed.looking_at(Vector3(5, 2, 3));
	expect_vector_near(towards_x.basis.xform(Vector3(0, 0, -1)), Vector3(1, 0, 0));

	Transform3D eye;
	eye.set_looking_at(Vector3(0, 0, 5), Vector3(0, 0, 0));
	expect_transform_near(eye, Transform3D(Basis(), Vector3(0, 0, 5)));
}

TEST(Transform3DInterpolation, RotationScaleAndOrigin) {
	const Transform3D from(Basis(axis_y, 0.2f), Vector3(0, 0, 0));
	const Transform3D to(Basis(axis_y, 1.0f).scaled_local(Vector3(3, 3, 3)), Vector3(4, -2, 8));
	const Transform3D half = from.interpolate_with(to, 0.5f);
	expect_transform_near(half, Transform3D(Basis(axis_y, 0.6f).scaled_local(Vector3(2, 2, 2)), Vector3(2, -1, 4)));
	expect_transform_near(from.interpolate_with(to, 0.0f), from);
	expect_transform_near(from.interpolate_with(to, 1.0f), to);

	// Non-uniform scale is blended per axis, in the rotated frame.
	const Transform3D stretched(Basis(axis_y, 1.0f).scaled_local(Vector3(1, 5, 3)), Vector3());
	const Transform3D blended = from.interpolate_with(stretched, 0.25f);
	expect_vector_near(blended.basis.get_scale(), Vector3(1, 2, 1.5f));
	EXPECT_TRUE(blended.basis.get_rotation_quaternion().is_equal_approx(Quaternion(axis_y, 0.4f)));
}

TEST(Transform3DValues, ComparisonsAndText) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const Transform3D with_nan(Basis(), Vector3(nan, 0, 0));
	EXPECT_TRUE(with_nan.is_same(with_nan));
	EXPECT_FALSE(with_nan == with_nan);
	EXPECT_FALSE(with_nan.is_finite());
	EXPECT_TRUE(rigid.is_finite());
	EXPECT_TRUE(Transform3D().is_equal_approx(Transform3D(Basis(), Vector3(0.000001f, 0, 0))));
	EXPECT_FALSE(Transform3D().is_equal_approx(Transform3D(Basis(), Vector3(0.0001f, 0, 0))));

	const std::pair<Transform3D, const char *> texts[] = {
		{ Transform3D(), "[X: (1.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0), Z: (0.0, 0.0, 1.0), O: (0.0, 0.0, 0.0)]" },
		// The columns, not the rows.
		{ Transform3D(1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2.5f, -3),
				"[X: (1.0, 4.0, 7.0), Y: (2.0, 5.0, 8.0), Z: (3.0, 6.0, 9.0), O: (1.0, 2.5, -3.0)]" },
	};
	for (const auto &[transform, text] : texts) {
		EXPECT_EQ(String(transform), String(text));
	}
	EXPECT_EQ(Transform3D(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9), Vector3(0, 0, 1)).basis,
			Basis(1, 4, 7, 2, 5, 8, 3, 6, 9));
}

} // namespace
