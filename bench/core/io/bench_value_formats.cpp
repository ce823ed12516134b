// The value formats on one ~10 MB tree: binary against nlohmann's CBOR, text and JSON against its
// dump and parse, and a large PackedFloat32Array against memcpy.
#include "core/io/json.h"
#include "core/io/marshalls.h"
#include "core/string/string.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/value_text_writer.h"
#include "core/variant/variant_parser.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Records of mixed fields, the same on both sides: about 10 MB as JSON text.
struct Trees {
	Variant ours;
	nlohmann::json theirs;
};

const Trees &trees() {
	static const Trees built = [] {
		std::mt19937 random(12345);
		std::uniform_real_distribution<double> real(-1000.0, 1000.0);
		Array records;
		nlohmann::json theirs = nlohmann::json::array();
		for (int i = 0; i < 60000; i++) {
			const std::string name = "record_" + std::to_string(i) + "_" + std::to_string(random() % 100000);
			const double x = real(random);
			const double y = real(random);
			const int64_t count = int64_t(random() % 1000000);
			Dictionary record;
			record["name"] = String::utf8(name.c_str());
			record["count"] = count;
			record["active"] = (i % 3) == 0;
			record["position"] = Array{ x, y };
			record["tags"] = Array{ "alpha", "beta", String::utf8(std::to_string(i % 17).c_str()) };
			records.push_back(record);
			theirs.push_back({ { "name", name }, { "count", count }, { "active", (i % 3) == 0 },
					{ "position", { x, y } }, { "tags", { "alpha", "beta", std::to_string(i % 17) } } });
		}
		return Trees{ records, theirs };
	}();
	return built;
}

void report_bytes(benchmark::State &state, size_t p_bytes) {
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p_bytes));
	state.counters["bytes"] = double(p_bytes);
}

void BM_BinaryEncode(benchmark::State &state) {
	const Variant &value = trees().ours;
	int len = 0;
	encode_variant(value, nullptr, len);
	std::vector<uint8_t> buffer(static_cast<size_t>(len));
	for (auto _ : state) {
		int measured = 0;
		encode_variant(value, nullptr, measured);
		encode_variant(value, buffer.data(), measured);
		benchmark::DoNotOptimize(buffer.data());
	}
	report_bytes(state, buffer.size());
}
BENCHMARK(BM_BinaryEncode)->Unit(benchmark::kMillisecond);

// A caller that already has room writes once, without the measuring pass.
void BM_BinaryEncodeInto(benchmark::State &state) {
	const Variant &value = trees().ours;
	int len = 0;
	encode_variant(value, nullptr, len);
	std::vector<uint8_t> buffer(static_cast<size_t>(len));
	for (auto _ : state) {
		int written = 0;
		encode_variant(value, buffer.data(), written);
		benchmark::DoNotOptimize(buffer.data());
	}
	report_bytes(state, buffer.size());
}
BENCHMARK(BM_BinaryEncodeInto)->Unit(benchmark::kMillisecond);

void BM_CborEncode(benchmark::State &state) {
	size_t size = 0;
	for (auto _ : state) {
		const std::vector<uint8_t> bytes = nlohmann::json::to_cbor(trees().theirs);
		size = bytes.size();
		benchmark::DoNotOptimize(bytes.data());
	}
	report_bytes(state, size);
}
BENCHMARK(BM_CborEncode)->Unit(benchmark::kMillisecond);

void BM_BinaryDecode(benchmark::State &state) {
	int len = 0;
	encode_variant(trees().ours, nullptr, len);
	std::vector<uint8_t> buffer(static_cast<size_t>(len));
	encode_variant(trees().ours, buffer.data(), len);
	for (auto _ : state) {
		Variant value;
		decode_variant(value, buffer.data(), len);
		benchmark::DoNotOptimize(value);
	}
	report_bytes(state, buffer.size());
}
BENCHMARK(BM_BinaryDecode)->Unit(benchmark::kMillisecond);

void BM_CborDecode(benchmark::State &state) {
	const std::vector<uint8_t> bytes = nlohmann::json::to_cbor(trees().theirs);
	for (auto _ : state) {
		nlohmann::json value = nlohmann::json::from_cbor(bytes);
		benchmark::DoNotOptimize(value);
	}
	report_bytes(state, bytes.size());
}
BENCHMARK(BM_CborDecode)->Unit(benchmark::kMillisecond);

void BM_TextWrite(benchmark::State &state) {
	String text;
	for (auto _ : state) {
		ValueTextWriter::write_to_string(trees().ours, text);
		benchmark::DoNotOptimize(text.ptr());
	}
	report_bytes(state, size_t(text.length()));
}
BENCHMARK(BM_TextWrite)->Unit(benchmark::kMillisecond);

void BM_TextRead(benchmark::State &state) {
	String text;
	ValueTextWriter::write_to_string(trees().ours, text);
	for (auto _ : state) {
		VariantParser::StreamString stream;
		stream.text = text;
		Variant value;
		String error_text;
		int line = 0;
		VariantParser::parse_single_value(&stream, value, error_text, line);
		benchmark::DoNotOptimize(value);
	}
	report_bytes(state, size_t(text.length()));
}
BENCHMARK(BM_TextRead)->Unit(benchmark::kMillisecond);

void BM_JsonWrite(benchmark::State &state) {
	String text;
	for (auto _ : state) {
		text = JSON::stringify(trees().ours, "", false);
		benchmark::DoNotOptimize(text.ptr());
	}
	report_bytes(state, size_t(text.length()));
}
BENCHMARK(BM_JsonWrite)->Unit(benchmark::kMillisecond);

void BM_NlohmannDump(benchmark::State &state) {
	std::string text;
	for (auto _ : state) {
		text = trees().theirs.dump();
		benchmark::DoNotOptimize(text.data());
	}
	report_bytes(state, text.size());
}
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMillisecond);

void BM_JsonRead(benchmark::State &state) {
	const String text = JSON::stringify(trees().ours, "", false);
	Ref<JSON> json;
	json.instantiate();
	for (auto _ : state) {
		json->parse(text);
		benchmark::DoNotOptimize(json->get_data());
	}
	report_bytes(state, size_t(text.length()));
}
BENCHMARK(BM_JsonRead)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State &state) {
	const std::string text = trees().theirs.dump();
	for (auto _ : state) {
		nlohmann::json value = nlohmann::json::parse(text);
		benchmark::DoNotOptimize(value);
	}
	report_bytes(state, text.size());
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

PackedFloat32Array million_floats() {
	PackedFloat32Array floats;
	floats.resize(1000000);
	for (int i = 0; i < 1000000; i++) {
		floats.ptrw()[i] = float(i) * 0.5f;
	}
	return floats;
}

void BM_PackedFloat32EncodeDecode(benchmark::State &state) {
	const Variant value = million_floats();
	int len = 0;
	encode_variant(value, nullptr, len);
	std::vector<uint8_t> buffer(static_cast<size_t>(len));
	for (auto _ : state) {
		int written = 0;
		encode_variant(value, buffer.data(), written);
		Variant decoded;
		decode_variant(decoded, buffer.data(), written);
		benchmark::DoNotOptimize(decoded);
	}
	report_bytes(state, buffer.size());
}
BENCHMARK(BM_PackedFloat32EncodeDecode)->Unit(benchmark::kMicrosecond);

// The obvious alternative: copy the floats out and back into a new array.
void BM_PackedFloat32Memcpy(benchmark::State &state) {
	const PackedFloat32Array floats = million_floats();
	std::vector<uint8_t> buffer(floats.size() * sizeof(float) + 8);
	for (auto _ : state) {
		memcpy(buffer.data() + 8, floats.ptr(), size_t(floats.size()) * sizeof(float));
		PackedFloat32Array copy;
		copy.resize(floats.size());
		memcpy(copy.ptrw(), buffer.data() + 8, size_t(floats.size()) * sizeof(float));
		benchmark::DoNotOptimize(copy.ptr());
	}
	report_bytes(state, buffer.size());
}
BENCHMARK(BM_PackedFloat32Memcpy)->Unit(benchmark::kMicrosecond);

} // namespace
