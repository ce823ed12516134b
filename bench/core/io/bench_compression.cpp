// Compression against calling zlib and zstd directly, and the cached zstd context against a fresh one.
#include "core/io/compression.h"

#include <benchmark/benchmark.h>

#include <zlib.h>
#include <zstd.h>

#include <random>
#include <vector>

namespace {

// Compressible bytes: words drawn from a small vocabulary.
std::vector<uint8_t> bench_compression_input(size_t p_size) {
	static const char *words[] = { "alpha ", "beta ", "gamma ", "delta ", "pack ", "file ", "zemlo " };
	std::mt19937 random(11);
	std::vector<uint8_t> data;
	data.reserve(p_size);
	while (data.size() < p_size) {
		for (const char *c = words[random() % 7]; *c && data.size() < p_size; c++) {
			data.push_back(uint8_t(*c));
		}
	}
	return data;
}

constexpr size_t bench_compression_large = 16 << 20;

void BM_CompressionCompress(benchmark::State &state) {
	const Compression::Mode mode = Compression::Mode(state.range(0));
	const std::vector<uint8_t> input = bench_compression_input(bench_compression_large);
	std::vector<uint8_t> output(size_t(Compression::get_max_compressed_buffer_size(int64_t(input.size()), mode)));
	for (auto _ : state) {
		benchmark::DoNotOptimize(Compression::compress(output.data(), input.data(), int64_t(input.size()), mode));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_CompressionCompress)->Arg(Compression::MODE_FASTLZ)->Arg(Compression::MODE_DEFLATE)->Arg(Compression::MODE_ZSTD)->Arg(Compression::MODE_GZIP)->Unit(benchmark::kMillisecond);

void BM_CompressionDecompress(benchmark::State &state) {
	const Compression::Mode mode = Compression::Mode(state.range(0));
	const std::vector<uint8_t> input = bench_compression_input(bench_compression_large);
	std::vector<uint8_t> packed(size_t(Compression::get_max_compressed_buffer_size(int64_t(input.size()), mode)));
	packed.resize(size_t(Compression::compress(packed.data(), input.data(), int64_t(input.size()), mode)));
	std::vector<uint8_t> output(input.size());
	for (auto _ : state) {
		benchmark::DoNotOptimize(Compression::decompress(output.data(), int64_t(output.size()), packed.data(),
				int64_t(packed.size()), mode));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_CompressionDecompress)->Arg(Compression::MODE_FASTLZ)->Arg(Compression::MODE_DEFLATE)->Arg(Compression::MODE_ZSTD)->Arg(Compression::MODE_GZIP)->Unit(benchmark::kMillisecond);

// The libraries called directly, for the same data.
void BM_CompressionDirectZstd(benchmark::State &state) {
	const std::vector<uint8_t> input = bench_compression_input(bench_compression_large);
	std::vector<uint8_t> packed(ZSTD_compressBound(input.size()));
	packed.resize(ZSTD_compress(packed.data(), packed.size(), input.data(), input.size(), 3));
	std::vector<uint8_t> output(input.size());
	for (auto _ : state) {
		if (state.range(0) == 0) {
			benchmark::DoNotOptimize(ZSTD_compress(packed.data(), packed.capacity(), input.data(), input.size(), 3));
		} else {
			benchmark::DoNotOptimize(ZSTD_decompress(output.data(), output.size(), packed.data(), packed.size()));
		}
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_CompressionDirectZstd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CompressionDirectZlib(benchmark::State &state) {
	const std::vector<uint8_t> input = bench_compression_input(bench_compression_large);
	uLongf packed_size = compressBound(uLong(input.size()));
	std::vector<uint8_t> packed(packed_size);
	compress2(packed.data(), &packed_size, input.data(), uLong(input.size()), Z_DEFAULT_COMPRESSION);
	std::vector<uint8_t> output(input.size());
	for (auto _ : state) {
		if (state.range(0) == 0) {
			uLongf size = uLongf(packed.size());
			benchmark::DoNotOptimize(compress2(packed.data(), &size, input.data(), uLong(input.size()), Z_DEFAULT_COMPRESSION));
		} else {
			uLongf size = uLongf(output.size());
			benchmark::DoNotOptimize(uncompress(output.data(), &size, packed.data(), packed_size));
		}
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_CompressionDirectZlib)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 4 KiB blocks: the cached decompression context against a context made for each call.
void BM_CompressionZstdSmallBlocks(benchmark::State &state) {
	const std::vector<uint8_t> input = bench_compression_input(4096);
	std::vector<uint8_t> packed(ZSTD_compressBound(input.size()));
	packed.resize(ZSTD_compress(packed.data(), packed.size(), input.data(), input.size(), 3));
	std::vector<uint8_t> output(input.size());
	for (auto _ : state) {
		if (state.range(0) == 0) {
			benchmark::DoNotOptimize(Compression::decompress(output.data(), int64_t(output.size()), packed.data(),
					int64_t(packed.size()), Compression::MODE_ZSTD));
		} else {
			ZSTD_DCtx *context = ZSTD_createDCtx();
			benchmark::DoNotOptimize(
					ZSTD_decompressDCtx(context, output.data(), output.size(), packed.data(), packed.size()));
			ZSTD_freeDCtx(context);
		}
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}
BENCHMARK(BM_CompressionZstdSmallBlocks)->Arg(0)->Arg(1);

} // namespace
