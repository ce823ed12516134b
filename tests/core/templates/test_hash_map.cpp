// HashMap and AHashMap: capacities, insertion order, Robin-Hood probing and erasure.
#include "core/templates/a_hash_map.h"
#include "core/templates/hash_map.h"

#include "core/string/string.h"
#include "tests/core/templates/hash_map_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Puts keys into few homes, so that probe chains are long and Robin-Hood swaps and backward
// shifts happen on almost every operation.
struct FewBucketsHasher {
	static uint32_t hash(int p_key) { return uint32_t(p_key) % 4 + 1; }
};

// A hasher whose every result is the empty-slot marker.
struct ZeroHasher {
	static uint32_t hash(int) { return 0; }
};

TEST(HashFunctions, HashOneUint64MixesTheWholeKey) {
	// Values from an independent implementation of the 64-to-32-bit mix.
	const struct {
		uint64_t key;
		uint32_t hash;
	} cases[] = {
		{ 0, 720020139u },
		{ 1, 357654460u },
		{ 2, 715307540u },
		{ 0xFFFFFFFFu, 4204653761u },
		{ uint64_t(1) << 40, 1776532303u },
		{ UINT64_MAX, 532412650u },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(hash_one_uint64(c.key), c.hash) << c.key;
	}
	EXPECT_EQ(HashMapHasherDefault::hash(uint64_t(1) << 40), 1776532303u);
	EXPECT_EQ(HashMapHasherDefault::hash(int64_t(-1)), 532412650u);
}

TEST(HashFunctions, DefaultHasherAgreesWithTheComparatorForFloats) {
	const float nan_a = std::numeric_limits<float>::quiet_NaN();
	const float nan_b = -std::numeric_limits<float>::quiet_NaN();
	EXPECT_EQ(HashMapHasherDefault::hash(nan_a), HashMapHasherDefault::hash(nan_b));
	EXPECT_TRUE(HashMapComparatorDefault::compare(nan_a, nan_b));
	EXPECT_EQ(HashMapHasherDefault::hash(0.0), HashMapHasherDefault::hash(-0.0));
	EXPECT_TRUE(HashMapComparatorDefault::compare(0.0, -0.0));
	EXPECT_FALSE(HashMapComparatorDefault::compare(1.0f, nan_a));
	EXPECT_EQ(HashMapHasherDefault::hash(String("abc")), String("abc").hash());
}

TEST(HashMapCapacity, FastModuloMatchesDivision) {
	std::mt19937 random(12345);
	for (uint32_t i = 0; i < HASH_TABLE_SIZE_MAX; i++) {
		const uint32_t prime = hash_table_size_primes[i];
		for (uint32_t value : { 0u, 1u, prime - 1, prime, prime + 1, UINT32_MAX, UINT32_MAX - 1 }) {
			ASSERT_EQ(hash_table_fastmod(value, hash_table_size_primes_inv[i], prime), value % prime)
					<< value << " mod " << prime;
		}
		for (int n = 0; n < 2000; n++) {
			const uint32_t value = random();
			ASSERT_EQ(hash_table_fastmod(value, hash_table_size_primes_inv[i], prime), value % prime)
					<< value << " mod " << prime;
		}
	}
}

TEST(HashMapCapacity, GrowsWhenOneMoreElementWouldPassThreeQuarters) {
	const struct {
		uint32_t elements;
		uint32_t capacity;
	} cases[] = {
		{ 0, 23 },
		{ 1, 23 },
		{ 17, 23 },
		{ 18, 47 }, // 18 > 23 * 0.75
		{ 35, 47 },
		{ 36, 97 }, // 36 > 47 * 0.75
		{ 72, 97 },
		{ 73, 193 },
		{ 144, 193 },
		{ 145, 389 },
	};
	for (const auto &c : cases) {
		HashMap<int, int> map;
		for (uint32_t i = 0; i < c.elements; i++) {
			map.insert(int(i), int(i) * 10);
		}
		EXPECT_EQ(map.size(), c.elements);
		EXPECT_EQ(map.get_capacity(), c.capacity) << c.elements << " elements";
		for (uint32_t i = 0; i < c.elements; i++) {
			ASSERT_NE(map.getptr(int(i)), nullptr);
			EXPECT_EQ(*map.getptr(int(i)), int(i) * 10);
		}
	}
}

TEST(HashMapCapacity, ReserveTakesTheSmallestPrimeNotBelowTheRequest) {
	const struct {
		uint32_t request;
		uint32_t capacity;
	} cases[] = {
		{ 0, 23 },
		{ 5, 23 }, // never shrinks below the current capacity
		{ 23, 23 },
		{ 24, 47 },
		{ 48, 97 },
		{ 1000, 1543 },
	};
	for (const auto &c : cases) {
		HashMap<int, int> map;
		map.reserve(c.request);
		EXPECT_EQ(map.get_capacity(), c.capacity) << c.request;
	}
}

TEST(HashMapCapacity, ReserveRehashesPresentElementsAndKeepsTheirOrder) {
	HashMap<int, int> map;
	for (int key : { 9, 3, 27, 1, 14 }) {
		map.insert(key, -key);
	}
	map.reserve(100);
	EXPECT_EQ(map.get_capacity(), 193u);
	EXPECT_EQ(keys_in_order(map), (std::vector<int>{ 9, 3, 27, 1, 14 }));
	for (int key : { 9, 3, 27, 1, 14 }) {
		ASSERT_TRUE(map.has(key));
		EXPECT_EQ(map[key], -key);
	}
}

TEST(HashMapCapacity, ReserveBeyondTheLargestPrimeReportsAndChangesNothing) {
	HashMap<int, int> map;
	map.insert(1, 1);
	testing::internal::CaptureStderr();
	map.reserve(UINT32_MAX);
	const std::string output = testing::internal::GetCapturedStderr();
	EXPECT_EQ(output.rfind("ERROR: Condition \"new_idx + 1 == (uint32_t)HASH_TABLE_SIZE_MAX\" is true.\n"
						   "   at: reserve (./core/templates/hash_map:",
					  0),
			0u)
			<< output;
	EXPECT_EQ(map.get_capacity(), 23u);
	EXPECT_TRUE(map.has(1));
}

TEST(HashMapCapacity, ClearKeepsTheCapacityAndResetReturnsToTheInitialOne) {
	HashMap<int, int> map;
	for (int i = 0; i < 50; i++) {
		map.insert(i, i);
	}
	ASSERT_EQ(map.get_capacity(), 97u);
	map.clear();
	EXPECT_EQ(map.size(), 0u);
	EXPECT_EQ(map.get_capacity(), 97u);
	EXPECT_EQ(map.begin(), map.end());
	EXPECT_FALSE(map.has(7));
	map.insert(7, 70);
	EXPECT_EQ(keys_in_order(map), std::vector<int>{ 7 });
	map.reset();
	EXPECT_EQ(map.get_capacity(), 23u);
	EXPECT_TRUE(map.is_empty());
}

// Each case is a script of operations on integer keys: "+k" inserts k at the end, "^k" inserts k
// at the front, "-k" erases k.
struct InsertionOrderCase {
	const char *script;
	std::vector<int> order;
};

void PrintTo(const InsertionOrderCase &p_case, std::ostream *r_stream) {
	*r_stream << '"' << p_case.script << '"';
}

class HashMapOrder : public testing::TestWithParam<InsertionOrderCase> {};

template <typename TMap>
void run_script(TMap &p_map, const char *p_script) {
	std::istringstream operations(p_script);
	std::string operation;
	while (operations >> operation) {
		const int key = std::stoi(operation.substr(1));
		switch (operation[0]) {
			case '+':
				p_map.insert(key, key * 2);
				break;
			case '^':
				p_map.insert(key, key * 2, true);
				break;
			case '-':
				p_map.erase(key);
				break;
		}
	}
}

TEST_P(HashMapOrder, IterationFollowsInsertionOrder) {
	HashMap<int, int> map;
	run_script(map, GetParam().script);
	EXPECT_EQ(keys_in_order(map), GetParam().order);
	EXPECT_EQ(map.size(), GetParam().order.size());

	HashMap<int, int, FewBucketsHasher> crowded;
	run_script(crowded, GetParam().script);
	EXPECT_EQ(keys_in_order(crowded), GetParam().order);
	for (int key : GetParam().order) {
		EXPECT_EQ(crowded[key], key * 2);
	}
}

INSTANTIATE_TEST_SUITE_P(Scripts, HashMapOrder,
		testing::Values(InsertionOrderCase{ "+1 +2 +3", { 1, 2, 3 } },
				InsertionOrderCase{ "+1 +2 +3 -2 +2", { 1, 3, 2 } },
				InsertionOrderCase{ "+1 +2 +3 -1", { 2, 3 } },
				InsertionOrderCase{ "+1 +2 +3 -3 +4", { 1, 2, 4 } },
				// Inserting a present key replaces its value in place.
				InsertionOrderCase{ "+1 +2 +3 +1", { 1, 2, 3 } },
				InsertionOrderCase{ "+1 +2 ^3 ^4", { 4, 3, 1, 2 } },
				InsertionOrderCase{ "^5 +6", { 5, 6 } },
				InsertionOrderCase{ "+1 -1 ^2 +3 -2 ^4", { 4, 3 } },
				InsertionOrderCase{ "+1 +2 -1 -2", {} },
				InsertionOrderCase{ "-9 +1 -9", { 1 } }));

TEST(HashMap, InsertingAPresentKeyReplacesItsValueAndKeepsItsElement) {
	HashMap<int, String> map;
	auto first = map.insert(5, "five");
	map.insert(6, "six");
	auto again = map.insert(5, "FIVE");
	EXPECT_EQ(first, again);
	EXPECT_EQ(map.size(), 2u);
	EXPECT_EQ(map[5], "FIVE");
	EXPECT_EQ(again->value, "FIVE");
}

TEST(HashMap, SubscriptInsertsADefaultValueOnlyForAbsentKeys) {
	HashMap<String, int> map;
	map["a"] += 3;
	map["a"] += 4;
	map["b"];
	EXPECT_EQ(map.size(), 2u);
	EXPECT_EQ(map["a"], 7);
	EXPECT_EQ(map["b"], 0);
	const HashMap<String, int> &read_only = map;
	EXPECT_EQ(read_only["a"], 7);
	EXPECT_EQ(read_only.find("zz"), read_only.end());
	EXPECT_EQ(read_only.getptr("zz"), nullptr);
}

TEST(HashMapDeathTest, ConstantSubscriptOfAnAbsentKeyStopsTheProgram) {
	HashMap<int, int> map;
	map.insert(1, 1);
	const HashMap<int, int> &read_only = map;
	EXPECT_DEATH((void)read_only[2], "FATAL: Condition \"!exists\" is true\\.");
}

TEST(HashMap, AKeyHashingToZeroIsStoredAndFoundAgain) {
	HashMap<int, int, ZeroHasher> map;
	for (int i = 0; i < 30; i++) {
		map.insert(i, i + 100);
	}
	for (int i = 0; i < 30; i++) {
		ASSERT_NE(map.getptr(i), nullptr) << i;
		EXPECT_EQ(*map.getptr(i), i + 100);
	}
	EXPECT_FALSE(map.has(30));
	for (int i = 0; i < 30; i += 2) {
		EXPECT_TRUE(map.erase(i));
	}
	for (int i = 0; i < 30; i++) {
		EXPECT_EQ(map.has(i), i % 2 == 1) << i;
	}
}

TEST(HashMap, ErasingEveryElementEmptiesTheTable) {
	HashMap<int, int, FewBucketsHasher> map;
	for (int i = 0; i < 40; i++) {
		map.insert(i, i);
	}
	for (int i = 39; i >= 0; i -= 3) {
		EXPECT_TRUE(map.erase(i));
	}
	for (int i = 0; i < 40; i++) {
		map.erase(i);
	}
	EXPECT_FALSE(map.erase(0));
	EXPECT_EQ(map.size(), 0u);
	EXPECT_EQ(map.begin(), map.end());
	for (int i = 0; i < 40; i++) {
		EXPECT_FALSE(map.has(i)) << i;
	}
	// A stale head or tail would resurface here.
	map.insert(100, 1);
	map.insert(101, 2);
	map.insert(102, 3, true);
	EXPECT_EQ(keys_in_order(map), (std::vector<int>{ 102, 100, 101 }));
}

TEST(HashMap, ElementsStayInPlaceWhenTheTableGrows) {
	HashMap<int, int> map;
	map.insert(-1, 42);
	int *value = map.getptr(-1);
	for (int i = 0; i < 1000; i++) {
		map.insert(i, i);
	}
	EXPECT_GT(map.get_capacity(), 1000u);
	EXPECT_EQ(map.getptr(-1), value);
	EXPECT_EQ(*value, 42);
}

TEST(HashMap, CopiesAreIndependentAndKeepTheOrder) {
	HashMap<int, String> map;
	for (int key : { 30, 10, 20 }) {
		map.insert(key, int_to_string(key));
	}
	HashMap<int, String> copy(map);
	copy.erase(10);
	copy.insert(40, "40");
	EXPECT_EQ(keys_in_order(map), (std::vector<int>{ 30, 10, 20 }));
	EXPECT_EQ(keys_in_order(copy), (std::vector<int>{ 30, 20, 40 }));

	HashMap<int, String> assigned;
	assigned.insert(1, "1");
	assigned = copy;
	EXPECT_EQ(keys_in_order(assigned), (std::vector<int>{ 30, 20, 40 }));

	HashMap<int, String> moved(static_cast<HashMap<int, String> &&>(assigned));
	EXPECT_EQ(keys_in_order(moved), (std::vector<int>{ 30, 20, 40 }));
	EXPECT_TRUE(assigned.is_empty());
	EXPECT_EQ(moved[20], "20");
}

TEST(HashMap, FloatKeysTreatNaNAsOneKeyAndSignedZerosAlike) {
	HashMap<double, int> map;
	map.insert(std::nan(""), 1);
	map.insert(-std::nan(""), 2);
	map.insert(0.0, 3);
	map.insert(-0.0, 4);
	EXPECT_EQ(map.size(), 2u);
	EXPECT_EQ(map[std::nan("")], 2);
	EXPECT_EQ(map[0.0], 4);
	EXPECT_TRUE(map.erase(std::nan("")));
	EXPECT_EQ(map.size(), 1u);
}

// Mirrors random operations on a reference model; the model keeps the expected order in a vector.
template <typename Hasher>
void check_against_model(uint32_t p_seed, int p_key_range, int p_operations) {
	HashMap<int, int, Hasher> map;
	std::unordered_map<int, int> values;
	std::vector<int> order;
	std::mt19937 random(p_seed);
	for (int step = 0; step < p_operations; step++) {
		const int key = int(random() % uint32_t(p_key_range));
		const uint32_t action = random() % 10;
		if (action < 6) {
			const bool front = action == 0;
			if (!values.count(key)) {
				if (front) {
					order.insert(order.begin(), key);
				} else {
					order.push_back(key);
				}
			}
			values[key] = step;
			map.insert(key, step, front);
		} else {
			const bool present = values.erase(key) > 0;
			if (present) {
				order.erase(std::find(order.begin(), order.end(), key));
			}
			ASSERT_EQ(map.erase(key), present) << "step " << step;
		}
		ASSERT_EQ(map.size(), values.size()) << "step " << step;
	}
	EXPECT_EQ(keys_in_order(map), order);
	for (int key = 0; key < p_key_range; key++) {
		const int *value = map.getptr(key);
		if (values.count(key)) {
			ASSERT_NE(value, nullptr) << key;
			EXPECT_EQ(*value, values[key]);
		} else {
			EXPECT_EQ(value, nullptr) << key;
		}
	}
}

TEST(HashMap, RandomOperationsMatchAReferenceModel) {
	check_against_model<HashMapHasherDefault>(1, 300, 20000);
	check_against_model<HashMapHasherDefault>(2, 5000, 20000);
	check_against_model<FewBucketsHasher>(3, 200, 8000);
}

TEST(AHashMap, HoldsThreeQuartersOfItsCapacityBeforeGrowing) {
	const struct {
		uint32_t elements;
		uint32_t capacity;
	} cases[] = {
		{ 0, 16 },
		{ 12, 16 },
		{ 13, 32 },
		{ 24, 32 },
		{ 25, 64 },
		{ 48, 64 },
		{ 49, 128 },
	};
	for (const auto &c : cases) {
		AHashMap<int, int> map;
		for (uint32_t i = 0; i < c.elements; i++) {
			EXPECT_EQ(map.insert_new(int(i), int(i) + 1), i);
		}
		EXPECT_EQ(map.get_capacity(), c.capacity) << c.elements << " elements";
		for (uint32_t i = 0; i < c.elements; i++) {
			ASSERT_NE(map.getptr(int(i)), nullptr) << i;
			EXPECT_EQ(*map.getptr(int(i)), int(i) + 1);
		}
	}
}

TEST(AHashMap, ElementsLieContiguouslyInInsertionOrder) {
	AHashMap<int, int, FewBucketsHasher> map;
	std::vector<int> expected;
	for (int i = 0; i < 100; i++) {
		const int key = (i * 37) % 101;
		map[key] = i;
		expected.push_back(key);
	}
	EXPECT_EQ(map.end() - map.begin(), 100);
	EXPECT_EQ(keys_in_order(map), expected);
	for (int i = 0; i < 100; i++) {
		EXPECT_EQ(map[(i * 37) % 101], i);
	}
	EXPECT_EQ(map.size(), 100u);
	EXPECT_FALSE(map.has(1000));
}

TEST(AHashMap, AKeyHashingToZeroIsFoundAgain) {
	AHashMap<int, int, ZeroHasher> map;
	for (int i = 0; i < 20; i++) {
		map[i] = -i;
	}
	for (int i = 0; i < 20; i++) {
		ASSERT_TRUE(map.has(i));
		EXPECT_EQ(map[i], -i);
	}
	EXPECT_EQ(map.size(), 20u);
}

TEST(AHashMap, ResetReleasesEverythingAndStartsOver) {
	AHashMap<String, String> map;
	for (int i = 0; i < 40; i++) {
		map[int_to_string(i)] = "value " + int_to_string(i);
	}
	ASSERT_EQ(map.get_capacity(), 64u);
	map.reset();
	EXPECT_EQ(map.size(), 0u);
	EXPECT_EQ(map.get_capacity(), 16u);
	EXPECT_FALSE(map.has("3"));
	map["x"] = "y";
	EXPECT_EQ(map["x"], "y");
	EXPECT_EQ(map.size(), 1u);
}

} // namespace
