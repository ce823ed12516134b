// Tests of PluralRules: parsing Plural-Forms rules, evaluating them and refusing malformed ones.
#include "core/os/memory.h"
#include "core/string/plural_rules.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PluralRules, EvaluatesRulesOfEveryShape) {
	struct Row {
		const char *rule;
		std::vector<std::pair<int64_t, int32_t>> answers;
	};
	const Row rows[] = {
		{ "nplurals=2; plural=(n != 1);", { { 1, 0 }, { 0, 1 }, { 2, 1 } } },
		{ "nplurals=1; plural=0;", { { 0, 0 }, { 1, 0 }, { 7, 0 } } },
		{ "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
				{ { 1, 0 }, { 21, 0 }, { 3, 1 }, { 22, 1 }, { 5, 2 }, { 11, 2 }, { 12, 2 } } },
		{ "nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;", { { 1, 0 }, { 2, 1 }, { 5, 2 } } },
		{ "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;", { { 1, 0 }, { 3, 1 }, { 9, 2 } } },
	};
	for (const Row &row : rows) {
		PluralRules *rules = PluralRules::parse(row.rule);
		ASSERT_NE(rules, nullptr) << row.rule;
		for (const auto &answer : row.answers) {
			EXPECT_EQ(rules->evaluate(answer.first), answer.second) << row.rule << " n=" << answer.first;
			EXPECT_EQ(rules->evaluate(answer.first), answer.second) << "cached";
		}
		memdelete(rules);
	}
}

TEST(PluralRules, MissingFinalSemicolonWarnsAndRunsToTheEnd) {
	ReportCapture capture;
	PluralRules *rules = PluralRules::parse("nplurals=2; plural=n != 1");
	ASSERT_NE(rules, nullptr);
	EXPECT_EQ(capture.only().type, ERROR_TYPE_WARNING);
	EXPECT_EQ(rules->get_plural(), "n != 1");
	EXPECT_EQ(rules->evaluate(3), 1);
	memdelete(rules);
}

TEST(PluralRules, MalformedRulesAreRefused) {
	const std::pair<const char *, const char *> rows[] = {
		{ "nplurals 2", "Invalid plural rules format. Missing equal sign for `nplurals`." },
		{ "nplurals=2 plural", "Invalid plural rules format. Missing semicolon for `nplurals`." },
		{ "nplurals=two; plural=0;", "Invalid plural rules format. `nplurals` should be an integer." },
		{ "nplurals=0; plural=0;", "Invalid plural rules format. `nplurals` should be at least 1." },
		{ "nplurals=2; plural", "Invalid plural rules format. Missing equal sign for `plural`." },
		{ "nplurals=2; plural=;", "Invalid plural rules format. `plural` expression is empty." },
		{ "nplurals=2; plural=n ? 1;", "Invalid plural rules format. Missing colon for the conditional in `plural` expression." },
		{ "nplurals=3; plural=n ? 1 : n ? 2;",
				"Invalid plural rules format. Missing colon for the conditional in `plural` expression." },
	};
	for (const auto &row : rows) {
		ReportCapture capture;
		EXPECT_EQ(PluralRules::parse(row.first), nullptr) << row.first;
		ASSERT_GE(capture.count(), 1u) << row.first;
		EXPECT_EQ(capture.reports().back().message, row.second) << row.first;
	}
}

TEST(PluralRules, DeepNestingIsRefusedWithoutExhaustingTheStack) {
	std::string rule = "nplurals=2; plural=";
	for (int i = 0; i < 2000; i++) {
		rule += "n ? 1 : ";
	}
	rule += "0;";
	ReportCapture capture;
	EXPECT_EQ(PluralRules::parse(String::utf8(rule.c_str())), nullptr);
	EXPECT_EQ(capture.reports().back().message, "Invalid plural rules format. The conditional is nested too deeply.");
}

TEST(PluralRules, BadTestsAnswerZeroAndCacheKeepsSixtyFour) {
	PluralRules *rules = PluralRules::parse("nplurals=2; plural=n +;");
	ASSERT_NE(rules, nullptr);
	{
		ReportCapture capture;
		EXPECT_EQ(rules->evaluate(1), 0);
		EXPECT_EQ(capture.count(), 1u);
		EXPECT_EQ(rules->evaluate(1), 0);
		EXPECT_EQ(capture.count(), 1u) << "a cached answer is not evaluated again";
		for (int64_t n = 2; n <= 65; n++) {
			rules->evaluate(n);
		}
		const size_t before = capture.count();
		EXPECT_EQ(rules->evaluate(1), 0);
		EXPECT_EQ(capture.count(), before + 1) << "the 65th distinct count dropped the oldest answer";
	}
	memdelete(rules);
}
