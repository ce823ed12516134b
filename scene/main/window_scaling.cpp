// Window: content scaling into the viewport's size, controls wrapping, layout direction and the input gate.
#include "scene/main/window.h"

#include "core/config/project_settings.h"
#include "core/object/callable_mp.h"
#include "core/os/os.h"
#include "scene/gui/control.h"
#include "servers/display/display_server.h"
#include "servers/rendering/rendering_server.h"

#include <cmath>

// ---- Content scale settings ----

void Window::set_content_scale_size(const Vector2i &p_size) {
	ERR_FAIL_COND(p_size.x < 0);
	ERR_FAIL_COND(p_size.y < 0);
	content_scale_size = p_size;
	_update_viewport_size();
}

void Window::set_content_scale_mode(ContentScaleMode p_mode) {
	content_scale_mode = p_mode;
	_update_viewport_size();
}

void Window::set_content_scale_aspect(ContentScaleAspect p_aspect) {
	content_scale_aspect = p_aspect;
	_update_viewport_size();
}

void Window::set_content_scale_stretch(ContentScaleStretch p_stretch) {
	content_scale_stretch = p_stretch;
	_update_viewport_size();
}

void Window::set_content_scale_factor(float p_factor) {
	ERR_FAIL_COND(p_factor <= 0);
	// A non-finite factor would reach the integer sizes below.
	ERR_FAIL_COND(!Math::is_finite(p_factor));
	content_scale_factor = p_factor;
	_update_viewport_size();
}

void Window::set_keep_title_visible(bool p_enabled) {
	if (keep_title_visible == p_enabled) {
		return;
	}
	keep_title_visible = p_enabled;
	if (_has_native_window()) {
		_update_window_size();
	}
}

// Rounds half away from zero in double precision, as the margins are specified.
static float window_scaling_half_margin(int32_t p_window_extent, float p_content_extent) {
	return float(std::round((double(p_window_extent) - double(p_content_extent)) * 0.5));
}

void Window::_update_viewport_size() {
	window_transform = Transform2D();
	Vector2i final_size;
	Vector2 final_size_override;
	Rect2i attach_rect(Vector2i(), size);

	if (content_scale_stretch == CONTENT_SCALE_STRETCH_INTEGER) {
		content_scale_factor = std::floor(content_scale_factor);
		if (content_scale_factor < 1.0f) {
			content_scale_factor = 1.0f;
		}
	}

	if (content_scale_mode == CONTENT_SCALE_MODE_DISABLED || content_scale_size.x == 0 || content_scale_size.y == 0) {
		final_size = size;
		final_size_override = Vector2(size) / content_scale_factor;
	} else {
		Vector2 screen_size(size);
		Vector2 viewport_size(content_scale_size);
		if (content_scale_aspect != CONTENT_SCALE_ASPECT_IGNORE) {
			const float viewport_aspect = viewport_size.x / viewport_size.y;
			const float screen_aspect = screen_size.x / screen_size.y;
			const bool equal = viewport_aspect == screen_aspect ||
					std::fabs(viewport_aspect - screen_aspect) < std::fmax(1e-5f, std::fabs(viewport_aspect) * 1e-5f);
			if (equal) {
				// Nothing to preserve.
			} else if (viewport_aspect < screen_aspect) {
				if (content_scale_aspect == CONTENT_SCALE_ASPECT_KEEP_HEIGHT ||
						content_scale_aspect == CONTENT_SCALE_ASPECT_EXPAND) {
					viewport_size.x = viewport_size.y * screen_aspect;
				} else if (content_scale_aspect == CONTENT_SCALE_ASPECT_KEEP ||
						content_scale_aspect == CONTENT_SCALE_ASPECT_KEEP_WIDTH) {
					screen_size.x = screen_size.y * viewport_aspect;
				}
			} else {
				if (content_scale_aspect == CONTENT_SCALE_ASPECT_KEEP_WIDTH ||
						content_scale_aspect == CONTENT_SCALE_ASPECT_EXPAND) {
					viewport_size.y = viewport_size.x / screen_aspect;
				} else if (content_scale_aspect == CONTENT_SCALE_ASPECT_KEEP ||
						content_scale_aspect == CONTENT_SCALE_ASPECT_KEEP_HEIGHT) {
					screen_size.y = screen_size.x / viewport_aspect;
				}
			}
		}
		screen_size = screen_size.floor();
		viewport_size = viewport_size.floor();

		if (content_scale_stretch == CONTENT_SCALE_STRETCH_INTEGER) {
			const Vector2i steps((screen_size / viewport_size).floor());
			int32_t scale = steps.x < steps.y ? steps.x : steps.y;
			if (scale < 2) {
				scale = 1;
			}
			screen_size = viewport_size * float(scale);
		}

		Vector2 margin;
		if (screen_size.x < size.x) {
			margin.x = window_scaling_half_margin(size.x, screen_size.x);
		}
		if (screen_size.y < size.y) {
			margin.y = window_scaling_half_margin(size.y, screen_size.y);
		}

		if (content_scale_mode == CONTENT_SCALE_MODE_VIEWPORT) {
			final_size = Vector2i((viewport_size / content_scale_factor).floor());
			attach_rect = Rect2i(Vector2i(margin), Vector2i(screen_size));
			window_transform.translate_local(margin);
			if (final_size.x != 0 && final_size.y != 0) {
				Transform2D stretch;
				stretch.scale(Vector2(attach_rect.size) / Vector2(final_size));
				window_transform = window_transform * stretch;
			}
		} else if (content_scale_mode == CONTENT_SCALE_MODE_CANVAS_ITEMS) {
			final_size = Vector2i(screen_size);
			final_size_override = viewport_size / content_scale_factor;
			attach_rect = Rect2i(Vector2i(margin), Vector2i(screen_size));
			window_transform.translate_local(margin);
		}
	}

	const bool allocated = is_inside_tree() && visible && (_has_native_window() || embedder != nullptr);
	_apply_size(final_size, 1, final_size_override, allocated);

	if (RenderingServer *rs = _viewport_server()) {
		if (_has_native_window()) {
			rs->viewport_attach_to_screen(get_viewport_rid(), Rect2(attach_rect), window_id);
		} else if (!embedder) {
			rs->viewport_attach_to_screen(get_viewport_rid(), Rect2(), INVALID_WINDOW_ID);
		}
	}

	notification(NOTIFICATION_WM_SIZE_CHANGED);

	if (embedder) {
		const Vector2 embedder_scale = embedder->get_stretch_transform().get_scale();
		const float scale = embedder_scale.x < embedder_scale.y ? embedder_scale.x : embedder_scale.y;
		set_oversampling_override(scale);
		const Vector2 server_size = (Vector2(final_size) * scale).ceil();
		if (RenderingServer *rs = _viewport_server()) {
			Transform2D canvas = get_global_canvas_transform();
			const real_t factor = real_t(content_scale_factor * scale);
			canvas.columns[0] *= factor;
			canvas.columns[1] *= factor;
			canvas.columns[2] *= factor;
			rs->viewport_set_global_canvas_transform(get_viewport_rid(), canvas);
			const Vector2i server_pixels(server_size);
			rs->viewport_set_size(get_viewport_rid(), server_pixels.x, server_pixels.y, 1);
		}
		embedder->_sub_window_redraw(this);
	}
}

// ---- Viewport overrides ----

Transform2D Window::get_final_transform() const {
	return window_transform * get_stretch_transform() * get_global_canvas_transform();
}

int32_t Window::get_window_id() const {
	if (force_native && _display_has_feature(DisplayServerEnums::FEATURE_SUBWINDOWS)) {
		return window_id;
	}
	if (find_embedder() && get_parent()) {
		if (const Viewport *parent_viewport = get_parent()->get_viewport()) {
			return parent_viewport->get_window_id();
		}
	}
	return window_id;
}

void Window::_refresh_mouse_over(const Vector2 &p_position) {
	if (!mouse_in_window && is_embedded()) {
		mouse_in_window = true;
		_propagate_window_notification(this, NOTIFICATION_WM_MOUSE_ENTER);
	}
	const bool inside = get_visible_rect().has_point(p_position);
	if (inside != mouse_in_viewport) {
		if (inside) {
			notification(NOTIFICATION_VP_MOUSE_ENTER);
			Viewport::_refresh_mouse_over(p_position);
		} else {
			Viewport::_mouse_left_viewport();
		}
	} else if (inside) {
		Viewport::_refresh_mouse_over(p_position);
	}
}

void Window::_mouse_left_viewport() {
	Viewport::_mouse_left_viewport();
	if (is_embedded()) {
		mouse_in_window = false;
		_propagate_window_notification(this, NOTIFICATION_WM_MOUSE_EXIT);
	}
}

// ---- Controls wrapping ----

void Window::set_wrap_controls(bool p_enable) {
	wrap_controls = p_enable;
	if (!is_inside_tree()) {
		return;
	}
	const bool was_updating = updating_child_controls;
	_update_window_size();
	if (was_updating) {
		updating_child_controls = false;
	}
}

void Window::child_controls_changed() {
	if (!is_inside_tree() || !visible || updating_child_controls) {
		return;
	}
	updating_child_controls = true;
	callable_mp(this, &Window::_update_child_controls).call_deferredp(nullptr, 0);
}

void Window::_update_child_controls() {
	if (!updating_child_controls) {
		return;
	}
	_update_window_size();
	updating_child_controls = false;
}

void Window::on_child_added(Node * /*p_child*/) {
	if (is_inside_tree() && wrap_controls) {
		child_controls_changed();
	}
}

void Window::on_child_removed(Node * /*p_child*/) {
	if (is_inside_tree() && wrap_controls) {
		child_controls_changed();
	}
}

Vector2 Window::get_contents_minimum_size() const {
	static const StringName script_method("_get_contents_minimum_size");
	if (ScriptInstance *script = get_script_instance()) {
		Callable::CallError error;
		const Variant result = script->callp(script_method, nullptr, 0, error);
		if (error.error == Callable::CallError::CALL_OK) {
			return result;
		}
	}
	Vector2i largest;
	for (int index = 0; index < get_child_count(true); index++) {
		const Control *control = Object::cast_to<Control>(get_child(index, true));
		if (!control) {
			continue;
		}
		const Vector2i position_of(control->get_transform().get_origin());
		largest = largest.max(position_of + Vector2i(control->get_bound_minimum_size()));
	}
	return Vector2(largest);
}

// ---- Layout direction ----

void Window::set_layout_direction(LayoutDirection p_direction) {
	ERR_FAIL_INDEX(p_direction, LAYOUT_DIRECTION_MAX);
	layout_dir = p_direction;
	propagate_notification(Control::NOTIFICATION_LAYOUT_DIRECTION_CHANGED);
}

// The languages written right to left; the text server decides this once it offers the query.
static bool window_scaling_locale_is_rtl(const String &p_locale) {
	static const char *const rtl_languages[] = { "ar", "arc", "ckb", "dv", "fa", "he", "ks", "ku", "ps", "sd",
		"ug", "ur", "yi" };
	const String language = p_locale.get_slicec('_', 0).get_slicec('-', 0).to_lower();
	for (const char *rtl : rtl_languages) {
		if (language == rtl) {
			return true;
		}
	}
	return false;
}

static bool window_scaling_force_rtl() {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings &&
			bool(settings->get_setting("internationalization/rendering/force_right_to_left_layout_direction", false));
}

static String window_scaling_os_locale() {
	const OS *os = OS::get_singleton();
	return os ? os->get_locale() : String("en");
}

bool Window::is_layout_rtl() const {
	switch (layout_dir) {
		case LAYOUT_DIRECTION_INHERITED: {
			if (window_scaling_force_rtl()) {
				return true;
			}
			const StringName domain = get_translation_domain();
			for (const Node *parent = get_parent(); parent; parent = parent->get_parent()) {
				if (parent->get_translation_domain() != domain) {
					break;
				}
				if (const Control *control = Object::cast_to<Control>(parent)) {
					return control->is_layout_rtl();
				}
				if (const Window *window = Object::cast_to<Window>(parent)) {
					return window->is_layout_rtl();
				}
			}
			switch (root_layout_direction) {
				case 1:
					return false;
				case 2:
					return true;
				case 3:
					return window_scaling_locale_is_rtl(window_scaling_os_locale());
				default:
					return window_scaling_locale_is_rtl(get_effective_locale());
			}
		}
		case LAYOUT_DIRECTION_APPLICATION_LOCALE:
			return window_scaling_force_rtl() || window_scaling_locale_is_rtl(get_effective_locale());
		case LAYOUT_DIRECTION_LTR:
			return false;
		case LAYOUT_DIRECTION_RTL:
			return true;
		case LAYOUT_DIRECTION_SYSTEM_LOCALE:
			return window_scaling_force_rtl() || window_scaling_locale_is_rtl(window_scaling_os_locale());
		default:
			return false;
	}
}

// ---- Other settings ----

void Window::set_auto_translate(bool p_enable) {
	set_auto_translate_mode(p_enable ? AUTO_TRANSLATE_MODE_ALWAYS : AUTO_TRANSLATE_MODE_DISABLED);
}

void Window::set_accessibility_name(const String &p_name) {
	if (accessibility_name == p_name) {
		return;
	}
	accessibility_name = p_name;
	queue_accessibility_update();
	update_configuration_warnings();
}

String Window::get_accessibility_name() const {
	return tr(accessibility_name, StringName());
}

void Window::set_accessibility_description(const String &p_description) {
	if (accessibility_description == p_description) {
		return;
	}
	accessibility_description = p_description;
	queue_accessibility_update();
}

String Window::get_accessibility_description() const {
	return tr(accessibility_description, StringName());
}

void Window::set_accessibility_announcement(const String &p_announcement) {
	accessibility_announcement = p_announcement;
	queue_accessibility_update();
}
