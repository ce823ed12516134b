// The validated entry points a script compiler binds (clamp, lerp, abs, sin) against the same
// operations written inline in C++ on the same Variant arguments and result, and print_verbose with
// verbose output off against an empty variadic entry point called the same way.
#include "core/string/string_name.h"
#include "core/variant/variant.h"
#include "core/variant/variant_utility.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

// Calls per iteration: the loop's own cost would otherwise swamp the few-nanosecond ones.
constexpr int VALIDATED_BATCH = 64;

// Runs a validated entry point over fixed arguments, the way compiled script code calls it.
void run_utility_validated(benchmark::State &state, const char *p_name, const Variant **p_args, int p_argcount) {
	Variant::ValidatedUtilityFunction function = Variant::get_validated_utility_function(StringName(p_name));
	Variant result;
	for (auto _ : state) {
		for (int i = 0; i < VALIDATED_BATCH; i++) {
			benchmark::DoNotOptimize(function);
			benchmark::DoNotOptimize(p_args);
			function(&result, p_args, p_argcount);
			benchmark::DoNotOptimize(result);
		}
	}
	state.SetItemsProcessed(state.iterations() * VALIDATED_BATCH);
}

// The inline alternative: read the same Variant arguments, compute, store a Variant result.
template <typename Operation>
void run_utility_inline(benchmark::State &state, const Variant **p_args, Operation p_operation) {
	Variant result;
	for (auto _ : state) {
		for (int i = 0; i < VALIDATED_BATCH; i++) {
			benchmark::DoNotOptimize(p_args);
			result = p_operation(p_args);
			benchmark::DoNotOptimize(result);
		}
	}
	state.SetItemsProcessed(state.iterations() * VALIDATED_BATCH);
}

void utility_entry_clamp_int_validated(benchmark::State &state) {
	const Variant value = 12, low = 0, high = 10;
	const Variant *args[] = { &value, &low, &high };
	run_utility_validated(state, "clamp", args, 3);
}
BENCHMARK(utility_entry_clamp_int_validated);

void utility_entry_clamp_int_inline(benchmark::State &state) {
	const Variant value = 12, low = 0, high = 10;
	const Variant *args[] = { &value, &low, &high };
	run_utility_inline(state, args, [](const Variant **p_args) {
		return Variant(std::clamp(int64_t(*p_args[0]), int64_t(*p_args[1]), int64_t(*p_args[2])));
	});
}
BENCHMARK(utility_entry_clamp_int_inline);

void utility_entry_clamp_float_validated(benchmark::State &state) {
	const Variant value = 0.5, low = 0.0, high = 1.0;
	const Variant *args[] = { &value, &low, &high };
	run_utility_validated(state, "clamp", args, 3);
}
BENCHMARK(utility_entry_clamp_float_validated);

void utility_entry_clamp_float_inline(benchmark::State &state) {
	const Variant value = 0.5, low = 0.0, high = 1.0;
	const Variant *args[] = { &value, &low, &high };
	run_utility_inline(state, args, [](const Variant **p_args) {
		return Variant(std::clamp(double(*p_args[0]), double(*p_args[1]), double(*p_args[2])));
	});
}
BENCHMARK(utility_entry_clamp_float_inline);

void utility_entry_lerp_validated(benchmark::State &state) {
	const Variant from = 1.0, to = 5.0, weight = 0.25;
	const Variant *args[] = { &from, &to, &weight };
	run_utility_validated(state, "lerp", args, 3);
}
BENCHMARK(utility_entry_lerp_validated);

void utility_entry_lerp_inline(benchmark::State &state) {
	const Variant from = 1.0, to = 5.0, weight = 0.25;
	const Variant *args[] = { &from, &to, &weight };
	run_utility_inline(state, args, [](const Variant **p_args) {
		const double from_value = double(*p_args[0]);
		return Variant((double(*p_args[1]) - from_value) * double(*p_args[2]) + from_value);
	});
}
BENCHMARK(utility_entry_lerp_inline);

void utility_entry_abs_validated(benchmark::State &state) {
	const Variant value = -2.5;
	const Variant *args[] = { &value };
	run_utility_validated(state, "abs", args, 1);
}
BENCHMARK(utility_entry_abs_validated);

void utility_entry_abs_inline(benchmark::State &state) {
	const Variant value = -2.5;
	const Variant *args[] = { &value };
	run_utility_inline(state, args, [](const Variant **p_args) { return Variant(std::fabs(double(*p_args[0]))); });
}
BENCHMARK(utility_entry_abs_inline);

void utility_entry_sin_validated(benchmark::State &state) {
	const Variant value = 0.5;
	const Variant *args[] = { &value };
	run_utility_validated(state, "sin", args, 1);
}
BENCHMARK(utility_entry_sin_validated);

void utility_entry_sin_inline(benchmark::State &state) {
	const Variant value = 0.5;
	const Variant *args[] = { &value };
	run_utility_inline(state, args, [](const Variant **p_args) { return Variant(std::sin(double(*p_args[0]))); });
}
BENCHMARK(utility_entry_sin_inline);

// print_verbose while verbose output is off, against a variadic body that does nothing, bound by the
// same entry-point template and called through a pointer the same way.
void bench_empty_vararg_body(const Variant **, int, CallableCallError &) {}

void utility_entry_print_verbose_quiet(benchmark::State &state) {
	const Variant text = "never printed", number = 42;
	const Variant *args[] = { &text, &number };
	run_utility_validated(state, "print_verbose", args, 2);
}
BENCHMARK(utility_entry_print_verbose_quiet);

void utility_entry_empty_vararg_entry(benchmark::State &state) {
	const Variant text = "never printed", number = 42;
	const Variant *args[] = { &text, &number };
	Variant::ValidatedUtilityFunction function = &utility_binding::Vararg<bench_empty_vararg_body, 1>::validated_call;
	Variant result;
	for (auto _ : state) {
		for (int i = 0; i < VALIDATED_BATCH; i++) {
			benchmark::DoNotOptimize(function);
			benchmark::DoNotOptimize(args);
			function(&result, args, 2);
			benchmark::DoNotOptimize(result);
		}
	}
	state.SetItemsProcessed(state.iterations() * VALIDATED_BATCH);
}
BENCHMARK(utility_entry_empty_vararg_entry);

} // namespace
