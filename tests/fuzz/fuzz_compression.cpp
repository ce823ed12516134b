// Fuzz target for Compression: arbitrary input to decompress and decompress_dynamic in every mode must
// fail with a negative result or decode within the given capacity, never overrun or allocate a claimed size.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core
// library, linked with zlib, zstd and brotli's decoder.
#include "tests/fuzz/fuzz_support.h"

#include "core/io/compression.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = (fuzz_set_up_core(), true);
	(void)ready;
	if (p_size < 3 || p_size > (1 << 20)) {
		return 0;
	}
	// First byte: the mode; second and third: the output capacity in units of 64 bytes.
	const Compression::Mode mode = Compression::Mode(p_data[0] % 5);
	const int64_t capacity = int64_t(p_data[1] | (p_data[2] << 8)) * 64;
	const std::vector<uint8_t> source(p_data + 3, p_data + p_size);
	std::vector<uint8_t> output(static_cast<size_t>(capacity));
	const int64_t written =
			Compression::decompress(output.data(), capacity, source.data(), int64_t(source.size()), mode);
	if (written > capacity) {
		__builtin_trap();
	}
	Vector<uint8_t> dynamic;
	const int result =
			Compression::decompress_dynamic(&dynamic, capacity, source.data(), int64_t(source.size()), mode);
	if ((result != 0 && !dynamic.is_empty()) || (result == 0 && dynamic.size() > capacity)) {
		__builtin_trap();
	}
	return 0;
}
