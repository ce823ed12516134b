// Expression's tokenizer: one token at a time from `text`, starting at `read_pos`.
#include "core/math/expression.h"

#include "core/string/char_utils.h"
#include "core/string/identifier_chars.h"
#include "core/string/string_name.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr const char *UNPAIRED_LEAD = "Invalid UTF-16 sequence in string, unpaired lead surrogate";
constexpr const char *UNPAIRED_TRAIL = "Invalid UTF-16 sequence in string, unpaired trail surrogate";
constexpr const char *UNTERMINATED = "Unterminated String";

} // namespace

char32_t Expression::_read_char() {
	if (read_pos >= text.length()) {
		return 0;
	}
	return text[read_pos++];
}

char32_t Expression::_peek_char() const {
	if (read_pos >= text.length()) {
		return 0;
	}
	return text[read_pos];
}

void Expression::_set_error(const String &p_message) {
	if (error_set) {
		return;
	}
	error_text = p_message;
	error_set = true;
}

Error Expression::_token_error(Token &r_token, const char *p_message) {
	_set_error(p_message);
	r_token.type = TOKEN_ERROR;
	return ERR_PARSE_ERROR;
}

Error Expression::_get_token(Token &r_token) {
	r_token.value = Variant();
	char32_t c = _read_char();
	// Control characters count as blanks as well as spaces do.
	while (c >= 1 && c <= 32) {
		c = _read_char();
	}

	switch (c) {
		case 0:
			r_token.type = TOKEN_EOF;
			return OK;
		case '{':
			r_token.type = TOKEN_CURLY_OPEN;
			return OK;
		case '}':
			r_token.type = TOKEN_CURLY_CLOSE;
			return OK;
		case '[':
			r_token.type = TOKEN_BRACKET_OPEN;
			return OK;
		case ']':
			r_token.type = TOKEN_BRACKET_CLOSE;
			return OK;
		case '(':
			r_token.type = TOKEN_PAREN_OPEN;
			return OK;
		case ')':
			r_token.type = TOKEN_PAREN_CLOSE;
			return OK;
		case ',':
			r_token.type = TOKEN_COMMA;
			return OK;
		case ':':
			r_token.type = TOKEN_COLON;
			return OK;
		case '+':
			r_token.type = TOKEN_OP_ADD;
			return OK;
		case '-':
			r_token.type = TOKEN_OP_SUB;
			return OK;
		case '/':
			r_token.type = TOKEN_OP_DIV;
			return OK;
		case '%':
			r_token.type = TOKEN_OP_MOD;
			return OK;
		case '^':
			r_token.type = TOKEN_OP_BIT_XOR;
			return OK;
		case '~':
			r_token.type = TOKEN_OP_BIT_INVERT;
			return OK;
		case '!':
			if (_peek_char() == '=') {
				read_pos++;
				r_token.type = TOKEN_OP_NOT_EQUAL;
			} else {
				r_token.type = TOKEN_OP_NOT;
			}
			return OK;
		case '<':
			if (_peek_char() == '<') {
				read_pos++;
				r_token.type = TOKEN_OP_SHIFT_LEFT;
			} else if (_peek_char() == '=') {
				read_pos++;
				r_token.type = TOKEN_OP_LESS_EQUAL;
			} else {
				r_token.type = TOKEN_OP_LESS;
			}
			return OK;
		case '>':
			if (_peek_char() == '>') {
				read_pos++;
				r_token.type = TOKEN_OP_SHIFT_RIGHT;
			} else if (_peek_char() == '=') {
				read_pos++;
				r_token.type = TOKEN_OP_GREATER_EQUAL;
			} else {
				r_token.type = TOKEN_OP_GREATER;
			}
			return OK;
		case '&':
			if (_peek_char() == '&') {
				read_pos++;
				r_token.type = TOKEN_OP_AND;
			} else {
				r_token.type = TOKEN_OP_BIT_AND;
			}
			return OK;
		case '|':
			if (_peek_char() == '|') {
				read_pos++;
				r_token.type = TOKEN_OP_OR;
			} else {
				r_token.type = TOKEN_OP_BIT_OR;
			}
			return OK;
		case '*':
			if (_peek_char() == '*') {
				read_pos++;
				r_token.type = TOKEN_OP_POW;
			} else {
				r_token.type = TOKEN_OP_MUL;
			}
			return OK;
		case '=':
			if (_read_char() != '=') {
				return _token_error(r_token, "Expected '='");
			}
			r_token.type = TOKEN_OP_EQUAL;
			return OK;
		case '$': {
			if (!is_ascii_digit(_peek_char())) {
				return _token_error(r_token, "Expected number after '$'");
			}
			// An index past the 32-bit range can never name a passed input, so it sticks at the
			// largest value instead of wrapping onto a small one.
			int64_t index = 0;
			while (is_ascii_digit(_peek_char())) {
				index = index * 10 + int64_t(_read_char() - '0');
				if (index > INT32_MAX) {
					index = INT32_MAX;
				}
			}
			r_token.type = TOKEN_INPUT;
			r_token.value = int64_t(index);
			return OK;
		}
		case '"':
		case '\'':
			return _read_string(c, r_token);
		default:
			break;
	}

	if (is_ascii_digit(c) || (c == '.' && is_ascii_digit(_peek_char()))) {
		return _read_number(c, r_token);
	}
	if (is_unicode_identifier_start(c)) {
		_read_identifier(c, r_token);
		return OK;
	}
	if (c == '.') {
		r_token.type = TOKEN_PERIOD;
		return OK;
	}
	return _token_error(r_token, "Unexpected character.");
}

Error Expression::_read_string(char32_t p_quote, Token &r_token) {
	String collected;
	// A lead surrogate waits here for the trail surrogate that must follow it at once.
	char32_t pending_lead = 0;
	while (true) {
		const char32_t ch = _read_char();
		if (ch == 0) {
			return _token_error(r_token, UNTERMINATED);
		}
		if (ch == p_quote) {
			if (pending_lead != 0) {
				return _token_error(r_token, UNPAIRED_LEAD);
			}
			break;
		}
		if (ch != '\\') {
			if (pending_lead != 0) {
				return _token_error(r_token, UNPAIRED_LEAD);
			}
			collected += ch;
			continue;
		}

		const char32_t escaped = _read_char();
		if (escaped == 0) {
			return _token_error(r_token, UNTERMINATED);
		}
		char32_t value = 0;
		switch (escaped) {
			case 'b':
				value = 8;
				break;
			case 't':
				value = 9;
				break;
			case 'n':
				value = 10;
				break;
			case 'f':
				value = 12;
				break;
			case 'r':
				value = 13;
				break;
			case 'u':
			case 'U': {
				const int digit_count = escaped == 'u' ? 4 : 6;
				for (int i = 0; i < digit_count; i++) {
					const char32_t digit = _read_char();
					if (digit == 0) {
						return _token_error(r_token, UNTERMINATED);
					}
					if (!is_hex_digit(digit)) {
						return _token_error(r_token, "Malformed hex constant in string");
					}
					value = value * 16 + char32_t(hex_digit_value(digit));
				}
			} break;
			default:
				value = escaped;
				break;
		}

		if (is_lead_surrogate(value)) {
			if (pending_lead != 0) {
				return _token_error(r_token, UNPAIRED_LEAD);
			}
			pending_lead = value;
			continue;
		}
		if (is_trail_surrogate(value)) {
			if (pending_lead == 0) {
				return _token_error(r_token, UNPAIRED_TRAIL);
			}
			value = (pending_lead << 10) + value - ((0xD800 << 10) + 0xDC00 - 0x10000);
			pending_lead = 0;
		}
		if (pending_lead != 0) {
			return _token_error(r_token, UNPAIRED_LEAD);
		}
		collected += value;
	}
	r_token.type = TOKEN_CONSTANT;
	r_token.value = collected;
	return OK;
}

Error Expression::_read_number(char32_t p_first, Token &r_token) {
	enum NumberState {
		STATE_INTEGER,
		STATE_HEX,
		STATE_BINARY,
		STATE_FRACTION,
		STATE_EXPONENT,
		STATE_DONE,
	};

	const bool is_binary = p_first == '0' && (_peek_char() == 'b' || _peek_char() == 'B');
	const bool is_hex = p_first == '0' && (_peek_char() == 'x' || _peek_char() == 'X');
	NumberState state = is_binary ? STATE_BINARY : (is_hex ? STATE_HEX : STATE_INTEGER);
	// A leading '.' passes through the integer state into the fraction, like any other point.
	bool is_float = false;
	bool prefix_taken = false;
	bool exponent_sign_taken = false;
	bool exponent_digits_taken = false;

	String digits;
	char32_t c = p_first;
	// Where `c` was read from, so that the character that ends the number is read again.
	int32_t c_pos = read_pos - 1;
	while (true) {
		switch (state) {
			case STATE_INTEGER:
				if (c == '.') {
					state = STATE_FRACTION;
					is_float = true;
				} else if (c == 'e' || c == 'E') {
					state = STATE_EXPONENT;
					is_float = true;
				} else if (!is_ascii_digit(c)) {
					state = STATE_DONE;
				}
				break;
			case STATE_HEX:
				if (!prefix_taken) {
					prefix_taken = c == 'x' || c == 'X';
				} else if (!is_hex_digit(c)) {
					state = STATE_DONE;
				}
				break;
			case STATE_BINARY:
				if (!prefix_taken) {
					prefix_taken = c == 'b' || c == 'B';
				} else if (c != '0' && c != '1') {
					state = STATE_DONE;
				}
				break;
			case STATE_FRACTION:
				if (c == 'e' || c == 'E') {
					state = STATE_EXPONENT;
				} else if (!is_ascii_digit(c)) {
					state = STATE_DONE;
				}
				break;
			case STATE_EXPONENT:
				if (is_ascii_digit(c)) {
					exponent_digits_taken = true;
				} else if ((c == '+' || c == '-') && !exponent_sign_taken && !exponent_digits_taken) {
					exponent_sign_taken = true;
				} else {
					state = STATE_DONE;
				}
				break;
			case STATE_DONE:
				break;
		}
		if (state == STATE_DONE) {
			break;
		}
		digits += c;
		c_pos = read_pos;
		c = _read_char();
	}
	read_pos = c_pos;

	r_token.type = TOKEN_CONSTANT;
	if (is_float) {
		r_token.value = digits.to_float();
	} else if (is_binary) {
		r_token.value = digits.bin_to_int();
	} else if (is_hex) {
		r_token.value = digits.hex_to_int();
	} else {
		r_token.value = digits.to_int();
	}
	return OK;
}

void Expression::_read_identifier(char32_t p_first, Token &r_token) {
	String identifier;
	identifier += p_first;
	while (is_unicode_identifier_continue(_peek_char())) {
		identifier += _read_char();
	}

	if (identifier == "in") {
		r_token.type = TOKEN_OP_IN;
		return;
	}
	if (identifier == "null") {
		r_token.type = TOKEN_CONSTANT;
		return;
	}
	if (identifier == "true" || identifier == "false") {
		r_token.type = TOKEN_CONSTANT;
		r_token.value = identifier == "true";
		return;
	}
	if (identifier == "PI") {
		r_token.type = TOKEN_CONSTANT;
		r_token.value = 3.141592653589793;
		return;
	}
	if (identifier == "TAU") {
		r_token.type = TOKEN_CONSTANT;
		r_token.value = 6.283185307179586;
		return;
	}
	if (identifier == "INF") {
		r_token.type = TOKEN_CONSTANT;
		r_token.value = std::numeric_limits<double>::infinity();
		return;
	}
	if (identifier == "NAN") {
		r_token.type = TOKEN_CONSTANT;
		r_token.value = std::numeric_limits<double>::quiet_NaN();
		return;
	}
	if (identifier == "not") {
		r_token.type = TOKEN_OP_NOT;
		return;
	}
	if (identifier == "or") {
		r_token.type = TOKEN_OP_OR;
		return;
	}
	if (identifier == "and") {
		r_token.type = TOKEN_OP_AND;
		return;
	}
	if (identifier == "self") {
		r_token.type = TOKEN_SELF;
		return;
	}

	const Variant::Type type = Variant::get_type_by_name(identifier);
	if (type < Variant::VARIANT_MAX) {
		r_token.type = TOKEN_BASIC_TYPE;
		r_token.value = int64_t(type);
		return;
	}
	if (Variant::has_utility_function(StringName(identifier))) {
		r_token.type = TOKEN_BUILTIN_FUNC;
		r_token.value = identifier;
		return;
	}
	r_token.type = TOKEN_IDENTIFIER;
	r_token.value = identifier;
}
