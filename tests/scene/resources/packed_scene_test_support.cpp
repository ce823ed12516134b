// Test support for packed scenes: bindings of the test classes and the loader fixture.
#include "packed_scene_test_support.h"

#include "core/config/project_settings.h"
#include "scene/2d/node_2d.h"
#include "scene/gui/control.h"
#include "servers/rendering/dummy/rasterizer_dummy.h"
#include "servers/rendering/rendering_server_default.h"

void SceneTestItem::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_value", "value"), &SceneTestItem::set_value);
	ClassDB::bind_method(D_METHOD("get_value"), &SceneTestItem::get_value);
	ClassDB::bind_method(D_METHOD("set_other", "other"), &SceneTestItem::set_other);
	ClassDB::bind_method(D_METHOD("get_other"), &SceneTestItem::get_other);
	ClassDB::bind_method(D_METHOD("set_numbers", "numbers"), &SceneTestItem::set_numbers);
	ClassDB::bind_method(D_METHOD("get_numbers"), &SceneTestItem::get_numbers);
	ADD_PROPERTY(PropertyInfo(Variant::NIL, "value", PROPERTY_HINT_NONE, "",
						 PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT),
			"set_value", "get_value");
	ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "other", PROPERTY_HINT_RESOURCE_TYPE, "Resource"), "set_other",
			"get_other");
	ADD_PROPERTY(PropertyInfo(Variant::ARRAY, "numbers", PROPERTY_HINT_TYPE_STRING, "2:"), "set_numbers",
			"get_numbers");
}

void SceneTestNode::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_count", "count"), &SceneTestNode::set_count);
	ClassDB::bind_method(D_METHOD("get_count"), &SceneTestNode::get_count);
	ClassDB::bind_method(D_METHOD("set_label", "label"), &SceneTestNode::set_label);
	ClassDB::bind_method(D_METHOD("get_label"), &SceneTestNode::get_label);
	ClassDB::bind_method(D_METHOD("set_item", "item"), &SceneTestNode::set_item);
	ClassDB::bind_method(D_METHOD("get_item"), &SceneTestNode::get_item);
	ClassDB::bind_method(D_METHOD("set_target", "target"), &SceneTestNode::set_target);
	ClassDB::bind_method(D_METHOD("get_target"), &SceneTestNode::get_target);
	ClassDB::bind_method(D_METHOD("set_targets", "targets"), &SceneTestNode::set_targets);
	ClassDB::bind_method(D_METHOD("get_targets"), &SceneTestNode::get_targets);
	ClassDB::bind_method(D_METHOD("set_values", "values"), &SceneTestNode::set_values);
	ClassDB::bind_method(D_METHOD("get_values"), &SceneTestNode::get_values);
	ClassDB::bind_method(D_METHOD("set_links", "links"), &SceneTestNode::set_links);
	ClassDB::bind_method(D_METHOD("get_links"), &SceneTestNode::get_links);
	ClassDB::bind_method(D_METHOD("record", "a", "b", "c"), &SceneTestNode::record);
	ClassDB::bind_method(D_METHOD("record_two", "a", "b"), &SceneTestNode::record_two);
	ADD_SIGNAL(MethodInfo("fired", PropertyInfo(Variant::INT, "a"), PropertyInfo(Variant::INT, "b")));
	ADD_PROPERTY(PropertyInfo(Variant::INT, "count"), "set_count", "get_count");
	ADD_PROPERTY(PropertyInfo(Variant::STRING, "label"), "set_label", "get_label");
	ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "item", PROPERTY_HINT_RESOURCE_TYPE, "Resource"), "set_item",
			"get_item");
	ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "target", PROPERTY_HINT_NODE_TYPE, "Node"), "set_target",
			"get_target");
	ADD_PROPERTY(PropertyInfo(Variant::ARRAY, "targets", PROPERTY_HINT_TYPE_STRING, "24/34:Node"), "set_targets",
			"get_targets");
	ADD_PROPERTY(PropertyInfo(Variant::ARRAY, "values"), "set_values", "get_values");
	ADD_PROPERTY(PropertyInfo(Variant::DICTIONARY, "links"), "set_links", "get_links");
}

std::string scene_fixture_path(const std::string &p_name) {
	return std::string(ZEMLO_TESTS_DIR) + "/scene/resources/fixtures/" + p_name;
}

std::string scene_read_file(const std::string &p_path) {
	std::ifstream in(p_path, std::ios::binary);
	std::stringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

std::string scene_fixture_bytes(const std::string &p_name) {
	return scene_read_file(scene_fixture_path(p_name));
}

String scene_text(const std::string &p_text) {
	return String::utf8(p_text.c_str(), int(p_text.size()));
}

std::string scene_std(const String &p_text) {
	const CharString utf8 = p_text.utf8();
	return std::string(utf8.get_data(), utf8.length());
}

void PackedSceneFixture::SetUp() {
	TestOSFixture::SetUp();
	// Packing draws node ids from the engine's random source.
	os->kernel_entropy = true;
	ClassDB::register_class<Node>();
	ClassDB::register_abstract_class<InstancePlaceholder>();
	ClassDB::register_class<Resource>();
	ClassDB::register_abstract_class<SceneState>();
	ClassDB::register_class<PackedScene>();
	ClassDB::register_class<ResourceFormatLoader>();
	ClassDB::register_class<ResourceFormatSaver>();
	ClassDB::register_class<ResourceLoader::LoadToken>();
	ClassDB::register_class<ResourceFormatLoaderText>();
	ClassDB::register_class<ResourceFormatSaverText>();
	ClassDB::register_class<SceneTestItem>();
	ClassDB::register_class<SceneTestNode>();
	ClassDB::register_abstract_class<CanvasItem>();
	// The substitute rule looks the GUI base class up by name.
	if (!ClassDB::class_exists("Control")) {
		ClassDB::register_class<Control>();
	}
	ClassDB::register_class<Node2D>();
	Resource::register_res_extension();
	if (!ProjectSettings::get_singleton()) {
		dir.write("project.zemlo", "config_version=5\n");
		project = std::make_unique<ProjectSettings>();
		project->load_project(dir.str());
	}
	objects_before = ObjectDB::get_object_count();
	loader.instantiate();
	saver.instantiate();
	ResourceLoader::add_resource_format_loader(loader, true);
	ResourceSaver::add_resource_format_saver(saver, true);
}

void PackedSceneFixture::TearDown() {
	ResourceLoader::remove_resource_format_loader(loader);
	ResourceSaver::remove_resource_format_saver(saver);
	loader.unref();
	saver.unref();
	ResourceLoader::shutdown_load_tasks();
	project.reset();
	TestOSFixture::TearDown();
}

String PackedSceneFixture::copy_fixture(const std::string &p_name, const std::string &p_as) {
	const std::string target = p_as.empty() ? p_name : p_as;
	dir.write(target, scene_fixture_bytes(p_name));
	return dir.str(target);
}

String PackedSceneFixture::write_file(const std::string &p_name, const std::string &p_text) {
	dir.write(p_name, p_text);
	return dir.str(p_name);
}

Ref<PackedScene> PackedSceneFixture::load_scene(const String &p_path, Error *r_error) {
	const Ref<Resource> loaded = ResourceLoader::load(p_path, "", ResourceFormatLoader::CACHE_MODE_IGNORE, r_error);
	return Ref<PackedScene>(Object::cast_to<PackedScene>(loaded.ptr()));
}

PackedSceneDummyRenderingServer::PackedSceneDummyRenderingServer() {
	RasterizerDummy::make_current();
	server = memnew<RenderingServerDefault>(false);
	server->init();
}

PackedSceneDummyRenderingServer::~PackedSceneDummyRenderingServer() {
	server->finish();
	memdelete(server);
}
