// The failure exit of the first set-up step: what it undoes, in which order.
#include "main/main_setup_run.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/debugger/engine_debugger.h"
#include "core/input/input_map.h"
#include "core/io/pack_registry.h"
#include "core/object/message_queue.h"
#include "core/os/os.h"
#include "core/register_core_types.h"
#include "core/string/translation_server.h"
#include "drivers/register_driver_types.h"
#include "main/main.h"
#include "main/main_core_access.h"
#include "main/main_neighbours.h"
#include "main/main_state.h"
#include "modules/register_module_types.h"

namespace {

template <typename T>
void main_setup_delete(T *&r_object) {
	if (r_object != nullptr) {
		memdelete(r_object);
		r_object = nullptr;
	}
}

} // namespace

MainSetupRun &main_setup_run() {
	static MainSetupRun run;
	return run;
}

Error main_setup_failure_exit(Error p_error) {
	MainSetupRun &run = main_setup_run();
	MainState::text_driver_name = String();
	MainState::display_driver_name = String();
	MainState::tablet_driver_name = String();
	run.command_line.audio_driver = String();
	if (MainState::engine_instance != nullptr) {
		MainState::engine_instance->set_write_movie_path(String());
	}
	run.command_line.project_path = String();
	run.command_line.args.clear();
	run.command_line.main_args.clear();

	if (MainState::help_requested) {
		Main::print_usage(run.execpath.utf8().get_data());
	}
	EngineDebugger::deinitialize();

	if (MainState::performance_instance != nullptr) {
		main_delete_performance(MainState::performance_instance);
		MainState::performance_instance = nullptr;
	}
	main_setup_delete(MainState::input_map_instance);
	main_setup_delete(MainState::translation_server_instance);
	main_setup_delete(MainState::project_settings_instance);
	// The registry frees its pack sources, the zip archive among them.
	main_setup_delete(MainState::pack_registry_instance);
	MainState::zip_archive_instance = nullptr;

	// The modules' core level was raised: lowering it here keeps what they built from leaking.
	if (run.modules_core_initialized) {
		uninitialize_all_modules(MODULE_INITIALIZATION_LEVEL_CORE);
		run.modules_core_initialized = false;
	}
	unregister_core_driver_types();
	unregister_core_extensions();
	main_setup_delete(MainState::engine_instance);
	unregister_core_types();

	Main::CoreAccess::clear_cmdline();
	main_setup_delete(MainState::message_queue_instance);

	OS::get_singleton()->benchmark_end_measure("Startup", "Main::Setup");
	OS::get_singleton()->finalize_core();
	MainState::locale_override = String();
	return p_error;
}
