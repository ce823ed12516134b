// Text encodings: decoders appending to a String and encoders producing byte texts.
#include "core/string/string.h"

#include "core/string/print_string.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Builds the ASCII text of a decoder message with printf-style numbers.
[[gnu::format(printf, 1, 2)]] String message_text(const char *p_format, ...) {
	char buffer[160];
	va_list arguments;
	va_start(arguments, p_format);
	std::vsnprintf(buffer, sizeof(buffer), p_format, arguments);
	va_end(arguments);
	return String(buffer);
}

} // namespace

void print_unicode_error(const String &p_message, bool p_critical) {
	const String prefix = p_critical
			? String(U"Unicode parsing error, some characters were replaced with \uFFFD (U+FFFD): ")
			: String("Unicode parsing error: ");
	print_error(prefix + p_message);
}

void String::append_latin1(const char *p_text) {
	append_latin1(p_text, p_text ? int(std::strlen(p_text)) : 0);
}

void String::append_latin1(const char *p_text, int p_length) {
	if (p_text == nullptr || p_length <= 0) {
		return;
	}
	char32_t *destination = _grow_for_append(p_length);
	for (int i = 0; i < p_length; i++) {
		const uint8_t byte = static_cast<uint8_t>(p_text[i]);
		if (byte == 0) {
			print_unicode_error("Unexpected NUL character", true);
			destination[i] = REPLACEMENT_CHARACTER;
			continue;
		}
		destination[i] = byte;
	}
}

Error String::append_utf32(const char32_t *p_text) {
	if (p_text == nullptr) {
		return OK;
	}
	int length = 0;
	while (p_text[length] != 0) {
		length++;
	}
	return append_utf32(p_text, length);
}

Error String::append_utf32(const char32_t *p_text, int p_length) {
	if (p_text == nullptr || p_length <= 0) {
		return OK;
	}
	Error result = OK;
	char32_t *destination = _grow_for_append(p_length);
	for (int i = 0; i < p_length; i++) {
		const char32_t c = p_text[i];
		if (c == 0) {
			print_unicode_error("Unexpected NUL character", true);
		} else if (c >= 0xD800 && c <= 0xDFFF) {
			print_unicode_error(message_text("Unpaired surrogate (%x)", unsigned(c)), true);
		} else if (c >= 0x110000) {
			print_unicode_error(message_text("Invalid unicode codepoint (%x)", unsigned(c)), true);
		} else {
			destination[i] = c;
			continue;
		}
		destination[i] = REPLACEMENT_CHARACTER;
		result = ERR_PARSE_ERROR;
	}
	return result;
}

namespace {

// Bytes of one code point in the UTF-8 encoder; code points at 2^31 and above become U+FFFD.
int utf8_byte_count(char32_t p_char) {
	if (p_char < 0x80) {
		return 1;
	}
	if (p_char < 0x800) {
		return 2;
	}
	if (p_char < 0x10000) {
		return 3;
	}
	if (p_char < 0x200000) {
		return 4;
	}
	if (p_char < 0x4000000) {
		return 5;
	}
	if (p_char < 0x80000000) {
		return 6;
	}
	return 3;
}

char *write_utf8(char *p_out, char32_t p_char, int p_bytes) {
	static constexpr uint8_t lead_marks[] = { 0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC };
	const int continuation_bytes = p_bytes - 1;
	*p_out++ = char(lead_marks[p_bytes] | (p_char >> (6 * continuation_bytes)));
	for (int shift = 6 * (continuation_bytes - 1); shift >= 0; shift -= 6) {
		*p_out++ = char(0x80 | ((p_char >> shift) & 0x3F));
	}
	return p_out;
}

} // namespace

CharString String::utf8(Vector<uint8_t> *r_char_lengths) const {
	if (is_empty()) {
		return CharString();
	}
	const int count = length();
	const char32_t *text = get_data();
	if (r_char_lengths) {
		r_char_lengths->resize(count);
	}
	uint8_t *char_lengths = r_char_lengths ? r_char_lengths->ptrw() : nullptr;
	int64_t total = 0;
	for (int i = 0; i < count; i++) {
		const char32_t c = text[i];
		const int bytes = utf8_byte_count(c);
		if (c >= 0x80000000) {
			print_unicode_error(message_text("Invalid unicode codepoint (%x), cannot represent as UTF-8", unsigned(c)), true);
		} else if (bytes > 4) {
			print_unicode_error(message_text("Invalid unicode codepoint (%x)", unsigned(c)));
		}
		if (char_lengths) {
			char_lengths[i] = uint8_t(bytes);
		}
		total += bytes;
	}

	CharString result;
	result.resize(total + 1);
	char *out = result.ptrw();
	for (int i = 0; i < count; i++) {
		const char32_t c = text[i];
		if (c >= 0x80000000) {
			print_unicode_error(message_text("Non scalar value (%x)", unsigned(c)), true);
			out = write_utf8(out, REPLACEMENT_CHARACTER, 3);
			continue;
		}
		out = write_utf8(out, c, utf8_byte_count(c));
	}
	*out = 0;
	return result;
}

void CharString::copy_from(const char *p_text) {
	if (p_text == nullptr || p_text[0] == 0) {
		_cowdata.resize(0);
		return;
	}
	const int64_t size = int64_t(std::strlen(p_text)) + 1;
	const Error err = _cowdata.resize(size);
	ERR_FAIL_COND_MSG(err != OK, "Failed to copy C-string.");
	std::memcpy(_cowdata.ptrw(), p_text, size);
}

bool CharString::operator==(const CharString &p_other) const {
	return length() == p_other.length() && std::memcmp(get_data(), p_other.get_data(), length()) == 0;
}

bool CharString::operator<(const CharString &p_other) const {
	return std::strcmp(get_data(), p_other.get_data()) < 0;
}

const char16_t *Char16String::get_data() const {
	static const char16_t empty[1] = { 0 };
	return _cowdata.size() ? _cowdata.ptr() : empty;
}
