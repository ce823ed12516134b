// Groups: tree order, reverse walks, deferred and unique calls, and members leaving during walks.
#include "scene_tree_test_support.h"

#include "tests/test_support/report_capture.h"

namespace {

class SceneGroups : public SceneTreeFixture {
protected:
	SceneTestLog log;
	SceneLogNode *a = nullptr;
	SceneLogNode *b = nullptr;
	SceneLogNode *c = nullptr;

	void SetUp() override {
		SceneTreeFixture::SetUp();
		a = scene_test_node("A", &log);
		b = scene_test_node("B", &log);
		c = scene_test_node("C", &log);
		root()->add_child(a);
		a->add_child(b);
		root()->add_child(c);
		c->add_to_group("g");
		a->add_to_group("g");
		b->add_to_group("g");
		log.clear();
	}

	std::vector<std::string> member_names() {
		std::vector<std::string> names;
		const Array members = tree->get_nodes_in_group("g");
		for (int i = 0; i < members.size(); i++) {
			names.push_back(scene_test_text(Object::cast_to<Node>(static_cast<Object *>(members[i]))->get_name()));
		}
		return names;
	}
};

TEST_F(SceneGroups, MembersComeBackInTreeOrderAndReverseWalksBackwards) {
	EXPECT_EQ(member_names(), (std::vector<std::string>{ "A", "B", "C" }));
	EXPECT_EQ(tree->get_first_node_in_group("g"), a);
	tree->call_group_flags(SceneTree::GROUP_CALL_REVERSE, "g", "ping", 3);
	EXPECT_EQ(log, (SceneTestLog{ "ping C 3", "ping B 3", "ping A 3" }));
	// A move inside the tree re-sorts the group at its next ordered use.
	root()->move_child(c, 0);
	EXPECT_EQ(member_names(), (std::vector<std::string>{ "C", "A", "B" }));
}

TEST_F(SceneGroups, UniqueDeferredCallsRunOncePerMemberWithTheFirstArguments) {
	for (int value = 1; value <= 3; value++) {
		tree->call_group_flags(SceneTree::GROUP_CALL_DEFERRED | SceneTree::GROUP_CALL_UNIQUE, "g", "ping", value);
	}
	EXPECT_TRUE(log.empty());
	tree->process(0.1);
	EXPECT_EQ(log, (SceneTestLog{ "ping A 1", "ping B 1", "ping C 1" }));
	log.clear();
	tree->process(0.1);
	EXPECT_TRUE(log.empty());
}

TEST_F(SceneGroups, MemberFreedDuringAnImmediateWalkIsSkipped) {
	const auto record = [this](SceneLogNode *p_node, int p_what) {
		if (p_what == 777) {
			log.push_back("777 " + scene_test_text(p_node->get_name()));
		}
	};
	b->on_notification = record;
	c->on_notification = record;
	a->on_notification = [this](SceneLogNode *, int p_what) {
		if (p_what == 777) {
			b->log = nullptr;
			memdelete(b);
		}
	};
	tree->notify_group("g", 777);
	EXPECT_EQ(log, (SceneTestLog{ "777 C" }));
	log.clear();
	tree->call_group("g", "ping", 5);
	EXPECT_EQ(log, (SceneTestLog{ "ping A 5", "ping C 5" }));
	a->on_notification = nullptr;
}

TEST_F(SceneGroups, MemberThatOnlyLeavesTheGroupIsStillCalledByTheWalkInProgress) {
	a->on_notification = [this](SceneLogNode *, int p_what) {
		if (p_what == 778) {
			c->remove_from_group("g");
		}
	};
	tree->notify_group("g", 778);
	tree->call_group("g", "ping", 1);
	EXPECT_EQ(log, (SceneTestLog{ "ping A 1", "ping B 1" }));
	a->on_notification = nullptr;
}

TEST_F(SceneGroups, MembershipEndsWithTheLastMemberAndBadCallsReport) {
	ReportCapture capture;
	tree->add_to_group("g", a);
	ASSERT_EQ(capture.reports().size(), 1u);
	EXPECT_EQ(capture.reports()[0].message, "Already in group: g.");
	EXPECT_EQ(tree->get_node_count_in_group("g"), 3);
	// A method called with the wrong argument count reports per member and the walk goes on.
	tree->call_group("g", "ping");
	EXPECT_EQ(capture.reports().size(), 4u);
	EXPECT_NE(capture.reports()[1].error.find("Error calling group method on node \"A\""), std::string::npos);
	// Missing methods are skipped silently.
	tree->call_group("g", "no_such_method");
	EXPECT_EQ(capture.reports().size(), 4u);
	for (SceneLogNode *node : { a, b, c }) {
		node->remove_from_group("g");
	}
	EXPECT_FALSE(tree->has_group("g"));
	EXPECT_EQ(tree->get_node_count_in_group("g"), 0);
	EXPECT_EQ(tree->get_nodes_in_group("g").size(), 0);
	EXPECT_EQ(tree->get_first_node_in_group("g"), nullptr);
}

TEST_F(SceneGroups, GroupsFollowTheNodeOutOfAndBackIntoTheTree) {
	root()->remove_child(c);
	EXPECT_EQ(member_names(), (std::vector<std::string>{ "A", "B" }));
	EXPECT_TRUE(c->is_in_group("g"));
	root()->add_child(c);
	EXPECT_EQ(member_names(), (std::vector<std::string>{ "A", "B", "C" }));
	tree->set_group("g", "name", StringName("Renamed"));
	EXPECT_EQ(a->get_name(), StringName("Renamed"));
}

TEST_F(SceneGroups, ScriptEntriesCheckTheirArguments) {
	ReportCapture capture;
	const Variant group = StringName("g");
	const Variant method = StringName("ping");
	const Variant value = 9;
	const Variant *args[] = { &group, &method, &value };
	Callable::CallError error;
	tree->callp("call_group", args, 3, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(log, (SceneTestLog{ "ping A 9", "ping B 9", "ping C 9" }));
	log.clear();
	tree->callp("call_group", args, 1, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(capture.reports().size(), 1u);
}

} // namespace
