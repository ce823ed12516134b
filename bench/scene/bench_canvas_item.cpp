// 2D item hot paths: moving a Node2D and recording rectangles in a draw step, each beside calling the
// rendering server directly.
#include "core/config/project_settings.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/worker_thread_pool.h"
#include "scene/2d/node_2d.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"
#include "servers/rendering/dummy/rasterizer_dummy.h"
#include "servers/rendering/rendering_server_default.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

namespace {

// A tree on a rendering server that runs on the calling thread, as the benchmarks' items need.
struct BenchCanvasWorld {
	ProjectSettings *settings = nullptr;
	WorkerThreadPool *pool = nullptr;
	MessageQueue *queue = nullptr;
	RenderingServerDefault *server = nullptr;
	SceneTree *tree = nullptr;

	BenchCanvasWorld() {
		if (!ClassDB::class_exists("RenderingServer")) {
			ClassDB::register_abstract_class<RenderingServer>();
			ClassDB::register_abstract_class<RenderingServerDefault>();
		}
		settings = memnew<ProjectSettings>();
		pool = memnew<WorkerThreadPool>(true);
		pool->init(1);
		queue = memnew<MessageQueue>();
		RasterizerDummy::make_current();
		server = memnew<RenderingServerDefault>(false);
		server->init();
		tree = memnew<SceneTree>();
		tree->initialize();
	}
	~BenchCanvasWorld() {
		tree->finalize();
		memdelete(tree);
		queue->flush();
		server->finish();
		memdelete(server);
		memdelete(queue);
		memdelete(pool);
		memdelete(settings);
	}
};

class BenchDrawItem : public Node2D {
	ZMCLASS(BenchDrawItem, Node2D);

public:
	std::function<void(BenchDrawItem *)> on_draw;
	void _notification(int p_what) {
		if (p_what == NOTIFICATION_DRAW && on_draw) {
			on_draw(this);
		}
	}

protected:
	static void _bind_methods() {}
};

constexpr int BENCH_MOVES = 10000;
constexpr int BENCH_RECTS = 1000;

void BM_Node2DSetPosition(benchmark::State &p_state) {
	BenchCanvasWorld world;
	Node2D *node = memnew<Node2D>();
	world.tree->get_root()->add_child(node);
	float x = 0;
	for (auto _ : p_state) {
		for (int i = 0; i < BENCH_MOVES; i++) {
			node->set_position(Vector2(x, 1.0f));
			x += 1.0f;
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * BENCH_MOVES);
}
BENCHMARK(BM_Node2DSetPosition);

// The same matrices built from the components and sent straight to the server item.
void BM_Node2DDirectTransform(benchmark::State &p_state) {
	BenchCanvasWorld world;
	const RID item = world.server->canvas_item_create();
	float rotation = 0.0f;
	float skew = 0.0f;
	Vector2 scale(1, 1);
	float x = 0;
	for (auto _ : p_state) {
		for (int i = 0; i < BENCH_MOVES; i++) {
			// The components are read each time, as a node reads its own, not folded into constants.
			benchmark::DoNotOptimize(rotation);
			benchmark::DoNotOptimize(skew);
			benchmark::DoNotOptimize(scale);
			const Transform2D transform(Vector2(std::cos(rotation) * scale.x, std::sin(rotation) * scale.x),
					Vector2(-std::sin(rotation + skew) * scale.y, std::cos(rotation + skew) * scale.y),
					Vector2(x, 1.0f));
			world.server->canvas_item_set_transform(item, transform);
			x += 1.0f;
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * BENCH_MOVES);
	world.server->free_rid(item);
}
BENCHMARK(BM_Node2DDirectTransform);

void BM_DrawRectInDrawStep(benchmark::State &p_state) {
	BenchCanvasWorld world;
	BenchDrawItem *item = memnew<BenchDrawItem>();
	item->on_draw = [](BenchDrawItem *p_item) {
		for (int i = 0; i < BENCH_RECTS; i++) {
			p_item->draw_rect(Rect2(float(i), 0, 4, 4), Color(1, 0, 0));
		}
	};
	world.tree->get_root()->add_child(item);
	world.queue->flush();
	for (auto _ : p_state) {
		item->queue_redraw();
		world.queue->flush();
	}
	p_state.SetItemsProcessed(p_state.iterations() * BENCH_RECTS);
}
BENCHMARK(BM_DrawRectInDrawStep);

// The same clear and rectangles sent straight to the server item.
void BM_DrawRectDirect(benchmark::State &p_state) {
	BenchCanvasWorld world;
	const RID item = world.server->canvas_item_create();
	for (auto _ : p_state) {
		world.server->canvas_item_clear(item);
		for (int i = 0; i < BENCH_RECTS; i++) {
			world.server->canvas_item_add_rect(item, Rect2(float(i), 0, 4, 4), Color(1, 0, 0), false);
		}
	}
	p_state.SetItemsProcessed(p_state.iterations() * BENCH_RECTS);
	world.server->free_rid(item);
}
BENCHMARK(BM_DrawRectDirect);

} // namespace
