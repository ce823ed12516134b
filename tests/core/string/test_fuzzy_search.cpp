// FuzzySearch: word matching, scoring, culling and ranking.
#include "core/string/fuzzy_search.h"

#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Vector<String> targets_of(std::initializer_list<const char *> p_texts) {
	Vector<String> targets;
	for (const char *text : p_texts) {
		targets.push_back(String(text));
	}
	return targets;
}

std::vector<std::string> ranked_targets(const Vector<FuzzySearchHit> &p_hits) {
	std::vector<std::string> texts;
	for (const FuzzySearchHit &hit : p_hits) {
		texts.push_back(text_of(hit.target));
	}
	return texts;
}

int score_of(FuzzySearch &p_search, const char *p_query, const char *p_target, bool p_case_sensitive = false) {
	p_search.set_query(String(p_query), p_case_sensitive);
	FuzzySearchHit hit;
	EXPECT_TRUE(p_search.search(String(p_target), hit)) << p_query << " in " << p_target;
	return hit.score;
}

bool matches(FuzzySearch &p_search, const char *p_query, const char *p_target) {
	p_search.set_query(String(p_query));
	FuzzySearchHit hit;
	return p_search.search(String(p_target), hit);
}

TEST(FuzzySearch, QueryWordsLongestFirst) {
	FuzzySearch search;
	search.set_query(String("  ab  CDEF x  gh "));
	std::vector<std::pair<int, std::string>> tokens;
	for (const FuzzyQueryToken &token : search.tokens) {
		tokens.push_back({ token.index, text_of(token.text) });
	}
	EXPECT_EQ(tokens, (std::vector<std::pair<int, std::string>>{ { 1, "cdef" }, { 0, "ab" }, { 3, "gh" }, { 2, "x" } }));

	search.set_query(String("AB"), true);
	ASSERT_EQ(search.tokens.size(), 1);
	EXPECT_EQ(text_of(search.tokens[0].text), "AB");
}

TEST(FuzzySearch, ScoresOfSingleRuns) {
	FuzzySearch search;
	// length² doubled without a '/', +4 at a boundary, +100 for the whole word, +1 order bonus.
	EXPECT_EQ(score_of(search, "ab", "ab"), 113);
	// No boundary before the run, but the end of the target follows it.
	EXPECT_EQ(score_of(search, "ab", "xab"), 113);
	EXPECT_EQ(score_of(search, "ab", "xaby"), 109);
	EXPECT_EQ(score_of(search, "ab", "x.aby"), 113);
	// A run in the last path component counts twice as much as in a directory.
	EXPECT_EQ(score_of(search, "fi", "dir/file") - score_of(search, "di", "dir/file"), 4);
	// Case folding of a matched character costs 3.
	EXPECT_EQ(score_of(search, "abc", "abc") - score_of(search, "abc", "ABC"), 3);
	EXPECT_EQ(score_of(search, "ABC", "ABC", true), score_of(search, "abc", "abc"));
}

TEST(FuzzySearch, MissesWithinTheBudget) {
	FuzzySearch search;
	search.max_misses = 1;
	EXPECT_EQ(score_of(search, "abx", "ab"), -7);
	EXPECT_FALSE(matches(search, "axx", "ab"));

	search.max_misses = 0;
	EXPECT_FALSE(matches(search, "abx", "ab"));
	// Split runs: each letter on its own at a word boundary.
	EXPECT_EQ(score_of(search, "abc", "a_b_c"), 3 * (2 + 4) + 1);

	// The budget is shared by all words of the query.
	search.max_misses = 1;
	EXPECT_FALSE(matches(search, "abx cdy", "ab cd"));
	EXPECT_TRUE(matches(search, "abx cd", "ab cd"));
}

TEST(FuzzySearch, ExactModeMatchesSubstringsOnly) {
	FuzzySearch search;
	search.fuzzy_enabled = false;
	EXPECT_FALSE(matches(search, "ac", "abc"));
	EXPECT_TRUE(matches(search, "bc", "abc"));
	// The best-scoring occurrence wins: the second one sits at a word boundary.
	EXPECT_EQ(score_of(search, "ab", "xaby_ab"), 113);
}

TEST(FuzzySearch, WordsMayNotShareTheirPlace) {
	for (bool fuzzy : { false, true }) {
		SCOPED_TRACE(fuzzy);
		FuzzySearch search;
		search.fuzzy_enabled = fuzzy;
		search.max_misses = 0;
		EXPECT_FALSE(matches(search, "abc bc", "abc"));
		EXPECT_TRUE(matches(search, "abc bc", "abc bc"));
	}
}

TEST(FuzzySearch, OrderBonus) {
	FuzzySearch search;
	EXPECT_EQ(score_of(search, "ab cd", "ab_cd"), 225);
	EXPECT_EQ(score_of(search, "ab cd", "cd_ab"), 224);
}

TEST(FuzzySearch, QueryWithoutWordsMatchesEverything) {
	FuzzySearch search;
	search.set_query(String("   "));
	Vector<FuzzySearchHit> hits;
	search.search_all(targets_of({ "bb", "a", "ab", "" }), hits);
	ASSERT_EQ(hits.size(), 4);
	for (const FuzzySearchHit &hit : hits) {
		EXPECT_EQ(hit.score, 1);
	}
	EXPECT_EQ(ranked_targets(hits), (std::vector<std::string>{ "", "a", "ab", "bb" }));
}

TEST(FuzzySearch, RanksFixturePaths) {
	// Scores: domain.gd, scenes/main.tscn and scripts/main_menu.gd 137 (ties go to the shorter
	// target), Main.gd 134, main/player.gd 121 (its run is in a directory), m_a_i_n.txt 25 (culled:
	// below the threshold of 30); readme.md and notes.txt do not match.
	const Vector<String> targets = targets_of({ "readme.md", "main/player.gd", "scripts/main_menu.gd", "m_a_i_n.txt",
			"Main.gd", "notes.txt", "scenes/main.tscn", "domain.gd" });
	FuzzySearch search;
	search.set_query(String("main"));
	Vector<FuzzySearchHit> hits;
	search.search_all(targets, hits);
	EXPECT_EQ(ranked_targets(hits), (std::vector<std::string>{ "domain.gd", "scenes/main.tscn", "scripts/main_menu.gd",
											"Main.gd", "main/player.gd" }));
	std::vector<int> scores;
	std::vector<int> indices;
	for (const FuzzySearchHit &hit : hits) {
		scores.push_back(hit.score);
		indices.push_back(hit.target_index);
	}
	EXPECT_EQ(scores, (std::vector<int>{ 137, 137, 137, 134, 121 }));
	EXPECT_EQ(indices, (std::vector<int>{ 7, 6, 2, 4, 1 }));

	search.max_results = 2;
	search.search_all(targets, hits);
	EXPECT_EQ(ranked_targets(hits), (std::vector<std::string>{ "domain.gd", "scenes/main.tscn" }));

	search.max_results = 100;
	search.fuzzy_enabled = false;
	search.search_all(targets, hits);
	EXPECT_EQ(ranked_targets(hits), (std::vector<std::string>{ "domain.gd", "scenes/main.tscn", "scripts/main_menu.gd",
											"Main.gd", "main/player.gd" }));
}

TEST(FuzzySearch, StartOffsetSkipsThePrefix) {
	FuzzySearch search;
	search.fuzzy_enabled = false;
	search.start_offset = 4;
	EXPECT_FALSE(matches(search, "res", "res://a"));
	EXPECT_TRUE(matches(search, "a", "res://a"));
	search.start_offset = 100;
	EXPECT_FALSE(matches(search, "a", "res://a"));
	search.fuzzy_enabled = true;
	search.max_misses = 0;
	EXPECT_FALSE(matches(search, "a", "res://a"));
}

TEST(FuzzySearch, CullingAgainstTheBest) {
	FuzzySearch search;
	Vector<FuzzySearchHit> hits;
	for (int score : { 5, 100, 90 }) {
		FuzzySearchHit hit;
		hit.score = score;
		hit.target = String("t") + int_to_string(score);
		hits.push_back(hit);
	}
	// min(30, 65 + 3.5): the 5 goes.
	search.rank_and_trim(hits);
	EXPECT_EQ(ranked_targets(hits), (std::vector<std::string>{ "t100", "t90" }));

	// A lone negative hit compares against a maximum of at least 0.
	Vector<FuzzySearchHit> lone;
	FuzzySearchHit negative;
	negative.score = -7;
	lone.push_back(negative);
	search.rank_and_trim(lone);
	EXPECT_TRUE(lone.is_empty());
}

TEST(FuzzySearch, TiesOrderByLengthThenCodePoints) {
	FuzzySearch search;
	Vector<FuzzySearchHit> hits;
	for (const char *text : { "bb", "ab", "c", "B", "aaa" }) {
		FuzzySearchHit hit;
		hit.score = 10;
		hit.target = String(text);
		hits.push_back(hit);
	}
	search.rank_and_trim(hits);
	EXPECT_EQ(ranked_targets(hits), (std::vector<std::string>{ "B", "c", "ab", "bb", "aaa" }));
}

} // namespace
