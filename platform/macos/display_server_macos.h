// DisplayServerMacOS: the "macos" display driver's registration; its windows are not built yet.
#pragma once

#include "servers/display/display_server.h"

// Only the driver's record exists so far, so start-up and its messages see the final driver table:
// "macos" first, the built-in headless driver last. Creating it fails until the window layer lands.
class DisplayServerMacOS {
public:
	static constexpr const char *DRIVER_NAME = "macos";

	// Registers "macos" once per process, however many OS objects are constructed.
	static void register_macos_driver();
	static Vector<String> get_rendering_drivers_func();
	static DisplayServer *create_func(const String &p_rendering_driver, DisplayServer::WindowMode p_mode,
			DisplayServer::VSyncMode p_vsync_mode, uint32_t p_flags, const Vector2i *p_position,
			const Vector2i &p_resolution, int32_t p_screen, int32_t p_context, int64_t p_parent_window,
			Error &r_error);
};
