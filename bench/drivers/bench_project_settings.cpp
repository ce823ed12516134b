// Setting look-ups with feature-tag overrides, against std::unordered_map under a recursive mutex.
#include "core/config/project_settings.h"
#include "drivers/unix/os_linux.h"

#include <benchmark/benchmark.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int BENCH_SETTING_COUNT = 1000;

// The settings exist once for the program; "pc" is a feature of the Linux OS, so the
// overridden keys resolve to their ".pc" variants.
struct BenchProjectSettings {
	OS_Linux *os = nullptr;
	ProjectSettings *settings = nullptr;
	std::vector<StringName> plain;
	std::vector<StringName> overridden;
	std::unordered_map<std::string, Variant> baseline;
	std::vector<std::string> baseline_keys;
	std::recursive_mutex baseline_lock;

	BenchProjectSettings() {
		os = new OS_Linux();
		os->initialize();
		settings = new ProjectSettings();
		for (int i = 0; i < BENCH_SETTING_COUNT; i++) {
			const std::string key = "bench/section_" + std::to_string(i % 17) + "/setting_" + std::to_string(i);
			settings->set_setting(String::utf8(key.c_str()), i);
			settings->set_setting(String::utf8((key + "_o").c_str()), i);
			settings->set_setting(String::utf8((key + "_o.pc").c_str()), -i);
			plain.push_back(StringName(String::utf8(key.c_str())));
			overridden.push_back(StringName(String::utf8((key + "_o").c_str())));
			baseline[key] = i;
			baseline_keys.push_back(key);
		}
	}
};

BenchProjectSettings &bench_project_settings() {
	static BenchProjectSettings fixture;
	return fixture;
}

void project_settings_plain(benchmark::State &state) {
	BenchProjectSettings &fixture = bench_project_settings();
	for (auto _ : state) {
		for (const StringName &name : fixture.plain) {
			benchmark::DoNotOptimize(fixture.settings->get_setting_with_override(name));
		}
	}
	state.SetItemsProcessed(state.iterations() * BENCH_SETTING_COUNT);
}
BENCHMARK(project_settings_plain);

void project_settings_overridden(benchmark::State &state) {
	BenchProjectSettings &fixture = bench_project_settings();
	for (auto _ : state) {
		for (const StringName &name : fixture.overridden) {
			benchmark::DoNotOptimize(fixture.settings->get_setting_with_override(name));
		}
	}
	state.SetItemsProcessed(state.iterations() * BENCH_SETTING_COUNT);
}
BENCHMARK(project_settings_overridden);

void std_unordered_map_locked_find(benchmark::State &state) {
	BenchProjectSettings &fixture = bench_project_settings();
	for (auto _ : state) {
		for (const std::string &key : fixture.baseline_keys) {
			std::lock_guard<std::recursive_mutex> guard(fixture.baseline_lock);
			benchmark::DoNotOptimize(fixture.baseline.find(key)->second);
		}
	}
	state.SetItemsProcessed(state.iterations() * BENCH_SETTING_COUNT);
}
BENCHMARK(std_unordered_map_locked_find);

} // namespace
