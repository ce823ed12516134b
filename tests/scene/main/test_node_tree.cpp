// Tree membership: the order of the enter, ready, exit and after-exit passes, and deletion.
#include "scene_tree_test_support.h"

#include "core/object/object_db.h"
#include "core/os/thread.h"
#include "tests/test_support/report_capture.h"

#include <algorithm>

namespace {

// Entries of p_log that start with p_prefix, with the prefix and its space removed.
std::vector<std::string> node_tree_entries(const SceneTestLog &p_log, const std::string &p_prefix) {
	std::vector<std::string> result;
	for (const std::string &entry : p_log) {
		if (entry.rfind(p_prefix + " ", 0) == 0) {
			result.push_back(entry.substr(p_prefix.size() + 1));
		}
	}
	return result;
}

class NodeTreeOrder : public SceneTreeFixture {
protected:
	SceneTestLog log;
	SceneLogNode *a = nullptr;
	SceneLogNode *b = nullptr;
	SceneLogNode *c = nullptr;
	SceneLogNode *d = nullptr;

	// A(B(D), C), each node with a script that has the three lifecycle callbacks.
	void build() {
		a = scene_test_node("A", &log);
		b = scene_test_node("B", &log);
		c = scene_test_node("C", &log);
		d = scene_test_node("D", &log);
		for (SceneLogNode *node : { a, b, c, d }) {
			scene_test_attach_script(node, &log, { "_enter_tree", "_exit_tree", "_ready" });
			node->connect("tree_exited", callable_mp(node, &SceneLogNode::log_tree_exited));
		}
		a->add_child(b);
		b->add_child(d);
		a->add_child(c);
	}

	void SetUp() override {
		SceneTreeFixture::SetUp();
		build();
	}
};

TEST_F(NodeTreeOrder, EnterReadyExitFollowTheirFixedOrders) {
	root()->add_child(a);
	EXPECT_EQ(node_tree_entries(log, "ENTER_TREE"), (std::vector<std::string>{ "A", "B", "D", "C" }));
	EXPECT_EQ(node_tree_entries(log, "READY"), (std::vector<std::string>{ "D", "B", "C", "A" }));
	// The script's _enter_tree follows the native ENTER_TREE of the same node, _ready runs inside READY.
	const auto enter_a = std::find(log.begin(), log.end(), "ENTER_TREE A");
	EXPECT_EQ(*(enter_a + 1), "_enter_tree A");
	const auto ready_b = std::find(log.begin(), log.end(), "_ready B");
	EXPECT_EQ(*(ready_b + 1), "READY B");

	log.clear();
	root()->remove_child(a);
	EXPECT_EQ(node_tree_entries(log, "EXIT_TREE"), (std::vector<std::string>{ "C", "D", "B", "A" }));
	EXPECT_EQ(node_tree_entries(log, "tree_exited"), (std::vector<std::string>{ "C", "D", "B", "A" }));
	// "_exit_tree" runs before any class handles EXIT_TREE.
	const auto exit_script_c = std::find(log.begin(), log.end(), "_exit_tree C");
	EXPECT_LT(exit_script_c - log.begin(), std::find(log.begin(), log.end(), "EXIT_TREE C") - log.begin());
	memdelete(a);
}

TEST_F(NodeTreeOrder, ReentryRepeatsPostEnterTreeButNotReadyUnlessRequested) {
	root()->add_child(a);
	EXPECT_TRUE(d->is_node_ready());
	root()->remove_child(a);
	log.clear();
	d->request_ready();
	EXPECT_FALSE(d->is_node_ready());
	root()->add_child(a);
	EXPECT_EQ(node_tree_entries(log, "POST_ENTER_TREE"), (std::vector<std::string>{ "D", "B", "C", "A" }));
	EXPECT_EQ(node_tree_entries(log, "READY"), (std::vector<std::string>{ "D" }));
	EXPECT_EQ(node_tree_entries(log, "ENTER_TREE"), (std::vector<std::string>{ "A", "B", "D", "C" }));
	EXPECT_TRUE(d->is_node_ready());
}

TEST_F(NodeTreeOrder, ChildAddedFromEnterTreeEntersOnce) {
	SceneLogNode *late = scene_test_node("Late", &log);
	a->on_notification = [late](SceneLogNode *p_node, int p_what) {
		if (p_what == Node::NOTIFICATION_ENTER_TREE && !late->get_parent()) {
			p_node->add_child(late);
		}
	};
	root()->add_child(a);
	EXPECT_EQ(node_tree_entries(log, "ENTER_TREE"), (std::vector<std::string>{ "A", "Late", "B", "D", "C" }));
	EXPECT_EQ(node_tree_entries(log, "READY"), (std::vector<std::string>{ "D", "B", "C", "Late", "A" }));
}

TEST_F(NodeTreeOrder, ReadyThatAddsToBusyParentIsRefused) {
	SceneLogNode *extra = scene_test_node("Extra");
	SceneTestScript *script = static_cast<SceneTestScript *>(d->get_script_instance());
	script->methods["_ready"] = [this, extra](const Variant **, int) {
		b->add_child(extra);
		return Variant();
	};
	ReportCapture capture;
	root()->add_child(a);
	EXPECT_EQ(extra->get_parent(), nullptr);
	ASSERT_FALSE(capture.reports().empty());
	EXPECT_NE(capture.reports()[0].message.find("Parent node is busy setting up children, `add_child()` failed."),
			std::string::npos);
	memdelete(extra);
}

TEST_F(SceneTreeFixture, PropagateCallReachesDeepestFirstAndSkipsNodesWithoutTheMethod) {
	SceneTestLog log;
	SceneLogNode *top = scene_test_node("Top", &log);
	Node *plain = memnew<Node>();
	plain->set_name("Plain");
	SceneLogNode *leaf = scene_test_node("Leaf", &log);
	top->add_child(plain);
	plain->add_child(leaf);
	top->propagate_call("ping", scene_test_array(7), false);
	EXPECT_EQ(log, (SceneTestLog{ "ping Leaf 7", "ping Top 7" }));
	log.clear();
	top->propagate_call("ping", scene_test_array(1), true);
	EXPECT_EQ(log, (SceneTestLog{ "ping Top 1", "ping Leaf 1" }));
	memdelete(top);
}

TEST_F(SceneTreeFixture, RemovedSubtreeKeepsOnlyOwnersInsideIt) {
	Node *scene = memnew<Node>();
	root()->add_child(scene);
	Node *branch = memnew<Node>();
	Node *inner = memnew<Node>();
	Node *deep = memnew<Node>();
	scene->add_child(branch);
	branch->add_child(inner);
	inner->add_child(deep);
	branch->set_owner(scene);
	inner->set_owner(scene);
	deep->set_owner(branch);
	scene->remove_child(branch);
	EXPECT_EQ(branch->get_owner(), nullptr);
	EXPECT_EQ(inner->get_owner(), nullptr);
	EXPECT_EQ(deep->get_owner(), branch);
	memdelete(branch);
}

// A script that cancels its node's deletion.
TEST_F(SceneTreeFixture, ChildWhoseDeletionIsCancelledBecomesAnOrphan) {
	Node *parent = memnew<Node>();
	Node *stubborn = memnew<Node>();
	SceneLogNode *ordinary = scene_test_node("Ordinary");
	parent->add_child(ordinary);
	parent->add_child(stubborn);
	struct CancellingScript : public ScriptInstance {
		Object *owner = nullptr;
		void notification(int p_what, bool) override {
			if (p_what == Object::NOTIFICATION_PREDELETE) {
				owner->cancel_free();
			}
		}
	};
	CancellingScript *cancelling = memnew<CancellingScript>();
	cancelling->owner = stubborn;
	stubborn->set_script_instance(cancelling);
	const ObjectID ordinary_id = ordinary->get_instance_id();
	memdelete(parent);
	EXPECT_EQ(ObjectDB::get_instance(ordinary_id), nullptr);
	EXPECT_EQ(stubborn->get_parent(), nullptr);
	stubborn->set_script_instance(nullptr);
	memdelete(stubborn);
}

TEST_F(SceneTreeFixture, DeletingANodeWhileItsParentWalksChildrenIsRefused) {
	SceneLogNode *parent = scene_test_node("Parent");
	SceneLogNode *victim = scene_test_node("Victim");
	parent->add_child(victim);
	bool deleted_in_walk = false;
	victim->on_notification = [&deleted_in_walk](SceneLogNode *p_node, int p_what) {
		if (p_what == Node::NOTIFICATION_ENTER_TREE && !deleted_in_walk) {
			deleted_in_walk = true;
			memdelete(p_node);
		}
	};
	ReportCapture capture;
	root()->add_child(parent);
	EXPECT_EQ(victim->get_parent(), parent);
	ASSERT_FALSE(capture.reports().empty());
	EXPECT_NE(capture.reports()[0].error.find("use queue_free() instead"), std::string::npos);
}

TEST_F(SceneTreeFixture, DeletingATreeNodeFromAnotherThreadIsRefused) {
	Node *node = memnew<Node>();
	root()->add_child(node);
	ReportCapture capture;
	Thread thread;
	thread.start([](void *p_node) { memdelete(static_cast<Node *>(p_node)); }, node);
	thread.wait_to_finish();
	EXPECT_EQ(node->get_parent(), root());
	ASSERT_EQ(capture.reports().size(), 1u);
	EXPECT_EQ(capture.reports()[0].error,
			"Attempted to free a node that is currently added to the SceneTree from a thread. This is not permitted, use queue_free() instead. Node has not been freed.");
}

TEST_F(SceneTreeFixture, ChainTenThousandDeepEntersProcessesAndIsFreed) {
	Node *top = memnew<Node>();
	Node *walk = top;
	for (int i = 0; i < 10000; i++) {
		Node *child = memnew<Node>();
		walk->add_child(child);
		walk = child;
	}
	walk->set_process(true);
	root()->add_child(top);
	EXPECT_EQ(walk->get_depth(), 10002);
	tree->process(0.1);
	root()->remove_child(top);
	memdelete(top);
	EXPECT_EQ(tree->get_node_count(), 1);
}

TEST(NodeString, NameThenObjectForm) {
	Node *node = memnew<Node>();
	const std::string anonymous = scene_test_text(node->to_string());
	EXPECT_EQ(anonymous.rfind("<Node#", 0), 0u) << anonymous;
	node->set_name("Player");
	EXPECT_EQ(scene_test_text(node->to_string()), "Player:" + anonymous);
	memdelete(node);
}

} // namespace

namespace {

TEST(NodeTreeWithoutTree, QueueFreeNeedsASceneTree) {
	ASSERT_EQ(SceneTree::get_singleton(), nullptr);
	Node *node = memnew<Node>();
	ReportCapture capture;
	node->queue_free();
	ASSERT_EQ(capture.reports().size(), 1u);
	EXPECT_EQ(capture.reports()[0].message, "Can't queue free a node when no SceneTree is available.");
	EXPECT_EQ(node->get_tree(), nullptr);
	EXPECT_EQ(capture.reports().size(), 2u);
	memdelete(node);
}

TEST_F(SceneTreeFixture, MainThreadOnlyOperationsRefuseOtherThreads) {
	Node *node = memnew<Node>();
	root()->add_child(node);
	ReportCapture capture;
	Thread thread;
	thread.start(
			[](void *p_tree) {
				SceneTree *tree = static_cast<SceneTree *>(p_tree);
				tree->set_pause(true);
				Node *root = tree->get_root();
				root->get_child(0)->set_name("Renamed");
				root->remove_child(root->get_child(0));
			},
			tree);
	thread.wait_to_finish();
	EXPECT_FALSE(tree->is_paused());
	EXPECT_EQ(node->get_parent(), root());
	EXPECT_NE(node->get_name(), StringName("Renamed"));
	ASSERT_EQ(capture.reports().size(), 3u);
	EXPECT_EQ(capture.reports()[0].message, "Pause can only be set from the main thread.");
	EXPECT_EQ(capture.reports()[1].message,
			"Changing the name to nodes inside the SceneTree is only allowed from the main thread. Use `set_name.call_deferred(new_name)`.");
	EXPECT_EQ(capture.reports()[2].message,
			"Removing children from a node inside the SceneTree is only allowed from the main thread. Use call_deferred(\"remove_child\",node).");
}

} // namespace
