// The window request of the first set-up step: size, flags, mode and where the window appears.
#include "main/main_setup_steps.h"

#include "core/config/project_settings.h"
#include "core/math/vector2i.h"
#include "main/main_core_access.h"
#include "main/main_setup_settings.h"
#include "main/main_state.h"

namespace {

struct MainWindowFlagSetting {
	const char *key;
	uint32_t bit;
	// The flag is set when the setting holds this value.
	bool when;
};

constexpr MainWindowFlagSetting MAIN_WINDOW_FLAG_SETTINGS[] = {
	{ "display/window/size/resizable", 0, false },
	{ "display/window/size/minimize_disabled", 11, true },
	{ "display/window/size/maximize_disabled", 12, true },
	{ "display/window/size/borderless", 1, true },
	{ "display/window/size/always_on_top", 2, true },
	{ "display/window/size/transparent", 3, true },
	{ "display/window/size/extend_to_title", 6, true },
	{ "display/window/size/no_focus", 4, true },
	{ "display/window/size/sharp_corners", 8, true },
};

// Values of "display/window/size/initial_position_type".
enum MainInitialPosition {
	MAIN_INITIAL_POSITION_ABSOLUTE,
	MAIN_INITIAL_POSITION_CENTER_PRIMARY_SCREEN,
	MAIN_INITIAL_POSITION_CENTER_MAIN_WINDOW_SCREEN,
	MAIN_INITIAL_POSITION_CENTER_OTHER_SCREEN,
	MAIN_INITIAL_POSITION_CENTER_SCREEN_WITH_MOUSE_FOCUS,
	MAIN_INITIAL_POSITION_CENTER_SCREEN_WITH_KEYBOARD_FOCUS,
};

constexpr int32_t MAIN_SCREEN_PRIMARY = -2;
constexpr int32_t MAIN_SCREEN_WITH_KEYBOARD_FOCUS = -3;
constexpr int32_t MAIN_SCREEN_WITH_MOUSE_FOCUS = -4;

Variant main_window_setting(const char *p_key) {
	return ProjectSettings::get_singleton()->get_setting_with_override(p_key);
}

void main_window_size() {
	if (!MainState::resolution_requested) {
		MainState::requested_window_size = { int32_t(int(main_window_setting("display/window/size/viewport_width"))),
			int32_t(int(main_window_setting("display/window/size/viewport_height"))) };
	}
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (!settings->has_setting("display/window/size/window_width_override") ||
			!settings->has_setting("display/window/size/window_height_override")) {
		return;
	}
	const int32_t width = int(main_window_setting("display/window/size/window_width_override"));
	const int32_t height = int(main_window_setting("display/window/size/window_height_override"));
	if (width > 0) {
		MainState::requested_window_size.width = width;
	}
	if (height > 0) {
		MainState::requested_window_size.height = height;
	}
}

void main_window_flags() {
	for (const MainWindowFlagSetting &flag : MAIN_WINDOW_FLAG_SETTINGS) {
		if (bool(main_window_setting(flag.key)) == flag.when) {
			MainState::requested_window_flags |= 1u << flag.bit;
		}
	}
}

void main_window_screen(int32_t p_screen) {
	if (MainState::screen_requested) {
		return;
	}
	MainState::requested_screen = p_screen;
	MainState::screen_requested = true;
}

void main_window_initial_position() {
	switch (int(main_window_setting("display/window/size/initial_position_type"))) {
		case MAIN_INITIAL_POSITION_ABSOLUTE: {
			if (MainState::window_position_requested) {
				return;
			}
			const Vector2i position = main_window_setting("display/window/size/initial_position");
			MainState::requested_window_position = { float(position.x), float(position.y) };
			MainState::window_position_requested = true;
		} break;
		case MAIN_INITIAL_POSITION_CENTER_PRIMARY_SCREEN:
		case MAIN_INITIAL_POSITION_CENTER_MAIN_WINDOW_SCREEN:
			main_window_screen(MAIN_SCREEN_PRIMARY);
			break;
		case MAIN_INITIAL_POSITION_CENTER_OTHER_SCREEN:
			main_window_screen(int(main_window_setting("display/window/size/initial_screen")));
			break;
		case MAIN_INITIAL_POSITION_CENTER_SCREEN_WITH_MOUSE_FOCUS:
			main_window_screen(MAIN_SCREEN_WITH_MOUSE_FOCUS);
			break;
		case MAIN_INITIAL_POSITION_CENTER_SCREEN_WITH_KEYBOARD_FOCUS:
			main_window_screen(MAIN_SCREEN_WITH_KEYBOARD_FOCUS);
			break;
		default:
			break;
	}
}

} // namespace

void main_setup_window_request() {
	main_window_size();
	main_window_flags();
	MainState::requested_window_mode = int(main_window_setting("display/window/size/mode"));
	main_window_initial_position();
	main_define_settings(MAIN_SETTINGS_WINDOW_ALLOWANCES);
	Main::CoreAccess::set_allow_hidpi(main_window_setting("display/window/dpi/allow_hidpi"));
	Main::CoreAccess::set_allow_layered(main_window_setting("display/window/per_pixel_transparency/allowed"));
}
