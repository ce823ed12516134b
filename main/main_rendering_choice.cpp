// The rendering choice: known methods, the drivers each method can run on, and the project's defaults.
#include "main/main_rendering_choice.h"

#include "core/config/project_settings.h"
#include "core/os/os.h"
#include "main/main_command_line.h"
#include "main/main_core_access.h"
#include "main/main_setup_settings.h"
#include "servers/display/display_server.h"

namespace {

constexpr const char *MAIN_DUMMY_RENDERING = "dummy";

struct MainMethodDrivers {
	const char *method;
	const char *drivers[3];
};

constexpr MainMethodDrivers MAIN_METHOD_DRIVERS[] = {
	{ "forward_plus", { "vulkan" } },
	{ "mobile", { "vulkan" } },
	{ "gl_compatibility", { "opengl3", "opengl3_angle", "opengl3_es" } },
	{ "dummy", { "dummy" } },
};

Error main_refuse_rendering(const String &p_text) {
	OS::get_singleton()->print("%s", p_text.utf8().get_data());
	return ERR_INVALID_PARAMETER;
}

Vector<String> main_rendering_method_names(const String &p_method_list) {
	Vector<String> names;
	for (const String &method : p_method_list.split(",")) {
		names.push_back(method);
	}
	names.push_back(MAIN_DUMMY_RENDERING);
	return names;
}

// Every rendering driver of every display driver, each once, in registration order.
Vector<String> main_known_rendering_drivers() {
	Vector<String> drivers;
	for (int32_t i = 0; i < DisplayServer::get_create_function_count(); i++) {
		for (const String &driver : DisplayServer::get_create_function_rendering_drivers(i)) {
			if (!drivers.has(driver)) {
				drivers.push_back(driver);
			}
		}
	}
	return drivers;
}

String main_method_for_driver(const String &p_driver) {
	if (p_driver == MAIN_DUMMY_RENDERING) {
		return MAIN_DUMMY_RENDERING;
	}
	if (p_driver == "opengl3" || p_driver == "opengl3_angle" || p_driver == "opengl3_es") {
		return "gl_compatibility";
	}
	return "forward_plus";
}

const MainMethodDrivers *main_method_drivers(const String &p_method) {
	for (const MainMethodDrivers &entry : MAIN_METHOD_DRIVERS) {
		if (p_method == entry.method) {
			return &entry;
		}
	}
	return nullptr;
}

// Refuses a command-line driver that no display driver offers or that the method cannot run on;
// r_method gets the method the driver implies when none was given.
Error main_check_cmdline_driver(const String &p_driver, String &r_method) {
	const Vector<String> known = main_known_rendering_drivers();
	if (!known.has(p_driver)) {
		return main_refuse_rendering("Unknown rendering driver '" + p_driver + "', aborting.\nValid options are " +
				main_valid_options_list(known));
	}
	if (r_method.is_empty()) {
		r_method = main_method_for_driver(p_driver);
	}
	const MainMethodDrivers *allowed = main_method_drivers(r_method);
	String allowed_list;
	for (const char *driver : allowed->drivers) {
		if (driver == nullptr) {
			continue;
		}
		if (p_driver == driver) {
			return OK;
		}
		allowed_list += String("'") + driver + "', ";
	}
	return main_refuse_rendering("Invalid renderer/driver combination '" + r_method + "' and '" + p_driver +
			"', aborting. " + r_method + " only supports the following drivers " + allowed_list + ".\n");
}

} // namespace

Error main_choose_rendering(const String &p_cmdline_method, const String &p_cmdline_driver, int32_t p_driver_source) {
	main_define_settings(MAIN_SETTINGS_RENDERING_DRIVERS);
	main_define_force_angle_setting();

	const String method_list = String("forward_plus,mobile") + "," + "gl_compatibility";
	const String mobile_default_method = "mobile";
	const String default_method = method_list.get_slicec(',', 0);

	const Vector<String> methods = main_rendering_method_names(method_list);
	if (!p_cmdline_method.is_empty() && !methods.has(p_cmdline_method)) {
		return main_refuse_rendering("Unknown rendering method '" + p_cmdline_method +
				"', aborting.\nValid options are " + main_valid_options_list(methods));
	}

	String method = p_cmdline_method;
	if (!p_cmdline_driver.is_empty()) {
		const Error err = main_check_cmdline_driver(p_cmdline_driver, method);
		if (err != OK) {
			return err;
		}
	}

	main_define_rendering_method_settings(method_list, default_method, mobile_default_method);
	ProjectSettings *settings = ProjectSettings::get_singleton();
	const bool method_from_project = method.is_empty();
	if (method_from_project) {
		method = settings->get_setting_with_override("rendering/renderer/rendering_method");
	}

	String driver = p_cmdline_driver;
	int32_t driver_source = p_driver_source;
	if (driver.is_empty()) {
		if (method == MAIN_DUMMY_RENDERING) {
			driver = MAIN_DUMMY_RENDERING;
		} else {
			driver = settings->get_setting_with_override(method == "gl_compatibility"
							? "rendering/gl_compatibility/driver"
							: "rendering/rendering_device/driver");
			driver_source = 1;
		}
	}
	Main::CoreAccess::set_rendering_choice(driver.to_lower(), driver_source, method, method_from_project);
	return OK;
}
