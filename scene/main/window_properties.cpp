// Window: the native window's life (create, read back, delete), its callbacks and the properties it carries.
#include "scene/main/window.h"

#include "core/config/engine.h"
#include "core/input/input.h"
#include "core/object/callable_mp.h"
#include "core/object/object_db.h"
#include "scene/main/scene_tree.h"
#include "scene/resources/style_box.h"
#include "servers/display/accessibility_server.h"
#include "servers/display/display_server.h"
#include "servers/rendering/rendering_server.h"

static DisplayServer *window_properties_display() {
	return DisplayServer::get_singleton();
}

static DisplayServerEnums::WindowFlags window_properties_flag(int p_flag) {
	return DisplayServerEnums::WindowFlags(p_flag);
}

// ---- Title, position, screen ----

void Window::set_title(const String &p_title) {
	title = p_title;
	_update_displayed_title();
	static const StringName title_changed_signal("title_changed");
	emit_signalp(title_changed_signal, nullptr, 0);
}

void Window::_update_displayed_title() {
	displayed_title = can_auto_translate() ? tr(title) : title;
	if (embedder) {
		embedder->_sub_window_redraw(this);
	} else if (_has_native_window()) {
		DisplayServer *display = window_properties_display();
		display->window_set_title(displayed_title, window_id);
		if (keep_title_visible) {
			const Vector2i title_size = display->window_get_title_size(displayed_title, window_id);
			const Vector2 limit = get_effective_min_size();
			if (title_size.x > limit.x || title_size.y > limit.y) {
				_update_window_size();
			}
		}
	}
	update_configuration_warnings();
	queue_accessibility_update();
}

void Window::set_initial_position(WindowInitialPosition p_initial_position) {
	initial_position = p_initial_position;
	notify_property_list_changed();
}

void Window::set_current_screen(int p_screen) {
	current_screen = p_screen;
	if (_has_native_window()) {
		window_properties_display()->window_set_current_screen(p_screen, window_id);
	}
}

int Window::get_current_screen() const {
	if (_has_native_window()) {
		const_cast<Window *>(this)->current_screen = window_properties_display()->window_get_current_screen(window_id);
	}
	return current_screen;
}

void Window::_set_position_out(const Vector2i &p_position) {
	position = p_position;
	if (embedder) {
		embedder->_sub_window_redraw(this);
	} else if (_has_native_window()) {
		window_properties_display()->window_set_position(position, window_id);
	}
}

void Window::set_position(const Vector2i &p_position) {
	_set_position_out(p_position);
}

void Window::move_to_center() {
	ERR_FAIL_COND(!is_inside_tree());
	Rect2 parent_rect;
	if (is_embedded()) {
		parent_rect = find_embedder()->get_visible_rect();
	} else if (DisplayServer *display = window_properties_display()) {
		const int screen = display->window_get_current_screen(get_window_id());
		parent_rect = Rect2(Vector2(display->screen_get_position(screen)), Vector2(display->screen_get_size(screen)));
	}
	if (parent_rect == Rect2()) {
		return;
	}
	const Vector2 centred = parent_rect.position + (parent_rect.size - Vector2(size)) * 0.5f;
	_set_position_out(Vector2i(centred));
}

// ---- Size ----

void Window::set_size(const Vector2i &p_size) {
	size = p_size;
	_update_window_size();
}

void Window::reset_size() {
	size = Vector2i();
	_update_window_size();
}

Vector2 Window::get_effective_min_size() const {
	if (!wrap_controls) {
		return Vector2(min_size);
	}
	const Vector2i contents(get_contents_minimum_size() * content_scale_factor);
	return Vector2(min_size.max(contents));
}

Vector2i Window::_decoration_extent(bool p_offset) const {
	Vector2i extent;
	for (const Ref<StyleBox> &border : { theme_cache.embedded_border, theme_cache.embedded_unfocused_border }) {
		if (border.is_valid()) {
			extent = extent.max(Vector2i(p_offset ? border->get_offset() : border->get_minimum_size()));
		}
	}
	return extent;
}

Vector2i Window::get_position_with_decorations() const {
	if (_has_native_window()) {
		return window_properties_display()->window_get_position_with_decorations(window_id);
	}
	if (visible && is_embedded() && !get_flag(FLAG_BORDERLESS)) {
		return position - _decoration_extent(true);
	}
	return position;
}

Vector2i Window::get_size_with_decorations() const {
	if (_has_native_window()) {
		return window_properties_display()->window_get_size_with_decorations(window_id);
	}
	if (visible && is_embedded() && !get_flag(FLAG_BORDERLESS)) {
		return size + _decoration_extent(false);
	}
	return size;
}

static Vector2i window_clamped_limit(const Vector2i &p_size, const Vector2i &p_maximum) {
	if (p_maximum == Vector2i()) {
		return p_size.max(Vector2i());
	}
	return p_size.clamp(Vector2i(), p_maximum);
}

static Vector2i window_maximum_viewport_size() {
	const RenderingServer *rs = RenderingServer::get_singleton();
	return rs ? rs->get_maximum_viewport_size() : Vector2i();
}

void Window::set_min_size(const Vector2i &p_min_size) {
	const Vector2i clamped = window_clamped_limit(p_min_size, window_maximum_viewport_size());
	if (min_size == clamped) {
		return;
	}
	min_size = clamped;
	const bool no_limit = max_size.x <= 0 && max_size.y <= 0;
	max_size_used = (no_limit || min_size.x > max_size.x || min_size.y > max_size.y) ? window_maximum_viewport_size()
																					: max_size;
	_update_window_size();
}

void Window::set_max_size(const Vector2i &p_max_size) {
	const Vector2i clamped = window_clamped_limit(p_max_size, window_maximum_viewport_size());
	if (max_size == clamped) {
		return;
	}
	max_size = clamped;
	const bool no_limit = max_size.x <= 0 && max_size.y <= 0;
	max_size_used = (no_limit || min_size.x > max_size.x || min_size.y > max_size.y) ? window_maximum_viewport_size()
																					: max_size;
	_update_window_size();
}

void Window::_update_window_size() {
	Vector2i limit(get_effective_min_size());
	DisplayServer *display = window_properties_display();
	if (!embedder && _has_native_window() && keep_title_visible) {
		limit = limit.max(display->window_get_title_size(displayed_title, window_id));
	}
	size = size.max(limit);
	bool reset_min = false;
	if (max_size_used != Vector2i()) {
		size = size.min(max_size_used);
		reset_min = limit.x > max_size_used.x || limit.y > max_size_used.y;
		limit = limit.min(max_size_used);
	}
	const bool embedded_in_editor =
			window_id == MAIN_WINDOW_ID && Engine::get_singleton() && Engine::get_singleton()->is_embedded_in_editor();
	if (embedder) {
		size = size.max(Vector2i(1, 1));
		embedder->_sub_window_redraw(this);
	} else if (_has_native_window() && !embedded_in_editor) {
		if (reset_min && wrap_controls) {
			display->window_set_min_size(Vector2i(), window_id);
		}
		display->window_set_max_size(max_size_used, window_id);
		display->window_set_min_size(limit, window_id);
		display->window_set_size(size, window_id);
	} else if (_has_native_window()) {
		size = display->window_get_size(window_id);
	}
	_update_viewport_size();
}

// ---- Mode and flags ----

void Window::set_mode(Mode p_mode) {
	mode = p_mode;
	if (embedder) {
		embedder->_sub_window_redraw(this);
	} else if (_has_native_window()) {
		window_properties_display()->window_set_mode(DisplayServerEnums::WindowMode(p_mode), window_id);
	}
}

Window::Mode Window::get_mode() const {
	if (_has_native_window()) {
		const_cast<Window *>(this)->mode = Mode(window_properties_display()->window_get_mode(window_id));
	}
	return mode;
}

void Window::set_flag(Flags p_flag, bool p_enabled) {
	ERR_FAIL_INDEX(p_flag, FLAG_MAX);
	flags[p_flag] = p_enabled;
	if (p_flag == FLAG_TRANSPARENT) {
		set_transparent_background(p_enabled);
	}
	if (embedder) {
		embedder->_sub_window_redraw(this);
	} else if (_has_native_window()) {
		window_properties_display()->window_set_flag(window_properties_flag(p_flag), p_enabled, window_id);
	}
}

bool Window::get_flag(Flags p_flag) const {
	ERR_FAIL_INDEX_V(p_flag, FLAG_MAX, false);
	if (_has_native_window()) {
		const_cast<Window *>(this)->flags[p_flag] =
				window_properties_display()->window_get_flag(window_properties_flag(p_flag), window_id);
	}
	return flags[p_flag];
}

// ---- HDR output ----

void Window::set_hdr_output_requested(bool p_enabled) {
	hdr_output_requested = p_enabled;
	if (_has_native_window()) {
		window_properties_display()->window_request_hdr_output(p_enabled, window_id);
	}
	_update_viewport_hdr();
}

void Window::_update_viewport_hdr() {
	if (is_using_hdr_2d()) {
		return;
	}
	if (RenderingServer *rs = _viewport_server()) {
		rs->viewport_set_use_hdr_2d(get_viewport_rid(), hdr_output_requested);
	}
}

bool Window::is_hdr_output_requested() const {
	if (_has_native_window()) {
		const_cast<Window *>(this)->hdr_output_requested =
				window_properties_display()->window_is_hdr_output_requested(window_id);
	}
	return hdr_output_requested;
}

float Window::get_output_max_linear_value() const {
	if (_has_native_window()) {
		return window_properties_display()->window_get_output_max_linear_value(window_id);
	}
	return 1.0f;
}

// ---- Plain pass-throughs ----

bool Window::is_maximize_allowed() const {
	return _has_native_window() ? window_properties_display()->window_is_maximize_allowed(window_id) : true;
}

void Window::request_attention() {
	if (_has_native_window()) {
		window_properties_display()->window_request_attention(window_id);
	}
}

void Window::set_taskbar_progress_value(float p_value) {
	if (_has_native_window()) {
		window_properties_display()->window_set_taskbar_progress_value(p_value, window_id);
	}
}

void Window::set_taskbar_progress_state(DisplayServerEnums::ProgressState p_state) {
	// The taskbar shows one entry for the application: the main window's.
	if (_has_native_window()) {
		window_properties_display()->window_set_taskbar_progress_state(p_state,
				MAIN_WINDOW_ID);
	}
}

void Window::set_ime_active(bool p_active) {
	if (_has_native_window()) {
		window_properties_display()->window_set_ime_active(p_active, window_id);
	}
}

void Window::set_ime_position(const Vector2i &p_position) {
	if (_has_native_window()) {
		window_properties_display()->window_set_ime_position(p_position, window_id);
	}
}

bool Window::can_draw() const {
	if (!is_inside_tree()) {
		return false;
	}
	return _has_native_window() ? window_properties_display()->window_can_draw(window_id) : visible;
}

bool Window::has_focus() const {
	return _has_native_window() ? window_properties_display()->window_is_focused(window_id) : focused;
}

void Window::grab_focus() {
	if (embedder) {
		embedder->_sub_window_grab_focus(this);
	} else if (_has_native_window()) {
		window_properties_display()->window_move_to_foreground(window_id);
	}
}

void Window::move_to_foreground() {
	static bool warned = false;
	if (!warned) {
		warned = true;
		ERR_REPORT("This method has been deprecated and will be removed in the future.",
				R"*(The "move_to_foreground()" method is deprecated, use "grab_focus()" instead.)*", false,
				ERROR_TYPE_WARNING);
	}
	grab_focus();
}

// ---- Embedding and lookup ----

Viewport *Window::find_embedder() const {
	if (force_native && _display_has_feature(DisplayServerEnums::FEATURE_SUBWINDOWS)) {
		return nullptr;
	}
	for (const Node *walk = this; walk->get_parent();) {
		Viewport *viewport = walk->get_parent()->get_viewport();
		if (!viewport) {
			return nullptr;
		}
		if (viewport->is_embedding_subwindows()) {
			return viewport;
		}
		walk = viewport;
	}
	return nullptr;
}

Viewport *Window::get_parent_node_viewport() const {
	Node *parent = get_parent();
	return parent ? parent->get_viewport() : nullptr;
}

Window *Window::find_by_window_id(int32_t p_window_id) {
	if (p_window_id == INVALID_WINDOW_ID) {
		return nullptr;
	}
	const DisplayServer *display = window_properties_display();
	if (!display) {
		return nullptr;
	}
	const ObjectID id = display->window_get_attached_instance_id(p_window_id);
	return Object::cast_to<Window>(ObjectDB::get_instance(id));
}

void Window::set_force_native(bool p_force_native) {
	if (force_native == p_force_native) {
		return;
	}
	if (visible) {
		ERR_FAIL_MSG(
				R"*(Can't change "force_native" while a window is displayed. Consider hiding window before changing this value.)*");
	}
	if (window_id == MAIN_WINDOW_ID) {
		return;
	}
	force_native = p_force_native;
	if (is_inside_tree() && get_tree()->get_root()->is_embedding_subwindows()) {
		set_embedding_subwindows(force_native);
	}
}

// ---- Native window life ----

void Window::_make_window() {
	ERR_FAIL_COND(window_id != DisplayServerEnums::INVALID_WINDOW_ID);
	if (transient && transient_to_focused) {
		_make_transient();
	}
	uint32_t flag_bits = 0;
	for (int flag = 0; flag < FLAG_MAX; flag++) {
		if (flags[flag]) {
			flag_bits |= uint32_t(1) << flag;
		}
	}
	DisplayServer *display = window_properties_display();
	ERR_FAIL_NULL(display);
	const DisplayServerEnums::VSyncMode vsync = display->window_get_vsync_mode(MAIN_WINDOW_ID);
	Rect2i rect;
	int screen = -1;
	switch (initial_position) {
		case WINDOW_INITIAL_POSITION_ABSOLUTE:
			rect = Rect2i(position, size);
			break;
		case WINDOW_INITIAL_POSITION_CENTER_PRIMARY_SCREEN:
			screen = DisplayServerEnums::SCREEN_PRIMARY;
			break;
		case WINDOW_INITIAL_POSITION_CENTER_MAIN_WINDOW_SCREEN:
			screen = DisplayServerEnums::SCREEN_OF_MAIN_WINDOW;
			break;
		case WINDOW_INITIAL_POSITION_CENTER_OTHER_SCREEN:
			screen = current_screen;
			break;
		case WINDOW_INITIAL_POSITION_CENTER_SCREEN_WITH_MOUSE_FOCUS:
			screen = DisplayServerEnums::SCREEN_WITH_MOUSE_FOCUS;
			break;
		case WINDOW_INITIAL_POSITION_CENTER_SCREEN_WITH_KEYBOARD_FOCUS:
			screen = DisplayServerEnums::SCREEN_WITH_KEYBOARD_FOCUS;
			break;
	}
	if (initial_position != WINDOW_INITIAL_POSITION_ABSOLUTE && int(initial_position) >= 1 &&
			int(initial_position) <= 5) {
		rect = Rect2i(display->screen_get_position(screen) + (display->screen_get_size(screen) - size) / 2, size);
	}
	const int32_t transient_parent_id = transient_parent ? transient_parent->window_id : INVALID_WINDOW_ID;
	window_id = display->create_sub_window(DisplayServerEnums::WindowMode(mode), vsync, flag_bits, rect, exclusive,
			transient_parent_id);
	ERR_FAIL_COND(window_id == DisplayServerEnums::INVALID_WINDOW_ID);
	display->window_set_max_size(Vector2i(), window_id);
	display->window_set_min_size(Vector2i(), window_id);
	display->window_set_mouse_passthrough(mouse_passthrough_polygon, window_id);
	display->window_set_title(displayed_title, window_id);
	display->window_attach_instance_id(get_instance_id(), window_id);
	display->window_request_hdr_output(hdr_output_requested, window_id);
	if (AccessibilityServer *accessibility = AccessibilityServer::get_singleton()) {
		accessibility->set_window_callbacks(window_id, callable_mp(this, &Window::_accessibility_activate),
				callable_mp(this, &Window::_accessibility_deactivate));
	}
	_update_window_size();
	if (transient_parent) {
		for (Window *child : transient_children) {
			if (child->_has_native_window()) {
				display->window_set_transient(child->window_id, transient_parent->window_id);
			}
		}
	}
	register_window_callbacks();
	_set_viewport_update_mode(RenderingServerEnums::VIEWPORT_UPDATE_WHEN_VISIBLE);
	display->show_window(window_id);
}

void Window::register_window_callbacks() {
	DisplayServer *display = window_properties_display();
	if (!display) {
		return;
	}
	display->window_set_rect_changed_callback(callable_mp(this, &Window::on_window_rect_changed), window_id);
	display->window_set_window_event_callback(callable_mp(this, &Window::on_window_event), window_id);
	display->window_set_input_event_callback(callable_mp(this, &Window::on_window_input_event), window_id);
	display->window_set_input_text_callback(callable_mp(this, &Window::on_window_input_text), window_id);
	display->window_set_drop_files_callback(callable_mp(this, &Window::on_window_drop_files), window_id);
}

void Window::_update_from_window() {
	ERR_FAIL_COND(window_id == DisplayServerEnums::INVALID_WINDOW_ID);
	const DisplayServer *display = window_properties_display();
	mode = Mode(display->window_get_mode(window_id));
	for (int flag = 0; flag < FLAG_MAX; flag++) {
		flags[flag] = display->window_get_flag(window_properties_flag(flag), window_id);
	}
}

void Window::_clear_window() {
	ERR_FAIL_COND(window_id == DisplayServerEnums::INVALID_WINDOW_ID);
	DisplayServer *display = window_properties_display();
	const bool had_focus = display->window_is_focused(window_id);
	if (display->has_feature(DisplayServerEnums::FEATURE_SELF_FITTING_WINDOWS)) {
		const float scale = display->window_get_scale(window_id);
		on_window_rect_changed(Rect2i(Vector2i(Vector2(position) / scale), Vector2i(Vector2(size) / scale)));
	}
	if (transient_parent && transient_parent->_has_native_window()) {
		display->window_set_transient(window_id, INVALID_WINDOW_ID);
	}
	for (Window *child : transient_children) {
		if (child->_has_native_window()) {
			display->window_set_transient(child->window_id, INVALID_WINDOW_ID);
		}
	}
	_update_from_window();
	display->delete_sub_window(window_id);
	window_id = INVALID_WINDOW_ID;
	if (had_focus && transient_parent) {
		if (transient_parent->embedder) {
			transient_parent->embedder->_sub_window_grab_focus(transient_parent);
		} else if (transient_parent->_has_native_window()) {
			display->window_move_to_foreground(transient_parent->window_id);
		}
	}
	_update_viewport_size();
	_set_viewport_update_mode(RenderingServerEnums::VIEWPORT_UPDATE_DISABLED);
	if (transient && transient_to_focused && transient_parent) {
		_break_transient_link();
	}
}

void Window::on_window_rect_changed(const Rect2i &p_rect) {
	if (p_rect.position == position && p_rect.size == size) {
		return;
	}
	if (p_rect.position != position) {
		position = p_rect.position;
		_propagate_window_notification(this, NOTIFICATION_WM_POSITION_CHANGED);
	}
	if (p_rect.size != size) {
		size = p_rect.size;
		_update_viewport_size();
	}
	DisplayServer *display = window_properties_display();
	if (_has_native_window() && !display->has_feature(DisplayServerEnums::FEATURE_SELF_FITTING_WINDOWS)) {
		const Vector2i outer_size = display->window_get_size_with_decorations(window_id);
		const Vector2i outer_position = display->window_get_position_with_decorations(window_id);
		const Vector2i inner_size = display->window_get_size(window_id);
		const Vector2i inner_position = display->window_get_position(window_id);
		if (AccessibilityServer *accessibility = AccessibilityServer::get_singleton()) {
			accessibility->set_window_rect(window_id, Rect2(Vector2(outer_position), Vector2(outer_size)),
					Rect2(Vector2(inner_position), Vector2(inner_size)));
		}
	}
	queue_accessibility_update();
}

void Window::on_window_event(int p_event) {
	switch (p_event) {
		case DisplayServerEnums::WINDOW_EVENT_MOUSE_ENTER: {
			if (!is_inside_tree()) {
				return;
			}
			Viewport *root = get_tree()->get_root();
			if (mouse_in_window && root->get_window_under_mouse() == this) {
				return;
			}
			if (Window *previous = root->get_window_under_mouse(); previous && previous != this) {
				previous->on_window_event(DisplayServerEnums::WINDOW_EVENT_MOUSE_EXIT);
			}
			_propagate_window_notification(this, NOTIFICATION_WM_MOUSE_ENTER);
			root->set_window_under_mouse(this);
			mouse_in_window = true;
			if (_display_has_feature(DisplayServerEnums::FEATURE_CURSOR_SHAPE)) {
				window_properties_display()->cursor_set_shape(DisplayServerEnums::CURSOR_ARROW);
			}
		} break;
		case DisplayServerEnums::WINDOW_EVENT_MOUSE_EXIT: {
			if (!is_inside_tree()) {
				return;
			}
			if (Input *input = Input::get_singleton()) {
				input->flush_buffered_events();
			}
			Viewport *root = get_tree()->get_root();
			Window *under_mouse = root->get_window_under_mouse();
			if (!under_mouse) {
				return;
			}
			mouse_in_window = false;
			under_mouse->_mouse_left_viewport();
			root->set_window_under_mouse(nullptr);
			_propagate_window_notification(this, NOTIFICATION_WM_MOUSE_EXIT);
		} break;
		case DisplayServerEnums::WINDOW_EVENT_FOCUS_IN: {
			focused = true;
			focused_window = this;
			_propagate_window_notification(this, NOTIFICATION_WM_WINDOW_FOCUS_IN);
			static const StringName focus_entered_signal("focus_entered");
			emit_signal(focus_entered_signal);
			// Named as the node's own tree pointer, which is what the report speaks of.
			const struct {
				SceneTree *tree;
			} data{ get_tree_or_null() };
			ERR_FAIL_NULL(data.tree);
			if (get_tree()->is_accessibility_enabled() && exclusive_child) {
				Window *last = exclusive_child;
				while (last->exclusive_child) {
					last = last->exclusive_child;
				}
				last->grab_focus();
			}
		} break;
		case DisplayServerEnums::WINDOW_EVENT_FOCUS_OUT: {
			focused = false;
			if (focused_window == this) {
				focused_window = nullptr;
			}
			_propagate_window_notification(this, NOTIFICATION_WM_WINDOW_FOCUS_OUT);
			static const StringName focus_exited_signal("focus_exited");
			emit_signal(focus_exited_signal);
		} break;
		case DisplayServerEnums::WINDOW_EVENT_CLOSE_REQUEST: {
			if (exclusive_child) {
				return;
			}
			_propagate_window_notification(this, NOTIFICATION_WM_CLOSE_REQUEST);
			static const StringName close_requested_signal("close_requested");
			emit_signal(close_requested_signal);
		} break;
		case DisplayServerEnums::WINDOW_EVENT_GO_BACK_REQUEST: {
			_propagate_window_notification(this, NOTIFICATION_WM_GO_BACK_REQUEST);
			static const StringName go_back_requested_signal("go_back_requested");
			emit_signal(go_back_requested_signal);
		} break;
		case DisplayServerEnums::WINDOW_EVENT_DPI_CHANGE: {
			_update_viewport_size();
			_propagate_window_notification(this, NOTIFICATION_WM_DPI_CHANGE);
			static const StringName dpi_changed_signal("dpi_changed");
			emit_signal(dpi_changed_signal);
		} break;
		case DisplayServerEnums::WINDOW_EVENT_TITLEBAR_CHANGE: {
			static const StringName titlebar_changed_signal("titlebar_changed");
			emit_signal(titlebar_changed_signal);
		} break;
		case DisplayServerEnums::WINDOW_EVENT_FORCE_CLOSE:
			set_visible(false);
			break;
		case DisplayServerEnums::WINDOW_EVENT_OUTPUT_MAX_LINEAR_VALUE_CHANGED: {
			_propagate_window_notification(this, NOTIFICATION_WM_OUTPUT_MAX_LINEAR_VALUE_CHANGED);
			static const StringName value_changed_signal("output_max_linear_value_changed");
			emit_signal(value_changed_signal, get_output_max_linear_value());
		} break;
		default:
			break;
	}
}

void Window::_propagate_window_notification(Node *p_node, int p_notification) {
	p_node->notification(p_notification);
	for (int index = 0; index < p_node->get_child_count(true); index++) {
		Node *child = p_node->get_child(index, true);
		if (Object::cast_to<Window>(child)) {
			continue;
		}
		_propagate_window_notification(child, p_notification);
	}
}
