// CanvasModulate: tints the whole canvas it draws into; one visible modulate per canvas is active.
#pragma once

#include "scene/2d/node_2d.h"

class CanvasModulate : public Node2D {
	ZMCLASS(CanvasModulate, Node2D);

	Color color = Color(1, 1, 1, 1);
	bool in_canvas = false;
	bool last_visible = false;
	bool active = false;

	StringName _group_name() const;
	void _on_in_canvas_visibility_changed(bool p_new_visibility);

protected:
	void _notification(int p_what);
	static void _bind_methods();

public:
	void set_color(const Color &p_color);
	Color get_color() const { return color; }
	bool is_active() const { return active; }
	Vector<String> get_configuration_warnings() const override;
};
