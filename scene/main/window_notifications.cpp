// Window: entering and leaving the scene tree as the main window, an embedded window or a native one.
#include "scene/main/window.h"

#include "core/config/project_settings.h"
#include "core/object/callable_mp.h"
#include "scene/main/scene_tree.h"
#include "scene/theme/theme_db.h"
#include "scene/theme/theme_owner.h"
#include "servers/display/accessibility_server.h"
#include "servers/display/display_server.h"
#include "servers/rendering/rendering_server.h"

void Window::_enter_tree_as_main_window() {
	visible = true;
	window_id = MAIN_WINDOW_ID;
	focused_window = this;
	DisplayServer *display = DisplayServer::get_singleton();
	if (display) {
		display->window_attach_instance_id(get_instance_id(), window_id);
	}
	if (AccessibilityServer *accessibility = AccessibilityServer::get_singleton()) {
		accessibility->set_window_callbacks(window_id, callable_mp(this, &Window::_accessibility_activate),
				callable_mp(this, &Window::_accessibility_deactivate));
	}
	if (!display) {
		// Without a display server the main window has nothing to adopt; it keeps its own geometry.
		window_id = INVALID_WINDOW_ID;
		_update_window_size();
		return;
	}
	_update_from_window();
	position = display->window_get_position(window_id);
	size = display->window_get_size(window_id);
	focused = display->window_is_focused(window_id);
	hdr_output_requested = display->window_is_hdr_output_requested(window_id);
	_update_viewport_hdr();
	_update_window_size();
	_update_viewport_size();
	register_window_callbacks();
	if (!mouse_in_window && Rect2i(position, size).has_point(display->mouse_get_position())) {
		on_window_event(DisplayServerEnums::WINDOW_EVENT_MOUSE_ENTER);
	}
	_set_viewport_update_mode(RenderingServerEnums::VIEWPORT_UPDATE_WHEN_VISIBLE);
	if (display->window_get_flag(DisplayServerEnums::WINDOW_FLAG_TRANSPARENT, window_id)) {
		set_transparent_background(true);
	}
}

void Window::_enter_tree() {
	Node *parent = get_parent();
	if (parent && get_tree()->get_root()->is_embedding_subwindows()) {
		set_embedding_subwindows(force_native);
	}
	Viewport *embedder_found = nullptr;
	if (!(force_native && _display_has_feature(DisplayServerEnums::FEATURE_SUBWINDOWS))) {
		for (Viewport *viewport = parent ? parent->get_viewport() : nullptr; viewport;) {
			if (viewport->is_embedding_subwindows()) {
				embedder_found = viewport;
				break;
			}
			Node *above = viewport->get_parent();
			viewport = above ? above->get_viewport() : nullptr;
		}
	}
	if (embedder_found) {
		if (visible) {
			_show_embedded(embedder_found);
			_update_window_size();
		} else {
			embedder = nullptr;
		}
	} else if (!parent) {
		_enter_tree_as_main_window();
	} else {
		embedder = nullptr;
		if (visible) {
			_make_window();
		}
	}
	if (transient && !transient_to_focused && !transient_parent) {
		_make_transient();
	}
	if (visible) {
		SceneTree *tree = get_tree();
		if (window_id != MAIN_WINDOW_ID && tree->is_accessibility_supported()) {
			tree->request_accessibility_update();
			_queue_accessibility_update_tree(this);
			AccessibilityServer *accessibility = AccessibilityServer::get_singleton();
			if (!embedder && accessibility) {
				accessibility->window_rebuild_queued(get_window_id());
			}
		}
		notification(NOTIFICATION_VISIBILITY_CHANGED);
		static const StringName visibility_changed_signal("visibility_changed");
		emit_signal(visibility_changed_signal);
		if (RenderingServer *rs = _viewport_server()) {
			rs->viewport_set_active(get_viewport_rid(), true);
		}
		if (parent) {
			parent->queue_accessibility_update();
		}
		if (embedder) {
			embedder->queue_accessibility_update();
		}
	}
	ThemeDB *db = ThemeDB::get_singleton();
	theme_owner->set_owner_context(db ? db->get_nearest_theme_context(this) : nullptr, true);
}

void Window::_exit_tree() {
	static const StringName settings_changed_signal("settings_changed");
	ProjectSettings *settings = ProjectSettings::get_singleton();
	const Callable settings_handler = callable_mp(this, &Window::_project_settings_changed);
	if (settings && settings->is_connected(settings_changed_signal, settings_handler)) {
		settings->disconnect(settings_changed_signal, settings_handler);
	}
	theme_owner->set_owner_context(nullptr, false);
	if (visible && window_id != MAIN_WINDOW_ID && get_tree()->is_accessibility_supported()) {
		_invalidate_accessibility_tree(this);
		AccessibilityServer *accessibility = AccessibilityServer::get_singleton();
		if (!embedder && accessibility) {
			accessibility->window_elements_released(get_window_id());
		}
		if (get_parent()) {
			get_parent()->queue_accessibility_update();
		}
		if (embedder) {
			embedder->queue_accessibility_update();
		}
	}
	accessibility_title_element = RID();
	accessibility_announcement_element = RID();
	if (transient) {
		_break_transient_link();
	}
	if (embedder || !_has_native_window()) {
		if (embedder) {
			embedder->_sub_window_remove(this);
			embedder = nullptr;
			_set_viewport_update_mode(RenderingServerEnums::VIEWPORT_UPDATE_DISABLED);
		}
		_update_viewport_size();
	} else if (window_id != MAIN_WINDOW_ID) {
		_clear_window();
	} else {
		_set_viewport_update_mode(RenderingServerEnums::VIEWPORT_UPDATE_DISABLED);
		register_window_callbacks();
	}
	if (RenderingServer *rs = _viewport_server()) {
		rs->viewport_set_active(get_viewport_rid(), false);
	}
}
