// Compression: whole-buffer compression and decompression in the engine's five modes.
#pragma once

#include "core/templates/vector.h"

#include <cstdint>

class Compression {
public:
	enum Mode : int32_t {
		MODE_FASTLZ,
		MODE_DEFLATE,
		MODE_ZSTD,
		MODE_GZIP,
		MODE_BROTLI,
	};

	// Written from the project settings at start-up, read-only afterwards.
	static inline int32_t zlib_level = -1;
	static inline int32_t gzip_level = -1;
	static inline int32_t zstd_level = 3;
	static inline bool zstd_long_distance_matching = false;
	static inline int32_t zstd_window_log_size = 27;
	static inline int32_t dynamic_chunk_size = 16384;

	// The compressed size, or -1; zstd answers its own result (negative as int64 on failure).
	static int64_t compress(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size, Mode p_mode = MODE_ZSTD);
	static int64_t get_max_compressed_buffer_size(int64_t p_src_size, Mode p_mode = MODE_ZSTD);
	// The most bytes `p_src_size` compressed bytes can decode to in the mode, or -1 where no useful
	// bound exists (Brotli). Readers check sizes that files declare against it before allocating.
	static int64_t get_max_decompressed_size(int64_t p_src_size, Mode p_mode = MODE_ZSTD);
	// The decompressed size, or a negative result; the caller knows an upper bound of the output.
	static int64_t decompress(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size,
			Mode p_mode = MODE_ZSTD);
	// Grows `r_dst` itself; 0 on success, a negative zlib-style code otherwise (and `r_dst` empty).
	static int decompress_dynamic(Vector<uint8_t> *r_dst, int64_t p_max_dst_size, const uint8_t *p_src,
			int64_t p_src_size, Mode p_mode);
};
