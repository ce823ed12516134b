// Variant operators: the tables keyed by (operator, left type, right type), evaluation through them,
// their lookups, the operator names and truth values.
#include "core/variant/variant_op.h"

#include "core/os/error_macros.h"
#include "core/string/string.h"
#include "core/variant/variant.h"
#include "core/variant/variant_op_evaluators.h"

namespace {

// Flat arrays indexed [operator][left type][right type]: a lookup is three bounds checks and one
// load. An empty cell holds NIL and null evaluators.
Variant::Type operator_return_types[Variant::OP_MAX][Variant::VARIANT_MAX][Variant::VARIANT_MAX];
Variant::OperatorEvaluator operator_evaluators[Variant::OP_MAX][Variant::VARIANT_MAX][Variant::VARIANT_MAX];
Variant::ValidatedOperatorEvaluator validated_operator_evaluators[Variant::OP_MAX][Variant::VARIANT_MAX]
																 [Variant::VARIANT_MAX];
Variant::PtrOperatorEvaluator ptr_operator_evaluators[Variant::OP_MAX][Variant::VARIANT_MAX][Variant::VARIANT_MAX];

const char *const operator_names[Variant::OP_MAX] = {
	"==",
	"!=",
	"<",
	"<=",
	">",
	">=",
	"+",
	"-",
	"*",
	"/",
	"unary-",
	"unary+",
	"%",
	"**",
	"<<",
	">>",
	"&",
	"|",
	"^",
	"~",
	"and",
	"or",
	"xor",
	"not",
	"in",
};

} // namespace

void variant_op_reports::validated_evaluate(const String &p_message) {
	ERR_FAIL_MSG(p_message);
}

void register_operator_evaluator(Variant::Operator p_operator, Variant::Type p_left, Variant::Type p_right,
		Variant::Type p_return_type, Variant::OperatorEvaluator p_evaluator,
		Variant::ValidatedOperatorEvaluator p_validated, Variant::PtrOperatorEvaluator p_ptr) {
	operator_return_types[p_operator][p_left][p_right] = p_return_type;
	operator_evaluators[p_operator][p_left][p_right] = p_evaluator;
	validated_operator_evaluators[p_operator][p_left][p_right] = p_validated;
	ptr_operator_evaluators[p_operator][p_left][p_right] = p_ptr;
}

void register_variant_operators() {
	for (int op = 0; op < Variant::OP_MAX; op++) {
		for (int left = 0; left < Variant::VARIANT_MAX; left++) {
			for (int right = 0; right < Variant::VARIANT_MAX; right++) {
				register_operator_evaluator(Variant::Operator(op), Variant::Type(left), Variant::Type(right), Variant::NIL,
						nullptr, nullptr, nullptr);
			}
		}
	}

	register_arithmetic_operators();
	register_multiplication_operators();
	register_bitwise_operators();
	register_comparison_operators();
	register_logic_operators();
	register_containment_operators();
	register_string_format_operators();
}

void Variant::evaluate(Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_result, bool &r_valid) {
	ERR_FAIL_INDEX(p_op, Variant::OP_MAX);
	const Type type_a = p_a.get_type();
	const Type type_b = p_b.get_type();
	ERR_FAIL_INDEX(type_a, Variant::VARIANT_MAX);
	ERR_FAIL_INDEX(type_b, Variant::VARIANT_MAX);

	const OperatorEvaluator evaluator = operator_evaluators[p_op][type_a][type_b];
	if (evaluator == nullptr) {
		r_valid = false;
		r_result = Variant();
		return;
	}
	evaluator(p_a, p_b, r_result, r_valid);
}

Variant Variant::evaluate(Operator p_op, const Variant &p_a, const Variant &p_b) {
	bool valid = true;
	Variant result;
	evaluate(p_op, p_a, p_b, result, valid);
	return result;
}

Variant::Type Variant::get_operator_return_type(Operator p_operator, Type p_type_a, Type p_type_b) {
	ERR_FAIL_INDEX_V(p_operator, Variant::OP_MAX, Variant::NIL);
	ERR_FAIL_INDEX_V(p_type_a, Variant::VARIANT_MAX, Variant::NIL);
	ERR_FAIL_INDEX_V(p_type_b, Variant::VARIANT_MAX, Variant::NIL);
	return operator_return_types[p_operator][p_type_a][p_type_b];
}

Variant::ValidatedOperatorEvaluator Variant::get_validated_operator_evaluator(Operator p_operator, Type p_type_a,
		Type p_type_b) {
	ERR_FAIL_INDEX_V(p_operator, Variant::OP_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_type_a, Variant::VARIANT_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_type_b, Variant::VARIANT_MAX, nullptr);
	return validated_operator_evaluators[p_operator][p_type_a][p_type_b];
}

Variant::PtrOperatorEvaluator Variant::get_ptr_operator_evaluator(Operator p_operator, Type p_type_a,
		Type p_type_b) {
	ERR_FAIL_INDEX_V(p_operator, Variant::OP_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_type_a, Variant::VARIANT_MAX, nullptr);
	ERR_FAIL_INDEX_V(p_type_b, Variant::VARIANT_MAX, nullptr);
	return ptr_operator_evaluators[p_operator][p_type_a][p_type_b];
}

String Variant::get_operator_name(Operator p_op) {
	ERR_FAIL_INDEX_V(p_op, OP_MAX, String());
	return String(operator_names[p_op]);
}

bool Variant::is_truthy(const Variant &p_value) {
	return !p_value.is_zero();
}
