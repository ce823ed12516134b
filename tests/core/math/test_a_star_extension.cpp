// The path finders' hooks overridden by a native extension: found by name and signature hash once
// per object, called with ids in and costs or verdicts out in native form.
#include "core/math/a_star.h"
#include "core/math/a_star_grid_2d.h"

#include "core/object/class_db.h"
#include "core/object/object_zmextension.h"
#include "tests/core/math/a_star_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// What the extension was asked, by hook name.
std::map<std::string, int> lookups;
std::map<std::string, int> calls;
int marker = 0;

std::string text(const StringName *p_name) {
	return String(*p_name).utf8().get_data();
}

void *find_by_name_and_hash(void *, const StringName *p_name, uint32_t) {
	lookups[text(p_name)]++;
	return text(p_name) == "_compute_cost" ? &marker : nullptr;
}

// Entering point 2 costs 100; every other step costs 1.
void call_graph_hook(void *, const StringName *p_name, void *p_data, const void **p_args, void *r_ret) {
	EXPECT_EQ(p_data, &marker);
	calls[text(p_name)]++;
	const int64_t to_id = *static_cast<const int64_t *>(p_args[1]);
	*static_cast<double *>(r_ret) = to_id == 2 ? 100.0 : 1.0;
}

// Called directly, as a record without a call callback has them: entering cell (1, 0) costs 100.
void grid_compute_cost(void *, const void **p_args, void *r_ret) {
	calls["_compute_cost"]++;
	const Vector2i to = *static_cast<const Vector2i *>(p_args[1]);
	*static_cast<double *>(r_ret) = to == Vector2i(1, 0) ? 100.0 : 1.0;
}

void *find_grid_hook(void *, const StringName *p_name, uint32_t) {
	lookups[text(p_name)]++;
	return text(p_name) == "_compute_cost" ? reinterpret_cast<void *>(&grid_compute_cost) : nullptr;
}

class AStarExtensionTest : public testing::Test {
protected:
	ObjectZMExtension extension;
	int instance = 0;

	void SetUp() override {
		ClassDB::register_class<AStar3D>();
		ClassDB::register_class<AStarGrid2D>();
		lookups.clear();
		calls.clear();
	}

	void register_extension(const char *p_name, const char *p_parent) {
		extension.class_name = p_name;
		extension.parent_class_name = p_parent;
		extension.is_abstract = true;
		extension.create_zmtype();
		ClassDB::register_extension_class(&extension);
	}

	void TearDown() override { ClassDB::unregister_extension_class(extension.class_name); }
};

TEST_F(AStarExtensionTest, GraphAsksTheExtensionOnceAndFollowsItsCosts) {
	extension.get_virtual_call_data2 = find_by_name_and_hash;
	extension.call_virtual_with_data = call_graph_hook;
	register_extension("ExtendedGraph", "AStar3D");
	{
		Ref<AStar3D> graph;
		graph.instantiate();
		ClassDB::set_object_extension_instance(graph.ptr(), "ExtendedGraph", &instance);
		// 1 -> 2 -> 4 is the short route, 1 -> 3 -> 4 the detour.
		graph->add_point(1, Vector3(0, 0, 0));
		graph->add_point(2, Vector3(1, 0, 0));
		graph->add_point(3, Vector3(1, 1, 0));
		graph->add_point(4, Vector3(2, 0, 0));
		graph->connect_points(1, 2);
		graph->connect_points(2, 4);
		graph->connect_points(1, 3);
		graph->connect_points(3, 4);
		EXPECT_EQ(ids_of(graph->get_id_path(1, 4)), (std::vector<int64_t>{ 1, 3, 4 }));
		EXPECT_EQ(ids_of(graph->get_id_path(1, 4)), (std::vector<int64_t>{ 1, 3, 4 }));
		// Found or not, each hook is looked up once for the object.
		EXPECT_EQ(lookups, (std::map<std::string, int>{ { "_compute_cost", 1 }, { "_estimate_cost", 1 } }));
		EXPECT_GT(calls["_compute_cost"], 0);
		EXPECT_EQ(calls.count("_estimate_cost"), 0u);
	}

	// An engine object without the extension keeps the built-in costs and asks nobody.
	Ref<AStar3D> plain;
	plain.instantiate();
	plain->add_point(1, Vector3(0, 0, 0));
	plain->add_point(2, Vector3(1, 0, 0));
	plain->connect_points(1, 2);
	lookups.clear();
	EXPECT_EQ(ids_of(plain->get_id_path(1, 2)), (std::vector<int64_t>{ 1, 2 }));
	EXPECT_TRUE(lookups.empty());
}

TEST_F(AStarExtensionTest, GridCallsAnOverrideWithoutACallCallbackDirectly) {
	extension.get_virtual2 = find_grid_hook;
	register_extension("ExtendedGrid", "AStarGrid2D");
	Ref<AStarGrid2D> grid;
	grid.instantiate();
	ClassDB::set_object_extension_instance(grid.ptr(), "ExtendedGrid", &instance);
	grid->set_region(Rect2i(0, 0, 3, 2));
	grid->update();
	const std::vector<Vector2i> path = cells_of(grid->get_id_path(Vector2i(0, 0), Vector2i(2, 0)));
	ASSERT_FALSE(path.empty());
	EXPECT_EQ(path.front(), Vector2i(0, 0));
	EXPECT_EQ(path.back(), Vector2i(2, 0));
	for (const Vector2i &cell : path) {
		EXPECT_NE(cell, Vector2i(1, 0));
	}
	EXPECT_EQ(lookups["_compute_cost"], 1);
	EXPECT_GT(calls["_compute_cost"], 0);
}

} // namespace
