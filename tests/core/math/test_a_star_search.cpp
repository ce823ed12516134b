// AStar3D search: paths against Dijkstra on random graphs, partial paths, weights, the open list's
// tie-breaks, the cost and filter hooks (scripts and C++ overrides) and the path queries' reports.
#include "core/math/a_star.h"
#include "core/math/a_star_open_list.h"

#include "tests/core/math/a_star_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <queue>
#include <random>
#include <utility>
#include <vector>

namespace {

// Costs read from tables, so that a test can set up exact ties; a missing entry costs 1 to step
// and 0 to estimate.
class TableCostAStar3D : public AStar3D {
	ZMCLASS(TableCostAStar3D, AStar3D);

public:
	std::map<std::pair<int64_t, int64_t>, float> step_costs;
	std::map<int64_t, float> estimates;
	mutable std::vector<int64_t> estimated_from;

protected:
	real_t _estimate_cost(int64_t p_from_id, int64_t) const override {
		estimated_from.push_back(p_from_id);
		const auto found = estimates.find(p_from_id);
		return found == estimates.end() ? 0.0f : found->second;
	}
	real_t _compute_cost(int64_t p_from_id, int64_t p_to_id) const override {
		const auto found = step_costs.find({ p_from_id, p_to_id });
		return found == step_costs.end() ? 1.0f : found->second;
	}
};

// Lets the tests call the built-in hooks directly.
class ExposedAStar3D : public AStar3D {
	ZMCLASS(ExposedAStar3D, AStar3D);

public:
	using AStar3D::_compute_cost;
	using AStar3D::_estimate_cost;
};

struct Record {
	float f_score = 0;
	float g_score = 0;
	char name = '?';
};

std::string pop_all(AStarOpenList<Record> &p_list) {
	std::string order;
	while (!p_list.is_empty()) {
		order += p_list.top()->name;
		p_list.pop();
	}
	return order;
}

class AStar3DSearch : public testing::Test {
protected:
	Ref<AStar3D> graph;
	HookScript::Record script;

	void SetUp() override { graph.instantiate(); }

	void attach_script() { graph->set_script_instance(memnew<HookScript>(&script)); }

	// Points 1 .. 5 on a line, one unit apart, each connected both ways to the next.
	void build_line() {
		for (int64_t id = 1; id <= 5; id++) {
			graph->add_point(id, Vector3(float(id), 0, 0));
		}
		for (int64_t id = 1; id < 5; id++) {
			graph->connect_points(id, id + 1);
		}
	}
};

} // namespace

TEST(AStarOpenList, TakesTheLowestFThenTheHighestG) {
	Record records[] = { { 5, 1, 'a' }, { 3, 1, 'b' }, { 3, 2, 'c' }, { 4, 9, 'd' }, { 3, 0, 'e' }, { 1, 0, 'f' } };
	AStarOpenList<Record> list;
	for (Record &record : records) {
		list.push(&record);
	}
	EXPECT_EQ(pop_all(list), "fcbeda");
}

TEST(AStarOpenList, FullTiesFollowTheSiftOrderThatPrefersTheRightChild) {
	Record records[] = { { 1, 1, 'a' }, { 1, 1, 'b' }, { 1, 1, 'c' }, { 1, 1, 'd' }, { 1, 1, 'e' } };
	AStarOpenList<Record> list;
	for (Record &record : records) {
		list.push(&record);
	}
	// a is taken first; then the hole at the top takes the right child c over its equal b, and the
	// last record refills the hole it leaves, and so on.
	EXPECT_EQ(pop_all(list), "acebd");
}

TEST(AStarOpenList, AnImprovedRecordMovesUp) {
	Record records[] = { { 2, 0, 'a' }, { 3, 0, 'b' }, { 4, 0, 'c' }, { 5, 0, 'd' } };
	AStarOpenList<Record> list;
	for (Record &record : records) {
		list.push(&record);
	}
	records[3].f_score = 1;
	list.improve(&records[3]);
	EXPECT_EQ(pop_all(list), "dabc");
}

TEST_F(AStar3DSearch, APathFromAPointToItselfIsThatPointAndCallsNoHook) {
	build_line();
	attach_script();
	EXPECT_EQ(ids_of(graph->get_id_path(3, 3)), (std::vector<int64_t>{ 3 }));
	EXPECT_TRUE(script.calls.empty());

	graph->set_point_disabled(3);
	EXPECT_TRUE(graph->get_id_path(3, 3).is_empty());
	EXPECT_TRUE(graph->get_id_path(3, 3, true).is_empty());
	EXPECT_TRUE(graph->get_id_path(3, 5, true).is_empty());
}

TEST_F(AStar3DSearch, ADisabledEndGivesNothingOrThePathToTheClosestReachablePoint) {
	build_line();
	graph->set_point_disabled(5);
	EXPECT_TRUE(graph->get_id_path(1, 5).is_empty());
	EXPECT_EQ(ids_of(graph->get_id_path(1, 5, true)), (std::vector<int64_t>{ 1, 2, 3, 4 }));

	graph->set_point_disabled(3);
	EXPECT_EQ(ids_of(graph->get_id_path(1, 5, true)), (std::vector<int64_t>{ 1, 2 }));
	EXPECT_EQ(positions_of(graph->get_point_path(1, 5, true)),
			(std::vector<Vector3>{ Vector3(1, 0, 0), Vector3(2, 0, 0) }));
}

TEST_F(AStar3DSearch, UnconnectedPointsGiveTheStartAloneAsAPartialPath) {
	graph->add_point(1, Vector3());
	graph->add_point(2, Vector3(1, 0, 0));
	EXPECT_TRUE(graph->get_id_path(1, 2).is_empty());
	EXPECT_EQ(ids_of(graph->get_id_path(1, 2, true)), (std::vector<int64_t>{ 1 }));
}

TEST_F(AStar3DSearch, OneWayConnectionsAreFollowedInTheirDirectionOnly) {
	graph->add_point(1, Vector3());
	graph->add_point(2, Vector3(1, 0, 0));
	graph->connect_points(1, 2, false);
	EXPECT_EQ(ids_of(graph->get_id_path(1, 2)), (std::vector<int64_t>{ 1, 2 }));
	EXPECT_TRUE(graph->get_id_path(2, 1).is_empty());
}

TEST_F(AStar3DSearch, WeightScalesPriceTheEnteredPoint) {
	// 1 -> 2 -> 4 is the short route, 1 -> 3 -> 4 the detour.
	graph->add_point(1, Vector3(0, 0, 0));
	graph->add_point(2, Vector3(1, 0, 0));
	graph->add_point(3, Vector3(1, 0.5f, 0));
	graph->add_point(4, Vector3(2, 0, 0));
	graph->connect_points(1, 2);
	graph->connect_points(2, 4);
	graph->connect_points(1, 3);
	graph->connect_points(3, 4);
	EXPECT_EQ(ids_of(graph->get_id_path(1, 4)), (std::vector<int64_t>{ 1, 2, 4 }));
	graph->set_point_weight_scale(2, 10);
	EXPECT_EQ(ids_of(graph->get_id_path(1, 4)), (std::vector<int64_t>{ 1, 3, 4 }));
	// The start's weight never counts, and a weight of 0 makes entering free.
	graph->set_point_weight_scale(1, 1000);
	graph->set_point_weight_scale(3, 0);
	graph->set_point_weight_scale(2, 1);
	EXPECT_EQ(ids_of(graph->get_id_path(1, 4)), (std::vector<int64_t>{ 1, 3, 4 }));
}

TEST_F(AStar3DSearch, EqualRoutesFollowTheInsertionOrderOfTheConnections) {
	const auto square = [](bool p_first_via_2) {
		Ref<AStar3D> g;
		g.instantiate();
		g->add_point(1, Vector3(0, 0, 0));
		g->add_point(2, Vector3(1, 0, 0));
		g->add_point(3, Vector3(0, 1, 0));
		g->add_point(4, Vector3(1, 1, 0));
		g->connect_points(1, p_first_via_2 ? 2 : 3);
		g->connect_points(1, p_first_via_2 ? 3 : 2);
		g->connect_points(2, 4);
		g->connect_points(3, 4);
		return ids_of(g->get_id_path(1, 4));
	};
	EXPECT_EQ(square(true), (std::vector<int64_t>{ 1, 2, 4 }));
	EXPECT_EQ(square(false), (std::vector<int64_t>{ 1, 3, 4 }));
}

TEST_F(AStar3DSearch, EqualFScoresPreferThePointFartherAlong) {
	// 1 -> 2 -> 4 and 1 -> 3 -> 4 both cost 3 and both middle points have f = 3; 3 has the larger g,
	// so it is expanded first and reaches 4 first.
	Ref<TableCostAStar3D> g;
	g.instantiate();
	for (int64_t id = 1; id <= 4; id++) {
		g->add_point(id, Vector3());
	}
	g->connect_points(1, 2);
	g->connect_points(1, 3);
	g->connect_points(2, 4);
	g->connect_points(3, 4);
	g->step_costs = { { { 1, 2 }, 1.0f }, { { 1, 3 }, 2.0f }, { { 2, 4 }, 2.0f }, { { 3, 4 }, 1.0f } };
	g->estimates = { { 1, 3.0f }, { 2, 2.0f }, { 3, 1.0f } };
	EXPECT_EQ(ids_of(g->get_id_path(1, 4)), (std::vector<int64_t>{ 1, 3, 4 }));
}

TEST_F(AStar3DSearch, FullTiesAreExpandedInTheHeapsOrder) {
	// Breadth-first costs: 1 opens 2, 3, 4 and 5 with equal scores. The heap hands out 2, then 4 (the
	// right child is preferred on a full tie), so 4, not 3, is the first to reach 6.
	Ref<TableCostAStar3D> g;
	g.instantiate();
	for (int64_t id = 1; id <= 6; id++) {
		g->add_point(id, Vector3());
	}
	for (int64_t id = 2; id <= 5; id++) {
		g->connect_points(1, id);
	}
	g->connect_points(3, 6);
	g->connect_points(4, 6);
	EXPECT_EQ(ids_of(g->get_id_path(1, 6)), (std::vector<int64_t>{ 1, 4, 6 }));
}

TEST_F(AStar3DSearch, TheSameGraphBuiltTheSameWayAlwaysGivesTheSamePath) {
	const auto grid_path = []() {
		Ref<AStar3D> g;
		g.instantiate();
		for (int64_t y = 0; y < 6; y++) {
			for (int64_t x = 0; x < 6; x++) {
				g->add_point(y * 6 + x, Vector3(float(x), float(y), 0));
				if (x > 0) {
					g->connect_points(y * 6 + x, y * 6 + x - 1);
				}
				if (y > 0) {
					g->connect_points(y * 6 + x, (y - 1) * 6 + x);
				}
			}
		}
		return ids_of(g->get_id_path(0, 35));
	};
	const std::vector<int64_t> first = grid_path();
	EXPECT_EQ(first.size(), 11u);
	for (int run = 0; run < 3; run++) {
		EXPECT_EQ(grid_path(), first);
	}
}

namespace {

// Shortest distances from p_from over the connections, the entered point's weight scaling each step.
std::vector<double> dijkstra(const std::vector<Vector3> &p_positions, const std::vector<float> &p_weights,
		const std::vector<std::vector<int>> &p_outgoing, const std::vector<bool> &p_enabled, int p_from) {
	std::vector<double> distance(p_positions.size(), std::numeric_limits<double>::infinity());
	using Entry = std::pair<double, int>;
	std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
	distance[p_from] = 0;
	queue.push({ 0, p_from });
	while (!queue.empty()) {
		const auto [d, point] = queue.top();
		queue.pop();
		if (d > distance[point]) {
			continue;
		}
		for (int next : p_outgoing[point]) {
			if (!p_enabled[next]) {
				continue;
			}
			const double candidate = d + double(p_positions[point].distance_to(p_positions[next])) * p_weights[next];
			if (candidate < distance[next]) {
				distance[next] = candidate;
				queue.push({ candidate, next });
			}
		}
	}
	return distance;
}

} // namespace

// With weights of at least 1 the distance estimate never overestimates, so every path must be a
// shortest one; it must also use existing connections and enabled points only.
TEST_F(AStar3DSearch, PathsOnRandomGraphsAreShortestAndFollowConnections) {
	std::mt19937 random(11);
	std::uniform_real_distribution<float> coordinate(0, 100);
	for (int round = 0; round < 20; round++) {
		Ref<AStar3D> g;
		g.instantiate();
		const int count = 60;
		std::vector<Vector3> positions;
		std::vector<float> weights;
		std::vector<bool> enabled;
		std::vector<std::vector<int>> outgoing(count);
		for (int id = 0; id < count; id++) {
			positions.push_back(Vector3(coordinate(random), coordinate(random), coordinate(random)));
			weights.push_back(1.0f + float(random() % 4));
			enabled.push_back(random() % 8 != 0);
			g->add_point(id, positions.back(), weights.back());
			g->set_point_disabled(id, !enabled.back());
		}
		for (int edge = 0; edge < count * 3; edge++) {
			const int a = int(random() % count);
			const int b = int(random() % count);
			if (a == b) {
				continue;
			}
			const bool both = random() % 3 != 0;
			g->connect_points(a, b, both);
			outgoing[a].push_back(b);
			if (both) {
				outgoing[b].push_back(a);
			}
		}
		for (int query = 0; query < 10; query++) {
			const int from = int(random() % count);
			const int to = int(random() % count);
			const std::vector<double> best = dijkstra(positions, weights, outgoing, enabled, from);
			const std::vector<int64_t> path = ids_of(g->get_id_path(from, to));
			if (!enabled[from] || !enabled[to] || std::isinf(best[to])) {
				EXPECT_TRUE(path.empty() || (from == to && enabled[from])) << round << ": " << from << " -> " << to;
				continue;
			}
			ASSERT_FALSE(path.empty()) << round << ": " << from << " -> " << to;
			EXPECT_EQ(path.front(), from);
			EXPECT_EQ(path.back(), to);
			double cost = 0;
			for (size_t i = 1; i < path.size(); i++) {
				EXPECT_TRUE(g->are_points_connected(path[i - 1], path[i], false));
				EXPECT_TRUE(enabled[path[i]]);
				cost += double(positions[path[i - 1]].distance_to(positions[path[i]])) * weights[path[i]];
			}
			EXPECT_NEAR(cost, best[to], 1e-3 * (1 + best[to])) << round << ": " << from << " -> " << to;
		}
	}
}

TEST_F(AStar3DSearch, ScriptCostsReplaceTheDistances) {
	// Far apart in space, but one step each with a script that prices every step at 1.
	graph->add_point(1, Vector3(0, 0, 0));
	graph->add_point(2, Vector3(100, 0, 0));
	graph->add_point(3, Vector3(1, 1, 0));
	graph->add_point(4, Vector3(2, 2, 0));
	graph->add_point(5, Vector3(3, 3, 0));
	graph->connect_points(1, 2);
	graph->connect_points(2, 5);
	graph->connect_points(1, 3);
	graph->connect_points(3, 4);
	graph->connect_points(4, 5);
	EXPECT_EQ(ids_of(graph->get_id_path(1, 5)), (std::vector<int64_t>{ 1, 3, 4, 5 }));

	script.bodies["_compute_cost"] = [](const Variant &, const Variant &) { return Variant(1); };
	script.bodies["_estimate_cost"] = [](const Variant &, const Variant &) { return Variant(0.0); };
	attach_script();
	EXPECT_EQ(ids_of(graph->get_id_path(1, 5)), (std::vector<int64_t>{ 1, 2, 5 }));
	// The hooks receive the two ids as ints.
	ASSERT_FALSE(script.calls.empty());
	EXPECT_EQ(script.calls.front().second[0].get_type(), Variant::INT);

	// With unit steps the search minimises the sum of the entered points' weights.
	graph->set_point_weight_scale(2, 5);
	EXPECT_EQ(ids_of(graph->get_id_path(1, 5)), (std::vector<int64_t>{ 1, 3, 4, 5 }));
}

TEST_F(AStar3DSearch, EachSearchEstimatesTheStartTwice) {
	graph->add_point(1, Vector3());
	graph->add_point(2, Vector3(3, 0, 0));
	script.bodies["_estimate_cost"] = [](const Variant &, const Variant &) { return Variant(1.5); };
	attach_script();
	for (int search = 1; search <= 2; search++) {
		EXPECT_EQ(ids_of(graph->get_id_path(1, 2, true)), (std::vector<int64_t>{ 1 }));
		EXPECT_EQ(script.count("_estimate_cost"), 2 * search);
	}
	EXPECT_EQ(script.calls.front().second[0], Variant(int64_t(1)));
	EXPECT_EQ(script.calls.front().second[1], Variant(int64_t(2)));
	// A search stopped by the first checks asks nothing.
	graph->set_point_disabled(2);
	EXPECT_TRUE(graph->get_id_path(1, 2).is_empty());
	EXPECT_EQ(script.count("_estimate_cost"), 4);
}

TEST_F(AStar3DSearch, AScriptWithoutAHookLeavesTheDistanceInForce) {
	build_line();
	graph->add_point(6, Vector3(3, 1, 0));
	graph->connect_points(1, 6);
	graph->connect_points(6, 5);
	script.bodies["_something_else"] = [](const Variant &, const Variant &) { return Variant(); };
	attach_script();
	// Through 6 costs about 4.5, along the line 4.
	EXPECT_EQ(ids_of(graph->get_id_path(1, 5)), (std::vector<int64_t>{ 1, 2, 3, 4, 5 }));
	EXPECT_EQ(script.count("_compute_cost"), 5);
}

TEST_F(AStar3DSearch, TheNeighborFilterForbidsStepsOnlyWhileEnabled) {
	// 1 -> 2 -> 4 is direct; 1 -> 3 -> 2 -> 4 comes back to 2 from another point.
	graph->add_point(1, Vector3(0, 0, 0));
	graph->add_point(2, Vector3(1, 0, 0));
	graph->add_point(3, Vector3(1, 1, 0));
	graph->add_point(4, Vector3(2, 0, 0));
	graph->connect_points(1, 2);
	graph->connect_points(2, 4);
	graph->connect_points(1, 3);
	graph->connect_points(3, 2);
	script.bodies["_filter_neighbor"] = [](const Variant &p_from, const Variant &p_to) {
		return Variant(int64_t(p_from) == 1 && int64_t(p_to) == 2);
	};
	attach_script();

	EXPECT_EQ(ids_of(graph->get_id_path(1, 4)), (std::vector<int64_t>{ 1, 2, 4 }));
	EXPECT_EQ(script.count("_filter_neighbor"), 0);

	graph->set_neighbor_filter_enabled(true);
	EXPECT_TRUE(graph->is_neighbor_filter_enabled());
	EXPECT_EQ(ids_of(graph->get_id_path(1, 4)), (std::vector<int64_t>{ 1, 3, 2, 4 }));
	EXPECT_GT(script.count("_filter_neighbor"), 0);
}

TEST_F(AStar3DSearch, ACppSubclassOverridesTheCosts) {
	Ref<TableCostAStar3D> g;
	g.instantiate();
	g->add_point(1, Vector3(0, 0, 0));
	g->add_point(2, Vector3(1, 0, 0));
	g->add_point(3, Vector3(50, 0, 0));
	g->add_point(4, Vector3(2, 0, 0));
	g->connect_points(1, 2);
	g->connect_points(2, 4);
	g->connect_points(1, 3);
	g->connect_points(3, 4);
	g->step_costs[{ 1, 2 }] = 10;
	EXPECT_EQ(ids_of(g->get_id_path(1, 4)), (std::vector<int64_t>{ 1, 3, 4 }));
	EXPECT_EQ(g->estimated_from.front(), 1);
	EXPECT_EQ(g->estimated_from[1], 1);
}

TEST_F(AStar3DSearch, PathQueriesAndBuiltInHooksReportMissingPoints) {
	Ref<ExposedAStar3D> g;
	g.instantiate();
	g->add_point(1, Vector3());
	const struct {
		const char *description;
		std::function<void()> action;
		const char *function;
		const char *error;
		const char *message;
	} cases[] = {
		{ "id path from a missing point", [&]() { EXPECT_TRUE(g->get_id_path(7, 1).is_empty()); }, "get_id_path",
				"Condition \"!a_entry\" is true. Returning: Vector<int64_t>()",
				"Can't get id path. Point with id: 7 doesn't exist." },
		{ "id path to a missing point", [&]() { EXPECT_TRUE(g->get_id_path(1, 8, true).is_empty()); }, "get_id_path",
				"Condition \"!b_entry\" is true. Returning: Vector<int64_t>()",
				"Can't get id path. Point with id: 8 doesn't exist." },
		{ "point path from a missing point", [&]() { EXPECT_TRUE(g->get_point_path(7, 1).is_empty()); },
				"get_point_path", "Condition \"!a_entry\" is true. Returning: Vector<Vector3>()",
				"Can't get point path. Point with id: 7 doesn't exist." },
		{ "point path to a missing point", [&]() { EXPECT_TRUE(g->get_point_path(1, 8).is_empty()); },
				"get_point_path", "Condition \"!b_entry\" is true. Returning: Vector<Vector3>()",
				"Can't get point path. Point with id: 8 doesn't exist." },
		{ "estimate from a missing point", [&]() { EXPECT_EQ(g->_estimate_cost(7, 1), 0.0f); }, "_estimate_cost",
				"Condition \"!from_entry\" is true. Returning: 0", "Can't estimate cost. Point with id: 7 doesn't exist." },
		{ "estimate to a missing point", [&]() { EXPECT_EQ(g->_estimate_cost(1, 8), 0.0f); }, "_estimate_cost",
				"Condition \"!end_entry\" is true. Returning: 0", "Can't estimate cost. Point with id: 8 doesn't exist." },
		{ "cost from a missing point", [&]() { EXPECT_EQ(g->_compute_cost(7, 1), 0.0f); }, "_compute_cost",
				"Condition \"!from_entry\" is true. Returning: 0", "Can't compute cost. Point with id: 7 doesn't exist." },
		{ "cost to a missing point", [&]() { EXPECT_EQ(g->_compute_cost(1, 8), 0.0f); }, "_compute_cost",
				"Condition \"!to_entry\" is true. Returning: 0", "Can't compute cost. Point with id: 8 doesn't exist." },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.description);
		ReportCapture capture;
		c.action();
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, c.function);
		EXPECT_EQ(report.file, "core/math/a_star");
		EXPECT_EQ(report.error, c.error);
		EXPECT_EQ(report.message, c.message);
	}
}

TEST_F(AStar3DSearch, BuiltInCostsAreTheDistanceBetweenThePoints) {
	Ref<ExposedAStar3D> g;
	g.instantiate();
	g->add_point(1, Vector3(1, 2, 3));
	g->add_point(2, Vector3(3, 5, 9));
	EXPECT_FLOAT_EQ(g->_compute_cost(1, 2), 7.0f);
	EXPECT_FLOAT_EQ(g->_estimate_cost(2, 1), 7.0f);
}

TEST_F(AStar3DSearch, ASearchAfterChangesSeesTheNewGraph) {
	build_line();
	EXPECT_EQ(ids_of(graph->get_id_path(1, 5)).size(), 5u);
	graph->disconnect_points(3, 4);
	EXPECT_TRUE(graph->get_id_path(1, 5).is_empty());
	EXPECT_EQ(ids_of(graph->get_id_path(1, 5, true)), (std::vector<int64_t>{ 1, 2, 3 }));
	graph->connect_points(3, 4);
	graph->remove_point(2);
	EXPECT_TRUE(graph->get_id_path(1, 5).is_empty());
	graph->add_point(2, Vector3(2, 0, 0));
	graph->connect_points(1, 2);
	graph->connect_points(2, 3);
	EXPECT_EQ(ids_of(graph->get_id_path(5, 1)), (std::vector<int64_t>{ 5, 4, 3, 2, 1 }));
}
