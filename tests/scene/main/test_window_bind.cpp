// Tests of Window's registration: the counts scripts see and the flag properties' indices.
#include "scene/main/window.h"

#include "tests/scene/main/window_test_support.h"

#include <gtest/gtest.h>

using WindowRegistrationTest = WindowTreeFixture;

TEST_F(WindowRegistrationTest, ClassListsItsMethodsPropertiesSignalsAndConstants) {
	const StringName window_class("Window");
	List<MethodInfo> methods;
	ClassDB::get_method_list(window_class, &methods, true);
	EXPECT_EQ(methods.size(), 133);

	List<PropertyInfo> properties;
	ClassDB::get_property_list(window_class, &properties, true);
	int property_count = 0;
	std::vector<std::string> groups;
	for (const PropertyInfo &property : properties) {
		if (property.usage & PROPERTY_USAGE_GROUP) {
			groups.push_back(std::string(String(property.name).utf8().get_data()));
		} else if (!(property.usage & (PROPERTY_USAGE_CATEGORY | PROPERTY_USAGE_SUBGROUP))) {
			property_count++;
		}
	}
	EXPECT_EQ(property_count, 41);
	EXPECT_EQ(groups, (std::vector<std::string>{ "Flags", "Limits", "Content Scale", "HDR Output", "Accessibility",
							  "Theme" }));

	List<MethodInfo> signals;
	ClassDB::get_signal_list(window_class, &signals, true);
	EXPECT_EQ(signals.size(), 16);

	List<StringName> enums;
	ClassDB::get_enum_list(window_class, &enums, true);
	EXPECT_EQ(enums.size(), 7);
	int enum_constants = 0;
	for (const StringName &enum_name : enums) {
		List<StringName> constants;
		ClassDB::get_enum_constants(window_class, enum_name, &constants, true);
		enum_constants += constants.size();
	}
	EXPECT_EQ(enum_constants, 42);
	List<String> all_constants;
	ClassDB::get_integer_constant_list(window_class, &all_constants, true);
	EXPECT_EQ(int(all_constants.size()) - enum_constants, 2);
	EXPECT_EQ(ClassDB::get_integer_constant(window_class, "NOTIFICATION_THEME_CHANGED"), 32);
	EXPECT_EQ(ClassDB::get_integer_constant(window_class, "LAYOUT_DIRECTION_LOCALE"), 1);
}

TEST_F(WindowRegistrationTest, FlagPropertiesPassTheirIndexAndAutoTranslateIsNotStored) {
	Window *window = add_window("flags");
	window->set("borderless", true);
	EXPECT_TRUE(window->get_flag(Window::FLAG_BORDERLESS));
	window->set_flag(Window::FLAG_POPUP, true);
	EXPECT_EQ(window->get("popup_window"), Variant(true));

	window->set("auto_translate", false);
	EXPECT_EQ(window->get_auto_translate_mode(), Node::AUTO_TRANSLATE_MODE_DISABLED);
	window->set("auto_translate", true);
	EXPECT_EQ(window->get_auto_translate_mode(), Node::AUTO_TRANSLATE_MODE_ALWAYS);
	List<PropertyInfo> properties;
	ClassDB::get_property_list("Window", &properties, true);
	for (const PropertyInfo &property : properties) {
		if (property.name == StringName("auto_translate")) {
			EXPECT_EQ(property.usage, uint32_t(PROPERTY_USAGE_NONE));
		}
	}
	EXPECT_EQ(Window::get_focused_window(), root());
}
