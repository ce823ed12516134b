// The numeric utility functions: trigonometry, remainders, rounding, snapping, number tests,
// interpolation, wrapping, extremes and clamping.
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/variant/array.h"
#include "tests/core/variant/utility_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr double PI = 3.141592653589793;
constexpr double TAU = 6.283185307179586;
constexpr int64_t INT64_LOWEST = INT64_MIN;

// The C library's value, computed at run time as the function under test computes it (a constant
// folded by the compiler may round differently).
double library(double (*p_function)(double), double p_x) {
	volatile double x = p_x;
	return p_function(x);
}

struct ValueCase {
	const char *name;
	std::vector<Variant> args;
	Variant expected;
};

void expect_values(const std::vector<ValueCase> &p_cases) {
	for (const ValueCase &c : p_cases) {
		expect_utility_value(c.name, c.args, c.expected);
	}
}

struct RefusalCase {
	const char *name;
	std::vector<Variant> args;
	int argument;
	Variant::Type expected_type;
	Variant result;
};

// A refused argument: the checked call says which and returns the message (or nil); the other two
// entry points return the same value and nothing else.
void expect_refusals(const std::vector<RefusalCase> &p_cases) {
	for (const RefusalCase &c : p_cases) {
		const UtilityCallResult result = call_utility(c.name, c.args);
		EXPECT_EQ(result.error.error, CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE) << c.name;
		EXPECT_EQ(result.error.argument, c.argument) << c.name;
		EXPECT_EQ(result.error.expected, c.expected_type) << c.name;
		EXPECT_SAME_VALUE(result.value, c.result) << c.name;
		EXPECT_SAME_VALUE(call_utility_validated(c.name, c.args), c.result) << c.name;
		EXPECT_SAME_VALUE(call_utility_ptr(c.name, c.args), c.result) << c.name;
	}
}

const Variant NUMBER_OR_VECTOR = Variant("Argument \"x\" must be \"int\", \"float\", \"Vector2\", \"Vector2i\", "
										 "\"Vector3\", \"Vector3i\", \"Vector4\", or \"Vector4i\".");

TEST(VariantUtilityMath, InverseFunctionsHoldTheirArgumentToTheDomain) {
	expect_values({
			{ "asin", { 2.0 }, 1.5707963267948966 },
			{ "asin", { -5.0 }, -1.5707963267948966 },
			{ "asin", { -UTILITY_INF }, -1.5707963267948966 },
			{ "asin", { 0.5 }, library(std::asin, 0.5) },
			{ "asin", { UTILITY_NAN }, UTILITY_NAN },
			{ "acos", { 1.5 }, 0.0 },
			{ "acos", { -1.5 }, 3.141592653589793 },
			{ "acosh", { 0.5 }, 0.0 },
			{ "acosh", { 1.0 }, 0.0 },
			{ "acosh", { 2.0 }, library(std::acosh, 2.0) },
			{ "acosh", { UTILITY_NAN }, UTILITY_NAN },
			{ "atanh", { 1.0 }, UTILITY_INF },
			{ "atanh", { -3.0 }, -UTILITY_INF },
			{ "atanh", { 0.5 }, library(std::atanh, 0.5) },
			{ "sqrt", { -1.0 }, UTILITY_NAN },
			{ "sqrt", { -0.0 }, -0.0 },
			{ "atan2", { 1.0, 0.0 }, PI / 2 },
			{ "atan2", { 0.0, -1.0 }, PI },
			{ "tanh", { 0.5 }, library(std::tanh, 0.5) },
	});
}

TEST(VariantUtilityMath, Remainders) {
	expect_values({
			{ "fmod", { 7.5, 2.0 }, 1.5 },
			{ "fmod", { -7.5, 2.0 }, -1.5 },
			{ "fmod", { 7.5, -2.0 }, 1.5 },
			{ "fmod", { 5.0, UTILITY_INF }, 5.0 },
			{ "fmod", { 1.0, 0.0 }, UTILITY_NAN },
			{ "fposmod", { -1.5, 1.0 }, 0.5 },
			{ "fposmod", { 5.0, -3.0 }, -1.0 },
			{ "fposmod", { -4.0, 2.0 }, 0.0 },
			{ "fposmod", { -1e-20, 1.0 }, 1.0 },
			{ "fposmod", { 3.0, 0.0 }, UTILITY_NAN },
			{ "posmod", { -7, 3 }, int64_t(2) },
			{ "posmod", { 7, -3 }, int64_t(-2) },
			{ "posmod", { -7, -3 }, int64_t(-1) },
			{ "posmod", { 6, -3 }, int64_t(0) },
			{ "posmod", { INT64_LOWEST, -1 }, int64_t(0) },
	});
}

TEST(VariantUtilityMath, PosmodByZeroReportsAndGivesZero) {
	ReportCapture capture;
	const UtilityCallResult result = call_utility("posmod", { 5, 0 });
	EXPECT_EQ(result.error.error, CallableCallError::CALL_OK);
	EXPECT_SAME_VALUE(result.value, Variant(int64_t(0)));
	EXPECT_EQ(capture.only().error, "Condition \"p_y == 0\" is true. Returning: 0");
	EXPECT_EQ(capture.only().message, "Division by zero in posmod is undefined. Returning 0 as fallback.");
	EXPECT_EQ(capture.only().function, "posmod");
	EXPECT_EQ(capture.only().file, "core/math/math_funcs");
	EXPECT_EQ(capture.only().type, ERROR_TYPE_ERROR);
	// The other entry points make the same one report.
	EXPECT_SAME_VALUE(call_utility_ptr("posmod", { 5, 0 }), Variant(int64_t(0)));
	EXPECT_EQ(capture.count(), 2u);
}

TEST(VariantUtilityMath, RoundingKeepsTheTypeOfTheArgument) {
	expect_values({
			{ "round", { 2.5 }, 3.0 },
			{ "round", { -2.5 }, -3.0 },
			{ "round", { 0.49999999999999994 }, 0.0 },
			{ "round", { -0.3 }, -0.0 },
			{ "roundf", { -0.3 }, -0.0 },
			{ "floorf", { UTILITY_INF }, UTILITY_INF },
			{ "ceilf", { -0.0 }, -0.0 },
			{ "roundi", { -0.5 }, int64_t(-1) },
			{ "floori", { -1.5 }, int64_t(-2) },
			{ "ceili", { -1.5 }, int64_t(-1) },
			{ "floori", { UTILITY_NAN }, INT64_LOWEST },
			{ "roundi", { 1e19 }, INT64_LOWEST },
			{ "ceili", { -UTILITY_INF }, INT64_LOWEST },
			{ "floor", { 7 }, int64_t(7) },
			{ "floor", { Vector2i(3, -4) }, Vector2i(3, -4) },
			{ "floor", { Vector2(1.5, -1.5) }, Vector2(1.0, -2.0) },
			{ "ceil", { Vector3(0.2, -0.2, 1.0) }, Vector3(1.0, -0.0, 1.0) },
			{ "round", { Vector4(0.5f, 0.49999997f, -0.5f, 2.5f) }, Vector4(1, 0, -1, 3) },
			{ "ceil", { Vector4i(1, 2, 3, 4) }, Vector4i(1, 2, 3, 4) },
			// The typed forms convert instead of refusing.
			{ "floorf", { "2.7" }, 2.0 },
			{ "absi", { -3.9 }, int64_t(3) },
			{ "signf", { Array() }, 0.0 },
	});
	// The float vector keeps the sign of a zero component.
	EXPECT_TRUE(std::signbit(Vector3(utility("ceil", { Vector3(0.2, -0.2, 1.0) })).y));
}

TEST(VariantUtilityMath, AbsoluteValueAndSign) {
	expect_values({
			{ "abs", { INT64_LOWEST }, INT64_LOWEST },
			{ "abs", { -2.5 }, 2.5 },
			{ "abs", { Vector2i(INT32_MIN, -5) }, Vector2i(INT32_MIN, 5) },
			{ "abs", { Vector3(-1, 0, 2) }, Vector3(1, 0, 2) },
			{ "abs", { Vector4(-0.0, -1, 1, -2) }, Vector4(0, 1, 1, 2) },
			{ "absf", { -0.0 }, 0.0 },
			{ "absf", { -UTILITY_INF }, UTILITY_INF },
			{ "absi", { INT64_LOWEST }, INT64_LOWEST },
			{ "sign", { -5 }, int64_t(-1) },
			{ "sign", { 0.0 }, 0.0 },
			{ "signf", { -0.0 }, 0.0 },
			{ "signf", { UTILITY_NAN }, 0.0 },
			{ "signi", { INT64_LOWEST }, int64_t(-1) },
			{ "sign", { Vector3(-2.0, 0.0, UTILITY_NAN) }, Vector3(-1.0, 0.0, 0.0) },
			{ "sign", { Vector4i(-7, 0, 3, INT32_MAX) }, Vector4i(-1, 0, 1, 1) },
			{ "sign", { Vector2(-0.0, 3) }, Vector2(0, 1) },
	});
	// Both zeros give +0.0.
	EXPECT_FALSE(std::signbit(double(utility("signf", { -0.0 }))));
	EXPECT_FALSE(std::signbit(double(utility("absf", { -0.0 }))));
}

TEST(VariantUtilityMath, VariantRoundingRefusesOtherTypes) {
	expect_refusals({
			{ "floor", { true }, 0, Variant::NIL, NUMBER_OR_VECTOR },
			{ "abs", { "3" }, 0, Variant::NIL, NUMBER_OR_VECTOR },
			{ "sign", { Variant() }, 0, Variant::NIL, NUMBER_OR_VECTOR },
			{ "round", { Rect2() }, 0, Variant::NIL, NUMBER_OR_VECTOR },
			{ "ceil", { Color() }, 0, Variant::NIL, NUMBER_OR_VECTOR },
	});
}

TEST(VariantUtilityMath, SnappingFollowsTheTypeOfTheStep) {
	expect_values({
			{ "snapped", { 2.5, 1 }, int64_t(3) },
			{ "snapped", { -2.5, 1.0 }, -2.0 },
			{ "snapped", { 13, 5 }, int64_t(15) },
			{ "snapped", { -7, 5 }, int64_t(-5) },
			{ "snapped", { 7, 2.5 }, 7.5 },
			{ "snapped", { 2.7, 1 }, int64_t(3) },
			{ "snapped", { 2.7, 0 }, int64_t(2) },
			{ "snapped", { 2.7, 0.0 }, 2.7 },
			{ "snapped", { Vector2(1.3, 2.6), Vector2(0.5, 0) }, Vector2(1.5, 2.6) },
			{ "snapped", { Vector2i(7, -7), Vector2i(5, 5) }, Vector2i(5, -5) },
			{ "snapped", { Vector3i(7, 8, 9), Vector3i(0, 4, 10) }, Vector3i(7, 8, 10) },
			{ "snapped", { Vector4(0.26, 1, 2, 3), Vector4(0.25, 1, 1, 2) }, Vector4(0.25, 1, 2, 4) },
			{ "snappedi", { 2.7, 0 }, int64_t(2) },
			{ "snappedi", { -7.5, 5 }, int64_t(-5) },
			{ "snappedf", { 0.5, 0 }, 0.5 },
			{ "snappedf", { 1.0, UTILITY_NAN }, UTILITY_NAN },
	});
	expect_refusals({
			{ "snapped", { Vector2(1, 1), 0.5 }, 1, Variant::VECTOR2, Variant() },
			{ "snapped", { Vector2(1, 1), Vector3(1, 1, 1) }, 1, Variant::VECTOR2, Variant() },
			{ "snapped", { Vector4i(), 1 }, 1, Variant::VECTOR4I, Variant() },
			{ "snapped", { "1", 1 }, 0, Variant::NIL, NUMBER_OR_VECTOR },
			{ "snapped", { true, 1 }, 0, Variant::NIL, NUMBER_OR_VECTOR },
			{ "snapped", { "1", "1" }, 0, Variant::NIL, NUMBER_OR_VECTOR },
			{ "snapped", { 1, "1" }, 1, Variant::NIL, Variant("Argument \"step\" must be \"int\" or \"float\".") },
	});
}

TEST(VariantUtilityMath, PowersLogarithmsAndNumberTests) {
	expect_values({
			{ "pow", { 0, -1 }, UTILITY_INF },
			{ "pow", { 2, 10 }, 1024.0 },
			{ "log", { 0 }, -UTILITY_INF },
			{ "log", { -1 }, UTILITY_NAN },
			{ "exp", { 0 }, 1.0 },
			{ "is_inf", { -UTILITY_INF }, true },
			{ "is_inf", { UTILITY_NAN }, false },
			{ "is_finite", { UTILITY_NAN }, false },
			{ "is_finite", { 1e308 }, true },
			{ "is_nan", { UTILITY_NAN }, true },
			{ "is_nan", { 1.0 }, false },
			{ "is_zero_approx", { 0.00001 }, false },
			{ "is_zero_approx", { 0.0000099 }, true },
			{ "is_zero_approx", { UTILITY_NAN }, false },
			{ "is_equal_approx", { UTILITY_INF, UTILITY_INF }, true },
			{ "is_equal_approx", { UTILITY_INF, 1.0e308 }, false },
			{ "is_equal_approx", { UTILITY_NAN, UTILITY_NAN }, false },
			// The tolerance comes from the first argument alone.
			{ "is_equal_approx", { 1000000.0, 1000010.0 }, false },
			{ "is_equal_approx", { 1000010.0, 1000000.0 }, true },
	});
}

TEST(VariantUtilityMath, EasingAndStepDecimals) {
	expect_values({
			{ "ease", { 0.5, 2 }, 0.25 },
			{ "ease", { 0.5, 0.5 }, 0.75 },
			{ "ease", { 0.25, -2 }, 0.125 },
			{ "ease", { 0.75, -2 }, 0.875 },
			{ "ease", { 0.3, 0 }, 0.0 },
			{ "ease", { 1.5, 2 }, 1.0 },
			{ "ease", { -1, 2 }, 0.0 },
			{ "step_decimals", { 5 }, int64_t(0) },
			{ "step_decimals", { 0.5 }, int64_t(1) },
			{ "step_decimals", { 0.25 }, int64_t(1) },
			{ "step_decimals", { 0.05 }, int64_t(2) },
			{ "step_decimals", { -0.05 }, int64_t(2) },
			{ "step_decimals", { 1.0005 }, int64_t(4) },
			{ "step_decimals", { 0.000000005 }, int64_t(9) },
			{ "step_decimals", { 0.0000000001 }, int64_t(0) },
			{ "step_decimals", { 0.99995 }, int64_t(0) },
			{ "step_decimals", { 2147483647.5 }, int64_t(1) },
			{ "step_decimals", { 2147483648.5 }, int64_t(0) },
			{ "step_decimals", { UTILITY_INF }, int64_t(0) },
			{ "step_decimals", { UTILITY_NAN }, int64_t(0) },
	});
}

TEST(VariantUtilityMath, LinearInterpolationByType) {
	const Quaternion quarter_turn(Vector3(0, 0, 1), float(PI / 2));
	const Basis scaled = Basis().scaled(Vector3(2, 2, 2));
	expect_values({
			{ "lerp", { 0, 10, 0.5 }, 5.0 },
			{ "lerp", { 0, 10, 1.5 }, 15.0 },
			{ "lerp", { 0.0, 10.0, -0.5 }, -5.0 },
			{ "lerp", { 0.0, 10.0, 1 }, 10.0 },
			{ "lerp", { 0.0, 10.0, "0.25" }, 2.5 },
			// A weight of another type counts as 0.
			{ "lerp", { 3, 10, Vector2(1, 1) }, 3.0 },
			{ "lerp", { Vector2(0, 0), Vector2(2, 4), 0.25 }, Vector2(0.5, 1) },
			{ "lerp", { Vector3(1, 2, 3), Vector3(3, 2, 1), 0.5 }, Vector3(2, 2, 2) },
			{ "lerp", { Vector4(0, 0, 0, 0), Vector4(4, 4, 4, 4), 0.75 }, Vector4(3, 3, 3, 3) },
			{ "lerp", { Color(0, 0, 0, 0), Color(1, 1, 1, 1), 0.5 }, Color(0.5, 0.5, 0.5, 0.5) },
			{ "lerp", { quarter_turn, -quarter_turn, 0.5 }, quarter_turn },
			{ "lerp", { Basis(), scaled, 0.5 }, Basis().slerp(scaled, 0.5f) },
			{ "lerp", { Transform2D(), Transform2D(0.5f, Vector2(2, 4)), 0.5 },
					Transform2D().interpolate_with(Transform2D(0.5f, Vector2(2, 4)), 0.5f) },
			{ "lerp", { Transform3D(), Transform3D(Basis(), Vector3(2, 4, 6)), 0.5 },
					Transform3D(Basis(), Vector3(1, 2, 3)) },
			{ "lerpf", { 1, 3, 0.5 }, 2.0 },
			{ "lerpf", { 1, 3, 2 }, 5.0 },
			{ "lerpf", { 7.25, 7.25, 1e10 }, 7.25 },
	});
	const Variant from_message = Variant("Argument \"from\" must be \"int\", \"float\", \"Vector2\", \"Vector3\", "
										 "\"Vector4\", \"Color\", \"Quaternion\", \"Basis\", \"Transform2D\", or "
										 "\"Transform3D\".");
	expect_refusals({
			{ "lerp", { 0, 10.0, 0.5 }, 1, Variant::INT, Variant() },
			{ "lerp", { Vector2(0, 0), Vector3(1, 1, 1), 0.5 }, 1, Variant::VECTOR2, Variant() },
			{ "lerp", { Vector2i(0, 0), Vector2i(2, 2), 0.5 }, 0, Variant::NIL, from_message },
			{ "lerp", { true, false, 0.5 }, 0, Variant::NIL, from_message },
			{ "lerp", { "a", 1, 0.5 }, 0, Variant::NIL, from_message },
	});
}

TEST(VariantUtilityMath, CubicAndBezierCurves) {
	expect_values({
			{ "cubic_interpolate", { 0, 1, 0, 1, 0.5 }, 0.5 },
			{ "cubic_interpolate", { 0, 1, 0, 1, 2 }, -1.0 },
			{ "cubic_interpolate", { 0.3, 1, 7, -4, 0 }, 0.3 },
			{ "cubic_interpolate_angle", { 7, 7.1, 6.9, 7.2, 0 }, 0.7168146928204138 },
			{ "cubic_interpolate_angle", { 3, -3, 2.9, -2.9, 0.5 }, 3.141592653589793 },
			{ "cubic_interpolate_in_time", { 1, 3, 10, 20, 0.7, 0, -1, 2 }, 2.0 },
			{ "cubic_interpolate_in_time", { 1, 3, 10, 20, 0.7, 0, 0, 0 }, 15.0 },
			{ "cubic_interpolate_in_time", { 0, 1, -1, 2, 0.5, 1, -1, 2 }, 0.5 },
			{ "cubic_interpolate_angle_in_time", { 7, 7.1, 6.9, 7.2, 0, 1, -1, 2 }, 0.7168146928204138 },
			{ "bezier_interpolate", { 0, 1, 2, 3, 0.5 }, 1.5 },
			{ "bezier_derivative", { 0, 1, 2, 3, 0.5 }, 3.0 },
			{ "bezier_derivative", { 0, 0, 1, 1, 0 }, 0.0 },
	});
	// Near the half turn, the plain cubic goes the long way round.
	EXPECT_LT(std::fabs(double(utility("cubic_interpolate", { 3, -3, 2.9, -2.9, 0.5 }))), 0.1);
}

TEST(VariantUtilityMath, AnglesStepsAndMaps) {
	expect_values({
			{ "angle_difference", { 0, PI }, -PI },
			{ "angle_difference", { 0, -PI }, PI },
			{ "angle_difference", { 0, 1.5 * PI }, -1.5707963267948966 },
			{ "angle_difference", { 0, TAU }, 0.0 },
			{ "angle_difference", { 0, UTILITY_INF }, UTILITY_NAN },
			{ "lerp_angle", { 0, 1.5 * PI, 0.5 }, -0.7853981633974483 },
			{ "inverse_lerp", { 0, 10, 15 }, 1.5 },
			{ "inverse_lerp", { 1, 1, 2 }, UTILITY_INF },
			{ "inverse_lerp", { 1, 1, 0 }, -UTILITY_INF },
			{ "inverse_lerp", { 1, 1, 1 }, UTILITY_NAN },
			{ "remap", { 5, 0, 10, 100, 200 }, 150.0 },
			{ "remap", { 15, 0, 10, 100, 200 }, 250.0 },
			{ "remap", { 1, 1, 1, 5, 5 }, UTILITY_NAN },
			{ "smoothstep", { 0, 1, 0.25 }, 0.15625 },
			{ "smoothstep", { 0, 1, -1 }, 0.0 },
			{ "smoothstep", { 0, 1, 2 }, 1.0 },
			{ "smoothstep", { 1, 0, 0.25 }, 0.84375 },
			{ "smoothstep", { 1, 1, 1 }, 0.0 },
			{ "smoothstep", { 1, 1, 1.5 }, 1.0 },
			{ "smoothstep", { 1, 0.999999, 0.5 }, 1.0 },
			{ "smoothstep", { 1, 0.999999, 0.9999995 }, 0.0 },
			{ "move_toward", { 0, 10, 3 }, 3.0 },
			{ "move_toward", { 0, 10, 20 }, 10.0 },
			{ "move_toward", { 0, 10, -3 }, -3.0 },
			{ "move_toward", { 5, 5, -1 }, 5.0 },
			{ "rotate_toward", { 0, PI / 2, 10 }, 1.5707963267948966 },
			{ "rotate_toward", { 0, TAU, 1 }, 0.0 },
			{ "rotate_toward", { 0, 4, 0.5 }, -0.5 },
			{ "rotate_toward", { 0, 1, -10 }, -2.141592653589793 },
			{ "rotate_toward", { 0, 0, -1 }, -1.0 },
			{ "rotate_toward", { 0, 0, -10 }, -PI },
	});
}

TEST(VariantUtilityMath, UnitConversions) {
	expect_values({
			{ "deg_to_rad", { 180 }, 3.141592653589793 },
			{ "rad_to_deg", { 3.141592653589793 }, 180.0 },
			{ "linear_to_db", { 1 }, 0.0 },
			{ "linear_to_db", { 0 }, -UTILITY_INF },
			{ "linear_to_db", { -1 }, UTILITY_NAN },
			{ "db_to_linear", { 0 }, 1.0 },
			{ "db_to_linear", { 20 }, library(std::exp, 20 * 0.11512925464970228) },
	});
}

TEST(VariantUtilityMath, Wrapping) {
	expect_values({
			{ "wrapi", { 3, 0, 3 }, int64_t(0) },
			{ "wrapi", { -1, 0, 3 }, int64_t(2) },
			{ "wrapi", { 7, -2, 2 }, int64_t(-1) },
			{ "wrapi", { 5, 3, 3 }, int64_t(3) },
			{ "wrapi", { 5, 10, 0 }, int64_t(5) },
			{ "wrapi", { 15, 10, 0 }, int64_t(5) },
			{ "wrapi", { 0, 10, 0 }, int64_t(10) },
			{ "wrapi", { 5000000000, 0, 10 }, int64_t(0) },
			{ "wrapi", { INT64_LOWEST, 0, -1 }, int64_t(0) },
			{ "wrapi", { INT64_MAX, INT64_LOWEST, INT64_MAX }, INT64_LOWEST },
			{ "wrapf", { 3, 0, 3 }, 0.0 },
			{ "wrapf", { 2.99999999, 0, 3 }, 0.0 },
			{ "wrapf", { -1, 0, 3 }, 2.0 },
			{ "wrapf", { 7.5, -2, 2 }, -0.5 },
			{ "wrapf", { 5, 1, 1.000001 }, 1.0 },
			{ "wrapf", { 0, 10, 0 }, 10.0 },
			{ "wrap", { 5, 0, 3 }, int64_t(2) },
			{ "wrap", { 5, 0, 3.0 }, 2.0 },
			{ "wrap", { 5.5, 0, 3 }, 2.5 },
			// Integers wrap on their low 32 bits here.
			{ "wrap", { 5000000000, 0, 10 }, int64_t(4) },
	});
	expect_refusals({
			{ "wrap", { "5", 0, 3 }, 0, Variant::FLOAT, Variant() },
			{ "wrap", { 5, "0", 3 }, 1, Variant::INT, Variant() },
			{ "wrap", { 5.0, 0, Variant() }, 2, Variant::FLOAT, Variant() },
	});
}

TEST(VariantUtilityMath, MinimumAndMaximum) {
	expect_values({
			{ "max", { 1, 3, 2 }, int64_t(3) },
			{ "max", { 1, 2.5 }, 2.5 },
			{ "max", { 2, 2.0 }, int64_t(2) },
			{ "min", { 3.0, 3 }, 3.0 },
			{ "min", { 2, 1, 1.0 }, int64_t(1) },
			{ "max", { UTILITY_NAN, 5 }, UTILITY_NAN },
			{ "max", { 5, UTILITY_NAN, 4 }, int64_t(5) },
			{ "maxi", { -3, INT64_LOWEST }, int64_t(-3) },
			{ "mini", { -3, INT64_LOWEST }, INT64_LOWEST },
			{ "maxf", { UTILITY_NAN, 1 }, 1.0 },
			{ "maxf", { 1, UTILITY_NAN }, UTILITY_NAN },
			{ "maxf", { 0.0, -0.0 }, -0.0 },
			{ "minf", { -0.0, 0.0 }, 0.0 },
	});
	expect_refusals({
			{ "max", { 1, "2" }, 1, Variant::FLOAT, Variant() },
			{ "min", { Vector2(), 2 }, 0, Variant::FLOAT, Variant() },
			{ "min", { 1, 2, 3, true }, 3, Variant::FLOAT, Variant() },
	});

	for (const char *name : { "max", "min" }) {
		CallableCallError preset;
		preset.argument = 5;
		const UtilityCallResult too_few = call_utility(name, { 1 }, preset);
		EXPECT_EQ(too_few.error.error, CallableCallError::CALL_TOO_FEW_ARGS) << name;
		EXPECT_EQ(too_few.error.expected, 2) << name;
		EXPECT_EQ(too_few.error.argument, 5) << name;
		EXPECT_EQ(call_utility_ptr(name, {}), Variant()) << name;
	}
}

TEST(VariantUtilityMath, Clamping) {
	expect_values({
			{ "clamp", { 0, 1.0, 3 }, 1.0 },
			{ "clamp", { 5, 1.0, 3 }, int64_t(3) },
			{ "clamp", { 5, 10, 0 }, int64_t(0) },
			{ "clamp", { 2, 1, 3 }, int64_t(2) },
			{ "clamp", { "m", "a", "k" }, Variant("k") },
			{ "clampi", { 5, 10, 0 }, int64_t(10) },
			{ "clampi", { 20, 10, 0 }, int64_t(0) },
			{ "clampf", { UTILITY_NAN, 0, 1 }, UTILITY_NAN },
			{ "clampf", { 5, UTILITY_NAN, 1 }, 1.0 },
			{ "clampf", { -5, 0, UTILITY_NAN }, 0.0 },
	});
	expect_refusals({
			{ "clamp", { Vector2(), 1, 2 }, 1, Variant::VECTOR2, Variant() },
			// The second comparison sees the raised value, so the expected type is min's.
			{ "clamp", { 0, 1.0, Array() }, 2, Variant::FLOAT, Variant() },
	});
}

TEST(VariantUtilityMath, PowersOfTwoAndFolding) {
	expect_values({
			{ "nearest_po2", { 0 }, int64_t(0) },
			{ "nearest_po2", { 1 }, int64_t(1) },
			{ "nearest_po2", { 3 }, int64_t(4) },
			{ "nearest_po2", { 1024 }, int64_t(1024) },
			{ "nearest_po2", { 1025 }, int64_t(2048) },
			{ "nearest_po2", { -5 }, int64_t(0) },
			{ "nearest_po2", { INT64_LOWEST }, INT64_LOWEST },
			{ "nearest_po2", { (int64_t(1) << 62) + 1 }, INT64_LOWEST },
			{ "pingpong", { 5, 0 }, 0.0 },
			{ "pingpong", { 7.5, 3 }, 1.5 },
			{ "pingpong", { 0, 2 }, 0.0 },
			{ "pingpong", { 1, 2 }, 1.0 },
			{ "pingpong", { 2, 2 }, 2.0 },
			{ "pingpong", { 3, 2 }, 1.0 },
			{ "pingpong", { 4, 2 }, 0.0 },
			{ "pingpong", { -1, 2 }, 1.0 },
			{ "pingpong", { 3, -2 }, 1.0 },
	});
}

// max, min and clamp pick between numbers exactly as the comparison operators order them, huge
// integers, infinities and NaN included.
TEST(VariantUtilityMath, ExtremesFollowTheComparisonOperators) {
	const std::vector<Variant> numbers = { Variant(int64_t(9007199254740993)), Variant(int64_t(9007199254740992)),
		Variant(9007199254740992.0),
		Variant(INT64_LOWEST), Variant(INT64_MAX), Variant(9223372036854775808.0), Variant(-0.0), Variant(0),
		Variant(UTILITY_NAN), Variant(UTILITY_INF), Variant(-UTILITY_INF), Variant(2), Variant(2.0) };
	const auto less = [](const Variant &p_a, const Variant &p_b) {
		Variant result;
		bool valid = false;
		Variant::evaluate(Variant::OP_LESS, p_a, p_b, result, valid);
		EXPECT_TRUE(valid);
		return bool(result);
	};
	for (const Variant &a : numbers) {
		for (const Variant &b : numbers) {
			expect_utility_value("max", { a, b }, less(a, b) ? b : a);
			expect_utility_value("min", { a, b }, less(b, a) ? b : a);
			for (const Variant &c : { Variant(1), Variant(1.5) }) {
				const Variant raised = less(c, a) ? a : c;
				expect_utility_value("clamp", { c, a, b }, less(b, raised) ? b : raised);
			}
		}
	}
}

} // namespace
