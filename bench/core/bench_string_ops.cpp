// Splitting, replacing, searching and joining a 1 MB text, against the same work on std::string.
#include "core/string/string.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// About 1 MB of comma-separated words, with the needle of the search benchmarks only at the end.
const std::string &sample_text() {
	static const std::string text = [] {
		const char *const words[] = { "alpha", "beta", "gamma", "delta", "fox", "epsilon", "zeta", "eta" };
		std::string built;
		built.reserve(1 << 20);
		for (size_t i = 0; built.size() < (1 << 20) - 16; i++) {
			built += words[i % 8];
			built += i % 13 == 12 ? '\n' : ',';
		}
		built += "needle";
		return built;
	}();
	return text;
}

const String &sample_string() {
	static const String text(sample_text().c_str());
	return text;
}

std::vector<std::string> std_split(const std::string &p_text, const std::string &p_separator) {
	std::vector<std::string> pieces;
	size_t from = 0;
	while (true) {
		const size_t end = p_text.find(p_separator, from);
		if (end == std::string::npos) {
			pieces.push_back(p_text.substr(from));
			return pieces;
		}
		pieces.push_back(p_text.substr(from, end - from));
		from = end + p_separator.size();
	}
}

void string_split(benchmark::State &state) {
	const String &text = sample_string();
	for (auto _ : state) {
		PackedStringArray pieces = text.split(",");
		benchmark::DoNotOptimize(pieces);
	}
	state.SetBytesProcessed(state.iterations() * sample_text().size());
}
BENCHMARK(string_split)->Unit(benchmark::kMillisecond);

void std_string_split(benchmark::State &state) {
	const std::string &text = sample_text();
	for (auto _ : state) {
		std::vector<std::string> pieces = std_split(text, ",");
		benchmark::DoNotOptimize(pieces);
	}
	state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(std_string_split)->Unit(benchmark::kMillisecond);

void string_replace(benchmark::State &state) {
	const String &text = sample_string();
	for (auto _ : state) {
		String replaced = text.replace("fox", "wolf");
		benchmark::DoNotOptimize(replaced);
	}
	state.SetBytesProcessed(state.iterations() * sample_text().size());
}
BENCHMARK(string_replace)->Unit(benchmark::kMillisecond);

void std_string_replace(benchmark::State &state) {
	const std::string &text = sample_text();
	const std::string key = "fox";
	const std::string with = "wolf";
	for (auto _ : state) {
		std::string replaced;
		size_t from = 0;
		for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, from)) {
			replaced.append(text, from, at - from);
			replaced += with;
			from = at + key.size();
		}
		replaced.append(text, from, std::string::npos);
		benchmark::DoNotOptimize(replaced);
	}
	state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(std_string_replace)->Unit(benchmark::kMillisecond);

void string_find(benchmark::State &state) {
	const String &text = sample_string();
	for (auto _ : state) {
		benchmark::DoNotOptimize(text.find("needle"));
	}
	state.SetBytesProcessed(state.iterations() * sample_text().size());
}
BENCHMARK(string_find)->Unit(benchmark::kMicrosecond);

void std_string_find(benchmark::State &state) {
	const std::string &text = sample_text();
	for (auto _ : state) {
		benchmark::DoNotOptimize(text.find("needle"));
	}
	state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(std_string_find)->Unit(benchmark::kMicrosecond);

void string_join(benchmark::State &state) {
	const PackedStringArray parts = sample_string().split(",");
	const String separator(",");
	for (auto _ : state) {
		String joined = separator.join(parts);
		benchmark::DoNotOptimize(joined);
	}
	state.SetBytesProcessed(state.iterations() * sample_text().size());
}
BENCHMARK(string_join)->Unit(benchmark::kMillisecond);

void std_string_join(benchmark::State &state) {
	const std::vector<std::string> parts = std_split(sample_text(), ",");
	for (auto _ : state) {
		std::string joined;
		for (size_t i = 0; i < parts.size(); i++) {
			if (i > 0) {
				joined += ',';
			}
			joined += parts[i];
		}
		benchmark::DoNotOptimize(joined);
	}
	state.SetBytesProcessed(state.iterations() * sample_text().size());
}
BENCHMARK(std_string_join)->Unit(benchmark::kMillisecond);

} // namespace
