// Thread: identities, starting and joining, misuse reports, names and priorities.
#include "core/os/thread.h"
#include "core/string/string.h"
#include "tests/core/os/recorded_reports.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

namespace {

using ThreadTest = RecordedReports;

struct IdentityProbe {
	std::atomic<Thread::ID> seen{ Thread::UNASSIGNED_ID };
	std::atomic<Thread::ID> seen_again{ Thread::UNASSIGNED_ID };
};

void record_identity(void *p_probe) {
	IdentityProbe *probe = static_cast<IdentityProbe *>(p_probe);
	probe->seen.store(Thread::get_caller_id());
	probe->seen_again.store(Thread::get_caller_id());
}

TEST_F(ThreadTest, EachStartedThreadKnowsTheIdentityItsStartGave) {
	const Thread::ID main_id = Thread::get_caller_id();
	EXPECT_NE(main_id, Thread::UNASSIGNED_ID);
	EXPECT_EQ(Thread::get_caller_id(), main_id);

	Thread first;
	Thread second;
	IdentityProbe first_probe;
	IdentityProbe second_probe;
	const Thread::ID first_id = first.start(record_identity, &first_probe);
	const Thread::ID second_id = second.start(record_identity, &second_probe);
	EXPECT_EQ(first.get_id(), first_id);
	first.wait_to_finish();
	second.wait_to_finish();
	EXPECT_FALSE(first.is_started());
	EXPECT_EQ(first_probe.seen.load(), first_id);
	EXPECT_EQ(first_probe.seen_again.load(), first_id);
	EXPECT_EQ(second_probe.seen.load(), second_id);
	EXPECT_NE(first_id, second_id);
	EXPECT_NE(first_id, main_id);
	EXPECT_NE(second_id, main_id);

	// A joined object starts again, under a new identity.
	const Thread::ID third_id = first.start(record_identity, &first_probe);
	first.wait_to_finish();
	EXPECT_EQ(first_probe.seen.load(), third_id);
	EXPECT_GT(third_id, second_id);

	// Threads that the engine did not start get an identity on first use too.
	std::atomic<Thread::ID> foreign{ Thread::UNASSIGNED_ID };
	std::thread([&] { foreign.store(Thread::get_caller_id()); }).join();
	EXPECT_GT(foreign.load(), third_id);
	EXPECT_TRUE(take_reports().empty());
}

struct BlockingProbe {
	std::atomic<bool> release{ false };
	std::atomic<bool> finished{ false };
};

void block_until_released(void *p_probe) {
	BlockingProbe *probe = static_cast<BlockingProbe *>(p_probe);
	while (!probe->release.load()) {
		std::this_thread::yield();
	}
	probe->finished.store(true);
}

TEST_F(ThreadTest, MisuseIsReportedAndLeavesTheObjectAsItWas) {
	Thread never_started;
	never_started.wait_to_finish();

	Thread running;
	BlockingProbe probe;
	const Thread::ID id = running.start(block_until_released, &probe);
	EXPECT_EQ(running.start(block_until_released, &probe), Thread::UNASSIGNED_ID);
	EXPECT_EQ(running.get_id(), id);
	probe.release.store(true);
	running.wait_to_finish();
	EXPECT_TRUE(probe.finished.load());

	const std::vector<RecordedReport> reports = take_reports();
	ASSERT_EQ(reports.size(), 2u);
	EXPECT_EQ(reports[0].function, "wait_to_finish");
	EXPECT_EQ(reports[0].error, "Condition \"id == UNASSIGNED_ID\" is true.");
	EXPECT_EQ(reports[0].message, "Attempt of waiting to finish on a thread that was never started.");
	EXPECT_EQ(reports[1].function, "start");
	EXPECT_EQ(reports[1].error, "Condition \"id != UNASSIGNED_ID\" is true. Returning: UNASSIGNED_ID");
	EXPECT_EQ(reports[1].message, "A Thread object has been re-started without wait_to_finish() having been called on it.");
}

struct SelfJoinProbe {
	Thread thread;
	std::atomic<bool> returned{ false };
};

TEST_F(ThreadTest, AThreadCannotWaitForItself) {
	SelfJoinProbe probe;
	probe.thread.start(
			[](void *p_probe) {
				SelfJoinProbe *probe = static_cast<SelfJoinProbe *>(p_probe);
				probe->thread.wait_to_finish();
				probe->returned.store(true);
			},
			&probe);
	// Joining from here still works after the refused self-join.
	probe.thread.wait_to_finish();
	EXPECT_TRUE(probe.returned.load());
	const std::vector<RecordedReport> reports = take_reports();
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0].error, "Condition \"id == get_caller_id()\" is true.");
	EXPECT_EQ(reports[0].message, "Threads can't wait to finish on themselves, another thread must wait.");
}

TEST_F(ThreadTest, AnUnjoinedThreadIsDetachedAndRunsToItsEnd) {
	BlockingProbe probe;
	{
		Thread detached;
		detached.start(block_until_released, &probe);
	}
	probe.release.store(true);
	while (!probe.finished.load()) {
		std::this_thread::yield();
	}
	EXPECT_TRUE(take_reports().empty());
}

struct NameProbe {
	String requested;
	Error result = FAILED;
	char name[64] = {};
};

TEST_F(ThreadTest, NamesAreCutToWhatLinuxTakesWithoutSplittingCharacters) {
	const struct {
		const char *requested;
		const char *named;
	} cases[] = {
		{ "WorkerThread 3", "WorkerThread 3" },
		{ "WorkerThread 15", "WorkerThread 15" },
		{ "WorkerThread 1234", "WorkerThread 12" },
		// Eight two-byte letters are sixteen bytes: seven fit.
		{ "\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96",
				"\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96\xd0\x96" },
	};
	for (const auto &entry : cases) {
		NameProbe probe;
		probe.requested = String::utf8(entry.requested);
		Thread thread;
		thread.start(
				[](void *p_probe) {
					NameProbe *probe = static_cast<NameProbe *>(p_probe);
					probe->result = Thread::set_name(probe->requested);
					pthread_getname_np(pthread_self(), probe->name, sizeof(probe->name));
				},
				&probe);
		thread.wait_to_finish();
		EXPECT_EQ(probe.result, OK);
		EXPECT_EQ(std::string(probe.name), entry.named);
	}
}

struct PriorityProbe {
	std::atomic<int> nice{ 100 };
};

void record_nice(void *p_probe) {
	errno = 0;
	static_cast<PriorityProbe *>(p_probe)->nice.store(getpriority(PRIO_PROCESS, id_t(gettid())));
}

TEST_F(ThreadTest, LowPriorityThreadsYieldToOthersAndUnknownPrioritiesInherit) {
	errno = 0;
	const int process_nice = getpriority(PRIO_PROCESS, id_t(getpid()));
	ASSERT_EQ(errno, 0);
	const int own_nice = getpriority(PRIO_PROCESS, id_t(gettid()));

	PriorityProbe low;
	Thread::Settings low_settings;
	low_settings.priority = Thread::PRIORITY_LOW;
	Thread low_thread;
	low_thread.start(record_nice, &low, low_settings);
	low_thread.wait_to_finish();
	EXPECT_EQ(low.nice.load(), std::min(19, process_nice + 10));

	PriorityProbe unknown;
	Thread::Settings unknown_settings;
	unknown_settings.priority = Thread::Priority(3);
	Thread unknown_thread;
	unknown_thread.start(record_nice, &unknown, unknown_settings);
	unknown_thread.wait_to_finish();
	EXPECT_EQ(unknown.nice.load(), own_nice);
}

} // namespace
