// Utility function calls: by name through the registry, through the validated and pointer entry
// points a compiler fetches once, and as the same arithmetic written directly in C++.
#include "core/string/string_name.h"
#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Calls per iteration: the loop's own cost would otherwise swamp the sub-nanosecond ones.
constexpr int CALL_BATCH = 64;

void lerp_by_name(benchmark::State &state) {
	const StringName name("lerp");
	const Variant from = 1.0, to = 5.0, weight = 0.25;
	const Variant *args[] = { &from, &to, &weight };
	Variant result;
	CallableCallError error;
	for (auto _ : state) {
		for (int i = 0; i < CALL_BATCH; i++) {
			Variant::call_utility_function(name, &result, args, 3, error);
			benchmark::DoNotOptimize(result);
		}
	}
	state.SetItemsProcessed(state.iterations() * CALL_BATCH);
}
BENCHMARK(lerp_by_name);

void lerp_validated(benchmark::State &state) {
	const Variant::ValidatedUtilityFunction lerp = Variant::get_validated_utility_function(StringName("lerp"));
	const Variant from = 1.0, to = 5.0, weight = 0.25;
	const Variant *args[] = { &from, &to, &weight };
	Variant result;
	for (auto _ : state) {
		for (int i = 0; i < CALL_BATCH; i++) {
			lerp(&result, args, 3);
			benchmark::DoNotOptimize(result);
		}
	}
	state.SetItemsProcessed(state.iterations() * CALL_BATCH);
}
BENCHMARK(lerp_validated);

void lerpf_ptr(benchmark::State &state) {
	const Variant::PTRUtilityFunction lerpf = Variant::get_ptr_utility_function(StringName("lerpf"));
	const double from = 1.0, to = 5.0, weight = 0.25;
	const void *args[] = { &from, &to, &weight };
	double result = 0;
	for (auto _ : state) {
		for (int i = 0; i < CALL_BATCH; i++) {
			lerpf(&result, args, 3);
			benchmark::DoNotOptimize(result);
		}
	}
	state.SetItemsProcessed(state.iterations() * CALL_BATCH);
}
BENCHMARK(lerpf_ptr);

void lerp_direct(benchmark::State &state) {
	double from = 1.0, to = 5.0, weight = 0.25;
	for (auto _ : state) {
		for (int i = 0; i < CALL_BATCH; i++) {
			benchmark::DoNotOptimize(from);
			benchmark::DoNotOptimize(to);
			benchmark::DoNotOptimize(weight);
			double result = (to - from) * weight + from;
			benchmark::DoNotOptimize(result);
		}
	}
	state.SetItemsProcessed(state.iterations() * CALL_BATCH);
}
BENCHMARK(lerp_direct);

void max3_by_name(benchmark::State &state) {
	const StringName name("max");
	const Variant a = 3, b = 7.5, c = 5;
	const Variant *args[] = { &a, &b, &c };
	Variant result;
	CallableCallError error;
	for (auto _ : state) {
		for (int i = 0; i < CALL_BATCH; i++) {
			Variant::call_utility_function(name, &result, args, 3, error);
			benchmark::DoNotOptimize(result);
		}
	}
	state.SetItemsProcessed(state.iterations() * CALL_BATCH);
}
BENCHMARK(max3_by_name);

void max3_validated(benchmark::State &state) {
	const Variant::ValidatedUtilityFunction max = Variant::get_validated_utility_function(StringName("max"));
	const Variant a = 3, b = 7.5, c = 5;
	const Variant *args[] = { &a, &b, &c };
	Variant result;
	for (auto _ : state) {
		for (int i = 0; i < CALL_BATCH; i++) {
			max(&result, args, 3);
			benchmark::DoNotOptimize(result);
		}
	}
	state.SetItemsProcessed(state.iterations() * CALL_BATCH);
}
BENCHMARK(max3_validated);

void max3_direct(benchmark::State &state) {
	double a = 3, b = 7.5, c = 5;
	for (auto _ : state) {
		for (int i = 0; i < CALL_BATCH; i++) {
			benchmark::DoNotOptimize(a);
			benchmark::DoNotOptimize(b);
			benchmark::DoNotOptimize(c);
			double result = std::max({ a, b, c });
			benchmark::DoNotOptimize(result);
		}
	}
	state.SetItemsProcessed(state.iterations() * CALL_BATCH);
}
BENCHMARK(max3_direct);

} // namespace
