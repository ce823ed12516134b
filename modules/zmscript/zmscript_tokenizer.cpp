// ZMScript token names and queries, and the scanner of source text (layout, words and operators).
#include "modules/zmscript/zmscript_tokenizer.h"

#include "core/os/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/identifier_chars.h"
#include "core/string/string_name.h"

#include <algorithm>
#include <cstring>

using Token = ZMScriptTokenizer::Token;

static const char *const zmscript_token_names[] = {
	"Empty", "Annotation", "Identifier", "Literal", "<", "<=", ">", ">=", "==", "!=", "and", "or", "not", "&&", "||",
	"!", "&", "|", "~", "^", "<<", ">>", "+", "-", "*", "**", "/", "%", "=", "+=", "-=", "*=", "**=", "/=", "%=", "<<=",
	">>=", "&=", "|=", "^=", "if", "elif", "else", "for", "while", "break", "continue", "pass", "return", "match",
	"when", "as", "assert", "await", "breakpoint", "class", "class_name", "const", "enum", "extends", "func", "in",
	"is", "namespace", "preload", "self", "signal", "static", "super", "trait", "var", "void", "yield", "[", "]", "{",
	"}", "(", ")", ",", ";", ".", "..", "...", ":", "$", "->", "_", "Newline", "Indent", "Dedent", "PI", "TAU", "INF",
	"NaN", "VCS conflict marker", "`", "?", "Error", "End of file"
};
static_assert(sizeof(zmscript_token_names) / sizeof(zmscript_token_names[0]) == Token::TK_MAX);

const char *ZMScriptTokenizer::get_token_name(Token::Type p_type) {
	const int type = int(p_type);
	ERR_FAIL_INDEX_V_MSG(type, int(Token::TK_MAX), "<error>", "Using token type out of the enum.");
	return zmscript_token_names[type];
}

const char *Token::get_name() const {
	ERR_FAIL_INDEX_V_MSG(type, TK_MAX, "<error>", "Using token type out of the enum.");
	return zmscript_token_names[type];
}

String Token::get_quoted_name() const {
	if (type == TK_IDENTIFIER) {
		return String("identifier \"") + source + "\"";
	}
	return String("\"") + get_name() + "\"";
}

bool Token::can_precede_binary_operator() const {
	switch (type) {
		case TK_IDENTIFIER:
		case TK_LITERAL:
		case TK_SELF:
		case TK_BRACKET_CLOSE:
		case TK_BRACE_CLOSE:
		case TK_PARENTHESIS_CLOSE:
		case TK_CONST_PI:
		case TK_CONST_TAU:
		case TK_CONST_INF:
		case TK_CONST_NAN:
			return true;
		default:
			return false;
	}
}

bool Token::is_identifier() const {
	switch (type) {
		case TK_IDENTIFIER:
		case TK_MATCH:
		case TK_WHEN:
		case TK_CONST_PI:
		case TK_CONST_TAU:
		case TK_CONST_INF:
		case TK_CONST_NAN:
			return true;
		default:
			return false;
	}
}

bool Token::is_node_name() const {
	if (type >= TK_IF && type <= TK_YIELD) {
		return true;
	}
	if (type >= TK_CONST_PI && type <= TK_CONST_NAN) {
		return true;
	}
	return type == TK_IDENTIFIER || type == TK_AND || type == TK_OR || type == TK_NOT || type == TK_UNDERSCORE;
}

// Text tokenizer.

namespace {

struct ZMScriptKeyword {
	const char *word;
	Token::Type type;
};

// Every word the scanner turns into something other than an identifier; all are 2 to 10 ASCII letters.
const ZMScriptKeyword zmscript_keywords[] = {
	{ "and", Token::TK_AND },
	{ "or", Token::TK_OR },
	{ "not", Token::TK_NOT },
	{ "if", Token::TK_IF },
	{ "elif", Token::TK_ELIF },
	{ "else", Token::TK_ELSE },
	{ "for", Token::TK_FOR },
	{ "while", Token::TK_WHILE },
	{ "break", Token::TK_BREAK },
	{ "continue", Token::TK_CONTINUE },
	{ "pass", Token::TK_PASS },
	{ "return", Token::TK_RETURN },
	{ "match", Token::TK_MATCH },
	{ "when", Token::TK_WHEN },
	{ "as", Token::TK_AS },
	{ "assert", Token::TK_ASSERT },
	{ "await", Token::TK_AWAIT },
	{ "breakpoint", Token::TK_BREAKPOINT },
	{ "class", Token::TK_CLASS },
	{ "class_name", Token::TK_CLASS_NAME },
	{ "const", Token::TK_CONST },
	{ "enum", Token::TK_ENUM },
	{ "extends", Token::TK_EXTENDS },
	{ "func", Token::TK_FUNC },
	{ "in", Token::TK_IN },
	{ "is", Token::TK_IS },
	{ "namespace", Token::TK_NAMESPACE },
	{ "preload", Token::TK_PRELOAD },
	{ "self", Token::TK_SELF },
	{ "signal", Token::TK_SIGNAL },
	{ "static", Token::TK_STATIC },
	{ "super", Token::TK_SUPER },
	{ "trait", Token::TK_TRAIT },
	{ "var", Token::TK_VAR },
	{ "void", Token::TK_VOID },
	{ "yield", Token::TK_YIELD },
	{ "PI", Token::TK_CONST_PI },
	{ "TAU", Token::TK_CONST_TAU },
	{ "INF", Token::TK_CONST_INF },
	{ "NAN", Token::TK_CONST_NAN },
	// Literal words: resolved after the lookup.
	{ "true", Token::TK_LITERAL },
	{ "false", Token::TK_LITERAL },
	{ "null", Token::TK_LITERAL },
};

bool zmscript_is_whitespace(char32_t p_char) {
	return (p_char >= 0x09 && p_char <= 0x0D) || p_char == 0x20 || p_char == 0x85 || p_char == 0xA0 ||
			p_char == 0x1680 || (p_char >= 0x2000 && p_char <= 0x200B) || p_char == 0x2028 || p_char == 0x2029 ||
			p_char == 0x202F || p_char == 0x205F || p_char == 0x3000;
}

bool zmscript_is_identifier_start(char32_t p_char) {
	return p_char == '_' || is_unicode_identifier_start(p_char);
}

String zmscript_hex4(char32_t p_char) {
	String digits = String::num_int64(int64_t(p_char), 16, true);
	while (digits.length() < 4) {
		digits = String("0") + digits;
	}
	return digits;
}

} // namespace

void ZMScriptTokenizerText::set_source_code(const String &p_source_code) {
	source = p_source_code;
	_source = source.get_data();
	length = source.length();
	position = 0;
	_token_start = 0;
	line = 1;
	column = 1;
	start_line = 1;
	start_column = 1;
}

void ZMScriptTokenizerText::set_cursor_position(int p_line, int p_column) {
	cursor_line = p_line;
	cursor_column = p_column;
}

bool ZMScriptTokenizerText::is_past_cursor() const {
	if (line < cursor_line) {
		return false;
	}
	if (line > cursor_line) {
		return true;
	}
	return column >= cursor_column;
}

void ZMScriptTokenizerText::push_expression_indented_block() {
	indent_stack_stack.push_back(indent_stack);
}

void ZMScriptTokenizerText::pop_expression_indented_block() {
	ERR_FAIL_COND(indent_stack_stack.is_empty());
	indent_stack = indent_stack_stack[indent_stack_stack.size() - 1];
	indent_stack_stack.remove_at(indent_stack_stack.size() - 1);
}

char32_t ZMScriptTokenizerText::advance_char() {
	if (_is_at_end()) {
		return 0;
	}
	position++;
	column++;
	const char32_t consumed = _source[position - 1];
	if (position == length) {
		// The end of the text closes the last line and every open block.
		record_newline(true);
		check_indent();
	}
	return consumed;
}

ZMScriptTokenizer::CursorPlace ZMScriptTokenizerText::_cursor_place_of(const Token &p_token) const {
	int blanks = 0;
	while (_peek(blanks) == ' ' || _peek(blanks) == '\t') {
		blanks++;
	}
	const int sl = p_token.start_line, sc = p_token.start_column;
	const int el = p_token.end_line, ec = p_token.end_column;
	if (sl == el) {
		if (cursor_line != sl || cursor_column < sc || cursor_column > ec + blanks) {
			return CURSOR_NONE;
		}
		if (cursor_column == sc) {
			return CURSOR_BEGINNING;
		}
		return cursor_column < ec ? CURSOR_MIDDLE : CURSOR_END;
	}
	if (cursor_line == sl && cursor_column >= sc) {
		return cursor_column == sc ? CURSOR_BEGINNING : CURSOR_MIDDLE;
	}
	if (cursor_line == el && cursor_column <= ec + blanks) {
		return cursor_column < ec ? CURSOR_MIDDLE : CURSOR_END;
	}
	if (cursor_line > sl && cursor_line < el) {
		return CURSOR_MIDDLE;
	}
	return CURSOR_NONE;
}

Token ZMScriptTokenizerText::make_token(Token::Type p_type) {
	Token token(p_type);
	token.start_line = start_line;
	token.start_column = start_column;
	token.end_line = line;
	token.end_column = column;
	const int start = std::min(_token_start, length);
	const int end = std::min(position, length);
	if (end > start) {
		token.source = source.substr(start, end - start);
	}
	if (p_type != Token::TK_ERROR && cursor_line > -1) {
		token.cursor_place = _cursor_place_of(token);
	}
	last_token = token;
	return token;
}

Token ZMScriptTokenizerText::make_literal(const Variant &p_literal) {
	Token token = make_token(Token::TK_LITERAL);
	token.literal = p_literal;
	last_token.literal = p_literal;
	return token;
}

Token ZMScriptTokenizerText::make_error_token(const String &p_message) {
	Token token = make_token(Token::TK_ERROR);
	token.literal = p_message;
	return token;
}

void ZMScriptTokenizerText::queue_error(const String &p_message) {
	error_stack.push_back(make_error_token(p_message));
}

void ZMScriptTokenizerText::queue_error_at(const String &p_message, int p_start_column, int p_end_column) {
	Token error = make_error_token(p_message);
	error.start_column = p_start_column;
	error.end_column = p_end_column;
	error_stack.push_back(error);
}

void ZMScriptTokenizerText::queue_indent_error(const String &p_message, int p_end_column) {
	Token error = make_error_token(p_message);
	error.start_line = line;
	error.start_column = 1;
	error.end_line = line;
	error.end_column = p_end_column;
	error_stack.push_back(error);
}

void ZMScriptTokenizerText::record_newline(bool p_make_token) {
	if (p_make_token && !pending_newline && !line_continuation) {
		Token newline(Token::TK_NEWLINE);
		newline.start_line = line;
		newline.start_column = column - 1;
		newline.end_line = line;
		newline.end_column = column;
		last_token = newline;
		last_newline = newline;
		pending_newline = true;
	}
	line++;
	column = 1;
}

void ZMScriptTokenizerText::skip_whitespace() {
	if (pending_indents != 0) {
		return;
	}
	if (column == 1) {
		check_indent();
		return;
	}
	while (!_is_at_end()) {
		const char32_t c = _peek();
		switch (c) {
			case ' ':
			case '\t':
				advance_char();
				break;
			case '\r':
				advance_char();
				if (_peek() != '\n') {
					queue_error("Stray carriage return character in source code.");
					return;
				}
				break;
			case '#':
				while (!_is_at_end() && _peek() != '\n') {
					advance_char();
				}
				if (_is_at_end()) {
					return;
				}
				[[fallthrough]];
			case '\n':
				advance_char();
				record_newline(true);
				check_indent();
				break;
			default:
				return;
		}
	}
}

void ZMScriptTokenizerText::_close_all_levels() {
	pending_indents -= indent_stack.size();
	indent_stack.clear();
}

// A blank or comment line ends here: the line feed is consumed without a newline token.
void ZMScriptTokenizerText::_skip_line_feed() {
	advance_char();
	line++;
	column = 1;
}

String ZMScriptTokenizerText::_get_indent_char_name(char32_t p_char) {
	if (p_char != ' ' && p_char != '\t') {
		ERR_REPORT("Condition \"ch != ' ' && ch != '\\t'\" is true. Returning: String::chr(ch).c_escape()");
		return (String() + p_char).c_escape();
	}
	return p_char == ' ' ? "space" : "tab";
}

void ZMScriptTokenizerText::check_indent() {
	ERR_FAIL_COND_MSG(column != 1, "Checking tokenizer indentation in the middle of a line.");
	while (true) {
		if (_is_at_end()) {
			_close_all_levels();
			return;
		}
		const char32_t first = _peek();
		if (first != ' ' && first != '\t' && first != '\n' && first != '\r' && first != '#') {
			// Content at column 1.
			if (!line_continuation && !multiline_mode) {
				_close_all_levels();
			}
			return;
		}
		if (first == '\r') {
			advance_char();
			if (_peek() != '\n') {
				queue_error("Stray carriage return character in source code.");
			}
		}
		if (_peek() == '\n') {
			_skip_line_feed();
			continue;
		}
		int width = 0;
		bool mixed = false;
		while (_peek() == ' ' || _peek() == '\t') {
			const char32_t c = advance_char();
			mixed = mixed || c != first;
			width += c == '\t' ? tab_size : 1;
		}
		if (_is_at_end()) {
			_close_all_levels();
			return;
		}
		if (_peek() == '\r') {
			advance_char();
			if (_peek() != '\n') {
				queue_error("Stray carriage return character in source code.");
			}
		}
		if (_peek() == '\n') {
			_skip_line_feed();
			continue;
		}
		if (_peek() == '#') {
			while (!_is_at_end() && _peek() != '\n') {
				advance_char();
			}
			if (_is_at_end()) {
				_close_all_levels();
				return;
			}
			_skip_line_feed();
			continue;
		}

		// The line has content at `width`.
		if (mixed && !line_continuation && !multiline_mode) {
			queue_indent_error("Mixed use of tabs and spaces for indentation.", column);
		}
		if (line_continuation || multiline_mode) {
			return;
		}
		if (indent_char == 0) {
			indent_char = first;
		} else if (first != indent_char) {
			queue_indent_error(String("Used ") + _get_indent_char_name(first) +
							" character for indentation instead of " + _get_indent_char_name(indent_char) +
							" as used before in the file.",
					column);
		}

		const int previous_level = indent_stack.is_empty() ? 0 : indent_stack[indent_stack.size() - 1];
		if (width == previous_level) {
			return;
		}
		if (width > previous_level) {
			indent_stack.push_back(width);
			pending_indents++;
			return;
		}
		while (!indent_stack.is_empty() && indent_stack[indent_stack.size() - 1] > width) {
			indent_stack.remove_at(indent_stack.size() - 1);
			pending_indents--;
		}
		if ((!indent_stack.is_empty() && indent_stack[indent_stack.size() - 1] == width) ||
				(indent_stack.is_empty() && width == 0)) {
			return;
		}
		queue_indent_error("Unindent doesn't match the previous indentation level.", column + 1);
		indent_stack.push_back(width);
		return;
	}
}

Token ZMScriptTokenizerText::scan_identifier() {
	while (is_unicode_identifier_continue(_peek())) {
		advance_char();
	}
	const int text_length = position - _token_start;
	const char32_t *text = _source + _token_start;
	if (text_length == 1 && text[0] == '_') {
		Token underscore = make_token(Token::TK_UNDERSCORE);
		underscore.literal = String("_");
		return underscore;
	}
	if (text_length >= 2 && text_length <= 10) {
		bool ascii = true;
		for (int i = 0; i < text_length; i++) {
			ascii = ascii && text[i] < 0x80;
		}
		for (const ZMScriptKeyword &keyword : zmscript_keywords) {
			if (!ascii || char32_t(keyword.word[0]) != text[0] || int(strlen(keyword.word)) != text_length) {
				continue;
			}
			bool same = true;
			for (int i = 1; i < text_length && same; i++) {
				same = char32_t(keyword.word[i]) == text[i];
			}
			if (!same) {
				continue;
			}
			if (keyword.type == Token::TK_LITERAL) {
				if (text[0] == 'n') {
					return make_literal(Variant());
				}
				return make_literal(text[0] == 't');
			}
			Token token = make_token(keyword.type);
			token.literal = token.source;
			return token;
		}
	}
	Token identifier = make_token(Token::TK_IDENTIFIER);
	identifier.literal = StringName(identifier.source);
	return identifier;
}

Token ZMScriptTokenizerText::scan_annotation() {
	if (zmscript_is_identifier_start(_peek())) {
		advance_char();
	} else {
		queue_error("Expected annotation identifier after \"@\".");
	}
	while (is_unicode_identifier_continue(_peek())) {
		advance_char();
	}
	Token annotation = make_token(Token::TK_ANNOTATION);
	annotation.literal = StringName(annotation.source);
	return annotation;
}

Token ZMScriptTokenizerText::scan_conflict_marker(char32_t p_char, Token::Type p_fallback) {
	int following = 0;
	while (_peek(following) == p_char) {
		following++;
	}
	if (following + 1 < 7) {
		advance_char();
		return make_token(p_fallback);
	}
	for (int i = 0; i < following; i++) {
		advance_char();
	}
	return make_token(Token::TK_VCS_CONFLICT_MARKER);
}

void ZMScriptTokenizerText::_push_paren(char32_t p_char) {
	bracket_stack.push_back(p_char);
}

Token ZMScriptTokenizerText::_check_closing(char32_t p_closing, char32_t p_opening, Token::Type p_type) {
	if (bracket_stack.is_empty()) {
		return make_error_token(String("Closing \"") + p_closing + "\" doesn't have an opening counterpart.");
	}
	const char32_t opened = bracket_stack[bracket_stack.size() - 1];
	bracket_stack.remove_at(bracket_stack.size() - 1);
	if (opened != p_opening) {
		return make_error_token(String("Closing \"") + p_closing + "\" doesn't match the opening \"" + opened + "\".");
	}
	return make_token(p_type);
}

// The longer token wins: `p_next` is consumed when it follows.
#define ZMSCRIPT_IF_NEXT(m_char, m_type) \
	if (_peek() == m_char) {             \
		advance_char();                  \
		return make_token(m_type);       \
	}

Token ZMScriptTokenizerText::_scan_operator(char32_t c) {
	switch (c) {
		case '!':
			ZMSCRIPT_IF_NEXT('=', Token::TK_BANG_EQUAL);
			return make_token(Token::TK_BANG);
		case '"':
		case '\'':
			return scan_string(c);
		case '$':
			return make_token(Token::TK_DOLLAR);
		case '%':
			ZMSCRIPT_IF_NEXT('=', Token::TK_PERCENT_EQUAL);
			return make_token(Token::TK_PERCENT);
		case '&':
			if (_peek() == '"' || _peek() == '\'') {
				return scan_string(c);
			}
			ZMSCRIPT_IF_NEXT('&', Token::TK_AMPERSAND_AMPERSAND);
			ZMSCRIPT_IF_NEXT('=', Token::TK_AMPERSAND_EQUAL);
			return make_token(Token::TK_AMPERSAND);
		case '(':
			_push_paren(c);
			return make_token(Token::TK_PARENTHESIS_OPEN);
		case ')':
			return _check_closing(c, '(', Token::TK_PARENTHESIS_CLOSE);
		case '*':
			if (_peek() == '*' && _peek(1) == '=') {
				advance_char();
				advance_char();
				return make_token(Token::TK_STAR_STAR_EQUAL);
			}
			ZMSCRIPT_IF_NEXT('*', Token::TK_STAR_STAR);
			ZMSCRIPT_IF_NEXT('=', Token::TK_STAR_EQUAL);
			return make_token(Token::TK_STAR);
		case '+':
			ZMSCRIPT_IF_NEXT('=', Token::TK_PLUS_EQUAL);
			if (is_ascii_digit(_peek()) && !last_token.can_precede_binary_operator()) {
				return scan_number(c);
			}
			return make_token(Token::TK_PLUS);
		case ',':
			return make_token(Token::TK_COMMA);
		case '-':
			ZMSCRIPT_IF_NEXT('=', Token::TK_MINUS_EQUAL);
			if (is_ascii_digit(_peek()) && !last_token.can_precede_binary_operator()) {
				return scan_number(c);
			}
			ZMSCRIPT_IF_NEXT('>', Token::TK_ARROW);
			return make_token(Token::TK_MINUS);
		case '.':
			if (_peek() == '.' && _peek(1) == '.') {
				advance_char();
				advance_char();
				return make_token(Token::TK_PERIOD_PERIOD_PERIOD);
			}
			ZMSCRIPT_IF_NEXT('.', Token::TK_PERIOD_PERIOD);
			if (is_ascii_digit(_peek())) {
				return scan_number(c);
			}
			return make_token(Token::TK_PERIOD);
		case '/':
			ZMSCRIPT_IF_NEXT('=', Token::TK_SLASH_EQUAL);
			return make_token(Token::TK_SLASH);
		case ':':
			return make_token(Token::TK_COLON);
		case ';':
			return make_token(Token::TK_SEMICOLON);
		case '<':
			if (_peek() == '<' && _peek(1) == '=') {
				advance_char();
				advance_char();
				return make_token(Token::TK_LESS_LESS_EQUAL);
			}
			if (_peek() == '<') {
				return scan_conflict_marker(c, Token::TK_LESS_LESS);
			}
			ZMSCRIPT_IF_NEXT('=', Token::TK_LESS_EQUAL);
			return make_token(Token::TK_LESS);
		case '=':
			if (_peek() == '=') {
				return scan_conflict_marker(c, Token::TK_EQUAL_EQUAL);
			}
			return make_token(Token::TK_EQUAL);
		case '>':
			if (_peek() == '>' && _peek(1) == '=') {
				advance_char();
				advance_char();
				return make_token(Token::TK_GREATER_GREATER_EQUAL);
			}
			if (_peek() == '>') {
				return scan_conflict_marker(c, Token::TK_GREATER_GREATER);
			}
			ZMSCRIPT_IF_NEXT('=', Token::TK_GREATER_EQUAL);
			return make_token(Token::TK_GREATER);
		case '?':
			return make_token(Token::TK_QUESTION_MARK);
		case '@':
			return scan_annotation();
		case '[':
			_push_paren(c);
			return make_token(Token::TK_BRACKET_OPEN);
		case ']':
			return _check_closing(c, '[', Token::TK_BRACKET_CLOSE);
		case '^':
			if (_peek() == '"' || _peek() == '\'') {
				return scan_string(c);
			}
			ZMSCRIPT_IF_NEXT('=', Token::TK_CARET_EQUAL);
			return make_token(Token::TK_CARET);
		case '`':
			return make_token(Token::TK_BACKTICK);
		case '{':
			_push_paren(c);
			return make_token(Token::TK_BRACE_OPEN);
		case '|':
			ZMSCRIPT_IF_NEXT('=', Token::TK_PIPE_EQUAL);
			ZMSCRIPT_IF_NEXT('|', Token::TK_PIPE_PIPE);
			return make_token(Token::TK_PIPE);
		case '}':
			return _check_closing(c, '{', Token::TK_BRACE_CLOSE);
		case '~':
			return make_token(Token::TK_TILDE);
		default:
			break;
	}
	if (zmscript_is_whitespace(c)) {
		return make_error_token(String("Invalid white space character U+") + zmscript_hex4(c) + ".");
	}
	return make_error_token(String("Invalid character \"") + c + "\" (U+" + zmscript_hex4(c) + ").");
}

#undef ZMSCRIPT_IF_NEXT

Token ZMScriptTokenizerText::scan() {
	// A loop rather than recursion: a run of continued lines must not deepen the stack.
	while (true) {
		if (!error_stack.is_empty()) {
			Token error = error_stack[error_stack.size() - 1];
			error_stack.resize(error_stack.size() - 1);
			return error;
		}
		skip_whitespace();
		if (pending_newline) {
			pending_newline = false;
			if (!multiline_mode) {
				return last_newline;
			}
		}
		if (!error_stack.is_empty()) {
			continue;
		}
		_token_start = position;
		start_line = line;
		start_column = column;
		if (pending_indents != 0) {
			_token_start = std::max(0, position - (column - 1));
			start_column = 1;
			if (pending_indents > 0) {
				pending_indents--;
				return make_token(Token::TK_INDENT);
			}
			pending_indents++;
			Token dedent = make_token(Token::TK_DEDENT);
			dedent.end_column++;
			last_token = dedent;
			return dedent;
		}
		if (_is_at_end()) {
			return make_token(Token::TK_EOF);
		}
		const char32_t c = advance_char();
		if (c == '\\') {
			if (_peek() == '\r' && _peek(1) == '\n') {
				advance_char();
			}
			if (_peek() == '\n') {
				advance_char();
				line++;
				column = 1;
				line_continuation = true;
				skip_whitespace();
				continue;
			}
			if (_peek() == '\r') {
				return make_error_token("Unexpected carriage return character.");
			}
			return make_error_token("Expected new line after \"\\\".");
		}
		line_continuation = false;
		if (is_ascii_digit(c)) {
			return scan_number(c);
		}
		if (c == 'r' && (_peek() == '"' || _peek() == '\'')) {
			return scan_string(c);
		}
		if (zmscript_is_identifier_start(c)) {
			return scan_identifier();
		}
		return _scan_operator(c);
	}
}
