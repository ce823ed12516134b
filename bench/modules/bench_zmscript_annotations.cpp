// Loading (parse and analysis) of a script with 1,000 exported variables under mixed export
// annotations, against the same script without annotations: annotation names are interned and
// their argument descriptions built once per process, so the annotations add little.
#include "bench/modules/zmscript_bench_environment.h"
#include "core/io/resource.h"
#include "core/object/class_db.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_analyzer.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_parser.h"
#include "modules/zmscript/zmscript_utility_functions.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char *const zmann_bench_annotations[] = {
	"@export ",
	"@export_range(0, 100, 0.5) ",
	"@export_enum(\"Red\", \"Green\", \"Blue:5\") ",
	"@export_flags(\"Fire\", \"Water:4\", \"Earth\") ",
	"@export_file(\"*.png\", \"*.jpg\") ",
	"@export ",
	"@export_storage ",
	"@export_custom(1, \"0,10\") ",
};

const char *const zmann_bench_declarations[] = {
	"var a_%: int = 1\n",
	"var b_%: float\n",
	"var c_%: String\n",
	"var d_%: int\n",
	"var e_%: PackedStringArray\n",
	"var f_%: Array[Resource]\n",
	"var g_% := 2.5\n",
	"var h_%: float\n",
};

std::string zmann_bench_script(bool p_annotated) {
	std::string script = "extends Resource\n";
	for (int i = 0; i < 1000; i++) {
		const int kind = i % int(std::size(zmann_bench_declarations));
		std::string declaration = zmann_bench_declarations[kind];
		declaration.replace(declaration.find('%'), 1, std::to_string(i));
		script += (p_annotated ? zmann_bench_annotations[kind] : "") + declaration;
	}
	return script;
}

void zmann_bench_setup() {
	zmscript_bench_environment();
}

void zmann_bench_load(benchmark::State &p_state, bool p_annotated) {
	zmann_bench_setup();
	const String source = String::utf8(zmann_bench_script(p_annotated).c_str());
	for (auto _ : p_state) {
		ZMScriptParser parser;
		parser.parse_source_text(source, "res://bench_annotations.zm", false);
		ZMScriptAnalyzer analyzer(&parser);
		if (analyzer.analyze() != OK) {
			p_state.SkipWithError("the generated script does not analyse cleanly");
			break;
		}
		benchmark::DoNotOptimize(parser.get_tree());
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * 1000);
}

void BM_ZMScriptLoadAnnotatedExports(benchmark::State &p_state) {
	zmann_bench_load(p_state, true);
}
BENCHMARK(BM_ZMScriptLoadAnnotatedExports)->Unit(benchmark::kMillisecond);

void BM_ZMScriptLoadPlainVariables(benchmark::State &p_state) {
	zmann_bench_load(p_state, false);
}
BENCHMARK(BM_ZMScriptLoadPlainVariables)->Unit(benchmark::kMillisecond);

} // namespace
