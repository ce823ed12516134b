// Which code points are upper-case or lower-case letters: sorted range tables searched by bisection.
#pragma once

struct CodePointRange {
	char32_t first;
	char32_t last;
};

struct CodePointRangeTable {
	const CodePointRange *ranges;
	int count;
};

extern const CodePointRangeTable upper_case_letters;
extern const CodePointRangeTable lower_case_letters;

inline bool is_in_ranges(const CodePointRangeTable &p_table, char32_t p_char) {
	int low = 0;
	int high = p_table.count - 1;
	while (low <= high) {
		const int middle = (low + high) / 2;
		const CodePointRange &range = p_table.ranges[middle];
		if (p_char < range.first) {
			high = middle - 1;
		} else if (p_char > range.last) {
			low = middle + 1;
		} else {
			return true;
		}
	}
	return false;
}
