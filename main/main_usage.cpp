// The usage text and the version line that "--help" and "--version" print.
#include "main/main.h"

#include "core/config/engine.h"
#include "core/config/version.h"
#include "core/config/version_build.gen.h"
#include "core/os/os.h"
#include "core/os/time.h"
#include "main/main_neighbours.h"
#include "servers/display/display_server.h"

#include <cstdint>
#include <initializer_list>

namespace {

constexpr const char *MAIN_WEBSITE = "https://zemloengine.org";
// Every row of this build is available in release export templates.
constexpr int32_t MAIN_AVAILABILITY_RELEASE = 2;
constexpr int MAIN_OPTION_COLUMN_WIDTH = 32;

void main_usage_print(const String &p_text) {
	OS::get_singleton()->print("%s", p_text.utf8().get_data());
}

void main_usage_heading(const char *p_heading) {
	main_usage_print(String("\n\033[1;93m") + p_heading + ":\033[0m\n");
}

// The letter and colour of an availability number; nothing for an unknown number.
String main_availability_letter(int32_t p_availability) {
	switch (p_availability) {
		case 0:
			return "\033[1;91mE";
		case 1:
			return "\033[1;94mD";
		case 2:
			return "\033[1;92mR";
		case 3:
			return "\033[1;93mX";
		case 4:
			return " ";
		default:
			return String();
	}
}

void main_usage_row(const char *p_option, const String &p_description) {
	Main::print_option_row(String::utf8(p_option), p_description, MAIN_AVAILABILITY_RELEASE);
}

// A row and the continuation rows of a description of several lines.
void main_usage_rows(const char *p_option, std::initializer_list<const char *> p_lines) {
	const char *option = p_option;
	for (const char *line : p_lines) {
		main_usage_row(option, String::utf8(line));
		option = "";
	}
}

String main_double_quoted_list(const Vector<String> &p_names) {
	String list;
	for (int64_t i = 0; i < p_names.size(); i++) {
		list += (i > 0 ? ", \"" : "\"") + p_names[i] + "\"";
	}
	return list;
}

String main_display_driver_description() {
	String description = "Display driver (and rendering driver) [";
	for (int32_t i = 0; i < DisplayServer::get_create_function_count(); i++) {
		if (i > 0) {
			description += ", ";
		}
		description += "\"" + String::utf8(DisplayServer::get_create_function_name(i)) + "\" (" +
				main_double_quoted_list(DisplayServer::get_create_function_rendering_drivers(i)) + ")";
	}
	return description + "].\n";
}

void main_usage_general_options() {
	main_usage_heading("General options");
	main_usage_rows("-h, --help", { "Display this help message.\n" });
	main_usage_rows("--version", { "Display the version string.\n" });
	main_usage_rows("-v, --verbose", { "Use verbose stdout mode.\n" });
	main_usage_rows("--quiet", { "Quiet mode, silences stdout messages. Errors are still displayed.\n" });
	main_usage_rows("--no-header", { "Do not print engine version and rendering driver/method header on startup.\n" });
}

void main_usage_run_options() {
	main_usage_heading("Run options");
	main_usage_rows("--, ++", { "Separator for user-provided arguments. Following arguments are not used by the engine, "
								"but can be read from `OS.get_cmdline_user_args()`.\n" });
	main_usage_rows("--quit", { "Quit after the first iteration.\n" });
	main_usage_rows("--quit-after <int>", { "Quit after the given number of iterations. Set to 0 to disable.\n" });
	main_usage_rows("-l, --language <locale>", { "Use a specific locale (<locale> being a two-letter code).\n" });
	main_usage_rows("--render-thread <mode>",
			{ "Render thread mode (\"unsafe\" [deprecated], \"safe\", \"separate\").\n" });
	main_usage_row("--audio-driver <driver>", "Audio driver [" + main_double_quoted_list(main_audio_driver_names()) + "].\n");
	main_usage_row("--display-driver <driver>", main_display_driver_description());
	main_usage_rows("--audio-output-latency <ms>",
			{ "Override audio output latency in milliseconds (default is 15 ms).\n",
					"Lower values make sound playback more reactive but increase CPU usage, and may result in audio "
					"cracking if the CPU can't keep up.\n" });
	main_usage_rows("--rendering-method <renderer>", { "Renderer name. Requires driver support.\n" });
	main_usage_rows("--rendering-driver <driver>", { "Rendering driver (depends on display driver).\n" });
	main_usage_rows("--gpu-index <device_index>",
			{ "Use a specific GPU (only available on the Forward+/Mobile renderers; run with --verbose to get a list "
			  "of available devices).\n" });
	main_usage_rows("--text-driver <driver>",
			{ "Text driver (used for font rendering, bidirectional support and shaping).\n" });
	main_usage_rows("--tablet-driver <driver>", { "Pen tablet input driver.\n" });
	main_usage_rows("--headless", { "Enable headless mode (--display-driver headless --audio-driver Dummy). Useful for "
									"servers and with --script.\n" });
	main_usage_rows("--log-file <file>",
			{ "Write output/error log to the specified path instead of the default location defined by the "
			  "project.\n",
					"<file> path should be absolute or relative to the project directory.\n" });
	main_usage_rows("--write-movie <file>",
			{ "Write a video to the specified path (usually with .avi or .png extension).\n",
					"--fixed-fps is forced when enabled, but it can be used to change movie FPS.\n",
					"--disable-vsync can speed up movie writing but makes interaction more difficult.\n",
					"--quit-after can be used to specify the number of frames to write.\n" });
}

void main_usage_display_options() {
	main_usage_heading("Display options");
	main_usage_rows("-f, --fullscreen", { "Request fullscreen mode.\n" });
	main_usage_rows("-m, --maximized", { "Request a maximized window.\n" });
	main_usage_rows("-w, --windowed", { "Request windowed mode.\n" });
	main_usage_rows("-t, --always-on-top", { "Request an always-on-top window.\n" });
	main_usage_rows("--resolution <W>x<H>", { "Request window resolution.\n" });
	main_usage_rows("--position <X>,<Y>", { "Request window position.\n" });
	main_usage_rows("--screen <N>", { "Request window screen.\n" });
	main_usage_rows("--single-window", { "Use a single window (no separate subwindows).\n" });
	main_usage_rows("--wid <window_id>", { "Request parented to window.\n" });
	main_usage_rows("--accessibility <mode>", { "Select accessibility mode ['auto' (when screen reader is running, "
												"default), 'always', 'disabled'].\n" });
	main_usage_rows("--accessibility-driver <driver>", { "Select accessibility driver ['accesskit', 'dummy'].\n" });
}

void main_usage_debug_options() {
	main_usage_heading("Debug options");
	main_usage_rows("-d, --debug", { "Debug (local stdout debugger).\n" });
	main_usage_rows("-b, --breakpoints",
			{ "Breakpoint list as source::line comma-separated pairs, no spaces (use %20 instead).\n" });
	main_usage_rows("--ignore-error-breaks", { "If debugger is connected, prevents sending error breakpoints.\n" });
	main_usage_rows("--profiling", { "Enable profiling in the script debugger.\n" });
	main_usage_rows("--gpu-profile",
			{ "Show a GPU profile of the tasks that took the most time during frame rendering.\n" });
	main_usage_rows("--gpu-validation", { "Enable graphics API validation layers for debugging.\n" });
	main_usage_rows("--generate-spirv-debug-info", { "Generate SPIR-V debug information (Vulkan only). This allows "
													 "source-level shader debugging with RenderDoc.\n" });
	main_usage_rows("--single-threaded-scene", { "Force scene tree to run in single-threaded mode. Sub-thread groups "
												 "are disabled and run on the main thread.\n" });
	main_usage_rows("--max-fps <fps>", { "Set a maximum number of frames per second rendered (can be used to limit "
										 "power usage). A value of 0 results in unlimited framerate.\n" });
	main_usage_rows("--frame-delay <ms>", { "Simulate high CPU load (delay each frame by <ms> milliseconds). Do not "
											"use as a FPS limiter; use --max-fps instead.\n" });
	main_usage_rows("--time-scale <scale>",
			{ "Force time scale (higher values are faster, 1.0 is normal speed).\n" });
	main_usage_rows("--disable-vsync", { "Forces disabling of vertical synchronization, even if enabled in the project "
										 "settings. Does not override driver-level V-Sync enforcement.\n" });
	main_usage_rows("--disable-render-loop",
			{ "Disable render loop so rendering only occurs when called explicitly from script.\n" });
	main_usage_rows("--disable-crash-handler", { "Disable crash handler when supported by the platform code.\n" });
	main_usage_rows("--fixed-fps <fps>", { "Force a fixed number of frames per second. This setting disables "
										   "real-time synchronization.\n" });
	main_usage_rows("--delta-smoothing <enable>",
			{ "Enable or disable frame delta smoothing [\"enable\", \"disable\"].\n" });
	main_usage_rows("--print-fps", { "Print the frames per second to the stdout.\n" });
}

} // namespace

String Main::get_version_text() {
	String text = String::num_int64(ZEMLO_VERSION_MAJOR) + "." + String::num_int64(ZEMLO_VERSION_MINOR) + "." +
			ZEMLO_VERSION_STATUS + "." + ZEMLO_VERSION_BUILD;
	const String hash = String(ZEMLO_VERSION_HASH);
	if (!hash.is_empty()) {
		text += "." + hash.substr(0, 9);
	}
	return text;
}

void Main::print_version_line(bool p_rich) {
	String line = p_rich ? String("\033[38;5;39mZemlo Engine\033[0m") : String("Zemlo Engine");
	line += " v" + get_version_text();
	const int64_t timestamp = ZEMLO_VERSION_TIMESTAMP;
	if (timestamp != 0 && Time::get_singleton() != nullptr) {
		line += " (" + Time::get_singleton()->get_datetime_string_from_unix_time(timestamp, true) + " UTC)";
	}
	line += String(" - ") + (p_rich ? "\033[4m" : "") + MAIN_WEBSITE;
	if (p_rich) {
		Engine::get_singleton()->print_header_rich(line);
	} else {
		Engine::get_singleton()->print_header(line);
	}
}

String Main::format_option_text(const String &p_option) {
	return p_option.rpad(MAIN_OPTION_COLUMN_WIDTH, " ")
			.replace("[", "\033[96m[")
			.replace("]", "]\033[0m")
			.replace("<", "\033[95m<")
			.replace(">", ">\033[0m");
}

void Main::print_option_row(const String &p_option, const String &p_description, int32_t p_availability) {
	if (p_option.is_empty()) {
		main_usage_print("  \033[92m" + String(" ").repeat(MAIN_OPTION_COLUMN_WIDTH) + "   \033[0m  \033[90m" +
				p_description);
		return;
	}
	main_usage_print("  \033[92m" + format_option_text(p_option) + "  " + main_availability_letter(p_availability) +
			"\033[0m  " + p_description);
}

void Main::print_usage(const char *p_execpath) {
	print_version_line(true);
	main_usage_print("\033[90mFree and open source software under the terms of the MIT license.\n"
					 "(c) the Zemlo Engine contributors.\033[0m\n");
	main_usage_heading("Usage");
	main_usage_print("  " + String::utf8(p_execpath) + " \033[96m[options] [path to \"project.zemlo\" file]\033[0m\n");
	main_usage_heading("Option legend (this build = release export template)");
	main_usage_print("  \033[1;92mR\033[0m  Available in editor builds, debug export templates and release export "
					 "templates.\n");
	main_usage_general_options();
	main_usage_run_options();
	main_usage_display_options();
	main_usage_debug_options();
	main_usage_print("\n");
}
