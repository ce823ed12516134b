// The GUI state a viewport keeps across events: capture, hover, focus, drag and drop, tooltips and embedded windows.
#pragma once

#include "core/math/rect2i.h"
#include "core/math/vector2.h"
#include "core/object/object_id.h"
#include "core/object/ref_counted.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/templates/rid.h"
#include "core/variant/variant.h"
#include "scene/main/scene_tree_timer.h"

class Control;
class Label;
class Window;

// One window shown inside its embedder; copied by value when the stacking order changes.
struct SubWindowEntry {
	Window *window = nullptr;
	RID canvas_item;
	Rect2i popup_safe_rect;
	bool pending_redraw = false;
};

struct ViewportGui {
	// Input dispatch.
	Control *mouse_capture = nullptr;
	int64_t mouse_capture_buttons = 0;
	Control *click_focus_request = nullptr;
	HashMap<int32_t, ObjectID> touch_capture;
	ObjectID hovered_id;
	Vector<ObjectID> hover_chain;
	bool sending_hover_notifications = false;
	Control *hover_target = nullptr;
	List<Control *> root_controls;
	bool root_controls_order_dirty = false;
	Vector2 last_mouse_position;
	// Draw order handed to canvas items in the current pass.
	int32_t canvas_sort_index = 0;
	int drag_threshold = 10;
	bool embed_subwindows = false;
	Window *subwindow_over = nullptr;

	// Focus.
	Control *focus_owner = nullptr;
	bool focus_hidden = false;

	// Drag and drop.
	Vector2 drag_travel;
	bool drag_attempted = false;
	bool dragging = false;
	bool global_dragging = false;
	Variant drag_data;
	ObjectID drag_preview_id;
	String drag_description;
	Control *drop_target = nullptr;
	bool drag_successful = false;

	// Tooltips.
	Control *tooltip_owner = nullptr;
	String tooltip_text;
	Vector2 tooltip_position;
	Ref<SceneTreeTimer> tooltip_timer;
	double tooltip_delay_sec = 0.5;
	Window *tooltip_popup = nullptr;
	Label *tooltip_label = nullptr;

	// Embedded windows, bottom first.
	Vector<SubWindowEntry> sub_windows;
	Window *focused_subwindow = nullptr;
	Window *currently_dragged_subwindow = nullptr;
	int32_t subwindow_drag_mode = 0;
	Vector2 subwindow_drag_origin;
	Vector2 subwindow_drag_window_origin;
	Rect2i subwindow_close_rect;
	bool subwindow_close_hovered = false;
	int32_t subwindow_resize_edge = 0;
	Rect2i subwindow_resize_start_rect;
};
