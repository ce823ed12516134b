// Number reads of the Variant-typed utility functions: the int and float payloads of arguments whose
// type has been tested, without the general conversions, for the paths that scripts call hot.
#pragma once

#include "core/variant/variant_internal.h"

#include <cstdint>

inline bool utility_is_number(const Variant &p_value) {
	const Variant::Type type = p_value.get_type();
	return type == Variant::INT || type == Variant::FLOAT;
}

// An INT or FLOAT argument as a double, as the comparison operators widen an int meeting a float.
inline double utility_number_as_double(const Variant &p_value) {
	if (p_value.get_type() == Variant::INT) {
		return double(*VariantInternal::get<int64_t>(&p_value));
	}
	return *VariantInternal::get<double>(&p_value);
}

// p_a < p_b for two numbers, with the operator tables' result: two ints compare as integers.
inline bool utility_number_less(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() == Variant::INT && p_b.get_type() == Variant::INT) {
		return *VariantInternal::get<int64_t>(&p_a) < *VariantInternal::get<int64_t>(&p_b);
	}
	return utility_number_as_double(p_a) < utility_number_as_double(p_b);
}

// A copy of a number argument, keeping its type.
inline Variant utility_number_copy(const Variant &p_value) {
	if (p_value.get_type() == Variant::INT) {
		return Variant(*VariantInternal::get<int64_t>(&p_value));
	}
	return Variant(*VariantInternal::get<double>(&p_value));
}
