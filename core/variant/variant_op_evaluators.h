// Operator evaluator templates: operand access in the three call forms, the result-type change and the
// registration of one evaluator in the operator tables.
#pragma once

#include "core/variant/variant_internal.h"

#include <cstdint>
#include <type_traits>

class Object;

// The right operand of a unary operator, and a NIL operand of a binary one: never read.
struct NilOperand {};

// How an evaluator reads an operand of C++ type T: from a Variant known to hold it (the Variant and
// validated forms) or from a raw value (the pointer form).
template <typename T>
struct Operand {
	static constexpr Variant::Type type = variant_type_of<T>;
	static const T &of(const Variant &p_value) { return *VariantInternal::get<T>(&p_value); }
	static const T &of_raw(const void *p_value) { return *static_cast<const T *>(p_value); }
};

// A raw bool is one byte of which any non-zero value is true.
template <>
struct Operand<bool> {
	static constexpr Variant::Type type = Variant::BOOL;
	static bool of(const Variant &p_value) { return *VariantInternal::get<bool>(&p_value); }
	static bool of_raw(const void *p_value) { return *static_cast<const uint8_t *>(p_value) != 0; }
};

template <>
struct Operand<NilOperand> {
	static constexpr Variant::Type type = Variant::NIL;
	static NilOperand of(const Variant &) { return NilOperand(); }
	static NilOperand of_raw(const void *) { return NilOperand(); }
};

// A Variant's object is the live object its id names, so a freed object reads as null. The pointer
// form gets the address of an object-pointer slot and trusts the pointer in it.
template <>
struct Operand<Object *> {
	static constexpr Variant::Type type = Variant::OBJECT;
	static Object *of(const Variant &p_value) { return p_value.get_validated_object(); }
	static Object *of_raw(const void *p_value) {
		return p_value == nullptr ? nullptr : *static_cast<Object *const *>(p_value);
	}
};

// INT arithmetic wraps in two's complement. Division by zero, which only the Variant forms guard
// against, gives 0 instead of trapping, and the most negative value divided by -1 wraps to itself.
namespace int_operand {

inline constexpr int64_t add(int64_t p_a, int64_t p_b) { return int64_t(uint64_t(p_a) + uint64_t(p_b)); }
inline constexpr int64_t subtract(int64_t p_a, int64_t p_b) { return int64_t(uint64_t(p_a) - uint64_t(p_b)); }
inline constexpr int64_t multiply(int64_t p_a, int64_t p_b) { return int64_t(uint64_t(p_a) * uint64_t(p_b)); }
inline constexpr int64_t negate(int64_t p_a) { return int64_t(0 - uint64_t(p_a)); }

inline constexpr int64_t divide(int64_t p_a, int64_t p_b) {
	if (p_b == 0) {
		return 0;
	}
	if (p_b == -1) {
		return negate(p_a);
	}
	return p_a / p_b;
}

inline constexpr int64_t remainder(int64_t p_a, int64_t p_b) {
	if (p_b == 0 || p_b == -1) {
		return 0;
	}
	return p_a % p_b;
}

// The low 32 bits, as the integer vectors take an INT scalar.
inline constexpr int32_t low_32_bits(int64_t p_value) { return int32_t(uint32_t(uint64_t(p_value))); }

// A double outside the 64-bit range, or NaN, gives what the processor's truncating conversion
// gives: the most negative value.
inline constexpr int64_t truncate(double p_value) {
	if (!(p_value >= -9223372036854775808.0 && p_value < 9223372036854775808.0)) {
		return INT64_MIN;
	}
	return int64_t(p_value);
}

} // namespace int_operand

template <typename T>
inline constexpr bool is_packed_array_v = Variant::PACKED_BYTE_ARRAY <= variant_type_of<T> &&
		variant_type_of<T> <= Variant::PACKED_VECTOR4_ARRAY;

// The type change of a Variant-form result: a result that already holds T keeps its payload, except a
// packed array, which always gets a holder of its own so that copies sharing the old one never see
// the write.
template <typename T>
void prepare_result(Variant &r_result) {
	if constexpr (is_packed_array_v<T>) {
		VariantInternal::initialize(&r_result, variant_type_of<T>);
	} else {
		VariantInternal::ensure_type(&r_result, variant_type_of<T>);
	}
}

// The three forms of one rule. A rule names its Left, Right and Result types and computes the result
// from the operand values; it knows nothing of Variants.
template <typename Rule>
class OperatorEvaluatorRule {
	using Left = typename Rule::Left;
	using Right = typename Rule::Right;
	using Result = typename Rule::Result;

public:
	static constexpr Variant::Type left_type = Operand<Left>::type;
	static constexpr Variant::Type right_type = Operand<Right>::type;
	static constexpr Variant::Type return_type = variant_type_of<Result>;

	static void evaluate(const Variant &p_left, const Variant &p_right, Variant &r_result, bool &r_valid) {
		prepare_result<Result>(r_result);
		*VariantInternal::get<Result>(&r_result) = Rule::compute(Operand<Left>::of(p_left), Operand<Right>::of(p_right));
		r_valid = true;
	}

	static void validated_evaluate(const Variant *p_left, const Variant *p_right, Variant *r_result) {
		*VariantInternal::get<Result>(r_result) = Rule::compute(Operand<Left>::of(*p_left), Operand<Right>::of(*p_right));
	}

	static void ptr_evaluate(const void *p_left, const void *p_right, void *r_result) {
		*static_cast<Result *>(r_result) = Rule::compute(Operand<Left>::of_raw(p_left), Operand<Right>::of_raw(p_right));
	}
};

// One evaluator answering a constant whatever the operands; it serves cells of several operators and
// type pairs, so it reads nothing of them.
template <bool VALUE>
class OperatorEvaluatorConstant {
public:
	static constexpr Variant::Type return_type = Variant::BOOL;

	static void evaluate(const Variant &, const Variant &, Variant &r_result, bool &r_valid) {
		prepare_result<bool>(r_result);
		*VariantInternal::get<bool>(&r_result) = VALUE;
		r_valid = true;
	}
	static void validated_evaluate(const Variant *, const Variant *, Variant *r_result) {
		*VariantInternal::get<bool>(r_result) = VALUE;
	}
	static void ptr_evaluate(const void *, const void *, void *r_result) { *static_cast<bool *>(r_result) = VALUE; }
};

using ConstTrueEvaluator = OperatorEvaluatorConstant<true>;
using ConstFalseEvaluator = OperatorEvaluatorConstant<false>;

// Reports of the validated and pointer forms name this function and source file, wherever their
// evaluator is defined.
namespace variant_op_reports {
[[gnu::cold]] void validated_evaluate(const String &p_message);
} // namespace variant_op_reports

// Fills one cell of the operator tables; called only while the tables are registered.
void register_operator_evaluator(Variant::Operator p_operator, Variant::Type p_left, Variant::Type p_right,
		Variant::Type p_return_type, Variant::OperatorEvaluator p_evaluator,
		Variant::ValidatedOperatorEvaluator p_validated, Variant::PtrOperatorEvaluator p_ptr);

template <typename Evaluator>
void register_operator(Variant::Operator p_operator, Variant::Type p_left = Evaluator::left_type,
		Variant::Type p_right = Evaluator::right_type) {
	register_operator_evaluator(p_operator, p_left, p_right, Evaluator::return_type, Evaluator::evaluate,
			Evaluator::validated_evaluate, Evaluator::ptr_evaluate);
}

template <typename Rule>
void register_rule(Variant::Operator p_operator) {
	register_operator<OperatorEvaluatorRule<Rule>>(p_operator);
}

// The registrations of each family of operators, one per source file.
void register_arithmetic_operators();
void register_multiplication_operators();
void register_bitwise_operators();
void register_comparison_operators();
void register_logic_operators();
void register_containment_operators();
void register_string_format_operators();
