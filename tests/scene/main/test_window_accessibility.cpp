// Tests of Window accessibility: name checks, the element a window stands for and the subtree walks.
#include "scene/main/window.h"

#include "tests/scene/main/window_test_support.h"

#include <gtest/gtest.h>

using WindowAccessibility = WindowQueueTest;

namespace {

std::vector<std::string> window_accessibility_warnings(const Window *p_window) {
	std::vector<std::string> texts;
	for (const String &warning : p_window->get_accessibility_configuration_warnings()) {
		texts.push_back(std::string(warning.utf8().get_data()));
	}
	return texts;
}

} // namespace

TEST_F(WindowAccessibility, NameChecksFollowTheNameOrTheDisplayedTitle) {
	Window *window = memnew<Window>();
	const std::string empty = "Accessibility Name must not be empty, or contain only spaces.";
	const std::string class_name = "Accessibility Name must not include Node class name.";
	const std::string control = "Accessibility Name must not include control character.";
	const struct {
		const char *name;
		const char *title;
		std::vector<std::string> expected;
	} cases[] = {
		{ "  ", "Title", { empty } },
		{ "", "Settings", {} },
		{ "", "", { empty } },
		{ "My Window", "", { class_name } },
		{ "a\tb\tc\x01", "", { control } },
	};
	for (const auto &check : cases) {
		SCOPED_TRACE(check.name);
		window->set_accessibility_name(String::utf8(check.name));
		window->set_title(String::utf8(check.title));
		EXPECT_EQ(window_accessibility_warnings(window), check.expected);
	}
	memdelete(window);
}

TEST_F(WindowAccessibility, NonInteractiveFlagsAndHiddenWindowsHaveNoElementOfTheirOwn) {
	Window *window = memnew<Window>();
	window->set_flag(Window::FLAG_POPUP, true);
	EXPECT_FALSE(window->is_non_interactive());
	window->set_flag(Window::FLAG_NO_FOCUS, true);
	EXPECT_TRUE(window->is_non_interactive());
	window->set_flag(Window::FLAG_NO_FOCUS, false);
	window->set_flag(Window::FLAG_MOUSE_PASSTHROUGH, true);
	EXPECT_TRUE(window->is_non_interactive());
	window->set_visible(false);
	EXPECT_FALSE(window->get_accessibility_element().is_valid());
	memdelete(window);
}
