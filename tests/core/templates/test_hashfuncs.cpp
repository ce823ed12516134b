// Hash building blocks checked against a plain MurmurHash3 x86 32-bit and published values.
#include "core/templates/hashfuncs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The textbook MurmurHash3_x86_32, written out independently of the engine's helpers.
uint32_t reference_murmur3_x86_32(const void *p_key, int p_length, uint32_t p_seed) {
	const uint8_t *data = static_cast<const uint8_t *>(p_key);
	const int block_count = p_length / 4;
	const uint32_t c1 = 0xcc9e2d51;
	const uint32_t c2 = 0x1b873593;
	uint32_t h1 = p_seed;

	for (int i = 0; i < block_count; i++) {
		uint32_t k1;
		std::memcpy(&k1, data + i * 4, 4); // little-endian host
		k1 *= c1;
		k1 = (k1 << 15) | (k1 >> 17);
		k1 *= c2;
		h1 ^= k1;
		h1 = (h1 << 13) | (h1 >> 19);
		h1 = h1 * 5 + 0xe6546b64;
	}

	const uint8_t *tail = data + block_count * 4;
	uint32_t k1 = 0;
	switch (p_length & 3) {
		case 3:
			k1 ^= tail[2] << 16;
			[[fallthrough]];
		case 2:
			k1 ^= tail[1] << 8;
			[[fallthrough]];
		case 1:
			k1 ^= tail[0];
			k1 *= c1;
			k1 = (k1 << 15) | (k1 >> 17);
			k1 *= c2;
			h1 ^= k1;
	}

	h1 ^= uint32_t(p_length);
	h1 ^= h1 >> 16;
	h1 *= 0x85ebca6b;
	h1 ^= h1 >> 13;
	h1 *= 0xc2b2ae35;
	h1 ^= h1 >> 16;
	return h1;
}

const uint32_t SEEDS[] = { 0, 1, 0x9747B28C, 0x07F07C65, 0xFFFFFFFF };

} // namespace

TEST(HashFunctions, BufferMatchesTheReferenceForEveryTailLength) {
	std::vector<uint8_t> bytes(37);
	for (size_t i = 0; i < bytes.size(); i++) {
		bytes[i] = uint8_t(i * 151 + 13);
	}
	for (const uint32_t seed : SEEDS) {
		for (int length = 0; length <= int(bytes.size()); length++) {
			SCOPED_TRACE(testing::Message() << "seed " << seed << " length " << length);
			EXPECT_EQ(hash_murmur3_buffer(bytes.data(), length, seed),
					reference_murmur3_x86_32(bytes.data(), length, seed));
		}
	}
}

TEST(HashFunctions, BufferMatchesPublishedValues) {
	struct Case {
		const char *text;
		uint32_t seed;
		uint32_t expected;
	};
	const Case cases[] = {
		{ "", 0, 0x00000000 },
		{ "", 1, 0x514E28B7 },
		{ "", 0xFFFFFFFF, 0x81F16F39 },
		{ "aaaa", 0x9747B28C, 0x5A97808A },
		{ "abc", 0, 0xB3DD93FA },
		{ "Hello, world!", 0x9747B28C, 0x24884CBA },
		{ "The quick brown fox jumps over the lazy dog", 0x9747B28C, 0x2FA826CD },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(hash_murmur3_buffer(c.text, int(std::strlen(c.text)), c.seed), c.expected);
	}
	// Bytes above 0x7F are taken unsigned.
	const uint8_t high[] = { 0xFF, 0x80, 0xC3 };
	EXPECT_EQ(hash_murmur3_buffer(high, 3, 7), reference_murmur3_x86_32(high, 3, 7));
}

TEST(HashFunctions, EmptyBufferIsTheFinaliserOfTheSeed) {
	for (const uint32_t seed : SEEDS) {
		SCOPED_TRACE(seed);
		EXPECT_EQ(hash_murmur3_buffer(nullptr, 0, seed), hash_fmix32(seed));
		EXPECT_EQ(hash_fmix32(seed), reference_murmur3_x86_32("", 0, seed));
	}
}

TEST(HashFunctions, OneStepIsOneUnfinalisedBlock) {
	// A whole-block buffer is the one-step mix of each block, then the length and the finaliser.
	const uint32_t values[] = { 0, 1, 0x80000000, 0xDEADBEEF, 0xFFFFFFFF };
	for (const uint32_t seed : SEEDS) {
		for (const uint32_t value : values) {
			SCOPED_TRACE(testing::Message() << "seed " << seed << " value " << value);
			EXPECT_EQ(hash_fmix32(hash_murmur3_one_32(value, seed) ^ 4u), reference_murmur3_x86_32(&value, 4, seed));

			const uint64_t wide = (uint64_t(value) << 32) | (value ^ 0x5555AAAAu);
			EXPECT_EQ(hash_fmix32(hash_murmur3_one_64(wide, seed) ^ 8u), reference_murmur3_x86_32(&wide, 8, seed));
		}
	}
	// The default seed is the engine's composite-hash seed.
	EXPECT_EQ(hash_murmur3_one_32(1234), hash_murmur3_one_32(1234, 133200997));
	EXPECT_EQ(hash_murmur3_one_64(1234), hash_murmur3_one_64(1234, 133200997));
}

TEST(HashFunctions, FloatsHashZeroesAndNaNsCanonically) {
	const float float_nans[] = {
		std::numeric_limits<float>::quiet_NaN(),
		-std::numeric_limits<float>::quiet_NaN(),
		std::numeric_limits<float>::signaling_NaN(),
		std::bit_cast<float>(0x7F800001u),
		std::bit_cast<float>(0xFFC12345u),
	};
	for (const uint32_t seed : SEEDS) {
		SCOPED_TRACE(seed);
		EXPECT_EQ(hash_murmur3_one_float(0.0f, seed), hash_murmur3_one_32(0, seed));
		EXPECT_EQ(hash_murmur3_one_float(-0.0f, seed), hash_murmur3_one_32(0, seed));
		for (const float nan : float_nans) {
			EXPECT_EQ(hash_murmur3_one_float(nan, seed), hash_murmur3_one_32(0x7FC00000, seed));
		}
		EXPECT_EQ(hash_murmur3_one_float(1.5f, seed), hash_murmur3_one_32(0x3FC00000, seed));
		EXPECT_EQ(hash_murmur3_one_float(-2.0f, seed), hash_murmur3_one_32(0xC0000000, seed));
	}
}

TEST(HashFunctions, DoublesHashZeroesAndNaNsCanonically) {
	const double double_nans[] = {
		std::numeric_limits<double>::quiet_NaN(),
		-std::numeric_limits<double>::quiet_NaN(),
		std::numeric_limits<double>::signaling_NaN(),
		std::bit_cast<double>(0x7FF0000000000001ull),
		std::bit_cast<double>(0xFFF8123456789ABCull),
	};
	for (const uint32_t seed : SEEDS) {
		SCOPED_TRACE(seed);
		EXPECT_EQ(hash_murmur3_one_double(0.0, seed), hash_murmur3_one_64(0, seed));
		EXPECT_EQ(hash_murmur3_one_double(-0.0, seed), hash_murmur3_one_64(0, seed));
		for (const double nan : double_nans) {
			EXPECT_EQ(hash_murmur3_one_double(nan, seed), hash_murmur3_one_64(0x7FF8000000000000ull, seed));
		}
		EXPECT_EQ(hash_murmur3_one_double(1.5, seed), hash_murmur3_one_64(0x3FF8000000000000ull, seed));
	}
}

TEST(HashFunctions, Djb2OverUnsignedBytes) {
	EXPECT_EQ(hash_djb2(""), 5381u);
	EXPECT_EQ(hash_djb2("abc"), 193485963u);
	// 5381 * 33 + 0xE9, then * 33 + 0xFF: bytes count as 0 to 255, never negative.
	EXPECT_EQ(hash_djb2("\xE9"), 177806u);
	EXPECT_EQ(hash_djb2("\xE9\xFF"), 177806u * 33u + 255u);
	// 32-bit wrap-around.
	uint32_t expected = 5381;
	const char *long_text = "a fairly long text that overflows thirty-two bits many times over";
	for (const char *c = long_text; *c; c++) {
		expected = expected * 33 + uint8_t(*c);
	}
	EXPECT_EQ(hash_djb2(long_text), expected);
}
