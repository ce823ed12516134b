// zlib allocation hooks: zero-filled blocks without size headers from the engine's allocator.
#include "core/io/zlib_memory_hooks.h"

#include "core/os/memory.h"

void *zlib_stream_alloc(void *, uint32_t p_items, uint32_t p_size) {
	// The product is taken in 64 bits, so large requests are not truncated.
	return Memory::alloc_static_zeroed(uint64_t(p_items) * uint64_t(p_size));
}

void zlib_stream_free(void *, void *p_block) {
	Memory::free_static(p_block);
}
