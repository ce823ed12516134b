// String, the engine's text value: 32-bit code points in a copy-on-write buffer.
// CharString and Char16String are its 8-bit and 16-bit encoded counterparts.
#pragma once

#include "core/templates/cowdata.h"
#include "core/templates/vector.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

class Variant;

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

	// URL parsing, word case, trimming and hexadecimal text.
	Error parse_url_components(String &r_scheme, String &r_host, int &r_port, String &r_path,
			String &r_fragment) const;
	// The words of an identifier ("fooBar2D", "foo_bar") in lower case, separated by spaces.
	String spaced_lowercase_words() const;
	String capitalize() const;
	String to_camel_case() const;
	String to_pascal_case() const;
	String to_snake_case() const;
	String to_kebab_case() const;
	// Strips the code points up to 32 at either end.
	String strip_edges(bool p_left = true, bool p_right = true) const;
	String replace_char(char32_t p_key, char32_t p_with) const;
	Vector<uint8_t> hex_decode() const;
	static String hex_from_bytes(const uint8_t *p_bytes, int p_length);
	static String md5_digest_to_hex(const uint8_t *p_digest);
	String md5_text() const;

	// Slicing, splitting and joining. Separators never overlap; pieces are copies.
	String get_slice(const String &p_splitter, int p_slice) const;
	String get_slice(const char *p_splitter, int p_slice) const;
	String get_slicec(char32_t p_splitter, int p_slice) const;
	int get_slice_count(const String &p_splitter) const;
	int get_slice_count(const char *p_splitter) const;
	// An empty separator splits into single code points; a positive maxsplit caps the pieces split off.
	PackedStringArray split(const String &p_splitter = String(), bool p_allow_empty = true, int p_maxsplit = 0) const;
	PackedStringArray split(const char *p_splitter, bool p_allow_empty = true, int p_maxsplit = 0) const;
	PackedStringArray rsplit(const String &p_splitter, bool p_allow_empty = true, int p_maxsplit = 0) const;
	PackedStringArray rsplit(const char *p_splitter, bool p_allow_empty = true, int p_maxsplit = 0) const;
	PackedStringArray split_on_whitespace(int p_maxsplit = 0) const;
	PackedFloat64Array split_floats(const String &p_splitter, bool p_allow_empty = true) const;
	PackedFloat32Array split_floats_multi(const PackedStringArray &p_splitters, bool p_allow_empty = true) const;
	PackedInt32Array split_to_ints(const String &p_splitter, bool p_allow_empty = true) const;
	// The first position at or after `p_from` where one of the keys starts; `r_key` gets its index.
	int find_first_key(const PackedStringArray &p_keys, int p_from, int *r_key = nullptr) const;
	// The parts with this text between each two.
	String join(const PackedStringArray &p_parts) const;

	// Search, comparison, replacement and trimming. Methods ending in n ignore case.
	int findn(const String &p_needle, int p_from = 0) const;
	int findn(const char *p_needle, int p_from = 0) const;
	int rfindn(const String &p_needle, int p_from = -1) const;
	bool begins_with(const String &p_prefix) const;
	bool ends_with(const String &p_suffix) const;
	bool ends_with(const char *p_suffix) const;
	bool is_wrapped_in(const String &p_wrapper) const;
	bool is_subsequence_of(const String &p_text) const;
	bool is_subsequence_ofn(const String &p_text) const;
	// Non-overlapping occurrences in [p_from, p_to); a `p_to` of 0 means the end.
	int count(const String &p_needle, int p_from = 0, int p_to = 0) const;
	int countn(const String &p_needle, int p_from = 0, int p_to = 0) const;
	PackedStringArray bigrams() const;
	float similarity(const String &p_other) const;
	// '*' matches any run, '?' one code point other than '.'.
	bool match(const String &p_wildcard) const;
	bool matchn(const String &p_wildcard) const;
	char32_t unicode_at(int p_idx) const;
	String insert(int p_pos, const String &p_text) const;
	String erase(int p_pos, int p_chars) const;
	String left(int p_count) const;
	String right(int p_count) const;
	String remove_char(char32_t p_char) const;
	String remove_chars(const String &p_chars) const;
	String remove_chars(const char *p_chars) const;
	String replace(const String &p_key, const String &p_with) const;
	String replace(const char *p_key, const char *p_with) const;
	String replacen(const String &p_key, const String &p_with) const;
	String replace_first(const String &p_key, const String &p_with) const;
	String replace_first(const char *p_key, const char *p_with) const;
	String replace_chars(const String &p_chars, char32_t p_with) const;
	String repeat(int p_count) const;
	String reverse() const;
	String indent(const String &p_prefix) const;
	String dedent() const;
	String strip_escapes() const;
	String lstrip(const String &p_chars) const;
	String rstrip(const String &p_chars) const;
	String trim_prefix(const String &p_prefix) const;
	String trim_prefix(const char *p_prefix) const;
	String trim_suffix(const String &p_suffix) const;
	String trim_suffix(const char *p_suffix) const;

private:
	template <typename C>
	String _replace_common(const C *p_key, int p_key_length, const C *p_with, int p_with_length,
			bool p_case_insensitive) const;
	String _replace_chars_common(const char32_t *p_chars, int p_chars_length, char32_t p_with) const;

public:
	// Paths. Both '/' and '\\' separate; a scheme ("res://"), a drive ("C:/") or '/' is a root.
	String simplify_path() const;
	bool is_absolute_path() const;
	bool is_relative_path() const;
	bool is_unc_path() const;
	String get_base_dir() const;
	String get_file() const;
	String get_extension() const;
	String get_basename() const;
	String path_join(const String &p_path) const;
	String relative_path_to(const String &p_path) const;
	String relative_path_to_file(const String &p_file) const;
	bool is_resource_file() const;
	bool is_valid_filename() const;
	String validate_filename() const;

	// Escapes and quoting.
	String c_escape() const;
	String c_unescape() const;
	// Escapes only backslashes and double quotes.
	String c_escape_quotes() const;
	// Unchanged when every character is printable ASCII other than '"', ';', '=', '[' and ']';
	// otherwise quoted, with backslashes and quotes escaped.
	String property_name_encode() const;
	String json_escape() const;
	String xml_escape(bool p_escape_quotes = false) const;
	String xml_unescape() const;
	String uri_encode() const;
	String uri_decode() const;
	// As uri_decode, but '+' stays '+'.
	String uri_file_decode() const;
	bool is_quoted_text() const;
	String quoted_with(const String &p_quote) const;
	String unquoted() const;
	// Wraps the text in escaped double quotes unless it is a bare key of printable ASCII.
	String quote_key_if_needed() const;

	// Validators and identifiers. Every test is false for the empty text.
	bool is_valid_ascii_identifier() const;
	bool is_valid_unicode_identifier() const;
	String make_unicode_identifier() const;
	bool is_valid_hex_number(bool p_with_prefix) const;
	bool is_valid_float() const;
	bool is_valid_html_color() const;
	bool is_valid_ip_address() const;
	String validate_node_name() const;

	// Byte buffers (no terminator, host byte order) and digests of the UTF-8 text.
	PackedByteArray to_ascii_buffer() const;
	PackedByteArray to_utf8_buffer() const;
	PackedByteArray to_utf16_buffer() const;
	PackedByteArray to_utf32_buffer() const;
	PackedByteArray to_wchar_buffer() const;
	// In a named encoding of the operating system.
	PackedByteArray to_multibyte_char_buffer(const String &p_encoding = String()) const;
	PackedByteArray md5_buffer() const;
	PackedByteArray sha1_buffer() const;
	PackedByteArray sha256_buffer() const;
	String sha1_text() const;
	String sha256_text() const;

	// Formatting. sprintf sets `*r_error` (when given) and returns the error text on failure.
	String sprintf(const Variant *p_values, int64_t p_count, bool *r_error) const;
	// Replaces placeholders (every '_' of `p_placeholder` stands for a key) from an Array, a
	// Dictionary or an Object's properties.
	String format(const Variant &p_values, const String &p_placeholder = "{_}") const;
	String lpad(int p_min_length, const String &p_fill) const;
	String rpad(int p_min_length, const String &p_fill) const;
	// Cuts or completes the decimals to exactly `p_digits`, without rounding.
	String pad_decimals(int p_digits) const;
	// Inserts zeros before the integer digits until there are `p_digits` of them.
	String pad_zeros(int p_digits) const;
	static String humanize_size(uint64_t p_size);
};

bool operator==(const char *p_text, const String &p_string);
bool operator!=(const char *p_text, const String &p_string);
String operator+(const char *p_text, const String &p_string);
String operator+(char32_t p_char, const String &p_string);

// Decimal text of an integer.
String int_to_string(int64_t p_number);
String uint_to_string(uint64_t p_number);
// As many decimals as the value needs.
String real_to_string(double p_number);

// The translation of a text shown to the user; the text itself while no translation server runs.
String runtime_translate(const String &p_message, const String &p_context = String());

// The engine's own decimal parser; `r_end` receives the first code point not used.
double built_in_strtod(const char32_t *p_text, const char32_t **r_end = nullptr);

// The report of every text decoder and encoder.
void print_unicode_error(const String &p_message, bool p_critical = false);
