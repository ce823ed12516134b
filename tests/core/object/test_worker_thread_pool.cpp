// WorkerThreadPool: tasks and group tasks on the workers, waits, yields, limits and misuse reports.
#include "core/object/worker_thread_pool.h"
#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "core/os/thread.h"
#include "core/variant/callable.h"
#include "tests/core/os/recorded_reports.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Waits for a condition that other threads make true; false after the deadline, so that a broken
// pool fails the test instead of hanging it.
bool spin_until(const std::function<bool()> &p_condition, double p_seconds = 20.0) {
	const Clock::time_point deadline =
			Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(p_seconds));
	while (!p_condition()) {
		if (Clock::now() > deadline) {
			return false;
		}
		std::this_thread::yield();
	}
	return true;
}

// A callable over a C++ function, for the callable forms of tasks.
class TaskFunctionCallable : public CallableCustom {
	std::function<void(const Variant **, int)> function;

	static bool compare(const CallableCustom *p_a, const CallableCustom *p_b) { return p_a == p_b; }

public:
	explicit TaskFunctionCallable(std::function<void(const Variant **, int)> p_function) :
			function(std::move(p_function)) {}

	uint32_t hash() const override { return uint32_t(uintptr_t(this)); }
	String get_as_text() const override { return "TaskFunctionCallable"; }
	CompareEqualFunc get_equal_compare_func() const override { return compare; }
	CompareLessFunc get_less_compare_func() const override { return compare; }
	ObjectID get_object() const override { return ObjectID(); }
	// Bound to no object, so nothing can make it invalid.
	bool is_valid() const override { return true; }
	void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value,
			Callable::CallError &r_call_error) const override {
		function(p_arguments, p_argcount);
		r_return_value = Variant();
		r_call_error.error = Callable::CallError::CALL_OK;
	}
};

Callable make_task_callable(std::function<void(const Variant **, int)> p_function) {
	return Callable(memnew<TaskFunctionCallable>(std::move(p_function)));
}

// Collects the identities of the threads that ran something.
struct ThreadLog {
	std::mutex mutex;
	std::set<Thread::ID> ids;

	void add() {
		std::lock_guard<std::mutex> lock(mutex);
		ids.insert(Thread::get_caller_id());
	}
	size_t count() {
		std::lock_guard<std::mutex> lock(mutex);
		return ids.size();
	}
	bool has(Thread::ID p_id) {
		std::lock_guard<std::mutex> lock(mutex);
		return ids.count(p_id) > 0;
	}
};

// Holds every task that calls wait() until `arrivals` of them are inside at once.
struct Rendezvous {
	std::atomic<int> arrived{ 0 };
	int expected;
	std::atomic<bool> met{ false };

	explicit Rendezvous(int p_expected) :
			expected(p_expected) {}

	void wait() {
		arrived.fetch_add(1);
		if (spin_until([this] { return arrived.load() >= expected; })) {
			met.store(true);
		}
	}
};

class WorkerThreadPoolTest : public RecordedReports {
protected:
	WorkerThreadPool *pool = nullptr;

	// 0 makes a pool without workers; -1 asks for the OS default.
	void make_pool(int p_threads, float p_low_priority_ratio = 0.3f, bool p_singleton = false) {
		pool = memnew<WorkerThreadPool>(p_singleton);
		if (p_threads != 0) {
			pool->init(p_threads, p_low_priority_ratio);
		}
	}

	void TearDown() override {
		if (pool) {
			memdelete(pool);
		}
	}
};

TEST_F(WorkerThreadPoolTest, TasksRunOnEveryWorkerAndComplete) {
	make_pool(4);
	ThreadLog log;
	Rendezvous all_workers(4);
	std::vector<WorkerThreadPool::TaskID> ids;
	std::atomic<int> mismatched_ids{ 0 };
	for (int i = 0; i < 4; i++) {
		// Each task stays until all four are in, so they must be on four different workers. Low
		// priority would let only one run at a time.
		ids.push_back(pool->add_task(make_task_callable([&](const Variant **, int) {
			log.add();
			all_workers.wait();
		}),
				true));
	}
	std::atomic<int> ran{ 0 };
	for (int i = 0; i < 500; i++) {
		ids.push_back(pool->add_function_task(
				[](void *p_ran) { static_cast<std::atomic<int> *>(p_ran)->fetch_add(1); }, &ran));
	}
	// Each task sees its own id as the caller task.
	for (int i = 0; i < 50; i++) {
		struct Probe {
			WorkerThreadPool *pool;
			std::atomic<WorkerThreadPool::TaskID> seen{ 0 };
		};
		Probe *probe = memnew<Probe>();
		probe->pool = pool;
		const WorkerThreadPool::TaskID id = pool->add_function_task(
				[](void *p_probe) {
					Probe *probe = static_cast<Probe *>(p_probe);
					probe->seen.store(probe->pool->get_caller_task_id());
				},
				probe, true);
		EXPECT_EQ(pool->wait_for_task_completion(id), OK);
		if (probe->seen.load() != id) {
			mismatched_ids.fetch_add(1);
		}
		memdelete(probe);
	}
	for (WorkerThreadPool::TaskID id : ids) {
		EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	}
	EXPECT_TRUE(all_workers.met.load());
	EXPECT_EQ(log.count(), 4u);
	EXPECT_FALSE(log.has(Thread::get_caller_id()));
	EXPECT_EQ(ran.load(), 500);
	EXPECT_EQ(mismatched_ids.load(), 0);
	EXPECT_EQ(pool->get_caller_task_id(), WorkerThreadPool::INVALID_TASK_ID);
	EXPECT_TRUE(take_reports().empty());
}

struct Accumulator {
	std::atomic<int64_t> sum{ 0 };
	void add_scaled(uint32_t p_index, int64_t p_factor) { sum.fetch_add(int64_t(p_index) * p_factor); }
	void add_once(int64_t p_value) { sum.fetch_add(p_value); }
};

TEST_F(WorkerThreadPoolTest, GroupTasksHandOutEveryElementOnceAcrossAllWorkers) {
	make_pool(4);
	ThreadLog log;
	Rendezvous all_workers(4);
	const WorkerThreadPool::GroupID spread = pool->add_group_task(make_task_callable([&](const Variant **, int) {
		log.add();
		all_workers.wait();
	}),
			4, 4, true);

	constexpr int ELEMENTS = 1000;
	std::vector<std::atomic<int>> calls(ELEMENTS);
	std::atomic<int> wrong_group_ids{ 0 };
	std::atomic<WorkerThreadPool::GroupID> group_id{ -2 };
	const WorkerThreadPool::GroupID counted = pool->add_group_task(make_task_callable([&](const Variant **p_args, int p_count) {
		ASSERT_EQ(p_count, 1);
		calls[int64_t(*p_args[0])].fetch_add(1);
		if (pool->get_caller_group_id() != group_id.load()) {
			wrong_group_ids.fetch_add(1);
		}
	}),
			ELEMENTS);
	group_id.store(counted);

	pool->wait_for_group_task_completion(spread);
	EXPECT_TRUE(all_workers.met.load());
	EXPECT_EQ(log.count(), 4u);

	ASSERT_TRUE(spin_until([&] { return pool->is_group_task_completed(counted); }));
	EXPECT_EQ(pool->get_group_processed_element_count(counted), uint32_t(ELEMENTS));
	pool->wait_for_group_task_completion(counted);
	int wrong_counts = 0;
	for (std::atomic<int> &count : calls) {
		wrong_counts += count.load() != 1;
	}
	EXPECT_EQ(wrong_counts, 0);
	EXPECT_EQ(wrong_group_ids.load(), 0);

	// The native and method forms, with more tasks than elements: the surplus finds nothing to do.
	std::atomic<int64_t> native_sum{ 0 };
	const WorkerThreadPool::GroupID native = pool->add_function_group_task(
			[](void *p_sum, uint32_t p_index) { static_cast<std::atomic<int64_t> *>(p_sum)->fetch_add(p_index + 1); },
			&native_sum, 3, 8);
	Accumulator accumulator;
	const WorkerThreadPool::GroupID method =
			pool->add_method_group_task(&accumulator, &Accumulator::add_scaled, int64_t(10), 100, -1, true);
	pool->wait_for_group_task_completion(native);
	pool->wait_for_group_task_completion(method);
	EXPECT_EQ(native_sum.load(), 1 + 2 + 3);
	EXPECT_EQ(accumulator.sum.load(), 10 * (99 * 100 / 2));
	EXPECT_EQ(pool->get_caller_group_id(), -1);
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(WorkerThreadPoolTest, EmptyGroupsCompleteAtOnceAndBadGroupsAreReported) {
	make_pool(2);
	const WorkerThreadPool::GroupID empty = pool->add_group_task(make_task_callable([](const Variant **, int) {}), 0);
	EXPECT_NE(empty, WorkerThreadPool::INVALID_TASK_ID);
	EXPECT_TRUE(pool->is_group_task_completed(empty));
	pool->wait_for_group_task_completion(empty);

	Accumulator accumulator;
	EXPECT_EQ(pool->add_group_task(make_task_callable([](const Variant **, int) {}), -1), WorkerThreadPool::INVALID_TASK_ID);
	EXPECT_EQ(pool->add_method_group_task(&accumulator, &Accumulator::add_scaled, int64_t(1), -5),
			WorkerThreadPool::INVALID_TASK_ID);
	pool->wait_for_group_task_completion(empty);
	EXPECT_FALSE(pool->is_group_task_completed(empty));
	EXPECT_EQ(pool->get_group_processed_element_count(empty), 0u);

	const std::vector<RecordedReport> reports = take_reports();
	ASSERT_EQ(reports.size(), 5u);
	for (int i = 0; i < 2; i++) {
		EXPECT_EQ(reports[i].error, "Condition \"p_elements < 0\" is true. Returning: INVALID_TASK_ID");
	}
	EXPECT_EQ(reports[2].function, "wait_for_group_task_completion");
	EXPECT_EQ(reports[2].error, "Method/function failed.");
	EXPECT_EQ(reports[2].message, "Invalid Group ID.");
	EXPECT_EQ(reports[3].error, "Method/function failed. Returning: false");
	EXPECT_EQ(reports[3].message, "Invalid Group ID");
	EXPECT_EQ(reports[4].error, "Method/function failed. Returning: 0");
	EXPECT_EQ(reports[4].message, "Invalid Group ID");
}

TEST_F(WorkerThreadPoolTest, AFinishedTaskIsFreedByItsFirstWait) {
	make_pool(2);
	Accumulator accumulator;
	const WorkerThreadPool::TaskID id = pool->add_method_task(&accumulator, &Accumulator::add_once, int64_t(7));
	ASSERT_TRUE(spin_until([&] { return pool->is_task_completed(id); }));
	EXPECT_EQ(accumulator.sum.load(), 7);
	EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	EXPECT_EQ(pool->wait_for_task_completion(id), ERR_INVALID_PARAMETER);
	EXPECT_FALSE(pool->is_task_completed(id));
	pool->notify_yield_over(id);

	const std::vector<RecordedReport> reports = take_reports();
	ASSERT_EQ(reports.size(), 3u);
	EXPECT_EQ(reports[0].function, "wait_for_task_completion");
	EXPECT_EQ(reports[0].error, "Method/function failed. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(reports[0].message, "Invalid Task ID");
	EXPECT_EQ(reports[1].function, "is_task_completed");
	EXPECT_EQ(reports[1].error, "Method/function failed. Returning: false");
	EXPECT_EQ(reports[1].message, "Invalid Task ID");
	EXPECT_EQ(reports[2].function, "notify_yield_over");
	EXPECT_EQ(reports[2].error, "Method/function failed.");
	EXPECT_EQ(reports[2].message, "Invalid Task ID.");
}

// Shared by a task and the test thread: the ids it works with and what it saw.
struct WaitProbe {
	WorkerThreadPool *pool = nullptr;
	std::atomic<bool> release{ false };
	std::atomic<bool> started{ false };
	std::atomic<WorkerThreadPool::TaskID> awaited{ WorkerThreadPool::INVALID_TASK_ID };
	std::atomic<int> result{ -1 };
	std::atomic<Thread::ID> waiter_thread{ 0 };
	std::atomic<Thread::ID> inner_thread{ 0 };
};

TEST_F(WorkerThreadPoolTest, AWorkerMayNotWaitForAnOlderTask) {
	make_pool(2);
	WaitProbe probe;
	probe.pool = pool;
	const WorkerThreadPool::TaskID older = pool->add_function_task(
			[](void *p_probe) {
				WaitProbe *probe = static_cast<WaitProbe *>(p_probe);
				probe->started.store(true);
				spin_until([probe] { return probe->release.load(); });
			},
			&probe, true);
	ASSERT_TRUE(spin_until([&] { return probe.started.load(); }));
	probe.awaited.store(older);
	const WorkerThreadPool::TaskID newer = pool->add_function_task(
			[](void *p_probe) {
				WaitProbe *probe = static_cast<WaitProbe *>(p_probe);
				probe->result.store(probe->pool->wait_for_task_completion(probe->awaited.load()));
			},
			&probe, true);
	EXPECT_EQ(pool->wait_for_task_completion(newer), OK);
	EXPECT_EQ(probe.result.load(), ERR_BUSY);
	// The refused wait left the older task alone: it still completes and is waited for normally.
	probe.release.store(true);
	EXPECT_EQ(pool->wait_for_task_completion(older), OK);
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(WorkerThreadPoolTest, AWaitingWorkerRunsTheNewerTaskItself) {
	make_pool(1);
	WaitProbe probe;
	probe.pool = pool;
	const WorkerThreadPool::TaskID outer = pool->add_function_task(
			[](void *p_probe) {
				WaitProbe *probe = static_cast<WaitProbe *>(p_probe);
				probe->waiter_thread.store(Thread::get_caller_id());
				const WorkerThreadPool::TaskID inner = probe->pool->add_function_task(
						[](void *p_probe) {
							static_cast<WaitProbe *>(p_probe)->inner_thread.store(Thread::get_caller_id());
						},
						p_probe);
				probe->result.store(probe->pool->wait_for_task_completion(inner));
			},
			&probe);
	EXPECT_EQ(pool->wait_for_task_completion(outer), OK);
	EXPECT_EQ(probe.result.load(), OK);
	// With one worker, only the waiting worker itself can have run it.
	EXPECT_NE(probe.inner_thread.load(), Thread::UNASSIGNED_ID);
	EXPECT_EQ(probe.inner_thread.load(), probe.waiter_thread.load());
}

TEST_F(WorkerThreadPoolTest, LowPriorityLimitFollowsTheRatio) {
	const struct {
		int threads;
		float ratio;
		int limit;
	} cases[] = { { 4, 0.3f, 1 }, { 10, 0.3f, 3 }, { 1, 0.3f, 1 }, { 8, 0.5f, 4 }, { 3, 1.0f, 2 }, { 2, 0.1f, 1 } };
	for (const auto &entry : cases) {
		WorkerThreadPool *limited = memnew<WorkerThreadPool>(false);
		limited->init(entry.threads, entry.ratio);
		EXPECT_EQ(limited->get_thread_count(), entry.threads);
		EXPECT_EQ(limited->get_max_low_priority_threads(), entry.limit) << entry.threads << " x " << entry.ratio;
		memdelete(limited);
	}
}

// Counts how many tasks run at once.
struct ConcurrencyMeter {
	std::atomic<int> active{ 0 };
	std::atomic<int> peak{ 0 };
	std::atomic<int> finished{ 0 };

	void run(double p_seconds) {
		const int now = active.fetch_add(1) + 1;
		int seen = peak.load();
		while (now > seen && !peak.compare_exchange_weak(seen, now)) {
		}
		std::this_thread::sleep_for(std::chrono::duration<double>(p_seconds));
		active.fetch_sub(1);
		finished.fetch_add(1);
	}
};

TEST_F(WorkerThreadPoolTest, LowPriorityTasksRunOneAtATimeUnderALimitOfOne) {
	make_pool(4, 0.3f);
	ConcurrencyMeter low;
	std::vector<WorkerThreadPool::TaskID> ids;
	for (int i = 0; i < 5; i++) {
		ids.push_back(pool->add_function_task([](void *p_meter) { static_cast<ConcurrencyMeter *>(p_meter)->run(0.02); },
				&low, false, "low"));
	}
	// High-priority work is not held back by the limit.
	Rendezvous high(3);
	for (int i = 0; i < 3; i++) {
		ids.push_back(pool->add_function_task([](void *p_rendezvous) { static_cast<Rendezvous *>(p_rendezvous)->wait(); },
				&high, true));
	}
	for (WorkerThreadPool::TaskID id : ids) {
		EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	}
	EXPECT_EQ(low.finished.load(), 5);
	EXPECT_EQ(low.peak.load(), 1);
	EXPECT_TRUE(high.met.load());
}

TEST_F(WorkerThreadPoolTest, ABlockedLowPriorityTaskLendsItsSlot) {
	make_pool(2, 0.3f);
	WaitProbe probe;
	probe.pool = pool;
	// The outer low-priority task holds the only slot and waits for a second low-priority task,
	// which can only run if the waiting one gives the slot up.
	const WorkerThreadPool::TaskID outer = pool->add_function_task(
			[](void *p_probe) {
				WaitProbe *probe = static_cast<WaitProbe *>(p_probe);
				const WorkerThreadPool::TaskID inner = probe->pool->add_function_task(
						[](void *p_probe) { static_cast<WaitProbe *>(p_probe)->started.store(true); }, p_probe);
				probe->result.store(probe->pool->wait_for_task_completion(inner));
			},
			&probe);
	EXPECT_EQ(pool->wait_for_task_completion(outer), OK);
	EXPECT_EQ(probe.result.load(), OK);
	EXPECT_TRUE(probe.started.load());
}

struct YieldProbe {
	WorkerThreadPool *pool = nullptr;
	std::atomic<bool> yielding{ false };
	std::atomic<bool> yielded{ false };
	std::atomic<bool> release_blocker{ false };
	std::atomic<Thread::ID> yield_thread{ 0 };
	std::atomic<Thread::ID> helper_thread{ 0 };
};

void yielding_task(void *p_probe) {
	YieldProbe *probe = static_cast<YieldProbe *>(p_probe);
	probe->yield_thread.store(Thread::get_caller_id());
	probe->yielding.store(true);
	probe->pool->yield();
	probe->yielded.store(true);
}

TEST_F(WorkerThreadPoolTest, AYieldEndsWhenNotifiedAndRunsOtherTasksMeanwhile) {
	make_pool(1);
	YieldProbe probe;
	probe.pool = pool;
	const WorkerThreadPool::TaskID yielder = pool->add_function_task(yielding_task, &probe);
	ASSERT_TRUE(spin_until([&] { return probe.yielding.load(); }));
	// The only worker is inside the yield, so it runs this one there.
	const WorkerThreadPool::TaskID helper = pool->add_function_task(
			[](void *p_probe) { static_cast<YieldProbe *>(p_probe)->helper_thread.store(Thread::get_caller_id()); },
			&probe);
	EXPECT_EQ(pool->wait_for_task_completion(helper), OK);
	EXPECT_EQ(probe.helper_thread.load(), probe.yield_thread.load());
	EXPECT_FALSE(probe.yielded.load());
	pool->notify_yield_over(yielder);
	EXPECT_EQ(pool->wait_for_task_completion(yielder), OK);
	EXPECT_TRUE(probe.yielded.load());
}

TEST_F(WorkerThreadPoolTest, ANotificationBeforeTheTaskStartsIsNotLost) {
	make_pool(1);
	YieldProbe probe;
	probe.pool = pool;
	const WorkerThreadPool::TaskID blocker = pool->add_function_task(
			[](void *p_probe) {
				YieldProbe *probe = static_cast<YieldProbe *>(p_probe);
				spin_until([probe] { return probe->release_blocker.load(); });
			},
			&probe);
	const WorkerThreadPool::TaskID yielder = pool->add_function_task(yielding_task, &probe);
	pool->notify_yield_over(yielder);
	probe.release_blocker.store(true);
	EXPECT_EQ(pool->wait_for_task_completion(blocker), OK);
	EXPECT_EQ(pool->wait_for_task_completion(yielder), OK);
	EXPECT_TRUE(probe.yielded.load());
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(WorkerThreadPoolTest, OnlyWorkersMayYield) {
	make_pool(1);
	pool->yield();
	const std::vector<RecordedReport> reports = take_reports();
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0].error, "Condition \"th_index == -1\" is true.");
	EXPECT_EQ(reports[0].message, "This function can only be called from a worker thread.");
}

TEST_F(WorkerThreadPoolTest, WithoutWorkersThePosterRunsTheTask) {
	make_pool(0);
	for (int round = 0; round < 2; round++) {
		ThreadLog log;
		const WorkerThreadPool::TaskID id = pool->add_function_task([](void *p_log) { static_cast<ThreadLog *>(p_log)->add(); }, &log);
		EXPECT_EQ(log.count(), 1u);
		EXPECT_TRUE(log.has(Thread::get_caller_id()));
		EXPECT_TRUE(pool->is_task_completed(id));
		EXPECT_EQ(pool->wait_for_task_completion(id), OK);

		std::atomic<int64_t> sum{ 0 };
		const WorkerThreadPool::GroupID group = pool->add_function_group_task(
				[](void *p_sum, uint32_t p_index) { static_cast<std::atomic<int64_t> *>(p_sum)->fetch_add(p_index); },
				&sum, 10, 3);
		EXPECT_EQ(sum.load(), 45);
		EXPECT_TRUE(pool->is_group_task_completed(group));
		pool->wait_for_group_task_completion(group);
		// The same again once a started pool has been shut down.
		pool->init(2);
		pool->shutdown();
		EXPECT_EQ(pool->get_thread_count(), 0);
	}
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(WorkerThreadPoolTest, ASecondInitIsReportedAndKeepsTheWorkers) {
	make_pool(3);
	pool->init(5);
	EXPECT_EQ(pool->get_thread_count(), 3);
	const std::vector<RecordedReport> reports = take_reports();
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0].function, "init");
	EXPECT_EQ(reports[0].error, "Condition \"threads.size() > 0\" is true.");
}

TEST_F(WorkerThreadPoolTest, ADedicatedTaskGetsAWorkerOfItsOwn) {
	make_pool(1);
	YieldProbe probe;
	probe.pool = pool;
	// A pump that yields until released, as the rendering server's does.
	const WorkerThreadPool::TaskID pump = pool->add_callable_task(make_task_callable([&](const Variant **, int) {
		yielding_task(&probe);
	}),
			true, "pump", true);
	EXPECT_EQ(pool->get_thread_count(), 2);
	ASSERT_TRUE(spin_until([&] { return probe.yielding.load(); }));
	// Ordinary work still runs while the pump holds its thread.
	std::atomic<int> ran{ 0 };
	std::vector<WorkerThreadPool::TaskID> ids;
	for (int i = 0; i < 20; i++) {
		ids.push_back(pool->add_function_task([](void *p_ran) { static_cast<std::atomic<int> *>(p_ran)->fetch_add(1); }, &ran));
	}
	for (WorkerThreadPool::TaskID id : ids) {
		EXPECT_EQ(pool->wait_for_task_completion(id), OK);
	}
	EXPECT_EQ(ran.load(), 20);
	pool->notify_yield_over(pump);
	EXPECT_EQ(pool->wait_for_task_completion(pump), OK);
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(WorkerThreadPoolTest, TheSingletonReleasesDeclaredLocksWhileItWaits) {
	make_pool(2, 0.3f, true);
	ASSERT_EQ(WorkerThreadPool::get_singleton(), pool);
	BinaryMutex shared;
	Mutex recursive;
	std::atomic<int> locked{ 0 };
	struct Locks {
		BinaryMutex *shared;
		Mutex *recursive;
		std::atomic<int> *locked;
	} locks{ &shared, &recursive, &locked };
	{
		MutexLock shared_lock(shared);
		MutexLock recursive_lock(recursive);
		const uint32_t shared_zone = WorkerThreadPool::thread_enter_unlock_allowance_zone(shared_lock);
		const uint32_t recursive_zone = WorkerThreadPool::thread_enter_unlock_allowance_zone(recursive_lock);
		EXPECT_EQ(shared_zone, 0u);
		EXPECT_EQ(recursive_zone, 1u);
		// The same lock again shares its slot; a third lock finds none.
		EXPECT_EQ(WorkerThreadPool::thread_enter_unlock_allowance_zone(shared_lock), 0u);
		WorkerThreadPool::thread_exit_unlock_allowance_zone(0);
		{
			BinaryMutex third;
			MutexLock third_lock(third);
			EXPECT_EQ(WorkerThreadPool::thread_enter_unlock_allowance_zone(third_lock), 0xFFFFFFFFu);
		}

		// The group needs both locks this thread holds; waiting releases them.
		const WorkerThreadPool::GroupID group = pool->add_function_group_task(
				[](void *p_locks, uint32_t) {
					Locks *locks = static_cast<Locks *>(p_locks);
					MutexLock a(*locks->shared);
					MutexLock b(*locks->recursive);
					locks->locked->fetch_add(1);
				},
				&locks, 4, 2);
		pool->wait_for_group_task_completion(group);
		EXPECT_EQ(locked.load(), 4);
		WorkerThreadPool::thread_exit_unlock_allowance_zone(recursive_zone);
		WorkerThreadPool::thread_exit_unlock_allowance_zone(shared_zone);
	}
	// Both slots are free again.
	BinaryMutex other;
	MutexLock other_lock(other);
	EXPECT_EQ(WorkerThreadPool::thread_enter_unlock_allowance_zone(other_lock), 0u);
	WorkerThreadPool::thread_exit_unlock_allowance_zone(0);

	const std::vector<RecordedReport> reports = take_reports();
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0].error, "Method/function failed. Returning: 4294967295U");
	EXPECT_EQ(reports[0].message, "No more unlockable lock slots available. Engine bug.");
}

TEST_F(WorkerThreadPoolTest, ShutdownNamesLowPriorityTasksThatNeverRan) {
	make_pool(2, 0.3f);
	YieldProbe probe;
	probe.pool = pool;
	pool->add_function_task(
			[](void *p_probe) {
				YieldProbe *probe = static_cast<YieldProbe *>(p_probe);
				probe->yielding.store(true);
				spin_until([probe] { return probe->release_blocker.load(); });
			},
			&probe, false, "first");
	pool->add_function_task([](void *) {}, nullptr, false, "second in line");
	ASSERT_TRUE(spin_until([&] { return probe.yielding.load(); }));
	// Let the running task end only once shutdown has begun, so the second is still queued then.
	std::thread releaser([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(200));
		probe.release_blocker.store(true);
	});
	capture.take_stderr();
	testing::internal::CaptureStderr();
	pool->shutdown();
	const std::string printed = testing::internal::GetCapturedStderr();
	releaser.join();
	EXPECT_NE(printed.find("Task waiting was never re-claimed: second in line\n"), std::string::npos) << printed;
	EXPECT_EQ(printed.find("first"), std::string::npos);
	EXPECT_EQ(pool->get_thread_count(), 0);
}

// A group's wait ends with its last element, while its surplus tasks may still be queued; a pool
// shut down right then must still return every record.
TEST_F(WorkerThreadPoolTest, ShutdownReturnsTheRecordsOfGroupTasksThatNeverRan) {
	for (int round = 0; round < 50; round++) {
		make_pool(1);
		std::atomic<int> calls{ 0 };
		const WorkerThreadPool::GroupID group = pool->add_function_group_task(
				[](void *p_calls, uint32_t) { static_cast<std::atomic<int> *>(p_calls)->fetch_add(1); }, &calls, 1, 16,
				true);
		pool->wait_for_group_task_completion(group);
		EXPECT_EQ(calls.load(), 1);
		memdelete(pool);
		pool = nullptr;
	}
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(WorkerThreadPoolTest, ShuttingDownLanguagesWaitsForTheQueuesToDrain) {
	make_pool(3);
	std::atomic<int> ran{ 0 };
	for (int i = 0; i < 200; i++) {
		pool->add_function_task([](void *p_ran) { static_cast<std::atomic<int> *>(p_ran)->fetch_add(1); }, &ran);
	}
	pool->shut_down_languages();
	EXPECT_EQ(ran.load(), 200);
	pool->shutdown();
	EXPECT_TRUE(take_reports().empty());
}

Variant call_pool(WorkerThreadPool *p_pool, const char *p_method, std::initializer_list<Variant> p_arguments) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	Callable::CallError error;
	const Variant result = p_pool->callp(StringName(p_method), pointers.data(), int(pointers.size()), error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK) << p_method;
	return result;
}

TEST_F(WorkerThreadPoolTest, ScriptsPostTasksAndGroupsThroughTheBoundMethods) {
	make_pool(3);
	std::atomic<int> ran{ 0 };
	const Callable task = make_task_callable([&](const Variant **, int p_count) {
		if (p_count == 0) {
			ran.fetch_add(1);
		}
	});
	const int64_t task_id = int64_t(call_pool(pool, "add_task", { task }));
	EXPECT_GT(task_id, 0);
	EXPECT_EQ(int64_t(call_pool(pool, "wait_for_task_completion", { task_id })), int64_t(OK));
	EXPECT_EQ(ran.load(), 1);
	EXPECT_EQ(int64_t(call_pool(pool, "get_caller_task_id", {})), -1);
	EXPECT_EQ(int64_t(call_pool(pool, "get_caller_group_id", {})), -1);

	std::atomic<int64_t> sum{ 0 };
	const Callable element = make_task_callable([&](const Variant **p_args, int p_count) {
		if (p_count == 1) {
			sum.fetch_add(int64_t(*p_args[0]));
		}
	});
	const int64_t group_id = int64_t(call_pool(pool, "add_group_task", { element, 10 }));
	call_pool(pool, "wait_for_group_task_completion", { group_id });
	EXPECT_EQ(sum.load(), 45);
	// Asked for no task at all, a group still gets one, so that it completes.
	const int64_t no_tasks = int64_t(call_pool(pool, "add_group_task", { element, 5, 0, true, String("none") }));
	ASSERT_TRUE(spin_until([&] { return bool(call_pool(pool, "is_group_task_completed", { no_tasks })); }));
	EXPECT_EQ(int64_t(call_pool(pool, "get_group_processed_element_count", { no_tasks })), 5);
	call_pool(pool, "wait_for_group_task_completion", { no_tasks });
	EXPECT_EQ(sum.load(), 45 + 10);
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(WorkerThreadPoolTest, VerboseStartsNameTheirCountsAndDedicatedWorkersAreAnnounced) {
	TestOS *os = memnew<TestOS>();
	os->set_verbose(true);
	testing::internal::CaptureStdout();
	make_pool(-1);
	const int default_count = os->get_default_thread_pool_size();
	EXPECT_EQ(pool->get_thread_count(), default_count);
	memdelete(pool);

	make_pool(1);
	YieldProbe probe;
	probe.pool = pool;
	const WorkerThreadPool::TaskID pump = pool->add_callable_task(
			make_task_callable([&](const Variant **, int) { yielding_task(&probe); }), true, "pump", true);
	ASSERT_TRUE(spin_until([&] { return probe.yielding.load(); }));
	pool->notify_yield_over(pump);
	EXPECT_EQ(pool->wait_for_task_completion(pump), OK);
	const std::string printed = testing::internal::GetCapturedStdout();
	os->set_verbose(false);

	const int default_limit = default_count * 0.3f < 1.0f ? 1 : int(std::min(float(default_count - 1), default_count * 0.3f));
	EXPECT_NE(printed.find("WorkerThreadPool: " + std::to_string(default_count) + " threads, " +
						  std::to_string(default_limit) + " max low-priority.\n"),
			std::string::npos)
			<< printed;
	EXPECT_NE(printed.find("WorkerThreadPool: 1 threads, 1 max low-priority.\n"), std::string::npos) << printed;
	EXPECT_NE(printed.find("A greater number of dedicated threads were requested (2) than threads available (1). "
						   "Please increase the number of available worker task threads. Recovering this session by "
						   "spawning more worker task threads.\n"),
			std::string::npos)
			<< printed;
	memdelete(pool);
	pool = nullptr;
	memdelete(os);
}

} // namespace
