// ObjectID: the 64-bit name of a live object in the object registry.
#pragma once

#include <cstdint>

// Bits 0-23 hold the registry slot, bits 24-62 a validator, bit 63 marks a reference-counted
// object; 0 names no object.
class ObjectID {
	uint64_t id = 0;

public:
	constexpr ObjectID() = default;
	constexpr explicit ObjectID(uint64_t p_id) : id(p_id) {}
	constexpr explicit ObjectID(int64_t p_id) : id(static_cast<uint64_t>(p_id)) {}

	constexpr bool is_ref_counted() const { return (id >> 63) != 0; }
	constexpr bool is_valid() const { return id != 0; }
	constexpr bool is_null() const { return id == 0; }

	constexpr operator uint64_t() const { return id; }
	constexpr operator int64_t() const { return static_cast<int64_t>(id); }

	constexpr bool operator==(const ObjectID &p_other) const { return id == p_other.id; }
	constexpr bool operator!=(const ObjectID &p_other) const { return id != p_other.id; }
	constexpr bool operator<(const ObjectID &p_other) const { return id < p_other.id; }
};
