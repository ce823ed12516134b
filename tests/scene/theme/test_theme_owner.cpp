// Tests of the theme lookup machinery: ThemeDB bindings and contexts, ThemeOwner's refusals and searches.
#include "scene/theme/theme_owner.h"

#include "scene/gui/label.h"
#include "scene/theme/theme_context.h"
#include "tests/scene/main/window_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

using ThemeOwnerTest = WindowTreeFixture;

TEST_F(ThemeOwnerTest, RefusalsOfTheLookupMachinery) {
	Node *plain = memnew<Node>();
	Window *window = add_window("owner");
	ThemeOwner *owner = memnew<ThemeOwner>(window);
	{
		ReportCapture capture;
		owner->set_owner_node(plain);
		EXPECT_EQ(owner->get_owner_node(), nullptr);
		List<StringName> types;
		owner->get_theme_type_dependencies(plain, StringName(), &types);
		EXPECT_TRUE(types.is_empty());
		EXPECT_EQ(owner->get_theme_item_in_types(Theme::DATA_TYPE_COLOR, "x", List<StringName>()), Variant());
		EXPECT_FALSE(owner->has_theme_item_in_types(Theme::DATA_TYPE_COLOR, "x", List<StringName>()));
		EXPECT_EQ(theme_db->get_nearest_theme_context(plain), nullptr);
		ThemeDB::update_class_instance_items(nullptr);
		theme_db->get_default_theme()->get_color_list("Window", nullptr);
		ASSERT_EQ(capture.count(), 7u);
		EXPECT_EQ(capture.reports()[0].error,
				"Condition \"p_node && !Object::cast_to<Control>(p_node) && !Object::cast_to<Window>(p_node)\" is true.");
		EXPECT_EQ(capture.reports()[1].message, "Only Control and Window nodes and derivatives can be polled for theming.");
		EXPECT_EQ(capture.reports()[2].error, "Condition \"p_theme_types.is_empty()\" is true. Returning: Variant()");
		EXPECT_EQ(capture.reports()[2].message, "At least one theme type must be specified.");
		EXPECT_EQ(capture.reports()[3].error, "Condition \"p_theme_types.is_empty()\" is true. Returning: false");
		EXPECT_EQ(capture.reports()[4].error,
				"Condition \"!p_for_node->is_inside_tree()\" is true. Returning: nullptr");
		EXPECT_EQ(capture.reports()[5].error, "Parameter \"p_instance\" is null.");
		EXPECT_EQ(capture.reports()[6].error, "Parameter \"p_list\" is null.");
	}
	{
		ReportCapture capture;
		ThemeDB::bind_class_item(Theme::DATA_TYPE_CONSTANT, "Window", "title_height", "title_height", nullptr);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().message, "Failed to bind theme item 'title_height' in class 'Window': already bound");
	}
	memdelete(owner);
	memdelete(plain);
}

TEST_F(ThemeOwnerTest, NearestContextAppliesToTheSubtreeAndItsChangesNotify) {
	Node *holder = memnew<Node>();
	root()->add_child(holder);
	Ref<Theme> theme;
	theme.instantiate();
	theme->set_theme_item(Theme::DATA_TYPE_CONSTANT, "title_height", "Window", 33);
	List<Ref<Theme>> themes;
	themes.push_back(theme);
	ThemeContext *context = theme_db->create_theme_context(holder, themes);
	Window *window = memnew<Window>();
	window->set_visible(false);
	holder->add_child(window);
	EXPECT_EQ(theme_db->get_nearest_theme_context(window), context);
	EXPECT_EQ(window->theme_cache.title_height, 33);

	theme->set_theme_item(Theme::DATA_TYPE_CONSTANT, "title_height", "Window", 34);
	EXPECT_EQ(window->theme_cache.title_height, 34);
	window->get_parent()->remove_child(window);
	memdelete(window);
	theme_db->destroy_theme_context(holder);
}

using ThemeTypeDependencies = WindowTreeFixture;

TEST_F(ThemeTypeDependencies, VariationsComeBeforeTheNativeChain) {
	ClassDB::register_class<Label>();
	Ref<Theme> theme;
	theme.instantiate();
	theme->set_type_variation("HeaderSmall", "Header");
	theme->set_type_variation("Header", "Label");
	List<StringName> chain;
	theme->get_type_dependencies("Label", "HeaderSmall", &chain);
	std::vector<std::string> names;
	for (const StringName &name : chain) {
		names.push_back(std::string(String(name).utf8().get_data()));
	}
	EXPECT_EQ(names,
			(std::vector<std::string>{ "HeaderSmall", "Header", "Label", "Control", "CanvasItem", "Node", "Object" }));
}
