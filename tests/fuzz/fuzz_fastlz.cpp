// Fuzz target for the FastLZ block decoder: arbitrary blocks must decode within bounds or fail with 0,
// and any input must survive a compression round trip.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file core/codec/fastlz.cpp
#include "core/codec/fastlz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > (1 << 20)) {
		return 0;
	}
	const int length = int(p_size);

	// Decoding: the first two bytes choose the output capacity, the rest is the block.
	if (p_size >= 2) {
		const int capacity = (p_data[0] | (p_data[1] << 8)) * 4;
		std::vector<uint8_t> output(capacity);
		const int written = FastLZCodec::decompress(p_data + 2, length - 2, output.data(), capacity);
		if (written < 0 || written > capacity) {
			__builtin_trap();
		}
	}

	// Round trip, in an output buffer of the size the callers provide.
	if (p_size > 0) {
		std::vector<uint8_t> block(length + length * 6 / 100 < 66 ? 66 : length + length * 6 / 100);
		const int compressed = FastLZCodec::compress(p_data, length, block.data());
		if (compressed <= 0 || compressed > int(block.size())) {
			__builtin_trap();
		}
		std::vector<uint8_t> restored(p_size);
		if (FastLZCodec::decompress(block.data(), compressed, restored.data(), length) != length ||
				std::memcmp(restored.data(), p_data, p_size) != 0) {
			__builtin_trap();
		}
	}
	return 0;
}
