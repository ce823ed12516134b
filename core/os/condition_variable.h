// ConditionVariable: waits with a held MutexLock over a BinaryMutex.
#pragma once

#include "core/os/mutex.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>

class ConditionVariable {
	mutable std::condition_variable condition;

public:
	// May return without a notification; callers wait in a loop over their own predicate.
	void wait(const MutexLock<BinaryMutex> &p_lock) const { condition.wait(p_lock.lock); }
	// Waits until p_done holds or p_usec have passed; returns p_done's last answer.
	template <typename Predicate>
	bool wait_for_usec(const MutexLock<BinaryMutex> &p_lock, uint64_t p_usec, Predicate p_done) const {
		return condition.wait_for(p_lock.lock, std::chrono::microseconds(p_usec), p_done);
	}
	void notify_one() const { condition.notify_one(); }
	void notify_all() const { condition.notify_all(); }
};
