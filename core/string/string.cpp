// String storage, construction, concatenation, comparison, hashing and basic searches.
#include "core/string/string.h"

#include "core/string/char_case.h"
#include "core/string/char_utils.h"

#include <cstring>
#include <cwchar>

static_assert(sizeof(wchar_t) == sizeof(char32_t), "wide characters are read as 32-bit text");

const char32_t String::empty_text[1] = { 0 };

namespace {

// Length of a 0-terminated text; a null pointer reads as empty.
template <typename C>
int text_length(const C *p_text) {
	if (p_text == nullptr) {
		return 0;
	}
	int length = 0;
	while (p_text[length] != 0) {
		length++;
	}
	return length;
}

} // namespace

char32_t *String::_grow_for_append(int p_count) {
	const int old_length = length();
	resize(int64_t(old_length) + p_count + 1);
	char32_t *text = ptrw();
	text[old_length + p_count] = 0;
	return text + old_length;
}

String::String(const char *p_text) {
	append_latin1(p_text);
}

String::String(const char32_t *p_text) {
	append_utf32(p_text);
}

String::String(const wchar_t *p_text) {
	append_utf32(reinterpret_cast<const char32_t *>(p_text));
}

String &String::operator=(const char *p_text) {
	resize(0);
	append_latin1(p_text);
	return *this;
}

String &String::operator+=(const String &p_other) {
	if (is_empty()) {
		_cowdata = p_other._cowdata;
		return *this;
	}
	const int other_length = p_other.length();
	if (other_length == 0) {
		return *this;
	}
	char32_t *destination = _grow_for_append(other_length);
	// The source is read only after growing: appended to itself, the old text still starts the
	// (possibly moved) buffer, just before the destination, so no copy of it is needed.
	std::memcpy(destination, p_other.get_data(), other_length * sizeof(char32_t));
	return *this;
}

String &String::operator+=(const char *p_text) {
	append_latin1(p_text);
	return *this;
}

String &String::operator+=(const char32_t *p_text) {
	append_utf32(p_text);
	return *this;
}

String &String::operator+=(const wchar_t *p_text) {
	append_utf32(reinterpret_cast<const char32_t *>(p_text));
	return *this;
}

String &String::operator+=(char32_t p_char) {
	append_utf32(&p_char, 1);
	return *this;
}

String String::operator+(const String &p_other) const {
	String result = *this;
	result += p_other;
	return result;
}

String String::operator+(const char *p_text) const {
	String result = *this;
	result += p_text;
	return result;
}

String String::operator+(const char32_t *p_text) const {
	String result = *this;
	result += p_text;
	return result;
}

String String::operator+(char32_t p_char) const {
	String result = *this;
	result += p_char;
	return result;
}

String operator+(const char *p_text, const String &p_string) {
	String result(p_text);
	result += p_string;
	return result;
}

String operator+(char32_t p_char, const String &p_string) {
	String result;
	result += p_char;
	result += p_string;
	return result;
}

bool String::operator==(const String &p_other) const {
	const int count = length();
	if (count != p_other.length()) {
		return false;
	}
	return count == 0 || std::memcmp(get_data(), p_other.get_data(), count * sizeof(char32_t)) == 0;
}

bool String::operator==(const char *p_text) const {
	const int count = length();
	if (text_length(p_text) != count) {
		return false;
	}
	const char32_t *text = get_data();
	for (int i = 0; i < count; i++) {
		if (text[i] != static_cast<uint8_t>(p_text[i])) {
			return false;
		}
	}
	return true;
}

bool String::operator==(const char32_t *p_text) const {
	const int count = length();
	if (text_length(p_text) != count) {
		return false;
	}
	return count == 0 || std::memcmp(get_data(), p_text, count * sizeof(char32_t)) == 0;
}

bool operator==(const char *p_text, const String &p_string) {
	return p_string == p_text;
}

bool operator!=(const char *p_text, const String &p_string) {
	return !(p_string == p_text);
}

bool String::operator<(const String &p_other) const {
	const char32_t *a = get_data();
	const char32_t *b = p_other.get_data();
	while (*a && *a == *b) {
		a++;
		b++;
	}
	if (*a == 0) {
		return *b != 0;
	}
	return *b != 0 && *a < *b;
}

namespace {

using CharMap = char32_t (*)(char32_t);

char32_t same_char(char32_t p_char) {
	return p_char;
}

int three_way(char32_t p_a, char32_t p_b) {
	return p_a < p_b ? -1 : 1;
}

int compare_walk(const String &p_a, const String &p_b, CharMap p_map) {
	if (p_a.is_empty()) {
		return p_b.is_empty() ? 0 : -1;
	}
	if (p_b.is_empty()) {
		return 1;
	}
	const char32_t *a = p_a.get_data();
	const char32_t *b = p_b.get_data();
	while (true) {
		if (*b == 0) {
			return *a ? 1 : 0;
		}
		if (*a == 0) {
			return -1;
		}
		const char32_t ma = p_map(*a);
		const char32_t mb = p_map(*b);
		if (ma != mb) {
			return three_way(ma, mb);
		}
		a++;
		b++;
	}
}

// Natural order from the current positions: digit runs compare by value.
int natural_compare(const char32_t *a, const char32_t *b, CharMap p_map) {
	while (*a == '.') {
		if (*b != '.') {
			return -1;
		}
		b++;
		if (*b == 0) {
			return 1;
		}
		a++;
		if (*a == 0) {
			return -1;
		}
	}
	if (*b == '.') {
		return 1;
	}
	while (*a && *b) {
		if (!is_ascii_digit(*a)) {
			if (is_ascii_digit(*b)) {
				return 1;
			}
			const char32_t ma = p_map(*a);
			const char32_t mb = p_map(*b);
			if (ma != mb) {
				return three_way(ma, mb);
			}
			a++;
			b++;
			continue;
		}
		if (!is_ascii_digit(*b)) {
			return -1;
		}
		while (*a == '0') {
			a++;
		}
		while (*b == '0') {
			b++;
		}
		const char32_t *a_run = a;
		const char32_t *b_run = b;
		while (is_ascii_digit(*a)) {
			a++;
		}
		while (is_ascii_digit(*b)) {
			b++;
		}
		const ptrdiff_t a_digits = a - a_run;
		const ptrdiff_t b_digits = b - b_run;
		if (a_digits != b_digits) {
			return a_digits < b_digits ? -1 : 1;
		}
		for (ptrdiff_t i = 0; i < a_digits; i++) {
			if (a_run[i] != b_run[i]) {
				return three_way(a_run[i], b_run[i]);
			}
		}
	}
	if (*a) {
		return 1;
	}
	return *b ? -1 : 0;
}

// File-name order: shared leading underscores are skipped; a lone '_' sorts before anything
// but '.'.
int file_compare(const char32_t *a, const char32_t *b, CharMap p_map) {
	while (*a == '_' && *b == '_') {
		a++;
		b++;
	}
	if (*a == '_' && *b != 0) {
		return *b == '.' ? 1 : -1;
	}
	if (*b == '_' && *a != 0) {
		return *a == '.' ? -1 : 1;
	}
	return natural_compare(a, b, p_map);
}

} // namespace

int String::casecmp_to(const String &p_other) const {
	return compare_walk(*this, p_other, same_char);
}

int String::nocasecmp_to(const String &p_other) const {
	return compare_walk(*this, p_other, char_to_upper);
}

int String::naturalcasecmp_to(const String &p_other) const {
	return natural_compare(get_data(), p_other.get_data(), same_char);
}

int String::naturalnocasecmp_to(const String &p_other) const {
	return natural_compare(get_data(), p_other.get_data(), char_to_upper);
}

int String::filecasecmp_to(const String &p_other) const {
	return file_compare(get_data(), p_other.get_data(), same_char);
}

int String::filenocasecmp_to(const String &p_other) const {
	return file_compare(get_data(), p_other.get_data(), char_to_upper);
}

uint32_t String::hash() const {
	uint32_t hash = 5381;
	for (const char32_t *c = get_data(); *c; c++) {
		hash = hash * 33 + *c;
	}
	return hash;
}

uint64_t String::hash_u64() const {
	uint64_t hash = 5381;
	for (const char32_t *c = get_data(); *c; c++) {
		hash = hash * 33 + *c;
	}
	return hash;
}

char32_t String::char_to_lower(char32_t p_char) {
	return lookup_case_mapping(upper_to_lower_table, p_char);
}

char32_t String::char_to_upper(char32_t p_char) {
	return lookup_case_mapping(lower_to_upper_table, p_char);
}

namespace {

String map_chars(const String &p_text, CharMap p_map) {
	if (p_text.is_empty()) {
		return p_text;
	}
	String result;
	const int count = p_text.length();
	result.resize(count + 1);
	char32_t *destination = result.ptrw();
	const char32_t *source = p_text.get_data();
	for (int i = 0; i < count; i++) {
		destination[i] = p_map(source[i]);
	}
	destination[count] = 0;
	return result;
}

} // namespace

String String::to_lower() const {
	return map_chars(*this, char_to_lower);
}

String String::to_upper() const {
	return map_chars(*this, char_to_upper);
}

namespace {

// Shared by the String and C-string needles: compares `p_count` code points at a position.
template <typename C>
bool matches_at(const char32_t *p_text, const C *p_needle, int p_count) {
	for (int i = 0; i < p_count; i++) {
		if (p_text[i] != static_cast<char32_t>(static_cast<std::make_unsigned_t<C>>(p_needle[i]))) {
			return false;
		}
	}
	return true;
}

// Forward search: the C library's vectorised scan finds each candidate first code point, and only
// candidates are compared in full.
template <typename C>
int find_forward(const char32_t *p_text, const C *p_needle, int p_needle_length, int p_from, int p_last_start) {
	const wchar_t first = static_cast<wchar_t>(static_cast<std::make_unsigned_t<C>>(p_needle[0]));
	const wchar_t *text = reinterpret_cast<const wchar_t *>(p_text);
	int i = p_from;
	while (i <= p_last_start) {
		const wchar_t *hit = std::wmemchr(text + i, first, size_t(p_last_start - i + 1));
		if (hit == nullptr) {
			return -1;
		}
		i = int(hit - text);
		if (matches_at(p_text + i + 1, p_needle + 1, p_needle_length - 1)) {
			return i;
		}
		i++;
	}
	return -1;
}

// The first match met walking from `p_from` in steps of `p_step` (1 forwards, -1 backwards). A
// negative start counts back from the last position where the needle fits.
template <typename C>
int find_stepping(const String &p_text, const C *p_needle, int p_needle_length, int p_from, int p_step) {
	const int length = p_text.length();
	// A needle longer than the text fits at no start; testing it first also keeps the start
	// arithmetic below from overflowing.
	if (p_needle_length == 0 || p_needle_length > length) {
		return -1;
	}
	const int last_start = length - p_needle_length;
	if (p_from < 0) {
		p_from += last_start + 1;
	}
	if (p_from < 0 || p_from > last_start) {
		return -1;
	}
	const char32_t *text = p_text.get_data();
	if (p_step > 0) {
		return find_forward(text, p_needle, p_needle_length, p_from, last_start);
	}
	for (int i = p_from; i >= 0; i--) {
		if (matches_at(text + i, p_needle, p_needle_length)) {
			return i;
		}
	}
	return -1;
}

} // namespace

int String::find(const String &p_needle, int p_from) const {
	return find_stepping(*this, p_needle.get_data(), p_needle.length(), p_from, 1);
}

int String::find(const char *p_needle, int p_from) const {
	return find_stepping(*this, p_needle, text_length(p_needle), p_from, 1);
}

int String::find_char(char32_t p_char, int p_from) const {
	return find_stepping(*this, &p_char, 1, p_from, 1);
}

int String::rfind(const String &p_needle, int p_from) const {
	return find_stepping(*this, p_needle.get_data(), p_needle.length(), p_from, -1);
}

int String::rfind_char(char32_t p_char, int p_from) const {
	return find_stepping(*this, &p_char, 1, p_from, -1);
}

String String::substr(int p_from, int p_chars) const {
	const int count = length();
	if (is_empty() || p_from < 0 || p_from >= count) {
		return String();
	}
	if (p_chars == -1) {
		p_chars = count - p_from;
	}
	if (p_chars <= 0) {
		return String();
	}
	if (p_chars > count - p_from) {
		p_chars = count - p_from;
	}
	if (p_from == 0 && p_chars == count) {
		return *this;
	}
	String result;
	result.resize(int64_t(p_chars) + 1);
	char32_t *destination = result.ptrw();
	std::memcpy(destination, get_data() + p_from, p_chars * sizeof(char32_t));
	destination[p_chars] = 0;
	return result;
}

bool String::begins_with(const char *p_prefix) const {
	if (p_prefix == nullptr) {
		return false;
	}
	const int count = length();
	const char32_t *text = get_data();
	for (int i = 0; p_prefix[i] != 0; i++) {
		if (i >= count || text[i] != static_cast<uint8_t>(p_prefix[i])) {
			return false;
		}
	}
	return true;
}
