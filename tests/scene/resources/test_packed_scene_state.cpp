// SceneState: its queries and building operations, the bundled dictionary, packing and base lookups.
#include "packed_scene_test_support.h"

#include "core/io/resource_format_binary.h"
#include "core/variant/packed_arrays.h"

namespace {

using PackedSceneStateTest = PackedSceneFixture;

Dictionary bundle_of(const Ref<SceneState> &p_state) {
	return p_state->get_bundled_scene();
}

TEST_F(PackedSceneStateTest, QueriesResolveRecordsAndRefuseBadIndices) {
	Ref<SceneState> state;
	state.instantiate();
	EXPECT_EQ(state->add_node_path(NodePath("C/D")), 0x40000000);
	const int r = state->add_node(-1, -1, state->add_name("Node"), state->add_name("R"), -1, -1, 0);
	const int a = state->add_node(r, 0, state->add_name("Node"), state->add_name("A"), -1, -1, 0);
	const int b = state->add_node(a, 0, SceneState::TYPE_INSTANTIATED, state->add_name("B"), -1, -1, 0);
	const int e = state->add_node(0x40000000, 0x7FFFFFFF, state->add_name("Node"), state->add_name("E"), -1, -1, 0);
	const struct {
		int index;
		bool for_parent;
		const char *path;
	} paths[] = { { b, false, "./A/B" }, { b, true, "./A" }, { a, false, "./A" }, { a, true, "." }, { r, false, "." },
		{ r, true, "" }, { e, false, "C/D/E" } };
	for (const auto &entry : paths) {
		EXPECT_EQ(String(state->get_node_path(entry.index, entry.for_parent)), entry.path) << entry.index;
	}
	EXPECT_EQ(state->get_node_type(b), StringName());
	EXPECT_EQ(state->get_node_owner_path(e), NodePath()) << "0x7FFFFFFF reads as no owner";
	EXPECT_EQ(String(state->get_node_owner_path(b)), ".");
	EXPECT_EQ(state->get_node_unique_id(b), 0);
	EXPECT_EQ(state->add_node_path(NodePath("X")), 0x40000001);

	// A bad bind or name index appends nothing.
	ReportCapture capture;
	state->add_connection(a, b, state->add_name("s"), state->add_name("m"), 2, 0, Vector<int32_t>{ 9 });
	state->add_node_property(a, 999, 0);
	EXPECT_EQ(capture.reports()[0].error, "Index p_binds[i] = 9 is out of bounds (variants.size() = 0).");
	EXPECT_EQ(state->get_connection_count(), 0);
	EXPECT_EQ(state->get_node_property_count(a), 0);
	EXPECT_EQ(state->get_node_property_count(77), -1);
	EXPECT_EQ(state->get_node_index(-1), -1);
	EXPECT_EQ(state->get_connection_flags(0), -1);
	EXPECT_EQ(state->get_connection_unbinds(3), -1);
	EXPECT_TRUE(state->get_node_deferred_nodepath_properties(-1).is_empty());
	EXPECT_EQ(capture.reports().back().error, "Condition \"p_idx < 0\" is true. Returning: ret");

	// A parent chain that loops is cut instead of followed.
	Ref<SceneState> looped;
	looped.instantiate();
	looped->add_node(-1, -1, looped->add_name("Node"), looped->add_name("R"), -1, -1, 0);
	looped->add_node(2, -1, looped->add_name("Node"), looped->add_name("X"), -1, -1, 0);
	looped->add_node(1, -1, looped->add_name("Node"), looped->add_name("Y"), -1, -1, 0);
	EXPECT_FALSE(looped->get_node_path(1).is_empty());
}

TEST_F(PackedSceneStateTest, EmptyStateBundle) {
	Ref<SceneState> state;
	state.instantiate();
	const Dictionary bundle = bundle_of(state);
	EXPECT_EQ(bundle.keys(), (Array{ "names", "variants", "node_count", "nodes", "node_ids", "conn_count", "conns",
									 "node_paths", "id_paths", "editable_instances", "version" }));
	EXPECT_EQ(bundle["names"], Variant(PackedStringArray()));
	EXPECT_EQ(bundle["variants"], Variant(Array()));
	EXPECT_EQ(int(bundle["node_count"]), 0);
	EXPECT_EQ(bundle["nodes"], Variant(PackedInt32Array()));
	EXPECT_EQ(bundle["conns"], Variant(PackedInt32Array()));
	EXPECT_EQ(int(bundle["version"]), 3);
}

// A root and one child at a given position, and one connection with one bind.
Dictionary bundle_with(int p_position, const Variant &p_version) {
	Dictionary bundle;
	bundle["names"] = PackedStringArray{ "Node", "R", "C", "sig", "meth" };
	bundle["variants"] = Array{ 5 };
	bundle["node_count"] = 2;
	const int32_t name_word = 2 | (p_position >= 0 ? (p_position + 1) << 18 : 0);
	bundle["nodes"] = PackedInt32Array{ -1, -1, 0, 1, -1, 0, 0, 0, 0, 0, name_word, -1, 0, 0 };
	bundle["conn_count"] = 1;
	const bool unbinds_word = p_version.get_type() != Variant::NIL && int(p_version) > 2;
	bundle["conns"] = unbinds_word ? PackedInt32Array{ 1, 0, 3, 4, 2, 1, 0, 4 } : PackedInt32Array{ 1, 0, 3, 4, 2, 1, 0 };
	if (p_version.get_type() != Variant::NIL) {
		bundle["version"] = p_version;
	}
	return bundle;
}

TEST_F(PackedSceneStateTest, BundleVersionsAndPositions) {
	for (const Variant &version : { Variant(), Variant(1), Variant(2), Variant(3) }) {
		Ref<SceneState> state;
		state.instantiate();
		state->set_bundled_scene(bundle_with(4, version));
		ASSERT_EQ(state->get_node_count(), 2) << scene_std(version.stringify());
		EXPECT_EQ(state->get_node_index(1), 4);
		EXPECT_EQ(state->get_connection_unbinds(0), version.get_type() == Variant::INT && int(version) == 3 ? 4 : 0);
		EXPECT_EQ(state->get_connection_binds(0), (Array{ 5 }));
	}
	{
		Ref<SceneState> state;
		state.instantiate();
		ReportCapture capture;
		state->set_bundled_scene(bundle_with(4, 4));
		EXPECT_EQ(capture.only().message, "Save format version too new.");
		EXPECT_EQ(state->get_node_count(), 0);
	}
	const struct {
		int stored;
		int read_back;
	} positions[] = { { -1, -1 }, { 0, 0 }, { 16382, 16382 }, { 16383, -1 }, { 20000, -1 } };
	for (const auto &entry : positions) {
		Ref<SceneState> state;
		state.instantiate();
		state->add_node(-1, -1, state->add_name("Node"), state->add_name("R"), -1, entry.stored, 0);
		Ref<SceneState> copy;
		copy.instantiate();
		copy->set_bundled_scene(bundle_of(state));
		EXPECT_EQ(copy->get_node_index(0), entry.read_back) << entry.stored;
	}
}

TEST_F(PackedSceneStateTest, CorruptBundlesAreRefusedWhole) {
	const struct {
		const char *what;
		const char *key;
		Variant value;
	} cases[] = {
		{ "nodes shorter than the count", "nodes", PackedInt32Array{ -1, -1, 0, 1 } },
		{ "a property count past the end", "nodes", PackedInt32Array{ -1, -1, 0, 1, -1, 100, 0, 0, 0, 0, 2, -1, 0, 0 } },
		{ "a name index past the names", "nodes", PackedInt32Array{ -1, -1, 0, 77, -1, 0, 0, 0, 0, 0, 2, -1, 0, 0 } },
		{ "a parent after the node", "nodes", PackedInt32Array{ -1, -1, 0, 1, -1, 0, 0, 1, 0, 0, 2, -1, 0, 0 } },
		{ "a bind past the values", "conns", PackedInt32Array{ 1, 0, 3, 4, 2, 1, 9, 0 } },
		{ "a negative bind count", "conns", PackedInt32Array{ 1, 0, 3, 4, 2, -3, 0, 0 } },
		{ "a missing unbinds word", "conns", PackedInt32Array{ 1, 0, 3, 4, 2, 1, 0 } },
		{ "a base scene past the values", "base_scene", 3 },
	};
	for (const auto &entry : cases) {
		Ref<SceneState> state;
		state.instantiate();
		state->add_name("kept");
		Dictionary bundle = bundle_with(1, 3);
		bundle[entry.key] = entry.value;
		ReportCapture capture;
		state->set_bundled_scene(bundle);
		EXPECT_EQ(capture.count(), 1u) << entry.what;
		EXPECT_EQ(state->get_node_count(), 0) << entry.what;
		EXPECT_EQ(state->get_names().size(), 1) << entry.what;
	}
}

TEST_F(PackedSceneStateTest, BinaryFormatCarriesTheBundle) {
	copy_fixture("connections-binds-unbinds-flags.tscn");
	const Ref<PackedScene> scene = load_scene("res://connections-binds-unbinds-flags.tscn");
	ASSERT_TRUE(scene.is_valid());
	ClassDB::register_class<ResourceFormatLoaderBinary>();
	ClassDB::register_class<ResourceFormatSaverBinary>();
	Ref<ResourceFormatSaverBinary> binary_saver;
	binary_saver.instantiate();
	Ref<ResourceFormatLoaderBinary> binary_loader;
	binary_loader.instantiate();
	ASSERT_EQ(binary_saver->save(scene, dir.str("scene.scn")), OK);
	Error error = FAILED;
	const Ref<Resource> loaded = binary_loader->load(dir.str("scene.scn"), String(), &error);
	ASSERT_EQ(error, OK);
	const Ref<PackedScene> reloaded(Object::cast_to<PackedScene>(loaded.ptr()));
	ASSERT_TRUE(reloaded.is_valid());
	EXPECT_EQ(reloaded->get_state()->get_bundled_scene(), scene->get_state()->get_bundled_scene());
	SceneTreeHolder tree(reloaded->instantiate());
	ASSERT_NE(tree.root, nullptr);
	SceneTestNode *emitter = Object::cast_to<SceneTestNode>(tree.root->get_node_or_null(NodePath("Emitter")));
	ASSERT_NE(emitter, nullptr);
	emitter->emit_signal("fired", 1, 2);
	EXPECT_EQ(Object::cast_to<SceneTestNode>(tree.root)->received, (Array{ 1, 7, 8 }));
}

// A packed tree: a root with a child holding a reference to its sibling, a persistent connection and a group.
struct PackTree {
	SceneTestNode *root = memnew<SceneTestNode>();
	SceneTestNode *child = memnew<SceneTestNode>();
	Node *sibling = memnew<Node>();
	PackTree() {
		root->set_name("Root");
		child->set_name("Child");
		sibling->set_name("Sibling");
		root->add_child(child);
		root->add_child(sibling);
		child->set_owner(root);
		sibling->set_owner(root);
		child->set_target(sibling);
		child->set_count(4);
		child->add_to_group("kept", true);
		child->add_to_group("passing", false);
		child->connect("fired", Callable(root, "record_two").bindv(Array{ 8 }).unbind(1),
				Object::CONNECT_PERSIST | SceneState::CONNECT_FROM_SCENE_INSTANCE);
		child->connect("fired", Callable(root, "record"));
	}
	~PackTree() { memdelete(root); }
};

TEST_F(PackedSceneStateTest, PackingStoresDifferencesAndNodeReferences) {
	Ref<PackedScene> scene;
	scene.instantiate();
	{
		ReportCapture capture;
		EXPECT_EQ(scene->pack(nullptr), ERR_INVALID_PARAMETER);
	}
	PackTree tree;
	tree.root->set_meta("_edit_pinned_properties_", Array{ "count" });
	ASSERT_EQ(scene->pack(tree.root), OK);
	const Ref<SceneState> state = scene->get_state();
	ASSERT_EQ(state->get_node_count(), 3);
	EXPECT_EQ(state->get_names()[0], StringName("Root"));
	// The root's count is at its default but pinned; the child's is changed.
	// The pinned list itself is stored metadata; instantiation drops it again.
	ASSERT_EQ(state->get_node_property_count(0), 2);
	EXPECT_EQ(state->get_node_property_name(0, 0), StringName("count"));
	EXPECT_EQ(state->get_node_property_name(0, 1), StringName("metadata/_edit_pinned_properties_"));
	EXPECT_EQ(state->get_node_property_count(1), 2);
	EXPECT_EQ(state->get_node_property_name(1, 1), StringName("target"));
	EXPECT_EQ(state->get_node_property_value(1, 1), Variant(NodePath("../Sibling")));
	EXPECT_EQ(state->get_node_deferred_nodepath_properties(1), Vector<String>{ "target" });
	EXPECT_EQ(state->get_node_groups(1), Vector<StringName>{ "kept" });
	EXPECT_EQ(state->get_node_owner_path(1), NodePath("."));
	ASSERT_EQ(state->get_connection_count(), 1) << "only persistent connections are packed";
	EXPECT_EQ(state->get_connection_flags(0), Object::CONNECT_PERSIST);
	EXPECT_EQ(state->get_connection_method(0), StringName("record_two"));
	EXPECT_EQ(state->get_connection_binds(0), (Array{ 8 }));
	EXPECT_EQ(state->get_connection_unbinds(0), 1);

	// Ids drawn by the first packing are kept by the second.
	const Vector<int32_t> ids = state->get_node_ids();
	for (int32_t id : ids) {
		EXPECT_NE(id, 0);
	}
	EXPECT_EQ(tree.child->get_scene_packing_id(), ids[1]);
	ASSERT_EQ(scene->pack(tree.root), OK);
	EXPECT_EQ(scene->get_state()->get_node_ids(), ids);

	// The packed scene builds the same tree again.
	SceneTreeHolder copy(scene->instantiate());
	ASSERT_NE(copy.root, nullptr);
	SceneTestNode *child = Object::cast_to<SceneTestNode>(copy.root->get_node_or_null(NodePath("Child")));
	ASSERT_NE(child, nullptr);
	EXPECT_EQ(child->get_target(), copy.root->get_node_or_null(NodePath("Sibling")));
	EXPECT_TRUE(child->is_in_group("kept"));
	EXPECT_FALSE(child->is_in_group("passing"));
	child->emit_signal("fired", 1, 2);
	EXPECT_EQ(Object::cast_to<SceneTestNode>(copy.root)->received, (Array{ 1, 8 }));
}

TEST_F(PackedSceneStateTest, BaseLookupsAndCopy) {
	Ref<SceneState> state;
	state.instantiate();
	{
		ReportCapture capture;
		EXPECT_EQ(state->find_node_by_path(NodePath(".")), -1);
		EXPECT_EQ(capture.only().message, "This operation requires the node cache to have been built.");
	}
	const int root = state->add_node(-1, -1, state->add_name("Node"), state->add_name("R"), -1, -1, 7);
	state->add_node_property(root, state->add_name("target"), state->add_value(NodePath("X")), true);
	state->add_node_group(root, state->add_name("g"));
	const int same = state->add_name("same");
	state->add_connection(root, root, same, same, 2, 0, Vector<int32_t>());
	bool found = false;
	bool deferred = false;
	EXPECT_EQ(state->get_property_value(root, "target", found, deferred), Variant(NodePath("X")));
	EXPECT_TRUE(found && deferred);
	state->get_property_value(root, "other", found, deferred);
	EXPECT_FALSE(found || deferred);
	EXPECT_TRUE(state->is_node_in_group(root, "g"));
	EXPECT_FALSE(state->is_connection(root, "same", root, "same")) << "a method named as the signal never matches";

	Ref<SceneState> copy;
	copy.instantiate();
	ASSERT_EQ(copy->copy_from(state), OK);
	EXPECT_EQ(copy->get_node_count(), 1);
	EXPECT_TRUE(copy->get_node_ids().is_empty());
	ReportCapture capture;
	EXPECT_EQ(copy->copy_from(Ref<SceneState>()), ERR_INVALID_PARAMETER);
	EXPECT_EQ(copy->get_node_count(), 1);
}

} // namespace
