// Semaphore: a counter that wait takes from, blocking while it is 0, and post gives to.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class Semaphore {
	mutable std::mutex mutex;
	mutable std::condition_variable condition;
	mutable uint32_t count = 0;

public:
	void post(uint32_t p_count = 1) const {
		std::lock_guard<std::mutex> lock(mutex);
		count += p_count;
		for (uint32_t i = 0; i < p_count; i++) {
			condition.notify_one();
		}
	}

	void wait() const {
		std::unique_lock<std::mutex> lock(mutex);
		while (count == 0) {
			condition.wait(lock);
		}
		count--;
	}

	bool try_wait() const {
		std::lock_guard<std::mutex> lock(mutex);
		if (count == 0) {
			return false;
		}
		count--;
		return true;
	}

	uint32_t get() const {
		std::lock_guard<std::mutex> lock(mutex);
		return count;
	}
};
