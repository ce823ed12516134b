// URL parsing, identifier word case, edge trimming, one-character replacement and hexadecimal text.
#include "core/string/string.h"

#include "core/crypto/crypto_core.h"
#include "core/string/char_utils.h"
#include "core/string/letter_case_ranges.h"

#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool is_upper_case(char32_t p_char) {
	return is_in_ranges(upper_case_letters, p_char);
}

bool is_lower_case(char32_t p_char) {
	return is_in_ranges(lower_case_letters, p_char);
}

bool is_word_separator(char32_t p_char) {
	switch (p_char) {
		case '-':
		case '_':
		case 0x2010:
		case 0x2011:
		case ' ':
		case 0x0085:
		case 0x00A0:
		case 0x1680:
		case 0x2028:
		case 0x2029:
		case 0x202F:
		case 0x205F:
		case 0x3000:
			return true;
		default:
			return (p_char >= 0x0009 && p_char <= 0x000D) || (p_char >= 0x2000 && p_char <= 0x200B);
	}
}

bool is_scheme_char(char32_t p_char) {
	return is_ascii_alphanumeric(p_char) || p_char == '+' || p_char == '-' || p_char == '.';
}

// Whether a new word starts at `p_index` (≥ 1) of an identifier.
bool starts_word(const char32_t *p_text, int p_length, int p_index) {
	const char32_t previous = p_text[p_index - 1];
	const char32_t current = p_text[p_index];
	const bool next_is_lower = p_index + 1 < p_length && is_lower_case(p_text[p_index + 1]);
	if (is_upper_case(current)) {
		// aA, AAa, 2Aa.
		return is_lower_case(previous) || ((is_upper_case(previous) || is_ascii_digit(previous)) && next_is_lower);
	}
	if (is_lower_case(current)) {
		// 2aa.
		return is_ascii_digit(previous) && next_is_lower;
	}
	// a2, A2.
	return is_ascii_digit(current) && (is_upper_case(previous) || is_lower_case(previous));
}

enum class WordStyle {
	CAPITALIZED,
	CAMEL,
	PASCAL,
};

// Joins the space-separated words of the trimmed lower-case word list, with the initials cased for the style.
String join_words(const String &p_identifier, WordStyle p_style) {
	const String words = p_identifier.spaced_lowercase_words().strip_edges();
	const int count = words.length();
	if (count == 0) {
		return String();
	}
	String result;
	result.resize(count + 1);
	char32_t *destination = result.ptrw();
	const char32_t *text = words.get_data();
	int written = 0;
	bool first_word = true;
	for (int i = 0; i < count;) {
		if (text[i] == ' ') {
			i++;
			continue;
		}
		if (!first_word && p_style == WordStyle::CAPITALIZED) {
			destination[written++] = ' ';
		}
		const bool lower_initial = first_word && p_style == WordStyle::CAMEL;
		destination[written++] = lower_initial ? String::char_to_lower(text[i]) : String::char_to_upper(text[i]);
		for (i++; i < count && text[i] != ' '; i++) {
			destination[written++] = text[i];
		}
		first_word = false;
	}
	destination[written] = 0;
	result.resize(written + 1);
	return result;
}

int find_code_point(const char32_t *p_text, int p_length, char32_t p_char) {
	int i = 0;
#ifdef __SSE2__
	// Eight code points per step; the scalar loop below pins down the match inside the block.
	const __m128i key = _mm_set1_epi32(int32_t(p_char));
	for (; i + 8 <= p_length; i += 8) {
		const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p_text + i));
		const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p_text + i + 4));
		const __m128i equal = _mm_or_si128(_mm_cmpeq_epi32(low, key), _mm_cmpeq_epi32(high, key));
		if (_mm_movemask_epi8(equal) != 0) {
			break;
		}
	}
#endif
	for (; i < p_length; i++) {
		if (p_text[i] == p_char) {
			return i;
		}
	}
	return -1;
}

void copy_replacing(const char32_t *p_source, char32_t *p_destination, int p_length, char32_t p_key, char32_t p_with) {
	int i = 0;
#ifdef __SSE2__
	const __m128i key = _mm_set1_epi32(int32_t(p_key));
	const __m128i with = _mm_set1_epi32(int32_t(p_with));
	for (; i + 8 <= p_length; i += 8) {
		for (int half = 0; half < 8; half += 4) {
			const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p_source + i + half));
			const __m128i equal = _mm_cmpeq_epi32(chars, key);
			const __m128i replaced = _mm_or_si128(_mm_and_si128(equal, with), _mm_andnot_si128(equal, chars));
			_mm_storeu_si128(reinterpret_cast<__m128i *>(p_destination + i + half), replaced);
		}
	}
#endif
	for (; i < p_length; i++) {
		p_destination[i] = p_source[i] == p_key ? p_with : p_source[i];
	}
}

// Built without the checked append, so that a stray surrogate shows as itself in the message.
String one_char_text(char32_t p_char) {
	String text;
	text.resize(2);
	char32_t *destination = text.ptrw();
	destination[0] = p_char;
	destination[1] = 0;
	return text;
}

String bad_hex_char_message(char32_t p_char, int p_index) {
	return "Invalid hexadecimal character \"" + one_char_text(p_char) + "\" at index " + int_to_string(p_index) + ".";
}

} // namespace

Error String::parse_url_components(String &r_scheme, String &r_host, int &r_port, String &r_path,
		String &r_fragment) const {
	r_scheme = String();
	r_host = String();
	r_port = 0;
	r_path = String();
	r_fragment = String();

	String base = *this;
	int position = base.find("://");
	if (position != -1) {
		bool valid_scheme = true;
		for (int i = 0; i < position; i++) {
			if (!is_scheme_char(base[i])) {
				valid_scheme = false;
				break;
			}
		}
		if (valid_scheme) {
			r_scheme = base.substr(0, position + 3).to_lower();
			base = base.substr(position + 3);
		}
	}

	position = base.find_char('#');
	if (position != -1) {
		r_fragment = base.substr(position + 1);
		base = base.substr(0, position);
	}

	position = base.find_char('/');
	if (position != -1) {
		r_path = base.substr(position);
		base = base.substr(0, position);
	}

	// User information is dropped.
	position = base.find_char('@');
	if (position != -1) {
		base = base.substr(position + 1);
	}

	if (base.begins_with("[")) {
		// A bracketed IPv6 address may contain colons of its own.
		position = base.rfind_char(']');
		if (position == -1) {
			return ERR_INVALID_PARAMETER;
		}
		r_host = base.substr(1, position - 1);
		base = base.substr(position + 1);
	} else {
		int colons = 0;
		for (const char32_t c : base) {
			colons += c == ':';
		}
		if (colons > 1) {
			return ERR_INVALID_PARAMETER;
		}
		position = base.find_char(':');
		if (position == -1) {
			r_host = base;
			base = String();
		} else {
			r_host = base.substr(0, position);
			base = base.substr(position);
		}
	}

	if (r_host.is_empty()) {
		return ERR_INVALID_PARAMETER;
	}
	r_host = r_host.to_lower();

	if (!base.is_empty() && base[0] == ':') {
		const String port_text = base.substr(1);
		if (!port_text.is_valid_int()) {
			return ERR_INVALID_PARAMETER;
		}
		const int64_t port = port_text.to_int();
		r_port = int(port);
		if (port <= 0 || port > 65535) {
			return ERR_INVALID_PARAMETER;
		}
	}
	return OK;
}

String String::spaced_lowercase_words() const {
	if (is_empty()) {
		return *this;
	}
	const char32_t *text = get_data();
	const int count = length();
	int breaks = 0;
	for (int i = 1; i < count; i++) {
		breaks += starts_word(text, count, i);
	}
	String result;
	result.resize(int64_t(count) + breaks + 1);
	char32_t *destination = result.ptrw();
	int written = 0;
	for (int i = 0; i < count; i++) {
		if (i > 0 && starts_word(text, count, i)) {
			destination[written++] = ' ';
		}
		destination[written++] = is_word_separator(text[i]) ? U' ' : char_to_lower(text[i]);
	}
	destination[written] = 0;
	return result == *this ? *this : result;
}

String String::capitalize() const {
	const String result = join_words(*this, WordStyle::CAPITALIZED);
	return result == *this ? *this : result;
}

String String::to_camel_case() const {
	const String result = join_words(*this, WordStyle::CAMEL);
	return result == *this ? *this : result;
}

String String::to_pascal_case() const {
	const String result = join_words(*this, WordStyle::PASCAL);
	return result == *this ? *this : result;
}

String String::to_snake_case() const {
	return spaced_lowercase_words().replace_char(' ', '_');
}

String String::to_kebab_case() const {
	return spaced_lowercase_words().replace_char(' ', '-');
}

String String::strip_edges(bool p_left, bool p_right) const {
	const char32_t *text = get_data();
	const int count = length();
	int begin = 0;
	int end = count;
	if (p_left) {
		while (begin < count && text[begin] <= 32) {
			begin++;
		}
	}
	if (p_right) {
		while (end > begin && text[end - 1] <= 32) {
			end--;
		}
	}
	if (begin == end) {
		return String();
	}
	return substr(begin, end - begin);
}

String String::replace_char(char32_t p_key, char32_t p_with) const {
	ERR_FAIL_COND_V_MSG(p_with == 0, *this, "`with` must not be the NUL character.");
	if (p_key == 0 || is_empty()) {
		return *this;
	}
	const char32_t *text = get_data();
	const int count = length();
	const int first = find_code_point(text, count, p_key);
	if (first == -1) {
		return *this;
	}
	String result;
	result.resize(count + 1);
	char32_t *destination = result.ptrw();
	std::memcpy(destination, text, first * sizeof(char32_t));
	copy_replacing(text + first, destination + first, count - first, p_key, p_with);
	destination[count] = 0;
	return result;
}

Vector<uint8_t> String::hex_decode() const {
	ERR_FAIL_COND_V_MSG(length() % 2 != 0, Vector<uint8_t>(), "Hexadecimal string of uneven length.");
	Vector<uint8_t> bytes;
	const int count = length() / 2;
	if (count == 0) {
		return bytes;
	}
	bytes.resize(count);
	uint8_t *destination = bytes.ptrw();
	const char32_t *text = get_data();
	for (int i = 0; i < count; i++) {
		const int high = hex_digit_value(text[2 * i]);
		if (high < 0) {
			ERR_FAIL_V_MSG(Vector<uint8_t>(), bad_hex_char_message(text[2 * i], 2 * i));
		}
		const int low = hex_digit_value(text[2 * i + 1]);
		if (low < 0) {
			ERR_FAIL_V_MSG(Vector<uint8_t>(), bad_hex_char_message(text[2 * i + 1], 2 * i + 1));
		}
		destination[i] = uint8_t((high << 4) | low);
	}
	return bytes;
}

String String::hex_from_bytes(const uint8_t *p_bytes, int p_length) {
	if (p_length <= 0) {
		return String();
	}
	ERR_FAIL_COND_V(p_length >= std::numeric_limits<int32_t>::max() / 2, String());
	static const char digits[] = "0123456789abcdef";
	String result;
	result.resize(int64_t(p_length) * 2 + 1);
	char32_t *destination = result.ptrw();
	for (int i = 0; i < p_length; i++) {
		*destination++ = char32_t(digits[p_bytes[i] >> 4]);
		*destination++ = char32_t(digits[p_bytes[i] & 0xF]);
	}
	*destination = 0;
	return result;
}

String String::md5_digest_to_hex(const uint8_t *p_digest) {
	return hex_from_bytes(p_digest, 16);
}

String String::md5_text() const {
	const CharString text = utf8();
	uint8_t digest[16] = {};
	CryptoCore::md5(reinterpret_cast<const uint8_t *>(text.get_data()), uint64_t(text.length()), digest);
	return md5_digest_to_hex(digest);
}
