// String escapes for C, JSON, XML and URIs, and quoting.
#include "core/string/string.h"

#include "core/string/char_utils.h"

#include <cstdlib>

namespace {

bool matches_at(const char32_t *p_text, int p_left, const char *p_literal) {
	for (int i = 0; p_literal[i] != '\0'; i++) {
		if (i >= p_left || p_text[i] != char32_t(uint8_t(p_literal[i]))) {
			return false;
		}
	}
	return true;
}

// Reads the numeric entity at `p_text` ("&#x...;" or "&#...;", `p_left` code points left).
// Returns the code points it spans, or 0 when it is not a valid entity.
int read_numeric_entity(const char32_t *p_text, int p_left, char32_t &r_char) {
	if (p_text[2] == 'x') {
		uint32_t value = 0;
		int i = 3;
		for (; i < p_left; i++) {
			const int digit = hex_digit_value(p_text[i]);
			if (digit < 0) {
				break;
			}
			// A further digit would not fit 32 bits.
			if (value > 0x0FFFFFFF) {
				return 0;
			}
			value = value * 16 + uint32_t(digit);
		}
		if (i >= p_left || p_text[i] != ';' || value == 0) {
			return 0;
		}
		r_char = char32_t(value);
		return i + 1;
	}

	int end = 2;
	while (end < p_left && is_ascii_digit(p_text[end])) {
		end++;
	}
	if (end >= p_left || p_text[end] != ';' || end == 2) {
		return 0;
	}
	const int64_t value = String::to_int(p_text + 2, end - 2);
	if (value < 1 || value > 4294967295LL) {
		return 0;
	}
	r_char = char32_t(uint32_t(value));
	return end + 1;
}

// Writes the unescaped text to `r_out` when it is not null; returns its length either way.
int xml_unescape_into(const char32_t *p_text, int p_length, char32_t *r_out) {
	int written = 0;
	int i = 0;
	while (i < p_length) {
		char32_t out = p_text[i];
		int consumed = 1;
		const int left = p_length - i;
		if (out == '&' && left >= 4) {
			const char32_t *at = p_text + i;
			if (matches_at(at, left, "&lt;")) {
				out = '<';
				consumed = 4;
			} else if (matches_at(at, left, "&gt;")) {
				out = '>';
				consumed = 4;
			} else if (matches_at(at, left, "&amp;")) {
				out = '&';
				consumed = 5;
			} else if (matches_at(at, left, "&apos;")) {
				out = '\'';
				consumed = 6;
			} else if (matches_at(at, left, "&quot;")) {
				out = '"';
				consumed = 6;
			} else if (at[1] == '#') {
				char32_t entity = 0;
				const int span = read_numeric_entity(at, left, entity);
				if (span > 0) {
					out = entity;
					consumed = span;
				}
			}
		}
		if (r_out != nullptr) {
			r_out[written] = out;
		}
		written++;
		i += consumed;
	}
	return written;
}

bool is_uri_unreserved(uint8_t p_byte) {
	return is_ascii_alphanumeric(p_byte) || p_byte == '-' || p_byte == '.' || p_byte == '_' || p_byte == '~';
}

bool is_digit_or_capital(uint8_t p_byte) {
	return is_ascii_digit(p_byte) || (p_byte >= 'A' && p_byte <= 'Z');
}

String uri_decode_bytes(const String &p_text, bool p_plus_is_space) {
	const CharString source = p_text.utf8();
	const int count = source.length();
	const char *bytes = source.get_data();
	CharString decoded;
	decoded.resize(int64_t(count) + 1);
	char *out = decoded.ptrw();
	int written = 0;
	for (int i = 0; i < count; i++) {
		const uint8_t byte = uint8_t(bytes[i]);
		if (byte == '%' && i + 2 < count) {
			const uint8_t first = uint8_t(bytes[i + 1]);
			if (!is_digit_or_capital(first)) {
				out[written++] = '%';
				continue;
			}
			const uint8_t second = uint8_t(bytes[i + 2]);
			if (!is_digit_or_capital(second)) {
				// The '%' is dropped; its two followers are read as ordinary bytes.
				continue;
			}
			// Like the C library, stop at the first character that is no hexadecimal digit.
			const char pair[3] = { char(first), char(second), '\0' };
			out[written++] = char(std::strtol(pair, nullptr, 16));
			i += 2;
		} else if (byte == '+' && p_plus_is_space) {
			out[written++] = ' ';
		} else {
			out[written++] = char(byte);
		}
	}
	String result;
	result.append_utf8(decoded.get_data(), written);
	return result;
}

} // namespace

String String::property_name_encode() const {
	const char32_t *text = get_data();
	for (int i = 0; i < length(); i++) {
		const char32_t c = text[i];
		if (c < 33 || c > 126 || c == '"' || c == ';' || c == '=' || c == '[' || c == ']') {
			return "\"" + c_escape_quotes() + "\"";
		}
	}
	return *this;
}

String String::c_escape() const {
	return replace("\\", "\\\\")
			.replace("\a", "\\a")
			.replace("\b", "\\b")
			.replace("\f", "\\f")
			.replace("\n", "\\n")
			.replace("\r", "\\r")
			.replace("\t", "\\t")
			.replace("\v", "\\v")
			.replace("'", "\\'")
			.replace("\"", "\\\"");
}

String String::c_unescape() const {
	return replace("\\a", "\a")
			.replace("\\b", "\b")
			.replace("\\f", "\f")
			.replace("\\n", "\n")
			.replace("\\r", "\r")
			.replace("\\t", "\t")
			.replace("\\v", "\v")
			.replace("\\'", "'")
			.replace("\\\"", "\"")
			.replace("\\\\", "\\");
}

String String::c_escape_quotes() const {
	return replace("\\", "\\\\").replace("\"", "\\\"");
}

String String::json_escape() const {
	return replace("\\", "\\\\")
			.replace("\b", "\\b")
			.replace("\f", "\\f")
			.replace("\n", "\\n")
			.replace("\r", "\\r")
			.replace("\t", "\\t")
			.replace("\v", "\\v")
			.replace("\"", "\\\"");
}

String String::xml_escape(bool p_escape_quotes) const {
	String escaped = replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
	if (p_escape_quotes) {
		escaped = escaped.replace("'", "&apos;").replace("\"", "&quot;");
	}
	return escaped;
}

String String::xml_unescape() const {
	const int count = length();
	if (count == 0) {
		return String();
	}
	// One pass to measure, one to write, so the result is allocated once.
	const int unescaped_length = xml_unescape_into(get_data(), count, nullptr);
	String result;
	result.resize(int64_t(unescaped_length) + 1);
	char32_t *out = result.ptrw();
	xml_unescape_into(get_data(), count, out);
	out[unescaped_length] = 0;
	return result;
}

String String::uri_encode() const {
	static const char hex_digits[] = "0123456789ABCDEF";
	const CharString source = utf8();
	const int count = source.length();
	const uint8_t *bytes = reinterpret_cast<const uint8_t *>(source.get_data());
	int encoded_length = 0;
	for (int i = 0; i < count; i++) {
		encoded_length += is_uri_unreserved(bytes[i]) ? 1 : 3;
	}
	if (encoded_length == 0) {
		return String();
	}
	String encoded;
	encoded.resize(int64_t(encoded_length) + 1);
	char32_t *out = encoded.ptrw();
	for (int i = 0; i < count; i++) {
		const uint8_t byte = bytes[i];
		if (is_uri_unreserved(byte)) {
			*out++ = byte;
		} else {
			*out++ = '%';
			*out++ = char32_t(hex_digits[byte >> 4]);
			*out++ = char32_t(hex_digits[byte & 0xF]);
		}
	}
	*out = 0;
	return encoded;
}

String String::uri_decode() const {
	return uri_decode_bytes(*this, true);
}

String String::uri_file_decode() const {
	return uri_decode_bytes(*this, false);
}

bool String::is_quoted_text() const {
	const int count = length();
	if (count == 0) {
		return false;
	}
	const char32_t first = get_data()[0];
	const char32_t last = get_data()[count - 1];
	return (first == '"' && last == '"') || (first == '\'' && last == '\'');
}

String String::quoted_with(const String &p_quote) const {
	return p_quote + *this + p_quote;
}

String String::unquoted() const {
	if (!is_quoted_text()) {
		return *this;
	}
	// A lone quote character is both the opening and the closing one.
	if (length() < 2) {
		return String();
	}
	return substr(1, length() - 2);
}

String String::quote_key_if_needed() const {
	const int count = length();
	const char32_t *text = get_data();
	bool needs_quotes = false;
	for (int i = 0; i < count; i++) {
		const char32_t c = text[i];
		if (c < 33 || c > 126 || c == '"' || c == ';' || c == '=' || c == '[' || c == ']') {
			needs_quotes = true;
			break;
		}
	}
	if (!needs_quotes) {
		return *this;
	}
	return "\"" + c_escape_quotes() + "\"";
}
