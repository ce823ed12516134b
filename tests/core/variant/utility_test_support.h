// Test support: calling the global utility functions through each of their three entry points.
#pragma once

#include "core/math/aabb.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/templates/rid.h"
#include "core/variant/variant.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <vector>

inline constexpr double UTILITY_NAN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double UTILITY_INF = std::numeric_limits<double>::infinity();

struct UtilityCallResult {
	Variant value;
	CallableCallError error;
};

// The call by name, with the error record and the result preset as a caller may have left them.
inline UtilityCallResult call_utility(const char *p_name, const std::vector<Variant> &p_args,
		const CallableCallError &p_preset = CallableCallError(), const Variant &p_preset_result = Variant()) {
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	UtilityCallResult result;
	result.error = p_preset;
	result.value = p_preset_result;
	Variant::call_utility_function(StringName(p_name), &result.value, pointers.data(), int(pointers.size()),
			result.error);
	return result;
}

// The result of a successful call by name; a failed call fails the test.
inline Variant utility(const char *p_name, const std::vector<Variant> &p_args) {
	const UtilityCallResult result = call_utility(p_name, p_args);
	EXPECT_EQ(result.error.error, CallableCallError::CALL_OK) << p_name;
	return result.value;
}

inline Variant call_utility_validated(const char *p_name, const std::vector<Variant> &p_args) {
	const Variant::ValidatedUtilityFunction function = Variant::get_validated_utility_function(StringName(p_name));
	EXPECT_NE(function, nullptr) << p_name;
	if (function == nullptr) {
		return Variant();
	}
	std::vector<const Variant *> pointers;
	for (const Variant &arg : p_args) {
		pointers.push_back(&arg);
	}
	Variant result;
	function(&result, pointers.data(), int(pointers.size()));
	return result;
}

// The pointer call, fed with raw values of the types the function declares and read back into a
// Variant for comparison.
inline Variant call_utility_ptr(const char *p_name, const std::vector<Variant> &p_args) {
	const StringName name(p_name);
	const Variant::PTRUtilityFunction function = Variant::get_ptr_utility_function(name);
	EXPECT_NE(function, nullptr) << p_name;
	if (function == nullptr) {
		return Variant();
	}
	const bool vararg = Variant::is_utility_function_vararg(name);
	// Deques keep the raw values where they were put while later ones are added.
	std::deque<double> floats;
	std::deque<int64_t> ints;
	std::deque<Variant> variants;
	std::deque<String> strings;
	std::deque<PackedByteArray> byte_arrays;
	std::vector<const void *> pointers;
	for (size_t i = 0; i < p_args.size(); i++) {
		const Variant::Type type = vararg ? Variant::NIL : Variant::get_utility_function_argument_type(name, int(i));
		switch (type) {
			case Variant::FLOAT:
				pointers.push_back(&floats.emplace_back(double(p_args[i])));
				break;
			case Variant::INT:
				pointers.push_back(&ints.emplace_back(int64_t(p_args[i])));
				break;
			case Variant::STRING:
				pointers.push_back(&strings.emplace_back(String(p_args[i])));
				break;
			case Variant::PACKED_BYTE_ARRAY:
				pointers.push_back(&byte_arrays.emplace_back(PackedByteArray(p_args[i])));
				break;
			case Variant::NIL:
				pointers.push_back(&variants.emplace_back(p_args[i]));
				break;
			default:
				ADD_FAILURE() << "no raw form for argument " << i << " of " << p_name;
				return Variant();
		}
	}

	const int count = int(pointers.size());
	if (!Variant::has_utility_function_return_value(name)) {
		function(nullptr, pointers.data(), count);
		return Variant();
	}
	switch (Variant::get_utility_function_return_type(name)) {
		case Variant::FLOAT: {
			double result = 0;
			function(&result, pointers.data(), count);
			return Variant(result);
		}
		case Variant::INT: {
			int64_t result = 0;
			function(&result, pointers.data(), count);
			return Variant(result);
		}
		case Variant::BOOL: {
			bool result = false;
			function(&result, pointers.data(), count);
			return Variant(result);
		}
		case Variant::STRING: {
			String result;
			function(&result, pointers.data(), count);
			return Variant(result);
		}
		case Variant::RID: {
			::RID result;
			function(&result, pointers.data(), count);
			return Variant(result);
		}
		case Variant::PACKED_BYTE_ARRAY: {
			PackedByteArray result;
			function(&result, pointers.data(), count);
			return Variant(result);
		}
		case Variant::PACKED_INT64_ARRAY: {
			PackedInt64Array result;
			function(&result, pointers.data(), count);
			return Variant(result);
		}
		case Variant::OBJECT: {
			Object *result = nullptr;
			function(&result, pointers.data(), count);
			return Variant(static_cast<const Object *>(result));
		}
		case Variant::NIL: {
			Variant result;
			function(&result, pointers.data(), count);
			return result;
		}
		default:
			ADD_FAILURE() << "no raw form for the result of " << p_name;
			return Variant();
	}
}

// Same type and value; NaN equals any NaN, and the sign of a zero float counts.
inline bool same_value_and_sign(const Variant &p_a, const Variant &p_b) {
	if (p_a.get_type() != p_b.get_type() || !p_a.hash_compare(p_b, 0, true)) {
		return false;
	}
	if (p_a.get_type() == Variant::FLOAT && !std::isnan(double(p_a))) {
		return std::signbit(double(p_a)) == std::signbit(double(p_b));
	}
	return true;
}

inline std::string describe(const Variant &p_value) {
	return text_of(Variant::get_type_name(p_value.get_type())) + " " + text_of(p_value.stringify());
}

#define EXPECT_SAME_VALUE(m_actual, m_expected)                                                            \
	EXPECT_TRUE(same_value_and_sign((m_actual), (m_expected)))                                                      \
			<< "actual: " << describe(m_actual) << "\nexpected: " << describe(m_expected)

// A successful call through all three entry points, each giving the expected value to the bit.
inline void expect_utility_value(const char *p_name, const std::vector<Variant> &p_args, const Variant &p_expected) {
	std::string arguments;
	for (const Variant &arg : p_args) {
		arguments += describe(arg) + "; ";
	}
	const UtilityCallResult result = call_utility(p_name, p_args);
	EXPECT_EQ(result.error.error, CallableCallError::CALL_OK) << p_name << " " << arguments;
	EXPECT_SAME_VALUE(result.value, p_expected) << "checked " << p_name << " " << arguments;
	EXPECT_SAME_VALUE(call_utility_validated(p_name, p_args), p_expected) << "validated " << p_name << " " << arguments;
	EXPECT_SAME_VALUE(call_utility_ptr(p_name, p_args), p_expected) << "pointer " << p_name << " " << arguments;
}
