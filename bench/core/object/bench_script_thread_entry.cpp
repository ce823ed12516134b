// Pool tasks with an initialised script language against none: after a worker's first task,
// entering the languages must cost no more than a thread-local test.
#include "core/object/script_language.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/memory.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int SCRIPT_ENTRY_TASKS = 100000;

// A language that only counts the threads entering it.
class BenchScriptLanguage : public ScriptLanguage {
	ZMCLASS(BenchScriptLanguage, ScriptLanguage);

public:
	std::atomic<int> entered{ 0 };

	String get_name() const override { return "BenchScript"; }
	void init() override {}
	String get_type() const override { return "BenchScript"; }
	String get_extension() const override { return "bench"; }
	void finish() override {}
	void thread_enter() override { entered++; }
};

void script_entry_empty_task(void *) {}

void run_script_entry_tasks(benchmark::State &state, bool p_with_language) {
	BenchScriptLanguage *language = nullptr;
	if (p_with_language) {
		language = memnew<BenchScriptLanguage>();
		ScriptRegistry::register_language(language);
		ScriptRegistry::init_languages();
	}
	WorkerThreadPool *pool = memnew<WorkerThreadPool>(false);
	const unsigned hardware = std::thread::hardware_concurrency();
	pool->init(hardware > 0 ? int(hardware) : 4);
	std::vector<WorkerThreadPool::TaskID> ids(SCRIPT_ENTRY_TASKS);
	for (auto _ : state) {
		for (int i = 0; i < SCRIPT_ENTRY_TASKS; i++) {
			ids[i] = pool->add_function_task(script_entry_empty_task, nullptr, true);
		}
		for (WorkerThreadPool::TaskID id : ids) {
			pool->wait_for_task_completion(id);
		}
	}
	state.SetItemsProcessed(state.iterations() * SCRIPT_ENTRY_TASKS);
	memdelete(pool);
	if (language != nullptr) {
		ScriptRegistry::finish_languages();
		ScriptRegistry::unregister_language(language);
		memdelete(language);
	}
}

void pool_tasks_without_script_language(benchmark::State &state) {
	run_script_entry_tasks(state, false);
}
BENCHMARK(pool_tasks_without_script_language)->UseRealTime()->Unit(benchmark::kMillisecond);

void pool_tasks_with_script_language(benchmark::State &state) {
	run_script_entry_tasks(state, true);
}
BENCHMARK(pool_tasks_with_script_language)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
