// DisplayServer: the driver table, the singleton, the Input hooks and the additional-output registry.
#include "servers/display/display_server.h"

#include "core/input/input.h"
#include "servers/display/display_server_headless.h"
#include "servers/rendering/rendering_display_hooks.h"

// The headless driver is built in and stays the last record: registrations insert in front of it.
DisplayServer::CreateFunctionRecord DisplayServer::server_create_functions[DisplayServer::MAX_SERVERS] = {
	{ "headless", &DisplayServerHeadless::create_func, &DisplayServerHeadless::get_rendering_drivers_func },
};
int32_t DisplayServer::server_create_count = 1;

void DisplayServer::register_create_function(const char *p_name, CreateFunction p_function,
		GetRenderingDriversFunction p_get_drivers) {
	ERR_FAIL_COND(server_create_count == MAX_SERVERS);
	server_create_functions[server_create_count] = server_create_functions[server_create_count - 1];
	server_create_functions[server_create_count - 1] = { p_name, p_function, p_get_drivers };
	server_create_count++;
}

int32_t DisplayServer::get_create_function_count() {
	return server_create_count;
}

const char *DisplayServer::get_create_function_name(int32_t p_index) {
	ERR_FAIL_INDEX_V(p_index, server_create_count, nullptr);
	return server_create_functions[p_index].name;
}

Vector<String> DisplayServer::get_create_function_rendering_drivers(int32_t p_index) {
	ERR_FAIL_INDEX_V(p_index, server_create_count, Vector<String>());
	return server_create_functions[p_index].rendering_drivers_fn();
}

DisplayServer *DisplayServer::create(int32_t p_index, const String &p_rendering_driver, WindowMode p_mode,
		VSyncMode p_vsync_mode, uint32_t p_flags, const Vector2i *p_position, const Vector2i &p_resolution,
		int32_t p_screen, int32_t p_context, int64_t p_parent_window, Error &r_error) {
	ERR_FAIL_INDEX_V(p_index, server_create_count, nullptr);
	return server_create_functions[p_index].create_fn(p_rendering_driver, p_mode, p_vsync_mode, p_flags, p_position,
			p_resolution, p_screen, p_context, p_parent_window, r_error);
}

void DisplayServer::set_boot_clear_color_override(bool p_enabled, const Color &p_color) {
	boot_clear_color_override_set = p_enabled;
	boot_clear_color_override = p_color;
}

// Input reaches the display server through these; they outlive every display server, so with none
// alive they answer neutral values.
static void display_server_input_hook_set_mouse_mode(Input::MouseMode p_mode) {
	if (DisplayServer *server = DisplayServer::get_singleton()) {
		server->mouse_set_mode(DisplayServer::MouseMode(p_mode));
	}
}

static Input::MouseMode display_server_input_hook_get_mouse_mode() {
	const DisplayServer *server = DisplayServer::get_singleton();
	return server ? Input::MouseMode(server->mouse_get_mode()) : Input::MOUSE_MODE_VISIBLE;
}

static void display_server_input_hook_set_mouse_mode_override(Input::MouseMode p_mode) {
	if (DisplayServer *server = DisplayServer::get_singleton()) {
		server->mouse_set_mode_override(DisplayServer::MouseMode(p_mode));
	}
}

static Input::MouseMode display_server_input_hook_get_mouse_mode_override() {
	const DisplayServer *server = DisplayServer::get_singleton();
	return server ? Input::MouseMode(server->mouse_get_mode_override()) : Input::MOUSE_MODE_VISIBLE;
}

static void display_server_input_hook_set_mouse_mode_override_enabled(bool p_enabled) {
	if (DisplayServer *server = DisplayServer::get_singleton()) {
		server->mouse_set_mode_override_enabled(p_enabled);
	}
}

static bool display_server_input_hook_is_mouse_mode_override_enabled() {
	const DisplayServer *server = DisplayServer::get_singleton();
	return server && server->mouse_is_mode_override_enabled();
}

static void display_server_input_hook_warp_mouse(const Vector2 &p_position) {
	if (DisplayServer *server = DisplayServer::get_singleton()) {
		server->warp_mouse(Vector2i(p_position));
	}
}

static Input::CursorShape display_server_input_hook_get_cursor_shape() {
	const DisplayServer *server = DisplayServer::get_singleton();
	return server ? Input::CursorShape(server->cursor_get_shape()) : Input::CURSOR_ARROW;
}

static void display_server_input_hook_set_custom_mouse_cursor(const Ref<Resource> &p_cursor,
		Input::CursorShape p_shape, const Vector2 &p_hotspot) {
	if (DisplayServer *server = DisplayServer::get_singleton()) {
		server->cursor_set_custom_image(p_cursor, DisplayServer::CursorShape(p_shape), p_hotspot);
	}
}

// The rendering server reaches the display server through these, on its render thread too.
static void display_server_rendering_hook_release_rendering_thread() {
	if (DisplayServer *server = DisplayServer::get_singleton()) {
		server->release_rendering_thread();
	}
}

static void display_server_rendering_hook_make_window_context_current(int32_t p_window) {
	if (DisplayServer *server = DisplayServer::get_singleton()) {
		server->window_make_gl_current(p_window);
	}
}

static void display_server_rendering_hook_swap_buffers() {
	if (DisplayServer *server = DisplayServer::get_singleton()) {
		server->swap_buffers();
	}
}

static void display_server_rendering_hook_window_set_vsync_mode(int32_t p_mode, int32_t p_window) {
	if (DisplayServer *server = DisplayServer::get_singleton()) {
		server->window_set_vsync_mode(DisplayServer::VSyncMode(p_mode), p_window);
	}
}

DisplayServer::DisplayServer() {
	singleton = this;
	Input::set_mouse_mode_hook = &display_server_input_hook_set_mouse_mode;
	Input::get_mouse_mode_hook = &display_server_input_hook_get_mouse_mode;
	Input::set_mouse_mode_override_hook = &display_server_input_hook_set_mouse_mode_override;
	Input::get_mouse_mode_override_hook = &display_server_input_hook_get_mouse_mode_override;
	Input::set_mouse_mode_override_enabled_hook = &display_server_input_hook_set_mouse_mode_override_enabled;
	Input::is_mouse_mode_override_enabled_hook = &display_server_input_hook_is_mouse_mode_override_enabled;
	Input::warp_mouse_hook = &display_server_input_hook_warp_mouse;
	Input::get_current_cursor_shape_hook = &display_server_input_hook_get_cursor_shape;
	Input::set_custom_mouse_cursor_hook = &display_server_input_hook_set_custom_mouse_cursor;
	RenderingDisplayHooks::release_rendering_thread = &display_server_rendering_hook_release_rendering_thread;
	RenderingDisplayHooks::make_window_context_current = &display_server_rendering_hook_make_window_context_current;
	RenderingDisplayHooks::swap_buffers = &display_server_rendering_hook_swap_buffers;
	RenderingDisplayHooks::window_set_vsync_mode = &display_server_rendering_hook_window_set_vsync_mode;
}

DisplayServer::~DisplayServer() {
	singleton = nullptr;
}

void DisplayServer::register_additional_output(Object *p_output) {
	ERR_FAIL_NULL(p_output);
	const ObjectID id = p_output->get_instance_id();
	for (uint32_t i = 0; i < additional_outputs.size(); i++) {
		if (additional_outputs[i] == id) {
			return;
		}
	}
	additional_outputs.push_back(id);
}

void DisplayServer::unregister_additional_output(Object *p_output) {
	ERR_FAIL_NULL(p_output);
	const ObjectID id = p_output->get_instance_id();
	const uint32_t count = additional_outputs.size();
	for (uint32_t i = 0; i < count; i++) {
		if (additional_outputs[i] != id) {
			continue;
		}
		// Later entries move down so that the others keep their registration order.
		for (uint32_t j = i + 1; j < count; j++) {
			additional_outputs[j - 1] = additional_outputs[j];
		}
		additional_outputs.resize(count - 1);
		return;
	}
}
