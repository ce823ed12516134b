// Analysis of a generated ~1 MB script against its parse, and of scripts of N and 8N members: the
// analyzer resolves each class, member and function once, so its time grows linearly.
#include "core/object/class_db.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_analyzer.h"
#include "modules/zmscript/zmscript_cache.h"
#include "modules/zmscript/zmscript_parser.h"
#include "modules/zmscript/zmscript_utility_functions.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Members that refer to earlier ones, and a function that reads them with typed locals, calls,
// loops, typed collections and operators.
std::string zmscript_analysis_bench_member(int p_index) {
	const std::string n = std::to_string(p_index);
	const std::string previous = std::to_string(p_index > 0 ? p_index - 1 : 0);
	return "const LIMIT_" + n + " := " + n + " * 2 + 1\n"
		   "var value_" + n + ": int = LIMIT_" + n + "\n"
		   "var items_" + n + ": Array[int] = [1, 2, LIMIT_" + n + "]\n"
		   "func step_" + n + "(a: int, b: float = 2.5) -> float:\n"
		   "\tvar total := 0.0\n"
		   "\tfor k in range(a):\n"
		   "\t\tif k % 3 == 0 and b > 2:\n"
		   "\t\t\ttotal += k * 2 + b + value_" + previous + "\n"
		   "\t\telse:\n"
		   "\t\t\ttotal -= (k + 1) / 2.5\n"
		   "\tfor item in items_" + n + ":\n"
		   "\t\ttotal += item\n"
		   "\tvar table := {\"key\": a, \"other\": b * 2}\n"
		   "\treturn total + step_" + previous + "(1) + len(table)\n\n";
}

std::string zmscript_analysis_bench_script(size_t p_min_size, int p_min_members) {
	std::string script;
	for (int i = 0; script.size() < p_min_size || i < p_min_members; i++) {
		script += zmscript_analysis_bench_member(i);
	}
	return script;
}

// The script cache, the language and its utility functions, once for the program.
void zmscript_analysis_bench_setup() {
	static bool done = false;
	if (done) {
		return;
	}
	done = true;
	ClassDB::register_class<RefCounted>();
	memnew<ZMScriptCache>();
	memnew<ZMScriptLanguage>()->init();
	ZMScriptUtilityFunctions::register_functions();
}

std::unique_ptr<ZMScriptParser> zmscript_analysis_bench_parse(const String &p_source) {
	std::unique_ptr<ZMScriptParser> parser = std::make_unique<ZMScriptParser>();
	parser->parse_source_text(p_source, "res://bench.zm", false);
	return parser;
}

const String &zmscript_analysis_bench_megabyte() {
	static const String source = String::utf8(zmscript_analysis_bench_script(1024 * 1024, 0).c_str());
	return source;
}

void BM_ZMScriptParseMegabyte(benchmark::State &p_state) {
	zmscript_analysis_bench_setup();
	const String &source = zmscript_analysis_bench_megabyte();
	for (auto _ : p_state) {
		std::unique_ptr<ZMScriptParser> parser = zmscript_analysis_bench_parse(source);
		benchmark::DoNotOptimize(parser->get_tree());
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * source.length());
}
BENCHMARK(BM_ZMScriptParseMegabyte)->Unit(benchmark::kMillisecond);

// Each analysis needs a fresh tree (analysis marks the nodes it resolved), parsed outside the timing.
void zmscript_analysis_bench_analyse(benchmark::State &p_state, const String &p_source) {
	zmscript_analysis_bench_setup();
	for (auto _ : p_state) {
		p_state.PauseTiming();
		std::unique_ptr<ZMScriptParser> parser = zmscript_analysis_bench_parse(p_source);
		p_state.ResumeTiming();
		ZMScriptAnalyzer analyzer(parser.get());
		const Error err = analyzer.analyze();
		if (err != OK) {
			p_state.SkipWithError("the generated script does not analyse cleanly");
			break;
		}
		p_state.PauseTiming();
		parser.reset();
		p_state.ResumeTiming();
	}
}

void BM_ZMScriptAnalyzeMegabyte(benchmark::State &p_state) {
	const String &source = zmscript_analysis_bench_megabyte();
	zmscript_analysis_bench_analyse(p_state, source);
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * source.length());
}
BENCHMARK(BM_ZMScriptAnalyzeMegabyte)->Unit(benchmark::kMillisecond);

// N and 8N members: the time ratio shows whether anything is resolved more than once.
void BM_ZMScriptAnalyzeMembers(benchmark::State &p_state) {
	const String source = String::utf8(zmscript_analysis_bench_script(0, int(p_state.range(0))).c_str());
	zmscript_analysis_bench_analyse(p_state, source);
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}
BENCHMARK(BM_ZMScriptAnalyzeMembers)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
