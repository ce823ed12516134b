// CryptoCore: digests, AES modes, base64 and random bytes against published vectors.
#include "core/crypto/crypto_core.h"

#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/random.h>
#include <vector>

namespace {

std::vector<uint8_t> from_hex(const std::string &p_hex) {
	std::vector<uint8_t> bytes;
	for (size_t i = 0; i + 1 < p_hex.size(); i += 2) {
		bytes.push_back(static_cast<uint8_t>(std::stoi(p_hex.substr(i, 2), nullptr, 16)));
	}
	return bytes;
}

std::string to_hex(const uint8_t *p_bytes, size_t p_length) {
	static const char *digits = "0123456789abcdef";
	std::string hex;
	for (size_t i = 0; i < p_length; i++) {
		hex += digits[p_bytes[i] >> 4];
		hex += digits[p_bytes[i] & 15];
	}
	return hex;
}

const uint8_t *bytes_of(const std::string &p_text) {
	return reinterpret_cast<const uint8_t *>(p_text.data());
}

struct DigestCase {
	std::string message;
	std::string md5;
	std::string sha1;
	std::string sha256;
};

// RFC 1321 appendix A.5 and the FIPS 180 examples.
const DigestCase digest_cases[] = {
	{ "", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
			"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
	{ "abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
			"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
	{ "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
			"84983e441c3bd26ebaae4aa1f95129e5e54670f1",
			"248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
	{ "message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3",
			"f7846f55cf23e14eebeab5b4e1550cad5b509e3348fbc4efa3a1413d393cb650" },
	{ "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
			"57edf4a22be3c955ac49da2e2107b67a", "50abf5706a150990a08b2c5ea40fa0e585554732",
			"f371bc4a311f2b009eef952dd83ca80e2b60026c8e935592d0f9c308453c813e" },
};

TEST(CryptoCoreTest, OneCallDigestsMatchPublishedVectors) {
	for (const DigestCase &c : digest_cases) {
		SCOPED_TRACE(c.message);
		uint8_t md5[16];
		uint8_t sha1[20];
		uint8_t sha256[32];
		ASSERT_EQ(CryptoCore::md5(bytes_of(c.message), c.message.size(), md5), OK);
		ASSERT_EQ(CryptoCore::sha1(bytes_of(c.message), c.message.size(), sha1), OK);
		ASSERT_EQ(CryptoCore::sha256(bytes_of(c.message), c.message.size(), sha256), OK);
		EXPECT_EQ(to_hex(md5, 16), c.md5);
		EXPECT_EQ(to_hex(sha1, 20), c.sha1);
		EXPECT_EQ(to_hex(sha256, 32), c.sha256);
	}
}

// Feeding the message in pieces of every size, including empty ones, gives the one-call digest.
template <typename Context, size_t N>
std::string streamed_digest(const std::string &p_message, size_t p_piece) {
	Context context;
	EXPECT_EQ(context.start(), OK);
	EXPECT_EQ(context.update(nullptr, 0), OK);
	for (size_t i = 0; i < p_message.size(); i += p_piece) {
		const size_t count = std::min(p_piece, p_message.size() - i);
		EXPECT_EQ(context.update(bytes_of(p_message) + i, count), OK);
	}
	uint8_t hash[N];
	EXPECT_EQ(context.finish(hash), OK);
	return to_hex(hash, N);
}

TEST(CryptoCoreTest, StreamingDigestsMatchTheOneCallDigests) {
	for (const DigestCase &c : digest_cases) {
		for (size_t piece : { size_t(1), size_t(7), size_t(64) }) {
			SCOPED_TRACE(c.message + " in pieces of " + std::to_string(piece));
			EXPECT_EQ((streamed_digest<CryptoCore::MD5Context, 16>(c.message, piece)), c.md5);
			EXPECT_EQ((streamed_digest<CryptoCore::SHA1Context, 20>(c.message, piece)), c.sha1);
			EXPECT_EQ((streamed_digest<CryptoCore::SHA256Context, 32>(c.message, piece)), c.sha256);
		}
	}
}

// NIST SP 800-38A, appendix F: the same four plaintext blocks under each key size and mode.
const std::string sp800_plaintext = "6bc1bee22e409f96e93d7e117393172a"
									"ae2d8a571e03ac9c9eb76fac45af8e51"
									"30c81c46a35ce411e5fbc1191a0a52ef"
									"f69f2445df4f9b17ad2b417be66c3710";
const std::string sp800_iv = "000102030405060708090a0b0c0d0e0f";

struct AesCase {
	const char *name;
	std::string key;
	std::string ecb;
	std::string cbc;
	std::string cfb;
};

const AesCase aes_cases[] = {
	{ "AES-128", "2b7e151628aed2a6abf7158809cf4f3c",
			"3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
			"43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4",
			"7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
			"73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7",
			"3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
			"26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6" },
	{ "AES-192", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
			"bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
			"ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e",
			"4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
			"571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd",
			"cdc80d6fddf18cab34c25909c99a417467ce7f7f81173621961a2b70171d3d7a"
			"2e1e8a1dd59b88b1c8e60fed1efac4c9c05f9f9ca9834fa042ae8fba584b09ff" },
	{ "AES-256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
			"f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
			"b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7",
			"f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
			"39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b",
			"dc7e84bfda79164b7ecd8486985d386039ffed143b28b1c832113c6331e5407b"
			"df10132415e54b92a13ed0a8267ae2f975a385741ab9cef82031623d55b1e471" },
};

TEST(CryptoCoreTest, AesModesMatchSp800_38a) {
	const std::vector<uint8_t> plain = from_hex(sp800_plaintext);
	for (const AesCase &c : aes_cases) {
		SCOPED_TRACE(c.name);
		const std::vector<uint8_t> key = from_hex(c.key);
		const size_t bits = key.size() * 8;
		std::vector<uint8_t> out(plain.size());
		std::vector<uint8_t> back(plain.size());

		CryptoCore::AESCipher encoder;
		CryptoCore::AESCipher decoder;
		ASSERT_EQ(encoder.set_encode_key(key.data(), bits), OK);
		ASSERT_EQ(decoder.set_decode_key(key.data(), bits), OK);
		for (size_t block = 0; block < plain.size(); block += 16) {
			ASSERT_EQ(encoder.encrypt_ecb(plain.data() + block, out.data() + block), OK);
			ASSERT_EQ(decoder.decrypt_ecb(out.data() + block, back.data() + block), OK);
		}
		EXPECT_EQ(to_hex(out.data(), out.size()), c.ecb);
		EXPECT_EQ(back, plain);

		std::vector<uint8_t> iv = from_hex(sp800_iv);
		ASSERT_EQ(encoder.encrypt_cbc(plain.size(), iv.data(), plain.data(), out.data()), OK);
		EXPECT_EQ(to_hex(out.data(), out.size()), c.cbc);
		iv = from_hex(sp800_iv);
		ASSERT_EQ(decoder.decrypt_cbc(out.size(), iv.data(), out.data(), back.data()), OK);
		EXPECT_EQ(back, plain);

		// Both CFB directions run on the encryption schedule, in place here.
		iv = from_hex(sp800_iv);
		std::vector<uint8_t> stream = plain;
		ASSERT_EQ(encoder.encrypt_cfb(stream.size(), iv.data(), stream.data(), stream.data()), OK);
		EXPECT_EQ(to_hex(stream.data(), stream.size()), c.cfb);
		iv = from_hex(sp800_iv);
		ASSERT_EQ(encoder.decrypt_cfb(stream.size(), iv.data(), stream.data(), stream.data()), OK);
		EXPECT_EQ(stream, plain);
	}
}

TEST(CryptoCoreTest, ChainedCbcAndCfbCallsContinueThroughTheIv) {
	const std::vector<uint8_t> plain = from_hex(sp800_plaintext);
	const std::vector<uint8_t> key = from_hex(aes_cases[0].key);
	CryptoCore::AESCipher cipher;
	ASSERT_EQ(cipher.set_encode_key(key.data(), 128), OK);

	std::vector<uint8_t> whole(32);
	std::vector<uint8_t> halves(32);
	std::vector<uint8_t> iv = from_hex(sp800_iv);
	ASSERT_EQ(cipher.encrypt_cbc(32, iv.data(), plain.data(), whole.data()), OK);
	iv = from_hex(sp800_iv);
	ASSERT_EQ(cipher.encrypt_cbc(16, iv.data(), plain.data(), halves.data()), OK);
	ASSERT_EQ(cipher.encrypt_cbc(16, iv.data(), plain.data() + 16, halves.data() + 16), OK);
	EXPECT_EQ(whole, halves);

	iv = from_hex(sp800_iv);
	ASSERT_EQ(cipher.encrypt_cfb(32, iv.data(), plain.data(), whole.data()), OK);
	iv = from_hex(sp800_iv);
	ASSERT_EQ(cipher.encrypt_cfb(16, iv.data(), plain.data(), halves.data()), OK);
	ASSERT_EQ(cipher.encrypt_cfb(16, iv.data(), plain.data() + 16, halves.data() + 16), OK);
	EXPECT_EQ(whole, halves);
}

TEST(CryptoCoreTest, KeySizesOtherThan128_192_256Fail) {
	const std::vector<uint8_t> key(32, 0x42);
	CryptoCore::AESCipher cipher;
	for (size_t bits : { size_t(0), size_t(100), size_t(64), size_t(512) }) {
		SCOPED_TRACE(bits);
		EXPECT_EQ(cipher.set_encode_key(key.data(), bits), FAILED);
		EXPECT_EQ(cipher.set_decode_key(key.data(), bits), FAILED);
	}
	// Lengths CBC cannot take fail too.
	std::vector<uint8_t> iv(16), out(17);
	ASSERT_EQ(cipher.set_encode_key(key.data(), 192), OK);
	EXPECT_EQ(cipher.encrypt_cbc(17, iv.data(), key.data(), out.data()), FAILED);
}

TEST(CryptoCoreTest, Base64MatchesRfc4648) {
	const std::pair<std::string, std::string> cases[] = {
		{ "", "" },
		{ "f", "Zg==" },
		{ "fo", "Zm8=" },
		{ "foo", "Zm9v" },
		{ "foob", "Zm9vYg==" },
		{ "fooba", "Zm9vYmE=" },
		{ "foobar", "Zm9vYmFy" },
	};
	for (const auto &[plain, encoded] : cases) {
		SCOPED_TRACE(plain);
		EXPECT_EQ(text_of(CryptoCore::b64_encode_str(bytes_of(plain), plain.size())), encoded);

		uint8_t buffer[16] = {};
		size_t written = 0;
		ASSERT_EQ(CryptoCore::b64_encode(buffer, sizeof(buffer), &written, bytes_of(plain), plain.size()), OK);
		EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), written), encoded);
		ASSERT_EQ(CryptoCore::b64_decode(buffer, sizeof(buffer), &written, bytes_of(encoded), encoded.size()), OK);
		EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), written), plain);
	}
}

TEST(CryptoCoreTest, Base64RefusesSmallBuffersAndBadText) {
	uint8_t buffer[2];
	size_t written = 0;
	const std::string encoded = "Zm9vYmFy";
	EXPECT_EQ(CryptoCore::b64_decode(buffer, sizeof(buffer), &written, bytes_of(encoded), encoded.size()), FAILED);
	EXPECT_EQ(CryptoCore::b64_encode(buffer, sizeof(buffer), &written, bytes_of(encoded), encoded.size()), FAILED);
	uint8_t large[16];
	const std::string bad = "Zm9v!!==";
	EXPECT_EQ(CryptoCore::b64_decode(large, sizeof(large), &written, bytes_of(bad), bad.size()), FAILED);
}

// An OS whose entropy comes from the kernel, for the random source's happy path.
class EntropyOS : public TestOS {
public:
	Error get_entropy(uint8_t *r_buffer, int p_bytes) override {
		return getrandom(r_buffer, size_t(p_bytes), 0) == p_bytes ? OK : FAILED;
	}
};

TEST(CryptoCoreTest, RandomSourceGivesUpTo1024BytesPerCall) {
	EntropyOS os;
	CryptoCore::RandomSource source;
	ASSERT_EQ(source.init(), OK);
	std::vector<uint8_t> first(1024), second(1024);
	EXPECT_EQ(source.get_random_bytes(first.data(), first.size()), OK);
	EXPECT_EQ(source.get_random_bytes(second.data(), second.size()), OK);
	EXPECT_NE(first, second);

	std::vector<uint8_t> too_many(1025);
	ReportCapture capture;
	EXPECT_EQ(source.get_random_bytes(too_many.data(), too_many.size()), FAILED);
	EXPECT_EQ(capture.only().error, "Condition \"ret\" is true. Returning: FAILED");
	EXPECT_EQ(capture.only().function, "get_random_bytes");
}

TEST(CryptoCoreTest, RandomSourceReportsFailingEntropy) {
	TestOS os; // Its entropy is unavailable.
	CryptoCore::RandomSource source;
	ReportCapture capture;
	EXPECT_EQ(source.init(), FAILED);
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].function, "_entropy_poll");
	EXPECT_EQ(capture.reports()[0].error, "Condition \"err\" is true. Returning: -0x003C");
	const ReportCapture::Report &seed = capture.reports()[1];
	EXPECT_EQ(seed.function, "init");
	EXPECT_EQ(seed.error, "Condition \"ret\" is true. Returning: FAILED");
	EXPECT_EQ(seed.message.rfind(" failed\n  ! mbedtls_ctr_drbg_seed returned an error -", 0), 0u) << seed.message;
	EXPECT_EQ(seed.message.back(), '.');
}

} // namespace
