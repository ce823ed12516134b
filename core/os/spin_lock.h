// SpinLock: a busy-waiting lock for sections of a few instructions, where parking a thread
// would cost more than the wait.
#pragma once

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

class SpinLock {
	mutable std::atomic<bool> locked{ false };

	static void relax() {
#if defined(__x86_64__) || defined(__i386__)
		_mm_pause();
#endif
	}

public:
	void lock() const {
		while (true) {
			if (!locked.exchange(true, std::memory_order_acquire)) {
				return;
			}
			// Spin on a plain load so the cache line stays shared until the holder lets go.
			while (locked.load(std::memory_order_relaxed)) {
				relax();
			}
		}
	}

	bool try_lock() const {
		return !locked.load(std::memory_order_relaxed) && !locked.exchange(true, std::memory_order_acquire);
	}

	void unlock() const { locked.store(false, std::memory_order_release); }
};
