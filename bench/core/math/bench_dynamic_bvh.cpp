// DynamicBVH against a brute-force scan of a std::vector of boxes: 10,000 inserts, box and ray queries,
// and moving every leaf.
#include "core/math/dynamic_bvh.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int LEAF_COUNT = 10000;
constexpr int QUERY_COUNT = 1000;

std::vector<AABB> random_boxes(int p_count, uint32_t p_seed) {
	std::mt19937 generator(p_seed);
	std::uniform_real_distribution<float> coordinate(-500, 500);
	std::uniform_real_distribution<float> extent(0.5f, 4);
	std::vector<AABB> boxes(p_count);
	for (AABB &box : boxes) {
		box = AABB(Vector3(coordinate(generator), coordinate(generator), coordinate(generator)),
				Vector3(extent(generator), extent(generator), extent(generator)));
	}
	return boxes;
}

struct Counter {
	int64_t count = 0;
	void operator()(void *) { count++; }
};

bool boxes_touch(const AABB &p_a, const AABB &p_b) {
	const Vector3 a_end = p_a.get_end();
	const Vector3 b_end = p_b.get_end();
	return p_a.position.x <= b_end.x && p_a.position.y <= b_end.y && p_a.position.z <= b_end.z &&
			a_end.x >= p_b.position.x && a_end.y >= p_b.position.y && a_end.z >= p_b.position.z;
}

void BM_DynamicBVHInsert(benchmark::State &p_state) {
	const std::vector<AABB> boxes = random_boxes(LEAF_COUNT, 1);
	for (auto _ : p_state) {
		DynamicBVH tree;
		for (const AABB &box : boxes) {
			benchmark::DoNotOptimize(tree.insert(box, nullptr));
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * LEAF_COUNT);
}
BENCHMARK(BM_DynamicBVHInsert)->Unit(benchmark::kMillisecond);

void BM_VectorOfBoxesInsert(benchmark::State &p_state) {
	const std::vector<AABB> boxes = random_boxes(LEAF_COUNT, 1);
	for (auto _ : p_state) {
		std::vector<AABB> stored;
		for (const AABB &box : boxes) {
			stored.push_back(box);
		}
		benchmark::DoNotOptimize(stored.data());
	}
	p_state.SetItemsProcessed(p_state.iterations() * LEAF_COUNT);
}
BENCHMARK(BM_VectorOfBoxesInsert)->Unit(benchmark::kMillisecond);

void BM_DynamicBVHQueryBox(benchmark::State &p_state) {
	const std::vector<AABB> boxes = random_boxes(LEAF_COUNT, 1);
	const std::vector<AABB> queries = random_boxes(QUERY_COUNT, 2);
	DynamicBVH tree;
	for (const AABB &box : boxes) {
		tree.insert(box, nullptr);
	}
	for (auto _ : p_state) {
		Counter counter;
		for (const AABB &query : queries) {
			tree.query_box(query.grow(20), counter);
		}
		benchmark::DoNotOptimize(counter.count);
	}
	p_state.SetItemsProcessed(p_state.iterations() * QUERY_COUNT);
}
BENCHMARK(BM_DynamicBVHQueryBox)->Unit(benchmark::kMillisecond);

void BM_BruteForceQueryBox(benchmark::State &p_state) {
	const std::vector<AABB> boxes = random_boxes(LEAF_COUNT, 1);
	const std::vector<AABB> queries = random_boxes(QUERY_COUNT, 2);
	for (auto _ : p_state) {
		int64_t count = 0;
		for (const AABB &query : queries) {
			const AABB grown = query.grow(20);
			for (const AABB &box : boxes) {
				count += boxes_touch(box, grown);
			}
		}
		benchmark::DoNotOptimize(count);
	}
	p_state.SetItemsProcessed(p_state.iterations() * QUERY_COUNT);
}
BENCHMARK(BM_BruteForceQueryBox)->Unit(benchmark::kMillisecond);

void BM_DynamicBVHQueryRay(benchmark::State &p_state) {
	const std::vector<AABB> boxes = random_boxes(LEAF_COUNT, 1);
	const std::vector<AABB> ends = random_boxes(QUERY_COUNT * 2, 3);
	DynamicBVH tree;
	for (const AABB &box : boxes) {
		tree.insert(box, nullptr);
	}
	for (auto _ : p_state) {
		Counter counter;
		for (int i = 0; i < QUERY_COUNT; i++) {
			tree.query_ray(ends[i * 2].position, ends[i * 2 + 1].position, counter);
		}
		benchmark::DoNotOptimize(counter.count);
	}
	p_state.SetItemsProcessed(p_state.iterations() * QUERY_COUNT);
}
BENCHMARK(BM_DynamicBVHQueryRay)->Unit(benchmark::kMillisecond);

void BM_BruteForceQueryRay(benchmark::State &p_state) {
	const std::vector<AABB> boxes = random_boxes(LEAF_COUNT, 1);
	const std::vector<AABB> ends = random_boxes(QUERY_COUNT * 2, 3);
	for (auto _ : p_state) {
		int64_t count = 0;
		for (int i = 0; i < QUERY_COUNT; i++) {
			for (const AABB &box : boxes) {
				count += box.intersects_segment(ends[i * 2].position, ends[i * 2 + 1].position);
			}
		}
		benchmark::DoNotOptimize(count);
	}
	p_state.SetItemsProcessed(p_state.iterations() * QUERY_COUNT);
}
BENCHMARK(BM_BruteForceQueryRay)->Unit(benchmark::kMillisecond);

// Every leaf moves a little, as instances do between frames, then a few optimisation passes run.
void BM_DynamicBVHUpdateAndOptimize(benchmark::State &p_state) {
	std::vector<AABB> boxes = random_boxes(LEAF_COUNT, 1);
	DynamicBVH tree;
	std::vector<DynamicBVH::LeafId> ids;
	for (const AABB &box : boxes) {
		ids.push_back(tree.insert(box, nullptr));
	}
	float step = 0.5f;
	for (auto _ : p_state) {
		for (int i = 0; i < LEAF_COUNT; i++) {
			boxes[i].position.x += step;
			tree.update(ids[i], boxes[i]);
		}
		tree.optimize(64);
		step = -step;
	}
	p_state.SetItemsProcessed(p_state.iterations() * LEAF_COUNT);
}
BENCHMARK(BM_DynamicBVHUpdateAndOptimize)->Unit(benchmark::kMillisecond);

} // namespace
