// CanvasLayer: matrix and cached components, attaching to a viewport, visibility of direct children.
#include "scene/main/canvas_layer.h"

#include "core/object/callable_mp.h"
#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"
#include "scene/main/canvas_item.h"
#include "scene/main/viewport.h"
#include "servers/rendering/rendering_server.h"

#include <cmath>

CanvasLayer::CanvasLayer() {
	canvas = RenderingServer::get_singleton()->canvas_create();
}

CanvasLayer::~CanvasLayer() {
	ERR_FAIL_NULL(RenderingServer::get_singleton());
	RenderingServer::get_singleton()->free_rid(canvas);
}

void CanvasLayer::_refresh_components() const {
	if (!components_dirty) {
		return;
	}
	offset = transform.get_origin();
	rotation = transform.get_rotation();
	scale = transform.get_scale();
	components_dirty = false;
}

void CanvasLayer::_rebuild_transform() {
	const float sn = std::sin(rotation);
	const float cs = std::cos(rotation);
	transform.columns[0] = Vector2(cs * scale.x, sn * scale.x);
	transform.columns[1] = Vector2(-sn * scale.y, cs * scale.y);
	transform.columns[2] = offset;
	_send_transform();
}

void CanvasLayer::_send_transform() {
	if (viewport_rid.is_valid()) {
		RenderingServer::get_singleton()->viewport_set_canvas_transform(viewport_rid, canvas, transform);
	}
}

void CanvasLayer::set_transform(const Transform2D &p_transform) {
	transform = p_transform;
	components_dirty = true;
	_send_transform();
}

void CanvasLayer::set_offset(const Vector2 &p_offset) {
	_refresh_components();
	offset = p_offset;
	_rebuild_transform();
}

Vector2 CanvasLayer::get_offset() const {
	_refresh_components();
	return offset;
}

void CanvasLayer::set_rotation(float p_rotation) {
	_refresh_components();
	rotation = p_rotation;
	_rebuild_transform();
}

float CanvasLayer::get_rotation() const {
	_refresh_components();
	return rotation;
}

void CanvasLayer::set_scale(const Vector2 &p_scale) {
	_refresh_components();
	scale = p_scale;
	_rebuild_transform();
}

Vector2 CanvasLayer::get_scale() const {
	_refresh_components();
	return scale;
}

Viewport *CanvasLayer::_get_attached_viewport() const {
	return Object::cast_to<Viewport>(ObjectDB::get_instance(viewport_id));
}

Transform2D CanvasLayer::get_final_transform() const {
	if (!follow_viewport) {
		return transform;
	}
	Transform2D follow;
	follow.scale(Vector2(follow_viewport_scale, follow_viewport_scale));
	if (Viewport *viewport = _get_attached_viewport()) {
		follow = viewport->get_canvas_transform() * follow;
	}
	return follow * transform;
}

void CanvasLayer::set_layer(int p_layer) {
	layer = p_layer;
}

void CanvasLayer::update_draw_order() {
	// The stacking reaches the server once viewports have their own server RID.
}

void CanvasLayer::set_visible(bool p_visible) {
	if (visible == p_visible) {
		return;
	}
	visible = p_visible;
	static const StringName visibility_changed_signal("visibility_changed");
	emit_signal(visibility_changed_signal);
	for (int index = 0; index < get_child_count(true); index++) {
		CanvasItem *child = Object::cast_to<CanvasItem>(get_child(index, true));
		if (child == nullptr) {
			continue;
		}
		RenderingServer::get_singleton()->canvas_item_set_visible(child->get_canvas_item(), p_visible && child->is_visible());
		child->_propagate_parent_visibility(p_visible);
	}
}

void CanvasLayer::set_follow_viewport(bool p_enable) {
	follow_viewport = p_enable;
}

void CanvasLayer::set_follow_viewport_scale(float p_scale) {
	follow_viewport_scale = p_scale;
}

void CanvasLayer::set_custom_viewport(Node *p_viewport) {
	ERR_FAIL_NULL_MSG(p_viewport, "Cannot set viewport to nullptr.");
	Viewport *viewport = Object::cast_to<Viewport>(p_viewport);
	custom_viewport_id = viewport ? viewport->get_instance_id() : ObjectID();
	if (is_inside_tree()) {
		viewport_id = viewport ? viewport->get_instance_id() : get_viewport()->get_instance_id();
	}
}

Node *CanvasLayer::get_custom_viewport() const {
	return Object::cast_to<Node>(ObjectDB::get_instance(custom_viewport_id));
}

Vector2 CanvasLayer::get_viewport_size() const {
	if (!is_inside_tree()) {
		return Vector2(1, 1);
	}
	Viewport *vp = _get_attached_viewport();
	ERR_FAIL_NULL_V_MSG(vp, Vector2(1, 1), "Viewport is not initialized.");
	return vp->get_visible_rect().size;
}

void CanvasLayer::_connect_child_order(Viewport *p_viewport, bool p_connect) {
	Node *parent = get_parent();
	if (parent == nullptr) {
		return;
	}
	static const StringName child_order_changed_signal("child_order_changed");
	const Variant bound = parent;
	const Variant *arguments[] = { &bound };
	const Callable callable = callable_mp(p_viewport, &Viewport::mark_canvas_parent_dirty).bindp(arguments, 1);
	if (p_connect) {
		parent->connect(child_order_changed_signal, callable, CONNECT_REFERENCE_COUNTED);
	} else {
		parent->disconnect(child_order_changed_signal, callable);
	}
}

void CanvasLayer::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_ENTER_TREE: {
			Viewport *vp = Object::cast_to<Viewport>(ObjectDB::get_instance(custom_viewport_id));
			if (vp == nullptr) {
				vp = get_viewport();
			}
			ERR_FAIL_NULL_MSG(vp, "Viewport is not initialized.");
			viewport_id = vp->get_instance_id();
			viewport_rid = vp->get_viewport_rid();
			if (viewport_rid.is_valid()) {
				RenderingServer::get_singleton()->viewport_attach_canvas(viewport_rid, canvas);
			}
			_send_transform();
			_connect_child_order(vp, true);
			if (get_parent() != nullptr) {
				vp->mark_canvas_parent_dirty(get_parent());
			}
		} break;
		case NOTIFICATION_EXIT_TREE: {
			Viewport *vp = _get_attached_viewport();
			ERR_FAIL_NULL_MSG(vp, "Viewport is not initialized.");
			_connect_child_order(vp, false);
			if (viewport_rid.is_valid()) {
				RenderingServer::get_singleton()->viewport_remove_canvas(viewport_rid, canvas);
			}
			viewport_rid = RID();
		} break;
		default:
			break;
	}
}

void CanvasLayer::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_layer", "layer"), &CanvasLayer::set_layer);
	ClassDB::bind_method(D_METHOD("get_layer"), &CanvasLayer::get_layer);
	ClassDB::bind_method(D_METHOD("set_visible", "visible"), &CanvasLayer::set_visible);
	ClassDB::bind_method(D_METHOD("is_visible"), &CanvasLayer::is_visible);
	ClassDB::bind_method(D_METHOD("show"), &CanvasLayer::show);
	ClassDB::bind_method(D_METHOD("hide"), &CanvasLayer::hide);
	ClassDB::bind_method(D_METHOD("set_transform", "transform"), &CanvasLayer::set_transform);
	ClassDB::bind_method(D_METHOD("get_transform"), &CanvasLayer::get_transform);
	ClassDB::bind_method(D_METHOD("get_final_transform"), &CanvasLayer::get_final_transform);
	ClassDB::bind_method(D_METHOD("set_offset", "offset"), &CanvasLayer::set_offset);
	ClassDB::bind_method(D_METHOD("get_offset"), &CanvasLayer::get_offset);
	ClassDB::bind_method(D_METHOD("set_rotation", "radians"), &CanvasLayer::set_rotation);
	ClassDB::bind_method(D_METHOD("get_rotation"), &CanvasLayer::get_rotation);
	ClassDB::bind_method(D_METHOD("set_scale", "scale"), &CanvasLayer::set_scale);
	ClassDB::bind_method(D_METHOD("get_scale"), &CanvasLayer::get_scale);
	ClassDB::bind_method(D_METHOD("set_follow_viewport", "enable"), &CanvasLayer::set_follow_viewport);
	ClassDB::bind_method(D_METHOD("is_following_viewport"), &CanvasLayer::is_following_viewport);
	ClassDB::bind_method(D_METHOD("set_follow_viewport_scale", "scale"), &CanvasLayer::set_follow_viewport_scale);
	ClassDB::bind_method(D_METHOD("get_follow_viewport_scale"), &CanvasLayer::get_follow_viewport_scale);
	ClassDB::bind_method(D_METHOD("set_custom_viewport", "viewport"), &CanvasLayer::set_custom_viewport);
	ClassDB::bind_method(D_METHOD("get_custom_viewport"), &CanvasLayer::get_custom_viewport);
	ClassDB::bind_method(D_METHOD("get_canvas"), &CanvasLayer::get_canvas);

	ADD_GROUP("Layer", "");
	ADD_PROPERTY(PropertyInfo(Variant::INT, "layer", PROPERTY_HINT_RANGE, "-2147483648,2147483647,1"), "set_layer",
			"get_layer");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "visible"), "set_visible", "is_visible");
	ADD_GROUP("Transform", "");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "offset", PROPERTY_HINT_NONE, "suffix:px"), "set_offset", "get_offset");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "rotation", PROPERTY_HINT_RANGE,
						 "-1080,1080,0.1,or_less,or_greater,radians_as_degrees"),
			"set_rotation", "get_rotation");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "scale", PROPERTY_HINT_LINK), "set_scale", "get_scale");
	ADD_PROPERTY(PropertyInfo(Variant::TRANSFORM2D, "transform", PROPERTY_HINT_NONE, "suffix:px"), "set_transform",
			"get_transform");
	ADD_GROUP("", "");
	ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "custom_viewport", PROPERTY_HINT_RESOURCE_TYPE, "Viewport",
						 PROPERTY_USAGE_NONE),
			"set_custom_viewport", "get_custom_viewport");
	ADD_GROUP("Follow Viewport", "follow_viewport");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "follow_viewport_enabled", PROPERTY_HINT_GROUP_ENABLE),
			"set_follow_viewport", "is_following_viewport");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "follow_viewport_scale", PROPERTY_HINT_RANGE,
						 "0.001,1000,0.001,or_greater,or_less"),
			"set_follow_viewport_scale", "get_follow_viewport_scale");
	ADD_SIGNAL(MethodInfo("visibility_changed"));
}
