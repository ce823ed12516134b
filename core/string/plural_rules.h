// PluralRules: a gettext Plural-Forms rule, answering the plural form index for a count.
#pragma once

#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/string/string.h"
#include "core/templates/vector.h"

#include <cstdint>

class Array;
class Expression;

class PluralRules : public Object {
	ZMCLASS(PluralRules, Object);

public:
	struct EQNode : public RefCounted {
		String test_text;
		Ref<EQNode> when_true;
		Ref<EQNode> when_false;
	};

	// A conditional nested deeper than this is refused: the tree is built and walked recursively.
	static constexpr int MAX_NESTING = 128;
	static constexpr uint32_t CACHE_CAPACITY = 64;

private:
	struct CachedResult {
		int64_t n = 0;
		int32_t index = 0;
	};

	int32_t nplurals = 1;
	String plural;
	Ref<EQNode> test_tree;
	Ref<Expression> expr;
	// Least recently used first; small enough that a scan beats a map.
	mutable Vector<CachedResult> result_cache;

	int32_t _eq_test(const Array &p_input_val, const Ref<EQNode> &p_node, const Variant &p_result) const;
	static bool _cache_init(const Ref<EQNode> &p_node, const String &p_rule, int p_depth);

public:
	int32_t get_nplurals() const { return nplurals; }
	String get_plural() const { return plural; }
	int32_t evaluate(int64_t p_n) const;

	// Null after reporting a malformed rule.
	static PluralRules *parse(const String &p_rules);

	PluralRules();
	~PluralRules() override;
};
