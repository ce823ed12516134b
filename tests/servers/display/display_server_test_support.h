// Test support: a display server that implements only the interface's required operations.
#pragma once

#include "servers/display/display_server.h"

// Keeps every neutral body of the interface; screens come from a list the test fills.
class DisplayServerNeutralForTest : public DisplayServer {
public:
	struct Screen {
		Rect2i rect;
		float scale = 1.0f;
	};
	Vector<Screen> screens;
	Vector2i warped_to = Vector2i(-1, -1);

	String get_name() const override { return "neutral"; }
	bool has_feature(Feature) const override { return false; }
	void process_events() override {}
	int32_t get_screen_count() const override { return screens.size(); }
	int32_t get_primary_screen() const override { return 0; }
	Vector2i screen_get_position(int32_t p_screen) const override { return screens[p_screen].rect.position; }
	Vector2i screen_get_size(int32_t p_screen) const override { return screens[p_screen].rect.size; }
	Rect2i screen_get_usable_rect(int32_t) const override { return Rect2i(1, 2, 3, 4); }
	int32_t screen_get_dpi(int32_t) const override { return 72; }
	float screen_get_scale(int32_t p_screen) const override {
		return p_screen >= 0 && p_screen < screens.size() ? screens[p_screen].scale : 1.0f;
	}
	float screen_get_refresh_rate(int32_t) const override { return refresh_rate_fallback; }
	Vector<int32_t> get_window_list() const override { return Vector<int32_t>(); }
	WindowID get_window_at_screen_position(const Vector2i &) const override { return MAIN_WINDOW_ID; }
	void window_attach_instance_id(ObjectID, WindowID) override {}
	ObjectID window_get_attached_instance_id(WindowID) const override { return ObjectID(); }
	void window_set_rect_changed_callback(const Callable &, WindowID) override {}
	void window_set_window_event_callback(const Callable &, WindowID) override {}
	void window_set_input_event_callback(const Callable &, WindowID) override {}
	void window_set_input_text_callback(const Callable &, WindowID) override {}
	void window_set_drop_files_callback(const Callable &, WindowID) override {}
	void window_set_title(const String &, WindowID) override {}
	int32_t window_get_current_screen(WindowID) const override { return 0; }
	void window_set_current_screen(int32_t, WindowID) override {}
	Vector2i window_get_position(WindowID) const override { return Vector2i(); }
	Vector2i window_get_position_with_decorations(WindowID) const override { return Vector2i(); }
	void window_set_position(const Vector2i &, WindowID) override {}
	void window_set_transient(WindowID, WindowID) override {}
	void window_set_max_size(const Vector2i, WindowID) override {}
	Vector2i window_get_max_size(WindowID) const override { return Vector2i(); }
	void window_set_min_size(const Vector2i, WindowID) override {}
	Vector2i window_get_min_size(WindowID) const override { return Vector2i(); }
	void window_set_size(const Vector2i, WindowID) override {}
	Vector2i window_get_size(WindowID) const override { return Vector2i(); }
	Vector2i window_get_size_with_decorations(WindowID) const override { return Vector2i(); }
	void window_set_mode(WindowMode, WindowID) override {}
	WindowMode window_get_mode(WindowID) const override { return DisplayServerEnums::WINDOW_MODE_WINDOWED; }
	bool window_is_maximize_allowed(WindowID) const override { return false; }
	void window_set_flag(WindowFlags, bool, WindowID) override {}
	bool window_get_flag(WindowFlags, WindowID) const override { return false; }
	void window_request_attention(WindowID) override {}
	void window_move_to_foreground(WindowID) override {}
	bool window_is_focused(WindowID) const override { return false; }
	bool window_can_draw(WindowID) const override { return false; }
	bool can_any_window_draw() const override { return false; }
	void warp_mouse(const Vector2i &p_position) override { warped_to = p_position; }
};
