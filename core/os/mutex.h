// Mutex (recursive), BinaryMutex (plain) and the scoped MutexLock over either.
#pragma once

#include <mutex>

template <typename StandardMutex>
class MutexImpl {
	template <typename>
	friend class MutexLock;

	mutable StandardMutex mutex;

public:
	void lock() const { mutex.lock(); }
	void unlock() const { mutex.unlock(); }
	bool try_lock() const { return mutex.try_lock(); }
};

// Recursive: the owning thread may lock it again, and must unlock it as often.
using Mutex = MutexImpl<std::recursive_mutex>;
// Not recursive; the only kind a ConditionVariable waits with.
using BinaryMutex = MutexImpl<std::mutex>;

template <typename MutexType>
class MutexLock;

template <typename StandardMutex>
class MutexLock<MutexImpl<StandardMutex>> {
	friend class ConditionVariable;

	mutable std::unique_lock<StandardMutex> lock;

public:
	explicit MutexLock(const MutexImpl<StandardMutex> &p_mutex) :
			lock(p_mutex.mutex) {}

	// For code that must let go of the lock around a call that may block or re-enter, and take
	// it back before the scope ends.
	void temp_unlock() const { lock.unlock(); }
	void temp_relock() const { lock.lock(); }
};

template <typename StandardMutex>
MutexLock(const MutexImpl<StandardMutex> &) -> MutexLock<MutexImpl<StandardMutex>>;
