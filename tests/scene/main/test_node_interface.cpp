// Node's script interface and the services behind it: registration, duplication, replacement,
// reparenting, remote-call arguments, translation modes and input dispatch.
#include "scene_tree_test_support.h"

#include "core/input/input_event.h"
#include "core/object/method_bind.h"
#include "scene/animation/tween.h"
#include "scene/main/multiplayer_api.h"
#include "tests/test_support/report_capture.h"

namespace {

TEST(NodeInterface, ClassDatabaseListsTheMethodsAndDefaults) {
	Node *node = memnew<Node>();
	List<MethodInfo> methods;
	ClassDB::get_method_list("Node", &methods, true);
	EXPECT_EQ(methods.size(), 121);
	MethodBind *duplicate = ClassDB::get_method("Node", "duplicate");
	ASSERT_NE(duplicate, nullptr);
	ASSERT_EQ(duplicate->get_default_argument_count(), 1);
	EXPECT_EQ(int(*duplicate->get_default_argument_ptr(0)), 15);
	MethodBind *add_child = ClassDB::get_method("Node", "add_child");
	ASSERT_NE(add_child, nullptr);
	EXPECT_EQ(add_child->get_argument_count(), 3);
	EXPECT_EQ(add_child->get_default_argument_count(), 2);
	EXPECT_TRUE(ClassDB::get_method("Node", "rpc_id")->is_vararg());
	memdelete(node);
}

TEST(NodeInterface, ScriptCallsUseTheRegisteredDefaults) {
	Node *parent = memnew<Node>();
	Node *child = memnew<Node>();
	const Variant child_value = child;
	const Variant *args[] = { &child_value };
	Callable::CallError error;
	parent->callp("add_child", args, 1, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(child->get_parent(), parent);
	EXPECT_EQ(child->get_internal_mode(), Node::INTERNAL_MODE_DISABLED);
	memdelete(parent);
}

class NodeDuplicateBranch : public SceneTreeFixture {
protected:
	SceneLogNode *top = nullptr;
	SceneLogNode *first = nullptr;
	SceneLogNode *second = nullptr;

	void SetUp() override {
		SceneTreeFixture::SetUp();
		top = scene_test_node("Top");
		first = scene_test_node("First");
		second = scene_test_node("Second");
		top->add_child(first);
		top->add_child(second);
		top->add_child(memnew<Node>(), false, Node::INTERNAL_MODE_BACK);
		first->add_to_group("persistent_group", true);
		first->set_process_priority(4);
		first->connect("renamed", Callable(second, "log_tree_exited"), Object::CONNECT_PERSIST);
		first->connect("ready", Callable(second, "log_tree_exited"));
		root()->add_child(top);
	}
};

TEST_F(NodeDuplicateBranch, DefaultFlagsCopyGroupsAndPersistentConnectionsButNoInternalChildren) {
	Node *copy = top->duplicate();
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->get_parent(), nullptr);
	EXPECT_EQ(copy->get_child_count(true), 2);
	Node *first_copy = copy->get_node(NodePath("First"));
	Node *second_copy = copy->get_node(NodePath("Second"));
	EXPECT_TRUE(first_copy->is_in_group("persistent_group"));
	EXPECT_EQ(first_copy->get_persistent_group_count(), 1);
	EXPECT_EQ(first_copy->get_process_priority(), 4);
	EXPECT_TRUE(first_copy->is_connected("renamed", Callable(second_copy, "log_tree_exited")));
	EXPECT_FALSE(first_copy->is_connected("ready", Callable(second_copy, "log_tree_exited")));
	memdelete(copy);

	Node *bare = top->duplicate(0);
	EXPECT_FALSE(bare->get_node(NodePath("First"))->is_in_group("persistent_group"));
	EXPECT_FALSE(bare->get_node(NodePath("First"))->has_connections("renamed"));
	memdelete(bare);
}

TEST_F(NodeDuplicateBranch, ReplaceByTakesThePlaceChildrenOwnersAndPersistentConnections) {
	first->set_owner(top);
	SceneLogNode *replacement = scene_test_node("Replacement");
	SceneLogNode *emitter = scene_test_node("Emitter");
	top->add_child(emitter);
	emitter->connect("renamed", Callable(top, "log_tree_exited"), Object::CONNECT_PERSIST);
	top->replace_by(replacement);
	EXPECT_EQ(replacement->get_parent(), root());
	EXPECT_EQ(first->get_parent(), replacement);
	EXPECT_EQ(first->get_owner(), replacement);
	EXPECT_EQ(top->get_parent(), nullptr);
	EXPECT_EQ(top->get_child_count(), 0);
	EXPECT_EQ(top->get_child_count(true), 1);
	EXPECT_TRUE(emitter->is_connected("renamed", Callable(replacement, "log_tree_exited")));
	EXPECT_FALSE(emitter->is_connected("renamed", Callable(top, "log_tree_exited")));
	memdelete(top);
	ReportCapture capture;
	replacement->replace_by(nullptr);
	EXPECT_EQ(capture.reports().size(), 1u);
}

TEST_F(NodeDuplicateBranch, ReparentKeepsOwnersInsideTheScene) {
	Node *holder = memnew<Node>();
	holder->set_name("Holder");
	top->add_child(holder);
	holder->set_owner(top);
	first->set_owner(top);
	SceneLogNode *leaf = scene_test_node("Leaf");
	first->add_child(leaf);
	leaf->set_owner(top);
	first->reparent(holder);
	EXPECT_EQ(first->get_parent(), holder);
	EXPECT_EQ(first->get_owner(), top);
	EXPECT_EQ(leaf->get_owner(), top);
	first->reparent(root());
	EXPECT_EQ(first->get_owner(), nullptr);
	ReportCapture capture;
	first->reparent(first);
	first->reparent(nullptr);
	ASSERT_EQ(capture.reports().size(), 2u);
	EXPECT_EQ(capture.reports()[0].message, "Can't reparent 'First' to itself.");
	EXPECT_EQ(capture.reports()[1].message, "Required object \"rp_parent\" is null.");
}

TEST_F(SceneTreeFixture, RemoteCallsCheckTheirArgumentsAndNeedAPeer) {
	Node *node = memnew<Node>();
	root()->add_child(node);
	Callable::CallError error;
	EXPECT_EQ(int(node->callp("rpc", nullptr, 0, error)), int(ERR_INVALID_PARAMETER));
	EXPECT_EQ(error.error, Callable::CallError::CALL_TOO_FEW_ARGS);
	const Variant peer = 3;
	const Variant number = 7;
	const Variant *args[] = { &peer, &number };
	EXPECT_EQ(int(node->callp("rpc_id", args, 2, error)), int(ERR_INVALID_PARAMETER));
	EXPECT_EQ(error.error, Callable::CallError::CALL_ARGUMENT_NOT_CONVERTIBLE);
	EXPECT_EQ(error.argument, 1);
	EXPECT_TRUE(node->is_multiplayer_authority());
	node->set_multiplayer_authority(5);
	EXPECT_FALSE(node->is_multiplayer_authority());
	Dictionary config;
	config["rpc_mode"] = 1;
	node->rpc_config("shoot", config);
	Dictionary copy = node->get_node_rpc_config();
	Dictionary shoot_copy = copy["shoot"];
	shoot_copy["rpc_mode"] = 2;
	EXPECT_EQ(int(Dictionary(Dictionary(node->get_node_rpc_config())["shoot"])["rpc_mode"]), 1);
	ReportCapture capture;
	EXPECT_EQ(node->rpcp(0, "shoot", nullptr, 0), ERR_UNCONFIGURED);
}

TEST_F(SceneTreeFixture, TweensComeFromTheTreeAndBindTheNode) {
	Node *node = memnew<Node>();
	Ref<Tween> tween = node->create_tween();
	ASSERT_TRUE(tween.is_valid());
	EXPECT_EQ(tree->get_processed_tweens().size(), 1);
	// A tween bound to a node outside the tree waits; inside it steps, and with nothing to run it ends.
	EXPECT_FALSE(tween->may_step(false));
	tree->process(0.1);
	EXPECT_TRUE(tween->is_valid());
	root()->add_child(node);
	EXPECT_TRUE(tween->may_step(false));
	tree->process(0.1);
	EXPECT_FALSE(tween->is_valid());
	EXPECT_EQ(tree->get_processed_tweens().size(), 0);
}

TEST_F(SceneTreeFixture, AutoTranslateModeInheritsFromTheNearestSetAncestor) {
	Node *parent = memnew<Node>();
	Node *child = memnew<Node>();
	parent->add_child(child);
	root()->add_child(parent);
	EXPECT_TRUE(child->can_auto_translate());
	parent->set_auto_translate_mode(Node::AUTO_TRANSLATE_MODE_DISABLED);
	EXPECT_FALSE(child->can_auto_translate());
	EXPECT_EQ(scene_test_text(child->atr_n("apple", "apples", 1)), "apple");
	EXPECT_EQ(scene_test_text(child->atr_n("apple", "apples", 2)), "apples");
	ReportCapture capture;
	root()->set_auto_translate_mode(Node::AUTO_TRANSLATE_MODE_INHERIT);
	EXPECT_EQ(root()->get_auto_translate_mode(), Node::AUTO_TRANSLATE_MODE_ALWAYS);
	EXPECT_EQ(capture.reports().size(), 1u);
	EXPECT_EQ(parent->find_nearest_common_ancestor(child), parent);
}

TEST_F(SceneTreeFixture, TranslationDomainFlowsToInheritingDescendants) {
	Node *parent = memnew<Node>();
	Node *child = memnew<Node>();
	Node *own = memnew<Node>();
	parent->add_child(child);
	parent->add_child(own);
	root()->add_child(parent);
	own->set_translation_domain("own");
	parent->set_translation_domain("menus");
	EXPECT_EQ(child->get_translation_domain(), StringName("menus"));
	EXPECT_EQ(own->get_translation_domain(), StringName("own"));
	own->set_translation_domain_inherited();
	EXPECT_EQ(own->get_translation_domain(), StringName("menus"));
}

// An input handler node that records what reaches its engine virtual.
class NodeInterfaceInputNode : public Node {
	ZMCLASS(NodeInterfaceInputNode, Node);

public:
	SceneTestLog *log = nullptr;
	void input(const Ref<InputEvent> &) override { log->push_back("input " + scene_test_text(get_name())); }
};

TEST_F(SceneTreeFixture, InputGroupRunsLastMemberFirstUntilHandled) {
	SceneTestLog log;
	NodeInterfaceInputNode *first = memnew<NodeInterfaceInputNode>();
	NodeInterfaceInputNode *second = memnew<NodeInterfaceInputNode>();
	first->set_name("First");
	second->set_name("Second");
	first->log = &log;
	second->log = &log;
	first->set_process_input(true);
	root()->add_child(first);
	root()->add_child(second);
	second->set_process_input(true);
	const StringName group = StringName("_vp_input" + uint_to_string(uint64_t(root()->get_instance_id())));
	EXPECT_TRUE(first->is_in_group(group));
	Ref<InputEventAction> action;
	action.instantiate();
	const Ref<InputEvent> event = action;
	tree->call_input_group(group, SceneTree::INPUT_GROUP_CALL_INPUT, event, root());
	EXPECT_EQ(log, (SceneTestLog{ "input Second", "input First" }));
	log.clear();
	root()->set_input_as_handled();
	tree->call_input_group(group, SceneTree::INPUT_GROUP_CALL_INPUT, event, root());
	EXPECT_TRUE(log.empty());
	// A new event starts unhandled.
	root()->push_input(event);
	log.clear();
	first->set_process_mode(Node::PROCESS_MODE_DISABLED);
	tree->call_input_group(group, SceneTree::INPUT_GROUP_CALL_INPUT, event, root());
	EXPECT_EQ(log, (SceneTestLog{ "input Second" }));
}

} // namespace
