// Eight bytes at a time: word tests that let byte scans skip plain text quickly.
#pragma once

#include <cstdint>
#include <cstring>

inline uint64_t load_byte_word(const uint8_t *p_bytes) {
	uint64_t word;
	std::memcpy(&word, p_bytes, sizeof(word));
	return word;
}

// True when some byte of the word is below `p_limit` (at most 128); exact, not a heuristic.
inline bool word_has_byte_below(uint64_t p_word, uint8_t p_limit) {
	constexpr uint64_t ones = 0x0101010101010101ull;
	constexpr uint64_t highs = 0x8080808080808080ull;
	return ((p_word - ones * p_limit) & ~p_word & highs) != 0;
}

// True when every byte is 1 to 0x7F: ASCII and no terminating 0.
inline bool word_is_plain_ascii(uint64_t p_word) {
	return (p_word & 0x8080808080808080ull) == 0 && !word_has_byte_below(p_word, 1);
}
