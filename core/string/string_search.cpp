// String search, comparison, wildcard matching, replacement, editing and trimming.
#include "core/string/string.h"

#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// Texts longer than this cannot be held: the buffer size, terminator included, is a 32-bit count.
constexpr int64_t MAX_TEXT_LENGTH = std::numeric_limits<int32_t>::max() - 1;

// A code point of a String or of a Latin-1 C string.
template <typename C>
char32_t code_point(C p_char) {
	return char32_t(static_cast<std::make_unsigned_t<C>>(p_char));
}

int c_string_length(const char *p_text) {
	return p_text == nullptr ? 0 : int(std::strlen(p_text));
}

template <typename C>
bool matches_at(const char32_t *p_text, const C *p_needle, int p_needle_length, bool p_ignore_case) {
	if (p_ignore_case) {
		for (int i = 0; i < p_needle_length; i++) {
			if (String::char_to_lower(p_text[i]) != String::char_to_lower(code_point(p_needle[i]))) {
				return false;
			}
		}
		return true;
	}
	for (int i = 0; i < p_needle_length; i++) {
		if (p_text[i] != code_point(p_needle[i])) {
			return false;
		}
	}
	return true;
}

// First match at or after `p_from` in `p_text[0, p_text_length)`, or -1.
template <typename C>
int search_forward(const char32_t *p_text, int p_text_length, const C *p_needle, int p_needle_length, int p_from,
		bool p_ignore_case) {
	const int last = p_text_length - p_needle_length;
	if (p_ignore_case) {
		const char32_t first = String::char_to_lower(code_point(p_needle[0]));
		for (int i = p_from; i <= last; i++) {
			if (String::char_to_lower(p_text[i]) == first && matches_at(p_text + i, p_needle, p_needle_length, true)) {
				return i;
			}
		}
		return -1;
	}
	const char32_t first = code_point(p_needle[0]);
	for (int i = p_from; i <= last; i++) {
		if (p_text[i] == first && matches_at(p_text + i + 1, p_needle + 1, p_needle_length - 1, false)) {
			return i;
		}
	}
	return -1;
}

// Where a search for a needle of `p_needle_length` starts, or -1 when it cannot match: a negative
// `p_from` counts back from the last position where the needle fits.
int search_start(const String &p_text, int p_needle_length, int p_from) {
	if (p_needle_length == 0) {
		return -1;
	}
	const int64_t limit = int64_t(p_text.length()) - p_needle_length;
	// In 64 bits: a start near INT32_MIN counted from the end must not wrap around.
	int64_t from = p_from;
	if (from < 0) {
		from += limit + 1;
	}
	if (from < 0 || from > limit) {
		return -1;
	}
	return int(from);
}

template <typename C>
int find_ignoring_case(const String &p_text, const C *p_needle, int p_needle_length, int p_from) {
	const int start = search_start(p_text, p_needle_length, p_from);
	if (start == -1) {
		return -1;
	}
	return search_forward(p_text.get_data(), p_text.length(), p_needle, p_needle_length, start, true);
}

int count_matches(const String &p_text, const String &p_needle, int p_from, int p_to, bool p_ignore_case) {
	const int text_length = p_text.length();
	const int needle_length = p_needle.length();
	if (needle_length == 0 || text_length < needle_length || p_from < 0 || p_to < 0) {
		return 0;
	}
	if (p_to == 0) {
		p_to = text_length;
	} else if (p_from >= p_to) {
		return 0;
	}
	if (p_from >= text_length) {
		return 0;
	}
	// The searched piece, clamped to the text.
	const int end = p_to < text_length ? p_to : text_length;
	const char32_t *piece = p_text.get_data() + p_from;
	const int piece_length = end - p_from;
	int matches = 0;
	int position = search_forward(piece, piece_length, p_needle.get_data(), needle_length, 0, p_ignore_case);
	while (position != -1) {
		matches++;
		position = search_forward(piece, piece_length, p_needle.get_data(), needle_length, position + needle_length,
				p_ignore_case);
	}
	return matches;
}

bool is_subsequence(const String &p_sequence, const String &p_text, bool p_ignore_case) {
	const int sequence_length = p_sequence.length();
	const int text_length = p_text.length();
	if (sequence_length == 0) {
		return true;
	}
	if (text_length < sequence_length) {
		return false;
	}
	const char32_t *sequence = p_sequence.get_data();
	const char32_t *text = p_text.get_data();
	int found = 0;
	for (int i = 0; i < text_length && found < sequence_length; i++) {
		const char32_t wanted = p_ignore_case ? String::char_to_lower(sequence[found]) : sequence[found];
		const char32_t candidate = p_ignore_case ? String::char_to_lower(text[i]) : text[i];
		found += candidate == wanted;
	}
	return found == sequence_length;
}

bool wildcard_char_matches(char32_t p_wildcard, char32_t p_char, bool p_ignore_case) {
	if (p_wildcard == '?') {
		return p_char != '.';
	}
	if (p_ignore_case) {
		return String::char_to_upper(p_wildcard) == String::char_to_upper(p_char);
	}
	return p_wildcard == p_char;
}

// Backtracks only to the latest '*', which gives the same answer as trying every split but needs
// no recursion and at most O(n·m) steps, so hostile patterns cannot exhaust the stack.
bool wildcard_matches(const String &p_text, const String &p_wildcard, bool p_ignore_case) {
	if (p_text.is_empty() || p_wildcard.is_empty()) {
		return false;
	}
	const char32_t *text = p_text.get_data();
	const char32_t *wildcard = p_wildcard.get_data();
	const int text_length = p_text.length();
	const int wildcard_length = p_wildcard.length();
	int t = 0;
	int w = 0;
	int star = -1;
	int star_text = 0;
	while (t < text_length) {
		if (w < wildcard_length && wildcard[w] == '*') {
			star = w++;
			star_text = t;
		} else if (w < wildcard_length && wildcard_char_matches(wildcard[w], text[t], p_ignore_case)) {
			t++;
			w++;
		} else if (star >= 0) {
			w = star + 1;
			t = ++star_text;
		} else {
			return false;
		}
	}
	while (w < wildcard_length && wildcard[w] == '*') {
		w++;
	}
	return w == wildcard_length;
}

bool set_contains(const char32_t *p_set, int p_set_length, char32_t p_char) {
	for (int i = 0; i < p_set_length; i++) {
		if (p_set[i] == p_char) {
			return true;
		}
	}
	return false;
}

// Copies the code points for which `p_keep` holds, starting at the first one that does not;
// allocates once at the receiver's length and shrinks at the end.
template <typename Keep>
String filter_chars(const String &p_text, Keep p_keep) {
	const char32_t *text = p_text.get_data();
	const int text_length = p_text.length();
	int first = 0;
	while (first < text_length && p_keep(text[first])) {
		first++;
	}
	if (first == text_length) {
		return p_text;
	}
	String result;
	result.resize(text_length + 1);
	char32_t *destination = result.ptrw();
	std::memcpy(destination, text, first * sizeof(char32_t));
	int written = first;
	for (int i = first + 1; i < text_length; i++) {
		if (p_keep(text[i])) {
			destination[written++] = text[i];
		}
	}
	if (written == 0) {
		return String();
	}
	destination[written] = 0;
	result.resize(written + 1);
	return result;
}

template <typename C>
String replace_first_match(const String &p_text, const C *p_key, int p_key_length, const C *p_with, int p_with_length) {
	if (p_key_length == 0) {
		return p_text;
	}
	const int text_length = p_text.length();
	if (text_length < p_key_length) {
		return p_text;
	}
	const char32_t *text = p_text.get_data();
	const int position = search_forward(text, text_length, p_key, p_key_length, 0, false);
	if (position == -1) {
		return p_text;
	}
	const int64_t result_length = int64_t(text_length) - p_key_length + p_with_length;
	ERR_FAIL_COND_V_MSG(result_length > MAX_TEXT_LENGTH, p_text, "The replaced text would be too long.");
	if (result_length == 0) {
		return String();
	}
	String result;
	result.resize(result_length + 1);
	char32_t *destination = result.ptrw();
	std::memcpy(destination, text, position * sizeof(char32_t));
	destination += position;
	for (int i = 0; i < p_with_length; i++) {
		*destination++ = code_point(p_with[i]);
	}
	const int tail = text_length - position - p_key_length;
	std::memcpy(destination, text + position + p_key_length, tail * sizeof(char32_t));
	destination[tail] = 0;
	return result;
}

String formatted_count_message(const char *p_before, int p_value, const char *p_after) {
	return p_before + int_to_string(p_value) + p_after;
}

// The first or last `p_count` code points for left() and right(); a negative count leaves that
// many out instead.
String edge_of(const String &p_text, int p_count, bool p_from_end) {
	const int own_length = p_text.length();
	if (p_count < 0) {
		p_count += own_length;
	}
	if (p_count < 1) {
		return String();
	}
	if (p_count >= own_length) {
		return p_text;
	}
	return p_text.substr(p_from_end ? own_length - p_count : 0, p_count);
}

} // namespace

int String::findn(const String &p_needle, int p_from) const {
	return find_ignoring_case(*this, p_needle.get_data(), p_needle.length(), p_from);
}

int String::findn(const char *p_needle, int p_from) const {
	return find_ignoring_case(*this, p_needle, c_string_length(p_needle), p_from);
}

int String::rfindn(const String &p_needle, int p_from) const {
	const int needle_length = p_needle.length();
	const int start = search_start(*this, needle_length, p_from);
	if (start == -1) {
		return -1;
	}
	const char32_t *text = get_data();
	for (int i = start; i >= 0; i--) {
		if (matches_at(text + i, p_needle.get_data(), needle_length, true)) {
			return i;
		}
	}
	return -1;
}

bool String::begins_with(const String &p_prefix) const {
	const int prefix_length = p_prefix.length();
	if (prefix_length > length()) {
		return false;
	}
	return std::memcmp(get_data(), p_prefix.get_data(), prefix_length * sizeof(char32_t)) == 0;
}

bool String::ends_with(const String &p_suffix) const {
	const int suffix_length = p_suffix.length();
	const int text_length = length();
	if (suffix_length > text_length) {
		return false;
	}
	return std::memcmp(get_data() + text_length - suffix_length, p_suffix.get_data(),
				   suffix_length * sizeof(char32_t)) == 0;
}

bool String::ends_with(const char *p_suffix) const {
	if (p_suffix == nullptr) {
		return false;
	}
	const int suffix_length = c_string_length(p_suffix);
	const int text_length = length();
	if (suffix_length > text_length) {
		return false;
	}
	return matches_at(get_data() + text_length - suffix_length, p_suffix, suffix_length, false);
}

bool String::is_wrapped_in(const String &p_wrapper) const {
	return begins_with(p_wrapper) && ends_with(p_wrapper);
}

bool String::is_subsequence_of(const String &p_text) const {
	return is_subsequence(*this, p_text, false);
}

bool String::is_subsequence_ofn(const String &p_text) const {
	return is_subsequence(*this, p_text, true);
}

int String::count(const String &p_needle, int p_from, int p_to) const {
	return count_matches(*this, p_needle, p_from, p_to, false);
}

int String::countn(const String &p_needle, int p_from, int p_to) const {
	return count_matches(*this, p_needle, p_from, p_to, true);
}

PackedStringArray String::bigrams() const {
	PackedStringArray pairs;
	const int text_length = length();
	if (text_length < 2) {
		return pairs;
	}
	pairs.resize(text_length - 1);
	String *destination = pairs.ptrw();
	for (int i = 0; i < text_length - 1; i++) {
		destination[i] = substr(i, 2);
	}
	return pairs;
}

float String::similarity(const String &p_other) const {
	if (*this == p_other) {
		return 1.0f;
	}
	const int own_length = length();
	const int other_length = p_other.length();
	if (own_length < 2 || other_length < 2) {
		return 0.0f;
	}
	// Bigrams are compared as code point pairs instead of being cut into Strings.
	const char32_t *own = get_data();
	const char32_t *other = p_other.get_data();
	int shared = 0;
	for (int i = 0; i < own_length - 1; i++) {
		for (int j = 0; j < other_length - 1; j++) {
			if (own[i] == other[j] && own[i + 1] == other[j + 1]) {
				shared++;
				break;
			}
		}
	}
	return (2.0f * float(shared)) / float(own_length - 1 + other_length - 1);
}

bool String::match(const String &p_wildcard) const {
	return wildcard_matches(*this, p_wildcard, false);
}

bool String::matchn(const String &p_wildcard) const {
	return wildcard_matches(*this, p_wildcard, true);
}

char32_t String::unicode_at(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, length(), 0);
	return get_data()[p_idx];
}

String String::insert(int p_pos, const String &p_text) const {
	if (p_text.is_empty() || p_pos < 0) {
		return *this;
	}
	if (is_empty()) {
		return p_text;
	}
	const int own_length = length();
	const int text_length = p_text.length();
	if (p_pos > own_length) {
		p_pos = own_length;
	}
	const int64_t result_length = int64_t(own_length) + text_length;
	ERR_FAIL_COND_V_MSG(result_length > MAX_TEXT_LENGTH, *this, "The text would be too long after insertion.");
	String result;
	result.resize(result_length + 1);
	char32_t *destination = result.ptrw();
	const char32_t *own = get_data();
	std::memcpy(destination, own, p_pos * sizeof(char32_t));
	std::memcpy(destination + p_pos, p_text.get_data(), text_length * sizeof(char32_t));
	std::memcpy(destination + p_pos + text_length, own + p_pos, (own_length - p_pos) * sizeof(char32_t));
	destination[result_length] = 0;
	return result;
}

String String::erase(int p_pos, int p_chars) const {
	ERR_FAIL_COND_V_MSG(p_pos < 0, "",
			formatted_count_message("Invalid starting position for `String.erase()`: ", p_pos,
					". Starting position must be positive or zero."));
	ERR_FAIL_COND_V_MSG(p_chars < 0, "",
			formatted_count_message("Invalid character count for `String.erase()`: ", p_chars,
					". Character count must be positive or zero."));
	const int own_length = length();
	if (p_pos >= own_length || p_chars == 0) {
		return *this;
	}
	const int64_t end = int64_t(p_pos) + p_chars < own_length ? int64_t(p_pos) + p_chars : own_length;
	const int result_length = own_length - int(end - p_pos);
	if (result_length == 0) {
		return String();
	}
	String result;
	result.resize(result_length + 1);
	char32_t *destination = result.ptrw();
	const char32_t *own = get_data();
	std::memcpy(destination, own, p_pos * sizeof(char32_t));
	std::memcpy(destination + p_pos, own + end, (own_length - end) * sizeof(char32_t));
	destination[result_length] = 0;
	return result;
}

String String::left(int p_count) const {
	return edge_of(*this, p_count, false);
}

String String::right(int p_count) const {
	return edge_of(*this, p_count, true);
}

String String::remove_char(char32_t p_char) const {
	if (p_char == 0) {
		return *this;
	}
	return filter_chars(*this, [p_char](char32_t p_candidate) { return p_candidate != p_char; });
}

String String::remove_chars(const String &p_chars) const {
	const int set_length = p_chars.length();
	if (set_length == 0) {
		return *this;
	}
	if (set_length == 1) {
		return remove_char(p_chars[0]);
	}
	const char32_t *set = p_chars.get_data();
	return filter_chars(*this, [set, set_length](char32_t p_candidate) {
		return !set_contains(set, set_length, p_candidate);
	});
}

String String::remove_chars(const char *p_chars) const {
	return remove_chars(String(p_chars));
}

template <typename C>
String String::_replace_common(const C *p_key, int p_key_length, const C *p_with, int p_with_length,
		bool p_case_insensitive) const {
	const int own_length = length();
	if (p_key_length == 0 || own_length == 0) {
		return *this;
	}
	const char32_t *own = get_data();
	Vector<int32_t> matches;
	const int64_t key_length = p_key_length;
	int64_t result = search_forward(own, own_length, p_key, p_key_length, 0, p_case_insensitive);
	while (result != -1) {
		matches.push_back(int32_t(result));
		ERR_FAIL_COND_V_MSG((result + key_length) > 2147483647, *this, "Key length too long");
		result = search_forward(own, own_length, p_key, p_key_length, int(result + key_length), p_case_insensitive);
	}
	const int64_t match_count = matches.size();
	if (match_count == 0) {
		return *this;
	}
	const int64_t result_length = (int64_t(p_with_length) - key_length) * match_count + own_length;
	ERR_FAIL_COND_V_MSG(result_length > MAX_TEXT_LENGTH, *this, "The replaced text would be too long.");
	if (result_length == 0) {
		return String();
	}
	String replaced;
	replaced.resize(result_length + 1);
	char32_t *destination = replaced.ptrw();
	int copied_until = 0;
	for (const int32_t position : matches) {
		std::memcpy(destination, own + copied_until, (position - copied_until) * sizeof(char32_t));
		destination += position - copied_until;
		if constexpr (std::is_same_v<C, char32_t>) {
			std::memcpy(destination, p_with, p_with_length * sizeof(char32_t));
			destination += p_with_length;
		} else {
			for (int i = 0; i < p_with_length; i++) {
				*destination++ = code_point(p_with[i]);
			}
		}
		copied_until = position + p_key_length;
	}
	std::memcpy(destination, own + copied_until, (own_length - copied_until) * sizeof(char32_t));
	destination[own_length - copied_until] = 0;
	return replaced;
}

String String::replace(const String &p_key, const String &p_with) const {
	return _replace_common(p_key.get_data(), p_key.length(), p_with.get_data(), p_with.length(), false);
}

String String::replace(const char *p_key, const char *p_with) const {
	return _replace_common(p_key, c_string_length(p_key), p_with, c_string_length(p_with), false);
}

String String::replacen(const String &p_key, const String &p_with) const {
	return _replace_common(p_key.get_data(), p_key.length(), p_with.get_data(), p_with.length(), true);
}

String String::replace_first(const String &p_key, const String &p_with) const {
	return replace_first_match(*this, p_key.get_data(), p_key.length(), p_with.get_data(), p_with.length());
}

String String::replace_first(const char *p_key, const char *p_with) const {
	return replace_first_match(*this, p_key, c_string_length(p_key), p_with, c_string_length(p_with));
}

String String::_replace_chars_common(const char32_t *p_chars, int p_chars_length, char32_t p_with) const {
	ERR_FAIL_COND_V_MSG(p_with == 0, *this, "`with` must not be the NUL character.");
	if (p_chars_length == 0) {
		return *this;
	}
	if (p_chars_length == 1) {
		return replace_char(p_chars[0], p_with);
	}
	const char32_t *own = get_data();
	const int own_length = length();
	int first = 0;
	while (first < own_length && !set_contains(p_chars, p_chars_length, own[first])) {
		first++;
	}
	if (first == own_length) {
		return *this;
	}
	String result;
	result.resize(own_length + 1);
	char32_t *destination = result.ptrw();
	std::memcpy(destination, own, first * sizeof(char32_t));
	for (int i = first; i < own_length; i++) {
		destination[i] = set_contains(p_chars, p_chars_length, own[i]) ? p_with : own[i];
	}
	destination[own_length] = 0;
	return result;
}

String String::replace_chars(const String &p_chars, char32_t p_with) const {
	return _replace_chars_common(p_chars.get_data(), p_chars.length(), p_with);
}

String String::repeat(int p_count) const {
	ERR_FAIL_COND_V_MSG(p_count < 0, "", "Parameter count should be a positive number.");
	if (p_count == 0) {
		return String();
	}
	const int own_length = length();
	if (p_count == 1 || own_length == 0) {
		return *this;
	}
	const int64_t result_length = int64_t(own_length) * p_count;
	ERR_FAIL_COND_V_MSG(result_length > MAX_TEXT_LENGTH, "", "The repeated text would be too long.");
	String result;
	result.resize(result_length + 1);
	char32_t *destination = result.ptrw();
	const size_t copy_bytes = size_t(own_length) * sizeof(char32_t);
	std::memcpy(destination, get_data(), copy_bytes);
	// Each step copies the part already filled, doubling it, so the count costs log2 copies.
	int64_t copies = 1;
	int64_t chunk = 1;
	while (copies < p_count) {
		std::memcpy(destination + copies * own_length, destination, size_t(chunk) * copy_bytes);
		copies += chunk;
		chunk = 2 * chunk < p_count - copies ? 2 * chunk : p_count - copies;
	}
	destination[result_length] = 0;
	return result;
}

String String::reverse() const {
	const int own_length = length();
	if (own_length < 2) {
		return *this;
	}
	String result;
	result.resize(own_length + 1);
	char32_t *destination = result.ptrw();
	const char32_t *own = get_data();
	for (int i = 0; i < own_length; i++) {
		destination[i] = own[own_length - 1 - i];
	}
	destination[own_length] = 0;
	return result;
}

String String::indent(const String &p_prefix) const {
	const int prefix_length = p_prefix.length();
	const int own_length = length();
	if (prefix_length == 0 || own_length == 0) {
		return *this;
	}
	const char32_t *own = get_data();
	// A line gets the prefix unless it is a lone '\n'; nothing follows a final '\n'.
	int64_t prefixed_lines = 0;
	for (int line_start = 0; line_start < own_length;) {
		int line_end = line_start;
		while (line_end < own_length && own[line_end] != '\n') {
			line_end++;
		}
		prefixed_lines += line_end > line_start;
		line_start = line_end + 1;
	}
	const int64_t result_length = own_length + prefixed_lines * prefix_length;
	ERR_FAIL_COND_V_MSG(result_length > MAX_TEXT_LENGTH, *this, "The indented text would be too long.");
	String result;
	result.resize(result_length + 1);
	char32_t *destination = result.ptrw();
	for (int line_start = 0; line_start < own_length;) {
		int line_end = line_start;
		while (line_end < own_length && own[line_end] != '\n') {
			line_end++;
		}
		if (line_end > line_start) {
			std::memcpy(destination, p_prefix.get_data(), prefix_length * sizeof(char32_t));
			destination += prefix_length;
		}
		const int line_length = (line_end < own_length ? line_end + 1 : line_end) - line_start;
		std::memcpy(destination, own + line_start, line_length * sizeof(char32_t));
		destination += line_length;
		line_start = line_end + 1;
	}
	*destination = 0;
	return result;
}

String String::dedent() const {
	const int own_length = length();
	if (own_length == 0) {
		return *this;
	}
	const char32_t *own = get_data();
	String result;
	result.resize(own_length + 1);
	char32_t *destination = result.ptrw();
	int written = 0;
	// The indentation is the leading run of the first line with text; unknown until then.
	int indentation_start = -1;
	int indentation_length = 0;
	int line_start = 0;
	bool line_has_text = false;
	int cut = -1;
	for (int i = 0; i < own_length; i++) {
		const char32_t c = own[i];
		if (c == '\n') {
			if (line_has_text) {
				std::memcpy(destination + written, own + cut, (i - cut) * sizeof(char32_t));
				written += i - cut;
			}
			destination[written++] = '\n';
			line_start = i + 1;
			line_has_text = false;
			cut = -1;
			continue;
		}
		if (uint32_t(c) > 32 && !line_has_text) {
			line_has_text = true;
			if (indentation_start < 0) {
				indentation_start = line_start;
				indentation_length = i - line_start;
				cut = i;
			}
		}
		if (indentation_start >= 0 && cut < 0) {
			const int offset = i - line_start;
			if (offset >= indentation_length || c != own[indentation_start + offset]) {
				cut = i;
			}
		}
	}
	if (line_has_text) {
		std::memcpy(destination + written, own + cut, (own_length - cut) * sizeof(char32_t));
		written += own_length - cut;
	}
	// Dedenting only removes code points: the same length means nothing changed.
	if (written == own_length) {
		return *this;
	}
	if (written == 0) {
		return String();
	}
	destination[written] = 0;
	result.resize(written + 1);
	return result;
}

String String::strip_escapes() const {
	return filter_chars(*this, [](char32_t p_char) { return p_char >= 32; });
}

String String::lstrip(const String &p_chars) const {
	const int set_length = p_chars.length();
	const int own_length = length();
	if (set_length == 0 || own_length == 0) {
		return *this;
	}
	const char32_t *own = get_data();
	int begin = 0;
	while (begin < own_length && set_contains(p_chars.get_data(), set_length, own[begin])) {
		begin++;
	}
	if (begin == own_length) {
		return String();
	}
	return substr(begin);
}

String String::rstrip(const String &p_chars) const {
	const int set_length = p_chars.length();
	const int own_length = length();
	if (set_length == 0 || own_length == 0) {
		return *this;
	}
	const char32_t *own = get_data();
	int end = own_length;
	while (end > 0 && set_contains(p_chars.get_data(), set_length, own[end - 1])) {
		end--;
	}
	if (end == 0) {
		return String();
	}
	return substr(0, end);
}

String String::trim_prefix(const String &p_prefix) const {
	return begins_with(p_prefix) ? substr(p_prefix.length()) : *this;
}

String String::trim_prefix(const char *p_prefix) const {
	return begins_with(p_prefix) ? substr(c_string_length(p_prefix)) : *this;
}

String String::trim_suffix(const String &p_suffix) const {
	return ends_with(p_suffix) ? left(length() - p_suffix.length()) : *this;
}

String String::trim_suffix(const char *p_suffix) const {
	return ends_with(p_suffix) ? left(length() - c_string_length(p_suffix)) : *this;
}
