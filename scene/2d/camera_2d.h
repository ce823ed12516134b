// Camera2D: the 2D camera node; here only whether it may become its viewport's current camera.
#pragma once

#include "scene/2d/node_2d.h"

class Camera2D : public Node2D {
	ZMCLASS(Camera2D, Node2D);

	bool enabled = true;

protected:
	static void _bind_methods() {}

public:
	void set_enabled(bool p_enabled) { enabled = p_enabled; }
	bool is_enabled() const { return enabled; }
};
