// Fuzz target for binary token files (".zmc"): any bytes are refused or replayed and parsed to a tree
// and errors, never a crash, hang, leak or read past the buffer.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the
// modules and core libraries. Seed it with files written from the syntax-error scripts.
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
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size));
	if (p_size > 0) {
		memcpy(bytes.ptrw(), p_data, p_size);
	}
	ZMScriptParser parser;
	const Error error = parser.parse_token_buffer(bytes, "res://fuzz.zmc");
	if (error != OK && error != ERR_PARSE_ERROR) {
		return 0;
	}
	if (parser.get_tree() == nullptr) {
		__builtin_trap();
	}
	return 0;
}
