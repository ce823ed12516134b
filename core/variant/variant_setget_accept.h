// What a checked write into part of a value accepts; shared by the member and element writers.
#pragma once

#include "core/variant/variant_internal.h"
#include "core/variant/variant_setget.h"

#include <type_traits>

namespace variant_setget {

// How a number part is stored.
enum class NumberStorage {
	FLOAT32,
	FLOAT64,
	INT32,
	INT64,
};

// By the part's storage: numbers convert into number parts (truncating toward zero into integers,
// rounding to 32 bits for 32-bit floats); the other types must match exactly.
template <typename V, NumberStorage S>
bool accept_written_value(const Variant *p_value, V &r_value) {
	const Variant::Type type = VariantInternal::get_type(p_value);
	if constexpr (std::is_same_v<V, double>) {
		if (type == Variant::INT) {
			const int64_t value = *VariantInternal::get<int64_t>(p_value);
			r_value = S == NumberStorage::FLOAT32 ? double(float(value)) : double(value);
			return true;
		}
		if (type == Variant::FLOAT) {
			r_value = *VariantInternal::get<double>(p_value);
			return true;
		}
		return false;
	} else if constexpr (std::is_same_v<V, int64_t>) {
		if (type == Variant::INT) {
			r_value = *VariantInternal::get<int64_t>(p_value);
			return true;
		}
		if (type == Variant::FLOAT) {
			const double value = *VariantInternal::get<double>(p_value);
			r_value = S == NumberStorage::INT64 ? truncate_to_int64(value) : truncate_to_int32(value);
			return true;
		}
		return false;
	} else {
		if (type != variant_type_of<V>) {
			return false;
		}
		r_value = *VariantInternal::get<V>(p_value);
		return true;
	}
}

} // namespace variant_setget
