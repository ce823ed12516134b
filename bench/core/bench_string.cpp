// String construction, comparison, hashing and concatenation against the standard library.
#include "core/string/string.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

const char *const sample_text = "The quick brown fox jumps over the lazy dog, again and again.";

void string_from_latin1(benchmark::State &state) {
	for (auto _ : state) {
		String text(sample_text);
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(string_from_latin1);

void std_string_from_c_string(benchmark::State &state) {
	for (auto _ : state) {
		std::string text(sample_text);
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(std_string_from_c_string);

const char *const sample_utf8 = "Grüße aus Köln: \xe2\x82\xac 5, \xf0\x9f\x98\x80 and the quick brown fox.";

void string_from_utf8(benchmark::State &state) {
	for (auto _ : state) {
		String text = String::utf8(sample_utf8);
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(string_from_utf8);

void std_string_from_utf8(benchmark::State &state) {
	for (auto _ : state) {
		std::string text(sample_utf8);
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(std_string_from_utf8);

void string_equality(benchmark::State &state) {
	const String a(sample_text);
	const String b(sample_text);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a == b);
	}
}
BENCHMARK(string_equality);

void std_u32string_equality(benchmark::State &state) {
	const std::u32string a(U"The quick brown fox jumps over the lazy dog, again and again.");
	const std::u32string b(a);
	for (auto _ : state) {
		benchmark::DoNotOptimize(a == b);
	}
}
BENCHMARK(std_u32string_equality);

void string_hash(benchmark::State &state) {
	const String text(sample_text);
	for (auto _ : state) {
		benchmark::DoNotOptimize(text.hash());
	}
}
BENCHMARK(string_hash);

void std_u32string_hash(benchmark::State &state) {
	const std::u32string text(U"The quick brown fox jumps over the lazy dog, again and again.");
	for (auto _ : state) {
		benchmark::DoNotOptimize(std::hash<std::u32string>()(text));
	}
}
BENCHMARK(std_u32string_hash);

void string_concatenation(benchmark::State &state) {
	const String piece("piece ");
	for (auto _ : state) {
		String text;
		for (int i = 0; i < 64; i++) {
			text += piece;
		}
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(string_concatenation);

void std_u32string_concatenation(benchmark::State &state) {
	const std::u32string piece(U"piece ");
	for (auto _ : state) {
		std::u32string text;
		for (int i = 0; i < 64; i++) {
			text += piece;
		}
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(std_u32string_concatenation);

void string_copy(benchmark::State &state) {
	const String text(sample_text);
	for (auto _ : state) {
		String copy = text;
		benchmark::DoNotOptimize(copy);
	}
}
BENCHMARK(string_copy);

void std_u32string_copy(benchmark::State &state) {
	const std::u32string text(U"The quick brown fox jumps over the lazy dog, again and again.");
	for (auto _ : state) {
		std::u32string copy = text;
		benchmark::DoNotOptimize(copy);
	}
}
BENCHMARK(std_u32string_copy);

} // namespace
