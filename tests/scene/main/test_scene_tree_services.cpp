// SceneTree services: its script interface, multiplayer lookup by path, application notifications,
// the transform-change flush and physics interpolation.
#include "scene_tree_test_support.h"

#include "core/config/project_settings.h"
#include "scene/main/multiplayer_api.h"
#include "tests/test_support/report_capture.h"

namespace {

// Counts polls and configuration calls.
class SceneServicesCountingAPI : public MultiplayerAPI {
	ZMCLASS(SceneServicesCountingAPI, MultiplayerAPI);

public:
	int polls = 0;
	int configured = 0;
	Error poll() override {
		polls++;
		return OK;
	}
	Error object_configuration_add(Object *, const Variant &) override {
		configured++;
		return OK;
	}
};

TEST_F(SceneTreeFixture, ScriptInterfaceListsItsMethods) {
	List<MethodInfo> methods;
	ClassDB::get_method_list("SceneTree", &methods, true);
	EXPECT_EQ(methods.size(), 47);
	EXPECT_FALSE(tree->is_debugging_collisions_hint());
	tree->set_debug_collisions_hint(true);
	EXPECT_FALSE(tree->is_debugging_collisions_hint());
	EXPECT_EQ(tree->get_edited_scene_root(), nullptr);
}

TEST_F(SceneTreeFixture, MultiplayerLookupUsesTheRegisteredSubtrees) {
	Ref<MultiplayerAPI> default_api = tree->get_multiplayer();
	ASSERT_TRUE(default_api.is_valid());
	Ref<SceneServicesCountingAPI> custom;
	custom.instantiate();
	tree->set_multiplayer(custom, NodePath("/root/Level"));
	EXPECT_EQ(custom->configured, 1);
	EXPECT_EQ(tree->get_multiplayer(NodePath("/root/Level/Enemy")), custom);
	EXPECT_EQ(tree->get_multiplayer(NodePath("/root/Menu")), default_api);
	ReportCapture capture;
	Ref<SceneServicesCountingAPI> nested;
	nested.instantiate();
	tree->set_multiplayer(nested, NodePath("/root/Level/Deeper"));
	ASSERT_EQ(capture.reports().size(), 1u);
	EXPECT_EQ(capture.reports()[0].message,
			"Multiplayer is already configured for a parent of this path: '/root/Level/Deeper' in '/root/Level'.");
	tree->process(0.1);
	EXPECT_EQ(custom->polls, 1);
	tree->set_multiplayer_poll_enabled(false);
	tree->process(0.1);
	EXPECT_EQ(custom->polls, 1);
	Node *level = memnew<Node>();
	level->set_name("Level");
	root()->add_child(level);
	EXPECT_EQ(level->get_multiplayer(), custom);
	tree->set_multiplayer(Ref<MultiplayerAPI>(), NodePath("/root/Level"));
	EXPECT_EQ(level->get_multiplayer(), default_api);
}

TEST_F(SceneTreeFixture, ApplicationNotificationsReachNodesExceptTextServerChanges) {
	SceneLogNode *node = scene_test_node("Listener");
	root()->add_child(node);
	int received = 0;
	node->on_notification = [&received](SceneLogNode *, int p_what) {
		if (p_what >= MainLoop::NOTIFICATION_OS_MEMORY_WARNING) {
			received++;
		}
	};
	tree->notification(MainLoop::NOTIFICATION_WM_ABOUT);
	EXPECT_EQ(received, 1);
	tree->notification(MainLoop::NOTIFICATION_TEXT_SERVER_CHANGED);
	EXPECT_EQ(received, 1);
	node->on_notification = nullptr;
}

TEST_F(SceneTreeFixture, TransformFlushNotifiesEachLinkedNodeAndRelinkedOnesAgain) {
	SceneTestLog log;
	SceneLogNode *a = scene_test_node("A");
	SceneLogNode *b = scene_test_node("B");
	root()->add_child(a);
	root()->add_child(b);
	int relinks = 0;
	const auto record = [&log, &relinks, this](SceneLogNode *p_node, int p_what) {
		if (p_what != 2000) {
			return;
		}
		log.push_back(scene_test_text(p_node->get_name()));
		if (p_node->get_name() == StringName("A") && relinks++ == 0) {
			tree->link_transform_change(p_node);
		}
	};
	a->on_notification = record;
	b->on_notification = record;
	tree->link_transform_change(a);
	tree->link_transform_change(b);
	tree->link_transform_change(a);
	tree->flush_transform_changes();
	EXPECT_EQ(log, (SceneTestLog{ "A", "B", "A" }));
	log.clear();
	tree->link_transform_change(b);
	tree->unlink_transform_change(b);
	tree->flush_transform_changes();
	EXPECT_TRUE(log.empty());
	a->on_notification = nullptr;
	b->on_notification = nullptr;
}

TEST_F(SceneTreeFixture, InterpolationOffOnAParentReachesInheritingDescendantsOnly) {
	Node *parent = memnew<Node>();
	Node *inheriting = memnew<Node>();
	Node *forced_on = memnew<Node>();
	forced_on->set_physics_interpolation_mode(Node::PHYSICS_INTERPOLATION_MODE_ON);
	parent->add_child(inheriting);
	parent->add_child(forced_on);
	root()->add_child(parent);
	parent->set_physics_interpolation_mode(Node::PHYSICS_INTERPOLATION_MODE_OFF);
	EXPECT_FALSE(parent->is_physics_interpolated());
	EXPECT_FALSE(inheriting->is_physics_interpolated());
	EXPECT_TRUE(forced_on->is_physics_interpolated());
}

} // namespace

namespace {

TEST(SceneTreeConstruction, RootTakesItsSettings) {
	ProjectSettings settings;
	settings.set_setting("application/config/name", "Demo");
	settings.set_setting("rendering/2d/sdf/scale", 2);
	settings.set_setting("display/window/hdr/request_hdr_output", true);
	settings.set_setting("accessibility/general/updates_per_second", 0);
	ReportCapture capture;
	SceneTree *tree = memnew<SceneTree>();
	Window *root = tree->get_root();
	EXPECT_EQ(scene_test_text(root->get_title()), "Demo");
	EXPECT_EQ(root->get_name(), StringName("root"));
	EXPECT_EQ(root->get_process_mode(), Node::PROCESS_MODE_PAUSABLE);
	EXPECT_EQ(root->get_sdf_scale(), Viewport::SDF_SCALE_25_PERCENT);
	EXPECT_TRUE(root->is_using_hdr_2d());
	EXPECT_EQ(root->get_positional_shadow_atlas_quadrant_subdiv(3), Viewport::SHADOW_ATLAS_QUADRANT_SUBDIV_64);
	EXPECT_TRUE(settings.has_setting("debug/shapes/collision/max_contacts_displayed"));
	ASSERT_EQ(capture.reports().size(), 1u);
	EXPECT_EQ(capture.reports()[0].type, ERROR_TYPE_WARNING);
	memdelete(tree);
}

} // namespace
