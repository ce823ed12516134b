// FastLZCodec: one-block compression and decompression in the FastLZ format, levels 1 and 2.
#pragma once

#include <cstdint>

class FastLZCodec {
public:
	// Inputs below 64 KiB use level 1, larger ones level 2 with its longer distances. The output
	// must hold p_length + p_length * 6 / 100 bytes, and at least 66.
	static int compress(const void *p_input, int p_length, void *r_output);
	// Returns the number of bytes written, or 0 for a block that is malformed or does not fit.
	static int decompress(const void *p_input, int p_length, void *r_output, int p_max_output);
};
