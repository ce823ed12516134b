// CanvasItem: render properties on the server item, draw order, top-level state and the transforms.
#include "scene/main/canvas_item.h"

#include "scene/main/canvas_layer.h"
#include "scene/main/scene_tree.h"
#include "scene/main/viewport.h"
#include "servers/rendering/rendering_server.h"

void CanvasItem::set_modulate(const Color &p_modulate) {
	if (modulate == p_modulate) {
		return;
	}
	modulate = p_modulate;
	RenderingServer::get_singleton()->canvas_item_set_modulate(canvas_item, modulate);
}

void CanvasItem::set_self_modulate(const Color &p_self_modulate) {
	if (self_modulate == p_self_modulate) {
		return;
	}
	self_modulate = p_self_modulate;
	RenderingServer::get_singleton()->canvas_item_set_self_modulate(canvas_item, self_modulate);
}

void CanvasItem::set_light_mask(int p_light_mask) {
	if (light_mask == p_light_mask) {
		return;
	}
	light_mask = p_light_mask;
	RenderingServer::get_singleton()->canvas_item_set_light_mask(canvas_item, p_light_mask);
}

void CanvasItem::set_visibility_layer(uint32_t p_layer) {
	visibility_layer = p_layer;
	RenderingServer::get_singleton()->canvas_item_set_visibility_layer(canvas_item, p_layer);
}

void CanvasItem::set_visibility_layer_bit(uint32_t p_bit, bool p_enable) {
	ERR_FAIL_INDEX(int64_t(p_bit), 32);
	const uint32_t mask = uint32_t(1) << p_bit;
	set_visibility_layer(p_enable ? (visibility_layer | mask) : (visibility_layer & ~mask));
}

bool CanvasItem::get_visibility_layer_bit(uint32_t p_bit) const {
	ERR_FAIL_INDEX_V(int64_t(p_bit), 32, false);
	return (visibility_layer & (uint32_t(1) << p_bit)) != 0;
}

void CanvasItem::set_z_index(int p_z) {
	ERR_FAIL_COND(p_z < CANVAS_ITEM_Z_MIN);
	ERR_FAIL_COND(p_z > CANVAS_ITEM_Z_MAX);
	z_index = p_z;
	RenderingServer::get_singleton()->canvas_item_set_z_index(canvas_item, z_index);
}

void CanvasItem::set_z_as_relative(bool p_enabled) {
	if (z_as_relative == p_enabled) {
		return;
	}
	z_as_relative = p_enabled;
	RenderingServer::get_singleton()->canvas_item_set_z_as_relative_to_parent(canvas_item, p_enabled);
}

void CanvasItem::set_draw_behind_parent(bool p_enable) {
	if (show_behind_parent == p_enable) {
		return;
	}
	show_behind_parent = p_enable;
	RenderingServer::get_singleton()->canvas_item_set_draw_behind_parent(canvas_item, p_enable);
}

void CanvasItem::set_as_top_level(bool p_top_level) {
	if (top_level == p_top_level) {
		return;
	}
	if (!is_inside_tree()) {
		top_level = p_top_level;
		_notify_transform();
		return;
	}
	_detach_from_canvas();
	top_level = p_top_level;
	_on_top_level_changed();
	_attach_to_canvas();
	_notify_transform();
	if (notify_local_transform) {
		notification(NOTIFICATION_LOCAL_TRANSFORM_CHANGED);
	}
}

void CanvasItem::_on_top_level_changed() {
	for (int index = 0; index < get_child_count(true); index++) {
		if (CanvasItem *child = Object::cast_to<CanvasItem>(get_child(index, true))) {
			child->_on_parent_top_level_changed();
		}
	}
}

void CanvasItem::update_draw_order() {
	if (!is_inside_tree()) {
		return;
	}
	if (root_canvas_group != StringName()) {
		static const StringName raise_method("_top_level_raise_self");
		get_tree()->call_group_flags(SceneTree::GROUP_CALL_DEFERRED | SceneTree::GROUP_CALL_UNIQUE, root_canvas_group,
				raise_method);
		return;
	}
	CanvasItem *parent_item = get_parent_item();
	ERR_FAIL_NULL_MSG(parent_item, "Moved child is in incorrect state (no canvas group, no canvas item parent).");
	RenderingServer::get_singleton()->canvas_item_set_draw_index(canvas_item, get_index(true));
}

void CanvasItem::_top_level_raise_self() {
	if (!is_inside_tree()) {
		return;
	}
	const int32_t index = canvas_layer ? canvas_layer->take_draw_index() : get_viewport()->take_canvas_draw_index();
	RenderingServer::get_singleton()->canvas_item_set_draw_index(canvas_item, index);
}

void CanvasItem::move_to_front() {
	ERR_FAIL_NULL(get_parent());
	get_parent()->move_child(this, -1);
}

Transform2D CanvasItem::get_global_transform() const {
	if (global_transform_dirty) {
		const CanvasItem *parent_item = get_parent_item();
		global_transform = parent_item ? parent_item->get_global_transform() * get_transform() : get_transform();
		global_transform_dirty = false;
	}
	return global_transform;
}

Transform2D CanvasItem::peek_global_transform() const {
	if (global_transform_dirty) {
		const CanvasItem *parent_item = get_parent_item();
		global_transform = parent_item ? parent_item->peek_global_transform() * get_transform() : get_transform();
	}
	return global_transform;
}

void CanvasItem::_link_transform_change() {
	get_tree()->link_transform_change(this);
}

void CanvasItem::_unlink_transform_change() {
	if (SceneTree *tree = get_tree_or_null()) {
		tree->unlink_transform_change(this);
	}
}

void CanvasItem::_notify_transform(CanvasItem *p_item) {
	if (p_item->global_transform_dirty) {
		return;
	}
	p_item->global_transform_dirty = true;
	if (p_item->notify_transform && p_item->is_inside_tree()) {
		p_item->_link_transform_change();
	}
	for (uint32_t index = 0; index < p_item->child_items.size(); index++) {
		CanvasItem *child = p_item->child_items[index];
		if (!child->top_level) {
			_notify_transform(child);
		}
	}
}

void CanvasItem::set_notify_transform(bool p_enable) {
	if (notify_transform == p_enable) {
		return;
	}
	notify_transform = p_enable;
	if (notify_transform && is_inside_tree()) {
		get_global_transform();
	}
}

void CanvasItem::force_update_transform() {
	ERR_FAIL_COND(!is_inside_tree());
	if (!get_tree()->is_transform_change_linked(this)) {
		return;
	}
	_unlink_transform_change();
	notification(NOTIFICATION_TRANSFORM_CHANGED);
}

Transform2D CanvasItem::get_canvas_transform() const {
	ERR_FAIL_COND_V(!is_inside_tree(), Transform2D());
	const CanvasItem *item = this;
	while (true) {
		if (item->canvas_layer != nullptr) {
			return item->canvas_layer->get_final_transform();
		}
		const CanvasItem *parent = Object::cast_to<CanvasItem>(item->get_parent());
		if (parent == nullptr) {
			return get_viewport()->get_canvas_transform();
		}
		item = parent;
	}
}

Transform2D CanvasItem::get_global_transform_with_canvas() const {
	if (canvas_layer != nullptr) {
		return canvas_layer->get_final_transform() * get_global_transform();
	}
	if (is_inside_tree()) {
		return get_viewport()->get_canvas_transform() * get_global_transform();
	}
	return get_global_transform();
}

Transform2D CanvasItem::get_screen_transform() const {
	ERR_FAIL_COND_V(!is_inside_tree(), Transform2D());
	return get_viewport()->get_screen_base_transform() * get_global_transform_with_canvas();
}

Transform2D CanvasItem::get_viewport_transform() const {
	ERR_FAIL_COND_V(!is_inside_tree(), Transform2D());
	const Transform2D canvas = canvas_layer ? canvas_layer->get_final_transform() : get_viewport()->get_canvas_transform();
	return get_viewport()->get_final_transform() * canvas;
}

Vector2 CanvasItem::get_global_mouse_position() const {
	ERR_FAIL_NULL_V(get_viewport(), Vector2());
	return get_canvas_transform().affine_inverse().xform(get_viewport()->get_mouse_position());
}

Vector2 CanvasItem::get_local_mouse_position() const {
	ERR_FAIL_NULL_V(get_viewport(), Vector2());
	return get_global_transform().affine_inverse().xform(get_global_mouse_position());
}

Vector2 CanvasItem::make_canvas_position_local(const Vector2 &p_point) const {
	ERR_FAIL_COND_V(!is_inside_tree(), p_point);
	return (get_canvas_transform() * get_global_transform()).affine_inverse().xform(p_point);
}
