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
	int content_scale_mode = 0;
	int content_scale_aspect = 0;
	int content_scale_stretch = 0;
	Vector2i content_scale_size;
	float content_scale_factor = 1.0f;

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
	int32_t get_window_id() const override { return -1; }
	Window *find_parent_visible_window() const;

	// Content scaling from the project's stretch settings; stored for the canvas layer to apply.
	void set_content_scale_mode(int p_mode) { content_scale_mode = p_mode; }
	int get_content_scale_mode() const { return content_scale_mode; }
	void set_content_scale_aspect(int p_aspect) { content_scale_aspect = p_aspect; }
	int get_content_scale_aspect() const { return content_scale_aspect; }
	void set_content_scale_stretch(int p_stretch) { content_scale_stretch = p_stretch; }
	int get_content_scale_stretch() const { return content_scale_stretch; }
	void set_content_scale_size(const Vector2i &p_size) { content_scale_size = p_size; }
	Vector2i get_content_scale_size() const { return content_scale_size; }
	void set_content_scale_factor(float p_factor) { content_scale_factor = p_factor; }
	float get_content_scale_factor() const { return content_scale_factor; }
};
