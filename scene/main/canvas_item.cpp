// CanvasItem: tree entry and exit, attaching to a canvas, visibility and the deferred redraw.
#include "scene/main/canvas_item.h"

#include "core/object/callable_mp.h"
#include "core/variant/variant_format.h"
#include "core/string/translation_server.h"
#include "scene/2d/canvas_group.h"
#include "scene/main/canvas_layer.h"
#include "scene/main/scene_tree.h"
#include "scene/main/viewport.h"
#include "scene/main/window.h"
#include "scene/resources/world_2d.h"
#include "servers/rendering/rendering_server.h"

#include <algorithm>

namespace {

const StringName &canvas_item_signal_visibility_changed() {
	static const StringName name("visibility_changed");
	return name;
}

const StringName &canvas_item_signal_child_order_changed() {
	static const StringName name("child_order_changed");
	return name;
}

} // namespace

CanvasItem::CanvasItem() {
	_set_class_kind(CLASS_KIND_CANVAS_ITEM);
	canvas_item = RenderingServer::get_singleton()->canvas_item_create();
}

CanvasItem::~CanvasItem() {
	ERR_FAIL_NULL(RenderingServer::get_singleton());
	RenderingServer::get_singleton()->free_rid(canvas_item);
}

CanvasItem *CanvasItem::get_parent_item() const {
	if (top_level) {
		return nullptr;
	}
	return Object::cast_to<CanvasItem>(get_parent());
}

void CanvasItem::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_ENTER_TREE:
			_enter_tree();
			break;
		case NOTIFICATION_EXIT_TREE:
			_exit_tree();
			break;
		case NOTIFICATION_PARENTED:
			_notify_transform();
			if (is_inside_tree() && notify_local_transform) {
				notification(NOTIFICATION_LOCAL_TRANSFORM_CHANGED);
			}
			break;
		case NOTIFICATION_VISIBILITY_CHANGED:
			emit_signal(canvas_item_signal_visibility_changed());
			break;
		case NOTIFICATION_WORLD_2D_CHANGED:
			_detach_from_canvas();
			_attach_to_canvas();
			break;
		case NOTIFICATION_RESET_PHYSICS_INTERPOLATION:
			if (is_visible_in_tree() && is_physics_interpolated_and_enabled()) {
				RenderingServer::get_singleton()->canvas_item_reset_physics_interpolation(canvas_item);
			}
			break;
		default:
			break;
	}
}

void CanvasItem::_enter_tree() {
	ERR_FAIL_COND(!is_inside_tree());
	Node *parent = get_parent();
	if (parent != nullptr) {
		if (CanvasItem *parent_item = Object::cast_to<CanvasItem>(parent)) {
			parent_visible = parent_item->is_visible_in_tree();
			index_in_parent = int32_t(parent_item->child_items.size());
			parent_item->child_items.push_back(this);
		} else {
			if (index_in_parent != -1) {
				index_in_parent = -1;
				ERR_PRINT("CanvasItem ENTER_TREE detected without EXIT_TREE, recovering.");
			}
			if (CanvasLayer *layer = Object::cast_to<CanvasLayer>(parent)) {
				parent_visible = layer->is_visible();
			} else {
				Viewport *viewport = nullptr;
				for (Node *walk = parent; walk != nullptr && viewport == nullptr; walk = walk->get_parent()) {
					viewport = Object::cast_to<Viewport>(walk);
				}
				ERR_FAIL_NULL(viewport);
				window = Object::cast_to<Window>(viewport);
				if (window != nullptr) {
					window->connect(canvas_item_signal_visibility_changed(),
							callable_mp(this, &CanvasItem::_on_window_visibility_changed));
					parent_visible = window->is_visible();
				} else {
					parent_visible = true;
				}
			}
		}
	}
	global_transform_dirty = true;
	_attach_to_canvas();
	const bool shown = is_visible_in_tree();
	RenderingServer::get_singleton()->canvas_item_set_visible(canvas_item, shown);
	if (shown) {
		notification(NOTIFICATION_VISIBILITY_CHANGED);
	}
	texture_filter_in_tree = _resolve_texture_filter();
	_apply_texture_filter(texture_filter_in_tree);
	texture_repeat_in_tree = _resolve_texture_repeat();
	_apply_texture_repeat(texture_repeat_in_tree);
	_link_transform_change();
	_connect_child_order(true);
	if (is_physics_interpolated_and_enabled()) {
		notification(NOTIFICATION_RESET_PHYSICS_INTERPOLATION);
	}
	_update_oversampling_scale(false);
}

void CanvasItem::_exit_tree() {
	_unlink_transform_change();
	_detach_from_canvas();
	if (CanvasItem *parent_item = Object::cast_to<CanvasItem>(get_parent())) {
		if (index_in_parent == -1) {
			ERR_PRINT("CanvasItem index_in_parent unset at EXIT_TREE.");
		} else if (uint32_t(index_in_parent) >= parent_item->child_items.size()) {
			ERR_FAIL_INDEX_MSG(index_in_parent, int64_t(parent_item->child_items.size()), "");
		} else {
			LocalVector<CanvasItem *> &siblings = parent_item->child_items;
			CanvasItem *last = siblings[siblings.size() - 1];
			siblings[index_in_parent] = last;
			last->index_in_parent = index_in_parent;
			siblings.resize(siblings.size() - 1);
		}
	}
	index_in_parent = -1;
	if (window != nullptr) {
		window->disconnect(canvas_item_signal_visibility_changed(),
				callable_mp(this, &CanvasItem::_on_window_visibility_changed));
		window = nullptr;
	}
	global_transform_dirty = true;
	parent_visible = false;
	_connect_child_order(false);
}

// Every CanvasItem child of one parent shares one counted connection to the viewport's draw-order queue.
void CanvasItem::_connect_child_order(bool p_connect) {
	Node *parent = get_parent();
	Viewport *viewport = get_viewport();
	if (parent == nullptr || viewport == nullptr) {
		return;
	}
	const Variant bound = parent;
	const Variant *arguments[] = { &bound };
	const Callable callable =
			callable_mp(viewport, &Viewport::mark_canvas_parent_dirty).bindp(arguments, 1);
	if (p_connect) {
		parent->connect(canvas_item_signal_child_order_changed(), callable, CONNECT_REFERENCE_COUNTED);
	} else {
		parent->disconnect(canvas_item_signal_child_order_changed(), callable);
	}
}

void CanvasItem::_attach_to_canvas() {
	Viewport *viewport = get_viewport();
	if (get_parent() != nullptr && viewport != nullptr) {
		viewport->mark_canvas_parent_dirty(get_parent());
	}
	RenderingServer *server = RenderingServer::get_singleton();
	if (CanvasItem *parent_item = get_parent_item()) {
		canvas_layer = parent_item->canvas_layer;
		server->canvas_item_set_parent(canvas_item, parent_item->canvas_item);
		server->canvas_item_set_visibility_layer(canvas_item, visibility_layer);
	} else {
		for (Node *walk = this; walk != nullptr; walk = walk->get_parent()) {
			if (CanvasLayer *layer = Object::cast_to<CanvasLayer>(walk)) {
				canvas_layer = layer;
				break;
			}
			if (Object::cast_to<Viewport>(walk) != nullptr) {
				break;
			}
		}
		RID canvas;
		if (canvas_layer != nullptr) {
			canvas = canvas_layer->get_canvas();
		} else if (viewport != nullptr) {
			const Ref<World2D> world = viewport->find_world_2d();
			if (world.is_valid()) {
				canvas = world->get_canvas();
			}
		}
		server->canvas_item_set_parent(canvas_item, canvas);
		server->canvas_item_set_visibility_layer(canvas_item, visibility_layer);
		root_canvas_group = StringName("_root_canvas" + String::num_int64(int64_t(canvas.get_id())));
		add_to_group(root_canvas_group);
		if (canvas_layer != nullptr) {
			canvas_layer->reset_draw_index();
		} else if (viewport != nullptr) {
			viewport->reset_canvas_sort_index();
		}
	}
	queue_redraw();
	notification(NOTIFICATION_ENTER_CANVAS);
}

void CanvasItem::_detach_from_canvas() {
	notification(NOTIFICATION_EXIT_CANVAS, true);
	RenderingServer::get_singleton()->canvas_item_set_parent(canvas_item, RID());
	canvas_layer = nullptr;
	if (root_canvas_group != StringName()) {
		remove_from_group(root_canvas_group);
		root_canvas_group = StringName();
	}
}

void CanvasItem::set_visible(bool p_visible) {
	if (visible == p_visible) {
		return;
	}
	visible = p_visible;
	if (!parent_visible) {
		notification(NOTIFICATION_VISIBILITY_CHANGED);
		return;
	}
	_apply_visibility_change(p_visible);
}

void CanvasItem::_apply_visibility_change(bool p_visible) {
	RenderingServer::get_singleton()->canvas_item_set_visible(canvas_item, p_visible);
	notification(NOTIFICATION_VISIBILITY_CHANGED);
	if (p_visible) {
		queue_redraw();
	} else {
		static const StringName hidden_signal("hidden");
		emit_signal(hidden_signal);
	}
	for (int index = 0; index < get_child_count(true); index++) {
		if (CanvasItem *child = Object::cast_to<CanvasItem>(get_child(index, true))) {
			child->_propagate_parent_visibility(p_visible);
		}
	}
}

void CanvasItem::_propagate_parent_visibility(bool p_parent_visible) {
	parent_visible = p_parent_visible;
	if (visible) {
		_apply_visibility_change(p_parent_visible);
	}
}

void CanvasItem::_on_window_visibility_changed() {
	parent_visible = window->is_visible();
	if (visible) {
		_apply_visibility_change(parent_visible);
	}
}

void CanvasItem::queue_redraw() {
	if (!is_inside_tree() || redraw_pending) {
		return;
	}
	redraw_pending = true;
	callable_mp(this, &CanvasItem::_run_redraw).call_deferredp(nullptr, 0);
}

void CanvasItem::_run_redraw() {
	if (!is_inside_tree()) {
		redraw_pending = false;
		return;
	}
	if (has_draw_commands) {
		RenderingServer::get_singleton()->canvas_item_clear(canvas_item);
		has_draw_commands = false;
	}
	if (is_visible_in_tree()) {
		drawing = true;
		// No text server or scalable texture keeps references to levels yet; the level itself is exact.
		Viewport *viewport = get_viewport();
		const double viewport_oversampling = viewport ? double(viewport->get_oversampling()) : 1.0;
		current_oversampling = (oversampling_scale > 0 && _effective_oversampling_mode() == OVERSAMPLING_WITH_SCALE_ENABLED)
				? viewport_oversampling * oversampling_scale
				: viewport_oversampling;
		current_item_drawn = this;
		notification(NOTIFICATION_DRAW);
		static const StringName draw_signal("draw");
		emit_signal(draw_signal);
		_zmvirtual__draw_call();
		current_item_drawn = nullptr;
		current_oversampling = 0.0;
		drawing = false;
		has_draw_commands = true;
	}
	redraw_pending = false;
}

void CanvasItem::item_rect_changed(bool p_size_changed) {
	if (p_size_changed) {
		queue_redraw();
	}
	static const StringName item_rect_changed_signal("item_rect_changed");
	emit_signal(item_rect_changed_signal);
}

RID CanvasItem::get_canvas() const {
	ERR_FAIL_COND_V(!is_inside_tree(), RID());
	if (canvas_layer != nullptr) {
		return canvas_layer->get_canvas();
	}
	const Ref<World2D> world = get_viewport()->find_world_2d();
	return world.is_valid() ? world->get_canvas() : RID();
}

Rect2 CanvasItem::get_viewport_rect() const {
	ERR_FAIL_COND_V(!is_inside_tree(), Rect2());
	return get_viewport()->get_visible_rect();
}

Ref<World2D> CanvasItem::get_world_2d() const {
	ERR_FAIL_COND_V(!is_inside_tree(), Ref<World2D>());
	const CanvasItem *item = this;
	while (CanvasItem *parent = item->get_parent_item()) {
		item = parent;
	}
	Viewport *viewport = item->get_viewport();
	return viewport ? viewport->find_world_2d() : Ref<World2D>();
}

RID CanvasItem::get_viewport_rid() const {
	ERR_FAIL_COND_V(!is_inside_tree(), RID());
	return get_viewport()->get_viewport_rid();
}

int CanvasItem::get_canvas_layer() const {
	return canvas_layer ? canvas_layer->get_layer() : 0;
}

CanvasItem::OversamplingWithScale CanvasItem::_effective_oversampling_mode() const {
	const CanvasItem *item = this;
	while (item->oversampling_with_scale == OVERSAMPLING_WITH_SCALE_PARENT_NODE && !item->top_level) {
		const CanvasItem *parent = Object::cast_to<CanvasItem>(item->get_parent());
		if (parent == nullptr) {
			break;
		}
		item = parent;
	}
	return item->oversampling_with_scale;
}

void CanvasItem::_update_oversampling_scale(bool p_propagate) {
	if (p_propagate) {
		for (uint32_t index = 0; index < child_items.size(); index++) {
			CanvasItem *child = child_items[index];
			if (!child->top_level && child->oversampling_with_scale == OVERSAMPLING_WITH_SCALE_PARENT_NODE) {
				child->_update_oversampling_scale(true);
			}
		}
	}
	if (!parent_visible) {
		return;
	}
	const bool enabled = _effective_oversampling_mode() == OVERSAMPLING_WITH_SCALE_ENABLED;
	if (enabled) {
		const Vector2 scale = get_global_transform().get_scale();
		const double value = double(std::max(scale.x, scale.y));
		if (value != oversampling_scale) {
			oversampling_scale = value;
			queue_redraw();
		}
	} else {
		oversampling_scale = -1.0;
	}
	if (oversampling_scale_active != enabled) {
		oversampling_scale_active = enabled;
		queue_redraw();
	}
}

void CanvasItem::set_oversampling_with_scale(OversamplingWithScale p_mode) {
	if (oversampling_with_scale == p_mode) {
		return;
	}
	oversampling_with_scale = p_mode;
	_update_oversampling_scale(true);
}

String CanvasItem::_translated(const String &p_text) {
	TranslationServer *server = TranslationServer::get_singleton();
	return server ? String(server->translate(StringName(p_text))) : p_text;
}

void CanvasItem::_append_ancestor_clip_warnings(Vector<String> &r_warnings, const char *p_clips_text,
		const char *p_group_text) const {
	if (!is_inside_tree()) {
		return;
	}
	bool clips_added = false;
	bool group_added = false;
	for (const Node *ancestor = get_parent(); ancestor != nullptr && !(clips_added && group_added);
			ancestor = ancestor->get_parent()) {
		const CanvasItem *item = Object::cast_to<CanvasItem>(ancestor);
		if (!clips_added && item != nullptr && item->clip_children_mode != CLIP_CHILDREN_DISABLED) {
			r_warnings.push_back(vformat(_translated(p_clips_text), ancestor->get_name()));
			clips_added = true;
		}
		if (!group_added && Object::cast_to<CanvasGroup>(ancestor) != nullptr) {
			r_warnings.push_back(vformat(_translated(p_group_text), ancestor->get_name()));
			group_added = true;
		}
	}
}

Vector<String> CanvasItem::get_configuration_warnings() const {
	Vector<String> warnings = Node::get_configuration_warnings();
	if (clip_children_mode != CLIP_CHILDREN_DISABLED) {
		_append_ancestor_clip_warnings(warnings,
				"Ancestor \"%s\" clips its children, so this node will not be able to clip its children.",
				"Ancestor \"%s\" is a CanvasGroup, so this node will not be able to clip its children.");
	}
	return warnings;
}
