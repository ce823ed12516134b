// HashMap against std::unordered_map: insertion, lookup and iteration with int and String keys.
#include "core/string/string.h"
#include "core/templates/hash_map.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

struct StringStdHash {
	size_t operator()(const String &p_text) const { return p_text.hash(); }
};

template <typename TKey>
struct Keys;

template <>
struct Keys<int> {
	static std::vector<int> make(int64_t p_count) {
		std::vector<int> keys;
		for (int64_t i = 0; i < p_count; i++) {
			keys.push_back(int(i * 7919));
		}
		std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
		return keys;
	}
};

template <>
struct Keys<String> {
	static std::vector<String> make(int64_t p_count) {
		std::vector<String> keys;
		for (int64_t i = 0; i < p_count; i++) {
			keys.push_back("node_property_" + int_to_string(i * 7919));
		}
		std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
		return keys;
	}
};

template <typename TKey>
using EngineMap = HashMap<TKey, int>;
template <typename TKey>
using StdMap = std::unordered_map<TKey, int, std::conditional_t<std::is_same_v<TKey, String>, StringStdHash, std::hash<TKey>>>;

template <typename TKey>
void put(EngineMap<TKey> &p_map, const TKey &p_key, int p_value) {
	p_map.insert(p_key, p_value);
}
template <typename TKey>
void put(StdMap<TKey> &p_map, const TKey &p_key, int p_value) {
	p_map.insert_or_assign(p_key, p_value);
}

template <typename TKey>
const int *lookup(const EngineMap<TKey> &p_map, const TKey &p_key) {
	return p_map.getptr(p_key);
}
template <typename TKey>
const int *lookup(const StdMap<TKey> &p_map, const TKey &p_key) {
	auto found = p_map.find(p_key);
	return found == p_map.end() ? nullptr : &found->second;
}

template <typename TMap, typename TKey>
void map_insert(benchmark::State &state) {
	const std::vector<TKey> keys = Keys<TKey>::make(state.range(0));
	for (auto _ : state) {
		TMap map;
		for (size_t i = 0; i < keys.size(); i++) {
			put(map, keys[i], int(i));
		}
		benchmark::DoNotOptimize(map);
	}
	state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}

template <typename TMap, typename TKey>
void map_lookup(benchmark::State &state) {
	const std::vector<TKey> keys = Keys<TKey>::make(state.range(0));
	TMap map;
	for (size_t i = 0; i < keys.size(); i++) {
		put(map, keys[i], int(i));
	}
	// Half the probes miss.
	const std::vector<TKey> probes = Keys<TKey>::make(state.range(0) * 2);
	for (auto _ : state) {
		int found = 0;
		for (const TKey &key : probes) {
			found += lookup(map, key) != nullptr;
		}
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * int64_t(probes.size()));
}

template <typename TKey>
int sum_values(const EngineMap<TKey> &p_map) {
	int sum = 0;
	for (const auto &entry : p_map) {
		sum += entry.value;
	}
	return sum;
}
template <typename TKey>
int sum_values(const StdMap<TKey> &p_map) {
	int sum = 0;
	for (const auto &entry : p_map) {
		sum += entry.second;
	}
	return sum;
}

template <typename TMap, typename TKey>
void map_iterate(benchmark::State &state) {
	const std::vector<TKey> keys = Keys<TKey>::make(state.range(0));
	TMap map;
	for (size_t i = 0; i < keys.size(); i++) {
		put(map, keys[i], int(i));
	}
	for (auto _ : state) {
		benchmark::DoNotOptimize(sum_values(map));
	}
	state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}

#define HASH_MAP_BENCHMARKS(m_key)                                                                         \
	BENCHMARK(map_insert<EngineMap<m_key>, m_key>)->Name("HashMap<" #m_key ">/insert")->Arg(100)->Arg(10000);   \
	BENCHMARK(map_insert<StdMap<m_key>, m_key>)->Name("unordered_map<" #m_key ">/insert")->Arg(100)->Arg(10000); \
	BENCHMARK(map_lookup<EngineMap<m_key>, m_key>)->Name("HashMap<" #m_key ">/lookup")->Arg(100)->Arg(10000);   \
	BENCHMARK(map_lookup<StdMap<m_key>, m_key>)->Name("unordered_map<" #m_key ">/lookup")->Arg(100)->Arg(10000); \
	BENCHMARK(map_iterate<EngineMap<m_key>, m_key>)->Name("HashMap<" #m_key ">/iterate")->Arg(100)->Arg(10000); \
	BENCHMARK(map_iterate<StdMap<m_key>, m_key>)->Name("unordered_map<" #m_key ">/iterate")->Arg(100)->Arg(10000)

HASH_MAP_BENCHMARKS(int);
HASH_MAP_BENCHMARKS(String);

} // namespace
