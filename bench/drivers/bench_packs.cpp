// Packs, compressed and encrypted files against their obvious alternatives: a std::unordered_map
// table, a plain file, one zstd frame, and mbedTLS called directly.
#include "core/config/project_settings.h"
#include "core/io/compression.h"
#include "core/io/file_access.h"
#include "core/io/pack_key.h"
#include "core/io/pack_registry.h"
#include "core/io/pck_packer.h"
#include "drivers/unix/os_linux.h"

#include <benchmark/benchmark.h>
#include <mbedtls/aes.h>
#include <mbedtls/md5.h>
#include <zstd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int PACK_BENCH_ENTRIES = 10000;
constexpr int64_t PACK_BENCH_MEMBER_BYTES = 16 << 20;
constexpr int64_t PACK_BENCH_COMPRESSED_BYTES = 64 << 20;

// Bytes that compress about as well as game data: runs of a few values with noise.
std::vector<uint8_t> pack_bench_bytes(int64_t p_size) {
	std::vector<uint8_t> bytes(static_cast<size_t>(p_size));
	uint32_t state = 7;
	for (size_t i = 0; i < bytes.size(); i++) {
		state = state * 1664525u + 1013904223u;
		bytes[i] = (state >> 28) < 3 ? uint8_t(state >> 20) : uint8_t(i / 64);
	}
	return bytes;
}

PackedByteArray pack_bench_packed(const std::vector<uint8_t> &p_bytes) {
	PackedByteArray packed;
	packed.resize(int64_t(p_bytes.size()));
	memcpy(packed.ptrw(), p_bytes.data(), p_bytes.size());
	return packed;
}

std::string pack_bench_entry_path(int p_index) {
	return "res://levels/area_" + std::to_string(p_index % 37) + "/piece_" + std::to_string(p_index) + ".res";
}

// The files of every benchmark, made once: a pack with one 16 MiB member, the same bytes as a plain
// file, a 64 MiB "ZCPF" file with one zstd frame of the same data, and a 16 MiB encrypted file.
struct PackBenchFiles {
	OS_Linux *os = nullptr;
	ProjectSettings *settings = nullptr;
	PackRegistry *registry = nullptr;
	std::string dir;
	std::vector<uint8_t> member;
	std::vector<uint8_t> zstd_frame;
	std::vector<uint8_t> encrypted_file;
	std::vector<uint8_t> key;

	PackBenchFiles() {
		os = new OS_Linux();
		os->initialize();
		settings = new ProjectSettings();
		registry = new PackRegistry();
		char name[] = "/tmp/zemlo-bench-packs-XXXXXX";
		dir = mkdtemp(name);
		member = pack_bench_bytes(PACK_BENCH_MEMBER_BYTES);
		write_pack();
		write_compressed();
		write_encrypted();
	}
	~PackBenchFiles() {
		std::error_code ignored;
		std::filesystem::remove_all(dir, ignored);
		delete registry;
		delete settings;
		os->finalize();
		delete os;
	}

	String path(const char *p_name) const { return String::utf8((dir + "/" + p_name).c_str()); }

	void write_pack() {
		Ref<FileAccess> plain = FileAccess::open(path("plain.bin"), FileAccess::WRITE);
		plain->store_buffer(member.data(), member.size());
		plain.unref();
		Ref<PCKPacker> packer;
		packer.instantiate();
		packer->pck_start(path("game.pck"), 32, String(pack_key_hex()), false);
		packer->add_file_from_buffer("res://member.bin", pack_bench_packed(member), false);
		packer->flush();
		registry->mount_pack(path("game.pck"), true, 0);
	}

	void write_compressed() {
		const std::vector<uint8_t> data = pack_bench_bytes(PACK_BENCH_COMPRESSED_BYTES);
		Ref<FileAccess> file = FileAccess::open_compressed(path("data.zcpf"), FileAccess::WRITE, FileAccess::COMPRESSION_ZSTD);
		file->store_buffer(data.data(), data.size());
		file.unref();
		zstd_frame.resize(ZSTD_compressBound(data.size()));
		zstd_frame.resize(ZSTD_compress(zstd_frame.data(), zstd_frame.size(), data.data(), data.size(), Compression::zstd_level));
	}

	void write_encrypted() {
		const Vector<uint8_t> engine_key = get_pack_key();
		key.assign(engine_key.ptr(), engine_key.ptr() + engine_key.size());
		Ref<FileAccess> file = FileAccess::open_encrypted(path("secret.bin"), FileAccess::WRITE, engine_key);
		file->store_buffer(member.data(), member.size());
		file.unref();
		Ref<FileAccess> raw = FileAccess::open(path("secret.bin"), FileAccess::READ);
		encrypted_file.resize(raw->get_length());
		raw->get_buffer(encrypted_file.data(), encrypted_file.size());
	}
};

PackBenchFiles &pack_bench_files() {
	static PackBenchFiles files;
	return files;
}

void BM_PackRegistryMountAndHasFile(benchmark::State &p_state) {
	std::vector<String> paths;
	for (int i = 0; i < PACK_BENCH_ENTRIES; i++) {
		paths.push_back(String::utf8(pack_bench_entry_path(i).c_str()));
	}
	const uint8_t md5[16] = {};
	for (auto _ : p_state) {
		PackRegistry registry;
		for (int i = 0; i < PACK_BENCH_ENTRIES; i++) {
			registry.register_file("game.pck", paths[i], uint64_t(i) * 64, 64, md5, nullptr, true);
		}
		int found = 0;
		for (const String &path : paths) {
			found += registry.has_file(path);
		}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_PackRegistryMountAndHasFile)->Unit(benchmark::kMillisecond);

struct PackBenchEntry {
	std::string pack;
	uint64_t offset = 0;
	uint64_t size = 0;
	uint8_t md5[16] = {};
};

void BM_StdUnorderedMapMountAndFind(benchmark::State &p_state) {
	std::vector<std::string> paths;
	for (int i = 0; i < PACK_BENCH_ENTRIES; i++) {
		paths.push_back(pack_bench_entry_path(i));
	}
	for (auto _ : p_state) {
		std::unordered_map<std::string, PackBenchEntry> table;
		for (int i = 0; i < PACK_BENCH_ENTRIES; i++) {
			PackBenchEntry &entry = table[paths[i]];
			entry.pack = "game.pck";
			entry.offset = uint64_t(i) * 64;
			entry.size = 64;
		}
		int found = 0;
		for (const std::string &path : paths) {
			found += table.find(path) != table.end();
		}
		benchmark::DoNotOptimize(found);
	}
}
BENCHMARK(BM_StdUnorderedMapMountAndFind)->Unit(benchmark::kMillisecond);

void pack_bench_read_whole(const String &p_path, std::vector<uint8_t> &r_buffer) {
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	r_buffer.resize(file->get_length());
	benchmark::DoNotOptimize(file->get_buffer(r_buffer.data(), r_buffer.size()));
}

void BM_PackMemberRead(benchmark::State &p_state) {
	PackBenchFiles &files = pack_bench_files();
	std::vector<uint8_t> buffer;
	for (auto _ : p_state) {
		pack_bench_read_whole("res://member.bin", buffer);
	}
	p_state.SetBytesProcessed(p_state.iterations() * int64_t(files.member.size()));
}
BENCHMARK(BM_PackMemberRead)->Unit(benchmark::kMillisecond);

void BM_PlainFileRead(benchmark::State &p_state) {
	PackBenchFiles &files = pack_bench_files();
	std::vector<uint8_t> buffer;
	for (auto _ : p_state) {
		pack_bench_read_whole(files.path("plain.bin"), buffer);
	}
	p_state.SetBytesProcessed(p_state.iterations() * int64_t(files.member.size()));
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond);

void BM_CompressedFileRead(benchmark::State &p_state) {
	PackBenchFiles &files = pack_bench_files();
	std::vector<uint8_t> buffer(PACK_BENCH_COMPRESSED_BYTES);
	for (auto _ : p_state) {
		Ref<FileAccess> file = FileAccess::open_compressed(files.path("data.zcpf"), FileAccess::READ, FileAccess::COMPRESSION_ZSTD);
		benchmark::DoNotOptimize(file->get_buffer(buffer.data(), buffer.size()));
	}
	p_state.SetBytesProcessed(p_state.iterations() * PACK_BENCH_COMPRESSED_BYTES);
}
BENCHMARK(BM_CompressedFileRead)->Unit(benchmark::kMillisecond);

void BM_ZstdOneFrameDecode(benchmark::State &p_state) {
	PackBenchFiles &files = pack_bench_files();
	std::vector<uint8_t> buffer(PACK_BENCH_COMPRESSED_BYTES);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(
				ZSTD_decompress(buffer.data(), buffer.size(), files.zstd_frame.data(), files.zstd_frame.size()));
	}
	p_state.SetBytesProcessed(p_state.iterations() * PACK_BENCH_COMPRESSED_BYTES);
}
BENCHMARK(BM_ZstdOneFrameDecode)->Unit(benchmark::kMillisecond);

void BM_EncryptedFileOpen(benchmark::State &p_state) {
	PackBenchFiles &files = pack_bench_files();
	Vector<uint8_t> key;
	key.resize(32);
	memcpy(key.ptrw(), files.key.data(), 32);
	for (auto _ : p_state) {
		Ref<FileAccess> file = FileAccess::open_encrypted(files.path("secret.bin"), FileAccess::READ, key);
		benchmark::DoNotOptimize(file.is_valid());
	}
	p_state.SetBytesProcessed(p_state.iterations() * PACK_BENCH_MEMBER_BYTES);
}
BENCHMARK(BM_EncryptedFileOpen)->Unit(benchmark::kMillisecond);

// The same work in memory: AES-256-CFB over the data the file holds, then its MD5.
void BM_MbedtlsCfbAndMd5InMemory(benchmark::State &p_state) {
	PackBenchFiles &files = pack_bench_files();
	std::vector<uint8_t> plain(files.member.size());
	for (auto _ : p_state) {
		mbedtls_aes_context aes;
		mbedtls_aes_init(&aes);
		mbedtls_aes_setkey_enc(&aes, files.key.data(), 256);
		uint8_t iv[16] = {};
		size_t iv_offset = 0;
		mbedtls_aes_crypt_cfb128(&aes, MBEDTLS_AES_DECRYPT, plain.size(), &iv_offset, iv, files.encrypted_file.data(), plain.data());
		mbedtls_aes_free(&aes);
		uint8_t digest[16];
		mbedtls_md5_ret(plain.data(), plain.size(), digest);
		benchmark::DoNotOptimize(digest[0]);
	}
	p_state.SetBytesProcessed(p_state.iterations() * PACK_BENCH_MEMBER_BYTES);
}
BENCHMARK(BM_MbedtlsCfbAndMd5InMemory)->Unit(benchmark::kMillisecond);

} // namespace
