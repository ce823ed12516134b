// Main::cleanup: tears the engine down at process end, roughly in the reverse order of start-up.
#include "main/main.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/core_globals.h"
#include "core/core_stand_ins.h"
#include "core/debugger/engine_debugger.h"
#include "core/input/input.h"
#include "core/input/input_map.h"
#include "core/io/pack_registry.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/object/message_queue.h"
#include "core/object/script_language.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/os.h"
#include "core/register_core_types.h"
#include "core/string/translation_server.h"
#include "drivers/register_driver_types.h"
#include "main/main_state.h"
#include "main/performance.h"
#include "modules/register_module_types.h"
#include "scene/array_property_helper.h"
#include "scene/register_scene_types.h"
#include "scene/theme/theme_db.h"
#include "servers/audio/audio_server.h"
#include "servers/camera/camera_server.h"
#include "servers/display/accessibility_server.h"
#include "servers/display/display_server.h"
#include "servers/movie_writer/movie_writer.h"
#include "servers/register_server_types.h"
#include "servers/rendering/rendering_server.h"
#include "servers/text/text_server.h"
#include "servers/text/text_server_manager.h"

using namespace MainState;

namespace {

template <typename T>
void cleanup_delete(T *&r_object) {
	if (r_object) {
		memdelete(r_object);
		r_object = nullptr;
	}
}

void cleanup_extensions(int32_t p_level) {
	if (ZMExtensionManager *extensions = ZMExtensionManager::get_singleton()) {
		extensions->deinitialize_extensions(p_level);
	}
}

// Everything that may still run script or engine code goes first.
void cleanup_running_code() {
	if (ZMExtensionManager *extensions = ZMExtensionManager::get_singleton()) {
		extensions->run_shutdown_callbacks();
	}
	if (text_server_manager_instance) {
		for (int32_t i = 0; i < text_server_manager_instance->get_interface_count(); i++) {
			text_server_manager_instance->get_interface(i)->cleanup();
		}
	}
	// The movie is completed before any server it records goes away.
	if (movie_writer) {
		movie_writer->end();
	}
	ResourceLoader::shutdown_load_tasks();
	ResourceLoader::unregister_script_loaders();
	ResourceSaver::unregister_script_savers();
	ArrayPropertyHelper::clear_class_helpers();
}

void cleanup_main_loop_and_command_line(OS *p_os) {
	if (p_os->get_exit_code() == 0) {
		// A clean exit clears the marker that the next start would take for a crash.
		p_os->remove_lock_file();
	}
	if (message_queue_instance) {
		message_queue_instance->flush();
	}
	p_os->delete_main_loop();
}

void cleanup_scene_and_servers_levels() {
	cleanup_extensions(MODULE_INITIALIZATION_LEVEL_SCENE);
	uninitialize_all_modules(MODULE_INITIALIZATION_LEVEL_SCENE);
	unregister_scene_types();
	cleanup_delete(theme_db_instance);

	cleanup_extensions(MODULE_INITIALIZATION_LEVEL_SERVERS);
	uninitialize_all_modules(MODULE_INITIALIZATION_LEVEL_SERVERS);
	unregister_server_types();
}

void cleanup_restart_if_requested(OS *p_os) {
	if (!p_os->is_restart_on_exit_set()) {
		return;
	}
	p_os->create_instance(p_os->get_restart_on_exit_arguments());
	p_os->set_restart_on_exit(false, List<String>());
}

} // namespace

void Main::release_display_servers() {
	if (rendering_server_instance) {
		rendering_server_instance->finish();
	}
	cleanup_delete(rendering_server_instance);
	cleanup_delete(display_server_instance);
	cleanup_delete(accessibility_server_instance);
}

void Main::cleanup(bool p_force) {
	if (!p_force) {
		ERR_FAIL_COND(!_start_success);
	}
	CoreGlobals::set_up = false;
	OS *os = OS::get_singleton();

	cleanup_running_code();
	cleanup_main_loop_and_command_line(os);
	os->_cmdline.clear();
	os->_user_args.clear();
	os->_execpath = String();
	os->_benchmark_file = String();

	ResourceLoader::drop_translation_remaps();
	if (WorkerThreadPool *pool = WorkerThreadPool::get_singleton()) {
		pool->shutdown();
	}
	ScriptRegistry::finish_languages();
	if (rendering_server_instance) {
		rendering_server_instance->sync();
	}

	cleanup_scene_and_servers_levels();
	EngineDebugger::deinitialize();
	if (audio_server_instance) {
		audio_server_instance->finish();
	}
	cleanup_delete(audio_server_instance);
	cleanup_delete(camera_server_instance);
	os->finalize();
	release_display_servers();

	cleanup_delete(input_instance);
	cleanup_delete(pack_registry_instance);
	cleanup_delete(performance_instance);
	cleanup_delete(input_map_instance);
	cleanup_delete(translation_server_instance);
	cleanup_delete(text_server_manager_instance);
	cleanup_delete(project_settings_instance);

	cleanup_restart_if_requested(os);
	if (message_queue_instance) {
		message_queue_instance->flush();
	}
	cleanup_delete(message_queue_instance);

	// Reports go straight to standard error by now; the log file must not count as a leaked object.
	os->close_log_files();
	unregister_core_driver_types();
	unregister_core_extensions();
	uninitialize_all_modules(MODULE_INITIALIZATION_LEVEL_CORE);
	cleanup_delete(engine_instance);
	unregister_core_types();
	os->finalize_core();
}
