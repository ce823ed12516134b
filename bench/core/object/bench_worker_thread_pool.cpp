// WorkerThreadPool throughput: batches of empty tasks and group tasks of 1,000 elements, against a
// std::thread per task and a std::thread loop over an atomic element counter.
#include "core/object/worker_thread_pool.h"
#include "core/os/memory.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// The program sets the name table up once at start (bench_array.cpp); the pool is an Object.

namespace {

constexpr int TASK_BATCH = 1000;
constexpr uint32_t GROUP_ELEMENTS = 1000;

int worker_count() {
	const unsigned hardware = std::thread::hardware_concurrency();
	return hardware > 0 ? int(hardware) : 4;
}

// A pool started outside the timed loop and torn down after it.
class StartedPool {
public:
	WorkerThreadPool *pool = memnew<WorkerThreadPool>(false);

	StartedPool() { pool->init(worker_count()); }
	~StartedPool() { memdelete(pool); }
	StartedPool(const StartedPool &) = delete;
	StartedPool &operator=(const StartedPool &) = delete;
};

void empty_task(void *) {}

void pool_empty_tasks(benchmark::State &state) {
	StartedPool started;
	std::vector<WorkerThreadPool::TaskID> ids(TASK_BATCH);
	for (auto _ : state) {
		for (int i = 0; i < TASK_BATCH; i++) {
			ids[i] = started.pool->add_function_task(empty_task, nullptr, true);
		}
		for (WorkerThreadPool::TaskID id : ids) {
			started.pool->wait_for_task_completion(id);
		}
	}
	state.SetItemsProcessed(state.iterations() * TASK_BATCH);
}
BENCHMARK(pool_empty_tasks)->UseRealTime();

// The same tasks at low priority, where only a share of the workers may run them.
void pool_empty_low_priority_tasks(benchmark::State &state) {
	StartedPool started;
	std::vector<WorkerThreadPool::TaskID> ids(TASK_BATCH);
	for (auto _ : state) {
		for (int i = 0; i < TASK_BATCH; i++) {
			ids[i] = started.pool->add_function_task(empty_task, nullptr, false);
		}
		for (WorkerThreadPool::TaskID id : ids) {
			started.pool->wait_for_task_completion(id);
		}
	}
	state.SetItemsProcessed(state.iterations() * TASK_BATCH);
}
BENCHMARK(pool_empty_low_priority_tasks)->UseRealTime();

void std_thread_per_empty_task(benchmark::State &state) {
	std::vector<std::thread> threads;
	threads.reserve(TASK_BATCH);
	for (auto _ : state) {
		for (int i = 0; i < TASK_BATCH; i++) {
			threads.emplace_back(empty_task, nullptr);
		}
		for (std::thread &thread : threads) {
			thread.join();
		}
		threads.clear();
	}
	state.SetItemsProcessed(state.iterations() * TASK_BATCH);
}
BENCHMARK(std_thread_per_empty_task)->UseRealTime();

// Each element writes its slot, so the calls cannot be dropped.
struct GroupData {
	std::vector<uint64_t> slots = std::vector<uint64_t>(GROUP_ELEMENTS);
};

void fill_slot(void *p_data, uint32_t p_index) {
	static_cast<GroupData *>(p_data)->slots[p_index] = uint64_t(p_index) * 2654435761u;
}

void pool_group_task(benchmark::State &state) {
	StartedPool started;
	GroupData data;
	for (auto _ : state) {
		const WorkerThreadPool::GroupID group =
				started.pool->add_function_group_task(fill_slot, &data, GROUP_ELEMENTS, -1, true);
		started.pool->wait_for_group_task_completion(group);
		benchmark::DoNotOptimize(data.slots.data());
	}
	state.SetItemsProcessed(state.iterations() * GROUP_ELEMENTS);
}
BENCHMARK(pool_group_task)->UseRealTime();

void std_thread_group_loop(benchmark::State &state) {
	const int thread_count = worker_count();
	GroupData data;
	std::vector<std::thread> threads;
	threads.reserve(thread_count);
	for (auto _ : state) {
		std::atomic<uint32_t> next_index{ 0 };
		for (int t = 0; t < thread_count; t++) {
			threads.emplace_back([&] {
				for (uint32_t index = next_index.fetch_add(1); index < GROUP_ELEMENTS; index = next_index.fetch_add(1)) {
					fill_slot(&data, index);
				}
			});
		}
		for (std::thread &thread : threads) {
			thread.join();
		}
		threads.clear();
		benchmark::DoNotOptimize(data.slots.data());
	}
	state.SetItemsProcessed(state.iterations() * GROUP_ELEMENTS);
}
BENCHMARK(std_thread_group_loop)->UseRealTime();

} // namespace
