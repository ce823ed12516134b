// ZMScript parser driver: entry points, the token stream, errors, recovery, extents and node ownership.
#include "modules/zmscript/zmscript_parser.h"

#include "core/io/resource.h"
#include "core/object/script_language.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_tokenizer_buffer.h"

HashMap<StringName, Variant::Type> ZMScriptParser::builtin_types;
HashMap<StringName, ZMScriptParser::AnnotationInfo> ZMScriptParser::valid_annotations;

ZMScriptParser::PreloadNode::PreloadNode() {
	type = PRELOAD;
}

ZMScriptParser::PreloadNode::~PreloadNode() {}

ZMScriptParser::ZMScriptParser() {
	fill_annotation_registry();
}

ZMScriptParser::~ZMScriptParser() {
	clear_tree();
	depended_parsers.clear();
}

Ref<ZMScriptParserRef> ZMScriptParser::get_depended_parser_for(const String &p_path) {
	if (const Ref<ZMScriptParserRef> *found = depended_parsers.getptr(p_path)) {
		return *found;
	}
	if (ZMScriptCache::get_singleton() == nullptr) {
		return Ref<ZMScriptParserRef>();
	}
	Error err = OK;
	Ref<ZMScriptParserRef> ref = ZMScriptCache::get_parser(p_path, ZMScriptParserRef::EMPTY, err, script_path);
	if (ref.is_valid()) {
		depended_parsers[p_path] = ref;
	}
	return ref;
}

void ZMScriptParser::clear_tree() {
	while (list != nullptr) {
		Node *node = list;
		list = list->next;
		delete node;
	}
	head = nullptr;
}

void ZMScriptParser::clear() {
	clear_tree();
	is_tool = false;
	script_path = String();
	for_completion = false;
	parse_body = true;
	panic_mode = false;
	can_break = false;
	can_continue = false;
	multiline_stack.clear();
	errors.clear();
	depended_parsers.clear();
	previous = Token();
	current = Token();
	current_class = nullptr;
	current_function = nullptr;
	current_lambda = nullptr;
	current_suite = nullptr;
	completion_context = CompletionContext();
	completion_call_stack.clear();
	in_lambda = false;
	lambda_ended = false;
	annotation_stack.clear();
	nodes_in_progress.clear();
	nesting_depth = 0;
}

void ZMScriptParser::cleanup() {
	builtin_types.clear();
	valid_annotations.clear();
}

template <typename T>
T *ZMScriptParser::alloc_node() {
	T *node = new T;
	node->next = list;
	list = node;
	reset_extents(node, previous);
	nodes_in_progress.push_back(node);
	return node;
}

#define ZMSCRIPT_ALLOC_NODE(m_class) template ZMScriptParser::m_class *ZMScriptParser::alloc_node<ZMScriptParser::m_class>();
ZMSCRIPT_ALLOC_NODE(AnnotationNode)
ZMSCRIPT_ALLOC_NODE(ArrayNode)
ZMSCRIPT_ALLOC_NODE(AssertNode)
ZMSCRIPT_ALLOC_NODE(AssignmentNode)
ZMSCRIPT_ALLOC_NODE(AwaitNode)
ZMSCRIPT_ALLOC_NODE(BinaryOpNode)
ZMSCRIPT_ALLOC_NODE(BreakNode)
ZMSCRIPT_ALLOC_NODE(BreakpointNode)
ZMSCRIPT_ALLOC_NODE(CallNode)
ZMSCRIPT_ALLOC_NODE(CastNode)
ZMSCRIPT_ALLOC_NODE(ClassNode)
ZMSCRIPT_ALLOC_NODE(ConstantNode)
ZMSCRIPT_ALLOC_NODE(ContinueNode)
ZMSCRIPT_ALLOC_NODE(DictionaryNode)
ZMSCRIPT_ALLOC_NODE(EnumNode)
ZMSCRIPT_ALLOC_NODE(ForNode)
ZMSCRIPT_ALLOC_NODE(FunctionNode)
ZMSCRIPT_ALLOC_NODE(GetNodeNode)
ZMSCRIPT_ALLOC_NODE(IdentifierNode)
ZMSCRIPT_ALLOC_NODE(IfNode)
ZMSCRIPT_ALLOC_NODE(LambdaNode)
ZMSCRIPT_ALLOC_NODE(LiteralNode)
ZMSCRIPT_ALLOC_NODE(MatchNode)
ZMSCRIPT_ALLOC_NODE(MatchBranchNode)
ZMSCRIPT_ALLOC_NODE(ParameterNode)
ZMSCRIPT_ALLOC_NODE(PassNode)
ZMSCRIPT_ALLOC_NODE(PatternNode)
ZMSCRIPT_ALLOC_NODE(PreloadNode)
ZMSCRIPT_ALLOC_NODE(ReturnNode)
ZMSCRIPT_ALLOC_NODE(SelfNode)
ZMSCRIPT_ALLOC_NODE(SignalNode)
ZMSCRIPT_ALLOC_NODE(SubscriptNode)
ZMSCRIPT_ALLOC_NODE(SuiteNode)
ZMSCRIPT_ALLOC_NODE(TernaryOpNode)
ZMSCRIPT_ALLOC_NODE(TypeNode)
ZMSCRIPT_ALLOC_NODE(TypeTestNode)
ZMSCRIPT_ALLOC_NODE(UnaryOpNode)
ZMSCRIPT_ALLOC_NODE(VariableNode)
ZMSCRIPT_ALLOC_NODE(WhileNode)
#undef ZMSCRIPT_ALLOC_NODE

// Entry points.

Error ZMScriptParser::parse_source_text(const String &p_source_code, const String &p_script_path,
		bool p_for_completion, bool p_parse_body) {
	clear();
	for_completion = p_for_completion;
	parse_body = p_parse_body;

	String source = p_source_code;
	int cursor_line = -1;
	int cursor_column = -1;
	if (for_completion) {
		const int marker = source.find_char(0xFFFF);
		cursor_line = 1;
		cursor_column = 1;
		for (int i = 0; i < (marker < 0 ? source.length() : marker); i++) {
			if (source[i] == '\n') {
				cursor_line++;
				cursor_column = 1;
			} else {
				cursor_column++;
			}
		}
		if (marker < 0) {
			cursor_line++;
			cursor_column = 1;
		} else {
			source = source.substr(0, marker) + source.substr(marker + 1);
		}
	}

	ZMScriptTokenizerText *text_tokenizer = new ZMScriptTokenizerText;
	text_tokenizer->set_source_code(source);
	text_tokenizer->set_cursor_position(cursor_line, cursor_column);
	tokenizer = text_tokenizer;
	script_path = p_script_path.simplify_path();
	return _parse_tokens();
}

Error ZMScriptParser::parse_token_buffer(const Vector<uint8_t> &p_binary, const String &p_script_path) {
	ZMScriptTokenizerBuffer *buffer_tokenizer = new ZMScriptTokenizerBuffer;
	const Error result = buffer_tokenizer->set_code_buffer(p_binary);
	if (result != OK) {
		delete buffer_tokenizer;
		return result;
	}
	tokenizer = buffer_tokenizer;
	script_path = p_script_path.simplify_path();
	return _parse_tokens();
}

Error ZMScriptParser::_parse_tokens() {
	current = tokenizer->scan();
	// Leading line breaks (a file of comments and blank lines) never reach the grammar.
	while (current.type == Token::TK_NEWLINE || current.type == Token::TK_ERROR) {
		if (current.type == Token::TK_ERROR) {
			push_error(String(current.literal), current);
		}
		current = tokenizer->scan();
	}

	push_multiline(false);
	parse_program();
	pop_multiline();

	delete tokenizer;
	tokenizer = nullptr;
	return errors.is_empty() ? OK : ERR_PARSE_ERROR;
}

// Token stream.

ZMScriptParser::Token ZMScriptParser::advance() {
	lambda_ended = false;
	if (current.type == Token::TK_EOF) {
		ERR_REPORT("Condition \"current.type == ZMScriptTokenizer::Token::TK_EOF\" is true. Returning: current",
				"ZMScript parser bug: Trying to advance past the end of stream.");
		return current;
	}
	previous = current;
	current = tokenizer->scan();
	while (current.type == Token::TK_ERROR) {
		push_error(String(current.literal), current);
		current = tokenizer->scan();
	}
	if (previous.type != Token::TK_DEDENT) {
		for (Node *node : nodes_in_progress) {
			node->end_line = previous.end_line;
			node->end_column = previous.end_column;
		}
	}
	return previous;
}

bool ZMScriptParser::check(Token::Type p_token_type) const {
	if (p_token_type == Token::TK_IDENTIFIER) {
		return current.is_identifier();
	}
	return current.type == p_token_type;
}

bool ZMScriptParser::match(Token::Type p_token_type) {
	if (!check(p_token_type)) {
		return false;
	}
	advance();
	return true;
}

bool ZMScriptParser::consume(Token::Type p_token_type, const String &p_error_message) {
	if (match(p_token_type)) {
		return true;
	}
	push_error(p_error_message);
	return false;
}

bool ZMScriptParser::consume(Token::Type p_token_type, const char *p_error_message) {
	if (match(p_token_type)) {
		return true;
	}
	push_error(String(p_error_message));
	return false;
}

bool ZMScriptParser::is_at_end() const {
	return check(Token::TK_EOF);
}

bool ZMScriptParser::is_statement_end_token() const {
	return check(Token::TK_NEWLINE) || check(Token::TK_SEMICOLON) || check(Token::TK_EOF);
}

bool ZMScriptParser::is_statement_end() const {
	return lambda_ended || in_lambda || is_statement_end_token();
}

void ZMScriptParser::end_statement(const String &p_context) {
	if (!is_statement_end()) {
		push_error(String("Expected end of statement after ") + p_context + ", found \"" + current.get_name() +
				"\" instead.");
		return;
	}
	bool found = false;
	while (is_statement_end() && !is_at_end()) {
		if (match(Token::TK_SEMICOLON) || match(Token::TK_NEWLINE)) {
			found = true;
			continue;
		}
		if (lambda_ended) {
			lambda_ended = false; // The ended lambda was the end of the statement.
			break;
		}
		if (!found) {
			// Something else ends the statement inside a lambda body: the enclosing construct sees it.
			lambda_ended = true;
		}
		break;
	}
}

void ZMScriptParser::synchronize() {
	panic_mode = false;
	while (!is_at_end()) {
		if (previous.type == Token::TK_NEWLINE || previous.type == Token::TK_SEMICOLON) {
			return;
		}
		switch (current.type) {
			case Token::TK_ANNOTATION:
			case Token::TK_FOR:
			case Token::TK_WHILE:
			case Token::TK_RETURN:
			case Token::TK_MATCH:
			case Token::TK_CLASS:
			case Token::TK_CONST:
			case Token::TK_FUNC:
			case Token::TK_SIGNAL:
			case Token::TK_STATIC:
			case Token::TK_VAR:
				return;
			default:
				break;
		}
		advance();
	}
}

// Replaces a current line break, indent or dedent by the next token, without consuming anything.
void ZMScriptParser::skip_layout_tokens() {
	while (current.type == Token::TK_NEWLINE || current.type == Token::TK_INDENT ||
			current.type == Token::TK_DEDENT) {
		current = tokenizer->scan();
	}
}

bool ZMScriptParser::enter_nesting() {
	if (nesting_depth >= MAX_NESTING_DEPTH) {
		push_error(String("Nesting is too deep: more than ") + String::num_int64(MAX_NESTING_DEPTH) + " levels.",
				current);
		return false;
	}
	nesting_depth++;
	return true;
}

// Diagnostics.

void ZMScriptParser::push_error(const String &p_message, const Node *p_origin) {
	panic_mode = true;
	ParserError error;
	error.message = p_message;
	if (p_origin == nullptr) {
		error.start_line = previous.start_line;
		error.start_column = previous.start_column;
		error.end_line = previous.end_line;
		error.end_column = previous.end_column;
	} else {
		error.start_line = p_origin->start_line;
		error.start_column = p_origin->start_column;
		error.end_line = p_origin->end_line;
		error.end_column = p_origin->end_column;
	}
	errors.push_back(error);
}

void ZMScriptParser::push_error(const String &p_message, const Token &p_token) {
	panic_mode = true;
	ParserError error;
	error.message = p_message;
	error.start_line = p_token.start_line;
	error.start_column = p_token.start_column;
	error.end_line = p_token.end_line;
	error.end_column = p_token.end_column;
	errors.push_back(error);
}

void ZMScriptParser::clear_unused_annotations() {
	for (const AnnotationNode *annotation : annotation_stack) {
		push_error(String("Annotation \"") + String(annotation->name) +
						"\" does not precede a valid target, so it will have no effect.",
				annotation);
	}
	annotation_stack.clear();
}

// Multiline mode.

void ZMScriptParser::push_multiline(bool p_state) {
	multiline_stack.push_back(p_state);
	tokenizer->set_multiline_mode(p_state);
	if (p_state) {
		skip_layout_tokens();
	}
}

void ZMScriptParser::pop_multiline() {
	ERR_FAIL_COND_MSG(multiline_stack.is_empty(), "Parser bug: trying to pop from multiline stack without available value.");
	multiline_stack.pop_back();
	tokenizer->set_multiline_mode(multiline_stack.is_empty() ? false : multiline_stack.back()->get());
}

// Extents.

void ZMScriptParser::reset_extents(Node *p_node, const Token &p_token) {
	p_node->start_line = p_token.start_line;
	p_node->start_column = p_token.start_column;
	p_node->end_line = p_token.end_line;
	p_node->end_column = p_token.end_column;
}

void ZMScriptParser::complete_extents(Node *p_node) {
	while (!nodes_in_progress.is_empty() && nodes_in_progress.back()->get() != p_node) {
		ERR_PRINT("Parser bug: Mismatch in extents tracking stack.");
		nodes_in_progress.pop_back();
	}
	if (nodes_in_progress.is_empty()) {
		ERR_PRINT("Parser bug: Extents tracking stack is empty.");
	} else {
		nodes_in_progress.pop_back();
	}
}

// Completion.

void ZMScriptParser::record_completion_context(CompletionType p_type, Node *p_node, int p_argument) {
	if (!for_completion) {
		return;
	}
	const bool at_previous = previous.cursor_place == ZMScriptTokenizer::CURSOR_MIDDLE ||
			previous.cursor_place == ZMScriptTokenizer::CURSOR_END;
	if (!at_previous && current.cursor_place == ZMScriptTokenizer::CURSOR_NONE) {
		return;
	}
	CompletionContext context;
	context.type = p_type;
	context.current_class = current_class;
	context.current_function = current_function;
	context.current_suite = current_suite;
	context.current_line = tokenizer->get_cursor_line();
	context.current_argument = p_argument;
	context.node = p_node;
	context.parser = this;
	if (!completion_call_stack.is_empty()) {
		context.call = completion_call_stack.back()->get();
	}
	completion_context = context;
}

void ZMScriptParser::push_completion_call(Node *p_call) {
	if (!for_completion) {
		return;
	}
	CompletionCall call;
	call.call = p_call;
	call.argument = 0;
	completion_call_stack.push_back(call);
}

void ZMScriptParser::pop_completion_call() {
	if (!for_completion) {
		return;
	}
	ERR_FAIL_COND_MSG(completion_call_stack.is_empty(), "Trying to pop empty completion call stack");
	completion_call_stack.pop_back();
}

void ZMScriptParser::set_last_completion_call_arg(int p_argument) {
	if (!for_completion) {
		return;
	}
	ERR_FAIL_COND_MSG(completion_call_stack.is_empty(), "Trying to set argument on empty completion call stack");
	completion_call_stack.back()->get().argument = p_argument;
}

// Queries.

Variant::Type ZMScriptParser::get_builtin_type(const StringName &p_type) {
	if (builtin_types.is_empty()) {
		for (int type = Variant::NIL + 1; type < Variant::VARIANT_MAX; type++) {
			if (type == Variant::OBJECT) {
				continue;
			}
			builtin_types[StringName(Variant::get_type_name(Variant::Type(type)))] = Variant::Type(type);
		}
	}
	const Variant::Type *found = builtin_types.getptr(p_type);
	return found == nullptr ? Variant::VARIANT_MAX : *found;
}

ZMScriptParser::ClassNode *ZMScriptParser::find_class(const String &p_qualified_name) const {
	if (head == nullptr) {
		return nullptr;
	}
	const String first = p_qualified_name.get_slice("::", 0);
	PackedStringArray names;
	ClassNode *found = nullptr;
	if (first.is_empty() || (head->identifier != nullptr && String(head->identifier->name) == first)) {
		names = p_qualified_name.split("::");
		found = head;
	} else if (!script_path.is_empty() && p_qualified_name.begins_with(script_path)) {
		names = p_qualified_name.substr(script_path.length()).split("::");
		found = head;
	} else if (head->has_member(StringName(first))) {
		names = p_qualified_name.split("::");
		const ClassNode::Member &member = head->get_member(StringName(first));
		found = member.type == ClassNode::Member::CLASS ? member.class_node : nullptr;
	} else {
		return nullptr;
	}
	for (int i = 1; i < names.size() && found != nullptr; i++) {
		const StringName name(names[i]);
		if (!found->has_member(name) || found->get_member(name).type != ClassNode::Member::CLASS) {
			return nullptr;
		}
		found = found->get_member(name).class_node;
	}
	return found;
}

bool ZMScriptParser::has_class(const ClassNode *p_class) const {
	if (head == nullptr || p_class == nullptr) {
		return false;
	}
	if (head->fqcn.is_empty() && p_class->fqcn.get_slice("::", 0).is_empty()) {
		return p_class == head;
	}
	if (p_class->fqcn.begins_with(head->fqcn)) {
		return find_class(p_class->fqcn.substr(head->fqcn.length())) == p_class;
	}
	return false;
}

void ZMScriptParser::get_annotation_list(List<MethodInfo> *r_annotations) const {
	for (const KeyValue<StringName, AnnotationInfo> &entry : valid_annotations) {
		r_annotations->push_back(entry.value.info);
	}
}

bool ZMScriptParser::AnnotationNode::apply(ZMScriptParser *p_parser, Node *p_target, ClassNode *p_class) {
	if (is_applied) {
		return true;
	}
	is_applied = true;
	const AnnotationInfo *entry = valid_annotations.getptr(name);
	if (entry == nullptr || entry->apply == nullptr) {
		return false;
	}
	return (p_parser->*(entry->apply))(this, p_target, p_class);
}

bool ZMScriptParser::validate_annotation_arguments(AnnotationNode *p_annotation) {
	const AnnotationInfo *entry = valid_annotations.getptr(p_annotation->name);
	ERR_FAIL_COND_V_MSG(entry == nullptr, false,
			String("Annotation \"") + String(p_annotation->name) + "\" not found to validate.");
	const MethodInfo &info = entry->info;
	const int given = p_annotation->arguments.size();
	const int declared = info.arguments.size();
	const int defaults = info.default_arguments.size();
	if (!(info.flags & METHOD_FLAG_VARARG) && given > declared) {
		push_error(vformat("Annotation \"%s\" requires at most %d arguments, but %d were given.", p_annotation->name,
				declared, given));
		return false;
	}
	if (given < declared - defaults) {
		push_error(vformat("Annotation \"%s\" requires at least %d arguments, but %d were given.", p_annotation->name,
				declared - defaults, given));
		return false;
	}
	static const StringName icon("@icon");
	static const StringName warning_ignore_start("@warning_ignore_start");
	static const StringName warning_ignore_restore("@warning_ignore_restore");
	if (p_annotation->name != icon && p_annotation->name != warning_ignore_start &&
			p_annotation->name != warning_ignore_restore) {
		return true;
	}
	for (int i = 0; i < given; i++) {
		const ExpressionNode *argument = p_annotation->arguments[i];
		const bool is_string = argument->type == Node::LITERAL &&
				static_cast<const LiteralNode *>(argument)->value.get_type() == Variant::STRING;
		if (!is_string) {
			push_error(vformat("Argument %d of annotation \"%s\" must be a string literal.", i + 1, p_annotation->name),
					argument);
			return false;
		}
		p_annotation->resolved_arguments.push_back(static_cast<const LiteralNode *>(argument)->value);
	}
	return true;
}
