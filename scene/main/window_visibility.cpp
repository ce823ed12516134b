// Window: showing and hiding, transient and exclusive children, and the input the native window delivers.
#include "scene/main/window.h"

#include "core/input/input_event.h"
#include "core/variant/variant_format.h"
#include "scene/main/scene_tree.h"
#include "servers/display/accessibility_server.h"
#include "servers/display/display_server.h"
#include "servers/rendering/rendering_server.h"

// Events the engine makes itself carry this device; scripts and the "window_input" signal skip them.
static constexpr int32_t window_visibility_synthetic_device = -2;

// Reports as the node does, by its path inside the tree, else its name, else its class name.
static String window_visibility_description(const Node *p_node) {
	if (p_node->is_inside_tree()) {
		return String(p_node->get_path());
	}
	if (p_node->get_name() != StringName()) {
		return String(p_node->get_name());
	}
	return String(p_node->get_class_name());
}

void Window::show() {
	set_visible(true);
}

void Window::hide() {
	set_visible(false);
}

void Window::_show_embedded(Viewport *p_embedder) {
	embedder = p_embedder;
	if (initial_position != WINDOW_INITIAL_POSITION_ABSOLUTE) {
		position = Vector2i((p_embedder->get_visible_rect().size - Vector2(size)) * 0.5f);
	}
	p_embedder->_sub_window_register(this);
	_set_viewport_update_mode(RenderingServerEnums::VIEWPORT_UPDATE_WHEN_PARENT_VISIBLE);
}

void Window::set_visible(bool p_visible) {
	if (visible == p_visible) {
		return;
	}
	if (!is_inside_tree()) {
		visible = p_visible;
		return;
	}
	ERR_FAIL_NULL_MSG(get_parent(), "Can't change visibility of main window.");
	visible = p_visible;
	updating_child_controls = false;

	Viewport *embedder_found = find_embedder();
	if (!embedder_found) {
		if (visible && !_has_native_window()) {
			_make_window();
		} else if (!visible && _has_native_window()) {
			_clear_window();
		}
	} else {
		if (visible) {
			_show_embedded(embedder_found);
			if (Window *host = embedder_found->get_window()) {
				if (host->_has_native_window()) {
					host->hdr_output_requested =
							DisplayServer::get_singleton()->window_is_hdr_output_requested(host->window_id);
				}
				hdr_output_requested = host->hdr_output_requested;
				_update_viewport_hdr();
			}
		} else {
			if (embedder) {
				embedder->_sub_window_remove(this);
			}
			embedder = nullptr;
			_set_viewport_update_mode(RenderingServerEnums::VIEWPORT_UPDATE_DISABLED);
		}
		_update_window_size();
	}

	SceneTree *tree = get_tree();
	AccessibilityServer *accessibility = AccessibilityServer::get_singleton();
	if (visible) {
		if (tree->is_accessibility_supported()) {
			tree->request_accessibility_update();
			_queue_accessibility_update_tree(this);
			if (!embedder_found && accessibility) {
				accessibility->window_rebuild_queued(get_window_id());
			}
		}
	} else {
		if (tree->is_accessibility_supported()) {
			_invalidate_accessibility_tree(this);
			if (!embedder_found && accessibility) {
				accessibility->window_elements_released(get_window_id());
			}
		}
		focused = false;
		if (focused_window == this) {
			focused_window = nullptr;
		}
	}
	get_parent()->queue_accessibility_update();
	if (embedder) {
		embedder->queue_accessibility_update();
	}
	notification(NOTIFICATION_VISIBILITY_CHANGED);
	static const StringName visibility_changed_signal("visibility_changed");
	emit_signal(visibility_changed_signal);
	if (RenderingServer *rs = _viewport_server()) {
		rs->viewport_set_active(get_viewport_rid(), visible);
	}
	if (transient_parent) {
		_set_transient_exclusive_child(true);
	}
}

bool Window::has_transient_child(const Window *p_window) const {
	return transient_children.has(const_cast<Window *>(p_window));
}

void Window::_make_transient() {
	if (!get_parent()) {
		return;
	}
	Window *window = nullptr;
	if (!is_embedded() && transient_to_focused) {
		if (const DisplayServer *display = DisplayServer::get_singleton()) {
			const int32_t focused_id = display->get_focused_window();
			if (focused_id != INVALID_WINDOW_ID) {
				window = find_by_window_id(focused_id);
			}
		}
	}
	for (Viewport *viewport = window ? nullptr : get_parent()->get_viewport(); viewport && !window;) {
		window = Object::cast_to<Window>(viewport);
		if (window || !viewport->get_parent()) {
			break;
		}
		viewport = viewport->get_parent()->get_viewport();
	}
	if (window) {
		transient_parent = window;
		window->transient_children.push_back(this);
		_set_transient_exclusive_child();
	}
	if (transient_parent && transient_parent->_has_native_window() && _has_native_window()) {
		DisplayServer::get_singleton()->window_set_transient(window_id, transient_parent->window_id);
	}
}

void Window::_break_transient_link() {
	if (!transient_parent) {
		return;
	}
	if (transient_parent->_has_native_window() && _has_native_window()) {
		DisplayServer::get_singleton()->window_set_transient(window_id, INVALID_WINDOW_ID);
	}
	transient_parent->transient_children.erase(this);
	if (transient_parent->exclusive_child == this) {
		transient_parent->exclusive_child = nullptr;
	}
	transient_parent = nullptr;
}

void Window::set_transient(bool p_transient) {
	if (transient == p_transient) {
		return;
	}
	transient = p_transient;
	if (!is_inside_tree()) {
		return;
	}
	if (transient) {
		if (!transient_to_focused) {
			_make_transient();
		}
	} else {
		_break_transient_link();
	}
}

void Window::set_exclusive(bool p_exclusive) {
	if (exclusive == p_exclusive) {
		return;
	}
	exclusive = p_exclusive;
	if (!is_embedded() && _has_native_window()) {
		DisplayServer::get_singleton()->window_set_exclusive(window_id, exclusive);
	}
	if (transient_parent) {
		_set_transient_exclusive_child(true);
	}
}

void Window::_set_transient_exclusive_child(bool p_clear_if_not_exclusive) {
	if (exclusive && visible && is_inside_tree()) {
		if (transient_parent->exclusive_child && transient_parent->exclusive_child != this) {
			ERR_PRINT(vformat(
					"Attempting to make child window exclusive, but the parent window already has another exclusive child. This window: %s, parent window: %s, current exclusive child window: %s",
					window_visibility_description(this), window_visibility_description(transient_parent),
					window_visibility_description(transient_parent->exclusive_child)));
		}
		transient_parent->exclusive_child = this;
	} else if (p_clear_if_not_exclusive && transient_parent->exclusive_child == this) {
		transient_parent->exclusive_child = nullptr;
	}
}

void Window::on_window_input_event(const Ref<InputEvent> &p_event) {
	if (exclusive_child) {
		const Ref<InputEventMouse> mouse = p_event;
		if (nonclient_area.size.x > 0 && nonclient_area.size.y > 0 && is_inside_tree() && mouse.is_valid() &&
				nonclient_area.has_point(Vector2i(mouse->get_position()))) {
			static const StringName nonclient_signal("nonclient_window_input");
			emit_signal(nonclient_signal, p_event);
		}
		if (!is_embedding_subwindows()) {
			return;
		}
	}
	_input_from_window(p_event);
	if (p_event->get_device() != window_visibility_synthetic_device && is_inside_tree()) {
		static const StringName window_input_signal("window_input");
		emit_signal(window_input_signal, p_event);
	}
	if (is_inside_tree()) {
		push_input(p_event);
	}
}

void Window::on_window_input_text(const String &p_text, bool /*p_emit*/) {
	push_text_input(p_text);
}

void Window::on_window_drop_files(const Vector<String> &p_files) {
	PackedStringArray files;
	for (const String &file : p_files) {
		files.push_back(file);
	}
	static const StringName files_dropped_signal("files_dropped");
	emit_signal(files_dropped_signal, files);
}

void Window::update_mouse_cursor_state() {
	Ref<InputEventMouseMotion> motion;
	motion.instantiate();
	const Vector2 mouse = get_mouse_position();
	motion->set_position(mouse);
	motion->set_global_position(get_global_canvas_transform().affine_inverse().xform(mouse));
	motion->set_device(window_visibility_synthetic_device);
	push_input(motion, true);
}
