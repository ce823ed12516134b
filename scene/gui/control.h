// Control: the base of every GUI node, laid out in a rectangle and fed input by its viewport.
#pragma once

#include "core/input/input.h"
#include "core/object/zmvirtual.h"
#include "core/templates/list.h"
#include "scene/main/canvas_item.h"

class InputEvent;
class ThemeOwner;

class Control : public CanvasItem {
	ZMCLASS(Control, CanvasItem);

public:
	enum {
		NOTIFICATION_RESIZED = 40,
		NOTIFICATION_MOUSE_ENTER = 41,
		NOTIFICATION_MOUSE_EXIT = 42,
		NOTIFICATION_FOCUS_ENTER = 43,
		NOTIFICATION_FOCUS_EXIT = 44,
		NOTIFICATION_THEME_CHANGED = 45,
		NOTIFICATION_SCROLL_BEGIN = 47,
		NOTIFICATION_SCROLL_END = 48,
		NOTIFICATION_LAYOUT_DIRECTION_CHANGED = 49,
		NOTIFICATION_MOUSE_ENTER_SELF = 60,
		NOTIFICATION_MOUSE_EXIT_SELF = 61,
	};

	enum MouseFilter {
		MOUSE_FILTER_STOP,
		MOUSE_FILTER_PASS,
		MOUSE_FILTER_IGNORE,
	};

	enum MouseBehaviorRecursive {
		MOUSE_BEHAVIOR_INHERITED,
		MOUSE_BEHAVIOR_DISABLED,
		MOUSE_BEHAVIOR_ENABLED,
	};

	enum FocusMode {
		FOCUS_NONE,
		FOCUS_CLICK,
		FOCUS_ALL,
		FOCUS_ACCESSIBILITY,
	};

	enum FocusBehaviorRecursive {
		FOCUS_BEHAVIOR_INHERITED,
		FOCUS_BEHAVIOR_DISABLED,
		FOCUS_BEHAVIOR_ENABLED,
	};

	enum LayoutPreset {
		PRESET_FULL_RECT = 15,
	};

	enum LayoutDirection {
		LAYOUT_DIRECTION_INHERITED,
		LAYOUT_DIRECTION_APPLICATION_LOCALE,
		LAYOUT_DIRECTION_LTR,
		LAYOUT_DIRECTION_RTL,
	};

private:
	Vector2 position;
	Vector2 size;
	Vector2 custom_minimum_size;
	MouseFilter mouse_filter = MOUSE_FILTER_STOP;
	MouseBehaviorRecursive mouse_behavior_recursive = MOUSE_BEHAVIOR_INHERITED;
	FocusMode focus_mode = FOCUS_NONE;
	FocusBehaviorRecursive focus_behavior_recursive = FOCUS_BEHAVIOR_INHERITED;
	LayoutDirection layout_direction = LAYOUT_DIRECTION_INHERITED;
	bool force_pass_scroll_events = true;
	bool clip_contents = false;
	Input::CursorShape default_cursor_shape = Input::CURSOR_ARROW;
	String tooltip_text;
	StringName theme_type_variation;
	NodePath focus_neighbors[4];
	NodePath focus_next;
	NodePath focus_prev;
	ObjectID shortcut_context;
	// The entry of this control in its viewport's root-control list while it is one.
	List<Control *>::Element *root_control_element = nullptr;
	Node *connected_order_parent = nullptr;

	void _enter_canvas();
	void _exit_canvas();
	bool _is_focus_allowed_by_behavior() const;
	Control *_focus_walk(bool p_forward) const;

protected:
	ZMVIRTUAL(void, _gui_input, Ref<InputEvent>);
	ZMVIRTUAL_CONST(bool, _has_point, Vector2);
	ZMVIRTUAL(Variant, _get_drag_data, Vector2);
	ZMVIRTUAL_CONST(bool, _can_drop_data, Vector2, Variant);
	ZMVIRTUAL(void, _drop_data, Vector2, Variant);
	ZMVIRTUAL_CONST(String, _get_tooltip, Vector2);
	ZMVIRTUAL_CONST(Object *, _make_custom_tooltip, String);
	ZMVIRTUAL_CONST(int, _get_tooltip_auto_translate_mode_at, Vector2);

	void _notification(int p_what);
	void _on_top_level_changed() override;
	static void _bind_methods();

public:
	// Event delivery and hit testing.
	void _call_gui_input(const Ref<InputEvent> &p_event);
	virtual void gui_input(const Ref<InputEvent> &) {}
	void accept_event();
	void set_mouse_filter(MouseFilter p_filter);
	MouseFilter get_mouse_filter() const { return mouse_filter; }
	void set_mouse_behavior_recursive(MouseBehaviorRecursive p_behavior);
	MouseBehaviorRecursive get_mouse_behavior_recursive() const { return mouse_behavior_recursive; }
	MouseFilter get_mouse_filter_with_override() const;
	void set_force_pass_scroll_events(bool p_force) { force_pass_scroll_events = p_force; }
	bool is_force_pass_scroll_events() const { return force_pass_scroll_events; }
	void set_clip_contents(bool p_clip);
	bool is_clipping_contents() const { return clip_contents; }
	virtual bool has_point(const Vector2 &p_point) const;
	void set_default_cursor_shape(Input::CursorShape p_shape) { default_cursor_shape = p_shape; }
	virtual Input::CursorShape get_cursor_shape(const Vector2 &p_pos = Vector2()) const;
	Control *get_parent_control() const;
	Control *get_root_parent_control() const;

	// Focus.
	void set_focus_mode(FocusMode p_mode);
	FocusMode get_focus_mode() const { return focus_mode; }
	void set_focus_behavior_recursive(FocusBehaviorRecursive p_behavior) { focus_behavior_recursive = p_behavior; }
	FocusBehaviorRecursive get_focus_behavior_recursive() const { return focus_behavior_recursive; }
	bool is_focusable_by_click() const;
	bool can_grab_focus() const;
	void grab_focus(bool p_hide_focus = false);
	void grab_click_focus();
	void release_focus();
	bool has_focus(bool p_ignore_hidden_focus = false) const;
	Control *find_next_valid_focus() const;
	Control *find_prev_valid_focus() const;
	void set_focus_neighbor(int p_side, const NodePath &p_neighbor);
	NodePath get_focus_neighbor(int p_side) const;
	Control *_get_focus_neighbor(int p_side, int p_count = 0);
	void set_shortcut_context(const Node *p_node);
	Node *get_shortcut_context() const;
	bool is_focus_owner_in_shortcut_context() const;
	void accessibility_drag();
	void accessibility_drop();

	// Drag and drop, tooltips.
	virtual Variant get_drag_data(const Vector2 &p_pos);
	virtual bool can_drop_data(const Vector2 &p_pos, const Variant &p_data) const;
	virtual void drop_data(const Vector2 &p_pos, const Variant &p_data);
	void force_drag(const Variant &p_data, Control *p_preview);
	void set_drag_preview(Control *p_control);
	void set_tooltip_text(const String &p_text) { tooltip_text = p_text; }
	String get_tooltip_text() const { return tooltip_text; }
	virtual String get_tooltip(const Vector2 &p_pos) const;
	virtual Control *make_custom_tooltip(const String &p_text) const;
	virtual int get_tooltip_auto_translate_mode_at(const Vector2 &p_pos) const;

	// Layout and theme.
	void set_position(const Vector2 &p_position, bool p_keep_offsets = false);
	Vector2 get_position() const { return position; }
	void set_size(const Vector2 &p_size);
	Vector2 get_size() const { return size; }
	Rect2 get_rect() const { return Rect2(position, size); }
	void set_anchors_and_offsets_preset(LayoutPreset p_preset, int p_resize_mode = 0, int p_margin = 0);
	void set_theme_type_variation(const StringName &p_name) { theme_type_variation = p_name; }
	StringName get_theme_type_variation() const { return theme_type_variation; }
	void set_custom_minimum_size(const Vector2 &p_size);
	Vector2 get_custom_minimum_size() const { return custom_minimum_size; }
	virtual Vector2 get_minimum_size() const { return Vector2(); }
	Vector2 get_combined_minimum_size() const;
	virtual Vector2 get_bound_minimum_size() const { return get_combined_minimum_size(); }
	void update_minimum_size();
	void set_layout_direction(LayoutDirection p_direction) { layout_direction = p_direction; }
	LayoutDirection get_layout_direction() const { return layout_direction; }
	bool is_layout_rtl() const;

	Transform2D get_transform() const override;
	Rect2 get_anchor_rect() const override { return Rect2(Vector2(), size); }

	// Theme: the owner that resolves this control's theme items.
private:
	ThemeOwner *theme_owner = nullptr;

public:
	ThemeOwner *get_theme_owner() const { return theme_owner; }
	bool has_theme_owner_node() const;
	Node *get_theme_owner_node() const;
	void set_theme_owner_node(Node *p_node);

	Control();
	~Control() override;
};
