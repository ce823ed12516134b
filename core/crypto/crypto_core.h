// CryptoCore: the digests, AES block modes, base64 and random bytes the core needs, over mbedTLS.
#pragma once

#include "core/os/error_list.h"

#include <cstddef>
#include <cstdint>

class String;

// Each context owns one library state, made in its constructor and freed in its destructor, so the
// library's headers stay out of every file that hashes or encrypts.
class CryptoCore {
public:
	class MD5Context {
		void *ctx = nullptr;

	public:
		MD5Context();
		MD5Context(const MD5Context &) = delete;
		MD5Context &operator=(const MD5Context &) = delete;
		~MD5Context();

		Error start();
		Error update(const uint8_t *p_src, size_t p_len);
		Error finish(uint8_t r_hash[16]);
	};

	class SHA1Context {
		void *ctx = nullptr;

	public:
		SHA1Context();
		SHA1Context(const SHA1Context &) = delete;
		SHA1Context &operator=(const SHA1Context &) = delete;
		~SHA1Context();

		Error start();
		Error update(const uint8_t *p_src, size_t p_len);
		Error finish(uint8_t r_hash[20]);
	};

	class SHA256Context {
		void *ctx = nullptr;

	public:
		SHA256Context();
		SHA256Context(const SHA256Context &) = delete;
		SHA256Context &operator=(const SHA256Context &) = delete;
		~SHA256Context();

		Error start();
		Error update(const uint8_t *p_src, size_t p_len);
		Error finish(uint8_t r_hash[32]);
	};

	// CBC and CFB calls update the IV in place so that the next call continues the chain; a CFB call
	// must start on a block boundary of the stream.
	class AESCipher {
		void *ctx = nullptr;

	public:
		AESCipher();
		AESCipher(const AESCipher &) = delete;
		AESCipher &operator=(const AESCipher &) = delete;
		~AESCipher();

		// Keys of 128, 192 or 256 bits.
		Error set_encode_key(const uint8_t *p_key, size_t p_bits);
		Error set_decode_key(const uint8_t *p_key, size_t p_bits);
		Error encrypt_ecb(const uint8_t p_src[16], uint8_t r_dst[16]);
		Error decrypt_ecb(const uint8_t p_src[16], uint8_t r_dst[16]);
		Error encrypt_cbc(size_t p_length, uint8_t r_iv[16], const uint8_t *p_src, uint8_t *r_dst);
		Error decrypt_cbc(size_t p_length, uint8_t r_iv[16], const uint8_t *p_src, uint8_t *r_dst);
		// Both directions use the encryption key schedule.
		Error encrypt_cfb(size_t p_length, uint8_t p_iv[16], const uint8_t *p_src, uint8_t *r_dst);
		Error decrypt_cfb(size_t p_length, uint8_t p_iv[16], const uint8_t *p_src, uint8_t *r_dst);
	};

	// Make one, `init` it once, then draw up to 1024 bytes per call; it may be shared between threads.
	class RandomSource {
		void *entropy = nullptr;
		void *ctx = nullptr;

	public:
		// The library's entropy callback: asks the OS for the bytes.
		static int _entropy_poll(void *p_data, unsigned char *r_buffer, size_t p_len, size_t *r_len);

		RandomSource();
		RandomSource(const RandomSource &) = delete;
		RandomSource &operator=(const RandomSource &) = delete;
		~RandomSource();

		Error init();
		Error get_random_bytes(uint8_t *r_buffer, size_t p_bytes);
	};

	static String b64_encode_str(const uint8_t *p_src, size_t p_src_len);
	static Error b64_encode(uint8_t *r_dst, size_t p_dst_len, size_t *r_len, const uint8_t *p_src, size_t p_src_len);
	static Error b64_decode(uint8_t *r_dst, size_t p_dst_len, size_t *r_len, const uint8_t *p_src, size_t p_src_len);

	// Each writes the digest of `p_length` bytes into `r_hash` (16, 20 or 32 bytes).
	static Error md5(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[16]);
	static Error sha1(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[20]);
	static Error sha256(const uint8_t *p_data, uint64_t p_length, uint8_t r_hash[32]);
};
