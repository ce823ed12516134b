// A thread-safe count of the handles that share one piece of data.
#pragma once

#include <atomic>
#include <cstdint>

// Starts at 1 for the handle that created the data. A count that reached 0 belongs to data being
// freed and is never raised again, so a copy racing with the last release fails instead of reviving it.
class SafeRefCount {
	std::atomic<uint32_t> count{ 1 };

public:
	uint32_t get() const { return count.load(std::memory_order_acquire); }

	// False when the count is already 0.
	bool conditional_increment() {
		uint32_t current = count.load(std::memory_order_relaxed);
		while (current != 0) {
			if (count.compare_exchange_weak(current, current + 1, std::memory_order_acq_rel,
						std::memory_order_relaxed)) {
				return true;
			}
		}
		return false;
	}

	// True for the handle that dropped the last reference.
	bool unref() { return count.fetch_sub(1, std::memory_order_acq_rel) == 1; }
};
