// String slicing, splitting into texts and numbers, and joining.
#include "core/string/string.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <typename T>
std::vector<T> values(const Vector<T> &p_values) {
	return std::vector<T>(p_values.begin(), p_values.end());
}

struct SliceCase {
	const char *text;
	const char *splitter;
	int index;
	const char *expected;
};

TEST(StringSlice, GetSlice) {
	const SliceCase cases[] = {
		{ "a,b,c", ",", 0, "a" },
		{ "a,b,c", ",", 1, "b" },
		{ "a,b,c", ",", 2, "c" },
		{ "a,b,c", ",", 5, "" },
		{ "a,b,c", ",", -1, "" },
		{ "a,,c", ",", 1, "" },
		{ ",a", ",", 0, "" },
		{ "a,", ",", 1, "" },
		{ "a::b::c", "::", 2, "c" },
		// Occurrences do not overlap: ":::" holds one separator and a stray ':'.
		{ "a:::b", "::", 1, ":b" },
		// Without the separator the whole text is every slice.
		{ "abc", ",", 0, "abc" },
		{ "abc", ",", 3, "abc" },
		{ "abc", "", 0, "" },
		{ "", ",", 0, "" },
	};
	for (const SliceCase &c : cases) {
		EXPECT_EQ(text_of(String(c.text).get_slice(c.splitter, c.index)), c.expected)
				<< '"' << c.text << "\" at " << c.index;
		EXPECT_EQ(text_of(String(c.text).get_slice(String(c.splitter), c.index)), c.expected)
				<< '"' << c.text << "\" at " << c.index;
	}
	EXPECT_EQ(text_of(String("abc").get_slice(static_cast<const char *>(nullptr), 0)), "");
}

TEST(StringSlice, GetSliceOfTheWholeTextSharesIt) {
	const String source("abc");
	EXPECT_EQ(source.get_slice(",", 2).get_data(), source.get_data());
}

TEST(StringSlice, GetSlicec) {
	const SliceCase cases[] = {
		{ "a,b,c", ",", 1, "b" },
		{ "a,b,c", ",", 3, "" },
		{ "a,,c", ",", 1, "" },
		{ "a,,c", ",", 2, "c" },
		{ "abc", ",", 0, "abc" },
		// Unlike get_slice, a text without the separator is only slice 0.
		{ "abc", ",", 1, "" },
		{ "abc", ",", -1, "" },
		{ "", ",", 0, "" },
	};
	for (const SliceCase &c : cases) {
		EXPECT_EQ(text_of(String(c.text).get_slicec(char32_t(c.splitter[0]), c.index)), c.expected)
				<< '"' << c.text << "\" at " << c.index;
	}
	EXPECT_EQ(text_of(String(U"x\u00e9y\u00e9z").get_slicec(U'\u00e9', 2)), "z");
}

TEST(StringSlice, GetSliceCount) {
	EXPECT_EQ(String("a,b,,c").get_slice_count(","), 4);
	EXPECT_EQ(String("a,b,,c").get_slice_count(String(",")), 4);
	EXPECT_EQ(String("abc").get_slice_count(","), 1);
	EXPECT_EQ(String(",").get_slice_count(","), 2);
	EXPECT_EQ(String("aaaa").get_slice_count("aa"), 3);
	EXPECT_EQ(String("").get_slice_count(","), 0);
	EXPECT_EQ(String("abc").get_slice_count(""), 0);
	EXPECT_EQ(String("abc").get_slice_count(static_cast<const char *>(nullptr)), 0);
}

struct SplitCase {
	const char *text;
	const char *splitter;
	bool allow_empty;
	int maxsplit;
	std::vector<std::string> expected;
};

TEST(StringSplit, Split) {
	const SplitCase cases[] = {
		{ "a,b,,c", ",", true, 0, { "a", "b", "", "c" } },
		{ "a,b,,c", ",", false, 0, { "a", "b", "c" } },
		{ "a,b,,c", ",", true, 1, { "a", "b,,c" } },
		{ "a,b,,c", ",", true, 2, { "a", "b", ",c" } },
		{ "a,b,,c", ",", true, 9, { "a", "b", "", "c" } },
		{ "a,b,,c", ",", true, -1, { "a", "b", "", "c" } },
		// An empty piece dropped by allow-empty does not count toward maxsplit.
		{ ",,a,b,c", ",", false, 1, { "a", "b,c" } },
		{ ",a,", ",", true, 0, { "", "a", "" } },
		{ ",a,", ",", false, 0, { "a" } },
		{ "abc", ",", true, 0, { "abc" } },
		{ "a--b----c", "--", true, 0, { "a", "b", "", "c" } },
		{ "a---b", "--", true, 0, { "a", "-b" } },
		{ "abc", "", true, 0, { "a", "b", "c" } },
		{ "abc", "", true, 1, { "a", "bc" } },
		{ "", ",", true, 0, { "" } },
		{ "", ",", false, 0, {} },
		{ "", "", true, 0, { "" } },
		{ ",", ",", false, 0, {} },
	};
	for (const SplitCase &c : cases) {
		EXPECT_EQ(texts_of(String(c.text).split(c.splitter, c.allow_empty, c.maxsplit)), c.expected)
				<< '"' << c.text << "\" by \"" << c.splitter << "\" allow_empty " << c.allow_empty << " maxsplit "
				<< c.maxsplit;
		EXPECT_EQ(texts_of(String(c.text).split(String(c.splitter), c.allow_empty, c.maxsplit)), c.expected);
	}
	EXPECT_EQ(texts_of(String("ab").split()), (std::vector<std::string>{ "a", "b" }));
	EXPECT_EQ(texts_of(String("ab").split(static_cast<const char *>(nullptr))), (std::vector<std::string>{ "a", "b" }));
}

TEST(StringSplit, SplitKeepsCodePointsBeyondLatin1) {
	const PackedStringArray pieces = String(U"\u4e2d\u2192\U0001F600\u2192").split(String(U"\u2192"));
	ASSERT_EQ(pieces.size(), 3);
	EXPECT_EQ(pieces[0], String(U"\u4e2d"));
	EXPECT_EQ(pieces[1], String(U"\U0001F600"));
	EXPECT_TRUE(pieces[2].is_empty());
}

TEST(StringSplit, RSplit) {
	const SplitCase cases[] = {
		{ "a,b,c", ",", true, 0, { "a", "b", "c" } },
		{ "a,b,c", ",", true, 1, { "a,b", "c" } },
		{ "a,b,c", ",", true, 2, { "a", "b", "c" } },
		{ ",b", ",", false, 0, { "b" } },
		{ ",b", ",", true, 0, { "", "b" } },
		{ "a,,b,", ",", true, 0, { "a", "", "b", "" } },
		{ "a,,b,", ",", false, 0, { "a", "b" } },
		{ "a,,b,", ",", false, 1, { "a,", "b" } },
		// Occurrences are found from the end: the stray '-' stays on the left.
		{ "a---b", "--", true, 0, { "a-", "b" } },
		{ "abc", "", true, 0, { "a", "b", "c" } },
		{ "abc", "", true, 1, { "ab", "c" } },
		{ "", "", false, 0, { "" } },
		{ "", ",", true, 0, { "" } },
		{ "", ",", false, 0, {} },
		{ "ab", "abc", false, 0, { "ab" } },
	};
	for (const SplitCase &c : cases) {
		EXPECT_EQ(texts_of(String(c.text).rsplit(c.splitter, c.allow_empty, c.maxsplit)), c.expected)
				<< '"' << c.text << "\" by \"" << c.splitter << "\" allow_empty " << c.allow_empty << " maxsplit "
				<< c.maxsplit;
		EXPECT_EQ(texts_of(String(c.text).rsplit(String(c.splitter), c.allow_empty, c.maxsplit)), c.expected);
	}
}

TEST(StringSplit, SplitOnWhitespace) {
	const struct {
		const char *text;
		int maxsplit;
		std::vector<std::string> expected;
	} cases[] = {
		{ " \ta  b\t\tc \n", 0, { "a", "b", "c" } },
		{ "a b  ", 1, { "a", "b  " } },
		{ "a b c d", 2, { "a", "b", "c d" } },
		{ "  a", 1, { "a" } },
		{ "a\x01" "b", 0, { "a", "b" } },
		{ "", 0, {} },
		{ " \t ", 0, {} },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(texts_of(String(c.text).split_on_whitespace(c.maxsplit)), c.expected) << '"' << c.text << '"';
	}
}

TEST(StringSplit, SplitFloats) {
	EXPECT_EQ(values(String("1,2.5,,x").split_floats(",")), (std::vector<double>{ 1, 2.5, 0, 0 }));
	EXPECT_EQ(values(String("1,2.5,,x").split_floats(",", false)), (std::vector<double>{ 1, 2.5, 0 }));
	EXPECT_EQ(values(String("-1e3;0.25;").split_floats(";")), (std::vector<double>{ -1000, 0.25, 0 }));
	// Each piece is parsed alone: the digits after the separator do not join the number.
	EXPECT_EQ(values(String("123").split_floats("2")), (std::vector<double>{ 1, 3 }));
	// An empty separator is never found.
	EXPECT_EQ(values(String("1,5").split_floats("")), (std::vector<double>{ 1 }));
	EXPECT_TRUE(String("").split_floats(",").is_empty());
}

TEST(StringSplit, SplitFloatsLeavesTheReceiverUntouched) {
	const String source("3,4");
	const String copy = source;
	EXPECT_EQ(values(source.split_floats(",")), (std::vector<double>{ 3, 4 }));
	EXPECT_EQ(text_of(source), "3,4");
	EXPECT_EQ(copy.get_data(), source.get_data());
}

TEST(StringSplit, SplitToInts) {
	EXPECT_EQ(values(String("1,-2,x3").split_to_ints(",")), (std::vector<int32_t>{ 1, -2, 3 }));
	EXPECT_EQ(values(String("1,,2").split_to_ints(",")), (std::vector<int32_t>{ 1, 0, 2 }));
	EXPECT_EQ(values(String("1,,2").split_to_ints(",", false)), (std::vector<int32_t>{ 1, 2 }));
	EXPECT_EQ(values(String("1020").split_to_ints("0")), (std::vector<int32_t>{ 1, 2, 0 }));
	// Values keep their low 32 bits.
	EXPECT_EQ(values(String("4294967297").split_to_ints(",")), (std::vector<int32_t>{ 1 }));
}

TEST(StringSplit, FindFirstKey) {
	PackedStringArray keys;
	keys.push_back("cd");
	keys.push_back("b");
	int key = -1;
	EXPECT_EQ(String("abcd").find_first_key(keys, 0, &key), 1);
	EXPECT_EQ(key, 1);
	EXPECT_EQ(String("abcd").find_first_key(keys, 2, &key), 2);
	EXPECT_EQ(key, 0);
	// A key that does not fit before the end is not matched.
	EXPECT_EQ(String("abc").find_first_key(keys, 2, &key), -1);
	EXPECT_EQ(String("abcd").find_first_key(keys, -1), -1);
	EXPECT_EQ(String("").find_first_key(keys, 0), -1);
	EXPECT_EQ(String("abcd").find_first_key(PackedStringArray(), 0), -1);
	PackedStringArray with_empty;
	with_empty.push_back("");
	EXPECT_EQ(String("abcd").find_first_key(with_empty, 0), -1);
}

TEST(StringSplit, SplitFloatsMulti) {
	PackedStringArray separators;
	separators.push_back(",");
	separators.push_back("; ");
	EXPECT_EQ(values(String("1,2.5; 3,,4").split_floats_multi(separators)), (std::vector<float>{ 1, 2.5f, 3, 0, 4 }));
	EXPECT_EQ(values(String("1,2.5; 3,,4").split_floats_multi(separators, false)),
			(std::vector<float>{ 1, 2.5f, 3, 4 }));
	// An empty key must not stall the split.
	separators.push_back("");
	EXPECT_EQ(values(String("1,2").split_floats_multi(separators)), (std::vector<float>{ 1, 2 }));
	EXPECT_TRUE(String("").split_floats_multi(separators).is_empty());
}

TEST(StringJoin, Join) {
	const struct {
		const char *separator;
		std::vector<const char *> parts;
		const char *expected;
	} cases[] = {
		{ ",", {}, "" },
		{ ",", { "a" }, "a" },
		{ ",", { "a", "", "b" }, "a,,b" },
		{ ", ", { "a", "b", "c" }, "a, b, c" },
		{ "", { "a", "b" }, "ab" },
		{ ",", { "", "" }, "," },
		{ "", { "", "" }, "" },
	};
	for (const auto &c : cases) {
		PackedStringArray parts;
		for (const char *part : c.parts) {
			parts.push_back(part);
		}
		EXPECT_EQ(text_of(String(c.separator).join(parts)), c.expected);
	}
}

TEST(StringJoin, OnePartIsShared) {
	PackedStringArray parts;
	parts.push_back("only");
	EXPECT_EQ(String(",").join(parts).get_data(), parts[0].get_data());
}

TEST(StringJoin, SplitAndJoinRoundTrip) {
	const String source(U"x\u00e9,,y,\U0001F600,");
	EXPECT_EQ(String(",").join(source.split(",")), source);
}

} // namespace
