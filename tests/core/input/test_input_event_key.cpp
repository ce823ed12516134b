// Key events and modifiers: texts, autoremapping, property validation, matching and construction.
#include "core/input/input_event.h"

#include "core/object/property_info.h"
#include "core/templates/list.h"
#include "tests/core/input/input_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string key_test_text(const String &p_text) {
	return p_text.utf8().get_data();
}

class InputEventKeyTest : public testing::Test {
protected:
	static void SetUpTestSuite() { register_input_test_classes(); }
};

TEST_F(InputEventKeyTest, NewKeyEventTexts) {
	Ref<InputEventKey> key;
	key.instantiate();
	EXPECT_EQ(key->get_device(), InputEvent::DEVICE_ID_KEYBOARD);
	EXPECT_EQ(key_test_text(key->as_text()), "(unset)");
	EXPECT_EQ(key_test_text(key->_to_string()),
			"InputEventKey: keycode=(unset), mods=none, physical=false, location=unspecified, pressed=false, echo=false");
}

TEST_F(InputEventKeyTest, TextsChooseTheirKeyPart) {
	struct Row {
		Key keycode;
		Key physical;
		Key label;
		char32_t unicode;
		bool ctrl;
		const char *as_text;
		const char *to_string;
	} rows[] = {
		{ Key::A, Key::NONE, Key::NONE, 0, true, "Ctrl+A",
				"InputEventKey: keycode=65 (A), mods=Ctrl, physical=false, location=unspecified, pressed=true, echo=false" },
		{ Key::NONE, Key::A, Key::NONE, 0, false, "A - Physical",
				"InputEventKey: keycode=65 (A), mods=none, physical=true, location=unspecified, pressed=true, echo=false" },
		{ Key::NONE, Key::ESCAPE, Key::NONE, 0, false, "Escape",
				"InputEventKey: keycode=4194305 (Escape), mods=none, physical=true, location=unspecified, pressed=true, echo=false" },
		{ Key::NONE, Key::NONE, Key::A, 0, false, "A - Unicode",
				"InputEventKey: keycode=(unset), mods=none, physical=false, location=unspecified, pressed=true, echo=false" },
		{ Key::NONE, Key::NONE, Key::NONE, 0xE9, false, "(unset)",
				"InputEventKey: keycode=U+e9 (\xc3\xa9), mods=none, physical=false, location=unspecified, pressed=true, echo=false" },
	};
	for (const Row &row : rows) {
		Ref<InputEventKey> key;
		key.instantiate();
		key->set_keycode(row.keycode);
		key->set_physical_keycode(row.physical);
		key->set_key_label(row.label);
		key->set_unicode(row.unicode);
		key->set_ctrl_pressed(row.ctrl);
		key->set_pressed(true);
		EXPECT_EQ(key_test_text(key->as_text()), row.as_text);
		EXPECT_EQ(key_test_text(key->_to_string()), row.to_string);
	}
}

TEST_F(InputEventKeyTest, ModifierTextOrderAndLocation) {
	Ref<InputEventKey> key;
	key.instantiate();
	key->set_keycode(Key::S);
	key->set_meta_pressed(true);
	key->set_shift_pressed(true);
	key->set_ctrl_pressed(true);
	key->set_location(KeyLocation::RIGHT);
	EXPECT_EQ(key_test_text(key->modifiers_as_text()), "Ctrl+Shift+Command");
	EXPECT_EQ(key_test_text(key->as_text_keycode()), "Ctrl+Shift+Command+S");
	EXPECT_EQ(key_test_text(key->as_text_physical_keycode()), "Ctrl+Shift+Command+(unset)");
	EXPECT_EQ(key_test_text(key->as_text_location()), "right");
	EXPECT_EQ(uint32_t(key->get_keycode_with_modifiers()), uint32_t(Key::S) | KEY_MASK_CTRL | KEY_MASK_SHIFT | KEY_MASK_META);
}

TEST_F(InputEventKeyTest, PressedAndCanceledIsNeither) {
	Ref<InputEventMouseButton> button;
	button.instantiate();
	button->set_pressed(true);
	button->set_canceled(true);
	EXPECT_FALSE(button->is_pressed());
	EXPECT_FALSE(button->is_released());
	EXPECT_FALSE(bool(button->get("pressed")));
}

TEST_F(InputEventKeyTest, AutoremapHoldsMetaAndRefusesDirectSetters) {
	Ref<InputEventKey> key;
	key.instantiate();
	key->set_command_or_control_autoremap(true);
	EXPECT_TRUE(key->is_meta_pressed());
	EXPECT_FALSE(key->is_ctrl_pressed());
	EXPECT_EQ(int64_t(key->get_modifiers_mask()), int64_t(KEY_MASK_META));

	ReportCapture reports;
	key->set_ctrl_pressed(true);
	key->set_meta_pressed(false);
	ASSERT_EQ(reports.count(), 2u);
	EXPECT_EQ(reports.reports()[0].function, "set_ctrl_pressed");
	EXPECT_EQ(reports.reports()[0].error, "Condition \"command_or_control_autoremap\" is true.");
	EXPECT_EQ(reports.reports()[0].message, "Command or Control autoremapping is enabled, cannot set Control directly!");
	EXPECT_EQ(reports.reports()[1].message, "Command or Control autoremapping is enabled, cannot set Meta directly!");
	EXPECT_FALSE(key->is_ctrl_pressed());
	EXPECT_TRUE(key->is_meta_pressed());

	key->set_command_or_control_autoremap(false);
	EXPECT_FALSE(key->is_meta_pressed());
	EXPECT_FALSE(key->is_ctrl_pressed());
	key->set_meta_pressed(true);
	EXPECT_TRUE(key->is_command_or_control_pressed()) << "Meta alone is the command key";
}

TEST_F(InputEventKeyTest, PropertyValidationFollowsAutoremap) {
	const auto usage_of = [](const Ref<InputEventKey> &p_key, const char *p_name) -> int64_t {
		List<PropertyInfo> properties;
		p_key->get_property_list(&properties);
		for (const PropertyInfo &property : properties) {
			if (property.name == p_name) {
				return property.usage;
			}
		}
		return -1;
	};
	Ref<InputEventKey> key;
	key.instantiate();
	EXPECT_EQ(usage_of(key, "command_or_control_autoremap"), PROPERTY_USAGE_EDITOR);
	EXPECT_EQ(usage_of(key, "ctrl_pressed"), PROPERTY_USAGE_DEFAULT);
	key->set_command_or_control_autoremap(true);
	EXPECT_EQ(usage_of(key, "command_or_control_autoremap"), PROPERTY_USAGE_DEFAULT);
	EXPECT_EQ(usage_of(key, "ctrl_pressed"), 0);
	EXPECT_EQ(usage_of(key, "meta_pressed"), 0);
	EXPECT_EQ(usage_of(key, "keycode"), PROPERTY_USAGE_DEFAULT);
}

// The stored event is an action's; the incoming one is what the keyboard sent.
TEST_F(InputEventKeyTest, MatchForActionModifierRules) {
	struct Row {
		const char *what;
		uint32_t stored_masks;
		uint32_t incoming_masks;
		bool incoming_pressed;
		bool exact;
		bool matches;
		bool pressed;
	} rows[] = {
		{ "extra modifiers on a press", KEY_MASK_CTRL, KEY_MASK_CTRL | KEY_MASK_SHIFT, true, false, true, true },
		{ "extra modifiers, exact", KEY_MASK_CTRL, KEY_MASK_CTRL | KEY_MASK_SHIFT, true, true, false, false },
		{ "release without the modifier", KEY_MASK_CTRL, 0, false, false, true, false },
		{ "press without the modifier", KEY_MASK_CTRL, 0, true, false, false, false },
		{ "release without the modifier, exact", KEY_MASK_CTRL, 0, false, true, false, false },
	};
	for (const Row &row : rows) {
		const Ref<InputEventKey> stored = input_test_key(Key::S, false, row.stored_masks);
		const Ref<InputEventKey> incoming = input_test_key(Key::S, row.incoming_pressed, row.incoming_masks);
		bool pressed = !row.pressed;
		float strength = -1.0f;
		float raw = -1.0f;
		EXPECT_EQ(stored->match_for_action(incoming, row.exact, 0.5f, &pressed, &strength, &raw), row.matches)
				<< row.what;
		if (row.matches) {
			EXPECT_EQ(pressed, row.pressed) << row.what;
			EXPECT_EQ(strength, row.pressed ? 1.0f : 0.0f) << row.what;
			EXPECT_EQ(raw, strength) << row.what;
		} else {
			EXPECT_EQ(strength, -1.0f) << row.what << ": no out-value on a miss";
		}
	}
	const Ref<InputEventKey> stored = input_test_key(Key::S, false);
	EXPECT_FALSE(stored->match_for_action(input_test_mouse_button(MouseButton::LEFT, true), false, 0.5f, nullptr,
			nullptr, nullptr));
}

TEST_F(InputEventKeyTest, PhysicalLocationMatters) {
	Ref<InputEventKey> left_shift;
	left_shift.instantiate();
	left_shift->set_physical_keycode(Key::SHIFT);
	left_shift->set_location(KeyLocation::LEFT);
	Ref<InputEventKey> right_press;
	right_press.instantiate();
	right_press->set_physical_keycode(Key::SHIFT);
	right_press->set_location(KeyLocation::RIGHT);
	right_press->set_pressed(true);
	EXPECT_FALSE(left_shift->match_for_action(right_press, false, 0.5f, nullptr, nullptr, nullptr));
	EXPECT_FALSE(left_shift->is_match(right_press, false));
	left_shift->set_location(KeyLocation::UNSPECIFIED);
	EXPECT_TRUE(left_shift->match_for_action(right_press, false, 0.5f, nullptr, nullptr, nullptr));

	Ref<InputEventKey> by_keycode;
	by_keycode.instantiate();
	by_keycode->set_keycode(Key::SHIFT);
	by_keycode->set_location(KeyLocation::LEFT);
	right_press->set_keycode(Key::SHIFT);
	EXPECT_TRUE(by_keycode->match_for_action(right_press, false, 0.5f, nullptr, nullptr, nullptr));
}

TEST_F(InputEventKeyTest, CreateReference) {
	ReportCapture reports;
	const Ref<InputEventKey> remapped =
			InputEventKey::create_reference(Key::A | KEY_MASK_SHIFT | KEY_MASK_CMD_OR_CTRL);
	EXPECT_EQ(remapped->get_keycode(), Key::A);
	EXPECT_EQ(remapped->get_unicode(), char32_t(0x41));
	EXPECT_TRUE(remapped->is_shift_pressed());
	EXPECT_TRUE(remapped->is_command_or_control_autoremap());
	EXPECT_TRUE(remapped->is_meta_pressed());
	EXPECT_FALSE(remapped->is_pressed());
	EXPECT_EQ(reports.count(), 0u);

	const Ref<InputEventKey> conflicting =
			InputEventKey::create_reference(Key::A | KEY_MASK_CMD_OR_CTRL | KEY_MASK_CTRL);
	ASSERT_EQ(reports.count(), 1u);
	EXPECT_EQ(reports.only().type, ERROR_TYPE_WARNING);
	EXPECT_EQ(reports.only().function, "create_reference");
	EXPECT_FALSE(conflicting->is_ctrl_pressed());
	EXPECT_TRUE(conflicting->is_command_or_control_autoremap());

	const Ref<InputEventKey> physical = InputEventKey::create_reference(Key::ESCAPE, true);
	EXPECT_EQ(physical->get_physical_keycode(), Key::ESCAPE);
	EXPECT_EQ(physical->get_keycode(), Key::NONE);
	EXPECT_EQ(physical->get_unicode(), char32_t(0)) << "special keys are beyond the code point range";
	EXPECT_EQ(InputEventKey::create_reference(Key(0xD900))->get_unicode(), char32_t(0)) << "surrogates";
	EXPECT_EQ(InputEventKey::create_reference(Key(0xE000))->get_unicode(), char32_t(0xE000));
}

} // namespace
