// Digest functions over the system's mbedTLS crypto library.
#pragma once

#include "core/os/error_list.h"

#include <cstdint>

class CryptoCore {
public:
	// Each writes the digest of `p_length` bytes into `r_hash` (16, 20 or 32 bytes).
	static Error md5(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[16]);
	static Error sha1(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[20]);
	static Error sha256(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[32]);
};
