// Functions, statements and declarations: signatures, bodies, blocks, loops, matches and returns,
// typed declarations, constant conversion and typed collection literals.
#include "modules/zmscript/zmscript_analyzer.h"

#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript.h"

static bool zmscript_is_variant_like(const ZMScriptParser::DataType &p_type) {
	return p_type.kind == ZMScriptParser::DataType::VARIANT || !p_type.is_set();
}

static bool zmscript_is_void(const ZMScriptParser::DataType &p_type) {
	return p_type.kind == ZMScriptParser::DataType::BUILTIN && p_type.builtin_type == Variant::NIL;
}

static ZMScriptParser::DataType zmscript_variant_type(ZMScriptParser::DataType::TypeSource p_source) {
	ZMScriptParser::DataType result;
	result.kind = ZMScriptParser::DataType::VARIANT;
	result.type_source = p_source;
	return result;
}

static const StringName &zmscript_init_name() {
	static const StringName name("_init");
	return name;
}

// ---- Functions ----

void ZMScriptAnalyzer::resolve_function_signature(FunctionNode *p_function, const Node *p_source, bool p_is_lambda) {
	const StringName name = p_function->identifier != nullptr ? p_function->identifier->name : StringName();
	if (p_function->get_datatype().kind == DataType::RESOLVING) {
		push_error(vformat(R"~(Could not resolve function "%s": Cyclic reference.)~", name),
				p_source != nullptr ? p_source : p_function);
		return;
	}
	if (p_function->resolved_signature) {
		return;
	}
	p_function->resolved_signature = true;
	FunctionNode *previous_function = parser->current_function;
	parser->current_function = p_function;
	const bool previous_static_context = static_context;
	if (p_is_lambda) {
		p_function->is_static = static_context;
	} else {
		static_context = p_function->is_static;
	}
	MethodInfo info;
	info.name = name;
	if (p_function->is_static) {
		info.flags |= METHOD_FLAG_STATIC;
	}
	const DataType previous_type = p_function->get_datatype();
	DataType resolving;
	resolving.kind = DataType::RESOLVING;
	p_function->set_datatype(resolving);

	p_function->default_arg_values.clear();
	for (ZMScriptParser::ParameterNode *parameter : p_function->parameters) {
		resolve_assignable(parameter, "parameter");
		info.arguments.push_back(parameter->get_datatype().to_property_info(parameter->identifier->name));
		if (parameter->initializer != nullptr) {
			p_function->default_arg_values.push_back(
					parameter->initializer->is_constant ? parameter->initializer->reduced_value : Variant());
		}
	}
	if (ZMScriptParser::ParameterNode *rest = p_function->rest_parameter) {
		resolve_assignable(rest, "parameter");
		if (rest->datatype_specifier != nullptr) {
			const DataType rest_type = rest->get_datatype();
			if (rest_type.kind != DataType::BUILTIN || rest_type.builtin_type != Variant::ARRAY) {
				push_error(vformat(R"~(The rest parameter type must be "Array", but "%s" is specified.)~",
								   rest_type.to_string()),
						rest->datatype_specifier);
			} else if (rest_type.container_element_types.size() > 0 &&
					!zmscript_is_variant_like(rest_type.container_element_types[0])) {
				push_error("Typed arrays are currently not supported for the rest parameter.", rest->datatype_specifier);
			}
		} else {
			DataType array_type;
			array_type.kind = DataType::BUILTIN;
			array_type.builtin_type = Variant::ARRAY;
			array_type.type_source = DataType::INFERRED;
			rest->set_datatype(array_type);
		}
	}

	if (!p_is_lambda && name == zmscript_init_name()) {
		DataType class_type = parser->current_class->get_datatype();
		class_type.is_meta_type = false;
		p_function->set_datatype(class_type);
		if (p_function->return_type != nullptr) {
			const DataType written = resolve_datatype(p_function->return_type);
			if (!zmscript_is_void(written)) {
				push_error("Constructor cannot have an explicit return type.", p_function->return_type);
			}
		}
	} else if (!p_is_lambda && name == StringName("_static_init")) {
		DataType void_type;
		void_type.kind = DataType::BUILTIN;
		void_type.builtin_type = Variant::NIL;
		p_function->set_datatype(void_type);
		if (p_function->return_type != nullptr) {
			const DataType written = resolve_datatype(p_function->return_type);
			if (!zmscript_is_void(written)) {
				push_error("Static constructor cannot have an explicit return type.", p_function->return_type);
			}
		}
	} else if (p_function->return_type != nullptr) {
		p_function->set_datatype(type_from_metatype(resolve_datatype(p_function->return_type)));
	} else {
		p_function->set_datatype(zmscript_variant_type(DataType::INFERRED));
	}
	info.default_arguments.append_array(p_function->default_arg_values);
	info.return_val = p_function->get_datatype().to_property_info(String());
	p_function->info = info;
	if (p_function->get_datatype().kind == DataType::RESOLVING) {
		p_function->set_datatype(previous_type);
	}
	parser->current_function = previous_function;
	static_context = previous_static_context;
}

void ZMScriptAnalyzer::resolve_function_body(FunctionNode *p_function, bool p_is_lambda) {
	if (p_function->resolved_body) {
		return;
	}
	p_function->resolved_body = true;
	if (p_function->body == nullptr || p_function->body->statements.is_empty()) {
		if (p_function->source_lambda != nullptr) {
			push_error(R"~(A lambda function must have a ":" followed by a body.)~", p_function);
		} else if (!p_function->is_abstract) {
			push_error(R"~(A function must either have a ":" followed by a body, or be marked as "@abstract".)~",
					p_function);
		}
		return;
	}
	if (p_function->is_abstract) {
		push_error("An abstract function cannot have a body.", p_function->body);
		return;
	}
	FunctionNode *previous_function = parser->current_function;
	const bool previous_static_context = static_context;
	parser->current_function = p_function;
	static_context = p_function->is_static;
	resolve_suite(p_function->body);
	const DataType body_type = p_function->body->get_datatype();
	if (!p_function->get_datatype().is_hard_type()) {
		if (body_type.is_set()) {
			p_function->set_datatype(body_type);
		}
	} else if (!zmscript_is_void(p_function->get_datatype()) && !p_function->body->has_return &&
			(p_is_lambda || p_function->identifier == nullptr || p_function->identifier->name != zmscript_init_name())) {
		push_error("Not all code paths return a value.", p_function);
	}
	parser->current_function = previous_function;
	static_context = previous_static_context;
}

// ---- Statements ----

void ZMScriptAnalyzer::resolve_node(Node *p_node, bool p_is_root) {
	ERR_FAIL_NULL_MSG(p_node, "Trying to resolve type of a null node.");
	switch (p_node->type) {
		case Node::ANNOTATION:
			resolve_annotation(static_cast<ZMScriptParser::AnnotationNode *>(p_node));
			break;
		case Node::ASSERT:
			resolve_assert(static_cast<ZMScriptParser::AssertNode *>(p_node));
			break;
		case Node::CLASS: {
			ClassNode *class_node = static_cast<ClassNode *>(p_node);
			if (resolve_class_inheritance(class_node, true) == OK) {
				resolve_class_interface(class_node, true);
				resolve_class_body(class_node, true);
			}
		} break;
		case Node::CONSTANT:
			resolve_assignable(static_cast<ZMScriptParser::ConstantNode *>(p_node), "constant");
			break;
		case Node::VARIABLE:
			resolve_assignable(static_cast<ZMScriptParser::VariableNode *>(p_node), "variable");
			break;
		case Node::PARAMETER:
			resolve_assignable(static_cast<ZMScriptParser::ParameterNode *>(p_node), "parameter");
			break;
		case Node::FOR:
			resolve_for(static_cast<ZMScriptParser::ForNode *>(p_node));
			break;
		case Node::IF:
			resolve_if(static_cast<ZMScriptParser::IfNode *>(p_node));
			break;
		case Node::WHILE: {
			ZMScriptParser::WhileNode *while_node = static_cast<ZMScriptParser::WhileNode *>(p_node);
			reduce_expression(while_node->condition);
			if (while_node->loop != nullptr) {
				resolve_suite(while_node->loop);
				while_node->set_datatype(while_node->loop->get_datatype());
			}
		} break;
		case Node::MATCH:
			resolve_match(static_cast<ZMScriptParser::MatchNode *>(p_node));
			break;
		case Node::MATCH_BRANCH:
			resolve_match_branch(static_cast<ZMScriptParser::MatchBranchNode *>(p_node), nullptr);
			break;
		case Node::PATTERN:
			resolve_match_pattern(static_cast<ZMScriptParser::PatternNode *>(p_node), nullptr);
			break;
		case Node::RETURN:
			resolve_return(static_cast<ZMScriptParser::ReturnNode *>(p_node));
			break;
		case Node::SUITE:
			resolve_suite(static_cast<ZMScriptParser::SuiteNode *>(p_node));
			break;
		case Node::TYPE:
			resolve_datatype(static_cast<ZMScriptParser::TypeNode *>(p_node));
			break;
		case Node::NONE:
		case Node::BREAK:
		case Node::BREAKPOINT:
		case Node::CONTINUE:
		case Node::PASS:
		case Node::ENUM:
		case Node::FUNCTION:
		case Node::SIGNAL:
			break;
		default:
			if (p_node->is_expression()) {
				reduce_expression(static_cast<ExpressionNode *>(p_node), p_is_root);
			}
			break;
	}
}

void ZMScriptAnalyzer::resolve_suite(ZMScriptParser::SuiteNode *p_suite, bool p_is_root) {
	for (Node *statement : p_suite->statements) {
		for (ZMScriptParser::AnnotationNode *annotation : statement->annotations) {
			resolve_annotation(annotation);
			annotation->apply(parser, statement, nullptr);
		}
		resolve_node(statement, p_is_root);
		resolve_pending_lambda_bodies();
		propagate_statement_type(p_suite, statement);
	}
}

void ZMScriptAnalyzer::propagate_statement_type(Node *p_container, Node *p_statement) {
	if (p_statement == nullptr) {
		return;
	}
	switch (p_statement->type) {
		case Node::FOR:
		case Node::IF:
		case Node::MATCH:
		case Node::PATTERN:
		case Node::RETURN:
		case Node::WHILE:
			break;
		default:
			return;
	}
	const DataType current = p_container->get_datatype();
	const DataType statement = p_statement->get_datatype();
	if (current.is_set() && current != statement) {
		DataType variant;
		variant.kind = DataType::VARIANT;
		p_container->set_datatype(variant);
		return;
	}
	DataType inferred = statement;
	inferred.type_source = DataType::INFERRED;
	p_container->set_datatype(inferred);
}

void ZMScriptAnalyzer::resolve_if(ZMScriptParser::IfNode *p_if) {
	reduce_expression(p_if->condition);
	if (p_if->true_block != nullptr) {
		resolve_suite(p_if->true_block);
		p_if->set_datatype(p_if->true_block->get_datatype());
	}
	if (p_if->false_block != nullptr) {
		resolve_suite(p_if->false_block);
	}
}

void ZMScriptAnalyzer::resolve_assert(ZMScriptParser::AssertNode *p_assert) {
	reduce_expression(p_assert->condition);
	if (p_assert->message != nullptr) {
		reduce_expression(p_assert->message);
		const DataType message_type = p_assert->message->get_datatype();
		if (!message_type.has_no_type() &&
				(message_type.kind != DataType::BUILTIN || message_type.builtin_type != Variant::STRING)) {
			push_error("Expected string for assert error message.", p_assert->message);
		}
	}
	if (p_assert->condition != nullptr) {
		p_assert->set_datatype(p_assert->condition->get_datatype());
	}
}

void ZMScriptAnalyzer::resolve_match(ZMScriptParser::MatchNode *p_match) {
	reduce_expression(p_match->test);
	for (ZMScriptParser::MatchBranchNode *branch : p_match->branches) {
		resolve_match_branch(branch, p_match->test);
	}
}

void ZMScriptAnalyzer::resolve_match_branch(ZMScriptParser::MatchBranchNode *p_branch, ExpressionNode *p_test) {
	for (ZMScriptParser::AnnotationNode *annotation : p_branch->annotations) {
		resolve_annotation(annotation);
		annotation->apply(parser, p_branch, nullptr);
	}
	for (ZMScriptParser::PatternNode *pattern : p_branch->patterns) {
		resolve_match_pattern(pattern, p_test);
	}
	if (p_branch->guard_body != nullptr) {
		resolve_suite(p_branch->guard_body, false);
	}
	if (p_branch->block != nullptr) {
		resolve_suite(p_branch->block);
	}
}

void ZMScriptAnalyzer::resolve_match_pattern(ZMScriptParser::PatternNode *p_pattern, ExpressionNode *p_test) {
	if (p_pattern == nullptr) {
		return;
	}
	DataType result;
	switch (p_pattern->pattern_type) {
		case ZMScriptParser::PatternNode::PT_LITERAL:
			if (p_pattern->literal != nullptr) {
				reduce_literal(p_pattern->literal);
				result = p_pattern->literal->get_datatype();
			}
			break;
		case ZMScriptParser::PatternNode::PT_EXPRESSION:
			if (p_pattern->expression != nullptr) {
				ExpressionNode *expression = p_pattern->expression;
				reduce_expression(expression);
				if (!expression->is_constant) {
					const Node *walk = expression;
					bool stopped = false;
					while (walk->type == Node::SUBSCRIPT) {
						const ZMScriptParser::SubscriptNode *subscript = static_cast<const ZMScriptParser::SubscriptNode *>(walk);
						if (!subscript->is_attribute) {
							stopped = true;
							break;
						}
						walk = subscript->base;
					}
					if (stopped || walk->type != Node::IDENTIFIER) {
						push_error(R"~(Expression in match pattern must be a constant expression, an identifier, or an attribute access ("A.B").)~",
								stopped ? nullptr : walk);
					}
				}
				result = expression->get_datatype();
			}
			break;
		case ZMScriptParser::PatternNode::PT_BIND:
			result = p_test != nullptr ? p_test->get_datatype() : zmscript_variant_type(DataType::UNDETECTED);
			p_pattern->bind->set_datatype(result);
			break;
		case ZMScriptParser::PatternNode::PT_ARRAY:
			for (ZMScriptParser::PatternNode *element : p_pattern->array) {
				resolve_match_pattern(element, nullptr);
				propagate_statement_type(p_pattern, element);
			}
			result = p_pattern->get_datatype();
			break;
		case ZMScriptParser::PatternNode::PT_DICTIONARY:
			for (const ZMScriptParser::PatternNode::Pair &pair : p_pattern->dictionary) {
				if (pair.key != nullptr) {
					reduce_expression(pair.key);
					if (!pair.key->is_constant) {
						push_error("Expression in dictionary pattern key must be a constant.", pair.key);
					}
				}
				if (pair.value_pattern != nullptr) {
					resolve_match_pattern(pair.value_pattern, nullptr);
					propagate_statement_type(p_pattern, pair.value_pattern);
				}
			}
			result = p_pattern->get_datatype();
			break;
		case ZMScriptParser::PatternNode::PT_REST:
		case ZMScriptParser::PatternNode::PT_WILDCARD:
			result = zmscript_variant_type(DataType::UNDETECTED);
			break;
	}
	p_pattern->set_datatype(result);
}

ZMScriptParser::DataType ZMScriptAnalyzer::resolve_for_variable_type(ZMScriptParser::ForNode *p_for,
		DataType &r_list_type) {
	DataType variable_type;
	ExpressionNode *list = p_for->list;
	if (list->type == Node::CALL) {
		ZMScriptParser::CallNode *call = static_cast<ZMScriptParser::CallNode *>(list);
		if (call->callee != nullptr && call->callee->type == Node::IDENTIFIER &&
				static_cast<IdentifierNode *>(call->callee)->name == StringName("range")) {
			if (call->arguments.is_empty()) {
				push_error(R"~(Invalid call for "range()" function. Expected at least 1 argument, none given.)~", call);
			} else if (call->arguments.size() > 3) {
				push_error(vformat(R"~(Invalid call for "range()" function. Expected at most 3 arguments, %d given.)~",
								   call->arguments.size()),
						call);
			}
			variable_type.kind = DataType::BUILTIN;
			variable_type.builtin_type = Variant::INT;
			variable_type.type_source = DataType::ANNOTATED_INFERRED;
			r_list_type = call->get_datatype();
			return variable_type;
		}
	}
	r_list_type = list->get_datatype();
	const DataType &list_type = r_list_type;
	if (zmscript_is_variant_like(list_type)) {
		return zmscript_variant_type(DataType::UNDETECTED);
	}
	if (!list_type.container_element_types.is_empty()) {
		variable_type = list_type.container_element_types[0];
		variable_type.type_source = list_type.type_source;
		return variable_type;
	}
	if (list_type.is_packed_array_type()) {
		variable_type = list_type.get_packed_array_element_type();
		variable_type.type_source = list_type.type_source;
		return variable_type;
	}
	variable_type.kind = DataType::BUILTIN;
	variable_type.type_source = list_type.type_source;
	switch (list_type.builtin_type) {
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::STRING:
			variable_type.builtin_type = list_type.builtin_type;
			return variable_type;
		case Variant::VECTOR2:
		case Variant::VECTOR3:
			variable_type.builtin_type = Variant::FLOAT;
			return variable_type;
		case Variant::VECTOR2I:
		case Variant::VECTOR3I:
			variable_type.builtin_type = Variant::INT;
			return variable_type;
		default:
			break;
	}
	if (list_type.builtin_type == Variant::OBJECT) {
		DataType return_type;
		List<DataType> parameters;
		int default_count = 0;
		uint32_t flags = 0;
		if (get_function_signature(list, false, list_type, StringName("_iter_get"), return_type, parameters,
					default_count, flags)) {
			return_type.type_source = list_type.type_source;
			return return_type;
		}
		if (list_type.is_hard_type()) {
			push_error(vformat(R"~(Unable to iterate on object of type "%s".)~", list_type.to_string()), list);
		}
		return zmscript_variant_type(DataType::UNDETECTED);
	}
	if (list_type.builtin_type == Variant::DICTIONARY || list_type.builtin_type == Variant::ARRAY ||
			!list_type.is_hard_type()) {
		return zmscript_variant_type(DataType::UNDETECTED);
	}
	push_error(vformat(R"~(Unable to iterate on value of type "%s".)~", list_type.to_string()), list);
	return DataType();
}

void ZMScriptAnalyzer::resolve_for(ZMScriptParser::ForNode *p_for) {
	DataType variable_type;
	DataType list_type;
	if (p_for->list != nullptr) {
		reduce_expression(p_for->list);
		variable_type = resolve_for_variable_type(p_for, list_type);
	}
	if (p_for->variable != nullptr) {
		if (p_for->datatype_specifier != nullptr) {
			const DataType specified = type_from_metatype(resolve_datatype(p_for->datatype_specifier));
			if (!zmscript_is_variant_like(specified)) {
				if (zmscript_is_variant_like(variable_type) || !variable_type.is_hard_type()) {
					p_for->use_conversion_assign = true;
				} else if (!check_type_compatibility(specified, variable_type, true)) {
					if (check_type_compatibility(variable_type, specified)) {
						p_for->use_conversion_assign = true;
					} else {
						push_error(vformat(R"~(Unable to iterate on value of type "%s" with variable of type "%s".)~",
										   variable_type.to_string(), specified.to_string()),
								p_for->datatype_specifier);
					}
				} else if (!check_type_compatibility(specified, variable_type)) {
					p_for->use_conversion_assign = true;
				}
				if (p_for->list != nullptr && p_for->list->type == Node::DICTIONARY) {
					update_dictionary_literal_element_type(static_cast<ZMScriptParser::DictionaryNode *>(p_for->list),
							specified, zmscript_variant_type(DataType::INFERRED));
				} else if (p_for->list != nullptr && p_for->list->type == Node::ARRAY) {
					update_array_literal_element_type(static_cast<ZMScriptParser::ArrayNode *>(p_for->list), specified);
				}
			}
			p_for->variable->set_datatype(specified);
		} else {
			p_for->variable->set_datatype(variable_type);
		}
	}
	if (p_for->loop != nullptr) {
		resolve_suite(p_for->loop);
		p_for->set_datatype(p_for->loop->get_datatype());
	}
}

void ZMScriptAnalyzer::resolve_return(ZMScriptParser::ReturnNode *p_return) {
	DataType expected;
	const bool has_expected = parser->current_function != nullptr;
	if (has_expected) {
		expected = parser->current_function->get_datatype();
	}
	const bool void_function = has_expected && expected.is_hard_type() && zmscript_is_void(expected);
	DataType void_constant;
	void_constant.kind = DataType::BUILTIN;
	void_constant.builtin_type = Variant::NIL;
	void_constant.type_source = DataType::ANNOTATED_EXPLICIT;
	void_constant.is_constant = true;
	DataType result;
	ExpressionNode *value = p_return->return_value;
	if (value != nullptr) {
		if (void_function && value->type == Node::CALL) {
			analyze_call_expression(static_cast<ZMScriptParser::CallNode *>(value), false, true);
			value->reduced = true;
			p_return->void_return = true;
			result = void_constant;
		} else {
			reduce_expression(value);
			if (void_function) {
				p_return->void_return = true;
				push_error("A void function cannot return a value.", p_return);
				result = void_constant;
			} else {
				if (has_expected && value->type == Node::ARRAY && !expected.container_element_types.is_empty()) {
					update_array_literal_element_type(static_cast<ZMScriptParser::ArrayNode *>(value),
							expected.container_element_types[0]);
				} else if (has_expected && value->type == Node::DICTIONARY &&
						!expected.container_element_types.is_empty()) {
					update_dictionary_literal_element_type(static_cast<ZMScriptParser::DictionaryNode *>(value),
							expected.container_element_types[0],
							expected.container_element_types.size() > 1 ? expected.container_element_types[1]
																	   : zmscript_variant_type(DataType::INFERRED));
				}
				if (has_expected && expected.is_hard_type() && value->is_constant) {
					update_constant_expression_type(value, expected, "return", false);
				}
				result = value->get_datatype();
			}
		}
	} else {
		result = void_constant;
	}
	if (has_expected && expected.is_hard_type() && !zmscript_is_variant_like(expected)) {
		if (zmscript_is_variant_like(result) || !result.is_hard_type()) {
			p_return->use_conversion_assign = true;
		} else if (!check_type_compatibility(expected, result, true)) {
			if (check_type_compatibility(result, expected)) {
				p_return->use_conversion_assign = true;
			} else {
				push_error(vformat(R"~(Cannot return value of type "%s" because the function return type is "%s".)~",
								   result.to_string(), expected.to_string()),
						p_return);
			}
		} else if (!check_type_compatibility(expected, result)) {
			p_return->use_conversion_assign = true;
		}
	}
	p_return->set_datatype(result);
}

// ---- Declarations ----

void ZMScriptAnalyzer::resolve_assignable(ZMScriptParser::AssignableNode *p_assignable, const char *p_kind) {
	DataType type = zmscript_variant_type(DataType::UNDETECTED);
	const bool is_constant = p_assignable->type == Node::CONSTANT;
	const StringName name = p_assignable->identifier != nullptr ? p_assignable->identifier->name : StringName();
	DataType specified;
	const bool has_specifier = p_assignable->datatype_specifier != nullptr;
	if (has_specifier) {
		specified = type_from_metatype(resolve_datatype(p_assignable->datatype_specifier));
		type = specified;
	}
	if (ExpressionNode *initializer = p_assignable->initializer) {
		reduce_expression(initializer);
		if (has_specifier && !specified.container_element_types.is_empty()) {
			if (initializer->type == Node::DICTIONARY) {
				update_dictionary_literal_element_type(static_cast<ZMScriptParser::DictionaryNode *>(initializer),
						specified.container_element_types[0],
						specified.container_element_types.size() > 1 ? specified.container_element_types[1]
																	: zmscript_variant_type(DataType::INFERRED));
			} else if (initializer->type == Node::ARRAY) {
				update_array_literal_element_type(static_cast<ZMScriptParser::ArrayNode *>(initializer),
						specified.container_element_types[0]);
			}
		}
		if (is_constant && !initializer->is_constant) {
			bool folded = false;
			const Variant value = make_expression_reduced_value(initializer, folded);
			if (folded) {
				initializer->is_constant = true;
				initializer->reduced_value = value;
			} else {
				push_error(vformat(R"~(Assigned value for %s "%s" isn't a constant expression.)~", p_kind, name),
						initializer);
			}
		}
		if (has_specifier && initializer->is_constant) {
			update_constant_expression_type(initializer, specified, "assign", false);
		}
		const DataType initializer_type = initializer->get_datatype();
		if (p_assignable->infer_datatype) {
			if (!initializer_type.is_set() || !initializer_type.is_hard_type()) {
				push_error(vformat(R"~(Cannot infer the type of "%s" %s because the value doesn't have a set type.)~", name,
								   p_kind),
						initializer);
			} else if (zmscript_is_void(initializer_type) && !is_constant) {
				push_error(vformat(R"~(Cannot infer the type of "%s" %s because the value is "null".)~", name, p_kind),
						initializer);
			}
		} else if (!initializer_type.is_set()) {
			push_error(vformat(R"~(Could not resolve type for %s "%s".)~", p_kind, name), initializer);
		}
		if (!has_specifier) {
			type = initializer_type;
			if (!type.is_set() || (type.is_hard_type() && zmscript_is_void(type) && !is_constant)) {
				type.kind = DataType::VARIANT;
			}
			type.type_source =
					(p_assignable->infer_datatype || is_constant) ? DataType::ANNOTATED_INFERRED : DataType::INFERRED;
		} else if (!zmscript_is_variant_like(specified)) {
			if (zmscript_is_variant_like(initializer_type)) {
				p_assignable->use_conversion_assign = true;
			} else if (!initializer_type.is_hard_type()) {
				p_assignable->use_conversion_assign = true;
				if (!check_type_compatibility(specified, initializer_type, true)) {
					reset_source_type_to_variant(initializer);
				}
			} else if (!check_type_compatibility(specified, initializer_type, true)) {
				if (!is_constant && check_type_compatibility(initializer_type, specified)) {
					p_assignable->use_conversion_assign = true;
				} else {
					push_error(vformat(R"~(Cannot assign a value of type %s to %s "%s" with specified type %s.)~",
									   initializer_type.to_string(), p_kind, name, specified.to_string()),
							initializer);
				}
			}
		}
	}
	type.is_constant = is_constant;
	type.is_read_only = false;
	p_assignable->set_datatype(type);
}

void ZMScriptAnalyzer::update_constant_expression_type(ExpressionNode *p_expression, const DataType &p_type,
		const char *p_usage, bool p_is_cast) {
	const DataType expression_type = p_expression->get_datatype();
	if (expression_type == p_type) {
		return;
	}
	if (p_type.kind != DataType::BUILTIN && p_type.kind != DataType::ENUM) {
		return;
	}
	const bool enum_cast = p_is_cast && p_type.kind == DataType::ENUM && !p_type.is_meta_type &&
			expression_type.builtin_type == Variant::INT;
	if (!enum_cast && !check_type_compatibility(p_type, expression_type, true)) {
		push_error(vformat(R"~(Cannot %s a value of type "%s" as "%s".)~", p_usage, expression_type.to_string(),
						   p_type.to_string()),
				p_expression);
		return;
	}
	const DataType value_type = type_from_variant(p_expression->reduced_value, p_expression);
	if (!enum_cast && zmscript_is_variant_like(expression_type) && !check_type_compatibility(p_type, value_type, true)) {
		push_error(vformat(R"~(Cannot %s a value of type "%s" as "%s".)~", p_usage, value_type.to_string(),
						   p_type.to_string()),
				p_expression);
		return;
	}
	if (value_type.builtin_type == p_type.builtin_type) {
		p_expression->set_datatype(p_type);
		return;
	}
	Variant converted;
	CallableCallError call_error;
	const Variant *argument = &p_expression->reduced_value;
	Variant::construct(p_type.builtin_type, converted, &argument, 1, call_error);
	if (call_error.error != CallableCallError::CALL_OK) {
		push_error(vformat(R"~(Failed to convert a value of type "%s" to "%s".)~", value_type.to_string(),
						   p_type.to_string()),
				p_expression);
		return;
	}
	p_expression->reduced_value = converted;
	p_expression->set_datatype(p_type);
}

// A literal element against the expected element type: constants are converted first; a hard
// element that fits neither way is refused.
bool ZMScriptAnalyzer::check_literal_element(ExpressionNode *p_element, const DataType &p_expected) {
	if (p_element->is_constant) {
		update_constant_expression_type(p_element, p_expected, "include", false);
	}
	const DataType element_type = p_element->get_datatype();
	if (element_type.is_hard_type() && !zmscript_is_variant_like(element_type) &&
			!check_type_compatibility(p_expected, element_type, true) &&
			!check_type_compatibility(element_type, p_expected)) {
		return false;
	}
	return true;
}

void ZMScriptAnalyzer::update_array_literal_element_type(ZMScriptParser::ArrayNode *p_array,
		const DataType &p_element_type) {
	DataType expected = p_element_type;
	expected.container_element_types.clear();
	for (ExpressionNode *element : p_array->elements) {
		if (!check_literal_element(element, expected)) {
			push_error(vformat(R"~(Cannot have an element of type "%s" in an array of type "Array[%s]".)~",
							   element->get_datatype().to_string(), expected.to_string()),
					element);
			return;
		}
	}
	DataType array_type = p_array->get_datatype();
	array_type.set_container_element_type(0, expected);
	p_array->set_datatype(array_type);
}

void ZMScriptAnalyzer::update_dictionary_literal_element_type(ZMScriptParser::DictionaryNode *p_dictionary,
		const DataType &p_key_type, const DataType &p_value_type) {
	DataType key_type = p_key_type;
	key_type.container_element_types.clear();
	DataType value_type = p_value_type;
	value_type.container_element_types.clear();
	for (const ZMScriptParser::DictionaryNode::Pair &pair : p_dictionary->elements) {
		if (pair.key != nullptr && !check_literal_element(pair.key, key_type)) {
			push_error(vformat(R"~(Cannot have a key of type "%s" in a dictionary of type "Dictionary[%s, %s]".)~",
							   pair.key->get_datatype().to_string(), key_type.to_string(), value_type.to_string()),
					pair.key);
			return;
		}
		if (pair.value != nullptr && !check_literal_element(pair.value, value_type)) {
			push_error(vformat(R"~(Cannot have a value of type "%s" in a dictionary of type "Dictionary[%s, %s]".)~",
							   pair.value->get_datatype().to_string(), key_type.to_string(), value_type.to_string()),
					pair.value);
			return;
		}
	}
	DataType dictionary_type = p_dictionary->get_datatype();
	dictionary_type.set_container_element_type(0, key_type);
	dictionary_type.set_container_element_type(1, value_type);
	p_dictionary->set_datatype(dictionary_type);
}

void ZMScriptAnalyzer::reset_source_type_to_variant(ExpressionNode *p_node) {
	IdentifierNode *identifier = nullptr;
	if (p_node->type == Node::IDENTIFIER) {
		identifier = static_cast<IdentifierNode *>(p_node);
	} else if (p_node->type == Node::SUBSCRIPT) {
		ZMScriptParser::SubscriptNode *subscript = static_cast<ZMScriptParser::SubscriptNode *>(p_node);
		if (subscript->is_attribute) {
			identifier = subscript->attribute;
		}
	}
	if (identifier == nullptr || identifier->source_node == nullptr) {
		return;
	}
	switch (identifier->source) {
		case IdentifierNode::FUNCTION_PARAMETER:
		case IdentifierNode::LOCAL_VARIABLE:
		case IdentifierNode::LOCAL_ITERATOR:
		case IdentifierNode::MEMBER_VARIABLE:
			identifier->source_node->set_datatype(zmscript_variant_type(DataType::UNDETECTED));
			break;
		default:
			break;
	}
}
