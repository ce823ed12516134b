// CommandQueueMT against a mutex-guarded vector of std::function: pushing and flushing three-argument calls.
#include "servers/rendering/command_queue_mt.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace {

constexpr int COMMAND_BENCH_COUNT = 1000000;

class CommandBenchTarget {
public:
	uint64_t sum = 0;
	void add(uint64_t p_a, uint32_t p_b, float p_c) { sum += p_a + p_b + uint64_t(p_c); }
};

// The obvious alternative: each call becomes a heap-allocated closure under a lock.
class FunctionQueue {
	std::mutex mutex;
	std::vector<std::function<void()>> calls;

public:
	void push(std::function<void()> p_call) {
		std::lock_guard<std::mutex> lock(mutex);
		calls.push_back(std::move(p_call));
	}
	void flush() {
		std::vector<std::function<void()>> running;
		{
			std::lock_guard<std::mutex> lock(mutex);
			running.swap(calls);
		}
		for (std::function<void()> &call : running) {
			call();
		}
	}
};

void BM_CommandQueueMT_PushFlush(benchmark::State &p_state) {
	CommandQueueMT queue;
	CommandBenchTarget target;
	for (auto _ : p_state) {
		for (int i = 0; i < COMMAND_BENCH_COUNT; i++) {
			queue.push(&target, &CommandBenchTarget::add, uint64_t(i), uint32_t(i), 1.0f);
		}
		queue.flush();
	}
	benchmark::DoNotOptimize(target.sum);
	p_state.SetItemsProcessed(p_state.iterations() * COMMAND_BENCH_COUNT);
}
BENCHMARK(BM_CommandQueueMT_PushFlush)->Unit(benchmark::kMillisecond);

void BM_StdFunctionQueue_PushFlush(benchmark::State &p_state) {
	FunctionQueue queue;
	CommandBenchTarget target;
	for (auto _ : p_state) {
		for (int i = 0; i < COMMAND_BENCH_COUNT; i++) {
			const uint64_t a = uint64_t(i);
			const uint32_t b = uint32_t(i);
			// Captures that exceed the small-buffer size, as queued server calls do (RIDs, colours, rects).
			const float c = 1.0f;
			const uint64_t padding[2] = { 0, 0 };
			queue.push([&target, a, b, c, padding] { target.add(a + padding[0], b + uint32_t(padding[1]), c); });
		}
		queue.flush();
	}
	benchmark::DoNotOptimize(target.sum);
	p_state.SetItemsProcessed(p_state.iterations() * COMMAND_BENCH_COUNT);
}
BENCHMARK(BM_StdFunctionQueue_PushFlush)->Unit(benchmark::kMillisecond);

} // namespace
