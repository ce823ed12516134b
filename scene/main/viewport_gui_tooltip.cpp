// Viewport GUI tooltips: scheduling after the mouse rests on a control, the tooltip text, and fitting it on screen.
#include "scene/main/viewport.h"

#include "core/object/callable_mp.h"
#include "core/config/project_settings.h"
#include "scene/gui/control.h"
#include "scene/gui/label.h"
#include "scene/gui/popup_panel.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"
#include "servers/display/display_server.h"

#include <algorithm>

namespace {

// The default tooltip is a label; a custom one is the answering control's own. Either fills the panel.
PopupPanel *viewport_tooltip_make_panel(Control *p_answering, const Vector2 &p_at_owner, Control *p_custom,
		const String &p_text, Label **r_label) {
	PopupPanel *panel = memnew<PopupPanel>();
	panel->set_theme_type_variation("TooltipPanel");
	Control *content = p_custom;
	if (content == nullptr) {
		Label *label = memnew<Label>();
		label->set_theme_type_variation("TooltipLabel");
		label->set_text(p_text);
		label->set_auto_translate_mode(
				Node::AutoTranslateMode(p_answering->get_tooltip_auto_translate_mode_at(p_at_owner)));
		content = label;
		*r_label = label;
	}
	// Resize mode 0 keeps the content at least at its minimum size.
	content->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT, 0, 0);
	panel->add_child(content);
	return panel;
}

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
	if (answering == nullptr) {
		if (custom) {
			memdelete(custom);
		}
		return;
	}
	PopupPanel *panel = viewport_tooltip_make_panel(answering, at_owner, custom, gui.tooltip_text, &gui.tooltip_label);
	if (custom == nullptr) {
		static const StringName mouse_entered("mouse_entered");
		panel->connect(mouse_entered, callable_mp(this, &Viewport::_gui_cancel_tooltip));
	}
	panel->set_flag(Window::FLAG_NO_FOCUS, true);
	panel->set_flag(Window::FLAG_POPUP, false);
	panel->set_flag(Window::FLAG_MOUSE_PASSTHROUGH, true);
	panel->set_wrap_controls(true);
	panel->set_default_canvas_item_texture_filter(get_default_canvas_item_texture_filter());
	panel->set_default_canvas_item_texture_repeat(get_default_canvas_item_texture_repeat());
	panel->set_tooltip_owner_viewport(this);
	gui.tooltip_popup = panel;
	answering->add_child(panel);
	_gui_place_tooltip(panel);
}

// Scale, offset and the rectangle the tooltip must fit in, then the popup unless another popup is active.
void Viewport::_gui_place_tooltip(Window *p_panel) {
	const Vector2 anchor_scale = get_popup_anchor_transform().get_scale();
	const real_t scale = std::min(anchor_scale.x, anchor_scale.y);
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	static const StringName offset_setting("display/mouse_cursor/tooltip_position_offset");
	const Vector2 offset =
			(settings && settings->has_setting(offset_setting) ? Vector2(settings->get(offset_setting)) : Vector2(10, 10)) *
			scale;
	// Not shown yet: the viewport that will embed the panel, if any.
	Viewport *panel_embedder = p_panel->find_embedder();
	Window *base_window = Object::cast_to<Window>(panel_embedder);
	if (base_window == nullptr) {
		base_window = p_panel->find_parent_visible_window();
	}
	DisplayServer *display = DisplayServer::get_singleton();
	Rect2i visible;
	if (panel_embedder) {
		const Vector2 override_size = panel_embedder->get_internal_size_2d_override();
		Vector2i area = override_size != Vector2() ? Vector2i(override_size) : panel_embedder->get_internal_size();
		if (area == Vector2i() && display) {
			area = display->window_get_size(DisplayServerEnums::MAIN_WINDOW_ID);
		}
		visible = Rect2i(Vector2i(), area);
	} else if (base_window) {
		visible = base_window->get_usable_parent_rect();
	}
	p_panel->set_content_scale_factor(float(scale));
	Rect2i rect(Vector2i(gui.tooltip_position + offset), Vector2i((p_panel->get_contents_minimum_size() * scale).ceil()));
	const Vector2i max_size = p_panel->get_max_size();
	rect.size = Vector2i(max_size.x > 0 ? std::min(rect.size.x, max_size.x) : rect.size.x,
			max_size.y > 0 ? std::min(rect.size.y, max_size.y) : rect.size.y);
	if (!(display && display->has_feature(DisplayServerEnums::FEATURE_SELF_FITTING_WINDOWS) && panel_embedder == nullptr)) {
		rect = _gui_fit_tooltip_rect(rect, visible, gui.tooltip_position, offset);
	}
	const int64_t active_popup = display ? display->window_get_active_popup() : DisplayServerEnums::INVALID_WINDOW_ID;
	if (active_popup == DisplayServerEnums::INVALID_WINDOW_ID ||
			(base_window && active_popup == base_window->get_window_id())) {
		p_panel->popup(rect);
	}
	p_panel->child_controls_changed();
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
