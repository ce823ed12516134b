// FuzzySearch: ranks strings against the words of a query, as substrings or subsequences.
#include "core/string/fuzzy_search.h"

#include <algorithm>

namespace {

// Runs touching these (or either end of the target) start or end a word.
constexpr char32_t boundary_chars[] = U"/\\-_.";

// Scoring weights: an exact whole-word match outweighs everything but many misses; the rest breaks ties.
constexpr int32_t MISS_PENALTY = 20;
constexpr int32_t CASE_MISMATCH_PENALTY = 3;
constexpr int32_t WORD_BOUNDARY_BONUS = 4;
constexpr int32_t WHOLE_WORD_BONUS = 100;
constexpr float CULL_FACTOR = 0.1f;
constexpr float CULL_THRESHOLD_CAP = 30.0f;

bool is_word_boundary(const String &p_target, int32_t p_position) {
	if (p_position < 0 || p_position >= p_target.length()) {
		return true;
	}
	const char32_t c = p_target[p_position];
	for (const char32_t *boundary = boundary_chars; *boundary != 0; boundary++) {
		if (c == *boundary) {
			return true;
		}
	}
	return false;
}

// Whether case folding changed any matched character.
bool has_case_mismatch(const FuzzyTokenHit &p_hit, const String &p_target, const String &p_searched) {
	for (const FuzzyRun &run : p_hit.runs) {
		for (int32_t i = run.start; i < run.start + run.length; i++) {
			if (p_target[i] != p_searched[i]) {
				return true;
			}
		}
	}
	return false;
}

void score_token_hit(const FuzzySearchHit &p_result, FuzzyTokenHit &r_hit, bool p_case_mismatch) {
	r_hit.score = -MISS_PENALTY * r_hit.misses() - (p_case_mismatch ? CASE_MISMATCH_PENALTY : 0);
	for (const FuzzyRun &run : r_hit.runs) {
		int32_t run_score = run.length * run.length;
		if (run.start > p_result.last_slash) {
			run_score *= 2;
		}
		if (is_word_boundary(p_result.target, run.start - 1) || is_word_boundary(p_result.target, run.start + run.length)) {
			run_score += WORD_BOUNDARY_BONUS;
		}
		if (run.length == r_hit.token_length) {
			run_score += WHOLE_WORD_BONUS;
		}
		r_hit.score += run_score;
	}
}

bool can_add_token_hit(const FuzzySearchHit &p_result, const FuzzyTokenHit &p_hit) {
	if (p_hit.misses() > p_result.misses_left) {
		return false;
	}
	if (!p_hit.span.intersects(p_result.span)) {
		return true;
	}
	if (p_result.token_hits.size() == 1) {
		return false;
	}
	for (const FuzzyTokenHit &earlier : p_result.token_hits) {
		if (earlier.span.intersects(p_hit.span)) {
			return false;
		}
	}
	return true;
}

void add_token_hit(FuzzySearchHit &r_result, const FuzzyTokenHit &p_hit) {
	r_result.score += p_hit.score;
	if (r_result.span.is_empty()) {
		r_result.span = p_hit.span;
	} else if (!p_hit.span.is_empty()) {
		r_result.span.first = std::min(r_result.span.first, p_hit.span.first);
		r_result.span.last = std::max(r_result.span.last, p_hit.span.last);
	}
	r_result.misses_left -= p_hit.misses();
	r_result.token_hits.push_back(p_hit);
}

// Results whose words appear in query order get a small bonus.
void apply_order_bonus(FuzzySearchHit &r_result) {
	const int64_t count = r_result.token_hits.size();
	Vector<int32_t> starts;
	starts.resize(count);
	int32_t *start_by_word = starts.ptrw();
	for (const FuzzyTokenHit &hit : r_result.token_hits) {
		start_by_word[hit.token_index] = hit.span.first;
	}
	for (int64_t i = 1; i < count; i++) {
		if (start_by_word[i] < start_by_word[i - 1]) {
			return;
		}
	}
	r_result.score += 1;
}

bool ranks_before(const FuzzySearchHit &p_a, const FuzzySearchHit &p_b) {
	if (p_a.score != p_b.score) {
		return p_a.score > p_b.score;
	}
	if (p_a.target.length() != p_b.target.length()) {
		return p_a.target.length() < p_b.target.length();
	}
	return p_a.target < p_b.target;
}

} // namespace

void FuzzyTokenHit::add_run(int32_t p_start, int32_t p_length) {
	runs.push_back({ p_start, p_length });
	matched_length += p_length;
	const FuzzySpan run_span{ p_start, p_start + p_length - 1 };
	if (span.is_empty()) {
		span = run_span;
	} else {
		span.first = std::min(span.first, run_span.first);
		span.last = std::max(span.last, run_span.last);
	}
}

void FuzzySearch::set_query(const String &p_query, bool p_case_sensitive) {
	case_sensitive = p_case_sensitive;
	tokens.clear();
	const Vector<String> words = p_query.split(" ", false);
	for (int64_t i = 0; i < words.size(); i++) {
		tokens.push_back({ int32_t(i), p_case_sensitive ? words[i] : words[i].to_lower() });
	}
	if (tokens.size() > 1) {
		FuzzyQueryToken *first = tokens.ptrw();
		std::sort(first, first + tokens.size(), [](const FuzzyQueryToken &p_a, const FuzzyQueryToken &p_b) {
			if (p_a.text.length() != p_b.text.length()) {
				return p_a.text.length() > p_b.text.length();
			}
			return p_a.index < p_b.index;
		});
	}
}

bool FuzzySearch::find_subsequence(const FuzzyQueryToken &p_token, FuzzyTokenHit &r_hit, const String &p_searched,
		int32_t p_offset, int32_t p_allowed_misses) const {
	r_hit.token_index = p_token.index;
	r_hit.token_length = p_token.text.length();
	int32_t position = p_offset;
	int32_t misses_left = p_allowed_misses;
	FuzzyRun open_run{ -1, 0 };
	for (const char32_t c : p_token.text) {
		const int32_t found = p_searched.find_char(c, position);
		if (found == -1) {
			if (misses_left == 0) {
				return false;
			}
			misses_left--;
			continue;
		}
		if (open_run.start != -1 && found == position) {
			open_run.length++;
		} else {
			if (open_run.start != -1) {
				r_hit.add_run(open_run.start, open_run.length);
			}
			open_run = { found, 1 };
		}
		position = found + 1;
	}
	if (open_run.start != -1) {
		r_hit.add_run(open_run.start, open_run.length);
	}
	return true;
}

bool FuzzySearch::search(const String &p_target, FuzzySearchHit &r_hit) const {
	r_hit.target = p_target;
	r_hit.last_slash = p_target.rfind_char('/');
	r_hit.misses_left = max_misses;
	r_hit.span = FuzzySpan();
	r_hit.score = 0;
	r_hit.token_hits.clear();

	const String searched = case_sensitive ? p_target : p_target.to_lower();
	for (const FuzzyQueryToken &token : tokens) {
		FuzzyTokenHit best;
		bool has_best = false;
		int32_t offset = start_offset;
		while (true) {
			FuzzyTokenHit candidate;
			if (fuzzy_enabled) {
				if (!find_subsequence(token, candidate, searched, offset, r_hit.misses_left)) {
					break;
				}
			} else {
				candidate.token_index = token.index;
				candidate.token_length = token.text.length();
				const int32_t found = searched.find(token.text, offset);
				if (found == -1) {
					break;
				}
				candidate.add_run(found, candidate.token_length);
			}

			if (can_add_token_hit(r_hit, candidate)) {
				score_token_hit(r_hit, candidate, !case_sensitive && has_case_mismatch(candidate, p_target, searched));
				// Equal scores keep the earlier occurrence.
				if (!has_best || candidate.score > best.score) {
					best = candidate;
					has_best = true;
				}
			}
			if (candidate.span.is_empty()) {
				break;
			}
			// Every later occurrence is tried too.
			offset = candidate.span.first + 1;
		}
		if (!has_best) {
			return false;
		}
		add_token_hit(r_hit, best);
	}
	apply_order_bonus(r_hit);
	return true;
}

void FuzzySearch::search_all(const Vector<String> &p_targets, Vector<FuzzySearchHit> &r_hits) const {
	r_hits.clear();
	for (int64_t i = 0; i < p_targets.size(); i++) {
		FuzzySearchHit hit;
		if (search(p_targets[i], hit)) {
			hit.target_index = int32_t(i);
			r_hits.push_back(hit);
		}
	}
	rank_and_trim(r_hits);
}

void FuzzySearch::rank_and_trim(Vector<FuzzySearchHit> &r_hits) const {
	const int64_t count = r_hits.size();
	if (count == 0) {
		return;
	}
	float total = 0.0f;
	int32_t best_score = 0;
	for (const FuzzySearchHit &hit : r_hits) {
		total += float(hit.score);
		best_score = std::max(best_score, hit.score);
	}
	const float average = total / float(count);
	const float threshold = std::min(CULL_THRESHOLD_CAP, average + (float(best_score) - average) * CULL_FACTOR);

	Vector<FuzzySearchHit> kept;
	for (const FuzzySearchHit &hit : r_hits) {
		if (float(hit.score) >= threshold) {
			kept.push_back(hit);
		}
	}

	const int64_t kept_count = kept.size();
	const int64_t limit = std::max<int64_t>(max_results, 0);
	FuzzySearchHit *first = kept.ptrw();
	if (limit >= kept_count) {
		std::sort(first, first + kept_count, ranks_before);
	} else {
		std::partial_sort(first, first + limit, first + kept_count, ranks_before);
		kept.resize(limit);
	}
	r_hits = kept;
}
