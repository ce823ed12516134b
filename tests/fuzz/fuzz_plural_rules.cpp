// Fuzz target for PluralRules: any rule text parses or is refused, and a parsed rule answers counts.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library.
#include "core/os/memory.h"
#include "core/string/plural_rules.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 4096) {
		return 0;
	}
	PluralRules *rules = PluralRules::parse(fuzz_text(p_data, p_size));
	if (!rules) {
		return 0;
	}
	if (rules->get_nplurals() < 1) {
		__builtin_trap();
	}
	for (int64_t n : { 0, 1, 2, 5, 11, 21, 101, -1 }) {
		rules->evaluate(n);
	}
	memdelete(rules);
	return 0;
}
