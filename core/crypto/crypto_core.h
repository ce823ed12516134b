// Digest functions over the system's mbedTLS crypto library.
#pragma once

#include "core/os/error_list.h"

#include <cstddef>

#include <cstdint>

class String;

class CryptoCore {
public:
	// Each writes the digest of `p_length` bytes into `r_hash` (16, 20 or 32 bytes).
	static Error md5(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[16]);
	static Error sha1(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[20]);
	static Error sha256(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[32]);

	// Standard base64 with "=" padding and no line breaks; callers size the output buffers.
	static String b64_encode_str(const uint8_t *p_src, size_t p_src_len);
	static Error b64_encode(uint8_t *r_dst, size_t p_dst_len, size_t *r_len, const uint8_t *p_src, size_t p_src_len);
	static Error b64_decode(uint8_t *r_dst, size_t p_dst_len, size_t *r_len, const uint8_t *p_src, size_t p_src_len);
};
