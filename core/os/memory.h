// The engine's allocator front end and the object and array creation helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

class Memory {
public:
	// A padded block carries a 16-byte header in front of the caller's memory: the requested
	// size, then a word left to the caller (the array helpers keep the element count there).
	static constexpr std::size_t PAD_BYTES = 16;

	static void *alloc_static(uint64_t p_bytes, bool p_pad = false);
	static void *alloc_static_zeroed(uint64_t p_bytes, bool p_pad = false);
	static void *realloc_static(void *p_memory, uint64_t p_bytes, bool p_pad = false);
	static void free_static(void *p_ptr, bool p_pad = false);

	static uint64_t *padded_header(void *p_memory) {
		return reinterpret_cast<uint64_t *>(static_cast<uint8_t *>(p_memory) - PAD_BYTES);
	}
};

// The object model refuses some deletions; every other type may always be deleted.
inline bool predelete_handler(const void *) {
	return true;
}

// The object model finishes an object's initialization once it is fully constructed (its Object*
// overload is found through the argument's type); nothing else needs a step after construction.
inline void postinitialize_handler(const void *) {}

template <typename T, typename... Args>
T *memnew(Args &&...p_args) {
	void *memory = Memory::alloc_static(sizeof(T));
	T *object = new (memory) T(static_cast<Args &&>(p_args)...);
	postinitialize_handler(object);
	return object;
}

template <typename T>
void memdelete(T *p_object) {
	if (!predelete_handler(p_object)) {
		return;
	}
	if constexpr (!std::is_trivially_destructible_v<T>) {
		p_object->~T();
	}
	Memory::free_static(p_object, false);
}

template <typename T>
T *memnew_arr(uint64_t p_count) {
	if (p_count == 0) {
		return nullptr;
	}
	// A count whose byte size wraps 64 bits fails like an allocation failure.
	void *memory = p_count <= UINT64_MAX / sizeof(T) ? Memory::alloc_static(sizeof(T) * p_count, true) : nullptr;
	if (memory == nullptr) {
		return nullptr;
	}
	Memory::padded_header(memory)[1] = p_count;
	T *elements = static_cast<T *>(memory);
	if constexpr (!std::is_trivially_constructible_v<T>) {
		for (uint64_t i = 0; i < p_count; i++) {
			new (&elements[i]) T;
		}
	}
	return elements;
}

template <typename T>
uint64_t memarr_len(const T *p_elements) {
	return Memory::padded_header(const_cast<T *>(p_elements))[1];
}

template <typename T>
void memdelete_arr(T *p_elements) {
	if (p_elements == nullptr) {
		return;
	}
	if constexpr (!std::is_trivially_destructible_v<T>) {
		const uint64_t count = memarr_len(p_elements);
		for (uint64_t i = 0; i < count; i++) {
			p_elements[i].~T();
		}
	}
	Memory::free_static(p_elements, true);
}
