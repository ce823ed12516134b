// The text loader class: extensions and types, cache modes, progress, missing dependencies, byte-order
// marks, dependency listing and renaming, classes used, header queries and the saver's uid rewrite.
#include "packed_scene_test_support.h"

#include <filesystem>

namespace {

using TextLoaderTest = PackedSceneFixture;

std::string joined(const List<String> &p_list) {
	std::string text;
	for (const String &entry : p_list) {
		text += (text.empty() ? "" : ",") + scene_std(entry);
	}
	return text;
}

TEST_F(TextLoaderTest, ExtensionsAndTypes) {
	const struct {
		const char *type;
		const char *extensions;
	} cases[] = { { "", "tscn,tres" }, { "Resource", "tscn,tres" }, { "PackedScene", "tscn" }, { "SceneTestItem", "tres" } };
	for (const auto &entry : cases) {
		List<String> extensions;
		loader->get_recognized_extensions_for_type(entry.type, &extensions);
		EXPECT_EQ(joined(extensions), entry.extensions) << entry.type;
	}
	EXPECT_EQ(loader->get_resource_type("res://nowhere/Level.TSCN"), "PackedScene");
	write_file("item.tres", "[zm_resource type=\"SceneTestItem\" script_class=\"Thing\" format=3 uid=\"uid://b1\"]\n\n[resource]\n");
	EXPECT_EQ(loader->get_resource_type("res://item.tres"), "SceneTestItem");
	EXPECT_EQ(loader->get_resource_type("res://missing.tres"), "");
	EXPECT_EQ(loader->get_resource_script_class("res://item.tres"), "Thing");
	EXPECT_EQ(loader->get_resource_uid("res://item.tres"), ResourceUID::text_to_id("uid://b1"));
	write_file("scene.tscn", "[zm_scene format=3 uid=\"uid://c2\"]\n\n[node name=\"R\" type=\"Node\"]\n");
	EXPECT_EQ(loader->get_resource_script_class("res://scene.tscn"), "");
	EXPECT_EQ(loader->get_resource_uid("res://scene.tscn"), ResourceUID::text_to_id("uid://c2"));
	EXPECT_TRUE(loader->has_custom_uid_support());
	// A byte-order mark is skipped by loading but not by the header queries.
	write_file("marked.tres", "\xEF\xBB\xBF[zm_resource type=\"SceneTestItem\" format=3]\n\n[resource]\nvalue = 2\n");
	ReportCapture capture;
	EXPECT_EQ(loader->get_resource_type("res://marked.tres"), "");
	const Ref<Resource> marked = ResourceLoader::load("res://marked.tres");
	ASSERT_TRUE(marked.is_valid());
	EXPECT_EQ(int(Object::cast_to<SceneTestItem>(marked.ptr())->get_value()), 2);
}

TEST_F(TextLoaderTest, CacheModesAndSourcePath) {
	write_file("dep.tres", "[zm_resource type=\"SceneTestItem\" format=3]\n\n[resource]\nvalue = 1\n");
	write_file("main.tres",
			"[zm_resource type=\"SceneTestItem\" format=3]\n\n[ext_resource type=\"SceneTestItem\" path=\"dep.tres\" id=\"1\"]\n\n"
			"[sub_resource type=\"SceneTestItem\" id=\"s\"]\nvalue = 5\n\n[resource]\nother = ExtResource(\"1\")\nvalue = SubResource(\"s\")\n");
	const Ref<Resource> dep = ResourceLoader::load("res://dep.tres");
	const Ref<Resource> main = ResourceLoader::load("res://main.tres");
	ASSERT_TRUE(main.is_valid());
	SceneTestItem *item = Object::cast_to<SceneTestItem>(main.ptr());
	EXPECT_EQ(item->get_other(), dep) << "a relative path is taken from the file's directory";
	const Ref<Resource> sub = item->get_value();
	EXPECT_EQ(sub->get_path(), "res://main.tres::s");

	// Replace refills the cached objects in place; ignore makes new ones and still reuses the dependency.
	const Ref<Resource> replaced = loader->load("res://main.tres", String(), nullptr, false, nullptr,
			ResourceFormatLoader::CACHE_MODE_REPLACE);
	EXPECT_EQ(replaced, main);
	EXPECT_EQ(Ref<Resource>(item->get_value()), sub);
	const Ref<Resource> ignored = loader->load("res://main.tres", String(), nullptr, false, nullptr,
			ResourceFormatLoader::CACHE_MODE_IGNORE);
	EXPECT_NE(ignored, main);
	EXPECT_EQ(Object::cast_to<SceneTestItem>(ignored.ptr())->get_other(), dep);
	EXPECT_NE(Ref<Resource>(Object::cast_to<SceneTestItem>(ignored.ptr())->get_value()), sub);
	const Ref<Resource> deep = loader->load("res://main.tres", String(), nullptr, false, nullptr,
			ResourceFormatLoader::CACHE_MODE_IGNORE_DEEP);
	EXPECT_NE(Object::cast_to<SceneTestItem>(deep.ptr())->get_other(), dep);

	// Loading through another source path names the resource after that path.
	const Ref<Resource> renamed = loader->load("res://dep.tres", "res://alias.tres", nullptr, false, nullptr,
			ResourceFormatLoader::CACHE_MODE_IGNORE);
	EXPECT_EQ(renamed->get_path(), "res://alias.tres");
}

TEST_F(TextLoaderTest, ProgressCountsEmbeddedResourcesAndTheMainSection) {
	std::string text = "[zm_resource type=\"SceneTestItem\" format=3]\n\n";
	for (const char *id : { "a", "b", "c" }) {
		text += std::string("[sub_resource type=\"SceneTestItem\" id=\"") + id + "\"]\n\n";
	}
	text += "[resource]\n";
	write_file("progress.tres", text);
	float progress = 0.0f;
	const Ref<Resource> loaded = loader->load("res://progress.tres", String(), nullptr, false, &progress);
	ASSERT_TRUE(loaded.is_valid());
	EXPECT_FLOAT_EQ(progress, 1.0f);
	// The steps are fractions of four; the first lands on a quarter.
	float first = 0.0f;
	write_file("progress-cut.tres", "[zm_resource type=\"SceneTestItem\" format=3]\n\n[sub_resource type=\"SceneTestItem\" id=\"a\"]\n\n"
									"[sub_resource type=\"SceneTestItem\" id=\"b\"]\n\n[sub_resource type=\"NoSuchClass\" id=\"c\"]\n\n[resource]\n");
	ReportCapture capture;
	EXPECT_TRUE(loader->load("res://progress-cut.tres", String(), nullptr, false, &first).is_null());
	EXPECT_FLOAT_EQ(first, 0.5f);
}

TEST_F(TextLoaderTest, MissingDependencyFailsAfterTwoReports) {
	write_file("needs.tres", "[zm_resource type=\"SceneTestItem\" format=3]\n\n"
							 "[ext_resource type=\"SceneTestItem\" path=\"res://gone.tres\" id=\"1\"]\n\n[resource]\nother = ExtResource(\"1\")\n");
	ReportCapture capture;
	Error error = OK;
	EXPECT_TRUE(loader->load("res://needs.tres", String(), &error).is_null());
	EXPECT_EQ(error, ERR_FILE_MISSING_DEPENDENCIES);
	int naming = 0;
	for (const ReportCapture::Report &report : capture.reports()) {
		naming += report.error == "res://needs.tres:6 - Parse Error: [ext_resource] referenced non-existent resource at: res://gone.tres.";
	}
	EXPECT_EQ(naming, 2);

	// A scene tolerates it: the property is stored as null and the scene loads.
	write_file("needs.tscn", "[zm_scene format=3]\n\n[ext_resource type=\"SceneTestItem\" path=\"res://gone.tres\" id=\"1\"]\n\n"
							 "[node name=\"R\" type=\"SceneTestNode\"]\nitem = ExtResource(\"1\")\ncount = 3\n");
	const Ref<PackedScene> scene = load_scene("res://needs.tscn", &error);
	ASSERT_TRUE(scene.is_valid());
	EXPECT_EQ(scene->get_state()->get_node_property_count(0), 2);
	EXPECT_EQ(scene->get_state()->get_node_property_value(0, 0), Variant());
}

TEST_F(TextLoaderTest, DependenciesWithAndWithoutUid) {
	write_file("sub/deps.tscn", "[zm_scene format=3]\n\n"
								"[ext_resource type=\"PackedScene\" uid=\"uid://d3\" path=\"../up.tscn\" id=\"1\"]\n"
								"[ext_resource type=\"SceneTestItem\" path=\"item.tres\" id=\"2\"]\n\n[node name=\"R\" type=\"Node\"]\n");
	const String uid_text = ResourceUID::id_to_text(ResourceUID::text_to_id("uid://d3"));
	List<String> with_types;
	loader->get_dependencies("res://sub/deps.tscn", &with_types, true);
	EXPECT_EQ(joined(with_types), scene_std(uid_text) + "::PackedScene::../up.tscn,res://sub/item.tres::SceneTestItem");
	List<String> plain;
	loader->get_dependencies("res://sub/deps.tscn", &plain, false);
	EXPECT_EQ(joined(plain), scene_std(uid_text) + "::::../up.tscn,res://sub/item.tres");

	HashMap<StringName, bool> classes;
	write_file("classes.tscn", "[zm_scene format=3]\n\n[sub_resource type=\"SceneTestItem\" id=\"a\"]\n\n"
							   "[node name=\"R\" type=\"Node\"]\n\n[node name=\"C\" type=\"SceneTestNode\" parent=\".\"]\n\n"
							   "[node name=\"D\" type=\"Node\" parent=\".\"]\n");
	loader->get_classes_used("res://classes.tscn", &classes);
	EXPECT_EQ(classes.size(), 4u);
	for (const char *name : { "PackedScene", "SceneTestItem", "Node", "SceneTestNode" }) {
		EXPECT_TRUE(classes.has(name)) << name;
	}
}

TEST_F(TextLoaderTest, RenamingDependenciesThroughAMap) {
	const std::string body = "\n[sub_resource type=\"SceneTestItem\" id=\"a\"]\n; a comment kept as it is\nvalue = 1\n\n"
							  "[node name=\"R\" type=\"Node\"]\n";
	write_file("sub/ren.tscn", "[zm_scene format=3 uid=\"uid://e4\" extra=1]\n[ext_resource type=\"PackedScene\" path=\"old.tscn\" id=\"1\"]\n"
							   "[ext_resource type=\"SceneTestItem\" path=\"res://keep.tres\" uid=\"uid://zz\" id=\"2\"]\n" +
					body);
	HashMap<String, String> map;
	map.insert("res://sub/old.tscn", "res://sub/deeper/new.tscn");
	ASSERT_EQ(loader->rename_dependencies("res://sub/ren.tscn", map), OK);
	const std::string uid_text = scene_std(ResourceUID::id_to_text(ResourceUID::text_to_id("uid://e4")));
	EXPECT_EQ(scene_read_file(dir.path("sub/ren.tscn")),
			"[zm_scene format=3 uid=\"" + uid_text + "\"]\n\n" +
					"[ext_resource type=\"PackedScene\" path=\"deeper/new.tscn\" id=\"1\"]\n"
					"[ext_resource type=\"SceneTestItem\" path=\"res://keep.tres\" id=\"2\"]\n" +
					body);
	EXPECT_FALSE(std::ifstream(dir.path("sub/ren.tscn.depren")).good());
	// Nothing to rename: nothing is written.
	write_file("plain.tscn", "[zm_scene format=3]\n\n[node name=\"R\" type=\"Node\"]\n");
	EXPECT_EQ(loader->rename_dependencies("res://plain.tscn", map), OK);
	EXPECT_EQ(scene_read_file(dir.path("plain.tscn")), "[zm_scene format=3]\n\n[node name=\"R\" type=\"Node\"]\n");
}

TEST_F(TextLoaderTest, SaverRewritesTheUidOnly) {
	const std::string body = "\n\n[ext_resource type=\"PackedScene\" path=\"res://x.tscn\" id=\"1\"]\n\n[node name=\"R\" type=\"Node\"]\n";
	write_file("uid.tscn", "[zm_scene format=3 uid=\"uid://old\" load_steps=4]" + body);
	const ResourceUID::ID uid = ResourceUID::text_to_id("uid://new1");
	const std::string uid_text = scene_std(ResourceUID::id_to_text(uid));
	ASSERT_EQ(saver->set_uid(dir.str("uid.tscn"), uid), OK);
	EXPECT_EQ(scene_read_file(dir.path("uid.tscn")), "[zm_scene format=3 uid=\"" + uid_text + "\"]" + body);
	write_file("uid.TRES", "[zm_resource script_class=\"S\" type=\"SceneTestItem\"]\n\n[resource]\n");
	ASSERT_EQ(saver->set_uid(dir.str("uid.TRES"), uid), OK);
	EXPECT_EQ(scene_read_file(dir.path("uid.TRES")),
			"[zm_resource type=\"SceneTestItem\" script_class=\"S\" format=4 uid=\"" + uid_text + "\"]\n\n[resource]\n");
	EXPECT_EQ(saver->set_uid(dir.str("uid.png"), uid), ERR_FILE_UNRECOGNIZED);
	write_file("other.tscn", "[zm_other]\n");
	ReportCapture capture;
	EXPECT_EQ(saver->set_uid(dir.str("other.tscn"), uid), ERR_PARSE_ERROR);
	EXPECT_EQ(scene_read_file(dir.path("other.tscn")), "[zm_other]\n");
}

TEST_F(TextLoaderTest, TemporaryFilesThatCannotBeOpenedLeaveTheFileUntouched) {
	const std::string scene = "[zm_scene format=3]\n[ext_resource type=\"PackedScene\" path=\"old.tscn\" id=\"1\"]\n\n[node name=\"R\" type=\"Node\"]\n";
	write_file("blocked.tscn", scene);
	// A directory where the temporary file would go cannot be opened for writing.
	std::filesystem::create_directories(dir.path("blocked.tscn.uidren"));
	std::filesystem::create_directories(dir.path("blocked.tscn.depren"));
	ReportCapture capture;
	EXPECT_EQ(saver->set_uid(dir.str("blocked.tscn"), ResourceUID::text_to_id("uid://f5")), ERR_CANT_OPEN);
	EXPECT_EQ(loader->rename_dependencies("res://blocked.tscn", HashMap<String, String>()), ERR_CANT_CREATE);
	EXPECT_EQ(scene_read_file(dir.path("blocked.tscn")), scene);
}

TEST_F(TextLoaderTest, SceneSavedToACapitalExtensionIsAResourceFile) {
	Ref<PackedScene> scene;
	scene.instantiate();
	scene->get_state()->add_node(-1, -1, scene->get_state()->add_name("Node"), scene->get_state()->add_name("R"), -1, -1, 0);
	ASSERT_EQ(ResourceSaver::save(scene, dir.str("caps.TSCN")), OK);
	EXPECT_EQ(scene_read_file(dir.path("caps.TSCN")).rfind("[zm_resource type=\"PackedScene\" format=3]\n\n[resource]\n_bundled = ", 0), 0u);
}

} // namespace
