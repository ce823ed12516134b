// The engine's allocator front end: the C allocator with an optional size header.
#include "core/os/memory.h"

#include "core/os/error_macros.h"

#include <cstdlib>

namespace {

void *finish_padded(void *p_block, uint64_t p_bytes) {
	uint64_t *header = static_cast<uint64_t *>(p_block);
	header[0] = p_bytes;
	return static_cast<uint8_t *>(p_block) + Memory::PAD_BYTES;
}

// A size whose header would wrap the 64-bit total is refused like a failed allocation, never
// served by a block smaller than asked.
bool padded_size_fits(uint64_t p_bytes) {
	return p_bytes <= UINT64_MAX - Memory::PAD_BYTES;
}

// Both allocation forms share this body so that their failures report under one function name.
void *alloc_static(uint64_t p_bytes, bool p_pad, bool p_zeroed) {
	void *mem = nullptr;
	if (!p_pad || padded_size_fits(p_bytes)) {
		const uint64_t total = p_bytes + (p_pad ? Memory::PAD_BYTES : 0);
		mem = p_zeroed ? std::calloc(1, total) : std::malloc(total);
	}
	ERR_FAIL_NULL_V(mem, nullptr);
	return p_pad ? finish_padded(mem, p_bytes) : mem;
}

} // namespace

void *Memory::alloc_static(uint64_t p_bytes, bool p_pad) {
	return ::alloc_static(p_bytes, p_pad, false);
}

void *Memory::alloc_static_zeroed(uint64_t p_bytes, bool p_pad) {
	return ::alloc_static(p_bytes, p_pad, true);
}

void *Memory::realloc_static(void *p_memory, uint64_t p_bytes, bool p_pad) {
	if (p_memory == nullptr) {
		return alloc_static(p_bytes, p_pad);
	}
	if (!p_pad) {
		void *mem = std::realloc(p_memory, p_bytes);
		ERR_FAIL_COND_V(mem == nullptr && p_bytes > 0, nullptr);
		return mem;
	}
	uint64_t *block = padded_header(p_memory);
	if (p_bytes == 0) {
		std::free(block);
		return nullptr;
	}
	block[0] = p_bytes;
	void *mem = padded_size_fits(p_bytes) ? std::realloc(block, p_bytes + PAD_BYTES) : nullptr;
	ERR_FAIL_NULL_V(mem, nullptr);
	return finish_padded(mem, p_bytes);
}

void Memory::free_static(void *p_ptr, bool p_pad) {
	ERR_FAIL_NULL(p_ptr);
	std::free(p_pad ? static_cast<void *>(padded_header(p_ptr)) : p_ptr);
}
