// VariantPools: the process-wide pools of fixed-size cells behind Variant's larger math values.
#pragma once

#include "core/templates/paged_allocator.h"

#include <atomic>
#include <cstdint>

namespace VariantPools {

// Raw storage: taking or returning a cell neither constructs nor destroys a value, the Variant
// copies the value's bytes in and out. The empty constructor keeps the pool from zeroing cells.
struct BucketSmall {
	BucketSmall() {}
	alignas(8) uint8_t bytes[24];
};
struct BucketMedium {
	BucketMedium() {}
	alignas(8) uint8_t bytes[48];
};
struct BucketLarge {
	BucketLarge() {}
	alignas(8) uint8_t bytes[64];
};

// A paged allocator behind a spin lock held for exactly one take or return: the critical section is
// a few instructions (a page allocation once per 4096 cells), so sleeping would cost more than spinning.
template <typename Cell>
class CellPool {
	std::atomic_flag locked = ATOMIC_FLAG_INIT;
	PagedAllocator<Cell> allocator{ 4096 };

	void lock() {
		while (locked.test_and_set(std::memory_order_acquire)) {
			while (locked.test(std::memory_order_relaxed)) {
			}
		}
	}
	void unlock() { locked.clear(std::memory_order_release); }

public:
	CellPool() = default;
	CellPool(const CellPool &) = delete;
	CellPool &operator=(const CellPool &) = delete;

	// Cells still in use at destruction are reported by the allocator and their pages kept.
	~CellPool() { lock(); }

	Cell *alloc() {
		lock();
		Cell *cell = allocator.alloc();
		unlock();
		return cell;
	}

	void free(Cell *p_cell) {
		lock();
		allocator.free(p_cell);
		unlock();
	}
};

extern CellPool<BucketSmall> small_pool;
extern CellPool<BucketMedium> medium_pool;
extern CellPool<BucketLarge> large_pool;

template <typename Cell>
Cell *alloc_from_pool(CellPool<Cell> &p_pool) {
	return p_pool.alloc();
}

void free_24(void *p_cell);
void free_48(void *p_cell);
void free_64(void *p_cell);

} // namespace VariantPools
