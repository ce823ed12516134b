// Fuzz target for the Smaz decoder: arbitrary input must expand within the output buffer.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file core/codec/smaz.cpp
#include "core/codec/smaz.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0 || p_size > 4096) {
		return 0;
	}
	// The first byte chooses the output capacity; an exact-size buffer catches any overrun.
	const int capacity = p_data[0] * 4;
	std::vector<char> output(capacity);
	const int written = SmazDecoder::decompress(reinterpret_cast<const char *>(p_data + 1), int(p_size - 1),
			output.data(), capacity);
	if (written < 0 || written > capacity + 1) {
		__builtin_trap();
	}
	return 0;
}
