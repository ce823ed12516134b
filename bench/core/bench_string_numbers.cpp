// Number formatting and parsing against the standard library.
#include "core/string/string.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int SAMPLE_COUNT = 1024;

// Values spread over many magnitudes, fixed from run to run.
const std::vector<double> &sample_doubles() {
	static const std::vector<double> values = [] {
		std::mt19937_64 random(12345);
		std::uniform_real_distribution<double> exponents(-30, 30);
		std::uniform_real_distribution<double> mantissas(1, 10);
		std::vector<double> result;
		for (int i = 0; i < SAMPLE_COUNT; i++) {
			result.push_back(mantissas(random) * std::pow(10.0, int(exponents(random))));
		}
		return result;
	}();
	return values;
}

const std::vector<int64_t> &sample_integers() {
	static const std::vector<int64_t> values = [] {
		std::mt19937_64 random(54321);
		std::vector<int64_t> result;
		for (int i = 0; i < SAMPLE_COUNT; i++) {
			// Mixed lengths: shift away a random number of bits.
			result.push_back(int64_t(random()) >> (random() % 63));
		}
		return result;
	}();
	return values;
}

void string_num_scientific(benchmark::State &state) {
	const std::vector<double> &values = sample_doubles();
	size_t i = 0;
	for (auto _ : state) {
		String text = String::num_scientific(values[i++ % SAMPLE_COUNT]);
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(string_num_scientific);

void std_to_chars_shortest(benchmark::State &state) {
	const std::vector<double> &values = sample_doubles();
	size_t i = 0;
	for (auto _ : state) {
		char buffer[32];
		const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), values[i++ % SAMPLE_COUNT]);
		benchmark::DoNotOptimize(result);
		benchmark::DoNotOptimize(buffer);
	}
}
BENCHMARK(std_to_chars_shortest);

// The same, plus building a std::string, to match the allocation num_scientific makes.
void std_to_chars_shortest_to_string(benchmark::State &state) {
	const std::vector<double> &values = sample_doubles();
	size_t i = 0;
	for (auto _ : state) {
		char buffer[32];
		const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), values[i++ % SAMPLE_COUNT]);
		std::string text(buffer, result.ptr);
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(std_to_chars_shortest_to_string);

void string_to_float(benchmark::State &state) {
	std::vector<String> texts;
	for (double value : sample_doubles()) {
		texts.push_back(String::num_scientific(value));
	}
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(texts[i++ % SAMPLE_COUNT].to_float());
	}
}
BENCHMARK(string_to_float);

// Not the same work: std::strtod rounds every input correctly, while the engine's parser keeps 18
// digits and scales by products of powers of ten, so its result may be off in the last bit.
void std_strtod(benchmark::State &state) {
	std::vector<std::string> texts;
	for (double value : sample_doubles()) {
		texts.push_back(String::num_scientific(value).utf8().get_data());
	}
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(std::strtod(texts[i++ % SAMPLE_COUNT].c_str(), nullptr));
	}
}
BENCHMARK(std_strtod);

void string_num_int64(benchmark::State &state) {
	const std::vector<int64_t> &values = sample_integers();
	size_t i = 0;
	for (auto _ : state) {
		String text = String::num_int64(values[i++ % SAMPLE_COUNT]);
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(string_num_int64);

void std_to_string_int64(benchmark::State &state) {
	const std::vector<int64_t> &values = sample_integers();
	size_t i = 0;
	for (auto _ : state) {
		std::string text = std::to_string(values[i++ % SAMPLE_COUNT]);
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(std_to_string_int64);

} // namespace
