// DisplayServerEnums: the vocabulary of the display server (features, windows, screens, cursors...).
#pragma once

#include "servers/display/accessibility_enum_members.h"

#include <cstdint>

// The lists drive both the declarations and the script registration, which must agree on names,
// values and order. A member is X(name, value).
#define DISPLAY_SERVER_FEATURE_MEMBERS(X)                                                               \
	X(FEATURE_GLOBAL_MENU, 0)                                                                          \
	X(FEATURE_SUBWINDOWS, 1)                                                                           \
	X(FEATURE_TOUCHSCREEN, 2)                                                                          \
	X(FEATURE_MOUSE, 3)                                                                                \
	X(FEATURE_MOUSE_WARP, 4)                                                                           \
	X(FEATURE_CLIPBOARD, 5)                                                                            \
	X(FEATURE_VIRTUAL_KEYBOARD, 6)                                                                     \
	X(FEATURE_CURSOR_SHAPE, 7)                                                                         \
	X(FEATURE_CUSTOM_CURSOR_SHAPE, 8)                                                                  \
	X(FEATURE_NATIVE_DIALOG, 9)                                                                        \
	X(FEATURE_IME, 10)                                                                                 \
	X(FEATURE_WINDOW_TRANSPARENCY, 11)                                                                 \
	X(FEATURE_HIDPI, 12)                                                                               \
	X(FEATURE_ICON, 13)                                                                                \
	X(FEATURE_NATIVE_ICON, 14)                                                                         \
	X(FEATURE_ORIENTATION, 15)                                                                         \
	X(FEATURE_SWAP_BUFFERS, 16)                                                                        \
	X(FEATURE_CLIPBOARD_PRIMARY, 18)                                                                   \
	X(FEATURE_TEXT_TO_SPEECH, 19)                                                                      \
	X(FEATURE_EXTEND_TO_TITLE, 20)                                                                     \
	X(FEATURE_SCREEN_CAPTURE, 21)                                                                      \
	X(FEATURE_STATUS_INDICATOR, 22)                                                                    \
	X(FEATURE_NATIVE_HELP, 23)                                                                         \
	X(FEATURE_NATIVE_DIALOG_INPUT, 24)                                                                 \
	X(FEATURE_NATIVE_DIALOG_FILE, 25)                                                                  \
	X(FEATURE_NATIVE_DIALOG_FILE_EXTRA, 26)                                                            \
	X(FEATURE_WINDOW_DRAG, 27)                                                                         \
	X(FEATURE_SCREEN_EXCLUDE_FROM_CAPTURE, 28)                                                         \
	X(FEATURE_WINDOW_EMBEDDING, 29)                                                                    \
	X(FEATURE_NATIVE_DIALOG_FILE_MIME, 30)                                                             \
	X(FEATURE_EMOJI_AND_SYMBOL_PICKER, 31)                                                             \
	X(FEATURE_NATIVE_COLOR_PICKER, 32)                                                                 \
	X(FEATURE_SELF_FITTING_WINDOWS, 33)                                                                \
	X(FEATURE_ACCESSIBILITY_SCREEN_READER, 34)                                                         \
	X(FEATURE_HDR_OUTPUT, 35)                                                                          \
	X(FEATURE_PIP_MODE, 36)

#define DISPLAY_SERVER_MOUSE_MODE_MEMBERS(X)                                                            \
	X(MOUSE_MODE_VISIBLE, 0)                                                                           \
	X(MOUSE_MODE_HIDDEN, 1)                                                                            \
	X(MOUSE_MODE_CAPTURED, 2)                                                                          \
	X(MOUSE_MODE_CONFINED, 3)                                                                          \
	X(MOUSE_MODE_CONFINED_HIDDEN, 4)                                                                   \
	X(MOUSE_MODE_MAX, 5)

// The plain constants, registered between MouseMode and ScreenOrientation.
#define DISPLAY_SERVER_PLAIN_CONSTANTS(X)                                                               \
	X(INVALID_SCREEN, -1)                                                                              \
	X(SCREEN_WITH_MOUSE_FOCUS, -4)                                                                     \
	X(SCREEN_WITH_KEYBOARD_FOCUS, -3)                                                                  \
	X(SCREEN_PRIMARY, -2)                                                                              \
	X(SCREEN_OF_MAIN_WINDOW, -1)                                                                       \
	X(MAIN_WINDOW_ID, 0)                                                                               \
	X(INVALID_WINDOW_ID, -1)                                                                           \
	X(INVALID_INDICATOR_ID, -1)

#define DISPLAY_SERVER_SCREEN_ORIENTATION_MEMBERS(X)                                                    \
	X(SCREEN_LANDSCAPE, 0)                                                                             \
	X(SCREEN_PORTRAIT, 1)                                                                              \
	X(SCREEN_REVERSE_LANDSCAPE, 2)                                                                     \
	X(SCREEN_REVERSE_PORTRAIT, 3)                                                                      \
	X(SCREEN_SENSOR_LANDSCAPE, 4)                                                                      \
	X(SCREEN_SENSOR_PORTRAIT, 5)                                                                       \
	X(SCREEN_SENSOR, 6)

#define DISPLAY_SERVER_VIRTUAL_KEYBOARD_TYPE_MEMBERS(X)                                                 \
	X(KEYBOARD_TYPE_DEFAULT, 0)                                                                        \
	X(KEYBOARD_TYPE_MULTILINE, 1)                                                                      \
	X(KEYBOARD_TYPE_NUMBER, 2)                                                                         \
	X(KEYBOARD_TYPE_NUMBER_DECIMAL, 3)                                                                 \
	X(KEYBOARD_TYPE_PHONE, 4)                                                                          \
	X(KEYBOARD_TYPE_EMAIL_ADDRESS, 5)                                                                  \
	X(KEYBOARD_TYPE_PASSWORD, 6)                                                                       \
	X(KEYBOARD_TYPE_URL, 7)

#define DISPLAY_SERVER_CURSOR_SHAPE_MEMBERS(X)                                                          \
	X(CURSOR_ARROW, 0)                                                                                 \
	X(CURSOR_IBEAM, 1)                                                                                 \
	X(CURSOR_POINTING_HAND, 2)                                                                         \
	X(CURSOR_CROSS, 3)                                                                                 \
	X(CURSOR_WAIT, 4)                                                                                  \
	X(CURSOR_BUSY, 5)                                                                                  \
	X(CURSOR_DRAG, 6)                                                                                  \
	X(CURSOR_CAN_DROP, 7)                                                                              \
	X(CURSOR_FORBIDDEN, 8)                                                                             \
	X(CURSOR_VSIZE, 9)                                                                                 \
	X(CURSOR_HSIZE, 10)                                                                                \
	X(CURSOR_BDIAGSIZE, 11)                                                                            \
	X(CURSOR_FDIAGSIZE, 12)                                                                            \
	X(CURSOR_MOVE, 13)                                                                                 \
	X(CURSOR_VSPLIT, 14)                                                                               \
	X(CURSOR_HSPLIT, 15)                                                                               \
	X(CURSOR_HELP, 16)                                                                                 \
	X(CURSOR_MAX, 17)

#define DISPLAY_SERVER_FILE_DIALOG_MODE_MEMBERS(X)                                                      \
	X(FILE_DIALOG_MODE_OPEN_FILE, 0)                                                                   \
	X(FILE_DIALOG_MODE_OPEN_FILES, 1)                                                                  \
	X(FILE_DIALOG_MODE_OPEN_DIR, 2)                                                                    \
	X(FILE_DIALOG_MODE_OPEN_ANY, 3)                                                                    \
	X(FILE_DIALOG_MODE_SAVE_FILE, 4)

#define DISPLAY_SERVER_WINDOW_MODE_MEMBERS(X)                                                           \
	X(WINDOW_MODE_WINDOWED, 0)                                                                         \
	X(WINDOW_MODE_MINIMIZED, 1)                                                                        \
	X(WINDOW_MODE_MAXIMIZED, 2)                                                                        \
	X(WINDOW_MODE_FULLSCREEN, 3)                                                                       \
	X(WINDOW_MODE_EXCLUSIVE_FULLSCREEN, 4)

#define DISPLAY_SERVER_PROGRESS_STATE_MEMBERS(X)                                                        \
	X(PROGRESS_STATE_NOPROGRESS, 0)                                                                    \
	X(PROGRESS_STATE_INDETERMINATE, 1)                                                                 \
	X(PROGRESS_STATE_NORMAL, 2)                                                                        \
	X(PROGRESS_STATE_ERROR, 3)                                                                         \
	X(PROGRESS_STATE_PAUSED, 4)

#define DISPLAY_SERVER_WINDOW_FLAGS_MEMBERS(X)                                                          \
	X(WINDOW_FLAG_RESIZE_DISABLED, 0)                                                                  \
	X(WINDOW_FLAG_BORDERLESS, 1)                                                                       \
	X(WINDOW_FLAG_ALWAYS_ON_TOP, 2)                                                                    \
	X(WINDOW_FLAG_TRANSPARENT, 3)                                                                      \
	X(WINDOW_FLAG_NO_FOCUS, 4)                                                                         \
	X(WINDOW_FLAG_POPUP, 5)                                                                            \
	X(WINDOW_FLAG_EXTEND_TO_TITLE, 6)                                                                  \
	X(WINDOW_FLAG_MOUSE_PASSTHROUGH, 7)                                                                \
	X(WINDOW_FLAG_SHARP_CORNERS, 8)                                                                    \
	X(WINDOW_FLAG_EXCLUDE_FROM_CAPTURE, 9)                                                             \
	X(WINDOW_FLAG_POPUP_WM_HINT, 10)                                                                   \
	X(WINDOW_FLAG_MINIMIZE_DISABLED, 11)                                                               \
	X(WINDOW_FLAG_MAXIMIZE_DISABLED, 12)                                                               \
	X(WINDOW_FLAG_MAX, 13)

#define DISPLAY_SERVER_WINDOW_EVENT_MEMBERS(X)                                                          \
	X(WINDOW_EVENT_MOUSE_ENTER, 0)                                                                     \
	X(WINDOW_EVENT_MOUSE_EXIT, 1)                                                                      \
	X(WINDOW_EVENT_FOCUS_IN, 2)                                                                        \
	X(WINDOW_EVENT_FOCUS_OUT, 3)                                                                       \
	X(WINDOW_EVENT_CLOSE_REQUEST, 4)                                                                   \
	X(WINDOW_EVENT_GO_BACK_REQUEST, 5)                                                                 \
	X(WINDOW_EVENT_DPI_CHANGE, 6)                                                                      \
	X(WINDOW_EVENT_TITLEBAR_CHANGE, 7)                                                                 \
	X(WINDOW_EVENT_FORCE_CLOSE, 8)                                                                     \
	X(WINDOW_EVENT_OUTPUT_MAX_LINEAR_VALUE_CHANGED, 9)

#define DISPLAY_SERVER_WINDOW_RESIZE_EDGE_MEMBERS(X)                                                    \
	X(WINDOW_EDGE_TOP_LEFT, 0)                                                                         \
	X(WINDOW_EDGE_TOP, 1)                                                                              \
	X(WINDOW_EDGE_TOP_RIGHT, 2)                                                                        \
	X(WINDOW_EDGE_LEFT, 3)                                                                             \
	X(WINDOW_EDGE_RIGHT, 4)                                                                            \
	X(WINDOW_EDGE_BOTTOM_LEFT, 5)                                                                      \
	X(WINDOW_EDGE_BOTTOM, 6)                                                                           \
	X(WINDOW_EDGE_BOTTOM_RIGHT, 7)                                                                     \
	X(WINDOW_EDGE_MAX, 8)

#define DISPLAY_SERVER_VSYNC_MODE_MEMBERS(X)                                                            \
	X(VSYNC_DISABLED, 0)                                                                               \
	X(VSYNC_ENABLED, 1)                                                                                \
	X(VSYNC_ADAPTIVE, 2)                                                                               \
	X(VSYNC_MAILBOX, 3)

#define DISPLAY_SERVER_HANDLE_TYPE_MEMBERS(X)                                                           \
	X(DISPLAY_HANDLE, 0)                                                                               \
	X(WINDOW_HANDLE, 1)                                                                                \
	X(WINDOW_VIEW, 2)                                                                                  \
	X(OPENGL_CONTEXT, 3)                                                                               \
	X(EGL_DISPLAY, 4)                                                                                  \
	X(EGL_CONFIG, 5)                                                                                   \
	X(GLX_VISUALID, 6)                                                                                 \
	X(GLX_FBCONFIG, 7)

#define DISPLAY_SERVER_TTS_UTTERANCE_EVENT_MEMBERS(X)                                                   \
	X(TTS_UTTERANCE_STARTED, 0)                                                                        \
	X(TTS_UTTERANCE_ENDED, 1)                                                                          \
	X(TTS_UTTERANCE_CANCELED, 2)                                                                       \
	X(TTS_UTTERANCE_BOUNDARY, 3)

// The enumerations registered after the plain constants, in registration order.
#define DISPLAY_SERVER_LATER_ENUMS(X)                                                                   \
	X(ScreenOrientation, DISPLAY_SERVER_SCREEN_ORIENTATION_MEMBERS)                                    \
	X(VirtualKeyboardType, DISPLAY_SERVER_VIRTUAL_KEYBOARD_TYPE_MEMBERS)                               \
	X(CursorShape, DISPLAY_SERVER_CURSOR_SHAPE_MEMBERS)                                                \
	X(FileDialogMode, DISPLAY_SERVER_FILE_DIALOG_MODE_MEMBERS)                                         \
	X(WindowMode, DISPLAY_SERVER_WINDOW_MODE_MEMBERS)                                                  \
	X(ProgressState, DISPLAY_SERVER_PROGRESS_STATE_MEMBERS)                                            \
	X(WindowFlags, DISPLAY_SERVER_WINDOW_FLAGS_MEMBERS)                                                \
	X(WindowEvent, DISPLAY_SERVER_WINDOW_EVENT_MEMBERS)                                                \
	X(WindowResizeEdge, DISPLAY_SERVER_WINDOW_RESIZE_EDGE_MEMBERS)                                     \
	X(VSyncMode, DISPLAY_SERVER_VSYNC_MODE_MEMBERS)                                                    \
	X(HandleType, DISPLAY_SERVER_HANDLE_TYPE_MEMBERS)                                                  \
	X(TTSUtteranceEvent, DISPLAY_SERVER_TTS_UTTERANCE_EVENT_MEMBERS)

#define DISPLAY_SERVER_ENUM_MEMBER_DECLARATION(m_name, m_value) m_name = m_value,
#define DISPLAY_SERVER_ENUM_DECLARATION(m_type, m_members) enum m_type { m_members(DISPLAY_SERVER_ENUM_MEMBER_DECLARATION) };
#define DISPLAY_SERVER_CONSTANT_DECLARATION(m_name, m_value) static constexpr int32_t m_name = m_value;

struct DisplayServerEnums {
	DISPLAY_SERVER_ENUM_DECLARATION(Feature, DISPLAY_SERVER_FEATURE_MEMBERS)
	ACCESSIBILITY_ENUMS(ACCESSIBILITY_ENUM_DECLARATION)
	DISPLAY_SERVER_ENUM_DECLARATION(MouseMode, DISPLAY_SERVER_MOUSE_MODE_MEMBERS)
	DISPLAY_SERVER_PLAIN_CONSTANTS(DISPLAY_SERVER_CONSTANT_DECLARATION)
	DISPLAY_SERVER_LATER_ENUMS(DISPLAY_SERVER_ENUM_DECLARATION)

	// End markers that bound argument checks but are not script constants.
	static constexpr int32_t FILE_DIALOG_MODE_SAVE_MAX = 5;
	static constexpr int32_t TTS_UTTERANCE_MAX = 4;
};
