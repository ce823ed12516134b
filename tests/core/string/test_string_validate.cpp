// String validators for identifiers, numbers, colours and IP addresses, and identifier repairs.
#include "core/string/string.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ValidityCase {
	const char32_t *text;
	bool valid;
};

template <typename Test>
void expect_validity(const char *p_name, Test p_test, std::initializer_list<ValidityCase> p_cases) {
	for (const ValidityCase &test_case : p_cases) {
		const String text(test_case.text);
		EXPECT_EQ(p_test(text), test_case.valid) << p_name << "(\"" << text.utf8().get_data() << "\")";
	}
}

TEST(StringValidate, AsciiIdentifier) {
	expect_validity("is_valid_ascii_identifier", [](const String &p_text) { return p_text.is_valid_ascii_identifier(); },
			{
					{ U"a1_", true },
					{ U"_", true },
					{ U"Zz9", true },
					{ U"", false },
					{ U"1a", false },
					{ U"a-b", false },
					{ U"a b", false },
					{ U"é", false },
					{ U"aé", false },
			});
}

TEST(StringValidate, UnicodeIdentifier) {
	expect_validity("is_valid_unicode_identifier",
			[](const String &p_text) { return p_text.is_valid_unicode_identifier(); },
			{
					{ U"é", true },
					{ U"_x", true },
					{ U"_", true },
					{ U"имя2", true },
					{ U"漢字", true },
					// U+00B7 MIDDLE DOT continues an identifier but cannot start one.
					{ U"a\u00B7", true },
					{ U"\u00B7a", false },
					{ U"", false },
					{ U"1x", false },
					{ U"a b", false },
					{ U"a-b", false },
					{ U"\U0001F600", false },
			});
}

TEST(StringValidate, MakeUnicodeIdentifier) {
	const struct {
		const char32_t *text;
		const char32_t *identifier;
	} cases[] = {
		{ U"", U"_" },
		{ U"2d", U"_2d" },
		{ U"a b", U"a_b" },
		{ U"é", U"é" },
		{ U"-x-", U"__x_" },
		{ U"ok_name", U"ok_name" },
		{ U"\u00B7", U"_\u00B7" },
	};
	for (const auto &test_case : cases) {
		const String identifier = String(test_case.text).make_unicode_identifier();
		EXPECT_EQ(code_points(identifier), test_case.identifier);
		EXPECT_TRUE(identifier.is_valid_unicode_identifier());
	}
}

TEST(StringValidate, HexNumberWithoutPrefix) {
	expect_validity("is_valid_hex_number(false)", [](const String &p_text) { return p_text.is_valid_hex_number(false); },
			{
					{ U"ff", true },
					{ U"-1A", true },
					{ U"+09afAF", true },
					{ U"7", true },
					{ U"", false },
					{ U"+", false },
					{ U"-", false },
					{ U"g", false },
					{ U"0x1", false },
					{ U"1 ", false },
			});
}

TEST(StringValidate, HexNumberWithPrefix) {
	expect_validity("is_valid_hex_number(true)", [](const String &p_text) { return p_text.is_valid_hex_number(true); },
			{
					{ U"0xff", true },
					{ U"-0x1", true },
					{ U"+0xAbC", true },
					{ U"0x", false },
					{ U"-0x", false },
					{ U"0X1", false },
					{ U"ff", false },
					{ U"7", false },
					{ U"0xg", false },
					{ U"1x1", false },
			});
}

TEST(StringValidate, Float) {
	expect_validity("is_valid_float", [](const String &p_text) { return p_text.is_valid_float(); },
			{
					{ U"1", true },
					{ U"-1.5e-3", true },
					{ U"+2E+10", true },
					{ U"1e", true },
					{ U"1e+", true },
					{ U".5", true },
					{ U"5.", true },
					{ U"", false },
					{ U"+", false },
					{ U".", false },
					{ U"e5", false },
					{ U"1.2.3", false },
					{ U"1e1e1", false },
					{ U"+-1", false },
					{ U"1e--1", false },
					{ U"1e1-", false },
					{ U"1e.5", false },
					{ U"1f", false },
					{ U" 1", false },
			});
}

TEST(StringValidate, HtmlColor) {
	EXPECT_TRUE(String("#ff0000").is_valid_html_color());
	EXPECT_FALSE(String("#ggg").is_valid_html_color());
	EXPECT_FALSE(String("").is_valid_html_color());
}

TEST(StringValidate, IpAddress) {
	expect_validity("is_valid_ip_address", [](const String &p_text) { return p_text.is_valid_ip_address(); },
			{
					{ U"127.0.0.1", true },
					{ U"0.0.0.0", true },
					{ U"255.255.255.255", true },
					{ U"192.168.001.010", true },
					{ U"", false },
					{ U"256.0.0.1", false },
					{ U"1.2.3", false },
					{ U"1.2.3.4.5", false },
					{ U"1..2.3", false },
					{ U"1.2.3.", false },
					{ U".1.2.3", false },
					{ U"a.b.c.d", false },
					{ U"1.2.3.4 ", false },
					{ U"99999999999999999999.1.1.1", false },
					{ U"::", true },
					{ U"::1", true },
					{ U"fe80::1", true },
					{ U"1::", true },
					{ U"1::8", true },
					{ U"2001:db8:85a3:0:0:8A2E:370:7334", true },
					{ U"1:2:3:4:5:6:7::", true },
					{ U"::ffff:192.168.0.1", true },
					// A dotted tail stands only for the IPv4-mapped form.
					{ U"1:2:3:4:5:6:1.2.3.4", false },
					{ U"0:0:0:0:0:ffff:1.2.3.4", true },
					{ U"0000:0000:0000:0000:0000:0000:0000:0000", true },
					// Valid in form, but longer than the 39 characters an IPv6 text may have.
					{ U"0000:0000:0000:0000:0000:0000:255.255.255.255", false },
					{ U":", false },
					{ U":::", false },
					{ U":1", false },
					{ U"1:", false },
					{ U"1:2:3:4:5:6:7", false },
					{ U"1:2:3:4:5:6:7:8:9", false },
					{ U"1:2:3:4:5:6:7:8::", false },
					{ U"1::2::3", false },
					{ U"12345::", false },
					{ U"g::1", false },
					{ U"::ffff:1.2.3.256", false },
					{ U"::1.2.3.4:5", false },
					{ U"1:2:3:4:5:6:7:1.2.3.4", false },
			});
}

TEST(StringValidate, ValidateNodeName) {
	const struct {
		const char32_t *text;
		const char32_t *name;
	} cases[] = {
		{ U"a.b:c", U"a_b_c" },
		{ U"x y", U"x y" },
		{ U"\"%./:@", U"______" },
		{ U"é\\", U"é\\" },
		{ U"", U"" },
	};
	for (const auto &test_case : cases) {
		EXPECT_EQ(code_points(String(test_case.text).validate_node_name()), test_case.name);
	}
}

TEST(StringValidate, RepairsLeaveReceiverUnchanged) {
	const String text(U"a.b c");
	const String copy = text;
	EXPECT_EQ(code_points(text.validate_node_name()), U"a_b c");
	EXPECT_EQ(code_points(text.make_unicode_identifier()), U"a_b_c");
	EXPECT_EQ(code_points(copy), U"a.b c");
}

} // namespace
