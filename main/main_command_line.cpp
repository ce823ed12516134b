// The option scan of the first set-up step: what each option sets, and the words of every refusal.
#include "main/main_command_line.h"

#include "core/config/engine.h"
#include "core/os/error_macros.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "main/main_neighbours.h"
#include "main/main_core_access.h"
#include "main/main_state.h"
#include "servers/display/display_server.h"

#include <cstdint>
#include <limits>

namespace {

using MainOptionApply = Error (*)(MainCommandLine &r_command_line, const String &p_value);

// One recognised option: up to three spellings, the message when its value is missing (null for
// an option that takes none), and what it does.
struct MainOption {
	const char *names[3];
	const char *missing_value_message;
	MainOptionApply apply;
};

void main_print_text(const String &p_text) {
	OS::get_singleton()->print("%s", p_text.utf8().get_data());
}

Error main_refuse(const String &p_text) {
	main_print_text(p_text);
	return ERR_INVALID_PARAMETER;
}

// Options this build does not support are reported where the full build would handle them.
Error main_refuse_reported(int p_line, const char *p_message) {
	report_error("setup", "main/main", p_line, p_message);
	return ERR_INVALID_PARAMETER;
}

// The engine's decimal conversion, held to 32 bits so that a huge value cannot wrap into a small or
// negative one.
int32_t main_option_int32(const String &p_value) {
	const int64_t value = p_value.to_int();
	if (value > std::numeric_limits<int32_t>::max()) {
		return std::numeric_limits<int32_t>::max();
	}
	if (value < std::numeric_limits<int32_t>::min()) {
		return std::numeric_limits<int32_t>::min();
	}
	return int32_t(value);
}

Vector<String> main_display_driver_names() {
	Vector<String> names;
	for (int32_t i = 0; i < DisplayServer::get_create_function_count(); i++) {
		names.push_back(String::utf8(DisplayServer::get_create_function_name(i)));
	}
	return names;
}

Error main_unknown_driver(const char *p_kind, const String &p_driver, const Vector<String> &p_names) {
	return main_refuse(String("Unknown ") + p_kind + " driver '" + p_driver + "', aborting.\nValid options are " +
			main_valid_options_list(p_names));
}

Error main_option_help(MainCommandLine &, const String &) {
	MainState::help_requested = true;
	return ERR_HELP;
}

Error main_option_version(MainCommandLine &, const String &) {
	print_line(Main::get_version_text());
	return ERR_HELP;
}

Error main_option_verbose(MainCommandLine &, const String &) {
	Main::CoreAccess::set_verbose_stdout(true);
	return OK;
}

Error main_option_quiet(MainCommandLine &r_command_line, const String &) {
	r_command_line.quiet = true;
	return OK;
}

Error main_option_no_header(MainCommandLine &, const String &) {
	Main::CoreAccess::set_print_header(false);
	return OK;
}

Error main_option_audio_driver(MainCommandLine &r_command_line, const String &p_value) {
	const Vector<String> names = main_audio_driver_names();
	if (!names.has(p_value)) {
		return main_unknown_driver("audio", p_value, names);
	}
	r_command_line.audio_driver = p_value;
	return OK;
}

Error main_option_audio_output_latency(MainCommandLine &, const String &p_value) {
	MainState::audio_output_latency_override = main_option_int32(p_value);
	return OK;
}

Error main_option_text_driver(MainCommandLine &, const String &p_value) {
	MainState::text_driver_name = p_value;
	return OK;
}

Error main_option_display_driver(MainCommandLine &, const String &p_value) {
	const Vector<String> names = main_display_driver_names();
	if (!names.has(p_value)) {
		return main_unknown_driver("display", p_value, names);
	}
	MainState::display_driver_name = p_value;
	return OK;
}

Error main_option_rendering_method(MainCommandLine &r_command_line, const String &p_value) {
	r_command_line.rendering_method = p_value;
	return OK;
}

Error main_option_rendering_driver(MainCommandLine &r_command_line, const String &p_value) {
	r_command_line.rendering_driver = p_value;
	r_command_line.rendering_driver_source = 2;
	return OK;
}

Error main_option_fullscreen(MainCommandLine &, const String &) {
	MainState::fullscreen_requested = true;
	MainState::requested_window_mode = 3;
	return OK;
}

Error main_option_maximized(MainCommandLine &, const String &) {
	MainState::maximized_requested = true;
	MainState::requested_window_mode = 2;
	return OK;
}

Error main_option_windowed(MainCommandLine &, const String &) {
	MainState::windowed_requested = true;
	return OK;
}

Error main_option_gpu_index(MainCommandLine &, const String &p_value) {
	Main::CoreAccess::set_gpu_index(main_option_int32(p_value));
	return OK;
}

Error main_option_gpu_validation(MainCommandLine &, const String &) {
	Main::CoreAccess::set_gpu_validation(true);
	return OK;
}

Error main_option_spirv_debug_info(MainCommandLine &, const String &) {
	Main::CoreAccess::set_generate_spirv_debug_info(true);
	return OK;
}

Error main_option_tablet_driver(MainCommandLine &, const String &p_value) {
	MainState::tablet_driver_name = p_value;
	return OK;
}

Error main_option_delta_smoothing(MainCommandLine &r_command_line, const String &p_value) {
	if (p_value != "enable" && p_value != "disable") {
		return main_refuse("Delta-smoothing argument not recognized, aborting.\n");
	}
	OS::get_singleton()->set_delta_smoothing(p_value == "enable");
	r_command_line.delta_smoothing_given = true;
	return OK;
}

Error main_option_single_window(MainCommandLine &, const String &) {
	MainState::single_window_requested = true;
	return OK;
}

Error main_option_accessibility(MainCommandLine &, const String &p_value) {
	const char *const modes[] = { "auto", "always", "disabled" };
	for (int32_t mode = 0; mode < 3; mode++) {
		if (p_value == modes[mode]) {
			MainState::accessibility_mode = mode;
			MainState::accessibility_mode_requested = true;
			return OK;
		}
	}
	return main_refuse("Accessibility mode argument not recognized, aborting.\n");
}

Error main_option_accessibility_driver(MainCommandLine &, const String &p_value) {
	MainState::accessibility_driver_name = p_value;
	return OK;
}

Error main_option_always_on_top(MainCommandLine &, const String &) {
	MainState::always_on_top_requested = true;
	return OK;
}

Error main_option_resolution(MainCommandLine &, const String &p_value) {
	if (p_value.get_slice_count("x") < 2) {
		return main_refuse("Invalid resolution '" + p_value + "', it should be e.g. '1280x720'.\n");
	}
	const int32_t width = main_option_int32(p_value.get_slicec('x', 0));
	const int32_t height = main_option_int32(p_value.get_slicec('x', 1));
	if (width <= 0 || height <= 0) {
		return main_refuse("Invalid resolution '" + p_value + "', width and height must be above 0.\n");
	}
	MainState::requested_window_size = { width, height };
	MainState::resolution_requested = true;
	return OK;
}

Error main_option_screen(MainCommandLine &, const String &p_value) {
	MainState::requested_screen = main_option_int32(p_value);
	MainState::screen_requested = true;
	return OK;
}

Error main_option_position(MainCommandLine &, const String &p_value) {
	if (p_value.get_slice_count(",") < 2) {
		return main_refuse("Invalid position '" + p_value + "', it should be e.g. '80,128'.\n");
	}
	MainState::requested_window_position = { float(main_option_int32(p_value.get_slicec(',', 0))),
		float(main_option_int32(p_value.get_slicec(',', 1))) };
	MainState::window_position_requested = true;
	return OK;
}

Error main_option_headless(MainCommandLine &r_command_line, const String &) {
	r_command_line.audio_driver = MainState::dummy_audio_driver_name;
	MainState::display_driver_name = MainState::headless_driver_name;
	return OK;
}

Error main_option_embedded(MainCommandLine &, const String &) {
	MainState::display_driver_name = MainState::embedded_driver_name;
	return OK;
}

Error main_option_log_file(MainCommandLine &, const String &p_value) {
	MainState::log_file_override = p_value;
	return OK;
}

Error main_option_profiling(MainCommandLine &, const String &) {
	MainState::profiling_requested = true;
	return OK;
}

Error main_option_language(MainCommandLine &, const String &p_value) {
	MainState::locale_override = p_value;
	return OK;
}

Error main_option_remote_fs(MainCommandLine &, const String &) {
	return main_refuse_reported(1547,
			"`--remote-fs` was specified on the command line, but this Zemlo binary was compiled without debug. "
			"Aborting.\nTo be able to use it, use the `target=template_debug` SCons option when compiling Zemlo.\n");
}

Error main_option_remote_fs_password(MainCommandLine &, const String &) {
	return main_refuse_reported(1562,
			"`--remote-fs-password` was specified on the command line, but this Zemlo binary was compiled without "
			"debug. Aborting.\nTo be able to use it, use the `target=template_debug` SCons option when compiling "
			"Zemlo.\n");
}

Error main_option_render_thread(MainCommandLine &r_command_line, const String &p_value) {
	if (p_value == "safe") {
		r_command_line.render_thread_mode = 0;
	} else if (p_value == "unsafe") {
		main_print_text("The --render-thread unsafe option is unsupported in Zemlo 4 and will be removed.\n");
		r_command_line.render_thread_mode = 0;
	} else if (p_value == "separate") {
		r_command_line.render_thread_mode = 1;
	} else {
		main_print_text("Unknown render thread mode, aborting.\n");
		return main_refuse("Valid options are 'unsafe', 'safe' and 'separate'.\n");
	}
	return OK;
}

Error main_option_path(MainCommandLine &, const String &) {
	return main_refuse_reported(1779,
			"`--path` was specified on the command line, but this Zemlo binary was compiled without support for "
			"path overrides. Aborting.\nTo be able to use it, use the `disable_path_overrides=no` SCons option when "
			"compiling Zemlo.\n");
}

Error main_option_quit(MainCommandLine &, const String &) {
	MainState::quit_after_iterations = 1;
	return OK;
}

Error main_option_quit_after(MainCommandLine &, const String &p_value) {
	MainState::quit_after_iterations = p_value.to_int();
	return OK;
}

Error main_option_project_file(MainCommandLine &, const String &) {
	return main_refuse_reported(1816,
			"`project.zemlo` path was specified on the command line, but this Zemlo binary was compiled without "
			"support for path overrides. Aborting.\nTo be able to use it, use the `disable_path_overrides=no` SCons "
			"option when compiling Zemlo.\n");
}

Error main_option_breakpoints(MainCommandLine &r_command_line, const String &p_value) {
	r_command_line.breakpoints = Vector<String>();
	for (const String &breakpoint : p_value.split(",")) {
		r_command_line.breakpoints.push_back(breakpoint);
	}
	return OK;
}

Error main_option_max_fps(MainCommandLine &, const String &p_value) {
	MainState::cmdline_max_fps = main_option_int32(p_value);
	return OK;
}

// Refused below 0: the delay would wrap into a sleep of over an hour per frame.
Error main_option_frame_delay(MainCommandLine &r_command_line, const String &p_value) {
	const int32_t delay = main_option_int32(p_value);
	if (delay < 0) {
		return main_refuse("Invalid frame delay '" + p_value + "', it must be 0 or above.\n");
	}
	MainState::frame_delay_msec = delay;
	r_command_line.frame_delay_given = true;
	return OK;
}

Error main_option_time_scale(MainCommandLine &, const String &p_value) {
	Engine::get_singleton()->set_time_scale(p_value.to_float());
	return OK;
}

Error main_option_main_pack(MainCommandLine &, const String &) {
	return main_refuse_reported(1889,
			"`--main-pack` was specified on the command line, but this Zemlo binary was compiled without support "
			"for path overrides. Aborting.\nTo be able to use it, use the `disable_path_overrides=no` SCons option "
			"when compiling Zemlo.\n");
}

Error main_option_debug(MainCommandLine &r_command_line, const String &) {
	r_command_line.debugger_address = "local://";
	Main::CoreAccess::set_debug_stdout(true);
	return OK;
}

Error main_option_remote_debug(MainCommandLine &, const String &) {
	return main_refuse_reported(1935,
			"`--remote-debug` was specified on the command line, but this Zemlo binary was compiled without debug. "
			"Aborting.\nTo be able to use it, use the `target=template_debug` SCons option when compiling Zemlo.\n");
}

Error main_option_editor_pid(MainCommandLine &, const String &p_value) {
	MainState::editor_process_id = p_value.to_int();
	return OK;
}

Error main_option_disable_render_loop(MainCommandLine &, const String &) {
	MainState::render_loop_disabled = true;
	return OK;
}

// Refused below 1: the frame timer divides by the rate.
Error main_option_fixed_fps(MainCommandLine &, const String &p_value) {
	const int32_t fps = main_option_int32(p_value);
	if (fps < 1) {
		return main_refuse("Invalid fixed FPS '" + p_value + "', it must be above 0.\n");
	}
	MainState::cmdline_fixed_fps = fps;
	return OK;
}

Error main_option_write_movie(MainCommandLine &, const String &p_value) {
	Engine::get_singleton()->set_write_movie_path(p_value);
	if (MainState::cmdline_fixed_fps == -1) {
		MainState::cmdline_fixed_fps = 60;
	}
	Main::CoreAccess::set_writing_movie(true);
	return OK;
}

Error main_option_disable_vsync(MainCommandLine &, const String &) {
	MainState::vsync_disabled = true;
	return OK;
}

Error main_option_print_fps(MainCommandLine &, const String &) {
	MainState::print_fps_requested = true;
	return OK;
}

Error main_option_gpu_profile(MainCommandLine &, const String &) {
	MainState::gpu_profile_requested = true;
	return OK;
}

Error main_option_disable_crash_handler(MainCommandLine &, const String &) {
	OS::get_singleton()->disable_crash_handler();
	return OK;
}

Error main_option_skip_breakpoints(MainCommandLine &r_command_line, const String &) {
	r_command_line.skip_breakpoints = true;
	return OK;
}

Error main_option_ignore_error_breaks(MainCommandLine &r_command_line, const String &) {
	r_command_line.ignore_error_breaks = true;
	return OK;
}

Error main_option_benchmark(MainCommandLine &, const String &) {
	OS::get_singleton()->set_use_benchmark(true);
	return OK;
}

Error main_option_benchmark_file(MainCommandLine &, const String &p_value) {
	OS::get_singleton()->set_use_benchmark(true);
	OS::get_singleton()->set_benchmark_file(p_value);
	return OK;
}

Error main_option_wid(MainCommandLine &, const String &p_value) {
	const int64_t window_id = p_value.to_int();
	if (window_id == 0) {
		return main_refuse("<window_id> argument for --wid <window_id> must be different then 0.\n");
	}
	MainState::parent_window_id = window_id;
	Main::CoreAccess::set_embedded_in_window(true);
	Engine::get_singleton()->set_embedded_in_editor(true);
	return OK;
}

Error main_option_user_arguments(MainCommandLine &r_command_line, const String &) {
	r_command_line.adding_user_args = true;
	return OK;
}

// In the order they are tested; the first match applies. The project-file test, which matches by
// suffix, sits between "--quit-after" and "-b" (see main_scan_argument).
constexpr MainOption MAIN_OPTIONS_BEFORE_PROJECT_FILE[] = {
	{ { "-h", "--help", "/?" }, nullptr, main_option_help },
	{ { "--version" }, nullptr, main_option_version },
	{ { "-v", "--verbose" }, nullptr, main_option_verbose },
	{ { "-q", "--quiet" }, nullptr, main_option_quiet },
	{ { "--no-header" }, nullptr, main_option_no_header },
	{ { "--audio-driver" }, "Missing audio driver argument, aborting.\n", main_option_audio_driver },
	{ { "--audio-output-latency" }, "Missing audio output latency argument, aborting.\n",
			main_option_audio_output_latency },
	{ { "--text-driver" }, "Missing text driver argument, aborting.\n", main_option_text_driver },
	{ { "--display-driver" }, "Missing display driver argument, aborting.\n", main_option_display_driver },
	{ { "--rendering-method" }, "Missing renderer name argument, aborting.\n", main_option_rendering_method },
	{ { "--rendering-driver" }, "Missing rendering driver argument, aborting.\n", main_option_rendering_driver },
	{ { "-f", "--fullscreen" }, nullptr, main_option_fullscreen },
	{ { "-m", "--maximized" }, nullptr, main_option_maximized },
	{ { "-w", "--windowed" }, nullptr, main_option_windowed },
	{ { "--gpu-index" }, "Missing GPU index argument, aborting.\n", main_option_gpu_index },
	{ { "--gpu-validation" }, nullptr, main_option_gpu_validation },
	{ { "--generate-spirv-debug-info" }, nullptr, main_option_spirv_debug_info },
	{ { "--tablet-driver" }, "Missing tablet driver argument, aborting.\n", main_option_tablet_driver },
	{ { "--delta-smoothing" }, "Missing delta-smoothing argument, aborting.\n", main_option_delta_smoothing },
	{ { "--single-window" }, nullptr, main_option_single_window },
	{ { "--accessibility" }, "Missing accessibility mode argument, aborting.\n", main_option_accessibility },
	{ { "--accessibility-driver" }, "Missing accessibility driver argument, aborting.\n",
			main_option_accessibility_driver },
	{ { "-t", "--always-on-top" }, nullptr, main_option_always_on_top },
	{ { "--resolution" }, "Missing resolution argument, aborting.\n", main_option_resolution },
	{ { "--screen" }, "Missing screen argument, aborting.\n", main_option_screen },
	{ { "--position" }, "Missing position argument, aborting.\n", main_option_position },
	{ { "--headless" }, nullptr, main_option_headless },
	{ { "--embedded" }, nullptr, main_option_embedded },
	{ { "--log-file" }, "Missing log file path argument, aborting.\n", main_option_log_file },
	{ { "--profiling" }, nullptr, main_option_profiling },
	{ { "-l", "--language" }, "Missing language argument, aborting.\n", main_option_language },
	{ { "--remote-fs" }, nullptr, main_option_remote_fs },
	{ { "--remote-fs-password" }, nullptr, main_option_remote_fs_password },
	{ { "--render-thread" }, "Missing render thread mode argument, aborting.\n", main_option_render_thread },
	{ { "--path" }, nullptr, main_option_path },
	{ { "--quit" }, nullptr, main_option_quit },
	{ { "--quit-after" }, "Missing number of iterations, aborting.\n", main_option_quit_after },
};

constexpr MainOption MAIN_OPTIONS_AFTER_PROJECT_FILE[] = {
	{ { "-b", "--breakpoints" }, "Missing list of breakpoints, aborting.\n", main_option_breakpoints },
	{ { "--max-fps" }, "Missing maximum FPS argument, aborting.\n", main_option_max_fps },
	{ { "--frame-delay" }, "Missing frame delay argument, aborting.\n", main_option_frame_delay },
	{ { "--time-scale" }, "Missing time scale argument, aborting.\n", main_option_time_scale },
	{ { "--main-pack" }, nullptr, main_option_main_pack },
	{ { "-d", "--debug" }, nullptr, main_option_debug },
	{ { "--remote-debug" }, nullptr, main_option_remote_debug },
	{ { "--editor-pid" }, "Missing editor PID argument, aborting.\n", main_option_editor_pid },
	{ { "--disable-render-loop" }, nullptr, main_option_disable_render_loop },
	{ { "--fixed-fps" }, "Missing fixed-fps argument, aborting.\n", main_option_fixed_fps },
	{ { "--write-movie" }, "Missing write-movie argument, aborting.\n", main_option_write_movie },
	{ { "--disable-vsync" }, nullptr, main_option_disable_vsync },
	{ { "--print-fps" }, nullptr, main_option_print_fps },
	{ { "--gpu-profile" }, nullptr, main_option_gpu_profile },
	{ { "--disable-crash-handler" }, nullptr, main_option_disable_crash_handler },
	{ { "--skip-breakpoints" }, nullptr, main_option_skip_breakpoints },
	{ { "--ignore-error-breaks" }, nullptr, main_option_ignore_error_breaks },
	{ { "--benchmark" }, nullptr, main_option_benchmark },
	{ { "--benchmark-file" }, "Missing <path> argument for --benchmark-file <path>.\n", main_option_benchmark_file },
	{ { "--wid" }, "Missing <window_id> argument for --wid <window_id>.\n", main_option_wid },
	{ { "--", "++" }, nullptr, main_option_user_arguments },
};

template <size_t N>
const MainOption *main_find_option(const MainOption (&p_options)[N], const String &p_argument) {
	for (const MainOption &option : p_options) {
		for (const char *name : option.names) {
			if (name != nullptr && p_argument == name) {
				return &option;
			}
		}
	}
	return nullptr;
}

// Applies one option, taking its value from the list; r_next moves past what was consumed.
Error main_apply_option(MainCommandLine &r_command_line, const MainOption &p_option, const List<String>::Element *&r_next) {
	if (p_option.missing_value_message == nullptr) {
		return p_option.apply(r_command_line, String());
	}
	if (r_next == nullptr) {
		return main_refuse(p_option.missing_value_message);
	}
	const String value = r_next->get();
	r_next = r_next->next();
	return p_option.apply(r_command_line, value);
}

Error main_scan_argument(MainCommandLine &r_command_line, const String &p_argument, const List<String>::Element *&r_next) {
	if (const MainOption *option = main_find_option(MAIN_OPTIONS_BEFORE_PROJECT_FILE, p_argument)) {
		return main_apply_option(r_command_line, *option, r_next);
	}
	if (p_argument.ends_with("project.zemlo")) {
		return main_option_project_file(r_command_line, p_argument);
	}
	if (const MainOption *option = main_find_option(MAIN_OPTIONS_AFTER_PROJECT_FILE, p_argument)) {
		return main_apply_option(r_command_line, *option, r_next);
	}
	r_command_line.main_args.push_back(p_argument);
	return OK;
}

} // namespace

List<String> main_build_argument_list(int p_argc, char *p_argv[], const List<String> &p_launch_arguments) {
	List<String> arguments;
	for (int i = 0; i < p_argc; i++) {
		arguments.push_back(String::utf8(p_argv[i]));
	}
	for (const String &argument : p_launch_arguments) {
		arguments.push_back(argument);
	}
	for (String &argument : arguments) {
		argument = argument.strip_edges().replace("%20", " ");
	}
	return arguments;
}

Error main_scan_command_line(MainCommandLine &r_command_line) {
	const List<String>::Element *next = r_command_line.args.front();
	while (next != nullptr) {
		const String argument = next->get();
		next = next->next();
		// A process serial number the system may hand over; never an argument of the game.
		if (argument.begins_with("-psn_")) {
			continue;
		}
		if (r_command_line.adding_user_args) {
			r_command_line.user_args.push_back(argument);
			continue;
		}
		const Error err = main_scan_argument(r_command_line, argument, next);
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

String main_valid_options_list(const Vector<String> &p_names) {
	String list;
	for (int64_t i = 0; i < p_names.size(); i++) {
		if (i == p_names.size() - 1) {
			list += " and ";
		} else if (i > 0) {
			list += ", ";
		}
		list += "'" + p_names[i] + "'";
	}
	return list + ".\n";
}

int Main::test_entrypoint(int p_argc, char *p_argv[], bool &r_tests_requested) {
	r_tests_requested = false;
	for (int i = 0; i < p_argc; i++) {
		const String argument = String::utf8(p_argv[i]);
		if (argument == "--" || argument == "++") {
			return 0;
		}
		if (argument == "--test") {
			r_tests_requested = true;
			report_error("test_entrypoint", "main/main", 996,
					"`--test` was specified on the command line, but this Zemlo binary was compiled without support "
					"for unit tests. Aborting.\nTo be able to run unit tests, use the `tests=yes` SCons option when "
					"compiling Zemlo.\n");
			return 1;
		}
	}
	return 0;
}
