// Messages built from values: vformat and the multi-value print_line.
#pragma once

#include "core/string/print_string.h"
#include "core/string/string.h"
#include "core/variant/variant.h"

namespace variant_format {

// Formats with String::sprintf; a failure is reported and gives the empty String.
String vformat(const String &p_format, const Variant *p_values, int64_t p_count);

} // namespace variant_format

template <typename... Values>
String vformat(const String &p_format, const Values &...p_values) {
	// One spare element so that a call without values still declares a valid array.
	const Variant values[sizeof...(p_values) + 1] = { Variant(p_values)..., Variant() };
	return variant_format::vformat(p_format, values, int64_t(sizeof...(p_values)));
}

// Prints the text forms of two or more values joined by spaces.
template <typename... Values>
void print_line(const Variant &p_first, const Variant &p_second, const Values &...p_rest) {
	const Variant values[] = { p_first, p_second, Variant(p_rest)... };
	print_line(stringify_variants(values, int64_t(sizeof...(p_rest)) + 2));
}
