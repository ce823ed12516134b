// FastLZCodec: round trips at both levels, hand-made blocks pinning the format, and malformed blocks.
#include "core/codec/fastlz.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The output size the caller provides.
int compression_bound(int p_length) {
	const int bound = p_length + p_length * 6 / 100;
	return bound < 66 ? 66 : bound;
}

Bytes compress(const Bytes &p_input) {
	Bytes block(compression_bound(int(p_input.size())));
	const int written = FastLZCodec::compress(p_input.data(), int(p_input.size()), block.data());
	EXPECT_LE(written, int(block.size()));
	block.resize(written);
	return block;
}

Bytes decompress(const Bytes &p_block, int p_capacity) {
	Bytes output(p_capacity);
	const int written = FastLZCodec::decompress(p_block.data(), int(p_block.size()), output.data(), p_capacity);
	output.resize(written);
	return output;
}

Bytes random_bytes(size_t p_count, uint32_t p_seed, int p_alphabet = 256) {
	std::mt19937 generator(p_seed);
	Bytes bytes(p_count);
	for (uint8_t &byte : bytes) {
		byte = uint8_t(generator() % p_alphabet);
	}
	return bytes;
}

// Text-like data: words drawn from a small vocabulary, so that matches are frequent.
Bytes wordy_bytes(size_t p_count, uint32_t p_seed) {
	static const char *const words[] = { "geometry ", "mesh ", "vertex ", "the ", "polygon ", "atlas\n", "of ", "a " };
	std::mt19937 generator(p_seed);
	Bytes bytes;
	while (bytes.size() < p_count) {
		const std::string word = words[generator() % 8];
		bytes.insert(bytes.end(), word.begin(), word.end());
	}
	bytes.resize(p_count);
	return bytes;
}

struct RoundTripCase {
	const char *name;
	Bytes input;
};

TEST(FastLZCodec, RoundTripsAtBothLevels) {
	Bytes far_repeat = random_bytes(30000, 7);
	const Bytes middle = random_bytes(20000, 8);
	far_repeat.insert(far_repeat.end(), middle.begin(), middle.end());
	far_repeat.insert(far_repeat.end(), far_repeat.begin(), far_repeat.begin() + 30000);

	const RoundTripCase cases[] = {
		{ "one byte", Bytes{ 42 } },
		{ "four bytes", Bytes{ 1, 2, 3, 4 } },
		{ "sixteen zeros", Bytes(16, 0) },
		{ "short random", random_bytes(100, 1) },
		{ "long run", Bytes(5000, 'x') },
		{ "words", wordy_bytes(20000, 2) },
		{ "largest level 1 input", wordy_bytes(65535, 3) },
		{ "smallest level 2 input", wordy_bytes(65536, 4) },
		{ "level 2 random", random_bytes(70000, 5) },
		{ "level 2 runs", Bytes(100000, 0) },
		{ "level 2 repeat beyond 8 KiB", far_repeat },
		{ "level 2 words", wordy_bytes(1 << 20, 6) },
	};
	for (const RoundTripCase &c : cases) {
		SCOPED_TRACE(c.name);
		const Bytes block = compress(c.input);
		ASSERT_FALSE(block.empty());
		const bool level2 = c.input.size() >= 65536;
		EXPECT_EQ((block[0] >> 5) == 1, level2);
		EXPECT_EQ(decompress(block, int(c.input.size())), c.input);
	}
}

TEST(FastLZCodec, CompressesRepetitiveDataAndFarRepeats) {
	const Bytes zeros(16, 0);
	EXPECT_LT(compress(zeros).size(), 16u);

	// Only matches more than 8 KiB back can shrink a block that repeats 30000 random bytes.
	Bytes far_repeat = random_bytes(30000, 11);
	const Bytes middle = random_bytes(10000, 12);
	far_repeat.insert(far_repeat.end(), middle.begin(), middle.end());
	far_repeat.insert(far_repeat.end(), far_repeat.begin(), far_repeat.begin() + 30000);
	ASSERT_GE(far_repeat.size(), 65536u);
	EXPECT_LT(compress(far_repeat).size(), 45000u);
}

TEST(FastLZCodec, ShortInputsAreOneLiteralRun) {
	EXPECT_EQ(compress(Bytes{ 'a', 'b', 'c' }), (Bytes{ 2, 'a', 'b', 'c' }));
	EXPECT_EQ(compress(Bytes{ 'z' }), (Bytes{ 0, 'z' }));
	uint8_t unused = 0xAA;
	EXPECT_EQ(FastLZCodec::compress(nullptr, 0, &unused), 0);
	EXPECT_EQ(unused, 0xAA);
}

TEST(FastLZCodec, DecodesHandMadeBlocks) {
	// Level 1: a literal run, then a match of 6 bytes from 3 back that repeats its own output.
	EXPECT_EQ(decompress(Bytes{ 0x02, 'a', 'b', 'c', 0x80, 0x02 }, 64), Bytes({ 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c' }));
	// Level 1 ignores a last lone byte, which cannot hold an instruction.
	EXPECT_EQ(decompress(Bytes{ 0x00, 'a', 0x20 }, 64), Bytes{ 'a' });
	// Level 1 long match: 9 + 1 bytes from 1 back.
	EXPECT_EQ(decompress(Bytes{ 0x00, 'q', 0xE0, 0x01, 0x00 }, 64), Bytes(11, 'q'));

	// Level 2: "ca", then 8190 copies of the byte before (length 9 + 32 * 255 + 21), then a far
	// match with offset 0, which reaches exactly 8192 back: the "c" at the start.
	Bytes block{ 0x21, 'c', 'a', 0xE0 };
	block.insert(block.end(), 32, 0xFF);
	block.insert(block.end(), { 21, 0x00, 0x3F, 0xFF, 0x00, 0x00 });
	const Bytes output = decompress(block, 9000);
	ASSERT_EQ(output.size(), 8195u);
	EXPECT_EQ(output[0], 'c');
	EXPECT_EQ(output[8191], 'a');
	EXPECT_EQ(Bytes(output.end() - 3, output.end()), Bytes({ 'c', 'a', 'a' }));
}

struct MalformedCase {
	const char *name;
	Bytes block;
	int capacity;
};

TEST(FastLZCodec, MalformedBlocksDecodeToNothing) {
	const MalformedCase cases[] = {
		{ "empty block", Bytes{}, 16 },
		{ "level marker 3", Bytes{ 0x40, 'x' }, 16 },
		{ "level marker 4", Bytes{ 0x60, 'x' }, 16 },
		{ "level marker 8", Bytes{ 0xE0, 'x' }, 16 },
		{ "literal run longer than the input", Bytes{ 0x05, 'a', 'b' }, 16 },
		{ "match before the output's start", Bytes{ 0x00, 'a', 0x20, 0x05 }, 16 },
		{ "missing length byte", Bytes{ 0x00, 'a', 0xE0, 0x05 }, 16 },
		{ "level 2 missing distance byte", Bytes{ 0x20, 'a', 0x20 }, 16 },
		{ "level 2 missing far offset", Bytes{ 0x20, 'a', 0x3F, 0xFF, 0x00 }, 16 },
		{ "level 2 unterminated length", Bytes{ 0x20, 'a', 0xE0, 0xFF, 0xFF }, 4096 },
		{ "literal beyond the capacity", Bytes{ 0x03, 'a', 'b', 'c', 'd' }, 3 },
		{ "match beyond the capacity", Bytes{ 0x00, 'a', 0xE0, 0x10, 0x00 }, 8 },
	};
	for (const MalformedCase &c : cases) {
		SCOPED_TRACE(c.name);
		Bytes output(c.capacity + 1, 0);
		EXPECT_EQ(FastLZCodec::decompress(c.block.data(), int(c.block.size()), output.data(), c.capacity), 0);
		EXPECT_EQ(output[c.capacity], 0) << "wrote past the capacity";
	}
}

TEST(FastLZCodec, CorruptedBlocksNeverOverrunTheirBuffers) {
	const Bytes inputs[] = { wordy_bytes(3000, 21), wordy_bytes(70000, 22) };
	std::mt19937 generator(23);
	for (const Bytes &input : inputs) {
		const Bytes block = compress(input);
		for (int round = 0; round < 300; round++) {
			Bytes corrupted = block;
			const int flips = 1 + int(generator() % 4);
			for (int i = 0; i < flips; i++) {
				corrupted[generator() % corrupted.size()] ^= uint8_t(1 + generator() % 255);
			}
			// Exact-size buffers, so that any overrun is caught by the address sanitizer.
			std::vector<uint8_t> output(input.size());
			const int written =
					FastLZCodec::decompress(corrupted.data(), int(corrupted.size()), output.data(), int(output.size()));
			EXPECT_GE(written, 0);
			EXPECT_LE(written, int(output.size()));
		}
		for (size_t length = 0; length < block.size(); length += 1 + block.size() / 97) {
			std::vector<uint8_t> truncated(block.begin(), block.begin() + length);
			std::vector<uint8_t> output(input.size());
			EXPECT_LT(FastLZCodec::decompress(truncated.data(), int(truncated.size()), output.data(), int(output.size())),
					int(input.size()));
		}
	}
}

} // namespace
