// Quaternion: axis and angle, logarithm and exponential, Euler angles, the spherical
// interpolations, comparisons and the text form.
#include "core/math/quaternion.h"

#include "core/math/basis.h"
#include "core/string/string.h"
#include "tests/core/math/math_test_support.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void expect_quaternion_near(const Quaternion &p_actual, const Quaternion &p_expected, float p_tolerance = 1e-5f) {
	EXPECT_NEAR(p_actual.x, p_expected.x, p_tolerance);
	EXPECT_NEAR(p_actual.y, p_expected.y, p_tolerance);
	EXPECT_NEAR(p_actual.z, p_expected.z, p_tolerance);
	EXPECT_NEAR(p_actual.w, p_expected.w, p_tolerance);
}

// q and -q are the same rotation.
void expect_same_rotation(const Quaternion &p_actual, const Quaternion &p_expected, float p_tolerance = 1e-5f) {
	expect_quaternion_near(p_actual.dot(p_expected) < 0 ? -p_actual : p_actual, p_expected, p_tolerance);
}

Quaternion about_y(float p_angle) {
	return Quaternion(axis_y, p_angle);
}

TEST(QuaternionAxisAngle, Constructor) {
	EXPECT_EQ(Quaternion(Vector3(), 1.0f), Quaternion(0, 0, 0, 0));
	// The axis is divided by its length.
	expect_quaternion_near(Quaternion(Vector3(0, 2, 0), Math::PI), Quaternion(0, 1, 0, 0));
	const Quaternion q(Vector3(2, -1, 2) / 3.0f, 1.0f);
	expect_quaternion_near(q, Quaternion(2.0f / 3 * std::sin(0.5f), -1.0f / 3 * std::sin(0.5f), 2.0f / 3 * std::sin(0.5f), std::cos(0.5f)));
	EXPECT_TRUE(q.is_normalized());
}

TEST(QuaternionAxisAngle, AngleAndAxis) {
	const std::pair<Quaternion, float> angles[] = {
		{ Quaternion(0, 0, 0, 1), 0.0f },
		{ Quaternion(0, 0, 0, -1), 6.2831855f },
		// Beyond 1 is clamped.
		{ Quaternion(0, 0, 0, 1.0000001f), 0.0f },
		{ Quaternion(0, 0, 0, -1.5f), 6.2831855f },
		{ about_y(1.2f), 1.2f },
	};
	for (const auto &[q, angle] : angles) {
		EXPECT_NEAR(q.get_angle(), angle, 1e-6f) << text_of(q);
	}

	EXPECT_EQ(Quaternion().get_axis(), Vector3(0, 0, 0));
	// Near the identity the vector part comes back as it is.
	EXPECT_EQ(Quaternion(0.001f, 0, 0, 0.999995f).get_axis(), Vector3(0.001f, 0, 0));
	const Vector3 axis = Vector3(1, 2, 2) / 3.0f;
	const Vector3 recovered = Quaternion(axis, 0.8f).get_axis();
	EXPECT_NEAR(recovered.x, axis.x, 1e-5f);
	EXPECT_NEAR(recovered.y, axis.y, 1e-5f);
	EXPECT_NEAR(recovered.z, axis.z, 1e-5f);
}

TEST(QuaternionLogExp, IdentitiesAndRoundTrip) {
	EXPECT_EQ(Quaternion().log(), Quaternion(0, 0, 0, 0));
	EXPECT_EQ(Quaternion(0, 0, 0, 0).exp(), Quaternion());
	EXPECT_EQ(Quaternion(0, 0, 0.00000001f, 0).exp(), Quaternion());
	// The logarithm holds the full angle along the axis.
	expect_quaternion_near(about_y(1.0f).log(), Quaternion(0, 1, 0, 0));
	const Quaternion rotations[] = { about_y(0.3f), Quaternion(Vector3(1, 2, 2) / 3.0f, 2.5f), Quaternion(Vector3(0, 0.6f, -0.8f), -1.0f) };
	for (const Quaternion &q : rotations) {
		SCOPED_TRACE(text_of(q));
		expect_same_rotation(q.log().exp(), q);
	}
}

TEST(QuaternionBasics, NormalizeInverseProduct) {
	const Quaternion q(1, 2, 3, 4);
	EXPECT_FLOAT_EQ(q.length(), std::sqrt(30.0f));
	EXPECT_TRUE(q.normalized().is_normalized());
	EXPECT_FALSE(q.is_normalized());
	EXPECT_TRUE(Quaternion(0, 0, 0, 1.0004f).is_normalized());
	EXPECT_FALSE(Quaternion(0, 0, 0, 1.0006f).is_normalized());
	const Quaternion zero = Quaternion(0, 0, 0, 0).normalized();
	EXPECT_TRUE(std::isnan(zero.x) && std::isnan(zero.w));
	Quaternion in_place = q;
	in_place.normalize();
	EXPECT_EQ(in_place, q.normalized());

	EXPECT_EQ(q.inverse(), Quaternion(-1, -2, -3, 4));
	const Quaternion unit = Quaternion(Vector3(0, 0.6f, 0.8f), 0.9f);
	expect_quaternion_near(unit * unit.inverse(), Quaternion());

	// a * b applies b first.
	const Quaternion a = about_y(0.7f);
	const Quaternion b(Vector3(1, 0, 0), 0.4f);
	const Vector3 v(0.5f, -1, 2);
	const Vector3 composed = (a * b).xform(v);
	const Vector3 stepwise = a.xform(b.xform(v));
	EXPECT_NEAR(composed.x, stepwise.x, 1e-5f);
	EXPECT_NEAR(composed.y, stepwise.y, 1e-5f);
	EXPECT_NEAR(composed.z, stepwise.z, 1e-5f);
}

TEST(QuaternionEuler, FromEulerIsYxz) {
	EXPECT_EQ(Quaternion::from_euler(Vector3()), Quaternion());
	expect_quaternion_near(Quaternion::from_euler(Vector3(0, Math::PI, 0)), Quaternion(0, 1, 0, 0));
	const Vector3 angle_sets[] = { Vector3(0.3f, -0.5f, 0.8f), Vector3(-1.2f, 2.5f, 0.1f), Vector3(1.0f, 0.0f, -2.0f) };
	for (const Vector3 &angles : angle_sets) {
		SCOPED_TRACE(text_of(angles));
		const Quaternion q = Quaternion::from_euler(angles);
		expect_same_rotation(q, Basis::from_euler(angles, EULER_ORDER_YXZ).get_quaternion());
		const Vector3 back = q.get_euler(EULER_ORDER_YXZ);
		EXPECT_NEAR(back.x, angles.x, 1e-5f);
		EXPECT_NEAR(back.y, angles.y, 1e-5f);
		EXPECT_NEAR(back.z, angles.z, 1e-5f);
		EXPECT_EQ(q.get_euler(EULER_ORDER_ZXY), Basis(q).get_euler(EULER_ORDER_ZXY));
	}
}

TEST(QuaternionInterpolation, Slerp) {
	expect_same_rotation(about_y(0.2f).slerp(about_y(1.0f), 0.25f), about_y(0.4f));
	EXPECT_EQ(about_y(0.2f).slerp(about_y(1.0f), 0.0f), about_y(0.2f));
	// The shortest way: the negated target is the same rotation and gives the same blend.
	expect_quaternion_near(about_y(0.2f).slerp(-about_y(1.0f), 0.25f), about_y(0.4f));
	// q and -q: the flip makes them equal and the linear branch applies.
	const Quaternion q(Vector3(0, 0.6f, 0.8f), 0.9f);
	expect_quaternion_near(q.slerp(-q, 0.3f), q);
	// Nearly equal inputs blend linearly and stay finite.
	const Quaternion near = about_y(0.000001f);
	EXPECT_TRUE(Quaternion().slerp(near, 0.5f).is_finite());
	// Not normalized: unit inputs stay unit length only up to rounding, scaled inputs stay scaled.
	EXPECT_NEAR((Quaternion() * 2.0f).slerp(Quaternion() * 2.0f, 0.5f).length(), 2.0f, 1e-5f);
}

TEST(QuaternionInterpolation, SlerpniKeepsTheLongWay) {
	const Quaternion q = about_y(0.3f);
	// Nearly equal: the first one, exactly.
	const Quaternion close(q.x + 0.001f, q.y, q.z, q.w);
	EXPECT_EQ(q.slerpni(close, 0.5f), q);
	expect_quaternion_near(about_y(0.2f).slerpni(about_y(1.0f), 0.25f), about_y(0.4f));
	// No flip towards a negated target: the blend goes the other way round.
	const Quaternion long_way = about_y(0.2f).slerpni(-about_y(1.0f), 0.5f);
	EXPECT_GT(long_way.angle_to(about_y(0.6f)), 1.0f);
}

TEST(QuaternionInterpolation, AngleTo) {
	const Quaternion q(Vector3(0, 0.6f, 0.8f), 0.9f);
	EXPECT_NEAR(q.angle_to(-q), 0.0f, 1e-3f);
	EXPECT_EQ(Quaternion().angle_to(-Quaternion()), 0.0f);
	EXPECT_NEAR(Quaternion().angle_to(about_y(1.0f)), 1.0f, 1e-5f);
	EXPECT_NEAR(about_y(-0.5f).angle_to(about_y(2.0f)), 2.5f, 1e-5f);
}

TEST(QuaternionInterpolation, SphericalCubic) {
	const Quaternion pre = about_y(-1.0f), from = about_y(0.0f), to = about_y(1.0f), post = about_y(2.0f);
	expect_same_rotation(from.spherical_cubic_interpolate(to, pre, post, 0.0f), from);
	expect_same_rotation(from.spherical_cubic_interpolate(to, pre, post, 1.0f), to);
	// Evenly spaced keys about one axis: the cubic is the linear blend of the angle.
	expect_same_rotation(from.spherical_cubic_interpolate(to, pre, post, 0.5f), about_y(0.5f));
	expect_same_rotation(from.spherical_cubic_interpolate(to, pre, post, 0.3f), about_y(0.3f));
	// Keys given in the other hemisphere are aligned first.
	expect_same_rotation(from.spherical_cubic_interpolate(-to, -pre, post, 0.3f), about_y(0.3f));
	expect_same_rotation(from.spherical_cubic_interpolate(to, pre, -post, 0.7f), about_y(0.7f));
	// Scaled keys are reduced to their rotations.
	expect_same_rotation((from * 3.0f).spherical_cubic_interpolate(to * 0.5f, pre, post, 0.5f), about_y(0.5f));

	// Off-axis keys: the blend stays a unit rotation and passes through the keys.
	const Quaternion bent = Quaternion(Vector3(1, 0, 0), 0.8f);
	const Quaternion mid = from.spherical_cubic_interpolate(bent, pre, post, 0.5f);
	EXPECT_NEAR(mid.length(), 1.0f, 1e-4f);
	expect_same_rotation(from.spherical_cubic_interpolate(bent, pre, post, 1.0f), bent, 1e-4f);
}

TEST(QuaternionInterpolation, SphericalCubicInTime) {
	const Quaternion pre = about_y(-1.0f), from = about_y(0.0f), to = about_y(1.0f), post = about_y(2.0f);
	// Unit spacing in time matches the uniform cubic.
	for (const float weight : { 0.0f, 0.25f, 0.6f, 1.0f }) {
		expect_same_rotation(from.spherical_cubic_interpolate_in_time(to, pre, post, weight, 1.0f, -1.0f, 2.0f),
				from.spherical_cubic_interpolate(to, pre, post, weight));
	}
	// Uneven spacing: keys at times -2, 0, 1, 1.5 for angles -2, 0, 1, 1.5 still lie on a line.
	expect_same_rotation(
			from.spherical_cubic_interpolate_in_time(to, about_y(-2.0f), about_y(1.5f), 0.5f, 1.0f, -2.0f, 1.5f),
			about_y(0.5f), 1e-4f);
	// All times 0 take the fallback factors and stay finite.
	EXPECT_TRUE(from.spherical_cubic_interpolate_in_time(to, pre, post, 0.5f, 0.0f, 0.0f, 0.0f).is_finite());
}

TEST(QuaternionValues, ComparisonsAndText) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	EXPECT_TRUE(Quaternion(nan, 0, 0, 1).is_same(Quaternion(nan, 0, 0, 1)));
	EXPECT_FALSE(Quaternion(nan, 0, 0, 1) == Quaternion(nan, 0, 0, 1));
	EXPECT_FALSE(Quaternion(nan, 0, 0, 1).is_finite());
	EXPECT_TRUE(Quaternion(0, 0, 0, 1).is_equal_approx(Quaternion(0.000001f, 0, 0, 1.000001f)));
	EXPECT_FALSE(Quaternion(0, 0, 0, 1).is_equal_approx(Quaternion(0.0001f, 0, 0, 1)));

	const std::pair<Quaternion, const char *> texts[] = {
		{ Quaternion(), "(0, 0, 0, 1)" },
		{ Quaternion(0.5f, 0, 0, 1), "(0.5, 0, 0, 1)" },
		{ Quaternion(-0.25f, 2, 0.125f, -3), "(-0.25, 2, 0.125, -3)" },
	};
	for (const auto &[q, text] : texts) {
		EXPECT_EQ(String(q), String(text));
	}
}

} // namespace
