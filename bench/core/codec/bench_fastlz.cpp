// FastLZ compression and decompression of 1 MB against zlib's fastest level and a plain copy.
#include "core/codec/fastlz.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int INPUT_SIZE = 1 << 20;

// Text-like input: words from a small vocabulary with some random bytes, compressible but not trivially.
std::vector<uint8_t> sample_input() {
	static const char *const words[] = { "vertex ", "normal ", "the ", "shader ", "uniform ", "texture ", "of ",
		"float ", "return ", "\n", "{ ", "} ", "position ", "colour " };
	std::mt19937 generator(7);
	std::vector<uint8_t> bytes;
	while (bytes.size() < size_t(INPUT_SIZE)) {
		if (generator() % 8 == 0) {
			bytes.push_back(uint8_t(generator()));
			continue;
		}
		const std::string word = words[generator() % 14];
		bytes.insert(bytes.end(), word.begin(), word.end());
	}
	bytes.resize(INPUT_SIZE);
	return bytes;
}

void BM_FastLZCompress(benchmark::State &p_state) {
	const std::vector<uint8_t> input = sample_input();
	std::vector<uint8_t> block(INPUT_SIZE + INPUT_SIZE * 6 / 100);
	int size = 0;
	for (auto _ : p_state) {
		size = FastLZCodec::compress(input.data(), INPUT_SIZE, block.data());
		benchmark::DoNotOptimize(size);
	}
	p_state.SetBytesProcessed(p_state.iterations() * INPUT_SIZE);
	p_state.counters["ratio"] = double(size) / INPUT_SIZE;
}
BENCHMARK(BM_FastLZCompress)->Unit(benchmark::kMillisecond);

void BM_ZlibCompressLevel1(benchmark::State &p_state) {
	const std::vector<uint8_t> input = sample_input();
	std::vector<uint8_t> block(compressBound(INPUT_SIZE));
	uLongf size = 0;
	for (auto _ : p_state) {
		size = block.size();
		compress2(block.data(), &size, input.data(), INPUT_SIZE, 1);
		benchmark::DoNotOptimize(size);
	}
	p_state.SetBytesProcessed(p_state.iterations() * INPUT_SIZE);
	p_state.counters["ratio"] = double(size) / INPUT_SIZE;
}
BENCHMARK(BM_ZlibCompressLevel1)->Unit(benchmark::kMillisecond);

void BM_FastLZDecompress(benchmark::State &p_state) {
	const std::vector<uint8_t> input = sample_input();
	std::vector<uint8_t> block(INPUT_SIZE + INPUT_SIZE * 6 / 100);
	const int size = FastLZCodec::compress(input.data(), INPUT_SIZE, block.data());
	std::vector<uint8_t> output(INPUT_SIZE);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(FastLZCodec::decompress(block.data(), size, output.data(), INPUT_SIZE));
	}
	p_state.SetBytesProcessed(p_state.iterations() * INPUT_SIZE);
}
BENCHMARK(BM_FastLZDecompress)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompress(benchmark::State &p_state) {
	const std::vector<uint8_t> input = sample_input();
	std::vector<uint8_t> block(compressBound(INPUT_SIZE));
	uLongf size = block.size();
	compress2(block.data(), &size, input.data(), INPUT_SIZE, 1);
	std::vector<uint8_t> output(INPUT_SIZE);
	for (auto _ : p_state) {
		uLongf output_size = INPUT_SIZE;
		benchmark::DoNotOptimize(uncompress(output.data(), &output_size, block.data(), size));
	}
	p_state.SetBytesProcessed(p_state.iterations() * INPUT_SIZE);
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

void BM_MemcpyBaseline(benchmark::State &p_state) {
	const std::vector<uint8_t> input = sample_input();
	std::vector<uint8_t> output(INPUT_SIZE);
	for (auto _ : p_state) {
		std::memcpy(output.data(), input.data(), INPUT_SIZE);
		benchmark::DoNotOptimize(output.data());
		benchmark::ClobberMemory();
	}
	p_state.SetBytesProcessed(p_state.iterations() * INPUT_SIZE);
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

} // namespace
