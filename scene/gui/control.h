// Control: the base of every GUI node, laid out in a rectangle and fed input by its viewport.
#pragma once

#include "scene/main/canvas_item.h"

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

protected:
	static void _bind_methods();

public:
	Transform2D get_transform() const override { return Transform2D(); }

	// ---- Window and theme hooks (begin) ----
	// What windows and theme owners ask of a control before the rest of Control exists.
private:
	ThemeOwner *theme_owner = nullptr;

public:
	ThemeOwner *get_theme_owner() const { return theme_owner; }
	bool has_theme_owner_node() const;
	Node *get_theme_owner_node() const;
	void set_theme_owner_node(Node *p_node);
	// The size the control needs; a control without a minimum size needs none.
	virtual Vector2 get_bound_minimum_size() const { return Vector2(); }
	// Controls lay out left to right until their layout direction exists.
	bool is_layout_rtl() const { return false; }

	Control();
	~Control() override;
	// ---- Window and theme hooks (end) ----
};
