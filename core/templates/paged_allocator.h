// PagedAllocator: fixed-size records handed out from pages and recycled through a free stack.
#pragma once

#include "core/core_globals.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/string/string.h"

#include <bit>
#include <cstdint>
#include <new>
#include <typeinfo>
#include <utility>

// Not synchronised: the owner locks around it. Records never move, so their addresses stay valid
// until freed, and after warm-up alloc and free touch no system allocator.
template <typename T>
class PagedAllocator {
	static_assert(alignof(T) <= 16, "Pages are only 16-byte aligned.");

	T **page_table = nullptr;
	// The free stack, in chunks of page_size entries: entry k is free_table[k >> page_bits][k & index_mask].
	T ***free_table = nullptr;
	uint32_t pages_allocated = 0;
	uint32_t allocs_available = 0;
	uint32_t page_bits = 0;
	uint32_t index_mask = 0;
	uint32_t page_size = 0;

	T *&_free_entry(uint32_t p_index) { return free_table[p_index >> page_bits][p_index & index_mask]; }

public:
	// The page size is rounded up to a power of two, so that the free stack is indexed by shifts.
	explicit PagedAllocator(uint32_t p_page_size = 4096) {
		page_size = std::bit_ceil(p_page_size < 1 ? 1u : p_page_size);
		page_bits = std::countr_zero(page_size);
		index_mask = page_size - 1;
	}
	PagedAllocator(const PagedAllocator &) = delete;
	PagedAllocator &operator=(const PagedAllocator &) = delete;

	// A record still in use at destruction may be referenced from anywhere, so its page is kept.
	~PagedAllocator() {
		if (allocs_available < pages_allocated * page_size) {
			if (CoreGlobals::leak_reporting_enabled) {
				ERR_PRINT(String("Pages in use exist at exit in PagedAllocator: ") + typeid(T).name());
			}
			return;
		}
		reset();
	}

	template <typename... Args>
	T *alloc(Args &&...p_args) {
		if (allocs_available == 0) {
			const uint32_t new_page = pages_allocated;
			pages_allocated++;
			page_table = static_cast<T **>(Memory::realloc_static(page_table, sizeof(T *) * pages_allocated));
			free_table = static_cast<T ***>(Memory::realloc_static(free_table, sizeof(T **) * pages_allocated));
			page_table[new_page] = static_cast<T *>(Memory::alloc_static(sizeof(T) * page_size));
			free_table[new_page] = static_cast<T **>(Memory::alloc_static(sizeof(T *) * page_size));
			// The stack is empty, so the new page's records fill its first chunk.
			for (uint32_t i = 0; i < page_size; i++) {
				free_table[0][i] = &page_table[new_page][i];
			}
			allocs_available += page_size;
		}
		allocs_available--;
		T *record = _free_entry(allocs_available);
		return new (record) T(std::forward<Args>(p_args)...);
	}

	void free(T *p_record) {
		p_record->~T();
		_free_entry(allocs_available) = p_record;
		allocs_available++;
	}

	// Frees every page. Records still in use are refused unless p_allow_unfreed is set, in which
	// case they are dropped without being destroyed.
	void reset(bool p_allow_unfreed = false) {
		if (!p_allow_unfreed) {
			ERR_FAIL_COND(allocs_available < pages_allocated * page_size);
		}
		if (pages_allocated == 0) {
			return;
		}
		for (uint32_t i = 0; i < pages_allocated; i++) {
			Memory::free_static(page_table[i]);
			Memory::free_static(free_table[i]);
		}
		Memory::free_static(page_table);
		Memory::free_static(free_table);
		page_table = nullptr;
		free_table = nullptr;
		pages_allocated = 0;
		allocs_available = 0;
	}
};
