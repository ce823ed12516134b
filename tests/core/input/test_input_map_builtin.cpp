// The built-in action table and the action map rebuilt from the project settings.
#include "core/input/input_map.h"

#include "core/config/project_settings.h"
#include "core/object/callable_mp.h"
#include "core/variant/dictionary.h"
#include "tests/core/input/input_test_support.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string builtin_test_text(const String &p_text) {
	return p_text.utf8().get_data();
}

std::vector<std::string> builtin_test_event_texts(const InputMap &p_map, const char *p_action) {
	std::vector<std::string> texts;
	const Vector<Ref<InputEvent>> *events = p_map.action_get_event_list(p_action);
	if (!events) {
		return texts;
	}
	for (const Ref<InputEvent> &event : *events) {
		texts.push_back(builtin_test_text(event->as_text()));
	}
	return texts;
}

int builtin_test_loaded_signals = 0;

void builtin_test_on_loaded() {
	builtin_test_loaded_signals++;
}

class InputMapBuiltinTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		register_input_test_classes();
		ClassDB::register_class<ProjectSettings>();
	}
};

TEST_F(InputMapBuiltinTest, TableHasTheNinetyOneEntriesOnce) {
	InputMap map;
	const HashMap<String, List<Ref<InputEvent>>> &table = map.get_builtin_actions();
	ASSERT_EQ(table.size(), 91u);
	EXPECT_EQ(builtin_test_text(table.begin()->key), "ui_accept");
	std::string last;
	int key_events = 0;
	int button_events = 0;
	int axis_events = 0;
	for (const KeyValue<String, List<Ref<InputEvent>>> &E : table) {
		last = builtin_test_text(E.key);
		for (const Ref<InputEvent> &event : E.value) {
			key_events += event->get_event_kind() == KIND_KEY;
			button_events += event->get_event_kind() == KIND_JOYPAD_BUTTON;
			axis_events += event->get_event_kind() == KIND_JOYPAD_MOTION;
		}
	}
	EXPECT_EQ(last, "ui_colorpicker_delete_preset");
	EXPECT_EQ(key_events, 113);
	EXPECT_EQ(button_events, 6);
	EXPECT_EQ(axis_events, 4);

	const Ref<InputEvent> first_event = table.begin()->value.front()->get();
	EXPECT_EQ(map.get_builtin_actions().begin()->value.front()->get().ptr(), first_event.ptr())
			<< "a second call hands out the same objects";
	const Ref<InputEventKey> unicode_start = map.get_builtin_actions()["ui_unicode_start"].front()->get();
	EXPECT_EQ(uint32_t(unicode_start->get_keycode_with_modifiers()), 0x12000055u);
	const Ref<InputEventJoypadMotion> left_axis = map.get_builtin_actions()["ui_left"].back()->get();
	EXPECT_EQ(left_axis->get_device(), -1);
	EXPECT_EQ(left_axis->get_axis_value(), -1.0f);
}

class InputMapLoadTest : public InputMapBuiltinTest {
protected:
	TestOS os;
	InputMap map;
	ProjectSettings *settings = nullptr;

	void SetUp() override {
		os.name = "macOS";
		settings = memnew<ProjectSettings>();
		builtin_test_loaded_signals = 0;
		map.connect("project_settings_loaded", callable_mp_static(&builtin_test_on_loaded));
	}
	void TearDown() override { memdelete(settings); }
};

TEST_F(InputMapLoadTest, BuiltinActionsWithTheirMacosVariants) {
	map.add_action("scripted");
	map.load_from_project_settings();
	EXPECT_EQ(builtin_test_loaded_signals, 1);
	EXPECT_FALSE(map.has_action("scripted"));

	const Array actions = map.get_actions();
	ASSERT_EQ(actions.size(), 91);
	EXPECT_EQ(builtin_test_text(String(actions[0])), "ui_accept");
	EXPECT_EQ(builtin_test_text(String(actions[4])), "ui_close_dialog.macos");
	EXPECT_EQ(builtin_test_event_texts(map, "ui_close_dialog"), (std::vector<std::string>{ "Command+W", "Escape" }));
	EXPECT_EQ(builtin_test_event_texts(map, "ui_text_backspace_all_to_left"),
			(std::vector<std::string>{ "Command+Backspace" }));
	EXPECT_TRUE(builtin_test_event_texts(map, "ui_accessibility_drag_and_drop").empty());
	EXPECT_TRUE(map.has_action("ui_accessibility_drag_and_drop"));
	for (int64_t i = 0; i < actions.size(); i++) {
		EXPECT_FLOAT_EQ(map.action_get_deadzone(actions[i]), 0.5f) << builtin_test_text(String(actions[i]));
	}

	settings->set_setting("input/ui_close_dialog", Dictionary());
	map.load_from_project_settings();
	EXPECT_EQ(builtin_test_event_texts(map, "ui_close_dialog"), (std::vector<std::string>{ "Command+W", "Escape" }))
			<< "the platform's variant setting decides";
	EXPECT_EQ(builtin_test_loaded_signals, 2);
}

TEST_F(InputMapLoadTest, ProjectActionsAndMalformedSettings) {
	Dictionary empty_events;
	empty_events["events"] = Array();
	settings->set_setting("input/jump/high", empty_events);

	Dictionary no_events;
	no_events["deadzone"] = 0.3;
	settings->set_setting("input/no_events", no_events);
	settings->set_setting("input/number", 7);

	Object *not_an_event = memnew<Object>();
	Array mixed;
	mixed.push_back(input_test_key(Key::A, false));
	mixed.push_back(Variant());
	mixed.push_back(not_an_event);
	mixed.push_back(input_test_key(Key::B, false));
	Dictionary mixed_action;
	mixed_action["events"] = mixed;
	mixed_action["deadzone"] = "text";
	settings->set_setting("input/mixed", mixed_action);

	ReportCapture reports;
	map.load_from_project_settings();
	memdelete(not_an_event);
	EXPECT_EQ(reports.count(), 0u);
	ASSERT_TRUE(map.has_action("jump/high"));
	EXPECT_FLOAT_EQ(map.action_get_deadzone("jump/high"), 0.2f);
	EXPECT_TRUE(builtin_test_event_texts(map, "jump/high").empty());
	EXPECT_FALSE(map.has_action("no_events"));
	EXPECT_FALSE(map.has_action("number"));
	EXPECT_EQ(builtin_test_event_texts(map, "mixed"), (std::vector<std::string>{ "A", "B" }));
	EXPECT_FLOAT_EQ(map.action_get_deadzone("mixed"), 0.0f) << "a deadzone that is no number reads 0";

	const Array actions = map.get_actions();
	EXPECT_EQ(builtin_test_text(String(actions[actions.size() - 1])), "mixed") << "project actions follow";
}

} // namespace
