// String search, comparison, wildcard matching, replacement, editing and trimming.
#include "core/string/string.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SearchCase {
	const char *text;
	const char *needle;
	int from;
	int expected;
};

TEST(StringSearch, FindnIgnoresCase) {
	const SearchCase cases[] = {
		{ "ABCabc", "C", 0, 2 },
		{ "ABCabc", "c", 3, 5 },
		// A negative start counts from the last possible position.
		{ "abcabc", "BC", -1, 4 },
		{ "abcabc", "AB", -1, -1 },
		{ "abcabc", "AB", -2, 3 },
		{ "abcabc", "AB", -5, 0 },
		{ "abcabc", "AB", -6, -1 },
		{ "abc", "bc", 2, -1 },
		{ "abc", "", 0, -1 },
		{ "", "a", 0, -1 },
		{ "ab", "abc", 0, -1 },
	};
	for (const SearchCase &c : cases) {
		EXPECT_EQ(String(c.text).findn(c.needle, c.from), c.expected) << c.text << " / " << c.needle << " @" << c.from;
		EXPECT_EQ(String(c.text).findn(String(c.needle), c.from), c.expected);
	}
	// Case mapping beyond ASCII, and Latin-1 bytes in a C-string needle.
	EXPECT_EQ(String(U"x\u0391\u0392").findn(String(U"\u03b2")), 2);
	EXPECT_EQ(String(U"\u00c9t\u00e9").findn("\xe9t\xc9"), 0);
}

// Starts counted back from the end may lie far before the text: they find nothing, without wrapping.
TEST(StringSearch, StartsNearTheSmallestIntegerFindNothing) {
	const String text("abcabc");
	for (int from : { INT32_MIN, INT32_MIN + 1, -100 }) {
		EXPECT_EQ(text.find("bc", from), -1) << from;
		EXPECT_EQ(text.findn("BC", from), -1) << from;
		EXPECT_EQ(text.rfind("bc", from), -1) << from;
		EXPECT_EQ(text.rfindn("BC", from), -1) << from;
		EXPECT_EQ(String().find("bc", from), -1) << from;
	}
	EXPECT_EQ(text.find("bc", -2), 4);
}

TEST(StringSearch, RfindnIgnoresCase) {
	const SearchCase cases[] = {
		{ "abcabc", "AB", -1, 3 },
		{ "abcabc", "AB", 2, 0 },
		{ "abcabc", "ab", 4, 3 },
		// A start past length - needle length is refused, not clamped.
		{ "abcabc", "AB", 5, -1 },
		{ "abcabc", "", -1, -1 },
		{ "abc", "x", -1, -1 },
	};
	for (const SearchCase &c : cases) {
		EXPECT_EQ(String(c.text).rfindn(String(c.needle), c.from), c.expected) << c.text << " / " << c.needle << " @" << c.from;
	}
}

TEST(StringSearch, PrefixSuffixAndWrapping) {
	const String text_abc("abc");
	EXPECT_TRUE(text_abc.begins_with(String("ab")));
	EXPECT_TRUE(text_abc.begins_with(String()));
	EXPECT_FALSE(text_abc.begins_with(String("abcd")));
	EXPECT_FALSE(text_abc.begins_with(String("b")));
	EXPECT_TRUE(text_abc.ends_with(String("bc")));
	EXPECT_TRUE(text_abc.ends_with("bc"));
	EXPECT_TRUE(text_abc.ends_with(String()));
	EXPECT_TRUE(text_abc.ends_with(""));
	EXPECT_FALSE(text_abc.ends_with(static_cast<const char *>(nullptr)));
	EXPECT_FALSE(text_abc.ends_with("zabc"));
	EXPECT_FALSE(text_abc.ends_with(String("b")));
	EXPECT_TRUE(String(U"x\u00e9").ends_with("\xe9"));
	EXPECT_TRUE(String().ends_with(""));
	EXPECT_TRUE(String("\"q\"").is_wrapped_in("\""));
	EXPECT_FALSE(String("\"q").is_wrapped_in("\""));
}

TEST(StringSearch, Subsequence) {
	const struct {
		const char *sequence;
		const char *text;
		bool expected;
		bool expected_ignoring_case;
	} cases[] = {
		{ "ace", "abcde", true, true },
		{ "aec", "abcde", false, false },
		{ "", "abcde", true, true },
		{ "", "", true, true },
		{ "abc", "ab", false, false },
		{ "ACE", "abcde", false, true },
		{ "aa", "a", false, false },
		{ "aa", "aba", true, true },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(String(c.sequence).is_subsequence_of(c.text), c.expected) << c.sequence << " in " << c.text;
		EXPECT_EQ(String(c.sequence).is_subsequence_ofn(c.text), c.expected_ignoring_case) << c.sequence << " in " << c.text;
	}
}

TEST(StringSearch, Count) {
	const struct {
		const char *text;
		const char *needle;
		int from, to;
		int expected;
		bool ignore_case;
	} cases[] = {
		// Occurrences do not overlap.
		{ "aaaa", "aa", 0, 0, 2, false },
		{ "aaaaa", "aa", 0, 0, 2, false },
		{ "abcab", "ab", 1, 0, 1, false },
		{ "abcab", "ab", 0, 4, 1, false },
		{ "abcab", "ab", 0, 5, 2, false },
		{ "abcab", "ab", 0, 99, 2, false },
		{ "abcab", "ab", 3, 2, 0, false },
		{ "abcab", "ab", 3, 3, 0, false },
		{ "abcab", "ab", -1, 0, 0, false },
		{ "abcab", "ab", 0, -1, 0, false },
		{ "abcab", "ab", 9, 0, 0, false },
		{ "abcab", "", 0, 0, 0, false },
		{ "a", "ab", 0, 0, 0, false },
		{ "AbAB", "ab", 0, 0, 0, false },
		{ "abAB", "ab", 0, 0, 1, false },
		{ "AbAB", "ab", 0, 0, 2, true },
		{ "AAAA", "aa", 1, 0, 1, true },
	};
	for (const auto &c : cases) {
		const String source(c.text);
		const int counted = c.ignore_case ? source.countn(c.needle, c.from, c.to) : source.count(c.needle, c.from, c.to);
		EXPECT_EQ(counted, c.expected) << c.text << " / " << c.needle << " [" << c.from << ", " << c.to << ")";
	}
}

TEST(StringSearch, Bigrams) {
	const PackedStringArray pairs = String("abcd").bigrams();
	ASSERT_EQ(pairs.size(), 3);
	EXPECT_EQ(text_of(pairs[0]), "ab");
	EXPECT_EQ(text_of(pairs[1]), "bc");
	EXPECT_EQ(text_of(pairs[2]), "cd");
	EXPECT_TRUE(String("a").bigrams().is_empty());
	EXPECT_TRUE(String().bigrams().is_empty());
}

TEST(StringSearch, Similarity) {
	const struct {
		const char *a;
		const char *b;
		float expected;
	} cases[] = {
		{ "abc", "abc", 1.0f },
		{ "", "", 1.0f },
		{ "a", "ab", 0.0f },
		{ "ab", "a", 0.0f },
		{ "ab", "ba", 0.0f },
		// Repeated bigrams are each matched on their own.
		{ "aaa", "aa", 4.0f / 3.0f },
		{ "night", "nacht", 0.25f },
		{ "abcd", "abce", 2.0f * 2.0f / 6.0f },
	};
	for (const auto &c : cases) {
		EXPECT_FLOAT_EQ(String(c.a).similarity(c.b), c.expected) << c.a << " ~ " << c.b;
	}
}

TEST(StringSearch, Match) {
	const struct {
		const char *text;
		const char *wildcard;
		bool expected;
		bool expected_ignoring_case;
	} cases[] = {
		{ "a.txt", "*.txt", true, true },
		{ "a.txt", "*.TXT", false, true },
		{ "abc", "a?c", true, true },
		{ "a.c", "a?c", false, false },
		{ "ac", "a?c", false, false },
		{ "abc", "a?", false, false },
		{ "", "*", false, false },
		{ "abc", "", false, false },
		{ "ABC", "a*", false, true },
		// '*' also runs over '.'.
		{ "a.b.c", "a*c", true, true },
		{ "abc", "*", true, true },
		{ "abc", "**", true, true },
		{ "abc", "abc*", true, true },
		{ "abc", "ab", false, false },
		{ "abcabd", "*ab?", true, true },
		{ "mississippi", "m*iss*ppi", true, true },
		{ "mississippi", "m*iss*ppix", false, false },
		{ "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "a*a*a*a*a*a*a*a*a*a*a*c", false, false },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(String(c.text).match(c.wildcard), c.expected) << c.text << " ~ " << c.wildcard;
		EXPECT_EQ(String(c.text).matchn(c.wildcard), c.expected_ignoring_case) << c.text << " ~ " << c.wildcard;
	}
}

TEST(StringSearch, UnicodeAtReportsBadIndices) {
	const String source(U"a\u00e9");
	EXPECT_EQ(source.unicode_at(1), U'\u00e9');
	for (const int index : { 2, -1 }) {
		ReportCapture capture;
		EXPECT_EQ(source.unicode_at(index), char32_t(0));
		EXPECT_EQ(capture.only().error,
				"Index p_idx = " + std::to_string(index) + " is out of bounds (length() = 2).");
	}
}

TEST(StringEdit, Insert) {
	const String source("abc");
	EXPECT_EQ(source.insert(-1, "x").get_data(), source.get_data());
	EXPECT_EQ(source.insert(0, String()).get_data(), source.get_data());
	EXPECT_EQ(text_of(source.insert(99, "x")), "abcx");
	EXPECT_EQ(text_of(source.insert(3, "x")), "abcx");
	EXPECT_EQ(text_of(source.insert(0, "x")), "xabc");
	EXPECT_EQ(text_of(source.insert(1, "xy")), "axybc");
	EXPECT_EQ(text_of(String().insert(0, "x")), "x");
}

TEST(StringEdit, Erase) {
	const String source("abcde");
	EXPECT_EQ(text_of(source.erase(1, 2)), "ade");
	EXPECT_EQ(text_of(source.erase(0, 5)), "");
	EXPECT_EQ(text_of(source.erase(3, 99)), "abc");
	EXPECT_EQ(text_of(source.erase(3, 2147483647)), "abc");
	EXPECT_EQ(source.erase(10, 1).get_data(), source.get_data());
	EXPECT_EQ(source.erase(1, 0).get_data(), source.get_data());
}

TEST(StringEdit, EraseReportsNegativeArguments) {
	const struct {
		int position, chars;
		const char *error;
		const char *message;
	} cases[] = {
		{ -1, 1, "Condition \"p_pos < 0\" is true. Returning: \"\"",
				"Invalid starting position for `String.erase()`: -1. Starting position must be positive or zero." },
		{ 1, -3, "Condition \"p_chars < 0\" is true. Returning: \"\"",
				"Invalid character count for `String.erase()`: -3. Character count must be positive or zero." },
	};
	for (const auto &c : cases) {
		ReportCapture capture;
		EXPECT_TRUE(String("abcde").erase(c.position, c.chars).is_empty());
		EXPECT_EQ(capture.only().error, c.error);
		EXPECT_EQ(capture.only().message, c.message);
		EXPECT_EQ(capture.only().function, "erase");
	}
}

TEST(StringEdit, LeftAndRight) {
	const struct {
		int count;
		const char *left;
		const char *right;
	} cases[] = {
		{ 2, "ab", "de" },
		{ -2, "abc", "cde" },
		{ 0, "", "" },
		{ -5, "", "" },
		{ -9, "", "" },
		{ 5, "abcde", "abcde" },
		{ 9, "abcde", "abcde" },
	};
	const String source("abcde");
	for (const auto &c : cases) {
		EXPECT_EQ(text_of(source.left(c.count)), c.left) << c.count;
		EXPECT_EQ(text_of(source.right(c.count)), c.right) << c.count;
	}
	EXPECT_EQ(source.left(9).get_data(), source.get_data());
	EXPECT_EQ(source.right(5).get_data(), source.get_data());
}

TEST(StringEdit, RemoveChars) {
	EXPECT_EQ(text_of(String("a-b-c").remove_char('-')), "abc");
	EXPECT_EQ(text_of(String("---").remove_char('-')), "");
	EXPECT_EQ(text_of(String("a-b_c").remove_chars("-_")), "abc");
	EXPECT_EQ(text_of(String("a-b_c").remove_chars(String("_"))), "a-bc");
	EXPECT_EQ(text_of(String("-_-").remove_chars("_-")), "");
	EXPECT_EQ(String(U"\u00e9a\u00e9").remove_chars("\xe9"), String("a"));
	const String source("abc");
	EXPECT_EQ(source.remove_char('x').get_data(), source.get_data());
	EXPECT_EQ(source.remove_char(0).get_data(), source.get_data());
	EXPECT_EQ(source.remove_chars("").get_data(), source.get_data());
	EXPECT_EQ(source.remove_chars("xyz").get_data(), source.get_data());
}

struct ReplaceCase {
	const char *text;
	const char *key;
	const char *with;
	const char *expected;
};

TEST(StringReplace, Replace) {
	const ReplaceCase cases[] = {
		{ "aaa", "aa", "b", "ba" },
		{ "aaaa", "aa", "b", "bb" },
		{ "a.b.c", ".", "::", "a::b::c" },
		{ "a::b::c", "::", "", "abc" },
		{ "abc", "abc", "", "" },
		{ "abc", "x", "y", "abc" },
		{ "abc", "", "y", "abc" },
		{ "", "a", "y", "" },
		// The replacement is not searched again.
		{ "ab", "a", "aa", "aab" },
		{ "xyz", "xyz", "xyzxyz", "xyzxyz" },
		{ "tail..", "..", ".", "tail." },
	};
	for (const ReplaceCase &c : cases) {
		EXPECT_EQ(text_of(String(c.text).replace(c.key, c.with)), c.expected) << c.text;
		EXPECT_EQ(text_of(String(c.text).replace(String(c.key), String(c.with))), c.expected) << c.text;
	}
	EXPECT_EQ(String(U"\u00e9x\u00e9").replace("\xe9", "\xff"), String(U"\u00ffx\u00ff"));
	EXPECT_EQ(String(U"a\U0001F600b").replace(String(U"\U0001F600"), String(U"\u2192")), String(U"a\u2192b"));
	EXPECT_EQ(text_of(String("abc").replace(static_cast<const char *>(nullptr), "x")), "abc");
}

TEST(StringReplace, UnchangedResultsShareTheBuffer) {
	const String source("abc");
	EXPECT_EQ(source.replace("x", "y").get_data(), source.get_data());
	EXPECT_EQ(source.replace("", "y").get_data(), source.get_data());
	EXPECT_EQ(source.replacen("X", "y").get_data(), source.get_data());
	EXPECT_EQ(source.replace_first("x", "y").get_data(), source.get_data());
}

TEST(StringReplace, Replacen) {
	const ReplaceCase cases[] = {
		{ "AbAB", "ab", "x", "xx" },
		{ "aAaA", "AA", "b", "bb" },
		{ "Hello", "L", "_", "He__o" },
		{ "abc", "", "x", "abc" },
	};
	for (const ReplaceCase &c : cases) {
		EXPECT_EQ(text_of(String(c.text).replacen(c.key, c.with)), c.expected) << c.text;
	}
	EXPECT_EQ(String(U"\u0391\u03b1").replacen(String(U"\u03b1"), "a"), String("aa"));
}

TEST(StringReplace, ReplaceFirst) {
	const ReplaceCase cases[] = {
		{ "a.b.c", ".", "/", "a/b.c" },
		{ "aaa", "aa", "b", "ba" },
		{ "abc", "abc", "", "" },
		{ "abc", "C", "x", "abc" },
		{ "abc", "", "x", "abc" },
	};
	for (const ReplaceCase &c : cases) {
		EXPECT_EQ(text_of(String(c.text).replace_first(c.key, c.with)), c.expected) << c.text;
		EXPECT_EQ(text_of(String(c.text).replace_first(String(c.key), String(c.with))), c.expected) << c.text;
	}
}

TEST(StringReplace, ReplaceChars) {
	EXPECT_EQ(text_of(String("a-b_c").replace_chars("-_", ' ')), "a b c");
	EXPECT_EQ(text_of(String("a-b_c").replace_chars("-", '+')), "a+b_c");
	const String source("abc");
	EXPECT_EQ(source.replace_chars("", '+').get_data(), source.get_data());
	EXPECT_EQ(source.replace_chars("xy", '+').get_data(), source.get_data());
}

TEST(StringReplace, ReplaceCharsRefusesNul) {
	const String source("a-b");
	ReportCapture capture;
	EXPECT_EQ(source.replace_chars("-_", 0).get_data(), source.get_data());
	EXPECT_EQ(capture.only().message, "`with` must not be the NUL character.");
	EXPECT_EQ(capture.only().error, "Condition \"p_with == 0\" is true. Returning: *this");
	EXPECT_EQ(capture.only().function, "_replace_chars_common");
}

TEST(StringEdit, Repeat) {
	const struct {
		const char *text;
		int count;
		const char *expected;
	} cases[] = {
		{ "ab", 0, "" },
		{ "ab", 1, "ab" },
		{ "ab", 3, "ababab" },
		{ "x", 7, "xxxxxxx" },
		{ "", 5, "" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(text_of(String(c.text).repeat(c.count)), c.expected) << c.text << " x" << c.count;
	}
	// Doubling copies, checked at every count around the powers of two.
	for (int count = 2; count <= 70; count++) {
		const String repeated = String("abc").repeat(count);
		std::string expected;
		for (int i = 0; i < count; i++) {
			expected += "abc";
		}
		EXPECT_EQ(text_of(repeated), expected) << count;
	}
	const String source("ab");
	EXPECT_EQ(source.repeat(1).get_data(), source.get_data());
}

TEST(StringEdit, RepeatRefusesNegativeAndOversizedCounts) {
	{
		ReportCapture capture;
		EXPECT_TRUE(String("ab").repeat(-1).is_empty());
		EXPECT_EQ(capture.only().error, "Condition \"p_count < 0\" is true. Returning: \"\"");
		EXPECT_EQ(capture.only().message, "Parameter count should be a positive number.");
	}
	{
		ReportCapture capture;
		EXPECT_TRUE(String("ab").repeat(2000000000).is_empty());
		EXPECT_EQ(capture.count(), 1u);
	}
}

TEST(StringEdit, Reverse) {
	EXPECT_EQ(text_of(String("abc").reverse()), "cba");
	EXPECT_EQ(String(U"a\U0001F600\u00e9").reverse(), String(U"\u00e9\U0001F600a"));
	EXPECT_TRUE(String().reverse().is_empty());
}

TEST(StringEdit, IndentAndDedent) {
	const struct {
		const char *input;
		const char *expected;
	} indent_cases[] = {
		{ "a\n\nb", "> a\n\n> b" },
		{ "a\n", "> a\n" },
		{ "\n", "\n" },
		{ " \n", ">  \n" },
		{ "", "" },
	};
	for (const auto &c : indent_cases) {
		EXPECT_EQ(text_of(String(c.input).indent("> ")), c.expected) << c.input;
	}
	const struct {
		const char *input;
		const char *expected;
	} dedent_cases[] = {
		{ "    a\n      b\n  c", "a\n  b\nc" },
		{ "\ta\n\tb\n", "a\nb\n" },
		// Whitespace-only lines come out empty, also before the first text line.
		{ "  \n  a\n \n  b", "\na\n\nb" },
		// A line indented differently keeps its text from the first differing code point.
		{ "  a\n\tb", "a\n\tb" },
		{ "a\n  b", "a\n  b" },
		{ "   ", "" },
		{ "", "" },
	};
	for (const auto &c : dedent_cases) {
		EXPECT_EQ(text_of(String(c.input).dedent()), c.expected) << c.input;
	}
	const String flush("a\nb");
	EXPECT_EQ(flush.dedent().get_data(), flush.get_data());
}

TEST(StringTrim, StripEscapesAndSets) {
	EXPECT_EQ(text_of(String("a\tb\nc").strip_escapes()), "abc");
	EXPECT_EQ(text_of(String("a\x7f" "b").strip_escapes()), "a\x7f" "b");
	EXPECT_EQ(text_of(String("abcab").lstrip("ab")), "cab");
	EXPECT_EQ(text_of(String("abcab").rstrip("ab")), "abc");
	EXPECT_EQ(text_of(String("abab").lstrip("ab")), "");
	EXPECT_EQ(text_of(String("abab").rstrip("ba")), "");
	const String source("abc");
	EXPECT_EQ(source.lstrip("").get_data(), source.get_data());
	EXPECT_EQ(source.lstrip("x").get_data(), source.get_data());
	EXPECT_EQ(source.rstrip("x").get_data(), source.get_data());
}

TEST(StringTrim, PrefixAndSuffix) {
	EXPECT_EQ(text_of(String("abc").trim_prefix("ab")), "c");
	EXPECT_EQ(text_of(String("abc").trim_prefix(String("ab"))), "c");
	EXPECT_EQ(text_of(String("abc").trim_prefix("abc")), "");
	EXPECT_EQ(text_of(String("abc").trim_prefix("b")), "abc");
	EXPECT_EQ(text_of(String("abc").trim_suffix("x")), "abc");
	EXPECT_EQ(text_of(String("abc").trim_suffix("bc")), "a");
	EXPECT_EQ(text_of(String("abc").trim_suffix(String("bc"))), "a");
	EXPECT_EQ(text_of(String("abc").trim_suffix(static_cast<const char *>(nullptr))), "abc");
}

} // namespace
