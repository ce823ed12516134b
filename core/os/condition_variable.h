// ConditionVariable: waits with a held MutexLock over a BinaryMutex.
#pragma once

#include "core/os/mutex.h"

#include <condition_variable>

class ConditionVariable {
	mutable std::condition_variable condition;

public:
	// May return without a notification; callers wait in a loop over their own predicate.
	void wait(const MutexLock<BinaryMutex> &p_lock) const { condition.wait(p_lock.lock); }
	void notify_one() const { condition.notify_one(); }
	void notify_all() const { condition.notify_all(); }
};
