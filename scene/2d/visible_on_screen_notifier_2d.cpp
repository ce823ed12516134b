// VisibleOnScreenNotifier2D and VisibleOnScreenEnabler2D: flag first, then signal, then hook.
#include "scene/2d/visible_on_screen_notifier_2d.h"

#include "core/object/callable_mp.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "servers/rendering/rendering_server.h"

namespace {

const StringName &notifier_2d_signal(bool p_entered) {
	static const StringName entered("screen_entered");
	static const StringName exited("screen_exited");
	return p_entered ? entered : exited;
}

} // namespace

VisibleOnScreenNotifier2D::VisibleOnScreenNotifier2D() {
	hide_clip_children = true;
}

void VisibleOnScreenNotifier2D::_register_with_server() {
	RenderingServer::get_singleton()->canvas_item_set_visibility_notifier(get_canvas_item(), true, rect,
			callable_mp(this, &VisibleOnScreenNotifier2D::_receive_screen_enter),
			callable_mp(this, &VisibleOnScreenNotifier2D::_receive_screen_exit));
}

void VisibleOnScreenNotifier2D::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_ENTER_TREE:
			on_screen = false;
			_register_with_server();
			break;
		case NOTIFICATION_EXIT_TREE:
			on_screen = false;
			RenderingServer::get_singleton()->canvas_item_set_visibility_notifier(get_canvas_item(), false, Rect2(),
					Callable(), Callable());
			break;
		default:
			break;
	}
}

void VisibleOnScreenNotifier2D::_receive_screen_enter() {
	if (!is_inside_tree()) {
		return;
	}
	on_screen = true;
	emit_signal(notifier_2d_signal(true));
	_screen_enter_hook();
}

void VisibleOnScreenNotifier2D::_receive_screen_exit() {
	if (!is_inside_tree()) {
		return;
	}
	on_screen = false;
	emit_signal(notifier_2d_signal(false));
	_screen_exit_hook();
}

void VisibleOnScreenNotifier2D::set_rect(const Rect2 &p_rect) {
	rect = p_rect;
	if (is_inside_tree()) {
		_register_with_server();
	}
	queue_redraw();
}

void VisibleOnScreenNotifier2D::set_show_rect(bool p_show_rect) {
	if (show_rect == p_show_rect) {
		return;
	}
	show_rect = p_show_rect;
	queue_redraw();
}

void VisibleOnScreenNotifier2D::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_rect", "rect"), &VisibleOnScreenNotifier2D::set_rect);
	ClassDB::bind_method(D_METHOD("get_rect"), &VisibleOnScreenNotifier2D::get_rect);
	ClassDB::bind_method(D_METHOD("set_show_rect", "show_rect"), &VisibleOnScreenNotifier2D::set_show_rect);
	ClassDB::bind_method(D_METHOD("is_showing_rect"), &VisibleOnScreenNotifier2D::is_showing_rect);
	ClassDB::bind_method(D_METHOD("is_on_screen"), &VisibleOnScreenNotifier2D::is_on_screen);

	ADD_PROPERTY(PropertyInfo(Variant::RECT2, "rect", PROPERTY_HINT_NONE, "suffix:px"), "set_rect", "get_rect");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "show_rect"), "set_show_rect", "is_showing_rect");

	ADD_SIGNAL(MethodInfo("screen_entered"));
	ADD_SIGNAL(MethodInfo("screen_exited"));
}

void VisibleOnScreenEnabler2D::_apply_enable_mode(bool p_enable) {
	Node *target = Object::cast_to<Node>(ObjectDB::get_instance(target_id));
	if (target == nullptr) {
		return;
	}
	if (!p_enable) {
		target->set_process_mode(PROCESS_MODE_DISABLED);
		return;
	}
	switch (enable_mode) {
		case ENABLE_MODE_INHERIT:
			target->set_process_mode(PROCESS_MODE_INHERIT);
			break;
		case ENABLE_MODE_ALWAYS:
			target->set_process_mode(PROCESS_MODE_ALWAYS);
			break;
		case ENABLE_MODE_WHEN_PAUSED:
			target->set_process_mode(PROCESS_MODE_WHEN_PAUSED);
			break;
	}
}

void VisibleOnScreenEnabler2D::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_ENTER_TREE: {
			target_id = ObjectID();
			if (enable_node_path.is_empty()) {
				break;
			}
			if (Node *target = get_node(enable_node_path)) {
				target_id = target->get_instance_id();
				target->set_process_mode(PROCESS_MODE_DISABLED);
			}
		} break;
		case NOTIFICATION_EXIT_TREE:
			target_id = ObjectID();
			break;
		default:
			break;
	}
}

void VisibleOnScreenEnabler2D::set_enable_mode(EnableMode p_mode) {
	enable_mode = p_mode;
	if (is_inside_tree()) {
		_apply_enable_mode(is_on_screen());
	}
}

void VisibleOnScreenEnabler2D::set_enable_node_path(const NodePath &p_path) {
	if (enable_node_path == p_path) {
		return;
	}
	enable_node_path = p_path;
	if (enable_node_path.is_empty()) {
		target_id = ObjectID();
		return;
	}
	if (!is_inside_tree()) {
		return;
	}
	target_id = ObjectID();
	if (Node *target = get_node(enable_node_path)) {
		target_id = target->get_instance_id();
		_apply_enable_mode(is_on_screen());
	}
}

void VisibleOnScreenEnabler2D::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_enable_mode", "mode"), &VisibleOnScreenEnabler2D::set_enable_mode);
	ClassDB::bind_method(D_METHOD("get_enable_mode"), &VisibleOnScreenEnabler2D::get_enable_mode);
	ClassDB::bind_method(D_METHOD("set_enable_node_path", "path"), &VisibleOnScreenEnabler2D::set_enable_node_path);
	ClassDB::bind_method(D_METHOD("get_enable_node_path"), &VisibleOnScreenEnabler2D::get_enable_node_path);

	ADD_GROUP("Enabling", "enable_");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "enable_mode", PROPERTY_HINT_ENUM, "Inherit,Always,When Paused"),
			"set_enable_mode", "get_enable_mode");
	ADD_PROPERTY(PropertyInfo(Variant::NODE_PATH, "enable_node_path"), "set_enable_node_path", "get_enable_node_path");

	BIND_ENUM_CONSTANT(ENABLE_MODE_INHERIT);
	BIND_ENUM_CONSTANT(ENABLE_MODE_ALWAYS);
	BIND_ENUM_CONSTANT(ENABLE_MODE_WHEN_PAUSED);
}
