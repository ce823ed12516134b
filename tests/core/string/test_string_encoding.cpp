// Text encodings: decoded code points, report lines and result codes of every decoder and encoder.
#include "core/string/string.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Before engine set-up each report is its text and a newline on standard error.
std::string critical(const std::string &p_message) {
	return "Unicode parsing error, some characters were replaced with \xEF\xBF\xBD (U+FFFD): " + p_message + "\n";
}

std::string plain(const std::string &p_message) {
	return "Unicode parsing error: " + p_message + "\n";
}

std::string joined(const std::vector<std::string> &p_lines) {
	std::string text;
	for (const std::string &line : p_lines) {
		text += line;
	}
	return text;
}

std::string bytes_of(const CharString &p_text) {
	return std::string(p_text.get_data(), p_text.length());
}

std::u16string units_of(const Char16String &p_text) {
	return std::u16string(p_text.get_data(), p_text.length());
}

// A String holding exactly the given values, bypassing the decoders' checks.
String raw_string(const std::u32string &p_values) {
	String result;
	result.resize(int64_t(p_values.size()) + 1);
	char32_t *text = result.ptrw();
	for (size_t i = 0; i < p_values.size(); i++) {
		text[i] = p_values[i];
	}
	text[p_values.size()] = 0;
	return result;
}

constexpr char32_t FFFD = 0xFFFD;

struct Utf8Case {
	const char *name;
	std::string bytes;
	std::u32string expected;
	std::vector<std::string> reports;
	Error error = OK;
	int length = -2; // -2: the whole byte string; otherwise passed as given.
};

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, DecodesReportsAndReturns) {
	const Utf8Case &c = GetParam();
	const int length = c.length == -2 ? int(c.bytes.size()) : c.length;
	String decoded;
	testing::internal::CaptureStderr();
	const Error error = decoded.append_utf8(c.bytes.c_str(), length);
	const std::string output = testing::internal::GetCapturedStderr();
	EXPECT_EQ(code_points(decoded), c.expected);
	EXPECT_EQ(output, joined(c.reports));
	EXPECT_EQ(error, c.error);
	// The worst-case growth is given back: nothing is left after the terminator.
	EXPECT_EQ(decoded.size(), c.expected.empty() ? 0 : int64_t(c.expected.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(StringEncoding, Utf8Decoding,
		testing::Values(
				Utf8Case{ "ascii", "hello", U"hello", {} },
				Utf8Case{ "two_three_four_bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600", {} },
				Utf8Case{ "highest_scalar", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", {} },
				Utf8Case{ "byte_order_mark", "\xEF\xBB\xBF"
											 "A",
						U"A", {} },
				Utf8Case{ "byte_order_mark_terminated", "\xEF\xBB\xBF"
														"A",
						U"A", {}, OK, -1 },
				Utf8Case{ "byte_order_mark_cut_short", "\xEF\xBB\xBF", { FFFD, FFFD },
						{ critical("Missing ef bb UTF-8 continuation byte"), critical("Invalid UTF-8 leading byte (bb)") },
						ERR_INVALID_DATA, 2 },
				Utf8Case{ "byte_order_mark_only", "\xEF\xBB\xBF", U"", {} },
				Utf8Case{ "empty", "", U"", {} },
				Utf8Case{ "length_shorter_than_text", "abc", U"ab", {}, OK, 2 },
				Utf8Case{ "zero_byte_ends_decoding", std::string("A\0B", 3), U"A", {} },
				Utf8Case{ "zero_byte_first", std::string("\0B", 2), U"", {} },
				// ASCII runs are taken eight bytes at a time; whatever breaks a run is decoded singly.
				Utf8Case{ "zero_byte_in_ascii_run", std::string("abcdefghij\0klmnopq", 18), U"abcdefghij", {} },
				Utf8Case{ "length_inside_ascii_run", "abcdefghijklmnop", U"abcdefghijk", {}, OK, 11 },
				Utf8Case{ "multibyte_between_ascii_runs", "abcdefghi\xC3\xA9jklmnopqrs\xE2\x82\xAC",
						U"abcdefghi\u00E9jklmnopqrs\u20AC", {} },
				Utf8Case{ "bad_byte_after_ascii_run", "abcdefgh\x80ijklmnop", U"abcdefgh\uFFFDijklmnop",
						{ critical("Invalid UTF-8 leading byte (80)") }, ERR_INVALID_DATA },
				Utf8Case{ "overlong_two_bytes", "\xC0\x80", { FFFD, FFFD },
						{ plain("Overlong encoding (c0 80)"), critical("Invalid UTF-8 leading byte (80)") },
						ERR_INVALID_DATA },
				Utf8Case{ "two_bytes_missing_second", "A\xC3", { U'A', FFFD },
						{ critical("Missing c3 UTF-8 continuation byte") }, ERR_INVALID_DATA },
				Utf8Case{ "two_bytes_bad_second", "\xC3"
												  "A",
						{ FFFD, U'A' },
						{ plain("Byte 41 is not a correct continuation byte after c3") }, ERR_INVALID_DATA },
				// In a two-byte sequence a 0 within the length is a wrong byte, not a missing one.
				Utf8Case{ "two_bytes_zero_second", std::string("\xC3\0", 2), { FFFD },
						{ plain("Byte 0 is not a correct continuation byte after c3") }, ERR_INVALID_DATA },
				Utf8Case{ "encoded_surrogate", "\xED\xA0\x80", { FFFD, FFFD, FFFD },
						{ plain("Byte a0 is not a correct continuation byte after ed"),
								critical("Invalid UTF-8 leading byte (a0)"), critical("Invalid UTF-8 leading byte (80)") },
						ERR_INVALID_DATA },
				Utf8Case{ "overlong_three_bytes", "\xE0\x80\x80", { FFFD, FFFD, FFFD },
						{ plain("Byte 80 is not a correct continuation byte after e0"),
								critical("Invalid UTF-8 leading byte (80)"), critical("Invalid UTF-8 leading byte (80)") },
						ERR_INVALID_DATA },
				Utf8Case{ "three_bytes_missing_third", "\xE2\x82", { FFFD, FFFD },
						{ critical("Missing e2 82 UTF-8 continuation byte"), critical("Invalid UTF-8 leading byte (82)") },
						ERR_INVALID_DATA },
				Utf8Case{ "three_bytes_zero_second", std::string("\xE2\0", 2), { FFFD },
						{ critical("Missing e2 UTF-8 continuation byte") }, ERR_INVALID_DATA },
				// The wrong third byte is skipped to directly and decoded as a lead byte.
				Utf8Case{ "three_bytes_bad_third", "\xE2\x82"
												   "A",
						{ FFFD, U'A' },
						{ plain("Byte 41 is not a correct continuation byte after e2 82") }, ERR_INVALID_DATA },
				Utf8Case{ "beyond_unicode", "\xF5\x80\x80\x80", { FFFD, FFFD, FFFD, FFFD },
						{ critical("Invalid unicode codepoint (1310720)"), critical("Invalid UTF-8 leading byte (80)"),
								critical("Invalid UTF-8 leading byte (80)"), critical("Invalid UTF-8 leading byte (80)") },
						ERR_INVALID_DATA },
				Utf8Case{ "overlong_four_bytes", "\xF0\x8F\xBF\xBF", { FFFD, FFFD, FFFD, FFFD },
						{ plain("Byte 8f is not a correct continuation byte after f0"), critical("Invalid UTF-8 leading byte (8f)"),
								critical("Invalid UTF-8 leading byte (bf)"), critical("Invalid UTF-8 leading byte (bf)") },
						ERR_INVALID_DATA },
				Utf8Case{ "four_bytes_above_range", "\xF4\x90\x80\x80", { FFFD, FFFD, FFFD, FFFD },
						{ plain("Byte 90 is not a correct continuation byte after f4"), critical("Invalid UTF-8 leading byte (90)"),
								critical("Invalid UTF-8 leading byte (80)"), critical("Invalid UTF-8 leading byte (80)") },
						ERR_INVALID_DATA },
				Utf8Case{ "four_bytes_missing_second", "\xF0", { FFFD },
						{ critical("Missing f0 UTF-8 continuation byte") }, ERR_INVALID_DATA },
				Utf8Case{ "four_bytes_bad_third", "\xF0\x9F"
												  "A",
						{ FFFD, U'A' },
						{ plain("Byte 41 is not a correct continuation byte after f0 9f") }, ERR_INVALID_DATA },
				Utf8Case{ "four_bytes_missing_fourth", "\xF0\x9F\x98", { FFFD, FFFD, FFFD },
						{ critical("Missing f0 9f 98 UTF-8 continuation byte"), critical("Invalid UTF-8 leading byte (9f)"),
								critical("Invalid UTF-8 leading byte (98)") },
						ERR_INVALID_DATA },
				Utf8Case{ "four_bytes_bad_fourth", "\xF0\x9F\x98"
												   "A",
						{ FFFD, U'A' },
						{ plain("Byte 41 is not a correct continuation byte after f0 9f 98") }, ERR_INVALID_DATA },
				Utf8Case{ "invalid_leads", "\x80"
										   "A\xF8\xFF",
						{ FFFD, U'A', FFFD, FFFD },
						{ critical("Invalid UTF-8 leading byte (80)"), critical("Invalid UTF-8 leading byte (f8)"),
								critical("Invalid UTF-8 leading byte (ff)") },
						ERR_INVALID_DATA }),
		[](const testing::TestParamInfo<Utf8Case> &p_info) { return std::string(p_info.param.name); });

TEST(StringEncoding, Utf8AppendsAfterExistingText) {
	String text = "ab";
	EXPECT_EQ(text.append_utf8("\xC3\xA9z"), OK);
	EXPECT_EQ(code_points(text), U"ab\u00E9z");

	// Nothing decoded leaves the text and its terminator as they were.
	EXPECT_EQ(text.append_utf8(std::string("\0x", 2).c_str(), 2), OK);
	EXPECT_EQ(code_points(text), U"ab\u00E9z");
	EXPECT_EQ(text.size(), 5);
}

TEST(StringEncoding, Utf8AppendDoesNotWriteThroughSharedBuffer) {
	const String original = "ab";
	String copy = original;
	copy.append_utf8("cd");
	EXPECT_EQ(code_points(original), U"ab");
	EXPECT_EQ(code_points(copy), U"abcd");
}

TEST(StringEncoding, NullInputIsRefusedWithoutChange) {
	String text = "x";
	testing::internal::CaptureStderr();
	EXPECT_EQ(text.append_utf8(nullptr, 3), ERR_INVALID_DATA);
	EXPECT_EQ(text.append_utf16(nullptr, 3), ERR_INVALID_DATA);
	EXPECT_EQ(text.append_ascii(nullptr, 3), ERR_INVALID_DATA);
	EXPECT_EQ(text.append_utf32(nullptr, 3), ERR_INVALID_DATA);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(code_points(text), U"x");
}

struct Utf16Case {
	const char *name;
	std::u16string units; // As they lie in memory, read on a little-endian host.
	std::u32string expected;
	std::vector<std::string> reports;
	Error error = OK;
	bool default_little_endian = true;
	int length = -2; // -2: all units; otherwise passed as given.
};

class Utf16Decoding : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Decoding, DecodesReportsAndReturns) {
	const Utf16Case &c = GetParam();
	const int length = c.length == -2 ? int(c.units.size()) : c.length;
	String decoded;
	testing::internal::CaptureStderr();
	const Error error = decoded.append_utf16(c.units.c_str(), length, c.default_little_endian);
	const std::string output = testing::internal::GetCapturedStderr();
	EXPECT_EQ(code_points(decoded), c.expected);
	EXPECT_EQ(output, joined(c.reports));
	EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(StringEncoding, Utf16Decoding,
		testing::Values(
				Utf16Case{ "plain", u"Az", U"Az", {} },
				Utf16Case{ "terminated", u"Az", U"Az", {}, OK, true, -1 },
				Utf16Case{ "length_shorter_than_text", u"Az", U"A", {}, OK, true, 1 },
				Utf16Case{ "zero_unit_ends_decoding", std::u16string(u"A\0B", 3), U"A", {} },
				Utf16Case{ "zero_unit_first", std::u16string(u"\0B", 2), U"", {} },
				Utf16Case{ "empty", u"", U"", {} },
				Utf16Case{ "host_order_mark", { 0xFEFF, 0x0041 }, U"A", {} },
				Utf16Case{ "swapped_order_mark", { 0xFFFE, 0x4100 }, U"A", {} },
				Utf16Case{ "mark_alone", { 0xFEFF }, U"", {} },
				Utf16Case{ "big_endian_default", { 0x4100, 0x3DD8, 0x00DE }, U"A\U0001F600", {}, OK, false },
				Utf16Case{ "mark_overrides_default", { 0xFEFF, 0x0041 }, U"A", {}, OK, false },
				Utf16Case{ "surrogate_pair", { 0xD83D, 0xDE00 }, U"\U0001F600", {} },
				Utf16Case{ "swapped_surrogate_pair", { 0xFFFE, 0x3DD8, 0x00DE }, U"\U0001F600", {} },
				Utf16Case{ "lead_at_end", { 0xD800 }, { 0xD800 }, { plain("Unpaired lead surrogate (d800 [eol])") },
						ERR_PARSE_ERROR },
				Utf16Case{ "lead_before_zero_unit", std::u16string(u"\xD800\0A", 3), { 0xD800 },
						{ plain("Unpaired lead surrogate (d800 [eol])") }, ERR_PARSE_ERROR },
				Utf16Case{ "swapped_lead_at_end", { 0xFFFE, 0x00D8 }, { 0xD800 },
						{ plain("Unpaired lead surrogate (d800 [eol])") }, ERR_PARSE_ERROR },
				Utf16Case{ "lead_before_other_unit", { 0xD800, 0x0041 }, { 0xD800, U'A' }, {} },
				Utf16Case{ "lead_after_lead", { 0xD800, 0xD801, 0xDC00 }, { 0xD800, 0x10400 },
						{ plain("Unpaired lead surrogate (d800 [trail?] d801)") }, ERR_PARSE_ERROR },
				Utf16Case{ "trail_first", { 0xDC00, 0x0041 }, { 0xDC00, U'A' },
						{ plain("Unpaired trail surrogate (0 [lead?] dc00)") }, ERR_PARSE_ERROR },
				Utf16Case{ "trail_after_pair", { 0xD83D, 0xDE00, 0xDE01 }, { 0x1F600, 0xDE01 },
						{ plain("Unpaired trail surrogate (de00 [lead?] de01)") }, ERR_PARSE_ERROR }),
		[](const testing::TestParamInfo<Utf16Case> &p_info) { return std::string(p_info.param.name); });

TEST(StringEncoding, Utf16AppendsAfterExistingText) {
	String text = "ab";
	const char16_t units[] = { 0xD83D, 0xDE00, 0 };
	EXPECT_EQ(text.append_utf16(units), OK);
	EXPECT_EQ(code_points(text), U"ab\U0001F600");
}

struct NarrowCase {
	const char *name;
	std::string bytes;
	std::u32string expected;
	std::vector<std::string> reports;
	Error error = OK;
};

class AsciiDecoding : public testing::TestWithParam<NarrowCase> {};

TEST_P(AsciiDecoding, DecodesReportsAndReturns) {
	const NarrowCase &c = GetParam();
	String decoded;
	testing::internal::CaptureStderr();
	const Error error = decoded.append_ascii(c.bytes.data(), int(c.bytes.size()));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), joined(c.reports));
	EXPECT_EQ(code_points(decoded), c.expected);
	EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(StringEncoding, AsciiDecoding,
		testing::Values(NarrowCase{ "plain", "a~\x7F", U"a~\x7F", {} },
				NarrowCase{ "empty", "", U"", {} },
				// A 0 is reported and replaced but is not a wrong ASCII byte.
				NarrowCase{ "zero_byte", std::string("a\0b", 3), { U'a', FFFD, U'b' },
						{ critical("Unexpected NUL character") } },
				NarrowCase{ "high_byte", "a\xE9", { U'a', FFFD }, { critical("Invalid ASCII codepoint (e9)") },
						ERR_INVALID_DATA }),
		[](const testing::TestParamInfo<NarrowCase> &p_info) { return std::string(p_info.param.name); });

TEST(StringEncoding, Latin1TakesEveryByteAsItsCodePoint) {
	String text;
	testing::internal::CaptureStderr();
	text.append_latin1("\xE9\0\xFF", 3);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), critical("Unexpected NUL character"));
	EXPECT_EQ(code_points(text), (std::u32string{ 0xE9, FFFD, 0xFF }));
}

struct Utf32Case {
	const char *name;
	std::u32string values;
	std::u32string expected;
	std::vector<std::string> reports;
	Error error = OK;
};

class Utf32Decoding : public testing::TestWithParam<Utf32Case> {};

TEST_P(Utf32Decoding, DecodesReportsAndReturns) {
	const Utf32Case &c = GetParam();
	String decoded;
	testing::internal::CaptureStderr();
	const Error error = decoded.append_utf32(c.values.data(), int(c.values.size()));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), joined(c.reports));
	EXPECT_EQ(code_points(decoded), c.expected);
	EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(StringEncoding, Utf32Decoding,
		testing::Values(Utf32Case{ "valid", U"a\U0010FFFF", U"a\U0010FFFF", {} },
				Utf32Case{ "zero", { U'a', 0 }, { U'a', FFFD }, { critical("Unexpected NUL character") }, ERR_PARSE_ERROR },
				Utf32Case{ "surrogate", { 0xDFFF }, { FFFD }, { critical("Unpaired surrogate (dfff)") }, ERR_PARSE_ERROR },
				Utf32Case{ "beyond_unicode", { 0x110000 }, { FFFD }, { critical("Invalid unicode codepoint (110000)") },
						ERR_PARSE_ERROR }),
		[](const testing::TestParamInfo<Utf32Case> &p_info) { return std::string(p_info.param.name); });

TEST(StringEncoding, Utf32AppendOfItsOwnTextReadsTheTextBeforeGrowing) {
	String text("abc");
	text += text.get_data();
	EXPECT_EQ(text, "abcabc");
	text.append_utf32(text.get_data() + 4, 2);
	EXPECT_EQ(text, "abcabcbc");
}

TEST(StringEncoding, AsciiEncoding) {
	EXPECT_TRUE(String().ascii().is_empty());
	EXPECT_EQ(bytes_of(String("abc").ascii()), "abc");

	const String text = raw_string(U"\u00E9a\u20AC");
	testing::internal::CaptureStderr();
	EXPECT_EQ(bytes_of(text.ascii()), " a ");
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
			plain("Invalid unicode codepoint (e9), cannot represent as ASCII/Latin-1") +
					plain("Invalid unicode codepoint (20ac), cannot represent as ASCII/Latin-1"));

	testing::internal::CaptureStderr();
	EXPECT_EQ(bytes_of(text.ascii(true)), "\xE9" "a ");
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
			plain("Invalid unicode codepoint (20ac), cannot represent as ASCII/Latin-1"));
}

struct Utf8EncodingCase {
	const char *name;
	std::u32string values;
	std::string bytes;
	std::vector<uint8_t> char_lengths;
	std::vector<std::string> reports;
};

class Utf8Encoding : public testing::TestWithParam<Utf8EncodingCase> {};

TEST_P(Utf8Encoding, EncodesMapsAndReports) {
	const Utf8EncodingCase &c = GetParam();
	const String text = raw_string(c.values);
	Vector<uint8_t> char_lengths;
	testing::internal::CaptureStderr();
	const CharString encoded = text.utf8(&char_lengths);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), joined(c.reports));
	EXPECT_EQ(bytes_of(encoded), c.bytes);
	EXPECT_EQ(encoded.size(), int64_t(c.bytes.size()) + 1);
	EXPECT_EQ(std::vector<uint8_t>(char_lengths.ptr(), char_lengths.ptr() + char_lengths.size()), c.char_lengths);
}

INSTANTIATE_TEST_SUITE_P(StringEncoding, Utf8Encoding,
		testing::Values(
				Utf8EncodingCase{ "one_to_four_bytes", U"A\u00E9\u20AC\U0001F600", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
						{ 1, 2, 3, 4 }, {} },
				Utf8EncodingCase{ "surrogate_written_as_is", { 0xD800 }, "\xED\xA0\x80", { 3 }, {} },
				Utf8EncodingCase{ "highest_scalar", { 0x10FFFF }, "\xF4\x8F\xBF\xBF", { 4 }, {} },
				Utf8EncodingCase{ "beyond_unicode_four_bytes", { 0x110000 }, "\xF4\x90\x80\x80", { 4 }, {} },
				Utf8EncodingCase{ "five_bytes", { 0x200000 }, "\xF8\x88\x80\x80\x80", { 5 },
						{ plain("Invalid unicode codepoint (200000)") } },
				Utf8EncodingCase{ "six_bytes", { 0x7FFFFFFF }, "\xFD\xBF\xBF\xBF\xBF\xBF", { 6 },
						{ plain("Invalid unicode codepoint (7fffffff)") } },
				// Reports of the counting pass come before those of the writing pass.
				Utf8EncodingCase{ "negative_values", { 0x80000000, U'a', 0xFFFFFFFF }, "\xEF\xBF\xBD"
																						"a\xEF\xBF\xBD",
						{ 3, 1, 3 },
						{ critical("Invalid unicode codepoint (80000000), cannot represent as UTF-8"),
								critical("Invalid unicode codepoint (ffffffff), cannot represent as UTF-8"),
								critical("Non scalar value (80000000)"), critical("Non scalar value (ffffffff)") } }),
		[](const testing::TestParamInfo<Utf8EncodingCase> &p_info) { return std::string(p_info.param.name); });

TEST(StringEncoding, Utf8EncodingOfEmptyTextLeavesTheMapAlone) {
	Vector<uint8_t> char_lengths = { 7, 7 };
	EXPECT_TRUE(String().utf8(&char_lengths).is_empty());
	EXPECT_EQ(char_lengths.size(), 2);
	EXPECT_EQ(char_lengths[0], 7);
}

TEST(StringEncoding, Utf8EncodingUnsharesTheMap) {
	const Vector<uint8_t> original = { 9, 9, 9 };
	Vector<uint8_t> char_lengths = original;
	raw_string(U"\u00E9").utf8(&char_lengths);
	EXPECT_EQ(char_lengths.size(), 1);
	EXPECT_EQ(char_lengths[0], 2);
	EXPECT_EQ(original.size(), 3);
	EXPECT_EQ(original[0], 9);
}

TEST(StringEncoding, Utf16Encoding) {
	EXPECT_TRUE(String().utf16().is_empty());

	const Char16String pair = raw_string(U"A\U0001F600\U00010000\U0010FFFF\uFFFF").utf16();
	EXPECT_EQ(units_of(pair), (std::u16string{ 0x41, 0xD83D, 0xDE00, 0xD800, 0xDC00, 0xDBFF, 0xDFFF, 0xFFFF }));
	EXPECT_EQ(pair.size(), 9);

	testing::internal::CaptureStderr();
	const Char16String defects = raw_string({ 0x110000, 0xDC00 }).utf16();
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
			critical("Invalid unicode codepoint (110000), cannot represent as UTF-16") +
					plain("Unpaired surrogate (dc00)"));
	EXPECT_EQ(units_of(defects), (std::u16string{ 0xFFFD, 0xDC00 }));
}

TEST(StringEncoding, ConvenienceConstructorsDecodeIntoNewText) {
	EXPECT_EQ(code_points(String::latin1("caf\xE9")), U"caf\u00E9");
	EXPECT_EQ(code_points(String::latin1("caf\xE9", 2)), U"ca");
	EXPECT_EQ(code_points(String::utf8("caf\xC3\xA9")), U"caf\u00E9");
	EXPECT_EQ(code_points(String::utf16(u"\U0001F600!")), U"\U0001F600!");

	testing::internal::CaptureStderr();
	EXPECT_EQ(code_points(String::utf8("caf\xC3\xA9", 4)), U"caf\uFFFD");
	EXPECT_EQ(code_points(String::utf16(u"\U0001F600!", 1)), std::u32string{ 0xD83D });
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
			critical("Missing c3 UTF-8 continuation byte") + plain("Unpaired lead surrogate (d83d [eol])"));
	EXPECT_TRUE(String::utf8("").is_empty());
	EXPECT_TRUE(String::latin1(nullptr).is_empty());
}

// Random Unicode scalar values, weighted so that every encoded length occurs often.
std::u32string random_scalars(std::mt19937 &p_random, int p_count) {
	static constexpr char32_t highest[] = { 0x7F, 0x7FF, 0xFFFF, 0x10FFFF };
	std::u32string text;
	for (int i = 0; i < p_count; i++) {
		char32_t c = 0;
		do {
			c = std::uniform_int_distribution<char32_t>(1, highest[p_random() % 4])(p_random);
		} while (c >= 0xD800 && c <= 0xDFFF);
		text.push_back(c);
	}
	return text;
}

TEST(StringEncoding, RoundTripsOfValidText) {
	std::mt19937 random(20240611);
	testing::internal::CaptureStderr();
	for (int round = 0; round < 200; round++) {
		const std::u32string scalars = random_scalars(random, 1 + int(random() % 40));
		const String text = raw_string(scalars);

		const CharString utf8 = text.utf8();
		String from_utf8;
		ASSERT_EQ(from_utf8.append_utf8(utf8.get_data(), utf8.length()), OK);
		ASSERT_EQ(code_points(from_utf8), scalars);

		const Char16String utf16 = text.utf16();
		String from_utf16;
		ASSERT_EQ(from_utf16.append_utf16(utf16.get_data(), utf16.length()), OK);
		ASSERT_EQ(code_points(from_utf16), scalars);
	}
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
