// Marker2D: a Node2D that marks a point; its gizmo is not drawn at run time.
#pragma once

#include "scene/2d/node_2d.h"

class Marker2D : public Node2D {
	ZMCLASS(Marker2D, Node2D);

	float gizmo_extents = 10.0f;

protected:
	void _notification(int p_what);
	static void _bind_methods();

public:
	void set_gizmo_extents(float p_extents);
	float get_gizmo_extents() const { return gizmo_extents; }

	Marker2D();
};
