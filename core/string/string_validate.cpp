// String validators for identifiers, numbers, colours and IP addresses, and identifier repairs.
#include "core/string/string.h"

#include "core/io/ip_address.h"
#include "core/math/color.h"
#include "core/string/char_utils.h"
#include "core/string/identifier_chars.h"

bool String::is_valid_ascii_identifier() const {
	const int count = length();
	if (count == 0) {
		return false;
	}
	const char32_t *text = get_data();
	if (is_ascii_digit(text[0])) {
		return false;
	}
	for (int i = 0; i < count; i++) {
		if (!is_ascii_letter(text[i]) && !is_ascii_digit(text[i]) && text[i] != '_') {
			return false;
		}
	}
	return true;
}

bool String::is_valid_unicode_identifier() const {
	const int count = length();
	if (count == 0) {
		return false;
	}
	const char32_t *text = get_data();
	if (!is_unicode_identifier_start(text[0])) {
		return false;
	}
	for (int i = 1; i < count; i++) {
		if (!is_unicode_identifier_continue(text[i])) {
			return false;
		}
	}
	return true;
}

String String::make_unicode_identifier() const {
	if (is_empty()) {
		return "_";
	}
	String identifier = is_unicode_identifier_start(get_data()[0]) ? *this : "_" + *this;
	const int count = identifier.length();
	char32_t *text = nullptr;
	for (int i = 0; i < count; i++) {
		if (is_unicode_identifier_continue(identifier.get_data()[i])) {
			continue;
		}
		// Unshare only when a repair is needed.
		if (text == nullptr) {
			text = identifier.ptrw();
		}
		text[i] = '_';
	}
	return identifier;
}

bool String::is_valid_hex_number(bool p_with_prefix) const {
	const int count = length();
	if (count == 0) {
		return false;
	}
	const char32_t *text = get_data();
	if (count == 1) {
		return !p_with_prefix && is_hex_digit(text[0]);
	}
	int from = (text[0] == '+' || text[0] == '-') ? 1 : 0;
	if (p_with_prefix) {
		// Only the small 'x' makes a prefix.
		if (count < 3 || text[from] != '0' || text[from + 1] != 'x') {
			return false;
		}
		from += 2;
	}
	if (from == count) {
		return false;
	}
	for (int i = from; i < count; i++) {
		if (!is_hex_digit(text[i])) {
			return false;
		}
	}
	return true;
}

bool String::is_valid_float() const {
	const int count = length();
	if (count == 0) {
		return false;
	}
	const char32_t *text = get_data();
	const int from = (text[0] == '+' || text[0] == '-') ? 1 : 0;
	if (from == count) {
		return false;
	}

	bool digits_seen = false;
	bool exponent_seen = false;
	bool point_seen = false;
	bool exponent_sign_seen = false;
	bool exponent_digits_seen = false;
	for (int i = from; i < count; i++) {
		const char32_t c = text[i];
		if (is_ascii_digit(c)) {
			if (exponent_seen) {
				exponent_digits_seen = true;
			} else {
				digits_seen = true;
			}
		} else if ((c == 'e' || c == 'E') && digits_seen && !exponent_seen) {
			exponent_seen = true;
		} else if (c == '.' && !point_seen && !exponent_seen) {
			point_seen = true;
		} else if ((c == '+' || c == '-') && exponent_seen && !exponent_digits_seen && !exponent_sign_seen) {
			exponent_sign_seen = true;
		} else {
			return false;
		}
	}
	return digits_seen;
}

bool String::is_valid_html_color() const {
	return Color::html_is_valid(*this);
}

bool String::is_valid_ip_address() const {
	return IPAddress::is_valid_ip_address(*this);
}

String String::validate_node_name() const {
	const int count = length();
	const char32_t *source = get_data();
	String name = *this;
	char32_t *text = nullptr;
	for (int i = 0; i < count; i++) {
		switch (source[i]) {
			case '"':
			case '%':
			case '.':
			case '/':
			case ':':
			case '@':
				// Unshare only when a character is replaced.
				if (text == nullptr) {
					text = name.ptrw();
				}
				text[i] = '_';
				break;
			default:
				break;
		}
	}
	return name;
}
