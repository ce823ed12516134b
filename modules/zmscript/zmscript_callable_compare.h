// Comparison of the language's custom callables whose identity is their hash alone.
#pragma once

#include "core/variant/callable.h"

inline bool zmscript_callable_hash_equal(const CallableCustom *p_a, const CallableCustom *p_b) {
	return p_a->hash() == p_b->hash();
}

inline bool zmscript_callable_hash_less(const CallableCustom *p_a, const CallableCustom *p_b) {
	return p_a->hash() < p_b->hash();
}
