// String byte buffers in each encoding, and the MD5, SHA-1 and SHA-256 digests of the UTF-8 text.
#include "core/string/string.h"
#include "tests/test_support/hex_of.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytes_of(const PackedByteArray &p_buffer) {
	return std::vector<uint8_t>(p_buffer.ptr(), p_buffer.ptr() + p_buffer.size());
}

// Published digests of the UTF-8 bytes.
struct BufferDigestCase {
	const char32_t *text;
	const char *md5;
	const char *sha1;
	const char *sha256;
};

const BufferDigestCase buffer_digest_cases[] = {
	{ U"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
			"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
	{ U"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
			"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
	{ U"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
			"2fd4e1c67a2d28fced849ee1bb76e7391b93eb12",
			"d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592" },
	// Digested as the two UTF-8 bytes C3 A9, not as one Latin-1 byte.
	{ U"é", "66ddcd97cfdeabb2f6fb8a999b4bc76f", "bf15be717ac1b080b4f1c456692825891ff5073d",
			"4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c" },
};

TEST(StringDigests, BuffersMatchPublishedValues) {
	for (const BufferDigestCase &test_case : buffer_digest_cases) {
		const String text(test_case.text);
		SCOPED_TRACE(text_of(text));
		const PackedByteArray md5 = text.md5_buffer();
		const PackedByteArray sha1 = text.sha1_buffer();
		const PackedByteArray sha256 = text.sha256_buffer();
		EXPECT_EQ(md5.size(), 16);
		EXPECT_EQ(sha1.size(), 20);
		EXPECT_EQ(sha256.size(), 32);
		EXPECT_EQ(hex_of(md5), test_case.md5);
		EXPECT_EQ(hex_of(sha1), test_case.sha1);
		EXPECT_EQ(hex_of(sha256), test_case.sha256);
	}
}

TEST(StringDigests, TextsAreSmallHexadecimal) {
	for (const BufferDigestCase &test_case : buffer_digest_cases) {
		const String text(test_case.text);
		SCOPED_TRACE(text_of(text));
		EXPECT_EQ(text_of(text.sha1_text()), test_case.sha1);
		EXPECT_EQ(text_of(text.sha256_text()), test_case.sha256);
		EXPECT_EQ(text.sha1_text().length(), 40);
		EXPECT_EQ(text.sha256_text().length(), 64);
	}
}

TEST(StringBuffers, EncodingsOfOneAccentedLetter) {
	const String text(U"é");
	EXPECT_EQ(bytes_of(text.to_utf8_buffer()), (std::vector<uint8_t>{ 0xC3, 0xA9 }));
	EXPECT_EQ(bytes_of(text.to_utf16_buffer()), (std::vector<uint8_t>{ 0xE9, 0x00 }));
	EXPECT_EQ(bytes_of(text.to_utf32_buffer()), (std::vector<uint8_t>{ 0xE9, 0x00, 0x00, 0x00 }));
	EXPECT_EQ(bytes_of(text.to_wchar_buffer()), bytes_of(text.to_utf32_buffer()));
}

TEST(StringBuffers, SupplementaryCharacter) {
	const String text(U"a\U0001F600");
	EXPECT_EQ(bytes_of(text.to_utf8_buffer()), (std::vector<uint8_t>{ 'a', 0xF0, 0x9F, 0x98, 0x80 }));
	EXPECT_EQ(bytes_of(text.to_utf16_buffer()), (std::vector<uint8_t>{ 'a', 0x00, 0x3D, 0xD8, 0x00, 0xDE }));
	EXPECT_EQ(bytes_of(text.to_utf32_buffer()),
			(std::vector<uint8_t>{ 'a', 0x00, 0x00, 0x00, 0x00, 0xF6, 0x01, 0x00 }));
}

TEST(StringBuffers, SizesPerEncoding) {
	const String one("A");
	EXPECT_EQ(bytes_of(one.to_ascii_buffer()), (std::vector<uint8_t>{ 'A' }));
	EXPECT_EQ(one.to_utf8_buffer().size(), 1);
	EXPECT_EQ(one.to_utf16_buffer().size(), 2);
	EXPECT_EQ(one.to_utf32_buffer().size(), 4);
	EXPECT_EQ(one.to_wchar_buffer().size(), 4);

	const String empty;
	EXPECT_TRUE(empty.to_ascii_buffer().is_empty());
	EXPECT_TRUE(empty.to_utf8_buffer().is_empty());
	EXPECT_TRUE(empty.to_utf16_buffer().is_empty());
	EXPECT_TRUE(empty.to_utf32_buffer().is_empty());
	EXPECT_TRUE(empty.to_wchar_buffer().is_empty());
}

TEST(StringBuffers, AsciiBufferReportsWideCharacters) {
	testing::internal::CaptureStderr();
	const PackedByteArray buffer = String(U"é").to_ascii_buffer();
	const std::string report = testing::internal::GetCapturedStderr();
	EXPECT_EQ(buffer.size(), 1);
	EXPECT_NE(report.find("Unicode parsing error"), std::string::npos) << report;
}

TEST(StringBuffers, BufferIsIndependentOfTheText) {
	String text("abc");
	PackedByteArray buffer = text.to_utf8_buffer();
	buffer.set(0, 'x');
	EXPECT_EQ(text_of(text), "abc");
	EXPECT_EQ(bytes_of(text.to_utf8_buffer()), (std::vector<uint8_t>{ 'a', 'b', 'c' }));
}

} // namespace
