// RegEx and RegExMatch: compiling, searching, group selection and substitution.
#include "modules/regex/regex.h"

#include "core/object/class_db.h"
#include "modules/regex/register_types.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

Ref<RegEx> compiled(const String &p_pattern) {
	Ref<RegEx> regex;
	regex.instantiate();
	EXPECT_EQ(regex->compile(p_pattern), OK) << p_pattern.utf8().get_data();
	return regex;
}

TEST(RegEx, EmptyPatternMatchesAtEveryPosition) {
	Ref<RegEx> regex = compiled("");
	const Array matches = regex->search_all("ab");
	ASSERT_EQ(matches.size(), 3);
	for (int i = 0; i < 3; i++) {
		const Ref<RegExMatch> match = matches[i];
		EXPECT_EQ(match->get_start(), i);
		EXPECT_EQ(match->get_end(), i);
	}
	EXPECT_TRUE(matches.is_typed());
}

TEST(RegEx, InvalidPatternIsReportedOnlyWhenAsked) {
	Ref<RegEx> regex;
	regex.instantiate();
	const std::string quiet = captured_stderr([&] { EXPECT_EQ(regex->compile("(a", false), FAILED); });
	EXPECT_EQ(quiet, "");
	EXPECT_FALSE(regex->is_valid());
	EXPECT_EQ(regex->get_pattern(), String("(a"));

	ReportCapture capture;
	EXPECT_EQ(regex->compile("a)", true), FAILED);
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.function, "compile");
	EXPECT_EQ(report.file, "modules/regex/regex");
	EXPECT_EQ(report.error.rfind("1: ", 0), 0u) << report.error;
	EXPECT_GT(report.error.size(), 3u);
}

TEST(RegEx, ClearKeepsThePatternText) {
	Ref<RegEx> regex = compiled("a+");
	regex->clear();
	EXPECT_FALSE(regex->is_valid());
	EXPECT_EQ(regex->get_pattern(), String("a+"));

	ReportCapture capture;
	EXPECT_TRUE(regex->search("aaa").is_null());
	EXPECT_EQ(capture.only().error, "Condition \"!is_valid()\" is true. Returning: nullptr");
	capture.clear();
	EXPECT_EQ(regex->sub("aaa", "b"), String());
	EXPECT_EQ(capture.only().error, "Condition \"!is_valid()\" is true. Returning: String()");
	capture.clear();
	EXPECT_EQ(regex->get_group_count(), 0);
	EXPECT_EQ(capture.only().error, "Condition \"!is_valid()\" is true. Returning: 0");
	capture.clear();
	EXPECT_TRUE(regex->get_names().is_empty());
	EXPECT_EQ(capture.only().error, "Condition \"!is_valid()\" is true. Returning: result");
}

TEST(RegEx, SearchRange) {
	Ref<RegEx> regex = compiled("c");
	struct Case {
		int32_t offset;
		int32_t end;
		int32_t found_at;
	};
	const Case cases[] = {
		{ 0, 2, -1 },
		{ 0, -1, 2 },
		{ 0, 100, 2 },
		{ 3, -1, 5 },
		{ 7, -1, -1 },
	};
	for (const Case &c : cases) {
		const Ref<RegExMatch> match = regex->search("abcabc", c.offset, c.end);
		EXPECT_EQ(match.is_valid() ? match->get_start() : -1, c.found_at) << c.offset << " " << c.end;
	}

	ReportCapture capture;
	EXPECT_TRUE(regex->search("abc", -1).is_null());
	EXPECT_EQ(capture.only().message, "RegEx search offset must be >= 0");
	capture.clear();
	EXPECT_TRUE(regex->search_all("abc", -1).is_empty());
	EXPECT_EQ(capture.only().error, "Condition \"p_offset < 0\" is true. Returning: TypedArray<RegExMatch>()");
}

TEST(RegEx, GroupsThatTookNoPart) {
	Ref<RegEx> regex = compiled("(?<first>a)(?<second>x)?b");
	EXPECT_EQ(regex->get_group_count(), 2);
	const Ref<RegExMatch> match = regex->search("zab");
	ASSERT_TRUE(match.is_valid());
	EXPECT_EQ(match->get_subject(), String("zab"));
	EXPECT_EQ(match->get_group_count(), 2);
	EXPECT_EQ(match->get_string(), String("ab"));
	EXPECT_EQ(match->get_start(2), -1);
	EXPECT_EQ(match->get_end(2), -1);
	EXPECT_EQ(match->get_string(2), String());
	const PackedStringArray strings = match->get_strings();
	ASSERT_EQ(strings.size(), 3);
	EXPECT_EQ(strings[2], String());

	const Dictionary names = match->get_names();
	EXPECT_EQ(names.size(), 1);
	EXPECT_EQ(static_cast<int64_t>(names["first"]), 1);
	EXPECT_EQ(regex->get_names().size(), 2);
}

TEST(RegEx, DuplicateNamesGoToTheFirstGroupThatTookPart) {
	Ref<RegEx> regex = compiled("(?<n>a)|(?<n>b)");
	const Ref<RegExMatch> match = regex->search("b");
	ASSERT_TRUE(match.is_valid());
	EXPECT_EQ(static_cast<int64_t>(match->get_names()["n"]), 2);
	EXPECT_EQ(match->get_string("n"), String("b"));
	EXPECT_EQ(regex->get_names().size(), 1);
}

TEST(RegEx, GroupSelection) {
	Ref<RegEx> regex = compiled("(?<word>a)(b)");
	const Ref<RegExMatch> match = regex->search("ab");
	struct Case {
		Variant selector;
		const char *text;
		int32_t start;
	};
	const Case cases[] = {
		{ Variant(1.9), "a", 0 },
		{ Variant(2), "b", 1 },
		{ Variant("word"), "a", 0 },
		{ Variant(StringName("word")), "a", 0 },
		{ Variant("missing"), "", -1 },
		{ Variant(99), "", -1 },
		{ Variant(-1), "", -1 },
		{ Variant(true), "", -1 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(match->get_string(c.selector), String(c.text)) << c.selector.stringify().utf8().get_data();
		EXPECT_EQ(match->get_start(c.selector), c.start);
	}

	Ref<RegExMatch> fresh;
	fresh.instantiate();
	EXPECT_EQ(fresh->get_group_count(), 0);
	EXPECT_EQ(fresh->get_string(), String());
}

TEST(RegEx, Substitution) {
	Ref<RegEx> regex = compiled("ab");
	struct Case {
		const char *subject;
		bool all;
		int32_t offset;
		int32_t end;
		const char *result;
	};
	const Case cases[] = {
		{ "ababab", false, 0, -1, "--abab" },
		{ "ababab", true, 0, -1, "------" },
		{ "ababab", true, 2, -1, "ab----" },
		{ "abababab", true, 0, 4, "----abab" },
		{ "xyz", true, 0, -1, "xyz" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(regex->sub(c.subject, "--", c.all, c.offset, c.end), String(c.result)) << c.subject;
	}
	// The output buffer grows once for a replacement longer than the subject.
	EXPECT_EQ(regex->sub("ab", "12345678"), String("12345678"));
}

TEST(RegEx, SubstitutionFailures) {
	Ref<RegEx> regex = compiled("(a)b");
	{
		ReportCapture capture;
		EXPECT_EQ(regex->sub("xab", "[$1$2]"), String("x[a]"));
		EXPECT_EQ(capture.only().error.rfind("PCRE2 Error: ", 0), 0u) << capture.only().error;
	}
	{
		ReportCapture capture;
		EXPECT_EQ(regex->sub("ab", "-", false, 10), String());
		EXPECT_EQ(capture.only().error.rfind("PCRE2 Error: ", 0), 0u);
		capture.clear();
		EXPECT_EQ(regex->sub("ab", "-", false, -1), String());
		EXPECT_EQ(capture.only().message, "RegEx sub offset must be >= 0");
	}
}

TEST(RegEx, TerminalEscapeSequencesAreRemoved) {
	Ref<RegEx> regex = RegEx::create_from_string("\033\\[((?:\\d|;)*)([a-zA-Z])");
	ASSERT_TRUE(regex->is_valid());
	EXPECT_EQ(regex->sub("\033[91mred\033[0m and \033[38;2;1;2;3mrgb", "", true), String("red and rgb"));
}

TEST(RegEx, ScriptsReachTheMethodsWithTheirDefaults) {
	initialize_regex_module(MODULE_INITIALIZATION_LEVEL_SCENE);
	ASSERT_TRUE(ClassDB::class_exists("RegEx"));
	ASSERT_TRUE(ClassDB::class_exists("RegExMatch"));
	Ref<RefCounted> regex(Object::cast_to<RefCounted>(ClassDB::instantiate("RegEx")));
	ASSERT_TRUE(regex.is_valid());

	const auto call = [](const Ref<RefCounted> &p_object, const char *p_method, std::initializer_list<Variant> p_args) {
		std::vector<const Variant *> args;
		for (const Variant &arg : p_args) {
			args.push_back(&arg);
		}
		CallableCallError error;
		const Variant result = p_object->callp(p_method, args.data(), static_cast<int>(args.size()), error);
		EXPECT_EQ(error.error, CallableCallError::CALL_OK) << p_method;
		return result;
	};
	EXPECT_EQ(static_cast<int64_t>(call(regex, "compile", { "a(b)" })), OK);
	const Ref<RefCounted> match = call(regex, "search", { "xab" });
	ASSERT_TRUE(match.is_valid());
	EXPECT_EQ(String(call(match, "get_string", {})), String("ab"));
	EXPECT_EQ(static_cast<int64_t>(call(match, "get_start", { 1 })), 2);
	EXPECT_EQ(String(call(regex, "sub", { "abab", "-" })), String("-ab"));
	EXPECT_EQ(String(call(regex, "sub", { "abab", "-", true })), String("--"));
	EXPECT_EQ(static_cast<int64_t>(call(regex, "get_group_count", {})), 1);
}

} // namespace
