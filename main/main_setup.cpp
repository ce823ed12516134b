// The first set-up step: core singletons, the command line, the project and the choices it settles.
#include "main/main.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/core_globals.h"
#include "core/debugger/engine_debugger.h"
#include "core/input/input_map.h"
#include "core/io/logger.h"
#include "core/io/pack_registry.h"
#include "core/io/resource_uid.h"
#include "core/io/zip_archive.h"
#include "core/object/message_queue.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/os.h"
#include "core/os/thread.h"
#include "core/register_core_types.h"
#include "core/string/translation_server.h"
#include "drivers/register_driver_types.h"
#include "main/main_core_access.h"
#include "main/main_neighbours.h"
#include "main/main_rendering_choice.h"
#include "main/main_setup_run.h"
#include "main/main_setup_settings.h"
#include "main/main_setup_steps.h"
#include "main/main_state.h"
#include "modules/register_module_types.h"

namespace {

void main_setup_create_core_objects() {
	MainState::engine_instance = memnew<Engine>();
	register_core_types();
	register_core_driver_types();
	MainState::input_map_instance = memnew<InputMap>();
	MainState::project_settings_instance = memnew<ProjectSettings>();
	register_core_settings();
	MainState::translation_server_instance = memnew<TranslationServer>();
	MainState::performance_instance = main_create_performance();
}

void main_setup_pack_sources() {
	MainState::pack_registry_instance = PackRegistry::get_singleton();
	if (MainState::pack_registry_instance == nullptr) {
		MainState::pack_registry_instance = memnew<PackRegistry>();
	}
	MainState::zip_archive_instance = ZipArchive::get_singleton();
	MainState::pack_registry_instance->add_source(MainState::zip_archive_instance);
}

// The bundle's resource directory when there is one, else the executable's directory.
void main_setup_enter_resource_directory() {
	OS *os = OS::get_singleton();
	const String resources = os->get_bundle_resources_dir();
	const String directory =
			!resources.is_empty() && resources.is_absolute_path() ? resources : os->get_executable_path().get_base_dir();
	if (!directory.is_empty()) {
		os->set_cwd(directory);
	}
}

// Steps 13 to 16: only once the project is loaded.
void main_setup_after_project_load() {
	MainSetupRun &run = main_setup_run();
	OS *os = OS::get_singleton();
	ProjectSettings *settings = ProjectSettings::get_singleton();
	WorkerThreadPool::get_singleton()->init(int(settings->get_setting_with_override("threading/worker_pool/max_threads")),
			float(double(settings->get_setting_with_override("threading/worker_pool/low_priority_thread_ratio"))));
	os->set_cmdline(run.execpath.utf8().get_data(), run.command_line.main_args, run.command_line.user_args);
	main_setup_physics_and_frame_rate();
	os->ensure_user_data_dir();
}

void main_setup_run_control() {
	OS *os = OS::get_singleton();
	ProjectSettings *settings = ProjectSettings::get_singleton();
	main_define_settings(MAIN_SETTINGS_LOW_PROCESSOR);
	os->set_low_processor_usage_mode(settings->get_setting_with_override("application/run/low_processor_mode"));
	os->set_low_processor_usage_mode_sleep_usec(
			int(settings->get_setting_with_override("application/run/low_processor_mode_sleep_usec")));
	main_define_settings(MAIN_SETTINGS_DELTA_SMOOTHING);
	if (!main_setup_run().command_line.delta_smoothing_given) {
		os->set_delta_smoothing(settings->get_setting_with_override("application/run/delta_smoothing"));
	}
	main_define_settings(MAIN_SETTINGS_STDOUT_DEBUG);
	if (!os->is_stdout_verbose()) {
		Main::CoreAccess::set_verbose_stdout(settings->get_setting_with_override("debug/settings/stdout/verbose_stdout"));
	}
}

void main_setup_core_level() {
	register_early_core_singletons();
	initialize_all_modules(MODULE_INITIALIZATION_LEVEL_CORE);
	main_setup_run().modules_core_initialized = true;
	register_core_extensions();
	ResourceUID::get_singleton()->load_from_cache(true);
	ProjectSettings::get_singleton()->resolve_autoload_uids();
}

void main_setup_debugger() {
	MainSetupRun &run = main_setup_run();
	if (ProjectSettings::get_singleton()->has_custom_feature("dedicated_server")) {
		run.command_line.audio_driver = MainState::dummy_audio_driver_name;
		MainState::display_driver_name = MainState::headless_driver_name;
	}
	main_define_settings(MAIN_SETTINGS_DEBUGGER_LIMITS);
	EngineDebugger::initialize(run.command_line.debugger_address, run.command_line.skip_breakpoints,
			run.command_line.ignore_error_breaks, run.command_line.breakpoints, &Main::steal_focus_callback);
}

// False after the refusal has been printed and shown.
bool main_setup_has_main_scene() {
	if (!main_setup_run().command_line.main_args.is_empty()) {
		return true;
	}
	const String main_scene = ProjectSettings::get_singleton()->get_setting_with_override("application/run/main_scene");
	if (!main_scene.is_empty()) {
		return true;
	}
	const String message = "Error: Can't run project: no main scene defined in the project.\n";
	OS::get_singleton()->print("%s", message.utf8().get_data());
	OS::get_singleton()->alert(message, "ALERT!");
	return false;
}

void main_setup_output_switches() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	Engine *engine = Engine::get_singleton();
	const bool disable_stdout = settings->get_setting_with_override("application/run/disable_stdout");
	const bool disable_stderr = settings->get_setting_with_override("application/run/disable_stderr");
	if (disable_stderr) {
		engine->set_print_error_messages(false);
	}
	if (!bool(settings->get_setting_with_override("application/run/print_header"))) {
		Main::CoreAccess::set_print_header(false);
	}
	if (disable_stdout || main_setup_run().command_line.quiet) {
		engine->set_print_to_stdout(false);
	}
	CoreGlobals::flush_stdout_on_print = settings->get_setting_with_override("application/run/flush_stdout_on_print");
}

void main_setup_os_environment() {
	OS *os = OS::get_singleton();
	ProjectSettings *settings = ProjectSettings::get_singleton();
	main_define_settings(MAIN_SETTINGS_SHELL_ENVIRONMENT);
	if (settings->get_setting_with_override("application/run/load_shell_environment")) {
		os->load_shell_environment();
	}
	int32_t render_thread_mode = main_setup_run().command_line.render_thread_mode;
	if (render_thread_mode == -1) {
		main_define_settings(MAIN_SETTINGS_THREAD_MODEL);
		render_thread_mode = int(settings->get_setting_with_override("rendering/driver/threads/thread_model")) == 2 ? 1 : 0;
	}
	Main::CoreAccess::set_separate_thread_render(render_thread_mode != 0);
	main_define_settings(MAIN_SETTINGS_DISPLAY_DRIVER);
}

// Steps 36 to 43: the window's refresh, audio latency, frame delay and the message queue.
void main_setup_final_values() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	Engine *engine = Engine::get_singleton();
	main_define_settings(MAIN_SETTINGS_ORIENTATION_AND_VSYNC);
	MainState::requested_screen_orientation = int(settings->get_setting_with_override("display/window/handheld/orientation"));
	MainState::requested_vsync_mode = int(settings->get_setting_with_override("display/window/vsync/vsync_mode"));
	if (MainState::vsync_disabled) {
		MainState::requested_vsync_mode = 0;
	}
	main_define_settings(MAIN_SETTINGS_AUDIO_LATENCY);
	engine->set_audio_output_latency(int(settings->get_setting_with_override("audio/driver/output_latency")));
	OS::get_singleton()->set_environment("MVK_CONFIG_LOG_LEVEL", OS::get_singleton()->is_stdout_verbose() ? "3" : "1");
	if (MainState::frame_delay_msec == 0) {
		main_define_settings(MAIN_SETTINGS_FRAME_DELAY);
		MainState::frame_delay_msec = int(settings->get_setting_with_override("application/run/frame_delay_msec"));
	}
	if (MainState::audio_output_latency_override > 0) {
		engine->set_audio_output_latency(MainState::audio_output_latency_override);
	}
	main_define_settings(MAIN_SETTINGS_IOS);
	engine->set_frame_delay(uint32_t(MainState::frame_delay_msec > 0 ? MainState::frame_delay_msec : 0));
	MainState::message_queue_instance = memnew<MessageQueue>();
}

} // namespace

Error Main::setup(const char *p_execpath, int p_argc, char *p_argv[], bool p_second_phase) {
	Thread::claim_main_thread_id();
	OS::set_current_thread_node_safe(true);
	OS *os = OS::get_singleton();
	os->initialize();
	CoreGlobals::set_up = true;
	const String starting_directory = os->get_cwd();
	main_setup_enter_resource_directory();
	os->benchmark_begin_measure("Startup", "Main::Setup");

	main_setup_create_core_objects();
	main_define_settings(MAIN_SETTINGS_FLUSH_STDOUT);
	MainSetupRun &run = main_setup_run();
	run = MainSetupRun();
	run.execpath = String::utf8(p_execpath);
	run.command_line.args = main_build_argument_list(p_argc, p_argv, os->get_launch_arguments());
	main_setup_pack_sources();

	Error err = main_scan_command_line(run.command_line);
	if (err != OK) {
		return main_setup_failure_exit(err);
	}
	if (ProjectSettings::get_singleton()->load_project(run.command_line.project_path, run.command_line.main_pack_path,
				false, false) != OK) {
		main_setup_report_project_error(run.execpath, starting_directory);
		return main_setup_failure_exit(ERR_INVALID_PARAMETER);
	}
	main_setup_after_project_load();
	main_setup_run_control();
	main_setup_core_level();
	main_setup_debugger();
	main_setup_file_logging();
	if (!main_setup_has_main_scene()) {
		return main_setup_failure_exit(ERR_INVALID_PARAMETER);
	}
	InputMap::get_singleton()->load_from_project_settings();
	main_setup_output_switches();
	err = main_choose_rendering(run.command_line.rendering_method, run.command_line.rendering_driver,
			run.command_line.rendering_driver_source);
	if (err != OK) {
		return main_setup_failure_exit(err);
	}
	main_setup_window_request();
	main_setup_os_environment();
	main_setup_audio_driver();
	main_setup_final_values();

	// The second step makes this thread the main thread again.
	Thread::release_main_thread_id();
	OS::set_current_thread_node_safe(false);
	os->benchmark_end_measure("Startup", "Main::Setup");
	if (!p_second_phase) {
		return OK;
	}
	err = setup2(true);
	if (err != OK) {
		return main_setup_failure_exit(err);
	}
	return OK;
}
