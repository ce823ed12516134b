// String::sprintf of a five-value message against std::snprintf.
#include "core/string/string.h"
#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// The shape of a typical engine message: a name, counts, a ratio and an id.
constexpr const char *FORMAT = "Node '%s' has %d children, %5.2f%% loaded, flags %x, id %08d.";

void BM_String_sprintf(benchmark::State &p_state) {
	const String format = FORMAT;
	const Variant values[] = { "Player", 12, 87.125, 0xBEEF, 4242 };
	bool error = false;
	for (auto _ : p_state) {
		String text = format.sprintf(values, 5, &error);
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(BM_String_sprintf);

// The same message into a std::string, as a printf-based message builder would make it.
void BM_std_snprintf(benchmark::State &p_state) {
	const std::string name = "Player";
	for (auto _ : p_state) {
		char buffer[256];
		const int length = std::snprintf(buffer, sizeof(buffer), FORMAT, name.c_str(), 12, 87.125, 0xBEEF, 4242);
		std::string text(buffer, size_t(length));
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(BM_std_snprintf);

} // namespace
