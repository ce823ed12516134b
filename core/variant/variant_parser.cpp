// VariantParser: the character streams and the tokenizer of the text value format.
#include "core/variant/variant_parser.h"

#include "core/io/file_access.h"
#include "core/math/color.h"
#include "core/os/error_macros.h"
#include "core/string/char_utils.h"
#include "core/string/string_name.h"
#include "core/templates/local_vector.h"

const char *const VariantParser::token_kind_names[TOKEN_KIND_COUNT] = {
	"'{'",
	"'}'",
	"'['",
	"']'",
	"'('",
	"')'",
	"identifier",
	"string",
	"string_name",
	"number",
	"color",
	"':'",
	"','",
	"'.'",
	"'='",
	"EOF",
	"ERROR",
};

char32_t VariantParser::Stream::read_char() {
	while (true) {
		if (chunk_pos < chunk_len) {
			return chunk[chunk_pos++];
		}
		chunk_len = _read_buffer(chunk, chunked ? CHUNK_SIZE : 1);
		if (chunk_len == 0) {
			chunk_pos = 1;
			end_reached = true;
			return 0;
		}
		chunk_pos = 0;
	}
}

VariantParser::StreamFile::StreamFile(bool p_chunked) : Stream(p_chunked) {}

VariantParser::StreamFile::~StreamFile() = default;

uint32_t VariantParser::StreamFile::_read_buffer(char32_t *p_buffer, uint32_t p_num_chars) {
	ERR_FAIL_COND_V(!p_num_chars, 0);
	uint8_t bytes[2048];
	const uint32_t wanted = p_num_chars < 2048 ? p_num_chars : 2048;
	const uint64_t num_read = file->get_buffer(bytes, wanted);
	ERR_FAIL_COND_V(num_read == 18446744073709551615ULL, 0);
	for (uint64_t i = 0; i < num_read; i++) {
		p_buffer[i] = bytes[i];
	}
	return uint32_t(num_read);
}

bool VariantParser::StreamFile::_source_exhausted() const {
	return file->eof_reached();
}

uint32_t VariantParser::StreamString::_read_buffer(char32_t *p_buffer, uint32_t p_num_chars) {
	ERR_FAIL_COND_V(!p_num_chars, 0);
	ERR_FAIL_NULL_V(p_buffer, 0);
	const int available = text.length() - position > 0 ? text.length() - position : 0;
	const uint32_t count = uint32_t(available) < p_num_chars ? uint32_t(available) : p_num_chars;
	const char32_t *source = text.get_data() + position;
	for (uint32_t i = 0; i < count; i++) {
		p_buffer[i] = source[i];
	}
	position += int32_t(count);
	return count;
}

namespace {

// Token text with its first 64 code points inline, so ordinary tokens allocate nothing.
class TokenText {
	char32_t inline_chars[64];
	LocalVector<char32_t> heap;
	uint32_t length = 0;

public:
	void push(char32_t p_char) {
		if (length < 64) {
			inline_chars[length++] = p_char;
			return;
		}
		if (heap.is_empty()) {
			heap.reserve(128);
			for (uint32_t i = 0; i < 64; i++) {
				heap.push_back(inline_chars[i]);
			}
		}
		heap.push_back(p_char);
		length++;
	}
	// Zero-terminated code points.
	const char32_t *terminated() {
		push(0);
		length--;
		return length < 64 ? inline_chars : heap.ptr();
	}
	String to_string() { return String(terminated()); }
};

bool is_ascii_letter_or_underscore(char32_t c) {
	return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

Error token_error(VariantParser::TextToken &r_token, String &r_err_str, const char *p_message) {
	r_err_str = p_message;
	r_token.kind = VariantParser::TOKEN_ERROR;
	return ERR_PARSE_ERROR;
}

// Appends a code point that an escape produced; a byte stream's literal bytes wait in p_bytes
// and are decoded first, so escapes and UTF-8 keep their order.
void flush_string_bytes(String &r_text, LocalVector<char> &p_bytes) {
	if (p_bytes.is_empty()) {
		return;
	}
	r_text.append_utf8(p_bytes.ptr(), int(p_bytes.size()));
	p_bytes.clear();
}

Error read_string_token(VariantParser::Stream *p_stream, VariantParser::TextToken &r_token, int &line,
		String &r_err_str, bool p_string_name) {
	const bool bytes_in = p_stream->is_byte_stream();
	String text;
	LocalVector<char> pending_bytes;
	char32_t pending_lead = 0;
	while (true) {
		char32_t ch = p_stream->read_char();
		if (ch == 0) {
			return token_error(r_token, r_err_str, "Unterminated string");
		}
		if (ch == '"') {
			if (pending_lead != 0) {
				return token_error(r_token, r_err_str, "Invalid UTF-16 sequence in string, unpaired lead surrogate");
			}
			break;
		}
		if (ch != '\\') {
			if (pending_lead != 0) {
				return token_error(r_token, r_err_str, "Invalid UTF-16 sequence in string, unpaired lead surrogate");
			}
			if (ch == '\n') {
				line++;
			}
			if (bytes_in) {
				pending_bytes.push_back(char(ch));
			} else {
				text += ch;
			}
			continue;
		}

		const char32_t next = p_stream->read_char();
		if (next == 0) {
			return token_error(r_token, r_err_str, "Unterminated string");
		}
		char32_t value = next;
		switch (next) {
			case 'b': value = 8; break;
			case 't': value = 9; break;
			case 'n': value = 10; break;
			case 'f': value = 12; break;
			case 'r': value = 13; break;
			case 'u':
			case 'U': {
				const int digits = next == 'u' ? 4 : 6;
				value = 0;
				for (int i = 0; i < digits; i++) {
					const char32_t digit = p_stream->read_char();
					if (digit == 0) {
						return token_error(r_token, r_err_str, "Unterminated string");
					}
					if (!is_hex_digit(digit)) {
						return token_error(r_token, r_err_str, "Malformed hex constant in string");
					}
					value = (value << 4) | uint32_t(hex_digit_value(digit));
				}
			} break;
			default:
				break;
		}
		if (value >= 0xD800 && value <= 0xDBFF) {
			if (pending_lead != 0) {
				return token_error(r_token, r_err_str, "Invalid UTF-16 sequence in string, unpaired lead surrogate");
			}
			pending_lead = value;
			continue;
		}
		if (value >= 0xDC00 && value <= 0xDFFF) {
			if (pending_lead == 0) {
				return token_error(r_token, r_err_str, "Invalid UTF-16 sequence in string, unpaired trail surrogate");
			}
			value = 0x10000 + (pending_lead - 0xD800) * 1024 + (value - 0xDC00);
			pending_lead = 0;
		} else if (pending_lead != 0) {
			return token_error(r_token, r_err_str, "Invalid UTF-16 sequence in string, unpaired lead surrogate");
		}
		flush_string_bytes(text, pending_bytes);
		text += value;
	}
	flush_string_bytes(text, pending_bytes);
	if (p_string_name) {
		r_token.kind = VariantParser::TOKEN_STRING_NAME;
		r_token.value = StringName(text);
	} else {
		r_token.kind = VariantParser::TOKEN_STRING;
		r_token.value = text;
	}
	return OK;
}

Error read_color_token(VariantParser::Stream *p_stream, VariantParser::TextToken &r_token) {
	TokenText text;
	text.push('#');
	while (true) {
		const char32_t ch = p_stream->read_char();
		if (p_stream->is_at_end()) {
			r_token.kind = VariantParser::TOKEN_EOF;
			return OK;
		}
		if (!is_hex_digit(ch)) {
			p_stream->pending_char = ch;
			break;
		}
		text.push(ch);
	}
	r_token.value = Color::html(text.to_string());
	r_token.kind = VariantParser::TOKEN_COLOR;
	return OK;
}

// A number or an identifier, whose first character (after an optional minus sign in p_text) is p_first.
Error read_word_token(VariantParser::Stream *p_stream, VariantParser::TextToken &r_token, TokenText &p_text,
		char32_t p_first) {
	char32_t ch = p_first;
	if (is_ascii_digit(ch)) {
		enum { READING_INT, READING_FRACTION, READING_EXPONENT } state = READING_INT;
		bool is_float = false;
		bool exp_sign = false;
		bool exp_digits = false;
		while (true) {
			bool accepted = false;
			switch (state) {
				case READING_INT:
					if (is_ascii_digit(ch)) {
						accepted = true;
					} else if (ch == '.') {
						state = READING_FRACTION;
						is_float = true;
						accepted = true;
					} else if (ch == 'e' || ch == 'E') {
						state = READING_EXPONENT;
						is_float = true;
						accepted = true;
					}
					break;
				case READING_FRACTION:
					if (is_ascii_digit(ch)) {
						accepted = true;
					} else if (ch == 'e' || ch == 'E') {
						state = READING_EXPONENT;
						accepted = true;
					}
					break;
				case READING_EXPONENT:
					if (is_ascii_digit(ch)) {
						exp_digits = true;
						accepted = true;
					} else if ((ch == '+' || ch == '-') && !exp_sign && !exp_digits) {
						exp_sign = true;
						accepted = true;
					}
					break;
			}
			if (!accepted) {
				break;
			}
			p_text.push(ch);
			ch = p_stream->read_char();
		}
		p_stream->pending_char = ch;
		r_token.kind = VariantParser::TOKEN_NUMBER;
		if (is_float) {
			r_token.value = String::to_float(p_text.terminated());
		} else {
			r_token.value = String::to_int(p_text.terminated());
		}
		return OK;
	}

	while (is_ascii_letter_or_underscore(ch) || is_ascii_digit(ch)) {
		p_text.push(ch);
		ch = p_stream->read_char();
	}
	p_stream->pending_char = ch;
	r_token.kind = VariantParser::TOKEN_IDENTIFIER;
	r_token.value = p_text.to_string();
	return OK;
}

} // namespace

Error VariantParser::get_token(Stream *p_stream, TextToken &r_token, int &line, String &r_err_str) {
	while (true) {
		char32_t cchar;
		if (p_stream->pending_char) {
			cchar = p_stream->pending_char;
			p_stream->pending_char = 0;
		} else {
			cchar = p_stream->read_char();
			if (p_stream->is_at_end()) {
				r_token.kind = TOKEN_EOF;
				return OK;
			}
		}

		switch (cchar) {
			case 0:
				r_token.kind = TOKEN_EOF;
				return OK;
			case '\n':
				line++;
				continue;
			case '{': r_token.kind = TOKEN_BRACE_OPEN; return OK;
			case '}': r_token.kind = TOKEN_BRACE_CLOSE; return OK;
			case '[': r_token.kind = TOKEN_BRACKET_OPEN; return OK;
			case ']': r_token.kind = TOKEN_BRACKET_CLOSE; return OK;
			case '(': r_token.kind = TOKEN_PAREN_OPEN; return OK;
			case ')': r_token.kind = TOKEN_PAREN_CLOSE; return OK;
			case ':': r_token.kind = TOKEN_COLON; return OK;
			case ',': r_token.kind = TOKEN_COMMA; return OK;
			case '.': r_token.kind = TOKEN_PERIOD; return OK;
			case '=': r_token.kind = TOKEN_EQUAL; return OK;
			case ';':
				while (true) {
					const char32_t ch = p_stream->read_char();
					if (p_stream->is_at_end()) {
						r_token.kind = TOKEN_EOF;
						return OK;
					}
					if (ch == '\n') {
						line++;
						break;
					}
				}
				continue;
			case '#':
				return read_color_token(p_stream, r_token);
			case '"':
				return read_string_token(p_stream, r_token, line, r_err_str, false);
			case '&':
			case '@': {
				const char32_t ch = p_stream->read_char();
				if (ch != '"' || p_stream->is_at_end()) {
					return token_error(r_token, r_err_str, "Expected '\"' after '&'");
				}
				return read_string_token(p_stream, r_token, line, r_err_str, true);
			}
			case '-': {
				TokenText text;
				text.push('-');
				const char32_t ch = p_stream->read_char();
				if (p_stream->is_at_end() || !(is_ascii_digit(ch) || is_ascii_letter_or_underscore(ch))) {
					return token_error(r_token, r_err_str, "Unexpected character");
				}
				return read_word_token(p_stream, r_token, text, ch);
			}
			default:
				break;
		}
		if (cchar <= 32) {
			continue;
		}
		if (is_ascii_digit(cchar) || is_ascii_letter_or_underscore(cchar)) {
			TokenText text;
			return read_word_token(p_stream, r_token, text, cchar);
		}
		return token_error(r_token, r_err_str, "Unexpected character");
	}
}
