// AStar3D point graph: capacities, ids, connections in one and both directions, removal, the nearest
// point and segment position queries, and the exact reports of refused operations.
#include "core/math/a_star.h"

#include "tests/core/math/a_star_test_support.h"
#include "tests/core/math/math_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class AStar3DGraph : public testing::Test {
protected:
	Ref<AStar3D> graph;

	void SetUp() override { graph.instantiate(); }

	void add_points(std::initializer_list<int64_t> p_ids) {
		for (int64_t id : p_ids) {
			graph->add_point(id, Vector3(float(id), 0, 0));
		}
	}

	std::vector<int64_t> connections(int64_t p_id) { return ids_of(graph->get_point_connections(p_id)); }
};

} // namespace

TEST_F(AStar3DGraph, CapacityStartsAt16AndReservationSizesAnUnfilledGraph) {
	EXPECT_EQ(graph->get_point_count(), 0);
	EXPECT_EQ(graph->get_point_capacity(), 16);
	EXPECT_EQ(graph->get_available_point_id(), 0);

	graph->reserve_space(1);
	EXPECT_EQ(graph->get_point_capacity(), 4);
	Ref<AStar3D> other;
	other.instantiate();
	other->reserve_space(5);
	EXPECT_EQ(other->get_point_capacity(), 8);
}

TEST_F(AStar3DGraph, CapacityDoublesWhenThreeQuartersAreUsed) {
	for (int64_t id = 0; id < 12; id++) {
		graph->add_point(id, Vector3());
	}
	EXPECT_EQ(graph->get_point_capacity(), 16);
	graph->add_point(12, Vector3());
	EXPECT_EQ(graph->get_point_capacity(), 32);

	// A filled graph only grows, and keeps every point.
	graph->reserve_space(20);
	EXPECT_EQ(graph->get_point_capacity(), 32);
	graph->reserve_space(100);
	EXPECT_EQ(graph->get_point_capacity(), 128);
	EXPECT_EQ(graph->get_point_count(), 13);
	for (int64_t id = 0; id < 13; id++) {
		EXPECT_TRUE(graph->has_point(id)) << id;
	}
}

TEST_F(AStar3DGraph, AvailableIdsFillTheLastRemovedGapAndRestartAfterClear) {
	add_points({ 0, 1, 2 });
	EXPECT_EQ(graph->get_available_point_id(), 3);
	graph->remove_point(1);
	EXPECT_EQ(graph->get_available_point_id(), 1);
	graph->add_point(1, Vector3());
	EXPECT_EQ(graph->get_available_point_id(), 3);
	graph->clear();
	EXPECT_EQ(graph->get_available_point_id(), 0);
	EXPECT_EQ(graph->get_point_count(), 0);
	EXPECT_EQ(graph->get_point_capacity(), 16);
}

TEST_F(AStar3DGraph, AddingAnExistingPointMovesItAndKeepsItsStateAndConnections) {
	add_points({ 1, 2 });
	graph->connect_points(1, 2);
	graph->set_point_disabled(1);
	graph->add_point(1, Vector3(5, 6, 7), 3.5f);
	EXPECT_EQ(graph->get_point_position(1), Vector3(5, 6, 7));
	EXPECT_EQ(graph->get_point_weight_scale(1), 3.5f);
	EXPECT_TRUE(graph->is_point_disabled(1));
	EXPECT_TRUE(graph->are_points_connected(1, 2));
	EXPECT_EQ(graph->get_point_count(), 2);
}

TEST_F(AStar3DGraph, PointIdsFollowTheDenseOrderOfThePointMap) {
	add_points({ 5, 6, 7 });
	graph->remove_point(5);
	EXPECT_EQ(ids_of(graph->get_point_ids()), (std::vector<int64_t>{ 7, 6 }));
}

TEST_F(AStar3DGraph, OneWayConnectionsBothWaysMakeATwoWayConnection) {
	add_points({ 1, 2 });
	graph->connect_points(1, 2, false);
	graph->connect_points(2, 1, false);
	EXPECT_EQ(connections(1), (std::vector<int64_t>{ 2 }));
	EXPECT_EQ(connections(2), (std::vector<int64_t>{ 1 }));
	EXPECT_TRUE(graph->are_points_connected(1, 2, false));
	EXPECT_TRUE(graph->are_points_connected(2, 1, false));

	// Neither point keeps a stale one-way record: removing one leaves the other clean.
	graph->remove_point(2);
	EXPECT_TRUE(connections(1).empty());
	EXPECT_FALSE(graph->are_points_connected(1, 2));
}

TEST_F(AStar3DGraph, AOneWayConnectionIsListedAndQueriedFromItsSourceOnly) {
	add_points({ 1, 2 });
	graph->connect_points(2, 1, false);
	EXPECT_TRUE(graph->are_points_connected(1, 2));
	EXPECT_FALSE(graph->are_points_connected(1, 2, false));
	EXPECT_TRUE(graph->are_points_connected(2, 1, false));
	EXPECT_TRUE(connections(1).empty());
	EXPECT_EQ(connections(2), (std::vector<int64_t>{ 1 }));
}

TEST_F(AStar3DGraph, DisconnectingOneDirectionKeepsTheOther) {
	add_points({ 1, 2, 3 });
	graph->connect_points(1, 2);
	graph->disconnect_points(1, 2, false);
	EXPECT_TRUE(connections(1).empty());
	EXPECT_EQ(connections(2), (std::vector<int64_t>{ 1 }));
	EXPECT_FALSE(graph->are_points_connected(1, 2, false));
	EXPECT_TRUE(graph->are_points_connected(2, 1, false));

	// Point 1 now knows that 2 reaches it: removing 1 cleans 2's list.
	graph->remove_point(1);
	EXPECT_TRUE(connections(2).empty());

	ReportCapture capture;
	graph->disconnect_points(2, 3);
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(AStar3DGraph, RemovingAPointRemovesTheConnectionsTowardsIt) {
	add_points({ 1, 2, 3 });
	graph->connect_points(2, 1, false);
	graph->connect_points(3, 1);
	graph->remove_point(1);
	EXPECT_TRUE(connections(2).empty());
	EXPECT_TRUE(connections(3).empty());
	EXPECT_FALSE(graph->are_points_connected(2, 1));
	EXPECT_FALSE(graph->are_points_connected(3, 1));
	// No segment is left to measure against.
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector3(1, 1, 1)), Vector3());
}

// Random connects, disconnects and removals against a set of directed edges: the connection lists
// and every kind of connection query must agree with it after each step.
TEST_F(AStar3DGraph, ConnectionBookkeepingMatchesADirectedEdgeModel) {
	std::mt19937 random(7);
	std::set<int64_t> alive;
	std::set<std::pair<int64_t, int64_t>> edges;
	const int64_t id_range = 12;
	for (int64_t id = 0; id < id_range; id++) {
		graph->add_point(id, Vector3());
		alive.insert(id);
	}
	for (int step = 0; step < 3000; step++) {
		const int64_t a = int64_t(random() % id_range);
		const int64_t b = int64_t(random() % id_range);
		const bool both = random() % 2 == 0;
		const uint32_t action = random() % 10;
		if (a == b || !alive.count(a) || !alive.count(b)) {
			if (action == 0 && !alive.count(a)) {
				graph->add_point(a, Vector3());
				alive.insert(a);
			}
			continue;
		}
		if (action < 5) {
			graph->connect_points(a, b, both);
			edges.insert({ a, b });
			if (both) {
				edges.insert({ b, a });
			}
		} else if (action < 9) {
			graph->disconnect_points(a, b, both);
			edges.erase({ a, b });
			if (both) {
				edges.erase({ b, a });
			}
		} else {
			graph->remove_point(a);
			alive.erase(a);
			for (auto it = edges.begin(); it != edges.end();) {
				it = (it->first == a || it->second == a) ? edges.erase(it) : std::next(it);
			}
		}

		for (int64_t id : alive) {
			std::vector<int64_t> listed = connections(id);
			std::sort(listed.begin(), listed.end());
			std::vector<int64_t> expected;
			for (const auto &edge : edges) {
				if (edge.first == id) {
					expected.push_back(edge.second);
				}
			}
			ASSERT_EQ(listed, expected) << "point " << id << " at step " << step;
		}
		for (int64_t x = 0; x < id_range; x++) {
			for (int64_t y = 0; y < id_range; y++) {
				const bool forward = edges.count({ x, y }) != 0;
				const bool backward = edges.count({ y, x }) != 0;
				ASSERT_EQ(graph->are_points_connected(x, y, false), forward) << x << "->" << y << " at " << step;
				ASSERT_EQ(graph->are_points_connected(x, y), forward || backward) << x << "-" << y << " at " << step;
			}
		}
	}
}

TEST_F(AStar3DGraph, ClosestPointPrefersTheSmallerIdOnATieAndSkipsDisabledPoints) {
	graph->add_point(9, Vector3(-1, 0, 0));
	graph->add_point(4, Vector3(1, 0, 0));
	graph->add_point(7, Vector3(5, 0, 0));
	EXPECT_EQ(graph->get_closest_point(Vector3()), 4);
	EXPECT_EQ(graph->get_closest_point(Vector3(4, 0, 0)), 7);

	for (int64_t id : { 9, 4, 7 }) {
		graph->set_point_disabled(id);
	}
	EXPECT_EQ(graph->get_closest_point(Vector3()), -1);
	EXPECT_EQ(graph->get_closest_point(Vector3(), true), 4);
}

TEST_F(AStar3DGraph, ClosestPointIgnoresPointsBeyondTheInitialBound) {
	EXPECT_EQ(graph->get_closest_point(Vector3()), -1);
	graph->add_point(1, Vector3(2e10f, 0, 0));
	EXPECT_EQ(graph->get_closest_point(Vector3()), -1);
	graph->add_point(2, Vector3(9e9f, 0, 0));
	EXPECT_EQ(graph->get_closest_point(Vector3()), 2);
}

TEST_F(AStar3DGraph, ClosestPositionInSegmentProjectsOntoEnabledConnections) {
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector3(3, 3, 3)), Vector3());

	graph->add_point(1, Vector3(0, 0, 0));
	graph->add_point(2, Vector3(10, 0, 0));
	graph->add_point(3, Vector3(4, 4, 4));
	graph->add_point(4, Vector3(4, 4, 4));
	graph->connect_points(1, 2, false);
	expect_vector_near(graph->get_closest_position_in_segment(Vector3(3, 5, 0)), Vector3(3, 0, 0));
	expect_vector_near(graph->get_closest_position_in_segment(Vector3(-4, 1, 0)), Vector3(0, 0, 0));
	expect_vector_near(graph->get_closest_position_in_segment(Vector3(14, 1, 0)), Vector3(10, 0, 0));

	// A connection between two points at one position is that position.
	graph->connect_points(3, 4);
	expect_vector_near(graph->get_closest_position_in_segment(Vector3(4, 5, 4)), Vector3(4, 4, 4));

	// A connection with a disabled end is ignored.
	graph->set_point_disabled(4);
	expect_vector_near(graph->get_closest_position_in_segment(Vector3(4, 5, 4)), Vector3(4, 0, 0));
	graph->set_point_disabled(1);
	EXPECT_EQ(graph->get_closest_position_in_segment(Vector3(4, 5, 4)), Vector3());
}

TEST_F(AStar3DGraph, ClosestPositionInSegmentKeepsTheFirstSegmentOnATie) {
	// Two segments equally far from the query: the one stored first wins.
	graph->add_point(1, Vector3(-1, 1, 0));
	graph->add_point(2, Vector3(1, 1, 0));
	graph->add_point(3, Vector3(-1, -1, 0));
	graph->add_point(4, Vector3(1, -1, 0));
	graph->connect_points(3, 4);
	graph->connect_points(1, 2);
	expect_vector_near(graph->get_closest_position_in_segment(Vector3()), Vector3(0, -1, 0));
	// Reconnecting moves a segment to the end of the set.
	graph->connect_points(4, 3, false);
	expect_vector_near(graph->get_closest_position_in_segment(Vector3()), Vector3(0, 1, 0));
}

namespace {

struct RefusedOperation {
	const char *description;
	std::function<void(AStar3D &)> action;
	const char *function;
	const char *error;
	const char *message;
};

} // namespace

TEST_F(AStar3DGraph, RefusedOperationsReportExactlyAndChangeNothing) {
	add_points({ 1, 2 });
	const RefusedOperation cases[] = {
		{ "negative id", [](AStar3D &g) { g.add_point(-1, Vector3()); }, "add_point", "Condition \"p_id < 0\" is true.",
				"Can't add a point with negative id: -1." },
		{ "negative id and weight", [](AStar3D &g) { g.add_point(-3, Vector3(), -1); }, "add_point",
				"Condition \"p_id < 0\" is true.", "Can't add a point with negative id: -3." },
		{ "negative weight", [](AStar3D &g) { g.add_point(3, Vector3(), -0.5f); }, "add_point",
				"Condition \"p_weight_scale < 0.0\" is true.",
				"Can't add a point with weight scale less than 0.0: -0.500000." },
		{ "position of a missing point", [](AStar3D &g) { EXPECT_EQ(g.get_point_position(8), Vector3()); },
				"get_point_position", "Condition \"!point_entry\" is true. Returning: Vector3()",
				"Can't get point's position. Point with id: 8 doesn't exist." },
		{ "moving a missing point", [](AStar3D &g) { g.set_point_position(8, Vector3(1, 1, 1)); },
				"set_point_position", "Condition \"!point_entry\" is true.",
				"Can't set point's position. Point with id: 8 doesn't exist." },
		{ "weight of a missing point", [](AStar3D &g) { EXPECT_EQ(g.get_point_weight_scale(8), 0.0f); },
				"get_point_weight_scale", "Condition \"!point_entry\" is true. Returning: 0",
				"Can't get point's weight scale. Point with id: 8 doesn't exist." },
		{ "weighting a missing point", [](AStar3D &g) { g.set_point_weight_scale(8, -2); }, "set_point_weight_scale",
				"Condition \"!point_entry\" is true.",
				"Can't set point's weight scale. Point with id: 8 doesn't exist." },
		{ "negative weight scale", [](AStar3D &g) { g.set_point_weight_scale(1, -2); }, "set_point_weight_scale",
				"Condition \"p_weight_scale < 0.0\" is true.",
				"Can't set point's weight scale less than 0.0: -2.000000." },
		{ "removing a missing point", [](AStar3D &g) { g.remove_point(8); }, "remove_point",
				"Condition \"!point_entry\" is true.", "Can't remove point. Point with id: 8 doesn't exist." },
		{ "connecting a point to itself", [](AStar3D &g) { g.connect_points(4, 4); }, "connect_points",
				"Condition \"p_id == p_with_id\" is true.", "Can't connect point with id: 4 to itself." },
		{ "connecting from a missing point", [](AStar3D &g) { g.connect_points(8, 9); }, "connect_points",
				"Condition \"!a_entry\" is true.", "Can't connect points. Point with id: 8 doesn't exist." },
		{ "connecting to a missing point", [](AStar3D &g) { g.connect_points(1, 9); }, "connect_points",
				"Condition \"!b_entry\" is true.", "Can't connect points. Point with id: 9 doesn't exist." },
		{ "disconnecting from a missing point", [](AStar3D &g) { g.disconnect_points(8, 9); }, "disconnect_points",
				"Condition \"!a_entry\" is true.", "Can't disconnect points. Point with id: 8 doesn't exist." },
		{ "disconnecting a missing point", [](AStar3D &g) { g.disconnect_points(2, 9, false); }, "disconnect_points",
				"Condition \"!b_entry\" is true.", "Can't disconnect points. Point with id: 9 doesn't exist." },
		{ "connections of a missing point", [](AStar3D &g) { EXPECT_TRUE(g.get_point_connections(8).is_empty()); },
				"get_point_connections", "Condition \"!p_entry\" is true. Returning: Vector<int64_t>()",
				"Can't get point's connections. Point with id: 8 doesn't exist." },
		{ "disabling a missing point", [](AStar3D &g) { g.set_point_disabled(8); }, "set_point_disabled",
				"Condition \"!p_entry\" is true.", "Can't set if point is disabled. Point with id: 8 doesn't exist." },
		{ "state of a missing point", [](AStar3D &g) { EXPECT_FALSE(g.is_point_disabled(8)); }, "is_point_disabled",
				"Condition \"!p_entry\" is true. Returning: false",
				"Can't get if point is disabled. Point with id: 8 doesn't exist." },
		{ "reserving nothing", [](AStar3D &g) { g.reserve_space(0); }, "reserve_space",
				"Condition \"p_num_nodes <= 0\" is true.", "New capacity must be greater than 0, new was: 0." },
		{ "reserving a negative count", [](AStar3D &g) { g.reserve_space(-7); }, "reserve_space",
				"Condition \"p_num_nodes <= 0\" is true.", "New capacity must be greater than 0, new was: -7." },
	};
	for (const RefusedOperation &c : cases) {
		SCOPED_TRACE(c.description);
		ReportCapture capture;
		c.action(*graph.operator->());
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, c.function);
		EXPECT_EQ(report.file, "core/math/a_star");
		EXPECT_EQ(report.error, c.error);
		EXPECT_EQ(report.message, c.message);
		EXPECT_EQ(report.type, ERROR_TYPE_ERROR);
	}
	EXPECT_EQ(ids_of(graph->get_point_ids()), (std::vector<int64_t>{ 1, 2 }));
	EXPECT_EQ(graph->get_point_weight_scale(1), 1.0f);
	EXPECT_EQ(graph->get_point_capacity(), 16);
	EXPECT_TRUE(connections(1).empty());
}

TEST_F(AStar3DGraph, QueriesThatNeedNoPointNeverReport) {
	ReportCapture capture;
	EXPECT_FALSE(graph->has_point(3));
	EXPECT_FALSE(graph->are_points_connected(3, 4));
	EXPECT_FALSE(graph->are_points_connected(3, 4, false));
	EXPECT_TRUE(graph->get_point_ids().is_empty());
	EXPECT_EQ(graph->get_closest_point(Vector3(1, 2, 3), true), -1);
	graph->clear();
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(AStar3DGraph, ExtremeValuesNeitherCrashNorHang) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float infinity = std::numeric_limits<float>::infinity();
	graph->add_point(INT64_MAX, Vector3(nan, 0, 0));
	graph->add_point(0, Vector3(infinity, -infinity, 0), nan);
	graph->add_point(1, Vector3(1, 1, 1), infinity);
	graph->add_point(2, Vector3());
	graph->connect_points(INT64_MAX, 0);
	graph->connect_points(0, 1);
	graph->connect_points(1, 2);
	graph->connect_points(2, INT64_MAX);
	for (int64_t from : { int64_t(0), int64_t(1), int64_t(2), INT64_MAX }) {
		for (int64_t to : { int64_t(0), int64_t(1), int64_t(2), INT64_MAX }) {
			const std::vector<int64_t> path = ids_of(graph->get_id_path(from, to, true));
			ASSERT_FALSE(path.empty());
			EXPECT_EQ(path.front(), from);
			EXPECT_LE(path.size(), 4u);
		}
	}
	EXPECT_NE(graph->get_closest_point(Vector3()), -1);
	graph->get_closest_position_in_segment(Vector3(nan, nan, nan));

	// The largest id taken and offered next: the search for a free id wraps around.
	graph->remove_point(INT64_MAX);
	EXPECT_EQ(graph->get_available_point_id(), INT64_MAX);
	graph->add_point(INT64_MAX, Vector3());
	EXPECT_EQ(graph->get_available_point_id(), 3);
}
