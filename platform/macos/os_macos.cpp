// OS_MacOS: construction, lifecycle, directories and system facts of the platform OS.
#include "platform/macos/os_macos.h"

#include "core/io/file_access.h"
#include "core/io/logger.h"
#include "core/os/main_loop.h"
#include "core/os/memory.h"
#include "core/variant/variant_format.h"
#include "drivers/apple/os_log_logger.h"
#include "drivers/sdl/joypad_sdl.h"
#include "drivers/sdl/sdl_joypad_shim.h"
#include "drivers/unix/unix_terminal_logger.h"
#include "main/main.h"
#include "platform/macos/display_server_macos.h"

#include <cstdio>
#include <sys/utsname.h>

namespace {

// The first line of a small system file, or an empty text when it cannot be read.
String os_macos_read_first_line(const char *p_path) {
	FILE *file = fopen(p_path, "r");
	if (file == nullptr) {
		return String();
	}
	char buffer[256] = {};
	const bool got_line = fgets(buffer, sizeof(buffer), file) != nullptr;
	fclose(file);
	return got_line ? String::utf8(buffer).strip_edges() : String();
}

struct OSMacOSVersionNumbers {
	int major = 0;
	int minor = 0;
	int patch = 0;
};

// The host system's version; the kernel release stands in for the product version here.
OSMacOSVersionNumbers os_macos_system_version() {
	OSMacOSVersionNumbers numbers;
	utsname names = {};
	if (uname(&names) != 0) {
		return numbers;
	}
	sscanf(names.release, "%d.%d.%d", &numbers.major, &numbers.minor, &numbers.patch);
	return numbers;
}

} // namespace

OS_MacOS::OS_MacOS(const char *p_execpath, int p_argc, char **p_argv) :
		execpath(p_execpath), argc(p_argc), argv(p_argv) {
	engine_steps = { &Main::setup, &Main::start, &Main::iteration, &Main::cleanup };
	// There is no application bundle identifier here: the log's own fallback subsystem names the runtime.
	Vector<Logger *> loggers;
	loggers.push_back(memnew<OsLogLogger>(nullptr));
	loggers.push_back(memnew<UnixTerminalLogger>());
	set_logger(memnew<CompositeLogger>(loggers));

	DisplayServerMacOS::register_macos_driver();
}

OS_MacOS::~OS_MacOS() {
	launch_arguments.clear();
	disable_crash_handler();
}

void OS_MacOS::initialize() {
	initialize_core();
	// The joypads are set up several steps later; SDL loads meanwhile.
	sdl_joypad_shim::begin_loading();
}

void OS_MacOS::initialize_joypads() {
	joypad_sdl = memnew<JoypadSDL>();
	if (joypad_sdl->initialize() != OK) {
		ERR_PRINT("Couldn't initialize SDL joypad input driver.");
		memdelete(joypad_sdl);
		joypad_sdl = nullptr;
	}
}

void OS_MacOS::delete_main_loop() {
	if (main_loop == nullptr) {
		return;
	}
	memdelete(main_loop);
	main_loop = nullptr;
}

void OS_MacOS::finalize() {
	delete_main_loop();
	if (joypad_sdl) {
		memdelete(joypad_sdl);
		joypad_sdl = nullptr;
	}
}

bool OS_MacOS::_check_internal_feature_support(const String &p_feature) {
	return p_feature == "system_fonts" || p_feature == "pc";
}

void OS_MacOS::set_launch_arguments(const List<String> &p_arguments) {
	launch_arguments.clear();
	for (const String &argument : p_arguments) {
		launch_arguments.push_back(argument);
	}
}

String OS_MacOS::get_version() const {
	const OSMacOSVersionNumbers numbers = os_macos_system_version();
	return vformat("%d.%d.%d", numbers.major, numbers.minor, numbers.patch);
}

const char *OS_MacOS::release_name_of(int p_major, int p_minor) {
	if (p_major == 10) {
		switch (p_minor) {
			case 13:
				return "High Sierra";
			case 14:
				return "Mojave";
			case 15:
				return "Catalina";
			case 16:
				return "Big Sur";
			default:
				return "Unknown";
		}
	}
	switch (p_major) {
		case 11:
			return "Big Sur";
		case 12:
			return "Monterey";
		case 13:
			return "Ventura";
		case 14:
			return "Sonoma";
		case 15:
			return "Sequoia";
		case 26:
			return "Tahoe";
		default:
			return "Unknown";
	}
}

String OS_MacOS::get_version_alias() const {
	const OSMacOSVersionNumbers numbers = os_macos_system_version();
	return vformat("%s (%s)", release_name_of(numbers.major, numbers.minor), get_version());
}

String OS_MacOS::get_model_name() const {
	const String model = os_macos_read_first_line("/sys/devices/virtual/dmi/id/product_name");
	return model.is_empty() ? OS::get_model_name() : model;
}

String OS_MacOS::get_processor_name() const {
	FILE *cpuinfo = fopen("/proc/cpuinfo", "r");
	if (cpuinfo) {
		char line[512];
		while (fgets(line, sizeof(line), cpuinfo)) {
			const String text = String::utf8(line);
			if (text.begins_with("model name") && text.find_char(':') != -1) {
				fclose(cpuinfo);
				return text.substr(text.find_char(':') + 1).strip_edges();
			}
		}
		fclose(cpuinfo);
	}
	ERR_FAIL_V_MSG("", "Couldn't get the CPU model name. Returning an empty string.");
}

String OS_MacOS::get_unique_id() const {
	// The machine id stands in for the platform serial number; an empty answer is retried next time.
	static String unique_id;
	if (unique_id.is_empty()) {
		unique_id = os_macos_read_first_line("/etc/machine-id");
	}
	return unique_id;
}

String OS_MacOS::get_engine_dir_name() const {
	return String("zemlo").capitalize();
}

String OS_MacOS::get_config_dir() const {
	return xdg_base_dir("XDG_DATA_HOME", ".local/share");
}

String OS_MacOS::get_cache_dir() const {
	const String configured = get_environment("XDG_CACHE_HOME");
	if (!configured.is_empty() && configured.is_absolute_path()) {
		return configured;
	}
	return has_environment("HOME") ? get_environment("HOME").path_join(".cache") : get_config_dir();
}

String OS_MacOS::get_system_dir(SystemDir p_dir, bool) const {
	const char *folder = nullptr;
	switch (p_dir) {
		case SYSTEM_DIR_DESKTOP:
			folder = "Desktop";
			break;
		case SYSTEM_DIR_DOCUMENTS:
			folder = "Documents";
			break;
		case SYSTEM_DIR_DOWNLOADS:
			folder = "Downloads";
			break;
		case SYSTEM_DIR_MOVIES:
			folder = "Movies";
			break;
		case SYSTEM_DIR_MUSIC:
			folder = "Music";
			break;
		case SYSTEM_DIR_PICTURES:
			folder = "Pictures";
			break;
		default:
			return String();
	}
	const String home = get_environment("HOME");
	return home.is_empty() ? String() : home.path_join(folder);
}

String OS_MacOS::get_platform_string(int32_t p_id) const {
	switch (p_id) {
		case 0:
			return "Open in Finder";
		case 1:
			return "Show in Finder";
		default:
			return OS::get_platform_string(p_id);
	}
}

void OS_MacOS::handle_interrupt_signal(int p_signal) {
	if (p_signal == SIGINT) {
		interrupt_requested = 1;
	}
}

void OS_MacOS::install_interrupt_handler() {
	struct sigaction action = {};
	action.sa_handler = &OS_MacOS::handle_interrupt_signal;
	sigemptyset(&action.sa_mask);
	action.sa_flags = 0;
	sigaction(SIGINT, &action, nullptr);
}

// No window-snapping utility runs beside the stand-in, so only the need to serve events asks for a timer.
void OS_MacOS::add_frame_delay(bool p_can_draw, bool p_wake_for_events) {
	if (!p_wake_for_events) {
		OS::add_frame_delay(p_can_draw);
		return;
	}
	const uint64_t delay = get_frame_delay(p_can_draw);
	if (delay == 0) {
		return;
	}
	// A newer timer replaces a pending one.
	frame_delay_timer = get_ticks_usec() + delay;
}
