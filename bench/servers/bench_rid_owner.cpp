// RID_Owner::get_or_null against std::unordered_map::find on the same set of live records.
#include "core/templates/rid_owner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

struct RidBenchRecord {
	uint64_t payload[4] = {};
};

template <bool THREAD_SAFE>
void BM_RIDOwner_GetOrNull(benchmark::State &p_state) {
	RID_Owner<RidBenchRecord, THREAD_SAFE> owner;
	std::vector<RID> rids;
	for (int64_t i = 0; i < p_state.range(0); i++) {
		rids.push_back(owner.make_rid());
	}
	std::shuffle(rids.begin(), rids.end(), std::mt19937(3));
	for (auto _ : p_state) {
		uint64_t sum = 0;
		for (const RID &rid : rids) {
			sum += owner.get_or_null(rid)->payload[0];
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * int64_t(rids.size()));
	for (const RID &rid : rids) {
		owner.free(rid);
	}
}
BENCHMARK(BM_RIDOwner_GetOrNull<false>)->Arg(1000)->Arg(100000);
BENCHMARK(BM_RIDOwner_GetOrNull<true>)->Arg(1000)->Arg(100000);

void BM_UnorderedMap_Find(benchmark::State &p_state) {
	std::unordered_map<uint64_t, RidBenchRecord> records;
	std::vector<uint64_t> ids;
	for (int64_t i = 0; i < p_state.range(0); i++) {
		const uint64_t id = rid_allocate_id();
		records.emplace(id, RidBenchRecord());
		ids.push_back(id);
	}
	std::shuffle(ids.begin(), ids.end(), std::mt19937(3));
	for (auto _ : p_state) {
		uint64_t sum = 0;
		for (uint64_t id : ids) {
			sum += records.find(id)->second.payload[0];
		}
		benchmark::DoNotOptimize(sum);
	}
	p_state.SetItemsProcessed(p_state.iterations() * int64_t(ids.size()));
}
BENCHMARK(BM_UnorderedMap_Find)->Arg(1000)->Arg(100000);

} // namespace
