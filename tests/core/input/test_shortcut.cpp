// Shortcut: the events it holds, which incoming events it matches, and its text.
#include "core/input/shortcut.h"

#include "tests/core/input/input_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ShortcutTest : public testing::Test {
protected:
	static void SetUpTestSuite() { register_input_test_classes(); }
};

TEST_F(ShortcutTest, EventsAreSharedAndShortcutEventsRefused) {
	Ref<Shortcut> shortcut;
	shortcut.instantiate();
	EXPECT_FALSE(shortcut->has_valid_event());
	EXPECT_EQ(std::string(shortcut->get_as_text().utf8().get_data()), "None");

	Array events;
	events.push_back(Variant());
	events.push_back(7);
	shortcut->set_events(events);
	EXPECT_FALSE(shortcut->has_valid_event());
	events.push_back(input_test_key(Key::S, false, KEY_MASK_CTRL));
	EXPECT_TRUE(shortcut->has_valid_event()) << "the caller's array is the shortcut's";
	EXPECT_EQ(std::string(shortcut->get_as_text().utf8().get_data()), "Ctrl+S");

	Array nested;
	Ref<InputEventShortcut> shortcut_event;
	shortcut_event.instantiate();
	nested.push_back(shortcut_event);
	ReportCapture reports;
	shortcut->set_events(nested);
	EXPECT_EQ(reports.only().error, "Condition \"ies.is_valid()\" is true.");
	EXPECT_EQ(reports.only().message, "Cannot set a shortcut event to an instance of InputEventShortcut.");
	EXPECT_EQ(shortcut->get_events().size(), 3);
}

TEST_F(ShortcutTest, MatchesExactlyOrByIdentity) {
	Ref<Shortcut> shortcut;
	shortcut.instantiate();
	Array events;
	events.push_back(input_test_key(Key::S, false, KEY_MASK_CTRL));
	shortcut->set_events(events);
	EXPECT_TRUE(shortcut->matches_event(input_test_key(Key::S, true, KEY_MASK_CTRL)));
	EXPECT_FALSE(shortcut->matches_event(input_test_key(Key::S, true, KEY_MASK_CTRL | KEY_MASK_SHIFT)));
	EXPECT_FALSE(shortcut->matches_event(Ref<InputEvent>()));

	Ref<InputEventShortcut> carrier;
	carrier.instantiate();
	carrier->set_shortcut(shortcut);
	EXPECT_TRUE(shortcut->matches_event(carrier));
	EXPECT_EQ(std::string(carrier->as_text().utf8().get_data()), "Input Event with Shortcut=Ctrl+S");
	EXPECT_EQ(std::string(carrier->_to_string().utf8().get_data()), "InputEventShortcut: shortcut=Ctrl+S");
	Ref<Shortcut> equal_copy;
	equal_copy.instantiate();
	equal_copy->set_events(events.duplicate());
	carrier->set_shortcut(equal_copy);
	EXPECT_FALSE(shortcut->matches_event(carrier)) << "an equal but different shortcut";
}

TEST_F(ShortcutTest, FromActionMatchesWhatTriggersTheAction) {
	InputMap map;
	map.add_action("ui_filedialog_refresh");
	map.action_add_event("ui_filedialog_refresh", input_test_key(Key::F5, false));
	const Ref<Shortcut> shortcut = Shortcut::create_from_action("ui_filedialog_refresh");
	const Ref<InputEventAction> action = shortcut->get_events()[0];
	ASSERT_TRUE(action.is_valid());
	EXPECT_FALSE(action->is_pressed());
	EXPECT_EQ(action->get_event_index(), -1);
	EXPECT_TRUE(shortcut->matches_event(input_test_key(Key::F5, true)));
	EXPECT_FALSE(shortcut->matches_event(input_test_key(Key::F6, true)));
	EXPECT_EQ(std::string(shortcut->get_as_text().utf8().get_data()), "F5");
}

} // namespace
