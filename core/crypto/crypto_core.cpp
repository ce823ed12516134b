// CryptoCore: thin adapters from mbedTLS results to Error values.
#include "core/crypto/crypto_core.h"

#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/string/string.h"
#include "core/templates/vector.h"
#include "core/variant/variant_format.h"

#include <mbedtls/aes.h>
#include <mbedtls/base64.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/md5.h>
#include <mbedtls/sha1.h>
#include <mbedtls/sha256.h>

namespace {

Error crypto_result(int p_ret) {
	return p_ret == 0 ? OK : FAILED;
}

template <typename T>
T *crypto_state_new(void (*p_init)(T *)) {
	T *state = static_cast<T *>(Memory::alloc_static(sizeof(T)));
	p_init(state);
	return state;
}

template <typename T>
void crypto_state_delete(void *p_state, void (*p_free)(T *)) {
	if (p_state == nullptr) {
		return;
	}
	p_free(static_cast<T *>(p_state));
	Memory::free_static(p_state);
}

mbedtls_aes_context *aes_state(void *p_ctx) {
	return static_cast<mbedtls_aes_context *>(p_ctx);
}

} // namespace

// Streaming digests.

CryptoCore::MD5Context::MD5Context() {
	ctx = crypto_state_new<mbedtls_md5_context>(mbedtls_md5_init);
}

CryptoCore::MD5Context::~MD5Context() {
	crypto_state_delete<mbedtls_md5_context>(ctx, mbedtls_md5_free);
}

Error CryptoCore::MD5Context::start() {
	return crypto_result(mbedtls_md5_starts_ret(static_cast<mbedtls_md5_context *>(ctx)));
}

Error CryptoCore::MD5Context::update(const uint8_t *p_src, size_t p_len) {
	return crypto_result(mbedtls_md5_update_ret(static_cast<mbedtls_md5_context *>(ctx), p_src, p_len));
}

Error CryptoCore::MD5Context::finish(uint8_t r_hash[16]) {
	return crypto_result(mbedtls_md5_finish_ret(static_cast<mbedtls_md5_context *>(ctx), r_hash));
}

CryptoCore::SHA1Context::SHA1Context() {
	ctx = crypto_state_new<mbedtls_sha1_context>(mbedtls_sha1_init);
}

CryptoCore::SHA1Context::~SHA1Context() {
	crypto_state_delete<mbedtls_sha1_context>(ctx, mbedtls_sha1_free);
}

Error CryptoCore::SHA1Context::start() {
	return crypto_result(mbedtls_sha1_starts_ret(static_cast<mbedtls_sha1_context *>(ctx)));
}

Error CryptoCore::SHA1Context::update(const uint8_t *p_src, size_t p_len) {
	return crypto_result(mbedtls_sha1_update_ret(static_cast<mbedtls_sha1_context *>(ctx), p_src, p_len));
}

Error CryptoCore::SHA1Context::finish(uint8_t r_hash[20]) {
	return crypto_result(mbedtls_sha1_finish_ret(static_cast<mbedtls_sha1_context *>(ctx), r_hash));
}

CryptoCore::SHA256Context::SHA256Context() {
	ctx = crypto_state_new<mbedtls_sha256_context>(mbedtls_sha256_init);
}

CryptoCore::SHA256Context::~SHA256Context() {
	crypto_state_delete<mbedtls_sha256_context>(ctx, mbedtls_sha256_free);
}

Error CryptoCore::SHA256Context::start() {
	// The second argument selects SHA-224 when non-zero.
	return crypto_result(mbedtls_sha256_starts_ret(static_cast<mbedtls_sha256_context *>(ctx), 0));
}

Error CryptoCore::SHA256Context::update(const uint8_t *p_src, size_t p_len) {
	return crypto_result(mbedtls_sha256_update_ret(static_cast<mbedtls_sha256_context *>(ctx), p_src, p_len));
}

Error CryptoCore::SHA256Context::finish(uint8_t r_hash[32]) {
	return crypto_result(mbedtls_sha256_finish_ret(static_cast<mbedtls_sha256_context *>(ctx), r_hash));
}

// AES.

CryptoCore::AESCipher::AESCipher() {
	ctx = crypto_state_new<mbedtls_aes_context>(mbedtls_aes_init);
}

CryptoCore::AESCipher::~AESCipher() {
	crypto_state_delete<mbedtls_aes_context>(ctx, mbedtls_aes_free);
}

Error CryptoCore::AESCipher::set_encode_key(const uint8_t *p_key, size_t p_bits) {
	return crypto_result(mbedtls_aes_setkey_enc(aes_state(ctx), p_key, static_cast<unsigned int>(p_bits)));
}

Error CryptoCore::AESCipher::set_decode_key(const uint8_t *p_key, size_t p_bits) {
	return crypto_result(mbedtls_aes_setkey_dec(aes_state(ctx), p_key, static_cast<unsigned int>(p_bits)));
}

Error CryptoCore::AESCipher::encrypt_ecb(const uint8_t p_src[16], uint8_t r_dst[16]) {
	return crypto_result(mbedtls_aes_crypt_ecb(aes_state(ctx), MBEDTLS_AES_ENCRYPT, p_src, r_dst));
}

Error CryptoCore::AESCipher::decrypt_ecb(const uint8_t p_src[16], uint8_t r_dst[16]) {
	return crypto_result(mbedtls_aes_crypt_ecb(aes_state(ctx), MBEDTLS_AES_DECRYPT, p_src, r_dst));
}

Error CryptoCore::AESCipher::encrypt_cbc(size_t p_length, uint8_t r_iv[16], const uint8_t *p_src, uint8_t *r_dst) {
	return crypto_result(mbedtls_aes_crypt_cbc(aes_state(ctx), MBEDTLS_AES_ENCRYPT, p_length, r_iv, p_src, r_dst));
}

Error CryptoCore::AESCipher::decrypt_cbc(size_t p_length, uint8_t r_iv[16], const uint8_t *p_src, uint8_t *r_dst) {
	return crypto_result(mbedtls_aes_crypt_cbc(aes_state(ctx), MBEDTLS_AES_DECRYPT, p_length, r_iv, p_src, r_dst));
}

Error CryptoCore::AESCipher::encrypt_cfb(size_t p_length, uint8_t p_iv[16], const uint8_t *p_src, uint8_t *r_dst) {
	size_t offset = 0;
	return crypto_result(
			mbedtls_aes_crypt_cfb128(aes_state(ctx), MBEDTLS_AES_ENCRYPT, p_length, &offset, p_iv, p_src, r_dst));
}

Error CryptoCore::AESCipher::decrypt_cfb(size_t p_length, uint8_t p_iv[16], const uint8_t *p_src, uint8_t *r_dst) {
	size_t offset = 0;
	return crypto_result(
			mbedtls_aes_crypt_cfb128(aes_state(ctx), MBEDTLS_AES_DECRYPT, p_length, &offset, p_iv, p_src, r_dst));
}

// Random bytes.

int CryptoCore::RandomSource::_entropy_poll(void *, unsigned char *r_buffer, size_t p_len, size_t *r_len) {
	*r_len = 0;
	OS *os = OS::get_singleton();
	const Error err = os ? os->get_entropy(r_buffer, static_cast<int>(p_len)) : ERR_UNCONFIGURED;
	// MBEDTLS_ERR_ENTROPY_SOURCE_FAILED, spelled as the report names it.
	ERR_FAIL_COND_V(err, -0x003C);
	*r_len = p_len;
	return 0;
}

CryptoCore::RandomSource::RandomSource() {
	mbedtls_entropy_context *entropy_state = crypto_state_new<mbedtls_entropy_context>(mbedtls_entropy_init);
	mbedtls_entropy_add_source(entropy_state, &RandomSource::_entropy_poll, nullptr, 256,
			MBEDTLS_ENTROPY_SOURCE_STRONG);
	entropy = entropy_state;
	ctx = crypto_state_new<mbedtls_ctr_drbg_context>(mbedtls_ctr_drbg_init);
}

CryptoCore::RandomSource::~RandomSource() {
	crypto_state_delete<mbedtls_ctr_drbg_context>(ctx, mbedtls_ctr_drbg_free);
	crypto_state_delete<mbedtls_entropy_context>(entropy, mbedtls_entropy_free);
}

Error CryptoCore::RandomSource::init() {
	const int ret = mbedtls_ctr_drbg_seed(static_cast<mbedtls_ctr_drbg_context *>(ctx), mbedtls_entropy_func,
			static_cast<mbedtls_entropy_context *>(entropy), nullptr, 0);
	ERR_FAIL_COND_V_MSG(ret, FAILED, vformat(" failed\n  ! mbedtls_ctr_drbg_seed returned an error %d.", ret));
	return OK;
}

Error CryptoCore::RandomSource::get_random_bytes(uint8_t *r_buffer, size_t p_bytes) {
	ERR_FAIL_NULL_V(ctx, ERR_UNCONFIGURED);
	const int ret = mbedtls_ctr_drbg_random(static_cast<mbedtls_ctr_drbg_context *>(ctx), r_buffer, p_bytes);
	ERR_FAIL_COND_V(ret, FAILED);
	return OK;
}

// Base64.

String CryptoCore::b64_encode_str(const uint8_t *p_src, size_t p_src_len) {
	// Room for every input length and the terminating zero.
	const size_t capacity = (p_src_len / 3) * 4 + 5;
	Vector<uint8_t> text;
	if (text.resize(static_cast<int64_t>(capacity)) != OK) {
		return String();
	}
	size_t written = 0;
	const int ret = mbedtls_base64_encode(text.ptrw(), capacity, &written, p_src, p_src_len);
	if (ret != 0) {
		return String();
	}
	text.write[static_cast<int64_t>(written)] = 0;
	return String(reinterpret_cast<const char *>(text.ptr()));
}

Error CryptoCore::b64_encode(uint8_t *r_dst, size_t p_dst_len, size_t *r_len, const uint8_t *p_src, size_t p_src_len) {
	return crypto_result(mbedtls_base64_encode(r_dst, p_dst_len, r_len, p_src, p_src_len));
}

Error CryptoCore::b64_decode(uint8_t *r_dst, size_t p_dst_len, size_t *r_len, const uint8_t *p_src, size_t p_src_len) {
	return crypto_result(mbedtls_base64_decode(r_dst, p_dst_len, r_len, p_src, p_src_len));
}

// One-call digests.

Error CryptoCore::md5(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[16]) {
	return crypto_result(mbedtls_md5_ret(p_data, p_length, r_hash));
}

Error CryptoCore::sha1(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[20]) {
	return crypto_result(mbedtls_sha1_ret(p_data, p_length, r_hash));
}

Error CryptoCore::sha256(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[32]) {
	// The last argument selects SHA-224 when non-zero.
	return crypto_result(mbedtls_sha256_ret(p_data, p_length, r_hash, 0));
}
