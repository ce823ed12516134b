// Scene tree hot paths: one process step over many processing nodes, path lookup, and appending
// children, each beside the obvious alternative.
#include "scene/main/node.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A processing node whose handler does a minimal amount of work.
class BenchProcessNode : public Node {
	ZMCLASS(BenchProcessNode, Node);

public:
	int64_t ticks = 0;
	void _notification(int p_what) {
		if (p_what == NOTIFICATION_PROCESS) {
			ticks++;
		}
	}
	// What the alternative calls directly.
	virtual void process_step(double) { ticks++; }
};

// The same nodes in a tree with priorities 0..6, as the tree's process list holds them.
std::vector<BenchProcessNode *> bench_make_processing_nodes(SceneTree *p_tree, int p_count) {
	std::vector<BenchProcessNode *> nodes;
	for (int i = 0; i < p_count; i++) {
		BenchProcessNode *node = memnew<BenchProcessNode>();
		node->set_process_priority(i % 7);
		node->set_process(true);
		p_tree->get_root()->add_child(node);
		nodes.push_back(node);
	}
	return nodes;
}

constexpr int BENCH_PROCESS_NODES = 10000;

void BM_SceneTreeProcessStep(benchmark::State &p_state) {
	SceneTree *tree = memnew<SceneTree>();
	tree->initialize();
	bench_make_processing_nodes(tree, BENCH_PROCESS_NODES);
	tree->process(0.016);
	for (auto _ : p_state) {
		tree->process(0.016);
	}
	p_state.SetItemsProcessed(p_state.iterations() * BENCH_PROCESS_NODES);
	tree->finalize();
	memdelete(tree);
}
BENCHMARK(BM_SceneTreeProcessStep);

// The obvious alternative: virtual calls over a vector of the same nodes, sorted by priority.
void BM_VirtualCallLoop(benchmark::State &p_state) {
	SceneTree *tree = memnew<SceneTree>();
	tree->initialize();
	std::vector<BenchProcessNode *> nodes = bench_make_processing_nodes(tree, BENCH_PROCESS_NODES);
	std::stable_sort(nodes.begin(), nodes.end(), [](const BenchProcessNode *p_a, const BenchProcessNode *p_b) {
		return p_a->get_process_priority() < p_b->get_process_priority();
	});
	for (auto _ : p_state) {
		for (BenchProcessNode *node : nodes) {
			node->process_step(0.016);
		}
		benchmark::ClobberMemory();
	}
	p_state.SetItemsProcessed(p_state.iterations() * BENCH_PROCESS_NODES);
	tree->finalize();
	memdelete(tree);
}
BENCHMARK(BM_VirtualCallLoop);

void BM_GetNodeThreeNames(benchmark::State &p_state) {
	Node *top = memnew<Node>();
	Node *walk = top;
	for (const char *name : { "Level", "Enemies", "Boss" }) {
		// Siblings so that each lookup is in a populated map.
		for (int i = 0; i < 16; i++) {
			Node *filler = memnew<Node>();
			filler->set_name(String("Filler") + int_to_string(i));
			walk->add_child(filler);
		}
		Node *child = memnew<Node>();
		child->set_name(name);
		walk->add_child(child);
		walk = child;
	}
	const NodePath path("Level/Enemies/Boss");
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(top->get_node_or_null(path));
	}
	memdelete(top);
}
BENCHMARK(BM_GetNodeThreeNames);

void BM_UnorderedMapThreeLookups(benchmark::State &p_state) {
	struct BenchMapNode {
		std::unordered_map<std::string, BenchMapNode *> children;
	};
	std::vector<BenchMapNode *> all;
	BenchMapNode *top = new BenchMapNode;
	all.push_back(top);
	BenchMapNode *walk = top;
	for (const char *name : { "Level", "Enemies", "Boss" }) {
		for (int i = 0; i < 16; i++) {
			BenchMapNode *filler = new BenchMapNode;
			all.push_back(filler);
			walk->children["Filler" + std::to_string(i)] = filler;
		}
		BenchMapNode *child = new BenchMapNode;
		all.push_back(child);
		walk->children[name] = child;
		walk = child;
	}
	const std::string names[] = { "Level", "Enemies", "Boss" };
	for (auto _ : p_state) {
		BenchMapNode *at = top;
		for (const std::string &name : names) {
			at = at->children.find(name)->second;
		}
		benchmark::DoNotOptimize(at);
	}
	for (BenchMapNode *node : all) {
		delete node;
	}
}
BENCHMARK(BM_UnorderedMapThreeLookups);

// Appending named children: the per-child cost should not grow with the count.
void BM_AppendChildren(benchmark::State &p_state) {
	const int count = int(p_state.range(0));
	std::vector<StringName> names;
	for (int i = 0; i < count; i++) {
		names.push_back(StringName(String("Child") + int_to_string(i)));
	}
	for (auto _ : p_state) {
		p_state.PauseTiming();
		Node *parent = memnew<Node>();
		std::vector<Node *> children;
		for (int i = 0; i < count; i++) {
			Node *child = memnew<Node>();
			child->set_name_raw(names[i]);
			children.push_back(child);
		}
		p_state.ResumeTiming();
		for (Node *child : children) {
			parent->add_child(child);
		}
		benchmark::DoNotOptimize(parent->get_child(count - 1));
		p_state.PauseTiming();
		memdelete(parent);
		p_state.ResumeTiming();
	}
	p_state.SetItemsProcessed(p_state.iterations() * count);
}
BENCHMARK(BM_AppendChildren)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Making each child and appending it at once, as building a tree does: the child is still in cache.
void BM_CreateAndAppendChildren(benchmark::State &p_state) {
	const int count = int(p_state.range(0));
	std::vector<StringName> names;
	for (int i = 0; i < count; i++) {
		names.push_back(StringName(String("Child") + int_to_string(i)));
	}
	for (auto _ : p_state) {
		Node *parent = memnew<Node>();
		for (int i = 0; i < count; i++) {
			Node *child = memnew<Node>();
			child->set_name_raw(names[i]);
			parent->add_child(child);
		}
		benchmark::DoNotOptimize(parent->get_child(count - 1));
		p_state.PauseTiming();
		memdelete(parent);
		p_state.ResumeTiming();
	}
	p_state.SetItemsProcessed(p_state.iterations() * count);
}
BENCHMARK(BM_CreateAndAppendChildren)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
