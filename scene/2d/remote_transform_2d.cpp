// RemoteTransform2D: the target is held by id and looked up again at every copy.
#include "scene/2d/remote_transform_2d.h"

#include "core/object/method_bind_templates.h"
#include "core/object/object_db.h"

RemoteTransform2D::RemoteTransform2D() {
	set_notify_transform(true);
	set_notify_local_transform(!use_global_coordinates);
	hide_clip_children = true;
}

// Refusing the node itself and its ancestors and descendants keeps a copy from feeding back into this node.
void RemoteTransform2D::_update_cache() {
	cache = ObjectID();
	if (!has_node(remote_path)) {
		return;
	}
	Node *node = get_node(remote_path);
	if (node == nullptr || node == this || node->is_ancestor_of(this) || is_ancestor_of(node)) {
		return;
	}
	cache = node->get_instance_id();
}

void RemoteTransform2D::_push_to_remote() {
	if (!is_inside_tree() || cache.is_null()) {
		return;
	}
	Node2D *target = Object::cast_to<Node2D>(ObjectDB::get_instance(cache));
	if (target == nullptr || !target->is_inside_tree()) {
		return;
	}
	const Transform2D own = use_global_coordinates ? get_global_transform() : get_transform();
	const auto set_target = [&](const Transform2D &p_transform) {
		if (use_global_coordinates) {
			target->set_global_transform(p_transform);
		} else {
			target->set_transform(p_transform);
		}
	};
	if (update_position && update_rotation && update_scale) {
		set_target(own);
		return;
	}
	if (!update_position && !update_rotation && !update_scale) {
		return;
	}
	const Transform2D theirs = use_global_coordinates ? target->get_global_transform() : target->get_transform();
	Transform2D result = update_rotation ? own : theirs;
	if (update_position != update_rotation) {
		result.columns[2] = update_position ? own.columns[2] : theirs.columns[2];
	}
	if (update_scale != update_rotation) {
		result.set_scale(update_scale ? own.get_scale() : theirs.get_scale());
	}
	set_target(result);
}

void RemoteTransform2D::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_ENTER_TREE:
			_update_cache();
			break;
		case NOTIFICATION_LOCAL_TRANSFORM_CHANGED:
		case NOTIFICATION_TRANSFORM_CHANGED:
			if (is_inside_tree() && cache.is_valid()) {
				_push_to_remote();
			}
			break;
		case NOTIFICATION_RESET_PHYSICS_INTERPOLATION:
			if (cache.is_valid()) {
				_push_to_remote();
				if (Node2D *target = Object::cast_to<Node2D>(ObjectDB::get_instance(cache))) {
					target->reset_physics_interpolation();
				}
			}
			break;
		default:
			break;
	}
}

void RemoteTransform2D::set_remote_node(const NodePath &p_remote_node) {
	if (remote_path == p_remote_node) {
		return;
	}
	remote_path = p_remote_node;
	if (is_inside_tree()) {
		_update_cache();
		_push_to_remote();
	}
	update_configuration_warnings();
}

void RemoteTransform2D::set_use_global_coordinates(bool p_enable) {
	if (use_global_coordinates == p_enable) {
		return;
	}
	use_global_coordinates = p_enable;
	set_notify_transform(use_global_coordinates);
	set_notify_local_transform(!use_global_coordinates);
	_push_to_remote();
}

void RemoteTransform2D::set_update_position(bool p_update) {
	if (update_position == p_update) {
		return;
	}
	update_position = p_update;
	_push_to_remote();
}

void RemoteTransform2D::set_update_rotation(bool p_update) {
	if (update_rotation == p_update) {
		return;
	}
	update_rotation = p_update;
	_push_to_remote();
}

void RemoteTransform2D::set_update_scale(bool p_update) {
	if (update_scale == p_update) {
		return;
	}
	update_scale = p_update;
	_push_to_remote();
}

Vector<String> RemoteTransform2D::get_configuration_warnings() const {
	Vector<String> warnings = CanvasItem::get_configuration_warnings();
	if (!has_node(remote_path) || Object::cast_to<Node2D>(get_node(remote_path)) == nullptr) {
		warnings.push_back(_translated("Path property must point to a valid Node2D node to work."));
	}
	return warnings;
}

void RemoteTransform2D::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_remote_node", "path"), &RemoteTransform2D::set_remote_node);
	ClassDB::bind_method(D_METHOD("get_remote_node"), &RemoteTransform2D::get_remote_node);
	ClassDB::bind_method(D_METHOD("force_update_cache"), &RemoteTransform2D::force_update_cache);
	ClassDB::bind_method(D_METHOD("set_use_global_coordinates", "use_global_coordinates"),
			&RemoteTransform2D::set_use_global_coordinates);
	ClassDB::bind_method(D_METHOD("get_use_global_coordinates"), &RemoteTransform2D::get_use_global_coordinates);
	ClassDB::bind_method(D_METHOD("set_update_position", "update_remote_position"),
			&RemoteTransform2D::set_update_position);
	ClassDB::bind_method(D_METHOD("get_update_position"), &RemoteTransform2D::get_update_position);
	ClassDB::bind_method(D_METHOD("set_update_rotation", "update_remote_rotation"),
			&RemoteTransform2D::set_update_rotation);
	ClassDB::bind_method(D_METHOD("get_update_rotation"), &RemoteTransform2D::get_update_rotation);
	ClassDB::bind_method(D_METHOD("set_update_scale", "update_remote_scale"), &RemoteTransform2D::set_update_scale);
	ClassDB::bind_method(D_METHOD("get_update_scale"), &RemoteTransform2D::get_update_scale);

	ADD_PROPERTY(PropertyInfo(Variant::NODE_PATH, "remote_path", PROPERTY_HINT_NODE_PATH_VALID_TYPES, "Node2D"),
			"set_remote_node", "get_remote_node");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "use_global_coordinates"), "set_use_global_coordinates",
			"get_use_global_coordinates");
	ADD_GROUP("Update", "update_");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "update_position"), "set_update_position", "get_update_position");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "update_rotation"), "set_update_rotation", "get_update_rotation");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "update_scale"), "set_update_scale", "get_update_scale");
}
