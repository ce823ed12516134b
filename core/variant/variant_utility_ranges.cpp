// Utility functions on ranges: unit conversion, wrapping, minimum, maximum, clamping, powers of two
// and folding.
#include "core/variant/variant_utility.h"

#include "core/math/math_funcs.h"
#include "core/variant/variant_utility_numbers.h"

#include <cmath>

namespace {

double utility_deg_to_rad(double p_deg) {
	return p_deg * 0.017453292519943295;
}
double utility_rad_to_deg(double p_rad) {
	return p_rad * 57.29577951308232;
}
double utility_linear_to_db(double p_lin) {
	return std::log(p_lin) * 8.685889638065037;
}
double utility_db_to_linear(double p_db) {
	return std::exp(p_db * 0.11512925464970228);
}

// Integer arithmetic wraps in two's complement; a remainder by -1 is 0 rather than a trap.
int64_t wrapping_add(int64_t p_a, int64_t p_b) {
	return int64_t(uint64_t(p_a) + uint64_t(p_b));
}
int64_t wrapping_sub(int64_t p_a, int64_t p_b) {
	return int64_t(uint64_t(p_a) - uint64_t(p_b));
}
int64_t wrapping_rem(int64_t p_a, int64_t p_b) {
	return p_b == -1 ? 0 : p_a % p_b;
}

int64_t wrap_int(int64_t p_value, int64_t p_min, int64_t p_max) {
	const int64_t range = wrapping_sub(p_max, p_min);
	if (range == 0) {
		return p_min;
	}
	const int64_t offset = wrapping_rem(wrapping_sub(p_value, p_min), range);
	return wrapping_add(p_min, wrapping_rem(wrapping_add(offset, range), range));
}

double wrap_float(double p_value, double p_min, double p_max) {
	const double range = p_max - p_min;
	if (Math::is_zero_approx(range)) {
		return p_min;
	}
	const double result = p_value - std::floor((p_value - p_min) / range) * range;
	// Landing on max (within the tolerance) wraps to min, so that max is never returned.
	if (Math::is_equal_approx(result, p_max)) {
		return p_min;
	}
	return result;
}

int64_t utility_wrapi(int64_t p_value, int64_t p_min, int64_t p_max) {
	return wrap_int(p_value, p_min, p_max);
}
double utility_wrapf(double p_value, double p_min, double p_max) {
	return wrap_float(p_value, p_min, p_max);
}

Variant refuse_argument(CallableCallError &r_error, int p_argument, Variant::Type p_expected) {
	r_error.error = CallableCallError::CALL_ARGUMENT_NOT_CONVERTIBLE;
	r_error.argument = p_argument;
	r_error.expected = p_expected;
	return Variant();
}

Variant utility_wrap(CallableCallError &r_error, const Variant &p_value, const Variant &p_min, const Variant &p_max) {
	r_error.error = CallableCallError::CALL_OK;
	if (!utility_is_number(p_value)) {
		return refuse_argument(r_error, 0, Variant::FLOAT);
	}
	if (!utility_is_number(p_min)) {
		return refuse_argument(r_error, 1, p_value.get_type());
	}
	if (!utility_is_number(p_max)) {
		return refuse_argument(r_error, 2, p_value.get_type());
	}
	if (p_value.get_type() == Variant::FLOAT || p_min.get_type() == Variant::FLOAT ||
			p_max.get_type() == Variant::FLOAT) {
		return Variant(wrap_float(utility_number_as_double(p_value), utility_number_as_double(p_min),
				utility_number_as_double(p_max)));
	}
	// Integers wrap on their low 32 bits here, unlike wrapi.
	return Variant(wrap_int(int32_t(p_value), int32_t(p_min), int32_t(p_max)));
}

// Variadic extremes: the running result is replaced only by a strictly better argument, so of
// equal values the first wins and keeps its type.
Variant pick_extreme(const Variant **p_args, int p_argcount, CallableCallError &r_error, bool p_keep_greater) {
	if (p_argcount < 2) {
		r_error.error = CallableCallError::CALL_TOO_FEW_ARGS;
		r_error.expected = 2;
		return Variant();
	}
	if (!utility_is_number(*p_args[0])) {
		return refuse_argument(r_error, 0, Variant::FLOAT);
	}
	const Variant *result = p_args[0];
	for (int i = 1; i < p_argcount; i++) {
		const Variant &argument = *p_args[i];
		if (!utility_is_number(argument)) {
			return refuse_argument(r_error, i, Variant::FLOAT);
		}
		if (p_keep_greater ? utility_number_less(*result, argument) : utility_number_less(argument, *result)) {
			result = &argument;
		}
	}
	return utility_number_copy(*result);
}

Variant utility_max(const Variant **p_args, int p_argcount, CallableCallError &r_error) {
	return pick_extreme(p_args, p_argcount, r_error, true);
}
Variant utility_min(const Variant **p_args, int p_argcount, CallableCallError &r_error) {
	return pick_extreme(p_args, p_argcount, r_error, false);
}

int64_t utility_maxi(int64_t p_a, int64_t p_b) {
	return p_a > p_b ? p_a : p_b;
}
double utility_maxf(double p_a, double p_b) {
	return p_a > p_b ? p_a : p_b;
}
int64_t utility_mini(int64_t p_a, int64_t p_b) {
	return p_a < p_b ? p_a : p_b;
}
double utility_minf(double p_a, double p_b) {
	return p_a < p_b ? p_a : p_b;
}

// Numbers compare directly; every other pair goes through the operator tables, so any comparable
// types clamp, not only numbers.
Variant utility_clamp(CallableCallError &r_error, const Variant &p_value, const Variant &p_min, const Variant &p_max) {
	r_error.error = CallableCallError::CALL_OK;
	if (utility_is_number(p_value) && utility_is_number(p_min) && utility_is_number(p_max)) {
		const Variant *running = &p_value;
		if (utility_number_less(*running, p_min)) {
			running = &p_min;
		}
		if (utility_number_less(p_max, *running)) {
			running = &p_max;
		}
		return utility_number_copy(*running);
	}
	Variant result = p_value;
	Variant compared;
	bool valid = false;
	Variant::evaluate(Variant::OP_LESS, result, p_min, compared, valid);
	if (!valid) {
		return refuse_argument(r_error, 1, result.get_type());
	}
	if (Variant::is_truthy(compared)) {
		result = p_min;
	}
	Variant::evaluate(Variant::OP_GREATER, result, p_max, compared, valid);
	if (!valid) {
		return refuse_argument(r_error, 2, result.get_type());
	}
	if (Variant::is_truthy(compared)) {
		result = p_max;
	}
	return result;
}

int64_t utility_clampi(int64_t p_value, int64_t p_min, int64_t p_max) {
	return p_value < p_min ? p_min : (p_value > p_max ? p_max : p_value);
}
double utility_clampf(double p_value, double p_min, double p_max) {
	return p_value < p_min ? p_min : (p_value > p_max ? p_max : p_value);
}

int64_t utility_nearest_po2(int64_t p_value) {
	uint64_t x = uint64_t(p_value) - 1;
	x |= x >> 1;
	x |= x >> 2;
	x |= x >> 4;
	x |= x >> 8;
	x |= x >> 16;
	x |= x >> 32;
	return int64_t(x + 1);
}

double utility_pingpong(double p_value, double p_length) {
	if (p_length == 0) {
		return 0.0;
	}
	const double t = (p_value - p_length) / (p_length + p_length);
	const double fraction = t - std::floor(t);
	return std::fabs(fraction * p_length * 2.0 - p_length);
}

} // namespace

void register_utility_functions_ranges() {
	constexpr Variant::UtilityFunctionCategory MATH = Variant::CATEGORY_MATH;

	register_typed_utility<utility_deg_to_rad>("deg_to_rad", { "deg" }, MATH);
	register_typed_utility<utility_rad_to_deg>("rad_to_deg", { "rad" }, MATH);
	register_typed_utility<utility_linear_to_db>("linear_to_db", { "lin" }, MATH);
	register_typed_utility<utility_db_to_linear>("db_to_linear", { "db" }, MATH);
	register_checked_utility<utility_wrap>("wrap", { "value", "min", "max" }, MATH);
	register_typed_utility<utility_wrapi>("wrapi", { "value", "min", "max" }, MATH);
	register_typed_utility<utility_wrapf>("wrapf", { "value", "min", "max" }, MATH);
	register_vararg_utility<utility_max, 2>("max", MATH);
	register_typed_utility<utility_maxi>("maxi", { "a", "b" }, MATH);
	register_typed_utility<utility_maxf>("maxf", { "a", "b" }, MATH);
	register_vararg_utility<utility_min, 2>("min", MATH);
	register_typed_utility<utility_mini>("mini", { "a", "b" }, MATH);
	register_typed_utility<utility_minf>("minf", { "a", "b" }, MATH);
	register_checked_utility<utility_clamp>("clamp", { "value", "min", "max" }, MATH);
	register_typed_utility<utility_clampi>("clampi", { "value", "min", "max" }, MATH);
	register_typed_utility<utility_clampf>("clampf", { "value", "min", "max" }, MATH);
	register_typed_utility<utility_nearest_po2>("nearest_po2", { "value" }, MATH);
	register_typed_utility<utility_pingpong>("pingpong", { "value", "length" }, MATH);
}
