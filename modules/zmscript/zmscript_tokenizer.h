// ZMScript tokens, the token source interface and the source text tokenizer.
#pragma once

#include "core/string/string.h"
#include "core/templates/local_vector.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

class ZMScriptTokenizer {
public:
	enum CursorPlace {
		CURSOR_NONE,
		CURSOR_BEGINNING,
		CURSOR_MIDDLE,
		CURSOR_END,
	};

	struct Token {
		// The numbers are stored in binary token files: never reorder.
		enum Type {
			TK_EMPTY,
			TK_ANNOTATION,
			TK_IDENTIFIER,
			TK_LITERAL,
			TK_LESS,
			TK_LESS_EQUAL,
			TK_GREATER,
			TK_GREATER_EQUAL,
			TK_EQUAL_EQUAL,
			TK_BANG_EQUAL,
			TK_AND,
			TK_OR,
			TK_NOT,
			TK_AMPERSAND_AMPERSAND,
			TK_PIPE_PIPE,
			TK_BANG,
			TK_AMPERSAND,
			TK_PIPE,
			TK_TILDE,
			TK_CARET,
			TK_LESS_LESS,
			TK_GREATER_GREATER,
			TK_PLUS,
			TK_MINUS,
			TK_STAR,
			TK_STAR_STAR,
			TK_SLASH,
			TK_PERCENT,
			TK_EQUAL,
			TK_PLUS_EQUAL,
			TK_MINUS_EQUAL,
			TK_STAR_EQUAL,
			TK_STAR_STAR_EQUAL,
			TK_SLASH_EQUAL,
			TK_PERCENT_EQUAL,
			TK_LESS_LESS_EQUAL,
			TK_GREATER_GREATER_EQUAL,
			TK_AMPERSAND_EQUAL,
			TK_PIPE_EQUAL,
			TK_CARET_EQUAL,
			TK_IF,
			TK_ELIF,
			TK_ELSE,
			TK_FOR,
			TK_WHILE,
			TK_BREAK,
			TK_CONTINUE,
			TK_PASS,
			TK_RETURN,
			TK_MATCH,
			TK_WHEN,
			TK_AS,
			TK_ASSERT,
			TK_AWAIT,
			TK_BREAKPOINT,
			TK_CLASS,
			TK_CLASS_NAME,
			TK_CONST,
			TK_ENUM,
			TK_EXTENDS,
			TK_FUNC,
			TK_IN,
			TK_IS,
			TK_NAMESPACE,
			TK_PRELOAD,
			TK_SELF,
			TK_SIGNAL,
			TK_STATIC,
			TK_SUPER,
			TK_TRAIT,
			TK_VAR,
			TK_VOID,
			TK_YIELD,
			TK_BRACKET_OPEN,
			TK_BRACKET_CLOSE,
			TK_BRACE_OPEN,
			TK_BRACE_CLOSE,
			TK_PARENTHESIS_OPEN,
			TK_PARENTHESIS_CLOSE,
			TK_COMMA,
			TK_SEMICOLON,
			TK_PERIOD,
			TK_PERIOD_PERIOD,
			TK_PERIOD_PERIOD_PERIOD,
			TK_COLON,
			TK_DOLLAR,
			TK_ARROW,
			TK_UNDERSCORE,
			TK_NEWLINE,
			TK_INDENT,
			TK_DEDENT,
			TK_CONST_PI,
			TK_CONST_TAU,
			TK_CONST_INF,
			TK_CONST_NAN,
			TK_VCS_CONFLICT_MARKER,
			TK_BACKTICK,
			TK_QUESTION_MARK,
			TK_ERROR,
			TK_EOF,
			TK_MAX,
		};

		Type type = TK_EMPTY;
		Variant literal;
		int start_line = 1;
		int start_column = 1;
		int end_line = 1;
		int end_column = 1;
		CursorPlace cursor_place = CURSOR_NONE;
		String source;

		const char *get_name() const;
		String get_quoted_name() const;
		bool can_precede_binary_operator() const;
		bool is_identifier() const;
		bool is_node_name() const;

		Token() = default;
		explicit Token(Type p_type) : type(p_type) {}
	};

	static const char *get_token_name(Token::Type p_type);

	virtual int get_cursor_line() const = 0;
	virtual int get_cursor_column() const = 0;
	virtual void set_cursor_position(int p_line, int p_column) = 0;
	virtual void set_multiline_mode(bool p_state) = 0;
	virtual bool is_past_cursor() const = 0;
	virtual void push_expression_indented_block() = 0;
	virtual void pop_expression_indented_block() = 0;
	virtual bool is_text() = 0;
	virtual Token scan() = 0;

	virtual ~ZMScriptTokenizer() {}
};

class ZMScriptTokenizerText : public ZMScriptTokenizer {
	String source;
	const char32_t *_source = nullptr;
	int position = 0;
	int length = 0;
	int line = 1;
	int column = 1;
	int cursor_line = -1;
	int cursor_column = -1;
	int tab_size = 4;

	int _token_start = 0;
	int start_line = 1;
	int start_column = 1;

	bool line_continuation = false;
	bool multiline_mode = false;
	LocalVector<Token> error_stack;
	bool pending_newline = false;
	Token last_token;
	Token last_newline;
	int pending_indents = 0;
	Vector<int> indent_stack;
	Vector<Vector<int>> indent_stack_stack;
	Vector<char32_t> bracket_stack;
	char32_t indent_char = 0;

	char32_t _peek(int p_offset = 0) const {
		const int index = position + p_offset;
		return (index < 0 || index >= length) ? 0 : _source[index];
	}
	bool _is_at_end() const { return position >= length; }
	char32_t advance_char();
	void _push_paren(char32_t p_char);
	Token _check_closing(char32_t p_closing, char32_t p_opening, Token::Type p_type);

	Token make_token(Token::Type p_type);
	Token make_literal(const Variant &p_literal);
	Token make_error_token(const String &p_message);
	Token make_paren_error(char32_t p_paren);
	void queue_error(const String &p_message);
	void queue_error_at(const String &p_message, int p_start_column, int p_end_column);
	void queue_indent_error(const String &p_message, int p_end_column);
	CursorPlace _cursor_place_of(const Token &p_token) const;

	void record_newline(bool p_make_token);
	void skip_whitespace();
	void check_indent();
	void _close_all_levels();
	void _skip_line_feed();
	String _get_indent_char_name(char32_t p_char);

	Token scan_identifier();
	Token scan_annotation();
	Token scan_number(char32_t p_first);
	Token scan_string(char32_t p_first);
	Token scan_conflict_marker(char32_t p_char, Token::Type p_fallback);
	Token _scan_operator(char32_t p_char);

public:
	void set_source_code(const String &p_source_code);

	int get_cursor_line() const override { return cursor_line; }
	int get_cursor_column() const override { return cursor_column; }
	void set_cursor_position(int p_line, int p_column) override;
	void set_multiline_mode(bool p_state) override { multiline_mode = p_state; }
	bool is_past_cursor() const override;
	void push_expression_indented_block() override;
	void pop_expression_indented_block() override;
	bool is_text() override { return true; }
	Token scan() override;
};
