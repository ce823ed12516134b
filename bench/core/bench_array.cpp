// Array push_back, indexed reads, handle copies and sorting, against std::vector<std::any>.
#include "core/math/random_pcg.h"
#include "core/string/string_name.h"
#include "core/variant/array.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <vector>

namespace {

void array_push_back(benchmark::State &state) {
	const int count = int(state.range(0));
	for (auto _ : state) {
		Array array;
		for (int i = 0; i < count; i++) {
			array.push_back(int64_t(i));
		}
		benchmark::DoNotOptimize(array.size());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(array_push_back)->Arg(16)->Arg(1024)->Arg(65536);

// A typed Array pays for one validation per value.
void typed_array_push_back(benchmark::State &state) {
	const int count = int(state.range(0));
	for (auto _ : state) {
		Array array;
		array.set_typed(Variant::INT, StringName(), Variant());
		for (int i = 0; i < count; i++) {
			array.push_back(int64_t(i));
		}
		benchmark::DoNotOptimize(array.size());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(typed_array_push_back)->Arg(16)->Arg(1024)->Arg(65536);

void std_vector_any_push_back(benchmark::State &state) {
	const int count = int(state.range(0));
	for (auto _ : state) {
		std::vector<std::any> vector;
		for (int i = 0; i < count; i++) {
			vector.push_back(int64_t(i));
		}
		benchmark::DoNotOptimize(vector.size());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(std_vector_any_push_back)->Arg(16)->Arg(1024)->Arg(65536);

Array make_array(int p_count) {
	Array array;
	array.resize(p_count);
	for (int i = 0; i < p_count; i++) {
		array.set(i, int64_t(i));
	}
	return array;
}

void array_index_read(benchmark::State &state) {
	const Array array = make_array(int(state.range(0)));
	for (auto _ : state) {
		int64_t sum = 0;
		const int count = array.size();
		for (int i = 0; i < count; i++) {
			sum += int64_t(array[i]);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(array_index_read)->Arg(1024)->Arg(65536);

// Writable access on a held buffer: the copy-on-write check on every element.
void array_index_write(benchmark::State &state) {
	Array array = make_array(int(state.range(0)));
	for (auto _ : state) {
		const int count = array.size();
		for (int i = 0; i < count; i++) {
			array[i] = int64_t(i + 1);
		}
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(array_index_write)->Arg(1024)->Arg(65536);

void std_vector_any_index_read(benchmark::State &state) {
	const int count = int(state.range(0));
	std::vector<std::any> vector;
	for (int i = 0; i < count; i++) {
		vector.push_back(int64_t(i));
	}
	for (auto _ : state) {
		int64_t sum = 0;
		for (int i = 0; i < count; i++) {
			sum += std::any_cast<int64_t>(vector[i]);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(std_vector_any_index_read)->Arg(1024)->Arg(65536);

void std_vector_any_index_write(benchmark::State &state) {
	const int count = int(state.range(0));
	std::vector<std::any> vector(count);
	for (auto _ : state) {
		for (int i = 0; i < count; i++) {
			vector[i] = int64_t(i + 1);
		}
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(std_vector_any_index_write)->Arg(1024)->Arg(65536);

// A handle copy is one atomic increment, whatever the size; the std::vector copies every element.
void array_copy(benchmark::State &state) {
	const Array array = make_array(int(state.range(0)));
	for (auto _ : state) {
		Array copy = array;
		benchmark::DoNotOptimize(&copy);
	}
}
BENCHMARK(array_copy)->Arg(16)->Arg(65536);

void std_vector_any_copy(benchmark::State &state) {
	std::vector<std::any> vector;
	for (int i = 0; i < state.range(0); i++) {
		vector.push_back(int64_t(i));
	}
	for (auto _ : state) {
		std::vector<std::any> copy = vector;
		benchmark::DoNotOptimize(copy.data());
	}
}
BENCHMARK(std_vector_any_copy)->Arg(16)->Arg(65536);

void array_sort(benchmark::State &state) {
	const int count = int(state.range(0));
	RandomPCG generator(11);
	Array source;
	for (int i = 0; i < count; i++) {
		source.push_back(int64_t(generator.rand()));
	}
	for (auto _ : state) {
		state.PauseTiming();
		Array array = source.duplicate();
		state.ResumeTiming();
		array.sort();
		benchmark::DoNotOptimize(array.size());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(array_sort)->Arg(1024)->Arg(65536);

void std_sort_any(benchmark::State &state) {
	const int count = int(state.range(0));
	RandomPCG generator(11);
	std::vector<std::any> source;
	for (int i = 0; i < count; i++) {
		source.push_back(int64_t(generator.rand()));
	}
	for (auto _ : state) {
		state.PauseTiming();
		std::vector<std::any> vector = source;
		state.ResumeTiming();
		std::sort(vector.begin(), vector.end(), [](const std::any &p_a, const std::any &p_b) {
			return std::any_cast<int64_t>(p_a) < std::any_cast<int64_t>(p_b);
		});
		benchmark::DoNotOptimize(vector.data());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(std_sort_any)->Arg(1024)->Arg(65536);

} // namespace
