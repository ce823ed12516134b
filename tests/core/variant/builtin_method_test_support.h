// Test support for the built-in methods: checked calls by name and the values their tables compare.
#pragma once

#include "core/string/string_name.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// A checked call by name that may fail: the result comes back and the call error in `r_error`.
inline Variant call_builtin_with_error(const Variant &p_base, const char *p_method, const std::vector<Variant> &p_arguments,
		CallableCallError &r_error) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	Variant base = p_base;
	Variant result;
	base.callp(StringName(p_method), pointers.data(), int(pointers.size()), result, r_error);
	return result;
}

// One checked call of `p_method` on a copy of `p_base` (a static call when the base is NIL of the
// given type), which must report CALL_OK.
inline Variant call_builtin(const Variant &p_base, const char *p_method, const std::vector<Variant> &p_arguments = {}) {
	CallableCallError error;
	const Variant result = call_builtin_with_error(p_base, p_method, p_arguments, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK) << p_method;
	return result;
}

inline Variant call_builtin_static(Variant::Type p_type, const char *p_method,
		const std::vector<Variant> &p_arguments = {}) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	Variant result;
	CallableCallError error;
	Variant::call_static(p_type, StringName(p_method), pointers.data(), int(pointers.size()), result, error);
	EXPECT_EQ(error.error, CallableCallError::CALL_OK) << p_method;
	return result;
}

inline Variant packed_strings(std::initializer_list<const char *> p_items) {
	PackedStringArray array;
	for (const char *item : p_items) {
		array.push_back(String::utf8(item));
	}
	return array;
}

inline Variant packed_floats(std::initializer_list<double> p_items) {
	PackedFloat64Array array;
	for (double item : p_items) {
		array.push_back(item);
	}
	return array;
}

inline Variant packed_bytes(std::initializer_list<uint8_t> p_items) {
	PackedByteArray array;
	for (uint8_t item : p_items) {
		array.push_back(item);
	}
	return array;
}

// Equal in type and value, NaN equal to NaN.
inline void expect_same_value(const Variant &p_actual, const Variant &p_expected) {
	EXPECT_EQ(p_actual.get_type(), p_expected.get_type())
			<< Variant::get_type_name(p_actual.get_type()).utf8().get_data();
	EXPECT_TRUE(p_actual == p_expected) << p_actual.stringify().utf8().get_data() << " but expected "
										<< p_expected.stringify().utf8().get_data();
}

// A row of a behaviour table: the method called on the base with the arguments gives the result.
struct MethodCase {
	Variant base;
	const char *method;
	std::vector<Variant> arguments;
	Variant expected;
};

inline void expect_method_cases(const std::vector<MethodCase> &p_cases) {
	for (const MethodCase &c : p_cases) {
		SCOPED_TRACE(std::string(c.method) + " on '" + c.base.stringify().utf8().get_data() + "'");
		expect_same_value(call_builtin(c.base, c.method, c.arguments), c.expected);
	}
}
