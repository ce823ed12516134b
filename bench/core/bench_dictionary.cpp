// Dictionary against std::unordered_map of Variants: insertion and lookup with int and String keys.
#include "core/string/string.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// The same key rules as the Dictionary's, so both sides hash and compare alike.
struct VariantStdHash {
	size_t operator()(const Variant &p_key) const { return p_key.hash(); }
};
struct VariantStdEqual {
	bool operator()(const Variant &p_a, const Variant &p_b) const { return Variant::string_like_key_equal(p_a, p_b); }
};
using StdMap = std::unordered_map<Variant, Variant, VariantStdHash, VariantStdEqual>;

enum class KeyKind {
	INT,
	STRING,
};

std::vector<Variant> make_keys(KeyKind p_kind, int64_t p_count) {
	std::vector<Variant> keys;
	keys.reserve(size_t(p_count));
	for (int64_t i = 0; i < p_count; i++) {
		if (p_kind == KeyKind::INT) {
			keys.emplace_back(i * 7919);
		} else {
			keys.emplace_back("node_property_" + int_to_string(i * 7919));
		}
	}
	std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
	return keys;
}

void put(Dictionary &p_map, const Variant &p_key, const Variant &p_value) {
	p_map.set(p_key, p_value);
}
void put(StdMap &p_map, const Variant &p_key, const Variant &p_value) {
	p_map.insert_or_assign(p_key, p_value);
}

const Variant *lookup(const Dictionary &p_map, const Variant &p_key) {
	return p_map.getptr(p_key);
}
const Variant *lookup(const StdMap &p_map, const Variant &p_key) {
	auto found = p_map.find(p_key);
	return found == p_map.end() ? nullptr : &found->second;
}

template <typename TMap, KeyKind KIND>
void insert(benchmark::State &state) {
	const std::vector<Variant> keys = make_keys(KIND, state.range(0));
	for (auto _ : state) {
		TMap map;
		for (size_t i = 0; i < keys.size(); i++) {
			put(map, keys[i], Variant(int64_t(i)));
		}
		benchmark::DoNotOptimize(map);
	}
	state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}

// Half the probes hit, half miss.
template <typename TMap, KeyKind KIND>
void lookup(benchmark::State &state) {
	const std::vector<Variant> keys = make_keys(KIND, state.range(0) * 2);
	TMap map;
	for (size_t i = 0; i < keys.size() / 2; i++) {
		put(map, keys[i], Variant(int64_t(i)));
	}
	std::vector<Variant> probes = keys;
	std::shuffle(probes.begin(), probes.end(), std::mt19937(11));
	for (auto _ : state) {
		int64_t found = 0;
		for (const Variant &probe : probes) {
			found += lookup(map, probe) != nullptr;
		}
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * int64_t(probes.size()));
}

#define DICTIONARY_BENCHMARKS(m_kind, m_name)                                                      \
	BENCHMARK(insert<Dictionary, KeyKind::m_kind>)->Name("Dictionary/insert/" m_name)->Range(16, 1 << 16); \
	BENCHMARK(insert<StdMap, KeyKind::m_kind>)->Name("std::unordered_map/insert/" m_name)->Range(16, 1 << 16); \
	BENCHMARK(lookup<Dictionary, KeyKind::m_kind>)->Name("Dictionary/lookup/" m_name)->Range(16, 1 << 16); \
	BENCHMARK(lookup<StdMap, KeyKind::m_kind>)->Name("std::unordered_map/lookup/" m_name)->Range(16, 1 << 16)

DICTIONARY_BENCHMARKS(INT, "int");
DICTIONARY_BENCHMARKS(STRING, "String");

} // namespace
