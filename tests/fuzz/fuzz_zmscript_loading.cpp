// Fuzz target for script loading: the first byte picks source text (".zm") or binary tokens
// (".zmc"), the rest is the file; it is parsed, analysed and compiled into a script that never runs.
// Any bytes give a compiled script or its errors, never a crash, hang, leak or read past the buffer.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file + the
// modules, drivers and core libraries. Seed it with the corpus under tests/modules/zmscript/corpus.
#include "core/object/class_db.h"
#include "core/object/ref_counted.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_analyzer.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_compiler.h"
#include "modules/zmscript/zmscript_parser.h"
#include "modules/zmscript/zmscript_utility_functions.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	ClassDB::register_class<RefCounted>();
	// The language lives for the whole run, as in the engine; each input gets a cache of its own.
	memnew<ZMScriptLanguage>()->init();
	ZMScriptUtilityFunctions::register_functions();
	return 0;
}

static void zmscript_fuzz_compile(const uint8_t *p_data, size_t p_size, bool p_tokens) {
	Ref<ZMScript> script;
	script.instantiate();
	ZMScriptParser parser;
	Error error = OK;
	if (p_tokens) {
		Vector<uint8_t> bytes;
		bytes.resize(int64_t(p_size));
		if (p_size > 0) {
			memcpy(bytes.ptrw(), p_data, p_size);
		}
		script->set_binary_tokens(bytes);
		error = parser.parse_token_buffer(bytes, "res://fuzz.zmc");
	} else {
		script->set_source_code(fuzz_text(p_data, p_size));
		error = parser.parse_source_text(script->get_source_code(), "res://fuzz.zm", false, true);
	}
	if (error != OK) {
		return;
	}
	ZMScriptAnalyzer analyzer(&parser);
	if (analyzer.analyze() != OK) {
		return;
	}
	ZMScriptCompiler compiler;
	compiler.compile(&parser, script.ptr(), false);
	// Self-referring classes are freed once the cycles are cut, as the language's shutdown does.
	ZMScriptLanguage::get_singleton()->finish();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 1 || p_size > 65536) {
		return 0;
	}
	const bool tokens = (p_data[0] & 1) != 0;
	ZMScriptCache *cache = memnew<ZMScriptCache>();
	zmscript_fuzz_compile(p_data + 1, p_size - 1, tokens);
	memdelete(cache);
	return 0;
}
