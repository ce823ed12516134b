// The lock primitives: mutual exclusion under contention, semaphore counts and shared reading.
#include "core/os/condition_variable.h"
#include "core/os/mutex.h"
#include "core/os/rw_lock.h"
#include "core/os/semaphore.h"
#include "core/os/spin_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int THREADS = 4;
constexpr int INCREMENTS = 20000;

// A plain counter that only stays exact if the lock excludes the other threads.
template <typename Lock, typename Increment>
int64_t count_under_contention(Lock &p_lock, Increment p_increment) {
	int64_t counter = 0;
	std::vector<std::thread> threads;
	for (int t = 0; t < THREADS; t++) {
		threads.emplace_back([&] {
			for (int i = 0; i < INCREMENTS; i++) {
				p_increment(p_lock, counter);
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	return counter;
}

TEST(Locks, EveryKindExcludesTheOthers) {
	BinaryMutex binary;
	EXPECT_EQ(count_under_contention(binary, [](BinaryMutex &p_mutex, int64_t &r_counter) {
		MutexLock lock(p_mutex);
		r_counter++;
	}),
			THREADS * INCREMENTS);

	Mutex recursive;
	EXPECT_EQ(count_under_contention(recursive, [](Mutex &p_mutex, int64_t &r_counter) {
		MutexLock outer(p_mutex);
		MutexLock inner(p_mutex);
		r_counter++;
	}),
			THREADS * INCREMENTS);

	SpinLock spin;
	EXPECT_EQ(count_under_contention(spin, [](SpinLock &p_lock, int64_t &r_counter) {
		p_lock.lock();
		r_counter++;
		p_lock.unlock();
	}),
			THREADS * INCREMENTS);

	RWLock rw;
	EXPECT_EQ(count_under_contention(rw, [](RWLock &p_lock, int64_t &r_counter) {
		RWLockWrite write(p_lock);
		r_counter++;
	}),
			THREADS * INCREMENTS);
}

TEST(Locks, ALockCanBeLetGoAndTakenBackInItsScope) {
	BinaryMutex mutex;
	MutexLock lock(mutex);
	lock.temp_unlock();
	EXPECT_TRUE(mutex.try_lock());
	mutex.unlock();
	lock.temp_relock();
	EXPECT_FALSE(mutex.try_lock());

	SpinLock spin;
	EXPECT_TRUE(spin.try_lock());
	EXPECT_FALSE(spin.try_lock());
	spin.unlock();
	EXPECT_TRUE(spin.try_lock());
	spin.unlock();
}

TEST(Locks, ReadersShareAndWritersWaitForThem) {
	RWLock lock;
	lock.read_lock();
	EXPECT_TRUE(lock.read_try_lock());
	EXPECT_FALSE(lock.write_try_lock());
	lock.read_unlock();
	lock.read_unlock();
	EXPECT_TRUE(lock.write_try_lock());
	EXPECT_FALSE(lock.read_try_lock());
	lock.write_unlock();
}

TEST(Locks, SemaphoresCountPostsAndBlockAtZero) {
	Semaphore semaphore;
	EXPECT_FALSE(semaphore.try_wait());
	semaphore.post(3);
	EXPECT_EQ(semaphore.get(), 3u);
	semaphore.wait();
	EXPECT_TRUE(semaphore.try_wait());
	EXPECT_EQ(semaphore.get(), 1u);
	semaphore.wait();

	std::atomic<int> woken{ 0 };
	std::vector<std::thread> waiters;
	for (int i = 0; i < 3; i++) {
		waiters.emplace_back([&] {
			semaphore.wait();
			woken.fetch_add(1);
		});
	}
	semaphore.post(3);
	for (std::thread &waiter : waiters) {
		waiter.join();
	}
	EXPECT_EQ(woken.load(), 3);
	EXPECT_EQ(semaphore.get(), 0u);
}

TEST(Locks, AConditionWakesAWaiterThatChecksItsPredicate) {
	BinaryMutex mutex;
	ConditionVariable condition;
	bool ready = false;
	bool seen = false;
	std::thread waiter([&] {
		MutexLock lock(mutex);
		while (!ready) {
			condition.wait(lock);
		}
		seen = true;
	});
	{
		MutexLock lock(mutex);
		ready = true;
		condition.notify_all();
	}
	waiter.join();
	EXPECT_TRUE(seen);
}

} // namespace
