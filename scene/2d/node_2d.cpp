// Node2D: components and matrix kept in step lazily; every change is sent to the server item.
#include "scene/2d/node_2d.h"

#include "core/math/math_funcs.h"
#include "core/object/method_bind_templates.h"
#include "servers/rendering/rendering_server.h"

#include <cmath>

namespace {

// Scales closer to zero than this make the matrix singular; the floor keeps it invertible.
constexpr float NODE_2D_SCALE_FLOOR = 0.00001f;

float node_2d_floor_scale(float p_value) {
	return std::abs(p_value) < NODE_2D_SCALE_FLOOR ? NODE_2D_SCALE_FLOOR : p_value;
}

} // namespace

Node2D::Node2D() {
	_set_class_kind(CLASS_KIND_NODE_2D);
}

void Node2D::_refresh_components() const {
	if (!components_dirty) {
		return;
	}
	rotation = transform.get_rotation();
	skew = transform.get_skew();
	position = transform.get_origin();
	scale = transform.get_scale();
	components_dirty = false;
}

void Node2D::_after_transform_change() {
	_notify_transform();
	if (is_inside_tree() && is_local_transform_notification_enabled()) {
		notification(NOTIFICATION_LOCAL_TRANSFORM_CHANGED);
	}
}

void Node2D::_rebuild_transform() {
	transform.columns[0] = Vector2(std::cos(rotation) * scale.x, std::sin(rotation) * scale.x);
	transform.columns[1] = Vector2(-std::sin(rotation + skew) * scale.y, std::cos(rotation + skew) * scale.y);
	transform.columns[2] = position;
	RenderingServer::get_singleton()->canvas_item_set_transform(get_canvas_item(), transform);
	_after_transform_change();
}

void Node2D::set_position(const Vector2 &p_position) {
	_refresh_components();
	position = p_position;
	_rebuild_transform();
}

Vector2 Node2D::get_position() const {
	_refresh_components();
	return position;
}

void Node2D::set_rotation(float p_radians) {
	_refresh_components();
	rotation = p_radians;
	_rebuild_transform();
}

float Node2D::get_rotation() const {
	_refresh_components();
	return rotation;
}

void Node2D::set_rotation_degrees(float p_degrees) {
	set_rotation(p_degrees * (Math::PI / 180.0f));
}

float Node2D::get_rotation_degrees() const {
	return get_rotation() * (180.0f / Math::PI);
}

void Node2D::set_skew(float p_radians) {
	_refresh_components();
	skew = p_radians;
	_rebuild_transform();
}

float Node2D::get_skew() const {
	_refresh_components();
	return skew;
}

void Node2D::set_scale(const Vector2 &p_scale) {
	_refresh_components();
	scale = Vector2(node_2d_floor_scale(p_scale.x), node_2d_floor_scale(p_scale.y));
	_rebuild_transform();
}

Vector2 Node2D::get_scale() const {
	_refresh_components();
	return scale;
}

void Node2D::rotate(float p_radians) {
	_refresh_components();
	set_rotation(rotation + p_radians);
}

void Node2D::translate(const Vector2 &p_amount) {
	_refresh_components();
	set_position(position + p_amount);
}

void Node2D::global_translate(const Vector2 &p_amount) {
	set_global_position(get_global_position() + p_amount);
}

void Node2D::apply_scale(const Vector2 &p_amount) {
	_refresh_components();
	set_scale(scale * p_amount);
}

void Node2D::move_local_x(float p_delta, bool p_scaled) {
	const Transform2D matrix = get_transform();
	Vector2 axis = matrix.columns[0];
	if (!p_scaled) {
		axis = axis.normalized();
	}
	set_position(matrix.columns[2] + axis * p_delta);
}

void Node2D::move_local_y(float p_delta, bool p_scaled) {
	const Transform2D matrix = get_transform();
	Vector2 axis = matrix.columns[1];
	if (!p_scaled) {
		axis = axis.normalized();
	}
	set_position(matrix.columns[2] + axis * p_delta);
}

void Node2D::look_at(const Vector2 &p_point) {
	rotate(get_angle_to(p_point));
}

Vector2 Node2D::get_global_position() const {
	return get_global_transform().get_origin();
}

void Node2D::set_global_position(const Vector2 &p_position) {
	const CanvasItem *parent = get_parent_item();
	set_position(parent ? parent->get_global_transform().affine_inverse().xform(p_position) : p_position);
}

float Node2D::get_global_rotation() const {
	return get_global_transform().get_rotation();
}

void Node2D::set_global_rotation(float p_radians) {
	const CanvasItem *parent = get_parent_item();
	if (parent == nullptr) {
		set_rotation(p_radians);
		return;
	}
	const Transform2D parent_global = parent->get_global_transform();
	Transform2D global = parent_global * get_transform();
	global.set_rotation(p_radians);
	set_rotation((parent_global.affine_inverse() * global).get_rotation());
}

float Node2D::get_global_rotation_degrees() const {
	return get_global_rotation() * (180.0f / Math::PI);
}

void Node2D::set_global_rotation_degrees(float p_degrees) {
	set_global_rotation(p_degrees * (Math::PI / 180.0f));
}

float Node2D::get_global_skew() const {
	return get_global_transform().get_skew();
}

void Node2D::set_global_skew(float p_radians) {
	const CanvasItem *parent = get_parent_item();
	if (parent == nullptr) {
		set_skew(p_radians);
		return;
	}
	const Transform2D parent_global = parent->get_global_transform();
	Transform2D global = parent_global * get_transform();
	global.set_skew(p_radians);
	set_skew((parent_global.affine_inverse() * global).get_skew());
}

Vector2 Node2D::get_global_scale() const {
	return get_global_transform().get_scale();
}

void Node2D::set_global_scale(const Vector2 &p_scale) {
	const CanvasItem *parent = get_parent_item();
	if (parent == nullptr) {
		set_scale(p_scale);
		return;
	}
	const Transform2D parent_global = parent->get_global_transform();
	Transform2D global = parent_global * get_transform();
	global.set_scale(p_scale);
	set_scale((parent_global.affine_inverse() * global).get_scale());
}

void Node2D::set_global_transform(const Transform2D &p_transform) {
	const CanvasItem *parent = get_parent_item();
	set_transform(parent ? parent->get_global_transform().affine_inverse() * p_transform : p_transform);
}

void Node2D::set_transform(const Transform2D &p_transform) {
	transform = p_transform;
	components_dirty = true;
	if (!is_using_identity_transform()) {
		RenderingServer::get_singleton()->canvas_item_set_transform(get_canvas_item(), transform);
	}
	_after_transform_change();
}

Vector2 Node2D::to_local(const Vector2 &p_global) const {
	return get_global_transform().affine_inverse().xform(p_global);
}

Vector2 Node2D::to_global(const Vector2 &p_local) const {
	return get_global_transform().xform(p_local);
}

float Node2D::get_angle_to(const Vector2 &p_point) const {
	_refresh_components();
	return (to_local(p_point) * scale).angle();
}

Transform2D Node2D::get_relative_transform_to_parent(Node *p_parent) const {
	ERR_FAIL_NULL_V(p_parent, Transform2D());
	if (p_parent == this) {
		return Transform2D();
	}
	const Node2D *parent_2d = Object::cast_to<Node2D>(get_parent());
	ERR_FAIL_NULL_V(parent_2d, Transform2D());
	if (parent_2d == p_parent) {
		return get_transform();
	}
	return parent_2d->get_relative_transform_to_parent(p_parent) * get_transform();
}

void Node2D::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_position", "position"), &Node2D::set_position);
	ClassDB::bind_method(D_METHOD("set_rotation", "radians"), &Node2D::set_rotation);
	ClassDB::bind_method(D_METHOD("set_rotation_degrees", "degrees"), &Node2D::set_rotation_degrees);
	ClassDB::bind_method(D_METHOD("set_skew", "radians"), &Node2D::set_skew);
	ClassDB::bind_method(D_METHOD("set_scale", "scale"), &Node2D::set_scale);
	ClassDB::bind_method(D_METHOD("get_position"), &Node2D::get_position);
	ClassDB::bind_method(D_METHOD("get_rotation"), &Node2D::get_rotation);
	ClassDB::bind_method(D_METHOD("get_rotation_degrees"), &Node2D::get_rotation_degrees);
	ClassDB::bind_method(D_METHOD("get_skew"), &Node2D::get_skew);
	ClassDB::bind_method(D_METHOD("get_scale"), &Node2D::get_scale);
	ClassDB::bind_method(D_METHOD("rotate", "radians"), &Node2D::rotate);
	ClassDB::bind_method(D_METHOD("move_local_x", "delta", "scaled"), &Node2D::move_local_x, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("move_local_y", "delta", "scaled"), &Node2D::move_local_y, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("translate", "offset"), &Node2D::translate);
	ClassDB::bind_method(D_METHOD("global_translate", "offset"), &Node2D::global_translate);
	ClassDB::bind_method(D_METHOD("apply_scale", "ratio"), &Node2D::apply_scale);
	ClassDB::bind_method(D_METHOD("set_global_position", "position"), &Node2D::set_global_position);
	ClassDB::bind_method(D_METHOD("get_global_position"), &Node2D::get_global_position);
	ClassDB::bind_method(D_METHOD("set_global_rotation", "radians"), &Node2D::set_global_rotation);
	ClassDB::bind_method(D_METHOD("set_global_rotation_degrees", "degrees"), &Node2D::set_global_rotation_degrees);
	ClassDB::bind_method(D_METHOD("get_global_rotation"), &Node2D::get_global_rotation);
	ClassDB::bind_method(D_METHOD("get_global_rotation_degrees"), &Node2D::get_global_rotation_degrees);
	ClassDB::bind_method(D_METHOD("set_global_skew", "radians"), &Node2D::set_global_skew);
	ClassDB::bind_method(D_METHOD("get_global_skew"), &Node2D::get_global_skew);
	ClassDB::bind_method(D_METHOD("set_global_scale", "scale"), &Node2D::set_global_scale);
	ClassDB::bind_method(D_METHOD("get_global_scale"), &Node2D::get_global_scale);
	ClassDB::bind_method(D_METHOD("set_transform", "xform"), &Node2D::set_transform);
	ClassDB::bind_method(D_METHOD("set_global_transform", "xform"), &Node2D::set_global_transform);
	ClassDB::bind_method(D_METHOD("look_at", "point"), &Node2D::look_at);
	ClassDB::bind_method(D_METHOD("get_angle_to", "point"), &Node2D::get_angle_to);
	ClassDB::bind_method(D_METHOD("to_local", "global_point"), &Node2D::to_local);
	ClassDB::bind_method(D_METHOD("to_global", "local_point"), &Node2D::to_global);
	ClassDB::bind_method(D_METHOD("get_relative_transform_to_parent", "parent"),
			&Node2D::get_relative_transform_to_parent);

	ADD_GROUP("Transform", "");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_RANGE, "-99999,99999,0.001,or_less,or_greater,hide_slider,suffix:px"),
			"set_position", "get_position");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "rotation", PROPERTY_HINT_RANGE,
						 "-360,360,0.1,or_less,or_greater,radians_as_degrees"),
			"set_rotation", "get_rotation");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "rotation_degrees", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
			"set_rotation_degrees", "get_rotation_degrees");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "scale", PROPERTY_HINT_LINK), "set_scale", "get_scale");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "skew", PROPERTY_HINT_RANGE, "-89.9,89.9,0.1,radians_as_degrees"),
			"set_skew", "get_skew");
	ADD_PROPERTY(PropertyInfo(Variant::TRANSFORM2D, "transform", PROPERTY_HINT_NONE, "suffix:px", PROPERTY_USAGE_NONE),
			"set_transform", "get_transform");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "global_position", PROPERTY_HINT_NONE, "suffix:px", PROPERTY_USAGE_NONE),
			"set_global_position", "get_global_position");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "global_rotation", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
			"set_global_rotation", "get_global_rotation");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "global_rotation_degrees", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
			"set_global_rotation_degrees", "get_global_rotation_degrees");
	ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "global_scale", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
			"set_global_scale", "get_global_scale");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "global_skew", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE),
			"set_global_skew", "get_global_skew");
	ADD_PROPERTY(PropertyInfo(Variant::TRANSFORM2D, "global_transform", PROPERTY_HINT_NONE, "suffix:px",
						 PROPERTY_USAGE_NONE),
			"set_global_transform", "get_global_transform");
}
