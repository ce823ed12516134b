// Enumerations of the input system shared by the events, Input and the drivers.
#pragma once

#include "core/os/error_macros.h"

#include <cstdint>

// The MIDI status codes: the high nibble of a channel message, or the whole status of a system message.
enum class MIDIMessage : int32_t {
	NONE = 0,
	NOTE_OFF = 0x8,
	NOTE_ON = 0x9,
	AFTERTOUCH = 0xA,
	CONTROL_CHANGE = 0xB,
	PROGRAM_CHANGE = 0xC,
	CHANNEL_PRESSURE = 0xD,
	PITCH_BEND = 0xE,
	SYSTEM_EXCLUSIVE = 0xF0,
	QUARTER_FRAME = 0xF1,
	SONG_POSITION_POINTER = 0xF2,
	SONG_SELECT = 0xF3,
	TUNE_REQUEST = 0xF6,
	TIMING_CLOCK = 0xF8,
	START = 0xFA,
	CONTINUE = 0xFB,
	STOP = 0xFC,
	ACTIVE_SENSING = 0xFE,
	SYSTEM_RESET = 0xFF,
};

enum class KeyLocation : int32_t {
	UNSPECIFIED,
	LEFT,
	RIGHT,
};

enum class MouseButton : int32_t {
	NONE = 0,
	LEFT = 1,
	RIGHT = 2,
	MIDDLE = 3,
	WHEEL_UP = 4,
	WHEEL_DOWN = 5,
	WHEEL_LEFT = 6,
	WHEEL_RIGHT = 7,
	MB_XBUTTON1 = 8,
	MB_XBUTTON2 = 9,
};

enum class MouseButtonMask : int64_t {
	NONE = 0,
	LEFT = 1 << 0,
	RIGHT = 1 << 1,
	MIDDLE = 1 << 2,
	MB_XBUTTON1 = 1 << 7,
	MB_XBUTTON2 = 1 << 8,
};

enum class JoyButton : int32_t {
	INVALID = -1,
	A = 0,
	B = 1,
	X = 2,
	Y = 3,
	BACK = 4,
	GUIDE = 5,
	START = 6,
	LEFT_STICK = 7,
	RIGHT_STICK = 8,
	LEFT_SHOULDER = 9,
	RIGHT_SHOULDER = 10,
	DPAD_UP = 11,
	DPAD_DOWN = 12,
	DPAD_LEFT = 13,
	DPAD_RIGHT = 14,
	MISC1 = 15,
	PADDLE1 = 16,
	PADDLE2 = 17,
	PADDLE3 = 18,
	PADDLE4 = 19,
	TOUCHPAD = 20,
	MISC2 = 21,
	MISC3 = 22,
	MISC4 = 23,
	MISC5 = 24,
	MISC6 = 25,
	SDL_MAX = 26,
	MAX = 128,
};

enum class JoyAxis : int32_t {
	INVALID = -1,
	LEFT_X = 0,
	LEFT_Y = 1,
	RIGHT_X = 2,
	RIGHT_Y = 3,
	TRIGGER_LEFT = 4,
	TRIGGER_RIGHT = 5,
	SDL_MAX = 6,
	MAX = 10,
};

// Button b owns bit b - 1 of a mask; the non-button 0 owns none.
inline MouseButtonMask mouse_button_to_mask(MouseButton button) {
	ERR_FAIL_COND_V(button == MouseButton::NONE, MouseButtonMask::NONE);
	// A 64-bit mask has no bit for other indices; shifting by them is undefined.
	ERR_FAIL_COND_V(int32_t(button) < 0 || int32_t(button) > 64, MouseButtonMask::NONE);
	return MouseButtonMask(int64_t(1) << (int32_t(button) - 1));
}
