// PropertyUtils: the difference test used when storing values, and property defaults.
#include "scene/property_utils.h"

#include "tests/scene/resources/packed_scene_test_support.h"

namespace {

using PropertyUtilsTest = PackedSceneFixture;

TEST_F(PropertyUtilsTest, FloatsDifferBeyondATolerance) {
	const struct {
		double a;
		double b;
		bool different;
	} cases[] = { { 1.0, 1.000005, false }, { 1.0, 1.00002, true }, { 0.0, 0.000005, false },
		{ 100000.0, 100000.5, false }, { 100000.0, 100002.0, true } };
	for (const auto &entry : cases) {
		EXPECT_EQ(PropertyUtils::is_property_value_different(nullptr, entry.a, entry.b), entry.different)
				<< entry.a << " " << entry.b;
	}
	const double nan = std::nan("");
	EXPECT_TRUE(PropertyUtils::is_property_value_different(nullptr, nan, nan));
	EXPECT_FALSE(PropertyUtils::is_property_value_different(nullptr, Variant(static_cast<Object *>(nullptr)), Variant()));
	EXPECT_TRUE(PropertyUtils::is_property_value_different(nullptr, 1, 2));
}

TEST_F(PropertyUtilsTest, NodePathsCompareWithTheNodesTheyReach) {
	Node *root = memnew<Node>();
	Node *a = memnew<Node>();
	Node *target = memnew<Node>();
	a->set_name("A");
	target->set_name("Target");
	root->add_child(a);
	root->add_child(target);
	EXPECT_FALSE(PropertyUtils::is_property_value_different(a, NodePath("../Target"), target));
	EXPECT_TRUE(PropertyUtils::is_property_value_different(a, NodePath("../Other"), target));
	EXPECT_FALSE(PropertyUtils::is_property_value_different(
			a, Array{ NodePath("../Target"), NodePath("..") }, Array{ target, root }));
	EXPECT_TRUE(PropertyUtils::is_property_value_different(
			a, Array{ NodePath("../Target"), NodePath("..") }, Array{ target, static_cast<Object *>(nullptr) }));
	memdelete(root);
}

TEST_F(PropertyUtilsTest, DefaultsComeFromTheClass) {
	SceneTestNode *node = memnew<SceneTestNode>();
	node->set_count(9);
	const struct {
		const char *property;
		bool valid;
		Variant value;
	} cases[] = { { "count", true, 0 }, { "label", true, String() }, { "bones/12", true, Variant() },
		{ "bones/", false, Variant() }, { "bones/1a", false, Variant() }, { "bones", false, Variant() } };
	for (const auto &entry : cases) {
		bool valid = !entry.valid;
		bool class_default = false;
		const Variant value =
				PropertyUtils::get_property_default_value(node, entry.property, &valid, nullptr, nullptr, &class_default);
		EXPECT_EQ(valid, entry.valid) << entry.property;
		EXPECT_EQ(value, entry.value) << entry.property;
		EXPECT_TRUE(class_default) << entry.property;
	}
	bool instantiated_by_owner = false;
	EXPECT_TRUE(PropertyUtils::build_states_stack(node, node, &instantiated_by_owner).is_empty());
	EXPECT_TRUE(instantiated_by_owner);
	memdelete(node);
}

} // namespace
