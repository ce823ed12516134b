// ZMScript parser: expressions by precedence, operators, primary and postfix forms, node paths and lambdas.
#include "modules/zmscript/zmscript_parser.h"

#include "core/os/error_macros.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_expression(bool p_can_assign, bool p_stop_on_assign) {
	return parse_precedence(LEVEL_ASSIGNMENT, p_can_assign, p_stop_on_assign);
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_precedence(PrecedenceLevel p_level, bool p_can_assign,
		bool p_stop_on_assign) {
	if (!enter_nesting()) {
		return nullptr;
	}
	const Token::Type token_type = current.type;
	const bool opens_bracket = token_type == Token::TK_BRACKET_OPEN || token_type == Token::TK_BRACE_OPEN ||
			token_type == Token::TK_PARENTHESIS_OPEN;
	if (opens_bracket) {
		push_multiline(true);
	}
	if (completion_context.type == COMPLETION_NONE) {
		record_completion_context(COMPLETION_IDENTIFIER, nullptr);
	}
	const ExpressionRule *rule = get_rule(current.is_identifier() ? Token::TK_IDENTIFIER : token_type);
	if (rule->prefix == nullptr) {
		if (opens_bracket) {
			pop_multiline();
		}
		nesting_depth--;
		return nullptr;
	}
	advance();
	ExpressionNode *previous_operand = (this->*rule->prefix)(nullptr, p_can_assign);

	while (true) {
		if (p_stop_on_assign && check(Token::TK_EQUAL)) {
			break;
		}
		const ExpressionRule *infix_rule = get_rule(current.type);
		if (infix_rule->level < p_level || previous_operand == nullptr || lambda_ended) {
			break;
		}
		if (check(Token::TK_PARENTHESIS_OPEN) || check(Token::TK_BRACKET_OPEN)) {
			push_multiline(true);
		}
		advance();
		previous_operand = (this->*infix_rule->infix)(previous_operand, p_can_assign);
	}
	nesting_depth--;
	return previous_operand;
}

const ZMScriptParser::ExpressionRule *ZMScriptParser::get_rule(Token::Type p_token_type) {
	using P = ZMScriptParser;
	static const ExpressionRule rules[] = {
		{ nullptr, nullptr, LEVEL_NONE }, // EMPTY
		{ nullptr, nullptr, LEVEL_NONE }, // ANNOTATION
		{ &P::parse_identifier, nullptr, LEVEL_NONE }, // IDENTIFIER
		{ &P::parse_literal, nullptr, LEVEL_NONE }, // LITERAL
		{ nullptr, &P::parse_binary_operator, LEVEL_COMPARISON }, // LESS
		{ nullptr, &P::parse_binary_operator, LEVEL_COMPARISON }, // LESS_EQUAL
		{ nullptr, &P::parse_binary_operator, LEVEL_COMPARISON }, // GREATER
		{ nullptr, &P::parse_binary_operator, LEVEL_COMPARISON }, // GREATER_EQUAL
		{ nullptr, &P::parse_binary_operator, LEVEL_COMPARISON }, // EQUAL_EQUAL
		{ nullptr, &P::parse_binary_operator, LEVEL_COMPARISON }, // BANG_EQUAL
		{ nullptr, &P::parse_binary_operator, LEVEL_AND }, // AND
		{ nullptr, &P::parse_binary_operator, LEVEL_OR }, // OR
		{ &P::parse_unary_operator, &P::parse_binary_not_in_operator, LEVEL_CONTENT_TEST }, // NOT
		{ nullptr, &P::parse_binary_operator, LEVEL_AND }, // AMPERSAND_AMPERSAND
		{ nullptr, &P::parse_binary_operator, LEVEL_OR }, // PIPE_PIPE
		{ &P::parse_unary_operator, nullptr, LEVEL_NONE }, // BANG
		{ nullptr, &P::parse_binary_operator, LEVEL_BIT_AND }, // AMPERSAND
		{ nullptr, &P::parse_binary_operator, LEVEL_BIT_OR }, // PIPE
		{ &P::parse_unary_operator, nullptr, LEVEL_NONE }, // TILDE
		{ nullptr, &P::parse_binary_operator, LEVEL_BIT_XOR }, // CARET
		{ nullptr, &P::parse_binary_operator, LEVEL_SHIFT }, // LESS_LESS
		{ nullptr, &P::parse_binary_operator, LEVEL_SHIFT }, // GREATER_GREATER
		{ &P::parse_unary_operator, &P::parse_binary_operator, LEVEL_SUM }, // PLUS
		{ &P::parse_unary_operator, &P::parse_binary_operator, LEVEL_SUM }, // MINUS
		{ nullptr, &P::parse_binary_operator, LEVEL_PRODUCT }, // STAR
		{ nullptr, &P::parse_binary_operator, LEVEL_POWER }, // STAR_STAR
		{ nullptr, &P::parse_binary_operator, LEVEL_PRODUCT }, // SLASH
		{ &P::parse_get_node, &P::parse_binary_operator, LEVEL_PRODUCT }, // PERCENT
		{ nullptr, &P::parse_assignment, LEVEL_ASSIGNMENT }, // EQUAL
		{ nullptr, &P::parse_assignment, LEVEL_ASSIGNMENT }, // PLUS_EQUAL
		{ nullptr, &P::parse_assignment, LEVEL_ASSIGNMENT }, // MINUS_EQUAL
		{ nullptr, &P::parse_assignment, LEVEL_ASSIGNMENT }, // STAR_EQUAL
		{ nullptr, &P::parse_assignment, LEVEL_ASSIGNMENT }, // STAR_STAR_EQUAL
		{ nullptr, &P::parse_assignment, LEVEL_ASSIGNMENT }, // SLASH_EQUAL
		{ nullptr, &P::parse_assignment, LEVEL_ASSIGNMENT }, // PERCENT_EQUAL
		{ nullptr, &P::parse_assignment, LEVEL_ASSIGNMENT }, // LESS_LESS_EQUAL
		{ nullptr, &P::parse_assignment, LEVEL_ASSIGNMENT }, // GREATER_GREATER_EQUAL
		{ nullptr, &P::parse_assignment, LEVEL_ASSIGNMENT }, // AMPERSAND_EQUAL
		{ nullptr, &P::parse_assignment, LEVEL_ASSIGNMENT }, // PIPE_EQUAL
		{ nullptr, &P::parse_assignment, LEVEL_ASSIGNMENT }, // CARET_EQUAL
		{ nullptr, &P::parse_ternary_operator, LEVEL_TERNARY }, // IF
		{ nullptr, nullptr, LEVEL_NONE }, // ELIF
		{ nullptr, nullptr, LEVEL_NONE }, // ELSE
		{ nullptr, nullptr, LEVEL_NONE }, // FOR
		{ nullptr, nullptr, LEVEL_NONE }, // WHILE
		{ nullptr, nullptr, LEVEL_NONE }, // BREAK
		{ nullptr, nullptr, LEVEL_NONE }, // CONTINUE
		{ nullptr, nullptr, LEVEL_NONE }, // PASS
		{ nullptr, nullptr, LEVEL_NONE }, // RETURN
		{ nullptr, nullptr, LEVEL_NONE }, // MATCH
		{ nullptr, nullptr, LEVEL_NONE }, // WHEN
		{ nullptr, &P::parse_cast, LEVEL_CAST }, // AS
		{ nullptr, nullptr, LEVEL_NONE }, // ASSERT
		{ &P::parse_await, nullptr, LEVEL_NONE }, // AWAIT
		{ nullptr, nullptr, LEVEL_NONE }, // BREAKPOINT
		{ nullptr, nullptr, LEVEL_NONE }, // CLASS
		{ nullptr, nullptr, LEVEL_NONE }, // CLASS_NAME
		{ nullptr, nullptr, LEVEL_NONE }, // CONST
		{ nullptr, nullptr, LEVEL_NONE }, // ENUM
		{ nullptr, nullptr, LEVEL_NONE }, // EXTENDS
		{ &P::parse_lambda, nullptr, LEVEL_NONE }, // FUNC
		{ nullptr, &P::parse_binary_operator, LEVEL_CONTENT_TEST }, // IN
		{ nullptr, &P::parse_type_test, LEVEL_TYPE_TEST }, // IS
		{ nullptr, nullptr, LEVEL_NONE }, // NAMESPACE
		{ &P::parse_preload, nullptr, LEVEL_NONE }, // PRELOAD
		{ &P::parse_self, nullptr, LEVEL_NONE }, // SELF
		{ nullptr, nullptr, LEVEL_NONE }, // SIGNAL
		{ nullptr, nullptr, LEVEL_NONE }, // STATIC
		{ &P::parse_call, nullptr, LEVEL_NONE }, // SUPER
		{ nullptr, nullptr, LEVEL_NONE }, // TRAIT
		{ nullptr, nullptr, LEVEL_NONE }, // VAR
		{ nullptr, nullptr, LEVEL_NONE }, // VOID
		{ &P::parse_yield, nullptr, LEVEL_NONE }, // YIELD
		{ &P::parse_array, &P::parse_subscript, LEVEL_SUBSCRIPT }, // BRACKET_OPEN
		{ nullptr, nullptr, LEVEL_NONE }, // BRACKET_CLOSE
		{ &P::parse_dictionary, nullptr, LEVEL_NONE }, // BRACE_OPEN
		{ nullptr, nullptr, LEVEL_NONE }, // BRACE_CLOSE
		{ &P::parse_grouping, &P::parse_call, LEVEL_CALL }, // PARENTHESIS_OPEN
		{ nullptr, nullptr, LEVEL_NONE }, // PARENTHESIS_CLOSE
		{ nullptr, nullptr, LEVEL_NONE }, // COMMA
		{ nullptr, nullptr, LEVEL_NONE }, // SEMICOLON
		{ nullptr, &P::parse_attribute, LEVEL_ATTRIBUTE }, // PERIOD
		{ nullptr, nullptr, LEVEL_NONE }, // PERIOD_PERIOD
		{ nullptr, nullptr, LEVEL_NONE }, // PERIOD_PERIOD_PERIOD
		{ nullptr, nullptr, LEVEL_NONE }, // COLON
		{ &P::parse_get_node, nullptr, LEVEL_NONE }, // DOLLAR
		{ nullptr, nullptr, LEVEL_NONE }, // ARROW
		{ nullptr, nullptr, LEVEL_NONE }, // UNDERSCORE
		{ nullptr, nullptr, LEVEL_NONE }, // NEWLINE
		{ nullptr, nullptr, LEVEL_NONE }, // INDENT
		{ nullptr, nullptr, LEVEL_NONE }, // DEDENT
		{ nullptr, nullptr, LEVEL_NONE }, // CONST_PI
		{ nullptr, nullptr, LEVEL_NONE }, // CONST_TAU
		{ nullptr, nullptr, LEVEL_NONE }, // CONST_INF
		{ nullptr, nullptr, LEVEL_NONE }, // CONST_NAN
		{ nullptr, nullptr, LEVEL_NONE }, // VCS_CONFLICT_MARKER
		{ nullptr, nullptr, LEVEL_NONE }, // BACKTICK
		{ nullptr, &P::parse_invalid_token, LEVEL_CAST }, // QUESTION_MARK
		{ nullptr, nullptr, LEVEL_NONE }, // ERROR
		{ nullptr, nullptr, LEVEL_NONE }, // EOF
	};
	static_assert(sizeof(rules) / sizeof(rules[0]) == Token::TK_MAX, "One rule per token kind.");
	return &rules[p_token_type];
}

// Operators.

namespace {

void zmscript_start_at_operand(ZMScriptParser::Node *p_node, const ZMScriptParser::Node *p_operand) {
	if (p_operand != nullptr) {
		p_node->start_line = p_operand->start_line;
		p_node->start_column = p_operand->start_column;
	}
}

} // namespace

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_unary_operator(ExpressionNode *, bool) {
	const Token::Type operator_type = previous.type;
	UnaryOpNode *operation = alloc_node<UnaryOpNode>();
	PrecedenceLevel operand_level = LEVEL_SIGN;
	switch (operator_type) {
		case Token::TK_NOT:
		case Token::TK_BANG:
			operation->operation = UnaryOpNode::UNARY_NOT;
			operation->variant_op = Variant::OP_NOT;
			operand_level = LEVEL_NOT;
			break;
		case Token::TK_TILDE:
			operation->operation = UnaryOpNode::UNARY_BIT_NOT;
			operation->variant_op = Variant::OP_BIT_NEGATE;
			operand_level = LEVEL_BIT_NOT;
			break;
		case Token::TK_PLUS:
			operation->operation = UnaryOpNode::UNARY_PLUS;
			operation->variant_op = Variant::OP_POSITIVE;
			break;
		default:
			operation->operation = UnaryOpNode::UNARY_MINUS;
			operation->variant_op = Variant::OP_NEGATE;
			break;
	}
	operation->operand = parse_precedence(operand_level, false);
	if (operation->operand == nullptr) {
		push_error(vformat("Expected expression after \"%s\" operator.", ZMScriptTokenizer::get_token_name(operator_type)));
	}
	complete_extents(operation);
	return operation;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_binary_operator(ExpressionNode *p_previous_operand, bool) {
	const Token op = previous;
	BinaryOpNode *operation = alloc_node<BinaryOpNode>();
	zmscript_start_at_operand(operation, p_previous_operand);
	operation->left_operand = p_previous_operand;
	const PrecedenceLevel level = PrecedenceLevel(get_rule(op.type)->level + 1);
	operation->right_operand = parse_precedence(level, false);
	complete_extents(operation);
	if (operation->right_operand == nullptr) {
		push_error(vformat("Expected expression after \"%s\" operator.", op.get_name()));
	}

	struct BinaryCodes {
		Token::Type token;
		BinaryOpNode::OpType operation;
		Variant::Operator variant_op;
	};
	static const BinaryCodes codes[] = {
		{ Token::TK_PLUS, BinaryOpNode::BINARY_ADD, Variant::OP_ADD },
		{ Token::TK_MINUS, BinaryOpNode::BINARY_SUBTRACT, Variant::OP_SUBTRACT },
		{ Token::TK_STAR, BinaryOpNode::BINARY_MULTIPLY, Variant::OP_MULTIPLY },
		{ Token::TK_SLASH, BinaryOpNode::BINARY_DIVIDE, Variant::OP_DIVIDE },
		{ Token::TK_PERCENT, BinaryOpNode::BINARY_MODULO, Variant::OP_MODULE },
		{ Token::TK_STAR_STAR, BinaryOpNode::BINARY_POWER, Variant::OP_POWER },
		{ Token::TK_LESS_LESS, BinaryOpNode::BINARY_SHIFT_LEFT, Variant::OP_SHIFT_LEFT },
		{ Token::TK_GREATER_GREATER, BinaryOpNode::BINARY_SHIFT_RIGHT, Variant::OP_SHIFT_RIGHT },
		{ Token::TK_AMPERSAND, BinaryOpNode::BINARY_BIT_AND, Variant::OP_BIT_AND },
		{ Token::TK_PIPE, BinaryOpNode::BINARY_BIT_OR, Variant::OP_BIT_OR },
		{ Token::TK_CARET, BinaryOpNode::BINARY_BIT_XOR, Variant::OP_BIT_XOR },
		{ Token::TK_AND, BinaryOpNode::BINARY_AND, Variant::OP_AND },
		{ Token::TK_AMPERSAND_AMPERSAND, BinaryOpNode::BINARY_AND, Variant::OP_AND },
		{ Token::TK_OR, BinaryOpNode::BINARY_OR, Variant::OP_OR },
		{ Token::TK_PIPE_PIPE, BinaryOpNode::BINARY_OR, Variant::OP_OR },
		{ Token::TK_IN, BinaryOpNode::BINARY_CONTENT_TEST, Variant::OP_IN },
		{ Token::TK_EQUAL_EQUAL, BinaryOpNode::BINARY_EQUAL, Variant::OP_EQUAL },
		{ Token::TK_BANG_EQUAL, BinaryOpNode::BINARY_NOT_EQUAL, Variant::OP_NOT_EQUAL },
		{ Token::TK_LESS, BinaryOpNode::BINARY_LESS, Variant::OP_LESS },
		{ Token::TK_LESS_EQUAL, BinaryOpNode::BINARY_LESS_EQUAL, Variant::OP_LESS_EQUAL },
		{ Token::TK_GREATER, BinaryOpNode::BINARY_GREATER, Variant::OP_GREATER },
		{ Token::TK_GREATER_EQUAL, BinaryOpNode::BINARY_GREATER_EQUAL, Variant::OP_GREATER_EQUAL },
	};
	for (const BinaryCodes &code : codes) {
		if (code.token == op.type) {
			operation->operation = code.operation;
			operation->variant_op = code.variant_op;
			return operation;
		}
	}
	return nullptr;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_binary_not_in_operator(ExpressionNode *p_previous_operand,
		bool) {
	UnaryOpNode *negation = alloc_node<UnaryOpNode>();
	zmscript_start_at_operand(negation, p_previous_operand);
	consume(Token::TK_IN, "Expected \"in\" after \"not\" in content-test operator.");
	ExpressionNode *in_operation = parse_binary_operator(p_previous_operand, false);
	negation->operation = UnaryOpNode::UNARY_NOT;
	negation->variant_op = Variant::OP_NOT;
	negation->operand = in_operation;
	complete_extents(negation);
	return negation;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_ternary_operator(ExpressionNode *p_previous_operand, bool) {
	TernaryOpNode *operation = alloc_node<TernaryOpNode>();
	zmscript_start_at_operand(operation, p_previous_operand);
	operation->true_expr = p_previous_operand;
	operation->condition = parse_precedence(LEVEL_TERNARY, false);
	if (operation->condition == nullptr) {
		push_error("Expected expression as ternary condition after \"if\".");
	}
	consume(Token::TK_ELSE, "Expected \"else\" after ternary operator condition.");
	operation->false_expr = parse_precedence(LEVEL_TERNARY, false);
	if (operation->false_expr == nullptr) {
		push_error("Expected expression after \"else\".");
	}
	complete_extents(operation);
	return operation;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_assignment(ExpressionNode *p_previous_operand, bool p_can_assign) {
	if (!p_can_assign) {
		push_error("Assignment is not allowed inside an expression.");
		return parse_expression(false);
	}
	if (p_previous_operand == nullptr) {
		return parse_expression(false);
	}
	if (p_previous_operand->type != Node::IDENTIFIER && p_previous_operand->type != Node::SUBSCRIPT) {
		push_error("Only identifier, attribute access, and subscription access can be used as assignment target.");
		return parse_expression(false);
	}
	static const AssignmentNode::Operation operations[] = { AssignmentNode::ASSIGN_NONE, AssignmentNode::ASSIGN_ADD,
		AssignmentNode::ASSIGN_SUBTRACT, AssignmentNode::ASSIGN_MULTIPLY, AssignmentNode::ASSIGN_POWER,
		AssignmentNode::ASSIGN_DIVIDE, AssignmentNode::ASSIGN_MODULO, AssignmentNode::ASSIGN_SHIFT_LEFT,
		AssignmentNode::ASSIGN_SHIFT_RIGHT, AssignmentNode::ASSIGN_BIT_AND, AssignmentNode::ASSIGN_BIT_OR,
		AssignmentNode::ASSIGN_BIT_XOR };
	static const Variant::Operator variant_ops[] = { Variant::OP_MAX, Variant::OP_ADD, Variant::OP_SUBTRACT,
		Variant::OP_MULTIPLY, Variant::OP_POWER, Variant::OP_DIVIDE, Variant::OP_MODULE, Variant::OP_SHIFT_LEFT,
		Variant::OP_SHIFT_RIGHT, Variant::OP_BIT_AND, Variant::OP_BIT_OR, Variant::OP_BIT_XOR };

	AssignmentNode *assignment = alloc_node<AssignmentNode>();
	zmscript_start_at_operand(assignment, p_previous_operand);
	record_completion_context(COMPLETION_ASSIGN, assignment);
	const int index = previous.type - Token::TK_EQUAL;
	assignment->operation = operations[index];
	assignment->variant_op = variant_ops[index];
	assignment->assignee = p_previous_operand;
	assignment->assigned_value = parse_expression(false);
	if (assignment->assigned_value == nullptr) {
		push_error("Expected an expression after \"=\".");
	}
	complete_extents(assignment);
	return assignment;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_await(ExpressionNode *, bool) {
	AwaitNode *await = alloc_node<AwaitNode>();
	await->to_await = parse_precedence(LEVEL_AWAIT, false);
	if (await->to_await == nullptr) {
		push_error("Expected signal or coroutine after \"await\".");
	}
	complete_extents(await);
	if (current_function != nullptr) {
		current_function->is_coroutine = true;
	}
	return await;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_cast(ExpressionNode *p_previous_operand, bool) {
	CastNode *cast = alloc_node<CastNode>();
	zmscript_start_at_operand(cast, p_previous_operand);
	cast->operand = p_previous_operand;
	cast->cast_type = parse_type();
	complete_extents(cast);
	if (cast->cast_type == nullptr) {
		push_error("Expected type specifier after \"as\".");
		return p_previous_operand;
	}
	return cast;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_type_test(ExpressionNode *p_previous_operand, bool) {
	UnaryOpNode *negation = nullptr;
	if (match(Token::TK_NOT)) {
		negation = alloc_node<UnaryOpNode>();
		zmscript_start_at_operand(negation, p_previous_operand);
		negation->operation = UnaryOpNode::UNARY_NOT;
		negation->variant_op = Variant::OP_NOT;
	}
	TypeTestNode *type_test = alloc_node<TypeTestNode>();
	zmscript_start_at_operand(type_test, p_previous_operand);
	type_test->operand = p_previous_operand;
	type_test->test_type = parse_type();
	complete_extents(type_test);
	if (negation != nullptr) {
		negation->operand = type_test;
		complete_extents(negation);
		if (type_test->test_type == nullptr) {
			push_error("Expected type specifier after \"is not\".");
		}
		return negation;
	}
	if (type_test->test_type == nullptr) {
		push_error("Expected type specifier after \"is\".");
	}
	return type_test;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_invalid_token(ExpressionNode *p_previous_operand, bool) {
	if (previous.type == Token::TK_QUESTION_MARK) {
		push_error("Unexpected \"?\" in source. If you want a ternary operator, use \"truthy_value if true_condition "
				   "else falsy_value\".");
		return p_previous_operand;
	}
	return nullptr;
}

// Primary and postfix expressions.

ZMScriptParser::IdentifierNode *ZMScriptParser::parse_identifier() {
	return static_cast<IdentifierNode *>(parse_identifier(nullptr, false));
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_identifier(ExpressionNode *, bool) {
	if (!previous.is_identifier()) {
		ERR_FAIL_V_MSG(nullptr, "Parser bug: parsing identifier node without identifier token.");
	}
	IdentifierNode *identifier = alloc_node<IdentifierNode>();
	complete_extents(identifier);
	identifier->name = StringName(previous.literal);
	if (identifier->name == StringName()) {
		print_line("Empty identifier found.");
	}
	identifier->suite = current_suite;
	if (current_suite == nullptr || !current_suite->has_local(identifier->name)) {
		return identifier;
	}
	const SuiteNode::Local &local = current_suite->get_local(identifier->name);
	identifier->source_function = local.source_function;
	identifier->source_node = local.node;
	switch (local.type) {
		case SuiteNode::Local::CONSTANT:
			identifier->source = IdentifierNode::LOCAL_CONSTANT;
			static_cast<AssignableNode *>(local.node)->usages++;
			break;
		case SuiteNode::Local::VARIABLE:
			identifier->source = IdentifierNode::LOCAL_VARIABLE;
			static_cast<AssignableNode *>(local.node)->usages++;
			break;
		case SuiteNode::Local::PARAMETER:
			identifier->source = IdentifierNode::FUNCTION_PARAMETER;
			static_cast<AssignableNode *>(local.node)->usages++;
			break;
		case SuiteNode::Local::FOR_VARIABLE:
			identifier->source = IdentifierNode::LOCAL_ITERATOR;
			static_cast<IdentifierNode *>(local.node)->usages++;
			break;
		case SuiteNode::Local::PATTERN_BIND:
			identifier->source = IdentifierNode::LOCAL_BIND;
			static_cast<IdentifierNode *>(local.node)->usages++;
			break;
		case SuiteNode::Local::UNDEFINED:
			ERR_FAIL_V_MSG(nullptr, "Undefined local found.");
	}
	return identifier;
}

ZMScriptParser::LiteralNode *ZMScriptParser::parse_literal() {
	return static_cast<LiteralNode *>(parse_literal(nullptr, false));
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_literal(ExpressionNode *, bool) {
	if (previous.type != Token::TK_LITERAL) {
		push_error("Parser bug: parsing literal node without literal token.");
		ERR_FAIL_V_MSG(nullptr, "Parser bug: parsing literal node without literal token.");
	}
	LiteralNode *literal = alloc_node<LiteralNode>();
	literal->value = previous.literal;
	record_completion_context(COMPLETION_NONE, literal);
	complete_extents(literal);
	return literal;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_self(ExpressionNode *, bool) {
	if (current_function != nullptr && current_function->is_static) {
		push_error("Cannot use \"self\" inside a static function.");
	}
	SelfNode *self = alloc_node<SelfNode>();
	complete_extents(self);
	self->current_class = current_class;
	return self;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_array(ExpressionNode *, bool) {
	ArrayNode *array = alloc_node<ArrayNode>();
	if (!check(Token::TK_BRACKET_CLOSE)) {
		do {
			if (check(Token::TK_BRACKET_CLOSE)) {
				break;
			}
			ExpressionNode *element = parse_expression(false);
			if (element == nullptr) {
				push_error("Expected expression as array element.");
			} else {
				array->elements.push_back(element);
			}
		} while (match(Token::TK_COMMA) && !is_at_end());
	}
	pop_multiline();
	consume(Token::TK_BRACKET_CLOSE, "Expected closing \"]\" after array elements.");
	complete_extents(array);
	return array;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_dictionary(ExpressionNode *, bool) {
	DictionaryNode *dictionary = alloc_node<DictionaryNode>();
	bool decided = false;
	// Stands in for a missing key or value: freed with the tree, never tracked for extents.
	auto placeholder = [this]() {
		LiteralNode *literal = new LiteralNode;
		literal->next = list;
		list = literal;
		literal->start_line = literal->start_column = literal->end_line = literal->end_column = -1;
		return literal;
	};
	if (!check(Token::TK_BRACE_CLOSE)) {
		do {
			if (check(Token::TK_BRACE_CLOSE)) {
				break;
			}
			ExpressionNode *key = parse_expression(false, true);
			if (key == nullptr) {
				push_error("Expected expression as dictionary key.");
			}
			if (!decided) {
				if (check(Token::TK_EQUAL)) {
					dictionary->style = DictionaryNode::LUA_STYLE;
				} else if (!check(Token::TK_COLON)) {
					push_error("Expected \":\" or \"=\" after dictionary key.");
				}
				decided = true;
			}
			if (dictionary->style == DictionaryNode::LUA_STYLE) {
				const bool bad_key = key != nullptr &&
						((key->type != Node::IDENTIFIER && key->type != Node::LITERAL) ||
								(key->type == Node::LITERAL &&
										static_cast<LiteralNode *>(key)->value.get_type() != Variant::STRING));
				if (bad_key) {
					push_error("Expected identifier or string as Lua-style dictionary key (e.g \"{ key = value }\").");
				}
				if (!match(Token::TK_EQUAL)) {
					if (match(Token::TK_COLON)) {
						push_error("Expected \"=\" after dictionary key. Mixing dictionary styles is not allowed.");
					} else {
						push_error("Expected \"=\" after dictionary key.");
					}
				}
				if (key != nullptr) {
					key->is_constant = true;
					if (key->type == Node::IDENTIFIER) {
						key->reduced_value = static_cast<IdentifierNode *>(key)->name;
					} else if (key->type == Node::LITERAL) {
						key->reduced_value = StringName(String(static_cast<LiteralNode *>(key)->value));
					}
				}
			} else if (!match(Token::TK_COLON)) {
				if (match(Token::TK_EQUAL)) {
					push_error("Expected \":\" after dictionary key. Mixing dictionary styles is not allowed.");
				} else {
					push_error("Expected \":\" after dictionary key.");
				}
			}
			ExpressionNode *value = parse_expression(false);
			if (value == nullptr) {
				push_error("Expected expression as dictionary value.");
			}
			if (key != nullptr || value != nullptr) {
				DictionaryNode::Pair pair;
				pair.key = key != nullptr ? key : placeholder();
				pair.value = value != nullptr ? value : placeholder();
				dictionary->elements.push_back(pair);
			}
		} while (match(Token::TK_COMMA) && !is_at_end());
	}
	pop_multiline();
	consume(Token::TK_BRACE_CLOSE, "Expected closing \"}\" after dictionary elements.");
	complete_extents(dictionary);
	return dictionary;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_grouping(ExpressionNode *, bool) {
	ExpressionNode *grouped = parse_expression(false);
	pop_multiline();
	if (grouped == nullptr) {
		push_error("Expected grouping expression.");
		return nullptr;
	}
	consume(Token::TK_PARENTHESIS_CLOSE, "Expected closing \")\" after grouping expression.");
	return grouped;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_attribute(ExpressionNode *p_previous_operand, bool) {
	SubscriptNode *attribute = alloc_node<SubscriptNode>();
	zmscript_start_at_operand(attribute, p_previous_operand);
	if (p_previous_operand != nullptr && p_previous_operand->type == Node::IDENTIFIER &&
			get_builtin_type(static_cast<IdentifierNode *>(p_previous_operand)->name) < Variant::VARIANT_MAX) {
		record_completion_context(COMPLETION_BUILT_IN_TYPE_CONSTANT_OR_STATIC_METHOD, nullptr);
		completion_context.builtin_type = get_builtin_type(static_cast<IdentifierNode *>(p_previous_operand)->name);
	} else {
		record_completion_context(COMPLETION_ATTRIBUTE, attribute);
	}
	attribute->base = p_previous_operand;
	if (current.is_node_name()) {
		current.type = Token::TK_IDENTIFIER;
	}
	if (match(Token::TK_IDENTIFIER)) {
		attribute->is_attribute = true;
		attribute->attribute = parse_identifier();
	} else {
		push_error("Expected identifier after \".\" for attribute access.");
	}
	complete_extents(attribute);
	return attribute;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_subscript(ExpressionNode *p_previous_operand, bool) {
	SubscriptNode *subscript = alloc_node<SubscriptNode>();
	zmscript_start_at_operand(subscript, p_previous_operand);
	record_completion_context(COMPLETION_SUBSCRIPT, subscript);
	subscript->base = p_previous_operand;
	subscript->index = parse_expression(false);
	if (subscript->index == nullptr) {
		push_error("Expected expression after \"[\".");
	}
	pop_multiline();
	consume(Token::TK_BRACKET_CLOSE, "Expected \"]\" after subscription index.");
	complete_extents(subscript);
	return subscript;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_call(ExpressionNode *p_previous_operand, bool) {
	CallNode *call = alloc_node<CallNode>();
	if (p_previous_operand != nullptr) {
		call->start_line = p_previous_operand->start_line;
		call->start_column = p_previous_operand->start_column;
		call->end_line = p_previous_operand->end_line;
		call->end_column = p_previous_operand->end_column;
	}
	if (previous.type == Token::TK_SUPER) {
		call->is_super = true;
		bool named = false;
		if (match(Token::TK_PERIOD)) {
			named = true;
		} else if (check(Token::TK_PARENTHESIS_OPEN)) {
			record_completion_context(COMPLETION_SUPER, call);
			push_multiline(true);
			advance();
			if (current_function == nullptr) {
				push_error("Cannot use implicit \"super\" call outside of a function.");
				pop_multiline();
				complete_extents(call);
				return nullptr;
			}
			call->function_name = current_function->identifier != nullptr ? current_function->identifier->name
																			: StringName("<anonymous>");
		} else {
			record_completion_context(COMPLETION_SUPER, call);
			push_error("Expected \".\" or \"(\" after \"super\".");
			named = true;
		}
		if (named) {
			record_completion_context(COMPLETION_SUPER_METHOD, call);
			if (!current.is_identifier()) {
				push_error("Expected function name after \".\".");
				complete_extents(call);
				return nullptr;
			}
			advance();
			call->callee = parse_identifier();
			call->function_name = static_cast<IdentifierNode *>(call->callee)->name;
			if (!check(Token::TK_PARENTHESIS_OPEN)) {
				push_error("Expected \"(\" after function name.");
				complete_extents(call);
				return nullptr;
			}
			push_multiline(true);
			advance();
		}
	} else {
		call->callee = p_previous_operand;
		if (p_previous_operand == nullptr) {
			push_error("Cannot call on an expression. Use \".call()\" if it's a Callable.");
		} else if (p_previous_operand->type == Node::IDENTIFIER) {
			call->function_name = static_cast<IdentifierNode *>(p_previous_operand)->name;
			record_completion_context(COMPLETION_METHOD, call->callee);
		} else if (p_previous_operand->type == Node::SUBSCRIPT &&
				static_cast<SubscriptNode *>(p_previous_operand)->is_attribute) {
			const SubscriptNode *attribute = static_cast<SubscriptNode *>(p_previous_operand);
			if (attribute->attribute != nullptr) {
				call->function_name = attribute->attribute->name;
			}
			record_completion_context(COMPLETION_ATTRIBUTE_METHOD, call->callee);
		} else {
			push_error("Cannot call on an expression. Use \".call()\" if it's a Callable.");
		}
	}

	CompletionType argument_kind = call->function_name == StringName("load") ? COMPLETION_RESOURCE_PATH
																			  : COMPLETION_CALL_ARGUMENTS;
	push_completion_call(call);
	for (int argument_index = 0;; argument_index++) {
		if (for_completion) {
			record_completion_context(argument_kind, call, argument_index);
			set_last_completion_call_arg(argument_index);
		}
		if (check(Token::TK_PARENTHESIS_CLOSE)) {
			break;
		}
		ExpressionNode *argument = parse_expression(false);
		if (argument == nullptr) {
			push_error("Expected expression as the function argument.");
		} else {
			call->arguments.push_back(argument);
			if (for_completion && argument->type == Node::LITERAL && completion_context.node == argument) {
				completion_context.type = argument_kind;
				completion_context.node = call;
				completion_context.current_argument = argument_index;
			}
		}
		if (!match(Token::TK_COMMA)) {
			break;
		}
		argument_kind = COMPLETION_CALL_ARGUMENTS;
	}
	pop_completion_call();
	pop_multiline();
	consume(Token::TK_PARENTHESIS_CLOSE, "Expected closing \")\" after call arguments.");
	complete_extents(call);
	return call;
}

// Node paths, preload, lambdas and yield.

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_get_node(ExpressionNode *, bool) {
	record_completion_context(COMPLETION_GET_NODE, nullptr);
	const char *operator_text = previous.type == Token::TK_PERCENT ? "%" : "$";
	const bool string_literal = current.type == Token::TK_LITERAL && current.literal.get_type() == Variant::STRING;
	if (!current.is_node_name() && !check(Token::TK_SLASH) && !check(Token::TK_PERCENT) && !string_literal) {
		push_error(vformat("Expected node path as string or identifier after \"%s\".", operator_text));
		return nullptr;
	}
	GetNodeNode *get_node = alloc_node<GetNodeNode>();
	if (previous.type == Token::TK_PERCENT) {
		get_node->use_dollar = false;
	} else if (check(Token::TK_SLASH)) {
		advance();
	}

	enum {
		PATH_STATE_START,
		PATH_STATE_SLASH,
		PATH_STATE_PERCENT,
		PATH_STATE_NODE_NAME,
	} state = PATH_STATE_START;
	int component = 0;
	while (true) {
		if (previous.type == Token::TK_SLASH) {
			if (state != PATH_STATE_START && state != PATH_STATE_NODE_NAME) {
				push_error("\"/\" is only valid at the beginning of the path or after a node name.");
				complete_extents(get_node);
				return nullptr;
			}
			get_node->full_path += "/";
			state = PATH_STATE_SLASH;
		} else if (previous.type == Token::TK_PERCENT) {
			if (state != PATH_STATE_START && state != PATH_STATE_SLASH) {
				push_error("\"%\" is only valid in the beginning of a node name (either after \"$\" or after \"/\")");
				complete_extents(get_node);
				return nullptr;
			}
			get_node->full_path += "%";
			state = PATH_STATE_PERCENT;
		}
		record_completion_context(COMPLETION_GET_NODE, get_node, component++);
		if (match(Token::TK_LITERAL)) {
			if (previous.literal.get_type() != Variant::STRING) {
				const char *separator = state == PATH_STATE_SLASH ? "/" : (state == PATH_STATE_PERCENT ? "%" : "$");
				push_error(vformat("Expected node path as string or identifier after \"%s\".", separator));
				complete_extents(get_node);
				return nullptr;
			}
			get_node->full_path += String(previous.literal);
		} else if (current.is_node_name()) {
			advance();
			get_node->full_path += previous.source.is_empty() ? String(previous.literal) : previous.source;
		} else if (check(Token::TK_PERCENT) || check(Token::TK_SLASH)) {
			advance();
			continue;
		} else {
			push_error(vformat("Unexpected \"%s\" in node path.", current.get_name()));
			complete_extents(get_node);
			return nullptr;
		}
		state = PATH_STATE_NODE_NAME;
		if (check(Token::TK_SLASH) || check(Token::TK_PERCENT)) {
			advance();
			continue;
		}
		break;
	}
	complete_extents(get_node);
	return get_node;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_preload(ExpressionNode *, bool) {
	PreloadNode *preload = alloc_node<PreloadNode>();
	preload->resolved_path = "<missing path>";
	push_multiline(true);
	consume(Token::TK_PARENTHESIS_OPEN, "Expected \"(\" after \"preload\".");
	record_completion_context(COMPLETION_RESOURCE_PATH, preload);
	push_completion_call(preload);
	preload->path = parse_expression(false);
	if (preload->path == nullptr) {
		push_error("Expected resource path after \"(\".");
	} else if (for_completion && preload->path->type == Node::LITERAL && completion_context.node == preload->path) {
		completion_context.type = COMPLETION_RESOURCE_PATH;
		completion_context.node = preload;
	}
	pop_completion_call();
	match(Token::TK_COMMA);
	pop_multiline();
	consume(Token::TK_PARENTHESIS_CLOSE, "Expected \")\" after preload path.");
	complete_extents(preload);
	return preload;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_lambda(ExpressionNode *, bool) {
	LambdaNode *lambda = alloc_node<LambdaNode>();
	lambda->parent_function = current_function;
	lambda->parent_lambda = current_lambda;

	FunctionNode *function = alloc_node<FunctionNode>();
	function->source_lambda = lambda;
	function->is_static = current_function != nullptr ? current_function->is_static : false;
	const bool named = current.is_identifier();
	if (named) {
		advance();
		function->identifier = parse_identifier();
	}

	const bool multiline_context = !multiline_stack.is_empty() && multiline_stack.back()->get();
	push_completion_call(nullptr);
	push_multiline(false);
	if (multiline_context) {
		tokenizer->push_expression_indented_block();
	}

	push_multiline(true);
	consume(Token::TK_PARENTHESIS_OPEN, named ? "Expected opening \"(\" after lambda name."
											  : "Expected opening \"(\" after \"func\".");

	FunctionNode *previous_function = current_function;
	LambdaNode *previous_lambda = current_lambda;
	current_function = function;
	current_lambda = lambda;

	SuiteNode *body = alloc_node<SuiteNode>();
	body->parent_function = function;
	body->parent_block = current_suite;
	SuiteNode *previous_suite = current_suite;
	current_suite = body;
	parse_function_signature(function, body, "lambda");
	current_suite = previous_suite;

	const bool previous_in_lambda = in_lambda;
	const bool could_break = can_break;
	const bool could_continue = can_continue;
	in_lambda = true;
	can_break = false;
	can_continue = false;

	function->body = parse_suite("lambda declaration", body, true);
	complete_extents(function);
	complete_extents(lambda);

	pop_multiline();
	pop_completion_call();
	if (multiline_context) {
		skip_layout_tokens();
		tokenizer->pop_expression_indented_block();
	}

	current_function = previous_function;
	current_lambda = previous_lambda;
	in_lambda = previous_in_lambda;
	can_break = could_break;
	can_continue = could_continue;
	lambda->function = function;
	return lambda;
}

ZMScriptParser::ExpressionNode *ZMScriptParser::parse_yield(ExpressionNode *, bool) {
	push_error("\"yield\" was removed in Zemlo 4. Use \"await\" instead.");
	return nullptr;
}
