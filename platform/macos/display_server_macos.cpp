// DisplayServerMacOS: registration of the "macos" display driver and its rendering drivers.
#include "platform/macos/display_server_macos.h"

#include <cstring>

void DisplayServerMacOS::register_macos_driver() {
	for (int32_t i = 0; i < DisplayServer::get_create_function_count(); i++) {
		if (strcmp(DisplayServer::get_create_function_name(i), DRIVER_NAME) == 0) {
			return;
		}
	}
	DisplayServer::register_create_function(DRIVER_NAME, &create_func, &get_rendering_drivers_func);
}

Vector<String> DisplayServerMacOS::get_rendering_drivers_func() {
	Vector<String> drivers;
	drivers.push_back("vulkan");
	drivers.push_back("opengl3");
	drivers.push_back("opengl3_angle");
	drivers.push_back("dummy");
	return drivers;
}

DisplayServer *DisplayServerMacOS::create_func(const String &, DisplayServer::WindowMode, DisplayServer::VSyncMode,
		uint32_t, const Vector2i *, const Vector2i &, int32_t, int32_t, int64_t, Error &r_error) {
	// No window server is available to this build: start-up reports the failure and exits.
	r_error = ERR_UNAVAILABLE;
	return nullptr;
}
