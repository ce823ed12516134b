// String construction, comparison, hashing and concatenation against the standard library.
#include "core/string/string.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstring>
#include <cuchar>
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

// Copies the bytes only, no decoding: not the same work as the engine's construction.
void std_string_from_utf8(benchmark::State &state) {
	for (auto _ : state) {
		std::string text(sample_utf8);
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(std_string_from_utf8);

// The same work: each code point decoded and stored, by the C library's decoder in a UTF-8 locale.
void std_mbrtoc32_from_utf8(benchmark::State &state) {
	const std::string previous_locale = std::setlocale(LC_CTYPE, nullptr);
	if (!std::setlocale(LC_CTYPE, "C.UTF-8")) {
		state.SkipWithError("no UTF-8 locale");
		return;
	}
	const size_t length = std::strlen(sample_utf8);
	for (auto _ : state) {
		std::u32string text;
		text.reserve(length);
		std::mbstate_t decoder_state{};
		const char *position = sample_utf8;
		const char *const end = sample_utf8 + length;
		while (position < end) {
			char32_t code_point = 0;
			const size_t used = std::mbrtoc32(&code_point, position, size_t(end - position), &decoder_state);
			if (used == 0 || used > size_t(end - position)) {
				break;
			}
			text.push_back(code_point);
			position += used;
		}
		benchmark::DoNotOptimize(text);
	}
	std::setlocale(LC_CTYPE, previous_locale.c_str());
}
BENCHMARK(std_mbrtoc32_from_utf8);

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

// The shared copy's first write pays for the private buffer that the copy itself avoided.
void string_copy_then_write(benchmark::State &state) {
	const String text(sample_text);
	for (auto _ : state) {
		String copy = text;
		copy.set(0, U'A');
		benchmark::DoNotOptimize(copy);
	}
}
BENCHMARK(string_copy_then_write);

void std_u32string_copy_then_write(benchmark::State &state) {
	const std::u32string text(U"The quick brown fox jumps over the lazy dog, again and again.");
	for (auto _ : state) {
		std::u32string copy = text;
		copy[0] = U'A';
		benchmark::DoNotOptimize(copy);
	}
}
BENCHMARK(std_u32string_copy_then_write);

} // namespace
