// Calls and member reads through a script instance (the object's path into script code) against
// calling the compiled function and reading the member slot directly.
#include "bench/modules/zmscript_bench_environment.h"
#include "core/object/class_db.h"
#include "core/object/ref_counted.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_function.h"
#include "modules/zmscript/zmscript_instance.h"
#include "modules/zmscript/zmscript_utility_functions.h"

#include <benchmark/benchmark.h>

namespace {

// Three levels; the called method and the read member belong to the top-most one, so a call
// through the instance looks the name up at every level.
const char *const zminst_bench_source = R"(extends RefCounted
class Top extends RefCounted:
	var value = 3
	func get_value():
		return value
class Middle extends Top:
	func other():
		pass
class Leaf extends Middle:
	func another():
		pass
)";

struct ZMInstanceBenchFixture {
	Ref<ZMScript> script;
	Ref<RefCounted> object;
	ZMScriptInstance *instance = nullptr;
	ZMScriptFunction *function = nullptr;
};

ZMInstanceBenchFixture zminst_bench_setup() {
	zmscript_bench_environment();
	ZMInstanceBenchFixture fixture;
	fixture.script.instantiate();
	fixture.script->set_source_code(zminst_bench_source);
	fixture.script->reload();
	Ref<ZMScript> leaf = fixture.script->inner_classes[StringName("Leaf")];
	fixture.object.instantiate();
	fixture.object->set_script(Variant(leaf.ptr()));
	fixture.instance = static_cast<ZMScriptInstance *>(fixture.object->get_script_instance());
	fixture.function = leaf->base->base->methods[StringName("get_value")];
	return fixture;
}

void BM_ZMScriptInstanceCallThroughObject(benchmark::State &p_state) {
	ZMInstanceBenchFixture fixture = zminst_bench_setup();
	const StringName method("get_value");
	for (auto _ : p_state) {
		CallableCallError error;
		benchmark::DoNotOptimize(fixture.object->callp(method, nullptr, 0, error));
	}
}
BENCHMARK(BM_ZMScriptInstanceCallThroughObject);

void BM_ZMScriptInstanceCallFunctionDirectly(benchmark::State &p_state) {
	ZMInstanceBenchFixture fixture = zminst_bench_setup();
	for (auto _ : p_state) {
		CallableCallError error;
		benchmark::DoNotOptimize(fixture.function->call(fixture.instance, nullptr, 0, error));
	}
}
BENCHMARK(BM_ZMScriptInstanceCallFunctionDirectly);

void BM_ZMScriptInstanceMemberGet(benchmark::State &p_state) {
	ZMInstanceBenchFixture fixture = zminst_bench_setup();
	const StringName member("value");
	for (auto _ : p_state) {
		Variant value;
		benchmark::DoNotOptimize(fixture.instance->get(member, value));
		benchmark::DoNotOptimize(value);
	}
}
BENCHMARK(BM_ZMScriptInstanceMemberGet);

void BM_ZMScriptInstanceMemberSlotRead(benchmark::State &p_state) {
	ZMInstanceBenchFixture fixture = zminst_bench_setup();
	const int index = fixture.instance->script->member_indices[StringName("value")].index;
	for (auto _ : p_state) {
		Variant value = fixture.instance->members[index];
		benchmark::DoNotOptimize(value);
	}
}
BENCHMARK(BM_ZMScriptInstanceMemberSlotRead);

} // namespace
