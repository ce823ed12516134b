// Viewport GUI tooltips: scheduling after the mouse rests on a control, the tooltip text, and fitting it on screen.
#include "scene/main/viewport.h"

#include "core/object/callable_mp.h"
#include "scene/gui/control.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"

namespace {

void viewport_tooltip_release_timer(Ref<SceneTreeTimer> &r_timer) {
	if (r_timer.is_valid()) {
		r_timer->disconnect_all();
		r_timer.unref();
	}
}

} // namespace

void Viewport::_gui_schedule_tooltip(Control *p_over, const Vector2 &p_local) {
	if (gui.tooltip_popup) {
		if (gui.tooltip_owner) {
			const Vector2 at_owner =
					gui.tooltip_owner->get_global_transform_with_canvas().affine_inverse().xform(gui.last_mouse_position);
			const String text = _gui_get_tooltip(p_over, at_owner).strip_edges();
			if (text == gui.tooltip_text) {
				return;
			}
		}
		_gui_cancel_tooltip();
	}
	if (!p_over->can_process()) {
		return;
	}
	const Vector2 position = p_over->get_screen_transform().xform(p_local);
	if (p_over == gui.tooltip_owner && gui.tooltip_position.distance_squared_to(position) <= 25.0f) {
		return;
	}
	viewport_tooltip_release_timer(gui.tooltip_timer);
	gui.tooltip_owner = p_over;
	gui.tooltip_position = position;
	SceneTree *tree = get_tree();
	if (tree == nullptr) {
		return;
	}
	gui.tooltip_timer = tree->create_timer(gui.tooltip_delay_sec, true, false, false);
	gui.tooltip_timer->set_count_unscaled(true);
	static const StringName timeout("timeout");
	gui.tooltip_timer->connect(timeout, callable_mp(this, &Viewport::_gui_show_tooltip));
}

String Viewport::_gui_get_tooltip(Control *p_control, const Vector2 &p_pos, Control **r_tooltip_owner) {
	String text;
	Vector2 pos = p_pos;
	for (Control *control = p_control; control; control = control->get_parent_control()) {
		text = control->get_tooltip(pos);
		if (r_tooltip_owner) {
			*r_tooltip_owner = control;
		}
		if (!text.is_empty()) {
			break;
		}
		if (control->get_mouse_filter_with_override() == Control::MOUSE_FILTER_STOP || control->is_set_as_top_level()) {
			break;
		}
		pos = control->get_transform().xform(pos);
	}
	return text;
}

void Viewport::_gui_cancel_tooltip() {
	gui.tooltip_owner = nullptr;
	gui.tooltip_text = String();
	viewport_tooltip_release_timer(gui.tooltip_timer);
	// The popup clears gui.tooltip_popup itself once it is really freed.
	if (gui.tooltip_popup) {
		gui.tooltip_popup->queue_free();
	}
}

void Viewport::show_tooltip(Control *p_control) {
	ERR_FAIL_NULL(p_control);
	viewport_tooltip_release_timer(gui.tooltip_timer);
	gui.tooltip_owner = p_control;
	_gui_show_tooltip();
}

// The tooltip text and the answering control; the popup that shows them needs the popup window family.
void Viewport::_gui_show_tooltip() {
	if (gui.tooltip_owner == nullptr) {
		return;
	}
	Control *answering = nullptr;
	const Vector2 at_owner =
			gui.tooltip_owner->get_global_transform_with_canvas().affine_inverse().xform(gui.last_mouse_position);
	gui.tooltip_text = _gui_get_tooltip(gui.tooltip_owner, at_owner, &answering).strip_edges();
	Control *custom = answering ? answering->make_custom_tooltip(gui.tooltip_text) : nullptr;
	if (custom && !custom->is_visible()) {
		memdelete(custom);
		return;
	}
	if (custom == nullptr && gui.tooltip_text.is_empty()) {
		return;
	}
	if (gui.tooltip_popup) {
		Window *old = gui.tooltip_popup;
		gui.tooltip_popup = nullptr;
		gui.tooltip_label = nullptr;
		if (Node *parent = old->get_parent()) {
			parent->remove_child(old);
		}
		memdelete(old);
	}
	if (custom) {
		memdelete(custom);
	}
}

Rect2i Viewport::_gui_fit_tooltip_rect(Rect2i p_rect, const Rect2i &p_visible, const Vector2 &p_tooltip_position,
		const Vector2 &p_offset) {
	for (int axis = 0; axis < 2; axis++) {
		const int32_t visible_start = p_visible.position[axis];
		const int32_t visible_end = visible_start + p_visible.size[axis];
		if (p_rect.position[axis] + p_rect.size[axis] > visible_end) {
			p_rect.position[axis] = int32_t(p_tooltip_position[axis] - p_rect.size[axis] - p_offset[axis]);
			if (p_rect.position[axis] < visible_start) {
				p_rect.position[axis] = visible_end - p_rect.size[axis];
			}
		} else if (p_rect.position[axis] < visible_start) {
			p_rect.position[axis] = visible_start;
		}
	}
	return p_rect;
}

// The tooltip popup is being freed: it is no longer this viewport's to show or delete.
void Viewport::_gui_forget_tooltip() {
	gui.tooltip_popup = nullptr;
	gui.tooltip_label = nullptr;
}
