// Viewport: a node that owns a view of the scene and routes input to its nodes' input groups.
#pragma once

#include "scene/main/node.h"

class Window;

class Viewport : public Node {
	ZMCLASS(Viewport, Node);

	bool input_handled = false;

protected:
	static void _bind_methods();

public:
	// The window this viewport belongs to: itself when it is one, else the nearest enclosing window.
	Window *get_base_window() const;
	bool is_input_handled() const;
	void set_input_as_handled() { input_handled = true; }
	void reset_input_handled() { input_handled = false; }
};
