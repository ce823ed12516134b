// Key codes, modifier masks and the conversions between key codes and their names.
#include "core/os/keyboard.h"

#include "core/string/string.h"

namespace {

struct KeyName {
	Key code;
	const char *name;
};

// Searched linearly from the first row, so the first row of a code gives its name.
const KeyName key_names[] = {
	{ Key::ESCAPE, "Escape" },
	{ Key::TAB, "Tab" },
	{ Key::BACKTAB, "Backtab" },
	{ Key::BACKSPACE, "Backspace" },
	{ Key::ENTER, "Enter" },
	{ Key::KP_ENTER, "Kp Enter" },
	{ Key::INSERT, "Insert" },
	{ Key::DELETE, "Delete" },
	{ Key::PAUSE, "Pause" },
	{ Key::PRINT, "Print" },
	{ Key::SYSREQ, "SysReq" },
	{ Key::CLEAR, "Clear" },
	{ Key::HOME, "Home" },
	{ Key::END, "End" },
	{ Key::LEFT, "Left" },
	{ Key::UP, "Up" },
	{ Key::RIGHT, "Right" },
	{ Key::DOWN, "Down" },
	{ Key::PAGEUP, "PageUp" },
	{ Key::PAGEDOWN, "PageDown" },
	{ Key::SHIFT, "Shift" },
	{ Key::CTRL, "Ctrl" },
	// The meta key and the command-or-control key share one code here.
	{ Key::META, "Command" },
	{ Key::META, "Command" },
	{ Key::ALT, "Option" },
	{ Key::CAPSLOCK, "CapsLock" },
	{ Key::NUMLOCK, "NumLock" },
	{ Key::SCROLLLOCK, "ScrollLock" },
	{ Key::F1, "F1" },
	{ Key::F2, "F2" },
	{ Key::F3, "F3" },
	{ Key::F4, "F4" },
	{ Key::F5, "F5" },
	{ Key::F6, "F6" },
	{ Key::F7, "F7" },
	{ Key::F8, "F8" },
	{ Key::F9, "F9" },
	{ Key::F10, "F10" },
	{ Key::F11, "F11" },
	{ Key::F12, "F12" },
	{ Key::F13, "F13" },
	{ Key::F14, "F14" },
	{ Key::F15, "F15" },
	{ Key::F16, "F16" },
	{ Key::F17, "F17" },
	{ Key::F18, "F18" },
	{ Key::F19, "F19" },
	{ Key::F20, "F20" },
	{ Key::F21, "F21" },
	{ Key::F22, "F22" },
	{ Key::F23, "F23" },
	{ Key::F24, "F24" },
	{ Key::F25, "F25" },
	{ Key::F26, "F26" },
	{ Key::F27, "F27" },
	{ Key::F28, "F28" },
	{ Key::F29, "F29" },
	{ Key::F30, "F30" },
	{ Key::F31, "F31" },
	{ Key::F32, "F32" },
	{ Key::F33, "F33" },
	{ Key::F34, "F34" },
	{ Key::F35, "F35" },
	{ Key::KP_MULTIPLY, "Kp Multiply" },
	{ Key::KP_DIVIDE, "Kp Divide" },
	{ Key::KP_SUBTRACT, "Kp Subtract" },
	{ Key::KP_PERIOD, "Kp Period" },
	{ Key::KP_ADD, "Kp Add" },
	{ Key::KP_0, "Kp 0" },
	{ Key::KP_1, "Kp 1" },
	{ Key::KP_2, "Kp 2" },
	{ Key::KP_3, "Kp 3" },
	{ Key::KP_4, "Kp 4" },
	{ Key::KP_5, "Kp 5" },
	{ Key::KP_6, "Kp 6" },
	{ Key::KP_7, "Kp 7" },
	{ Key::KP_8, "Kp 8" },
	{ Key::KP_9, "Kp 9" },
	{ Key::MENU, "Menu" },
	{ Key::HYPER, "Hyper" },
	{ Key::HELP, "Help" },
	{ Key::BACK, "Back" },
	{ Key::FORWARD, "Forward" },
	{ Key::STOP, "Stop" },
	{ Key::REFRESH, "Refresh" },
	{ Key::VOLUMEDOWN, "VolumeDown" },
	{ Key::VOLUMEMUTE, "VolumeMute" },
	{ Key::VOLUMEUP, "VolumeUp" },
	{ Key::MEDIAPLAY, "MediaPlay" },
	{ Key::MEDIASTOP, "MediaStop" },
	{ Key::MEDIAPREVIOUS, "MediaPrevious" },
	{ Key::MEDIANEXT, "MediaNext" },
	{ Key::MEDIARECORD, "MediaRecord" },
	{ Key::HOMEPAGE, "HomePage" },
	{ Key::FAVORITES, "Favorites" },
	{ Key::SEARCH, "Search" },
	{ Key::STANDBY, "StandBy" },
	{ Key::OPENURL, "OpenURL" },
	{ Key::LAUNCHMAIL, "LaunchMail" },
	{ Key::LAUNCHMEDIA, "LaunchMedia" },
	{ Key::LAUNCH0, "Launch0" },
	{ Key::LAUNCH1, "Launch1" },
	{ Key::LAUNCH2, "Launch2" },
	{ Key::LAUNCH3, "Launch3" },
	{ Key::LAUNCH4, "Launch4" },
	{ Key::LAUNCH5, "Launch5" },
	{ Key::LAUNCH6, "Launch6" },
	{ Key::LAUNCH7, "Launch7" },
	{ Key::LAUNCH8, "Launch8" },
	{ Key::LAUNCH9, "Launch9" },
	{ Key::LAUNCHA, "LaunchA" },
	{ Key::LAUNCHB, "LaunchB" },
	{ Key::LAUNCHC, "LaunchC" },
	{ Key::LAUNCHD, "LaunchD" },
	{ Key::LAUNCHE, "LaunchE" },
	{ Key::LAUNCHF, "LaunchF" },
	{ Key::GLOBE, "Globe" },
	{ Key::KEYBOARD, "On-screen keyboard" },
	{ Key::JIS_EISU, "JIS Eisu" },
	{ Key::JIS_KANA, "JIS Kana" },
	{ Key::UNKNOWN, "Unknown" },
	{ Key::SPACE, "Space" },
	{ Key::EXCLAM, "Exclam" },
	{ Key::QUOTEDBL, "QuoteDbl" },
	{ Key::NUMBERSIGN, "NumberSign" },
	{ Key::DOLLAR, "Dollar" },
	{ Key::PERCENT, "Percent" },
	{ Key::AMPERSAND, "Ampersand" },
	{ Key::APOSTROPHE, "Apostrophe" },
	{ Key::PARENLEFT, "ParenLeft" },
	{ Key::PARENRIGHT, "ParenRight" },
	{ Key::ASTERISK, "Asterisk" },
	{ Key::PLUS, "Plus" },
	{ Key::COMMA, "Comma" },
	{ Key::MINUS, "Minus" },
	{ Key::PERIOD, "Period" },
	{ Key::SLASH, "Slash" },
	{ Key::KEY_0, "0" },
	{ Key::KEY_1, "1" },
	{ Key::KEY_2, "2" },
	{ Key::KEY_3, "3" },
	{ Key::KEY_4, "4" },
	{ Key::KEY_5, "5" },
	{ Key::KEY_6, "6" },
	{ Key::KEY_7, "7" },
	{ Key::KEY_8, "8" },
	{ Key::KEY_9, "9" },
	{ Key::COLON, "Colon" },
	{ Key::SEMICOLON, "Semicolon" },
	{ Key::LESS, "Less" },
	{ Key::EQUAL, "Equal" },
	{ Key::GREATER, "Greater" },
	{ Key::QUESTION, "Question" },
	{ Key::AT, "At" },
	{ Key::A, "A" },
	{ Key::B, "B" },
	{ Key::C, "C" },
	{ Key::D, "D" },
	{ Key::E, "E" },
	{ Key::F, "F" },
	{ Key::G, "G" },
	{ Key::H, "H" },
	{ Key::I, "I" },
	{ Key::J, "J" },
	{ Key::K, "K" },
	{ Key::L, "L" },
	{ Key::M, "M" },
	{ Key::N, "N" },
	{ Key::O, "O" },
	{ Key::P, "P" },
	{ Key::Q, "Q" },
	{ Key::R, "R" },
	{ Key::S, "S" },
	{ Key::T, "T" },
	{ Key::U, "U" },
	{ Key::V, "V" },
	{ Key::W, "W" },
	{ Key::X, "X" },
	{ Key::Y, "Y" },
	{ Key::Z, "Z" },
	{ Key::BRACKETLEFT, "BracketLeft" },
	{ Key::BACKSLASH, "BackSlash" },
	{ Key::BRACKETRIGHT, "BracketRight" },
	{ Key::ASCIICIRCUM, "AsciiCircum" },
	{ Key::UNDERSCORE, "UnderScore" },
	{ Key::QUOTELEFT, "QuoteLeft" },
	{ Key::BRACELEFT, "BraceLeft" },
	{ Key::BAR, "Bar" },
	{ Key::BRACERIGHT, "BraceRight" },
	{ Key::ASCIITILDE, "AsciiTilde" },
	{ Key::YEN, "Yen" },
	{ Key::SECTION, "Section" },
	{ Key::NONE, nullptr },
};

static_assert(sizeof(key_names) / sizeof(key_names[0]) == 193, "192 named rows and the end row");

// On this platform the command-or-control modifier shows as the command key.
constexpr const char *CMD_OR_CTRL_NAME = "Command";

} // namespace

String keycode_get_string(Key p_code) {
	const uint32_t code = uint32_t(p_code);
	String text;
	const auto add_piece = [&text](const String &p_piece) {
		if (!text.is_empty()) {
			text += "+";
		}
		text += p_piece;
	};
	if (code & KEY_MASK_CTRL) {
		add_piece("Ctrl");
	}
	if (code & KEY_MASK_ALT) {
		add_piece("Option");
	}
	if (code & KEY_MASK_SHIFT) {
		add_piece("Shift");
	}
	if (code & KEY_MASK_CMD_OR_CTRL) {
		add_piece(CMD_OR_CTRL_NAME);
	}
	if (code & KEY_MASK_META) {
		add_piece("Command");
	}

	const Key key = p_code & KEY_CODE_MASK;
	if (key == Key::NONE) {
		return text;
	}
	const char *name = find_keycode_name(key);
	if (name[0] != '\0') {
		add_piece(name);
	} else {
		add_piece(String() + char32_t(key));
	}
	return text;
}

const char *find_keycode_name(Key p_keycode) {
	if (p_keycode == Key::ESCAPE) {
		return "Escape";
	}
	for (const KeyName *row = key_names; row->name != nullptr; row++) {
		if (row->code == p_keycode) {
			return row->name;
		}
	}
	return "";
}

Key find_keycode(const String &p_text) {
	// Pieces between '+' signs, empty ones included.
	Vector<String> pieces;
	int start = 0;
	while (true) {
		const int plus = p_text.find_char('+', start);
		if (plus == -1) {
			pieces.push_back(p_text.substr(start));
			break;
		}
		pieces.push_back(p_text.substr(start, plus - start));
		start = plus + 1;
	}
	if (pieces.is_empty()) {
		return Key::NONE;
	}

	const String &key_name = pieces[pieces.size() - 1];
	uint32_t code = 0;
	for (const KeyName *row = key_names; row->name != nullptr; row++) {
		if (key_name.nocasecmp_to(row->name) == 0) {
			code = uint32_t(row->code);
			break;
		}
	}

	for (int i = 0; i < pieces.size() - 1; i++) {
		const String &modifier = pieces[i];
		if (modifier.nocasecmp_to("Shift") == 0) {
			code |= KEY_MASK_SHIFT;
		} else if (modifier.nocasecmp_to("Ctrl") == 0) {
			code |= KEY_MASK_CTRL;
		} else if (modifier.nocasecmp_to("Command") == 0) {
			code |= KEY_MASK_META;
		} else if (modifier.nocasecmp_to("Option") == 0) {
			code |= KEY_MASK_ALT;
		}
	}
	return Key(code);
}

bool keycode_has_unicode(Key p_keycode) {
	switch (p_keycode) {
		case Key::MENU:
		case Key::HYPER:
		case Key::HELP:
			return false;
		default:
			break;
	}
	const uint32_t code = uint32_t(p_keycode);
	const auto in_range = [code](Key p_first, Key p_last) {
		return code >= uint32_t(p_first) && code <= uint32_t(p_last);
	};
	return !(in_range(Key::ESCAPE, Key::F35) || in_range(Key::BACK, Key::VOLUMEUP) ||
			in_range(Key::MEDIAPLAY, Key::JIS_KANA));
}

char32_t unicode_without_controls(char32_t p_char) {
	return (p_char < 32 || p_char == 127) ? 0 : p_char;
}

Key keycode_from_printable(char32_t p_char, Key p_fallback) {
	if (p_char < 32 || p_char > 126) {
		return p_fallback;
	}
	return Key(String::char_to_upper(p_char));
}

Key key_label_from_printable(char32_t p_char, Key p_fallback) {
	if (p_char < 32 || p_char == 127) {
		return p_fallback;
	}
	return Key(String::char_to_upper(p_char));
}
