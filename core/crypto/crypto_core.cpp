// Digest functions over the system's mbedTLS crypto library.
#include "core/crypto/crypto_core.h"

#include <mbedtls/md5.h>
#include <mbedtls/sha1.h>
#include <mbedtls/sha256.h>

Error CryptoCore::md5(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[16]) {
	return mbedtls_md5_ret(p_data, p_length, r_hash) == 0 ? OK : FAILED;
}

Error CryptoCore::sha1(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[20]) {
	return mbedtls_sha1_ret(p_data, p_length, r_hash) == 0 ? OK : FAILED;
}

Error CryptoCore::sha256(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[32]) {
	// The last argument selects SHA-224 when non-zero.
	return mbedtls_sha256_ret(p_data, p_length, r_hash, 0) == 0 ? OK : FAILED;
}
