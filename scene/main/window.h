// Window: a viewport shown as a window; the scene tree's root is one.
#pragma once

#include "core/math/rect2i.h"
#include "core/math/vector2i.h"
#include "scene/main/viewport.h"

class Texture2D;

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

	// ---- GUI block (window_gui.cpp) ----
	// Inside the tree the whole window tree shares the root's drag state.
	Viewport *get_gui_section_root() const override;

	// What an embedder reads and drives of its embedded windows: geometry, flags, focus events and the
	// decoration theme items.
	enum Flags {
		FLAG_RESIZE_DISABLED,
		FLAG_BORDERLESS,
		FLAG_ALWAYS_ON_TOP,
		FLAG_TRANSPARENT,
		FLAG_NO_FOCUS,
		FLAG_POPUP,
		FLAG_EXTEND_TO_TITLE,
		FLAG_MOUSE_PASSTHROUGH,
		FLAG_SHARP_CORNERS,
		FLAG_EXCLUDE_FROM_CAPTURE,
		FLAG_POPUP_WM_HINT,
		FLAG_MINIMIZE_DISABLED,
		FLAG_MAXIMIZE_DISABLED,
		FLAG_MAX,
	};

	struct ThemeCache {
		int title_height = 0;
		int resize_margin = 0;
		int close_h_offset = 0;
		int close_v_offset = 0;
		Ref<Texture2D> close;
		Ref<Texture2D> close_pressed;
	} theme_cache;

private:
	Vector2i position;
	Vector2i size = Vector2i(100, 100);
	Vector2i max_size;
	bool flags[FLAG_MAX] = {};
	bool focused = false;
	bool exclusive = false;
	bool keep_inside_embedder = false;

public:
	~Window() override;
	void set_position(const Vector2i &p_position);
	Vector2i get_position() const { return position; }
	void set_size(const Vector2i &p_size);
	Vector2i get_size() const { return size; }
	void set_max_size(const Vector2i &p_size) { max_size = p_size; }
	Vector2i get_max_size() const { return max_size; }
	Vector2i get_effective_min_size() const { return min_size.max(Vector2i()); }
	void set_flag(Flags p_flag, bool p_enabled);
	bool get_flag(Flags p_flag) const;
	bool has_focus() const { return focused; }
	void set_exclusive(bool p_exclusive) { exclusive = p_exclusive; }
	bool is_exclusive() const { return exclusive; }
	void set_keep_inside_embedder(bool p_keep) { keep_inside_embedder = p_keep; }
	bool is_keeping_inside_embedder() const { return keep_inside_embedder; }
	Viewport *get_embedder() const;
	Rect2i clamp_rect_to_parent(const Rect2i &p_rect, const Rect2i &p_parent) const;
	void on_window_event(int p_event);
	void on_window_input_event(const Ref<InputEvent> &p_event);
	void on_window_rect_changed(const Rect2i &p_rect);
	// ---- end of GUI block ----
};
