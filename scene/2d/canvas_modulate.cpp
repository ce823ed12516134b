// CanvasModulate: the per-canvas group decides which visible modulate tints the canvas.
#include "scene/2d/canvas_modulate.h"

#include "core/object/method_bind_templates.h"
#include "core/variant/variant_format.h"
#include "scene/main/scene_tree.h"
#include "servers/rendering/rendering_server.h"

StringName CanvasModulate::_group_name() const {
	return StringName("_canvas_modulate_" + String::num_int64(int64_t(get_canvas().get_id())));
}

void CanvasModulate::_on_in_canvas_visibility_changed(bool p_new_visibility) {
	const StringName group_name = _group_name();
	ERR_FAIL_COND_MSG(p_new_visibility == is_in_group(group_name),
			vformat("CanvasModulate becoming %s in the canvas already %s in the modulate group. Buggy logic, please report.",
					p_new_visibility ? "visible" : "invisible", p_new_visibility ? "was" : "was not"));
	RenderingServer *server = RenderingServer::get_singleton();
	if (p_new_visibility) {
		const bool group_existed = get_tree()->has_group(group_name);
		add_to_group(group_name);
		if (!group_existed) {
			active = true;
			server->canvas_set_modulate(get_canvas(), color);
		}
	} else {
		remove_from_group(group_name);
		if (active) {
			active = false;
			CanvasModulate *next = Object::cast_to<CanvasModulate>(get_tree()->get_first_node_in_group(group_name));
			if (next != nullptr) {
				next->active = true;
				server->canvas_set_modulate(get_canvas(), next->color);
			} else {
				server->canvas_set_modulate(get_canvas(), Color(1, 1, 1, 1));
			}
		}
	}
	update_configuration_warnings();
}

void CanvasModulate::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_ENTER_CANVAS: {
			in_canvas = true;
			const bool visible_now = is_visible_in_tree();
			if (visible_now) {
				_on_in_canvas_visibility_changed(true);
			}
			last_visible = visible_now;
		} break;
		case NOTIFICATION_EXIT_CANVAS:
			in_canvas = false;
			if (last_visible) {
				_on_in_canvas_visibility_changed(false);
			}
			break;
		case NOTIFICATION_VISIBILITY_CHANGED: {
			if (!in_canvas) {
				break;
			}
			const bool visible_now = is_visible_in_tree();
			if (visible_now == last_visible) {
				break;
			}
			_on_in_canvas_visibility_changed(visible_now);
			last_visible = visible_now;
		} break;
		default:
			break;
	}
}

void CanvasModulate::set_color(const Color &p_color) {
	color = p_color;
	if (active) {
		RenderingServer::get_singleton()->canvas_set_modulate(get_canvas(), color);
	}
}

Vector<String> CanvasModulate::get_configuration_warnings() const {
	Vector<String> warnings = CanvasItem::get_configuration_warnings();
	if (in_canvas && is_visible_in_tree() && get_tree()->get_nodes_in_group(_group_name()).size() > 1) {
		warnings.push_back(_translated("Only one visible CanvasModulate is allowed per canvas.\nWhen there are more than "
									   "one, only one of them will be active. Which one is undefined."));
	}
	return warnings;
}

void CanvasModulate::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_color", "color"), &CanvasModulate::set_color);
	ClassDB::bind_method(D_METHOD("get_color"), &CanvasModulate::get_color);
	ADD_PROPERTY(PropertyInfo(Variant::COLOR, "color"), "set_color", "get_color");
}
