// Unicode identifier character sets: sorted inclusive code point ranges searched by bisection.
#pragma once

struct CharRangeTable {
	const char32_t (*ranges)[2];
	int count;
};

extern const CharRangeTable identifier_start_table;
extern const CharRangeTable identifier_continue_table;

inline bool is_in_char_ranges(const CharRangeTable &p_table, char32_t p_char) {
	int low = 0;
	int high = p_table.count - 1;
	while (low <= high) {
		const int middle = (low + high) / 2;
		if (p_char < p_table.ranges[middle][0]) {
			high = middle - 1;
		} else if (p_char > p_table.ranges[middle][1]) {
			low = middle + 1;
		} else {
			return true;
		}
	}
	return false;
}

inline bool is_unicode_identifier_start(char32_t p_char) {
	return is_in_char_ranges(identifier_start_table, p_char);
}

inline bool is_unicode_identifier_continue(char32_t p_char) {
	return is_in_char_ranges(identifier_continue_table, p_char);
}
