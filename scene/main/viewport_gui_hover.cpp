// Viewport GUI hover: which controls are under the mouse, and their enter and exit notifications and signals.
#include "scene/main/viewport.h"

#include "core/object/callable_mp.h"
#include "core/object/object_db.h"
#include "scene/gui/control.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"

namespace {

const StringName &viewport_hover_entered_signal() {
	static const StringName name("mouse_entered");
	return name;
}

const StringName &viewport_hover_exited_signal() {
	static const StringName name("mouse_exited");
	return name;
}

Control *viewport_hover_control(ObjectID p_id) {
	return Object::cast_to<Control>(ObjectDB::get_instance(p_id));
}

void viewport_hover_enter(Control *p_control) {
	const ObjectID id = p_control->get_instance_id();
	p_control->notification(Control::NOTIFICATION_MOUSE_ENTER);
	if (ObjectDB::get_instance(id) != nullptr) {
		p_control->emit_signal(viewport_hover_entered_signal());
	}
}

void viewport_hover_exit(Control *p_control) {
	const ObjectID id = p_control->get_instance_id();
	p_control->notification(Control::NOTIFICATION_MOUSE_EXIT);
	if (ObjectDB::get_instance(id) != nullptr) {
		p_control->emit_signal(viewport_hover_exited_signal());
	}
}

} // namespace

void Viewport::_refresh_mouse_over(const Vector2 &p_position) {
	gui.last_mouse_position = p_position;
	if (_sub_windows_refresh_mouse_over(p_position)) {
		return;
	}
	Control *over = gui_find_control(p_position);
	Viewport *section_root = get_gui_section_root();
	if (section_root) {
		section_root->gui.hover_target = over;
	}
	const ObjectID over_id = over ? over->get_instance_id() : ObjectID();
	if (over_id == gui.hovered_id) {
		if (over == nullptr && !gui.hover_chain.is_empty()) {
			_gui_clear_hover(nullptr);
		}
		return;
	}
	Vector<ObjectID> entering;
	Control *common = nullptr;
	for (CanvasItem *item = over; item; item = item->get_parent_item()) {
		if (Control *control = Object::cast_to<Control>(item)) {
			const Control::MouseFilter filter = control->get_mouse_filter_with_override();
			if (filter != Control::MOUSE_FILTER_IGNORE) {
				if (gui.hover_chain.has(control->get_instance_id())) {
					common = control;
					break;
				}
				entering.push_back(control->get_instance_id());
			}
			if (filter == Control::MOUSE_FILTER_STOP) {
				break;
			}
		}
		if (item->is_set_as_top_level()) {
			break;
		}
	}
	if (gui.hovered_id.is_valid() || !gui.hover_chain.is_empty()) {
		_gui_clear_hover(common);
	}
	if (over == nullptr) {
		return;
	}
	gui.hovered_id = over_id;
	gui.sending_hover_notifications = true;
	for (int64_t i = entering.size() - 1; i >= 0; i--) {
		if (Control *control = viewport_hover_control(entering[i])) {
			gui.hover_chain.push_back(entering[i]);
			viewport_hover_enter(control);
		}
	}
	if (Control *still_over = viewport_hover_control(over_id)) {
		still_over->notification(Control::NOTIFICATION_MOUSE_ENTER_SELF);
	}
	gui.sending_hover_notifications = false;
}

void Viewport::_mouse_left_viewport() {
	if (!is_inside_tree() || is_input_disabled()) {
		return;
	}
	if (gui.subwindow_over) {
		Window *window = gui.subwindow_over;
		gui.subwindow_over = nullptr;
		window->_mouse_left_viewport();
	} else if (gui.hovered_id.is_valid() || !gui.hover_chain.is_empty()) {
		_gui_clear_hover(nullptr);
	}
	notification(NOTIFICATION_VP_MOUSE_EXIT);
}

void Viewport::_gui_clear_hover_by_id(uint64_t p_until) {
	_gui_clear_hover(viewport_hover_control(ObjectID(p_until)));
}

void Viewport::_gui_clear_hover(Control *p_until) {
	if (gui.sending_hover_notifications) {
		const Variant until = uint64_t(p_until ? p_until->get_instance_id() : ObjectID());
		const Variant *args[] = { &until };
		callable_mp(this, &Viewport::_gui_clear_hover_by_id).call_deferredp(args, 1);
		return;
	}
	_gui_cancel_tooltip();
	Control *hovered = gui_get_hovered_control();
	gui.sending_hover_notifications = true;
	if (hovered && hovered->is_inside_tree()) {
		hovered->notification(Control::NOTIFICATION_MOUSE_EXIT_SELF);
	}
	Viewport *section_root = get_gui_section_root();
	if (section_root && hovered && section_root->gui.hover_target == hovered) {
		section_root->gui.hover_target = nullptr;
	}
	gui.hovered_id = ObjectID();
	const int64_t keep = p_until ? gui.hover_chain.find(p_until->get_instance_id()) + 1 : 0;
	Vector<ObjectID> removed;
	for (int64_t i = keep; i < gui.hover_chain.size(); i++) {
		removed.push_back(gui.hover_chain[i]);
	}
	gui.hover_chain.resize(keep);
	for (int64_t i = removed.size() - 1; i >= 0; i--) {
		Control *control = viewport_hover_control(removed[i]);
		if (control && control->is_inside_tree()) {
			viewport_hover_exit(control);
		}
	}
	gui.sending_hover_notifications = false;
}

void Viewport::_gui_revalidate_hover() {
	Control *hovered = gui_get_hovered_control();
	if (hovered == nullptr || gui.hover_chain.is_empty()) {
		return;
	}
	if (gui.sending_hover_notifications) {
		SceneTree *tree = get_tree();
		static const StringName process_frame("process_frame");
		const Callable again = callable_mp(this, &Viewport::_gui_revalidate_hover);
		if (tree && !tree->is_connected(process_frame, again)) {
			tree->connect(process_frame, again, CONNECT_ONE_SHOT);
		}
		return;
	}
	bool leaving = false;
	bool top_reached = false;
	Vector<int64_t> exiting;
	Vector<ObjectID> new_chain;
	Vector<ObjectID> entering;
	CanvasItem *item = hovered;
	while (item) {
		if (Control *control = Object::cast_to<Control>(item)) {
			const ObjectID id = control->get_instance_id();
			const Control::MouseFilter filter = control->get_mouse_filter_with_override();
			const bool stays = !leaving && filter != Control::MOUSE_FILTER_IGNORE;
			const int64_t index = gui.hover_chain.find(id);
			if (index != -1) {
				top_reached = top_reached || index == 0;
				if (!stays) {
					exiting.push_back(index);
					if (index == 0 && leaving) {
						break;
					}
				}
			}
			if (stays) {
				new_chain.push_back(id);
				if (index == -1) {
					entering.push_back(id);
				}
			}
			if (filter == Control::MOUSE_FILTER_STOP) {
				leaving = true;
				if (top_reached) {
					break;
				}
			}
		}
		if (!item->is_set_as_top_level()) {
			item = item->get_parent_item();
			continue;
		}
		if (top_reached || item->get_parent() == nullptr) {
			break;
		}
		leaving = true;
		item = Object::cast_to<CanvasItem>(item->get_parent());
	}
	if (!exiting.is_empty()) {
		gui.sending_hover_notifications = true;
		if (exiting[0] == gui.hover_chain.size() - 1) {
			hovered->notification(Control::NOTIFICATION_MOUSE_EXIT_SELF);
			gui.hovered_id = ObjectID();
		}
		for (const int64_t index : exiting) {
			if (Control *control = viewport_hover_control(gui.hover_chain[index])) {
				viewport_hover_exit(control);
			}
		}
		gui.sending_hover_notifications = false;
	}
	if (exiting.is_empty() && entering.is_empty()) {
		return;
	}
	gui.sending_hover_notifications = true;
	gui.hover_chain.clear();
	for (int64_t i = new_chain.size() - 1; i >= 0; i--) {
		gui.hover_chain.push_back(new_chain[i]);
	}
	for (int64_t i = entering.size() - 1; i >= 0; i--) {
		if (Control *control = viewport_hover_control(entering[i])) {
			viewport_hover_enter(control);
		}
	}
	gui.sending_hover_notifications = false;
}
