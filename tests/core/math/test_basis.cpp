// Basis: Euler angles in six orders, quaternion and axis-angle conversions, scale, look-at,
// interpolation, spherical harmonics and the reports for bad input.
#include "core/math/basis.h"

#include "core/math/quaternion.h"
#include "core/string/string.h"
#include "tests/core/math/math_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

void expect_basis_near(const Basis &p_actual, const Basis &p_expected, float p_tolerance = 1e-5f) {
	for (int row = 0; row < 3; row++) {
		SCOPED_TRACE(row);
		expect_vector_near(p_actual[row], p_expected[row], p_tolerance);
	}
}

struct EulerOrderCase {
	EulerOrder order;
	const char *name;
	// Index of the angle whose sine is the key element.
	int middle;
	// Index of the angle set to 0 at gimbal lock.
	int locked_zero;
	// The elementary rotations, left to right.
	Vector3 first, second, third;
};

const EulerOrderCase order_cases[] = {
	{ EULER_ORDER_XYZ, "XYZ", 1, 2, axis_x, axis_y, axis_z },
	{ EULER_ORDER_XZY, "XZY", 2, 1, axis_x, axis_z, axis_y },
	{ EULER_ORDER_YXZ, "YXZ", 0, 2, axis_y, axis_x, axis_z },
	{ EULER_ORDER_YZX, "YZX", 2, 1, axis_y, axis_z, axis_x },
	{ EULER_ORDER_ZXY, "ZXY", 0, 2, axis_z, axis_x, axis_y },
	{ EULER_ORDER_ZYX, "ZYX", 1, 0, axis_z, axis_y, axis_x },
};

// The angle that belongs to an axis in a (x angle, y angle, z angle) triple.
float angle_about(const Vector3 &p_angles, const Vector3 &p_axis) {
	return p_axis.x != 0 ? p_angles.x : (p_axis.y != 0 ? p_angles.y : p_angles.z);
}

TEST(BasisEuler, SetEulerMultipliesInTheNamedOrder) {
	const Vector3 angles(0.3f, -1.1f, 2.2f);
	for (const EulerOrderCase &c : order_cases) {
		SCOPED_TRACE(c.name);
		const Basis expected = Basis(c.first, angle_about(angles, c.first)) *
				Basis(c.second, angle_about(angles, c.second)) * Basis(c.third, angle_about(angles, c.third));
		expect_basis_near(Basis::from_euler(angles, c.order), expected);
	}
}

TEST(BasisEuler, RoundTripsInEveryOrder) {
	const Vector3 angle_sets[] = {
		Vector3(0.3f, -0.5f, 0.8f),
		Vector3(-1.2f, 0.1f, -0.4f),
		Vector3(0.0f, 0.0f, 1.3f),
		Vector3(1.5f, 1.5f, -1.5f),
	};
	for (const EulerOrderCase &c : order_cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(Basis().get_euler(c.order), Vector3());
		for (const Vector3 &angles : angle_sets) {
			SCOPED_TRACE(text_of(angles));
			expect_vector_near(Basis::from_euler(angles, c.order).get_euler(c.order), angles, 2e-5f);
		}
		// Outer angles beyond ±π/2 come back too: only the middle one is limited.
		Vector3 wide(2.5f, 2.5f, -2.5f);
		wide[c.middle] = 0.4f;
		expect_vector_near(Basis::from_euler(wide, c.order).get_euler(c.order), wide, 2e-5f);
	}
}

TEST(BasisEuler, PureSingleAxisRotationsTakeTheSimplestForm) {
	const Basis pure_y = Basis::from_euler(Vector3(0, 1, 0), EULER_ORDER_XYZ);
	const Vector3 xyz = pure_y.get_euler(EULER_ORDER_XYZ);
	EXPECT_EQ(xyz.x, 0.0f);
	EXPECT_EQ(xyz.z, 0.0f);
	EXPECT_EQ(xyz.y, std::atan2(std::sin(1.0f), std::cos(1.0f)));
	expect_vector_near(pure_y.get_euler(EULER_ORDER_ZYX), Vector3(0, 1, 0));

	// A half turn about Y is still pure: atan2 keeps the full angle where asin could not.
	const Basis half_turn_y(-1, 0, 0, 0, 1, 0, 0, 0, -1);
	expect_vector_near(half_turn_y.get_euler(EULER_ORDER_XYZ), Vector3(0, Math::PI, 0));

	const Basis pure_x = Basis::from_euler(Vector3(2.5f, 0, 0), EULER_ORDER_YXZ);
	const Vector3 yxz = pure_x.get_euler(EULER_ORDER_YXZ);
	EXPECT_EQ(yxz.y, 0.0f);
	EXPECT_EQ(yxz.z, 0.0f);
	EXPECT_NEAR(yxz.x, 2.5f, 1e-6f);
}

TEST(BasisEuler, GimbalLockKeepsTheRotation) {
	for (const EulerOrderCase &c : order_cases) {
		for (const float middle : { Math::HALF_PI, -Math::HALF_PI }) {
			SCOPED_TRACE(testing::Message() << c.name << " middle " << middle);
			Vector3 angles(0.4f, -0.7f, 0.25f);
			angles[c.middle] = middle;
			const Basis locked = Basis::from_euler(angles, c.order);
			const Vector3 euler = locked.get_euler(c.order);
			EXPECT_EQ(euler[c.middle], middle);
			EXPECT_EQ(euler[c.locked_zero], 0.0f);
			expect_basis_near(Basis::from_euler(euler, c.order), locked);
		}
	}
}

TEST(BasisEuler, ThresholdIsOneMinusTwoToTheMinus22) {
	EXPECT_EQ(Basis::EULER_THRESHOLD, 0.99999976f);
	Basis near_lock;
	near_lock[0][2] = 0.9999999f;
	near_lock[2][1] = 0.5f;
	near_lock[1][1] = 0.5f;
	const Vector3 locked = near_lock.get_euler(EULER_ORDER_XYZ);
	EXPECT_EQ(locked, Vector3(std::atan2(0.5f, 0.5f), Math::HALF_PI, 0));

	near_lock[0][2] = -Basis::EULER_THRESHOLD;
	EXPECT_EQ(near_lock.get_euler(EULER_ORDER_XYZ).y, -Math::HALF_PI);

	// Just inside the bound the regular formula applies; 1 - 0.00001 is far inside.
	near_lock[0][2] = std::nextafter(Basis::EULER_THRESHOLD, 0.0f);
	EXPECT_EQ(near_lock.get_euler(EULER_ORDER_XYZ).y, std::asin(near_lock[0][2]));
	near_lock[0][2] = 0.99999f;
	EXPECT_LT(near_lock.get_euler(EULER_ORDER_XYZ).y, Math::HALF_PI - 0.001f);

	// A NaN key counts as the positive lock.
	near_lock[0][2] = std::numeric_limits<float>::quiet_NaN();
	EXPECT_EQ(near_lock.get_euler(EULER_ORDER_XYZ).y, Math::HALF_PI);
}

TEST(BasisEuler, InvalidOrderIsReported) {
	{
		ReportCapture reports;
		EXPECT_EQ(Basis::from_euler(Vector3(0.1f, 0.2f, 0.3f)).get_euler(EulerOrder(6)), Vector3());
		const ReportCapture::Report &report = reports.only();
		EXPECT_EQ(report.message, "Invalid parameter for get_euler(order)");
		EXPECT_EQ(report.error, "Method/function failed. Returning: Vector3()");
		EXPECT_EQ(report.function, "get_euler");
		EXPECT_EQ(report.file, "core/math/basis");
	}
	{
		ReportCapture reports;
		const Basis before(1, 2, 3, 4, 5, 6, 7, 8, 9);
		Basis basis = before;
		basis.set_euler(Vector3(0.1f, 0.2f, 0.3f), EulerOrder(-1));
		EXPECT_EQ(basis, before);
		const ReportCapture::Report &report = reports.only();
		EXPECT_EQ(report.message, "Invalid Euler order parameter.");
		EXPECT_EQ(report.error, "Method/function failed.");
		EXPECT_EQ(report.function, "set_euler");
	}
}

struct QuaternionCase {
	const char *name;
	Basis basis;
	Quaternion quaternion;
};

TEST(BasisQuaternion, TraceMethodBranches) {
	const QuaternionCase cases[] = {
		{ "identity", Basis(), Quaternion(0, 0, 0, 1) },
		{ "half turn about X", Basis(1, 0, 0, 0, -1, 0, 0, 0, -1), Quaternion(1, 0, 0, 0) },
		{ "half turn about Y", Basis(-1, 0, 0, 0, 1, 0, 0, 0, -1), Quaternion(0, 1, 0, 0) },
		{ "half turn about Z", Basis(-1, 0, 0, 0, -1, 0, 0, 0, 1), Quaternion(0, 0, 1, 0) },
		// Not normalized: the trace of 2·I gives w = sqrt(7) / 2.
		{ "doubled identity", Basis::from_scale(Vector3(2, 2, 2)), Quaternion(0, 0, 0, std::sqrt(7.0f) / 2) },
	};
	for (const QuaternionCase &c : cases) {
		SCOPED_TRACE(c.name);
		const Quaternion q = c.basis.get_quaternion();
		EXPECT_TRUE(q.is_equal_approx(c.quaternion)) << text_of(q);
		EXPECT_TRUE(Quaternion(c.basis).is_same(q));
	}
}

TEST(BasisQuaternion, ConversionsRoundTrip) {
	const Quaternion rotations[] = {
		Quaternion(Vector3(1, 2, 3).normalized(), 0.7f),
		Quaternion(Vector3(1, 2, 3).normalized(), 3.0f),
		Quaternion(Vector3(-3, 1, 0.5f).normalized(), 2.6f),
		Quaternion(Vector3(0.2f, -0.1f, -4).normalized(), 2.9f),
	};
	for (const Quaternion &q : rotations) {
		SCOPED_TRACE(text_of(q));
		const Basis basis(q);
		EXPECT_TRUE(basis.is_orthonormal());
		const Quaternion back = basis.get_quaternion();
		// q and -q are the same rotation.
		const Quaternion aligned = back.dot(q) < 0 ? -back : back;
		EXPECT_NEAR(aligned.x, q.x, 1e-5f);
		EXPECT_NEAR(aligned.y, q.y, 1e-5f);
		EXPECT_NEAR(aligned.z, q.z, 1e-5f);
		EXPECT_NEAR(aligned.w, q.w, 1e-5f);
		// A basis rotates vectors as its quaternion does.
		expect_vector_near(basis.xform(Vector3(0.3f, -2, 1)), q.xform(Vector3(0.3f, -2, 1)));
	}
	// A zero quaternion is not rejected: the elements become non-finite.
	Basis from_zero;
	from_zero.set_quaternion(Quaternion(0, 0, 0, 0));
	EXPECT_FALSE(from_zero.is_finite());
}

TEST(BasisQuaternion, RotationQuaternionRemovesScaleAndMirror) {
	EXPECT_EQ(Basis::from_scale(Vector3(-1, -1, -1)).get_rotation_quaternion(), Quaternion(0, 0, 0, 1));
	const Quaternion q(Vector3(0, 0.6f, 0.8f), 1.2f);
	const Basis scaled = Basis(q).scaled_local(Vector3(2, 3, 4));
	EXPECT_TRUE(scaled.get_rotation_quaternion().is_equal_approx(q));
	EXPECT_FALSE(scaled.get_quaternion().is_normalized());
	EXPECT_TRUE(Basis(q, Vector3(2, 3, 4)).is_equal_approx(scaled));
}

struct AxisAngleCase {
	const char *name;
	Basis basis;
	Vector3 axis;
	float angle;
};

TEST(BasisAxisAngle, SymmetricAndGeneralCases) {
	const float half_sqrt2 = 0.70710677f;
	const AxisAngleCase cases[] = {
		{ "identity", Basis(), Vector3(0, 1, 0), 0 },
		{ "half turn about Z", Basis(-1, 0, 0, 0, -1, 0, 0, 0, 1), Vector3(0, 0, 1), Math::PI },
		{ "half turn about X", Basis(1, 0, 0, 0, -1, 0, 0, 0, -1), Vector3(1, 0, 0), Math::PI },
		{ "half turn about Y", Basis(-1, 0, 0, 0, 1, 0, 0, 0, -1), Vector3(0, 1, 0), Math::PI },
		// 2·a·aᵀ − I for a = (1, 1, 0) / √2: xx and yy tie, so the y branch recovers it.
		{ "half turn about XY", Basis(0, 1, 0, 1, 0, 0, 0, 0, -1), Vector3(half_sqrt2, half_sqrt2, 0), Math::PI },
		// -I is symmetric but no rotation: every squared term is 0, so the fixed axis of the last branch.
		{ "point reflection", Basis::from_scale(Vector3(-1, -1, -1)), Vector3(half_sqrt2, half_sqrt2, 0), Math::PI },
		{ "general", Basis(Vector3(2, -1, 2) / 3.0f, 1.2f), Vector3(2, -1, 2) / 3.0f, 1.2f },
		{ "general, beyond a half turn's neighbourhood", Basis(Vector3(0, 0.6f, -0.8f), 2.0f), Vector3(0, 0.6f, -0.8f),
				2.0f },
	};
	for (const AxisAngleCase &c : cases) {
		SCOPED_TRACE(c.name);
		Vector3 axis(9, 9, 9);
		float angle = 9;
		c.basis.get_axis_angle(axis, angle);
		expect_vector_near(axis, c.axis, 1e-5f);
		EXPECT_NEAR(angle, c.angle, 1e-5f);
	}
}

TEST(BasisAxisAngle, RodriguesMatrix) {
	// A quarter turn about Z takes X to Y.
	const Basis quarter(axis_z, Math::HALF_PI);
	expect_vector_near(quarter.xform(axis_x), axis_y);
	expect_basis_near(Basis(Vector3(1, 2, 3).normalized(), 0.9f), Basis(Quaternion(Vector3(1, 2, 3).normalized(), 0.9f)));
	// The axis is not normalized for the caller.
	EXPECT_FALSE(Basis(Vector3(0, 2, 0), 0.5f).is_orthonormal());
	expect_vector_near(Vector3(1, 0, 0).rotated(axis_z, Math::HALF_PI), axis_y);
	expect_basis_near(Basis().rotated(axis_z, Math::HALF_PI), quarter);
	// rotate applies the quaternion after the existing rotation.
	Basis basis(axis_x, 0.4f);
	basis.rotate(Quaternion(axis_y, 0.9f));
	expect_basis_near(basis, Basis(axis_y, 0.9f) * Basis(axis_x, 0.4f));
}

TEST(BasisScale, ScaleReadingsAndApplication) {
	const Basis diagonal = Basis::from_scale(Vector3(2, 3, -4));
	EXPECT_EQ(diagonal.get_scale(), Vector3(-2, -3, -4));
	EXPECT_EQ(diagonal.get_scale_abs(), Vector3(2, 3, 4));
	EXPECT_EQ(Basis(1, 2, 3, 2, 4, 6, 0, 0, 1).get_scale(), Vector3(0, 0, 0));

	// Uniform scale averages the rows, not the columns.
	const Basis rows_1_2_3 = Basis::from_rows(Vector3(0, 1, 0), Vector3(2, 0, 0), Vector3(0, 0, 3));
	EXPECT_FLOAT_EQ(rows_1_2_3.get_uniform_scale(), 2.0f);
	// Rows of lengths 3, 4 and 1; the columns would give (5 + 0 + 1) / 3.
	const Basis uneven_rows(3, 0, 0, 4, 0, 0, 0, 0, 1);
	EXPECT_FLOAT_EQ(uneven_rows.get_uniform_scale(), 8.0f / 3.0f);

	const Basis m(1, 2, 3, 4, 5, 6, 7, 8, 10);
	EXPECT_EQ(m.scaled(Vector3(2, 3, 4)), Basis(2, 4, 6, 12, 15, 18, 28, 32, 40));
	EXPECT_EQ(m.scaled_local(Vector3(2, 3, 4)), Basis(2, 6, 12, 8, 15, 24, 14, 24, 40));
	Basis in_place = m;
	in_place.scale(Vector3(2, 3, 4));
	EXPECT_EQ(in_place, m.scaled(Vector3(2, 3, 4)));
	in_place = m;
	in_place.scale_local(Vector3(2, 3, 4));
	EXPECT_EQ(in_place, m.scaled_local(Vector3(2, 3, 4)));
}

TEST(BasisShape, InvertTransposeOrthonormalize) {
	const Basis m(1, 2, 3, 0, 1, 4, 5, 6, 0);
	expect_basis_near(m.inverse(), Basis(-24, 18, 5, 20, -15, -4, -5, 4, 1), 1e-4f);
	expect_basis_near(m * m.inverse(), Basis(), 1e-5f);
	EXPECT_EQ(m.transposed(), Basis(1, 0, 5, 2, 1, 6, 3, 4, 0));
	EXPECT_FLOAT_EQ(m.determinant(), 1.0f);
	// Singular: no report, non-finite elements.
	EXPECT_FALSE(Basis(1, 2, 3, 2, 4, 6, 0, 0, 1).inverse().is_finite());

	const Basis skewed(2, 1, 0, 0, 1, 1, 0, 0, 3);
	const Basis orthonormal = skewed.orthonormalized();
	EXPECT_TRUE(orthonormal.is_orthonormal());
	expect_vector_near(orthonormal.get_column(0), Vector3(1, 0, 0));
	expect_vector_near(orthonormal.get_column(1), Vector3(0, 1, 0));

	Basis orthogonal = skewed;
	orthogonal.orthogonalize();
	expect_vector_near(orthogonal.get_scale_abs(), skewed.get_scale_abs());
	EXPECT_TRUE(Math::is_zero_approx(orthogonal.get_column(0).dot(orthogonal.get_column(1))));

	// A zero column stays zero; the others are still made orthonormal.
	const Basis flat = Basis(1, 0, 0, 1, 0, 0, 0, 0, 2).orthonormalized();
	expect_vector_near(flat.get_column(1), Vector3());
	expect_vector_near(flat.get_column(2), Vector3(0, 0, 1));
}

TEST(BasisShape, OrthonormalAndConformalTests) {
	const std::tuple<const char *, Basis, bool, bool> cases[] = {
		{ "identity", Basis(), true, true },
		{ "rotation", Basis(Vector3(0, 0.6f, 0.8f), 1.0f), true, true },
		{ "mirror", Basis::from_scale(Vector3(1, -1, 1)), true, true },
		{ "uniform scale", Basis::from_scale(Vector3(2, 2, 2)), false, true },
		{ "rotated uniform scale", Basis(Vector3(0, 0.6f, 0.8f), 1.0f).scaled(Vector3(3, 3, 3)), false, true },
		{ "non-uniform scale", Basis::from_scale(Vector3(1, 1, 2)), false, false },
		{ "shear", Basis(1, 0.5f, 0, 0, 1, 0, 0, 0, 1), false, false },
	};
	for (const auto &[name, basis, orthonormal, conformal] : cases) {
		SCOPED_TRACE(name);
		EXPECT_EQ(basis.is_orthonormal(), orthonormal);
		EXPECT_EQ(basis.is_conformal(), conformal);
	}
}

TEST(BasisInterpolation, LerpAndSlerp) {
	const Basis from = Basis(1, 2, 3, 4, 5, 6, 7, 8, 9);
	const Basis to = Basis(3, 2, 1, 0, -5, 6, 9, 8, 7);
	EXPECT_EQ(from.lerp(to, 0.5f), Basis(2, 2, 2, 2, 0, 6, 8, 8, 8));

	expect_basis_near(Basis(axis_y, 0.2f).slerp(Basis(axis_y, 1.0f), 0.25f), Basis(axis_y, 0.4f));
	// Row lengths, not column lengths, are blended.
	const Basis scaled_from = Basis(axis_y, 0.2f).scaled(Vector3(1, 2, 3));
	const Basis scaled_to = Basis(axis_y, 1.0f).scaled(Vector3(3, 2, 1));
	const Basis blended = scaled_from.slerp(scaled_to, 0.25f);
	EXPECT_NEAR(blended[0].length(), 1.5f, 1e-5f);
	EXPECT_NEAR(blended[1].length(), 2.0f, 1e-5f);
	EXPECT_NEAR(blended[2].length(), 2.5f, 1e-5f);
}

TEST(BasisLookingAt, FrontFlagAndColinearUp) {
	{
		ReportCapture reports;
		EXPECT_EQ(Basis::looking_at(Vector3(0, 0, -1), Vector3(0, 1, 0), false), Basis());
		EXPECT_EQ(Basis::looking_at(Vector3(0, 0, -1), Vector3(0, 1, 0), true), Basis::from_scale(Vector3(-1, 1, -1)));
		expect_basis_near(Basis::looking_at(Vector3(3, 0, 0)), Basis(axis_y, -Math::HALF_PI));
		EXPECT_EQ(reports.count(), 0u);
	}
	{
		ReportCapture reports;
		const Basis colinear = Basis::looking_at(Vector3(0, 5, 0), Vector3(0, 1, 0), false);
		EXPECT_EQ(colinear, Basis::from_columns(Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(0, -1, 0)));
		const ReportCapture::Report &report = reports.only();
		EXPECT_EQ(report.type, ERROR_TYPE_WARNING);
		EXPECT_EQ(report.error, "Target and up vectors are colinear. This is not advised as it may cause unwanted "
								"rotation around local Z axis.");
		EXPECT_EQ(report.file, "core/math/basis");
	}
	{
		// Up along X: the perpendicular comes from crossing with Y instead.
		ReportCapture reports;
		const Basis along_x = Basis::looking_at(Vector3(-2, 0, 0), Vector3(1, 0, 0), false);
		EXPECT_EQ(along_x.get_column(0), Vector3(0, 0, 1));
		EXPECT_EQ(reports.count(), 1u);
	}
	{
		ReportCapture reports;
		const Basis zero_up = Basis::looking_at(Vector3(0, 1, 0), Vector3(), false);
		EXPECT_EQ(zero_up.get_column(0), Vector3());
		EXPECT_EQ(zero_up.get_column(2), Vector3(0, -1, 0));
		ASSERT_EQ(reports.count(), 2u);
		EXPECT_EQ(reports.reports()[0].type, ERROR_TYPE_WARNING);
		EXPECT_EQ(reports.reports()[1].type, ERROR_TYPE_ERROR);
		EXPECT_EQ(reports.reports()[1].message, "The Vector3 must not be zero.");
		EXPECT_EQ(reports.reports()[1].error, "Condition \"is_zero_approx()\" is true. Returning: Vector3(0, 0, 0)");
	}
	{
		// A zero target is not rejected.
		ReportCapture reports;
		EXPECT_EQ(Basis::looking_at(Vector3(), Vector3(0, 1, 0)).get_column(2), Vector3());
	}
}

float band_energy(const float *p_coefficients, int p_first, int p_count) {
	float sum = 0;
	for (int i = p_first; i < p_first + p_count; i++) {
		sum += p_coefficients[i] * p_coefficients[i];
	}
	return sum;
}

TEST(BasisSphericalHarmonics, IdentityKeepsAndRotationsPreserveEachBand) {
	const float source[9] = { 0.9f, 0.3f, -0.2f, 0.5f, 0.1f, -0.4f, 0.25f, 0.6f, -0.35f };
	float unchanged[9];
	std::copy(source, source + 9, unchanged);
	Basis().rotate_spherical_harmonics(unchanged);
	for (int i = 0; i < 9; i++) {
		EXPECT_NEAR(unchanged[i], source[i], 1e-6f) << i;
	}

	const Basis rotations[] = { Basis(axis_z, 0.7f), Basis(Vector3(1, 2, 2) / 3.0f, 2.1f), Basis(axis_x, -1.3f) };
	for (const Basis &rotation : rotations) {
		float rotated[9];
		std::copy(source, source + 9, rotated);
		rotation.rotate_spherical_harmonics(rotated);
		EXPECT_EQ(rotated[0], source[0]);
		EXPECT_NEAR(band_energy(rotated, 1, 3), band_energy(source, 1, 3), 1e-5f);
		EXPECT_NEAR(band_energy(rotated, 4, 5), band_energy(source, 4, 5), 1e-5f);
		// Rotating back by the inverse restores the coefficients.
		rotation.inverse().rotate_spherical_harmonics(rotated);
		for (int i = 0; i < 9; i++) {
			EXPECT_NEAR(rotated[i], source[i], 1e-5f) << i;
		}
	}
}

TEST(BasisValues, ComparisonsOuterAndText) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	Basis with_nan;
	with_nan[1][2] = nan;
	EXPECT_TRUE(with_nan.is_same(with_nan));
	EXPECT_FALSE(with_nan == with_nan);
	EXPECT_FALSE(with_nan.is_finite());
	EXPECT_TRUE(Basis().is_equal_approx(Basis(1.000001f, 0, 0, 0, 1, 0, 0, 0.000001f, 1)));
	EXPECT_FALSE(Basis().is_equal_approx(Basis(1, 0, 0, 0, 1, 0, 0, 0.0001f, 1)));

	EXPECT_EQ(Vector3(1, 2, 3).outer(Vector3(4, 5, 6)), Basis(4, 5, 6, 8, 10, 12, 12, 15, 18));

	const std::pair<Basis, const char *> texts[] = {
		{ Basis(), "[X: (1.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0), Z: (0.0, 0.0, 1.0)]" },
		{ Basis::from_scale(Vector3(1, 2, 3)), "[X: (1.0, 0.0, 0.0), Y: (0.0, 2.0, 0.0), Z: (0.0, 0.0, 3.0)]" },
		{ Basis(1, 2, 3, 4, 5, 6, 7, 8, 9.5f), "[X: (1.0, 4.0, 7.0), Y: (2.0, 5.0, 8.0), Z: (3.0, 6.0, 9.5)]" },
	};
	for (const auto &[basis, text] : texts) {
		EXPECT_EQ(String(basis), String(text));
	}
}

} // namespace
