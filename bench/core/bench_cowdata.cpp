// Copying a copy-on-write Vector (one atomic increment) and its first write, against std::vector.
#include "core/templates/vector.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

Vector<int> make_vector(int p_count) {
	Vector<int> result;
	result.resize(p_count);
	int *elements = result.ptrw();
	for (int i = 0; i < p_count; i++) {
		elements[i] = i;
	}
	return result;
}

void vector_copy(benchmark::State &state) {
	const Vector<int> source = make_vector(int(state.range(0)));
	for (auto _ : state) {
		Vector<int> copy = source;
		benchmark::DoNotOptimize(copy.ptr());
	}
}
BENCHMARK(vector_copy)->Arg(16)->Arg(1024)->Arg(65536);

void cowdata_copy(benchmark::State &state) {
	CowData<int> source;
	source.resize(state.range(0));
	for (auto _ : state) {
		CowData<int> copy = source;
		benchmark::DoNotOptimize(copy.ptr());
	}
}
BENCHMARK(cowdata_copy)->Arg(16)->Arg(1024)->Arg(65536);

void std_vector_copy(benchmark::State &state) {
	const std::vector<int> source(state.range(0), 1);
	for (auto _ : state) {
		std::vector<int> copy = source;
		benchmark::DoNotOptimize(copy.data());
	}
}
BENCHMARK(std_vector_copy)->Arg(16)->Arg(1024)->Arg(65536);

// The first write through a copy pays for the private buffer the shared copy avoided.
void vector_copy_then_write(benchmark::State &state) {
	const Vector<int> source = make_vector(int(state.range(0)));
	for (auto _ : state) {
		Vector<int> copy = source;
		copy.write[0] = 42;
		benchmark::DoNotOptimize(copy.ptr());
	}
}
BENCHMARK(vector_copy_then_write)->Arg(16)->Arg(1024)->Arg(65536);

void std_vector_copy_then_write(benchmark::State &state) {
	const std::vector<int> source(state.range(0), 1);
	for (auto _ : state) {
		std::vector<int> copy = source;
		copy[0] = 42;
		benchmark::DoNotOptimize(copy.data());
	}
}
BENCHMARK(std_vector_copy_then_write)->Arg(16)->Arg(1024)->Arg(65536);

// Writes after the first find the buffer unshared and stay in place.
void vector_write_unshared(benchmark::State &state) {
	Vector<int> vector = make_vector(int(state.range(0)));
	int index = 0;
	for (auto _ : state) {
		vector.write[index] = index;
		index = (index + 1) & int(state.range(0) - 1);
		benchmark::ClobberMemory();
	}
}
BENCHMARK(vector_write_unshared)->Arg(1024);

void std_vector_write(benchmark::State &state) {
	std::vector<int> vector(state.range(0), 1);
	int index = 0;
	for (auto _ : state) {
		vector[index] = index;
		index = (index + 1) & int(state.range(0) - 1);
		benchmark::ClobberMemory();
	}
}
BENCHMARK(std_vector_write)->Arg(1024);

} // namespace
