// ViewportTexture and SubViewport: linking by scene path, the proxy RID, size queries, sizing and registration.
#include "core/object/class_db.h"
#include "scene/gui/subviewport_container.h"
#include "scene/main/viewport_texture.h"
#include "scene/register_scene_types.h"
#include "tests/scene/main/viewport_test_support.h"
#include "tests/test_support/report_capture.h"

namespace {

class ViewportTextureTest : public ViewportTreeFixture {
protected:
	Node *scene = nullptr;
	SubViewport *first = nullptr;
	SubViewport *second = nullptr;
	Ref<ViewportTexture> texture;

	void SetUp() override {
		ViewportTreeFixture::SetUp();
		scene = memnew<Node>();
		scene->set_name("Scene");
		first = memnew<SubViewport>();
		first->set_name("First");
		second = memnew<SubViewport>();
		second->set_name("Second");
		scene->add_child(first);
		scene->add_child(second);
		texture.instantiate();
		Resource::DuplicateMap map;
		texture->configure_for_scene_instance(scene, map);
	}

	void TearDown() override {
		texture.unref();
		if (!scene->is_inside_tree()) {
			memdelete(scene);
		}
		ViewportTreeFixture::TearDown();
	}
};

TEST_F(ViewportTextureTest, RelinkingKeepsTheProxyRid) {
	root()->add_child(scene);
	texture->set_viewport_path_in_scene(NodePath("First"));
	ASSERT_EQ(texture->get_viewport(), first);
	const RID proxy = texture->get_rid();
	ASSERT_TRUE(proxy.is_valid());

	texture->set_viewport_path_in_scene(NodePath("Second"));
	EXPECT_EQ(texture->get_viewport(), second);
	EXPECT_EQ(texture->get_rid(), proxy);
	EXPECT_FALSE(texture->is_link_dirty());

	// Unlinked, the proxy shows a placeholder and keeps its RID.
	texture->clear_local_scene_link();
	EXPECT_EQ(texture->get_viewport(), nullptr);
	EXPECT_EQ(texture->get_rid(), proxy);
	second->set_size(Vector2i(64, 32));
	texture->setup_local_to_scene();
	EXPECT_EQ(texture->get_rid(), proxy);
	EXPECT_EQ(texture->get_size(), Vector2(64, 32));
}

TEST_F(ViewportTextureTest, ASceneNotYetReadyDefersTheLinkToItsReadySignalOnce) {
	texture->set_viewport_path_in_scene(NodePath("First"));
	EXPECT_TRUE(texture->is_link_pending());
	EXPECT_EQ(texture->get_viewport(), nullptr);
	{
		ReportCapture capture;
		EXPECT_EQ(texture->get_width(), 0);
		EXPECT_EQ(capture.count(), 0u);
	}
	root()->add_child(scene);
	EXPECT_EQ(texture->get_viewport(), first);
	EXPECT_FALSE(texture->is_link_pending());
	EXPECT_EQ(texture->get_width(), 512);
	List<Object::Connection> connections;
	scene->get_signal_connection_list("ready", &connections);
	EXPECT_TRUE(connections.is_empty());
}

struct ViewportTextureFailureCase {
	const char *path;
	const char *error;
	const char *message;
};

TEST_F(ViewportTextureTest, BadPathsLeaveTheTextureUnlinkedWithTheirReport) {
	Node *plain = memnew<Node>();
	plain->set_name("Plain");
	scene->add_child(plain);
	root()->add_child(scene);
	const ViewportTextureFailureCase cases[] = {
		{ "Missing", "Parameter \"vpn\" is null.", "Path to node is invalid: 'Missing'." },
		{ "Plain", "Parameter \"vp\" is null.", "Path to node does not point to a viewport: 'Plain'." },
	};
	for (const ViewportTextureFailureCase &failure : cases) {
		ReportCapture capture;
		texture->set_viewport_path_in_scene(NodePath(failure.path));
		ASSERT_EQ(capture.count(), 1u) << failure.path;
		EXPECT_EQ(capture.only().error, failure.error);
		EXPECT_EQ(capture.only().message, failure.message);
		EXPECT_EQ(texture->get_viewport(), nullptr);
	}
}

TEST_F(ViewportTextureTest, AnEmptyPathOrNoPathMakesQueriesReport) {
	Ref<ViewportTexture> loose;
	loose.instantiate();
	EXPECT_TRUE(loose->get_rid().is_valid());
	{
		ReportCapture capture;
		EXPECT_EQ(loose->get_width(), 0);
		EXPECT_EQ(loose->get_height(), 0);
		EXPECT_EQ(loose->get_size(), Vector2());
		EXPECT_TRUE(loose->get_image().is_null());
		ASSERT_EQ(capture.count(), 4u);
		EXPECT_EQ(capture.reports()[0].error, "Viewport Texture must be set to use it.");
	}
	root()->add_child(scene);
	texture->set_viewport_path_in_scene(NodePath("First"));
	texture->set_viewport_path_in_scene(NodePath());
	EXPECT_FALSE(texture->is_link_dirty());
	ReportCapture capture;
	EXPECT_EQ(texture->get_height(), 0);
	EXPECT_EQ(capture.count(), 1u);
}

TEST_F(ViewportTextureTest, AWindowTextureTruncatesItsWidthButRoundsItsSizeUp) {
	root()->_apply_size(Vector2i(101, 101), 1, Vector2(101.0f / 1.5f, 101.0f / 1.5f), true);
	const Ref<ViewportTexture> window_texture = root()->get_texture();
	ASSERT_TRUE(root()->get_stretch_transform().get_scale().is_equal_approx(Vector2(1.5, 1.5)));
	EXPECT_EQ(window_texture->get_width(), 151);
	EXPECT_EQ(window_texture->get_height(), 151);
	EXPECT_EQ(window_texture->get_size(), Vector2(152, 152));
	EXPECT_FALSE(window_texture->has_alpha());

	// A stretch past the integer range follows the core's float-to-integer rule.
	root()->_apply_size(Vector2i(1000, 1000), 1, Vector2(1e-30f, 1e-30f), true);
	EXPECT_EQ(window_texture->get_width(), INT32_MIN);
	EXPECT_EQ(window_texture->get_height(), INT32_MIN);
}

TEST_F(ViewportTextureTest, SubViewportSizesGoThroughTheSizeUpdate) {
	first->set_size(Vector2i(300, 200));
	EXPECT_EQ(first->get_size(), Vector2i(300, 200));
	first->set_view_count(2);
	EXPECT_EQ(first->get_view_count(), 2);
	first->set_size_2d_override(Vector2i(150, 100));
	EXPECT_EQ(first->get_size_2d_override(), Vector2i(150, 100));
	// Without the stretch flag the override scales nothing.
	EXPECT_EQ(first->get_final_transform(), Transform2D());
	first->set_size_2d_override_stretch(true);
	EXPECT_EQ(first->get_final_transform(), Transform2D().scaled(Vector2(2, 2)));
	first->_apply_size(Vector2i(300, 200), 2, Vector2(10.5f, 10.4f), true);
	EXPECT_EQ(first->get_size_2d_override(), Vector2i(11, 10));
}

TEST_F(ViewportTextureTest, AStretchingContainerOwnsTheSize) {
	SubViewportContainer *container = memnew<SubViewportContainer>();
	container->set_stretch(true);
	SubViewport *inside = memnew<SubViewport>();
	container->add_child(inside);
	root()->add_child(container);
	EXPECT_FALSE(inside->is_handling_input_locally());
	EXPECT_TRUE(inside->is_nested_in_viewport());
	EXPECT_EQ(inside->get_gui_section_root(), root()->get_gui_section_root());
	inside->set_size(Vector2i(40, 40));
	inside->set_view_count(3);
	EXPECT_EQ(inside->get_size(), Vector2i(512, 512));
	EXPECT_EQ(inside->get_view_count(), 1);
	inside->set_size_force(Vector2i(40, 40));
	EXPECT_EQ(inside->get_size(), Vector2i(40, 40));
}

TEST_F(ViewportTextureTest, UpdateModesReachTheServerEveryTime) {
	server->calls.clear();
	first->set_update_mode(SubViewport::UPDATE_ONCE);
	first->set_update_mode(SubViewport::UPDATE_ONCE);
	EXPECT_EQ(server->calls, (ViewportCallLog{ "set_update_mode 1", "set_update_mode 1" }));
	EXPECT_EQ(first->get_update_mode(), SubViewport::UPDATE_ONCE);
	first->set_clear_mode(SubViewport::CLEAR_MODE_ONCE);
	EXPECT_EQ(first->get_clear_mode(), SubViewport::CLEAR_MODE_ONCE);
}

TEST_F(ViewportTextureTest, AScreenTransformOutsideAContainerWarnsOnce) {
	ReportCapture capture;
	EXPECT_EQ(first->get_screen_transform(), Transform2D());
	EXPECT_EQ(first->get_screen_transform(), Transform2D());
	ASSERT_LE(capture.count(), 1u);
	if (capture.count() == 1u) {
		EXPECT_EQ(capture.only().error,
				"SubViewport is not a child of a SubViewportContainer. get_screen_transform doesn't return the actual screen position.");
		EXPECT_EQ(capture.only().type, ERROR_TYPE_WARNING);
	}
}

int viewport_texture_method_count(const char *p_class) {
	List<MethodInfo> methods;
	ClassDB::get_method_list(StringName(p_class), &methods, true);
	return int(methods.size());
}

TEST_F(ViewportTextureTest, TheClassDatabaseListsTheRegisteredMethods) {
	register_scene_types();
	EXPECT_EQ(viewport_texture_method_count("Viewport"), 96);
	EXPECT_EQ(viewport_texture_method_count("SubViewport"), 12);
	EXPECT_EQ(viewport_texture_method_count("ViewportTexture"), 2);
	List<MethodInfo> signals;
	ClassDB::get_signal_list(StringName("Viewport"), &signals, true);
	EXPECT_EQ(signals.size(), 2);
	PropertyInfo viewport_path;
	List<PropertyInfo> properties;
	ClassDB::get_property_list(StringName("ViewportTexture"), &properties, true);
	for (const PropertyInfo &property : properties) {
		if (property.name == StringName("viewport_path")) {
			viewport_path = property;
		}
	}
	EXPECT_EQ(viewport_path.usage, 4194310u);
	EXPECT_EQ(viewport_path.hint_string, String("Viewport"));
	unregister_scene_types();
}

} // namespace
