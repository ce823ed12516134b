// String storage, concatenation, comparisons, hashing, case mapping and the basic searches.
#include "core/string/string.h"
#include "core/templates/hashfuncs.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A String whose buffer holds only the terminator.
String terminator_only() {
	String text;
	text.resize(1);
	text.ptrw()[0] = 0;
	return text;
}

// Readable failure output for code points.
std::string dump(const String &p_text) {
	std::string result;
	for (const char32_t c : p_text) {
		if (c >= 0x20 && c < 0x7F) {
			result += char(c);
		} else {
			result += "\\u{" + std::to_string(uint32_t(c)) + "}";
		}
	}
	return result;
}

struct CompareCase {
	const char32_t *receiver;
	const char32_t *argument;
	int expected;
};

void expect_comparisons(int (String::*p_compare)(const String &) const, std::initializer_list<CompareCase> p_cases) {
	for (const CompareCase &c : p_cases) {
		const String receiver(c.receiver);
		const String argument(c.argument);
		EXPECT_EQ((receiver.*p_compare)(argument), c.expected) << dump(receiver) << " vs " << dump(argument);
	}
}

} // namespace

TEST(StringStorage, BothEmptyFormsAreEqualAndHashAlike) {
	const String none;
	const String terminator = terminator_only();
	ASSERT_EQ(none.ptr(), nullptr);
	ASSERT_NE(terminator.ptr(), nullptr);
	for (const String *text : { &none, &terminator }) {
		EXPECT_TRUE(text->is_empty());
		EXPECT_EQ(text->length(), 0);
		EXPECT_NE(text->get_data(), nullptr);
		EXPECT_EQ(text->get_data()[0], U'\0');
		EXPECT_EQ((*text)[0], U'\0');
		EXPECT_EQ(text->hash(), 5381u);
		EXPECT_EQ(text->hash_u64(), 5381u);
		EXPECT_TRUE(*text == "");
		EXPECT_TRUE("" == *text);
		EXPECT_TRUE(*text == static_cast<const char *>(nullptr));
		EXPECT_FALSE(*text != "");
		EXPECT_TRUE(*text < String("a"));
	}
	EXPECT_TRUE(none == terminator);
	EXPECT_FALSE(none < terminator);
	EXPECT_FALSE(terminator < none);
	EXPECT_EQ(none.casecmp_to(terminator), 0);
	EXPECT_EQ(none.naturalcasecmp_to(terminator), 0);
	EXPECT_EQ(String(static_cast<const char *>(nullptr)).ptr(), nullptr);
}

TEST(StringStorage, LengthCountsCodePointsAndReadingAtLengthGivesTheTerminator) {
	const String text(U"a\u00E9\U0001F600");
	EXPECT_EQ(text.length(), 3);
	EXPECT_EQ(text.size(), 4);
	EXPECT_EQ(text[2], U'\U0001F600');
	EXPECT_EQ(text[3], U'\0');
}

TEST(StringStorage, CStringsAreLatin1) {
	const String text("\x80\xE9\xFF");
	ASSERT_EQ(text.length(), 3);
	EXPECT_EQ(text[0], U'\u0080');
	EXPECT_EQ(text[1], U'\u00E9');
	EXPECT_EQ(text[2], U'\u00FF');
	EXPECT_TRUE(text == "\x80\xE9\xFF");
	EXPECT_TRUE("\x80\xE9\xFF" == text);
	EXPECT_TRUE(text != "\x80\xE9");
	EXPECT_TRUE(text != "\x80\xE9\xFE");
	// Code points above U+00FF are never equal to a byte.
	EXPECT_TRUE(String(U"\u0141") != "A");

	String assigned = "old text";
	assigned = "\xC4";
	EXPECT_TRUE(assigned == String(U"\u00C4"));
	assigned = static_cast<const char *>(nullptr);
	EXPECT_TRUE(assigned.is_empty());
}

TEST(StringConcatenation, AppendingToAnEmptyStringSharesTheOther) {
	const String source("shared");
	String none;
	none += source;
	EXPECT_EQ(none.ptr(), source.ptr());

	String terminator = terminator_only();
	terminator += source;
	EXPECT_EQ(terminator.ptr(), source.ptr());

	String other = source;
	other += String();
	EXPECT_EQ(other.ptr(), source.ptr());
	EXPECT_TRUE(other == "shared");

	String still_empty;
	still_empty += terminator_only();
	EXPECT_TRUE(still_empty.is_empty());
}

TEST(StringConcatenation, AppendingNeverChangesTheSource) {
	const String source("abc");
	String target("xy");
	target += source;
	EXPECT_TRUE(target == "xyabc");
	EXPECT_TRUE(source == "abc");

	// The target shares a buffer with the text it appends.
	String sharing = source;
	sharing += source;
	EXPECT_TRUE(sharing == "abcabc");
	EXPECT_TRUE(source == "abc");
}

TEST(StringConcatenation, SelfAppendDoubles) {
	struct Case {
		const char *name;
		String (*make)();
	};
	const Case cases[] = {
		// Room for exactly the text: the append has to grow the buffer it reads from.
		{ "tight", [] { return String("abc"); } },
		// Spare room: the append could fit in place.
		{ "roomy",
				[] {
					String text;
					text.resize(16);
					text.resize(4);
					char32_t *data = text.ptrw();
					data[0] = 'a';
					data[1] = 'b';
					data[2] = 'c';
					data[3] = 0;
					return text;
				} },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		String text = c.make();
		ASSERT_TRUE(text == "abc");
		text += text;
		EXPECT_TRUE(text == "abcabc") << dump(text);
		text += text;
		EXPECT_TRUE(text == "abcabcabcabc") << dump(text);

		String shared = c.make();
		const String keeper = shared;
		shared += shared;
		EXPECT_TRUE(shared == "abcabc") << dump(shared);
		EXPECT_TRUE(keeper == "abc");
	}
}

TEST(StringConcatenation, OperatorsAndCodePoints) {
	EXPECT_TRUE(String("ab") + String("cd") == "abcd");
	EXPECT_TRUE(String("ab") + "cd" == "abcd");
	EXPECT_TRUE("ab" + String("cd") == "abcd");
	EXPECT_TRUE(String("ab") + U"\u00E9" == String(U"ab\u00E9"));
	EXPECT_TRUE(String("ab") + static_cast<const char *>(nullptr) == "ab");
	EXPECT_TRUE(String("a") + "\xF0" == String(U"a\u00F0"));

	// An integer is a code point, never decimal digits.
	EXPECT_TRUE(String("x") + 65 == "xA");
	String text("x");
	text += 66;
	text += U'\U0001F600';
	EXPECT_EQ(text.length(), 3);
	EXPECT_EQ(text[1], U'B');
	EXPECT_EQ(text[2], U'\U0001F600');

	String wide("w");
	wide += L"\u00E9z";
	EXPECT_TRUE(wide == String(U"w\u00E9z"));
}

TEST(StringConcatenation, InvalidCodePointsBecomeReplacementCharacters) {
	for (const char32_t bad : { char32_t(0), char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000) }) {
		SCOPED_TRACE(uint32_t(bad));
		String text("a");
		testing::internal::CaptureStderr();
		text += bad;
		const std::string output = testing::internal::GetCapturedStderr();
		EXPECT_FALSE(output.empty());
		ASSERT_EQ(text.length(), 2);
		EXPECT_EQ(text[1], U'\uFFFD');
	}
}

TEST(StringComparison, OrderingIsByUnsignedCodePoint) {
	struct Case {
		const char32_t *a;
		const char32_t *b;
		bool less;
	};
	const Case cases[] = {
		{ U"", U"a", true },
		{ U"a", U"", false },
		{ U"ab", U"abc", true },
		{ U"abc", U"ab", false },
		{ U"abc", U"abd", true },
		{ U"abc", U"abc", false },
		{ U"Z", U"a", true },
		{ U"z", U"\u00E9", true },
		{ U"\U0001F600", U"\u00E9", false },
		{ U"\uFFFF", U"\U00010000", true },
	};
	for (const Case &c : cases) {
		const String a(c.a);
		const String b(c.b);
		SCOPED_TRACE(dump(a) + " vs " + dump(b));
		EXPECT_EQ(a < b, c.less);
		EXPECT_EQ(a >= b, !c.less);
		EXPECT_EQ(b > a, c.less);
		EXPECT_EQ(a <= b, c.less || a == b);
	}
}

TEST(StringComparison, CaseSensitiveThreeWay) {
	expect_comparisons(&String::casecmp_to, {
			{ U"", U"", 0 },
			{ U"", U"a", -1 },
			{ U"a", U"", 1 },
			{ U"a", U"B", 1 },
			{ U"A", U"a", -1 },
			{ U"abc", U"abc", 0 },
			{ U"ab", U"abc", -1 },
			{ U"abc", U"ab", 1 },
			{ U"\u00E9", U"z", 1 },
	});
}

TEST(StringComparison, CaseInsensitiveThreeWay) {
	expect_comparisons(&String::nocasecmp_to, {
			{ U"", U"", 0 },
			{ U"a", U"A", 0 },
			{ U"a", U"B", -1 },
			{ U"abc", U"ABD", -1 },
			{ U"ABC", U"ab", 1 },
			{ U"\u01C6", U"\u01C4", 0 },
			{ U"\u01C5", U"\u01C6", 0 },
			{ U"\u00E9t\u00E9", U"\u00C9T\u00C9", 0 },
			{ U"\u1F80", U"\u1F88", 0 },
			// No simple upper-case mapping for sharp s: it stays below its capital.
			{ U"\u00DF", U"\u1E9E", -1 },
	});
}

TEST(StringComparison, NaturalOrder) {
	expect_comparisons(&String::naturalcasecmp_to, {
			{ U"file10", U"file9", 1 },
			{ U"file2", U"file10", -1 },
			{ U"a01", U"a1", 0 },
			{ U"x007", U"x7", 0 },
			{ U"x008", U"x7", 1 },
			{ U"a01b", U"a1c", -1 },
			{ U".b", U"a", -1 },
			{ U"a", U".b", 1 },
			{ U"..a", U".b", -1 },
			{ U".a", U"..b", 1 },
			{ U"1", U"a", -1 },
			{ U"a", U"1", 1 },
			{ U"abc", U"abd", -1 },
			{ U"A", U"a", -1 },
			{ U"", U"", 0 },
			{ U"", U"a", -1 },
			{ U"a", U"", 1 },
			{ U"ab", U"a", 1 },
			{ U"123", U"124", -1 },
			{ U"99", U"100", -1 },
	});
	expect_comparisons(&String::naturalnocasecmp_to, {
			{ U"A", U"a", 0 },
			{ U"File10", U"file9", 1 },
			{ U"FILE2", U"file10", -1 },
			{ U"a", U"B", -1 },
	});
}

TEST(StringComparison, FileNameOrder) {
	expect_comparisons(&String::filecasecmp_to, {
			{ U"_a", U"b", -1 },
			{ U"b", U"_a", 1 },
			{ U"_a", U".b", 1 },
			{ U".b", U"_a", -1 },
			{ U"__a", U"_b", -1 },
			{ U"_b", U"_a", 1 },
			{ U"_file10", U"_file9", 1 },
			{ U"_", U"", 1 },
			{ U"", U"_", -1 },
			{ U"_", U"_", 0 },
			{ U"_A", U"_a", -1 },
	});
	expect_comparisons(&String::filenocasecmp_to, {
			{ U"_A", U"_a", 0 },
			{ U"_a", U"B", -1 },
			{ U"_a", U".B", 1 },
	});
}

TEST(StringHashing, Djb2OverCodePoints) {
	EXPECT_EQ(String("abc").hash(), 193485963u);
	EXPECT_EQ(String("abc").hash_u64(), 193485963u);
	// Latin-1 C strings hash as the String built from them.
	for (const char *text : { "", "abc", "\xE9t\xE9", "\x80\xFF\x01" }) {
		SCOPED_TRACE(text);
		EXPECT_EQ(String(text).hash(), hash_djb2(text));
	}
	// The 64-bit form runs the same recurrence without wrapping at 32 bits.
	const String long_text("a text long enough to overflow thirty-two bits");
	uint64_t expected = 5381;
	for (const char32_t c : long_text) {
		expected = expected * 33 + c;
	}
	EXPECT_EQ(long_text.hash_u64(), expected);
	EXPECT_EQ(long_text.hash(), uint32_t(expected));
	EXPECT_NE(long_text.hash_u64(), uint64_t(long_text.hash()));
	EXPECT_EQ(String(U"\U0001F600").hash(), 5381u * 33u + 0x1F600u);
}

TEST(StringCaseMapping, SpecialCodePoints) {
	EXPECT_TRUE(String(U"stra\u00DFe").to_upper() == String(U"STRA\u00DFE"));
	EXPECT_TRUE(String(U"\u0130").to_lower() == "i");
	EXPECT_TRUE(String(U"\u01C4\u01C5\u01C6").to_lower() == String(U"\u01C6\u01C6\u01C6"));
	EXPECT_TRUE(String(U"\u01C4\u01C5\u01C6").to_upper() == String(U"\u01C4\u01C4\u01C4"));
	EXPECT_EQ(String::char_to_upper(U'\u1F80'), U'\u1F88');
	EXPECT_EQ(String::char_to_lower(U'\u1F88'), U'\u1F80');
	// First and last rows of both tables, and code points beyond them.
	EXPECT_EQ(String::char_to_lower(U'A'), U'a');
	EXPECT_EQ(String::char_to_upper(U'a'), U'A');
	EXPECT_EQ(String::char_to_lower(U'\U0001E921'), U'\U0001E943');
	EXPECT_EQ(String::char_to_upper(U'\U0001E943'), U'\U0001E921');
	EXPECT_EQ(String::char_to_upper(U'\U0001E944'), U'\U0001E944');
	EXPECT_EQ(String::char_to_lower(U'\U0010FFFF'), U'\U0010FFFF');
	EXPECT_EQ(String::char_to_upper(U'\0'), U'\0');
	// Letters of recent Unicode versions.
	EXPECT_EQ(String::char_to_lower(U'\uA7CB'), U'\u0264');
	EXPECT_EQ(String::char_to_upper(U'\u0264'), U'\uA7CB');
	EXPECT_EQ(String::char_to_lower(U'\u1C89'), U'\u1C8A');
}

TEST(StringCaseMapping, Latin1Range) {
	for (char32_t c = 0; c <= 0xFF; c++) {
		SCOPED_TRACE(uint32_t(c));
		char32_t lower = c;
		char32_t upper = c;
		if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
			lower = c + 0x20;
		}
		if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
			upper = c - 0x20;
		}
		if (c == 0xB5) {
			upper = 0x39C;
		} else if (c == 0xFF) {
			upper = 0x178;
		}
		EXPECT_EQ(String::char_to_lower(c), lower);
		EXPECT_EQ(String::char_to_upper(c), upper);
	}
}

TEST(StringCaseMapping, ResultsKeepTheLengthAndEmptyInputIsShared) {
	const String mixed(U"Hello, \u00C9t\u00E9 \U0001F600!");
	const String upper = mixed.to_upper();
	EXPECT_EQ(upper.length(), mixed.length());
	EXPECT_TRUE(upper == String(U"HELLO, \u00C9T\u00C9 \U0001F600!")) << dump(upper);
	EXPECT_TRUE(mixed.to_lower() == String(U"hello, \u00E9t\u00E9 \U0001F600!"));
	EXPECT_TRUE(mixed == String(U"Hello, \u00C9t\u00E9 \U0001F600!"));

	const String terminator = terminator_only();
	EXPECT_EQ(terminator.to_upper().ptr(), terminator.ptr());
	EXPECT_EQ(terminator.to_lower().ptr(), terminator.ptr());
	EXPECT_EQ(String().to_lower().ptr(), nullptr);
}

TEST(StringBasicSearch, Find) {
	struct Case {
		const char32_t *text;
		const char32_t *needle;
		int from;
		int expected;
	};
	const Case cases[] = {
		{ U"abc", U"", 0, -1 },
		{ U"", U"a", 0, -1 },
		{ U"aXa", U"a", 0, 0 },
		{ U"aXa", U"a", 1, 2 },
		// A negative start counts back from the last position the needle fits.
		{ U"aXa", U"a", -1, 2 },
		{ U"aXa", U"a", -3, 0 },
		{ U"aXa", U"a", -4, -1 },
		{ U"aXa", U"a", 3, -1 },
		{ U"abcabc", U"bc", 0, 1 },
		{ U"abcabc", U"bc", 2, 4 },
		{ U"abcabc", U"bc", -1, 4 },
		{ U"abcabc", U"bc", -3, 4 },
		{ U"abcabc", U"bc", -5, 1 },
		{ U"abcabc", U"bc", -6, -1 },
		{ U"abcabc", U"bc", 5, -1 },
		{ U"abcabc", U"abcabc", 0, 0 },
		{ U"abc", U"abcd", 0, -1 },
		{ U"ab", U"abcdef", INT_MIN, -1 },
		{ U"ab", U"abcdef", -1, -1 },
		{ U"x\U0001F600y", U"\U0001F600y", 0, 1 },
	};
	for (const Case &c : cases) {
		const String text(c.text);
		const String needle(c.needle);
		EXPECT_EQ(text.find(needle, c.from), c.expected) << dump(text) << " / " << dump(needle) << " from " << c.from;
	}
	EXPECT_EQ(String("abc").find(String(), -1), -1);
}

TEST(StringBasicSearch, FindWithLatin1Needle) {
	const String text(U"\u00E9t\u00E9 \u00FF\u0080");
	EXPECT_EQ(text.find("\xE9"), 0);
	EXPECT_EQ(text.find("\xE9", 1), 2);
	EXPECT_EQ(text.find("t\xE9"), 1);
	EXPECT_EQ(text.find("\xFF\x80"), 4);
	EXPECT_EQ(text.find("\xFF\x81"), -1);
	EXPECT_EQ(text.find(""), -1);
	EXPECT_EQ(text.find(static_cast<const char *>(nullptr)), -1);
	// A negative start counts from the last position: -1 tries the final code point only.
	EXPECT_EQ(text.find("\xE9", -1), -1);
	EXPECT_EQ(text.find("\x80", -1), 5);
	EXPECT_EQ(text.find("\xE9", -5), 2);
	// Code points above U+00FF never match a byte.
	EXPECT_EQ(String(U"\u01E9").find("\xE9"), -1);
}

TEST(StringBasicSearch, Rfind) {
	struct Case {
		const char32_t *text;
		const char32_t *needle;
		int from;
		int expected;
	};
	const Case cases[] = {
		{ U"abcabc", U"bc", -1, 4 },
		{ U"abcabc", U"bc", 4, 4 },
		{ U"abcabc", U"bc", 3, 1 },
		{ U"abcabc", U"bc", 0, -1 },
		{ U"abcabc", U"bc", 5, -1 },
		{ U"abcabc", U"bc", -2, 1 },
		{ U"abcabc", U"", -1, -1 },
		{ U"abc", U"abc", -1, 0 },
		{ U"ab", U"abc", -1, -1 },
		{ U"ab", U"abcdef", INT_MIN, -1 },
		{ U"aaa", U"a", -1, 2 },
	};
	for (const Case &c : cases) {
		const String text(c.text);
		const String needle(c.needle);
		EXPECT_EQ(text.rfind(needle, c.from), c.expected) << dump(text) << " / " << dump(needle) << " from " << c.from;
	}
}

TEST(StringBasicSearch, CharacterSearches) {
	struct Case {
		int from;
		int find;
		int rfind;
	};
	const String text("abca");
	const Case cases[] = {
		{ 0, 0, 0 },
		{ 1, 3, 0 },
		{ 3, 3, 3 },
		// The start must name an existing position.
		{ 4, -1, -1 },
		{ -1, 3, 3 },
		{ -2, 3, 0 },
		{ -4, 0, 0 },
		{ -5, -1, -1 },
		{ INT_MIN, -1, -1 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.from);
		EXPECT_EQ(text.find_char(U'a', c.from), c.find);
		EXPECT_EQ(text.rfind_char(U'a', c.from), c.rfind);
	}
	EXPECT_EQ(text.rfind_char(U'a', text.length()), -1);
	EXPECT_EQ(text.rfind_char(U'c', 1), -1);
	EXPECT_EQ(text.find_char(U'z'), -1);
	EXPECT_EQ(String().find_char(U'a'), -1);
	EXPECT_EQ(String().rfind_char(U'a'), -1);
}

TEST(StringBasicSearch, Substr) {
	const String text("abc");
	EXPECT_EQ(text.substr(0).ptr(), text.ptr());
	EXPECT_EQ(text.substr(0, 3).ptr(), text.ptr());
	EXPECT_EQ(text.substr(0, 99).ptr(), text.ptr());

	struct Case {
		int from;
		int count;
		const char *expected;
	};
	const Case cases[] = {
		{ 3, -1, "" }, { 1, 99, "bc" }, { 1, -1, "bc" }, { 0, 2, "ab" }, { 2, 1, "c" },
		{ 1, 0, "" }, { 1, -2, "" }, { -1, 2, "" }, { -1, -1, "" }, { INT_MIN, -1, "" }, { 4, 1, "" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.from << ", " << c.count);
		const String piece = text.substr(c.from, c.count);
		EXPECT_TRUE(piece == c.expected) << dump(piece);
		if (piece.ptr() != nullptr) {
			EXPECT_NE(piece.ptr(), text.ptr());
			EXPECT_EQ(piece.get_data()[piece.length()], U'\0');
		}
	}
	EXPECT_TRUE(String().substr(0).is_empty());
	EXPECT_TRUE(terminator_only().substr(0).is_empty());
}

TEST(StringBasicSearch, BeginsWith) {
	const String text(U"\u00E9t\u00E9");
	EXPECT_TRUE(text.begins_with("\xE9t"));
	EXPECT_TRUE(text.begins_with("\xE9t\xE9"));
	EXPECT_FALSE(text.begins_with("\xE9t\xE9x"));
	EXPECT_FALSE(text.begins_with("\xE9x"));
	EXPECT_TRUE(text.begins_with(""));
	EXPECT_FALSE(text.begins_with(nullptr));
	EXPECT_TRUE(String().begins_with(""));
	EXPECT_FALSE(String().begins_with("a"));
	EXPECT_FALSE(String(U"\u01E9").begins_with("\xE9"));
}
