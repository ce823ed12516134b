// The math-type methods from their tables of cases: single-precision arguments and results, the
// strict tolerances, zero and non-finite vectors, axis ties, Euler orders, colour packings and codes,
// and the null answers of the plane intersections.
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/variant/variant.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();
constexpr float INF_F = std::numeric_limits<float>::infinity();

TEST(BuiltinMethodsMath, FloatArgumentsNarrowAndResultsWidenExactly) {
	expect_method_cases({
			{ Vector2(1, 1), "length", {}, 1.4142135381698608 },
			{ Vector2(1, 3), "aspect", {}, 0.3333333432674408 },
			{ Vector2i(1, 3), "aspect", {}, 0.3333333432674408 },
			{ Vector2(0, 1), "angle", {}, 1.5707963705062866 },
			{ Vector2(1, 1), "angle_to_point", { Vector2(2, 2) }, 0.7853981852531433 },
			// 0.1 reaches the operation as the nearest float.
			{ Vector2(0, 0), "lerp", { Vector2(1, 0), 0.1 }, Vector2(0.1f, 0) },
			{ Vector2(0, 0), "lerp", { Vector2(10, 20), 1 }, Vector2(10, 20) },
			{ Vector2(0, 0), "lerp", { Vector2(10, 20), "0.5" }, Vector2(5, 10) },
			{ Vector2(1, 2), "angle_to", { "not a vector" }, 0.0 },
			{ Vector2(1, 0), "angle_to", { Vector2i(0, 1) }, 1.5707963705062866 },
	});
	expect_same_value(call_builtin(Vector2(1, 0), "aspect"), INFINITY);
	EXPECT_TRUE(std::isnan(double(call_builtin(Vector2(0, 0), "aspect"))));
}

TEST(BuiltinMethodsMath, StrictTolerances) {
	expect_method_cases({
			{ Vector2(0.6f, 0.8f), "is_normalized", {}, true },
			{ Vector2(1.01f, 0), "is_normalized", {}, false },
			{ Vector3(0, 0, 1.0004f), "is_normalized", {}, true },
			{ Vector3(0, 0, 1.0006f), "is_normalized", {}, false },
			{ Quaternion(0, 0, 0, 1.0004f), "is_normalized", {}, true },
			{ Quaternion(0, 0, 0, 2), "is_normalized", {}, false },
			{ Vector2(0.00001f, 0), "is_zero_approx", {}, false },
			{ Vector2(0.000009f, 0), "is_zero_approx", {}, true },
			// The tolerance scales with the base only.
			{ Vector2(100000, 0), "is_equal_approx", { Vector2(100001, 0) }, false },
			{ Vector2(100001, 0), "is_equal_approx", { Vector2(100000, 0) }, true },
			{ Vector2(NAN_F, 0), "is_equal_approx", { Vector2(NAN_F, 0) }, false },
			{ Plane(Vector3(0, 0, 1), 0), "has_point", { Vector3(0, 0, 0.00001f) }, true },
			{ Plane(Vector3(0, 0, 1), 0), "has_point", { Vector3(0, 0, 0), -1 }, false },
			{ Plane(Vector3(0, 0, 1), 0), "is_point_over", { Vector3(0, 0, 0) }, false },
	});
}

TEST(BuiltinMethodsMath, ZeroAndNonFiniteVectorsNormaliseToZero) {
	expect_method_cases({
			{ Vector2(3, 4), "normalized", {}, Vector2(0.6f, 0.8f) },
			{ Vector2(1, 1), "direction_to", { Vector2(4, 5) }, Vector2(0.6f, 0.8f) },
			{ Vector2(0, 0), "normalized", {}, Vector2() },
			{ Vector2(INF_F, 1), "normalized", {}, Vector2() },
			{ Vector2(NAN_F, 0), "normalized", {}, Vector2() },
			{ Vector2(1e20f, 0), "normalized", {}, Vector2() },
			{ Vector2(2, 2), "direction_to", { Vector2(2, 2) }, Vector2() },
			{ Vector3(0, 0, 0), "normalized", {}, Vector3() },
			{ Vector3(INF_F, 0, 0), "normalized", {}, Vector3() },
			{ Vector3(3, 0, 4), "normalized", {}, Vector3(0.6f, 0, 0.8f) },
			{ Vector3(3, 0, 4), "limit_length", {}, Vector3(0.6f, 0, 0.8f) },
			{ Vector3(3, 0, 4), "limit_length", { -1 }, Vector3(-0.6f, 0, -0.8f) },
			{ Vector2(3, 4), "limit_length", { 10 }, Vector2(3, 4) },
			{ Vector2(0, 0), "limit_length", { 1 }, Vector2() },
			{ Plane(Vector3(0, 0, 0), 5), "normalized", {}, Plane(Vector3(0, 0, 0), 0) },
			{ Plane(Vector3(0, 0, 2), 4), "normalized", {}, Plane(Vector3(0, 0, 1), 2) },
	});
	const Variant zero_quaternion = call_builtin(Quaternion(0, 0, 0, 0), "normalized");
	EXPECT_TRUE(std::isnan(Quaternion(zero_quaternion).x));
}

TEST(BuiltinMethodsMath, AxisTieBreaking) {
	expect_method_cases({
			{ Vector2(1, 1), "max_axis_index", {}, 0 },
			{ Vector2(1, 1), "min_axis_index", {}, 1 },
			{ Vector2(NAN_F, 1), "max_axis_index", {}, 0 },
			{ Vector2(NAN_F, 1), "min_axis_index", {}, 1 },
			{ Vector2i(3, 3), "max_axis_index", {}, 0 },
			{ Vector2i(3, 3), "min_axis_index", {}, 1 },
			{ Vector3(1, 1, 1), "min_axis_index", {}, 2 },
			{ Vector3(1, 1, 1), "max_axis_index", {}, 0 },
			{ Vector3(0, 0, 5), "min_axis_index", {}, 1 },
			{ Vector3(3, 5, 5), "max_axis_index", {}, 1 },
			{ Vector3i(1, 1, 1), "min_axis_index", {}, 2 },
			{ Vector4i(1, 1, 1, 1), "min_axis_index", {}, 3 },
			{ Vector4i(1, 1, 1, 1), "max_axis_index", {}, 0 },
			{ Vector4i(0, 7, 7, 7), "max_axis_index", {}, 1 },
	});
}

TEST(BuiltinMethodsMath, ComponentwiseRules) {
	expect_method_cases({
			{ Vector2(NAN_F, 1), "min", { Vector2(0, 0) }, Vector2(0, 0) },
			{ Vector2(5, 20), "clamp", { Vector2(10, 0), Vector2(0, 10) }, Vector2(10, 10) },
			{ Vector2(-5, 5), "clampf", { 0, 1 }, Vector2(0, 1) },
			{ Vector2(1, 5), "minf", { 3 }, Vector2(1, 3) },
			{ Vector2(1, 5), "maxf", { 3 }, Vector2(3, 5) },
			{ Vector3(NAN_F, 1, 2), "min", { Vector3() }, Vector3() },
			{ Vector3(3, 7, 0), "clampf", { 5, 1 }, Vector3(5, 1, 5) },
			{ Vector3(1, 5, -2), "maxf", { 0 }, Vector3(1, 5, 0) },
			{ Vector4(1, 5, -2, 9), "minf", { 2 }, Vector4(1, 2, -2, 2) },
			{ Vector2(2.5f, -2.5f), "snappedf", { 1 }, Vector2(3, -2) },
			{ Vector2(0.3f, 7), "snapped", { Vector2(0.25f, 0) }, Vector2(0.25f, 7) },
			{ Vector2(2.5f, -2.5f), "round", {}, Vector2(3, -3) },
			{ Vector2(-1.5f, 3), "posmod", { 1 }, Vector2(0.5f, 0) },
			{ Vector2(1.5f, -0.5f), "posmod", { -1 }, Vector2(-0.5f, -0.5f) },
			{ Vector2(3, 4), "orthogonal", {}, Vector2(4, -3) },
			{ Vector2(1, -1), "reflect", { Vector2(0, 1) }, Vector2(-1, -1) },
			{ Vector2(1, -1), "bounce", { Vector2(0, 1) }, Vector2(1, 1) },
			{ Vector2(1, -1), "slide", { Vector2(0, 1) }, Vector2(1, 0) },
			{ Vector2(0, 0), "move_toward", { Vector2(10, 0), 20 }, Vector2(10, 0) },
			{ Vector2(0, 0), "move_toward", { Vector2(10, 0), -1 }, Vector2(-1, 0) },
			{ Vector2i(-2147483647 - 1, -5), "abs", {}, Vector2i(-2147483647 - 1, 5) },
			{ Vector2i(0, -7), "sign", {}, Vector2i(0, -1) },
			{ Vector2i(5, -5), "snapped", { Vector2i(2, 2) }, Vector2i(6, -4) },
			{ Vector2i(5, 0), "snappedi", { -2 }, Vector2i(4, 0) },
			{ Vector2i(5, 8), "mini", { 2.9 }, Vector2i(2, 2) },
			{ Vector2i(5, 8), "mini", { int64_t(4294967301) }, Vector2i(5, 5) },
			{ Vector3i(3, -4, 10), "mini", { 0 }, Vector3i(0, -4, 0) },
			{ Vector3i(3, -4, 10), "maxi", { 0 }, Vector3i(3, 0, 10) },
			{ Vector3i(3, 7, 0), "clampi", { 5, int64_t(4294967297) }, Vector3i(5, 1, 5) },
			{ Vector4i(3, -4, 10, 1), "maxi", { 2 }, Vector4i(3, 2, 10, 2) },
			{ Vector3(0, -0.0f, 2), "inverse", {}, Vector3(INF_F, -INF_F, 0.5f) },
	});
}

TEST(BuiltinMethodsMath, IntegerVectorLengthsAndDistances) {
	expect_method_cases({
			{ Vector2i(3, 4), "length", {}, 5.0 },
			{ Vector2i(3, 4), "length_squared", {}, 25 },
			{ Vector2i(2147483647, 0), "distance_to", { Vector2i(-2147483647 - 1, 0) }, 1.0 },
			{ Vector3i(1, 2, 3), "distance_squared_to", { Vector3i(4, 6, 3) }, 25 },
			{ Vector4i(1, 2, 3, 0), "distance_to", { Vector4i(4, 6, 3, 0) }, 5.0 },
			// The 3D differences are exact; the 4D ones wrap in 32 bits.
			{ Vector3i(-2147483647 - 1, 0, 0), "distance_squared_to", { Vector3i(2147483647, 0, 0) },
					int64_t(-8589934591) },
			{ Vector4i(-2147483647 - 1, 0, 0, 0), "distance_squared_to", { Vector4i(2147483647, 0, 0, 0) }, 1 },
	});
}

TEST(BuiltinMethodsMath, Interpolation) {
	expect_method_cases({
			{ Vector2(0, 0), "slerp", { Vector2(4, 0), 0.25 }, Vector2(1, 0) },
			{ Vector2(1, 1), "cubic_interpolate", { Vector2(2, 2), Vector2(0, 0), Vector2(3, 3), 0.5 },
					Vector2(1.5f, 1.5f) },
			{ Vector2(1, 1), "cubic_interpolate", { Vector2(2, 2), Vector2(0, 0), Vector2(3, 3), 0 }, Vector2(1, 1) },
			{ Vector2(1, 1), "cubic_interpolate_in_time",
					{ Vector2(2, 2), Vector2(10, 10), Vector2(20, 20), 0.3, 0, 0, 0 }, Vector2(15, 15) },
			{ Vector2(0, 0), "bezier_interpolate", { Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), 0.5 },
					Vector2(0.5f, 0.75f) },
			{ Vector2(0, 0), "bezier_interpolate", { Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), 1 }, Vector2(1, 0) },
			{ Vector2(0, 0), "bezier_derivative", { Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), 0 }, Vector2(0, 3) },
			{ Vector3(1, 0, 0), "slerp", { Vector3(-1, 0, 0), 0.5 }, Vector3() },
			{ Vector3(0, 0, 0), "slerp", { Vector3(2, 0, 0), 0.5 }, Vector3(1, 0, 0) },
			{ Vector3(0, 0, 0), "bezier_interpolate", { Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 0, 2), 0.5 },
					Vector3(0.5f, 0.75f, 0.25f) },
	});
	const Vector2 arc = call_builtin(Vector2(1, 0), "slerp", { Vector2(0, 2), 0.5 });
	EXPECT_NEAR(arc.x, 1.0606601238250732, 1e-6);
	EXPECT_NEAR(arc.y, 1.0606601238250732, 1e-6);
	const Vector3 quarter = call_builtin(Vector3(1, 0, 0), "slerp", { Vector3(0, 1, 0), 0.5 });
	EXPECT_NEAR(quarter.x, 0.7071068, 1e-6);
	EXPECT_NEAR(quarter.y, 0.7071068, 1e-6);
	EXPECT_NEAR(float(call_builtin(Vector3(1, 0, 0), "angle_to", { Vector3(0, 1, 0) })), 1.5707964f, 1e-6);
	EXPECT_NEAR(float(call_builtin(Vector3(1, 0, 0), "signed_angle_to", { Vector3(0, 1, 0), Vector3(0, 0, -1) })),
			-1.5707964f, 1e-6);
}

TEST(BuiltinMethodsMath, RectanglesSidesAndSupport) {
	expect_method_cases({
			{ Rect2(1, 2, 3, 4), "get_support", { Vector2(0, 0) }, Vector2(1, 2) },
			{ Rect2(1, 2, 3, 4), "get_support", { Vector2(1, -1) }, Vector2(4, 2) },
			{ Rect2(0, 0, 10, 10), "grow_side", { 0, 2 }, Rect2(-2, 0, 12, 10) },
			{ Rect2(0, 0, 10, 10), "grow_side", { 1, 2 }, Rect2(0, -2, 10, 12) },
			{ Rect2(0, 0, 10, 10), "grow_side", { 2.7, 2 }, Rect2(0, 0, 12, 10) },
			{ Rect2(0, 0, 10, 10), "grow_side", { 3, 2 }, Rect2(0, 0, 10, 12) },
			{ Rect2(0, 0, 10, 10), "grow_side", { 4, 2 }, Rect2(0, 0, 10, 10) },
			{ Rect2(0, 0, 10, 10), "grow_side", { -1, 2 }, Rect2(0, 0, 10, 10) },
			{ Rect2(0, 0, 10, 10), "grow_individual", { 1, 2, 3, 4 }, Rect2(-1, -2, 14, 16) },
			{ Rect2(0, 0, 10, 10), "intersects", { Rect2(10, 0, 5, 5) }, false },
			{ Rect2(0, 0, 10, 10), "intersects", { Rect2(10, 0, 5, 5), true }, true },
			// The containment and overlap tests reject, so a NaN passes the tests of its axis.
			{ Rect2(0, 0, 10, 10), "has_point", { Vector2(NAN_F, 5) }, true },
			{ Rect2(0, 0, 10, 10), "has_point", { Vector2(NAN_F, 50) }, false },
			{ Rect2(NAN_F, 0, 10, 10), "intersects", { Rect2(0, 0, 10, 10) }, true },
			{ Rect2(NAN_F, 20, 10, 10), "intersects", { Rect2(0, 0, 10, 10), true }, false },
			{ Rect2(0, 0, -10, 10), "has_point", { Vector2(-5, 5) }, false },
			{ Rect2(10, 10, -4, -6), "abs", {}, Rect2(6, 4, 4, 6) },
			{ Rect2i(0, 0, 5, 5), "get_center", {}, Vector2i(2, 2) },
			{ Rect2i(0, 0, -5, -5), "get_center", {}, Vector2i(-2, -2) },
			{ Rect2i(10, 10, 3, -3), "get_center", {}, Vector2i(11, 9) },
			{ Rect2i(0, 0, 10, 10), "grow_side", { 0, 2 }, Rect2i(-2, 0, 12, 10) },
			{ Rect2i(0, 0, 10, 10), "grow_side", { 3, 2 }, Rect2i(0, 0, 10, 12) },
			{ Rect2i(0, 0, 10, 10), "grow_side", { 4, 2 }, Rect2i(0, 0, 10, 10) },
			{ Rect2i(0, 0, 10, 10), "grow_individual", { 1, 2, 3, 4 }, Rect2i(-1, -2, 14, 16) },
			{ Rect2i(0, 0, 10, 10), "grow", { -1.5 }, Rect2i(1, 1, 8, 8) },
			{ Rect2i(0, 0, 10, 10), "intersects", { Rect2(0.5, 0.5, 9.9, 9.9) }, true },
			{ Rect2i(0, 0, -3, 4), "get_area", {}, -12 },
			{ Rect2i(0, 0, 65536, 65536), "get_area", {}, int64_t(4294967296) },
	});
}

TEST(BuiltinMethodsMath, PlaneIntersectionsAnswerThePointOrNull) {
	const Plane floor(Vector3(0, 0, 1), 0);
	expect_method_cases({
			{ floor, "intersects_ray", { Vector3(0, 0, 5), Vector3(0, 0, -1) }, Vector3(0, 0, 0) },
			{ floor, "intersects_ray", { Vector3(0, 0, 5), Vector3(0, 0, 1) }, Variant() },
			{ floor, "intersects_ray", { Vector3(0, 0, 5), Vector3(1, 0, 0) }, Variant() },
			{ floor, "intersects_ray", { Vector3(3, 4, 0), Vector3(1, 0, 1) }, Vector3(3, 4, 0) },
			{ floor, "intersects_segment", { Vector3(0, 0, 1), Vector3(0, 0, -1) }, Vector3(0, 0, 0) },
			{ floor, "intersects_segment", { Vector3(0, 0, 1), Vector3(0, 0, 2) }, Variant() },
			{ floor, "intersects_segment", { Vector3(0, 0, 1), Vector3(2, 0, 0) }, Vector3(2, 0, 0) },
			{ Plane(Vector3(1, 0, 0), 1), "intersect_3", { Plane(Vector3(0, 1, 0), 2), Plane(Vector3(0, 0, 1), 3) },
					Vector3(1, 2, 3) },
			{ Plane(Vector3(1, 0, 0), 0), "intersect_3", { Plane(Vector3(0, 1, 0), 0), Plane(Vector3(1, 1, 0), 0) },
					Variant() },
			{ Plane(Vector3(0, 2, 0), 3), "get_center", {}, Vector3(0, 6, 0) },
	});
}

TEST(BuiltinMethodsMath, QuaternionEulerOrders) {
	const Vector3 angles(0.3f, -0.5f, 0.7f);
	const Quaternion rotation = call_builtin_static(Variant::QUATERNION, "from_euler", { angles });
	const Vector3 back = call_builtin(rotation, "get_euler");
	EXPECT_TRUE(back.is_equal_approx(angles)) << back.x << " " << back.y << " " << back.z;
	// Each order gives the angles that Basis gives for it.
	for (int order = 0; order <= 5; order++) {
		SCOPED_TRACE(order);
		expect_same_value(call_builtin(rotation, "get_euler", { order }), Basis(rotation).get_euler(EulerOrder(order)));
	}
	for (int order : { 6, -1 }) {
		ReportCapture capture;
		expect_same_value(call_builtin(rotation, "get_euler", { order }), Vector3());
		EXPECT_EQ(capture.count(), 1u);
	}
	expect_same_value(call_builtin_static(Variant::QUATERNION, "from_euler", { Vector3() }), Quaternion());
	expect_method_cases({
			{ Quaternion(0, 0, 0, 2), "inverse", {}, Quaternion(0, 0, 0, 2) },
			{ Quaternion(), "get_axis", {}, Vector3() },
			{ Quaternion(), "get_angle", {}, 0.0 },
			{ Quaternion(), "log", {}, Quaternion(0, 0, 0, 0) },
			{ Quaternion(0, 0, 0, 5), "exp", {}, Quaternion() },
	});
}

TEST(BuiltinMethodsMath, ColourPackings) {
	expect_method_cases({
			{ Color(1, 0.5f, 0, 1), "to_argb32", {}, int64_t(4294934528) },
			{ Color(1.5f, 0, 0, 1), "to_rgba32", {}, int64_t(0x7F0000FF) },
			{ Color(1, 1, 1, 1), "to_argb64", {}, -1 },
			{ Color(0, 0, 0, 1), "to_rgba64", {}, 0xFFFF },
			{ Color(1, 0, 0, 1), "to_abgr32", {}, int64_t(0xFF0000FF) },
	});
	expect_same_value(call_builtin_static(Variant::COLOR, "hex", { int64_t(0xFF8000FF) }), Color::hex(0xFF8000FF));
	expect_same_value(call_builtin_static(Variant::COLOR, "hex64", { -1 }), Color(1, 1, 1, 1));
	expect_same_value(call_builtin_static(Variant::COLOR, "from_rgbe9995", { 0 }), Color(0, 0, 0, 1));
	expect_same_value(call_builtin_static(Variant::COLOR, "from_rgba8", { 510, -255, 0 }), Color(2, -1, 0, 1));
}

TEST(BuiltinMethodsMath, ColourCodesAndNames) {
	expect_method_cases({
			{ Color(1, 0.5f, 0, 1), "to_html", { false }, String("ff8000") },
			{ Color(1, 0.5f, 0, 1), "to_html", {}, String("ff8000ff") },
			{ Color(1.5f, 0, 0, 1), "to_html", { false }, String("ff0000") },
	});
	expect_same_value(call_builtin_static(Variant::COLOR, "html", { "#F80" }), Color(1, 8.0f / 15.0f, 0, 1));
	expect_same_value(call_builtin_static(Variant::COLOR, "html", { "" }), Color());
	{
		ReportCapture capture;
		expect_same_value(call_builtin_static(Variant::COLOR, "html", { "12345" }), Color());
		EXPECT_EQ(capture.count(), 1u);
	}
	for (const char *code : { "", "#", "#12345" }) {
		expect_same_value(call_builtin_static(Variant::COLOR, "html_is_valid", { code }), false);
	}
	expect_same_value(call_builtin_static(Variant::COLOR, "html_is_valid", { "abcd" }), true);
	const Color fallback(0.1f, 0.2f, 0.3f, 0.4f);
	expect_same_value(call_builtin_static(Variant::COLOR, "from_string", { "Light Sea-Green", fallback }),
			Color::named("LIGHT_SEA_GREEN"));
	expect_same_value(call_builtin_static(Variant::COLOR, "from_string", { "no such colour", fallback }), fallback);
	expect_same_value(call_builtin_static(Variant::COLOR, "from_hsv", { 0.7, 0, 0.5 }), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(BuiltinMethodsMath, ColourArithmetic) {
	const Color base(0.2f, 0.4f, 0.6f, 0.5f);
	expect_method_cases({
			{ Color(0, 0, 0, 0), "blend", { Color(1, 1, 1, 0) }, Color(0, 0, 0, 0) },
			{ base, "lightened", { 1 }, Color(1, 1, 1, 0.5f) },
			{ base, "darkened", { 1 }, Color(0, 0, 0, 0.5f) },
			{ Color(0, 0, 0, 0), "lerp", { Color(1, 1, 1, 1), 2 }, Color(2, 2, 2, 2) },
			{ Color(2, -1, 0.5f, 3), "clamp", {}, Color(1, 0, 0.5f, 1) },
			{ base, "inverted", {}, Color(1 - 0.2f, 1 - 0.4f, 1 - 0.6f, 0.5f) },
	});
	const Color over(1, 0, 0, 0.5f);
	const Color blended = call_builtin(Color(0, 0, 1, 1), "blend", { over });
	EXPECT_FLOAT_EQ(blended.a, 1.0f);
	EXPECT_FLOAT_EQ(blended.r, 0.5f);
	EXPECT_FLOAT_EQ(blended.b, 0.5f);
	EXPECT_FLOAT_EQ(float(call_builtin(Color(1, 1, 1), "get_luminance")), (0.2126f + 0.7152f) + 0.0722f);
	// The transfer functions switch branch exactly at their thresholds.
	const Color at_threshold = call_builtin(Color(0.04045f, 0.04f, 1, 0.3f), "srgb_to_linear");
	EXPECT_FLOAT_EQ(at_threshold.r, std::pow(float((0.04045f + 0.055) / 1.055), 2.4f));
	EXPECT_FLOAT_EQ(at_threshold.g, 0.04f / 12.92f);
	EXPECT_FLOAT_EQ(at_threshold.b, 1.0f);
	EXPECT_FLOAT_EQ(at_threshold.a, 0.3f);
	const Color back = call_builtin(Color(0.0031308f, 0.003f, 1, 0.3f), "linear_to_srgb");
	EXPECT_FLOAT_EQ(back.r, float(1.055 * double(std::pow(0.0031308f, 1.0f / 2.4f)) - 0.055));
	EXPECT_FLOAT_EQ(back.g, 0.003f * 12.92f);
	EXPECT_FLOAT_EQ(back.b, 1.0f);
}

TEST(BuiltinMethodsMath, Vector3Products) {
	const Basis outer = call_builtin(Vector3(1, 2, 3), "outer", { Vector3(4, 5, 6) });
	EXPECT_EQ(outer.rows[0], Vector3(4, 5, 6));
	EXPECT_EQ(outer.rows[1], Vector3(8, 10, 12));
	EXPECT_EQ(outer.rows[2], Vector3(12, 15, 18));
	expect_method_cases({
			{ Vector3(0, 0, 1), "octahedron_encode", {}, Vector2(0.5f, 0.5f) },
			{ Vector3(1, 0, 0), "octahedron_encode", {}, Vector2(1, 0.5f) },
	});
	expect_same_value(call_builtin_static(Variant::VECTOR3, "octahedron_decode", { Vector2(1, 1) }), Vector3(0, 0, -1));
}

} // namespace
