// Compression: the parameters, size limits and context reuse around zlib, zstd, brotli and FastLZ.
#include "core/io/compression.h"

#include "core/codec/fastlz.h"
#include "core/io/zlib_memory_hooks.h"
#include "core/os/error_macros.h"
#include "core/os/mutex.h"

#include <brotli/decode.h>
#include <zlib.h>
#include <zstd.h>

#include <cstring>

namespace {

// zlib's and FastLZ's implementations count in int.
constexpr int64_t compression_int_limit = 2147483647;
constexpr int fastlz_minimum_input = 16;

#define COMPRESSION_FASTLZ_COMPRESS_LIMIT_MESSAGE                                                                       \
	"Cannot compress a FastLZ/LZ77 file 2 GiB or larger. LZ77 supports larger files, but FastLZ's implementation uses " \
	"C++ `int` so is limited to 2 GiB. Consider using Zstd instead."
#define COMPRESSION_FASTLZ_DECOMPRESS_LIMIT_MESSAGE                                                                       \
	"Cannot decompress a FastLZ/LZ77 file 2 GiB or larger. LZ77 supports larger files, but FastLZ's implementation uses " \
	"C++ `int` so is limited to 2 GiB. Consider using Zstd instead."
#define COMPRESSION_ZLIB_COMPRESS_LIMIT_MESSAGE                                                               \
	"Cannot compress a Deflate or GZip file 2 GiB or larger. Deflate and GZip are both limited to 4 GiB, and " \
	"ZLib's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead."
#define COMPRESSION_ZLIB_DECOMPRESS_LIMIT_MESSAGE                                                               \
	"Cannot decompress a Deflate or GZip file 2 GiB or larger. Deflate and GZip are both limited to 4 GiB, and " \
	"ZLib's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead."

// The one cached decompression context: large to set up, so it is reused under this lock.
struct CompressionZstdState {
	BinaryMutex mutex;
	ZSTD_DCtx *context = nullptr;
	bool long_distance = false;
	int window_log = 0;

	~CompressionZstdState() {
		if (context) {
			ZSTD_freeDCtx(context);
		}
	}
};

CompressionZstdState &compression_zstd_state() {
	static CompressionZstdState state;
	return state;
}

int compression_window_bits(Compression::Mode p_mode) {
	return p_mode == Compression::MODE_DEFLATE ? 15 : 15 + 16;
}

void compression_use_engine_allocator(z_stream &r_stream) {
	r_stream.zalloc = zlib_stream_alloc;
	r_stream.zfree = zlib_stream_free;
	r_stream.opaque = Z_NULL;
}

int64_t compression_deflate(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size, Compression::Mode p_mode) {
	z_stream stream = {};
	compression_use_engine_allocator(stream);
	const int level = p_mode == Compression::MODE_DEFLATE ? Compression::zlib_level : Compression::gzip_level;
	if (deflateInit2(&stream, level, Z_DEFLATED, compression_window_bits(p_mode), 8, Z_DEFAULT_STRATEGY) != Z_OK) {
		return -1;
	}
	const uLong bound = deflateBound(&stream, uLong(p_src_size));
	stream.next_in = const_cast<Bytef *>(p_src);
	stream.avail_in = uInt(p_src_size);
	stream.next_out = p_dst;
	stream.avail_out = uInt(bound);
	deflate(&stream, Z_FINISH);
	const int64_t size = int64_t(bound) - int64_t(stream.avail_out);
	deflateEnd(&stream);
	return size;
}

int64_t compression_zstd_compress(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size) {
	ZSTD_CCtx *context = ZSTD_createCCtx();
	ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, Compression::zstd_level);
	if (Compression::zstd_long_distance_matching) {
		ZSTD_CCtx_setParameter(context, ZSTD_c_enableLongDistanceMatching, 1);
		ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, Compression::zstd_window_log_size);
	}
	const size_t bound = ZSTD_compressBound(size_t(p_src_size));
	const size_t result = ZSTD_compressCCtx(context, p_dst, bound, p_src, size_t(p_src_size), Compression::zstd_level);
	ZSTD_freeCCtx(context);
	return int64_t(result);
}

int64_t compression_zstd_decompress(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size) {
	CompressionZstdState &state = compression_zstd_state();
	MutexLock lock(state.mutex);
	const bool long_distance = Compression::zstd_long_distance_matching;
	const int window_log = Compression::zstd_window_log_size;
	if (!state.context || state.long_distance != long_distance || state.window_log != window_log) {
		if (state.context) {
			ZSTD_freeDCtx(state.context);
		}
		state.context = ZSTD_createDCtx();
		if (long_distance) {
			ZSTD_DCtx_setParameter(state.context, ZSTD_d_windowLogMax, window_log);
		}
		state.long_distance = long_distance;
		state.window_log = window_log;
	}
	return int64_t(ZSTD_decompressDCtx(state.context, p_dst, size_t(p_dst_max_size), p_src, size_t(p_src_size)));
}

int64_t compression_fastlz_decompress(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size) {
	ERR_FAIL_COND_V_MSG(p_dst_max_size > compression_int_limit, -1, COMPRESSION_FASTLZ_DECOMPRESS_LIMIT_MESSAGE);
	// The source is read as int too; a larger one cannot come from our compressor.
	ERR_FAIL_COND_V(p_src_size > compression_int_limit || p_src_size < 0, -1);
	if (p_dst_max_size < fastlz_minimum_input) {
		// The twin of compress's padding: the block always holds at least 16 bytes.
		uint8_t scratch[fastlz_minimum_input];
		FastLZCodec::decompress(p_src, int(p_src_size), scratch, fastlz_minimum_input);
		if (p_dst_max_size > 0) {
			std::memcpy(p_dst, scratch, size_t(p_dst_max_size));
		}
		return p_dst_max_size;
	}
	return FastLZCodec::decompress(p_src, int(p_src_size), p_dst, int(p_dst_max_size));
}

int64_t compression_inflate(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size,
		Compression::Mode p_mode) {
	ERR_FAIL_COND_V_MSG(p_dst_max_size > compression_int_limit, -1, COMPRESSION_ZLIB_DECOMPRESS_LIMIT_MESSAGE);
	// avail_in is 32 bits wide: a larger source would be cut silently.
	ERR_FAIL_COND_V(p_src_size > int64_t(UINT32_MAX) || p_src_size < 0, -1);
	z_stream stream = {};
	compression_use_engine_allocator(stream);
	stream.next_in = const_cast<Bytef *>(p_src);
	stream.avail_in = uInt(p_src_size);
	stream.next_out = p_dst;
	stream.avail_out = uInt(p_dst_max_size);
	int err = inflateInit2(&stream, compression_window_bits(p_mode));
	ERR_FAIL_COND_V(err != 0, -1);
	err = inflate(&stream, Z_FINISH);
	const int64_t total = int64_t(stream.total_out);
	inflateEnd(&stream);
	ERR_FAIL_COND_V(err != 1, -1);
	return total;
}

int compression_brotli_dynamic(Vector<uint8_t> *r_dst, int64_t p_max_dst_size, const uint8_t *p_src, int64_t p_src_size) {
	BrotliDecoderState *state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
	ERR_FAIL_NULL_V(state, -3);
	r_dst->clear();
	size_t available_in = size_t(p_src_size);
	const uint8_t *next_in = p_src;
	size_t available_out = 0;
	size_t total_out = 0;
	int64_t filled = 0;
	while (true) {
		const int64_t chunk = Compression::dynamic_chunk_size;
		r_dst->resize(filled + chunk);
		uint8_t *next_out = r_dst->ptrw() + filled;
		available_out += size_t(chunk);
		const BrotliDecoderResult result =
				BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, &total_out);
		filled = int64_t(total_out);
		if (result == BROTLI_DECODER_RESULT_ERROR) {
			WARN_PRINT(BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state)));
			BrotliDecoderDestroyInstance(state);
			r_dst->clear();
			return -3;
		}
		if (p_max_dst_size >= 0 && int64_t(total_out) > p_max_dst_size) {
			BrotliDecoderDestroyInstance(state);
			r_dst->clear();
			return -5;
		}
		if (result == BROTLI_DECODER_RESULT_SUCCESS) {
			if (r_dst->size() > int64_t(total_out)) {
				r_dst->resize(int64_t(total_out));
			}
			BrotliDecoderDestroyInstance(state);
			return 0;
		}
		if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) {
			// All input was given at once: a stream that wants more was cut short.
			BrotliDecoderDestroyInstance(state);
			r_dst->clear();
			return Z_BUF_ERROR;
		}
	}
}

int compression_inflate_dynamic(Vector<uint8_t> *r_dst, int64_t p_max_dst_size, const uint8_t *p_src, int64_t p_src_size,
		Compression::Mode p_mode) {
	ERR_FAIL_COND_V(p_src_size > int64_t(UINT32_MAX), -1);
	z_stream stream = {};
	stream.next_in = const_cast<Bytef *>(p_src);
	stream.avail_in = uInt(p_src_size);
	int err = inflateInit2(&stream, compression_window_bits(p_mode));
	ERR_FAIL_COND_V(err != 0, -1);
	r_dst->clear();
	const int64_t chunk = Compression::dynamic_chunk_size;
	int64_t filled = 0;
	while (true) {
		r_dst->resize(filled + chunk);
		stream.next_out = r_dst->ptrw() + filled;
		stream.avail_out = uInt(chunk);
		// At least one call per step: zlib may hold output back for the new space.
		do {
			err = inflate(&stream, Z_SYNC_FLUSH);
			if (err == Z_BUF_ERROR || err == Z_MEM_ERROR || err == Z_DATA_ERROR || err == Z_STREAM_ERROR ||
					err == Z_NEED_DICT) {
				if (stream.msg) {
					WARN_PRINT(stream.msg);
				}
				inflateEnd(&stream);
				r_dst->clear();
				return err == Z_NEED_DICT ? Z_DATA_ERROR : err;
			}
		} while (stream.avail_out > 0 && stream.avail_in > 0 && err != Z_STREAM_END);
		filled = int64_t(stream.total_out);
		if (p_max_dst_size >= 0 && filled > p_max_dst_size) {
			inflateEnd(&stream);
			r_dst->clear();
			return Z_BUF_ERROR;
		}
		if (err == Z_STREAM_END) {
			r_dst->resize(filled);
			inflateEnd(&stream);
			return 0;
		}
	}
}

} // namespace

int64_t Compression::compress(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size, Mode p_mode) {
	switch (p_mode) {
		case MODE_FASTLZ: {
			ERR_FAIL_COND_V_MSG(p_src_size > compression_int_limit, -1, COMPRESSION_FASTLZ_COMPRESS_LIMIT_MESSAGE);
			if (p_src_size < fastlz_minimum_input) {
				uint8_t scratch[fastlz_minimum_input] = {};
				if (p_src_size > 0) {
					std::memcpy(scratch, p_src, size_t(p_src_size));
				}
				return FastLZCodec::compress(scratch, fastlz_minimum_input, p_dst);
			}
			return FastLZCodec::compress(p_src, int(p_src_size), p_dst);
		}
		case MODE_DEFLATE:
		case MODE_GZIP:
			ERR_FAIL_COND_V_MSG(p_src_size > compression_int_limit, -1, COMPRESSION_ZLIB_COMPRESS_LIMIT_MESSAGE);
			return compression_deflate(p_dst, p_src, p_src_size, p_mode);
		case MODE_ZSTD:
			return compression_zstd_compress(p_dst, p_src, p_src_size);
		case MODE_BROTLI:
			ERR_FAIL_V_MSG(-1, "Only brotli decompression is supported.");
	}
	ERR_FAIL_V(-1);
}

int64_t Compression::get_max_compressed_buffer_size(int64_t p_src_size, Mode p_mode) {
	switch (p_mode) {
		case MODE_FASTLZ: {
			ERR_FAIL_COND_V_MSG(p_src_size > compression_int_limit, -1, COMPRESSION_FASTLZ_COMPRESS_LIMIT_MESSAGE);
			const int64_t size = p_src_size + p_src_size * 6 / 100;
			return size < 66 ? 66 : size;
		}
		case MODE_DEFLATE:
		case MODE_GZIP: {
			ERR_FAIL_COND_V_MSG(p_src_size > compression_int_limit, -1, COMPRESSION_ZLIB_COMPRESS_LIMIT_MESSAGE);
			z_stream stream = {};
			compression_use_engine_allocator(stream);
			if (deflateInit2(&stream, -1, Z_DEFLATED, compression_window_bits(p_mode), 8, Z_DEFAULT_STRATEGY) != Z_OK) {
				return -1;
			}
			const int64_t bound = int64_t(deflateBound(&stream, uLong(p_src_size)));
			deflateEnd(&stream);
			return bound;
		}
		case MODE_ZSTD:
			return int64_t(ZSTD_compressBound(size_t(p_src_size)));
		case MODE_BROTLI:
			ERR_FAIL_V_MSG(-1, "Only brotli decompression is supported.");
	}
	ERR_FAIL_V(-1);
}

// FastLZ copies at most about 256 bytes per code byte, DEFLATE 1032, and a zstd block of 4 bytes (its
// header and one byte repeated) stands for 128 KiB.
int64_t Compression::get_max_decompressed_size(int64_t p_src_size, Mode p_mode) {
	ERR_FAIL_COND_V(p_src_size < 0, 0);
	const uint64_t size = uint64_t(p_src_size);
	switch (p_mode) {
		case MODE_FASTLZ:
			return int64_t(size * 256 + 16);
		case MODE_DEFLATE:
		case MODE_GZIP:
			return int64_t(size * 1032 + 64);
		case MODE_ZSTD:
			return int64_t(size * 32768);
		case MODE_BROTLI:
			return -1;
	}
	ERR_FAIL_V(-1);
}

int64_t Compression::decompress(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size,
		Mode p_mode) {
	switch (p_mode) {
		case MODE_FASTLZ:
			return compression_fastlz_decompress(p_dst, p_dst_max_size, p_src, p_src_size);
		case MODE_ZSTD:
			return compression_zstd_decompress(p_dst, p_dst_max_size, p_src, p_src_size);
		case MODE_BROTLI: {
			size_t decoded = size_t(p_dst_max_size);
			const BrotliDecoderResult res = BrotliDecoderDecompress(size_t(p_src_size), p_src, &decoded, p_dst);
			ERR_FAIL_COND_V(res != BROTLI_DECODER_RESULT_SUCCESS, -1);
			return int64_t(decoded);
		}
		case MODE_DEFLATE:
		case MODE_GZIP:
			return compression_inflate(p_dst, p_dst_max_size, p_src, p_src_size, p_mode);
	}
	ERR_FAIL_V(-1);
}

int Compression::decompress_dynamic(Vector<uint8_t> *r_dst, int64_t p_max_dst_size, const uint8_t *p_src,
		int64_t p_src_size, Mode p_mode) {
	ERR_FAIL_COND_V(p_src_size <= 0, (-3));
	ERR_FAIL_NULL_V(r_dst, -1);
	if (p_mode == MODE_BROTLI) {
		return compression_brotli_dynamic(r_dst, p_max_dst_size, p_src, p_src_size);
	}
	ERR_FAIL_COND_V_MSG(p_mode != MODE_DEFLATE && p_mode != MODE_GZIP, -1,
			"Dynamic decompression is only supported with gzip, DEFLATE, and Brotli compression methods.");
	return compression_inflate_dynamic(r_dst, p_max_dst_size, p_src, p_src_size, p_mode);
}
