// A growable array owned by one holder: no sharing, no copy on write.
#pragma once

#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

template <typename T>
class LocalVector {
	uint32_t count = 0;
	uint32_t capacity = 0;
	T *data = nullptr;

	// Moves the elements into storage for `p_capacity` of them and releases the old storage; null
	// when the allocation fails (the old storage is then kept).
	T *relocated(uint32_t p_capacity) {
		if constexpr (std::is_trivially_copyable_v<T>) {
			return static_cast<T *>(Memory::realloc_static(data, uint64_t(p_capacity) * sizeof(T)));
		} else {
			T *moved = static_cast<T *>(Memory::alloc_static(uint64_t(p_capacity) * sizeof(T)));
			if (moved == nullptr) {
				return nullptr;
			}
			for (uint32_t i = 0; i < count; i++) {
				new (&moved[i]) T(std::move(data[i]));
				data[i].~T();
			}
			if (data) {
				Memory::free_static(data);
			}
			return moved;
		}
	}

public:
	LocalVector() = default;
	LocalVector(const LocalVector &) = delete;
	LocalVector &operator=(const LocalVector &) = delete;
	LocalVector(LocalVector &&p_other) noexcept :
			count(p_other.count), capacity(p_other.capacity), data(p_other.data) {
		p_other.count = 0;
		p_other.capacity = 0;
		p_other.data = nullptr;
	}
	LocalVector &operator=(LocalVector &&p_other) noexcept {
		if (this != &p_other) {
			reset();
			count = p_other.count;
			capacity = p_other.capacity;
			data = p_other.data;
			p_other.count = 0;
			p_other.capacity = 0;
			p_other.data = nullptr;
		}
		return *this;
	}
	~LocalVector() { reset(); }

	uint32_t size() const { return count; }
	uint32_t get_capacity() const { return capacity; }
	bool is_empty() const { return count == 0; }
	const T *ptr() const { return data; }
	T *ptr() { return data; }
	T *begin() { return data; }
	T *end() { return data + count; }
	// Checked as signed 64-bit values, whose lower bound test means something.
	T &operator[](uint32_t p_index) {
		CRASH_BAD_INDEX(int64_t(p_index), int64_t(count));
		return data[p_index];
	}
	const T &operator[](uint32_t p_index) const {
		CRASH_BAD_INDEX(int64_t(p_index), int64_t(count));
		return data[p_index];
	}
	const T *begin() const { return data; }
	const T *end() const { return data + count; }

	// Grows by half (at least to 2 entries) so that repeated appends stay amortised.
	void reserve(uint32_t p_size) {
		if (p_size > capacity) {
			uint32_t grown = capacity + ((capacity + 1) >> 1);
			if (grown < 2) {
				grown = 2;
			}
			capacity = grown < p_size ? p_size : grown;
			// Checked here, so that the fatal report names the operation that asked for the room.
			data = relocated(capacity);
			CRASH_COND_MSG(!data, "Out of memory");
		} else if (p_size < count) {
			if (is_verbose_printing_enabled()) {
				WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
		}
	}

	void push_back(const T &p_value) {
		if (count == capacity) {
			// The value may live in the storage about to move.
			T value(p_value);
			reserve(count + 1);
			new (&data[count]) T(std::move(value));
		} else {
			new (&data[count]) T(p_value);
		}
		count++;
	}

	void push_back(T &&p_value) {
		if (count == capacity) {
			reserve(count + 1);
		}
		new (&data[count]) T(std::move(p_value));
		count++;
	}

	// New elements are default-constructed; the storage is kept when shrinking.
	void resize(uint32_t p_size) {
		if (p_size < count) {
			if constexpr (!std::is_trivially_destructible_v<T>) {
				for (uint32_t i = p_size; i < count; i++) {
					data[i].~T();
				}
			}
			count = p_size;
			return;
		}
		if (p_size > capacity) {
			reserve(p_size);
		}
		for (uint32_t i = count; i < p_size; i++) {
			new (&data[i]) T();
		}
		count = p_size;
	}

	// Drops the elements and keeps the storage.
	void clear() { resize(0); }

	// Drops the elements and releases the storage.
	void reset() {
		if constexpr (!std::is_trivially_destructible_v<T>) {
			for (uint32_t i = 0; i < count; i++) {
				data[i].~T();
			}
		}
		count = 0;
		if (data) {
			Memory::free_static(data);
			data = nullptr;
		}
		capacity = 0;
	}
};
