// SafeFlag: a boolean that threads may set, clear and read without a lock.
#pragma once

#include <atomic>

class SafeFlag {
	std::atomic<bool> flag{ false };

public:
	bool is_set() const { return flag.load(std::memory_order_acquire); }
	void set() { flag.store(true, std::memory_order_release); }
	void clear() { flag.store(false, std::memory_order_release); }

	SafeFlag() = default;
	explicit SafeFlag(bool p_value) :
			flag(p_value) {}
};
