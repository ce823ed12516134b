// PluralRules: splitting the rule's conditional operator into a test tree the expression evaluator walks.
#include "core/string/plural_rules.h"

#include "core/math/expression.h"
#include "core/os/memory.h"
#include "core/variant/array.h"
#include "core/variant/variant_format.h"

#include <algorithm>
#include <cstdint>

namespace {

// The first p_char outside parentheses; a parenthesis skips to the next closing one, nesting uncounted.
int plural_find_outside_parentheses(const String &p_text, char32_t p_char) {
	int i = 0;
	while (i < p_text.length()) {
		const char32_t c = p_text[i];
		if (c == p_char) {
			return i;
		}
		if (c == '(') {
			while (i < p_text.length() && p_text[i] != ')') {
				i++;
			}
		}
		i++;
	}
	return -1;
}

String plural_strip_outer_parentheses(const String &p_text) {
	if (p_text.length() < 2 || p_text[0] != '(' || p_text[p_text.length() - 1] != ')') {
		return p_text;
	}
	int balance = 0;
	for (int i = 1; i < p_text.length() - 1 && balance >= 0; i++) {
		if (p_text[i] == '(') {
			balance++;
		} else if (p_text[i] == ')') {
			balance--;
		}
	}
	return balance == 0 ? p_text.substr(1, p_text.length() - 2) : p_text;
}

bool plural_is_integer(const String &p_text) {
	int start = (p_text.begins_with("-") || p_text.begins_with("+")) ? 1 : 0;
	if (start >= p_text.length()) {
		return false;
	}
	for (int i = start; i < p_text.length(); i++) {
		if (p_text[i] < '0' || p_text[i] > '9') {
			return false;
		}
	}
	return true;
}

} // namespace

PluralRules::PluralRules() = default;
PluralRules::~PluralRules() = default;

bool PluralRules::_cache_init(const Ref<EQNode> &p_node, const String &p_rule, int p_depth) {
	ERR_FAIL_COND_V_MSG(p_depth > MAX_NESTING, false, "Invalid plural rules format. The conditional is nested too deeply.");
	const String rule = plural_strip_outer_parentheses(p_rule);
	const int question = plural_find_outside_parentheses(rule, '?');
	if (question == -1) {
		p_node->test_text = rule.strip_edges();
		return true;
	}
	// A conditional without its second branch would never end; it is refused instead.
	const int colon = plural_find_outside_parentheses(rule, ':');
	ERR_FAIL_COND_V_MSG(colon == -1 || colon < question, false,
			"Invalid plural rules format. Missing colon for the conditional in `plural` expression.");
	p_node->test_text = rule.substr(0, question).strip_edges();
	p_node->when_true.instantiate();
	p_node->when_false.instantiate();
	return _cache_init(p_node->when_true, rule.substr(question + 1, colon - question - 1).strip_edges(), p_depth + 1) &&
			_cache_init(p_node->when_false, rule.substr(colon + 1).strip_edges(), p_depth + 1);
}

PluralRules *PluralRules::parse(const String &p_rules) {
	const int nplurals_eq = p_rules.find("=");
	ERR_FAIL_COND_V_MSG(nplurals_eq == -1, nullptr, "Invalid plural rules format. Missing equal sign for `nplurals`.");
	const int nplurals_semi_col = p_rules.find(";", nplurals_eq);
	ERR_FAIL_COND_V_MSG(nplurals_semi_col == -1, nullptr,
			"Invalid plural rules format. Missing semicolon for `nplurals`.");
	const String nplurals_str = p_rules.substr(nplurals_eq + 1, nplurals_semi_col - (nplurals_eq + 1)).strip_edges();
	ERR_FAIL_COND_V_MSG(!plural_is_integer(nplurals_str), nullptr,
			"Invalid plural rules format. `nplurals` should be an integer.");
	const int64_t nplurals = nplurals_str.to_int();
	ERR_FAIL_COND_V_MSG(nplurals < 1, nullptr, "Invalid plural rules format. `nplurals` should be at least 1.");

	const int expression_eq = p_rules.find("=", nplurals_semi_col + 1);
	ERR_FAIL_COND_V_MSG(expression_eq == -1, nullptr, "Invalid plural rules format. Missing equal sign for `plural`.");
	int expression_end = p_rules.rfind(";");
	if (expression_end <= expression_eq) {
		WARN_PRINT("Invalid plural rules format. Missing semicolon at the end of `plural` expression. Assuming ends at the end of the string.");
		expression_end = p_rules.length();
	}
	const int expression_start = expression_eq + 1;
	ERR_FAIL_COND_V_MSG(expression_end <= expression_start, nullptr,
			"Invalid plural rules format. `plural` expression is empty.");

	PluralRules *rules = memnew<PluralRules>();
	rules->nplurals = static_cast<int32_t>(std::min<int64_t>(nplurals, INT32_MAX));
	rules->plural = p_rules.substr(expression_start, expression_end - expression_start).strip_edges();
	rules->test_tree.instantiate();
	if (!_cache_init(rules->test_tree, rules->plural, 0)) {
		memdelete(rules);
		return nullptr;
	}
	rules->expr.instantiate();
	return rules;
}

int32_t PluralRules::_eq_test(const Array &p_input_val, const Ref<EQNode> &p_node, const Variant &p_result) const {
	if (p_node.is_null()) {
		return static_cast<int32_t>(int64_t(p_result));
	}
	static const Vector<String> input_name = { "n" };
	Error err = expr->parse(p_node->test_text, input_name);
	ERR_FAIL_COND_V_MSG(err != OK, 0,
			vformat("Cannot parse expression \"%s\". Error: %s", p_node->test_text, expr->get_error_text()));
	const Variant result = expr->execute(p_input_val);
	ERR_FAIL_COND_V_MSG(expr->has_execute_failed(), 0, vformat("Cannot evaluate expression \"%s\".", p_node->test_text));
	if (Variant::is_truthy(result)) {
		return _eq_test(p_input_val, p_node->when_true, result);
	}
	return _eq_test(p_input_val, p_node->when_false, result);
}

int32_t PluralRules::evaluate(int64_t p_n) const {
	for (int64_t i = 0; i < result_cache.size(); i++) {
		if (result_cache[i].n == p_n) {
			const CachedResult hit = result_cache[i];
			result_cache.remove_at(i);
			result_cache.push_back(hit);
			return hit.index;
		}
	}
	Array input_val;
	input_val.push_back(p_n);
	const int32_t index = _eq_test(input_val, test_tree, 0);
	result_cache.push_back({ p_n, index });
	while (result_cache.size() > int64_t(CACHE_CAPACITY)) {
		result_cache.remove_at(0);
	}
	return index;
}
