// Global constant lookup by name, against std::unordered_map<std::string, int>::find on the same
// 528 names.
#include "core/core_constants.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Registers the table for the length of one benchmark.
class CoreConstantsBenchTable {
public:
	CoreConstantsBenchTable() { register_global_constants(); }
	~CoreConstantsBenchTable() { unregister_global_constants(); }
	CoreConstantsBenchTable(const CoreConstantsBenchTable &) = delete;
	CoreConstantsBenchTable &operator=(const CoreConstantsBenchTable &) = delete;
};

void core_constants_index_lookup(benchmark::State &state) {
	CoreConstantsBenchTable table;
	std::vector<StringName> names;
	for (int32_t i = 0; i < CoreConstants::get_global_constant_count(); i++) {
		names.push_back(StringName(CoreConstants::get_global_constant_name(i)));
	}
	for (auto _ : state) {
		for (const StringName &name : names) {
			benchmark::DoNotOptimize(CoreConstants::get_global_constant_index(name));
		}
	}
	state.SetItemsProcessed(state.iterations() * int64_t(names.size()));
}
BENCHMARK(core_constants_index_lookup);

void std_unordered_map_constant_lookup(benchmark::State &state) {
	std::unordered_map<std::string, int> map;
	std::vector<std::string> names;
	{
		CoreConstantsBenchTable table;
		for (int32_t i = 0; i < CoreConstants::get_global_constant_count(); i++) {
			names.emplace_back(CoreConstants::get_global_constant_name(i));
			map[names.back()] = i;
		}
	}
	for (auto _ : state) {
		for (const std::string &name : names) {
			benchmark::DoNotOptimize(map.find(name));
		}
	}
	state.SetItemsProcessed(state.iterations() * int64_t(names.size()));
}
BENCHMARK(std_unordered_map_constant_lookup);

} // namespace
