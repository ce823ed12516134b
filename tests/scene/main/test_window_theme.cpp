// Tests of Window's theme: overrides and their notifications, cached lookups, the property hooks and early access.
#include "scene/main/window.h"

#include "tests/scene/main/window_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

using WindowThemeEarlyAccess = WindowQueueTest;

namespace {

class WindowThemeIcon : public Texture2D {
	ZMCLASS(WindowThemeIcon, Texture2D);
};

// Looks up theme items in its constructor, before the window is initialised.
class WindowEarlyLookup : public Window {
	ZMCLASS(WindowEarlyLookup, Window);

public:
	WindowEarlyLookup() {
		get_theme_icon("close");
		get_theme_icon("close_pressed");
		(void)get_theme_color("title_color");
	}
};

bool window_theme_set_handled(Window *p_window, const char *p_name, const Variant &p_value) {
	bool valid = false;
	p_window->set(p_name, p_value, &valid);
	return valid;
}

} // namespace

class WindowThemeTest : public WindowTreeFixture {
protected:
	Window *window = nullptr;
	WindowSignalCounter *changes = nullptr;

	void SetUp() override {
		WindowTreeFixture::SetUp();
		window = add_window("themed");
		changes = memnew<WindowSignalCounter>();
		window->connect("theme_changed", callable_mp(changes, &WindowSignalCounter::on_signal));
	}
	void TearDown() override {
		memdelete(changes);
		WindowTreeFixture::TearDown();
	}
};

TEST_F(WindowThemeTest, BulkChangesNotifyOnceAtTheirEnd) {
	window->begin_bulk_theme_override();
	window->begin_bulk_theme_override();
	window->add_theme_color_override("title_color", Color(1, 0, 0));
	window->add_theme_constant_override("title_height", 30);
	window->remove_theme_font_size_override("missing");
	EXPECT_EQ(changes->count, 0);
	window->end_bulk_theme_override();
	EXPECT_EQ(changes->count, 1);
	EXPECT_EQ(window->theme_cache.title_height, 30);
	EXPECT_EQ(window->theme_cache.title_color, Color(1, 0, 0));

	window->begin_bulk_theme_override();
	window->end_bulk_theme_override();
	EXPECT_EQ(changes->count, 2);

	ReportCapture capture;
	window->end_bulk_theme_override();
	EXPECT_EQ(capture.only().error, "Condition \"!bulk_theme_override\" is true.");
	EXPECT_EQ(changes->count, 2);
}

TEST_F(WindowThemeTest, EveryOverrideChangeNotifiesInsideTheTreeOnly) {
	window->remove_theme_color_override("never_added");
	EXPECT_EQ(changes->count, 1);
	window->set_theme_type_variation(window->get_theme_type_variation());
	EXPECT_EQ(changes->count, 2);

	Window *outside = memnew<Window>();
	WindowSignalCounter *outside_changes = memnew<WindowSignalCounter>();
	outside->connect("theme_changed", callable_mp(outside_changes, &WindowSignalCounter::on_signal));
	outside->add_theme_constant_override("title_height", 12);
	EXPECT_EQ(outside_changes->count, 0);
	EXPECT_EQ(outside->theme_cache.title_height, 0);
	root()->add_child(outside);
	EXPECT_EQ(outside_changes->count, 1);
	EXPECT_EQ(outside->theme_cache.title_height, 12);
	memdelete(outside_changes);
}

TEST_F(WindowThemeTest, NullResourceOverridesAreRefusedAndKeepThePreviousOne) {
	Ref<StyleBox> border;
	border.instantiate();
	window->add_theme_style_override("embedded_border", border);
	const int before = changes->count;
	ReportCapture capture;
	window->add_theme_style_override("embedded_border", Ref<StyleBox>());
	window->add_theme_icon_override("close", Ref<Texture2D>());
	window->add_theme_font_override("title_font", Ref<Font>());
	ASSERT_EQ(capture.count(), 3u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"p_style.is_null()\" is true.");
	EXPECT_EQ(capture.reports()[1].error, "Condition \"p_icon.is_null()\" is true.");
	EXPECT_EQ(capture.reports()[2].error, "Condition \"p_font.is_null()\" is true.");
	EXPECT_EQ(window->get_theme_stylebox("embedded_border"), border);
	EXPECT_EQ(changes->count, before);
}

TEST_F(WindowThemeTest, OverrideResourceChangesNotifyLikeTheOverrideItself) {
	Ref<StyleBox> border;
	border.instantiate();
	window->add_theme_style_override("embedded_border", border);
	const int before = changes->count;
	border->set_content_margin(StyleBox::SIDE_LEFT, 3.0f);
	EXPECT_EQ(changes->count, before + 1);
	window->remove_theme_style_override("embedded_border");
	border->set_content_margin(StyleBox::SIDE_LEFT, 4.0f);
	EXPECT_EQ(changes->count, before + 2);
}

TEST_F(WindowThemeTest, PropertyHooksAddressOverridesByPrefixAndFirstNamePiece) {
	Ref<WindowThemeIcon> icon;
	icon.instantiate();
	EXPECT_TRUE(window_theme_set_handled(window, "theme_override_icons/close", icon));
	EXPECT_TRUE(window->has_theme_icon_override("close"));
	EXPECT_EQ(window->get("theme_override_icons/close"), Variant(icon));

	const int before = changes->count;
	EXPECT_TRUE(window_theme_set_handled(window, "theme_override_icons/close", Variant()));
	EXPECT_FALSE(window->has_theme_icon_override("close"));
	EXPECT_EQ(changes->count, before + 1);

	{
		ReportCapture capture;
		Ref<Font> font;
		font.instantiate();
		EXPECT_TRUE(window_theme_set_handled(window, "theme_override_icons/close", font));
		EXPECT_TRUE(window_theme_set_handled(window, "theme_override_icons/close", 5));
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[0].error, "Condition \"p_icon.is_null()\" is true.");
	}

	EXPECT_TRUE(window_theme_set_handled(window, "theme_override_colors/a/b", Color(0, 1, 0)));
	EXPECT_TRUE(window->has_theme_color_override("a"));
	EXPECT_FALSE(window_theme_set_handled(window, "theme_override_things/a", 1));
	bool valid = true;
	window->get("theme_override_things/a", &valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(window->get("theme_override_colors/unset", &valid), Variant());
	EXPECT_TRUE(valid);
}

TEST_F(WindowThemeTest, OverridesApplyOnlyToTheWindowsOwnTypes) {
	window->add_theme_color_override("font_color", Color(1, 0, 0));
	EXPECT_EQ(window->get_theme_color("font_color"), Color(1, 0, 0));
	EXPECT_EQ(window->get_theme_color("font_color", "Window"), Color(1, 0, 0));
	EXPECT_NE(window->get_theme_color("font_color", "Button"), Color(1, 0, 0));
	window->set_theme_type_variation("Dialog");
	EXPECT_EQ(window->get_theme_color("font_color", "Dialog"), Color(1, 0, 0));

	window->add_theme_font_size_override("title_font_size", 0);
	theme_db->get_default_theme()->set_theme_item(Theme::DATA_TYPE_FONT_SIZE, "title_font_size", "Window", 14);
	EXPECT_EQ(window->get_theme_font_size("title_font_size"), 14);
	EXPECT_TRUE(window->has_theme_font_size("title_font_size"));
	EXPECT_TRUE(window->has_theme_font_size_override("title_font_size"));
}

TEST_F(WindowThemeTest, LookupsResolveThroughTheOwnThemeAndCacheUntilTheNextChange) {
	Ref<Theme> theme;
	theme.instantiate();
	theme->set_theme_item(Theme::DATA_TYPE_CONSTANT, "title_height", "Window", 40);
	window->set_theme(theme);
	EXPECT_EQ(window->theme_cache.title_height, 40);
	EXPECT_TRUE(window->has_theme_constant("title_height"));
	EXPECT_FALSE(window->has_theme_constant("nothing_here"));

	// The cached answer stands until a theme change empties the caches.
	theme->set_theme_item(Theme::DATA_TYPE_CONSTANT, "title_height", "Window", 41);
	EXPECT_EQ(window->get_theme_constant("title_height"), 40);
	message_queue->flush();
	EXPECT_EQ(window->get_theme_constant("title_height"), 41);
	EXPECT_EQ(window->theme_cache.title_height, 41);

	Window *child = memnew<Window>();
	child->set_visible(false);
	window->add_child(child);
	EXPECT_EQ(child->get_theme_owner_node(), window);
	EXPECT_EQ(child->theme_cache.title_height, 41);
	window->set_theme(Ref<Theme>());
	EXPECT_EQ(child->get_theme_owner_node(), nullptr);
	EXPECT_EQ(child->theme_cache.title_height, 0);
}

TEST_F(WindowThemeTest, PropertyListShowsTheDefaultThemeItemsWithTheirUsage) {
	List<PropertyInfo> bare;
	window->get_property_list(&bare);
	int overrides_listed = 0;
	for (const PropertyInfo &property : bare) {
		if (String(property.name).begins_with("theme_override_")) {
			overrides_listed++;
		}
	}
	EXPECT_EQ(overrides_listed, 0);

	theme_db->get_default_theme()->set_theme_item(Theme::DATA_TYPE_COLOR, "title_color", "Window", Color());
	theme_db->get_default_theme()->set_theme_item(Theme::DATA_TYPE_CONSTANT, "title_height", "Window", 20);
	window->add_theme_constant_override("title_height", 22);
	List<PropertyInfo> list;
	window->get_property_list(&list);
	std::vector<std::pair<std::string, uint32_t>> listed;
	bool group_seen = false;
	for (const PropertyInfo &property : list) {
		const String name = property.name;
		if (name == "Theme Overrides") {
			group_seen = true;
			EXPECT_EQ(property.usage, uint32_t(PROPERTY_USAGE_GROUP));
			EXPECT_EQ(property.hint_string, "theme_override_");
		}
		if (name.begins_with("theme_override_")) {
			listed.emplace_back(std::string(name.utf8().get_data()), property.usage);
		}
	}
	EXPECT_TRUE(group_seen);
	const std::vector<std::pair<std::string, uint32_t>> expected{ { "theme_override_colors/title_color", 20u },
		{ "theme_override_constants/title_height", 54u } };
	EXPECT_EQ(listed, expected);
}

TEST_F(WindowThemeTest, InitialPositionHidesPositionOrScreen) {
	const struct {
		Window::WindowInitialPosition initial;
		bool position_shown;
		bool screen_shown;
	} cases[] = {
		{ Window::WINDOW_INITIAL_POSITION_ABSOLUTE, true, false },
		{ Window::WINDOW_INITIAL_POSITION_CENTER_OTHER_SCREEN, false, true },
		{ Window::WINDOW_INITIAL_POSITION_CENTER_PRIMARY_SCREEN, false, false },
	};
	for (const auto &visibility : cases) {
		window->set_initial_position(visibility.initial);
		PropertyInfo position(Variant::VECTOR2I, "position");
		PropertyInfo screen(Variant::INT, "current_screen");
		window->validate_property(position);
		window->validate_property(screen);
		EXPECT_EQ(position.usage != PROPERTY_USAGE_NONE, visibility.position_shown);
		EXPECT_EQ(screen.usage != PROPERTY_USAGE_NONE, visibility.screen_shown);
	}
}

TEST_F(WindowThemeEarlyAccess, WarnsOncePerLookupOperation) {
	ReportCapture capture;
	WindowEarlyLookup *first = memnew<WindowEarlyLookup>();
	WindowEarlyLookup *second = memnew<WindowEarlyLookup>();
	std::vector<std::string> functions;
	for (const ReportCapture::Report &report : capture.reports()) {
		EXPECT_EQ(report.type, ERROR_TYPE_WARNING);
		EXPECT_EQ(report.error,
				"Attempting to access theme items too early in WindowEarlyLookup; prefer NOTIFICATION_POSTINITIALIZE and NOTIFICATION_THEME_CHANGED");
		functions.push_back(report.function);
	}
	EXPECT_EQ(functions, (std::vector<std::string>{ "get_theme_icon", "get_theme_color" }));
	memdelete(first);
	memdelete(second);
}
