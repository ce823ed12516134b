// Text encodings: decoders appending to a String and encoders producing byte texts.
#include "core/string/string.h"

#include "core/string/ascii_words.h"
#include "core/string/char_utils.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"

#include <bit>
#include <cstring>

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

} // namespace

void print_unicode_error(const String &p_message, bool p_critical) {
	if (p_critical) {
		print_error(vformat(U"Unicode parsing error, some characters were replaced with \uFFFD (U+FFFD): %s", p_message));
		return;
	}
	print_error(vformat("Unicode parsing error: %s", p_message));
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

Error String::append_ascii(const char *p_text, int p_length) {
	if (p_text == nullptr) {
		return ERR_INVALID_DATA;
	}
	if (p_length <= 0) {
		return OK;
	}
	Error result = OK;
	char32_t *destination = _grow_for_append(p_length);
	for (int i = 0; i < p_length; i++) {
		const uint8_t byte = static_cast<uint8_t>(p_text[i]);
		if (byte == 0) {
			print_unicode_error("Unexpected NUL character", true);
			destination[i] = REPLACEMENT_CHARACTER;
			continue;
		}
		if (byte > 127) {
			print_unicode_error(vformat("Invalid ASCII codepoint (%x)", unsigned(byte)), true);
			destination[i] = REPLACEMENT_CHARACTER;
			result = ERR_INVALID_DATA;
			continue;
		}
		destination[i] = byte;
	}
	return result;
}

Error String::append_utf32(const char32_t *p_text) {
	if (p_text == nullptr) {
		return ERR_INVALID_DATA;
	}
	int length = 0;
	while (p_text[length] != 0) {
		length++;
	}
	return append_utf32(p_text, length);
}

Error String::append_utf32(const char32_t *p_text, int p_length) {
	if (p_text == nullptr) {
		return ERR_INVALID_DATA;
	}
	if (p_length <= 0) {
		return OK;
	}
	// Growing can move or replace the buffer when `p_text` points into it: a shared copy then
	// keeps the old buffer alive while we read from it.
	const bool reads_own_text = p_text >= get_data() && p_text < get_data() + size();
	const String source = reads_own_text ? *this : String();
	Error result = OK;
	char32_t *destination = _grow_for_append(p_length);
	for (int i = 0; i < p_length; i++) {
		const char32_t c = p_text[i];
		if (c == 0) {
			print_unicode_error("Unexpected NUL character", true);
		} else if (c >= 0xD800 && c <= 0xDFFF) {
			print_unicode_error(vformat("Unpaired surrogate (%x)", unsigned(c)), true);
		} else if (c >= 0x110000) {
			print_unicode_error(vformat("Invalid unicode codepoint (%x)", unsigned(c)), true);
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

// One UTF-8 decoding step: the code point to store and how many bytes to move on.
struct Utf8Step {
	char32_t code_point;
	int advance;
	bool defect;
};

Utf8Step utf8_defect(const String &p_message, bool p_critical, int p_advance) {
	print_unicode_error(p_message, p_critical);
	return { REPLACEMENT_CHARACTER, p_advance, true };
}

bool is_continuation_byte(unsigned p_byte) {
	return (p_byte & 0xC0) == 0x80;
}

// Decodes the sequence starting at a non-zero lead byte with `p_available` bytes left in the
// input. A defect moves on by one byte, so that a byte which cannot continue the sequence is
// looked at again as a lead byte; a bad third or fourth byte is skipped to directly.
Utf8Step decode_utf8_step(const uint8_t *p_bytes, int p_available) {
	const unsigned lead = p_bytes[0];
	if (lead < 0x80) {
		return { lead, 1, false };
	}

	if (lead >= 0xC0 && lead <= 0xDF) {
		if (p_available < 2) {
			return utf8_defect(vformat("Missing %x UTF-8 continuation byte", lead), true, 1);
		}
		const unsigned second = p_bytes[1];
		if (!is_continuation_byte(second)) {
			return utf8_defect(vformat("Byte %x is not a correct continuation byte after %x", second, lead), false, 1);
		}
		const char32_t value = ((lead & 0x1F) << 6) | (second & 0x3F);
		if (value < 0x80) {
			return utf8_defect(vformat("Overlong encoding (%x %x)", lead, second), false, 1);
		}
		return { value, 2, false };
	}

	// In longer sequences a 0 byte ends the text, so it counts as missing.
	auto present = [&](int p_index) { return p_index < p_available && p_bytes[p_index] != 0; };

	// Three- and four-byte sequences share their first two continuation bytes' checks.
	if (lead >= 0xE0 && lead <= 0xF7) {
		if (!present(1)) {
			return utf8_defect(vformat("Missing %x UTF-8 continuation byte", lead), true, 1);
		}
		// The narrowed ranges after E0 and F0 rule out overlong forms, after ED encoded surrogates
		// and after F4 values past U+10FFFF.
		const unsigned second = p_bytes[1];
		const unsigned low = lead == 0xE0 ? 0xA0 : (lead == 0xF0 ? 0x90 : 0x80);
		const unsigned high = lead == 0xED ? 0x9F : (lead == 0xF4 ? 0x8F : 0xBF);
		if (second < low || second > high) {
			return utf8_defect(vformat("Byte %x is not a correct continuation byte after %x", second, lead), false, 1);
		}
		if (!present(2)) {
			return utf8_defect(vformat("Missing %x %x UTF-8 continuation byte", lead, second), true, 1);
		}
		const unsigned third = p_bytes[2];
		if (!is_continuation_byte(third)) {
			return utf8_defect(vformat("Byte %x is not a correct continuation byte after %x %x", third, lead, second), false, 2);
		}
		if (lead <= 0xEF) {
			return { ((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F), 3, false };
		}
		if (!present(3)) {
			return utf8_defect(vformat("Missing %x %x %x UTF-8 continuation byte", lead, second, third), true, 1);
		}
		const unsigned fourth = p_bytes[3];
		if (!is_continuation_byte(fourth)) {
			return utf8_defect(vformat("Byte %x is not a correct continuation byte after %x %x %x", fourth, lead, second, third), false, 3);
		}
		const char32_t value = ((lead & 0x07) << 18) | ((second & 0x3F) << 12) | ((third & 0x3F) << 6) | (fourth & 0x3F);
		// Leads F5 to F7 pass the byte checks but decode beyond the Unicode range.
		if (value >= 0x110000) {
			return utf8_defect(vformat("Invalid unicode codepoint (%d)", int(value)), true, 1);
		}
		return { value, 4, false };
	}

	return utf8_defect(vformat("Invalid UTF-8 leading byte (%x)", lead), true, 1);
}

} // namespace

Error String::append_utf8(const char *p_text, int p_length) {
	if (p_text == nullptr) {
		return ERR_INVALID_DATA;
	}
	const uint8_t *bytes = reinterpret_cast<const uint8_t *>(p_text);
	// The comparisons stop at the first differing byte, so a short 0-terminated text is not overread.
	if ((p_length < 0 || p_length > 2) && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
		bytes += 3;
		if (p_length > 0) {
			p_length -= 3;
		}
	}
	if (p_length < 0) {
		p_length = int(std::strlen(reinterpret_cast<const char *>(bytes)));
	}
	if (p_length == 0) {
		return OK;
	}

	// Every byte yields at most one code point: grow for the worst case, then shrink once.
	const int64_t old_size = size();
	const int old_length = length();
	char32_t *destination = _grow_for_append(p_length);
	int written = 0;
	bool defect = false;
	for (int i = 0; i < p_length && bytes[i] != 0;) {
		// Most text is ASCII: those bytes are their own code points, without the decoding step.
		while (p_length - i >= 8 && word_is_plain_ascii(load_byte_word(bytes + i))) {
			for (int k = 0; k < 8; k++) {
				destination[written + k] = bytes[i + k];
			}
			written += 8;
			i += 8;
		}
		if (i >= p_length || bytes[i] == 0) {
			break;
		}
		if (bytes[i] < 0x80) {
			destination[written++] = bytes[i++];
			continue;
		}
		const Utf8Step step = decode_utf8_step(bytes + i, p_length - i);
		destination[written++] = step.code_point;
		defect = defect || step.defect;
		i += step.advance;
	}

	if (written == 0 && old_size == 0) {
		resize(0);
	} else {
		resize(int64_t(old_length) + written + 1);
		ptrw()[old_length + written] = 0;
	}
	return defect ? ERR_INVALID_DATA : OK;
}

namespace {

// Reads UTF-16 units in the input's byte order.
struct Utf16Units {
	const char16_t *units;
	int count;
	bool swap;

	char32_t operator[](int p_index) const {
		const char16_t unit = units[p_index];
		return swap ? char16_t((unit << 8) | (unit >> 8)) : unit;
	}
};

} // namespace

Error String::append_utf16(const char16_t *p_text, int p_length, bool p_default_little_endian) {
	if (p_text == nullptr) {
		return ERR_INVALID_DATA;
	}
	if (p_length == 0) {
		return OK;
	}

	bool swap = p_default_little_endian != (std::endian::native == std::endian::little);
	if (p_text[0] == 0xFEFF || p_text[0] == 0xFFFE) {
		swap = p_text[0] == 0xFFFE;
		p_text++;
		if (p_length > 0) {
			p_length--;
		}
	}
	int unit_count = 0;
	while ((p_length < 0 || unit_count < p_length) && p_text[unit_count] != 0) {
		unit_count++;
	}
	const Utf16Units units{ p_text, unit_count, swap };

	// First pass: count the code points and report the surrogates that cannot be paired.
	int char_count = 0;
	bool unpaired = false;
	for (int i = 0; i < units.count; i++) {
		const char32_t unit = units[i];
		char_count++;
		if (is_lead_surrogate(unit)) {
			if (i + 1 == units.count) {
				print_unicode_error(vformat("Unpaired lead surrogate (%x [eol])", unsigned(unit)));
				unpaired = true;
				continue;
			}
			const char32_t next = units[i + 1];
			if (is_trail_surrogate(next)) {
				i++;
			} else if (is_lead_surrogate(next)) {
				print_unicode_error(vformat("Unpaired lead surrogate (%x [trail?] %x)", unsigned(unit), unsigned(next)));
				unpaired = true;
			}
			// A lead before any other unit is kept as it is, without a report.
			continue;
		}
		if (is_trail_surrogate(unit)) {
			const char32_t previous = i > 0 ? units[i - 1] : 0;
			print_unicode_error(vformat("Unpaired trail surrogate (%x [lead?] %x)", unsigned(previous), unsigned(unit)));
			unpaired = true;
		}
	}
	if (char_count == 0) {
		return OK;
	}

	// Second pass: pairs are joined, every other unit (unpaired surrogates included) is kept.
	char32_t *destination = _grow_for_append(char_count);
	for (int i = 0; i < units.count; i++) {
		const char32_t unit = units[i];
		if (is_lead_surrogate(unit) && i + 1 < units.count && is_trail_surrogate(units[i + 1])) {
			*destination++ = 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00);
			i++;
			continue;
		}
		*destination++ = unit;
	}
	return unpaired ? ERR_PARSE_ERROR : OK;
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
			print_unicode_error(vformat("Invalid unicode codepoint (%x), cannot represent as UTF-8", unsigned(c)), true);
		} else if (bytes > 4) {
			print_unicode_error(vformat("Invalid unicode codepoint (%x)", unsigned(c)));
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
			print_unicode_error(vformat("Non scalar value (%x)", unsigned(c)), true);
			out = write_utf8(out, REPLACEMENT_CHARACTER, 3);
			continue;
		}
		out = write_utf8(out, c, utf8_byte_count(c));
	}
	*out = 0;
	return result;
}

CharString String::ascii(bool p_allow_extended) const {
	if (is_empty()) {
		return CharString();
	}
	const int count = length();
	const char32_t *text = get_data();
	const char32_t highest = p_allow_extended ? 0xFF : 0x7F;
	CharString result;
	result.resize(int64_t(count) + 1);
	char *out = result.ptrw();
	for (int i = 0; i < count; i++) {
		const char32_t c = text[i];
		if (c > highest) {
			print_unicode_error(vformat("Invalid unicode codepoint (%x), cannot represent as ASCII/Latin-1", unsigned(c)));
			out[i] = ' ';
			continue;
		}
		out[i] = char(c);
	}
	out[count] = 0;
	return result;
}

Char16String String::utf16() const {
	if (is_empty()) {
		return Char16String();
	}
	const int count = length();
	const char32_t *text = get_data();
	int64_t total = 0;
	for (int i = 0; i < count; i++) {
		const char32_t c = text[i];
		if (c >= 0xD800 && c <= 0xDFFF) {
			print_unicode_error(vformat("Unpaired surrogate (%x)", unsigned(c)));
		} else if (c > 0x10FFFF) {
			print_unicode_error(vformat("Invalid unicode codepoint (%x), cannot represent as UTF-16", unsigned(c)), true);
		}
		total += (c >= 0x10000 && c <= 0x10FFFF) ? 2 : 1;
	}

	Char16String result;
	result.resize(total + 1);
	char16_t *out = result.ptrw();
	for (int i = 0; i < count; i++) {
		const char32_t c = text[i];
		if (c <= 0xFFFF) {
			*out++ = char16_t(c);
		} else if (c <= 0x10FFFF) {
			*out++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
			*out++ = char16_t(0xDC00 | (c & 0x3FF));
		} else {
			*out++ = char16_t(REPLACEMENT_CHARACTER);
		}
	}
	*out = 0;
	return result;
}

String String::latin1(const char *p_text, int p_length) {
	String result;
	if (p_length < 0) {
		p_length = p_text ? int(std::strlen(p_text)) : 0;
	}
	result.append_latin1(p_text, p_length);
	return result;
}

String String::utf8(const char *p_text, int p_length) {
	String result;
	result.append_utf8(p_text, p_length);
	return result;
}

String String::utf16(const char16_t *p_text, int p_length) {
	String result;
	result.append_utf16(p_text, p_length);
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
