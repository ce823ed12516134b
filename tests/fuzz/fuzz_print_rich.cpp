// Fuzz target for the rich-print tag parser: any text with any brackets and tags must turn into
// terminal output, never crash or hang.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the core library;
// seeds from the tests are in tests/fuzz/seeds/print_rich.
#include "core/string/print_string.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	// The converted lines go to standard output, which the fuzzer does not need to see.
	if (std::freopen("/dev/null", "w", stdout) == nullptr) {
		return 1;
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 65536) {
		return 0;
	}
	print_line_rich(fuzz_text(p_data, p_size));
	return 0;
}
