// URL parsing, identifier word case, edge trimming, one-character replacement and hexadecimal text.
#include "core/string/string.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> bytes(const Vector<uint8_t> &p_bytes) {
	return std::vector<int>(p_bytes.begin(), p_bytes.end());
}

struct UrlCase {
	const char *url;
	Error error;
	const char *scheme;
	const char *host;
	int port;
	const char *path;
	const char *fragment;
};

TEST(StringUrl, ParseUrlComponents) {
	const UrlCase cases[] = {
		{ "xyz://User@Server:8080/a/b?q=1#Frag", OK, "xyz://", "server", 8080, "/a/b?q=1", "Frag" },
		{ "Server", OK, "", "server", 0, "", "" },
		{ "XYZ://[::1]:443/", OK, "xyz://", "::1", 443, "/", "" },
		{ "xyz://[::1]", OK, "xyz://", "::1", 0, "", "" },
		// Text after a bracketed host that is not a port is ignored.
		{ "xyz://[::1]x/p", OK, "xyz://", "::1", 0, "/p", "" },
		{ "a+b.c-d://h", OK, "a+b.c-d://", "h", 0, "", "" },
		{ "://host", OK, "://", "host", 0, "", "" },
		{ "h#f/x", OK, "", "h", 0, "", "f/x" },
		{ "xyz://[::1", ERR_INVALID_PARAMETER, "xyz://", "", 0, "", "" },
		{ "xyz://::1/", ERR_INVALID_PARAMETER, "xyz://", "", 0, "/", "" },
		{ "xyz://host:0/", ERR_INVALID_PARAMETER, "xyz://", "host", 0, "/", "" },
		{ "xyz://host:70000/", ERR_INVALID_PARAMETER, "xyz://", "host", 70000, "/", "" },
		{ "xyz://host:-1/", ERR_INVALID_PARAMETER, "xyz://", "host", -1, "/", "" },
		{ "xyz://host:/", ERR_INVALID_PARAMETER, "xyz://", "host", 0, "/", "" },
		{ "xyz://host:8a/", ERR_INVALID_PARAMETER, "xyz://", "host", 0, "/", "" },
		// An invalid scheme keeps the whole text: the path is "//host" and the port text empty.
		{ "ab c://host", ERR_INVALID_PARAMETER, "", "ab c", 0, "//host", "" },
		{ "xyz:///path", ERR_INVALID_PARAMETER, "xyz://", "", 0, "/path", "" },
		{ "user@", ERR_INVALID_PARAMETER, "", "", 0, "", "" },
		{ "", ERR_INVALID_PARAMETER, "", "", 0, "", "" },
	};
	for (const UrlCase &c : cases) {
		// Stale values show that every output is cleared first.
		String scheme("stale"), host("stale"), path("stale"), fragment("stale");
		int port = 12;
		const Error error = String(c.url).parse_url_components(scheme, host, port, path, fragment);
		SCOPED_TRACE(c.url);
		EXPECT_EQ(error, c.error);
		EXPECT_EQ(text_of(scheme), c.scheme);
		EXPECT_EQ(text_of(host), c.host);
		EXPECT_EQ(port, c.port);
		EXPECT_EQ(text_of(path), c.path);
		EXPECT_EQ(text_of(fragment), c.fragment);
	}
}

struct WordCase {
	const char32_t *input;
	const char32_t *expected;
};

void expect_word_cases(String (String::*p_method)() const, std::initializer_list<WordCase> p_cases) {
	for (const WordCase &c : p_cases) {
		const String input(c.input);
		EXPECT_EQ(text_of((input.*p_method)()), text_of(String(c.expected))) << "input: " << text_of(input);
	}
}

TEST(StringWordCase, SpacedLowercaseWords) {
	expect_word_cases(&String::spaced_lowercase_words, {
			{ U"camelCaseName", U"camel case name" },
			{ U"XMLParser", U"xml parser" },
			{ U"vector2D", U"vector 2d" },
			{ U"Vector3Int", U"vector 3 int" },
			{ U"2dArray", U"2d array" },
			{ U"v2abc", U"v 2 abc" },
			{ U"snake_case-kebab", U"snake case kebab" },
			{ U"tab\there\u3000wide", U"tab here wide" },
			{ U"ABC", U"abc" },
			// The letter classes cover Unicode, not just ASCII.
			{ U"caf\u00e9\u00c9t\u00e9", U"caf\u00e9 \u00e9t\u00e9" },
			{ U"x\u03a9mega", U"x \u03c9mega" },
			// The last upper-case range: squared Latin capitals have no lower-case mapping.
			{ U"a\U0001F170", U"a \U0001F170" },
			{ U"", U"" },
	});
}

TEST(StringWordCase, Capitalize) {
	expect_word_cases(&String::capitalize, {
			{ U"snake_case_name", U"Snake Case Name" },
			{ U"camelCaseName", U"Camel Case Name" },
			{ U"XMLParser", U"Xml Parser" },
			{ U"vector2D", U"Vector 2d" },
			{ U"a__b", U"A B" },
			{ U"  padded_name  ", U"Padded Name" },
			{ U"_private", U"Private" },
			{ U"\u00e9t\u00e9", U"\u00c9t\u00e9" },
			{ U"___", U"" },
			{ U"", U"" },
	});
}

TEST(StringWordCase, CamelAndPascal) {
	expect_word_cases(&String::to_camel_case, {
			{ U"Hello World", U"helloWorld" },
			{ U"hello_world_2d", U"helloWorld2d" },
			{ U"XMLParser", U"xmlParser" },
			{ U"_private", U"private" },
			{ U"", U"" },
	});
	expect_word_cases(&String::to_pascal_case, {
			{ U"Hello World", U"HelloWorld" },
			{ U"hello_world", U"HelloWorld" },
			{ U"a__b", U"AB" },
			{ U"", U"" },
	});
}

TEST(StringWordCase, SnakeAndKebab) {
	expect_word_cases(&String::to_snake_case, {
			{ U"HelloWorld", U"hello_world" },
			{ U"Hello World", U"hello_world" },
			{ U"vector2D", U"vector_2d" },
			{ U"_private", U"_private" },
			{ U"trailing-", U"trailing_" },
	});
	expect_word_cases(&String::to_kebab_case, {
			{ U"HelloWorld", U"hello-world" },
			{ U"_private", U"-private" },
			{ U"a b", U"a-b" },
	});
}

TEST(StringWordCase, UnchangedResultsShareTheBuffer) {
	const String words("already lower");
	EXPECT_EQ(words.spaced_lowercase_words().get_data(), words.get_data());
	const String title("Title Case");
	EXPECT_EQ(title.capitalize().get_data(), title.get_data());
}

TEST(StringStripEdges, Table) {
	const struct {
		const char *input;
		bool left, right;
		const char *expected;
	} cases[] = {
		{ " a ", true, true, "a" },
		{ " a ", true, false, "a " },
		{ " a ", false, true, " a" },
		{ " a ", false, false, " a " },
		{ "\x01\t\n\r\x1f", true, true, "" },
		{ "\x01\t\n\r\x1f", true, false, "" },
		{ "\x7f" "a\x7f", true, true, "\x7f" "a\x7f" },
		{ "a b", true, true, "a b" },
		{ "", true, true, "" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(text_of(String(c.input).strip_edges(c.left, c.right)), c.expected)
				<< '"' << c.input << "\" " << c.left << c.right;
	}
	// U+00A0 is above 32, so it is not stripped.
	EXPECT_EQ(String(U"\u00a0a ").strip_edges(), String(U"\u00a0a"));
	const String clean("abc");
	EXPECT_EQ(clean.strip_edges().get_data(), clean.get_data());
}

// The plain loop the vectorised replacement must agree with.
std::u32string replaced_plainly(std::u32string p_text, char32_t p_key, char32_t p_with) {
	for (char32_t &c : p_text) {
		if (c == p_key) {
			c = p_with;
		}
	}
	return p_text;
}

TEST(StringReplaceChar, AgreesWithThePlainLoopAtEveryLengthAndPosition) {
	for (int length = 1; length <= 40; length++) {
		for (int position = 0; position < length; position++) {
			std::u32string input(length, U'x');
			input[position] = U'k';
			// A second occurrence in the scalar tail of the vector loop.
			input[length - 1] = U'k';
			const String result = String(input.c_str()).replace_char(U'k', U'\U0001F600');
			EXPECT_EQ(std::u32string(result.get_data(), result.length()), replaced_plainly(input, U'k', U'\U0001F600'))
					<< "length " << length << " position " << position;
		}
	}
}

TEST(StringReplaceChar, EdgeCases) {
	EXPECT_EQ(text_of(String("a.b.c").replace_char('.', '/')), "a/b/c");
	const String source("abc");
	EXPECT_EQ(source.replace_char('z', 'y').get_data(), source.get_data());
	EXPECT_EQ(source.replace_char(0, 'y').get_data(), source.get_data());
	EXPECT_TRUE(String().replace_char('a', 'b').is_empty());
	// Code points that differ only above 16 bits are different keys.
	EXPECT_EQ(String(U"\U0001F600\uF600").replace_char(U'\uF600', U'x'), String(U"\U0001F600x"));
}

TEST(StringReplaceChar, NulReplacementIsReported) {
	const String source("abc");
	ReportCapture capture;
	const String result = source.replace_char('a', 0);
	EXPECT_EQ(result.get_data(), source.get_data());
	EXPECT_EQ(capture.only().error, "Condition \"p_with == 0\" is true. Returning: *this");
	EXPECT_EQ(capture.only().message, "`with` must not be the NUL character.");
	EXPECT_EQ(capture.only().function, "replace_char");
}

TEST(StringHex, Decode) {
	EXPECT_EQ(bytes(String("0aFf").hex_decode()), (std::vector<int>{ 0x0A, 0xFF }));
	EXPECT_EQ(bytes(String("00017f80").hex_decode()), (std::vector<int>{ 0x00, 0x01, 0x7F, 0x80 }));
	EXPECT_TRUE(String("").hex_decode().is_empty());
}

TEST(StringHex, DecodeReportsBadInput) {
	const struct {
		const char32_t *input;
		const char *error;
		const char *message;
	} cases[] = {
		{ U"abc", "Condition \"length() % 2 != 0\" is true. Returning: Vector<uint8_t>()",
				"Hexadecimal string of uneven length." },
		{ U"0g", "Method/function failed. Returning: Vector<uint8_t>()", "Invalid hexadecimal character \"g\" at index 1." },
		{ U"x0", "Method/function failed. Returning: Vector<uint8_t>()", "Invalid hexadecimal character \"x\" at index 0." },
		{ U"00112\u00e9", "Method/function failed. Returning: Vector<uint8_t>()",
				"Invalid hexadecimal character \"\u00e9\" at index 5." },
	};
	for (const auto &c : cases) {
		ReportCapture capture;
		EXPECT_TRUE(String(c.input).hex_decode().is_empty());
		EXPECT_EQ(capture.only().error, c.error);
		EXPECT_EQ(capture.only().message, c.message);
	}
}

TEST(StringHex, Encode) {
	const uint8_t data[] = { 0x00, 0x0f, 0xa5, 0xff };
	EXPECT_EQ(text_of(String::hex_from_bytes(data, 4)), "000fa5ff");
	EXPECT_TRUE(String::hex_from_bytes(data, 0).is_empty());
	EXPECT_TRUE(String::hex_from_bytes(data, -3).is_empty());
	const uint8_t digest[16] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xff };
	EXPECT_EQ(text_of(String::md5_digest_to_hex(digest)), "000102030405060708090a0b0c0d0eff");
	EXPECT_EQ(bytes(String::hex_from_bytes(data, 4).hex_decode()), (std::vector<int>{ 0x00, 0x0f, 0xa5, 0xff }));
}

TEST(StringHex, Md5Text) {
	EXPECT_EQ(text_of(String("").md5_text()), "d41d8cd98f00b204e9800998ecf8427e");
	EXPECT_EQ(text_of(String("abc").md5_text()), "900150983cd24fb0d6963f7d28e17f72");
	// The digest is taken over UTF-8, not over the 32-bit code points.
	EXPECT_EQ(text_of(String(U"\u00e9").md5_text()), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

} // namespace
