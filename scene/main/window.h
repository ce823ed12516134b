// Window: a viewport shown as a native window of the display server or embedded in another viewport.
#pragma once

#include "core/math/color.h"
#include "core/math/rect2i.h"
#include "core/math/vector2i.h"
#include "core/variant/packed_arrays.h"
#include "scene/main/viewport.h"
#include "scene/resources/theme.h"
#include "servers/display/display_server_enums.h"

class Control;
class DisplayServer;
class Font;
class InputEvent;
class RenderingServer;
class StyleBox;
class Texture2D;
class ThemeOwner;

class Window : public Viewport {
	ZMCLASS(Window, Viewport);

public:
	enum Mode {
		MODE_WINDOWED,
		MODE_MINIMIZED,
		MODE_MAXIMIZED,
		MODE_FULLSCREEN,
		MODE_EXCLUSIVE_FULLSCREEN,
	};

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

	enum ContentScaleMode {
		CONTENT_SCALE_MODE_DISABLED,
		CONTENT_SCALE_MODE_CANVAS_ITEMS,
		CONTENT_SCALE_MODE_VIEWPORT,
	};

	enum ContentScaleAspect {
		CONTENT_SCALE_ASPECT_IGNORE,
		CONTENT_SCALE_ASPECT_KEEP,
		CONTENT_SCALE_ASPECT_KEEP_WIDTH,
		CONTENT_SCALE_ASPECT_KEEP_HEIGHT,
		CONTENT_SCALE_ASPECT_EXPAND,
	};

	enum ContentScaleStretch {
		CONTENT_SCALE_STRETCH_FRACTIONAL,
		CONTENT_SCALE_STRETCH_INTEGER,
	};

	enum LayoutDirection {
		LAYOUT_DIRECTION_INHERITED,
		LAYOUT_DIRECTION_APPLICATION_LOCALE,
		LAYOUT_DIRECTION_LTR,
		LAYOUT_DIRECTION_RTL,
		LAYOUT_DIRECTION_SYSTEM_LOCALE,
		LAYOUT_DIRECTION_MAX,
		LAYOUT_DIRECTION_LOCALE = LAYOUT_DIRECTION_APPLICATION_LOCALE,
	};

	enum WindowInitialPosition {
		WINDOW_INITIAL_POSITION_ABSOLUTE,
		WINDOW_INITIAL_POSITION_CENTER_PRIMARY_SCREEN,
		WINDOW_INITIAL_POSITION_CENTER_MAIN_WINDOW_SCREEN,
		WINDOW_INITIAL_POSITION_CENTER_OTHER_SCREEN,
		WINDOW_INITIAL_POSITION_CENTER_SCREEN_WITH_MOUSE_FOCUS,
		WINDOW_INITIAL_POSITION_CENTER_SCREEN_WITH_KEYBOARD_FOCUS,
	};

	enum {
		NOTIFICATION_VISIBILITY_CHANGED = 30,
		NOTIFICATION_POST_POPUP = 31,
		NOTIFICATION_THEME_CHANGED = 32,
	};

	static constexpr int32_t MAIN_WINDOW_ID = 0;
	static constexpr int32_t INVALID_WINDOW_ID = -1;

	// The items the window binds for its own decorations, refilled on every theme change.
	struct ThemeCache {
		Ref<StyleBox> embedded_border;
		Ref<StyleBox> embedded_unfocused_border;
		Ref<Font> title_font;
		int title_font_size = 0;
		Color title_color;
		int title_height = 0;
		Color title_outline_modulate;
		int title_outline_size = 0;
		Ref<Texture2D> close;
		Ref<Texture2D> close_pressed;
		int close_h_offset = 0;
		int close_v_offset = 0;
		int resize_margin = 0;
	};

private:
	int32_t window_id = INVALID_WINDOW_ID;
	bool initialized = false;
	String title;
	String displayed_title;
	int current_screen = 0;
	Vector2i position;
	Vector2i size = Vector2i(100, 100);
	Vector2i min_size;
	Vector2i max_size;
	PackedVector2Array mouse_passthrough_polygon;
	Mode mode = MODE_WINDOWED;
	bool flags[FLAG_MAX] = {};
	bool visible = true;
	bool focused = false;
	WindowInitialPosition initial_position = WINDOW_INITIAL_POSITION_ABSOLUTE;
	bool force_native = false;
	bool hdr_output_requested = false;
	bool transient = false;
	bool transient_to_focused = false;
	bool exclusive = false;
	bool wrap_controls = false;
	bool updating_child_controls = false;
	bool updating_embedded_window = false;
	bool keep_inside_embedder = false;
	bool unparent_when_invisible = false;
	bool keep_title_visible = false;
	LayoutDirection layout_dir = LAYOUT_DIRECTION_INHERITED;
	Vector2i content_scale_size;
	ContentScaleMode content_scale_mode = CONTENT_SCALE_MODE_DISABLED;
	ContentScaleAspect content_scale_aspect = CONTENT_SCALE_ASPECT_IGNORE;
	ContentScaleStretch content_scale_stretch = CONTENT_SCALE_STRETCH_FRACTIONAL;
	float content_scale_factor = 1.0f;
	RID accessibility_title_element;
	RID accessibility_announcement_element;
	String accessibility_announcement;
	String accessibility_name;
	String accessibility_description;
	Vector2i max_size_used;
	Rect2i nonclient_area;
	Window *transient_parent = nullptr;
	Window *exclusive_child = nullptr;
	Vector<Window *> transient_children;

	// Theme state.
	ThemeOwner *theme_owner = nullptr;
	Ref<Theme> theme;
	StringName theme_type_variation;
	bool bulk_theme_override = false;
	HashMap<StringName, Ref<Texture2D>> theme_icon_override;
	HashMap<StringName, Ref<StyleBox>> theme_style_override;
	HashMap<StringName, Ref<Font>> theme_font_override;
	HashMap<StringName, int> theme_font_size_override;
	HashMap<StringName, Color> theme_color_override;
	HashMap<StringName, int> theme_constant_override;
	mutable HashMap<StringName, HashMap<StringName, Ref<Texture2D>>> theme_icon_cache;
	mutable HashMap<StringName, HashMap<StringName, Ref<StyleBox>>> theme_style_cache;
	mutable HashMap<StringName, HashMap<StringName, Ref<Font>>> theme_font_cache;
	mutable HashMap<StringName, HashMap<StringName, int>> theme_font_size_cache;
	mutable HashMap<StringName, HashMap<StringName, Color>> theme_color_cache;
	mutable HashMap<StringName, HashMap<StringName, int>> theme_constant_cache;

	Viewport *embedder = nullptr;
	Transform2D window_transform;
	bool mouse_in_window = false;

	static inline Window *focused_window = nullptr;
	static inline int root_layout_direction = 0;

	// Native window life (window_properties.cpp).
	void _make_window();
	void _update_from_window();
	void _clear_window();
	void _update_window_size();
	void _update_viewport_hdr();
	bool _has_native_window() const { return window_id != INVALID_WINDOW_ID; }
	static bool _display_has_feature(int p_feature);
	// The rendering server when this viewport has a server viewport to address, else null.
	RenderingServer *_viewport_server() const;
	void _set_viewport_update_mode(int p_mode);
	Vector2i _decoration_extent(bool p_offset) const;
	void _set_position_out(const Vector2i &p_position);

	// Visibility and links (window_visibility.cpp).
	void _make_transient();
	void _set_transient_exclusive_child(bool p_clear_if_not_exclusive = false);
	void _break_transient_link();
	void _show_embedded(Viewport *p_embedder);

	// Scaling and tree notifications (window_scaling.cpp, window_notifications.cpp).
	void _update_child_controls();
	void _enter_tree_as_main_window();
	void _enter_tree();
	void _exit_tree();

	// Theme (window_theme.cpp).
	void _invalidate_theme_cache();
	void _notify_theme_override_changed();
	void _theme_changed();
	void _update_embedded_window();
	static void _bind_theme_items();
	static void _bind_property_list();
	static void _bind_signals();
	static void _bind_constants();
	void _warn_early_theme_access(int p_operation) const;
	bool _theme_overrides_apply(const StringName &p_theme_type) const;
	Variant _resolve_theme_item(Theme::DataType p_data_type, const StringName &p_name,
			const StringName &p_theme_type) const;
	bool _resolve_has_theme_item(Theme::DataType p_data_type, const StringName &p_name,
			const StringName &p_theme_type) const;

	// Accessibility (window_accessibility.cpp).
	void _accessibility_activate();
	void _accessibility_deactivate();
	void _accessibility_action_focus(const Variant &p_data);
	void _accessibility_update();
	void _accessibility_invalidate();
	void _queue_accessibility_update_tree(Node *p_node);
	void _invalidate_accessibility_tree(Node *p_node);
	Window *_find_accessibility_host_window();

	// Popups (window_popup.cpp).
	Rect2 _centering_rect() const;
	void _popup_centered_common(int p_kind, const Vector2i &p_minsize, float p_ratio);

	void _project_settings_changed() {}

protected:
	static void _bind_methods();
	void _notification(int p_what);
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
	void _get_property_list(List<PropertyInfo> *p_list) const;
	void _validate_property(PropertyInfo &p_property) const;

	// Popup hooks for the popup classes.
	virtual void _popup_base(const Rect2i &p_rect = Rect2i());
	virtual void _pre_popup() {}
	virtual Rect2i _popup_adjust_rect() const { return Rect2i(); }
	virtual void _post_popup() {}
	virtual void _update_theme_item_cache();
	virtual void _input_from_window(const Ref<InputEvent> & /*p_event*/) {}
	virtual String _get_accessibility_window_name() const;

	void on_child_added(Node *p_child) override;
	void on_child_removed(Node *p_child) override;

public:
	// ---- Title, position, screen, size (window_properties.cpp) ----
	void set_title(const String &p_title);
	String get_title() const { return title; }
	String get_displayed_title() const { return displayed_title; }
	void set_initial_position(WindowInitialPosition p_initial_position);
	WindowInitialPosition get_initial_position() const { return initial_position; }
	void set_current_screen(int p_screen);
	int get_current_screen() const;
	void set_position(const Vector2i &p_position);
	Vector2i get_position() const { return position; }
	void move_to_center();
	void set_size(const Vector2i &p_size);
	Vector2i get_size() const { return size; }
	void reset_size();
	Vector2i get_position_with_decorations() const;
	Vector2i get_size_with_decorations() const;
	void set_min_size(const Vector2i &p_min_size);
	Vector2i get_min_size() const { return min_size; }
	void set_max_size(const Vector2i &p_max_size);
	Vector2i get_max_size() const { return max_size; }
	Vector2i get_max_size_used() const { return max_size_used; }
	Vector2 get_effective_min_size() const;

	void set_mode(Mode p_mode);
	Mode get_mode() const;
	void set_flag(Flags p_flag, bool p_enabled);
	bool get_flag(Flags p_flag) const;

	void set_hdr_output_requested(bool p_enabled);
	bool is_hdr_output_requested() const;
	float get_output_max_linear_value() const;

	bool is_maximize_allowed() const;
	void request_attention();
	void set_taskbar_progress_value(float p_value);
	void set_taskbar_progress_state(DisplayServerEnums::ProgressState p_state);
	void set_ime_active(bool p_active);
	void set_ime_position(const Vector2i &p_position);
	bool can_draw() const;
	bool has_focus() const;
	void grab_focus();
	void move_to_foreground();
	static Window *get_focused_window() { return focused_window; }

	Viewport *find_embedder() const;
	bool is_embedded() const { return find_embedder() != nullptr; }
	Viewport *get_embedder() const { return embedder; }
	Viewport *get_parent_node_viewport() const;
	static Window *find_by_window_id(int32_t p_window_id);
	void set_force_native(bool p_force_native);
	bool get_force_native() const { return force_native; }

	void register_window_callbacks();
	void on_window_rect_changed(const Rect2i &p_rect);
	void on_window_event(int p_event);
	void _update_displayed_title();
	void _propagate_window_notification(Node *p_node, int p_notification);

	// ---- Visibility, transient and exclusive children, input (window_visibility.cpp) ----
	virtual void set_visible(bool p_visible);
	bool is_visible() const { return visible; }
	void show();
	void hide();
	void set_transient(bool p_transient);
	bool is_transient() const { return transient; }
	void set_transient_to_focused(bool p_transient_to_focused) { transient_to_focused = p_transient_to_focused; }
	bool is_transient_to_focused() const { return transient_to_focused; }
	void set_exclusive(bool p_exclusive);
	bool is_exclusive() const { return exclusive; }
	Window *get_exclusive_child() const { return exclusive_child; }
	Window *get_transient_parent() const { return transient_parent; }
	bool has_transient_child(const Window *p_window) const;
	void on_window_input_event(const Ref<InputEvent> &p_event);
	void on_window_input_text(const String &p_text, bool p_emit);
	void on_window_drop_files(const Vector<String> &p_files);
	void update_mouse_cursor_state() override;

	// ---- Content scaling, wrapping, layout direction (window_scaling.cpp) ----
	void set_content_scale_size(const Vector2i &p_size);
	Vector2i get_content_scale_size() const { return content_scale_size; }
	void set_content_scale_mode(ContentScaleMode p_mode);
	ContentScaleMode get_content_scale_mode() const { return content_scale_mode; }
	void set_content_scale_aspect(ContentScaleAspect p_aspect);
	ContentScaleAspect get_content_scale_aspect() const { return content_scale_aspect; }
	void set_content_scale_stretch(ContentScaleStretch p_stretch);
	ContentScaleStretch get_content_scale_stretch() const { return content_scale_stretch; }
	void set_content_scale_factor(float p_factor);
	float get_content_scale_factor() const { return content_scale_factor; }
	void set_keep_title_visible(bool p_enabled);
	bool get_keep_title_visible() const { return keep_title_visible; }
	void _update_viewport_size();
	Transform2D get_window_transform() const { return window_transform; }

	Transform2D get_final_transform() const override;
	int32_t get_window_id() const override;
	void _refresh_mouse_over(const Vector2 &p_position) override;
	void _mouse_left_viewport() override;
	bool _accepts_input_events() const override { return exclusive_child == nullptr; }

	void set_wrap_controls(bool p_enable);
	bool is_wrapping_controls() const { return wrap_controls; }
	void child_controls_changed();
	Vector2 get_contents_minimum_size() const;

	void set_layout_direction(LayoutDirection p_direction);
	LayoutDirection get_layout_direction() const { return layout_dir; }
	bool is_layout_rtl() const;
	static void set_root_layout_direction(int p_direction) { root_layout_direction = p_direction; }

	void set_unparent_when_invisible(bool p_unparent) { unparent_when_invisible = p_unparent; }
	void set_use_font_oversampling(bool p_oversampling) { set_use_oversampling(p_oversampling); }
	bool is_using_font_oversampling() const { return is_using_oversampling(); }
	void set_auto_translate(bool p_enable);
	bool is_auto_translating() const { return can_auto_translate(); }

	void set_accessibility_name(const String &p_name);
	String get_accessibility_name() const;
	void set_accessibility_description(const String &p_description);
	String get_accessibility_description() const;
	void set_accessibility_announcement(const String &p_announcement);

	// ---- Popups and placement (window_popup.cpp) ----
	void popup(const Rect2i &p_rect = Rect2i());
	void popup_on_parent(const Rect2i &p_parent_rect);
	void popup_centered(const Vector2i &p_minsize = Vector2i());
	void popup_centered_ratio(float p_ratio = 0.8f);
	void popup_centered_clamped(const Vector2i &p_minsize = Vector2i(), float p_fallback_ratio = 0.75f);
	void popup_exclusive(Node *p_from_node, const Rect2i &p_rect = Rect2i());
	void popup_exclusive_on_parent(Node *p_from_node, const Rect2i &p_parent_rect);
	void popup_exclusive_centered(Node *p_from_node, const Vector2i &p_minsize = Vector2i());
	void popup_exclusive_centered_ratio(Node *p_from_node, float p_ratio = 0.8f);
	void popup_exclusive_centered_clamped(Node *p_from_node, const Vector2i &p_minsize = Vector2i(),
			float p_fallback_ratio = 0.75f);
	bool _try_parent_dialog(Node *p_from_node);

	Window *find_parent_visible_window() const;
	Rect2i get_parent_rect() const;
	Rect2i get_usable_parent_rect() const;
	Rect2i clamp_rect_to_parent(const Rect2i &p_rect, const Rect2i &p_parent) const;
	void set_keep_inside_embedder(bool p_enable) { keep_inside_embedder = p_enable; }
	bool is_keeping_inside_embedder() const { return keep_inside_embedder; }

	Transform2D get_screen_transform_internal(bool p_absolute_position = false) const override;
	Transform2D get_native_popup_anchor_transform() const override;
	Transform2D get_popup_anchor_transform() const override;
	Viewport *get_gui_section_root() const override;
	bool is_nested_in_viewport() const override { return find_embedder() != nullptr; }

	void start_drag();
	void start_resize(DisplayServerEnums::WindowResizeEdge p_edge);
	void set_mouse_passthrough_polygon(const PackedVector2Array &p_region);
	PackedVector2Array get_mouse_passthrough_polygon() const { return mouse_passthrough_polygon; }
	void set_nonclient_area(const Rect2i &p_rect) { nonclient_area = p_rect; }
	Rect2i get_nonclient_area() const { return nonclient_area; }
	bool has_focus_or_active_popup() const;

	// ---- Theme (window_theme.cpp) ----
	ThemeCache theme_cache;

	void set_theme(const Ref<Theme> &p_theme);
	Ref<Theme> get_theme() const { return theme; }
	void set_theme_type_variation(const StringName &p_theme_type);
	StringName get_theme_type_variation() const { return theme_type_variation; }
	bool has_theme_owner_node() const;
	Node *get_theme_owner_node() const;
	void set_theme_owner_node(Node *p_node);

	void begin_bulk_theme_override();
	void end_bulk_theme_override();

	void add_theme_icon_override(const StringName &p_name, const Ref<Texture2D> &p_icon);
	void add_theme_style_override(const StringName &p_name, const Ref<StyleBox> &p_style);
	void add_theme_font_override(const StringName &p_name, const Ref<Font> &p_font);
	void add_theme_font_size_override(const StringName &p_name, int p_font_size);
	void add_theme_color_override(const StringName &p_name, const Color &p_color);
	void add_theme_constant_override(const StringName &p_name, int p_constant);
	void remove_theme_icon_override(const StringName &p_name);
	void remove_theme_style_override(const StringName &p_name);
	void remove_theme_font_override(const StringName &p_name);
	void remove_theme_font_size_override(const StringName &p_name);
	void remove_theme_color_override(const StringName &p_name);
	void remove_theme_constant_override(const StringName &p_name);
	bool has_theme_icon_override(const StringName &p_name) const { return theme_icon_override.has(p_name); }
	bool has_theme_stylebox_override(const StringName &p_name) const { return theme_style_override.has(p_name); }
	bool has_theme_font_override(const StringName &p_name) const { return theme_font_override.has(p_name); }
	bool has_theme_font_size_override(const StringName &p_name) const { return theme_font_size_override.has(p_name); }
	bool has_theme_color_override(const StringName &p_name) const { return theme_color_override.has(p_name); }
	bool has_theme_constant_override(const StringName &p_name) const { return theme_constant_override.has(p_name); }

	Ref<Texture2D> get_theme_icon(const StringName &p_name, const StringName &p_theme_type = StringName()) const;
	Ref<StyleBox> get_theme_stylebox(const StringName &p_name, const StringName &p_theme_type = StringName()) const;
	Ref<Font> get_theme_font(const StringName &p_name, const StringName &p_theme_type = StringName()) const;
	int get_theme_font_size(const StringName &p_name, const StringName &p_theme_type = StringName()) const;
	Color get_theme_color(const StringName &p_name, const StringName &p_theme_type = StringName()) const;
	int get_theme_constant(const StringName &p_name, const StringName &p_theme_type = StringName()) const;
	bool has_theme_icon(const StringName &p_name, const StringName &p_theme_type = StringName()) const;
	bool has_theme_stylebox(const StringName &p_name, const StringName &p_theme_type = StringName()) const;
	bool has_theme_font(const StringName &p_name, const StringName &p_theme_type = StringName()) const;
	bool has_theme_font_size(const StringName &p_name, const StringName &p_theme_type = StringName()) const;
	bool has_theme_color(const StringName &p_name, const StringName &p_theme_type = StringName()) const;
	bool has_theme_constant(const StringName &p_name, const StringName &p_theme_type = StringName()) const;
	Variant get_theme_item(Theme::DataType p_data_type, const StringName &p_name,
			const StringName &p_theme_type = StringName()) const;
	float get_theme_default_base_scale() const;
	Ref<Font> get_theme_default_font() const;
	int get_theme_default_font_size() const;

	// ---- Accessibility (window_accessibility.cpp) ----
	bool is_non_interactive() const;
	RID get_accessibility_element() const override;
	RID get_focused_accessibility_element() const;
	Transform2D get_accessibility_transform() const;
	Vector<String> get_accessibility_configuration_warnings() const;

	Window();
	~Window() override;
};

VARIANT_ENUM_CAST(Window::Mode)
VARIANT_ENUM_CAST(Window::Flags)
VARIANT_ENUM_CAST(Window::ContentScaleMode)
VARIANT_ENUM_CAST(Window::ContentScaleAspect)
VARIANT_ENUM_CAST(Window::ContentScaleStretch)
VARIANT_ENUM_CAST(Window::LayoutDirection)
VARIANT_ENUM_CAST(Window::WindowInitialPosition)
