// Test support for the operator tests: evaluation in each of the three evaluator forms, so that one
// expected value checks all of them.
#pragma once

#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Short constructors for the operand tables.
inline Variant i(int64_t p_value) {
	return Variant(p_value);
}
inline Variant f(double p_value) {
	return Variant(p_value);
}
inline Variant s(const char *p_text) {
	return Variant(String(p_text));
}

inline std::string describe(Variant::Operator p_operator, const Variant &p_left, const Variant &p_right) {
	return text_of(p_left.stringify()) + " " + text_of(Variant::get_operator_name(p_operator)) + " " +
			text_of(p_right.stringify()) + " (" + text_of(Variant::get_type_name(p_left.get_type())) + ", " +
			text_of(Variant::get_type_name(p_right.get_type())) + ")";
}

struct CheckedResult {
	Variant value;
	bool valid = false;
};

inline CheckedResult evaluate_checked(Variant::Operator p_operator, const Variant &p_left, const Variant &p_right) {
	CheckedResult result;
	Variant::evaluate(p_operator, p_left, p_right, result.value, result.valid);
	return result;
}

// The validated form writes into a result that already holds the return type.
inline Variant evaluate_validated(Variant::Operator p_operator, const Variant &p_left, const Variant &p_right) {
	const Variant::ValidatedOperatorEvaluator evaluator =
			Variant::get_validated_operator_evaluator(p_operator, p_left.get_type(), p_right.get_type());
	Variant result;
	if (evaluator == nullptr) {
		ADD_FAILURE() << "no validated evaluator for " << describe(p_operator, p_left, p_right);
		return result;
	}
	VariantInternal::initialize(&result,
			Variant::get_operator_return_type(p_operator, p_left.get_type(), p_right.get_type()));
	evaluator(&p_left, &p_right, &result);
	return result;
}

// The pointer form works on the raw values inside the Variants.
inline Variant evaluate_pointer(Variant::Operator p_operator, const Variant &p_left, const Variant &p_right) {
	const Variant::PtrOperatorEvaluator evaluator =
			Variant::get_ptr_operator_evaluator(p_operator, p_left.get_type(), p_right.get_type());
	Variant result;
	if (evaluator == nullptr) {
		ADD_FAILURE() << "no pointer evaluator for " << describe(p_operator, p_left, p_right);
		return result;
	}
	VariantInternal::initialize(&result,
			Variant::get_operator_return_type(p_operator, p_left.get_type(), p_right.get_type()));
	evaluator(VariantInternal::get_opaque_pointer(&p_left), VariantInternal::get_opaque_pointer(&p_right),
			VariantInternal::get_opaque_pointer(&result));
	return result;
}

// Same type and same value, with NaN matching NaN (0.0 still matches -0.0: tests of the sign look at
// it themselves).
inline bool same_value(const Variant &p_a, const Variant &p_b) {
	return p_a.get_type() == p_b.get_type() && p_a.hash_compare(p_b, 0, true);
}

struct OperatorCase {
	Variant::Operator op;
	Variant left;
	Variant right;
	Variant expected;
};

// Every form gives the expected value, and the Variant form reports success.
inline void expect_in_all_forms(const OperatorCase &p_case) {
	const std::string what = describe(p_case.op, p_case.left, p_case.right) + " = " + text_of(p_case.expected.stringify());
	const CheckedResult checked = evaluate_checked(p_case.op, p_case.left, p_case.right);
	EXPECT_TRUE(checked.valid) << what;
	EXPECT_TRUE(same_value(checked.value, p_case.expected)) << what << ", Variant form gave " << text_of(checked.value.stringify());
	const Variant validated = evaluate_validated(p_case.op, p_case.left, p_case.right);
	EXPECT_TRUE(same_value(validated, p_case.expected)) << what << ", validated form gave " << text_of(validated.stringify());
	const Variant pointer = evaluate_pointer(p_case.op, p_case.left, p_case.right);
	EXPECT_TRUE(same_value(pointer, p_case.expected)) << what << ", pointer form gave " << text_of(pointer.stringify());
}

inline void expect_in_all_forms(std::initializer_list<OperatorCase> p_cases) {
	for (const OperatorCase &test_case : p_cases) {
		expect_in_all_forms(test_case);
	}
}

// The Variant form fails with the message as its result.
inline void expect_failure(Variant::Operator p_operator, const Variant &p_left, const Variant &p_right,
		const std::string &p_message) {
	const CheckedResult checked = evaluate_checked(p_operator, p_left, p_right);
	EXPECT_FALSE(checked.valid) << describe(p_operator, p_left, p_right);
	EXPECT_EQ(checked.value.get_type(), Variant::STRING) << describe(p_operator, p_left, p_right);
	EXPECT_EQ(text_of(checked.value), p_message) << describe(p_operator, p_left, p_right);
}

// No evaluator: the Variant form fails with a nil result.
inline void expect_unregistered(Variant::Operator p_operator, const Variant &p_left, const Variant &p_right) {
	const CheckedResult checked = evaluate_checked(p_operator, p_left, p_right);
	EXPECT_FALSE(checked.valid) << describe(p_operator, p_left, p_right);
	EXPECT_EQ(checked.value.get_type(), Variant::NIL) << describe(p_operator, p_left, p_right);
	EXPECT_EQ(Variant::get_operator_return_type(p_operator, p_left.get_type(), p_right.get_type()), Variant::NIL);
}
