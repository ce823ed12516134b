// Instantiating scenes read from text fixtures: trees, values, groups, owners, sub-scenes, base scenes,
// local-to-scene copies, node paths, connections, substitutes and the refusals.
#include "packed_scene_test_support.h"

namespace {

class PackedSceneInstantiateTest : public PackedSceneFixture {
protected:
	// Copies the fixtures into the project directory and instantiates the first.
	Node *instantiate_fixture(const std::vector<std::string> &p_files, Ref<PackedScene> *r_scene = nullptr) {
		for (const std::string &file : p_files) {
			copy_fixture(file);
		}
		Error error = FAILED;
		const Ref<PackedScene> scene = load_scene(scene_text("res://" + p_files.front()), &error);
		EXPECT_EQ(error, OK);
		if (scene.is_null()) {
			return nullptr;
		}
		if (r_scene) {
			*r_scene = scene;
		}
		return scene->instantiate();
	}
};

SceneTestNode *instantiate_test_node(Node *p_node) {
	return Object::cast_to<SceneTestNode>(p_node);
}

TEST_F(PackedSceneInstantiateTest, ThreeLevelsOfInstancesWithAnEditableChild) {
	SceneTreeHolder tree(instantiate_fixture({ "three-level-instances-editable.tscn", "nested-mid.tscn", "nested-leaf.tscn" }));
	Node *main = tree.root;
	ASSERT_NE(main, nullptr);
	EXPECT_EQ(main->get_name(), StringName("Main"));
	EXPECT_EQ(main->get_scene_file_path(), "res://three-level-instances-editable.tscn");
	EXPECT_EQ(main->get_scene_packing_id(), 1001);
	SceneTestNode *mid = instantiate_test_node(main->get_node_or_null(NodePath("Mid")));
	ASSERT_NE(mid, nullptr);
	EXPECT_EQ(mid->get_count(), 7);
	EXPECT_EQ(mid->get_label(), "mid");
	EXPECT_EQ(mid->get_scene_file_path(), "res://nested-mid.tscn");
	EXPECT_EQ(mid->get_owner(), main);
	EXPECT_TRUE(main->is_editable_instance(mid));
	SceneTestNode *leaf = instantiate_test_node(main->get_node_or_null(NodePath("Mid/Leaf")));
	ASSERT_NE(leaf, nullptr);
	EXPECT_EQ(leaf->get_label(), "changed") << "the outer scene's change wins over the inner scenes'";
	EXPECT_EQ(leaf->get_owner(), mid);
	EXPECT_EQ(leaf->get_scene_file_path(), "res://nested-leaf.tscn");
	Node *tip = main->get_node_or_null(NodePath("Mid/Leaf/Tip"));
	ASSERT_NE(tip, nullptr);
	EXPECT_EQ(tip->get_owner(), leaf);
	EXPECT_EQ(main->get_child_count(), 1);
	EXPECT_EQ(mid->get_child_count(), 1);
}

TEST_F(PackedSceneInstantiateTest, ScriptVisibleInstantiateServesTheSceneTree) {
	copy_fixture("groups-sorted.tscn");
	const Ref<Resource> scene = ResourceLoader::load("res://groups-sorted.tscn");
	ASSERT_TRUE(scene.is_valid());
	// The scene tree reaches scenes through the class database, with the edit state as an int.
	const Variant edit_state = 0;
	const Variant *args[] = { &edit_state };
	Callable::CallError error;
	const Variant result = scene->callp("instantiate", args, 1, error);
	ASSERT_EQ(error.error, Callable::CallError::CALL_OK);
	SceneTreeHolder tree(Object::cast_to<Node>(static_cast<Object *>(result)));
	ASSERT_NE(tree.root, nullptr);
	EXPECT_EQ(tree.root->get_name(), StringName("Root"));
	EXPECT_TRUE(bool(scene->callp("can_instantiate", nullptr, 0, error)));
}

TEST_F(PackedSceneInstantiateTest, InheritedSceneAppliesItsChangesToTheBaseTree) {
	SceneTreeHolder tree(instantiate_fixture({ "inherited-scene.tscn", "inherited-base.tscn" }));
	SceneTestNode *root = instantiate_test_node(tree.root);
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->get_name(), StringName("Derived"));
	EXPECT_EQ(root->get_label(), "base");
	EXPECT_EQ(root->get_count(), 3);
	EXPECT_EQ(root->get_scene_file_path(), "res://inherited-scene.tscn");
	SceneTestNode *inner = instantiate_test_node(root->get_node_or_null(NodePath("Inner")));
	ASSERT_NE(inner, nullptr);
	EXPECT_EQ(inner->get_count(), 9);
	EXPECT_EQ(inner->get_owner(), root);
	Node *extra = root->get_node_or_null(NodePath("Extra"));
	ASSERT_NE(extra, nullptr);
	EXPECT_EQ(extra->get_owner(), root);
	EXPECT_EQ(extra->get_index(), 1);
}

TEST_F(PackedSceneInstantiateTest, OneSubResourceServesBothProperties) {
	SceneTreeHolder tree(instantiate_fixture({ "one-sub-resource-two-properties.tscn" }));
	SceneTestNode *root = instantiate_test_node(tree.root);
	ASSERT_NE(root, nullptr);
	SceneTestNode *other = instantiate_test_node(root->get_node_or_null(NodePath("Other")));
	ASSERT_NE(other, nullptr);
	ASSERT_TRUE(root->get_item().is_valid());
	EXPECT_EQ(root->get_item(), other->get_item());
	const Ref<SceneTestItem> item(Object::cast_to<SceneTestItem>(root->get_item().ptr()));
	ASSERT_TRUE(item.is_valid());
	EXPECT_EQ(int(item->get_value()), 42);
	EXPECT_EQ(item->get_path(), "res://one-sub-resource-two-properties.tscn::SceneTestItem_shared");
}

TEST_F(PackedSceneInstantiateTest, LocalToSceneResourceIsCopiedOncePerInstance) {
	Ref<PackedScene> scene;
	SceneTreeHolder first(instantiate_fixture({ "local-to-scene-resource.tscn" }, &scene));
	ASSERT_NE(first.root, nullptr);
	SceneTreeHolder second(scene->instantiate());
	ASSERT_NE(second.root, nullptr);
	const Ref<Resource> stored = scene->get_state()->get_node_property_value(0, 0);
	const Ref<Resource> first_copy = instantiate_test_node(first.root)->get_item();
	const Ref<Resource> second_copy = instantiate_test_node(second.root)->get_item();
	ASSERT_TRUE(first_copy.is_valid());
	EXPECT_NE(first_copy, stored);
	EXPECT_NE(first_copy, second_copy);
	EXPECT_EQ(instantiate_test_node(first.root->get_node_or_null(NodePath("Child")))->get_item(), first_copy);
	EXPECT_EQ(instantiate_test_node(second.root->get_node_or_null(NodePath("Child")))->get_item(), second_copy);
	EXPECT_EQ(first_copy->get_local_scene(), first.root);
	EXPECT_EQ(int(Object::cast_to<SceneTestItem>(second_copy.ptr())->get_value()), 1);
}

TEST_F(PackedSceneInstantiateTest, NodePathPropertiesBecomeNodes) {
	SceneTreeHolder tree(instantiate_fixture({ "node-paths.tscn" }));
	SceneTestNode *root = instantiate_test_node(tree.root);
	ASSERT_NE(root, nullptr);
	Node *child = root->get_node_or_null(NodePath("Child"));
	EXPECT_EQ(root->get_target(), child);
	const Array targets = root->get_targets();
	ASSERT_EQ(targets.size(), 3);
	EXPECT_EQ(static_cast<Object *>(targets[0]), child);
	EXPECT_EQ(static_cast<Object *>(targets[1]), nullptr) << "a path that resolves to nothing gives null";
	EXPECT_EQ(static_cast<Object *>(targets[2]), root);
}

TEST_F(PackedSceneInstantiateTest, ConnectionsCarryBindsUnbindsAndFlags) {
	SceneTreeHolder tree(instantiate_fixture({ "connections-binds-unbinds-flags.tscn" }));
	SceneTestNode *root = instantiate_test_node(tree.root);
	ASSERT_NE(root, nullptr);
	SceneTestNode *emitter = instantiate_test_node(root->get_node_or_null(NodePath("Emitter")));
	ASSERT_NE(emitter, nullptr);
	List<Object::Connection> connections;
	emitter->get_signal_connection_list("fired", &connections);
	ASSERT_EQ(connections.size(), 2);
	for (const Object::Connection &connection : connections) {
		EXPECT_EQ(connection.flags, uint32_t(Object::CONNECT_PERSIST | SceneState::CONNECT_FROM_SCENE_INSTANCE));
	}
	List<Object::Connection> deferred;
	root->get_signal_connection_list("fired", &deferred);
	ASSERT_EQ(deferred.size(), 1);
	EXPECT_EQ(deferred.front()->get().flags, 35u) << "deferred, persistent and made by the scene";

	emitter->emit_signal("fired", 1, 2);
	// Both connections reach the root; the bound one runs last and drops the signal's last argument.
	EXPECT_EQ(root->received, (Array{ 1, 7, 8 }));
}

TEST_F(PackedSceneInstantiateTest, GroupsIndexAndUniqueIds) {
	SceneTreeHolder groups(instantiate_fixture({ "groups-sorted.tscn" }));
	ASSERT_NE(groups.root, nullptr);
	EXPECT_TRUE(groups.root->is_in_group("alpha"));
	EXPECT_TRUE(groups.root->is_in_group("zeta"));
	EXPECT_TRUE(groups.root->get_node_or_null(NodePath("Child"))->is_in_group("gamma"));

	SceneTreeHolder indexed(instantiate_fixture({ "index-and-unique-id.tscn" }));
	ASSERT_NE(indexed.root, nullptr);
	ASSERT_EQ(indexed.root->get_child_count(), 2);
	EXPECT_EQ(indexed.root->get_child(0)->get_name(), StringName("B"));
	EXPECT_EQ(indexed.root->get_child(0)->get_scene_packing_id(), -5);
	EXPECT_EQ(indexed.root->get_child(1)->get_name(), StringName("A"));
}

// Builds a state by hand through the building interface.
struct InstantiateHandBuiltScene {
	Ref<PackedScene> scene;
	Ref<SceneState> state;
	InstantiateHandBuiltScene() {
		scene.instantiate();
		state = scene->get_state();
	}
	int node(int p_parent, const char *p_type, const char *p_name, int p_owner = -1) {
		const int type = p_type ? state->add_name(p_type) : SceneState::TYPE_INSTANTIATED;
		return state->add_node(p_parent, p_owner, type, state->add_name(p_name), -1, -1, 0);
	}
};

TEST_F(PackedSceneInstantiateTest, DeferredDictionariesAndPlaceholdersKeepWhatIsNotANode) {
	InstantiateHandBuiltScene built;
	const int root = built.node(-1, "SceneTestNode", "Root");
	Dictionary links;
	links[NodePath("Child")] = NodePath("Child");
	built.state->add_node_property(root, built.state->add_name("links"), built.state->add_value(links), true);
	built.node(0, "Node", "Child", 0);
	const int later = built.state->add_node(0, 0, SceneState::TYPE_INSTANTIATED, built.state->add_name("Later"),
			built.state->add_value(String("res://later.tscn")) | SceneState::FLAG_INSTANCE_IS_PLACEHOLDER, -1, 0);
	built.state->add_node_property(later, built.state->add_name("target"), built.state->add_value(NodePath("../Child")), true);
	SceneTreeHolder tree(built.scene->instantiate());
	ASSERT_NE(tree.root, nullptr);
	Node *child = tree.root->get_node_or_null(NodePath("Child"));
	const Dictionary resolved = instantiate_test_node(tree.root)->get_links();
	ASSERT_EQ(resolved.size(), 1);
	EXPECT_EQ(static_cast<Object *>(resolved.keys()[0]), child) << "keys typed as nodes become nodes";
	EXPECT_EQ(resolved.values()[0], Variant(NodePath("Child"))) << "untyped values stay as stored";
	InstancePlaceholder *placeholder = Object::cast_to<InstancePlaceholder>(tree.root->get_node_or_null(NodePath("Later")));
	ASSERT_NE(placeholder, nullptr);
	EXPECT_EQ(placeholder->get_instance_path(), "res://later.tscn");
	EXPECT_EQ(placeholder->get("target"), Variant(NodePath("../Child")));
}

TEST_F(PackedSceneInstantiateTest, UnknownClassesGetSubstitutesOfTheirParentsFamily) {
	// The 2D nodes own server canvas items.
	PackedSceneDummyRenderingServer rendering_server;
	InstantiateHandBuiltScene built;
	built.node(-1, "Node", "Root");
	const int gui = built.node(0, "Control", "Gui", 0);
	const int flat = built.node(0, "Node2D", "Flat", 0);
	built.node(gui, "NoSuchClass", "UnderGui", 0);
	built.node(flat, "NoSuchClass", "UnderFlat", 0);
	const int plain = built.node(0, "NoSuchClass", "UnderRoot", 0);
	built.state->add_node_group(plain, built.state->add_name("kept"));
	const int path_parent = built.state->add_node_path(NodePath("./Gui"));
	built.node(path_parent, "NoSuchClass", "UnderPath", 0);
	ReportCapture capture;
	SceneTreeHolder tree(built.scene->instantiate());
	ASSERT_NE(tree.root, nullptr);
	const struct {
		const char *path;
		const char *family;
	} cases[] = { { "Gui/UnderGui", "Control" }, { "Flat/UnderFlat", "Node2D" }, { "UnderRoot", "Node" },
		{ "Gui/UnderPath", "Node" } };
	for (const auto &entry : cases) {
		Node *node = tree.root->get_node_or_null(NodePath(entry.path));
		ASSERT_NE(node, nullptr) << entry.path;
		EXPECT_EQ(node->get_class_name(), StringName(entry.family)) << entry.path;
		EXPECT_EQ(node->get_owner(), tree.root) << entry.path;
	}
	EXPECT_TRUE(tree.root->get_node_or_null(NodePath("UnderRoot"))->is_in_group("kept"));
	ASSERT_EQ(capture.count(), 4u);
	EXPECT_EQ(capture.reports()[0].error,
			"Node UnderGui of type NoSuchClass cannot be created. A placeholder will be created instead.");
	EXPECT_EQ(capture.reports()[0].type, ERROR_TYPE_WARNING);
	EXPECT_EQ(capture.reports()[0].function, "instantiate");
}

TEST_F(PackedSceneInstantiateTest, RecoveryByIdWarnsOncePerCall) {
	// The base scene renamed its two inner nodes; the derived scene still names them by their old names.
	InstantiateHandBuiltScene base;
	base.node(-1, "Node", "Base");
	base.state->add_node(0, 0, base.state->add_name("SceneTestNode"), base.state->add_name("RenamedA"), -1, -1, 11);
	base.state->add_node(0, 0, base.state->add_name("SceneTestNode"), base.state->add_name("RenamedB"), -1, -1, 12);
	InstantiateHandBuiltScene derived;
	derived.state->set_path("res://derived.tscn");
	derived.state->set_base_scene(derived.state->add_value(base.scene));
	derived.state->add_node(-1, -1, SceneState::TYPE_INSTANTIATED, derived.state->add_name("Derived"), -1, -1, 0);
	for (const auto &[name, id] : { std::pair{ "OldA", 11 }, std::pair{ "OldB", 12 } }) {
		const int node = derived.state->add_node(0, -1, SceneState::TYPE_INSTANTIATED, derived.state->add_name(name),
				-1, -1, id);
		derived.state->add_node_property(node, derived.state->add_name("count"), derived.state->add_value(id));
	}
	ReportCapture capture;
	SceneTreeHolder tree(derived.scene->instantiate());
	ASSERT_NE(tree.root, nullptr);
	EXPECT_EQ(instantiate_test_node(tree.root->get_node_or_null(NodePath("RenamedA")))->get_count(), 11);
	EXPECT_EQ(instantiate_test_node(tree.root->get_node_or_null(NodePath("RenamedB")))->get_count(), 12);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error,
			"res://derived.tscn: A node in the scene this one inherits from has been removed or moved, so a recovery process needs to take place. Please re-save this scene to avoid the cost of this process next time.");
}

TEST_F(PackedSceneInstantiateTest, RefusalsLeaveNothingBehind) {
	const uint32_t objects = ObjectDB::get_object_count();
	{
		InstantiateHandBuiltScene empty;
		empty.state->set_path("res://empty.tscn");
		ReportCapture capture;
		EXPECT_EQ(empty.scene->instantiate(), nullptr);
		EXPECT_EQ(capture.only().error, "Condition \"nc == 0\" is true. Returning: nullptr");
		EXPECT_EQ(capture.only().message,
				"Failed to instantiate scene state of \"res://empty.tscn\", node count is 0. Make sure the PackedScene resource is valid.");
	}
	{
		InstantiateHandBuiltScene built;
		built.node(-1, "Node", "Root");
		ReportCapture capture;
		EXPECT_EQ(built.scene->instantiate(PackedScene::GEN_EDIT_STATE_MAIN), nullptr);
		EXPECT_EQ(capture.only().message, "Edit state is only for editors, does not work without tools compiled.");
	}
	{
		// A child that refers to a later record as its parent, and a property past the value table.
		InstantiateHandBuiltScene built;
		built.node(-1, "Node", "Root");
		built.node(0, "Node", "Kept", 0);
		built.state->add_node(5, -1, built.state->add_name("Node"), built.state->add_name("Bad"), -1, -1, 0);
		ReportCapture capture;
		EXPECT_EQ(built.scene->instantiate(), nullptr);
		EXPECT_EQ(capture.only().error, "Index n.parent & FLAG_MASK = 5 is out of bounds (nc = 3).");
	}
	{
		// A scene that instances itself is refused instead of recursing.
		InstantiateHandBuiltScene built;
		built.scene->set_path_cache("res://self.tscn");
		built.node(-1, "Node", "Root");
		const int self = built.state->add_value(built.scene);
		built.state->add_node(0, 0, SceneState::TYPE_INSTANTIATED, built.state->add_name("Again"), self, -1, 0);
		ReportCapture capture;
		EXPECT_EQ(built.scene->instantiate(), nullptr);
		ASSERT_GE(capture.count(), 1u);
		EXPECT_EQ(capture.reports()[0].message,
				"Failed to load scene dependency: \"res://self.tscn\". Make sure the required scene is valid.");
		// The scene holds itself in its values: break the cycle so it can be freed.
		built.state->clear();
	}
	EXPECT_EQ(ObjectDB::get_object_count(), objects);
}

TEST_F(PackedSceneInstantiateTest, PinnedPropertiesAreSanitized) {
	SceneTestNode *node = memnew<SceneTestNode>();
	const StringName meta("_edit_pinned_properties_");
	node->set_meta(meta, Array{ "count", "no_such_property" });
	EXPECT_EQ(SceneState::sanitize_pinned_properties(node), (Array{ "count" }));
	EXPECT_EQ(node->get_meta(meta), Variant(Array{ "count" }));
	node->set_meta(meta, Array{ "nothing" });
	EXPECT_TRUE(SceneState::sanitize_pinned_properties(node).is_empty());
	EXPECT_FALSE(node->has_meta(meta));
	memdelete(node);
}

} // namespace
