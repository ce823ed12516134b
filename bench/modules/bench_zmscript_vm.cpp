// The interpreter on a loop of integer additions: typed (direct operator), untyped (adaptive
// operator in its steady state) and the same loop in Lua.
#include "modules/zmscript/zmscript_byte_codegen.h"
#include "modules/zmscript/zmscript_function.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

namespace {

constexpr int64_t ZMSCRIPT_VM_BENCH_COUNT = 2'000'000;

enum ZMScriptVMBenchShape {
	// Typed operands, the sum written straight into the local.
	ZMSCRIPT_VM_BENCH_TYPED,
	// Typed operands written through a temporary, the same code shape as the untyped form: the
	// direct evaluator against which the adaptive operator's steady state is measured.
	ZMSCRIPT_VM_BENCH_TYPED_THROUGH_TEMPORARY,
	// Untyped: the adaptive operator into a temporary, then a copy.
	ZMSCRIPT_VM_BENCH_UNTYPED,
};

// f(n): total = 0; for i in range(0, n, 1): total = total + i; return total
ZMScriptFunction *zmscript_vm_bench_sum(ZMScriptVMBenchShape p_shape) {
	const bool typed = p_shape != ZMSCRIPT_VM_BENCH_UNTYPED;
	using Address = ZMScriptCodeGenerator::Address;
	const ZMScriptDataType int_type = ZMScriptDataType::make_builtin(Variant::INT);
	const ZMScriptDataType value_type = typed ? int_type : ZMScriptDataType();
	ZMScriptByteCodeGenerator gen;
	gen.write_start(nullptr, "sum", true, Variant(), ZMScriptDataType());
	const Address n(Address::FUNCTION_PARAMETER, gen.add_parameter("n", false, int_type), int_type);
	gen.start_parameters();
	gen.end_parameters();
	const Address total(Address::LOCAL_VARIABLE, gen.add_local("total", value_type), value_type);
	const Address zero(Address::CONSTANT, gen.add_or_get_constant(0), int_type);
	const Address one(Address::CONSTANT, gen.add_or_get_constant(1), int_type);
	gen.write_assign(total, zero);
	gen.start_block();
	gen.start_for(int_type, ZMScriptDataType(), true);
	gen.write_for_range_assignment(zero, n, one);
	const Address i(Address::LOCAL_VARIABLE, gen.add_local("i", value_type), value_type);
	gen.write_for(i, false, true);
	if (p_shape == ZMSCRIPT_VM_BENCH_TYPED) {
		gen.write_binary_operator(total, Variant::OP_ADD, total, i);
	} else {
		const Address sum(Address::TEMPORARY, gen.add_temporary(value_type), value_type);
		gen.write_binary_operator(sum, Variant::OP_ADD, total, i);
		gen.write_assign(total, sum);
		gen.pop_temporary();
	}
	gen.write_endfor(true);
	gen.end_block();
	gen.write_return(total, false);
	return gen.write_end();
}

void zmscript_vm_bench_run(benchmark::State &p_state, ZMScriptVMBenchShape p_shape) {
	ZMScriptFunction *function = zmscript_vm_bench_sum(p_shape);
	const Variant count(ZMSCRIPT_VM_BENCH_COUNT);
	const Variant *argument = &count;
	for (auto _ : p_state) {
		CallableCallError error;
		const Variant result = function->call(nullptr, &argument, 1, error);
		benchmark::DoNotOptimize(result);
	}
	memdelete(function);
	p_state.SetItemsProcessed(p_state.iterations() * ZMSCRIPT_VM_BENCH_COUNT);
}

void BM_ZMScriptVMTypedIntSum(benchmark::State &p_state) {
	zmscript_vm_bench_run(p_state, ZMSCRIPT_VM_BENCH_TYPED);
}
BENCHMARK(BM_ZMScriptVMTypedIntSum)->Unit(benchmark::kMillisecond);

void BM_ZMScriptVMDirectOperatorThroughTemporary(benchmark::State &p_state) {
	zmscript_vm_bench_run(p_state, ZMSCRIPT_VM_BENCH_TYPED_THROUGH_TEMPORARY);
}
BENCHMARK(BM_ZMScriptVMDirectOperatorThroughTemporary)->Unit(benchmark::kMillisecond);

void BM_ZMScriptVMUntypedIntSum(benchmark::State &p_state) {
	zmscript_vm_bench_run(p_state, ZMSCRIPT_VM_BENCH_UNTYPED);
}
BENCHMARK(BM_ZMScriptVMUntypedIntSum)->Unit(benchmark::kMillisecond);

void BM_ZMScriptVMLuaIntSum(benchmark::State &p_state) {
	lua_State *lua = luaL_newstate();
	luaL_dostring(lua, "function sum(n) local total = 0 for i = 0, n - 1 do total = total + i end return total end");
	for (auto _ : p_state) {
		lua_getglobal(lua, "sum");
		lua_pushinteger(lua, ZMSCRIPT_VM_BENCH_COUNT);
		lua_call(lua, 1, 1);
		benchmark::DoNotOptimize(lua_tointeger(lua, -1));
		lua_pop(lua, 1);
	}
	lua_close(lua);
	p_state.SetItemsProcessed(p_state.iterations() * ZMSCRIPT_VM_BENCH_COUNT);
}
BENCHMARK(BM_ZMScriptVMLuaIntSum)->Unit(benchmark::kMillisecond);

} // namespace
