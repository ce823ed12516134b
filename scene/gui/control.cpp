// Control: input delivery, hit testing, mouse filters, geometry and the hooks into its viewport.
#include "scene/gui/control.h"

#include "core/input/input_event.h"
#include "core/object/callable_mp.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "scene/main/viewport.h"
#include "scene/theme/theme_owner.h"

namespace {

const StringName &control_gui_input_signal() {
	static const StringName name("gui_input");
	return name;
}

const StringName &control_child_order_signal() {
	static const StringName name("child_order_changed");
	return name;
}

} // namespace

void Control::_call_gui_input(const Ref<InputEvent> &p_event) {
	ERR_FAIL_COND(p_event.is_null());
	// Engine-made events (device -2) reach only the native handler.
	const bool from_user = p_event->get_device() != -2;
	const ObjectID id = get_instance_id();
	if (from_user) {
		emit_signal(control_gui_input_signal(), p_event);
		// A handler may free this control: nothing of it may be touched then.
		if (ObjectDB::get_instance(id) == nullptr) {
			return;
		}
	}
	if (!is_inside_tree() || get_viewport()->is_input_handled()) {
		return;
	}
	if (from_user) {
		_zmvirtual__gui_input_call(p_event);
		if (ObjectDB::get_instance(id) == nullptr || !is_inside_tree() || get_viewport()->is_input_handled()) {
			return;
		}
	}
	gui_input(p_event);
}

void Control::accept_event() {
	if (is_inside_tree()) {
		get_viewport()->set_input_as_handled();
	}
}

void Control::set_mouse_filter(MouseFilter p_filter) {
	ERR_FAIL_INDEX(int(p_filter), 3);
	if (mouse_filter == p_filter) {
		return;
	}
	mouse_filter = p_filter;
	if (is_inside_tree()) {
		get_viewport()->_gui_revalidate_hover();
	}
}

void Control::set_mouse_behavior_recursive(MouseBehaviorRecursive p_behavior) {
	ERR_FAIL_INDEX(int(p_behavior), 3);
	mouse_behavior_recursive = p_behavior;
}

Control::MouseFilter Control::get_mouse_filter_with_override() const {
	for (const Control *walk = this; walk; walk = walk->get_parent_control()) {
		if (walk->mouse_behavior_recursive == MOUSE_BEHAVIOR_DISABLED) {
			return MOUSE_FILTER_IGNORE;
		}
		if (walk->mouse_behavior_recursive == MOUSE_BEHAVIOR_ENABLED) {
			break;
		}
	}
	return mouse_filter;
}

void Control::set_clip_contents(bool p_clip) {
	clip_contents = p_clip;
	queue_redraw();
}

bool Control::has_point(const Vector2 &p_point) const {
	bool inside = false;
	if (_zmvirtual__has_point_call(p_point, inside)) {
		return inside;
	}
	return p_point.x >= 0 && p_point.y >= 0 && p_point.x < size.x && p_point.y < size.y;
}

Input::CursorShape Control::get_cursor_shape(const Vector2 &) const {
	return default_cursor_shape;
}

Control *Control::get_parent_control() const {
	return Object::cast_to<Control>(get_parent_item());
}

Control *Control::get_root_parent_control() const {
	const Control *root = this;
	for (const Control *walk = this; walk; walk = walk->get_parent_control()) {
		root = walk;
	}
	return const_cast<Control *>(root);
}

void Control::set_position(const Vector2 &p_position, bool) {
	if (position == p_position) {
		return;
	}
	position = p_position;
	item_rect_changed(false);
	_notify_transform();
}

void Control::set_size(const Vector2 &p_size) {
	const Vector2 new_size = p_size.max(get_combined_minimum_size());
	if (size == new_size) {
		return;
	}
	size = new_size;
	item_rect_changed(true);
	if (is_inside_tree()) {
		notification(NOTIFICATION_RESIZED);
	}
}

// Only the full-rect preset is asked of controls so far: it covers the parent's rectangle.
void Control::set_anchors_and_offsets_preset(LayoutPreset p_preset, int, int p_margin) {
	ERR_FAIL_COND(p_preset != PRESET_FULL_RECT);
	const CanvasItem *parent = get_parent_item();
	const Rect2 parent_rect = parent ? parent->get_anchor_rect() : Rect2();
	set_position(parent_rect.position + Vector2(p_margin, p_margin));
	set_size(parent_rect.size - Vector2(p_margin, p_margin) * 2);
}

void Control::set_custom_minimum_size(const Vector2 &p_size) {
	if (custom_minimum_size == p_size) {
		return;
	}
	custom_minimum_size = p_size;
	update_minimum_size();
}

Vector2 Control::get_combined_minimum_size() const {
	return get_minimum_size().max(custom_minimum_size);
}

void Control::update_minimum_size() {
	if (!is_inside_tree()) {
		return;
	}
	static const StringName minimum_size_changed("minimum_size_changed");
	const Vector2 minimum = get_combined_minimum_size();
	if (size.x < minimum.x || size.y < minimum.y) {
		set_size(size);
	}
	emit_signal(minimum_size_changed);
}

bool Control::is_layout_rtl() const {
	for (const Control *walk = this; walk; walk = walk->get_parent_control()) {
		if (walk->layout_direction == LAYOUT_DIRECTION_RTL) {
			return true;
		}
		if (walk->layout_direction != LAYOUT_DIRECTION_INHERITED) {
			return false;
		}
	}
	return false;
}

Transform2D Control::get_transform() const {
	return Transform2D(0, position);
}

void Control::_enter_canvas() {
	bool is_root = true;
	for (const CanvasItem *walk = get_parent_item(); walk; walk = walk->get_parent_item()) {
		if (Object::cast_to<Control>(walk) != nullptr) {
			is_root = false;
			break;
		}
	}
	if (!is_root) {
		return;
	}
	Viewport *viewport = get_viewport();
	root_control_element = viewport->_gui_add_root_control(this);
	if (Node *parent = get_parent()) {
		const Callable callable = callable_mp(viewport, &Viewport::_gui_set_root_order_dirty);
		parent->connect(control_child_order_signal(), callable, CONNECT_REFERENCE_COUNTED);
		connected_order_parent = parent;
	}
}

void Control::_exit_canvas() {
	if (root_control_element == nullptr) {
		return;
	}
	Viewport *viewport = get_viewport();
	viewport->_gui_remove_root_control(root_control_element);
	root_control_element = nullptr;
	if (connected_order_parent != nullptr) {
		const Callable callable = callable_mp(viewport, &Viewport::_gui_set_root_order_dirty);
		if (connected_order_parent->is_connected(control_child_order_signal(), callable)) {
			connected_order_parent->disconnect(control_child_order_signal(), callable);
		}
		connected_order_parent = nullptr;
	}
}

void Control::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_ENTER_CANVAS:
			_enter_canvas();
			break;
		case NOTIFICATION_EXIT_CANVAS:
			_exit_canvas();
			break;
		case NOTIFICATION_VISIBILITY_CHANGED:
			if (is_inside_tree() && !is_visible_in_tree()) {
				get_viewport()->_gui_hide_control(this);
			}
			break;
		case NOTIFICATION_EXIT_TREE:
			if (has_focus()) {
				get_viewport()->gui_release_focus();
			}
			get_viewport()->_gui_remove_control(this);
			break;
		case NOTIFICATION_PARENTED:
			if (is_inside_tree()) {
				get_viewport()->_gui_revalidate_hover();
			}
			break;
		default:
			break;
	}
}

void Control::_on_top_level_changed() {
	CanvasItem::_on_top_level_changed();
	if (is_inside_tree()) {
		get_viewport()->canvas_item_top_level_changed();
	}
}

void Control::_bind_methods() {
	ClassDB::bind_method(D_METHOD("accept_event"), &Control::accept_event);
	ClassDB::bind_method(D_METHOD("grab_focus", "hide_focus"), &Control::grab_focus, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("release_focus"), &Control::release_focus);
	ClassDB::bind_method(D_METHOD("has_focus", "ignore_hidden_focus"), &Control::has_focus, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("set_tooltip_text", "hint"), &Control::set_tooltip_text);
	ClassDB::bind_method(D_METHOD("get_tooltip_text"), &Control::get_tooltip_text);
	ClassDB::bind_method(D_METHOD("get_position"), &Control::get_position);
	ClassDB::bind_method(D_METHOD("get_size"), &Control::get_size);
	ADD_SIGNAL(MethodInfo("gui_input", PropertyInfo(Variant::OBJECT, "event", PROPERTY_HINT_RESOURCE_TYPE, "InputEvent")));
	ADD_SIGNAL(MethodInfo("mouse_entered"));
	ADD_SIGNAL(MethodInfo("mouse_exited"));
	ADD_SIGNAL(MethodInfo("minimum_size_changed"));
}

Control::Control() {
	theme_owner = memnew<ThemeOwner>(this);
}

Control::~Control() {
	memdelete(theme_owner);
}

bool Control::has_theme_owner_node() const {
	return theme_owner->has_owner_node();
}

Node *Control::get_theme_owner_node() const {
	return theme_owner->get_owner_node();
}

void Control::set_theme_owner_node(Node *p_node) {
	theme_owner->set_owner_node(p_node);
}

