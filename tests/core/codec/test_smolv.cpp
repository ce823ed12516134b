// SmolvCodec: round trips of a compiled shader, debug stripping, header checks, the compact shuffle
// form, member-decoration groups and damaged input.
#include "core/codec/smolv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

using Words = std::vector<uint32_t>;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t SPIRV_MAGIC = 0x07230203;

// A fragment shader compiled with debug information; its source stands beside it.
Bytes load_fixture_shader() {
	std::ifstream file(ZEMLO_TESTS_DIR "/core/codec/fixtures/tiny.frag.spv", std::ios::binary);
	return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Bytes to_bytes(const Words &p_words) {
	Bytes bytes(p_words.size() * 4);
	std::memcpy(bytes.data(), p_words.data(), bytes.size());
	return bytes;
}

Words to_words(const Bytes &p_bytes) {
	Words words(p_bytes.size() / 4);
	std::memcpy(words.data(), p_bytes.data(), words.size() * 4);
	return words;
}

Words module_header(uint32_t p_version = 0x10000, uint32_t p_bound = 100) {
	return Words{ SPIRV_MAGIC, p_version, 0x00080001, p_bound, 0 };
}

void append_instruction(Words &r_module, uint32_t p_op, const Words &p_operands) {
	r_module.push_back(uint32_t((p_operands.size() + 1) << 16) | p_op);
	r_module.insert(r_module.end(), p_operands.begin(), p_operands.end());
}

bool encode(const Bytes &p_spirv, Bytes &r_smolv, uint32_t p_flags = 0,
		SmolvCodec::StripNameFilter p_filter = nullptr) {
	Vector<uint8_t> output;
	const bool ok = SmolvCodec::encode(p_spirv.data(), p_spirv.size(), output, p_flags, p_filter);
	r_smolv.assign(output.ptr(), output.ptr() + output.size());
	return ok;
}

bool decode(const Bytes &p_smolv, Bytes &r_spirv) {
	const size_t size = SmolvCodec::decoded_size(p_smolv.data(), p_smolv.size());
	r_spirv.assign(size, 0);
	return size > 0 && SmolvCodec::decode(p_smolv.data(), p_smolv.size(), r_spirv.data(), r_spirv.size());
}

// The module without the instructions that stripping removes.
Bytes without_debug_instructions(const Bytes &p_spirv, bool p_keep_name_main) {
	const Words words = to_words(p_spirv);
	Words kept(words.begin(), words.begin() + 5);
	for (size_t at = 5; at < words.size();) {
		const uint32_t count = words[at] >> 16;
		const uint32_t op = words[at] & 0xFFFF;
		const bool debug = (op >= 2 && op <= 8) || op == 317 || op == 330;
		const bool kept_name =
				p_keep_name_main && op == 5 && std::strcmp(reinterpret_cast<const char *>(&words[at + 2]), "main") == 0;
		if (!debug || kept_name) {
			kept.insert(kept.end(), words.begin() + at, words.begin() + at + count);
		}
		at += count;
	}
	return to_bytes(kept);
}

TEST(SmolvCodec, RoundTripsACompiledShader) {
	const Bytes spirv = load_fixture_shader();
	ASSERT_GE(spirv.size(), 100u) << "fixture missing";
	Bytes smolv;
	ASSERT_TRUE(encode(spirv, smolv));
	EXPECT_LT(smolv.size(), spirv.size());
	EXPECT_EQ(SmolvCodec::decoded_size(smolv.data(), smolv.size()), spirv.size());
	Bytes decoded;
	ASSERT_TRUE(decode(smolv, decoded));
	EXPECT_EQ(decoded, spirv);
}

TEST(SmolvCodec, StrippingDropsDebugInstructions) {
	const Bytes spirv = load_fixture_shader();
	const Bytes expected = without_debug_instructions(spirv, false);
	ASSERT_LT(expected.size(), spirv.size());

	Bytes smolv;
	ASSERT_TRUE(encode(spirv, smolv, SmolvCodec::ENCODE_FLAG_STRIP_DEBUG_INFO));
	EXPECT_EQ(SmolvCodec::decoded_size(smolv.data(), smolv.size()), expected.size());
	Bytes decoded;
	ASSERT_TRUE(decode(smolv, decoded));
	EXPECT_EQ(decoded, expected);

	// A name filter keeps the names it accepts.
	const auto keep_main = [](const char *p_name) { return std::strcmp(p_name, "main") == 0; };
	ASSERT_TRUE(encode(spirv, smolv, SmolvCodec::ENCODE_FLAG_STRIP_DEBUG_INFO, keep_main));
	ASSERT_TRUE(decode(smolv, decoded));
	EXPECT_EQ(decoded, without_debug_instructions(spirv, true));
}

TEST(SmolvCodec, HeaderOnlyModule) {
	const Bytes spirv = to_bytes(module_header(0x10300, 7));
	Bytes smolv;
	ASSERT_TRUE(encode(spirv, smolv));
	ASSERT_EQ(smolv.size(), 24u);
	const Words header = to_words(smolv);
	EXPECT_EQ(header[0], 0x534D4F4Cu);
	EXPECT_EQ(header[1], 0x01010300u);
	EXPECT_EQ(header[3], 7u);
	EXPECT_EQ(header[5], 20u);
	Bytes decoded;
	ASSERT_TRUE(decode(smolv, decoded));
	EXPECT_EQ(decoded, spirv);
}

TEST(SmolvCodec, EncodingAppendsToTheOutput) {
	const Bytes spirv = to_bytes(module_header());
	Vector<uint8_t> output;
	output.push_back(0xAB);
	ASSERT_TRUE(SmolvCodec::encode(spirv.data(), spirv.size(), output));
	ASSERT_EQ(output.size(), 25);
	EXPECT_EQ(output[0], 0xAB);
	EXPECT_EQ(output[1], 0x4C);
}

struct RefusedCase {
	const char *name;
	Bytes spirv;
};

TEST(SmolvCodec, RefusesWhatIsNotAWholeModule) {
	Bytes unaligned = to_bytes(module_header());
	unaligned.push_back(0);
	Bytes wrong_magic = to_bytes(module_header());
	wrong_magic[0] ^= 1;
	Words truncated_instruction = module_header();
	truncated_instruction.push_back((5u << 16) | 62);
	truncated_instruction.push_back(1);
	Words zero_length = module_header();
	zero_length.push_back(62);
	Words short_decorate = module_header();
	append_instruction(short_decorate, 71, { 1 });
	Words reserved_opcode = module_header();
	append_instruction(reserved_opcode, 13, { 1, 2, 3, 4, 0 });

	const RefusedCase cases[] = {
		{ "size not a multiple of 4", unaligned },
		{ "shorter than a header", Bytes(16, 0) },
		{ "wrong magic", wrong_magic },
		{ "SPIR-V 1.7", to_bytes(module_header(0x10700)) },
		{ "SPIR-V 0.9", to_bytes(module_header(0x00900)) },
		{ "instruction past the end", to_bytes(truncated_instruction) },
		{ "instruction of length 0", to_bytes(zero_length) },
		{ "decoration without its decoration word", to_bytes(short_decorate) },
		{ "opcode 13, which stands for the compact shuffle", to_bytes(reserved_opcode) },
	};
	for (const RefusedCase &c : cases) {
		SCOPED_TRACE(c.name);
		Vector<uint8_t> output;
		EXPECT_FALSE(SmolvCodec::encode(c.spirv.data(), c.spirv.size(), output));
	}
	Vector<uint8_t> output;
	EXPECT_FALSE(SmolvCodec::encode(nullptr, 20, output));
}

TEST(SmolvCodec, DecodingChecksHeaderAndCapacity) {
	const Bytes spirv = load_fixture_shader();
	Bytes smolv;
	ASSERT_TRUE(encode(spirv, smolv));

	Bytes bad_magic = smolv;
	bad_magic[0] ^= 1;
	EXPECT_EQ(SmolvCodec::decoded_size(bad_magic.data(), bad_magic.size()), 0u);
	Bytes newer_encoding = smolv;
	newer_encoding[7] = 2;
	EXPECT_EQ(SmolvCodec::decoded_size(newer_encoding.data(), newer_encoding.size()), 0u);
	EXPECT_EQ(SmolvCodec::decoded_size(smolv.data(), 23), 0u);

	Bytes output(spirv.size());
	EXPECT_FALSE(SmolvCodec::decode(smolv.data(), smolv.size(), output.data(), spirv.size() - 1));
	EXPECT_FALSE(SmolvCodec::decode(smolv.data(), smolv.size(), nullptr, spirv.size()));
	EXPECT_FALSE(SmolvCodec::decode(bad_magic.data(), bad_magic.size(), output.data(), output.size()));
	EXPECT_TRUE(SmolvCodec::decode(smolv.data(), smolv.size(), output.data(), output.size()));

	// A size word that disagrees with the instructions fails either way.
	Bytes grown = smolv;
	grown[20] += 4;
	output.assign(spirv.size() + 4, 0);
	EXPECT_FALSE(SmolvCodec::decode(grown.data(), grown.size(), output.data(), output.size()));
}

TEST(SmolvCodec, SmallShufflesUseTheCompactForm) {
	// %5 = OpVectorShuffle %2 %3 %4 3 2 1 0 (opcode 79).
	Words compact = module_header();
	append_instruction(compact, 79, { 2, 5, 3, 4, 3, 2, 1, 0 });
	Bytes smolv;
	ASSERT_TRUE(encode(to_bytes(compact), smolv));
	// One byte packs the length (9 words less 5) and opcode 13; the components come last, first on top.
	EXPECT_EQ(smolv[24], 0x4D);
	EXPECT_EQ(smolv.back(), 0xE4);
	Bytes decoded;
	ASSERT_TRUE(decode(smolv, decoded));
	EXPECT_EQ(decoded, to_bytes(compact));

	const Words components_out_of_range[] = { { 2, 5, 3, 4, 3, 2, 1, 4 }, { 2, 5, 3, 4, 0xFFFFFFFF, 0 },
		{ 2, 5, 3, 4, 0, 1, 2, 3, 0 } };
	for (const Words &operands : components_out_of_range) {
		Words module = module_header();
		append_instruction(module, 79, operands);
		ASSERT_TRUE(encode(to_bytes(module), smolv));
		// Opcode 79 travels as 4 through the swap table.
		EXPECT_EQ(smolv[24] & 0x0F, 4);
		ASSERT_TRUE(decode(smolv, decoded));
		EXPECT_EQ(decoded, to_bytes(module));
	}
}

TEST(SmolvCodec, RoundTripsUnusualInstructions) {
	Words module = module_header(0x10600, 5000);
	// A long run of member decorations of one structure is split into groups of at most 255.
	for (uint32_t member = 0; member < 300; member++) {
		append_instruction(module, 72, { 40, member, 35, member * 16 });
		if (member % 7 == 0) {
			append_instruction(module, 72, { 40, member, 5 });
		}
	}
	append_instruction(module, 72, { 41, 0, 35, 0x80000000u });
	append_instruction(module, 72, { 40, 3, 11, 1, 2, 3 });
	// Opcodes beyond the table keep their operands as words.
	append_instruction(module, 4000, { 0xFFFFFFFF, 1, 0x12345678 });
	// Results counting down make negative deltas.
	append_instruction(module, 43, { 6, 4000, 0x3F800000 });
	append_instruction(module, 43, { 6, 3, 0xBF800000 });
	append_instruction(module, 129, { 6, 4001, 4000, 3 });
	append_instruction(module, 0, {});

	const Bytes spirv = to_bytes(module);
	Bytes smolv;
	ASSERT_TRUE(encode(spirv, smolv));
	Bytes decoded;
	ASSERT_TRUE(decode(smolv, decoded));
	EXPECT_EQ(decoded, spirv);
}

TEST(SmolvCodec, DamagedInputFailsWithoutOverrunning) {
	const Bytes spirv = load_fixture_shader();
	Bytes smolv;
	ASSERT_TRUE(encode(spirv, smolv));

	for (size_t length = 24; length < smolv.size(); length++) {
		// Exact-size copies, so that reading past the end is caught by the address sanitizer.
		const Bytes truncated(smolv.begin(), smolv.begin() + length);
		Bytes output(spirv.size());
		EXPECT_FALSE(SmolvCodec::decode(truncated.data(), truncated.size(), output.data(), output.size())) << length;
	}

	std::mt19937 generator(5);
	for (int round = 0; round < 500; round++) {
		Bytes corrupted = smolv;
		corrupted[24 + generator() % (corrupted.size() - 24)] ^= uint8_t(1 + generator() % 255);
		Bytes output(spirv.size());
		SmolvCodec::decode(corrupted.data(), corrupted.size(), output.data(), output.size());
	}

	// Corrupted SPIR-V is encoded or refused, never read past its end.
	for (int round = 0; round < 500; round++) {
		Bytes corrupted = spirv;
		corrupted[20 + generator() % (corrupted.size() - 20)] ^= uint8_t(1 + generator() % 255);
		Bytes encoded;
		if (encode(corrupted, encoded)) {
			Bytes decoded;
			ASSERT_TRUE(decode(encoded, decoded));
			EXPECT_EQ(decoded, corrupted);
		}
	}
}

} // namespace
