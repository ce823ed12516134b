// ZMScript parser: program header, class bodies, members, variables, types, functions and blocks.
#include "modules/zmscript/zmscript_parser.h"

#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"

namespace {

// A binary token script names its classes after the source file it was exported from.
String zmscript_canonical_path(const String &p_path) {
	if (p_path.get_extension() == "zmc") {
		return p_path.get_basename() + ".zm";
	}
	return p_path;
}

struct ZMScriptRemovedKeyword {
	const char *word;
	const char *message;
};

const ZMScriptRemovedKeyword zmscript_removed_keywords[] = {
	{ "export", "The \"export\" keyword was removed in Zemlo 4. Use an export annotation (\"@export\", \"@export_range\", etc.) instead." },
	{ "tool", "The \"tool\" keyword was removed in Zemlo 4. Use the \"@tool\" annotation instead." },
	{ "onready", "The \"onready\" keyword was removed in Zemlo 4. Use the \"@onready\" annotation instead." },
	{ "remote", "The \"remote\" keyword was removed in Zemlo 4. Use the \"@rpc\" annotation with \"any_peer\" instead." },
	{ "remotesync", "The \"remotesync\" keyword was removed in Zemlo 4. Use the \"@rpc\" annotation with \"any_peer\" and \"call_local\" instead." },
	{ "puppet", "The \"puppet\" keyword was removed in Zemlo 4. Use the \"@rpc\" annotation with \"authority\" instead." },
	{ "puppetsync", "The \"puppetsync\" keyword was removed in Zemlo 4. Use the \"@rpc\" annotation with \"authority\" and \"call_local\" instead." },
	{ "master", "The \"master\" keyword was removed in Zemlo 4. Use the \"@rpc\" annotation with \"any_peer\" and perform a check inside the function instead." },
	{ "mastersync", "The \"mastersync\" keyword was removed in Zemlo 4. Use the \"@rpc\" annotation with \"any_peer\" and \"call_local\", and perform a check inside the function instead." },
};

bool zmscript_is_string_literal(const ZMScriptTokenizer::Token &p_token) {
	return p_token.type == ZMScriptTokenizer::Token::TK_LITERAL && p_token.literal.get_type() == Variant::STRING;
}

} // namespace

String ZMScriptParser::ClassNode::Member::kind_name() const {
	switch (type) {
		case UNDEFINED:
			return "???";
		case CLASS:
			return "class";
		case CONSTANT:
			return "constant";
		case FUNCTION:
			return "function";
		case SIGNAL:
			return "signal";
		case VARIABLE:
			return "variable";
		case ENUM:
			return "enum";
		case ENUM_VALUE:
			return "enum value";
		case GROUP:
			return "group";
	}
	return "";
}

ZMScriptParser::Node *ZMScriptParser::ClassNode::Member::get_source_node() const {
	switch (type) {
		case UNDEFINED:
			return nullptr;
		case ENUM_VALUE:
			return enum_value.identifier;
		case CLASS:
		case CONSTANT:
		case FUNCTION:
		case SIGNAL:
		case VARIABLE:
		case ENUM:
		case GROUP:
			return class_node;
	}
	ERR_FAIL_V_MSG(nullptr, "Reaching unhandled type.");
}

ZMScriptParser::DataType ZMScriptParser::ClassNode::Member::get_datatype() const {
	switch (type) {
		case UNDEFINED:
		case GROUP:
			return DataType();
		case ENUM_VALUE:
			return enum_value.identifier == nullptr ? DataType() : enum_value.identifier->get_datatype();
		case CLASS:
		case CONSTANT:
		case FUNCTION:
		case SIGNAL:
		case VARIABLE:
		case ENUM:
			return class_node == nullptr ? DataType() : static_cast<Node *>(class_node)->get_datatype();
	}
	ERR_FAIL_V_MSG(DataType(), "Reaching unhandled type.");
}

void ZMScriptParser::ClassNode::add_member_group(AnnotationNode *p_annotation) {
	const String key = vformat("@group_%d_%s", members.size(), p_annotation->export_info.name);
	members_indices[StringName(key)] = members.size();
	Member member;
	member.type = Member::GROUP;
	member.annotation = p_annotation;
	members.push_back(member);
}

// Program header.

void ZMScriptParser::move_pending_annotations_to_head() {
	for (AnnotationNode *annotation : annotation_stack) {
		head->annotations.push_back(annotation);
	}
	annotation_stack.clear();
}

// The standalone annotations of a header or class body: groups become members, warning regions apply now.
void ZMScriptParser::handle_standalone_annotation(AnnotationNode *p_annotation, ClassNode *p_class, bool &r_leave) {
	static const StringName export_category("@export_category");
	static const StringName export_group("@export_group");
	static const StringName export_subgroup("@export_subgroup");
	static const StringName warning_ignore_start("@warning_ignore_start");
	static const StringName warning_ignore_restore("@warning_ignore_restore");
	if (previous.type != Token::TK_NEWLINE) {
		push_error("Expected newline after a standalone annotation.");
	}
	const StringName &name = p_annotation->name;
	if (name == export_category || name == export_group || name == export_subgroup) {
		p_class->add_member_group(p_annotation);
		r_leave = true;
	} else if (name == warning_ignore_start || name == warning_ignore_restore) {
		p_annotation->apply(this, nullptr, nullptr);
	} else {
		push_error("Unexpected standalone annotation.");
	}
}

void ZMScriptParser::parse_program() {
	static const StringName tool("@tool");
	static const StringName icon("@icon");
	static const StringName static_unload("@static_unload");
	static const StringName abstract("@abstract");

	head = alloc_node<ClassNode>();
	head->start_line = 1;
	head->end_line = 1;
	head->fqcn = zmscript_canonical_path(script_path);
	current_class = head;
	bool header_open = true;

	while (!check(Token::TK_EOF)) {
		if (match(Token::TK_ANNOTATION)) {
			AnnotationNode *annotation = parse_annotation(AnnotationInfo::SCRIPT | AnnotationInfo::CLASS_LEVEL |
					AnnotationInfo::STANDALONE);
			if (annotation == nullptr) {
				continue;
			}
			const uint32_t targets = annotation->info->target_kind;
			if (targets & AnnotationInfo::CLASS) {
				annotation_stack.push_back(annotation);
			} else if (targets & AnnotationInfo::SCRIPT) {
				move_pending_annotations_to_head();
				if (annotation->name == tool || annotation->name == icon || annotation->name == static_unload) {
					annotation->apply(this, head, nullptr);
				} else {
					head->annotations.push_back(annotation);
				}
			} else if (targets & AnnotationInfo::STANDALONE) {
				bool leave = false;
				handle_standalone_annotation(annotation, head, leave);
				if (leave) {
					header_open = false;
					break;
				}
			} else {
				annotation_stack.push_back(annotation);
				header_open = false;
				break;
			}
		} else if (zmscript_is_string_literal(current)) {
			advance();
			if (!match(Token::TK_NEWLINE)) {
				push_error("Expected newline after comment string.");
			}
		} else {
			break;
		}
	}

	if (check(Token::TK_CLASS_NAME) || check(Token::TK_EXTENDS)) {
		reset_extents(head, current);
	}

	while (header_open) {
		switch (current.type) {
			case Token::TK_CLASS_NAME:
				move_pending_annotations_to_head();
				advance();
				if (head->identifier != nullptr) {
					push_error("\"class_name\" can only be used once.");
				} else {
					parse_class_name();
				}
				break;
			case Token::TK_EXTENDS:
				move_pending_annotations_to_head();
				advance();
				if (head->extends_used) {
					push_error("\"extends\" can only be used once.");
				} else {
					parse_extends();
					end_statement("superclass");
				}
				break;
			case Token::TK_EOF:
				move_pending_annotations_to_head();
				header_open = false;
				break;
			case Token::TK_LITERAL:
				if (current.literal.get_type() == Variant::STRING) {
					advance();
					if (!match(Token::TK_NEWLINE)) {
						push_error("Expected newline after comment string.");
					}
					break;
				}
				header_open = false;
				break;
			default:
				header_open = false;
				break;
		}
		if (panic_mode) {
			synchronize();
		}
	}

	for (AnnotationNode *annotation : head->annotations) {
		if (annotation->name == abstract && !annotation->is_applied) {
			annotation->apply(this, head, nullptr);
		}
	}

	if (!parse_body) {
		return;
	}

	parse_class_body(true);
	head->end_line = current.end_line;
	head->end_column = current.end_column;
	complete_extents(head);

	if (!check(Token::TK_EOF)) {
		push_error("Expected end of file.");
	}
	clear_unused_annotations();
}

void ZMScriptParser::parse_class_name() {
	if (consume(Token::TK_IDENTIFIER, "Expected identifier for the global class name after \"class_name\".")) {
		current_class->identifier = parse_identifier();
		if (current_class->identifier != nullptr) {
			current_class->fqcn = String(current_class->identifier->name);
		}
	}
	if (script_path.begins_with("res://") && script_path.find("::") >= 0) {
		push_error("\"class_name\" isn't allowed in built-in scripts.");
	}
	record_completion_context(COMPLETION_DECLARATION_NAME, current_class);
	if (match(Token::TK_EXTENDS)) {
		parse_extends();
		end_statement("superclass");
	} else {
		end_statement("class_name statement");
	}
}

void ZMScriptParser::parse_extends() {
	current_class->extends_used = true;
	if (match(Token::TK_LITERAL)) {
		if (previous.literal.get_type() != Variant::STRING) {
			push_error(vformat("Only strings or identifiers can be used after \"extends\", found \"%s\" instead.",
					Variant::get_type_name(previous.literal.get_type())));
		}
		current_class->extends_path = String(previous.literal);
		if (!match(Token::TK_PERIOD)) {
			return;
		}
	}
	record_completion_context(COMPLETION_INHERIT_TYPE, current_class, 0);
	if (!consume(Token::TK_IDENTIFIER, "Expected superclass name after \"extends\".")) {
		return;
	}
	current_class->extends.push_back(parse_identifier());
	while (match(Token::TK_PERIOD)) {
		record_completion_context(COMPLETION_INHERIT_TYPE, current_class, current_class->extends.size());
		if (!consume(Token::TK_IDENTIFIER, "Expected superclass name after \".\".")) {
			return;
		}
		current_class->extends.push_back(parse_identifier());
	}
}

ZMScriptParser::AnnotationNode *ZMScriptParser::parse_annotation(uint32_t p_valid_targets) {
	AnnotationNode *annotation = alloc_node<AnnotationNode>();
	annotation->name = StringName(previous.literal);
	record_completion_context(COMPLETION_ANNOTATION, annotation);

	bool valid = true;
	const AnnotationInfo *entry = valid_annotations.getptr(annotation->name);
	if (entry != nullptr) {
		annotation->info = entry;
		if ((entry->target_kind & p_valid_targets) == 0) {
			valid = false;
			if (entry->target_kind & AnnotationInfo::SCRIPT) {
				push_error(vformat("Annotation \"%s\" must be at the top of the script, before \"extends\" and "
								   "\"class_name\".",
						annotation->name));
			} else {
				push_error(vformat("Annotation \"%s\" is not allowed in this level.", annotation->name));
			}
		}
	} else {
		valid = false;
		const String name = annotation->name;
		if (name == "@deprecated") {
			push_error("\"@deprecated\" annotation does not exist. Use \"## @deprecated: Reason here.\" instead.");
		} else if (name == "@experimental") {
			push_error("\"@experimental\" annotation does not exist. Use \"## @experimental: Reason here.\" instead.");
		} else if (name == "@tutorial") {
			push_error("\"@tutorial\" annotation does not exist. Use \"## @tutorial(Title): https://example.com\" "
					   "instead.");
		} else {
			push_error(vformat("Unrecognized annotation: \"%s\".", annotation->name));
		}
	}

	if (check(Token::TK_PARENTHESIS_OPEN)) {
		push_multiline(true);
		advance();
		push_completion_call(annotation);
		for (int argument_index = 0;; argument_index++) {
			record_completion_context(COMPLETION_ANNOTATION_ARGUMENTS, annotation, argument_index);
			set_last_completion_call_arg(argument_index);
			if (check(Token::TK_PARENTHESIS_CLOSE)) {
				break;
			}
			ExpressionNode *argument = parse_expression(false);
			if (argument == nullptr) {
				push_error("Expected expression as the annotation argument.");
				valid = false;
			} else {
				annotation->arguments.push_back(argument);
				if (for_completion && argument->type == Node::LITERAL && completion_context.node == argument) {
					completion_context.type = COMPLETION_ANNOTATION_ARGUMENTS;
					completion_context.node = annotation;
					completion_context.current_argument = argument_index;
				}
			}
			if (!match(Token::TK_COMMA)) {
				break;
			}
		}
		pop_multiline();
		consume(Token::TK_PARENTHESIS_CLOSE, "Expected \")\" after annotation arguments.");
		pop_completion_call();
	}
	complete_extents(annotation);
	match(Token::TK_NEWLINE);

	if (!valid) {
		return nullptr;
	}
	return validate_annotation_arguments(annotation) ? annotation : nullptr;
}

// Class bodies and members.

// A declaration node whose name must follow its keyword; null (the node stays in the tree's list)
// when the name is missing.
template <typename T>
T *ZMScriptParser::start_declaration(CompletionType p_completion, const char *p_missing_name) {
	T *node = alloc_node<T>();
	record_completion_context(p_completion, node);
	if (!consume(Token::TK_IDENTIFIER, p_missing_name)) {
		complete_extents(node);
		return nullptr;
	}
	return node;
}

void ZMScriptParser::parse_class_body(bool p_is_multiline) {
	bool class_end = false;
	bool next_is_static = false;
	while (!class_end && !is_at_end()) {
		const Token::Type token_type = current.type;
		switch (token_type) {
			case Token::TK_VAR:
				parse_class_member(&ZMScriptParser::parse_variable, AnnotationInfo::VARIABLE, "variable", next_is_static);
				if (next_is_static) {
					current_class->has_static_data = true;
				}
				break;
			case Token::TK_CONST:
				parse_class_member(&ZMScriptParser::parse_constant, AnnotationInfo::CONSTANT, "constant");
				break;
			case Token::TK_SIGNAL:
				parse_class_member(&ZMScriptParser::parse_signal, AnnotationInfo::SIGNAL, "signal");
				break;
			case Token::TK_FUNC:
				parse_class_member(&ZMScriptParser::parse_function, AnnotationInfo::FUNCTION, "function", next_is_static);
				break;
			case Token::TK_CLASS:
				parse_class_member(&ZMScriptParser::parse_class, AnnotationInfo::CLASS, "class");
				break;
			case Token::TK_ENUM:
				parse_class_member(&ZMScriptParser::parse_enum, AnnotationInfo::NONE, "enum");
				break;
			case Token::TK_STATIC:
				advance();
				next_is_static = true;
				if (!check(Token::TK_FUNC) && !check(Token::TK_VAR)) {
					push_error("Expected \"func\" or \"var\" after \"static\".");
				}
				break;
			case Token::TK_ANNOTATION: {
				advance();
				AnnotationNode *annotation = parse_annotation(AnnotationInfo::CLASS_LEVEL | AnnotationInfo::STANDALONE);
				if (annotation == nullptr) {
					break;
				}
				if (annotation->info->target_kind & AnnotationInfo::STANDALONE) {
					bool leave = false;
					handle_standalone_annotation(annotation, current_class, leave);
				} else {
					annotation_stack.push_back(annotation);
				}
			} break;
			case Token::TK_PASS:
				advance();
				end_statement("\"pass\"");
				break;
			case Token::TK_DEDENT:
				class_end = true;
				break;
			case Token::TK_LITERAL:
				if (current.literal.get_type() == Variant::STRING) {
					advance();
					if (!match(Token::TK_NEWLINE)) {
						push_error("Expected newline after comment string.");
					}
					break;
				}
				[[fallthrough]];
			default: {
				record_completion_context(COMPLETION_IDENTIFIER, nullptr);
				advance();
				const StringName word(previous.literal);
				bool removed = false;
				for (const ZMScriptRemovedKeyword &keyword : zmscript_removed_keywords) {
					if (word == StringName(keyword.word)) {
						push_error(keyword.message);
						removed = true;
						break;
					}
				}
				if (!removed) {
					push_error(String("Unexpected ") + previous.get_quoted_name() + " in class body.");
				}
			} break;
		}
		if (token_type != Token::TK_STATIC) {
			next_is_static = false;
		}
		if (panic_mode) {
			synchronize();
		}
		if (!p_is_multiline) {
			class_end = true;
		}
	}
}

template <typename T>
void ZMScriptParser::parse_class_member(T *(ZMScriptParser::*p_parse_function)(bool),
		AnnotationInfo::TargetKind p_target, const String &p_member_kind, bool p_is_static) {
	advance();

	List<AnnotationNode *> taken;
	while (!annotation_stack.is_empty()) {
		AnnotationNode *last = annotation_stack.back()->get();
		if (last->info->target_kind & p_target) {
			taken.push_front(last);
			annotation_stack.pop_back();
			continue;
		}
		push_error(vformat("Annotation \"%s\" cannot be applied to a %s.", last->name, p_member_kind));
		clear_unused_annotations();
		break;
	}

	T *member = (this->*p_parse_function)(p_is_static);
	if (member == nullptr) {
		return;
	}
	for (AnnotationNode *annotation : taken) {
		member->annotations.push_back(annotation);
	}
	if (member->identifier == nullptr) {
		return;
	}
	const StringName &name = member->identifier->name;
	if (name != StringName() && current_class->has_member(name)) {
		push_error(vformat("%s \"%s\" has the same name as a previously declared %s.", p_member_kind.capitalize(), name,
						   current_class->get_member(name).kind_name()),
				member->identifier);
		return;
	}
	current_class->add_member(member);
}

ZMScriptParser::ClassNode *ZMScriptParser::parse_class(bool) {
	ClassNode *class_node = alloc_node<ClassNode>();
	record_completion_context(COMPLETION_DECLARATION_NAME, class_node);
	ClassNode *previous_class = current_class;
	current_class = class_node;
	class_node->outer = previous_class;

	if (consume(Token::TK_IDENTIFIER, "Expected identifier for the class name after \"class\".")) {
		class_node->identifier = parse_identifier();
		if (class_node->outer != nullptr && class_node->identifier != nullptr) {
			const String outer_name =
					class_node->outer->fqcn.is_empty() ? zmscript_canonical_path(script_path) : class_node->outer->fqcn;
			class_node->fqcn = outer_name + "::" + String(class_node->identifier->name);
		} else if (class_node->identifier != nullptr) {
			class_node->fqcn = String(class_node->identifier->name);
		}
	}
	if (match(Token::TK_EXTENDS)) {
		parse_extends();
	}
	consume(Token::TK_COLON, "Expected \":\" after class declaration.");

	const bool multiline = match(Token::TK_NEWLINE);
	if (multiline && !consume(Token::TK_INDENT, "Expected indented block after class declaration.")) {
		current_class = previous_class;
		complete_extents(class_node);
		return class_node;
	}
	if (match(Token::TK_EXTENDS)) {
		if (class_node->extends_used) {
			push_error("Cannot use \"extends\" more than once in the same class.");
		}
		parse_extends();
		end_statement("superclass");
	}
	if (enter_nesting()) {
		parse_class_body(multiline);
		nesting_depth--;
	}
	complete_extents(class_node);
	if (multiline) {
		consume(Token::TK_DEDENT, "Missing unindent at the end of the class body.");
	}
	current_class = previous_class;
	return class_node;
}

ZMScriptParser::ConstantNode *ZMScriptParser::parse_constant(bool) {
	ConstantNode *constant = start_declaration<ConstantNode>(COMPLETION_DECLARATION_NAME, "Expected constant name after \"const\".");
	if (constant == nullptr) {
		return nullptr;
	}
	constant->identifier = parse_identifier();
	if (match(Token::TK_COLON)) {
		if (check(Token::TK_EQUAL)) {
			constant->infer_datatype = true;
		} else {
			constant->datatype_specifier = parse_type();
		}
	}
	if (!consume(Token::TK_EQUAL, "Expected initializer after constant name.")) {
		complete_extents(constant);
		return nullptr;
	}
	constant->initializer = parse_expression(false);
	if (constant->initializer == nullptr) {
		push_error("Expected initializer expression for constant.");
		complete_extents(constant);
		return nullptr;
	}
	complete_extents(constant);
	end_statement("constant declaration");
	return constant;
}

ZMScriptParser::SignalNode *ZMScriptParser::parse_signal(bool) {
	SignalNode *signal = start_declaration<SignalNode>(COMPLETION_DECLARATION_NAME, "Expected signal name after \"signal\".");
	if (signal == nullptr) {
		return nullptr;
	}
	signal->identifier = parse_identifier();
	if (check(Token::TK_PARENTHESIS_OPEN)) {
		push_multiline(true);
		advance();
		while (!check(Token::TK_PARENTHESIS_CLOSE)) {
			ParameterNode *parameter = parse_parameter();
			if (parameter == nullptr) {
				push_error("Expected signal parameter name.");
				break;
			}
			if (parameter->initializer != nullptr) {
				push_error("Signal parameters cannot have a default value.");
			}
			const StringName &name = parameter->identifier->name;
			if (signal->parameters_indices.has(name)) {
				push_error(vformat("Parameter with name \"%s\" was already declared for this signal.", name));
			} else {
				signal->parameters_indices[name] = signal->parameters.size();
				signal->parameters.push_back(parameter);
			}
			if (!match(Token::TK_COMMA) || is_at_end()) {
				break;
			}
		}
		pop_multiline();
		consume(Token::TK_PARENTHESIS_CLOSE, "Expected closing \")\" after signal parameters.");
	}
	complete_extents(signal);
	end_statement("signal declaration");
	return signal;
}

ZMScriptParser::FunctionNode *ZMScriptParser::parse_function(bool p_is_static) {
	FunctionNode *function = start_declaration<FunctionNode>(COMPLETION_OVERRIDE_METHOD, "Expected function name after \"func\".");
	if (function == nullptr) {
		return nullptr;
	}
	function->is_static = p_is_static;
	FunctionNode *previous_function = current_function;
	current_function = function;
	function->identifier = parse_identifier();

	SuiteNode *body = alloc_node<SuiteNode>();
	SuiteNode *previous_suite = current_suite;
	current_suite = body;

	push_multiline(true);
	consume(Token::TK_PARENTHESIS_OPEN, "Expected opening \"(\" after function name.");
	const bool has_body = parse_function_signature(function, body, "function");
	current_suite = previous_suite;

	if (has_body) {
		function->body = parse_suite("function declaration", body);
	} else {
		end_statement("bodyless function declaration");
		reset_extents(body, current);
		complete_extents(body);
		function->body = body;
	}
	current_function = previous_function;
	complete_extents(function);
	return function;
}

ZMScriptParser::EnumNode *ZMScriptParser::parse_enum(bool) {
	EnumNode *enum_node = alloc_node<EnumNode>();
	record_completion_context(COMPLETION_DECLARATION_NAME, enum_node);
	const bool named = current.is_identifier();
	if (named) {
		advance();
		enum_node->identifier = parse_identifier();
	}
	push_multiline(true);
	if (!match(Token::TK_BRACE_OPEN)) {
		push_error(vformat("Expected \"{\" after %s.", named ? "enum name" : "\"enum\""));
	}

	HashMap<StringName, int> key_lines;
	if (!check(Token::TK_BRACE_CLOSE)) {
		while (true) {
			if (consume(Token::TK_IDENTIFIER, "Expected identifier for enum key.")) {
				EnumNode::Value value;
				value.identifier = parse_identifier();
				value.line = previous.start_line;
				value.start_column = previous.start_column;
				value.end_column = previous.end_column;
				const StringName name = value.identifier == nullptr ? StringName() : value.identifier->name;
				if (const int *line = key_lines.getptr(name)) {
					push_error(vformat("Name \"%s\" was already in this enum (at line %d).", name, *line), value.identifier);
				} else if (!named && current_class->members_indices.has(name)) {
					push_error(vformat("Name \"%s\" is already used as a class %s.", name,
							current_class->get_member(name).kind_name()));
				}
				key_lines[name] = value.line;
				if (match(Token::TK_EQUAL)) {
					value.custom_value = parse_expression(false);
					if (value.custom_value == nullptr) {
						push_error("Expected expression value after \"=\".");
					}
				}
				value.parent_enum = enum_node;
				value.index = enum_node->values.size();
				enum_node->values.push_back(value);
				if (!named) {
					ClassNode::Member member;
					member.type = ClassNode::Member::ENUM_VALUE;
					member.enum_value = value;
					current_class->members_indices[name] = current_class->members.size();
					current_class->members.push_back(member);
				}
			}
			if (!match(Token::TK_COMMA) || check(Token::TK_BRACE_CLOSE)) {
				break;
			}
		}
	}
	pop_multiline();
	consume(Token::TK_BRACE_CLOSE, "Expected closing \"}\" for enum.");
	complete_extents(enum_node);
	end_statement("enum");
	return enum_node;
}

// Variables and properties.

ZMScriptParser::VariableNode *ZMScriptParser::parse_variable(bool p_is_static) {
	return parse_variable(p_is_static, true);
}

ZMScriptParser::VariableNode *ZMScriptParser::parse_variable(bool p_is_static, bool p_allow_property) {
	VariableNode *variable = start_declaration<VariableNode>(COMPLETION_DECLARATION_NAME, "Expected variable name after \"var\".");
	if (variable == nullptr) {
		return nullptr;
	}
	variable->identifier = parse_identifier();
	variable->export_info.name = variable->identifier->name;
	variable->is_static = p_is_static;

	if (match(Token::TK_COLON)) {
		if (check(Token::TK_NEWLINE)) {
			if (p_allow_property) {
				advance();
				return parse_property(variable, true);
			}
			push_error("Expected type after \":\"");
			complete_extents(variable);
			return nullptr;
		}
		if (check(Token::TK_EQUAL)) {
			variable->infer_datatype = true;
		} else {
			if (p_allow_property) {
				record_completion_context(COMPLETION_PROPERTY_DECLARATION_OR_TYPE, variable);
				if (check(Token::TK_IDENTIFIER)) {
					const StringName name(current.literal);
					if (name == StringName("get") || name == StringName("set")) {
						return parse_property(variable, false);
					}
				}
			}
			variable->datatype_specifier = parse_type();
		}
	}
	if (match(Token::TK_EQUAL)) {
		variable->initializer = parse_expression(false);
		if (variable->initializer == nullptr) {
			push_error("Expected expression for variable initial value after \"=\".");
		}
		variable->assignments++;
	}
	if (p_allow_property && match(Token::TK_COLON)) {
		if (match(Token::TK_NEWLINE)) {
			return parse_property(variable, true);
		}
		return parse_property(variable, false);
	}
	complete_extents(variable);
	end_statement("variable declaration");
	return variable;
}

ZMScriptParser::VariableNode *ZMScriptParser::parse_property(VariableNode *p_variable, bool p_need_indent) {
	if (p_need_indent && !consume(Token::TK_INDENT, "Expected indented block for property after \":\".")) {
		complete_extents(p_variable);
		return nullptr;
	}
	record_completion_context(COMPLETION_PROPERTY_DECLARATION, p_variable);
	if (!consume(Token::TK_IDENTIFIER, "Expected \"get\" or \"set\" for property declaration.")) {
		complete_extents(p_variable);
		return nullptr;
	}
	IdentifierNode *accessor = parse_identifier();
	if (check(Token::TK_EQUAL)) {
		p_variable->property = VariableNode::PROP_SETGET;
	} else {
		p_variable->property = VariableNode::PROP_INLINE;
		if (!p_need_indent) {
			push_error("Property with inline code must go to an indented block.");
		}
	}

	static const StringName set_word("set");
	static const StringName get_word("get");
	bool getter_used = false;
	bool setter_used = false;
	for (int i = 0; i < 2; i++) {
		const StringName name = accessor == nullptr ? StringName() : accessor->name;
		if (name == set_word) {
			if (setter_used) {
				push_error("Properties can only have one setter.");
			} else {
				parse_property_setter(p_variable);
				setter_used = true;
			}
		} else if (name == get_word) {
			if (getter_used) {
				push_error("Properties can only have one getter.");
			} else {
				parse_property_getter(p_variable);
				getter_used = true;
			}
		} else {
			push_error("Expected \"get\" or \"set\" for property declaration.");
		}
		if (i == 0 && p_variable->property == VariableNode::PROP_SETGET) {
			if (!match(Token::TK_COMMA)) {
				break;
			}
			if (match(Token::TK_NEWLINE) && !p_need_indent) {
				push_error("Inline setter/getter setting cannot span across multiple lines (use \"\\\\\"\" if needed).");
			}
		}
		if (!match(Token::TK_IDENTIFIER)) {
			break;
		}
		accessor = parse_identifier();
	}
	complete_extents(p_variable);
	if (p_variable->property == VariableNode::PROP_SETGET) {
		end_statement("property declaration");
	}
	if (p_need_indent) {
		consume(Token::TK_DEDENT, "Expected end of indented block for property.");
	}
	return p_variable;
}

void ZMScriptParser::parse_property_setter(VariableNode *p_variable) {
	if (p_variable->property == VariableNode::PROP_SETGET) {
		consume(Token::TK_EQUAL, "Expected \"=\" after \"set\"");
		record_completion_context(COMPLETION_PROPERTY_METHOD, p_variable);
		if (consume(Token::TK_IDENTIFIER, "Expected setter function name after \"=\".")) {
			p_variable->setter_pointer = parse_identifier();
		}
		return;
	}
	FunctionNode *function = alloc_node<FunctionNode>();
	IdentifierNode *identifier = alloc_node<IdentifierNode>();
	complete_extents(identifier);
	identifier->name = StringName(String("@") + String(p_variable->identifier->name) + "_setter");
	function->identifier = identifier;
	function->is_static = p_variable->is_static;

	consume(Token::TK_PARENTHESIS_OPEN, "Expected \"(\" after \"set\".");
	ParameterNode *parameter = alloc_node<ParameterNode>();
	if (consume(Token::TK_IDENTIFIER, "Expected parameter name after \"(\".")) {
		reset_extents(parameter, previous);
		p_variable->setter_parameter = parse_identifier();
		parameter->identifier = p_variable->setter_parameter;
		function->parameters_indices[parameter->identifier->name] = 0;
		function->parameters.push_back(parameter);
	}
	complete_extents(parameter);
	consume(Token::TK_PARENTHESIS_CLOSE, "Expected \")\" after parameter name.");
	consume(Token::TK_COLON, "Expected \":\" after \")\".");

	FunctionNode *previous_function = current_function;
	current_function = function;
	if (p_variable->setter_parameter != nullptr) {
		SuiteNode *body = alloc_node<SuiteNode>();
		body->add_local(SuiteNode::Local::PARAMETER, parameter, function);
		function->body = parse_suite("setter declaration", body);
		p_variable->setter = function;
	}
	current_function = previous_function;
	complete_extents(function);
}

void ZMScriptParser::parse_property_getter(VariableNode *p_variable) {
	if (p_variable->property == VariableNode::PROP_SETGET) {
		consume(Token::TK_EQUAL, "Expected \"=\" after \"get\"");
		record_completion_context(COMPLETION_PROPERTY_METHOD, p_variable);
		if (consume(Token::TK_IDENTIFIER, "Expected getter function name after \"=\".")) {
			p_variable->getter_pointer = parse_identifier();
		}
		return;
	}
	FunctionNode *function = alloc_node<FunctionNode>();
	if (match(Token::TK_PARENTHESIS_OPEN)) {
		consume(Token::TK_PARENTHESIS_CLOSE, "Expected \")\" after \"get(\".");
		consume(Token::TK_COLON, "Expected \":\" after \"get()\".");
	} else {
		consume(Token::TK_COLON, "Expected \":\" or \"(\" after \"get\".");
	}
	IdentifierNode *identifier = alloc_node<IdentifierNode>();
	complete_extents(identifier);
	identifier->name = StringName(String("@") + String(p_variable->identifier->name) + "_getter");
	function->identifier = identifier;
	function->is_static = p_variable->is_static;

	FunctionNode *previous_function = current_function;
	current_function = function;
	SuiteNode *body = alloc_node<SuiteNode>();
	function->body = parse_suite("getter declaration", body);
	p_variable->getter = function;
	current_function = previous_function;
	complete_extents(function);
}

ZMScriptParser::TypeNode *ZMScriptParser::parse_type(bool p_allow_void) {
	TypeNode *type = alloc_node<TypeNode>();
	record_completion_context(p_allow_void ? COMPLETION_TYPE_NAME_OR_VOID : COMPLETION_TYPE_NAME, type);
	if (!current.is_identifier()) {
		if (match(Token::TK_VOID)) {
			if (p_allow_void) {
				complete_extents(type);
				return type;
			}
			push_error("\"void\" is only allowed for a function return type.");
		}
		complete_extents(type);
		return nullptr;
	}
	advance();
	type->type_chain.push_back(parse_identifier());

	if (match(Token::TK_BRACKET_OPEN)) {
		if (!enter_nesting()) {
			complete_extents(type);
			return nullptr;
		}
		bool failed = false;
		const char *after = "[";
		while (true) {
			TypeNode *element = parse_type();
			if (element == nullptr) {
				push_error(vformat("Expected type for collection after \"%s\".", after));
				failed = true;
				break;
			}
			if (!element->container_types.is_empty()) {
				push_error("Nested typed collections are not supported.");
			} else {
				type->container_types.push_back(element);
			}
			if (!match(Token::TK_COMMA)) {
				break;
			}
			after = ",";
		}
		nesting_depth--;
		if (failed) {
			complete_extents(type);
			return nullptr;
		}
		if (!consume(Token::TK_BRACKET_CLOSE, "Expected closing \"]\" after collection type.")) {
			complete_extents(type);
			return type;
		}
	}

	int chain_index = 1;
	while (match(Token::TK_PERIOD)) {
		record_completion_context(COMPLETION_TYPE_ATTRIBUTE, type, chain_index++);
		if (consume(Token::TK_IDENTIFIER, "Expected inner type name after \".\".")) {
			type->type_chain.push_back(parse_identifier());
		}
	}
	complete_extents(type);
	return type;
}

// Functions, parameters and blocks.

ZMScriptParser::ParameterNode *ZMScriptParser::parse_parameter() {
	if (!current.is_identifier()) {
		push_error("Expected parameter name.");
		return nullptr;
	}
	advance();
	ParameterNode *parameter = alloc_node<ParameterNode>();
	parameter->identifier = parse_identifier();
	if (match(Token::TK_COLON)) {
		if (check(Token::TK_EQUAL)) {
			parameter->infer_datatype = true;
		} else {
			record_completion_context(COMPLETION_TYPE_NAME, parameter);
			parameter->datatype_specifier = parse_type();
		}
	}
	if (match(Token::TK_EQUAL)) {
		parameter->initializer = parse_expression(false);
	}
	complete_extents(parameter);
	return parameter;
}

bool ZMScriptParser::parse_function_signature(FunctionNode *p_function, SuiteNode *p_body, const String &p_type) {
	static const StringName static_constructor("_static_init");
	if (!check(Token::TK_PARENTHESIS_CLOSE) && !is_at_end()) {
		bool default_used = false;
		while (true) {
			const bool is_rest = match(Token::TK_PERIOD_PERIOD_PERIOD);
			ParameterNode *parameter = parse_parameter();
			if (parameter == nullptr) {
				break;
			}
			bool accepted = true;
			if (p_function->rest_parameter != nullptr) {
				push_error("Cannot have parameters after the rest parameter.");
				accepted = false;
			} else if (parameter->initializer != nullptr) {
				if (is_rest) {
					push_error("The rest parameter cannot have a default value.");
					accepted = false;
				} else {
					default_used = true;
				}
			} else if (!is_rest && default_used) {
				push_error("Cannot have mandatory parameters after optional parameters.");
				accepted = false;
			}
			if (accepted && p_function->parameters_indices.has(parameter->identifier->name)) {
				push_error(vformat("Parameter with name \"%s\" was already declared for this %s.",
						parameter->identifier->name, p_type));
				accepted = false;
			}
			if (accepted) {
				if (is_rest) {
					p_function->rest_parameter = parameter;
				} else {
					p_function->parameters_indices[parameter->identifier->name] = p_function->parameters.size();
					p_function->parameters.push_back(parameter);
				}
				p_body->add_local(SuiteNode::Local::PARAMETER, parameter, current_function);
			}
			if (!match(Token::TK_COMMA) || check(Token::TK_PARENTHESIS_CLOSE)) {
				break;
			}
		}
	}
	pop_multiline();
	if (!match(Token::TK_PARENTHESIS_CLOSE)) {
		push_error(vformat("Expected closing \")\" after %s parameters.", p_type));
	}

	if (match(Token::TK_ARROW)) {
		record_completion_context(COMPLETION_TYPE_NAME_OR_VOID, p_function);
		p_function->return_type = parse_type(true);
		if (p_function->return_type == nullptr) {
			push_error("Expected return type or \"void\" after \"->\".");
		}
	}

	if (p_function->source_lambda == nullptr && p_function->identifier != nullptr &&
			p_function->identifier->name == static_constructor) {
		if (!p_function->is_static) {
			push_error("Static constructor must be declared static.");
		}
		if (!p_function->parameters.is_empty() || p_function->rest_parameter != nullptr) {
			push_error("Static constructor cannot have parameters.");
		}
		current_class->has_static_data = true;
	}

	if (p_type == "lambda") {
		return consume(Token::TK_COLON, "Expected \":\" after lambda declaration.");
	}
	return match(Token::TK_COLON);
}

ZMScriptParser::SuiteNode *ZMScriptParser::parse_suite(const String &p_context, SuiteNode *p_suite, bool p_for_lambda) {
	SuiteNode *suite = p_suite != nullptr ? p_suite : alloc_node<SuiteNode>();
	suite->parent_block = current_suite;
	suite->parent_function = current_function;
	current_suite = suite;
	if (!p_for_lambda && suite->parent_block != nullptr && suite->parent_block->is_in_loop) {
		suite->is_in_loop = true;
	}

	const bool multiline = check(Token::TK_NEWLINE);
	if (multiline) {
		advance();
		if (!match(Token::TK_INDENT)) {
			push_error(vformat("Expected indented block after %s.", p_context));
			current_suite = suite->parent_block;
			complete_extents(suite);
			return suite;
		}
	}
	reset_extents(suite, current);

	if (enter_nesting()) {
		int error_count = 0;
		do {
			if (is_at_end()) {
				break;
			}
			if (!multiline && previous.type == Token::TK_SEMICOLON && check(Token::TK_NEWLINE)) {
				break;
			}
			Node *statement = parse_statement();
			if (statement == nullptr) {
				if (error_count++ > 100) {
					push_error("Too many statement errors.", suite);
					break;
				}
				continue;
			}
			suite->statements.push_back(statement);
			if (statement->type == Node::CONSTANT || statement->type == Node::VARIABLE) {
				AssignableNode *declaration = static_cast<AssignableNode *>(statement);
				const SuiteNode::Local &local = current_suite->get_local(declaration->identifier->name);
				if (local.type != SuiteNode::Local::UNDEFINED) {
					const String word = statement->type == Node::CONSTANT
							? String(local.type == SuiteNode::Local::CONSTANT ? "constant" : "variable")
							: local.get_name();
					push_error(vformat("There is already a %s named \"%s\" declared in this scope.", word,
									   declaration->identifier->name),
							declaration->identifier);
				}
				current_suite->add_local(statement->type == Node::CONSTANT ? SuiteNode::Local::CONSTANT
																		   : SuiteNode::Local::VARIABLE,
						statement, current_function);
			}
		} while ((multiline || previous.type == Token::TK_SEMICOLON) && !check(Token::TK_DEDENT) &&
				!lambda_ended && !is_at_end());
		nesting_depth--;
	}
	complete_extents(suite);

	if (multiline) {
		if (!lambda_ended) {
			if (!match(Token::TK_DEDENT)) {
				push_error(vformat("Missing unindent at the end of %s.", p_context));
			}
		} else {
			match(Token::TK_DEDENT);
		}
	} else if (previous.type == Token::TK_SEMICOLON) {
		if (!match(Token::TK_NEWLINE)) {
			push_error(vformat("Expected newline after \";\" at the end of %s.", p_context));
		}
	}
	if (p_for_lambda) {
		lambda_ended = true;
	}
	current_suite = suite->parent_block;
	return suite;
}

// Block-local names.

String ZMScriptParser::SuiteNode::Local::get_name() const {
	switch (type) {
		case UNDEFINED:
			return "<undefined>";
		case CONSTANT:
			return "constant";
		case VARIABLE:
			return "variable";
		case PARAMETER:
			return "parameter";
		case FOR_VARIABLE:
			return "for loop iterator";
		case PATTERN_BIND:
			return "pattern bind";
	}
	return "";
}

ZMScriptParser::DataType ZMScriptParser::SuiteNode::Local::get_datatype() const {
	if (type == UNDEFINED || node == nullptr) {
		return DataType();
	}
	return node->get_datatype();
}

bool ZMScriptParser::SuiteNode::has_local(const StringName &p_name) const {
	for (const SuiteNode *block = this; block != nullptr; block = block->parent_block) {
		if (block->locals_indices.has(p_name)) {
			return true;
		}
	}
	return false;
}

const ZMScriptParser::SuiteNode::Local &ZMScriptParser::SuiteNode::get_local(const StringName &p_name) const {
	const SuiteNode *block = this;
	while (true) {
		if (const int *index = block->locals_indices.getptr(p_name)) {
			return block->locals[*index];
		}
		if (block->parent_block == nullptr) {
			return block->empty;
		}
		block = block->parent_block;
	}
}

void ZMScriptParser::SuiteNode::add_local(Local::Type p_type, Node *p_node, FunctionNode *p_source_function) {
	Local local;
	local.type = p_type;
	local.node = p_node;
	local.source_function = p_source_function;
	if (p_type == Local::FOR_VARIABLE || p_type == Local::PATTERN_BIND) {
		local.name = static_cast<IdentifierNode *>(p_node)->name;
	} else {
		local.name = static_cast<AssignableNode *>(p_node)->identifier->name;
	}
	local.start_line = p_node->start_line;
	local.start_column = p_node->start_column;
	local.end_line = p_node->end_line;
	local.end_column = p_node->end_column;
	locals_indices[local.name] = locals.size();
	locals.push_back(local);
}
