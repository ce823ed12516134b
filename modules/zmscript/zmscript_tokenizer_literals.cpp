// ZMScript source text tokenizer: number and string literals.
#include "modules/zmscript/zmscript_tokenizer.h"

#include "core/string/char_utils.h"
#include "core/string/identifier_chars.h"
#include "core/string/node_path.h"
#include "core/string/string_name.h"

using Token = ZMScriptTokenizer::Token;

namespace {

enum ZMScriptNumberBase {
	ZMSCRIPT_DECIMAL,
	ZMSCRIPT_HEXADECIMAL,
	ZMSCRIPT_BINARY,
};

bool zmscript_is_digit_of(char32_t p_char, ZMScriptNumberBase p_base) {
	switch (p_base) {
		case ZMSCRIPT_HEXADECIMAL:
			return is_hex_digit(p_char);
		case ZMSCRIPT_BINARY:
			return p_char == '0' || p_char == '1';
		default:
			return is_ascii_digit(p_char);
	}
}

bool zmscript_is_direction_control(char32_t p_char) {
	return p_char == 0x200E || p_char == 0x200F || (p_char >= 0x202A && p_char <= 0x202E) ||
			(p_char >= 0x2066 && p_char <= 0x2069);
}

} // namespace

Token ZMScriptTokenizerText::scan_number(char32_t p_first) {
	ZMScriptNumberBase base = ZMSCRIPT_DECIMAL;
	bool has_decimal = false;
	bool has_exponent = false;
	bool has_error = false;
	bool need_digits = false;
	char32_t last = p_first;

	if ((p_first == '+' || p_first == '-') && _peek() == '0') {
		last = advance_char();
	}
	if (last == '.') {
		has_decimal = true;
	} else if (last == '0' && !_is_at_end()) {
		const char32_t prefix = _peek();
		if (prefix == 'x' || prefix == 'X') {
			base = ZMSCRIPT_HEXADECIMAL;
		} else if (prefix == 'b' || prefix == 'B') {
			base = ZMSCRIPT_BINARY;
		}
		if (base != ZMSCRIPT_DECIMAL) {
			advance_char();
			need_digits = true;
			if (_peek() == '_') {
				queue_error_at(String("Unexpected underscore after \"0") + prefix + "\".", column, column + 1);
				has_error = true;
			}
		}
	}

	// Digits and separators; a separator may trail but never doubles.
	auto consume_digits = [&](ZMScriptNumberBase p_base) {
		bool previous_underscore = false;
		while (zmscript_is_digit_of(_peek(), p_base) || _peek() == '_') {
			if (_peek() == '_') {
				if (previous_underscore) {
					queue_error_at("Multiple underscores cannot be adjacent in a numeric literal.", column, column + 1);
				}
				previous_underscore = true;
			} else {
				previous_underscore = false;
				need_digits = false;
			}
			advance_char();
		}
	};
	consume_digits(base);

	if (_peek() == '.' && _peek(1) != '.') {
		if (base == ZMSCRIPT_DECIMAL && !has_decimal) {
			advance_char();
			if (_peek() == '_') {
				queue_error_at("Unexpected underscore after decimal point.", column, column + 1);
				has_error = true;
			}
			consume_digits(ZMSCRIPT_DECIMAL);
			has_decimal = true;
		} else {
			const char *message = base == ZMSCRIPT_DECIMAL		   ? "Cannot use a decimal point twice in a number."
					: base == ZMSCRIPT_HEXADECIMAL ? "Cannot use a decimal point in a hexadecimal number."
												   : "Cannot use a decimal point in a binary number.";
			queue_error_at(message, column, column + 1);
			has_error = true;
		}
	}

	if (base == ZMSCRIPT_DECIMAL && (_peek() == 'e' || _peek() == 'E')) {
		advance_char();
		if (_peek() == '+' || _peek() == '-') {
			advance_char();
		}
		if (!is_ascii_digit(_peek())) {
			queue_error_at("Expected exponent value after \"e\".", column, column + 1);
		}
		consume_digits(ZMSCRIPT_DECIMAL);
		has_exponent = true;
	}

	if (need_digits) {
		Token error = make_error_token(base == ZMSCRIPT_HEXADECIMAL ? "Expected hexadecimal digit after \"0x\"."
																	 : "Expected binary digit after \"0b\".");
		error.start_column = column;
		error.end_column = column + 1;
		return error;
	}

	if (has_decimal && !has_error && _peek() == '.' && _peek(1) != '.') {
		queue_error_at("Cannot use a decimal point twice in a number.", column, column + 1);
	} else if (is_unicode_identifier_start(_peek()) || is_unicode_identifier_continue(_peek())) {
		queue_error("Invalid numeric notation.");
	}

	const String text = source.substr(_token_start, position - _token_start).remove_char('_');
	if (base == ZMSCRIPT_HEXADECIMAL) {
		return make_literal(text.hex_to_int());
	}
	if (base == ZMSCRIPT_BINARY) {
		return make_literal(text.bin_to_int());
	}
	if (has_decimal || has_exponent) {
		return make_literal(text.to_float());
	}
	return make_literal(text.to_int());
}

Token ZMScriptTokenizerText::scan_string(char32_t p_first) {
	enum {
		STRING_REGULAR,
		STRING_NAME,
		STRING_NODEPATH,
	} kind = STRING_REGULAR;
	bool raw = false;
	char32_t quote = p_first;
	if (p_first == 'r' || p_first == '&' || p_first == '^') {
		raw = p_first == 'r';
		kind = p_first == '&' ? STRING_NAME : (p_first == '^' ? STRING_NODEPATH : STRING_REGULAR);
		quote = advance_char();
	}
	bool triple = false;
	if (_peek() == quote && _peek(1) == quote) {
		advance_char();
		advance_char();
		triple = true;
	}

	String value;
	char32_t held_lead = 0;
	int held_lead_column = 0;
	// A lead surrogate that no trail follows is dropped with a report.
	auto drop_held_lead = [&](const char *p_message) {
		if (held_lead != 0) {
			queue_error_at(p_message, held_lead_column - 2, column);
			held_lead = 0;
		}
	};

	while (true) {
		if (_is_at_end()) {
			return make_error_token("Unterminated string.");
		}
		const char32_t c = _peek();
		if (zmscript_is_direction_control(c)) {
			if (raw) {
				queue_error_at("Invisible text direction control character present in the string, use regular string "
							   "literal instead of r-string.",
						column, column + 1);
			} else {
				queue_error_at(String("Invisible text direction control character present in the string, escape it "
									  "(\"\\u") +
								String::num_int64(int64_t(c), 16) + "\") to avoid confusion.",
						column, column + 1);
			}
		}
		if (c == '\\') {
			advance_char();
			if (raw) {
				value += '\\';
				if (_peek() == quote || _peek() == '\\') {
					value += advance_char();
				}
				continue;
			}
			if (_is_at_end()) {
				return make_error_token("Unterminated string.");
			}
			const char32_t code = advance_char();
			char32_t escaped = 0;
			bool produced = true;
			switch (code) {
				case 'n':
					escaped = '\n';
					break;
				case 't':
					escaped = '\t';
					break;
				case 'r':
					escaped = '\r';
					break;
				case 'a':
					escaped = 0x07;
					break;
				case 'b':
					escaped = 0x08;
					break;
				case 'f':
					escaped = 0x0C;
					break;
				case 'v':
					escaped = 0x0B;
					break;
				case '"':
				case '\'':
				case '\\':
					escaped = code;
					break;
				case 'u':
				case 'U': {
					const int digits = code == 'u' ? 4 : 6;
					for (int i = 0; i < digits; i++) {
						if (_is_at_end()) {
							return make_error_token("Unterminated string.");
						}
						const char32_t digit = _peek();
						if (!is_hex_digit(digit)) {
							queue_error_at("Invalid hexadecimal digit in unicode escape sequence.", column, column + 1);
							produced = false;
							break;
						}
						escaped = (escaped << 4) | char32_t(hex_digit_value(digit));
						advance_char();
					}
				} break;
				case '\r':
					// A lone carriage return continues the string and adds nothing.
					if (_peek() == '\n') {
						advance_char();
						line++;
						column = 1;
					}
					produced = false;
					break;
				case '\n':
					line++;
					column = 1;
					produced = false;
					break;
				default:
					queue_error_at("Invalid escape in string.", column - 2, column);
					produced = false;
					break;
			}
			if (!produced) {
				continue;
			}
			if (escaped >= 0xD800 && escaped <= 0xDBFF) {
				if (held_lead != 0) {
					queue_error_at("Invalid UTF-16 sequence in string, unpaired lead surrogate.", column - 2, column);
					held_lead = 0;
				} else {
					held_lead = escaped;
					held_lead_column = column;
				}
				continue;
			}
			if (escaped >= 0xDC00 && escaped <= 0xDFFF) {
				if (held_lead == 0) {
					queue_error_at("Invalid UTF-16 sequence in string, unpaired trail surrogate.", column - 2, column);
					continue;
				}
				escaped = 0x10000 + (held_lead - 0xD800) * 0x400 + (escaped - 0xDC00);
				held_lead = 0;
			} else {
				drop_held_lead("Invalid UTF-16 sequence in string, unpaired lead surrogate.");
			}
			value += escaped;
			continue;
		}
		if (c == quote) {
			drop_held_lead("Invalid UTF-16 sequence in string, unpaired lead surrogate");
			advance_char();
			if (!triple) {
				break;
			}
			if (_peek() == quote && _peek(1) == quote) {
				advance_char();
				advance_char();
				break;
			}
			value += quote;
			continue;
		}
		drop_held_lead("Invalid UTF-16 sequence in string, unpaired lead surrogate");
		value += c;
		advance_char();
		if (c == '\n') {
			line++;
			column = 1;
		}
	}

	switch (kind) {
		case STRING_NAME:
			return make_literal(StringName(value));
		case STRING_NODEPATH:
			return make_literal(NodePath(value));
		default:
			return make_literal(value);
	}
}
