// RWLock: many readers or one writer, with scoped RWLockRead and RWLockWrite.
#pragma once

#include <shared_mutex>

class RWLock {
	mutable std::shared_mutex mutex;

public:
	void read_lock() const { mutex.lock_shared(); }
	void read_unlock() const { mutex.unlock_shared(); }
	bool read_try_lock() const { return mutex.try_lock_shared(); }

	void write_lock() { mutex.lock(); }
	void write_unlock() { mutex.unlock(); }
	bool write_try_lock() { return mutex.try_lock(); }
};

class RWLockRead {
	const RWLock &lock;

public:
	explicit RWLockRead(const RWLock &p_lock) :
			lock(p_lock) { lock.read_lock(); }
	~RWLockRead() { lock.read_unlock(); }
	RWLockRead(const RWLockRead &) = delete;
	RWLockRead &operator=(const RWLockRead &) = delete;
};

class RWLockWrite {
	RWLock &lock;

public:
	explicit RWLockWrite(RWLock &p_lock) :
			lock(p_lock) { lock.write_lock(); }
	~RWLockWrite() { lock.write_unlock(); }
	RWLockWrite(const RWLockWrite &) = delete;
	RWLockWrite &operator=(const RWLockWrite &) = delete;
};
