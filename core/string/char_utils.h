// ASCII character classes, hexadecimal digit values and UTF-16 surrogate ranges, shared by the
// text parsers.
#pragma once

inline constexpr bool is_ascii_digit(char32_t p_char) {
	return p_char >= '0' && p_char <= '9';
}

inline constexpr bool is_ascii_letter(char32_t p_char) {
	return (p_char >= 'a' && p_char <= 'z') || (p_char >= 'A' && p_char <= 'Z');
}

inline constexpr bool is_ascii_alphanumeric(char32_t p_char) {
	return is_ascii_letter(p_char) || is_ascii_digit(p_char);
}

inline constexpr bool is_hex_digit(char32_t p_char) {
	return is_ascii_digit(p_char) || (p_char >= 'a' && p_char <= 'f') || (p_char >= 'A' && p_char <= 'F');
}

// The value of a hexadecimal digit in either case, or -1 for any other character.
inline constexpr int hex_digit_value(char32_t p_char) {
	if (is_ascii_digit(p_char)) {
		return int(p_char - '0');
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return int(p_char - 'a') + 10;
	}
	if (p_char >= 'A' && p_char <= 'F') {
		return int(p_char - 'A') + 10;
	}
	return -1;
}

inline constexpr bool is_lead_surrogate(char32_t p_unit) {
	return p_unit >= 0xD800 && p_unit <= 0xDBFF;
}

inline constexpr bool is_trail_surrogate(char32_t p_unit) {
	return p_unit >= 0xDC00 && p_unit <= 0xDFFF;
}
