// Packed scenes: instantiating a 1,000-node scene against building the same tree by hand, and loading
// it from the text format against the binary format.
#include "core/io/resource_format_binary.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "drivers/unix/dir_access_unix.h"
#include "drivers/unix/file_access_unix.h"
#include "scene/main/node.h"
#include "scene/resources/packed_scene.h"
#include "scene/resources/resource_format_text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>

namespace {

// A node with five stored integers, a signal and a method to connect it to.
class BenchPackNode : public Node {
	ZMCLASS(BenchPackNode, Node);

	int64_t values[5] = {};

protected:
	static void _bind_methods() {
		ClassDB::bind_method(D_METHOD("set_p0", "value"), &BenchPackNode::set_0);
		ClassDB::bind_method(D_METHOD("get_p0"), &BenchPackNode::get_0);
		ClassDB::bind_method(D_METHOD("set_p1", "value"), &BenchPackNode::set_1);
		ClassDB::bind_method(D_METHOD("get_p1"), &BenchPackNode::get_1);
		ClassDB::bind_method(D_METHOD("set_p2", "value"), &BenchPackNode::set_2);
		ClassDB::bind_method(D_METHOD("get_p2"), &BenchPackNode::get_2);
		ClassDB::bind_method(D_METHOD("set_p3", "value"), &BenchPackNode::set_3);
		ClassDB::bind_method(D_METHOD("get_p3"), &BenchPackNode::get_3);
		ClassDB::bind_method(D_METHOD("set_p4", "value"), &BenchPackNode::set_4);
		ClassDB::bind_method(D_METHOD("get_p4"), &BenchPackNode::get_4);
		ADD_PROPERTY(PropertyInfo(Variant::INT, "p0"), "set_p0", "get_p0");
		ADD_PROPERTY(PropertyInfo(Variant::INT, "p1"), "set_p1", "get_p1");
		ADD_PROPERTY(PropertyInfo(Variant::INT, "p2"), "set_p2", "get_p2");
		ADD_PROPERTY(PropertyInfo(Variant::INT, "p3"), "set_p3", "get_p3");
		ADD_PROPERTY(PropertyInfo(Variant::INT, "p4"), "set_p4", "get_p4");
		ClassDB::bind_method(D_METHOD("on_pulse"), &BenchPackNode::on_pulse);
		ADD_SIGNAL(MethodInfo("pulse"));
	}

public:
	void set_0(int64_t p_value) { values[0] = p_value; }
	void set_1(int64_t p_value) { values[1] = p_value; }
	void set_2(int64_t p_value) { values[2] = p_value; }
	void set_3(int64_t p_value) { values[3] = p_value; }
	void set_4(int64_t p_value) { values[4] = p_value; }
	int64_t get_0() const { return values[0]; }
	int64_t get_1() const { return values[1]; }
	int64_t get_2() const { return values[2]; }
	int64_t get_3() const { return values[3]; }
	int64_t get_4() const { return values[4]; }
	void on_pulse() {}
};

constexpr int BENCH_SCENE_NODES = 1000;
constexpr int BENCH_SCENE_CONNECTIONS = 100;

const StringName &bench_property(int p_index) {
	static const StringName names[5] = { "p0", "p1", "p2", "p3", "p4" };
	return names[p_index];
}

void bench_register() {
	ClassDB::register_class<Node>();
	ClassDB::register_class<Resource>();
	ClassDB::register_class<SceneState>();
	ClassDB::register_class<PackedScene>();
	ClassDB::register_class<BenchPackNode>();
	ClassDB::register_class<ResourceFormatLoader>();
	ClassDB::register_class<ResourceFormatSaver>();
	ClassDB::register_class<ResourceLoader::LoadToken>();
	ClassDB::register_class<ResourceFormatLoaderText>();
	ClassDB::register_class<ResourceFormatSaverText>();
	ClassDB::register_class<ResourceFormatLoaderBinary>();
	ClassDB::register_class<ResourceFormatSaverBinary>();
	FileAccess::make_default<FileAccessUnix>(FileAccess::ACCESS_FILESYSTEM);
	DirAccess::make_default<DirAccessUnix>(DirAccess::ACCESS_FILESYSTEM);
}

// A root and 999 children, each with five properties and two groups, and 100 connections between children.
Ref<PackedScene> bench_make_scene() {
	bench_register();
	Ref<PackedScene> scene;
	scene.instantiate();
	const Ref<SceneState> state = scene->get_state();
	const int type = state->add_name("BenchPackNode");
	const int groups[2] = { state->add_name("enemies"), state->add_name("saved") };
	int properties[5];
	for (int i = 0; i < 5; i++) {
		properties[i] = state->add_name(bench_property(i));
	}
	state->add_node(-1, -1, type, state->add_name("Root"), -1, -1, 0);
	for (int n = 1; n < BENCH_SCENE_NODES; n++) {
		const int node = state->add_node(0, 0, type, state->add_name("N" + int_to_string(n)), -1, -1, 0);
		for (int i = 0; i < 5; i++) {
			state->add_node_property(node, properties[i], state->add_value(n * 5 + i));
		}
		state->add_node_group(node, groups[0]);
		state->add_node_group(node, groups[1]);
	}
	const int signal = state->add_name("pulse");
	const int method = state->add_name("on_pulse");
	for (int c = 0; c < BENCH_SCENE_CONNECTIONS; c++) {
		state->add_connection(1 + c, 2 + c, signal, method, Object::CONNECT_PERSIST, 0, Vector<int32_t>());
	}
	return scene;
}

void BM_PackedSceneInstantiate(benchmark::State &p_state) {
	const Ref<PackedScene> scene = bench_make_scene();
	for (auto _ : p_state) {
		Node *root = scene->instantiate();
		benchmark::DoNotOptimize(root);
		memdelete(root);
	}
	p_state.SetItemsProcessed(p_state.iterations() * BENCH_SCENE_NODES);
}
BENCHMARK(BM_PackedSceneInstantiate);

// The obvious alternative: the same tree made through the class database and the node calls.
void BM_PackedSceneBuildByHand(benchmark::State &p_state) {
	bench_register();
	const StringName type("BenchPackNode");
	const StringName groups[2] = { "enemies", "saved" };
	const StringName signal("pulse");
	const StringName method("on_pulse");
	for (auto _ : p_state) {
		Node *root = Object::cast_to<Node>(ClassDB::instantiate(type));
		root->set_name("Root");
		Vector<Node *> children;
		for (int n = 1; n < BENCH_SCENE_NODES; n++) {
			Node *node = Object::cast_to<Node>(ClassDB::instantiate(type));
			for (int i = 0; i < 5; i++) {
				node->set(bench_property(i), n * 5 + i);
			}
			node->add_to_group(groups[0], true);
			node->add_to_group(groups[1], true);
			node->set_name("N" + int_to_string(n));
			root->add_child(node);
			children.push_back(node);
		}
		for (int c = 0; c < BENCH_SCENE_CONNECTIONS; c++) {
			children[c]->connect(signal, Callable(children[c + 1], method), Object::CONNECT_PERSIST);
		}
		benchmark::DoNotOptimize(root);
		memdelete(root);
	}
	p_state.SetItemsProcessed(p_state.iterations() * BENCH_SCENE_NODES);
}
BENCHMARK(BM_PackedSceneBuildByHand);

std::string bench_scene_file(const char *p_extension) {
	return "/tmp/zemlo-bench-scene-" + std::to_string(getpid()) + "." + p_extension;
}

template <typename Saver, typename Loader>
void bench_load_scene(benchmark::State &p_state, const char *p_extension) {
	const Ref<PackedScene> scene = bench_make_scene();
	const String path = String::utf8(bench_scene_file(p_extension).c_str());
	Ref<Saver> saver;
	saver.instantiate();
	if (saver->save(scene, path) != OK) {
		p_state.SkipWithError("the scene could not be saved");
		return;
	}
	Ref<Loader> loader;
	loader.instantiate();
	for (auto _ : p_state) {
		const Ref<Resource> loaded =
				loader->load(path, String(), nullptr, false, nullptr, ResourceFormatLoader::CACHE_MODE_IGNORE);
		benchmark::DoNotOptimize(loaded.ptr());
	}
	unlink(bench_scene_file(p_extension).c_str());
	p_state.SetItemsProcessed(p_state.iterations() * BENCH_SCENE_NODES);
}

void BM_PackedSceneLoadText(benchmark::State &p_state) {
	bench_load_scene<ResourceFormatSaverText, ResourceFormatLoaderText>(p_state, "tscn");
}
BENCHMARK(BM_PackedSceneLoadText);

// The alternative: the same scene in the binary format, as its bundled dictionary.
void BM_PackedSceneLoadBinary(benchmark::State &p_state) {
	bench_load_scene<ResourceFormatSaverBinary, ResourceFormatLoaderBinary>(p_state, "scn");
}
BENCHMARK(BM_PackedSceneLoadBinary);

} // namespace
