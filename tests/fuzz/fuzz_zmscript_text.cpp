// Fuzz target for the script front end on source text: any text tokenizes and parses to a tree and
// errors, never a crash, hang or leak.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the
// modules and core libraries; seeds are in tests/modules/zmscript/scripts.
#include "modules/zmscript/zmscript_parser.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 65536) {
		return 0;
	}
	ZMScriptParser parser;
	parser.parse_source_text(fuzz_text(p_data, p_size), "res://fuzz.zm", false);
	if (parser.get_tree() == nullptr) {
		__builtin_trap();
	}
	return 0;
}
