// The text format's round trips: every hand-written fixture loads and saves back byte for byte, the
// documented output example, ids, formats, groups and the saver's choices of what to write.
#include "packed_scene_test_support.h"

#include <cstdio>

namespace {

class TextRoundTripTest : public PackedSceneFixture {
protected:
	// Loads the first file from the project (its dependencies copied beside it) and saves it back in place.
	std::string round_trip(const std::vector<std::string> &p_files) {
		for (const std::string &file : p_files) {
			copy_fixture(file);
		}
		const String path = scene_text("res://" + p_files.front());
		Error error = FAILED;
		const Ref<Resource> loaded = ResourceLoader::load(path, "", ResourceFormatLoader::CACHE_MODE_REUSE, &error);
		EXPECT_EQ(error, OK) << p_files.front();
		if (loaded.is_null()) {
			return std::string();
		}
		EXPECT_EQ(ResourceSaver::save(loaded, path), OK);
		return scene_read_file(dir.path(p_files.front()));
	}
};

TEST_F(TextRoundTripTest, FixturesSaveBackByteForByte) {
	const std::vector<std::vector<std::string>> cases = {
		{ "three-level-instances-editable.tscn", "nested-mid.tscn", "nested-leaf.tscn" },
		{ "nested-mid.tscn", "nested-leaf.tscn" },
		{ "inherited-scene.tscn", "inherited-base.tscn" },
		{ "one-sub-resource-two-properties.tscn" },
		{ "local-to-scene-resource.tscn" },
		{ "connections-binds-unbinds-flags.tscn" },
		{ "node-paths.tscn" },
		{ "groups-sorted.tscn" },
		{ "index-and-unique-id.tscn" },
		{ "quoted-property-names.tscn" },
		{ "byte-array-64-keeps-format-3.tres" },
		{ "byte-array-65-gives-format-4.tres" },
		{ "instance-placeholder.tscn" },
	};
	for (const std::vector<std::string> &files : cases) {
		EXPECT_EQ(round_trip(files), scene_fixture_bytes(files.front())) << files.front();
	}
}

TEST_F(TextRoundTripTest, SavingTwiceGivesIdenticalUtf8WithSingleLineFeeds) {
	// A resource whose sub-resources have no ids yet: the ids are drawn from the seed of the target path.
	Ref<SceneTestItem> main;
	main.instantiate();
	Ref<SceneTestItem> first;
	first.instantiate();
	Ref<SceneTestItem> second;
	second.instantiate();
	second->set_value(String::utf8("ünïcode \"quoted\"\nline"));
	first->set_other(second);
	main->set_value(Array{ first, second });
	const String path = dir.str("twice.tres");
	ASSERT_EQ(ResourceSaver::save(main, path), OK);
	const std::string once = scene_read_file(dir.path("twice.tres"));
	// Forget the ids drawn by the first save: the same seed must draw them again.
	first->set_scene_unique_id(String());
	second->set_scene_unique_id(String());
	ASSERT_EQ(ResourceSaver::save(main, path), OK);
	EXPECT_EQ(scene_read_file(dir.path("twice.tres")), once);
	EXPECT_EQ(once.find('\r'), std::string::npos);

	const std::string check = "python3 -c \"import sys; d=open(sys.argv[1],'rb').read(); d.decode('utf-8'); "
							  "sys.exit(0 if b'\\r' not in d and d.endswith(b'\\n') and not d.endswith(b'\\n\\n\\n') else 1)\" " +
			dir.path("twice.tres");
	EXPECT_EQ(std::system(check.c_str()), 0) << once;
}

// The output example: a root with one inline resource, a child instanced from another file, one connection.
TEST_F(TextRoundTripTest, OutputExampleIsWrittenExactly) {
	copy_fixture("nested-leaf.tscn");
	const Ref<Resource> leaf_scene = ResourceLoader::load("res://nested-leaf.tscn");
	ASSERT_TRUE(leaf_scene.is_valid());
	Ref<SceneTestItem> item;
	item.instantiate();
	item->set_value(5);
	item->set_scene_unique_id("SceneTestItem_inl1n");
	Ref<PackedScene> scene;
	scene.instantiate();
	const Ref<SceneState> state = scene->get_state();
	const int root = state->add_node(-1, -1, state->add_name("SceneTestNode"), state->add_name("Root"), -1, -1, 0);
	state->add_node_property(root, state->add_name("item"), state->add_value(item));
	const int instance = state->add_value(leaf_scene);
	state->add_node(state->add_node_path(NodePath(".")), 0, SceneState::TYPE_INSTANTIATED, state->add_name("Child"),
			instance, -1, 0);
	state->add_connection(state->add_node_path(NodePath("Child")), state->add_node_path(NodePath(".")),
			state->add_name("fired"), state->add_name("record_two"), Object::CONNECT_PERSIST, 0, Vector<int32_t>());
	ASSERT_EQ(ResourceSaver::save(scene, dir.str("example-h.tscn")), OK);
	EXPECT_EQ(scene_read_file(dir.path("example-h.tscn")), scene_fixture_bytes("output-example.tscn"));
}

TEST_F(TextRoundTripTest, ExternalIdsFollowReachOrderAndSortNumerically) {
	Array values;
	// Reached in reverse order of their paths, so path order and id order disagree.
	for (int i = 12; i >= 1; i--) {
		const std::string name = "ext/r" + std::to_string(i) + ".tres";
		dir.write(name, "[zm_resource type=\"SceneTestItem\" format=3]\n\n[resource]\nvalue = " + std::to_string(i) + "\n");
		values.push_back(ResourceLoader::load(scene_text("res://" + name)));
	}
	Ref<SceneTestItem> main;
	main.instantiate();
	main->set_value(values);
	ASSERT_EQ(ResourceSaver::save(main, dir.str("ids.tres")), OK);
	EXPECT_EQ(scene_read_file(dir.path("ids.tres")), scene_fixture_bytes("external-ids-in-reach-order.tres"));
}

TEST_F(TextRoundTripTest, SaverChoices) {
	// Groups are written sorted whatever order the state holds, a parent path is written simplified.
	Ref<PackedScene> scene;
	scene.instantiate();
	const Ref<SceneState> state = scene->get_state();
	const int root = state->add_node(-1, -1, state->add_name("Node"), state->add_name("R"), -1, -1, 0);
	state->add_node_group(root, state->add_name("zeta"));
	state->add_node_group(root, state->add_name("Alpha"));
	state->add_node_group(root, state->add_name("beta"));
	state->add_node(state->add_node_path(NodePath("./A/../B")), 0, state->add_name("Node"), state->add_name("C"), -1, 3, 0);
	const int conn_to = state->add_node_path(NodePath("."));
	state->add_connection(conn_to, conn_to, state->add_name("s"), state->add_name("m"), 0, 0, Vector<int32_t>());
	ASSERT_EQ(ResourceSaver::save(scene, dir.str("choices.tscn")), OK);
	EXPECT_EQ(scene_read_file(dir.path("choices.tscn")),
			"[zm_scene format=3]\n\n"
			"[node name=\"R\" type=\"Node\" groups=[\"Alpha\", \"beta\", \"zeta\"]]\n\n"
			"[node name=\"C\" type=\"Node\" parent=\"B\" index=\"3\"]\n\n"
			"[connection signal=\"s\" from=\".\" to=\".\" method=\"m\" flags=0]\n");

	// A resource with every property at its default: the header, an empty line and "[resource]".
	Ref<Resource> plain;
	plain.instantiate();
	ASSERT_EQ(ResourceSaver::save(plain, dir.str("plain.tres")), OK);
	EXPECT_EQ(scene_read_file(dir.path("plain.tres")), "[zm_resource type=\"Resource\" format=3]\n\n[resource]\n");
	// A variant property whose class default is nil is always written, even when it is nil.
	Ref<SceneTestItem> item;
	item.instantiate();
	ASSERT_EQ(ResourceSaver::save(item, dir.str("item.tres")), OK);
	EXPECT_EQ(scene_read_file(dir.path("item.tres")),
			"[zm_resource type=\"SceneTestItem\" format=3]\n\n[resource]\nvalue = null\n");

	// A text scene file holds only packed scenes; a packed scene saved as ".tres" is a plain resource.
	EXPECT_EQ(saver->save(plain, dir.str("not-a-scene.tscn")), ERR_FILE_UNRECOGNIZED);
	EXPECT_FALSE(std::ifstream(dir.path("not-a-scene.tscn")).good());
	ASSERT_EQ(saver->save(scene, dir.str("scene-as.tres")), OK);
	EXPECT_EQ(scene_read_file(dir.path("scene-as.tres")).rfind("[zm_resource type=\"PackedScene\" format=3]\n\n[resource]\n_bundled = {", 0), 0u);
	List<String> extensions;
	saver->get_recognized_extensions(scene, &extensions);
	saver->get_recognized_extensions(plain, &extensions);
	EXPECT_EQ(extensions.size(), 2);
	EXPECT_EQ(extensions.front()->get(), "tscn");
	EXPECT_EQ(extensions.back()->get(), "tres");
}

TEST_F(TextRoundTripTest, ExternalPathsWithQuotesReadBack) {
	dir.write("odd \"name\".tres", "[zm_resource type=\"SceneTestItem\" format=3]\n\n[resource]\nvalue = 9\n");
	const Ref<Resource> odd = ResourceLoader::load(dir.str("odd \"name\".tres"));
	ASSERT_TRUE(odd.is_valid());
	Ref<SceneTestItem> main;
	main.instantiate();
	main->set_other(odd);
	ASSERT_EQ(ResourceSaver::save(main, dir.str("holder.tres")), OK);
	EXPECT_NE(scene_read_file(dir.path("holder.tres")).find("path=\"res://odd \\\"name\\\".tres\""), std::string::npos);
	const Ref<Resource> reloaded = ResourceLoader::load(dir.str("holder.tres"), "", ResourceFormatLoader::CACHE_MODE_IGNORE);
	ASSERT_TRUE(reloaded.is_valid());
	EXPECT_EQ(Object::cast_to<SceneTestItem>(reloaded.ptr())->get_other(), odd);
}

} // namespace
