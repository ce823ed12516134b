// Node2D: a CanvasItem placed by a local transform kept both as components and as a matrix.
#pragma once

#include "scene/main/canvas_item.h"

class Node2D : public CanvasItem {
	ZMCLASS(Node2D, CanvasItem);

	mutable Vector2 position;
	mutable float rotation = 0.0f;
	mutable Vector2 scale = Vector2(1, 1);
	mutable float skew = 0.0f;
	Transform2D transform;
	mutable bool components_dirty = false;

	void _refresh_components() const;
	void _rebuild_transform();
	void _after_transform_change();

protected:
	static void _bind_methods();

public:
	void set_position(const Vector2 &p_position);
	Vector2 get_position() const;
	void set_rotation(float p_radians);
	float get_rotation() const;
	void set_rotation_degrees(float p_degrees);
	float get_rotation_degrees() const;
	void set_skew(float p_radians);
	float get_skew() const;
	void set_scale(const Vector2 &p_scale);
	Vector2 get_scale() const;

	void rotate(float p_radians);
	void translate(const Vector2 &p_amount);
	void global_translate(const Vector2 &p_amount);
	void apply_scale(const Vector2 &p_amount);
	void move_local_x(float p_delta, bool p_scaled = false);
	void move_local_y(float p_delta, bool p_scaled = false);
	void look_at(const Vector2 &p_point);

	Vector2 get_global_position() const;
	void set_global_position(const Vector2 &p_position);
	float get_global_rotation() const;
	void set_global_rotation(float p_radians);
	float get_global_rotation_degrees() const;
	void set_global_rotation_degrees(float p_degrees);
	float get_global_skew() const;
	void set_global_skew(float p_radians);
	Vector2 get_global_scale() const;
	void set_global_scale(const Vector2 &p_scale);
	void set_global_transform(const Transform2D &p_transform);

	void set_transform(const Transform2D &p_transform);
	Transform2D get_transform() const override { return transform; }

	Vector2 to_local(const Vector2 &p_global) const;
	Vector2 to_global(const Vector2 &p_local) const;
	float get_angle_to(const Vector2 &p_point) const;
	Transform2D get_relative_transform_to_parent(Node *p_parent) const;

	Node2D();
};
