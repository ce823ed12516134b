// Typed views of a Variant's inline payload bytes, for the files that implement Variant.
#pragma once

#include <cstdint>
#include <new>

// The inline handle types are placement-new'ed into the payload, so the bytes hold a live object
// that is reached through a laundered pointer.
template <typename T>
T *variant_payload(uint8_t *p_mem) {
	static_assert(sizeof(T) <= 16, "Inline payloads fit in 16 bytes.");
	return std::launder(reinterpret_cast<T *>(p_mem));
}

template <typename T>
const T *variant_payload(const uint8_t *p_mem) {
	static_assert(sizeof(T) <= 16, "Inline payloads fit in 16 bytes.");
	return std::launder(reinterpret_cast<const T *>(p_mem));
}
