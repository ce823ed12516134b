// Fuzz target for the script front end on source text: any text tokenizes, parses to a tree and
// is analysed inside a small project (a base script to extend, a script and a file to preload, a
// script that fails to parse), giving errors, never a crash, hang or leak; a script that analyses
// cleanly is compiled and every function it yields must pass the bytecode verifier.
// Built on demand: clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I. this file +
// tests/modules/zmscript/zmscript_bytecode_tools.cpp + the modules, drivers and core libraries;
// seeds are in tests/modules/zmscript/scripts.
#include "core/object/class_db.h"
#include "drivers/unix/file_access_unix.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_analyzer.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_compiler.h"
#include "modules/zmscript/zmscript_parser.h"
#include "modules/zmscript/zmscript_utility_functions.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/modules/zmscript/zmscript_bytecode_tools.h"

#include <cstdio>
#include <cstdlib>
#include <string>

static String fuzz_zmscript_project;

static void fuzz_zmscript_write(const std::string &p_dir, const char *p_name, const char *p_text) {
	const std::string path = p_dir + "/" + p_name;
	FILE *file = fopen(path.c_str(), "wb");
	if (file != nullptr) {
		fputs(p_text, file);
		fclose(file);
	}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_set_up_core();
	ClassDB::register_class<RefCounted>();
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_RESOURCES);
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	char dir[] = "/tmp/zemlo-fuzz-zmscript-XXXXXX";
	if (mkdtemp(dir) == nullptr) {
		abort();
	}
	fuzz_zmscript_write(dir, "base.zm", "class_name FuzzBase\nvar base_value := 1\nclass Inner:\n\tconst VALUE = 2\n");
	fuzz_zmscript_write(dir, "other.zm", "extends \"base.zm\"\nconst MAIN = preload(\"main.zm\")\nfunc f() -> int:\n\treturn 1\n");
	fuzz_zmscript_write(dir, "broken.zm", "func (:\n");
	fuzz_zmscript_write(dir, "data.txt", "text");
	fuzz_zmscript_write(dir, "main.zm", "extends \"other.zm\"\n");
	fuzz_zmscript_project = String::utf8(dir);
	memnew<ZMScriptCache>();
	memnew<ZMScriptLanguage>()->init();
	ZMScriptUtilityFunctions::register_functions();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 65536) {
		return 0;
	}
	ZMScriptParser parser;
	const Error parsed = parser.parse_source_text(fuzz_text(p_data, p_size), fuzz_zmscript_project + "/fuzzed.zm", false);
	if (parser.get_tree() == nullptr) {
		__builtin_trap();
	}
	// As loading does, only a script that parsed is analysed.
	if (parsed == OK) {
		ZMScriptAnalyzer analyzer(&parser);
		if (analyzer.analyze() == OK) {
			Ref<ZMScript> script;
			script.instantiate();
			ZMScriptCompiler compiler;
			if (compiler.compile(&parser, script.ptr(), false) == OK && !zmscript_verify_script(script.ptr()).empty()) {
				__builtin_trap();
			}
		}
	}
	return 0;
}
