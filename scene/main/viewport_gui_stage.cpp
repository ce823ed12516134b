// Viewport: the least GUI stage routing needs until the GUI dispatch, focus, drag and embedding land here.
#include "scene/main/viewport.h"

#include "core/input/input_event.h"
#include "core/variant/variant.h"
#include "scene/gui/control.h"
#include "scene/main/window.h"

// No control hit testing or focus exists yet: the GUI takes no event, so routing goes on to the later stages.
void Viewport::_gui_input_event(const Ref<InputEvent> & /*p_event*/) {
}

void Viewport::_gui_cleanup_internal_state(const Ref<InputEvent> & /*p_event*/) {
}

void Viewport::_gui_release_mouse_capture() {
}

void Viewport::_gui_cancel_tooltip() {
}

void Viewport::_gui_forget_tooltip() {
}

bool Viewport::_sub_windows_forward_input(const Ref<InputEvent> & /*p_event*/) {
	return false;
}

void Viewport::_project_settings_changed() {
}

void Viewport::_refresh_mouse_over(const Vector2 &p_position) {
	gui.last_mouse_position = p_position;
}

void Viewport::_mouse_left_viewport() {
	if (!is_inside_tree() || disable_input) {
		return;
	}
	notification(NOTIFICATION_VP_MOUSE_EXIT);
}

void Viewport::update_mouse_cursor_state() {
	Window *base = get_base_window();
	if (base != nullptr && base != static_cast<Node *>(this)) {
		base->update_mouse_cursor_state();
	}
}

void Viewport::push_text_input(const String & /*p_text*/) {
}

void Viewport::gui_cancel_drag() {
}

Variant Viewport::gui_get_drag_data() const {
	return Variant();
}

String Viewport::gui_get_drag_description() const {
	return String();
}

void Viewport::gui_set_drag_description(const String & /*p_description*/) {
}

bool Viewport::gui_is_dragging() const {
	return false;
}

bool Viewport::gui_is_drag_successful() const {
	return false;
}

void Viewport::gui_release_focus() {
}

Control *Viewport::gui_get_focus_owner() const {
	return nullptr;
}

Control *Viewport::gui_get_hovered_control() const {
	return nullptr;
}

void Viewport::_gui_remove_focus_for_window(Node * /*p_window*/) {
}

Array Viewport::get_embedded_subwindows() const {
	Array windows;
	windows.set_typed(Variant::OBJECT, StringName("Window"), Variant());
	return windows;
}
