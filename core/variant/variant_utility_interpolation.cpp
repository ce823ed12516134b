// Utility functions that interpolate: linear, cubic and Bézier interpolation, angles, steps and maps.
#include "core/variant/variant_utility.h"

#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/math_funcs.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/variant/variant_utility_numbers.h"

#include <cmath>

namespace {

constexpr double TAU_64 = Math::TAU_64;
constexpr double PI_64 = Math::PI_64;

double linear(double p_a, double p_b, double p_weight) {
	return p_a + (p_b - p_a) * p_weight;
}

// Linear interpolation by the type of `from`. Rotations and transforms take their interpolation
// from the math types; everything else goes component by component, in the type's own precision.
Variant utility_lerp(CallableCallError &r_error, const Variant &p_from, const Variant &p_to, const Variant &p_weight) {
	r_error.error = CallableCallError::CALL_OK;
	const Variant::Type type = p_from.get_type();
	switch (type) {
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::VECTOR2:
		case Variant::VECTOR3:
		case Variant::VECTOR4:
		case Variant::COLOR:
		case Variant::QUATERNION:
		case Variant::BASIS:
		case Variant::TRANSFORM2D:
		case Variant::TRANSFORM3D:
			break;
		default:
			r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
			r_error.argument = 0;
			r_error.expected = Variant::NIL;
			return Variant("Argument \"from\" must be \"int\", \"float\", \"Vector2\", \"Vector3\", \"Vector4\", "
						   "\"Color\", \"Quaternion\", \"Basis\", \"Transform2D\", or \"Transform3D\".");
	}
	if (p_to.get_type() != type) {
		r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
		r_error.argument = 1;
		r_error.expected = type;
		return Variant();
	}

	const double weight = utility_is_number(p_weight) ? utility_number_as_double(p_weight) : double(p_weight);
	const float weight32 = float(weight);
	switch (type) {
		case Variant::VECTOR2:
			return Variant(Vector2(p_from).lerp(Vector2(p_to), weight32));
		case Variant::VECTOR3:
			return Variant(Vector3(p_from).lerp(Vector3(p_to), weight32));
		case Variant::VECTOR4:
			return Variant(Vector4(p_from).lerp(Vector4(p_to), weight32));
		case Variant::COLOR:
			return Variant(Color(p_from).lerp(Color(p_to), weight32));
		case Variant::QUATERNION:
			return Variant(Quaternion(p_from).slerp(Quaternion(p_to), weight32));
		case Variant::BASIS:
			return Variant(Basis(p_from).slerp(Basis(p_to), weight32));
		case Variant::TRANSFORM2D:
			return Variant(Transform2D(p_from).interpolate_with(Transform2D(p_to), weight32));
		case Variant::TRANSFORM3D:
			return Variant(Transform3D(p_from).interpolate_with(Transform3D(p_to), weight32));
		default: {
			// Two ints give a float too.
			const double from = utility_number_as_double(p_from);
			return Variant((utility_number_as_double(p_to) - from) * weight + from);
		}
	}
}

double utility_lerpf(double p_from, double p_to, double p_weight) {
	return (p_to - p_from) * p_weight + p_from;
}

double utility_cubic_interpolate(double p_from, double p_to, double p_pre, double p_post, double p_weight) {
	return Math::cubic_interpolate(p_from, p_to, p_pre, p_post, p_weight);
}

// The signed shortest turn from one angle to another, within [-PI, PI].
double angle_difference(double p_from, double p_to) {
	const double difference = std::fmod(p_to - p_from, TAU_64);
	return std::fmod(difference + difference, TAU_64) - difference;
}

// The angle moved by whole turns so that it lies within half a turn of the reference.
double angle_next_to(double p_reference, double p_angle) {
	const double difference = std::fmod(p_angle - p_reference, TAU_64);
	return p_reference + std::fmod(difference + difference, TAU_64) - difference;
}

struct UnwrappedAngles {
	double from;
	double to;
	double pre;
	double post;
};

// Brings the four angles onto one unbroken stretch; post follows to, not from.
UnwrappedAngles unwrap_angles(double p_from, double p_to, double p_pre, double p_post) {
	UnwrappedAngles angles;
	angles.from = std::fmod(p_from, TAU_64);
	angles.pre = angle_next_to(angles.from, p_pre);
	angles.to = angle_next_to(angles.from, p_to);
	angles.post = angle_next_to(angles.to, p_post);
	return angles;
}

double utility_cubic_interpolate_angle(double p_from, double p_to, double p_pre, double p_post, double p_weight) {
	const UnwrappedAngles angles = unwrap_angles(p_from, p_to, p_pre, p_post);
	return Math::cubic_interpolate(angles.from, angles.to, angles.pre, angles.post, p_weight);
}

// Three levels of linear interpolation over points placed at times. A guard replaces only a
// division by an exact zero.
double cubic_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight, double p_to_t,
		double p_pre_t, double p_post_t) {
	const double t = 0.0 + p_weight * p_to_t;
	const double w1 = p_pre_t == 0 ? 0.0 : (t - p_pre_t) / -p_pre_t;
	const double w2 = p_to_t == 0 ? 0.5 : t / p_to_t;
	const double w3 = p_post_t - p_to_t == 0 ? 1.0 : (t - p_to_t) / (p_post_t - p_to_t);
	const double a1 = linear(p_pre, p_from, w1);
	const double a2 = linear(p_from, p_to, w2);
	const double a3 = linear(p_to, p_post, w3);
	const double w4 = p_to_t - p_pre_t == 0 ? 0.0 : (t - p_pre_t) / (p_to_t - p_pre_t);
	const double w5 = p_post_t == 0 ? 1.0 : t / p_post_t;
	const double b1 = linear(a1, a2, w4);
	const double b2 = linear(a2, a3, w5);
	return linear(b1, b2, w2);
}

double utility_cubic_interpolate_in_time(double p_from, double p_to, double p_pre, double p_post, double p_weight,
		double p_to_t, double p_pre_t, double p_post_t) {
	return cubic_in_time(p_from, p_to, p_pre, p_post, p_weight, p_to_t, p_pre_t, p_post_t);
}

double utility_cubic_interpolate_angle_in_time(double p_from, double p_to, double p_pre, double p_post,
		double p_weight, double p_to_t, double p_pre_t, double p_post_t) {
	const UnwrappedAngles angles = unwrap_angles(p_from, p_to, p_pre, p_post);
	return cubic_in_time(angles.from, angles.to, angles.pre, angles.post, p_weight, p_to_t, p_pre_t, p_post_t);
}

double utility_bezier_interpolate(double p_start, double p_control_1, double p_control_2, double p_end, double p_t) {
	const double omt = 1.0 - p_t;
	const double omt2 = omt * omt;
	const double omt3 = omt2 * omt;
	const double t2 = p_t * p_t;
	const double t3 = t2 * p_t;
	return p_start * omt3 + p_control_1 * omt2 * p_t * 3.0 + p_control_2 * omt * t2 * 3.0 + p_end * t3;
}

double utility_bezier_derivative(double p_start, double p_control_1, double p_control_2, double p_end, double p_t) {
	const double omt = 1.0 - p_t;
	const double omt2 = omt * omt;
	const double t2 = p_t * p_t;
	return (p_control_1 - p_start) * 3.0 * omt2 + (p_control_2 - p_control_1) * 6.0 * omt * p_t +
			(p_end - p_control_2) * 3.0 * t2;
}

double utility_angle_difference(double p_from, double p_to) {
	return angle_difference(p_from, p_to);
}

double utility_lerp_angle(double p_from, double p_to, double p_weight) {
	return p_from + angle_difference(p_from, p_to) * p_weight;
}

double utility_inverse_lerp(double p_from, double p_to, double p_weight) {
	return (p_weight - p_from) / (p_to - p_from);
}

double utility_remap(double p_value, double p_istart, double p_istop, double p_ostart, double p_ostop) {
	const double ratio = (p_value - p_istart) / (p_istop - p_istart);
	return p_ostart + (p_ostop - p_ostart) * ratio;
}

double utility_smoothstep(double p_from, double p_to, double p_x) {
	// Edges too close to divide by: a hard step, falling when the edges are reversed.
	if (Math::is_equal_approx(p_from, p_to)) {
		if (p_from <= p_to) {
			return p_x <= p_from ? 0.0 : 1.0;
		}
		return p_x <= p_to ? 1.0 : 0.0;
	}
	double s = (p_x - p_from) / (p_to - p_from);
	if (s < 0.0) {
		s = 0.0;
	} else if (s > 1.0) {
		s = 1.0;
	}
	return (3.0 - (s + s)) * (s * s);
}

double utility_move_toward(double p_from, double p_to, double p_delta) {
	if (p_delta >= std::fabs(p_to - p_from)) {
		return p_to;
	}
	return p_from + Math::sign(p_to - p_from) * p_delta;
}

double utility_rotate_toward(double p_from, double p_to, double p_delta) {
	const double difference = angle_difference(p_from, p_to);
	const double magnitude = std::fabs(difference);
	// A negative delta turns away, but never past the angle opposite the target.
	double step = p_delta;
	if (p_delta < magnitude - PI_64) {
		step = magnitude - PI_64;
	} else if (p_delta > magnitude) {
		step = magnitude;
	}
	return difference >= 0 ? p_from + step : p_from - step;
}

} // namespace

void register_utility_functions_interpolation() {
	constexpr Variant::UtilityFunctionCategory MATH = Variant::CATEGORY_MATH;

	register_checked_utility<utility_lerp>("lerp", { "from", "to", "weight" }, MATH);
	register_typed_utility<utility_lerpf>("lerpf", { "from", "to", "weight" }, MATH);
	register_typed_utility<utility_cubic_interpolate>("cubic_interpolate", { "from", "to", "pre", "post", "weight" },
			MATH);
	register_typed_utility<utility_cubic_interpolate_angle>("cubic_interpolate_angle",
			{ "from", "to", "pre", "post", "weight" }, MATH);
	register_typed_utility<utility_cubic_interpolate_in_time>("cubic_interpolate_in_time",
			{ "from", "to", "pre", "post", "weight", "to_t", "pre_t", "post_t" }, MATH);
	register_typed_utility<utility_cubic_interpolate_angle_in_time>("cubic_interpolate_angle_in_time",
			{ "from", "to", "pre", "post", "weight", "to_t", "pre_t", "post_t" }, MATH);
	register_typed_utility<utility_bezier_interpolate>("bezier_interpolate",
			{ "start", "control_1", "control_2", "end", "t" }, MATH);
	register_typed_utility<utility_bezier_derivative>("bezier_derivative",
			{ "start", "control_1", "control_2", "end", "t" }, MATH);
	register_typed_utility<utility_angle_difference>("angle_difference", { "from", "to" }, MATH);
	register_typed_utility<utility_lerp_angle>("lerp_angle", { "from", "to", "weight" }, MATH);
	register_typed_utility<utility_inverse_lerp>("inverse_lerp", { "from", "to", "weight" }, MATH);
	register_typed_utility<utility_remap>("remap", { "value", "istart", "istop", "ostart", "ostop" }, MATH);
	register_typed_utility<utility_smoothstep>("smoothstep", { "from", "to", "x" }, MATH);
	register_typed_utility<utility_move_toward>("move_toward", { "from", "to", "delta" }, MATH);
	register_typed_utility<utility_rotate_toward>("rotate_toward", { "from", "to", "delta" }, MATH);
}
