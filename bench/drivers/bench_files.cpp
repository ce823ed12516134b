// Files on the POSIX layer against the standard library: lines, whole-file digests and listings.
#include "core/crypto/crypto_core.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "drivers/unix/os_linux.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One OS for the whole program, and fixture files made once under a fresh directory.
struct BenchFiles {
	OS_Linux *os = nullptr;
	std::string dir;
	std::string lines_path;
	std::string blob_path;
	std::string listing_dir;
	std::vector<uint8_t> blob;

	BenchFiles() {
		os = new OS_Linux();
		os->initialize();
		char name[] = "/tmp/zemlo-bench-XXXXXX";
		dir = mkdtemp(name);

		lines_path = dir + "/lines.txt";
		std::ofstream lines(lines_path, std::ios::binary);
		const std::string line = std::string(79, 'x') + "\n";
		for (int i = 0; i < (10 << 20) / 80; i++) {
			lines << line;
		}

		blob.resize(64 << 20);
		uint32_t state = 1;
		for (uint8_t &byte : blob) {
			state = state * 1664525u + 1013904223u;
			byte = uint8_t(state >> 24);
		}
		blob_path = dir + "/blob.bin";
		std::ofstream(blob_path, std::ios::binary).write(reinterpret_cast<const char *>(blob.data()), blob.size());

		listing_dir = dir + "/listing";
		std::filesystem::create_directory(listing_dir);
		for (int i = 0; i < 10000; i++) {
			std::ofstream(listing_dir + "/file_" + std::to_string(i * 7919 % 10000) + ".dat");
		}
	}
	~BenchFiles() {
		std::error_code ignored;
		std::filesystem::remove_all(dir, ignored);
		os->finalize();
		delete os;
	}
};

BenchFiles &bench_files() {
	static BenchFiles files;
	return files;
}

void BM_FileAccessGetLine(benchmark::State &p_state) {
	const String path = String::utf8(bench_files().lines_path.c_str());
	for (auto _ : p_state) {
		Ref<FileAccess> file = FileAccess::open(path, FileAccess::READ);
		int64_t count = 0;
		while (!file->eof_reached()) {
			count += file->get_line().length();
		}
		benchmark::DoNotOptimize(count);
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * (10 << 20));
}
BENCHMARK(BM_FileAccessGetLine)->Unit(benchmark::kMillisecond);

void BM_StdGetline(benchmark::State &p_state) {
	for (auto _ : p_state) {
		std::ifstream in(bench_files().lines_path, std::ios::binary);
		std::string line;
		int64_t count = 0;
		while (std::getline(in, line)) {
			count += int64_t(line.size());
		}
		benchmark::DoNotOptimize(count);
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * (10 << 20));
}
BENCHMARK(BM_StdGetline)->Unit(benchmark::kMillisecond);

void BM_FileAccessGetSha256(benchmark::State &p_state) {
	const String path = String::utf8(bench_files().blob_path.c_str());
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(FileAccess::get_sha256(path));
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * (64 << 20));
}
BENCHMARK(BM_FileAccessGetSha256)->Unit(benchmark::kMillisecond);

void BM_CryptoCoreSha256InMemory(benchmark::State &p_state) {
	const std::vector<uint8_t> &blob = bench_files().blob;
	uint8_t hash[32];
	for (auto _ : p_state) {
		CryptoCore::sha256(blob.data(), blob.size(), hash);
		benchmark::DoNotOptimize(hash);
	}
	p_state.SetBytesProcessed(int64_t(p_state.iterations()) * (64 << 20));
}
BENCHMARK(BM_CryptoCoreSha256InMemory)->Unit(benchmark::kMillisecond);

void BM_DirAccessGetFiles(benchmark::State &p_state) {
	const String path = String::utf8(bench_files().listing_dir.c_str());
	for (auto _ : p_state) {
		Ref<DirAccess> dir = DirAccess::open(path);
		benchmark::DoNotOptimize(dir->get_files());
	}
}
BENCHMARK(BM_DirAccessGetFiles)->Unit(benchmark::kMillisecond);

void BM_StdDirectoryIteratorSorted(benchmark::State &p_state) {
	for (auto _ : p_state) {
		std::vector<std::string> names;
		for (const auto &entry : std::filesystem::directory_iterator(bench_files().listing_dir)) {
			if (!entry.is_directory()) {
				names.push_back(entry.path().filename().string());
			}
		}
		std::sort(names.begin(), names.end());
		benchmark::DoNotOptimize(names);
	}
}
BENCHMARK(BM_StdDirectoryIteratorSorted)->Unit(benchmark::kMillisecond);

} // namespace
