// String, the engine's text value: 32-bit code points in a copy-on-write buffer.
// CharString and Char16String are its 8-bit and 16-bit encoded counterparts.
#pragma once

#include "core/templates/cowdata.h"
#include "core/templates/vector.h"

#include <cstdint>

// An 8-bit (UTF-8, ASCII, Latin-1) text with a terminating 0 counted in the buffer.
class CharString {
	CowData<char> _cowdata;

public:
	CharString() = default;
	CharString(const char *p_text) { copy_from(p_text); }

	CharString &operator=(const char *p_text) {
		copy_from(p_text);
		return *this;
	}

	// Length without the terminator.
	int length() const { return _cowdata.size() ? int(_cowdata.size() - 1) : 0; }
	int64_t size() const { return _cowdata.size(); }
	bool is_empty() const { return length() == 0; }
	const char *get_data() const { return _cowdata.size() ? _cowdata.ptr() : ""; }
	const char *ptr() const { return _cowdata.ptr(); }
	char *ptrw() { return _cowdata.ptrw(); }
	Error resize(int64_t p_size) { return _cowdata.resize(p_size); }
	char get(int64_t p_index) const { return _cowdata.get(p_index); }
	void set(int64_t p_index, char p_value) { _cowdata.set(p_index, p_value); }

	bool operator==(const CharString &p_other) const;
	bool operator!=(const CharString &p_other) const { return !(*this == p_other); }
	bool operator<(const CharString &p_other) const;

	void copy_from(const char *p_text);
};

// A 16-bit (UTF-16, host byte order) text with a terminating 0 counted in the buffer.
class Char16String {
	CowData<char16_t> _cowdata;

public:
	int length() const { return _cowdata.size() ? int(_cowdata.size() - 1) : 0; }
	int64_t size() const { return _cowdata.size(); }
	bool is_empty() const { return length() == 0; }
	const char16_t *get_data() const;
	const char16_t *ptr() const { return _cowdata.ptr(); }
	char16_t *ptrw() { return _cowdata.ptrw(); }
	Error resize(int64_t p_size) { return _cowdata.resize(p_size); }
	char16_t get(int64_t p_index) const { return _cowdata.get(p_index); }
};

class String {
	CowData<char32_t> _cowdata;

	static const char32_t empty_text[1];

	// Writes `p_count` code points after the current text and the terminator; returns where they go.
	char32_t *_grow_for_append(int p_count);
	bool _is_empty_buffer() const { return _cowdata.size() < 2; }

public:
	String() = default;
	String(const char *p_text);
	String(const char32_t *p_text);
	String(const wchar_t *p_text);
	String(const String &p_from) = default;
	String(String &&p_from) = default;

	String &operator=(const String &p_from) = default;
	String &operator=(String &&p_from) = default;
	String &operator=(const char *p_text);

	// Storage.
	int length() const { return _cowdata.size() ? int(_cowdata.size() - 1) : 0; }
	int64_t size() const { return _cowdata.size(); }
	bool is_empty() const { return _is_empty_buffer(); }
	// Never null: an empty String reads as one 0 code point.
	const char32_t *get_data() const { return _cowdata.size() ? _cowdata.ptr() : empty_text; }
	const char32_t *ptr() const { return _cowdata.ptr(); }
	char32_t *ptrw() { return _cowdata.ptrw(); }
	Error resize(int64_t p_size) { return _cowdata.resize(p_size); }
	// Reading index length() gives the terminator.
	char32_t operator[](int p_index) const { return p_index == length() ? 0 : _cowdata.get(p_index); }
	char32_t get(int p_index) const { return (*this)[p_index]; }
	void set(int p_index, char32_t p_char) { _cowdata.set(p_index, p_char); }
	void clear() { _cowdata.resize(0); }
	const char32_t *begin() const { return get_data(); }
	const char32_t *end() const { return get_data() + length(); }

	// Concatenation. Adding an integer appends the character with that code point.
	String &operator+=(const String &p_other);
	String &operator+=(const char *p_text);
	String &operator+=(const char32_t *p_text);
	String &operator+=(const wchar_t *p_text);
	String &operator+=(char32_t p_char);
	String operator+(const String &p_other) const;
	String operator+(const char *p_text) const;
	String operator+(const char32_t *p_text) const;
	String operator+(char32_t p_char) const;

	// Equality and ordering by unsigned code point.
	bool operator==(const String &p_other) const;
	bool operator!=(const String &p_other) const { return !(*this == p_other); }
	bool operator==(const char *p_text) const;
	bool operator!=(const char *p_text) const { return !(*this == p_text); }
	bool operator==(const char32_t *p_text) const;
	bool operator!=(const char32_t *p_text) const { return !(*this == p_text); }
	bool operator<(const String &p_other) const;
	bool operator<=(const String &p_other) const { return !(p_other < *this); }
	bool operator>(const String &p_other) const { return p_other < *this; }
	bool operator>=(const String &p_other) const { return !(*this < p_other); }

	// Three-way comparisons: -1, 0 or 1.
	int casecmp_to(const String &p_other) const;
	int nocasecmp_to(const String &p_other) const;
	int naturalcasecmp_to(const String &p_other) const;
	int naturalnocasecmp_to(const String &p_other) const;
	int filecasecmp_to(const String &p_other) const;
	int filenocasecmp_to(const String &p_other) const;

	// djb2 over the code points.
	uint32_t hash() const;
	uint64_t hash_u64() const;

	// Unicode simple case mapping.
	String to_lower() const;
	String to_upper() const;
	static char32_t char_to_lower(char32_t p_char);
	static char32_t char_to_upper(char32_t p_char);

	// Basic searches; positions count code points and -1 means not found.
	int find(const String &p_needle, int p_from = 0) const;
	int find(const char *p_needle, int p_from = 0) const;
	int find_char(char32_t p_char, int p_from = 0) const;
	int rfind(const String &p_needle, int p_from = -1) const;
	int rfind_char(char32_t p_char, int p_from = -1) const;
	String substr(int p_from, int p_chars = -1) const;
	bool begins_with(const char *p_prefix) const;

	// Text encodings. Decoders append, report every defect once and replace it with U+FFFD.
	void append_latin1(const char *p_text, int p_length);
	void append_latin1(const char *p_text);
	Error append_ascii(const char *p_text, int p_length);
	Error append_utf8(const char *p_text, int p_length = -1);
	Error append_utf16(const char16_t *p_text, int p_length = -1, bool p_default_little_endian = true);
	Error append_utf32(const char32_t *p_text, int p_length);
	Error append_utf32(const char32_t *p_text);
	CharString ascii(bool p_allow_extended = false) const;
	CharString utf8(Vector<uint8_t> *r_char_lengths = nullptr) const;
	Char16String utf16() const;

	static String latin1(const char *p_text, int p_length = -1);
	static String utf8(const char *p_text, int p_length = -1);
	static String utf16(const char16_t *p_text, int p_length = -1);

	// Numbers as text.
	static String num(double p_number, int p_decimals = -1);
	static String num_decimal(double p_number, bool p_trailing = true);
	static String num_decimal(float p_number, bool p_trailing = true);
	static String num_scientific(double p_number);
	static String num_scientific(float p_number);
	static String num_int64(int64_t p_number, int p_base = 10, bool p_capitalize = false);
	static String num_uint64(uint64_t p_number, int p_base = 10, bool p_capitalize = false);
	static int decimal_text_length(int64_t p_number);

	// Text as numbers. Values beyond 64 bits are reported and clamped.
	bool is_valid_int() const;
	bool is_decimal_text() const;
	int64_t to_int() const;
	static int64_t to_int(const char32_t *p_text, int p_length = -1, bool p_clamp = false);
	int64_t hex_to_int() const;
	int64_t bin_to_int() const;
	double to_float() const;
	static double to_float(const char32_t *p_text, const char32_t **r_end = nullptr);
};

bool operator==(const char *p_text, const String &p_string);
bool operator!=(const char *p_text, const String &p_string);
String operator+(const char *p_text, const String &p_string);
String operator+(char32_t p_char, const String &p_string);

// Decimal text of an integer.
String int_to_string(int64_t p_number);

// The engine's own decimal parser; `r_end` receives the first code point not used.
double built_in_strtod(const char32_t *p_text, const char32_t **r_end = nullptr);

// The report of every text decoder and encoder.
void print_unicode_error(const String &p_message, bool p_critical = false);
