// Node children and names: the display order with internal sections, moves, indices and naming.
#include "scene_tree_test_support.h"

#include "core/config/project_settings.h"
#include "tests/test_support/report_capture.h"

namespace {

std::vector<std::string> node_children_names(const Node *p_parent, bool p_include_internal) {
	std::vector<std::string> names;
	for (Node *child : p_parent->get_children(p_include_internal)) {
		names.push_back(scene_test_text(child->get_name()));
	}
	return names;
}

class NodeChildrenSections : public testing::Test {
protected:
	Node *parent = nullptr;

	Node *add(const char *p_name, Node::InternalMode p_mode) {
		Node *child = memnew<Node>();
		child->set_name(p_name);
		parent->add_child(child, false, p_mode);
		return child;
	}

	void SetUp() override {
		parent = memnew<Node>();
		// Added out of display order on purpose: the cache must sort them by section.
		add("E1", Node::INTERNAL_MODE_DISABLED);
		add("Back", Node::INTERNAL_MODE_BACK);
		add("E2", Node::INTERNAL_MODE_DISABLED);
		add("F1", Node::INTERNAL_MODE_FRONT);
		add("E3", Node::INTERNAL_MODE_DISABLED);
		add("F2", Node::INTERNAL_MODE_FRONT);
	}

	void TearDown() override { memdelete(parent); }
};

TEST_F(NodeChildrenSections, DisplayOrderPutsFrontThenExternalThenBack) {
	EXPECT_EQ(node_children_names(parent, true),
			(std::vector<std::string>{ "F1", "F2", "E1", "E2", "E3", "Back" }));
	EXPECT_EQ(node_children_names(parent, false), (std::vector<std::string>{ "E1", "E2", "E3" }));
	EXPECT_EQ(parent->get_child_count(), 3);
	EXPECT_EQ(parent->get_child_count(true), 6);
	EXPECT_EQ(parent->get_child(0)->get_name(), StringName("E1"));
	EXPECT_EQ(parent->get_child(0, true)->get_name(), StringName("F1"));
	EXPECT_EQ(parent->get_child(-1)->get_name(), StringName("E3"));
	EXPECT_EQ(parent->get_child(-1, true)->get_name(), StringName("Back"));
	EXPECT_EQ(parent->get_node(NodePath("Back"))->get_index(true), 5);
	EXPECT_EQ(parent->get_node(NodePath("E2"))->get_index(true), 3);
	EXPECT_EQ(parent->get_node(NodePath("E2"))->get_index(), 1);
}

TEST_F(NodeChildrenSections, OutOfRangeQueriesReport) {
	ReportCapture capture;
	EXPECT_EQ(parent->get_child(3), nullptr);
	EXPECT_EQ(parent->get_child(6, true), nullptr);
	EXPECT_EQ(parent->get_child(-4), nullptr);
	EXPECT_EQ(parent->get_node(NodePath("F1"))->get_index(), -1);
	ASSERT_EQ(capture.reports().size(), 4u);
	EXPECT_EQ(capture.reports()[3].message, "Node is internal. Can't get index with 'include_internal' being false.");
}

TEST_F(NodeChildrenSections, MoveChildStaysInsideItsSection) {
	Node *e1 = parent->get_node(NodePath("E1"));
	parent->move_child(e1, 3);
	EXPECT_EQ(node_children_names(parent, false), (std::vector<std::string>{ "E2", "E3", "E1" }));
	parent->move_child(e1, 0);
	EXPECT_EQ(node_children_names(parent, false), (std::vector<std::string>{ "E1", "E2", "E3" }));
	Node *f2 = parent->get_node(NodePath("F2"));
	parent->move_child(f2, -2);
	EXPECT_EQ(node_children_names(parent, true), (std::vector<std::string>{ "F2", "F1", "E1", "E2", "E3", "Back" }));
	ReportCapture capture;
	parent->move_child(e1, 4);
	parent->move_child(f2, 2);
	ASSERT_EQ(capture.reports().size(), 2u);
	EXPECT_EQ(capture.reports()[0].message, "Invalid new child index: 4.");
	EXPECT_EQ(capture.reports()[1].message, "Invalid new child index: 2. Child is internal.");
	EXPECT_EQ(node_children_names(parent, true), (std::vector<std::string>{ "F2", "F1", "E1", "E2", "E3", "Back" }));
}

TEST_F(NodeChildrenSections, MoveToTheSamePlaceEmitsNothingAndRemovalGapsClose) {
	SceneTestLog log;
	SceneLogNode *watcher = scene_test_node("Watcher", &log);
	parent->connect("child_order_changed", callable_mp(watcher, &SceneLogNode::log_tree_exited));
	Node *e2 = parent->get_node(NodePath("E2"));
	parent->move_child(e2, 1);
	EXPECT_TRUE(log.empty());
	parent->move_child(e2, 0);
	EXPECT_EQ(log.size(), 1u);

	Node *e1 = parent->get_node(NodePath("E1"));
	parent->remove_child(e2);
	memdelete(e2);
	Node *e4 = memnew<Node>();
	e4->set_name("E4");
	parent->add_child(e4);
	EXPECT_EQ(node_children_names(parent, false), (std::vector<std::string>{ "E1", "E3", "E4" }));
	EXPECT_EQ(e4->get_index(), 2);
	EXPECT_EQ(e1->get_index(), 0);
	parent->disconnect("child_order_changed", callable_mp(watcher, &SceneLogNode::log_tree_exited));
	memdelete(watcher);
}

TEST(NodeChildren, AddSiblingLandsRightAfterTheNode) {
	Node *parent = memnew<Node>();
	Node *first = memnew<Node>();
	Node *last = memnew<Node>();
	first->set_name("First");
	last->set_name("Last");
	parent->add_child(first);
	parent->add_child(last);
	Node *sibling = memnew<Node>();
	sibling->set_name("Sibling");
	first->add_sibling(sibling);
	EXPECT_EQ(node_children_names(parent, false), (std::vector<std::string>{ "First", "Sibling", "Last" }));
	memdelete(parent);
}

TEST(NodeChildren, RefusedAdditionsLeaveEverythingUnchanged) {
	Node *parent = memnew<Node>();
	Node *other = memnew<Node>();
	Node *child = memnew<Node>();
	parent->set_name("Parent");
	other->set_name("Other");
	child->set_name("Child");
	other->add_child(child);
	ReportCapture capture;
	parent->add_child(nullptr);
	parent->add_child(parent);
	parent->add_child(child);
	Node *odd_mode = memnew<Node>();
	parent->add_child(odd_mode, false, Node::InternalMode(7));
	ASSERT_EQ(capture.reports().size(), 4u);
	EXPECT_EQ(capture.reports()[0].error, "Parameter \"p_child\" is null.");
	EXPECT_EQ(capture.reports()[1].message, "Can't add child 'Parent' to itself.");
	EXPECT_EQ(capture.reports()[2].message, "Can't add child 'Child' to 'Parent', already has a parent 'Other'.");
	EXPECT_EQ(capture.reports()[3].error, "Condition \"uint32_t(p_internal) > INTERNAL_MODE_BACK\" is true.");
	EXPECT_EQ(odd_mode->get_parent(), nullptr);
	memdelete(odd_mode);
	EXPECT_EQ(parent->get_child_count(true), 0);
	EXPECT_EQ(child->get_parent(), other);
	EXPECT_FALSE(parent->is_ancestor_of(parent));
	EXPECT_TRUE(other->is_ancestor_of(child));
	memdelete(parent);
	memdelete(other);
}

TEST(NodeChildren, AppendingKeepsTheCacheWithoutSorting) {
	Node *parent = memnew<Node>();
	for (int i = 0; i < 50; i++) {
		parent->add_child(memnew<Node>());
	}
	Node *back = memnew<Node>();
	parent->add_child(back, false, Node::INTERNAL_MODE_BACK);
	Node *front = memnew<Node>();
	parent->add_child(front, false, Node::INTERNAL_MODE_FRONT);
	// A front child after external ones cannot be appended: the next read sorts it to the front.
	EXPECT_EQ(parent->get_child(0, true), front);
	EXPECT_EQ(parent->get_child(-1, true), back);
	EXPECT_EQ(parent->get_child_count(), 50);
	memdelete(parent);
}

// ---- Names ----

struct NodeNameCase {
	const char *existing;
	const char *added;
	int separator;
	const char *expected;
};

class NodeNamesReadable : public testing::TestWithParam<NodeNameCase> {};

TEST_P(NodeNamesReadable, CollisionGivesTheNextSerialName) {
	const NodeNameCase &name_case = GetParam();
	ProjectSettings settings;
	settings.set_setting("editor/naming/node_name_num_separator", name_case.separator);
	Node *parent = memnew<Node>();
	Node *existing = memnew<Node>();
	existing->set_name(name_case.existing);
	parent->add_child(existing);
	Node *added = memnew<Node>();
	added->set_name(name_case.added);
	parent->add_child(added, true);
	EXPECT_EQ(scene_test_text(added->get_name()), name_case.expected);
	memdelete(parent);
}

INSTANTIATE_TEST_SUITE_P(Separators, NodeNamesReadable,
		testing::Values(NodeNameCase{ "Enemy", "Enemy", 0, "Enemy2" }, NodeNameCase{ "Enemy07", "Enemy07", 0, "Enemy08" },
				NodeNameCase{ "12", "12", 0, "13" }, NodeNameCase{ "Enemy9", "Enemy9", 0, "Enemy10" },
				NodeNameCase{ "Enemy_9", "Enemy_9", 2, "Enemy_10" }, NodeNameCase{ "Enemy9", "Enemy9", 2, "Enemy9_2" },
				NodeNameCase{ "Enemy", "Enemy", 1, "Enemy 2" }, NodeNameCase{ "Enemy2", "Enemy2", 1, "Enemy2 2" },
				NodeNameCase{ "99", "99", 0, "100" }, NodeNameCase{ "Enemy", "Enemy", 3, "Enemy-2" },
				NodeNameCase{ "Free", "Unique", 0, "Unique" }));

TEST(NodeNames, InvalidCharactersAndEmptyNames) {
	Node *node = memnew<Node>();
	node->set_name("a.b/c");
	EXPECT_EQ(scene_test_text(node->get_name()), "a_b_c");
	node->set_name("x:y@z\"w%v");
	EXPECT_EQ(scene_test_text(node->get_name()), "x_y_z_w_v");
	ReportCapture capture;
	node->set_name("");
	EXPECT_EQ(scene_test_text(node->get_name()), "x_y_z_w_v");
	EXPECT_EQ(capture.reports().size(), 1u);
	memdelete(node);
}

TEST(NodeNames, AutomaticNamesUseTheClassAndAGrowingCounter) {
	Node *parent = memnew<Node>();
	Node *first = memnew<Node>();
	Node *second = memnew<Node>();
	parent->add_child(first);
	parent->add_child(second);
	const std::string a = scene_test_text(first->get_name());
	const std::string b = scene_test_text(second->get_name());
	ASSERT_EQ(a.rfind("@Node@", 0), 0u) << a;
	ASSERT_EQ(b.rfind("@Node@", 0), 0u) << b;
	EXPECT_GT(std::stoi(b.substr(6)), std::stoi(a.substr(6)));
	// Readable names for nameless children follow the class name.
	Node *third = memnew<Node>();
	Node *fourth = memnew<Node>();
	parent->add_child(third, true);
	parent->add_child(fourth, true);
	EXPECT_EQ(scene_test_text(third->get_name()), "Node");
	EXPECT_EQ(scene_test_text(fourth->get_name()), "Node2");
	memdelete(parent);
}

TEST(NodeNames, RenamingKeepsTheInsertionPlaceAndDeduplicates) {
	SceneTestLog log;
	Node *parent = memnew<Node>();
	for (const char *name : { "A", "B", "C" }) {
		parent->add_child(scene_test_node(name, &log));
	}
	log.clear();
	parent->get_node(NodePath("B"))->set_name("C");
	EXPECT_EQ(log, (SceneTestLog{ "PATH_RENAMED C2" }));
	// Propagation walks the insertion order, which kept the renamed child's place.
	log.clear();
	parent->propagate_notification(Node::NOTIFICATION_PATH_RENAMED);
	EXPECT_EQ(log, (SceneTestLog{ "PATH_RENAMED A", "PATH_RENAMED C2", "PATH_RENAMED C" }));
	EXPECT_EQ(parent->get_node_or_null(NodePath("B")), nullptr);
	// The first child renamed too: it becomes the head of the order.
	parent->get_node(NodePath("A"))->set_name("Z");
	log.clear();
	parent->propagate_notification(Node::NOTIFICATION_PATH_RENAMED);
	EXPECT_EQ(log, (SceneTestLog{ "PATH_RENAMED Z", "PATH_RENAMED C2", "PATH_RENAMED C" }));
	memdelete(parent);
}

TEST(NodeNames, FirstAutomaticNameOfTheProgramCarriesTwo) {
	// The counter is process-wide: only the first automatic name of this test program is "@Node@2",
	// so the check runs in a child process of its own.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				Node *parent = memnew<Node>();
				Node *child = memnew<Node>();
				parent->add_child(child);
				const bool first = child->get_name() == StringName("@Node@2");
				std::exit(first ? 0 : 1);
			},
			testing::ExitedWithCode(0), "");
}

} // namespace
