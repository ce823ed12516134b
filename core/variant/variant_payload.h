// Typed views of a Variant's inline payload bytes, for the files that implement Variant.
#pragma once

#include "core/variant/variant.h"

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

// The packed-array types all keep their elements behind one shared holder pointer, so the switches
// over a payload usually treat them as one case.
#define VARIANT_PACKED_ARRAY_CASES         \
	case Variant::PACKED_BYTE_ARRAY:       \
	case Variant::PACKED_INT32_ARRAY:      \
	case Variant::PACKED_INT64_ARRAY:      \
	case Variant::PACKED_FLOAT32_ARRAY:    \
	case Variant::PACKED_FLOAT64_ARRAY:    \
	case Variant::PACKED_STRING_ARRAY:     \
	case Variant::PACKED_VECTOR2_ARRAY:    \
	case Variant::PACKED_VECTOR3_ARRAY:    \
	case Variant::PACKED_COLOR_ARRAY:      \
	case Variant::PACKED_VECTOR4_ARRAY

// The array of a packed array value's shared holder.
template <typename T>
const Vector<T> &packed_of(const Variant::PackedArrayRefBase *p_holder) {
	return static_cast<const Variant::PackedArrayRef<T> *>(p_holder)->array;
}
