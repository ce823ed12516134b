// DynamicBVH: insertion order and placement, updates, removal, optimisation, the three queries against
// brute force, deep trees and the refused calls.
#include "core/math/dynamic_bvh.h"

#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Stands in for the owner's items: user pointers are addresses into this array.
struct Items {
	std::vector<int> ids;
	explicit Items(int p_count) :
			ids(p_count) {
		for (int i = 0; i < p_count; i++) {
			ids[i] = i;
		}
	}
	void *pointer(int p_id) { return &ids[p_id]; }
};

struct Collector {
	std::vector<int> reported;
	void operator()(void *p_userdata) { reported.push_back(*static_cast<int *>(p_userdata)); }
	std::vector<int> sorted() const {
		std::vector<int> copy = reported;
		std::sort(copy.begin(), copy.end());
		return copy;
	}
};

AABB unit_box_at(float p_x, float p_y = 0, float p_z = 0) {
	return AABB(Vector3(p_x, p_y, p_z), Vector3(1, 1, 1));
}

std::vector<int> ray_order(const DynamicBVH &p_tree, const Vector3 &p_from, const Vector3 &p_to) {
	Collector collector;
	p_tree.query_ray(p_from, p_to, collector);
	return collector.reported;
}

TEST(DynamicBVH, EmptyTreeReportsNothing) {
	DynamicBVH tree;
	Collector collector;
	tree.query_box(AABB(Vector3(-100, -100, -100), Vector3(200, 200, 200)), collector);
	tree.query_ray(Vector3(-100, 0, 0), Vector3(100, 0, 0), collector);
	const Plane plane(Vector3(1, 0, 0), 100);
	const Vector3 point;
	tree.query_convex(&plane, 1, &point, 1, collector);
	EXPECT_TRUE(collector.reported.empty());
}

TEST(DynamicBVH, NewLeavesBecomeSecondChildren) {
	Items items(3);
	DynamicBVH tree;
	tree.insert(unit_box_at(0), items.pointer(0));
	EXPECT_EQ(ray_order(tree, Vector3(-10, 0.5f, 0.5f), Vector3(10, 0.5f, 0.5f)), std::vector<int>{ 0 });

	// The old leaf is the new root's first child, the new leaf its second, which is examined first.
	tree.insert(unit_box_at(4), items.pointer(1));
	EXPECT_EQ(ray_order(tree, Vector3(-10, 0.5f, 0.5f), Vector3(10, 0.5f, 0.5f)), (std::vector<int>{ 1, 0 }));

	// Equally far from both children: the leaf descends into the second one, next to leaf 1.
	tree.insert(unit_box_at(2), items.pointer(2));
	EXPECT_EQ(ray_order(tree, Vector3(-10, 0.5f, 0.5f), Vector3(10, 0.5f, 0.5f)), (std::vector<int>{ 2, 1, 0 }));
}

TEST(DynamicBVH, BoxQueriesIncludeTouchingBoxes) {
	Items items(2);
	DynamicBVH tree;
	tree.insert(unit_box_at(0), items.pointer(0));
	tree.insert(unit_box_at(5), items.pointer(1));
	Collector touching;
	tree.query_box(AABB(Vector3(1, 0, 0), Vector3(1, 1, 1)), touching);
	EXPECT_EQ(touching.reported, std::vector<int>{ 0 });
	Collector between;
	tree.query_box(AABB(Vector3(1.5f, 0, 0), Vector3(1, 1, 1)), between);
	EXPECT_TRUE(between.reported.empty());
}

TEST(DynamicBVH, RaySegmentsStopAtTheirEnd) {
	Items items(2);
	DynamicBVH tree;
	tree.insert(unit_box_at(2), items.pointer(0));
	tree.insert(unit_box_at(6), items.pointer(1));
	EXPECT_EQ(ray_order(tree, Vector3(0, 0.5f, 0.5f), Vector3(4, 0.5f, 0.5f)), std::vector<int>{ 0 });
	EXPECT_TRUE(ray_order(tree, Vector3(0, 0.5f, 0.5f), Vector3(1.5f, 0.5f, 0.5f)).empty());
	EXPECT_TRUE(ray_order(tree, Vector3(4, 0.5f, 0.5f), Vector3(4.5f, 0.5f, 0.5f)).empty());
	// Backwards and diagonal directions.
	EXPECT_EQ(ray_order(tree, Vector3(10, 0.5f, 0.5f), Vector3(5, 0.5f, 0.5f)), std::vector<int>{ 1 });
	EXPECT_EQ(ray_order(tree, Vector3(1, -1, -1), Vector3(4, 2, 2)), std::vector<int>{ 0 });
}

TEST(DynamicBVH, ConvexQueryNeedsPoints) {
	Items items(1);
	DynamicBVH tree;
	tree.insert(unit_box_at(0), items.pointer(0));
	const Vector<Plane> planes = Vector<Plane>{ Plane(Vector3(1, 0, 0), 10), Plane(Vector3(-1, 0, 0), 10),
		Plane(Vector3(0, 1, 0), 10), Plane(Vector3(0, -1, 0), 10), Plane(Vector3(0, 0, 1), 10), Plane(Vector3(0, 0, -1), 10) };
	Collector no_points;
	tree.query_convex(planes.ptr(), int(planes.size()), nullptr, 0, no_points);
	EXPECT_TRUE(no_points.reported.empty());

	const Vector3 corners[] = { Vector3(-10, -10, -10), Vector3(10, 10, 10) };
	Collector inside;
	tree.query_convex(planes.ptr(), int(planes.size()), corners, 2, inside);
	EXPECT_EQ(inside.reported, std::vector<int>{ 0 });

	// A box beyond one plane fails even though it lies within the points' box.
	const Plane cut(Vector3(1, 0, 0), -1);
	Collector cut_away;
	tree.query_convex(&cut, 1, corners, 2, cut_away);
	EXPECT_TRUE(cut_away.reported.empty());
}

TEST(DynamicBVH, UpdateSkipsTinyMoves) {
	Items items(2);
	DynamicBVH tree;
	const DynamicBVH::LeafId only = tree.insert(unit_box_at(0), items.pointer(0));
	EXPECT_FALSE(tree.update(only, AABB(Vector3(0.000005f, 0, 0), Vector3(1, 1, 1))));
	EXPECT_TRUE(tree.update(only, unit_box_at(3)));
	// The only leaf stays the root, with its new box.
	EXPECT_EQ(ray_order(tree, Vector3(2.5f, 0.5f, 0.5f), Vector3(3.5f, 0.5f, 0.5f)), std::vector<int>{ 0 });
	EXPECT_TRUE(ray_order(tree, Vector3(-1, 0.5f, 0.5f), Vector3(0.5f, 0.5f, 0.5f)).empty());

	// Far from the origin the tolerance scales with the stored value.
	const DynamicBVH::LeafId far = tree.insert(unit_box_at(100000), items.pointer(1));
	EXPECT_FALSE(tree.update(far, AABB(Vector3(100000.5f, 0, 0), Vector3(1, 1, 1))));
	EXPECT_TRUE(tree.update(far, AABB(Vector3(100002, 0, 0), Vector3(1, 1, 1))));
}

TEST(DynamicBVH, IndexCanOnlyBeSetWhileEmpty) {
	Items items(1);
	DynamicBVH tree;
	tree.set_index(1);
	EXPECT_EQ(tree.get_index(), 1u);
	const DynamicBVH::LeafId id = tree.insert(unit_box_at(0), items.pointer(0));
	{
		ReportCapture capture;
		tree.set_index(0);
		EXPECT_EQ(capture.only().error, "Condition \"bvh_root != nullptr\" is true.");
	}
	EXPECT_EQ(tree.get_index(), 1u);
	tree.remove(id);
	tree.set_index(0);
	EXPECT_EQ(tree.get_index(), 0u);
}

TEST(DynamicBVH, InvalidIdsAreRefused) {
	DynamicBVH tree;
	ReportCapture capture;
	EXPECT_FALSE(tree.update(DynamicBVH::LeafId(), unit_box_at(0)));
	tree.remove(DynamicBVH::LeafId());
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"!p_id.is_valid()\" is true. Returning: false");
	EXPECT_EQ(capture.reports()[1].error, "Condition \"!p_id.is_valid()\" is true.");
}

TEST(DynamicBVH, DegenerateDeepTreeAnswersCompletely) {
	// Each new box lies beyond all earlier ones, so each descends into the second child: a chain.
	constexpr int count = 600;
	Items items(count);
	DynamicBVH tree;
	for (int i = 0; i < count; i++) {
		tree.insert(unit_box_at(float(i) * 2), items.pointer(i));
	}
	Collector all;
	tree.query_box(AABB(Vector3(-1, -1, -1), Vector3(float(count) * 2 + 2, 3, 3)), all);
	ASSERT_EQ(all.reported.size(), size_t(count));
	// Depth first, second child first: the newest leaf comes first.
	EXPECT_EQ(all.reported.front(), count - 1);
	EXPECT_EQ(all.sorted(), items.ids);
	Collector along;
	tree.query_ray(Vector3(-1, 0.5f, 0.5f), Vector3(float(count) * 2 + 1, 0.5f, 0.5f), along);
	EXPECT_EQ(along.reported.size(), size_t(count));
}

// Leaves move, disappear and are re-optimised at random; every query must match a scan of all boxes.
TEST(DynamicBVH, RandomEditsMatchBruteForce) {
	constexpr int count = 1500;
	Items items(count);
	std::mt19937 generator(99);
	std::uniform_real_distribution<float> coordinate(-100, 100);
	std::uniform_real_distribution<float> extent(0.1f, 8);
	const auto random_box = [&]() {
		return AABB(Vector3(coordinate(generator), coordinate(generator), coordinate(generator)),
				Vector3(extent(generator), extent(generator), extent(generator)));
	};

	DynamicBVH tree;
	std::vector<DynamicBVH::LeafId> ids(count);
	std::vector<AABB> boxes(count);
	std::vector<bool> alive(count, true);
	for (int i = 0; i < count; i++) {
		boxes[i] = random_box();
		ids[i] = tree.insert(boxes[i], items.pointer(i));
	}

	for (int round = 0; round < 6; round++) {
		for (int i = 0; i < count; i++) {
			const uint32_t action = generator() % 10;
			if (!alive[i]) {
				if (action < 3) {
					boxes[i] = random_box();
					ids[i] = tree.insert(boxes[i], items.pointer(i));
					alive[i] = true;
				}
			} else if (action == 0) {
				tree.remove(ids[i]);
				alive[i] = false;
			} else if (action < 5) {
				boxes[i] = random_box();
				EXPECT_TRUE(tree.update(ids[i], boxes[i]));
			}
		}
		tree.optimize(round % 2 == 0 ? -1 : 50);

		for (int query = 0; query < 20; query++) {
			const AABB box = random_box().grow(10);
			Collector found;
			tree.query_box(box, found);
			std::vector<int> expected;
			for (int i = 0; i < count; i++) {
				const Vector3 end = boxes[i].get_end();
				const Vector3 box_end = box.get_end();
				if (alive[i] && boxes[i].position.x <= box_end.x && boxes[i].position.y <= box_end.y &&
						boxes[i].position.z <= box_end.z && end.x >= box.position.x && end.y >= box.position.y &&
						end.z >= box.position.z) {
					expected.push_back(i);
				}
			}
			EXPECT_EQ(found.sorted(), expected);

			const Vector3 from(coordinate(generator), coordinate(generator), coordinate(generator));
			const Vector3 to(coordinate(generator), coordinate(generator), coordinate(generator));
			Collector crossed;
			tree.query_ray(from, to, crossed);
			// The tree's slab test may accept a box that the segment only grazes; every box that the
			// segment clearly enters must be found.
			std::vector<int> hit = crossed.sorted();
			for (int i = 0; i < count; i++) {
				if (alive[i] && boxes[i].grow(-0.01f).intersects_segment(from, to)) {
					EXPECT_TRUE(std::binary_search(hit.begin(), hit.end(), i)) << i;
				}
			}
			for (int id : hit) {
				EXPECT_TRUE(alive[id]);
				EXPECT_TRUE(boxes[id].grow(0.01f).intersects_segment(from, to)) << id;
			}
		}
	}
}

} // namespace
