// Node paths: absolute and relative resolution, unique names, relative paths, searches and tree order.
#include "scene_tree_test_support.h"

#include "tests/test_support/report_capture.h"

namespace {

std::string node_paths_text(const NodePath &p_path) {
	return scene_test_text(String(p_path));
}

// root / Main(owner) / { Player(unique), Level / { Enemy, Boss(unique) } } and Extra added by code.
class NodePathsScene : public SceneTreeFixture {
protected:
	Node *main = nullptr;
	Node *player = nullptr;
	Node *level = nullptr;
	Node *enemy = nullptr;
	Node *boss = nullptr;
	Node *extra = nullptr;

	Node *make(const char *p_name, Node *p_parent, bool p_owned = true) {
		Node *node = memnew<Node>();
		node->set_name(p_name);
		p_parent->add_child(node);
		if (p_owned) {
			node->set_owner(main);
		}
		return node;
	}

	void SetUp() override {
		SceneTreeFixture::SetUp();
		main = memnew<Node>();
		main->set_name("Main");
		root()->add_child(main);
		player = make("Player", main);
		level = make("Level", main);
		enemy = make("Enemy", level);
		boss = make("Boss", level);
		extra = make("Extra", level, false);
		player->set_unique_name_in_owner(true);
		boss->set_unique_name_in_owner(true);
	}
};

TEST_F(NodePathsScene, ResolutionFromNodes) {
	EXPECT_EQ(node_paths_text(root()->get_path()), "/root");
	EXPECT_EQ(node_paths_text(enemy->get_path()), "/root/Main/Level/Enemy");
	EXPECT_EQ(enemy->get_node(NodePath(".")), enemy);
	EXPECT_EQ(enemy->get_node(NodePath("../Boss")), boss);
	EXPECT_EQ(enemy->get_node(NodePath("/root/Main/Player")), player);
	EXPECT_EQ(enemy->get_node_or_null(NodePath(":position")), enemy);
	EXPECT_EQ(root()->get_node_or_null(NodePath("..")), nullptr);
	EXPECT_EQ(enemy->get_node_or_null(NodePath("/other/Main")), nullptr);
	EXPECT_EQ(enemy->get_node_or_null(NodePath("")), nullptr);
	// "%" reaches unique nodes from the owner and from nodes it owns, not from others.
	EXPECT_EQ(main->get_node_or_null(NodePath("%Player")), player);
	EXPECT_EQ(enemy->get_node_or_null(NodePath("%Player")), player);
	EXPECT_EQ(enemy->get_node_or_null(NodePath("%Boss")), boss);
	EXPECT_EQ(extra->get_node_or_null(NodePath("%Player")), nullptr);
	EXPECT_EQ(main->get_node_or_null(NodePath("%Enemy")), nullptr);
	// Renaming an ancestor changes the cached path of the nodes below.
	level->set_name("Stage");
	EXPECT_EQ(node_paths_text(enemy->get_path()), "/root/Main/Stage/Enemy");
	EXPECT_EQ(main->get_node_or_null(NodePath("%Boss")), boss);
}

TEST_F(NodePathsScene, FailedLookupsReport) {
	ReportCapture capture;
	EXPECT_EQ(main->get_node(NodePath("Missing")), nullptr);
	Node *outside = memnew<Node>();
	EXPECT_EQ(outside->get_node_or_null(NodePath("/root/Main")), nullptr);
	EXPECT_EQ(outside->get_path(), NodePath());
	ASSERT_EQ(capture.reports().size(), 3u);
	EXPECT_EQ(capture.reports()[0].message, "Node not found: \"Missing\" (relative to \"/root/Main\").");
	EXPECT_EQ(capture.reports()[1].message,
			"Can't use get_node() with absolute paths from outside the active scene tree.");
	EXPECT_EQ(capture.reports()[2].message, "Cannot get path of node as it is not in a scene tree.");
	memdelete(outside);
}

TEST_F(NodePathsScene, RelativePathsWithAndWithoutUniqueNames) {
	EXPECT_EQ(node_paths_text(enemy->get_path_to(enemy)), ".");
	EXPECT_EQ(node_paths_text(enemy->get_path_to(player)), "../../Player");
	EXPECT_EQ(node_paths_text(enemy->get_path_to(main)), "../..");
	EXPECT_EQ(node_paths_text(player->get_path_to(boss)), "../Level/Boss");
	EXPECT_EQ(node_paths_text(enemy->get_path_to(player, true)), "%Player");
	Node *minion = make("Minion", boss);
	EXPECT_EQ(node_paths_text(player->get_path_to(minion, true)), "%Boss/Minion");
	EXPECT_EQ(player->get_node(player->get_path_to(minion, true)), minion);
	// From below a unique node, the path starts at that node's key and climbs from there.
	Node *pet = make("Pet", player);
	EXPECT_EQ(node_paths_text(pet->get_path_to(level, true)), "%Player/../Level");
	EXPECT_EQ(pet->get_node(pet->get_path_to(level, true)), level);
	ReportCapture capture;
	Node *outside = memnew<Node>();
	outside->set_name("Loose");
	EXPECT_EQ(enemy->get_path_to(outside), NodePath());
	EXPECT_EQ(enemy->get_path_to(nullptr), NodePath());
	ASSERT_EQ(capture.reports().size(), 2u);
	EXPECT_EQ(capture.reports()[0].message,
			"No path can be resolved between the nodes /root/Main/Level/Enemy and Loose (not inside tree) as they share no common ancestor.");
	EXPECT_EQ(capture.reports()[1].message, "Required object \"rp_node\" is null.");
	memdelete(outside);
}

TEST_F(NodePathsScene, SearchesWalkTreeOrderAndHonourOwnership) {
	const Vector<Node *> found = main->find_children("*", "Node");
	std::vector<Node *> order(found.ptr(), found.ptr() + found.size());
	EXPECT_EQ(order, (std::vector<Node *>{ player, level, enemy, boss }));
	EXPECT_EQ(main->find_children("*", "", true, false).size(), 5);
	EXPECT_EQ(main->find_child("B*"), boss);
	EXPECT_EQ(main->find_child("Ex*"), nullptr);
	EXPECT_EQ(main->find_child("Ex*", true, false), extra);
	EXPECT_EQ(main->find_child("Enemy", false), nullptr);
	EXPECT_EQ(enemy->find_parent("M*"), main);
	EXPECT_EQ(enemy->find_parent("Enemy"), nullptr);
	ReportCapture capture;
	EXPECT_EQ(main->find_children("", "").size(), 0);
	EXPECT_EQ(main->find_child(""), nullptr);
	EXPECT_EQ(capture.reports().size(), 2u);
}

TEST_F(NodePathsScene, TreeOrderComparison) {
	EXPECT_TRUE(enemy->is_greater_than(level));
	EXPECT_FALSE(level->is_greater_than(enemy));
	EXPECT_FALSE(enemy->is_greater_than(enemy));
	EXPECT_TRUE(boss->is_greater_than(player));
	Node *back = memnew<Node>();
	level->add_child(back, false, Node::INTERNAL_MODE_BACK);
	Node *front = memnew<Node>();
	level->add_child(front, false, Node::INTERNAL_MODE_FRONT);
	EXPECT_TRUE(back->is_greater_than(extra));
	EXPECT_TRUE(enemy->is_greater_than(front));
}

TEST_F(NodePathsScene, SecondClaimOfAUniqueNameIsRefused) {
	Node *other_player = make("Player", level);
	ReportCapture capture;
	other_player->set_unique_name_in_owner(true);
	EXPECT_FALSE(other_player->is_unique_name_in_owner());
	EXPECT_EQ(main->get_node(NodePath("%Player")), player);
	ASSERT_EQ(capture.reports().size(), 1u);
	EXPECT_EQ(capture.reports()[0].type, ERROR_TYPE_WARNING);
	EXPECT_EQ(capture.reports()[0].error,
			"Setting node name 'Player' to be unique within scene for '/root/Main/Level/Player', but it's already claimed by '/root/Main/Player'.\n'/root/Main/Level/Player' is no longer set as having a unique name.");
	// A refused owner leaves the node without any owner.
	enemy->set_owner(player);
	EXPECT_EQ(enemy->get_owner(), nullptr);
}

TEST(NodeTreeString, PlainAndPrettyForms) {
	Node *top = memnew<Node>();
	top->set_name("Root");
	Node *a = memnew<Node>();
	a->set_name("A");
	Node *a1 = memnew<Node>();
	a1->set_name("A1");
	Node *b = memnew<Node>();
	b->set_name("B");
	top->add_child(a);
	a->add_child(a1);
	top->add_child(b);
	// Paths between nodes outside a tree resolve through their common ancestor.
	EXPECT_EQ(scene_test_text(top->get_tree_string()), ".\nA\nA/A1\nB\n");
	EXPECT_EQ(scene_test_text(top->get_tree_string_pretty()), " ┖╴Root\n    ┠╴A\n    ┃  ┖╴A1\n    ┖╴B\n");
	EXPECT_EQ(scene_test_text(a1->get_tree_string_pretty()), " ┖╴A1\n");
	EXPECT_EQ(scene_test_text(a1->get_tree_string()), ".\n");
	memdelete(top);
}

} // namespace
