// CanvasItem: render properties on the server item, draw order, top-level state and the transforms.
#include "scene/main/canvas_item.h"

#include "core/input/input_event.h"
#include "core/variant/variant_format.h"
#include "scene/2d/canvas_group.h"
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

void CanvasItem::set_visibility_layer_bit(uint32_t p_visibility_layer, bool p_enable) {
	if (p_visibility_layer >= 32) [[unlikely]] {
		ERR_INDEX_REPORT(p_visibility_layer, 32);
		return;
	}
	const uint32_t mask = uint32_t(1) << p_visibility_layer;
	set_visibility_layer(p_enable ? (visibility_layer | mask) : (visibility_layer & ~mask));
}

bool CanvasItem::get_visibility_layer_bit(uint32_t p_visibility_layer) const {
	if (p_visibility_layer >= 32) [[unlikely]] {
		ERR_INDEX_REPORT(p_visibility_layer, 32);
		return false;
	}
	return (visibility_layer & (uint32_t(1) << p_visibility_layer)) != 0;
}

void CanvasItem::set_z_index(int p_z) {
	ERR_FAIL_COND_MSG(p_z < RenderingServerEnums::CANVAS_ITEM_Z_MIN || p_z > RenderingServerEnums::CANVAS_ITEM_Z_MAX,
			vformat("Tried to set Z index to an invalid value: %d. Z index must be between %d and %d.", p_z,
					RenderingServerEnums::CANVAS_ITEM_Z_MIN, RenderingServerEnums::CANVAS_ITEM_Z_MAX));
	z_index = p_z;
	RenderingServer::get_singleton()->canvas_item_set_z_index(canvas_item, z_index);
	update_configuration_warnings();
}

void CanvasItem::set_y_sort_enabled(bool p_enabled) {
	y_sort_enabled = p_enabled;
	RenderingServer::get_singleton()->canvas_item_set_sort_children_by_y(canvas_item, y_sort_enabled);
}

void CanvasItem::set_use_parent_material(bool p_use) {
	use_parent_material = p_use;
	RenderingServer::get_singleton()->canvas_item_set_use_parent_material(canvas_item, p_use);
}

void CanvasItem::set_clip_children_mode(ClipChildrenMode p_clip_mode) {
	// Negative modes are refused like the upper bound.
	ERR_FAIL_COND(p_clip_mode < CLIP_CHILDREN_DISABLED);
	ERR_FAIL_COND(p_clip_mode >= CLIP_CHILDREN_MAX);
	if (clip_children_mode == p_clip_mode) {
		return;
	}
	clip_children_mode = p_clip_mode;
	update_configuration_warnings();
	if (Object::cast_to<CanvasGroup>(this) != nullptr) {
		return;
	}
	RenderingServer::get_singleton()->canvas_item_set_canvas_group_mode(canvas_item,
			RenderingServerEnums::CanvasGroupMode(clip_children_mode), 5.0, false, 0.0, false);
}

void CanvasItem::_validate_property(PropertyInfo &p_property) const {
	if (hide_clip_children && p_property.name == "clip_children") {
		p_property.usage = PROPERTY_USAGE_NONE;
	}
}

int32_t CanvasItem::_resolve_texture_filter() const {
	if (texture_filter != TEXTURE_FILTER_PARENT_NODE) {
		return texture_filter;
	}
	if (top_level) {
		return RenderingServerEnums::CANVAS_ITEM_TEXTURE_FILTER_DEFAULT;
	}
	const CanvasItem *parent = Object::cast_to<CanvasItem>(get_parent());
	return parent ? parent->texture_filter_in_tree : RenderingServerEnums::CANVAS_ITEM_TEXTURE_FILTER_DEFAULT;
}

int32_t CanvasItem::_resolve_texture_repeat() const {
	if (texture_repeat != TEXTURE_REPEAT_PARENT_NODE) {
		return texture_repeat;
	}
	if (top_level) {
		return RenderingServerEnums::CANVAS_ITEM_TEXTURE_REPEAT_DEFAULT;
	}
	const CanvasItem *parent = Object::cast_to<CanvasItem>(get_parent());
	return parent ? parent->texture_repeat_in_tree : RenderingServerEnums::CANVAS_ITEM_TEXTURE_REPEAT_DEFAULT;
}

void CanvasItem::_apply_texture_filter(int32_t p_filter) {
	RenderingServer::get_singleton()->canvas_item_set_default_texture_filter(canvas_item,
			RenderingServerEnums::CanvasItemTextureFilter(p_filter));
	queue_redraw();
}

void CanvasItem::_apply_texture_repeat(int32_t p_repeat) {
	RenderingServer::get_singleton()->canvas_item_set_default_texture_repeat(canvas_item,
			RenderingServerEnums::CanvasItemTextureRepeat(p_repeat));
	queue_redraw();
}

// Viewports below an item re-resolve their own default once they keep one; items are refreshed here.
void CanvasItem::_refresh_texture_filter(bool p_propagate) {
	if (!is_inside_tree()) {
		return;
	}
	texture_filter_in_tree = _resolve_texture_filter();
	_apply_texture_filter(texture_filter_in_tree);
	if (!p_propagate) {
		return;
	}
	for (int index = 0; index < get_child_count(true); index++) {
		Node *node = get_child(index, true);
		CanvasItem *child = Object::cast_to<CanvasItem>(node);
		if (child != nullptr && child->texture_filter == TEXTURE_FILTER_PARENT_NODE) {
			child->_refresh_texture_filter(true);
		}
		Viewport *nested = Object::cast_to<Viewport>(node);
		if (nested != nullptr &&
				nested->get_default_canvas_item_texture_filter() == Viewport::DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_PARENT_NODE) {
			nested->refresh_default_texture_filter(true);
		}
	}
}

void CanvasItem::_refresh_texture_repeat(bool p_propagate) {
	if (!is_inside_tree()) {
		return;
	}
	texture_repeat_in_tree = _resolve_texture_repeat();
	_apply_texture_repeat(texture_repeat_in_tree);
	if (!p_propagate) {
		return;
	}
	for (int index = 0; index < get_child_count(true); index++) {
		Node *node = get_child(index, true);
		CanvasItem *child = Object::cast_to<CanvasItem>(node);
		if (child != nullptr && child->texture_repeat == TEXTURE_REPEAT_PARENT_NODE) {
			child->_refresh_texture_repeat(true);
		}
		Viewport *nested = Object::cast_to<Viewport>(node);
		if (nested != nullptr &&
				nested->get_default_canvas_item_texture_repeat() == Viewport::DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_PARENT_NODE) {
			nested->refresh_default_texture_repeat(true);
		}
	}
}

void CanvasItem::set_texture_filter(TextureFilter p_texture_filter) {
	// Unsigned, so negative values fail too.
	if (uint32_t(p_texture_filter) >= TEXTURE_FILTER_MAX) [[unlikely]] {
		ERR_INDEX_REPORT(p_texture_filter, TEXTURE_FILTER_MAX);
		return;
	}
	if (texture_filter == p_texture_filter) {
		return;
	}
	texture_filter = p_texture_filter;
	_refresh_texture_filter(true);
	notify_property_list_changed();
}

void CanvasItem::set_texture_repeat(TextureRepeat p_texture_repeat) {
	if (uint32_t(p_texture_repeat) >= TEXTURE_REPEAT_MAX) [[unlikely]] {
		ERR_INDEX_REPORT(p_texture_repeat, TEXTURE_REPEAT_MAX);
		return;
	}
	if (texture_repeat == p_texture_repeat) {
		return;
	}
	texture_repeat = p_texture_repeat;
	_refresh_texture_repeat(true);
	notify_property_list_changed();
}

int32_t CanvasItem::get_texture_filter_in_tree() {
	if (is_inside_tree()) {
		texture_filter_in_tree = _resolve_texture_filter();
	}
	return texture_filter_in_tree;
}

int32_t CanvasItem::get_texture_repeat_in_tree() {
	if (is_inside_tree()) {
		texture_repeat_in_tree = _resolve_texture_repeat();
	}
	return texture_repeat_in_tree;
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
	reset_physics_interpolation();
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
	const int32_t index = canvas_layer ? canvas_layer->take_draw_index() : get_viewport()->next_canvas_sort_index();
	RenderingServer::get_singleton()->canvas_item_set_draw_index(canvas_item, index);
}

void CanvasItem::move_to_front() {
	if (get_parent() == nullptr) {
		return;
	}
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
	// The oversampling scale must see the new transform, not the cached one, so the cache goes stale first.
	const bool was_dirty = p_item->global_transform_dirty;
	p_item->global_transform_dirty = true;
	p_item->_update_oversampling_scale(false);
	if (was_dirty) {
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

void CanvasItem::_set_use_identity_transform(bool p_enable) {
	_set_use_identity_transform_flag(p_enable);
	RenderingServer::get_singleton()->canvas_item_set_use_identity_transform(canvas_item, p_enable);
	if (is_inside_tree()) {
		RenderingServer::get_singleton()->canvas_item_set_transform(canvas_item, p_enable ? Transform2D() : get_transform());
	}
}

Ref<InputEvent> CanvasItem::make_input_local(const Ref<InputEvent> &p_event) const {
	if (p_event.is_null()) [[unlikely]] {
		ERR_PRINT("Required object \"rp_event\" is null.");
		return Ref<InputEvent>();
	}
	ERR_FAIL_COND_V(!is_inside_tree(), p_event);
	return p_event->xformed_by((get_canvas_transform() * get_global_transform()).affine_inverse());
}
