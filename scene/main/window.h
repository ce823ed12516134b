// Window: a viewport shown as a window; the scene tree's root is one.
#pragma once

#include "core/math/vector2i.h"
#include "scene/main/viewport.h"

class Window : public Viewport {
	ZMCLASS(Window, Viewport);

	bool visible = true;
	bool embedded = false;
	bool passive_popup = false;
	String title;
	Vector2i min_size;
	Window *exclusive_child = nullptr;

protected:
	static void _bind_methods();

public:
	void set_visible(bool p_visible);
	bool is_visible() const { return visible; }
	bool is_embedded() const { return embedded; }
	bool is_passive_popup() const { return passive_popup; }
	void set_title(const String &p_title) { title = p_title; }
	String get_title() const { return title; }
	void set_min_size(const Vector2i &p_size) { min_size = p_size; }
	Vector2i get_min_size() const { return min_size; }
	Window *get_exclusive_child() const { return exclusive_child; }
	// No native windows here: the root stands for the main one.
	int32_t get_window_id() const { return -1; }
	Window *find_parent_visible_window() const;
};
