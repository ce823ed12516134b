// Tests of the fallback text service and of the text server manager that holds it.
#include "main/text_server_dummy.h"

#include "core/config/project_settings.h"
#include "core/io/image.h"
#include "core/object/class_db.h"
#include "core/os/main_loop.h"
#include "main/main_text_driver.h"
#include "servers/text/text_server_manager.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A second service with a name and features of its own.
class TextServerDummyWithFeatures : public TextServerDummy {
	ZMCLASS(TextServerDummyWithFeatures, TextServerDummy);

public:
	String name = "Other";
	int64_t features = 0;
	String get_name() const override { return name; }
	int64_t get_features() const override { return features; }
};

// Records the notifications the manager sends to the main loop.
class TextServerNotedMainLoop : public MainLoop {
	ZMCLASS(TextServerNotedMainLoop, MainLoop);

public:
	std::vector<int> notes;
	void _notification(int p_what) { notes.push_back(p_what); }
};

TEST(TextServerDummy, AnswersNothingAndDrawsNothing) {
	Ref<TextServerDummy> dummy;
	dummy.instantiate();
	EXPECT_EQ(dummy->get_name(), String("Dummy"));
	EXPECT_EQ(dummy->get_features(), 0);
	EXPECT_FALSE(dummy->has_feature(TextServer::FEATURE_SIMPLE_LAYOUT));
	EXPECT_FALSE(dummy->has_feature(TextServer::FEATURE_USE_SUPPORT_DATA));
	EXPECT_FALSE(dummy->load_support_data("res://data.bin"));
	EXPECT_TRUE(dummy->get_support_data_filename().is_empty());

	const RID font = dummy->create_font();
	EXPECT_FALSE(font.is_valid());
	EXPECT_FALSE(dummy->has(font));
	EXPECT_EQ(dummy->font_get_ascent(font, 16), 0.0);
	EXPECT_EQ(dummy->font_get_glyph_size(font, Vector2i(16, 0), 65), Vector2());
	EXPECT_EQ(dummy->font_get_glyph_uv_rect(font, Vector2i(16, 0), 65), Rect2());
	EXPECT_TRUE(dummy->font_get_texture_image(font, Vector2i(16, 0), 0).is_null());
	EXPECT_TRUE(dummy->font_get_supported_chars(font).is_empty());
	EXPECT_EQ(dummy->font_get_glyph_list(font, Vector2i(16, 0)).size(), 0);

	const Array sizes = dummy->font_get_size_cache_list(font);
	EXPECT_TRUE(sizes.is_empty());
	EXPECT_EQ(sizes.get_typed_builtin(), Variant::VECTOR2I);
	EXPECT_EQ(dummy->font_get_size_cache_info(font).get_typed_builtin(), Variant::DICTIONARY);
	EXPECT_EQ(dummy->shaped_text_get_objects(RID()).get_typed_builtin(), Variant::NIL);

	// Shaping anything leaves no glyphs, no size and no trim or ellipsis. Text users call through
	// the interface, where the default arguments live.
	TextServer *server = dummy.ptr();
	const RID shaped = server->create_shaped_text();
	EXPECT_FALSE(server->shaped_text_add_string(shaped, "text", Array(), 16));
	EXPECT_FALSE(dummy->shaped_text_shape(shaped));
	EXPECT_EQ(dummy->shaped_text_get_glyphs(shaped), nullptr);
	EXPECT_EQ(dummy->shaped_text_get_glyph_count(shaped), 0);
	EXPECT_EQ(dummy->shaped_text_get_size(shaped), Vector2());
	EXPECT_EQ(dummy->shaped_text_get_trim_pos(shaped), -1);
	EXPECT_EQ(dummy->shaped_text_get_ellipsis_pos(shaped), -1);
	EXPECT_EQ(dummy->shaped_text_get_object_glyph(shaped, 1), -1);
	EXPECT_EQ(dummy->shaped_get_span_meta(shaped, 0).get_type(), Variant::NIL);
}

TEST(TextServerDummy, RegisteredUnderItsNameWithItsParent) {
	Ref<TextServerDummy> dummy;
	dummy.instantiate();
	EXPECT_TRUE(ClassDB::class_exists("TextServerDummy"));
	EXPECT_EQ(ClassDB::get_parent_class("TextServerDummy"), StringName("TextServerExtension"));
	EXPECT_TRUE(ClassDB::is_parent_class("TextServerDummy", "TextServer"));
	EXPECT_TRUE(dummy->is_class("RefCounted"));
}

TEST(TextServerManager, RegistryRefusesNullAndDuplicates) {
	TextServerManager manager;
	EXPECT_EQ(TextServerManager::get_singleton(), &manager);
	Ref<TextServerDummy> dummy;
	dummy.instantiate();
	Ref<TextServerDummyWithFeatures> twin;
	twin.instantiate();
	twin->name = "Dummy";
	{
		ReportCapture capture;
		manager.add_interface(Ref<TextServer>());
		manager.add_interface(dummy);
		manager.add_interface(dummy);
		manager.add_interface(twin);
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[0].error, "Condition \"p_interface.is_null()\" is true.");
		EXPECT_EQ(capture.reports()[1].message, "TextServer: Interface was already added.");
	}
	ASSERT_EQ(manager.get_interface_count(), 2);
	// Two services of one name: look-up finds the first; the listing shows both with their places.
	EXPECT_EQ(manager.find_interface("Dummy"), Ref<TextServer>(dummy));
	const Array listed = manager.get_interfaces();
	ASSERT_EQ(listed.size(), 2);
	EXPECT_EQ(int(Dictionary(listed[1])[String("id")]), 1);
	EXPECT_EQ(String(Dictionary(listed[1])[String("name")]), String("Dummy"));
	{
		ReportCapture capture;
		EXPECT_TRUE(manager.find_interface("dummy").is_null());
		EXPECT_TRUE(manager.get_interface(2).is_null());
		EXPECT_TRUE(manager.get_interface(-1).is_null());
		ASSERT_EQ(capture.count(), 3u);
		EXPECT_EQ(capture.reports()[0].message, "Interface not found.");
	}
	EXPECT_EQ(TextServerManager::get_singleton(), &manager);
}

TEST(TextServerManager, PrimaryCannotBeRemovedUntilReplaced) {
	TextServerManager manager;
	Ref<TextServerDummy> first;
	first.instantiate();
	Ref<TextServerDummyWithFeatures> second;
	second.instantiate();
	manager.add_interface(first);
	manager.add_interface(second);
	manager.set_primary_interface(first);
	{
		ReportCapture capture;
		manager.remove_interface(first);
		EXPECT_EQ(capture.only().message, "TextServer: Can't remove primary interface.");
	}
	EXPECT_EQ(manager.get_interface_count(), 2);
	manager.set_primary_interface(second);
	manager.remove_interface(first);
	ASSERT_EQ(manager.get_interface_count(), 1);
	EXPECT_EQ(manager.get_interface(0), Ref<TextServer>(second));
	{
		ReportCapture capture;
		manager.remove_interface(first);
		EXPECT_EQ(capture.only().message, "Interface not found.");
	}
}

TEST_F(TestOSFixture, TextServerManagerPrimaryChangeNotifiesTheMainLoop) {
	TextServerManager manager;
	Ref<TextServerDummy> dummy;
	dummy.instantiate();
	// Before a main loop exists nothing is sent.
	manager.set_primary_interface(dummy);
	TextServerNotedMainLoop *loop = memnew<TextServerNotedMainLoop>();
	os->set_main_loop(loop);
	loop->notes.clear();
	manager.set_primary_interface(dummy);
	manager.set_primary_interface(Ref<TextServer>());
	EXPECT_TRUE(manager.get_primary_interface().is_null());
	ASSERT_EQ(loop->notes.size(), 1u);
	EXPECT_EQ(loop->notes[0], int(MainLoop::NOTIFICATION_TEXT_SERVER_CHANGED));
	os->set_main_loop(nullptr);
	memdelete(loop);
}

// The start-up choice among the registered services: by name, else by feature count (the later on
// a tie); the fallback is never offered as a setting choice.
TEST_F(TestOSFixture, TextServerStartUpChoiceByNameElseByFeatures) {
	struct Service {
		const char *name;
		int64_t features;
	};
	struct Case {
		const char *label;
		std::vector<Service> extra;
		const char *driver;
		const char *setting;
		const char *primary;
		const char *hint;
	};
	const Case cases[] = {
		{ "only the fallback", {}, "", "", "Dummy", "" },
		{ "most features wins", { { "Small", 1 }, { "Big", 1 | 2 | 8 } }, "", "", "Big", "Small,Big" },
		{ "a tie goes to the later", { { "First", 3 }, { "Second", 5 } }, "", "", "Second", "First,Second" },
		{ "named on the command line", { { "Big", 15 } }, "Dummy", "", "Dummy", "Big" },
		{ "named by the project", { { "Small", 1 }, { "Big", 15 } }, "", "Small", "Small", "Small,Big" },
		{ "unknown name falls back", { { "Big", 15 } }, "Nope", "", "Big", "Big" },
		{ "names are case-sensitive", { { "Big", 15 } }, "dummy", "", "Big", "Big" },
	};
	for (const Case &c : cases) {
		ProjectSettings *settings = memnew<ProjectSettings>();
		settings->set_setting("internationalization/rendering/text_driver", c.setting);
		TextServerManager manager;
		Ref<TextServerDummy> dummy;
		dummy.instantiate();
		manager.add_interface(dummy);
		for (const Service &service : c.extra) {
			Ref<TextServerDummyWithFeatures> extra;
			extra.instantiate();
			extra->name = service.name;
			extra->features = service.features;
			manager.add_interface(extra);
		}
		String driver = c.driver;
		int32_t index = -1;
		EXPECT_EQ(main_setup_text_server(&manager, driver, index), OK) << c.label;
		ASSERT_TRUE(manager.get_primary_interface().is_valid()) << c.label;
		EXPECT_EQ(manager.get_primary_interface()->get_name(), String(c.primary)) << c.label;
		EXPECT_EQ(manager.get_interface(index), manager.get_primary_interface()) << c.label;
		List<PropertyInfo> properties;
		settings->get_property_list(&properties);
		String hint = "(not declared)";
		for (const PropertyInfo &info : properties) {
			if (info.name == StringName("internationalization/rendering/text_driver")) {
				hint = info.hint_string;
			}
		}
		EXPECT_EQ(hint, String(c.hint)) << c.label;
		manager.set_primary_interface(Ref<TextServer>());
		memdelete(settings);
	}
}

TEST_F(TestOSFixture, TextServerStartUpChoiceFailsWithoutServices) {
	ProjectSettings *settings = memnew<ProjectSettings>();
	TextServerManager manager;
	String driver;
	int32_t index = -1;
	{
		ReportCapture capture;
		EXPECT_EQ(main_setup_text_server(&manager, driver, index), ERR_CANT_CREATE);
		EXPECT_EQ(capture.only().error, "Method/function failed. Returning: ERR_CANT_CREATE");
		EXPECT_EQ(capture.only().message, "TextServer: Unable to create TextServer interface.");
	}
	EXPECT_TRUE(manager.get_primary_interface().is_null());
	memdelete(settings);
}

} // namespace
