// FuzzySearch: ranks strings against the words of a query, as substrings or subsequences.
#pragma once

#include "core/string/string.h"
#include "core/templates/vector.h"

#include <cstdint>

// First and last position covered; -1, -1 when empty.
struct FuzzySpan {
	int32_t first = -1;
	int32_t last = -1;

	bool is_empty() const { return first == -1 && last == -1; }
	bool intersects(const FuzzySpan &p_other) const {
		return !is_empty() && !p_other.is_empty() && first <= p_other.last && p_other.first <= last;
	}
};

// A contiguous run of matched characters in a target.
struct FuzzyRun {
	int32_t start = 0;
	int32_t length = 0;
};

struct FuzzyQueryToken {
	int32_t index = 0;
	// Lower case unless the query is case-sensitive.
	String text;
};

// One query word's match in one target.
struct FuzzyTokenHit {
	int32_t matched_length = 0;
	int32_t token_length = 0;
	// -1: no hit.
	int32_t token_index = -1;
	FuzzySpan span;
	int32_t score = 0;
	Vector<FuzzyRun> runs;

	int32_t misses() const { return token_length - matched_length; }
	void add_run(int32_t p_start, int32_t p_length);
};

// One target's result.
struct FuzzySearchHit {
	int32_t misses_left = 0;
	FuzzySpan span;
	String target;
	int32_t score = 0;
	int32_t target_index = -1;
	// Runs after it lie in the last path component and count double.
	int32_t last_slash = -1;
	Vector<FuzzyTokenHit> token_hits;
};

class FuzzySearch {
public:
	// Longest first; equal lengths in query order.
	Vector<FuzzyQueryToken> tokens;
	bool case_sensitive = false;
	int32_t start_offset = 0;
	int32_t max_results = 100;
	// Query characters that may be missing in a target, over all words together.
	int32_t max_misses = 2;
	// Words match as subsequences with misses when true, as exact substrings when false.
	bool fuzzy_enabled = true;

	void set_query(const String &p_query, bool p_case_sensitive = false);
	// Whether every word matched; fills the hit either way.
	bool search(const String &p_target, FuzzySearchHit &r_hit) const;
	void search_all(const Vector<String> &p_targets, Vector<FuzzySearchHit> &r_hits) const;
	// Culls hits far below the best one, then keeps the best max_results in order.
	void rank_and_trim(Vector<FuzzySearchHit> &r_hits) const;

private:
	bool find_subsequence(const FuzzyQueryToken &p_token, FuzzyTokenHit &r_hit, const String &p_searched,
			int32_t p_offset, int32_t p_allowed_misses) const;
};
