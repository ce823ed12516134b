// Translation lookups through the server against a plain std::unordered_map, and MO loading against a minimal reader.
#include "core/io/file_access_memory.h"
#include "core/io/translation_loader_po.h"
#include "core/os/memory.h"
#include "core/string/translation.h"
#include "core/string/translation_server.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int bench_translation_messages = 10000;

std::string bench_translation_source(int p_index) {
	return "Message number " + std::to_string(p_index);
}

void BM_TranslationServerTranslate(benchmark::State &state) {
	TranslationServer *server = memnew<TranslationServer>();
	for (const char *locale : { "de", "fr", "fr_CA" }) {
		Ref<Translation> translation;
		translation.instantiate();
		translation->set_locale(locale);
		for (int i = 0; i < bench_translation_messages; i++) {
			// The Canadian catalogue holds every other message, so half the lookups fall back to French.
			if (String(locale) == "fr_CA" && i % 2 == 1) {
				continue;
			}
			const std::string source = bench_translation_source(i);
			translation->add_message(String::utf8(source.c_str()), String::utf8((source + " " + locale).c_str()));
		}
		server->add_translation(translation);
	}
	server->set_locale("fr_CA");
	std::vector<StringName> keys;
	for (int i = 0; i < bench_translation_messages; i++) {
		keys.push_back(StringName(String::utf8(bench_translation_source(i).c_str())));
	}
	size_t next = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(server->translate(keys[next]));
		next = (next + 1) % keys.size();
	}
	memdelete(server);
}
BENCHMARK(BM_TranslationServerTranslate);

void BM_TranslationStdUnorderedMap(benchmark::State &state) {
	std::unordered_map<std::string, std::string> map;
	std::vector<std::string> keys;
	for (int i = 0; i < bench_translation_messages; i++) {
		keys.push_back(bench_translation_source(i));
		map[keys.back()] = keys.back() + " fr";
	}
	size_t next = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(map.find(keys[next]));
		next = (next + 1) % keys.size();
	}
}
BENCHMARK(BM_TranslationStdUnorderedMap);

// A 10,000-entry catalogue compiled by msgfmt; empty when gettext is missing.
const std::vector<uint8_t> &bench_translation_mo() {
	static const std::vector<uint8_t> bytes = [] {
		char directory[] = "/tmp/zemlo_bench_mo_XXXXXX";
		if (mkdtemp(directory) == nullptr) {
			return std::vector<uint8_t>();
		}
		const std::string po = std::string(directory) + "/bench.po";
		const std::string mo = std::string(directory) + "/bench.mo";
		{
			std::ofstream out(po);
			out << "msgid \"\"\nmsgstr \"Language: fr\\nPlural-Forms: nplurals=2; plural=(n > 1);\\n\"\n\n";
			for (int i = 0; i < bench_translation_messages; i++) {
				out << "msgid \"" << bench_translation_source(i) << "\"\nmsgstr \"Traduction " << i << "\"\n\n";
			}
		}
		const std::string command = "msgfmt -o " + mo + " " + po + " 2>/dev/null";
		std::vector<uint8_t> result;
		if (std::system(command.c_str()) == 0) {
			std::ifstream in(mo, std::ios::binary);
			result.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
		}
		std::remove(po.c_str());
		std::remove(mo.c_str());
		rmdir(directory);
		return result;
	}();
	return bytes;
}

void BM_TranslationLoadMo(benchmark::State &state) {
	const std::vector<uint8_t> &bytes = bench_translation_mo();
	if (bytes.empty()) {
		state.SkipWithError("msgfmt is not available");
		return;
	}
	if (TranslationServer::get_singleton() == nullptr) {
		memnew<TranslationServer>();
	}
	for (auto _ : state) {
		Ref<FileAccessMemory> file;
		file.instantiate();
		file->open_custom(bytes.data(), bytes.size());
		benchmark::DoNotOptimize(TranslationLoaderPO::load_translation(file));
	}
	memdelete(TranslationServer::get_singleton());
}
BENCHMARK(BM_TranslationLoadMo)->Unit(benchmark::kMillisecond);

uint32_t bench_translation_u32(const uint8_t *p_bytes) {
	uint32_t value;
	std::memcpy(&value, p_bytes, 4);
	return value;
}

void BM_TranslationLoadMoMinimalReader(benchmark::State &state) {
	const std::vector<uint8_t> &bytes = bench_translation_mo();
	if (bytes.empty()) {
		state.SkipWithError("msgfmt is not available");
		return;
	}
	for (auto _ : state) {
		std::vector<uint8_t> copy = bytes;
		std::unordered_map<std::string, std::string> map;
		const uint32_t count = bench_translation_u32(copy.data() + 8);
		const uint32_t ids = bench_translation_u32(copy.data() + 12);
		const uint32_t texts = bench_translation_u32(copy.data() + 16);
		for (uint32_t i = 0; i < count; i++) {
			const uint8_t *id = copy.data() + ids + i * 8;
			const uint8_t *text = copy.data() + texts + i * 8;
			map.emplace(std::string(reinterpret_cast<const char *>(copy.data() + bench_translation_u32(id + 4)),
								bench_translation_u32(id)),
					std::string(reinterpret_cast<const char *>(copy.data() + bench_translation_u32(text + 4)),
							bench_translation_u32(text)));
		}
		benchmark::DoNotOptimize(map);
	}
}
BENCHMARK(BM_TranslationLoadMoMinimalReader)->Unit(benchmark::kMillisecond);

} // namespace
