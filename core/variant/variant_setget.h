// The accessor tables behind named, indexed and keyed access to the parts of values, filled once at
// start-up and read without locks afterwards.
#pragma once

#include "core/variant/variant.h"

#include <cmath>
#include <cstdint>

// One named member of a value type, in its three forms.
struct MemberAccessors {
	using Setter = void (*)(Variant *p_base, const Variant *p_value, bool &r_valid);
	using Getter = void (*)(const Variant *p_base, Variant *r_value);
	// The member as a new value: what get_named returns, built in place.
	using ValueGetter = Variant (*)(const Variant *p_base);

	Setter setter = nullptr;
	Getter getter = nullptr;
	ValueGetter value_getter = nullptr;
	Variant::ValidatedSetter validated_setter = nullptr;
	Variant::ValidatedGetter validated_getter = nullptr;
	Variant::PTRSetter ptr_setter = nullptr;
	Variant::PTRGetter ptr_getter = nullptr;
	Variant::Type member_type = Variant::NIL;
};

// Element access of one indexable type. The checked getter also serves as the validated one.
struct IndexedAccessors {
	using Setter = void (*)(Variant *p_base, int64_t p_index, const Variant *p_value, bool &r_valid, bool &r_oob);
	using Getter = Variant::ValidatedIndexedGetter;

	Setter setter = nullptr;
	Getter getter = nullptr;
	Variant::ValidatedIndexedSetter validated_setter = nullptr;
	Variant::ValidatedIndexedGetter validated_getter = nullptr;
	Variant::PTRIndexedSetter ptr_setter = nullptr;
	Variant::PTRIndexedGetter ptr_getter = nullptr;
	Variant::Type index_type = Variant::NIL;
	bool valid = false;
};

// Access by key; the checked forms serve as the validated ones.
struct KeyedAccessors {
	using Checker = bool (*)(const Variant *p_base, const Variant *p_key, bool &r_valid);

	Variant::ValidatedKeyedSetter setter = nullptr;
	Variant::ValidatedKeyedGetter getter = nullptr;
	Checker checker = nullptr;
	Variant::PTRKeyedSetter ptr_setter = nullptr;
	Variant::PTRKeyedGetter ptr_getter = nullptr;
	Variant::PTRKeyedChecker ptr_checker = nullptr;
	bool valid = false;
};

// Fills the member table, then the indexed and keyed tables; run once by Variant::register_types.
void register_value_accessors();
// Empties the member tables; the indexed and keyed tables hold nothing that needs releasing.
void unregister_value_accessors();

void register_member_table();
void unregister_member_table();
void register_index_table();
void register_keyed_table();
// The method names an iterable object implements.
void register_iteration_names();
void unregister_iteration_names();

const IndexedAccessors &get_indexed_accessors(Variant::Type p_type);
const KeyedAccessors &get_keyed_accessors(Variant::Type p_type);

// Number conversions of the checked writes. Floats outside the integer range saturate and NaN gives
// 0, so no conversion is undefined.
namespace variant_setget {

inline int32_t truncate_to_int32(double p_value) {
	if (std::isnan(p_value)) {
		return 0;
	}
	if (p_value <= double(INT32_MIN)) {
		return INT32_MIN;
	}
	if (p_value >= double(INT32_MAX)) {
		return INT32_MAX;
	}
	return int32_t(p_value);
}

inline int64_t truncate_to_int64(double p_value) {
	if (std::isnan(p_value)) {
		return 0;
	}
	// 2^63 is the first double above the int64 range.
	if (p_value >= 9223372036854775808.0) {
		return INT64_MAX;
	}
	if (p_value <= -9223372036854775808.0) {
		return INT64_MIN;
	}
	return int64_t(p_value);
}

} // namespace variant_setget
