// Unicode simple case mappings: sorted (code point, mapping) tables searched by bisection.
#pragma once

struct CaseMappingTable {
	const char32_t (*pairs)[2];
	int count;
};

extern const CaseMappingTable upper_to_lower_table;
extern const CaseMappingTable lower_to_upper_table;

// The mapping of a code point, or the code point itself when the table has no row for it.
inline char32_t lookup_case_mapping(const CaseMappingTable &p_table, char32_t p_char) {
	int low = 0;
	int high = p_table.count - 1;
	while (low <= high) {
		const int middle = (low + high) / 2;
		const char32_t key = p_table.pairs[middle][0];
		if (p_char == key) {
			return p_table.pairs[middle][1];
		}
		if (p_char < key) {
			high = middle - 1;
		} else {
			low = middle + 1;
		}
	}
	return p_char;
}
