// VisibleOnScreenNotifier2D and VisibleOnScreenEnabler2D: the server reports when a rectangle shows on screen.
#pragma once

#include "core/object/object_id.h"
#include "core/object/type_info.h"
#include "core/string/node_path.h"
#include "scene/2d/node_2d.h"

class VisibleOnScreenNotifier2D : public Node2D {
	ZMCLASS(VisibleOnScreenNotifier2D, Node2D);

	Rect2 rect = Rect2(-10, -10, 20, 20);
	bool show_rect = true;
	bool on_screen = false;

	void _register_with_server();

protected:
	void _notification(int p_what);
	static void _bind_methods();

	virtual void _screen_enter_hook() {}
	virtual void _screen_exit_hook() {}

public:
	void set_rect(const Rect2 &p_rect);
	Rect2 get_rect() const { return rect; }
	void set_show_rect(bool p_show_rect);
	bool is_showing_rect() const { return show_rect; }
	bool is_on_screen() const { return on_screen; }

	// The server's callbacks; ignored once the node has left the tree.
	void _receive_screen_enter();
	void _receive_screen_exit();

	VisibleOnScreenNotifier2D();
};

class VisibleOnScreenEnabler2D : public VisibleOnScreenNotifier2D {
	ZMCLASS(VisibleOnScreenEnabler2D, VisibleOnScreenNotifier2D);

public:
	enum EnableMode : int32_t {
		ENABLE_MODE_INHERIT,
		ENABLE_MODE_ALWAYS,
		ENABLE_MODE_WHEN_PAUSED,
	};

private:
	EnableMode enable_mode = ENABLE_MODE_INHERIT;
	NodePath enable_node_path = NodePath("..");
	ObjectID target_id;

	void _apply_enable_mode(bool p_enable);

protected:
	void _notification(int p_what);
	static void _bind_methods();

	void _screen_enter_hook() override { _apply_enable_mode(true); }
	void _screen_exit_hook() override { _apply_enable_mode(false); }

public:
	void set_enable_mode(EnableMode p_mode);
	EnableMode get_enable_mode() { return enable_mode; }
	void set_enable_node_path(const NodePath &p_path);
	NodePath get_enable_node_path() { return enable_node_path; }
};

VARIANT_ENUM_CAST(VisibleOnScreenEnabler2D::EnableMode)
