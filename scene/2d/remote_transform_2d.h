// RemoteTransform2D: copies its transform, or chosen parts of it, onto another Node2D.
#pragma once

#include "core/object/object_id.h"
#include "core/string/node_path.h"
#include "scene/2d/node_2d.h"

class RemoteTransform2D : public Node2D {
	ZMCLASS(RemoteTransform2D, Node2D);

	NodePath remote_path;
	ObjectID cache;
	bool use_global_coordinates = true;
	bool update_position = true;
	bool update_rotation = true;
	bool update_scale = true;

	void _update_cache();
	void _push_to_remote();

protected:
	void _notification(int p_what);
	static void _bind_methods();

public:
	void set_remote_node(const NodePath &p_remote_node);
	NodePath get_remote_node() const { return remote_path; }
	void force_update_cache() { _update_cache(); }
	void set_use_global_coordinates(bool p_enable);
	bool get_use_global_coordinates() const { return use_global_coordinates; }
	void set_update_position(bool p_update);
	bool get_update_position() const { return update_position; }
	void set_update_rotation(bool p_update);
	bool get_update_rotation() const { return update_rotation; }
	void set_update_scale(bool p_update);
	bool get_update_scale() const { return update_scale; }
	Vector<String> get_configuration_warnings() const override;

	RemoteTransform2D();
};
