// Window: construction, destruction, the notification handler and the helpers the window files share.
#include "scene/main/window.h"

#include "core/config/project_settings.h"
#include "core/object/callable_mp.h"
#include "scene/resources/font.h"
#include "scene/resources/style_box.h"
#include "scene/resources/texture.h"
#include "scene/theme/theme_owner.h"
#include "servers/display/display_server.h"
#include "servers/rendering/rendering_server.h"

Window::Window() {
	if (RenderingServer *rs = RenderingServer::get_singleton()) {
		max_size = rs->get_maximum_viewport_size();
	}
	max_size_used = max_size;
	theme_owner = memnew<ThemeOwner>(this);
	_set_viewport_update_mode(RenderingServerEnums::VIEWPORT_UPDATE_DISABLED);
}

Window::~Window() {
	if (focused_window == this) {
		focused_window = nullptr;
	}
	memdelete(theme_owner);
	theme_owner = nullptr;
	const Callable on_override_changed = callable_mp(this, &Window::_notify_theme_override_changed);
	for (const KeyValue<StringName, Ref<Texture2D>> &entry : theme_icon_override) {
		entry.value->disconnect_changed(on_override_changed);
	}
	for (const KeyValue<StringName, Ref<StyleBox>> &entry : theme_style_override) {
		entry.value->disconnect_changed(on_override_changed);
	}
	for (const KeyValue<StringName, Ref<Font>> &entry : theme_font_override) {
		entry.value->disconnect_changed(on_override_changed);
	}
}

bool Window::_display_has_feature(int p_feature) {
	const DisplayServer *display = DisplayServer::get_singleton();
	return display && display->has_feature(DisplayServerEnums::Feature(p_feature));
}

RenderingServer *Window::_viewport_server() const {
	RenderingServer *rs = RenderingServer::get_singleton();
	return rs && get_viewport_rid().is_valid() ? rs : nullptr;
}

void Window::_set_viewport_update_mode(int p_mode) {
	if (RenderingServer *rs = _viewport_server()) {
		rs->viewport_set_update_mode(get_viewport_rid(), RenderingServerEnums::ViewportUpdateMode(p_mode));
	}
}

void Window::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_POSTINITIALIZE:
			initialized = true;
			_invalidate_theme_cache();
			_update_theme_item_cache();
			break;
		case NOTIFICATION_ENTER_TREE:
			_enter_tree();
			break;
		case NOTIFICATION_EXIT_TREE:
			_exit_tree();
			break;
		case NOTIFICATION_READY:
			if (wrap_controls && updating_child_controls) {
				_update_window_size();
				updating_child_controls = false;
			}
			break;
		case NOTIFICATION_PARENTED:
			theme_owner->assign_theme_on_parented(this);
			break;
		case NOTIFICATION_UNPARENTED:
			theme_owner->clear_theme_on_unparented(this);
			break;
		case NOTIFICATION_VISIBILITY_CHANGED:
			if (unparent_when_invisible && !visible && get_parent()) {
				get_parent()->remove_child(this);
			}
			break;
		case NOTIFICATION_THEME_CHANGED: {
			static const StringName theme_changed_signal("theme_changed");
			emit_signal(theme_changed_signal);
			_invalidate_theme_cache();
			_update_theme_item_cache();
		} break;
		case NOTIFICATION_VP_MOUSE_ENTER: {
			static const StringName mouse_entered_signal("mouse_entered");
			emit_signal(mouse_entered_signal);
		} break;
		case NOTIFICATION_VP_MOUSE_EXIT: {
			static const StringName mouse_exited_signal("mouse_exited");
			emit_signal(mouse_exited_signal);
		} break;
		case NOTIFICATION_TRANSLATION_CHANGED:
			_invalidate_theme_cache();
			_update_theme_item_cache();
			_update_displayed_title();
			break;
		case NOTIFICATION_ACCESSIBILITY_UPDATE:
			_accessibility_update();
			break;
		case NOTIFICATION_ACCESSIBILITY_INVALIDATE:
			_accessibility_invalidate();
			break;
		default:
			break;
	}
}
