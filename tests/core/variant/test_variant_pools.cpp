// The payload cell pools: which pool each large math value uses, cell reuse, threads and the exit report.
#include "core/variant/variant_pools.h"

#include "core/core_globals.h"
#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/projection.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/variant/variant.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct PoolOfType {
	const char *name;
	std::function<Variant()> make;
	void *(*take)();
	void (*give_back)(void *);
};

const PoolOfType pooled_types[] = {
	{ "Transform2D", [] { return Variant(Transform2D(1, 2, 3, 4, 5, 6)); }, Variant::alloc_small_cell, VariantPools::free_24 },
	{ "AABB", [] { return Variant(AABB(Vector3(1, 2, 3), Vector3(4, 5, 6))); }, Variant::alloc_small_cell,
			VariantPools::free_24 },
	{ "Basis", [] { return Variant(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9)); }, Variant::alloc_medium_cell, VariantPools::free_48 },
	{ "Transform3D", [] { return Variant(Transform3D(Basis(), Vector3(1, 2, 3))); }, Variant::alloc_medium_cell,
			VariantPools::free_48 },
	{ "Projection", [] { return Variant(Projection(Transform3D(Basis(), Vector3(1, 2, 3)))); }, Variant::alloc_large_cell,
			VariantPools::free_64 },
};

struct SizeClass {
	void *(*take)();
	void (*give_back)(void *);
	size_t size;
};

const SizeClass size_classes[] = {
	{ Variant::alloc_small_cell, VariantPools::free_24, 24 },
	{ Variant::alloc_medium_cell, VariantPools::free_48, 48 },
	{ Variant::alloc_large_cell, VariantPools::free_64, 64 },
};

TEST(VariantPools, AReturnedCellIsTheNextOneTaken) {
	for (const SizeClass &size_class : size_classes) {
		void *first = size_class.take();
		void *second = size_class.take();
		ASSERT_NE(first, nullptr);
		EXPECT_NE(first, second);
		size_class.give_back(first);
		size_class.give_back(second);
		EXPECT_EQ(size_class.take(), second);
		EXPECT_EQ(size_class.take(), first);
		size_class.give_back(first);
		size_class.give_back(second);
	}
}

TEST(VariantPools, CellsAreLargeEnoughAndDoNotOverlap) {
	for (const SizeClass &size_class : size_classes) {
		std::vector<unsigned char *> cells;
		for (int i = 0; i < 64; i++) {
			cells.push_back(static_cast<unsigned char *>(size_class.take()));
			// Writing the whole cell is what the Variant does; ASan objects when a cell is too small.
			std::fill(cells.back(), cells.back() + size_class.size, static_cast<unsigned char>(i));
		}
		for (int i = 0; i < 64; i++) {
			EXPECT_EQ(cells[i][0], i);
			EXPECT_EQ(cells[i][size_class.size - 1], i);
			EXPECT_EQ(reinterpret_cast<uintptr_t>(cells[i]) % 8, 0u);
		}
		for (unsigned char *cell : cells) {
			size_class.give_back(cell);
		}
	}
}

// A value owns its cell: while it lives the cell is not handed out, and its release returns it.
TEST(VariantPools, EachLargeValueTakesACellFromItsOwnPool) {
	for (const PoolOfType &pooled : pooled_types) {
		void *cell = pooled.take();
		pooled.give_back(cell);
		{
			const Variant value = pooled.make();
			void *while_held = pooled.take();
			EXPECT_NE(while_held, cell) << pooled.name;
			pooled.give_back(while_held);
		}
		void *after = pooled.take();
		EXPECT_EQ(after, cell) << pooled.name;
		pooled.give_back(after);
	}
}

TEST(VariantPools, CopiesTakeACellOfTheirOwn) {
	for (const PoolOfType &pooled : pooled_types) {
		void *first = pooled.take();
		void *second = pooled.take();
		pooled.give_back(second);
		pooled.give_back(first); // The free stack now hands out first, then second.
		{
			const Variant original = pooled.make();
			const Variant copy = original;
			void *third = pooled.take();
			EXPECT_NE(third, first) << pooled.name;
			EXPECT_NE(third, second) << pooled.name;
			pooled.give_back(third);
		}
		void *again = pooled.take();
		EXPECT_TRUE(again == first || again == second) << pooled.name;
		pooled.give_back(again);
	}
}

TEST(VariantPools, ThreadsShareThePoolsWithoutHandingOutACellTwice) {
	constexpr int THREADS = 4;
	constexpr int ROUNDS = 2000;
	std::vector<int> corrupted(THREADS, 0);
	std::vector<std::thread> threads;
	for (int t = 0; t < THREADS; t++) {
		threads.emplace_back([t, &corrupted] {
			for (int round = 0; round < ROUNDS; round++) {
				const Vector3 mark(float(t), float(round), 1);
				std::vector<Variant> values;
				for (int i = 0; i < 8; i++) {
					values.emplace_back(Transform3D(Basis(), mark));
					values.emplace_back(AABB(mark, mark));
				}
				std::vector<Variant> copies = values;
				for (const Variant &value : copies) {
					const bool intact = value.get_type() == Variant::TRANSFORM3D
							? value.operator Transform3D().origin == mark
							: value.operator ::AABB().position == mark;
					corrupted[t] += intact ? 0 : 1;
				}
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	for (int t = 0; t < THREADS; t++) {
		EXPECT_EQ(corrupted[t], 0) << "thread " << t;
	}
}

TEST(VariantPools, APoolWithACellInUseAtExitReportsItsCellTypeAndKeepsItsPages) {
	const std::string expected = std::string("ERROR: Pages in use exist at exit in PagedAllocator: ") +
			typeid(VariantPools::BucketMedium).name();
	VariantPools::BucketMedium *survivor = nullptr;
	const std::string output = captured_stderr([&] {
		VariantPools::CellPool<VariantPools::BucketMedium> pool;
		{
#if defined(__SANITIZE_ADDRESS__)
			// The page stays allocated on purpose.
			__lsan::ScopedDisabler leak_check_off;
#endif
			survivor = VariantPools::alloc_from_pool(pool);
		}
	});
	EXPECT_EQ(first_line(output), expected);
	// The page was not freed: the cell is still writable.
	survivor->bytes[47] = 1;
	EXPECT_EQ(survivor->bytes[47], 1);
}

TEST(VariantPools, APoolWhoseCellsWereAllReturnedLeavesSilently) {
	const std::string output = captured_stderr([] {
		VariantPools::CellPool<VariantPools::BucketLarge> pool;
		std::vector<VariantPools::BucketLarge *> cells;
		for (int i = 0; i < 4100; i++) { // More than one page.
			cells.push_back(VariantPools::alloc_from_pool(pool));
		}
		for (VariantPools::BucketLarge *cell : cells) {
			pool.free(cell);
		}
	});
	EXPECT_EQ(output, "");
}

} // namespace
