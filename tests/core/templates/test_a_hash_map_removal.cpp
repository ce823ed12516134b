// AHashMap removal, clearing and reservation: lookups after backward-shift deletion, the dense order
// after the last element moves into a freed place, and the capacities that reservation gives.
#include "core/templates/a_hash_map.h"
#include "tests/core/templates/hash_map_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Four buckets' worth of hashes, so that probe chains are long and deletion must shift them.
struct CollidingHasher {
	static uint32_t hash(int p_key) { return uint32_t(p_key % 4) * 3 + 1; }
};

// The order the dense array must have: appended on insertion, the last moved into a removed slot.
struct OrderModel {
	std::vector<int> keys;

	void insert(int p_key) { keys.push_back(p_key); }
	void erase(int p_key) {
		for (size_t i = 0; i < keys.size(); i++) {
			if (keys[i] == p_key) {
				keys[i] = keys.back();
				keys.pop_back();
				return;
			}
		}
	}
	bool has(int p_key) const {
		for (int key : keys) {
			if (key == p_key) {
				return true;
			}
		}
		return false;
	}
};

template <typename Hasher>
void check_removal_against_model(uint32_t p_seed, int p_key_range, int p_steps) {
	AHashMap<int, int, Hasher> map;
	OrderModel model;
	std::mt19937 random(p_seed);
	for (int step = 0; step < p_steps; step++) {
		const int key = int(random() % uint32_t(p_key_range));
		if (random() % 3 == 0) {
			EXPECT_EQ(map.erase(key), model.has(key)) << "step " << step;
			model.erase(key);
		} else if (!model.has(key)) {
			map.insert_new(key, key * 7);
			model.insert(key);
		}
		ASSERT_EQ(map.size(), uint32_t(model.keys.size())) << "step " << step;
	}
	EXPECT_EQ(keys_in_order(map), model.keys);
	for (int key = 0; key < p_key_range; key++) {
		const int *value = map.getptr(key);
		if (model.has(key)) {
			ASSERT_NE(value, nullptr) << key;
			EXPECT_EQ(*value, key * 7);
		} else {
			EXPECT_EQ(value, nullptr) << key;
		}
	}
}

} // namespace

TEST(AHashMapRemoval, LookupsAndOrderMatchAModelUnderRandomRemoval) {
	check_removal_against_model<HashMapHasherDefault>(1, 50, 5000);
	check_removal_against_model<HashMapHasherDefault>(2, 2000, 20000);
	check_removal_against_model<CollidingHasher>(3, 120, 6000);
}

TEST(AHashMapRemoval, RemovingMovesTheLastElementIntoTheFreedPlace) {
	AHashMap<int, int> map;
	for (int key : { 5, 6, 7, 8 }) {
		map.insert_new(key, -key);
	}
	EXPECT_TRUE(map.erase(6));
	EXPECT_EQ(keys_in_order(map), (std::vector<int>{ 5, 8, 7 }));
	EXPECT_TRUE(map.erase(7));
	EXPECT_EQ(keys_in_order(map), (std::vector<int>{ 5, 8 }));
	EXPECT_FALSE(map.erase(7));
	EXPECT_EQ(*map.getptr(8), -8);
}

TEST(AHashMapRemoval, ClearKeepsTheCapacity) {
	AHashMap<int, int> map;
	for (int i = 0; i < 40; i++) {
		map.insert_new(i, i);
	}
	const uint32_t capacity = map.get_capacity();
	map.clear();
	EXPECT_EQ(map.size(), 0u);
	EXPECT_EQ(map.get_capacity(), capacity);
	EXPECT_FALSE(map.has(3));
	map.insert_new(3, 30);
	EXPECT_EQ(*map.getptr(3), 30);
}

TEST(AHashMapRemoval, ReservationSizesAnUnusedTableExactlyAndOnlyGrowsAUsedOne) {
	const struct {
		uint32_t reserved;
		uint32_t capacity;
	} unused_cases[] = { { 1, 4 }, { 4, 4 }, { 5, 8 }, { 16, 16 }, { 17, 32 }, { 1000, 1024 } };
	for (const auto &c : unused_cases) {
		AHashMap<int, int> map;
		map.reserve(c.reserved);
		EXPECT_EQ(map.get_capacity(), c.capacity) << c.reserved;
	}

	AHashMap<int, int> map;
	for (int i = 0; i < 10; i++) {
		map.insert_new(i, i);
	}
	map.reserve(8);
	EXPECT_EQ(map.get_capacity(), 16u);
	map.reserve(100);
	EXPECT_EQ(map.get_capacity(), 128u);
	EXPECT_EQ(keys_in_order(map), (std::vector<int>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
	for (int i = 0; i < 10; i++) {
		EXPECT_EQ(*map.getptr(i), i);
	}
}
