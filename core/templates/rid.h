// RID: an opaque handle to something a server owns.
#pragma once

#include <atomic>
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

// One id counter for the whole process: every RID allocator draws its validators from it and
// `rid_allocate_id` hands its values out, so no two draws are ever equal. Constant-initialised, so
// it is ready before any static constructor runs.
inline std::atomic<uint64_t> rid_id_counter{ 1 };

// A new id, never returned before (the first in a process is 2).
inline uint64_t rid_allocate_id() {
	return rid_id_counter.fetch_add(1) + 1;
}
