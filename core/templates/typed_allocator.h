// The element allocator of the engine's node-based containers: one engine allocation per element.
#pragma once

#include "core/os/memory.h"

#include <utility>

template <typename T>
class DefaultTypedAllocator {
public:
	template <typename... Args>
	T *new_allocation(Args &&...p_args) {
		return memnew<T>(std::forward<Args>(p_args)...);
	}
	void delete_allocation(T *p_allocation) { memdelete(p_allocation); }
};
