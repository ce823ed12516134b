// Key names and modifiers: display texts, parsing, and the printable-key filters.
#include "core/os/keyboard.h"

#include "core/string/string.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Keyboard, DisplayTexts) {
	const struct {
		Key code;
		const char32_t *text;
	} cases[] = {
		{ Key::NONE, U"" },
		{ Key::ESCAPE, U"Escape" },
		{ KEY_MASK_CTRL | KEY_MASK_SHIFT | Key::A, U"Ctrl+Shift+A" },
		{ KEY_MASK_CMD_OR_CTRL | Key::S, U"Command+S" },
		{ KEY_MASK_META | Key::S, U"Command+S" },
		{ Key(KEY_MASK_SHIFT), U"Shift" },
		{ KEY_MASK_META | KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT | KEY_MASK_ALT | KEY_MASK_CTRL | Key::A,
				U"Ctrl+Option+Shift+Command+Command+A" },
		{ KEY_MASK_ALT | Key::F35, U"Option+F35" },
		{ Key::KP_9, U"Kp 9" },
		{ Key::KEYBOARD, U"On-screen keyboard" },
		{ Key::UNKNOWN, U"Unknown" },
		{ Key::SPACE, U"Space" },
		{ Key::KEY_7, U"7" },
		{ Key::SECTION, U"Section" },
		{ Key::META, U"Command" },
		{ Key::ALT, U"Option" },
		// No table row: the character itself.
		{ Key(0xE9), U"é" },
		{ KEY_MASK_CTRL | Key(0x61), U"Ctrl+a" },
	};
	for (const auto &test_case : cases) {
		EXPECT_EQ(code_points(keycode_get_string(test_case.code)), test_case.text) << std::hex << uint32_t(test_case.code);
	}
}

TEST(Keyboard, FindKeycodeName) {
	EXPECT_STREQ(find_keycode_name(Key::ESCAPE), "Escape");
	EXPECT_STREQ(find_keycode_name(Key::LAUNCHF), "LaunchF");
	EXPECT_STREQ(find_keycode_name(Key::BACKSLASH), "BackSlash");
	EXPECT_STREQ(find_keycode_name(Key(0xE9)), "");
	EXPECT_STREQ(find_keycode_name(Key(0x400040)), "");
}

TEST(Keyboard, ParseTexts) {
	const struct {
		const char32_t *text;
		Key code;
	} cases[] = {
		{ U"ctrl+shift+a", KEY_MASK_CTRL | KEY_MASK_SHIFT | Key::A },
		// "Command" parses as the meta modifier, never as command-or-control.
		{ U"Command+Q", KEY_MASK_META | Key::Q },
		{ U"OPTION+f1", KEY_MASK_ALT | Key::F1 },
		{ U"Shift+NoSuchKey", Key(KEY_MASK_SHIFT) },
		{ U"Hyper+Shift+Space", KEY_MASK_SHIFT | Key::SPACE },
		{ U"+", Key::NONE },
		{ U"", Key::NONE },
		{ U"Kp Enter", Key::KP_ENTER },
		{ U"on-screen KEYBOARD", Key::KEYBOARD },
		{ U"Command", Key::META },
		{ U"Shift+", Key(KEY_MASK_SHIFT) },
	};
	for (const auto &test_case : cases) {
		EXPECT_EQ(uint32_t(find_keycode(String(test_case.text))), uint32_t(test_case.code))
				<< String(test_case.text).utf8().get_data();
	}
}

TEST(Keyboard, NamesRoundTrip) {
	const Key keys[] = { Key::ESCAPE, Key::F12, Key::KP_MULTIPLY, Key::VOLUMEUP, Key::JIS_KANA, Key::UNKNOWN,
		Key::QUOTEDBL, Key::KEY_0, Key::Z, Key::ASCIITILDE, Key::YEN };
	const uint32_t modifier_sets[] = { 0, KEY_MASK_SHIFT, KEY_MASK_CTRL | KEY_MASK_ALT,
		KEY_MASK_CTRL | KEY_MASK_ALT | KEY_MASK_SHIFT | KEY_MASK_META };
	for (Key key : keys) {
		for (uint32_t modifiers : modifier_sets) {
			const Key code = key | modifiers;
			EXPECT_EQ(uint32_t(find_keycode(keycode_get_string(code))), uint32_t(code)) << std::hex << uint32_t(code);
		}
	}
}

TEST(Keyboard, HasUnicode) {
	const struct {
		Key code;
		bool has_unicode;
	} cases[] = {
		{ Key::ESCAPE, false },
		{ Key::ENTER, false },
		{ Key::F35, false },
		{ Key::MENU, false },
		{ Key::HYPER, false },
		{ Key::HELP, false },
		{ Key::BACK, false },
		{ Key::VOLUMEUP, false },
		{ Key::MEDIAPLAY, false },
		{ Key::JIS_KANA, false },
		{ Key::KP_MULTIPLY, true },
		{ Key::KP_9, true },
		{ Key(0x400044), true },
		{ Key(0x40004F), true },
		{ Key(0x400074), true },
		{ Key::A, true },
		{ Key::UNKNOWN, true },
	};
	for (const auto &test_case : cases) {
		EXPECT_EQ(keycode_has_unicode(test_case.code), test_case.has_unicode) << std::hex << uint32_t(test_case.code);
	}
}

TEST(Keyboard, PrintableFilters) {
	EXPECT_EQ(unicode_without_controls(U'\t'), 0u);
	EXPECT_EQ(unicode_without_controls(127), 0u);
	EXPECT_EQ(unicode_without_controls(U' '), U' ');
	EXPECT_EQ(unicode_without_controls(U'é'), U'é');

	EXPECT_EQ(keycode_from_printable(U'a', Key::UNKNOWN), Key::A);
	EXPECT_EQ(keycode_from_printable(U'~', Key::UNKNOWN), Key::ASCIITILDE);
	EXPECT_EQ(keycode_from_printable(31, Key::ENTER), Key::ENTER);
	EXPECT_EQ(keycode_from_printable(127, Key::DELETE), Key::DELETE);
	EXPECT_EQ(keycode_from_printable(U'é', Key::UNKNOWN), Key::UNKNOWN);

	EXPECT_EQ(key_label_from_printable(U'é', Key::UNKNOWN), Key(0xC9));
	EXPECT_EQ(key_label_from_printable(U'z', Key::UNKNOWN), Key::Z);
	EXPECT_EQ(key_label_from_printable(127, Key::DELETE), Key::DELETE);
	EXPECT_EQ(key_label_from_printable(10, Key::ENTER), Key::ENTER);
}

} // namespace
