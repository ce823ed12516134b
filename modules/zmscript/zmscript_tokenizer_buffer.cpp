// Binary token file reader: checks and decodes a ".zmc" buffer, then replays it with layout tokens.
#include "modules/zmscript/zmscript_tokenizer_buffer.h"

#include "core/io/compression.h"
#include "core/io/marshalls.h"
#include "core/os/error_macros.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

using Token = ZMScriptTokenizer::Token;

namespace {

uint32_t zmscript_read_u32(const uint8_t *p_bytes) {
	return uint32_t(p_bytes[0]) | (uint32_t(p_bytes[1]) << 8) | (uint32_t(p_bytes[2]) << 16) |
			(uint32_t(p_bytes[3]) << 24);
}

} // namespace

void ZMScriptTokenizerBuffer::push_expression_indented_block() {
	indent_stack_stack.push_back(indent_stack);
}

void ZMScriptTokenizerBuffer::pop_expression_indented_block() {
	ERR_FAIL_COND(indent_stack_stack.is_empty());
	indent_stack = indent_stack_stack[indent_stack_stack.size() - 1];
	indent_stack_stack.remove_at(indent_stack_stack.size() - 1);
}

Error ZMScriptTokenizerBuffer::_decode_token(const uint8_t *p_bytes, Token &r_token) {
	const uint32_t word = zmscript_read_u32(p_bytes);
	const bool long_form = (p_bytes[0] & 0x80) != 0;
	const uint32_t kind = p_bytes[0] & 0x7F;
	const uint32_t token_line = zmscript_read_u32(p_bytes + (long_form ? 4 : 1));
	r_token = Token(Token::Type(kind));
	r_token.start_line = r_token.end_line = int(token_line);
	r_token.start_column = r_token.end_column = 1;
	ERR_FAIL_INDEX_V(r_token.type, Token::TK_MAX, ERR_INVALID_DATA);

	const uint32_t index = word >> 8;
	Token out_of_bounds(Token::TK_ERROR);
	switch (r_token.type) {
		case Token::TK_IDENTIFIER:
		case Token::TK_ANNOTATION:
			if (index >= uint32_t(identifiers.size())) {
				out_of_bounds.literal = String("Identifier index out of bounds.");
				r_token = out_of_bounds;
			} else {
				r_token.literal = identifiers[index];
			}
			break;
		case Token::TK_LITERAL:
		case Token::TK_ERROR:
			if (index >= uint32_t(constants.size())) {
				out_of_bounds.literal = String("Constant index out of bounds.");
				r_token = out_of_bounds;
			} else {
				r_token.literal = constants[index];
			}
			break;
		case Token::TK_CONST_NAN:
			r_token.literal = String("NAN");
			break;
		default:
			// Shared per kind: a keyword or operator token costs no text of its own.
			if (kind_literals[r_token.type].get_type() == Variant::NIL) {
				kind_literals[r_token.type] = String(r_token.get_name());
			}
			r_token.literal = kind_literals[r_token.type];
			break;
	}
	return OK;
}

Error ZMScriptTokenizerBuffer::set_code_buffer(const Vector<uint8_t> &p_buffer) {
	const uint8_t *buffer = p_buffer.ptr();
	const int64_t buffer_size = p_buffer.size();
	ERR_FAIL_COND_V(buffer_size < 12 || memcmp(buffer, "ZMSC", 4) != 0, ERR_INVALID_DATA);
	const uint32_t version = zmscript_read_u32(buffer + 4);
	ERR_FAIL_COND_V_MSG(version != TOKENIZER_VERSION, ERR_INVALID_DATA,
			"Binary ZMScript is not compatible with this engine version.");
	const uint32_t decompressed_size = zmscript_read_u32(buffer + 8);

	const uint8_t *payload = buffer + 12;
	int64_t payload_size = buffer_size - 12;
	Vector<uint8_t> decompressed;
	if (decompressed_size != 0) {
		// The declared size comes from the file: what the compressed bytes can hold bounds it before
		// anything of that size is allocated.
		int64_t result = -1;
		if (decompressed_size <= Compression::get_max_decompressed_size(payload_size, Compression::MODE_ZSTD)) {
			decompressed.resize(decompressed_size);
			result = Compression::decompress(decompressed.ptrw(), decompressed_size, payload, payload_size,
					Compression::MODE_ZSTD);
		}
		if (result != int64_t(decompressed_size)) {
			ERR_REPORT("Condition \"result != decompressed_size\" is true. Returning: ERR_INVALID_DATA",
					"Error decompressing ZMScript tokenizer buffer.");
			return ERR_INVALID_DATA;
		}
		payload = decompressed.ptr();
		payload_size = decompressed.size();
	}
	ERR_FAIL_COND_V(payload_size < 16, ERR_INVALID_DATA);
	const uint32_t identifier_count = zmscript_read_u32(payload);
	const uint32_t constant_count = zmscript_read_u32(payload + 4);
	const uint32_t line_count = zmscript_read_u32(payload + 8);
	const uint32_t token_count = zmscript_read_u32(payload + 12);
	int64_t total_len = payload_size - 16;
	const uint8_t *cursor = payload + 16;

	// Every count is checked against what the bytes left can hold before anything is sized from it.
	if (uint64_t(identifier_count) * 4 > uint64_t(total_len)) {
		ERR_REPORT("Condition \"(len * 4u) > (uint32_t)total_len\" is true. Returning: ERR_INVALID_DATA");
		return ERR_INVALID_DATA;
	}
	identifiers.resize(identifier_count);
	uint8_t key = IDENTIFIER_XOR_KEY;
	bool key_read = false;
	for (uint32_t i = 0; i < identifier_count; i++) {
		uint32_t len = 1;
		ERR_FAIL_COND_V((len * 4u) > (uint32_t)total_len, ERR_INVALID_DATA);
		len = zmscript_read_u32(cursor);
		cursor += 4;
		total_len -= 4;
		ERR_FAIL_COND_V((len * 4u) > (uint32_t)total_len || len > uint32_t(total_len) / 4, ERR_INVALID_DATA);
		if (len > 0 && !key_read) {
			// Byte 3 of every code point is 0 before the combination: it reveals the constant.
			key = cursor[3];
			key_read = true;
		}
		Vector<char32_t> characters;
		characters.resize(len);
		char32_t *write = characters.ptrw();
		for (uint32_t j = 0; j < len; j++) {
			const uint8_t *bytes = cursor + j * 4;
			write[j] = char32_t(uint8_t(bytes[0] ^ key)) | (char32_t(uint8_t(bytes[1] ^ key)) << 8) |
					(char32_t(uint8_t(bytes[2] ^ key)) << 16) | (char32_t(uint8_t(bytes[3] ^ key)) << 24);
		}
		String name;
		if (len > 0) {
			name.append_utf32(characters.ptr(), int(len));
		}
		identifiers.write[i] = StringName(name);
		cursor += uint64_t(len) * 4;
		total_len -= int64_t(len) * 4;
	}

	// Each encoded value takes at least its 4-byte type header.
	if (uint64_t(constant_count) * 4 > uint64_t(total_len)) {
		ERR_REPORT("Condition \"total_len < 4\" is true. Returning: ERR_INVALID_DATA");
		return ERR_INVALID_DATA;
	}
	constants.resize(constant_count);
	for (uint32_t i = 0; i < constant_count; i++) {
		Variant value;
		int consumed = 0;
		const Error error = decode_variant(value, cursor, int(std::min<int64_t>(total_len, INT32_MAX)), &consumed, false);
		if (error != OK) {
			return error;
		}
		// A trailing byte array may count padding past the end; such a table is cut short.
		ERR_FAIL_COND_V(consumed <= 0 || int64_t(consumed) > total_len, ERR_INVALID_DATA);
		constants.write[i] = value;
		cursor += consumed;
		total_len -= consumed;
	}

	if (uint64_t(line_count) * 16 > uint64_t(total_len)) {
		ERR_REPORT("Condition \"total_len < 8\" is true. Returning: ERR_INVALID_DATA");
		return ERR_INVALID_DATA;
	}
	// The entries are placed once the token count is known to fit.
	const uint8_t *line_table = cursor;
	const uint8_t *column_table = cursor + uint64_t(line_count) * 8;
	cursor += uint64_t(line_count) * 16;
	total_len -= int64_t(line_count) * 16;

	if (uint64_t(token_count) * 5 > uint64_t(total_len)) {
		ERR_REPORT("Condition \"total_len < token_len\" is true. Returning: ERR_INVALID_DATA");
		return ERR_INVALID_DATA;
	}
	_place_line_entries(line_table, column_table, line_count, token_count);
	tokens.resize(token_count);
	Token *decoded = tokens.ptrw();
	for (uint32_t i = 0; i < token_count; i++) {
		// Long tokens can use up the bytes the count check saw for later tokens: no form byte is read
		// past the end.
		const int64_t token_len = (total_len > 0 && (cursor[0] & 0x80)) ? 8 : 5;
		ERR_FAIL_COND_V(total_len < token_len, ERR_INVALID_DATA);
		const Error error = _decode_token(cursor, decoded[i]);
		if (error != OK) {
			return error;
		}
		cursor += token_len;
		total_len -= token_len;
	}
	ERR_FAIL_COND_V(total_len > 0, ERR_INVALID_DATA);
	return OK;
}

// Entries for indices past the token list are never consulted by `scan`, so they are dropped; a
// repeated index keeps its last entry.
void ZMScriptTokenizerBuffer::_place_line_entries(const uint8_t *p_lines, const uint8_t *p_columns,
		uint32_t p_entry_count, uint32_t p_token_count) {
	token_lines.resize(p_token_count);
	token_columns.resize(p_token_count);
	int64_t *lines = token_lines.ptrw();
	uint32_t *columns = token_columns.ptrw();
	std::fill(lines, lines + p_token_count, NO_LINE_ENTRY);
	std::fill(columns, columns + p_token_count, 1u);
	for (uint32_t i = 0; i < p_entry_count; i++) {
		const uint32_t line_index = zmscript_read_u32(p_lines + uint64_t(i) * 8);
		if (line_index < p_token_count) {
			lines[line_index] = zmscript_read_u32(p_lines + uint64_t(i) * 8 + 4);
		}
		const uint32_t column_index = zmscript_read_u32(p_columns + uint64_t(i) * 8);
		if (column_index < p_token_count) {
			columns[column_index] = zmscript_read_u32(p_columns + uint64_t(i) * 8 + 4);
		}
	}
}

Token ZMScriptTokenizerBuffer::_make_layout_token(Token::Type p_type) const {
	Token token(p_type);
	token.start_line = token.end_line = line;
	token.start_column = token.end_column = 1;
	return token;
}

Token ZMScriptTokenizerBuffer::scan() {
	while (true) {
		if (token_index >= tokens.size() && !last_token_was_newline) {
			// Every stream ends with one line break.
			last_token_was_newline = true;
			return _make_layout_token(Token::TK_NEWLINE);
		}
		if (pending_indents > 0) {
			pending_indents--;
			return _make_layout_token(Token::TK_INDENT);
		}
		if (pending_indents < 0) {
			pending_indents++;
			return _make_layout_token(Token::TK_DEDENT);
		}
		if (token_index >= tokens.size()) {
			if (!indent_stack.is_empty()) {
				pending_indents -= indent_stack.size();
				indent_stack.clear();
				continue;
			}
			return _make_layout_token(Token::TK_EOF);
		}
		if (!last_token_was_newline) {
			const int64_t entry = token_lines[token_index];
			if (entry != NO_LINE_ENTRY) {
				line = int(entry);
				if (!multiline_mode) {
					const uint32_t width = token_columns[token_index] - 1;
					const uint32_t level = indent_stack.is_empty() ? 0 : uint32_t(indent_stack[indent_stack.size() - 1]);
					if (width > level) {
						indent_stack.push_back(int(width));
						pending_indents++;
					} else {
						while (!indent_stack.is_empty() && uint32_t(indent_stack[indent_stack.size() - 1]) > width) {
							indent_stack.remove_at(indent_stack.size() - 1);
							pending_indents--;
						}
					}
					last_token_was_newline = true;
					return _make_layout_token(Token::TK_NEWLINE);
				}
			}
		}
		last_token_was_newline = false;
		// Each token is handed out once, so it is moved out rather than copied.
		return std::move(tokens.ptrw()[token_index++]);
	}
}
