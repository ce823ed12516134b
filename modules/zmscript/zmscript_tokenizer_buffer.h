// The reader of binary token files (".zmc"): decodes the whole buffer, then replays it as tokens.
#pragma once

#include "core/os/error_list.h"
#include "core/string/string_name.h"
#include "modules/zmscript/zmscript_tokenizer.h"

class ZMScriptTokenizerBuffer : public ZMScriptTokenizer {
public:
	static constexpr uint32_t TOKENIZER_VERSION = 101;
	// Identifier characters are stored byte by byte combined (XOR) with this constant.
	static constexpr uint8_t IDENTIFIER_XOR_KEY = 0xB6;

private:
	Vector<StringName> identifiers;
	Vector<Variant> constants;
	// The line and column tables, indexed by token: replay looks one entry up per token, and a
	// flat table keeps that lookup a single read.
	static constexpr int64_t NO_LINE_ENTRY = -1;
	Vector<int64_t> token_lines;
	Vector<uint32_t> token_columns;
	Vector<Token> tokens;
	int token_index = 0;
	int line = 1;
	bool multiline_mode = false;
	Vector<int> indent_stack;
	Vector<Vector<int>> indent_stack_stack;
	int pending_indents = 0;
	bool last_token_was_newline = false;
	// The literal of every kind without an index (its display name), made once per file.
	Variant kind_literals[Token::TK_MAX];

	Token _make_layout_token(Token::Type p_type) const;
	Error _decode_token(const uint8_t *p_bytes, Token &r_token);
	void _place_line_entries(const uint8_t *p_lines, const uint8_t *p_columns, uint32_t p_entry_count,
			uint32_t p_token_count);

public:
	Error set_code_buffer(const Vector<uint8_t> &p_buffer);

	int get_cursor_line() const override { return 0; }
	int get_cursor_column() const override { return 0; }
	void set_cursor_position(int, int) override {}
	void set_multiline_mode(bool p_state) override { multiline_mode = p_state; }
	bool is_past_cursor() const override { return false; }
	void push_expression_indented_block() override;
	void pop_expression_indented_block() override;
	bool is_text() override { return false; }
	Token scan() override;
};
