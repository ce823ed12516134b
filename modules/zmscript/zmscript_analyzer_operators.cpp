// Operators, assignment, casts, type tests, await and dictionary literals; annotation arguments
// and the folding of constant expressions.
#include "modules/zmscript/zmscript_analyzer.h"

#include "core/os/error_macros.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript.h"

static bool zmscript_operator_variant_like(const ZMScriptParser::DataType &p_type) {
	return p_type.kind == ZMScriptParser::DataType::VARIANT || !p_type.is_set();
}

static ZMScriptParser::DataType zmscript_operator_variant() {
	ZMScriptParser::DataType result;
	result.kind = ZMScriptParser::DataType::VARIANT;
	return result;
}

static Variant::Type zmscript_operand_type(const ZMScriptParser::DataType &p_type) {
	if (p_type.kind == ZMScriptParser::DataType::ENUM) {
		return p_type.is_meta_type ? Variant::DICTIONARY : Variant::INT;
	}
	return p_type.builtin_type;
}

ZMScriptParser::DataType ZMScriptAnalyzer::get_operation_type(Variant::Operator p_operation, const DataType &p_a,
		const DataType &p_b, bool &r_valid) {
	DataType result;
	if (p_operation == Variant::OP_AND || p_operation == Variant::OP_OR) {
		r_valid = true;
		result.kind = DataType::BUILTIN;
		result.builtin_type = Variant::BOOL;
		result.type_source = DataType::ANNOTATED_INFERRED;
		return result;
	}
	const Variant::Type a_type = zmscript_operand_type(p_a);
	const Variant::Type b_type = zmscript_operand_type(p_b);
	const bool hard = p_a.is_hard_type() && p_b.is_hard_type();
	const DataType::TypeSource source = hard ? DataType::ANNOTATED_INFERRED : DataType::INFERRED;
	if (p_operation == Variant::OP_ADD && a_type == Variant::ARRAY && b_type == Variant::ARRAY &&
			p_a.has_container_element_types() && p_b.has_container_element_types() &&
			p_a.container_element_types[0] == p_b.container_element_types[0]) {
		r_valid = true;
		result = p_a;
		result.type_source = source;
		return result;
	}
	if (Variant::get_validated_operator_evaluator(p_operation, a_type, b_type) != nullptr) {
		r_valid = true;
		result.kind = DataType::BUILTIN;
		result.builtin_type = Variant::get_operator_return_type(p_operation, a_type, b_type);
		result.type_source = source;
		return result;
	}
	r_valid = !hard;
	result.kind = DataType::VARIANT;
	return result;
}

void ZMScriptAnalyzer::reduce_binary_op(ZMScriptParser::BinaryOpNode *p_binary_op) {
	reduce_expression(p_binary_op->left_operand);
	reduce_expression(p_binary_op->right_operand);
	const DataType left = p_binary_op->left_operand != nullptr ? p_binary_op->left_operand->get_datatype() : DataType();
	const DataType right =
			p_binary_op->right_operand != nullptr ? p_binary_op->right_operand->get_datatype() : DataType();
	if (!left.is_set() || !right.is_set()) {
		return;
	}
	const Variant::Operator op = p_binary_op->variant_op;
	ExpressionNode *left_node = p_binary_op->left_operand;
	ExpressionNode *right_node = p_binary_op->right_operand;
	if (left_node->is_constant && right_node->is_constant && !left_node->reduced_value.is_shared() &&
			!right_node->reduced_value.is_shared()) {
		p_binary_op->is_constant = true;
		if (op >= Variant::OP_MAX) {
			ERR_PRINT("Parser bug: unknown binary operation.");
		} else {
			bool valid = false;
			Variant::evaluate(op, left_node->reduced_value, right_node->reduced_value, p_binary_op->reduced_value, valid);
			if (!valid) {
				if (p_binary_op->reduced_value.get_type() == Variant::STRING) {
					push_error(vformat("%s in operator %s.", p_binary_op->reduced_value, Variant::get_operator_name(op)),
							p_binary_op);
				} else {
					push_error(vformat("Invalid operands to operator %s, %s and %s.", Variant::get_operator_name(op),
									   Variant::get_type_name(left_node->reduced_value.get_type()),
									   Variant::get_type_name(right_node->reduced_value.get_type())),
							p_binary_op);
				}
			}
		}
		p_binary_op->set_datatype(type_from_variant(p_binary_op->reduced_value, p_binary_op));
		return;
	}
	DataType result;
	const bool null_side = (left.kind == DataType::BUILTIN && left.builtin_type == Variant::NIL) ||
			(right.kind == DataType::BUILTIN && right.builtin_type == Variant::NIL);
	if ((op == Variant::OP_EQUAL || op == Variant::OP_NOT_EQUAL) && null_side) {
		result.kind = DataType::BUILTIN;
		result.builtin_type = Variant::BOOL;
		result.type_source = DataType::ANNOTATED_EXPLICIT;
	} else if (op == Variant::OP_MODULE && left.builtin_type == Variant::STRING) {
		result.kind = DataType::BUILTIN;
		result.builtin_type = Variant::STRING;
		result.type_source = left.type_source;
	} else if (zmscript_operator_variant_like(left) || zmscript_operator_variant_like(right)) {
		result.kind = DataType::VARIANT;
	} else if (op >= Variant::OP_MAX) {
		ERR_PRINT("Parser bug: unknown binary operation.");
	} else {
		bool valid = false;
		result = get_operation_type(op, left, right, valid);
		if (!valid) {
			push_error(vformat(R"~(Invalid operands "%s" and "%s" for "%s" operator.)~", left.to_string(), right.to_string(),
							   Variant::get_operator_name(op)),
					p_binary_op);
		}
	}
	p_binary_op->set_datatype(result);
}

void ZMScriptAnalyzer::reduce_unary_op(ZMScriptParser::UnaryOpNode *p_unary_op) {
	reduce_expression(p_unary_op->operand);
	if (p_unary_op->operand == nullptr) {
		p_unary_op->set_datatype(zmscript_operator_variant());
		return;
	}
	DataType result;
	ExpressionNode *operand = p_unary_op->operand;
	if (operand->is_constant) {
		p_unary_op->is_constant = true;
		bool valid = false;
		Variant::evaluate(p_unary_op->variant_op, operand->reduced_value, Variant(), p_unary_op->reduced_value, valid);
		result = type_from_variant(p_unary_op->reduced_value, p_unary_op);
	}
	const DataType operand_type = operand->get_datatype();
	if (zmscript_operator_variant_like(operand_type)) {
		result.kind = DataType::VARIANT;
	} else {
		DataType nil_type;
		nil_type.builtin_type = Variant::NIL;
		nil_type.type_source = DataType::ANNOTATED_INFERRED;
		bool valid = false;
		result = get_operation_type(p_unary_op->variant_op, operand_type, nil_type, valid);
		if (!valid) {
			push_error(vformat(R"~(Invalid operand of type "%s" for unary operator "%s".)~", operand_type.to_string(),
							   Variant::get_operator_name(p_unary_op->variant_op)),
					p_unary_op);
		}
	}
	p_unary_op->set_datatype(result);
}

void ZMScriptAnalyzer::reduce_ternary_op(ZMScriptParser::TernaryOpNode *p_ternary_op, bool p_is_root) {
	reduce_expression(p_ternary_op->condition);
	reduce_expression(p_ternary_op->true_expr, p_is_root);
	reduce_expression(p_ternary_op->false_expr, p_is_root);
	ExpressionNode *condition = p_ternary_op->condition;
	ExpressionNode *true_expr = p_ternary_op->true_expr;
	ExpressionNode *false_expr = p_ternary_op->false_expr;
	if (condition != nullptr && true_expr != nullptr && false_expr != nullptr && condition->is_constant &&
			true_expr->is_constant && false_expr->is_constant) {
		p_ternary_op->is_constant = true;
		p_ternary_op->reduced_value =
				Variant::is_truthy(condition->reduced_value) ? true_expr->reduced_value : false_expr->reduced_value;
	}
	const DataType true_type = true_expr != nullptr ? true_expr->get_datatype() : zmscript_operator_variant();
	const DataType false_type = false_expr != nullptr ? false_expr->get_datatype() : zmscript_operator_variant();
	DataType result;
	if (zmscript_operator_variant_like(true_type) || zmscript_operator_variant_like(false_type)) {
		result.kind = DataType::VARIANT;
	} else {
		result = true_type;
		if (!check_type_compatibility(true_type, false_type)) {
			result = false_type;
			if (!check_type_compatibility(false_type, true_type)) {
				result = DataType();
				result.kind = DataType::VARIANT;
			}
		}
	}
	result.type_source = true_type.is_hard_type() && false_type.is_hard_type() ? DataType::ANNOTATED_INFERRED
																				: DataType::INFERRED;
	p_ternary_op->set_datatype(result);
}

void ZMScriptAnalyzer::reduce_await(ZMScriptParser::AwaitNode *p_await) {
	if (p_await->to_await == nullptr) {
		p_await->set_datatype(zmscript_operator_variant());
		return;
	}
	if (p_await->to_await->type == Node::CALL) {
		p_await->to_await->reduced = true;
		analyze_call_expression(static_cast<ZMScriptParser::CallNode *>(p_await->to_await), true, false);
		if (p_await->to_await->get_datatype().kind == DataType::UNRESOLVED) {
			p_await->to_await->set_datatype(zmscript_operator_variant());
		}
	} else {
		reduce_expression(p_await->to_await);
	}
	DataType awaited = p_await->to_await->get_datatype();
	if (awaited.is_hard_type() && awaited.kind == DataType::BUILTIN && awaited.builtin_type == Variant::SIGNAL) {
		awaited = zmscript_operator_variant();
	} else if (p_await->to_await->is_constant) {
		p_await->is_constant = true;
		p_await->reduced_value = p_await->to_await->reduced_value;
	}
	awaited.is_coroutine = false;
	p_await->set_datatype(awaited);
}

// The protection checks of an assignment target; false ends the assignment's reduction.
bool ZMScriptAnalyzer::check_assignment_protection(ZMScriptParser::AssignmentNode *p_assignment) {
	ExpressionNode *assignee = p_assignment->assignee;
	const DataType assignee_type = assignee->get_datatype();
	const char *read_only = "Cannot assign a new value to a read-only property.";
	if (assignee_type.is_constant) {
		push_error("Cannot assign a new value to a constant.", assignee);
		return false;
	}
	if (assignee->type != Node::SUBSCRIPT) {
		if (assignee_type.is_read_only) {
			push_error(read_only, assignee);
			return false;
		}
		return true;
	}
	ZMScriptParser::SubscriptNode *subscript = static_cast<ZMScriptParser::SubscriptNode *>(assignee);
	if (subscript->base != nullptr && subscript->base->is_constant) {
		const DataType::Kind base_kind = subscript->base->get_datatype().kind;
		if (base_kind != DataType::SCRIPT && base_kind != DataType::CLASS) {
			push_error("Cannot assign a new value to a constant.", assignee);
			return false;
		}
		return true;
	}
	if (assignee_type.is_read_only) {
		push_error(read_only, assignee);
		return false;
	}
	for (ExpressionNode *base = subscript->base; base != nullptr;) {
		const DataType base_type = base->get_datatype();
		if (!base_type.is_hard_type() || !base_type.is_read_only) {
			break;
		}
		if (base_type.kind == DataType::BUILTIN && !Variant::is_type_shared(base_type.builtin_type)) {
			push_error(read_only, assignee);
			return false;
		}
		base = base->type == Node::SUBSCRIPT ? static_cast<ZMScriptParser::SubscriptNode *>(base)->base : nullptr;
	}
	return true;
}

void ZMScriptAnalyzer::reduce_assignment(ZMScriptParser::AssignmentNode *p_assignment) {
	ExpressionNode *assignee = p_assignment->assignee;
	ExpressionNode *value = p_assignment->assigned_value;
	reduce_expression(value);
	reduce_expression(assignee);
	if (assignee == nullptr || value == nullptr) {
		return;
	}
	if (!check_assignment_protection(p_assignment)) {
		return;
	}
	const DataType assignee_type = assignee->get_datatype();
	if (assignee_type.is_hard_type() && assignee_type.has_container_element_types()) {
		if (value->type == Node::DICTIONARY) {
			update_dictionary_literal_element_type(static_cast<ZMScriptParser::DictionaryNode *>(value),
					assignee_type.get_container_element_type_or_variant(0),
					assignee_type.get_container_element_type_or_variant(1));
		} else if (value->type == Node::ARRAY) {
			update_array_literal_element_type(static_cast<ZMScriptParser::ArrayNode *>(value),
					assignee_type.get_container_element_type(0));
		}
	}
	if (p_assignment->operation == ZMScriptParser::AssignmentNode::ASSIGN_NONE && assignee_type.is_hard_type() &&
			value->is_constant) {
		update_constant_expression_type(value, assignee_type, "assign", false);
	}
	const DataType value_type = value->get_datatype();
	DataType operation_type = value_type;
	bool compatible = true;
	bool downgrade_assignee = false;
	bool downgrade_value = false;
	if (p_assignment->operation != ZMScriptParser::AssignmentNode::ASSIGN_NONE &&
			!zmscript_operator_variant_like(value_type)) {
		operation_type = get_operation_type(p_assignment->variant_op, assignee_type, value_type, compatible);
		if (zmscript_operator_variant_like(assignee_type)) {
			p_assignment->set_datatype(operation_type);
			return;
		}
		if (!compatible) {
			push_error(vformat(R"~(Invalid operands "%s" and "%s" for assignment operator.)~", assignee_type.to_string(),
							   value_type.to_string()),
					p_assignment);
		} else if (operation_type.has_no_type() && !zmscript_operator_variant_like(value_type)) {
			downgrade_assignee = !assignee_type.is_hard_type();
			downgrade_value = !value_type.is_hard_type();
		}
		p_assignment->set_datatype(operation_type);
	} else {
		p_assignment->set_datatype(operation_type);
		if (zmscript_operator_variant_like(assignee_type)) {
			return;
		}
	}
	if (assignee_type.is_hard_type() && !value_type.is_hard_type()) {
		p_assignment->use_conversion_assign = true;
		if (!zmscript_operator_variant_like(value_type) && !check_type_compatibility(assignee_type, operation_type, true)) {
			downgrade_value = true;
		}
	} else if (compatible) {
		if (zmscript_operator_variant_like(operation_type)) {
			if (assignee_type.is_hard_type()) {
				p_assignment->use_conversion_assign = true;
			} else {
				downgrade_assignee = true;
			}
		} else if (!check_type_compatibility(assignee_type, operation_type, assignee_type.is_hard_type())) {
			if (!assignee_type.is_hard_type()) {
				downgrade_assignee = true;
			} else if (check_type_compatibility(operation_type, assignee_type)) {
				p_assignment->use_conversion_assign = true;
			} else {
				push_error(vformat(R"~(Value of type "%s" cannot be assigned to a variable of type "%s".)~",
								   value_type.to_string(), assignee_type.to_string()),
						value);
			}
		}
	}
	if (downgrade_assignee) {
		reset_source_type_to_variant(assignee);
	}
	if (downgrade_value) {
		reset_source_type_to_variant(value);
	}
}

void ZMScriptAnalyzer::reduce_cast(ZMScriptParser::CastNode *p_cast) {
	reduce_expression(p_cast->operand);
	const DataType cast_type = type_from_metatype(resolve_datatype(p_cast->cast_type));
	if (!cast_type.is_set()) {
		return;
	}
	p_cast->set_datatype(cast_type);
	ExpressionNode *operand = p_cast->operand;
	if (operand == nullptr) {
		return;
	}
	if (operand->is_constant) {
		update_constant_expression_type(operand, cast_type, "cast", true);
		if (zmscript_operator_variant_like(cast_type) || operand->get_datatype() == cast_type) {
			p_cast->is_constant = true;
			p_cast->reduced_value = operand->reduced_value;
		}
	}
	if (cast_type.has_container_element_types()) {
		if (operand->type == Node::ARRAY) {
			update_array_literal_element_type(static_cast<ZMScriptParser::ArrayNode *>(operand),
					cast_type.get_container_element_type(0));
		} else if (operand->type == Node::DICTIONARY) {
			update_dictionary_literal_element_type(static_cast<ZMScriptParser::DictionaryNode *>(operand),
					cast_type.get_container_element_type_or_variant(0), cast_type.get_container_element_type_or_variant(1));
		}
	}
	const DataType operand_type = operand->get_datatype();
	if (zmscript_operator_variant_like(cast_type) || !operand_type.is_hard_type() ||
			zmscript_operator_variant_like(operand_type)) {
		return;
	}
	bool valid = false;
	if (operand_type.builtin_type == Variant::INT && cast_type.kind == DataType::ENUM) {
		valid = true;
	} else if (operand_type.kind == DataType::ENUM && cast_type.builtin_type == Variant::INT) {
		valid = true;
	} else if (operand_type.kind == DataType::BUILTIN && cast_type.kind == DataType::BUILTIN) {
		valid = Variant::can_convert(operand_type.builtin_type, cast_type.builtin_type);
	} else if (operand_type.kind != DataType::BUILTIN && cast_type.kind != DataType::BUILTIN) {
		valid = check_type_compatibility(cast_type, operand_type) || check_type_compatibility(operand_type, cast_type);
	}
	if (!valid) {
		push_error(vformat(R"~(Invalid cast. Cannot convert from "%s" to "%s".)~", operand_type.to_string(),
						   cast_type.to_string()),
				p_cast->cast_type);
	}
}

// A typed Array or Dictionary test against a value that is the same container untyped.
static bool zmscript_typed_container_mismatch(const ZMScriptParser::DataType &p_test, const ZMScriptParser::DataType &p_value) {
	const bool both_arrays = p_test.builtin_type == Variant::ARRAY && p_value.builtin_type == Variant::ARRAY;
	const bool both_dictionaries =
			p_test.builtin_type == Variant::DICTIONARY && p_value.builtin_type == Variant::DICTIONARY;
	return (both_arrays || both_dictionaries) && p_test.has_container_element_types() &&
			!p_value.has_container_element_types();
}

void ZMScriptAnalyzer::reduce_type_test(ZMScriptParser::TypeTestNode *p_type_test) {
	DataType bool_type;
	bool_type.kind = DataType::BUILTIN;
	bool_type.builtin_type = Variant::BOOL;
	bool_type.type_source = DataType::ANNOTATED_EXPLICIT;
	p_type_test->set_datatype(bool_type);
	ExpressionNode *operand = p_type_test->operand;
	if (operand == nullptr || p_type_test->test_type == nullptr) {
		return;
	}
	reduce_expression(operand);
	const DataType operand_type = operand->get_datatype();
	const DataType test_type = type_from_metatype(resolve_datatype(p_type_test->test_type));
	p_type_test->test_datatype = test_type;
	if (!operand_type.is_set() || !test_type.is_set()) {
		return;
	}
	const String mismatch = vformat(R"~(Expression is of type "%s" so it can't be of type "%s".)~",
			operand_type.to_string(), test_type.to_string());
	if (operand->is_constant) {
		p_type_test->is_constant = true;
		p_type_test->reduced_value = false;
		if (zmscript_typed_container_mismatch(test_type, operand_type) ||
				!check_type_compatibility(test_type, operand_type)) {
			push_error(mismatch, operand);
			return;
		}
		const DataType value_type = type_from_variant(operand->reduced_value, operand);
		if (zmscript_typed_container_mismatch(test_type, value_type) || !value_type.is_set()) {
			return;
		}
		if (check_type_compatibility(test_type, value_type)) {
			p_type_test->reduced_value = test_type.builtin_type != Variant::OBJECT || !operand->reduced_value.is_null();
		}
		return;
	}
	if (check_type_compatibility(test_type, operand_type) || check_type_compatibility(operand_type, test_type)) {
		return;
	}
	if (operand_type.is_hard_type()) {
		push_error(mismatch, operand);
	} else {
		reset_source_type_to_variant(operand);
	}
}

void ZMScriptAnalyzer::reduce_dictionary(ZMScriptParser::DictionaryNode *p_dictionary) {
	Vector<Variant> keys;
	Vector<const ExpressionNode *> first_values;
	for (const ZMScriptParser::DictionaryNode::Pair &pair : p_dictionary->elements) {
		if (p_dictionary->style == ZMScriptParser::DictionaryNode::COLON_STYLE) {
			reduce_expression(pair.key);
		}
		reduce_expression(pair.value);
	}
	// Keys compare as dictionaries compare them: a String and a StringName of one text are one key.
	HashMap<uint32_t, Vector<int>> buckets;
	for (const ZMScriptParser::DictionaryNode::Pair &pair : p_dictionary->elements) {
		if (pair.key == nullptr || !pair.key->is_constant) {
			continue;
		}
		const Variant &key = pair.key->reduced_value;
		const uint32_t hash = key.get_type() == Variant::STRING_NAME ? Variant(String(key)).hash() : key.hash();
		Vector<int> &bucket = buckets[hash];
		bool duplicate = false;
		for (int index : bucket) {
			if (Variant::string_like_key_equal(keys[index], key)) {
				push_error(vformat(R"~(Key "%s" was already used in this dictionary (at line %d).)~", key,
								   first_values[index] != nullptr ? first_values[index]->start_line : 0),
						pair.key);
				duplicate = true;
				break;
			}
		}
		if (!duplicate) {
			bucket.push_back(keys.size());
			keys.push_back(key);
			first_values.push_back(pair.value);
		}
	}
	DataType dictionary_type;
	dictionary_type.kind = DataType::BUILTIN;
	dictionary_type.builtin_type = Variant::DICTIONARY;
	dictionary_type.type_source = DataType::ANNOTATED_EXPLICIT;
	dictionary_type.is_constant = true;
	p_dictionary->set_datatype(dictionary_type);
}

// ---- Annotations ----

void ZMScriptAnalyzer::resolve_annotation(ZMScriptParser::AnnotationNode *p_annotation) {
	const ZMScriptParser::AnnotationInfo *info = ZMScriptParser::valid_annotations.getptr(p_annotation->name);
	ERR_FAIL_NULL_MSG(info, vformat(R"~(Annotation "%s" not found to validate.)~", p_annotation->name));
	if (p_annotation->is_resolved) {
		return;
	}
	p_annotation->is_resolved = true;
	const Vector<PropertyInfo> &declared = info->info.arguments;
	for (int i = 0; i < p_annotation->arguments.size(); i++) {
		ERR_FAIL_COND(declared.is_empty());
		const PropertyInfo &argument_info = declared[i < declared.size() ? i : declared.size() - 1];
		ExpressionNode *argument = p_annotation->arguments[i];
		reduce_expression(argument);
		bool folded = false;
		Variant value = make_expression_reduced_value(argument, folded);
		if (!folded) {
			push_error(vformat(R"~(Argument %d of annotation "%s" isn't a constant expression.)~", i + 1,
							   p_annotation->name),
					argument);
			return;
		}
		if (value.get_type() != argument_info.type) {
			if (!Variant::can_convert_strict(value.get_type(), argument_info.type)) {
				push_error(vformat(R"~(Invalid argument for annotation "%s": argument %d should be "%s" but is "%s".)~",
								   p_annotation->name, i + 1, Variant::get_type_name(argument_info.type),
								   argument->get_datatype().to_string()),
						argument);
				return;
			}
			Variant converted;
			CallableCallError error;
			const Variant *source = &value;
			Variant::construct(argument_info.type, converted, &source, 1, error);
			if (error.error != CallableCallError::CALL_OK) {
				push_error(vformat(R"~(Cannot convert argument %d of annotation "%s" from "%s" to "%s".)~", i + 1,
								   p_annotation->name, Variant::get_type_name(value.get_type()),
								   Variant::get_type_name(argument_info.type)),
						argument);
				return;
			}
			value = converted;
		}
		p_annotation->resolved_arguments.push_back(value);
	}
}

// ---- Folding ----

Variant ZMScriptAnalyzer::make_expression_reduced_value(ExpressionNode *p_expression, bool &is_reduced) {
	if (p_expression == nullptr) {
		return Variant();
	}
	if (p_expression->is_constant) {
		is_reduced = true;
		return p_expression->reduced_value;
	}
	switch (p_expression->type) {
		case Node::ARRAY:
			return make_array_reduced_value(static_cast<ZMScriptParser::ArrayNode *>(p_expression), is_reduced);
		case Node::DICTIONARY:
			return make_dictionary_reduced_value(static_cast<ZMScriptParser::DictionaryNode *>(p_expression), is_reduced);
		case Node::SUBSCRIPT:
			return make_subscript_reduced_value(static_cast<ZMScriptParser::SubscriptNode *>(p_expression), is_reduced);
		case Node::CALL:
			return make_call_reduced_value(static_cast<ZMScriptParser::CallNode *>(p_expression), is_reduced);
		case Node::BINARY_OPERATOR:
			return make_binary_op_reduced_value(static_cast<ZMScriptParser::BinaryOpNode *>(p_expression), is_reduced);
		case Node::TERNARY_OPERATOR:
			return make_ternary_op_reduced_value(static_cast<ZMScriptParser::TernaryOpNode *>(p_expression), is_reduced);
		case Node::CAST:
			return make_cast_reduced_value(static_cast<ZMScriptParser::CastNode *>(p_expression), is_reduced);
		case Node::TYPE_TEST:
			return make_type_test_reduced_value(static_cast<ZMScriptParser::TypeTestNode *>(p_expression), is_reduced);
		default:
			return Variant();
	}
}

Variant ZMScriptAnalyzer::make_array_reduced_value(ZMScriptParser::ArrayNode *p_array, bool &is_reduced) {
	const DataType type = p_array->get_datatype();
	Array array = type.has_container_element_types()
			? make_array_from_element_datatype(type.get_container_element_type(0), nullptr)
			: Array();
	array.resize(p_array->elements.size());
	for (int i = 0; i < p_array->elements.size(); i++) {
		bool element_reduced = false;
		const Variant element = make_expression_reduced_value(p_array->elements[i], element_reduced);
		if (!element_reduced) {
			return Variant();
		}
		array[i] = element;
	}
	array.make_read_only();
	is_reduced = true;
	return array;
}

Variant ZMScriptAnalyzer::make_dictionary_reduced_value(ZMScriptParser::DictionaryNode *p_dictionary,
		bool &is_reduced) {
	const DataType type = p_dictionary->get_datatype();
	Dictionary dictionary = type.has_container_element_types()
			? make_dictionary_from_element_datatype(type.get_container_element_type_or_variant(0),
					  type.get_container_element_type_or_variant(1), nullptr)
			: Dictionary();
	for (const ZMScriptParser::DictionaryNode::Pair &pair : p_dictionary->elements) {
		bool key_reduced = false;
		const Variant key = make_expression_reduced_value(pair.key, key_reduced);
		if (!key_reduced) {
			return Variant();
		}
		bool value_reduced = false;
		const Variant value = make_expression_reduced_value(pair.value, value_reduced);
		if (!value_reduced) {
			return Variant();
		}
		dictionary[key] = value;
	}
	dictionary.make_read_only();
	is_reduced = true;
	return dictionary;
}

Variant ZMScriptAnalyzer::make_subscript_reduced_value(ZMScriptParser::SubscriptNode *p_subscript, bool &is_reduced) {
	if (p_subscript->base == nullptr || p_subscript->index == nullptr) {
		return Variant();
	}
	bool base_reduced = false;
	const Variant base = make_expression_reduced_value(p_subscript->base, base_reduced);
	if (!base_reduced) {
		return Variant();
	}
	bool valid = false;
	Variant value;
	if (p_subscript->is_attribute) {
		value = base.get_named(p_subscript->attribute->name, valid);
	} else {
		bool index_reduced = false;
		const Variant index = make_expression_reduced_value(p_subscript->index, index_reduced);
		if (!index_reduced) {
			return Variant();
		}
		value = base.get(index, &valid);
	}
	if (!valid) {
		return Variant();
	}
	is_reduced = true;
	return value;
}

Variant ZMScriptAnalyzer::make_call_reduced_value(ZMScriptParser::CallNode *p_call, bool &is_reduced) {
	if (p_call->callee == nullptr || p_call->callee->type != Node::IDENTIFIER) {
		return Variant();
	}
	const StringName name = static_cast<IdentifierNode *>(p_call->callee)->name;
	const bool is_array = name == StringName("Array");
	if (!is_array && name != StringName("Dictionary")) {
		return Variant();
	}
	Vector<Variant> values;
	for (ExpressionNode *argument : p_call->arguments) {
		bool argument_reduced = false;
		values.push_back(make_expression_reduced_value(argument, argument_reduced));
		if (!argument_reduced) {
			return Variant();
		}
	}
	Vector<const Variant *> pointers;
	for (int i = 0; i < values.size(); i++) {
		pointers.push_back(&values[i]);
	}
	Variant result;
	CallableCallError error;
	Variant::construct(is_array ? Variant::ARRAY : Variant::DICTIONARY, result, pointers.ptrw(), pointers.size(), error);
	if (error.error != CallableCallError::CALL_OK) {
		return Variant();
	}
	if (is_array) {
		Array array = result;
		array.make_read_only();
	} else {
		Dictionary dictionary = result;
		dictionary.make_read_only();
	}
	is_reduced = true;
	return result;
}

Variant ZMScriptAnalyzer::make_binary_op_reduced_value(ZMScriptParser::BinaryOpNode *p_op, bool &is_reduced) {
	bool left_reduced = false;
	const Variant left = make_expression_reduced_value(p_op->left_operand, left_reduced);
	if (!left_reduced) {
		return Variant();
	}
	bool right_reduced = false;
	const Variant right = make_expression_reduced_value(p_op->right_operand, right_reduced);
	if (!right_reduced || p_op->variant_op >= Variant::OP_MAX) {
		return Variant();
	}
	Variant result;
	bool valid = false;
	Variant::evaluate(p_op->variant_op, left, right, result, valid);
	if (!valid) {
		return Variant();
	}
	if (result.get_type() == Variant::ARRAY) {
		Array array = result;
		array.make_read_only();
	} else if (result.get_type() == Variant::DICTIONARY) {
		Dictionary dictionary = result;
		dictionary.make_read_only();
	}
	is_reduced = true;
	return result;
}

Variant ZMScriptAnalyzer::make_ternary_op_reduced_value(ZMScriptParser::TernaryOpNode *p_op, bool &is_reduced) {
	bool condition_reduced = false;
	const Variant condition = make_expression_reduced_value(p_op->condition, condition_reduced);
	bool true_reduced = false;
	const Variant true_value = condition_reduced ? make_expression_reduced_value(p_op->true_expr, true_reduced) : Variant();
	bool false_reduced = false;
	const Variant false_value = true_reduced ? make_expression_reduced_value(p_op->false_expr, false_reduced) : Variant();
	if (!false_reduced) {
		return Variant();
	}
	is_reduced = true;
	return Variant::is_truthy(condition) ? true_value : false_value;
}

Variant ZMScriptAnalyzer::make_cast_reduced_value(ZMScriptParser::CastNode *p_cast, bool &is_reduced) {
	bool operand_reduced = false;
	const Variant operand = make_expression_reduced_value(p_cast->operand, operand_reduced);
	if (!operand_reduced) {
		return Variant();
	}
	const DataType cast_type = type_from_metatype(resolve_datatype(p_cast->cast_type));
	if (!cast_type.is_set()) {
		return Variant();
	}
	if (cast_type.kind == DataType::VARIANT) {
		is_reduced = true;
		return operand;
	}
	if (cast_type.kind != DataType::BUILTIN && cast_type.kind != DataType::ENUM) {
		return Variant();
	}
	const Variant::Type target = cast_type.kind == DataType::ENUM ? Variant::INT : cast_type.builtin_type;
	Variant converted;
	CallableCallError error;
	const Variant *source = &operand;
	Variant::construct(target, converted, &source, 1, error);
	if (error.error != CallableCallError::CALL_OK) {
		return Variant();
	}
	if (converted.get_type() == Variant::DICTIONARY) {
		Dictionary typed = cast_type.has_container_element_types()
				? make_dictionary_from_element_datatype(cast_type.get_container_element_type_or_variant(0),
						  cast_type.get_container_element_type_or_variant(1), nullptr)
				: Dictionary();
		typed.assign(converted);
		typed.make_read_only();
		converted = typed;
	} else if (converted.get_type() == Variant::ARRAY) {
		Array typed = cast_type.has_container_element_types()
				? make_array_from_element_datatype(cast_type.get_container_element_type(0), nullptr)
				: Array();
		typed.assign(converted);
		typed.make_read_only();
		converted = typed;
	}
	is_reduced = true;
	return converted;
}

Variant ZMScriptAnalyzer::make_type_test_reduced_value(ZMScriptParser::TypeTestNode *p_test, bool &is_reduced) {
	bool operand_reduced = false;
	const Variant operand = make_expression_reduced_value(p_test->operand, operand_reduced);
	if (!operand_reduced || p_test->test_type == nullptr) {
		return Variant();
	}
	const DataType test_type = type_from_metatype(p_test->test_type->get_datatype());
	if (!test_type.is_set()) {
		return Variant();
	}
	const DataType value_type = type_from_variant(operand, p_test->operand);
	if (!value_type.is_set()) {
		return Variant();
	}
	is_reduced = true;
	if (zmscript_typed_container_mismatch(test_type, value_type)) {
		return false;
	}
	bool result = check_type_compatibility(test_type, value_type);
	if (test_type.builtin_type == Variant::OBJECT) {
		result = result && operand.get_type() == Variant::OBJECT && !operand.is_null();
	}
	return result;
}

// The element type's script for a typed container: a class of a parsed file is reached through its
// file's shallow script. False when the script cache failed.
bool ZMScriptAnalyzer::element_type_script(const DataType &p_element, const Node *p_source, Variant &r_script) {
	r_script = Variant();
	if (p_element.builtin_type != Variant::OBJECT) {
		return true;
	}
	if (p_element.script_type.is_valid()) {
		r_script = Variant(static_cast<Object *>(p_element.script_type.ptr()));
		return true;
	}
	if (p_element.kind != DataType::CLASS) {
		return true;
	}
	Error err = OK;
	Ref<ZMScript> script = get_depended_shallow_script(p_element.script_path, err);
	if (err != OK || script.is_null()) {
		push_error(vformat(R"~(Error while getting cache for script "%s".)~", p_element.script_path), p_source);
		return false;
	}
	ZMScript *found = p_element.class_type != nullptr ? script->find_class(p_element.class_type->fqcn) : nullptr;
	r_script = Variant(static_cast<Object *>(found != nullptr ? found : script.ptr()));
	return true;
}

Array ZMScriptAnalyzer::make_array_from_element_datatype(const DataType &p_element, const Node *p_source) {
	Array array;
	Variant script;
	if (!element_type_script(p_element, p_source, script)) {
		return array;
	}
	if (p_element.kind == DataType::VARIANT || !p_element.is_set()) {
		return array;
	}
	const Variant::Type builtin = p_element.kind == DataType::ENUM ? Variant::INT : p_element.builtin_type;
	array.set_typed(builtin, builtin == Variant::OBJECT ? p_element.native_type : StringName(), script);
	return array;
}

Dictionary ZMScriptAnalyzer::make_dictionary_from_element_datatype(const DataType &p_key, const DataType &p_value,
		const Node *p_source) {
	Dictionary dictionary;
	Variant key_script;
	Variant value_script;
	if (!element_type_script(p_key, p_source, key_script) || !element_type_script(p_value, p_source, value_script)) {
		return dictionary;
	}
	const auto builtin_of = [](const DataType &p_type) {
		if (p_type.kind == DataType::VARIANT || !p_type.is_set()) {
			return Variant::NIL;
		}
		return p_type.kind == DataType::ENUM ? Variant::INT : p_type.builtin_type;
	};
	const Variant::Type key_builtin = builtin_of(p_key);
	const Variant::Type value_builtin = builtin_of(p_value);
	dictionary.set_typed(key_builtin, key_builtin == Variant::OBJECT ? p_key.native_type : StringName(), key_script,
			value_builtin, value_builtin == Variant::OBJECT ? p_value.native_type : StringName(), value_script);
	return dictionary;
}
