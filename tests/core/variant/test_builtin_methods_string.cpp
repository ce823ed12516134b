// The String methods by group, from their tables of cases; every case also runs on a StringName with
// the same text, which must answer the same.
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"
#include "tests/core/variant/builtin_method_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Variant text(const char *p_utf8) {
	return String::utf8(p_utf8);
}

// Runs each case on the String and on a StringName of the same text.
void expect_string_cases(const std::vector<MethodCase> &p_cases) {
	expect_method_cases(p_cases);
	std::vector<MethodCase> on_names = p_cases;
	for (MethodCase &c : on_names) {
		c.base = StringName(String(c.base));
	}
	expect_method_cases(on_names);
}

TEST(BuiltinMethodsString, ComparisonAndSearch) {
	expect_string_cases({
			{ text(""), "length", {}, 0 },
			{ text("abc"), "length", {}, 3 },
			{ text("abc"), "casecmp_to", { "abd" }, -1 },
			{ text("abc"), "casecmp_to", { "ab" }, 1 },
			{ text("abc"), "casecmp_to", { "abc" }, 0 },
			{ text(""), "casecmp_to", { "a" }, -1 },
			{ text("ABC"), "nocasecmp_to", { "abc" }, 0 },
			{ text("file2"), "naturalcasecmp_to", { "file10" }, -1 },
			{ text("file02"), "naturalcasecmp_to", { "file2" }, 0 },
			{ text(".b"), "naturalcasecmp_to", { "a" }, -1 },
			{ text("_a"), "filecasecmp_to", { "a" }, -1 },
			{ text(".a"), "filecasecmp_to", { "_a" }, -1 },
			{ text("abcdef"), "substr", { 2 }, text("cdef") },
			{ text("abcdef"), "substr", { 2, 3 }, text("cde") },
			{ text("abc"), "find", { "" }, -1 },
			{ text("abcabc"), "find", { "bc" }, 1 },
			{ text("abcabc"), "find", { "bc", 2 }, 4 },
			{ text("abcabc"), "rfind", { "bc" }, 4 },
			{ text("abcabc"), "rfind", { "bc", 3 }, 1 },
			{ text("ABCabc"), "findn", { "bc", 2 }, 4 },
			{ text("ABCabc"), "rfindn", { "BC" }, 4 },
			{ text("a,b,,c"), "get_slice", { ",", 2 }, text("") },
			{ text("a,b,,c"), "get_slice", { ",", 3 }, text("c") },
			{ text("a,b,,c"), "get_slice", { ",", 4 }, text("") },
			{ text("abc"), "get_slice", { ";", 5 }, text("abc") },
			{ text("abc"), "get_slicec", { int(';'), 0 }, text("abc") },
			{ text("abc"), "get_slicec", { int(';'), 1 }, text("") },
			{ text("a,b,,c"), "get_slicec", { int(','), 3 }, text("c") },
			{ text("a,b,,c"), "get_slice_count", { "," }, 4 },
			{ text(""), "get_slice_count", { "," }, 0 },
			{ text("aaaa"), "count", { "aa" }, 2 },
			{ text("aaaa"), "count", { "a", 0, 0 }, 4 },
			{ text("aaaa"), "count", { "a", 3, 2 }, 0 },
			{ text("AaAa"), "countn", { "a" }, 4 },
			{ text("a.b"), "match", { "*" }, true },
			{ text("a.b"), "match", { "a?b" }, false },
			{ text(""), "match", { "*" }, false },
			{ text("ABC"), "matchn", { "a*c" }, true },
			{ text("abc"), "begins_with", { "ab" }, true },
			{ text("abc"), "ends_with", { "ab" }, false },
			{ text(""), "is_subsequence_of", { "abc" }, true },
			{ text("ac"), "is_subsequence_of", { "abc" }, true },
			{ text("abcd"), "is_subsequence_of", { "abc" }, false },
			{ text("AC"), "is_subsequence_ofn", { "abc" }, true },
			{ text("abc"), "bigrams", {}, packed_strings({ "ab", "bc" }) },
			{ text("a"), "bigrams", {}, packed_strings({}) },
			{ text("night"), "similarity", { "nacht" }, 0.25 },
			{ text(""), "similarity", { "" }, 1.0 },
			{ text("a"), "similarity", { "b" }, 0.0 },
	});
}

TEST(BuiltinMethodsString, FormattingAndEditing) {
	Dictionary values;
	values["x"] = 1;
	expect_string_cases({
			{ text("a-b"), "replace", { "-", "+" }, text("a+b") },
			{ text("a1"), "replace", { 1, 2 }, text("a2") },
			{ text("aaa"), "replace", { "aa", "b" }, text("ba") },
			{ text("aaa"), "replace", { "", "b" }, text("aaa") },
			{ text("Hello HELLO"), "replacen", { "hello", "x" }, text("x x") },
			{ text("aba"), "replace_char", { int('a'), int('c') }, text("cbc") },
			{ text("abc"), "replace_chars", { "ac", int('x') }, text("xbx") },
			{ text("abca"), "remove_char", { int('a') }, text("bc") },
			{ text("abc"), "remove_char", { 0 }, text("abc") },
			{ text("abca"), "remove_chars", { "ab" }, text("c") },
			{ text("ab"), "repeat", { 0 }, text("") },
			{ text("ab"), "repeat", { 1 }, text("ab") },
			{ text("ab"), "repeat", { 2.9 }, text("abab") },
			{ text("ab"), "repeat", { int64_t(4294967298) }, text("abab") },
			{ text(""), "reverse", {}, text("") },
			{ text("abc"), "reverse", {}, text("cba") },
			{ text("abc"), "insert", { 10, "x" }, text("abcx") },
			{ text("abc"), "insert", { -1, "x" }, text("abc") },
			{ text("abc"), "insert", { 1, "" }, text("abc") },
			{ text("abc"), "erase", { 1 }, text("ac") },
			{ text("abc"), "erase", { 1, 100 }, text("a") },
			{ text("{0} and {1}"), "format", { Array({ "a", "b" }) }, text("a and b") },
			{ text("{} and {}"), "format", { Array({ "a", "b" }), "{}" }, text("a and b") },
			{ text("{x}{x}"), "format", { values }, text("11") },
			{ text("{a}"), "format", { Array({ Array({ "a", "{b}" }), Array({ "b", "c" }) }) }, text("c") },
	});
}

TEST(BuiltinMethodsString, EditingReportsAndKeepsAResult) {
	struct ReportCase {
		const char *method;
		std::vector<Variant> arguments;
		Variant expected;
		const char *message;
	};
	const ReportCase cases[] = {
		{ "repeat", { -1 }, text(""), "Parameter count should be a positive number." },
		{ "erase", { -1 }, text(""),
				"Invalid starting position for `String.erase()`: -1. Starting position must be positive or zero." },
		{ "replace_char", { int('a'), 0 }, text("aa"), "`with` must not be the NUL character." },
		{ "format", { 5 }, text("aa"), "Invalid type: use Array, Dictionary or Object." },
	};
	for (const ReportCase &c : cases) {
		SCOPED_TRACE(c.method);
		ReportCapture capture;
		expect_same_value(call_builtin(text("aa"), c.method, c.arguments), c.expected);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_NE((capture.only().error + capture.only().message).find(c.message), std::string::npos)
				<< capture.only().error << capture.only().message;
	}
}

TEST(BuiltinMethodsString, CaseSplittingAndJoining) {
	expect_string_cases({
			{ text("hello_world"), "capitalize", {}, text("Hello World") },
			{ text("hello_world"), "to_camel_case", {}, text("helloWorld") },
			{ text("hello_world"), "to_pascal_case", {}, text("HelloWorld") },
			{ text("HelloWorld"), "to_snake_case", {}, text("hello_world") },
			{ text("HelloWorld"), "to_kebab_case", {}, text("hello-world") },
			{ text("XMLParser"), "capitalize", {}, text("Xml Parser") },
			{ text("Node2D"), "to_snake_case", {}, text("node_2d") },
			{ text("a,b,,c"), "split", { "," }, packed_strings({ "a", "b", "", "c" }) },
			{ text("a,b,,c"), "split", { ",", false }, packed_strings({ "a", "b", "c" }) },
			{ text("a,b,,c"), "split", { ",", true, 1 }, packed_strings({ "a", "b,,c" }) },
			{ text("a,b,,c"), "split", { ",", true, "1" }, packed_strings({ "a", "b,,c" }) },
			{ text("a,b,,c"), "split", { ",", 0 }, packed_strings({ "a", "b", "c" }) },
			{ text("a,b,,c"), "rsplit", { ",", true, 1 }, packed_strings({ "a,b,", "c" }) },
			{ text("abc"), "split", {}, packed_strings({ "a", "b", "c" }) },
			{ text("abc"), "rsplit", { "", true, 1 }, packed_strings({ "ab", "c" }) },
			{ text(""), "split", { "," }, packed_strings({ "" }) },
			{ text("1,2.5,,x"), "split_floats", { "," }, packed_floats({ 1.0, 2.5, 0.0, 0.0 }) },
			{ text("1,2.5,,x"), "split_floats", { ",", false }, packed_floats({ 1.0, 2.5, 0.0 }) },
			{ text(", "), "join", { packed_strings({ "a", "b" }) }, text("a, b") },
			{ text(", "), "join", { packed_strings({}) }, text("") },
			{ text(", "), "join", { Array({ 1, 2 }) }, text("1, 2") },
			{ text(", "), "join", { 5 }, text("") },
	});
}

TEST(BuiltinMethodsString, TrimmingSlicingAndPathNames) {
	expect_string_cases({
			{ text("straße"), "to_upper", {}, text("STRAßE") },
			{ text("ΣΑΣ"), "to_lower", {}, text("σασ") },
			{ text("hello"), "left", { 2 }, text("he") },
			{ text("hello"), "left", { -2 }, text("hel") },
			{ text("hello"), "left", { -9 }, text("") },
			{ text("hello"), "left", { int64_t(4294967298) }, text("he") },
			{ text("hello"), "left", { int64_t(4294967295) }, text("hell") },
			{ text("hello"), "right", { 2 }, text("lo") },
			{ text("hello"), "right", { -2 }, text("llo") },
			{ text("hello"), "right", { 9 }, text("hello") },
			{ text("\t  a b \n"), "strip_edges", {}, text("a b") },
			{ text("\t  a b \n"), "strip_edges", { true, false }, text("a b \n") },
			{ text("\t  a b \n"), "strip_edges", { false }, text("\t  a b") },
			{ text("a\tb\nc\x1b"), "strip_escapes", {}, text("abc") },
			{ text("xxhixx"), "lstrip", { "x" }, text("hixx") },
			{ text("xxhixx"), "rstrip", { "x" }, text("xxhi") },
			{ text("abcba"), "lstrip", { "ba" }, text("cba") },
			{ text("archive.tar.gz"), "get_extension", {}, text("gz") },
			{ text("res://dir.d/file"), "get_extension", {}, text("") },
			{ text("res://icon.png"), "get_basename", {}, text("res://icon") },
			{ text("a/"), "path_join", { "/b" }, text("a//b") },
			{ text("a"), "path_join", { "" }, text("a/") },
			{ text("aé"), "unicode_at", { 1 }, 233 },
			{ text("😀"), "unicode_at", { 0 }, 128512 },
			{ text("a\n\nb"), "indent", { "  " }, text("  a\n\n  b") },
			{ text("    a\n      b\n    c"), "dedent", {}, text("a\n  b\nc") },
	});
}

TEST(BuiltinMethodsString, UnicodeAtOutOfRangeReportsAndGivesZero) {
	for (int position : { 2, -1 }) {
		ReportCapture capture;
		expect_same_value(call_builtin(text("aé"), "unicode_at", { position }), 0);
		EXPECT_EQ(capture.count(), 1u);
	}
}

TEST(BuiltinMethodsString, PathsAndEscaping) {
	expect_string_cases({
			{ text("abc"), "contains", { "" }, false },
			{ text(""), "contains", { "a" }, false },
			{ text("Hello"), "contains", { "LL" }, false },
			{ text("Hello"), "containsn", { "LL" }, true },
			{ text("a12b"), "contains", { 12 }, true },
			{ text("x/y:/z"), "is_absolute_path", {}, true },
			{ text("C:"), "is_absolute_path", {}, false },
			{ text(""), "is_relative_path", {}, true },
			{ text("a/./b//c/../d"), "simplify_path", {}, text("a/b/d") },
			{ text("res://../a"), "simplify_path", {}, text("res://../a") },
			{ text("res://a/b.png"), "get_base_dir", {}, text("res://a") },
			{ text("res://a/b.png"), "get_file", {}, text("b.png") },
			{ text("a<b & 'c'"), "xml_escape", {}, text("a&lt;b &amp; 'c'") },
			{ text("a<b & 'c'"), "xml_escape", { true }, text("a&lt;b &amp; &apos;c&apos;") },
			{ text("&lt;&#65;&#x42;&bogus;&#0;"), "xml_unescape", {}, text("<AB&bogus;&#0;") },
			{ text("a b/ü"), "uri_encode", {}, text("a%20b%2F%C3%BC") },
			{ text("a%20b+c%2Fd"), "uri_decode", {}, text("a b c/d") },
			{ text("a%20b+c%2Fd"), "uri_file_decode", {}, text("a b+c/d") },
			{ text("\\\t\""), "c_escape", {}, text("\\\\\\t\\\"") },
			{ text("\\\\n"), "c_unescape", {}, text("\\\n") },
			{ text("/\x01\x0b"), "json_escape", {}, text("/\x01\\v") },
			{ text("a.b:c@d/e%f"), "validate_node_name", {}, text("a_b_c_d_e_f") },
			{ text("  a:b?.txt "), "validate_filename", {}, text("a_b_.txt") },
	});
}

TEST(BuiltinMethodsString, Validation) {
	expect_string_cases({
			{ text("_a1"), "is_valid_ascii_identifier", {}, true },
			{ text("é"), "is_valid_ascii_identifier", {}, false },
			{ text("é"), "is_valid_identifier", {}, false },
			{ text("_a1"), "is_valid_identifier", {}, true },
			{ text("aé1"), "is_valid_unicode_identifier", {}, true },
			{ text("1é"), "is_valid_unicode_identifier", {}, false },
			{ text("+5"), "is_valid_int", {}, true },
			{ text("0x10"), "is_valid_int", {}, false },
			{ text("+1.5e-3"), "is_valid_float", {}, true },
			{ text("1e+-2"), "is_valid_float", {}, false },
			{ text("-1A"), "is_valid_hex_number", {}, true },
			{ text("0x1f"), "is_valid_hex_number", {}, false },
			{ text("0x1f"), "is_valid_hex_number", { 1 }, true },
			{ text("0x1f"), "is_valid_hex_number", { "" }, false },
			{ text("#a1B2c3"), "is_valid_html_color", {}, true },
			{ text("#12345"), "is_valid_html_color", {}, false },
			{ text("::ffff:1.2.3.4"), "is_valid_ip_address", {}, true },
			{ text("1::2::3"), "is_valid_ip_address", {}, false },
			{ text("a.txt"), "is_valid_filename", {}, true },
			{ text("a|b"), "is_valid_filename", {}, false },
	});
}

TEST(BuiltinMethodsString, NumbersPaddingAndBuffers) {
	expect_string_cases({
			{ text("-12.9"), "to_int", {}, -12 },
			{ text("1a2"), "to_int", {}, 12 },
			{ text("-9223372036854775808"), "to_int", {}, INT64_MIN },
			{ text(" 1.5e3xyz"), "to_float", {}, 1500.0 },
			{ text("0x1F"), "hex_to_int", {}, 31 },
			{ text("-0b101"), "bin_to_int", {}, -5 },
			{ text("abc"), "lpad", { 5, "xy" }, text("xyxyabc") },
			{ text("abc"), "lpad", { 5 }, text("  abc") },
			{ text("abc"), "rpad", { int64_t(4294967301), "x" }, text("abcxx") },
			{ text("12.345"), "pad_decimals", { 1 }, text("12.3") },
			{ text("-5.2"), "pad_zeros", { 3 }, text("-005.2") },
			{ text("abc"), "trim_prefix", { "abc" }, text("") },
			{ text("abc"), "trim_suffix", { "bc" }, text("a") },
			{ text("é"), "to_utf8_buffer", {}, packed_bytes({ 0xC3, 0xA9 }) },
			{ text("A"), "to_utf32_buffer", {}, packed_bytes({ 0x41, 0, 0, 0 }) },
			{ text("A"), "to_wchar_buffer", {}, packed_bytes({ 0x41, 0, 0, 0 }) },
			{ text(""), "to_utf16_buffer", {}, packed_bytes({}) },
			{ text("0aFf"), "hex_decode", {}, packed_bytes({ 0x0A, 0xFF }) },
	});
}

TEST(BuiltinMethodsString, Hashing) {
	expect_string_cases({
			{ text(""), "md5_text", {}, text("d41d8cd98f00b204e9800998ecf8427e") },
			{ text(""), "sha1_text", {}, text("da39a3ee5e6b4b0d3255bfef95601890afd80709") },
			{ text(""), "sha256_text", {}, text("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855") },
			{ text(""), "is_empty", {}, true },
			{ text("\n"), "is_empty", {}, false },
	});
	expect_method_cases({
			{ text(""), "hash", {}, 5381 },
			{ text("abc"), "hash", {}, int64_t(193485963) },
			{ text("é"), "hash", {}, 177806 },
	});
	// The hash is unsigned: a top bit set stays positive.
	for (const char *sample : { "zzzzzzz", "qwertyuiop", "the quick brown fox" }) {
		EXPECT_GE(int64_t(call_builtin(text(sample), "hash")), 0) << sample;
	}
}

TEST(BuiltinMethodsString, StringNameHashIsTheStoredHash) {
	expect_same_value(call_builtin(StringName(), "hash"), 5381);
	expect_same_value(call_builtin(StringName("a"), "hash"), 177670);
	for (const char *sample : { "a", "abc", "zzzzzzz", "é" }) {
		const StringName name = StringName(String::utf8(sample));
		expect_same_value(call_builtin(name, "hash"), int64_t(name.hash()));
		expect_same_value(call_builtin(name, "hash"), call_builtin(String::utf8(sample), "hash"));
	}
}

TEST(BuiltinMethodsString, StaticConstructors) {
	struct StaticCase {
		const char *method;
		std::vector<Variant> arguments;
		Variant expected;
	};
	const StaticCase cases[] = {
		{ "num_scientific", { 123000.0 }, text("123000") },
		{ "num_scientific", { 0.0000123 }, text("1.23e-05") },
		{ "num_scientific", { 1e15 }, text("1e+15") },
		{ "num_scientific", { -0.0 }, text("-0") },
		{ "num", { 3.0 }, text("3.0") },
		{ "num", { 3.14159, 2 }, text("3.14") },
		{ "num", { 1e14 }, text("100000000000000") },
		{ "num_int64", { 255, 16 }, text("ff") },
		{ "num_int64", { 255, 16, true }, text("FF") },
		{ "num_int64", { INT64_MIN }, text("-9223372036854775808") },
		{ "num_uint64", { -1, 16 }, text("ffffffffffffffff") },
		{ "chr", { 65 }, text("A") },
		{ "chr", { int64_t(4294967361) }, text("A") },
		{ "humanize_size", { 0 }, text("0 B") },
		{ "humanize_size", { 1025 }, text("1.00 KiB") },
		{ "humanize_size", { 1048576 }, text("1024 KiB") },
		{ "humanize_size", { -1 }, text("16.00 EiB") },
	};
	for (const StaticCase &c : cases) {
		SCOPED_TRACE(c.method);
		expect_same_value(call_builtin_static(Variant::STRING, c.method, c.arguments), c.expected);
	}
}

TEST(BuiltinMethodsString, ChrOfWhatNoStringHoldsIsReplaced) {
	for (int64_t code : { int64_t(0), int64_t(0xD800), int64_t(0x110000), int64_t(-1) }) {
		SCOPED_TRACE(code);
		// The encoding layer prints its complaint rather than raising a report.
		ReportCapture capture;
		expect_same_value(call_builtin_static(Variant::STRING, "chr", { code }), String(U"\uFFFD"));
		EXPECT_NE(capture.take_stderr().find("Unicode parsing error"), std::string::npos);
	}
}

TEST(BuiltinMethodsString, NumberBaseOutOfRangeReportsAndGivesEmptyText) {
	for (int base : { 1, 37 }) {
		ReportCapture capture;
		expect_same_value(call_builtin_static(Variant::STRING, "num_int64", { 5, base }), text(""));
		EXPECT_EQ(capture.count(), 1u);
	}
}

} // namespace
