// AStarGrid2D: cell positions, heuristics, diagonal modes, plain and jump searches against a
// breadth-first reference, partial paths, cost overrides, rebuilding, and the script interface's
// checks with their exact reports.
#include "core/math/a_star_grid_2d.h"

#include "core/variant/dictionary.h"
#include "tests/core/math/a_star_test_support.h"
#include "tests/core/math/math_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

class ExposedAStarGrid2D : public AStarGrid2D {
	ZMCLASS(ExposedAStarGrid2D, AStarGrid2D);

public:
	using AStarGrid2D::_compute_cost;
	using AStarGrid2D::_estimate_cost;
};

// Entering one chosen cell costs 100, every other step 1; nothing is estimated.
class AvoidingGrid : public AStarGrid2D {
	ZMCLASS(AvoidingGrid, AStarGrid2D);

public:
	Vector2i avoided;

protected:
	real_t _estimate_cost(const Vector2i &, const Vector2i &) const override { return 0; }
	real_t _compute_cost(const Vector2i &, const Vector2i &p_to_id) const override {
		return p_to_id == avoided ? 100 : 1;
	}
};

class AStarGrid2DTest : public testing::Test {
protected:
	Ref<AStarGrid2D> grid;
	HookScript::Record script;

	void SetUp() override { grid.instantiate(); }

	// Always rebuilt, even for the region the grid already has.
	void build(const Rect2i &p_region) {
		grid->clear();
		grid->set_region(p_region);
		grid->update();
	}

	// Rows of text, '#' solid and anything else walkable, laid out from (0, 0).
	void build_map(const std::vector<std::string> &p_rows) {
		build(Rect2i(0, 0, int32_t(p_rows[0].size()), int32_t(p_rows.size())));
		for (size_t y = 0; y < p_rows.size(); y++) {
			for (size_t x = 0; x < p_rows[y].size(); x++) {
				if (p_rows[y][x] == '#') {
					grid->set_point_solid(Vector2i(int32_t(x), int32_t(y)));
				}
			}
		}
	}

	std::vector<Vector2i> path(const Vector2i &p_from, const Vector2i &p_to, bool p_partial = false) {
		return cells_of(grid->get_id_path(p_from, p_to, p_partial));
	}
};

using Cells = std::vector<Vector2i>;

} // namespace

TEST_F(AStarGrid2DTest, HeuristicsMeasureInCells) {
	Ref<ExposedAStarGrid2D> g;
	g.instantiate();
	const struct {
		AStarGrid2D::Heuristic heuristic;
		Vector2i to;
		float distance;
	} cases[] = {
		{ AStarGrid2D::HEURISTIC_EUCLIDEAN, Vector2i(3, 4), 5.0f },
		{ AStarGrid2D::HEURISTIC_EUCLIDEAN, Vector2i(4, 3), 5.0f },
		{ AStarGrid2D::HEURISTIC_MANHATTAN, Vector2i(3, 4), 7.0f },
		{ AStarGrid2D::HEURISTIC_MANHATTAN, Vector2i(-4, -3), 7.0f },
		{ AStarGrid2D::HEURISTIC_OCTILE, Vector2i(3, 4), 5.2426405f },
		{ AStarGrid2D::HEURISTIC_OCTILE, Vector2i(4, 3), 5.2426405f },
		{ AStarGrid2D::HEURISTIC_OCTILE, Vector2i(2, 2), 2.828427f },
		{ AStarGrid2D::HEURISTIC_EUCLIDEAN, Vector2i(2, 2), 2.828427f },
		{ AStarGrid2D::HEURISTIC_CHEBYSHEV, Vector2i(3, 4), 4.0f },
		{ AStarGrid2D::HEURISTIC_CHEBYSHEV, Vector2i(4, -3), 4.0f },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(int(c.heuristic));
		g->set_default_estimate_heuristic(c.heuristic);
		g->set_default_compute_heuristic(AStarGrid2D::HEURISTIC_MANHATTAN);
		EXPECT_FLOAT_EQ(g->_estimate_cost(Vector2i(), c.to), c.distance);
		g->set_default_compute_heuristic(c.heuristic);
		g->set_default_estimate_heuristic(AStarGrid2D::HEURISTIC_CHEBYSHEV);
		EXPECT_FLOAT_EQ(g->_compute_cost(c.to, Vector2i()), c.distance);
	}
	// Layout takes no part in the distances.
	g->set_cell_size(Vector2(64, 32));
	g->set_default_compute_heuristic(AStarGrid2D::HEURISTIC_EUCLIDEAN);
	EXPECT_FLOAT_EQ(g->_compute_cost(Vector2i(0, 0), Vector2i(3, 4)), 5.0f);
}

TEST_F(AStarGrid2DTest, CellPositionsFollowTheShape) {
	const struct {
		AStarGrid2D::CellShape shape;
		Vector2i cell;
		Vector2 position;
	} cases[] = {
		{ AStarGrid2D::CELL_SHAPE_SQUARE, Vector2i(1, 0), Vector2(64, 0) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_RIGHT, Vector2i(1, 0), Vector2(64, 0) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_DOWN, Vector2i(1, 0), Vector2(64, 32) },
		{ AStarGrid2D::CELL_SHAPE_SQUARE, Vector2i(0, 0), Vector2(0, 0) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_RIGHT, Vector2i(0, 0), Vector2(32, 16) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_DOWN, Vector2i(0, 0), Vector2(32, 16) },
		{ AStarGrid2D::CELL_SHAPE_SQUARE, Vector2i(-2, 3), Vector2(-128, 96) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_RIGHT, Vector2i(-2, 3), Vector2(64, 96) },
		{ AStarGrid2D::CELL_SHAPE_ISOMETRIC_DOWN, Vector2i(-2, 3), Vector2(-128, 32) },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(int(c.shape));
		grid->set_region(Rect2i(-3, -3, 7, 7));
		grid->set_cell_size(Vector2(64, 32));
		grid->set_cell_shape(c.shape);
		grid->update();
		EXPECT_EQ(grid->get_point_position(c.cell), c.position);
	}
	grid->set_offset(Vector2(5, -5));
	grid->update();
	EXPECT_EQ(grid->get_point_position(Vector2i(-2, 3)), Vector2(-123, 27));
}

TEST_F(AStarGrid2DTest, DiagonalModesDecideWhichCornersCanBeCut) {
	const struct {
		AStarGrid2D::DiagonalMode mode;
		std::vector<std::string> map;
		size_t cells;
	} cases[] = {
		// One solid orthogonal cell beside the diagonal step from (0, 0) to (1, 1).
		{ AStarGrid2D::DIAGONAL_MODE_ALWAYS, { ".#", ".." }, 2 },
		{ AStarGrid2D::DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE, { ".#", ".." }, 2 },
		{ AStarGrid2D::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES, { ".#", ".." }, 3 },
		{ AStarGrid2D::DIAGONAL_MODE_NEVER, { ".#", ".." }, 3 },
		// Both orthogonal cells solid.
		{ AStarGrid2D::DIAGONAL_MODE_ALWAYS, { ".#", "#." }, 2 },
		{ AStarGrid2D::DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE, { ".#", "#." }, 0 },
		{ AStarGrid2D::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES, { ".#", "#." }, 0 },
		{ AStarGrid2D::DIAGONAL_MODE_NEVER, { "..", ".." }, 3 },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(int(c.mode));
		grid->set_diagonal_mode(c.mode);
		build_map(c.map);
		EXPECT_EQ(path(Vector2i(0, 0), Vector2i(1, 1)).size(), c.cells);
	}
}

TEST_F(AStarGrid2DTest, JumpingKeepsOnlyTheJumpPoints) {
	build(Rect2i(0, 0, 5, 5));
	EXPECT_EQ(path(Vector2i(0, 0), Vector2i(4, 4)), (Cells{ { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 } }));
	grid->set_jumping_enabled(true);
	EXPECT_EQ(path(Vector2i(0, 0), Vector2i(4, 4)), (Cells{ { 0, 0 }, { 4, 4 } }));
	EXPECT_EQ(path(Vector2i(0, 2), Vector2i(4, 2)), (Cells{ { 0, 2 }, { 4, 2 } }));
	EXPECT_EQ(positions_of(grid->get_point_path(Vector2i(0, 2), Vector2i(4, 2))),
			(std::vector<Vector2>{ Vector2(0, 2), Vector2(4, 2) }));

	// Weights do not count in a jump search.
	grid->fill_weight_scale_region(Rect2i(1, 2, 3, 1), 50);
	EXPECT_EQ(path(Vector2i(0, 2), Vector2i(4, 2)), (Cells{ { 0, 2 }, { 4, 2 } }));
	grid->set_jumping_enabled(false);
	const Cells detour = path(Vector2i(0, 2), Vector2i(4, 2));
	ASSERT_EQ(detour.size(), 5u);
	EXPECT_NE(detour[2], Vector2i(2, 2));
}

TEST_F(AStarGrid2DTest, PathsToAndFromSolidCells) {
	build(Rect2i(0, 0, 4, 4));
	EXPECT_EQ(path(Vector2i(2, 2), Vector2i(2, 2)), (Cells{ { 2, 2 } }));
	grid->set_point_solid(Vector2i(2, 2));
	EXPECT_TRUE(path(Vector2i(2, 2), Vector2i(2, 2)).empty());
	EXPECT_TRUE(path(Vector2i(2, 2), Vector2i(0, 0), true).empty());

	// A solid end: nothing, or the path to the cell that came closest.
	EXPECT_TRUE(path(Vector2i(0, 2), Vector2i(2, 2)).empty());
	const Cells partial = path(Vector2i(0, 2), Vector2i(2, 2), true);
	ASSERT_FALSE(partial.empty());
	EXPECT_EQ(partial.front(), Vector2i(0, 2));
	EXPECT_EQ(std::abs(partial.back().x - 2) + std::abs(partial.back().y - 2), 1);
}

TEST_F(AStarGrid2DTest, AWalledInBeginIsItsOwnPartialPath) {
	build_map({ ".#..", "##..", "....", "...." });
	grid->set_diagonal_mode(AStarGrid2D::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES);
	EXPECT_TRUE(path(Vector2i(0, 0), Vector2i(3, 3)).empty());
	EXPECT_EQ(path(Vector2i(0, 0), Vector2i(3, 3), true), (Cells{ { 0, 0 } }));
}

TEST_F(AStarGrid2DTest, PartialPathsEndAtTheSmallestRemainingEstimateReachedMostCheaply) {
	// The end (4, 0) is walled off; of the reachable cells, (2, 0) has the smallest Manhattan
	// estimate, and the path ends there.
	grid->set_default_estimate_heuristic(AStarGrid2D::HEURISTIC_MANHATTAN);
	grid->set_diagonal_mode(AStarGrid2D::DIAGONAL_MODE_NEVER);
	build_map({ "...#.", "...#.", "...#." });
	const Cells partial = path(Vector2i(0, 0), Vector2i(4, 0), true);
	EXPECT_EQ(partial, (Cells{ { 0, 0 }, { 1, 0 }, { 2, 0 } }));
}

TEST_F(AStarGrid2DTest, EqualPathsFollowTheHeapOrder) {
	// Many shortest paths cross an open 4 x 4 region without diagonals; the heap's tie-breaks pick
	// one, and the same grid always gives the same one.
	grid->set_diagonal_mode(AStarGrid2D::DIAGONAL_MODE_NEVER);
	build(Rect2i(0, 0, 4, 4));
	const Cells first = path(Vector2i(0, 0), Vector2i(3, 3));
	EXPECT_EQ(first.size(), 7u);
	for (int run = 0; run < 3; run++) {
		EXPECT_EQ(path(Vector2i(0, 0), Vector2i(3, 3)), first);
	}
	// From (0, 0) the search opens top, right, bottom, left: right is (1, 0) and bottom (0, 1), with
	// equal f and g scores; the heap keeps the first, (1, 0), on top.
	EXPECT_EQ(first[1], Vector2i(1, 0));
}

TEST_F(AStarGrid2DTest, WeightScalesPriceTheEnteredCell) {
	grid->set_diagonal_mode(AStarGrid2D::DIAGONAL_MODE_NEVER);
	build(Rect2i(0, 0, 3, 3));
	grid->fill_weight_scale_region(Rect2i(1, 0, 1, 2), 10);
	EXPECT_EQ(path(Vector2i(0, 0), Vector2i(2, 0)), (Cells{ { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 }, { 2, 1 }, { 2, 0 } }));
	grid->set_point_weight_scale(Vector2i(1, 0), 0);
	EXPECT_EQ(path(Vector2i(0, 0), Vector2i(2, 0)), (Cells{ { 0, 0 }, { 1, 0 }, { 2, 0 } }));
}

TEST_F(AStarGrid2DTest, ScriptCostsReplaceTheHeuristics) {
	grid->set_diagonal_mode(AStarGrid2D::DIAGONAL_MODE_NEVER);
	build(Rect2i(0, 0, 3, 3));
	script.bodies["_compute_cost"] = [](const Variant &, const Variant &p_to) {
		return Variant(Vector2i(p_to) == Vector2i(1, 0) ? 100.0 : 1.0);
	};
	grid->set_script_instance(memnew<HookScript>(&script));
	const Cells around = path(Vector2i(0, 0), Vector2i(2, 0));
	EXPECT_EQ(around.size(), 5u);
	EXPECT_EQ(around[1], Vector2i(0, 1));
	ASSERT_FALSE(script.calls.empty());
	EXPECT_EQ(script.calls.front().first, "_estimate_cost");
	EXPECT_EQ(script.calls.front().second[0].get_type(), Variant::VECTOR2I);
}

namespace {

bool walkable(const std::vector<std::string> &p_map, int p_x, int p_y) {
	return p_y >= 0 && p_y < int(p_map.size()) && p_x >= 0 && p_x < int(p_map[0].size()) && p_map[p_y][p_x] != '#';
}

// Whether a single step is allowed under the diagonal mode, by the neighbour rules.
bool step_allowed(const std::vector<std::string> &p_map, AStarGrid2D::DiagonalMode p_mode, Vector2i p_from,
		Vector2i p_to) {
	if (!walkable(p_map, p_to.x, p_to.y)) {
		return false;
	}
	const int dx = p_to.x - p_from.x;
	const int dy = p_to.y - p_from.y;
	if (dx == 0 || dy == 0) {
		return true;
	}
	const bool row = walkable(p_map, p_from.x + dx, p_from.y);
	const bool column = walkable(p_map, p_from.x, p_from.y + dy);
	switch (p_mode) {
		case AStarGrid2D::DIAGONAL_MODE_ALWAYS:
			return true;
		case AStarGrid2D::DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE:
			return row || column;
		case AStarGrid2D::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES:
			return row && column;
		default:
			return false;
	}
}

// The cheapest cost (1 per straight step, sqrt 2 per diagonal one) from p_from to every cell.
std::vector<double> reference_costs(const std::vector<std::string> &p_map, AStarGrid2D::DiagonalMode p_mode,
		Vector2i p_from) {
	const int width = int(p_map[0].size());
	std::vector<double> cost(p_map.size() * size_t(width), std::numeric_limits<double>::infinity());
	using Entry = std::pair<double, int>;
	std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
	cost[p_from.y * width + p_from.x] = 0;
	queue.push({ 0, p_from.y * width + p_from.x });
	while (!queue.empty()) {
		const auto [c, index] = queue.top();
		queue.pop();
		if (c > cost[index]) {
			continue;
		}
		const Vector2i cell(index % width, index / width);
		for (int dy = -1; dy <= 1; dy++) {
			for (int dx = -1; dx <= 1; dx++) {
				const Vector2i next(cell.x + dx, cell.y + dy);
				if ((dx == 0 && dy == 0) || !step_allowed(p_map, p_mode, cell, next)) {
					continue;
				}
				const double candidate = c + (dx != 0 && dy != 0 ? std::sqrt(2.0) : 1.0);
				if (candidate < cost[next.y * width + next.x]) {
					cost[next.y * width + next.x] = candidate;
					queue.push({ candidate, next.y * width + next.x });
				}
			}
		}
	}
	return cost;
}

std::vector<std::string> random_map(std::mt19937 &p_random, int p_width, int p_height, int p_solid_percent) {
	std::vector<std::string> map(size_t(p_height), std::string(size_t(p_width), '.'));
	for (std::string &row : map) {
		for (char &cell : row) {
			cell = int(p_random() % 100) < p_solid_percent ? '#' : '.';
		}
	}
	return map;
}

} // namespace

// Plain searches must find shortest paths made of allowed steps, for every diagonal mode.
TEST_F(AStarGrid2DTest, PlainPathsOnRandomMapsAreShortest) {
	std::mt19937 random(5);
	const AStarGrid2D::DiagonalMode modes[] = { AStarGrid2D::DIAGONAL_MODE_ALWAYS, AStarGrid2D::DIAGONAL_MODE_NEVER,
		AStarGrid2D::DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE, AStarGrid2D::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES };
	for (AStarGrid2D::DiagonalMode mode : modes) {
		grid->set_diagonal_mode(mode);
		grid->set_default_estimate_heuristic(mode == AStarGrid2D::DIAGONAL_MODE_NEVER ? AStarGrid2D::HEURISTIC_MANHATTAN
																					   : AStarGrid2D::HEURISTIC_OCTILE);
		for (int round = 0; round < 15; round++) {
			const std::vector<std::string> map = random_map(random, 12, 9, 30);
			build_map(map);
			for (int query = 0; query < 8; query++) {
				const Vector2i from(int(random() % 12), int(random() % 9));
				const Vector2i to(int(random() % 12), int(random() % 9));
				const double best = reference_costs(map, mode, from)[to.y * 12 + to.x];
				const Cells cells = path(from, to);
				SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " round " << round << " from " << from.x
												<< "," << from.y << " to " << to.x << "," << to.y);
				if (!walkable(map, from.x, from.y) || !walkable(map, to.x, to.y) || std::isinf(best)) {
					EXPECT_TRUE(cells.empty());
					continue;
				}
				ASSERT_FALSE(cells.empty());
				double cost = 0;
				for (size_t i = 1; i < cells.size(); i++) {
					ASSERT_LE(std::abs(cells[i].x - cells[i - 1].x), 1);
					ASSERT_LE(std::abs(cells[i].y - cells[i - 1].y), 1);
					ASSERT_TRUE(step_allowed(map, mode, cells[i - 1], cells[i]));
					cost += cells[i].x != cells[i - 1].x && cells[i].y != cells[i - 1].y ? std::sqrt(2.0) : 1.0;
				}
				EXPECT_NEAR(cost, best, 1e-4);
			}
		}
	}
}

// Jump searches return jump points joined by straight or diagonal runs; expanded into single steps
// the runs must be allowed and as short as the shortest path, which must exist exactly when a plain
// search finds one.
TEST_F(AStarGrid2DTest, JumpPathsOnRandomMapsAreRunsOfAllowedSteps) {
	std::mt19937 random(9);
	const AStarGrid2D::DiagonalMode modes[] = { AStarGrid2D::DIAGONAL_MODE_ALWAYS, AStarGrid2D::DIAGONAL_MODE_NEVER,
		AStarGrid2D::DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE, AStarGrid2D::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES };
	for (AStarGrid2D::DiagonalMode mode : modes) {
		grid->set_diagonal_mode(mode);
		for (int round = 0; round < 15; round++) {
			const std::vector<std::string> map = random_map(random, 12, 9, 25);
			build_map(map);
			for (int query = 0; query < 8; query++) {
				const Vector2i from(int(random() % 12), int(random() % 9));
				const Vector2i to(int(random() % 12), int(random() % 9));
				SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " round " << round << " from " << from.x
												<< "," << from.y << " to " << to.x << "," << to.y);
				grid->set_jumping_enabled(false);
				const bool reachable = !path(from, to).empty();
				grid->set_jumping_enabled(true);
				const Cells jumps = path(from, to);
				EXPECT_EQ(!jumps.empty(), reachable);
				if (jumps.empty()) {
					continue;
				}
				EXPECT_EQ(jumps.front(), from);
				EXPECT_EQ(jumps.back(), to);
				double cost = 0;
				for (size_t i = 1; i < jumps.size(); i++) {
					const int dx = jumps[i].x - jumps[i - 1].x;
					const int dy = jumps[i].y - jumps[i - 1].y;
					ASSERT_TRUE(dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy));
					const Vector2i step((dx > 0) - (dx < 0), (dy > 0) - (dy < 0));
					for (Vector2i cell = jumps[i - 1]; cell != jumps[i]; cell = cell + step) {
						ASSERT_TRUE(step_allowed(map, mode, cell, cell + step));
						cost += step.x != 0 && step.y != 0 ? std::sqrt(2.0) : 1.0;
					}
				}
				EXPECT_NEAR(cost, reference_costs(map, mode, from)[to.y * 12 + to.x], 1e-4);
			}
		}
	}
}

TEST_F(AStarGrid2DTest, ACppSubclassOverridesTheCosts) {
	Ref<AvoidingGrid> g;
	g.instantiate();
	g->set_diagonal_mode(AStarGrid2D::DIAGONAL_MODE_NEVER);
	g->set_region(Rect2i(0, 0, 3, 2));
	g->update();
	EXPECT_EQ(cells_of(g->get_id_path(Vector2i(0, 0), Vector2i(2, 0))), (Cells{ { 0, 0 }, { 1, 0 }, { 2, 0 } }));
	g->avoided = Vector2i(1, 0);
	EXPECT_EQ(cells_of(g->get_id_path(Vector2i(0, 0), Vector2i(2, 0))),
			(Cells{ { 0, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 2, 0 } }));
}

TEST_F(AStarGrid2DTest, RebuildingMakesEveryCellWalkableWithUnitWeight) {
	build(Rect2i(0, 0, 3, 3));
	grid->set_point_solid(Vector2i(1, 1));
	grid->set_point_weight_scale(Vector2i(2, 2), 4);
	grid->set_cell_size(Vector2(2, 2));
	EXPECT_TRUE(grid->is_dirty());
	grid->update();
	EXPECT_FALSE(grid->is_dirty());
	EXPECT_FALSE(grid->is_point_solid(Vector2i(1, 1)));
	EXPECT_EQ(grid->get_point_weight_scale(Vector2i(2, 2)), 1.0f);
	EXPECT_EQ(grid->get_point_position(Vector2i(2, 2)), Vector2(4, 4));
}

TEST_F(AStarGrid2DTest, AnIdPathIsTypedToVector2i) {
	build(Rect2i(0, 0, 2, 2));
	const Array cells = grid->get_id_path(Vector2i(0, 0), Vector2i(1, 1));
	EXPECT_TRUE(cells.is_typed());
	EXPECT_EQ(cells.get_typed_builtin(), Variant::VECTOR2I);
	ReportCapture capture;
	EXPECT_EQ(grid->get_id_path(Vector2i(0, 0), Vector2i(9, 9)).get_typed_builtin(), Variant::VECTOR2I);
}

TEST_F(AStarGrid2DTest, PointDataListsTheCellsOfTheRectangleRowByRow) {
	build(Rect2i(0, 0, 4, 4));
	grid->set_point_solid(Vector2i(2, 1));
	grid->set_point_weight_scale(Vector2i(1, 2), 0.5f);
	const Array data = grid->get_point_data_in_region(Rect2i(1, 1, 2, 2));
	EXPECT_EQ(data.get_typed_builtin(), Variant::DICTIONARY);
	ASSERT_EQ(data.size(), 4);
	const Vector2i ids[] = { { 1, 1 }, { 2, 1 }, { 1, 2 }, { 2, 2 } };
	for (int i = 0; i < 4; i++) {
		const Dictionary cell = data[i];
		EXPECT_EQ(Vector2i(cell["id"]), ids[i]);
		EXPECT_EQ(Vector2(cell["position"]), Vector2(float(ids[i].x), float(ids[i].y)));
		EXPECT_EQ(bool(cell["solid"]), ids[i] == Vector2i(2, 1));
		EXPECT_EQ(float(cell["weight_scale"]), ids[i] == Vector2i(1, 2) ? 0.5f : 1.0f);
		const Array keys = cell.keys();
		ASSERT_EQ(keys.size(), 4);
		EXPECT_EQ(keys[0], Variant("id"));
		EXPECT_EQ(keys[1], Variant("position"));
		EXPECT_EQ(keys[2], Variant("solid"));
		EXPECT_EQ(keys[3], Variant("weight_scale"));
	}
	EXPECT_EQ(grid->get_point_data_in_region(Rect2i(3, 3, 5, 5)).size(), 1);
	EXPECT_TRUE(grid->get_point_data_in_region(Rect2i(4, 0, 2, 2)).is_empty());
	EXPECT_TRUE(grid->get_point_data_in_region(Rect2i(2, 2, -2, -2)).is_empty());
}

TEST_F(AStarGrid2DTest, FillingClipsToTheRegion) {
	build(Rect2i(0, 0, 3, 3));
	grid->fill_solid_region(Rect2i(2, 2, 5, 5));
	grid->fill_solid_region(Rect2i(-5, 0, 5, 3));
	grid->fill_weight_scale_region(Rect2i(-1, -1, 2, 2), 7);
	int solid = 0;
	for (int y = 0; y < 3; y++) {
		for (int x = 0; x < 3; x++) {
			solid += grid->is_point_solid(Vector2i(x, y)) ? 1 : 0;
			EXPECT_EQ(grid->get_point_weight_scale(Vector2i(x, y)), x == 0 && y == 0 ? 7.0f : 1.0f);
		}
	}
	EXPECT_EQ(solid, 1);
	EXPECT_TRUE(grid->is_point_solid(Vector2i(2, 2)));
	grid->fill_solid_region(Rect2i(2, 2, 1, 1), false);
	EXPECT_FALSE(grid->is_point_solid(Vector2i(2, 2)));
}

TEST_F(AStarGrid2DTest, LayoutChangesMarkTheGridDirtyOnlyWhenTheyChangeSomething) {
	EXPECT_FALSE(grid->is_dirty());
	build(Rect2i(1, 2, 3, 4));
	grid->set_region(Rect2i(1, 2, 3, 4));
	grid->set_offset(Vector2(0.000001f, 0));
	grid->set_cell_size(Vector2(1, 1.000001f));
	grid->set_cell_shape(AStarGrid2D::CELL_SHAPE_SQUARE);
	grid->set_jumping_enabled(true);
	grid->set_diagonal_mode(AStarGrid2D::DIAGONAL_MODE_NEVER);
	grid->set_default_compute_heuristic(AStarGrid2D::HEURISTIC_OCTILE);
	grid->set_default_estimate_heuristic(AStarGrid2D::HEURISTIC_CHEBYSHEV);
	EXPECT_FALSE(grid->is_dirty());
	EXPECT_EQ(grid->get_offset(), Vector2());
	EXPECT_EQ(grid->get_diagonal_mode(), AStarGrid2D::DIAGONAL_MODE_NEVER);
	EXPECT_EQ(grid->get_default_compute_heuristic(), AStarGrid2D::HEURISTIC_OCTILE);
	EXPECT_EQ(grid->get_default_estimate_heuristic(), AStarGrid2D::HEURISTIC_CHEBYSHEV);
	EXPECT_TRUE(grid->is_jumping_enabled());

	grid->set_offset(Vector2(1, 0));
	EXPECT_TRUE(grid->is_dirty());
	grid->update();
	grid->set_cell_shape(AStarGrid2D::CELL_SHAPE_ISOMETRIC_DOWN);
	EXPECT_TRUE(grid->is_dirty());
	EXPECT_EQ(grid->get_cell_shape(), AStarGrid2D::CELL_SHAPE_ISOMETRIC_DOWN);
	grid->update();
	grid->set_region(Rect2i(0, 0, 3, 4));
	EXPECT_TRUE(grid->is_dirty());
	EXPECT_EQ(grid->get_region(), Rect2i(0, 0, 3, 4));
}

TEST_F(AStarGrid2DTest, ANewGridHasNoCellsAndIsNotDirty) {
	EXPECT_FALSE(grid->is_in_bounds(0, 0));
	EXPECT_FALSE(grid->is_dirty());
	EXPECT_EQ(grid->get_region(), Rect2i());
	EXPECT_EQ(grid->get_cell_size(), Vector2(1, 1));
	EXPECT_EQ(grid->get_cell_shape(), AStarGrid2D::CELL_SHAPE_SQUARE);
	EXPECT_EQ(grid->get_diagonal_mode(), AStarGrid2D::DIAGONAL_MODE_ALWAYS);
	EXPECT_EQ(grid->get_default_compute_heuristic(), AStarGrid2D::HEURISTIC_EUCLIDEAN);
	EXPECT_FALSE(grid->is_jumping_enabled());

	ReportCapture capture;
	grid->fill_solid_region(Rect2i(-5, -5, 10, 10));
	grid->fill_weight_scale_region(Rect2i(-5, -5, 10, 10), 2);
	EXPECT_TRUE(grid->get_point_data_in_region(Rect2i(-5, -5, 10, 10)).is_empty());
	grid->update();
	EXPECT_EQ(capture.count(), 0u);

	EXPECT_FALSE(grid->is_point_solid(Vector2i()));
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.error, "Condition \"!is_in_boundsv(p_id)\" is true. Returning: false");
	EXPECT_EQ(report.message, "Can't get if point is disabled. Point (0, 0) out of bounds [P: (0, 0), S: (0, 0)].");
}

TEST_F(AStarGrid2DTest, ClearDropsEveryCellAndKeepsTheDirtyFlag) {
	build(Rect2i(0, 0, 3, 3));
	grid->clear();
	EXPECT_FALSE(grid->is_dirty());
	EXPECT_EQ(grid->get_region(), Rect2i());
	EXPECT_FALSE(grid->is_in_boundsv(Vector2i(0, 0)));
	{
		ReportCapture capture;
		EXPECT_TRUE(grid->get_id_path(Vector2i(0, 0), Vector2i(1, 1)).is_empty());
		EXPECT_EQ(capture.only().error, "Condition \"!is_in_boundsv(p_from_id)\" is true. Returning: TypedArray<Vector2i>()");
	}

	grid->set_region(Rect2i(0, 0, 2, 2));
	grid->clear();
	EXPECT_TRUE(grid->is_dirty());
	grid->update();
	EXPECT_FALSE(grid->is_in_bounds(0, 0));
	build(Rect2i(0, 0, 2, 2));
	EXPECT_EQ(path(Vector2i(0, 0), Vector2i(1, 1)).size(), 2u);
}

TEST_F(AStarGrid2DTest, BoundsAreHalfOpen) {
	build(Rect2i(-2, 3, 4, 2));
	const struct {
		int x;
		int y;
		bool inside;
	} cases[] = {
		{ -2, 3, true }, { 1, 4, true }, { 2, 4, false }, { 1, 5, false }, { -3, 3, false }, { -2, 2, false },
		{ INT32_MIN, INT32_MIN, false }, { INT32_MAX, INT32_MAX, false },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(grid->is_in_bounds(c.x, c.y), c.inside) << c.x << ", " << c.y;
		EXPECT_EQ(grid->is_in_boundsv(Vector2i(c.x, c.y)), c.inside) << c.x << ", " << c.y;
	}
}

TEST_F(AStarGrid2DTest, OversizedRegionsAreRefusedWithoutCrashing) {
	ReportCapture capture;
	grid->set_region(Rect2i(INT32_MAX - 2, 0, 10, 10));
	grid->update();
	EXPECT_TRUE(grid->is_dirty());
	grid->set_region(Rect2i(0, 0, 100000, 100000));
	grid->update();
	EXPECT_TRUE(grid->is_dirty());
	EXPECT_EQ(capture.count(), 2u);
	capture.clear();
	EXPECT_TRUE(grid->get_id_path(Vector2i(0, 0), Vector2i(1, 1)).is_empty());
	EXPECT_EQ(capture.only().message, "Grid is not initialized. Call the update method.");

	// A border cell beyond the 32-bit range is refused too; regions whose border fits work.
	grid->set_region(Rect2i(0, INT32_MIN, 3, 3));
	grid->update();
	EXPECT_TRUE(grid->is_dirty());
	grid->set_region(Rect2i(INT32_MAX - 4, INT32_MIN + 1, 3, 3));
	grid->update();
	EXPECT_FALSE(grid->is_dirty());
	const Vector2i corner(INT32_MAX - 4, INT32_MIN + 1);
	const Vector2i opposite(INT32_MAX - 2, INT32_MIN + 3);
	const AStarGrid2D::DiagonalMode modes[] = { AStarGrid2D::DIAGONAL_MODE_ALWAYS, AStarGrid2D::DIAGONAL_MODE_NEVER,
		AStarGrid2D::DIAGONAL_MODE_AT_LEAST_ONE_WALKABLE, AStarGrid2D::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES };
	for (AStarGrid2D::DiagonalMode mode : modes) {
		grid->set_diagonal_mode(mode);
		for (bool jumping : { false, true }) {
			grid->set_jumping_enabled(jumping);
			EXPECT_FALSE(path(corner, opposite).empty()) << int(mode) << " " << jumping;
			EXPECT_FALSE(path(opposite, corner).empty()) << int(mode) << " " << jumping;
		}
	}
}

TEST_F(AStarGrid2DTest, TheSizeSetterIsDeprecatedOnce) {
	ReportCapture capture;
	grid->set_size(Vector2i(3, 2));
	Ref<AStarGrid2D> other;
	other.instantiate();
	other->set_size(Vector2i(1, 1));
	grid->set_size(Vector2i(4, 4));
	// The only calls of the setter in the test program, so the first of them is the first in the
	// process.
	size_t warnings = 0;
	for (const ReportCapture::Report &report : capture.reports()) {
		EXPECT_EQ(report.type, ERROR_TYPE_WARNING);
		EXPECT_EQ(report.error, "This method has been deprecated and will be removed in the future.");
		EXPECT_EQ(report.message, "The \"size\" property is deprecated, use \"region\" instead.");
		EXPECT_EQ(report.function, "set_size");
		warnings++;
	}
	EXPECT_EQ(warnings, 1u);
	EXPECT_EQ(grid->get_size(), Vector2i(4, 4));
	EXPECT_EQ(grid->get_region(), Rect2i(0, 0, 4, 4));
	EXPECT_TRUE(grid->is_dirty());

	capture.clear();
	grid->set_size(Vector2i(-1, 2));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Condition \"p_size.x < 0 || p_size.y < 0\" is true.");
	EXPECT_EQ(capture.only().message, "");
	EXPECT_EQ(grid->get_size(), Vector2i(4, 4));
}

namespace {

struct RefusedCall {
	const char *description;
	std::function<void(AStarGrid2D &)> action;
	const char *function;
	const char *error;
	const char *message;
};

void expect_reports(AStarGrid2D &p_grid, const std::vector<RefusedCall> &p_cases) {
	for (const RefusedCall &c : p_cases) {
		SCOPED_TRACE(c.description);
		ReportCapture capture;
		c.action(p_grid);
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, c.function);
		EXPECT_EQ(report.file, "core/math/a_star_grid_2d");
		EXPECT_EQ(report.error, c.error);
		EXPECT_EQ(report.message, c.message);
		EXPECT_EQ(report.type, ERROR_TYPE_ERROR);
	}
}

} // namespace

TEST_F(AStarGrid2DTest, PointOperationsOnADirtyGridReportTheMissingUpdate) {
	grid->set_region(Rect2i(0, 0, 4, 4));
	const char *const not_initialized = "Grid is not initialized. Call the update method.";
	expect_reports(*grid.operator->(),
			{
					{ "id path", [](AStarGrid2D &g) { EXPECT_TRUE(g.get_id_path(Vector2i(), Vector2i(1, 1)).is_empty()); },
							"get_id_path", "Condition \"dirty\" is true. Returning: TypedArray<Vector2i>()",
							not_initialized },
					{ "point path", [](AStarGrid2D &g) { EXPECT_TRUE(g.get_point_path(Vector2i(), Vector2i(1, 1)).is_empty()); },
							"get_point_path", "Condition \"dirty\" is true. Returning: Vector<Vector2>()", not_initialized },
					{ "solid", [](AStarGrid2D &g) { g.set_point_solid(Vector2i()); }, "set_point_solid",
							"Condition \"dirty\" is true.", not_initialized },
					{ "is solid", [](AStarGrid2D &g) { EXPECT_FALSE(g.is_point_solid(Vector2i())); }, "is_point_solid",
							"Condition \"dirty\" is true. Returning: false", not_initialized },
					{ "set weight", [](AStarGrid2D &g) { g.set_point_weight_scale(Vector2i(9, 9), -1); },
							"set_point_weight_scale", "Condition \"dirty\" is true.", not_initialized },
					{ "get weight", [](AStarGrid2D &g) { EXPECT_EQ(g.get_point_weight_scale(Vector2i()), 0.0f); },
							"get_point_weight_scale", "Condition \"dirty\" is true. Returning: 0", not_initialized },
					{ "fill solid", [](AStarGrid2D &g) { g.fill_solid_region(Rect2i(0, 0, 2, 2)); }, "fill_solid_region",
							"Condition \"dirty\" is true.", not_initialized },
					{ "fill weight", [](AStarGrid2D &g) { g.fill_weight_scale_region(Rect2i(0, 0, 2, 2), -3); },
							"fill_weight_scale_region", "Condition \"dirty\" is true.", not_initialized },
					{ "position", [](AStarGrid2D &g) { EXPECT_EQ(g.get_point_position(Vector2i()), Vector2()); },
							"get_point_position", "Condition \"dirty\" is true. Returning: Vector2()", not_initialized },
					{ "data", [](AStarGrid2D &g) { EXPECT_TRUE(g.get_point_data_in_region(Rect2i(0, 0, 2, 2)).is_empty()); },
							"get_point_data_in_region", "Condition \"dirty\" is true. Returning: TypedArray<Dictionary>()",
							not_initialized },
			});
}

TEST_F(AStarGrid2DTest, OutOfBoundsIdsAndBadValuesReportExactly) {
	build(Rect2i(0, 0, 4, 4));
	expect_reports(*grid.operator->(),
			{
					{ "id path from", [](AStarGrid2D &g) { EXPECT_TRUE(g.get_id_path(Vector2i(-1, 0), Vector2i(5, 5)).is_empty()); },
							"get_id_path", "Condition \"!is_in_boundsv(p_from_id)\" is true. Returning: TypedArray<Vector2i>()",
							"Can't get id path. Point (-1, 0) out of bounds [P: (0, 0), S: (4, 4)]." },
					{ "id path to", [](AStarGrid2D &g) { EXPECT_TRUE(g.get_id_path(Vector2i(0, 0), Vector2i(4, 0)).is_empty()); },
							"get_id_path", "Condition \"!is_in_boundsv(p_to_id)\" is true. Returning: TypedArray<Vector2i>()",
							"Can't get id path. Point (4, 0) out of bounds [P: (0, 0), S: (4, 4)]." },
					{ "point path from", [](AStarGrid2D &g) { EXPECT_TRUE(g.get_point_path(Vector2i(0, 9), Vector2i()).is_empty()); },
							"get_point_path", "Condition \"!is_in_boundsv(p_from_id)\" is true. Returning: Vector<Vector2>()",
							"Can't get id path. Point (0, 9) out of bounds [P: (0, 0), S: (4, 4)]." },
					{ "point path to", [](AStarGrid2D &g) { EXPECT_TRUE(g.get_point_path(Vector2i(), Vector2i(0, -9), true).is_empty()); },
							"get_point_path", "Condition \"!is_in_boundsv(p_to_id)\" is true. Returning: Vector<Vector2>()",
							"Can't get id path. Point (0, -9) out of bounds [P: (0, 0), S: (4, 4)]." },
					{ "solid", [](AStarGrid2D &g) { g.set_point_solid(Vector2i(4, 4)); }, "set_point_solid",
							"Condition \"!is_in_boundsv(p_id)\" is true.",
							"Can't set if point is disabled. Point (4, 4) out of bounds [P: (0, 0), S: (4, 4)]." },
					{ "is solid", [](AStarGrid2D &g) { EXPECT_FALSE(g.is_point_solid(Vector2i(4, 4))); }, "is_point_solid",
							"Condition \"!is_in_boundsv(p_id)\" is true. Returning: false",
							"Can't get if point is disabled. Point (4, 4) out of bounds [P: (0, 0), S: (4, 4)]." },
					{ "set weight out of bounds and negative", [](AStarGrid2D &g) { g.set_point_weight_scale(Vector2i(7, 0), -1); },
							"set_point_weight_scale", "Condition \"!is_in_boundsv(p_id)\" is true.",
							"Can't set point's weight scale. Point (7, 0) out of bounds [P: (0, 0), S: (4, 4)]." },
					{ "negative weight", [](AStarGrid2D &g) { g.set_point_weight_scale(Vector2i(1, 1), -1); },
							"set_point_weight_scale", "Condition \"p_weight_scale < 0.0\" is true.",
							"Can't set point's weight scale less than 0.0: -1.000000." },
					{ "get weight", [](AStarGrid2D &g) { EXPECT_EQ(g.get_point_weight_scale(Vector2i(0, 4)), 0.0f); },
							"get_point_weight_scale", "Condition \"!is_in_boundsv(p_id)\" is true. Returning: 0",
							"Can't get point's weight scale. Point (0, 4) out of bounds [P: (0, 0), S: (4, 4)]." },
					{ "negative fill weight", [](AStarGrid2D &g) { g.fill_weight_scale_region(Rect2i(0, 0, 2, 2), -0.25f); },
							"fill_weight_scale_region", "Condition \"p_weight_scale < 0.0\" is true.",
							"Can't set point's weight scale less than 0.0: -0.250000." },
					{ "position", [](AStarGrid2D &g) { EXPECT_EQ(g.get_point_position(Vector2i(-1, -1)), Vector2()); },
							"get_point_position", "Condition \"!is_in_boundsv(p_id)\" is true. Returning: Vector2()",
							"Can't get point's position. Point (-1, -1) out of bounds [P: (0, 0), S: (4, 4)]." },
					{ "negative region", [](AStarGrid2D &g) { g.set_region(Rect2i(0, 0, -1, 3)); }, "set_region",
							"Condition \"p_region.size.x < 0 || p_region.size.y < 0\" is true.", "" },
			});
	EXPECT_EQ(grid->get_point_weight_scale(Vector2i(1, 1)), 1.0f);
	EXPECT_EQ(grid->get_region(), Rect2i(0, 0, 4, 4));
}

TEST_F(AStarGrid2DTest, EnumerationSettersRefuseValuesOutOfRange) {
	grid->set_region(Rect2i(0, 0, 2, 2));
	{
		// The stored shape is accepted without a check even while a rebuild is pending.
		ReportCapture capture;
		grid->set_cell_shape(AStarGrid2D::CELL_SHAPE_SQUARE);
		EXPECT_EQ(capture.count(), 0u);
	}
	const struct {
		std::function<void(AStarGrid2D &)> action;
		const char *function;
		const char *error;
	} cases[] = {
		{ [](AStarGrid2D &g) { g.set_cell_shape(AStarGrid2D::CELL_SHAPE_MAX); }, "set_cell_shape",
				"Index p_cell_shape = 3 is out of bounds (CellShape::CELL_SHAPE_MAX = 3)." },
		{ [](AStarGrid2D &g) { g.set_diagonal_mode(AStarGrid2D::DIAGONAL_MODE_MAX); }, "set_diagonal_mode",
				"Index (int)p_diagonal_mode = 4 is out of bounds ((int)DIAGONAL_MODE_MAX = 4)." },
		{ [](AStarGrid2D &g) { g.set_diagonal_mode(AStarGrid2D::DiagonalMode(-1)); }, "set_diagonal_mode",
				"Index (int)p_diagonal_mode = -1 is out of bounds ((int)DIAGONAL_MODE_MAX = 4)." },
		{ [](AStarGrid2D &g) { g.set_default_compute_heuristic(AStarGrid2D::Heuristic(9)); },
				"set_default_compute_heuristic", "Index (int)p_heuristic = 9 is out of bounds ((int)HEURISTIC_MAX = 4)." },
		{ [](AStarGrid2D &g) { g.set_default_estimate_heuristic(AStarGrid2D::HEURISTIC_MAX); },
				"set_default_estimate_heuristic", "Index (int)p_heuristic = 4 is out of bounds ((int)HEURISTIC_MAX = 4)." },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.function);
		ReportCapture capture;
		c.action(*grid.operator->());
		EXPECT_EQ(capture.only().function, c.function);
		EXPECT_EQ(capture.only().error, c.error);
	}
	EXPECT_EQ(grid->get_cell_shape(), AStarGrid2D::CELL_SHAPE_SQUARE);
	EXPECT_EQ(grid->get_diagonal_mode(), AStarGrid2D::DIAGONAL_MODE_ALWAYS);
	EXPECT_EQ(grid->get_default_compute_heuristic(), AStarGrid2D::HEURISTIC_EUCLIDEAN);
	EXPECT_EQ(grid->get_default_estimate_heuristic(), AStarGrid2D::HEURISTIC_EUCLIDEAN);
}
