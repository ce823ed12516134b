// String escapes for C, JSON, XML and URIs, and quoting.
#include "core/string/string.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
	const char32_t *input;
	const char32_t *expected;
};

using StringMethod = String (String::*)() const;

void expect_cases(StringMethod p_method, std::initializer_list<EscapeCase> p_cases) {
	for (const EscapeCase &test_case : p_cases) {
		const String input(test_case.input);
		EXPECT_EQ(code_points((input.*p_method)()), std::u32string(test_case.expected))
				<< "input: " << input.utf8().get_data();
	}
}

TEST(StringEscape, CEscape) {
	expect_cases(&String::c_escape, {
			{ U"", U"" },
			{ U"plain", U"plain" },
			{ U"a\nb\tc\\d\"e", U"a\\nb\\tc\\\\d\\\"e" },
			{ U"\a\b\f\r\v'", U"\\a\\b\\f\\r\\v\\'" },
			// The backslash is escaped first, so the escapes added later are not doubled.
			{ U"\\n", U"\\\\n" },
			{ U"\x01/", U"\x01/" },
	});
}

TEST(StringEscape, CUnescape) {
	expect_cases(&String::c_unescape, {
			{ U"\\a\\b\\f\\n\\r\\t\\v\\'\\\"", U"\a\b\f\n\r\t\v'\"" },
			// Backslash pairs are turned last: "\\\\nx" keeps one backslash before a line feed.
			{ U"\\\\nx", U"\\\nx" },
			{ U"\\\\", U"\\" },
			{ U"\\q", U"\\q" },
			{ U"trailing\\", U"trailing\\" },
			{ U"\\", U"\\" },
	});
}

TEST(StringEscape, CEscapeRoundTrip) {
	const String original(U"tab\there\nline \"quoted\" back\\slash 'apos' \a\b\f\r\v");
	EXPECT_EQ(original.c_escape().c_unescape(), original);
}

TEST(StringEscape, CEscapeQuotes) {
	expect_cases(&String::c_escape_quotes, {
			{ U"a\"b\\c", U"a\\\"b\\\\c" },
			// Control characters stay as they are.
			{ U"line\nfeed\t'", U"line\nfeed\t'" },
	});
}

TEST(StringEscape, JsonEscape) {
	expect_cases(&String::json_escape, {
			{ U"a/b'c", U"a/b'c" },
			{ U"\v", U"\\v" },
			{ U"\b\f\n\r\t\"\\", U"\\b\\f\\n\\r\\t\\\"\\\\" },
			// No entry for the bell character.
			{ U"\a", U"\a" },
	});
}

TEST(StringEscape, XmlEscape) {
	const String text(U"<a & 'b'>\"");
	EXPECT_EQ(code_points(text.xml_escape(false)), U"&lt;a &amp; 'b'&gt;\"");
	EXPECT_EQ(code_points(text.xml_escape(true)), U"&lt;a &amp; &apos;b&apos;&gt;&quot;");
	// The ampersand goes first, so the entities added afterwards are not escaped again.
	EXPECT_EQ(code_points(String(U"&lt;").xml_escape(false)), U"&amp;lt;");
}

TEST(StringEscape, XmlUnescape) {
	expect_cases(&String::xml_unescape, {
			{ U"", U"" },
			{ U"&lt;a&gt;", U"<a>" },
			{ U"&apos;&quot;&amp;", U"'\"&" },
			{ U"&#65;&#x42;&#x6a;&#x6A;", U"ABjj" },
			{ U"&#x1F600;", U"\U0001F600" },
			{ U"&amp;lt;", U"&lt;" },
			{ U"&#x;", U"&#x;" },
			{ U"&#;", U"&#;" },
			{ U"&#X41;", U"&#X41;" },
			{ U"&foo;", U"&foo;" },
			{ U"&#0;&#x0;", U"&#0;&#x0;" },
			{ U"&#4294967296;", U"&#4294967296;" },
			{ U"&#x100000000;", U"&#x100000000;" },
			{ U"&#12a;", U"&#12a;" },
			{ U"&#x1g;", U"&#x1g;" },
			// Forms cut off by the end of the text.
			{ U"x&lt", U"x&lt" },
			{ U"&amp", U"&amp" },
			{ U"&apos", U"&apos" },
			{ U"&#12", U"&#12" },
			{ U"&#x1F", U"&#x1F" },
			{ U"&#x", U"&#x" },
			{ U"&", U"&" },
	});
}

// Every cut-off entity stays as written; the parser must stop at the end of the text.
TEST(StringEscape, XmlUnescapeOfTruncatedEntities) {
	for (const char32_t *entity : { U"&lt;", U"&amp;", U"&apos;", U"&quot;", U"&#x1F600;", U"&#128512;" }) {
		const std::u32string whole(entity);
		for (size_t length = 1; length < whole.size(); length++) {
			const std::u32string prefix = whole.substr(0, length);
			EXPECT_EQ(code_points(String(prefix.c_str()).xml_unescape()), prefix);
		}
	}
}

TEST(StringEscape, XmlUnescapeKeepsValuesOutsideUnicode) {
	const String largest = String(U"&#xFFFFFFFF;").xml_unescape();
	ASSERT_EQ(largest.length(), 1);
	EXPECT_EQ(uint32_t(largest[0]), 0xFFFFFFFFu);

	const String decimal = String(U"&#4294967295;").xml_unescape();
	ASSERT_EQ(decimal.length(), 1);
	EXPECT_EQ(uint32_t(decimal[0]), 0xFFFFFFFFu);
}

TEST(StringEscape, UriEncode) {
	expect_cases(&String::uri_encode, {
			{ U"", U"" },
			{ U"a b/é", U"a%20b%2F%C3%A9" },
			{ U"-._~AZaz09", U"-._~AZaz09" },
			{ U"+%?", U"%2B%25%3F" },
			{ U"\U0001F600", U"%F0%9F%98%80" },
	});
}

TEST(StringEscape, UriDecode) {
	expect_cases(&String::uri_decode, {
			{ U"a%20b+c", U"a b c" },
			// Small hexadecimal letters are not decoded: the '%' is dropped as for any other follower.
			{ U"%2f", U"2f" },
			{ U"%2F", U"/" },
			{ U"100%", U"100%" },
			{ U"%4", U"%4" },
			{ U"%", U"%" },
			// A valid first digit followed by a non-digit drops the '%'.
			{ U"%4g", U"4g" },
			{ U"%g4", U"%g4" },
			{ U"%%41", U"%A" },
			{ U"%C3%A9", U"é" },
			{ U"é+", U"é " },
	});
}

TEST(StringEscape, UriFileDecodeKeepsPlus) {
	expect_cases(&String::uri_file_decode, {
			{ U"a%20b+c", U"a b+c" },
			{ U"%2B", U"+" },
	});
}

TEST(StringEscape, UriRoundTrip) {
	const String original(U"name with spaces/ünïcödé+plus%.txt");
	EXPECT_EQ(original.uri_encode().uri_decode(), original);
}

TEST(StringQuoting, IsQuotedText) {
	const struct {
		const char32_t *text;
		bool quoted;
	} cases[] = {
		{ U"\"a\"", true },
		{ U"'a'", true },
		{ U"\"", true },
		{ U"'", true },
		{ U"\"\"", true },
		{ U"\"a'", false },
		{ U"'a\"", false },
		{ U"a", false },
		{ U"", false },
	};
	for (const auto &test_case : cases) {
		EXPECT_EQ(String(test_case.text).is_quoted_text(), test_case.quoted) << String(test_case.text).utf8().get_data();
	}
}

TEST(StringQuoting, Unquoted) {
	expect_cases(&String::unquoted, {
			{ U"'abc'", U"abc" },
			{ U"\"abc\"", U"abc" },
			{ U"\"abc'", U"\"abc'" },
			{ U"\"", U"" },
			{ U"\"\"", U"" },
			{ U"abc", U"abc" },
	});
}

TEST(StringQuoting, QuotedWith) {
	EXPECT_EQ(code_points(String("abc").quoted_with("'")), U"'abc'");
	EXPECT_EQ(code_points(String("").quoted_with("\"")), U"\"\"");
	EXPECT_EQ(code_points(String("x").quoted_with("<>")), U"<>x<>");
}

TEST(StringQuoting, QuoteKeyIfNeeded) {
	expect_cases(&String::quote_key_if_needed, {
			{ U"name", U"name" },
			{ U"", U"" },
			{ U"!~a/b.c", U"!~a/b.c" },
			{ U"my key", U"\"my key\"" },
			{ U"a=b", U"\"a=b\"" },
			{ U"a;b", U"\"a;b\"" },
			{ U"a[0]", U"\"a[0]\"" },
			{ U"é", U"\"é\"" },
			{ U"tab\t", U"\"tab\t\"" },
			{ U"a\\b\"c", U"\"a\\\\b\\\"c\"" },
	});
}

TEST(StringEscape, ReceiverUnchanged) {
	const String text(U"a\"b\n&<c>%20");
	const String copy = text;
	(void)text.c_escape();
	(void)text.json_escape();
	(void)text.xml_escape(true);
	(void)text.uri_encode();
	(void)text.uri_decode();
	EXPECT_EQ(code_points(text), U"a\"b\n&<c>%20");
	EXPECT_EQ(text, copy);
}

} // namespace
