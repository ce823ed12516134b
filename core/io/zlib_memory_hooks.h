// The allocation hooks that zlib streams use, so their state comes from the engine's allocator.
#pragma once

#include <cstdint>

void *zlib_stream_alloc(void *p_opaque, uint32_t p_items, uint32_t p_size);
void zlib_stream_free(void *p_opaque, void *p_block);
