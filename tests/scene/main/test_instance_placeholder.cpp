// InstancePlaceholder: stored values, creating the instance in its place and applying the values.
#include "scene_tree_test_support.h"

#include "core/io/resource.h"
#include "core/object/method_bind_templates.h"
#include "core/variant/dictionary.h"
#include "scene/main/instance_placeholder.h"
#include "tests/test_support/report_capture.h"

namespace {

// A node with an object property and a float property, for the stored values to land on.
class PlaceholderTargetNode : public Node {
	ZMCLASS(PlaceholderTargetNode, Node);

	Node *target = nullptr;
	double speed = 1.0;

protected:
	static void _bind_methods() {
		ClassDB::bind_method(D_METHOD("set_target", "target"), &PlaceholderTargetNode::set_target);
		ClassDB::bind_method(D_METHOD("get_target"), &PlaceholderTargetNode::get_target);
		ClassDB::bind_method(D_METHOD("set_speed", "speed"), &PlaceholderTargetNode::set_speed);
		ClassDB::bind_method(D_METHOD("get_speed"), &PlaceholderTargetNode::get_speed);
		ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "target", PROPERTY_HINT_RESOURCE_TYPE, "Node"), "set_target",
				"get_target");
		ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "speed"), "set_speed", "get_speed");
	}

public:
	void set_target(Node *p_target) { target = p_target; }
	Node *get_target() const { return target; }
	void set_speed(double p_speed) { speed = p_speed; }
	double get_speed() const { return speed; }
};

// Stands for a packed scene: its "instantiate" makes a new target node.
class PlaceholderTestScene : public Resource {
	ZMCLASS(PlaceholderTestScene, Resource);

protected:
	static void _bind_methods() {
		ClassDB::bind_method(D_METHOD("instantiate", "edit_state"), &PlaceholderTestScene::instantiate);
	}

public:
	Node *instantiate(int) { return memnew<PlaceholderTargetNode>(); }
};

TEST(InstancePlaceholderValues, RepeatedWritesAreKeptInOrder) {
	InstancePlaceholder *placeholder = memnew<InstancePlaceholder>();
	placeholder->set("score", 1);
	placeholder->set("score", 2);
	placeholder->set("name", "Kept");
	EXPECT_EQ(int(placeholder->get("score")), 1);
	EXPECT_EQ(placeholder->get_name(), StringName("Kept"));
	const Dictionary values = placeholder->get_stored_values();
	EXPECT_EQ(values.size(), 1);
	EXPECT_EQ(int(values[StringName("score")]), 2);
	const Dictionary ordered = placeholder->get_stored_values(true);
	EXPECT_EQ(Vector<String>(ordered[String(".order")]).size(), 2);
	List<PropertyInfo> list;
	placeholder->get_property_list(&list);
	int listed = 0;
	for (const PropertyInfo &info : list) {
		listed += info.name == "score" ? 1 : 0;
	}
	EXPECT_EQ(listed, 2);
	memdelete(placeholder);
}

class InstancePlaceholderTree : public SceneTreeFixture {
protected:
	Node *parent = nullptr;
	Node *sibling = nullptr;
	InstancePlaceholder *placeholder = nullptr;
	Ref<PlaceholderTestScene> scene;

	void SetUp() override {
		SceneTreeFixture::SetUp();
		parent = memnew<Node>();
		root()->add_child(parent);
		placeholder = memnew<InstancePlaceholder>();
		placeholder->set_name("Spot");
		parent->add_child(placeholder);
		sibling = memnew<Node>();
		sibling->set_name("Sibling");
		parent->add_child(sibling);
		scene.instantiate();
	}

	void TearDown() override {
		scene.unref();
		SceneTreeFixture::TearDown();
	}
};

TEST_F(InstancePlaceholderTree, ReplacingTakesThePlaceAndResolvesPathsFromThePlaceholder) {
	placeholder->set("target", NodePath("../Sibling"));
	placeholder->set("speed", 3);
	placeholder->set("extra", 5);
	ReportCapture capture;
	Node *instance = placeholder->create_instance(true, scene.ptr());
	ASSERT_NE(instance, nullptr);
	EXPECT_EQ(instance->get_parent(), parent);
	EXPECT_EQ(instance->get_index(), 0);
	EXPECT_EQ(instance->get_name(), StringName("Spot"));
	EXPECT_EQ(static_cast<PlaceholderTargetNode *>(instance)->get_target(), sibling);
	EXPECT_DOUBLE_EQ(static_cast<PlaceholderTargetNode *>(instance)->get_speed(), 1.0);
	EXPECT_EQ(placeholder->get_parent(), nullptr);
	ASSERT_EQ(capture.reports().size(), 1u);
	EXPECT_EQ(capture.reports()[0].type, ERROR_TYPE_WARNING);
	EXPECT_EQ(capture.reports()[0].error,
			"Property 'speed' with type 'float' could not be set when creating instance of 'Spot'.");
	tree->process(0.1);
}

TEST_F(InstancePlaceholderTree, KeepingThePlaceholderGivesAnotherNameBeforeIt) {
	Node *instance = placeholder->create_instance(false, scene.ptr());
	ASSERT_NE(instance, nullptr);
	EXPECT_EQ(instance->get_index(), 0);
	EXPECT_EQ(placeholder->get_index(), 1);
	EXPECT_NE(instance->get_name(), StringName("Spot"));
	Node *outside = memnew<InstancePlaceholder>();
	ReportCapture capture;
	EXPECT_EQ(static_cast<InstancePlaceholder *>(outside)->create_instance(false, scene.ptr()), nullptr);
	EXPECT_EQ(capture.reports().size(), 1u);
	memdelete(outside);
}

TEST_F(InstancePlaceholderTree, DuplicateKeepsTheInstancePath) {
	placeholder->set_instance_path("res://later.tscn");
	Node *copy = placeholder->duplicate();
	ASSERT_NE(Object::cast_to<InstancePlaceholder>(copy), nullptr);
	EXPECT_EQ(static_cast<InstancePlaceholder *>(copy)->get_instance_path(), "res://later.tscn");
	memdelete(copy);
}

} // namespace
