// Viewport GUI focus: one focus owner per base window, key and action events to it, and navigation by the ui_ actions.
#include "scene/main/viewport.h"

#include "core/config/project_settings.h"
#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/object/object_db.h"
#include "scene/gui/control.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"

#include <mutex>

namespace {

const StringName &viewport_focus_group() {
	static const StringName name("_viewports");
	return name;
}

// "gui/common/show_focus_state_on_pointer_event": 0 never, 1 text input controls, 2 always.
int viewport_focus_show_state_setting() {
	static std::mutex lock;
	static uint32_t cached_version = 0;
	static int cached_value = 1;
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr) {
		return 1;
	}
	std::lock_guard<std::mutex> guard(lock);
	if (cached_version != settings->get_change_version()) {
		static const StringName name("gui/common/show_focus_state_on_pointer_event");
		const Variant value = settings->has_setting(name) ? settings->get_setting_with_override(name) : Variant(1);
		cached_value = value.get_type() == Variant::INT ? int(value) : 1;
		cached_version = settings->get_change_version();
	}
	return cached_value;
}

// A joypad stick counts only when it was just pressed; everything else may repeat.
bool viewport_focus_matches(const Ref<InputEvent> &p_event, const char *p_action) {
	const StringName action(p_action);
	if (Object::cast_to<InputEventJoypadMotion>(p_event.ptr())) {
		Input *input = Input::get_singleton();
		return p_event->is_action_pressed(action, false, false) && input &&
				input->is_action_just_pressed_by_event(action, p_event, false);
	}
	return p_event->is_action_pressed(action, true, true);
}

} // namespace

bool Viewport::_gui_is_focus_hiding_allowed() const {
	return viewport_focus_show_state_setting() < 2;
}

void Viewport::_gui_control_grab_focus(Control *p_control, bool p_hide_focus) {
	if (gui.focus_owner == p_control) {
		if (gui.focus_hidden != p_hide_focus && _gui_is_focus_hiding_allowed()) {
			gui.focus_hidden = p_hide_focus;
			p_control->queue_redraw();
		}
		return;
	}
	Window *base = get_base_window();
	SceneTree *tree = get_tree();
	bool reached_self = false;
	if (tree) {
		for (Node *member : tree->get_group_nodes(viewport_focus_group())) {
			if (Viewport *viewport = Object::cast_to<Viewport>(member)) {
				viewport->_gui_remove_focus_for_window(base);
				reached_self = reached_self || viewport == this;
			}
		}
	}
	if (!reached_self) {
		_gui_remove_focus_for_window(base);
	}
	if (!p_control->is_inside_tree() || p_control->get_viewport() != this) {
		return;
	}
	gui.focus_owner = p_control;
	if (_gui_is_focus_hiding_allowed()) {
		gui.focus_hidden = p_hide_focus;
	}
	static const StringName focus_changed("gui_focus_changed");
	const ObjectID id = p_control->get_instance_id();
	emit_signal(focus_changed, p_control);
	if (ObjectDB::get_instance(id) == nullptr || gui.focus_owner != p_control) {
		return;
	}
	p_control->notification(Control::NOTIFICATION_FOCUS_ENTER);
	if (ObjectDB::get_instance(id) != nullptr) {
		p_control->queue_redraw();
	}
}

bool Viewport::_gui_control_has_focus(const Control *p_control, bool p_ignore_hidden_focus) const {
	if (p_ignore_hidden_focus && gui.focus_hidden) {
		return false;
	}
	return gui.focus_owner == p_control;
}

void Viewport::gui_release_focus() {
	Control *owner = gui.focus_owner;
	if (owner == nullptr) {
		return;
	}
	gui.focus_owner = nullptr;
	const ObjectID id = owner->get_instance_id();
	owner->notification(Control::NOTIFICATION_FOCUS_EXIT, true);
	if (ObjectDB::get_instance(id) != nullptr) {
		owner->queue_redraw();
	}
}

void Viewport::_gui_remove_focus_for_window(Node *p_window) {
	if (get_base_window() != p_window) {
		return;
	}
	gui_release_focus();
}

void Viewport::_project_settings_changed() {
	if (gui.focus_hidden && !_gui_is_focus_hiding_allowed()) {
		gui.focus_hidden = false;
		if (gui.focus_owner) {
			gui.focus_owner->queue_redraw();
		}
	}
}

void Viewport::push_text_input(const String &p_text) {
	_push_text_input(p_text, false);
}

void Viewport::_push_text_input(const String &p_text, bool p_flag) {
	Viewport *target = this;
	bool handed_down = false;
	while (target->gui.focused_subwindow) {
		target = target->gui.focused_subwindow;
		handed_down = true;
	}
	Control *owner = target->gui.focus_owner;
	static const StringName set_text("_set_text");
	if (owner && owner->has_method(set_text)) {
		owner->call(set_text, p_text, handed_down ? false : p_flag);
	}
}

void Viewport::_gui_action_input(const Ref<InputEvent> &p_event) {
	static const StringName ui_cancel("ui_cancel");
	Input *input = Input::get_singleton();
	if (gui.dragging && p_event->is_action_pressed(ui_cancel, false, false) && input &&
			input->is_action_just_pressed(ui_cancel)) {
		_gui_end_drag(nullptr, Vector2());
		set_input_as_handled();
		return;
	}
	if (p_event->is_action_pressed(ui_cancel, false, false)) {
		_gui_cancel_tooltip();
		if (gui.tooltip_popup) {
			set_input_as_handled();
			return;
		}
	}
	if (gui.focus_owner && !gui.focus_owner->is_visible_in_tree()) {
		gui.focus_owner->release_focus();
	}
	if (gui.focus_owner && gui.focus_owner->can_process()) {
		Control *owner = gui.focus_owner;
		const ObjectID id = owner->get_instance_id();
		owner->_call_gui_input(p_event);
		const bool focus_owner_freed = ObjectDB::get_instance(id) == nullptr;
		ERR_FAIL_COND(focus_owner_freed);
		if (!is_inside_tree() || is_input_handled()) {
			return;
		}
	}
	_gui_navigate(p_event);
}

void Viewport::_gui_navigate(const Ref<InputEvent> &p_event) {
	Control *from = gui.focus_owner;
	for (int index = 0; from == nullptr && index < get_child_count(true); index++) {
		Control *child = Object::cast_to<Control>(get_child(index, true));
		if (child && child->is_visible_in_tree() && !child->is_set_as_top_level()) {
			from = child;
		}
	}
	if (from == nullptr || !p_event->is_pressed()) {
		return;
	}
	Control *next = nullptr;
	bool navigated = false;
	if (viewport_focus_matches(p_event, "ui_focus_next")) {
		next = from->find_next_valid_focus();
		navigated = true;
	}
	if (viewport_focus_matches(p_event, "ui_focus_prev")) {
		next = from->find_prev_valid_focus();
		navigated = true;
	}
	if (viewport_focus_matches(p_event, "ui_accessibility_drag_and_drop")) {
		Viewport *section_root = get_gui_section_root();
		if (section_root && section_root->gui.global_dragging) {
			from->accessibility_drop();
		} else {
			from->accessibility_drag();
		}
	}
	static const char *const sides[] = { "ui_up", "ui_left", "ui_right", "ui_down" };
	static const int side_index[] = { 1, 0, 2, 3 };
	for (int i = 0; i < 4; i++) {
		if (viewport_focus_matches(p_event, sides[i])) {
			next = from->_get_focus_neighbor(side_index[i]);
			navigated = true;
		}
	}
	if (next) {
		next->grab_focus(false);
		set_input_as_handled();
		return;
	}
	if (navigated && gui.focus_hidden && gui.focus_owner) {
		gui.focus_hidden = false;
		gui.focus_owner->queue_redraw();
	}
}
