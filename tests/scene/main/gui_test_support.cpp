// Test support for the GUI stage: the recording control and the fixture's event helpers.
#include "gui_test_support.h"

#include "core/object/callable_mp.h"
#include "scene/gui/label.h"

#include <map>

void GuiLogControl::_notification(int p_what) {
	static const std::map<int, const char *> names = {
		{ NOTIFICATION_MOUSE_ENTER, "MOUSE_ENTER" },
		{ NOTIFICATION_MOUSE_EXIT, "MOUSE_EXIT" },
		{ NOTIFICATION_MOUSE_ENTER_SELF, "MOUSE_ENTER_SELF" },
		{ NOTIFICATION_MOUSE_EXIT_SELF, "MOUSE_EXIT_SELF" },
		{ NOTIFICATION_FOCUS_ENTER, "FOCUS_ENTER" },
		{ NOTIFICATION_FOCUS_EXIT, "FOCUS_EXIT" },
		{ NOTIFICATION_DRAG_BEGIN, "DRAG_BEGIN" },
		{ NOTIFICATION_DRAG_END, "DRAG_END" },
	};
	const auto found = names.find(p_what);
	if (found != names.end()) {
		record(found->second);
	}
}

void GuiLogControl::gui_input(const Ref<InputEvent> &p_event) {
	std::string what = "input";
	Vector2 at;
	if (const InputEventMouseButton *button = Object::cast_to<InputEventMouseButton>(p_event.ptr())) {
		what = std::string(button->is_pressed() ? "press" : "release") + std::to_string(int(button->get_button_index()));
		at = button->get_position();
	} else if (const InputEventMouseMotion *motion = Object::cast_to<InputEventMouseMotion>(p_event.ptr())) {
		what = "motion";
		at = motion->get_position();
	} else if (const InputEventKey *key = Object::cast_to<InputEventKey>(p_event.ptr())) {
		what = "key" + std::to_string(int(key->get_keycode()));
	}
	if (p_event->get_device() == -2) {
		what += "(synthetic)";
	}
	std::string entry = what + " " + gui_test_text(get_name());
	if (Object::cast_to<InputEventMouse>(p_event.ptr())) {
		entry += " @" + std::to_string(int(at.x)) + "," + std::to_string(int(at.y));
	}
	if (log) {
		log->push_back(entry);
	}
	if (on_input) {
		on_input(this, p_event);
	}
}

void GuiLogControl::listen_to_hover_signals() {
	connect("mouse_entered", callable_mp(this, &GuiLogControl::signal_mouse_entered));
	connect("mouse_exited", callable_mp(this, &GuiLogControl::signal_mouse_exited));
}

void GuiTreeFixture::SetUp() {
	// The project settings define the built-in "input/" actions only when an input map exists.
	input_map = memnew<InputMap>();
	CanvasTreeFixture::SetUp();
	if (!ClassDB::class_exists("GuiLogControl")) {
		ClassDB::register_class<Control>();
		ClassDB::register_class<Label>();
		ClassDB::register_class<GuiLogControl>();
	}
	input = memnew<Input>();
	input_map->load_from_project_settings();
	// The viewport core joins "_viewports" on entering the tree; the root entered before any test ran.
	if (!root()->is_in_group("_viewports")) {
		root()->add_to_group("_viewports");
	}
	// The root window hovers only inside its visible rectangle.
	root()->set_size(Vector2i(800, 600));
	root()->mouse_in_viewport = true;
}

void GuiTreeFixture::TearDown() {
	CanvasTreeFixture::TearDown();
	memdelete(input_map);
	memdelete(input);
}

GuiLogControl *GuiTreeFixture::make_control(const char *p_name, const Rect2 &p_rect, Node *p_parent,
		Control::MouseFilter p_filter) {
	GuiLogControl *control = memnew<GuiLogControl>();
	control->set_name(p_name);
	control->log = &gui_log;
	control->set_position(p_rect.position);
	control->set_size(p_rect.size);
	control->set_mouse_filter(p_filter);
	control->listen_to_hover_signals();
	p_parent->add_child(control);
	return control;
}

void GuiTreeFixture::send(const Ref<InputEvent> &p_event) {
	root()->_clear_input_handled();
	if (const InputEventMouse *mouse = Object::cast_to<InputEventMouse>(p_event.ptr())) {
		// Without a display server the root reads the mouse position from Input, as the event pipeline sets it.
		input->set_mouse_position(mouse->get_global_position());
		root()->update_mouse_from_event(p_event);
		root()->_refresh_mouse_over(mouse->get_position());
	}
	root()->_gui_input_event(p_event);
}

Ref<InputEventMouseButton> gui_test_button(const Vector2 &p_position, MouseButton p_button, bool p_pressed,
		int64_t p_mask) {
	Ref<InputEventMouseButton> event;
	event.instantiate();
	event->set_position(p_position);
	event->set_global_position(p_position);
	event->set_button_index(p_button);
	event->set_pressed(p_pressed);
	event->set_button_mask(BitField<MouseButtonMask>(p_mask));
	return event;
}

Ref<InputEventMouseMotion> gui_test_motion(const Vector2 &p_position, const Vector2 &p_relative, int64_t p_mask) {
	Ref<InputEventMouseMotion> event;
	event.instantiate();
	event->set_position(p_position);
	event->set_global_position(p_position);
	event->set_relative(p_relative);
	event->set_button_mask(BitField<MouseButtonMask>(p_mask));
	return event;
}

void GuiTreeFixture::move_to(const Vector2 &p_position, const Vector2 &p_relative, int64_t p_mask) {
	send(gui_test_motion(p_position, p_relative, p_mask));
}

void GuiTreeFixture::button(const Vector2 &p_position, MouseButton p_button, bool p_pressed, int64_t p_mask) {
	send(gui_test_button(p_position, p_button, p_pressed, p_mask));
}

void GuiTreeFixture::key(Key p_key, bool p_pressed, bool p_echo) {
	Ref<InputEventKey> event;
	event.instantiate();
	event->set_keycode(p_key);
	event->set_physical_keycode(p_key);
	event->set_pressed(p_pressed);
	event->set_echo(p_echo);
	send(event);
}
