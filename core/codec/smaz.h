// SmazDecoder: expands short texts compressed against the fixed Smaz codebook.
#pragma once

class SmazDecoder {
public:
	// Returns the number of bytes written, or p_max_output + 1 when the expansion does not fit.
	// Input that ends inside a verbatim code yields what was expanded before it.
	static int decompress(const char *p_input, int p_length, char *r_output, int p_max_output);
};
