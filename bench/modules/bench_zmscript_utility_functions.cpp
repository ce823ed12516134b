// range(n) called from a script, outside a loop, and its body alone, against filling an Array of n
// integers in C++.
#include "bench/modules/zmscript_bench_environment.h"
#include "core/variant/array.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_utility_functions.h"

#include <benchmark/benchmark.h>

namespace {

const char *const zmutil_bench_source = R"(extends RefCounted
func make(n):
	return range(n)
)";

struct ZMUtilityBenchFixture {
	Ref<ZMScript> script;
	Variant object;
};

ZMUtilityBenchFixture zmutil_bench_setup() {
	zmscript_bench_environment();
	ZMUtilityBenchFixture fixture;
	fixture.script.instantiate();
	fixture.script->set_source_code(zmutil_bench_source);
	fixture.script->reload();
	CallableCallError error;
	fixture.object = fixture.script->_new(nullptr, 0, error);
	return fixture;
}

void BM_ZMScriptRangeFromScript(benchmark::State &p_state) {
	ZMUtilityBenchFixture fixture = zmutil_bench_setup();
	Object *object = fixture.object.get_validated_object();
	const StringName method("make");
	const Variant count = int64_t(p_state.range(0));
	const Variant *args[1] = { &count };
	for (auto _ : p_state) {
		CallableCallError error;
		benchmark::DoNotOptimize(object->callp(method, args, 1, error));
	}
	p_state.SetItemsProcessed(p_state.iterations() * p_state.range(0));
}
BENCHMARK(BM_ZMScriptRangeFromScript)->Arg(16)->Arg(1000)->Arg(100000);

// The body alone, as the interpreter's call instruction reaches it: the script call's own cost apart.
void BM_ZMScriptRangeBody(benchmark::State &p_state) {
	const Variant count = int64_t(p_state.range(0));
	const Variant *args[1] = { &count };
	for (auto _ : p_state) {
		Variant result;
		CallableCallError error;
		ZMScriptUtilityFunctions::range(&result, args, 1, error);
		benchmark::DoNotOptimize(result);
	}
	p_state.SetItemsProcessed(p_state.iterations() * p_state.range(0));
}
BENCHMARK(BM_ZMScriptRangeBody)->Arg(16)->Arg(1000)->Arg(100000);

void BM_ZMScriptRangeArrayFilledInCpp(benchmark::State &p_state) {
	const int count = int(p_state.range(0));
	for (auto _ : p_state) {
		Array array;
		array.resize(count);
		for (int i = 0; i < count; i++) {
			array[i] = int64_t(i);
		}
		benchmark::DoNotOptimize(Variant(array));
	}
	p_state.SetItemsProcessed(p_state.iterations() * p_state.range(0));
}
BENCHMARK(BM_ZMScriptRangeArrayFilledInCpp)->Arg(16)->Arg(1000)->Arg(100000);

} // namespace
