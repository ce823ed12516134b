// Test support for the GUI stage: a recording control and a tree whose root routes events the way input routing does.
#pragma once

#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/input/input_map.h"
#include "scene/gui/control.h"
#include "tests/scene/main/canvas_item_test_support.h"

#include <functional>
#include <string>
#include <vector>

using GuiTestLog = std::vector<std::string>;

inline std::string gui_test_text(const String &p_text) {
	return std::string(p_text.utf8().get_data());
}

// A control that records its notifications, its input ("<kind> <name> <x>,<y>") and answers drag, drop and
// tooltip questions through hooks.
class GuiLogControl : public Control {
	ZMCLASS(GuiLogControl, Control);

public:
	GuiTestLog *log = nullptr;
	std::function<void(GuiLogControl *, const Ref<InputEvent> &)> on_input;
	Variant drag_data;
	bool accepts_drop = false;
	Variant dropped;
	std::function<String(const Vector2 &)> tooltip_hook;

	void record(const std::string &p_what) {
		if (log) {
			log->push_back(p_what + " " + gui_test_text(get_name()));
		}
	}

	void _notification(int p_what);
	void gui_input(const Ref<InputEvent> &p_event) override;
	Variant get_drag_data(const Vector2 &) override { return drag_data; }
	bool can_drop_data(const Vector2 &, const Variant &) const override { return accepts_drop; }
	void drop_data(const Vector2 &, const Variant &p_data) override {
		dropped = p_data;
		record("drop");
	}
	String get_tooltip(const Vector2 &p_pos) const override {
		return tooltip_hook ? tooltip_hook(p_pos) : Control::get_tooltip(p_pos);
	}
	void listen_to_hover_signals();
	void signal_mouse_entered() { record("mouse_entered"); }
	void signal_mouse_exited() { record("mouse_exited"); }

protected:
	static void _bind_methods() {}
};

// A canvas tree with Input and the built-in actions, whose root takes events as its input routing would give them.
class GuiTreeFixture : public CanvasTreeFixture {
protected:
	GuiTestLog gui_log;
	Input *input = nullptr;
	InputMap *input_map = nullptr;

	void SetUp() override;
	void TearDown() override;

	GuiLogControl *make_control(const char *p_name, const Rect2 &p_rect, Node *p_parent,
			Control::MouseFilter p_filter = Control::MOUSE_FILTER_STOP);
	// The mouse position, the hover update and the GUI stage, with the handled flag reset first.
	void send(const Ref<InputEvent> &p_event);
	void move_to(const Vector2 &p_position, const Vector2 &p_relative = Vector2(), int64_t p_mask = 0);
	void button(const Vector2 &p_position, MouseButton p_button, bool p_pressed, int64_t p_mask = 0);
	void key(Key p_key, bool p_pressed = true, bool p_echo = false);
};

Ref<InputEventMouseButton> gui_test_button(const Vector2 &p_position, MouseButton p_button, bool p_pressed,
		int64_t p_mask = 0);
Ref<InputEventMouseMotion> gui_test_motion(const Vector2 &p_position, const Vector2 &p_relative, int64_t p_mask);
