// WorkerThreadPool throughput: batches of empty tasks and group tasks of 1,000 elements, against a
// std::thread per task and a std::thread loop over an atomic element counter (the cost of starting
// threads), and against a fixed pool of std::jthreads with a locked queue (the same work).
#include "core/object/worker_thread_pool.h"
#include "core/os/memory.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stop_token>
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

// The plain alternative to the engine's pool: workers started once, one locked queue, and a count
// of finished tasks the submitter waits on.
class JthreadQueuePool {
public:
	struct QueuedTask {
		void (*function)(void *) = nullptr;
		void *data = nullptr;
	};

	explicit JthreadQueuePool(int p_workers) {
		for (int i = 0; i < p_workers; i++) {
			workers.emplace_back([this](std::stop_token p_stop) { run_worker(p_stop); });
		}
	}
	~JthreadQueuePool() {
		for (std::jthread &worker : workers) {
			worker.request_stop();
		}
		queue_changed.notify_all();
	}
	JthreadQueuePool(const JthreadQueuePool &) = delete;
	JthreadQueuePool &operator=(const JthreadQueuePool &) = delete;

	void submit(QueuedTask p_task) {
		{
			const std::lock_guard<std::mutex> guard(lock);
			queue.push_back(p_task);
			submitted++;
		}
		queue_changed.notify_one();
	}

	void wait_all() {
		std::unique_lock<std::mutex> guard(lock);
		all_done.wait(guard, [this] { return finished == submitted; });
	}

private:
	std::mutex lock;
	std::condition_variable_any queue_changed;
	std::condition_variable all_done;
	std::deque<QueuedTask> queue;
	uint64_t submitted = 0;
	uint64_t finished = 0;
	std::vector<std::jthread> workers;

	void run_worker(std::stop_token p_stop) {
		std::unique_lock<std::mutex> guard(lock);
		while (queue_changed.wait(guard, p_stop, [this] { return !queue.empty(); })) {
			const QueuedTask task = queue.front();
			queue.pop_front();
			guard.unlock();
			task.function(task.data);
			guard.lock();
			if (++finished == submitted) {
				all_done.notify_all();
			}
		}
	}
};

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

void jthread_queue_pool_empty_tasks(benchmark::State &state) {
	JthreadQueuePool pool(worker_count());
	for (auto _ : state) {
		for (int i = 0; i < TASK_BATCH; i++) {
			pool.submit({ empty_task, nullptr });
		}
		pool.wait_all();
	}
	state.SetItemsProcessed(state.iterations() * TASK_BATCH);
}
BENCHMARK(jthread_queue_pool_empty_tasks)->UseRealTime();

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

// One task per worker, each taking elements from a shared counter, as a group task spreads them.
struct JthreadGroupRun {
	GroupData *data = nullptr;
	std::atomic<uint32_t> next_index{ 0 };
};

void run_group_share(void *p_run) {
	JthreadGroupRun *run = static_cast<JthreadGroupRun *>(p_run);
	for (uint32_t index = run->next_index.fetch_add(1); index < GROUP_ELEMENTS; index = run->next_index.fetch_add(1)) {
		fill_slot(run->data, index);
	}
}

void jthread_queue_pool_group_loop(benchmark::State &state) {
	const int thread_count = worker_count();
	JthreadQueuePool pool(thread_count);
	GroupData data;
	for (auto _ : state) {
		JthreadGroupRun run;
		run.data = &data;
		for (int t = 0; t < thread_count; t++) {
			pool.submit({ run_group_share, &run });
		}
		pool.wait_all();
		benchmark::DoNotOptimize(data.slots.data());
	}
	state.SetItemsProcessed(state.iterations() * GROUP_ELEMENTS);
}
BENCHMARK(jthread_queue_pool_group_loop)->UseRealTime();

} // namespace
