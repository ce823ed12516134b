// Viewport: its base window and the handled flag of the event being routed.
#include "scene/main/viewport.h"

#include "core/object/callable_mp.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"

#include "scene/main/canvas_item.h"
#include "scene/main/canvas_layer.h"
#include "scene/main/window.h"
#include "scene/resources/world_2d.h"
#include "servers/rendering/rendering_server.h"

void Viewport::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_input_as_handled"), &Viewport::set_input_as_handled);
	ClassDB::bind_method(D_METHOD("is_input_handled"), &Viewport::is_input_handled);
	ClassDB::bind_method(D_METHOD("get_world_2d"), &Viewport::get_world_2d);
	ClassDB::bind_method(D_METHOD("find_world_2d"), &Viewport::find_world_2d);
	ClassDB::bind_method(D_METHOD("set_canvas_transform", "xform"), &Viewport::set_canvas_transform);
	ClassDB::bind_method(D_METHOD("get_canvas_transform"), &Viewport::get_canvas_transform);
	ClassDB::bind_method(D_METHOD("get_visible_rect"), &Viewport::get_visible_rect);
	ClassDB::bind_method(D_METHOD("get_mouse_position"), &Viewport::get_mouse_position);
	ClassDB::bind_method(D_METHOD("get_viewport_rid"), &Viewport::get_viewport_rid);
	ClassDB::bind_method(D_METHOD("_flush_dirty_canvas_parents"), &Viewport::flush_dirty_canvas_parents);
}

Viewport::Viewport() = default;

Viewport::~Viewport() {
	if (world_2d.is_valid()) {
		world_2d->detach_viewport(this);
	}
}

Ref<World2D> Viewport::get_world_2d() const {
	if (world_2d.is_null() && RenderingServer::get_singleton() != nullptr) {
		world_2d = Ref<World2D>(memnew<World2D>());
		world_2d->attach_viewport(const_cast<Viewport *>(this));
	}
	return world_2d;
}

Ref<World2D> Viewport::find_world_2d() const {
	return get_world_2d();
}

void Viewport::mark_canvas_parent_dirty(Node *p_node) {
	ERR_FAIL_NULL(p_node);
	const ObjectID id = p_node->get_instance_id();
	for (const ObjectID &known : dirty_canvas_parents) {
		if (known == id) {
			return;
		}
	}
	const bool was_empty = dirty_canvas_parents.is_empty();
	dirty_canvas_parents.push_back(id);
	if (was_empty) {
		callable_mp(this, &Viewport::flush_dirty_canvas_parents).call_deferredp(nullptr, 0);
	}
}

void Viewport::flush_dirty_canvas_parents() {
	LocalVector<ObjectID> parents = std::move(dirty_canvas_parents);
	dirty_canvas_parents.clear();
	for (const ObjectID &id : parents) {
		Node *parent = Object::cast_to<Node>(ObjectDB::get_instance(id));
		if (parent == nullptr) {
			continue;
		}
		for (int index = 0; index < parent->get_child_count(true); index++) {
			Node *child = parent->get_child(index, true);
			if (CanvasItem *item = Object::cast_to<CanvasItem>(child)) {
				item->update_draw_order();
			} else if (CanvasLayer *layer = Object::cast_to<CanvasLayer>(child)) {
				layer->update_draw_order();
			}
		}
	}
}

Window *Viewport::get_base_window() const {
	for (const Node *walk = this; walk; walk = walk->get_parent()) {
		if (Window *window = Object::cast_to<Window>(const_cast<Node *>(walk))) {
			return window;
		}
	}
	return nullptr;
}

bool Viewport::is_input_handled() const {
	ERR_FAIL_COND_V(!is_inside_tree(), false);
	return input_handled;
}

void Viewport::set_positional_shadow_atlas_quadrant_subdiv(int p_quadrant, int p_subdiv) {
	ERR_FAIL_INDEX(p_quadrant, 4);
	render_settings.positional_shadow_atlas_quadrant_subdiv[p_quadrant] = p_subdiv;
}

// ---- Window hooks (begin) ----

Rect2 Viewport::get_visible_rect() const {
	if (size_2d_override != Vector2()) {
		return Rect2(Vector2(), size_2d_override);
	}
	return Rect2(Vector2(), size);
}

void Viewport::_notification(int p_what) {
	if (p_what == NOTIFICATION_VP_MOUSE_ENTER) {
		mouse_in_viewport = true;
	} else if (p_what == NOTIFICATION_VP_MOUSE_EXIT) {
		mouse_in_viewport = false;
	}
}

bool Viewport::_apply_size(const Vector2i &p_size, int /*p_view_count*/, const Vector2 &p_size_2d_override,
		bool p_allocated) {
	Transform2D new_stretch;
	if (p_size_2d_override.x > 0 && p_size_2d_override.y > 0) {
		new_stretch.scale(Vector2(p_size) / p_size_2d_override);
	}
	const Vector2 new_size(p_size);
	if (new_size == size && p_size_2d_override == size_2d_override && p_allocated == size_allocated &&
			new_stretch == stretch_transform) {
		return false;
	}
	size = new_size;
	size_2d_override = p_size_2d_override;
	size_allocated = p_allocated;
	stretch_transform = new_stretch;
	static const StringName size_changed_signal("size_changed");
	emit_signal(size_changed_signal);
	return true;
}

Viewport *Viewport::get_parent_viewport() const {
	ERR_FAIL_COND_V(!is_inside_tree(), nullptr);
	return get_parent() ? get_parent()->get_viewport() : nullptr;
}

void Viewport::_refresh_mouse_over(const Vector2 & /*p_position*/) {
}

void Viewport::_mouse_left_viewport() {
	if (mouse_in_viewport) {
		notification(NOTIFICATION_VP_MOUSE_EXIT);
	}
}

Transform2D Viewport::get_screen_transform_internal(bool /*p_absolute_position*/) const {
	return get_final_transform();
}

Viewport *Viewport::get_gui_section_root() const {
	return const_cast<Viewport *>(this);
}

int32_t Viewport::get_window_id() const {
	const Window *window = get_base_window();
	return window && window != static_cast<const Node *>(this) ? window->get_window_id() : -1;
}

void Viewport::push_input(const Ref<InputEvent> & /*p_event*/, bool /*p_local_coords*/) {
}

void Viewport::push_text_input(const String & /*p_text*/) {
}

void Viewport::_sub_window_register(Window *p_window) {
	ERR_FAIL_NULL(p_window);
	if (!_is_sub_window_registered(p_window)) {
		registered_sub_windows.push_back(p_window);
	}
}

void Viewport::_sub_window_remove(Window *p_window) {
	registered_sub_windows.erase(p_window);
	if (window_under_mouse == p_window) {
		window_under_mouse = nullptr;
	}
}

bool Viewport::_is_sub_window_registered(const Window *p_window) const {
	return registered_sub_windows.has(const_cast<Window *>(p_window));
}

void Viewport::_sub_window_redraw(Window * /*p_window*/) {
}

void Viewport::_sub_window_grab_focus(Window * /*p_window*/) {
}

void Viewport::_window_start_drag(Window * /*p_window*/) {
}

void Viewport::_window_start_resize(int /*p_edge*/, Window * /*p_window*/) {
}

// ---- Window hooks (end) ----
