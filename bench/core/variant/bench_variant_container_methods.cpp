// Container methods as scripts call them, against the standard library doing the same work: packed
// sorts and appends against std::vector, Array.sort against std::sort of Variants with the same
// comparison, and decode_u32 over a megabyte against memcpy reads.
#include "core/math/random_pcg.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"
#include "core/variant/packed_arrays.h"
#include "core/variant/variant.h"
#include "core/variant/variant_internal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int CONTAINER_BENCH_SORT_COUNT = 1000000;
constexpr int CONTAINER_BENCH_ARRAY_SORT_COUNT = 100000;
constexpr int CONTAINER_BENCH_DECODE_BYTES = 1 << 20;

// One validated call of `p_method` on `r_base` with the given arguments.
struct ValidatedContainerCall {
	Variant::ValidatedBuiltInMethod method;
	std::vector<Variant> arguments;
	std::vector<const Variant *> pointers;

	ValidatedContainerCall(Variant::Type p_type, const char *p_method, std::vector<Variant> p_arguments) :
			method(Variant::get_validated_builtin_method(p_type, StringName(p_method))), arguments(std::move(p_arguments)) {
		for (const Variant &argument : arguments) {
			pointers.push_back(&argument);
		}
	}

	void run(Variant &r_base, Variant &r_result) { method(&r_base, pointers.data(), int(pointers.size()), &r_result); }
};

template <typename T>
std::vector<T> container_bench_random_values(int p_count) {
	RandomPCG random(42);
	std::vector<T> values;
	values.reserve(p_count);
	for (int i = 0; i < p_count; i++) {
		values.push_back(T(int64_t(random.rand()) * 3 - int64_t(random.rand())) / T(7));
	}
	return values;
}

template <typename T>
void packed_sort_method(benchmark::State &state) {
	const std::vector<T> values = container_bench_random_values<T>(CONTAINER_BENCH_SORT_COUNT);
	ValidatedContainerCall sort(variant_type_of<Vector<T>>, "sort", {});
	Variant result;
	for (auto _ : state) {
		state.PauseTiming();
		Vector<T> array;
		array.resize(int64_t(values.size()));
		memcpy(array.ptrw(), values.data(), values.size() * sizeof(T));
		Variant base = array;
		array = Vector<T>();
		state.ResumeTiming();
		sort.run(base, result);
		benchmark::DoNotOptimize(base);
	}
}

template <typename T>
void packed_sort_std(benchmark::State &state) {
	const std::vector<T> values = container_bench_random_values<T>(CONTAINER_BENCH_SORT_COUNT);
	for (auto _ : state) {
		state.PauseTiming();
		std::vector<T> copy = values;
		state.ResumeTiming();
		std::sort(copy.begin(), copy.end());
		benchmark::DoNotOptimize(copy.data());
	}
}

BENCHMARK(packed_sort_method<int64_t>)->Unit(benchmark::kMillisecond);
BENCHMARK(packed_sort_std<int64_t>)->Unit(benchmark::kMillisecond);
BENCHMARK(packed_sort_method<double>)->Unit(benchmark::kMillisecond);
BENCHMARK(packed_sort_std<double>)->Unit(benchmark::kMillisecond);

void packed_push_back_method(benchmark::State &state) {
	ValidatedContainerCall push_back(Variant::PACKED_INT64_ARRAY, "push_back", { int64_t(0) });
	Variant result = false;
	for (auto _ : state) {
		Variant base = PackedInt64Array();
		for (int i = 0; i < CONTAINER_BENCH_SORT_COUNT; i++) {
			push_back.run(base, result);
		}
		benchmark::DoNotOptimize(base);
	}
}
BENCHMARK(packed_push_back_method)->Unit(benchmark::kMillisecond);

void packed_push_back_std(benchmark::State &state) {
	for (auto _ : state) {
		std::vector<int64_t> values;
		for (int i = 0; i < CONTAINER_BENCH_SORT_COUNT; i++) {
			values.push_back(0);
		}
		benchmark::DoNotOptimize(values.data());
	}
}
BENCHMARK(packed_push_back_std)->Unit(benchmark::kMillisecond);

std::vector<Variant> container_bench_random_variants() {
	std::vector<Variant> values;
	for (int64_t value : container_bench_random_values<int64_t>(CONTAINER_BENCH_ARRAY_SORT_COUNT)) {
		values.push_back(value);
	}
	return values;
}

void array_sort_method(benchmark::State &state) {
	const std::vector<Variant> values = container_bench_random_variants();
	ValidatedContainerCall sort(Variant::ARRAY, "sort", {});
	Variant result;
	for (auto _ : state) {
		state.PauseTiming();
		Array array;
		for (const Variant &value : values) {
			array.push_back(value);
		}
		Variant base = array;
		state.ResumeTiming();
		sort.run(base, result);
		benchmark::DoNotOptimize(base);
	}
}
BENCHMARK(array_sort_method)->Unit(benchmark::kMillisecond);

// The same comparison as the method's: Variant's less-than operator.
void array_sort_std(benchmark::State &state) {
	const std::vector<Variant> values = container_bench_random_variants();
	for (auto _ : state) {
		state.PauseTiming();
		std::vector<Variant> copy = values;
		state.ResumeTiming();
		std::sort(copy.begin(), copy.end(), [](const Variant &p_a, const Variant &p_b) {
			bool valid = false;
			Variant less;
			Variant::evaluate(Variant::OP_LESS, p_a, p_b, less, valid);
			return valid && Variant::is_truthy(less);
		});
		benchmark::DoNotOptimize(copy.data());
	}
}
BENCHMARK(array_sort_std)->Unit(benchmark::kMillisecond);

void decode_u32_method(benchmark::State &state) {
	PackedByteArray bytes;
	bytes.resize(CONTAINER_BENCH_DECODE_BYTES);
	memset(bytes.ptrw(), 0x5a, CONTAINER_BENCH_DECODE_BYTES);
	Variant base = bytes;
	const Variant::ValidatedBuiltInMethod decode =
			Variant::get_validated_builtin_method(Variant::PACKED_BYTE_ARRAY, StringName("decode_u32"));
	Variant offset = int64_t(0);
	const Variant *arguments[] = { &offset };
	Variant result = int64_t(0);
	for (auto _ : state) {
		int64_t sum = 0;
		for (int64_t at = 0; at < CONTAINER_BENCH_DECODE_BYTES; at += 4) {
			*VariantInternal::get<int64_t>(&offset) = at;
			decode(&base, arguments, 1, &result);
			// A validated caller knows the result's type and reads it in place, as it writes the offset.
			sum += *VariantInternal::get<int64_t>(&result);
		}
		benchmark::DoNotOptimize(sum);
	}
}
BENCHMARK(decode_u32_method)->Unit(benchmark::kMicrosecond);

void decode_u32_memcpy(benchmark::State &state) {
	std::vector<uint8_t> bytes(CONTAINER_BENCH_DECODE_BYTES, 0x5a);
	for (auto _ : state) {
		int64_t sum = 0;
		for (int64_t at = 0; at < CONTAINER_BENCH_DECODE_BYTES; at += 4) {
			uint32_t value;
			memcpy(&value, bytes.data() + at, 4);
			sum += value;
		}
		benchmark::DoNotOptimize(sum);
	}
}
BENCHMARK(decode_u32_memcpy)->Unit(benchmark::kMicrosecond);

} // namespace
