// ResourcePreloader and MissingNode.
#include "scene_tree_test_support.h"

#include "core/io/resource.h"
#include "scene/main/missing_node.h"
#include "scene/main/resource_preloader.h"
#include "tests/test_support/report_capture.h"

namespace {

std::vector<std::string> small_nodes_names(const Vector<String> &p_names) {
	std::vector<std::string> names;
	for (const String &name : p_names) {
		names.push_back(scene_test_text(name));
	}
	return names;
}

class SmallNodesPreloader : public testing::Test {
protected:
	ResourcePreloader *preloader = nullptr;
	Ref<Resource> first;
	Ref<Resource> second;

	void SetUp() override {
		preloader = memnew<ResourcePreloader>();
		first.instantiate();
		second.instantiate();
	}
	void TearDown() override { memdelete(preloader); }
};

TEST_F(SmallNodesPreloader, TakenNamesGetSpaceNumberSuffixesFromTheRequestedName) {
	preloader->add_resource("tex", first);
	preloader->add_resource("tex", first);
	preloader->add_resource("tex", second);
	EXPECT_EQ(small_nodes_names(preloader->get_resource_list()), (std::vector<std::string>{ "tex", "tex 2", "tex 3" }));
	preloader->remove_resource("tex 2");
	preloader->add_resource("tex", second);
	preloader->add_resource("tex 3", first);
	EXPECT_EQ(small_nodes_names(preloader->get_resource_list()),
			(std::vector<std::string>{ "tex", "tex 3", "tex 2", "tex 3 2" }));
	preloader->add_resource("", first);
	preloader->add_resource("", first);
	EXPECT_TRUE(preloader->has_resource(" 2"));
	EXPECT_EQ(preloader->get_resource("tex 3"), second);
}

TEST_F(SmallNodesPreloader, RenamesMoveEntriesToTheEnd) {
	preloader->add_resource("a", first);
	preloader->add_resource("b", second);
	preloader->rename_resource("a", "a");
	EXPECT_EQ(small_nodes_names(preloader->get_resource_list()), (std::vector<std::string>{ "b", "a" }));
	preloader->rename_resource("a", "b");
	EXPECT_EQ(small_nodes_names(preloader->get_resource_list()), (std::vector<std::string>{ "b", "b 2" }));
	ReportCapture capture;
	preloader->rename_resource("missing", "x");
	EXPECT_TRUE(preloader->get_resource("missing").is_null());
	preloader->add_resource("null", Ref<Resource>());
	EXPECT_FALSE(preloader->has_resource("null"));
	EXPECT_EQ(capture.reports().size(), 3u);
}

TEST_F(SmallNodesPreloader, StoredFormIsSortedAndRestoresWithChecks) {
	preloader->add_resource("b", first);
	preloader->add_resource("a", second);
	EXPECT_EQ(small_nodes_names(preloader->get_resource_list()), (std::vector<std::string>{ "b", "a" }));
	const Array stored = preloader->get("resources");
	ASSERT_EQ(stored.size(), 2);
	EXPECT_EQ(small_nodes_names(stored[0]), (std::vector<std::string>{ "a", "b" }));
	EXPECT_EQ(Ref<Resource>(Array(stored[1])[0]), second);

	ResourcePreloader *copy = memnew<ResourcePreloader>();
	copy->set("resources", stored);
	EXPECT_EQ(small_nodes_names(copy->get_resource_list()), (std::vector<std::string>{ "a", "b" }));
	ReportCapture capture;
	Array wrong_size;
	wrong_size.push_back(Vector<String>());
	copy->set("resources", wrong_size);
	EXPECT_EQ(copy->get_resource_list().size(), 0);
	Vector<String> names;
	names.push_back("x");
	names.push_back("y");
	names.push_back("x");
	Array values;
	values.push_back(first);
	values.push_back(7);
	values.push_back(second);
	Array with_gaps;
	with_gaps.push_back(names);
	with_gaps.push_back(values);
	copy->set("resources", with_gaps);
	EXPECT_EQ(small_nodes_names(copy->get_resource_list()), (std::vector<std::string>{ "x" }));
	EXPECT_EQ(copy->get_resource("x"), second);
	EXPECT_EQ(capture.reports().size(), 2u);
	memdelete(copy);
}

TEST(SmallNodesMissingNode, RecordsWhileRecordingAndListsInFirstRecordedOrder) {
	MissingNode *node = memnew<MissingNode>();
	node->set_recording_properties(true);
	node->set("speed", 3);
	node->set("color", "red");
	node->set("speed", 5);
	node->set("process_mode", int(Node::PROCESS_MODE_ALWAYS));
	EXPECT_EQ(node->get_process_mode(), Node::PROCESS_MODE_ALWAYS);
	node->set_recording_properties(false);
	node->set("speed", "fast");
	bool valid = true;
	node->set("new_one", 1, &valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(String(node->get("speed")), "fast");
	List<PropertyInfo> list;
	node->get_property_list(&list);
	std::vector<std::string> recorded;
	for (const PropertyInfo &info : list) {
		if (info.name == "speed" || info.name == "color" || info.name == "new_one") {
			recorded.push_back(scene_test_text(info.name) + ":" + std::to_string(int(info.type)));
		}
	}
	EXPECT_EQ(recorded, (std::vector<std::string>{ "speed:" + std::to_string(int(Variant::STRING)),
								"color:" + std::to_string(int(Variant::STRING)) }));
	memdelete(node);
}

TEST(SmallNodesMissingNode, WarningsNameTheSceneFirst) {
	MissingNode *node = memnew<MissingNode>();
	ASSERT_EQ(node->get_configuration_warnings().size(), 1);
	EXPECT_EQ(scene_test_text(node->get_configuration_warnings()[0]),
			"Unrecognized missing node. Check scene dependency errors for details.");
	node->set_original_class("Sprite9D");
	node->set_original_scene("res://gone.tscn");
	const Vector<String> warnings = node->get_configuration_warnings();
	ASSERT_EQ(warnings.size(), 2);
	EXPECT_EQ(scene_test_text(warnings[0]),
			"This node was an instance of scene 'res://gone.tscn', which was no longer available when this scene was loaded.");
	memdelete(node);
}

} // namespace
