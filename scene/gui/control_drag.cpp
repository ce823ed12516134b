// Control: drag data, drop acceptance and tooltips, answered by the control's script when it implements them.
#include "scene/gui/control.h"

#include "scene/main/viewport.h"

Variant Control::get_drag_data(const Vector2 &p_pos) {
	Variant data;
	_zmvirtual__get_drag_data_call(p_pos, data);
	return data;
}

bool Control::can_drop_data(const Vector2 &p_pos, const Variant &p_data) const {
	bool accepted = false;
	_zmvirtual__can_drop_data_call(p_pos, p_data, accepted);
	return accepted;
}

void Control::drop_data(const Vector2 &p_pos, const Variant &p_data) {
	_zmvirtual__drop_data_call(p_pos, p_data);
}

void Control::force_drag(const Variant &p_data, Control *p_preview) {
	ERR_FAIL_COND(!is_inside_tree());
	ERR_FAIL_COND(p_data.get_type() == Variant::NIL);
	Viewport *viewport = get_viewport();
	viewport->_gui_set_global_dragging(true);
	viewport->_gui_force_drag(this, p_data, p_preview);
}

void Control::set_drag_preview(Control *p_control) {
	ERR_FAIL_COND(!is_inside_tree());
	get_viewport()->_gui_set_drag_preview(this, p_control);
}

String Control::get_tooltip(const Vector2 &p_pos) const {
	String text;
	if (_zmvirtual__get_tooltip_call(p_pos, text)) {
		return text;
	}
	return tooltip_text;
}

Control *Control::make_custom_tooltip(const String &p_text) const {
	Object *made = nullptr;
	_zmvirtual__make_custom_tooltip_call(p_text, made);
	return Object::cast_to<Control>(made);
}

int Control::get_tooltip_auto_translate_mode_at(const Vector2 &p_pos) const {
	int mode = 0;
	_zmvirtual__get_tooltip_auto_translate_mode_at_call(p_pos, mode);
	return mode;
}
