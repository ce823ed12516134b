// ZMScript parser: statements of function bodies, match statements and their patterns.
#include "modules/zmscript/zmscript_parser.h"

#include "core/variant/variant_format.h"

ZMScriptParser::Node *ZMScriptParser::parse_statement() {
	static const StringName constructor("_init");
	static const StringName static_constructor("_static_init");
	static const StringName warning_ignore_start("@warning_ignore_start");
	static const StringName warning_ignore_restore("@warning_ignore_restore");

	List<AnnotationNode *> taken;
	if (!check(Token::TK_ANNOTATION)) {
		while (!annotation_stack.is_empty()) {
			AnnotationNode *last = annotation_stack.back()->get();
			if (last->info->target_kind & AnnotationInfo::STATEMENT) {
				taken.push_front(last);
				annotation_stack.pop_back();
				continue;
			}
			push_error(vformat("Annotation \"%s\" cannot be applied to a statement.", last->name));
			clear_unused_annotations();
			break;
		}
	}

	Node *result = nullptr;
	switch (current.type) {
		case Token::TK_ANNOTATION: {
			advance();
			AnnotationNode *annotation = parse_annotation(AnnotationInfo::STATEMENT | AnnotationInfo::STANDALONE);
			if (annotation == nullptr) {
				break;
			}
			if (annotation->info->target_kind & AnnotationInfo::STANDALONE) {
				if (previous.type != Token::TK_NEWLINE) {
					push_error("Expected newline after a standalone annotation.");
				}
				if (annotation->name == warning_ignore_start || annotation->name == warning_ignore_restore) {
					annotation->apply(this, nullptr, nullptr);
				} else {
					push_error("Unexpected standalone annotation.");
				}
			} else {
				annotation_stack.push_back(annotation);
			}
		} break;
		case Token::TK_IF:
			advance();
			result = parse_if("if");
			break;
		case Token::TK_FOR:
			advance();
			result = parse_for();
			break;
		case Token::TK_WHILE:
			advance();
			result = parse_while();
			break;
		case Token::TK_BREAK:
			advance();
			result = parse_break();
			break;
		case Token::TK_CONTINUE:
			advance();
			result = parse_continue();
			break;
		case Token::TK_PASS: {
			advance();
			PassNode *pass = alloc_node<PassNode>();
			complete_extents(pass);
			end_statement("\"pass\"");
			result = pass;
		} break;
		case Token::TK_RETURN: {
			advance();
			ReturnNode *return_node = alloc_node<ReturnNode>();
			if (!is_statement_end_token() && (in_lambda || !lambda_ended)) {
				if (!in_lambda && current_function != nullptr && current_function->identifier != nullptr &&
						(current_function->identifier->name == constructor ||
								current_function->identifier->name == static_constructor)) {
					push_error("Constructor cannot return a value.");
				}
				return_node->return_value = parse_expression(false);
			}
			complete_extents(return_node);
			current_suite->has_return = true;
			end_statement("return statement");
			result = return_node;
		} break;
		case Token::TK_MATCH:
			advance();
			result = parse_match();
			break;
		case Token::TK_ASSERT:
			advance();
			result = parse_assert();
			break;
		case Token::TK_BREAKPOINT: {
			advance();
			BreakpointNode *breakpoint = alloc_node<BreakpointNode>();
			complete_extents(breakpoint);
			end_statement("\"breakpoint\"");
			result = breakpoint;
		} break;
		case Token::TK_CONST:
			advance();
			result = parse_constant(false);
			break;
		case Token::TK_VAR:
			advance();
			result = parse_variable(false, false);
			break;
		default: {
			ExpressionNode *expression = parse_expression(true);
			if (expression != nullptr) {
				end_statement("expression");
				result = expression;
			} else if (in_lambda) {
				// The token may continue the expression that holds the lambda.
				lambda_ended = true;
			} else {
				advance();
				push_error(vformat("Expected statement, found \"%s\" instead.", previous.get_name()), previous);
			}
		} break;
	}

	if (result != nullptr) {
		for (AnnotationNode *annotation : taken) {
			result->annotations.push_back(annotation);
		}
	}
	if (panic_mode) {
		synchronize();
	}
	return result;
}

ZMScriptParser::IfNode *ZMScriptParser::parse_if(const String &p_token) {
	IfNode *if_node = alloc_node<IfNode>();
	if_node->condition = parse_expression(false);
	if (if_node->condition == nullptr) {
		push_error(vformat("Expected conditional expression after \"%s\".", p_token));
	}
	if (!match(Token::TK_COLON)) {
		push_error(vformat("Expected \":\" after \"%s\" condition.", p_token));
	}
	if_node->true_block = parse_suite(vformat("\"%s\" block", p_token));
	if_node->true_block->parent_if = if_node;
	if (if_node->true_block->has_continue) {
		current_suite->has_continue = true;
	}

	if (match(Token::TK_ELIF)) {
		SuiteNode *else_block = alloc_node<SuiteNode>();
		else_block->parent_function = current_function;
		else_block->parent_block = current_suite;
		SuiteNode *previous_suite = current_suite;
		current_suite = else_block;
		IfNode *elif = parse_if("elif");
		else_block->statements.push_back(elif);
		complete_extents(else_block);
		if_node->false_block = else_block;
		current_suite = previous_suite;
	} else if (match(Token::TK_ELSE)) {
		consume(Token::TK_COLON, "Expected \":\" after \"else\".");
		if_node->false_block = parse_suite("\"else\" block");
	}
	complete_extents(if_node);

	if (if_node->false_block != nullptr) {
		if (if_node->true_block->has_return && if_node->false_block->has_return) {
			current_suite->has_return = true;
		}
		if (if_node->false_block->has_continue) {
			current_suite->has_continue = true;
		}
	}
	return if_node;
}

ZMScriptParser::ForNode *ZMScriptParser::parse_for() {
	ForNode *for_node = alloc_node<ForNode>();
	if (current.is_identifier()) {
		advance();
		for_node->variable = parse_identifier();
	} else {
		push_error("Expected loop variable name after \"for\".");
	}
	if (match(Token::TK_COLON)) {
		for_node->datatype_specifier = parse_type();
		if (for_node->datatype_specifier == nullptr) {
			push_error("Expected type specifier after \":\".");
		}
	}
	if (for_node->datatype_specifier == nullptr) {
		consume(Token::TK_IN, "Expected \"in\" or \":\" after \"for\" variable name.");
	} else {
		consume(Token::TK_IN, "Expected \"in\" after \"for\" variable type specifier.");
	}
	for_node->list = parse_expression(false);
	if (for_node->list == nullptr) {
		push_error("Expected iterable after \"in\".");
	}
	consume(Token::TK_COLON, "Expected \":\" after \"for\" condition.");

	const bool could_break = can_break;
	const bool could_continue = can_continue;
	can_break = true;
	can_continue = true;

	SuiteNode *suite = alloc_node<SuiteNode>();
	if (for_node->variable != nullptr) {
		const SuiteNode::Local &local = current_suite->get_local(for_node->variable->name);
		if (local.type != SuiteNode::Local::UNDEFINED) {
			push_error(vformat("There is already a %s named \"%s\" declared in this scope.", local.get_name(),
							   for_node->variable->name),
					for_node->variable);
		}
		suite->add_local(SuiteNode::Local::FOR_VARIABLE, for_node->variable, current_function);
	}
	suite->is_in_loop = true;
	for_node->loop = parse_suite("\"for\" block", suite);
	complete_extents(for_node);

	can_break = could_break;
	can_continue = could_continue;
	return for_node;
}

ZMScriptParser::WhileNode *ZMScriptParser::parse_while() {
	WhileNode *while_node = alloc_node<WhileNode>();
	while_node->condition = parse_expression(false);
	if (while_node->condition == nullptr) {
		push_error("Expected conditional expression after \"while\".");
	}
	consume(Token::TK_COLON, "Expected \":\" after \"while\" condition.");

	const bool could_break = can_break;
	const bool could_continue = can_continue;
	can_break = true;
	can_continue = true;

	SuiteNode *suite = alloc_node<SuiteNode>();
	suite->is_in_loop = true;
	while_node->loop = parse_suite("\"while\" block", suite);
	complete_extents(while_node);

	can_break = could_break;
	can_continue = could_continue;
	return while_node;
}

ZMScriptParser::BreakNode *ZMScriptParser::parse_break() {
	if (!can_break) {
		push_error("Cannot use \"break\" outside of a loop.");
	}
	BreakNode *break_node = alloc_node<BreakNode>();
	complete_extents(break_node);
	end_statement("\"break\"");
	return break_node;
}

ZMScriptParser::ContinueNode *ZMScriptParser::parse_continue() {
	if (!can_continue) {
		push_error("Cannot use \"continue\" outside of a loop.");
	}
	current_suite->has_continue = true;
	ContinueNode *continue_node = alloc_node<ContinueNode>();
	complete_extents(continue_node);
	end_statement("\"continue\"");
	return continue_node;
}

ZMScriptParser::AssertNode *ZMScriptParser::parse_assert() {
	AssertNode *assert = alloc_node<AssertNode>();
	push_multiline(true);
	consume(Token::TK_PARENTHESIS_OPEN, "Expected \"(\" after \"assert\".");
	assert->condition = parse_expression(false);
	if (assert->condition == nullptr) {
		push_error("Expected expression to assert.");
		pop_multiline();
		complete_extents(assert);
		return nullptr;
	}
	if (match(Token::TK_COMMA) && !check(Token::TK_PARENTHESIS_CLOSE)) {
		assert->message = parse_expression(false);
		if (assert->message == nullptr) {
			push_error("Expected error message for assert after \",\".");
			pop_multiline();
			complete_extents(assert);
			return nullptr;
		}
		match(Token::TK_COMMA);
	}
	pop_multiline();
	consume(Token::TK_PARENTHESIS_CLOSE, "Expected \")\" after assert expression.");
	complete_extents(assert);
	end_statement("\"assert\"");
	return assert;
}

// Match statements.

ZMScriptParser::MatchNode *ZMScriptParser::parse_match() {
	static const StringName warning_ignore("@warning_ignore");
	MatchNode *match_node = alloc_node<MatchNode>();
	match_node->test = parse_expression(false);
	if (match_node->test == nullptr) {
		push_error("Expected expression to test after \"match\".");
	}
	consume(Token::TK_COLON, "Expected \":\" after \"match\" expression.");
	consume(Token::TK_NEWLINE, "Expected a newline after \"match\" statement.");
	if (!consume(Token::TK_INDENT, "Expected an indented block after \"match\" statement.")) {
		complete_extents(match_node);
		return match_node;
	}

	bool all_branches_return = true;
	bool have_wildcard = false;
	List<AnnotationNode *> pending;
	while (!check(Token::TK_DEDENT) && !is_at_end()) {
		if (match(Token::TK_PASS)) {
			consume(Token::TK_NEWLINE, "Expected newline after \"pass\".");
			continue;
		}
		if (match(Token::TK_ANNOTATION)) {
			AnnotationNode *annotation = parse_annotation(AnnotationInfo::STATEMENT);
			if (annotation == nullptr) {
				continue;
			}
			if (annotation->name != warning_ignore) {
				push_error(vformat("Annotation \"%s\" is not allowed in this level.", annotation->name), annotation);
				continue;
			}
			pending.push_back(annotation);
			continue;
		}
		MatchBranchNode *branch = parse_match_branch();
		for (AnnotationNode *annotation : pending) {
			branch->annotations.push_back(annotation);
		}
		pending.clear();
		have_wildcard = have_wildcard || branch->has_wildcard;
		all_branches_return = all_branches_return && branch->block->has_return;
		match_node->branches.push_back(branch);
	}
	complete_extents(match_node);
	consume(Token::TK_DEDENT, "Expected an indented block after \"match\" statement.");

	if (all_branches_return && have_wildcard) {
		current_suite->has_return = true;
	}
	for (const AnnotationNode *annotation : pending) {
		push_error(vformat("Annotation \"%s\" does not precede a valid target, so it will have no effect.",
						   annotation->name),
				annotation);
	}
	return match_node;
}

ZMScriptParser::MatchBranchNode *ZMScriptParser::parse_match_branch() {
	MatchBranchNode *branch = alloc_node<MatchBranchNode>();
	reset_extents(branch, current);

	bool has_bind = false;
	do {
		PatternNode *pattern = parse_match_pattern();
		if (pattern == nullptr) {
			continue;
		}
		if (!pattern->binds.is_empty()) {
			has_bind = true;
		}
		if (!branch->patterns.is_empty() && has_bind) {
			push_error("Cannot use a variable bind with multiple patterns.");
		}
		if (pattern->pattern_type == PatternNode::PT_WILDCARD || pattern->pattern_type == PatternNode::PT_BIND) {
			branch->has_wildcard = true;
		} else if (pattern->pattern_type == PatternNode::PT_REST) {
			push_error("Rest pattern can only be used inside array and dictionary patterns.");
		}
		branch->patterns.push_back(pattern);
	} while (match(Token::TK_COMMA));

	if (branch->patterns.is_empty()) {
		push_error("No pattern found for \"match\" branch.");
	}

	auto add_binds = [&](SuiteNode *p_suite) {
		if (branch->patterns.is_empty()) {
			return;
		}
		for (const KeyValue<StringName, IdentifierNode *> &bind : branch->patterns[0]->binds) {
			p_suite->add_local(SuiteNode::Local::PATTERN_BIND, bind.value, current_function);
		}
	};

	bool has_guard = false;
	if (match(Token::TK_WHEN)) {
		has_guard = true;
		SuiteNode *guard = alloc_node<SuiteNode>();
		add_binds(guard);
		guard->parent_block = current_suite;
		guard->parent_function = current_function;
		current_suite = guard;
		ExpressionNode *guard_expression = parse_expression(false);
		if (guard_expression == nullptr) {
			push_error("Expected expression for pattern guard after \"when\".");
		} else {
			guard->statements.push_back(guard_expression);
		}
		current_suite = guard->parent_block;
		complete_extents(guard);
		branch->guard_body = guard;
		branch->has_wildcard = false;
	}

	if (!consume(Token::TK_COLON, vformat("Expected \":\"%s after \"match\" %s.", has_guard ? "" : " or \"when\"",
										  has_guard ? "pattern guard" : "patterns"))) {
		// The rest of the line is skipped; the next line is the next branch.
		SuiteNode *empty_block = alloc_node<SuiteNode>();
		empty_block->parent_block = current_suite;
		empty_block->parent_function = current_function;
		empty_block->is_in_loop = current_suite->is_in_loop;
		complete_extents(empty_block);
		branch->block = empty_block;
		complete_extents(branch);
		while (!check(Token::TK_NEWLINE)) {
			if (is_at_end()) {
				return branch;
			}
			advance();
		}
		advance();
		return branch;
	}

	SuiteNode *body = alloc_node<SuiteNode>();
	add_binds(body);
	branch->block = parse_suite("match pattern block", body);
	complete_extents(branch);
	return branch;
}

ZMScriptParser::PatternNode *ZMScriptParser::parse_match_pattern(PatternNode *p_root_pattern) {
	PatternNode *pattern = alloc_node<PatternNode>();
	reset_extents(pattern, current);
	PatternNode *root = p_root_pattern != nullptr ? p_root_pattern : pattern;
	bool failed = false;
	if (!enter_nesting()) {
		complete_extents(pattern);
		return nullptr;
	}

	switch (current.type) {
		case Token::TK_VAR: {
			advance();
			if (!current.is_identifier()) {
				push_error("Expected bind name after \"var\".");
				failed = true;
				break;
			}
			advance();
			pattern->pattern_type = PatternNode::PT_BIND;
			pattern->bind = parse_identifier();
			const StringName name = pattern->bind->name;
			if (p_root_pattern != nullptr && p_root_pattern->binds.has(name)) {
				push_error(vformat("Bind variable name \"%s\" was already used in this pattern.", name));
				failed = true;
				break;
			}
			if (current_suite != nullptr && current_suite->has_local(name)) {
				push_error(vformat("There's already a %s named \"%s\" in this scope.",
						current_suite->get_local(name).get_name(), name));
				failed = true;
				break;
			}
			root->binds[name] = pattern->bind;
		} break;
		case Token::TK_BRACKET_OPEN: {
			push_multiline(true);
			advance();
			pattern->pattern_type = PatternNode::PT_ARRAY;
			while (!check(Token::TK_BRACKET_CLOSE) && !is_at_end()) {
				PatternNode *element = parse_match_pattern(root);
				if (element != nullptr) {
					if (pattern->rest_used) {
						push_error("The \"..\" pattern must be the last element in the pattern array.");
					} else if (element->pattern_type == PatternNode::PT_REST) {
						pattern->rest_used = true;
					}
					pattern->array.push_back(element);
				}
				if (!match(Token::TK_COMMA)) {
					break;
				}
			}
			consume(Token::TK_BRACKET_CLOSE, "Expected \"]\" to close the array pattern.");
			pop_multiline();
		} break;
		case Token::TK_BRACE_OPEN: {
			push_multiline(true);
			advance();
			pattern->pattern_type = PatternNode::PT_DICTIONARY;
			while (!check(Token::TK_BRACE_CLOSE) && !is_at_end()) {
				if (match(Token::TK_PERIOD_PERIOD)) {
					if (pattern->rest_used) {
						push_error("The \"..\" pattern must be the last element in the pattern dictionary.");
					} else {
						PatternNode *rest = alloc_node<PatternNode>();
						rest->pattern_type = PatternNode::PT_REST;
						complete_extents(rest);
						PatternNode::Pair pair;
						pair.value_pattern = rest;
						pattern->dictionary.push_back(pair);
						pattern->rest_used = true;
					}
				} else {
					ExpressionNode *key = parse_expression(false);
					if (key == nullptr) {
						push_error("Expected expression as key for dictionary pattern.");
					}
					if (match(Token::TK_COLON)) {
						PatternNode *value = parse_match_pattern(root);
						if (value != nullptr) {
							if (pattern->rest_used) {
								push_error("The \"..\" pattern must be the last element in the pattern dictionary.");
							} else if (value->pattern_type == PatternNode::PT_REST) {
								push_error("The \"..\" pattern cannot be used as a value.");
							} else {
								PatternNode::Pair pair;
								pair.key = key;
								pair.value_pattern = value;
								pattern->dictionary.push_back(pair);
							}
						}
					} else if (pattern->rest_used) {
						push_error("The \"..\" pattern must be the last element in the pattern dictionary.");
					} else {
						PatternNode::Pair pair;
						pair.key = key;
						pattern->dictionary.push_back(pair);
					}
				}
				if (!match(Token::TK_COMMA)) {
					break;
				}
			}
			consume(Token::TK_BRACE_CLOSE, "Expected \"}\" to close the dictionary pattern.");
			pop_multiline();
		} break;
		case Token::TK_PERIOD_PERIOD:
			advance();
			pattern->pattern_type = PatternNode::PT_REST;
			break;
		case Token::TK_UNDERSCORE:
			advance();
			pattern->pattern_type = PatternNode::PT_WILDCARD;
			break;
		default: {
			ExpressionNode *expression = parse_expression(false);
			if (expression == nullptr) {
				push_error("Expected expression for match pattern.");
				failed = true;
				break;
			}
			if (expression->type == Node::LITERAL) {
				pattern->pattern_type = PatternNode::PT_LITERAL;
			} else {
				pattern->pattern_type = PatternNode::PT_EXPRESSION;
			}
			pattern->expression = expression;
		} break;
	}
	nesting_depth--;
	complete_extents(pattern);
	// A failed pattern stays allocated (freed with the tree) but is left out.
	return failed ? nullptr : pattern;
}
