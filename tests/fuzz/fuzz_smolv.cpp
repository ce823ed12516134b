// Fuzz target for SMOL-V: arbitrary data must decode or fail without overrunning, and whatever the
// encoder accepts as SPIR-V must decode back to the same words.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file core/codec/smolv.cpp
// plus a core library built without sanitizers and its system libraries (-lmbedcrypto -lpolyclipping -lpcre2-32).
#include "core/codec/smolv.h"
#include "core/core_globals.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	CoreGlobals::print_error_messages = false;
	if (p_size > (1 << 16)) {
		return 0;
	}

	// As SMOL-V: the decoded size is trusted only up to a bound, then the buffer is exactly that size.
	const size_t decoded_size = SmolvCodec::decoded_size(p_data, p_size);
	if (decoded_size > 0 && decoded_size <= (1 << 20)) {
		std::vector<uint8_t> spirv(decoded_size);
		SmolvCodec::decode(p_data, p_size, spirv.data(), spirv.size());
	}

	// As SPIR-V, behind a valid header so that the instructions are reached.
	std::vector<uint8_t> module(20 + (p_size & ~size_t(3)));
	const uint32_t header[5] = { 0x07230203, 0x10300, 0, 1000, 0 };
	std::memcpy(module.data(), header, sizeof(header));
	std::memcpy(module.data() + 20, p_data, module.size() - 20);
	Vector<uint8_t> encoded;
	if (SmolvCodec::encode(module.data(), module.size(), encoded)) {
		std::vector<uint8_t> decoded(module.size());
		if (SmolvCodec::decoded_size(encoded.ptr(), encoded.size()) != module.size() ||
				!SmolvCodec::decode(encoded.ptr(), encoded.size(), decoded.data(), decoded.size()) ||
				std::memcmp(decoded.data(), module.data(), module.size()) != 0) {
			__builtin_trap();
		}
	}
	return 0;
}
