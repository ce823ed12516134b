// A* path finding against a plain Dijkstra on the same data: a 256 x 256 grid with 5 % or 20 % of its
// cells solid (plain and jump searches) and a 10,000-point graph, plus building that graph against a
// hash map of lists (adjacency only) and against the same records the graph keeps. Beside each
// A*-against-Dijkstra speed-up, a plain A* with the same heuristic does the same work.
#include "core/math/a_star.h"
#include "core/math/a_star_grid_2d.h"
#include "core/string/string_name.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int GRID_SIDE = 256;
constexpr int GRAPH_SIDE = 100;

// The given percentage of the cells solid, the two corners kept open; seeded so that the corners
// connect at the densities measured.
std::vector<uint8_t> obstacle_grid(int p_solid_percent) {
	std::mt19937 random(3);
	std::vector<uint8_t> solid(GRID_SIDE * GRID_SIDE);
	for (uint8_t &cell : solid) {
		cell = int(random() % 100) < p_solid_percent ? 1 : 0;
	}
	solid.front() = 0;
	solid.back() = 0;
	return solid;
}

Ref<AStarGrid2D> make_grid(const std::vector<uint8_t> &p_solid, bool p_jumping) {
	Ref<AStarGrid2D> grid;
	grid.instantiate();
	grid->set_region(Rect2i(0, 0, GRID_SIDE, GRID_SIDE));
	grid->set_diagonal_mode(AStarGrid2D::DIAGONAL_MODE_ONLY_IF_NO_OBSTACLES);
	grid->set_default_estimate_heuristic(AStarGrid2D::HEURISTIC_OCTILE);
	grid->set_jumping_enabled(p_jumping);
	grid->update();
	for (int y = 0; y < GRID_SIDE; y++) {
		for (int x = 0; x < GRID_SIDE; x++) {
			if (p_solid[y * GRID_SIDE + x]) {
				grid->set_point_solid(Vector2i(x, y));
			}
		}
	}
	return grid;
}

void run_grid_path(benchmark::State &p_state, bool p_jumping) {
	const Ref<AStarGrid2D> grid = make_grid(obstacle_grid(int(p_state.range(0))), p_jumping);
	const Vector2i from(0, 0);
	const Vector2i to(GRID_SIDE - 1, GRID_SIDE - 1);
	if (grid->get_id_path(from, to).is_empty()) {
		p_state.SkipWithError("the corners are not connected");
		return;
	}
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(grid->get_point_path(from, to).size());
	}
}

void BM_AStarGrid2DPath(benchmark::State &p_state) {
	run_grid_path(p_state, false);
}
BENCHMARK(BM_AStarGrid2DPath)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_AStarGrid2DJumpPath(benchmark::State &p_state) {
	run_grid_path(p_state, true);
}
BENCHMARK(BM_AStarGrid2DJumpPath)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// A plain A* over dense ids with a binary heap: p_neighbours(id, visit) calls visit(next, step cost)
// for each step, p_estimate(id) bounds the rest of the way. Returns the path's point count, 0 if none.
template <typename Neighbours, typename Estimate>
int plain_a_star_path_length(int p_count, int p_start, int p_target, const Neighbours &p_neighbours,
		const Estimate &p_estimate, std::vector<float> &r_cost, std::vector<int> &r_previous,
		std::vector<uint8_t> &r_closed) {
	std::fill(r_cost.begin(), r_cost.begin() + p_count, INFINITY);
	std::fill(r_closed.begin(), r_closed.begin() + p_count, 0);
	using Entry = std::pair<float, int>;
	std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
	r_cost[p_start] = 0;
	open.push({ p_estimate(p_start), p_start });
	while (!open.empty()) {
		const int point = open.top().second;
		open.pop();
		if (point == p_target) {
			break;
		}
		if (r_closed[point]) {
			continue;
		}
		r_closed[point] = 1;
		p_neighbours(point, [&](int p_next, float p_step) {
			const float candidate = r_cost[point] + p_step;
			if (!r_closed[p_next] && candidate < r_cost[p_next]) {
				r_cost[p_next] = candidate;
				r_previous[p_next] = point;
				open.push({ candidate + p_estimate(p_next), p_next });
			}
		});
	}
	if (std::isinf(r_cost[p_target])) {
		return 0;
	}
	int length = 1;
	for (int point = p_target; point != p_start; point = r_previous[point]) {
		length++;
	}
	return length;
}

// The same grid, the same neighbour rule (a diagonal only between two open cells) and the same
// costs, searched by Dijkstra with a standard priority queue until the end is settled.
void BM_GridDijkstra(benchmark::State &p_state) {
	const std::vector<uint8_t> solid = obstacle_grid(int(p_state.range(0)));
	const int target = GRID_SIDE * GRID_SIDE - 1;
	const auto open = [&](int p_x, int p_y) {
		return p_x >= 0 && p_y >= 0 && p_x < GRID_SIDE && p_y < GRID_SIDE && !solid[p_y * GRID_SIDE + p_x];
	};
	std::vector<float> distance(solid.size());
	std::vector<int> previous(solid.size());
	for (auto _ : p_state) {
		std::fill(distance.begin(), distance.end(), INFINITY);
		using Entry = std::pair<float, int>;
		std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
		distance[0] = 0;
		queue.push({ 0.0f, 0 });
		while (!queue.empty()) {
			const auto [d, cell] = queue.top();
			queue.pop();
			if (cell == target) {
				break;
			}
			if (d > distance[cell]) {
				continue;
			}
			const int x = cell % GRID_SIDE;
			const int y = cell / GRID_SIDE;
			for (int dy = -1; dy <= 1; dy++) {
				for (int dx = -1; dx <= 1; dx++) {
					if ((dx == 0 && dy == 0) || !open(x + dx, y + dy)) {
						continue;
					}
					if (dx != 0 && dy != 0 && (!open(x + dx, y) || !open(x, y + dy))) {
						continue;
					}
					const int next = (y + dy) * GRID_SIDE + x + dx;
					const float candidate = d + (dx != 0 && dy != 0 ? 1.4142135f : 1.0f);
					if (candidate < distance[next]) {
						distance[next] = candidate;
						previous[next] = cell;
						queue.push({ candidate, next });
					}
				}
			}
		}
		if (std::isinf(distance[target])) {
			p_state.SkipWithError("the corners are not connected");
			return;
		}
		int length = 1;
		for (int cell = target; cell != 0; cell = previous[cell]) {
			length++;
		}
		benchmark::DoNotOptimize(length);
	}
}
BENCHMARK(BM_GridDijkstra)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// The same work as the plain grid search: A* with the octile estimate, on the same grid and rule.
void BM_GridPlainAStar(benchmark::State &p_state) {
	const std::vector<uint8_t> solid = obstacle_grid(int(p_state.range(0)));
	const int count = GRID_SIDE * GRID_SIDE;
	const int target = count - 1;
	const auto open = [&](int p_x, int p_y) {
		return p_x >= 0 && p_y >= 0 && p_x < GRID_SIDE && p_y < GRID_SIDE && !solid[p_y * GRID_SIDE + p_x];
	};
	const auto neighbours = [&](int p_cell, const auto &p_visit) {
		const int x = p_cell % GRID_SIDE;
		const int y = p_cell / GRID_SIDE;
		for (int dy = -1; dy <= 1; dy++) {
			for (int dx = -1; dx <= 1; dx++) {
				if ((dx == 0 && dy == 0) || !open(x + dx, y + dy)) {
					continue;
				}
				if (dx != 0 && dy != 0 && (!open(x + dx, y) || !open(x, y + dy))) {
					continue;
				}
				p_visit((y + dy) * GRID_SIDE + x + dx, dx != 0 && dy != 0 ? 1.4142135f : 1.0f);
			}
		}
	};
	const auto octile = [](int p_cell) {
		const float dx = float(GRID_SIDE - 1 - p_cell % GRID_SIDE);
		const float dy = float(GRID_SIDE - 1 - p_cell / GRID_SIDE);
		return std::max(dx, dy) + (1.4142135f - 1.0f) * std::min(dx, dy);
	};
	std::vector<float> cost(count);
	std::vector<int> previous(count);
	std::vector<uint8_t> closed(count);
	for (auto _ : p_state) {
		const int length = plain_a_star_path_length(count, 0, target, neighbours, octile, cost, previous, closed);
		if (length == 0) {
			p_state.SkipWithError("the corners are not connected");
			return;
		}
		benchmark::DoNotOptimize(length);
	}
}
BENCHMARK(BM_GridPlainAStar)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// 10,000 points on a jittered 100 x 100 lattice, each joined both ways to its right, lower and
// lower-right neighbours, with weight scales between 1 and 2 and one point in twenty disabled.
struct PointGraph {
	std::vector<Vector3> positions;
	std::vector<float> weights;
	std::vector<bool> enabled;
	std::vector<std::pair<int, int>> connections;
};

PointGraph point_graph() {
	std::mt19937 random(8);
	std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
	std::uniform_real_distribution<float> weight(1.0f, 2.0f);
	PointGraph graph;
	for (int y = 0; y < GRAPH_SIDE; y++) {
		for (int x = 0; x < GRAPH_SIDE; x++) {
			graph.positions.push_back(Vector3(float(x) + jitter(random), float(y) + jitter(random), jitter(random)));
			graph.weights.push_back(weight(random));
			graph.enabled.push_back(random() % 20 != 0);
			const int id = y * GRAPH_SIDE + x;
			if (x + 1 < GRAPH_SIDE) {
				graph.connections.push_back({ id, id + 1 });
			}
			if (y + 1 < GRAPH_SIDE) {
				graph.connections.push_back({ id, id + GRAPH_SIDE });
			}
			if (x + 1 < GRAPH_SIDE && y + 1 < GRAPH_SIDE) {
				graph.connections.push_back({ id, id + GRAPH_SIDE + 1 });
			}
		}
	}
	graph.enabled.front() = true;
	graph.enabled.back() = true;
	return graph;
}

Ref<AStar3D> make_astar(const PointGraph &p_graph) {
	Ref<AStar3D> astar;
	astar.instantiate();
	astar->reserve_space(int64_t(p_graph.positions.size()));
	for (size_t id = 0; id < p_graph.positions.size(); id++) {
		astar->add_point(int64_t(id), p_graph.positions[id], p_graph.weights[id]);
		astar->set_point_disabled(int64_t(id), !p_graph.enabled[id]);
	}
	for (const auto &[a, b] : p_graph.connections) {
		astar->connect_points(a, b);
	}
	return astar;
}

void BM_AStar3DGraphPath(benchmark::State &p_state) {
	const PointGraph graph = point_graph();
	const Ref<AStar3D> astar = make_astar(graph);
	const int64_t target = int64_t(graph.positions.size()) - 1;
	if (astar->get_id_path(0, target).is_empty()) {
		p_state.SkipWithError("the corners are not connected");
		return;
	}
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(astar->get_id_path(0, target).size());
	}
}
BENCHMARK(BM_AStar3DGraphPath)->Unit(benchmark::kMillisecond);

// The same points, connections and costs (distance times the entered point's weight) in adjacency
// vectors, searched by Dijkstra with a standard priority queue until the end is settled.
void BM_GraphDijkstra(benchmark::State &p_state) {
	const PointGraph graph = point_graph();
	const int count = int(graph.positions.size());
	std::vector<std::vector<int>> outgoing(count);
	for (const auto &[a, b] : graph.connections) {
		outgoing[a].push_back(b);
		outgoing[b].push_back(a);
	}
	const int target = count - 1;
	std::vector<float> distance(count);
	std::vector<int> previous(count);
	for (auto _ : p_state) {
		std::fill(distance.begin(), distance.end(), INFINITY);
		using Entry = std::pair<float, int>;
		std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
		distance[0] = 0;
		queue.push({ 0.0f, 0 });
		while (!queue.empty()) {
			const auto [d, point] = queue.top();
			queue.pop();
			if (point == target) {
				break;
			}
			if (d > distance[point]) {
				continue;
			}
			for (int next : outgoing[point]) {
				if (!graph.enabled[next]) {
					continue;
				}
				const float candidate =
						d + graph.positions[point].distance_to(graph.positions[next]) * graph.weights[next];
				if (candidate < distance[next]) {
					distance[next] = candidate;
					previous[next] = point;
					queue.push({ candidate, next });
				}
			}
		}
		int length = 1;
		for (int point = target; point != 0; point = previous[point]) {
			length++;
		}
		benchmark::DoNotOptimize(length);
	}
}
BENCHMARK(BM_GraphDijkstra)->Unit(benchmark::kMillisecond);

// The same work as the graph search: A* with the straight-line distance as estimate.
void BM_GraphPlainAStar(benchmark::State &p_state) {
	const PointGraph graph = point_graph();
	const int count = int(graph.positions.size());
	std::vector<std::vector<int>> outgoing(count);
	for (const auto &[a, b] : graph.connections) {
		outgoing[a].push_back(b);
		outgoing[b].push_back(a);
	}
	const int target = count - 1;
	const auto neighbours = [&](int p_point, const auto &p_visit) {
		for (int next : outgoing[p_point]) {
			if (graph.enabled[next]) {
				p_visit(next, graph.positions[p_point].distance_to(graph.positions[next]) * graph.weights[next]);
			}
		}
	};
	const auto straight = [&](int p_point) { return graph.positions[p_point].distance_to(graph.positions[target]); };
	std::vector<float> cost(count);
	std::vector<int> previous(count);
	std::vector<uint8_t> closed(count);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(
				plain_a_star_path_length(count, 0, target, neighbours, straight, cost, previous, closed));
	}
}
BENCHMARK(BM_GraphPlainAStar)->Unit(benchmark::kMillisecond);

void BM_AStar3DBuild(benchmark::State &p_state) {
	const PointGraph graph = point_graph();
	for (auto _ : p_state) {
		const Ref<AStar3D> astar = make_astar(graph);
		benchmark::DoNotOptimize(astar->get_point_count());
	}
	p_state.SetItemsProcessed(p_state.iterations() * int64_t(graph.positions.size()));
}
BENCHMARK(BM_AStar3DBuild)->Unit(benchmark::kMillisecond);

// The obvious standard-library graph: a hash map from id to the list of connected ids.
void BM_UnorderedMapGraphBuild(benchmark::State &p_state) {
	const PointGraph graph = point_graph();
	for (auto _ : p_state) {
		std::unordered_map<int64_t, std::vector<int64_t>> adjacency;
		adjacency.reserve(graph.positions.size());
		for (size_t id = 0; id < graph.positions.size(); id++) {
			adjacency[int64_t(id)];
		}
		for (const auto &[a, b] : graph.connections) {
			adjacency[a].push_back(b);
			adjacency[b].push_back(a);
		}
		benchmark::DoNotOptimize(adjacency.size());
	}
	p_state.SetItemsProcessed(p_state.iterations() * int64_t(graph.positions.size()));
}
BENCHMARK(BM_UnorderedMapGraphBuild)->Unit(benchmark::kMillisecond);

// The same records the engine's graph keeps: a point per id with its position, weight, enabled flag,
// outgoing and incoming-only maps, and a map from each segment to its directions.
struct StdGraphPoint {
	int64_t id = 0;
	Vector3 position;
	float weight_scale = 0;
	bool enabled = true;
	std::unordered_map<int64_t, StdGraphPoint *> outgoing;
	std::unordered_map<int64_t, StdGraphPoint *> incoming_only;
};

void BM_UnorderedMapFullGraphBuild(benchmark::State &p_state) {
	const PointGraph graph = point_graph();
	for (auto _ : p_state) {
		std::unordered_map<int64_t, std::unique_ptr<StdGraphPoint>> points;
		std::unordered_map<uint64_t, uint8_t> segments;
		points.reserve(graph.positions.size());
		for (size_t id = 0; id < graph.positions.size(); id++) {
			std::unique_ptr<StdGraphPoint> point = std::make_unique<StdGraphPoint>();
			point->id = int64_t(id);
			point->position = graph.positions[id];
			point->weight_scale = graph.weights[id];
			point->outgoing.reserve(4);
			point->incoming_only.reserve(4);
			points[int64_t(id)] = std::move(point);
			points[int64_t(id)]->enabled = graph.enabled[id];
		}
		for (const auto &[a, b] : graph.connections) {
			StdGraphPoint *from = points.find(a)->second.get();
			StdGraphPoint *to = points.find(b)->second.get();
			from->outgoing[b] = to;
			to->outgoing[a] = from;
			segments[uint64_t(std::min(a, b)) << 32 | uint64_t(std::max(a, b))] = 3;
		}
		benchmark::DoNotOptimize(points.size());
	}
	p_state.SetItemsProcessed(p_state.iterations() * int64_t(graph.positions.size()));
}
BENCHMARK(BM_UnorderedMapFullGraphBuild)->Unit(benchmark::kMillisecond);

} // namespace
