// Viewport input routing: one key event through a root whose unhandled-input group holds many nodes,
// beside a plain loop calling the same native handler on the same nodes.
#include "core/input/input_event.h"
#include "scene/main/node.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Takes part in the unhandled stage and never handles the event.
class BenchUnhandledNode : public Node {
	ZMCLASS(BenchUnhandledNode, Node);

public:
	int64_t seen = 0;
	void unhandled_input(const Ref<InputEvent> &) override { seen++; }

protected:
	static void _bind_methods() {}
};

constexpr int BENCH_UNHANDLED_NODES = 1000;

Ref<InputEventKey> bench_viewport_key() {
	Ref<InputEventKey> key;
	key.instantiate();
	key->set_keycode(Key::SPACE);
	key->set_pressed(true);
	return key;
}

std::vector<BenchUnhandledNode *> bench_viewport_nodes(SceneTree *p_tree) {
	std::vector<BenchUnhandledNode *> nodes;
	for (int i = 0; i < BENCH_UNHANDLED_NODES; i++) {
		BenchUnhandledNode *node = memnew<BenchUnhandledNode>();
		node->set_process_unhandled_input(true);
		p_tree->get_root()->add_child(node);
		nodes.push_back(node);
	}
	return nodes;
}

void BM_ViewportPushKeyThroughUnhandledGroup(benchmark::State &p_state) {
	SceneTree *tree = memnew<SceneTree>();
	tree->initialize();
	bench_viewport_nodes(tree);
	const Ref<InputEvent> key = bench_viewport_key();
	Window *root = tree->get_root();
	for (auto _ : p_state) {
		root->push_input(key);
	}
	p_state.SetItemsProcessed(p_state.iterations() * BENCH_UNHANDLED_NODES);
	tree->finalize();
	memdelete(tree);
}
BENCHMARK(BM_ViewportPushKeyThroughUnhandledGroup);

// The obvious alternative: the native handler called in a loop over the same nodes, last first.
void BM_ViewportPlainHandlerLoop(benchmark::State &p_state) {
	SceneTree *tree = memnew<SceneTree>();
	tree->initialize();
	std::vector<BenchUnhandledNode *> nodes = bench_viewport_nodes(tree);
	const Ref<InputEvent> key = bench_viewport_key();
	for (auto _ : p_state) {
		for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
			static_cast<Node *>(*node)->unhandled_input(key);
		}
		benchmark::ClobberMemory();
	}
	p_state.SetItemsProcessed(p_state.iterations() * BENCH_UNHANDLED_NODES);
	tree->finalize();
	memdelete(tree);
}
BENCHMARK(BM_ViewportPlainHandlerLoop);

} // namespace
