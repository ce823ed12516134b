// Digest functions over the system's mbedTLS crypto library.
#include "core/crypto/crypto_core.h"

#include "core/string/string.h"
#include "core/templates/vector.h"

#include <mbedtls/base64.h>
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

String CryptoCore::b64_encode_str(const uint8_t *p_src, size_t p_src_len) {
	// Room for every encoded length and the terminator, with 4 bytes to spare.
	Vector<uint8_t> buffer;
	buffer.resize(int64_t(p_src_len / 3 * 4 + 5));
	size_t written = 0;
	const int result = mbedtls_base64_encode(buffer.ptrw(), size_t(buffer.size()), &written, p_src, p_src_len);
	buffer.ptrw()[written] = 0;
	if (result != 0) {
		return String();
	}
	return String(reinterpret_cast<const char *>(buffer.ptr()));
}

Error CryptoCore::b64_encode(uint8_t *r_dst, size_t p_dst_len, size_t *r_len, const uint8_t *p_src, size_t p_src_len) {
	return mbedtls_base64_encode(r_dst, p_dst_len, r_len, p_src, p_src_len) == 0 ? OK : FAILED;
}

Error CryptoCore::b64_decode(uint8_t *r_dst, size_t p_dst_len, size_t *r_len, const uint8_t *p_src, size_t p_src_len) {
	return mbedtls_base64_decode(r_dst, p_dst_len, r_len, p_src, p_src_len) == 0 ? OK : FAILED;
}
