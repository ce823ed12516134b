// RID: an opaque handle to something a server owns.
#pragma once

#include <cstdint>

class RID {
	uint64_t _id = 0;

public:
	constexpr RID() = default;

	static constexpr RID from_uint64(uint64_t p_id) {
		RID rid;
		rid._id = p_id;
		return rid;
	}

	constexpr uint64_t get_id() const { return _id; }
	constexpr bool is_valid() const { return _id != 0; }
	constexpr bool is_null() const { return _id == 0; }

	constexpr bool operator==(const RID &p_other) const { return _id == p_other._id; }
	constexpr bool operator!=(const RID &p_other) const { return _id != p_other._id; }
	constexpr bool operator<(const RID &p_other) const { return _id < p_other._id; }
	constexpr bool operator<=(const RID &p_other) const { return _id <= p_other._id; }
	constexpr bool operator>(const RID &p_other) const { return _id > p_other._id; }
	constexpr bool operator>=(const RID &p_other) const { return _id >= p_other._id; }
};
