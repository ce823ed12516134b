// Projection: perspective, orthogonal and frustum constructors, planes and corners, inversion with
// its reports, conversions and the text form.
#include "core/math/projection.h"

#include "core/math/aabb.h"
#include "core/math/rect2.h"
#include "core/math/transform_3d.h"
#include "core/string/string.h"
#include "tests/core/math/math_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void expect_projection_near(const Projection &p_actual, const Projection &p_expected, float p_tolerance = 1e-5f) {
	SCOPED_TRACE(text_of(p_actual));
	for (int c = 0; c < 4; c++) {
		for (int r = 0; r < 4; r++) {
			EXPECT_NEAR(p_actual[c][r], p_expected[c][r], p_tolerance) << "column " << c << ", row " << r;
		}
	}
}

// Builds a projection from its rows, as matrices are written.
Projection from_rows(const Vector4 &p_row0, const Vector4 &p_row1, const Vector4 &p_row2, const Vector4 &p_row3) {
	Projection projection;
	const Vector4 rows[4] = { p_row0, p_row1, p_row2, p_row3 };
	for (int r = 0; r < 4; r++) {
		for (int c = 0; c < 4; c++) {
			projection[c][r] = rows[r][c];
		}
	}
	return projection;
}

TEST(ProjectionPerspective, NinetyDegrees) {
	const Projection p = Projection::create_perspective(90, 1, 1, 100);
	EXPECT_NEAR(p[0][0], 1.0f, 1e-6f);
	EXPECT_NEAR(p[1][1], 1.0f, 1e-6f);
	EXPECT_FLOAT_EQ(p[2][2], -101.0f / 99.0f);
	EXPECT_FLOAT_EQ(p[3][2], -200.0f / 99.0f);
	EXPECT_EQ(p[2][3], -1.0f);
	EXPECT_EQ(p[3][3], 0.0f);
	EXPECT_EQ(p[2][0], 0.0f);
	EXPECT_EQ(p[3][0], 0.0f);
	EXPECT_NEAR(p.get_z_near(), 1.0f, 1e-5f);
	EXPECT_NEAR(p.get_z_far(), 100.0f, 1e-3f);
	EXPECT_NEAR(p.get_fov(), 90.0f, 1e-4f);
	EXPECT_NEAR(p.get_aspect(), 1.0f, 1e-6f);
	EXPECT_FALSE(p.is_orthogonal());
	EXPECT_NEAR(p.get_lod_multiplier(), 2.0f, 1e-5f);

	// Depth -near maps to clip depth -1 and -far to +1, with w = -z.
	const Vector4 on_near = p.xform(Vector4(0, 0, -1, 1));
	EXPECT_NEAR(on_near.z / on_near.w, -1.0f, 1e-5f);
	const Vector4 on_far = p.xform(Vector4(0, 0, -100, 1));
	EXPECT_NEAR(on_far.z / on_far.w, 1.0f, 1e-5f);
}

TEST(ProjectionPerspective, HorizontalFieldOfViewAndExtents) {
	// A horizontal 90 degrees at aspect 2 is a vertical 2·atan(0.5).
	const Projection p = Projection::create_perspective(90, 2, 1, 100, true);
	EXPECT_NEAR(p[1][1], 2.0f, 1e-5f);
	EXPECT_NEAR(p.get_fov(), 90.0f, 1e-4f);
	EXPECT_NEAR(Math::rad_to_deg(2 * std::atan(1 / p[1][1])), 53.130102f, 1e-4f);
	EXPECT_NEAR(Projection::get_fovy(90, 2), 53.130102f, 1e-4f);

	const Projection wide = Projection::create_perspective(90, 2, 1, 100);
	const Vector2 near_half = wide.get_viewport_half_extents();
	EXPECT_NEAR(near_half.x, 2.0f, 1e-5f);
	EXPECT_NEAR(near_half.y, 1.0f, 1e-5f);
	const Vector2 far_half = wide.get_far_plane_half_extents();
	EXPECT_NEAR(far_half.x, 200.0f, 1e-2f);
	EXPECT_NEAR(far_half.y, 100.0f, 1e-2f);
	EXPECT_EQ(wide.get_pixels_per_meter(1000), 250);
}

TEST(ProjectionPerspective, DegenerateInputsLeaveTheIdentity) {
	ReportCapture reports;
	EXPECT_EQ(Projection::create_perspective(60, 1, 5, 5), Projection());
	EXPECT_EQ(Projection::create_perspective(60, 0, 1, 5), Projection());
	EXPECT_EQ(Projection::create_perspective(0, 1, 1, 5), Projection());
	Projection kept = Projection::create_orthogonal(-1, 1, -1, 1, 0, 1);
	const Projection before = kept;
	kept.set_perspective(60, 1, 3, 3);
	EXPECT_EQ(kept, before);
	EXPECT_EQ(reports.count(), 0u);
}

TEST(ProjectionPerspective, ZNearAdjustmentAndCopies) {
	const Projection p = Projection::create_perspective(70, 1.5f, 1, 50);
	const Projection adjusted = p.perspective_znear_adjusted(0.25f);
	EXPECT_NEAR(adjusted.get_z_near(), 0.25f, 1e-5f);
	EXPECT_NEAR(adjusted.get_z_far(), 50.0f, 1e-3f);
	EXPECT_EQ(adjusted[0], p[0]);

	const Projection flipped = p.flipped_y();
	EXPECT_EQ(flipped[1], -p[1]);
	EXPECT_EQ(flipped[0], p[0]);

	const Projection jittered = p.jitter_offseted(Vector2(0.5f, -0.25f));
	EXPECT_EQ(jittered[3][0], p[3][0] + 0.5f);
	EXPECT_EQ(jittered[3][1], p[3][1] - 0.25f);
	Projection in_place = p;
	in_place.add_jitter_offset(Vector2(0.5f, -0.25f));
	EXPECT_EQ(in_place, jittered);
}

TEST(ProjectionStereo, EyesMirrorEachOther) {
	const Projection mono = Projection::create_perspective_hmd(90, 1, 1, 100, false, 0, 0.065f, 10);
	expect_projection_near(mono, Projection::create_perspective(90, 1, 1, 100));
	const Projection left = Projection::create_perspective_hmd(90, 1, 1, 100, false, 1, 0.065f, 10);
	const Projection right = Projection::create_perspective_hmd(90, 1, 1, 100, false, 2, 0.065f, 10);
	EXPECT_GT(left[2][0], 0.0f);
	EXPECT_NEAR(right[2][0], -left[2][0], 1e-7f);
	// The left eye sits half the eye distance to the left, so the world moves right.
	EXPECT_NEAR(left[3][0], left[0][0] * 0.0325f, 1e-6f);
	EXPECT_NEAR(right[3][0], -left[3][0], 1e-7f);

	const Projection hmd_left = Projection::create_for_hmd(1, 1.5f, 0.065f, 0.14f, 0.04f, 1.0f, 0.1f, 100);
	const Projection hmd_right = Projection::create_for_hmd(2, 1.5f, 0.065f, 0.14f, 0.04f, 1.0f, 0.1f, 100);
	EXPECT_NEAR(hmd_right[2][0], -hmd_left[2][0], 1e-6f);
	EXPECT_NEAR(hmd_left[0][0], hmd_right[0][0], 1e-6f);
	EXPECT_NEAR(hmd_left.get_z_near(), 0.1f, 1e-5f);
	// f1 = 0.8125, f2 = 0.9375: the left eye's frustum reaches further left.
	EXPECT_NEAR(hmd_left[2][0], (0.8125f - 0.9375f) / (0.8125f + 0.9375f), 1e-5f);
	EXPECT_EQ(Projection::create_for_hmd(3, 1.5f, 0.065f, 0.14f, 0.04f, 1.0f, 0.1f, 100), Projection());
}

TEST(ProjectionOrthogonal, UnitBox) {
	const Projection p = Projection::create_orthogonal(-1, 1, -1, 1, 0, 1);
	EXPECT_EQ(p[0][0], 1.0f);
	EXPECT_EQ(p[1][1], 1.0f);
	EXPECT_EQ(p[2][2], -2.0f);
	EXPECT_EQ(p[3][2], -1.0f);
	EXPECT_EQ(p[3][3], 1.0f);
	EXPECT_EQ(p.get_z_near(), 0.0f);
	EXPECT_EQ(p.get_z_far(), 1.0f);
	EXPECT_TRUE(p.is_orthogonal());

	// The size form: the size is the height unless the flag makes it the width.
	expect_projection_near(Projection::create_orthogonal_aspect(2, 2, 0, 1), Projection::create_orthogonal(-2, 2, -1, 1, 0, 1));
	expect_projection_near(Projection::create_orthogonal_aspect(2, 2, 0, 1, true),
			Projection::create_orthogonal(-1, 1, -0.5f, 0.5f, 0, 1));

	// Zero extents are not refused and give non-finite elements.
	const Projection flat = Projection::create_orthogonal(1, 1, -1, 1, 0, 1);
	EXPECT_TRUE(std::isinf(flat[0][0]));
	EXPECT_EQ(flat.get_pixels_per_meter(100), INT32_MIN);
}

TEST(ProjectionFrustum, SymmetricOffCentreAndRefused) {
	expect_projection_near(Projection::create_frustum(-1, 1, -1, 1, 1, 100), Projection::create_perspective(90, 1, 1, 100));
	const Projection off_centre = Projection::create_frustum(-1, 3, -1, 1, 1, 10);
	EXPECT_EQ(off_centre[2][0], 0.5f);
	// The sides lean 45 and atan(3) degrees away from the view axis.
	EXPECT_NEAR(off_centre.get_fov(), 45.0f + Math::rad_to_deg(std::atan(3.0f)), 1e-4f);
	expect_projection_near(Projection::create_frustum_aspect(2, 2, Vector2(1, 0.5f), 1, 10),
			Projection::create_frustum(-1, 3, -0.5f, 1.5f, 1, 10));
	expect_projection_near(Projection::create_frustum_aspect(2, 2, Vector2(), 1, 10, true),
			Projection::create_frustum(-1, 1, -0.5f, 0.5f, 1, 10));

	const std::pair<Projection (*)(), const char *> refused[] = {
		{ [] { return Projection::create_frustum(1, 1, -1, 1, 1, 10); }, "Condition \"p_right <= p_left\" is true." },
		{ [] { return Projection::create_frustum(-1, 1, 1, -1, 1, 10); }, "Condition \"p_top <= p_bottom\" is true." },
		{ [] { return Projection::create_frustum(-1, 1, -1, 1, 10, 1); }, "Condition \"p_far <= p_near\" is true." },
		// The order of the checks decides which one is reported.
		{ [] { return Projection::create_frustum(2, 1, 1, -1, 10, 1); }, "Condition \"p_right <= p_left\" is true." },
	};
	for (const auto &[create, check] : refused) {
		ReportCapture reports;
		EXPECT_EQ(create(), Projection());
		const ReportCapture::Report &report = reports.only();
		EXPECT_EQ(report.error, check);
		EXPECT_EQ(report.message, "");
		EXPECT_EQ(report.function, "set_frustum");
		EXPECT_EQ(report.file, "core/math/projection");
	}
}

TEST(ProjectionSpecial, DepthCorrectionBiasAtlasAndFit) {
	const Projection flipped = Projection::create_depth_correction(true);
	EXPECT_EQ(flipped, from_rows(Vector4(1, 0, 0, 0), Vector4(0, -1, 0, 0), Vector4(0, 0, -0.5f, 0.5f), Vector4(0, 0, 0, 1)));
	EXPECT_EQ(Projection::create_depth_correction(false)[1][1], 1.0f);
	// Reversed and remapped: clip depth -1 becomes 1 and 1 becomes 0.
	const Vector4 near_point = flipped.xform(Vector4(0, 0, -1, 1));
	const Vector4 far_point = flipped.xform(Vector4(0, 0, 1, 1));
	EXPECT_EQ(near_point.z, 1.0f);
	EXPECT_EQ(far_point.z, 0.0f);
	Projection plain;
	plain.set_depth_correction(false, false, false);
	EXPECT_EQ(plain, Projection());
	plain.set_depth_correction(false, false, true);
	EXPECT_EQ(plain.xform(Vector4(0, 0, -1, 1)).z, 0.0f);

	Projection bias;
	bias.set_light_bias();
	EXPECT_EQ(bias.xform(Vector4(-1, -1, -1, 1)), Vector4(0, 0, 0, 1));
	EXPECT_EQ(bias.xform(Vector4(1, 1, 1, 1)), Vector4(1, 1, 1, 1));

	const Projection atlas = Projection::create_light_atlas_rect(Rect2(0.25f, 0.5f, 0.5f, 0.125f));
	EXPECT_EQ(atlas, from_rows(Vector4(0.5f, 0, 0, 0.25f), Vector4(0, 0.125f, 0, 0.5f), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1)));

	const Projection fit = Projection::create_fit_aabb(AABB(Vector3(-1, 0, 2), Vector3(2, 4, 8)));
	EXPECT_EQ(fit.xform(Vector4(-1, 0, 2, 1)), Vector4(-1, -1, -1, 1));
	EXPECT_EQ(fit.xform(Vector4(1, 4, 10, 1)), Vector4(1, 1, 1, 1));
	// Unlike an orthogonal projection, depth is not negated.
	EXPECT_GT(fit[2][2], 0.0f);
}

TEST(ProjectionPlanes, SinglePlanes) {
	const Projection p = Projection::create_perspective(90, 1, 1, 100);
	const Plane near = p.get_projection_plane(Projection::PLANE_NEAR);
	expect_vector_near(near.normal, Vector3(0, 0, 1));
	EXPECT_NEAR(near.d, -1.0f, 1e-5f);
	const Plane far = p.get_projection_plane(Projection::PLANE_FAR);
	expect_vector_near(far.normal, Vector3(0, 0, -1));
	EXPECT_NEAR(far.d, 100.0f, 1e-2f);
	const float s = 0.70710677f;
	const std::pair<Projection::Planes, Vector3> sides[] = {
		{ Projection::PLANE_LEFT, Vector3(-s, 0, s) },
		{ Projection::PLANE_RIGHT, Vector3(s, 0, s) },
		{ Projection::PLANE_TOP, Vector3(0, s, s) },
		{ Projection::PLANE_BOTTOM, Vector3(0, -s, s) },
	};
	for (const auto &[index, normal] : sides) {
		SCOPED_TRACE(int(index));
		const Plane plane = p.get_projection_plane(index);
		expect_vector_near(plane.normal, normal);
		EXPECT_NEAR(plane.d, 0.0f, 1e-5f);
	}
	EXPECT_EQ(p.get_projection_plane(Projection::Planes(6)), Plane());
}

TEST(ProjectionPlanes, TransformedPlanes) {
	const Projection p = Projection::create_perspective(90, 1, 1, 100);
	const std::array<Plane, 6> moved = p.get_projection_planes(Transform3D(Basis(), Vector3(0, 0, 5)));
	expect_vector_near(moved[Projection::PLANE_NEAR].normal, Vector3(0, 0, 1));
	EXPECT_NEAR(moved[Projection::PLANE_NEAR].d, 4.0f, 1e-5f);
	EXPECT_NEAR(moved[Projection::PLANE_FAR].d, 95.0f, 1e-2f);

	const std::array<Plane, 6> turned = p.get_projection_planes(Transform3D(Basis(Vector3(0, 1, 0), Math::HALF_PI), Vector3()));
	expect_vector_near(turned[Projection::PLANE_NEAR].normal, Vector3(1, 0, 0));
	EXPECT_NEAR(turned[Projection::PLANE_NEAR].d, -1.0f, 1e-5f);

	// Normals stay unit length under scale; distances scale.
	const std::array<Plane, 6> doubled = p.get_projection_planes(Transform3D(Basis::from_scale(Vector3(2, 2, 2)), Vector3()));
	expect_vector_near(doubled[Projection::PLANE_NEAR].normal, Vector3(0, 0, 1));
	EXPECT_NEAR(doubled[Projection::PLANE_NEAR].d, -2.0f, 1e-5f);
	// A non-uniform scale bends the side planes: the inverse transpose keeps them through the corners.
	const std::array<Plane, 6> stretched = p.get_projection_planes(Transform3D(Basis::from_scale(Vector3(3, 1, 1)), Vector3()));
	EXPECT_NEAR(stretched[Projection::PLANE_LEFT].distance_to(Vector3(-3, 0, -1)), 0.0f, 1e-5f);
}

TEST(ProjectionPlanes, Endpoints) {
	Vector3 points[8];
	ASSERT_TRUE(Projection::create_orthogonal(-1, 1, -1, 1, 0, 1).get_endpoints(Transform3D(), points));
	const Vector3 expected[8] = {
		Vector3(-1, 1, -1), Vector3(-1, -1, -1), Vector3(1, 1, -1), Vector3(1, -1, -1),
		Vector3(-1, 1, 0), Vector3(-1, -1, 0), Vector3(1, 1, 0), Vector3(1, -1, 0),
	};
	for (int i = 0; i < 8; i++) {
		SCOPED_TRACE(i);
		expect_vector_near(points[i], expected[i]);
	}

	ASSERT_TRUE(Projection::create_perspective(90, 2, 1, 10).get_endpoints(Transform3D(Basis(), Vector3(5, 0, 0)), points));
	expect_vector_near(points[0], Vector3(5 - 20, 10, -10), 1e-4f);
	expect_vector_near(points[7], Vector3(5 + 2, -1, -1), 1e-4f);

	ReportCapture reports;
	Projection zero;
	zero.set_zero();
	EXPECT_FALSE(zero.get_endpoints(Transform3D(), points));
	const ReportCapture::Report &report = reports.only();
	EXPECT_EQ(report.error, "Condition \"!res\" is true. Returning: false");
	EXPECT_EQ(report.function, "get_endpoints");
}

TEST(ProjectionInverse, InvertsAndPivots) {
	const Projection perspective = Projection::create_perspective(75, 1.6f, 0.05f, 4000);
	expect_projection_near(perspective * perspective.inverse(), Projection(), 1e-4f);
	// A zero leading element needs the row swaps.
	const Projection permuted = from_rows(Vector4(0, 1, 0, 0), Vector4(1, 0, 0, 0), Vector4(0, 0, 0, 2), Vector4(0, 0, 4, 0));
	EXPECT_EQ(permuted.inverse(), from_rows(Vector4(0, 1, 0, 0), Vector4(1, 0, 0, 0), Vector4(0, 0, 0, 0.25f), Vector4(0, 0, 0.5f, 0)));
	const Projection general = from_rows(Vector4(0, 2, -1, 3), Vector4(1, 0.5f, 4, -2), Vector4(3, -1, 0, 1), Vector4(2, 2, 2, 0));
	expect_projection_near(general * general.inverse(), Projection(), 1e-5f);
	expect_projection_near(general.inverse() * general, Projection(), 1e-5f);
	EXPECT_NEAR(general.determinant() * general.inverse().determinant(), 1.0f, 1e-5f);

	Projection in_place = general;
	in_place.invert();
	EXPECT_EQ(in_place, general.inverse());
}

TEST(ProjectionInverse, SingularMatricesAreReportedAndKept) {
	Projection zero;
	zero.set_zero();
	const std::pair<Projection, const char *> cases[] = {
		{ zero, "Condition \"0.0 == r0[0]\" is true." },
		{ from_rows(Vector4(1, 1, 0, 0), Vector4(2, 2, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1)),
				"Condition \"0.0 == r1[1]\" is true." },
		{ from_rows(Vector4(1, 0, 0, 0), Vector4(0, 1, 1, 0), Vector4(0, 1, 1, 0), Vector4(0, 0, 0, 1)),
				"Condition \"0.0 == r2[2]\" is true." },
		{ from_rows(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 0)),
				"Condition \"0.0 == r3[3]\" is true." },
	};
	for (const auto &[singular, check] : cases) {
		SCOPED_TRACE(check);
		ReportCapture reports;
		EXPECT_TRUE(singular.inverse().is_same(singular));
		const ReportCapture::Report &report = reports.only();
		EXPECT_EQ(report.error, check);
		EXPECT_EQ(report.function, "invert");
		EXPECT_EQ(report.file, "core/math/projection");
	}
}

TEST(ProjectionValues, DeterminantProductsAndConversions) {
	EXPECT_EQ(Projection().determinant(), 1.0f);
	EXPECT_EQ(from_rows(Vector4(2, 0, 0, 0), Vector4(0, 3, 0, 0), Vector4(0, 0, 4, 0), Vector4(0, 0, 0, 5)).determinant(), 120.0f);
	EXPECT_EQ(from_rows(Vector4(0, 1, 0, 0), Vector4(1, 0, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1)).determinant(), -1.0f);
	EXPECT_FLOAT_EQ(from_rows(Vector4(0, 2, -1, 3), Vector4(1, 0.5f, 4, -2), Vector4(3, -1, 0, 1), Vector4(2, 2, 2, 0)).determinant(), -52.0f);

	// Products apply the right factor first.
	const Projection a = Projection::create_perspective(60, 1.3f, 0.5f, 20);
	const Projection b = Projection::create_light_atlas_rect(Rect2(0.1f, 0.2f, 0.3f, 0.4f));
	const Vector4 v(0.3f, -0.7f, -2, 1);
	const Vector4 composed = (a * b).xform(v);
	const Vector4 stepwise = a.xform(b.xform(v));
	for (int i = 0; i < 4; i++) {
		EXPECT_NEAR(composed[i], stepwise[i], 1e-5f);
	}
	// xform_inv multiplies by the transpose.
	const Projection general = from_rows(Vector4(0, 2, -1, 3), Vector4(1, 0.5f, 4, -2), Vector4(3, -1, 0, 1), Vector4(2, 2, 2, 0));
	EXPECT_EQ(general.xform_inv(Vector4(1, 0, 0, 0)), Vector4(0, 2, -1, 3));

	const Transform3D transform(Basis(Vector3(0, 0.6f, 0.8f), 0.7f).scaled(Vector3(1, 2, 3)), Vector3(4, 5, 6));
	const Projection from_transform(transform);
	EXPECT_EQ(from_transform[0][3], 0.0f);
	EXPECT_EQ(from_transform[3][3], 1.0f);
	EXPECT_EQ(Transform3D(from_transform), transform);
	const Vector3 point(1, -2, 0.5f);
	const Vector4 moved = from_transform.xform(Vector4(point.x, point.y, point.z, 1));
	expect_vector_near(Vector3(moved.x, moved.y, moved.z), transform.xform(point));
}

TEST(ProjectionValues, ComparisonsAndText) {
	EXPECT_EQ(String(Projection()),
			String("[X: (1.0, 0.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0, 0.0), Z: (0.0, 0.0, 1.0, 0.0), W: (0.0, 0.0, 0.0, 1.0)]"));
	EXPECT_EQ(String(Projection::create_orthogonal(-1, 1, -1, 1, 0, 1)),
			String("[X: (1.0, 0.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0, 0.0), Z: (0.0, 0.0, -2.0, 0.0), W: (0.0, 0.0, -1.0, 1.0)]"));
	Projection with_nan;
	with_nan[2][1] = std::numeric_limits<float>::quiet_NaN();
	EXPECT_TRUE(with_nan.is_same(with_nan));
	EXPECT_FALSE(with_nan == with_nan);
}

} // namespace
