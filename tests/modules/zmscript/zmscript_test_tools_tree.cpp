// Test support: the syntax tree and errors of a parse as text.
#include "modules/zmscript/zmscript_parser.h"
#include "tests/modules/zmscript/zmscript_test_tools.h"

namespace {

using P = ZMScriptParser;

// Set while a typed dump runs: lines and names then carry what analysis gave them.
bool zmscript_tree_typed = false;

std::string zmscript_expression_text(const P::ExpressionNode *p_node);
void zmscript_dump_suite(const P::SuiteNode *p_suite, int p_depth, std::string &r_text);

std::string zmscript_name(const P::IdentifierNode *p_identifier) {
	return p_identifier == nullptr ? std::string("<null>") : zmscript_utf8(p_identifier->name);
}

std::string zmscript_type_text(const P::TypeNode *p_type) {
	if (p_type == nullptr) {
		return "<null>";
	}
	if (p_type->type_chain.is_empty()) {
		return "void";
	}
	std::string text;
	for (int i = 0; i < p_type->type_chain.size(); i++) {
		text += (i > 0 ? "." : "") + zmscript_name(p_type->type_chain[i]);
	}
	if (!p_type->container_types.is_empty()) {
		text += "[";
		for (int i = 0; i < p_type->container_types.size(); i++) {
			text += (i > 0 ? ", " : "") + zmscript_type_text(p_type->container_types[i]);
		}
		text += "]";
	}
	return text;
}

std::string zmscript_literal_text(const Variant &p_value) {
	switch (p_value.get_type()) {
		case Variant::STRING:
			return "\"" + zmscript_utf8(String(p_value)) + "\"";
		case Variant::STRING_NAME:
			return "&\"" + zmscript_utf8(String(p_value)) + "\"";
		case Variant::NODE_PATH:
			return "^\"" + zmscript_utf8(String(p_value)) + "\"";
		case Variant::NIL:
			return "null";
		default:
			return zmscript_utf8(String(p_value));
	}
}

const char *zmscript_binary_symbol(P::BinaryOpNode::OpType p_operation) {
	static const char *const symbols[] = { "+", "-", "*", "/", "%", "**", "<<", ">>", "&", "|", "^", "and", "or", "in",
		"==", "!=", "<", "<=", ">", ">=" };
	return symbols[p_operation];
}

std::string zmscript_parameters_text(const P::FunctionNode *p_function) {
	std::string text = "(";
	for (int i = 0; i < p_function->parameters.size(); i++) {
		const P::ParameterNode *parameter = p_function->parameters[i];
		text += (i > 0 ? ", " : "") + zmscript_name(parameter->identifier);
		if (parameter->datatype_specifier != nullptr) {
			text += ": " + zmscript_type_text(parameter->datatype_specifier);
		} else if (parameter->infer_datatype) {
			text += ":";
		}
		if (parameter->initializer != nullptr) {
			text += " = " + zmscript_expression_text(parameter->initializer);
		}
	}
	if (p_function->rest_parameter != nullptr) {
		text += std::string(p_function->parameters.is_empty() ? "" : ", ") + "..." +
				zmscript_name(p_function->rest_parameter->identifier);
	}
	text += ")";
	if (p_function->return_type != nullptr) {
		text += " -> " + zmscript_type_text(p_function->return_type);
	}
	return text;
}

std::string zmscript_expression_text(const P::ExpressionNode *p_node) {
	if (p_node == nullptr) {
		return "<null>";
	}
	switch (p_node->type) {
		case P::Node::IDENTIFIER: {
			const P::IdentifierNode *identifier = static_cast<const P::IdentifierNode *>(p_node);
			static const char *const sources[] = { "", "@parameter", "@local_variable", "@local_constant",
				"@local_iterator", "@local_bind", "@member_variable", "@member_constant", "@member_function",
				"@member_signal", "@member_class", "@inherited_variable", "@static_variable", "@native_class" };
			return zmscript_name(identifier) + (zmscript_tree_typed ? sources[identifier->source] : "");
		}
		case P::Node::LITERAL:
			return zmscript_literal_text(static_cast<const P::LiteralNode *>(p_node)->value);
		case P::Node::SELF:
			return "self";
		case P::Node::UNARY_OPERATOR: {
			const P::UnaryOpNode *unary = static_cast<const P::UnaryOpNode *>(p_node);
			static const char *const symbols[] = { "+", "-", "~", "not " };
			return std::string("(") + symbols[unary->operation] + zmscript_expression_text(unary->operand) + ")";
		}
		case P::Node::BINARY_OPERATOR: {
			const P::BinaryOpNode *binary = static_cast<const P::BinaryOpNode *>(p_node);
			return "(" + zmscript_expression_text(binary->left_operand) + " " + zmscript_binary_symbol(binary->operation) +
					" " + zmscript_expression_text(binary->right_operand) + ")";
		}
		case P::Node::TERNARY_OPERATOR: {
			const P::TernaryOpNode *ternary = static_cast<const P::TernaryOpNode *>(p_node);
			return "(" + zmscript_expression_text(ternary->true_expr) + " if " +
					zmscript_expression_text(ternary->condition) + " else " +
					zmscript_expression_text(ternary->false_expr) + ")";
		}
		case P::Node::ASSIGNMENT: {
			const P::AssignmentNode *assignment = static_cast<const P::AssignmentNode *>(p_node);
			static const char *const symbols[] = { "=", "+=", "-=", "*=", "/=", "%=", "**=", "<<=", ">>=", "&=", "|=",
				"^=" };
			return zmscript_expression_text(assignment->assignee) + " " + symbols[assignment->operation] + " " +
					zmscript_expression_text(assignment->assigned_value);
		}
		case P::Node::AWAIT:
			return "(await " + zmscript_expression_text(static_cast<const P::AwaitNode *>(p_node)->to_await) + ")";
		case P::Node::CAST: {
			const P::CastNode *cast = static_cast<const P::CastNode *>(p_node);
			return "(" + zmscript_expression_text(cast->operand) + " as " + zmscript_type_text(cast->cast_type) + ")";
		}
		case P::Node::TYPE_TEST: {
			const P::TypeTestNode *test = static_cast<const P::TypeTestNode *>(p_node);
			return "(" + zmscript_expression_text(test->operand) + " is " + zmscript_type_text(test->test_type) + ")";
		}
		case P::Node::ARRAY: {
			const P::ArrayNode *array = static_cast<const P::ArrayNode *>(p_node);
			std::string text = "[";
			for (int i = 0; i < array->elements.size(); i++) {
				text += (i > 0 ? ", " : "") + zmscript_expression_text(array->elements[i]);
			}
			return text + "]";
		}
		case P::Node::DICTIONARY: {
			const P::DictionaryNode *dictionary = static_cast<const P::DictionaryNode *>(p_node);
			const char *separator = dictionary->style == P::DictionaryNode::LUA_STYLE ? " = " : ": ";
			std::string text = "{";
			for (int i = 0; i < dictionary->elements.size(); i++) {
				text += (i > 0 ? ", " : "") + zmscript_expression_text(dictionary->elements[i].key) + separator +
						zmscript_expression_text(dictionary->elements[i].value);
			}
			return text + "}";
		}
		case P::Node::SUBSCRIPT: {
			const P::SubscriptNode *subscript = static_cast<const P::SubscriptNode *>(p_node);
			if (subscript->is_attribute) {
				return zmscript_expression_text(subscript->base) + "." + zmscript_name(subscript->attribute);
			}
			return zmscript_expression_text(subscript->base) + "[" + zmscript_expression_text(subscript->index) + "]";
		}
		case P::Node::CALL: {
			const P::CallNode *call = static_cast<const P::CallNode *>(p_node);
			std::string text = call->is_super ? "super." + zmscript_utf8(call->function_name)
											  : zmscript_expression_text(call->callee);
			text += "(";
			for (int i = 0; i < call->arguments.size(); i++) {
				text += (i > 0 ? ", " : "") + zmscript_expression_text(call->arguments[i]);
			}
			return text + ")";
		}
		case P::Node::GET_NODE: {
			const P::GetNodeNode *get_node = static_cast<const P::GetNodeNode *>(p_node);
			return std::string(get_node->use_dollar ? "$" : "") + "\"" + zmscript_utf8(get_node->full_path) + "\"";
		}
		case P::Node::PRELOAD:
			return "preload(" + zmscript_expression_text(static_cast<const P::PreloadNode *>(p_node)->path) + ")";
		case P::Node::LAMBDA: {
			const P::FunctionNode *function = static_cast<const P::LambdaNode *>(p_node)->function;
			std::string body;
			zmscript_dump_suite(function->body, 0, body);
			std::string text = "func";
			if (function->identifier != nullptr) {
				text += " " + zmscript_name(function->identifier);
			}
			text += zmscript_parameters_text(function) + " {";
			size_t start = 0;
			bool first = true;
			while (start < body.size()) {
				const size_t end = body.find('\n', start);
				text += (first ? " " : "; ") + body.substr(start, end - start);
				first = false;
				start = end + 1;
			}
			return text + " }";
		}
		default:
			return "<node " + std::to_string(int(p_node->type)) + ">";
	}
}

void zmscript_line(int p_depth, const std::string &p_text, std::string &r_text) {
	r_text += std::string(size_t(p_depth) * 2, ' ') + p_text + "\n";
}

std::string zmscript_datatype_text(const P::DataType &p_type) {
	std::string text = p_type.is_hard_type() ? "" : "~";
	text += zmscript_utf8(p_type.to_string());
	if (p_type.is_meta_type) {
		text += " meta";
	}
	if (p_type.is_coroutine) {
		text += " coroutine";
	}
	return text;
}

// "  => type", the folded value of a constant expression and the flags the analyzer left.
std::string zmscript_typed_suffix(const P::Node *p_node, bool p_convert = false) {
	if (!zmscript_tree_typed || p_node == nullptr) {
		return "";
	}
	std::string text = "  => " + zmscript_datatype_text(p_node->get_datatype());
	if (p_node->is_expression()) {
		const P::ExpressionNode *expression = static_cast<const P::ExpressionNode *>(p_node);
		if (expression->is_constant) {
			text += " = " + zmscript_literal_text(expression->reduced_value);
		}
		if (p_node->type == P::Node::ASSIGNMENT && static_cast<const P::AssignmentNode *>(p_node)->use_conversion_assign) {
			text += " [convert]";
		}
	}
	return text + (p_convert ? " [convert]" : "");
}

std::string zmscript_annotations_text(const P::Node *p_node) {
	std::string text;
	for (const P::AnnotationNode *annotation : p_node->annotations) {
		text += zmscript_utf8(annotation->name);
		if (!annotation->arguments.is_empty()) {
			text += "(";
			for (int i = 0; i < annotation->arguments.size(); i++) {
				text += (i > 0 ? ", " : "") + zmscript_expression_text(annotation->arguments[i]);
			}
			text += ")";
		}
		text += " ";
	}
	return text;
}

std::string zmscript_pattern_text(const P::PatternNode *p_pattern) {
	if (p_pattern == nullptr) {
		return "<null>";
	}
	switch (p_pattern->pattern_type) {
		case P::PatternNode::PT_LITERAL:
			return zmscript_expression_text(p_pattern->literal);
		case P::PatternNode::PT_EXPRESSION:
			return zmscript_expression_text(p_pattern->expression);
		case P::PatternNode::PT_BIND:
			return "var " + zmscript_name(p_pattern->bind);
		case P::PatternNode::PT_ARRAY: {
			std::string text = "[";
			for (int i = 0; i < p_pattern->array.size(); i++) {
				text += (i > 0 ? ", " : "") + zmscript_pattern_text(p_pattern->array[i]);
			}
			return text + "]";
		}
		case P::PatternNode::PT_DICTIONARY: {
			std::string text = "{";
			for (int i = 0; i < p_pattern->dictionary.size(); i++) {
				const P::PatternNode::Pair &pair = p_pattern->dictionary[i];
				text += i > 0 ? ", " : "";
				if (pair.key == nullptr) {
					text += zmscript_pattern_text(pair.value_pattern);
					continue;
				}
				text += zmscript_expression_text(pair.key);
				if (pair.value_pattern != nullptr) {
					text += ": " + zmscript_pattern_text(pair.value_pattern);
				}
			}
			return text + "}";
		}
		case P::PatternNode::PT_REST:
			return "..";
		case P::PatternNode::PT_WILDCARD:
			return "_";
	}
	return "<pattern>";
}

void zmscript_dump_variable(const P::VariableNode *p_variable, int p_depth, std::string &r_text) {
	std::string text = zmscript_annotations_text(p_variable) + (p_variable->is_static ? "static var " : "var ") +
			zmscript_name(p_variable->identifier);
	if (p_variable->datatype_specifier != nullptr) {
		text += ": " + zmscript_type_text(p_variable->datatype_specifier);
	} else if (p_variable->infer_datatype) {
		text += ":";
	}
	if (p_variable->initializer != nullptr) {
		text += " = " + zmscript_expression_text(p_variable->initializer);
	}
	if (p_variable->property == P::VariableNode::PROP_SETGET) {
		text += " setget(" + (p_variable->setter_pointer ? zmscript_name(p_variable->setter_pointer) : std::string("-")) +
				", " + (p_variable->getter_pointer ? zmscript_name(p_variable->getter_pointer) : std::string("-")) + ")";
	}
	text += zmscript_typed_suffix(p_variable, p_variable->use_conversion_assign);
	if (zmscript_tree_typed && p_variable->initializer != nullptr && p_variable->initializer->is_constant) {
		text += " (" + zmscript_datatype_text(p_variable->initializer->get_datatype()) + " " +
				zmscript_literal_text(p_variable->initializer->reduced_value) + ")";
	}
	zmscript_line(p_depth, text, r_text);
	if (p_variable->property == P::VariableNode::PROP_INLINE) {
		if (p_variable->setter != nullptr) {
			zmscript_line(p_depth + 1, "set(" + zmscript_name(p_variable->setter_parameter) + "):", r_text);
			zmscript_dump_suite(p_variable->setter->body, p_depth + 2, r_text);
		}
		if (p_variable->getter != nullptr) {
			zmscript_line(p_depth + 1, "get:", r_text);
			zmscript_dump_suite(p_variable->getter->body, p_depth + 2, r_text);
		}
	}
}

void zmscript_dump_statement(const P::Node *p_node, int p_depth, std::string &r_text) {
	const std::string annotations = zmscript_annotations_text(p_node);
	switch (p_node->type) {
		case P::Node::PASS:
			zmscript_line(p_depth, annotations + "pass", r_text);
			return;
		case P::Node::BREAK:
			zmscript_line(p_depth, annotations + "break", r_text);
			return;
		case P::Node::CONTINUE:
			zmscript_line(p_depth, annotations + "continue", r_text);
			return;
		case P::Node::BREAKPOINT:
			zmscript_line(p_depth, annotations + "breakpoint", r_text);
			return;
		case P::Node::RETURN: {
			const P::ReturnNode *node = static_cast<const P::ReturnNode *>(p_node);
			zmscript_line(p_depth,
					annotations + "return" +
							(node->return_value ? " " + zmscript_expression_text(node->return_value) : std::string()) +
							zmscript_typed_suffix(node, node->use_conversion_assign) +
							(zmscript_tree_typed && node->void_return ? " [void]" : ""),
					r_text);
			return;
		}
		case P::Node::ASSERT: {
			const P::AssertNode *node = static_cast<const P::AssertNode *>(p_node);
			zmscript_line(p_depth,
					annotations + "assert(" + zmscript_expression_text(node->condition) +
							(node->message ? ", " + zmscript_expression_text(node->message) : std::string()) + ")",
					r_text);
			return;
		}
		case P::Node::IF: {
			const P::IfNode *node = static_cast<const P::IfNode *>(p_node);
			zmscript_line(p_depth, annotations + "if " + zmscript_expression_text(node->condition) + ":", r_text);
			zmscript_dump_suite(node->true_block, p_depth + 1, r_text);
			if (node->false_block != nullptr) {
				zmscript_line(p_depth, "else:", r_text);
				zmscript_dump_suite(node->false_block, p_depth + 1, r_text);
			}
			return;
		}
		case P::Node::FOR: {
			const P::ForNode *node = static_cast<const P::ForNode *>(p_node);
			std::string text = annotations + "for " + zmscript_name(node->variable);
			if (node->datatype_specifier != nullptr) {
				text += ": " + zmscript_type_text(node->datatype_specifier);
			}
			if (zmscript_tree_typed && node->variable != nullptr) {
				text += " {" + zmscript_datatype_text(node->variable->get_datatype()) +
						(node->use_conversion_assign ? " [convert]" : "") + "}";
			}
			zmscript_line(p_depth, text + " in " + zmscript_expression_text(node->list) + ":", r_text);
			zmscript_dump_suite(node->loop, p_depth + 1, r_text);
			return;
		}
		case P::Node::WHILE: {
			const P::WhileNode *node = static_cast<const P::WhileNode *>(p_node);
			zmscript_line(p_depth, annotations + "while " + zmscript_expression_text(node->condition) + ":", r_text);
			zmscript_dump_suite(node->loop, p_depth + 1, r_text);
			return;
		}
		case P::Node::MATCH: {
			const P::MatchNode *node = static_cast<const P::MatchNode *>(p_node);
			zmscript_line(p_depth, annotations + "match " + zmscript_expression_text(node->test) + ":", r_text);
			for (const P::MatchBranchNode *branch : node->branches) {
				std::string text = zmscript_annotations_text(branch);
				for (int i = 0; i < branch->patterns.size(); i++) {
					text += (i > 0 ? ", " : "") + zmscript_pattern_text(branch->patterns[i]);
				}
				if (branch->guard_body != nullptr && !branch->guard_body->statements.is_empty()) {
					text += " when " + zmscript_expression_text(
											   static_cast<const P::ExpressionNode *>(branch->guard_body->statements[0]));
				}
				zmscript_line(p_depth + 1, text + ":", r_text);
				zmscript_dump_suite(branch->block, p_depth + 2, r_text);
			}
			return;
		}
		case P::Node::VARIABLE:
			zmscript_dump_variable(static_cast<const P::VariableNode *>(p_node), p_depth, r_text);
			return;
		case P::Node::CONSTANT: {
			const P::ConstantNode *node = static_cast<const P::ConstantNode *>(p_node);
			std::string text = annotations + "const " + zmscript_name(node->identifier);
			if (node->datatype_specifier != nullptr) {
				text += ": " + zmscript_type_text(node->datatype_specifier);
			} else if (node->infer_datatype) {
				text += ":";
			}
			zmscript_line(p_depth,
					text + " = " + zmscript_expression_text(node->initializer) + zmscript_typed_suffix(node) +
							(zmscript_tree_typed && node->initializer != nullptr && node->initializer->is_constant
											? " (" + zmscript_literal_text(node->initializer->reduced_value) + ")"
											: ""),
					r_text);
			return;
		}
		default:
			if (p_node->is_expression()) {
				zmscript_line(p_depth,
						annotations + zmscript_expression_text(static_cast<const P::ExpressionNode *>(p_node)) +
								zmscript_typed_suffix(p_node),
						r_text);
				return;
			}
			zmscript_line(p_depth, "<statement " + std::to_string(int(p_node->type)) + ">", r_text);
	}
}

void zmscript_dump_suite(const P::SuiteNode *p_suite, int p_depth, std::string &r_text) {
	if (p_suite == nullptr) {
		zmscript_line(p_depth, "<no block>", r_text);
		return;
	}
	for (const P::Node *statement : p_suite->statements) {
		zmscript_dump_statement(statement, p_depth, r_text);
	}
}

void zmscript_dump_class(const P::ClassNode *p_class, int p_depth, std::string &r_text) {
	std::string header = zmscript_annotations_text(p_class) + "class";
	if (p_class->identifier != nullptr) {
		header += " " + zmscript_name(p_class->identifier);
	}
	if (p_class->extends_used) {
		header += " extends";
		if (!p_class->extends_path.is_empty()) {
			header += " \"" + zmscript_utf8(p_class->extends_path) + "\"";
		}
		for (int i = 0; i < p_class->extends.size(); i++) {
			header += (i > 0 ? "." : " ") + zmscript_name(p_class->extends[i]);
		}
	}
	zmscript_line(p_depth, header + ":", r_text);
	for (const P::ClassNode::Member &member : p_class->members) {
		switch (member.type) {
			case P::ClassNode::Member::CLASS:
				zmscript_dump_class(member.class_node, p_depth + 1, r_text);
				break;
			case P::ClassNode::Member::VARIABLE:
				zmscript_dump_variable(member.variable, p_depth + 1, r_text);
				break;
			case P::ClassNode::Member::CONSTANT:
				zmscript_dump_statement(member.constant, p_depth + 1, r_text);
				break;
			case P::ClassNode::Member::SIGNAL: {
				std::string text = zmscript_annotations_text(member.signal) + "signal " + zmscript_name(member.signal->identifier) + "(";
				for (int i = 0; i < member.signal->parameters.size(); i++) {
					text += (i > 0 ? ", " : "") + zmscript_name(member.signal->parameters[i]->identifier);
				}
				zmscript_line(p_depth + 1, text + ")", r_text);
			} break;
			case P::ClassNode::Member::FUNCTION: {
				const P::FunctionNode *function = member.function;
				zmscript_line(p_depth + 1,
						zmscript_annotations_text(function) + (function->is_static ? "static func " : "func ") +
								zmscript_name(function->identifier) + zmscript_parameters_text(function) + ":" +
								zmscript_typed_suffix(function),
						r_text);
				zmscript_dump_suite(function->body, p_depth + 2, r_text);
			} break;
			case P::ClassNode::Member::ENUM:
			case P::ClassNode::Member::ENUM_VALUE: {
				const P::EnumNode *enum_node =
						member.type == P::ClassNode::Member::ENUM ? member.enum_node : member.enum_value.parent_enum;
				if (member.type == P::ClassNode::Member::ENUM_VALUE && member.enum_value.index != 0) {
					break; // An unnamed enum is printed once, at its first value.
				}
				std::string text = "enum";
				if (enum_node->identifier != nullptr) {
					text += " " + zmscript_name(enum_node->identifier);
				}
				text += " {";
				for (int i = 0; i < enum_node->values.size(); i++) {
					text += (i > 0 ? ", " : "") + zmscript_name(enum_node->values[i].identifier);
					if (enum_node->values[i].custom_value != nullptr) {
						text += " = " + zmscript_expression_text(enum_node->values[i].custom_value);
					}
				}
				zmscript_line(p_depth + 1, text + "}", r_text);
			} break;
			case P::ClassNode::Member::GROUP:
				zmscript_line(p_depth + 1, "group " + zmscript_utf8(member.annotation->name), r_text);
				break;
			case P::ClassNode::Member::UNDEFINED:
				break;
		}
	}
}

} // namespace

std::string zmscript_dump_tree(const ZMScriptParser &p_parser) {
	std::string text;
	if (p_parser.get_tree() != nullptr) {
		zmscript_dump_class(p_parser.get_tree(), 0, text);
	}
	return text;
}

std::string zmscript_dump_typed_tree(const ZMScriptParser &p_parser) {
	zmscript_tree_typed = true;
	const std::string text = zmscript_dump_tree(p_parser);
	zmscript_tree_typed = false;
	return text;
}

std::string zmscript_dump_errors(const ZMScriptParser &p_parser) {
	std::string text;
	for (const ZMScriptParser::ParserError &error : p_parser.get_errors()) {
		text += std::to_string(error.start_line) + ":" + std::to_string(error.start_column) + " " +
				zmscript_utf8(error.message) + "\n";
	}
	return text;
}
