// AStar2D: positions in the plane over the inner graph, its own hooks during searches, and the
// reports of its path queries and of the operations it forwards.
#include "core/math/a_star.h"

#include "tests/core/math/a_star_test_support.h"
#include "tests/core/math/math_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class ExposedAStar2D : public AStar2D {
	ZMCLASS(ExposedAStar2D, AStar2D);

public:
	using AStar2D::_compute_cost;
	using AStar2D::_estimate_cost;
};

class AStar2DGraph : public testing::Test {
protected:
	Ref<AStar2D> graph;
	HookScript::Record script;

	void SetUp() override { graph.instantiate(); }

	void attach_script() { graph->set_script_instance(memnew<HookScript>(&script)); }

	// A triangle: 1 -> 2 -> 3 is short in the plane, 1 -> 3 is one step.
	void build_triangle() {
		graph->add_point(1, Vector2(0, 0));
		graph->add_point(2, Vector2(3, 1));
		graph->add_point(3, Vector2(6, 0));
		graph->add_point(4, Vector2(3, 40));
		graph->connect_points(1, 2);
		graph->connect_points(2, 3);
		graph->connect_points(1, 4);
		graph->connect_points(4, 3);
	}
};

} // namespace

TEST_F(AStar2DGraph, ANewGraphIsEmpty) {
	EXPECT_EQ(graph->get_point_capacity(), 16);
	EXPECT_EQ(graph->get_point_count(), 0);
	EXPECT_EQ(graph->get_available_point_id(), 0);
	EXPECT_FALSE(graph->is_neighbor_filter_enabled());
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector2(4, 4)), Vector2());
}

TEST_F(AStar2DGraph, PositionsArePlanar) {
	graph->add_point(1, Vector2(3, 4));
	graph->add_point(2, Vector2(-1, 7), 2.5f);
	EXPECT_EQ(graph->get_point_position(1), Vector2(3, 4));
	EXPECT_EQ(graph->get_point_weight_scale(2), 2.5f);
	graph->connect_points(1, 2);
	EXPECT_EQ(positions_of(graph->get_point_path(1, 2)), (std::vector<Vector2>{ Vector2(3, 4), Vector2(-1, 7) }));
	EXPECT_EQ(ids_of(graph->get_id_path(2, 1)), (std::vector<int64_t>{ 2, 1 }));

	graph->set_point_position(2, Vector2(3, 0));
	EXPECT_EQ(graph->get_closest_point(Vector2(3, 1)), 2);
	expect_vector_near(graph->get_closest_position_in_segment(Vector2(10, 2)), Vector2(3, 2));
	EXPECT_EQ(ids_of(graph->get_point_connections(1)), (std::vector<int64_t>{ 2 }));
	EXPECT_TRUE(graph->are_points_connected(2, 1, false));
}

TEST_F(AStar2DGraph, BuiltInCostsArePlanarDistances) {
	Ref<ExposedAStar2D> g;
	g.instantiate();
	g->add_point(1, Vector2(0, 0));
	g->add_point(2, Vector2(3, 4));
	EXPECT_FLOAT_EQ(g->_compute_cost(1, 2), 5.0f);
	EXPECT_FLOAT_EQ(g->_estimate_cost(2, 1), 5.0f);
}

TEST_F(AStar2DGraph, TheWrappersScriptSuppliesTheCosts) {
	build_triangle();
	EXPECT_EQ(ids_of(graph->get_id_path(1, 3)), (std::vector<int64_t>{ 1, 2, 3 }));

	// A script without the cost hooks leaves the planar distance in force.
	script.bodies["_filter_neighbor"] = [](const Variant &, const Variant &) { return Variant(false); };
	attach_script();
	EXPECT_EQ(ids_of(graph->get_id_path(1, 3)), (std::vector<int64_t>{ 1, 2, 3 }));
	EXPECT_GT(script.count("_compute_cost"), 0);

	script.bodies["_compute_cost"] = [](const Variant &p_from, const Variant &p_to) {
		return Variant(int64_t(p_from) == 2 || int64_t(p_to) == 2 ? 100.0 : 1.0);
	};
	EXPECT_EQ(ids_of(graph->get_id_path(1, 3)), (std::vector<int64_t>{ 1, 4, 3 }));
	EXPECT_EQ(positions_of(graph->get_point_path(1, 3)),
			(std::vector<Vector2>{ Vector2(0, 0), Vector2(3, 40), Vector2(6, 0) }));
}

TEST_F(AStar2DGraph, TheNeighborFilterIsTheWrappers) {
	build_triangle();
	script.bodies["_filter_neighbor"] = [](const Variant &p_from, const Variant &p_to) {
		return Variant(int64_t(p_from) == 1 && int64_t(p_to) == 2);
	};
	attach_script();
	EXPECT_EQ(ids_of(graph->get_id_path(1, 3)), (std::vector<int64_t>{ 1, 2, 3 }));
	EXPECT_EQ(script.count("_filter_neighbor"), 0);

	graph->set_neighbor_filter_enabled(true);
	EXPECT_TRUE(graph->is_neighbor_filter_enabled());
	EXPECT_EQ(ids_of(graph->get_id_path(1, 3)), (std::vector<int64_t>{ 1, 4, 3 }));
	EXPECT_GT(script.count("_filter_neighbor"), 0);
}

TEST_F(AStar2DGraph, PartialPathsAndDisabledPointsBehaveAsInTheGraph) {
	build_triangle();
	graph->set_point_disabled(3);
	EXPECT_TRUE(graph->is_point_disabled(3));
	EXPECT_TRUE(graph->get_id_path(1, 3).is_empty());
	EXPECT_EQ(ids_of(graph->get_id_path(1, 3, true)), (std::vector<int64_t>{ 1, 2 }));
	graph->remove_point(2);
	EXPECT_EQ(ids_of(graph->get_point_ids()), (std::vector<int64_t>{ 1, 4, 3 }));
	EXPECT_EQ(graph->get_available_point_id(), 2);
	graph->disconnect_points(1, 4);
	EXPECT_EQ(ids_of(graph->get_id_path(1, 3, true)), (std::vector<int64_t>{ 1 }));
	graph->reserve_space(100);
	EXPECT_EQ(graph->get_point_capacity(), 128);
	graph->clear();
	EXPECT_EQ(graph->get_point_count(), 0);
	EXPECT_FALSE(graph->has_point(1));
}

TEST_F(AStar2DGraph, ReportsNameTheOperations) {
	graph->add_point(1, Vector2());
	const struct {
		const char *description;
		std::function<void(AStar2D &)> action;
		const char *function;
		const char *error;
		const char *message;
	} cases[] = {
		{ "id path from a missing point", [](AStar2D &g) { EXPECT_TRUE(g.get_id_path(7, 1).is_empty()); },
				"get_id_path", "Condition \"!a_entry\" is true. Returning: Vector<int64_t>()",
				"Can't get id path. Point with id: 7 doesn't exist." },
		{ "id path to a missing point", [](AStar2D &g) { EXPECT_TRUE(g.get_id_path(1, 8).is_empty()); },
				"get_id_path", "Condition \"!to_entry\" is true. Returning: Vector<int64_t>()",
				"Can't get id path. Point with id: 8 doesn't exist." },
		{ "point path from a missing point", [](AStar2D &g) { EXPECT_TRUE(g.get_point_path(7, 1).is_empty()); },
				"get_point_path", "Condition \"!a_entry\" is true. Returning: Vector<Vector2>()",
				"Can't get point path. Point with id: 7 doesn't exist." },
		{ "point path to a missing point", [](AStar2D &g) { EXPECT_TRUE(g.get_point_path(1, 8, true).is_empty()); },
				"get_point_path", "Condition \"!b_entry\" is true. Returning: Vector<Vector2>()",
				"Can't get point path. Point with id: 8 doesn't exist." },
		{ "negative id", [](AStar2D &g) { g.add_point(-2, Vector2()); }, "add_point",
				"Condition \"p_id < 0\" is true.", "Can't add a point with negative id: -2." },
		{ "position of a missing point", [](AStar2D &g) { EXPECT_EQ(g.get_point_position(5), Vector2()); },
				"get_point_position", "Condition \"!point_entry\" is true. Returning: Vector3()",
				"Can't get point's position. Point with id: 5 doesn't exist." },
		{ "connecting to itself", [](AStar2D &g) { g.connect_points(1, 1); }, "connect_points",
				"Condition \"p_id == p_with_id\" is true.", "Can't connect point with id: 1 to itself." },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.description);
		ReportCapture capture;
		c.action(*graph.operator->());
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, c.function);
		EXPECT_EQ(report.file, "core/math/a_star");
		EXPECT_EQ(report.error, c.error);
		EXPECT_EQ(report.message, c.message);
	}
	EXPECT_EQ(graph->get_point_count(), 1);
}
