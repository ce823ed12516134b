// Main::setup2: the second start-up step, which brings up the servers and registers the scene layer.
#include "main/main.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/core_stand_ins.h"
#include "core/input/input.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "core/os/os.h"
#include "core/os/thread.h"
#include "core/register_core_types.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"
#include "core/string/translation_server.h"
#include "main/main_state.h"
#include "main/main_text_driver.h"
#include "main/text_server_dummy.h"
#include "modules/register_module_types.h"
#include "scene/main/scene_tree.h"
#include "scene/register_scene_types.h"
#include "scene/resources/texture.h"
#include "scene/theme/theme_db.h"
#include "servers/audio/audio_driver_registry.h"
#include "servers/audio/audio_server.h"
#include "servers/camera/camera_server.h"
#include "servers/display/accessibility_server.h"
#include "servers/display/display_server.h"
#include "servers/movie_writer/movie_writer.h"
#include "servers/register_server_types.h"
#include "servers/rendering/rendering_server_default.h"
#include "servers/text/text_server_manager.h"

using namespace MainState;

namespace {

constexpr int32_t SETUP2_ACCESSIBILITY_DISABLED = 2;
// What the second step passes the display server as the creation context (the engine's own window).
constexpr int32_t SETUP2_DISPLAY_CONTEXT = 2;

// The first step defines these keys; a project that lacks one reads as its empty default.
Variant setup2_setting(const char *p_key) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings->has_setting(p_key) ? settings->get_setting_with_override(p_key) : Variant();
}

String setup2_setting_string(const char *p_key) {
	const Variant value = setup2_setting(p_key);
	return value.get_type() == Variant::NIL ? String() : String(value);
}

bool setup2_setting_bool(const char *p_key) {
	return bool(setup2_setting(p_key));
}

void setup2_extensions(int32_t p_level, bool p_initialize) {
	ZMExtensionManager *extensions = ZMExtensionManager::get_singleton();
	if (!extensions) {
		return;
	}
	if (p_initialize) {
		extensions->initialize_extensions(p_level);
	} else {
		extensions->deinitialize_extensions(p_level);
	}
}

// "default" and the empty name mean the first driver, as does a name nobody registered.
int32_t setup2_display_driver_index(const String &p_name) {
	if (p_name.is_empty() || p_name == "default") {
		return 0;
	}
	for (int32_t i = 0; i < DisplayServer::get_create_function_count(); i++) {
		if (p_name == DisplayServer::get_create_function_name(i)) {
			return i;
		}
	}
	return 0;
}

void setup2_create_accessibility_server() {
	if (!accessibility_mode_requested) {
		accessibility_mode = int32_t(setup2_setting("accessibility/general/accessibility_support"));
	}
	if (accessibility_driver_name.is_empty()) {
		accessibility_driver_name = setup2_setting_string("accessibility/general/accessibility_driver");
	}
	if (display_driver_name == headless_driver_name || display_driver_name == embedded_driver_name ||
			accessibility_mode == SETUP2_ACCESSIBILITY_DISABLED) {
		accessibility_driver_name = "dummy";
	}
	int32_t first = 0;
	if (!accessibility_driver_name.is_empty() && accessibility_driver_name != "default") {
		for (int32_t i = 0; i < AccessibilityServer::get_create_function_count(); i++) {
			if (accessibility_driver_name == AccessibilityServer::get_create_function_name(i)) {
				first = i;
				break;
			}
		}
	}
	Error error = OK;
	accessibility_server_instance = AccessibilityServer::create(first, error);
	for (int32_t i = 0; (error != OK || !accessibility_server_instance) &&
			i < AccessibilityServer::get_create_function_count();
			i++) {
		if (i == first) {
			continue;
		}
		if (OS::get_singleton()->is_stdout_verbose()) {
			WARN_PRINT(vformat("Accessibility driver %s failed, falling back to %s.",
					AccessibilityServer::get_create_function_name(first),
					AccessibilityServer::get_create_function_name(i)));
		}
		if (accessibility_server_instance) {
			memdelete(accessibility_server_instance);
		}
		error = OK;
		accessibility_server_instance = AccessibilityServer::create(i, error);
	}
	// Going on without one is allowed: nothing reads the tree then.
	SceneTree::set_accessibility_mode(accessibility_mode);
}

Error setup2_create_display_server(int32_t p_first) {
	const Vector2i size(requested_window_size.width, requested_window_size.height);
	const Vector2i position(int32_t(requested_window_position.x), int32_t(requested_window_position.y));
	const Vector2i *position_or_null = window_position_requested ? &position : nullptr;
	int32_t window_mode = requested_window_mode;
	uint32_t window_flags = requested_window_flags;
	if (parent_window_id) {
		window_mode = DisplayServerEnums::WINDOW_MODE_WINDOWED;
		window_flags = 1u << DisplayServerEnums::WINDOW_FLAG_BORDERLESS;
		if (setup2_setting_bool("display/window/size/transparent")) {
			window_flags |= 1u << DisplayServerEnums::WINDOW_FLAG_TRANSPARENT;
		}
	}
	const String rendering_driver = OS::get_singleton()->get_current_rendering_driver_name();
	const auto create = [&](int32_t p_index, Error &r_error) {
		return DisplayServer::create(p_index, rendering_driver, DisplayServer::WindowMode(window_mode),
				DisplayServer::VSyncMode(requested_vsync_mode), window_flags, position_or_null, size,
				requested_screen, SETUP2_DISPLAY_CONTEXT, parent_window_id, r_error);
	};
	Error error = OK;
	display_server_instance = create(p_first, error);
	const int32_t count = DisplayServer::get_create_function_count();
	// The headless driver always sits last and is never a fallback: headless is asked for by name.
	for (int32_t i = 0; (error != OK || !display_server_instance) && count >= 2 && i < count - 1; i++) {
		if (i == p_first) {
			continue;
		}
		WARN_PRINT(vformat("Display driver %s failed, falling back to %s.",
				DisplayServer::get_create_function_name(p_first), DisplayServer::get_create_function_name(i)));
		if (display_server_instance) {
			memdelete(display_server_instance);
		}
		error = OK;
		display_server_instance = create(i, error);
	}
	if (!display_server_instance && error == OK) {
		error = ERR_CANT_CREATE;
	}
	return error;
}

// The failure exit after the display server: undoes the servers level and frees what was made.
void setup2_undo_servers_level() {
	if (display_server_instance) {
		memdelete(display_server_instance);
		display_server_instance = nullptr;
	}
	// The accessibility server was made for this display; left alone it would outlive everything.
	if (accessibility_server_instance) {
		memdelete(accessibility_server_instance);
		accessibility_server_instance = nullptr;
	}
	setup2_extensions(MODULE_INITIALIZATION_LEVEL_SERVERS, false);
	uninitialize_all_modules(MODULE_INITIALIZATION_LEVEL_SERVERS);
	unregister_server_types();
	memdelete(input_instance);
	input_instance = nullptr;
	memdelete(text_server_manager_instance);
	text_server_manager_instance = nullptr;
}

void setup2_print_vsync_mode() {
	if (!print_fps_requested && !setup2_setting_bool("debug/settings/stdout/print_fps")) {
		return;
	}
	switch (requested_vsync_mode) {
		case DisplayServerEnums::VSYNC_DISABLED:
			print_line("Requested V-Sync mode: Disabled");
			break;
		case DisplayServerEnums::VSYNC_ENABLED:
			print_line("Requested V-Sync mode: Enabled - FPS will likely be capped to the monitor refresh rate.");
			break;
		case DisplayServerEnums::VSYNC_ADAPTIVE:
			print_line("Requested V-Sync mode: Adaptive");
			break;
		case DisplayServerEnums::VSYNC_MAILBOX:
			print_line("Requested V-Sync mode: Mailbox");
			break;
		default:
			break;
	}
}

void setup2_select_tablet_driver() {
	global_def("input_devices/pen_tablet/driver", String(), true, true);
	global_def_with_info(PropertyInfo(Variant::STRING, "input_devices/pen_tablet/driver.windows", PROPERTY_HINT_ENUM,
								 "auto,winink,wintab,dummy"),
			String(), true, true);
	DisplayServer *display = display_server_instance;
	if (tablet_driver_name.is_empty()) {
		tablet_driver_name = setup2_setting_string("input_devices/pen_tablet/driver");
	}
	if (tablet_driver_name.is_empty()) {
		tablet_driver_name = display->tablet_get_driver_name(0);
	}
	for (int32_t i = 0; i < display->tablet_get_driver_count(); i++) {
		if (tablet_driver_name == display->tablet_get_driver_name(i)) {
			display->tablet_set_current_driver(display->tablet_get_driver_name(i));
			break;
		}
	}
	if (display->tablet_get_current_driver().is_empty()) {
		display->tablet_set_current_driver(display->tablet_get_driver_name(0));
	}
	if (OS::get_singleton()->is_stdout_verbose()) {
		print_line("Using \"" + display->tablet_get_current_driver() + "\" pen tablet driver...");
	}
}

void setup2_create_rendering_server() {
	const OS *os = OS::get_singleton();
	rendering_server_instance = memnew<RenderingServerDefault>(os->is_separate_thread_rendering_enabled());
	rendering_server_instance->init();
	rendering_server_instance->set_render_loop_enabled(!render_loop_disabled);
	if (gpu_profile_requested || setup2_setting_bool("debug/settings/stdout/print_gpu_profile")) {
		rendering_server_instance->set_print_gpu_profile(true);
	}
}

void setup2_warn_if_root() {
	const OS *os = OS::get_singleton();
	if (os->get_environment("USER") == "root" && !os->has_environment("ZEMLO_SILENCE_ROOT_WARNING")) {
		WARN_PRINT("Started the engine as `root`/superuser. This is a security risk, and subsystems like audio "
				   "may not work correctly.\nSet the environment variable `ZEMLO_SILENCE_ROOT_WARNING` to 1 to "
				   "silence this warning.");
	}
}

void setup2_apply_window_requests() {
	if (parent_window_id) {
		return;
	}
	DisplayServer *display = display_server_instance;
	if (!windowed_requested) {
		if (maximized_requested) {
			display->window_set_mode(DisplayServerEnums::WINDOW_MODE_MAXIMIZED);
		} else if (fullscreen_requested) {
			display->window_set_mode(DisplayServerEnums::WINDOW_MODE_FULLSCREEN);
		}
	}
	if (always_on_top_requested) {
		display->window_set_flag(DisplayServerEnums::WINDOW_FLAG_ALWAYS_ON_TOP, true);
	}
}

void setup2_apply_input_settings() {
	if (!input_instance) {
		return;
	}
	input_instance->set_agile_event_flushing(bool(global_def("input_devices/buffering/agile_event_flushing", false)));
	const bool touch_from_mouse =
			bool(global_def("input_devices/pointing/emulate_touch_from_mouse", false, false, false, true));
	if (touch_from_mouse && !display_server_instance->is_touchscreen_available()) {
		input_instance->set_emulate_touch_from_mouse(true);
	}
	input_instance->set_emulate_mouse_from_touch(
			bool(global_def("input_devices/pointing/emulate_mouse_from_touch", true, false, false, true)));
}

void setup2_load_translations() {
	TranslationServer *translations = TranslationServer::get_singleton();
	if (translations) {
		translations->setup();
		if (!locale_override.is_empty()) {
			translations->set_locale(locale_override);
		}
		translations->load_project_translations(translations->get_or_add_domain(StringName()));
	}
	ResourceLoader::read_translation_remaps();
}

void setup2_find_movie_writer() {
	Engine *engine = Engine::get_singleton();
	const String path = engine->get_write_movie_path();
	if (path.is_empty()) {
		return;
	}
	movie_writer = MovieWriter::find_writer_for_file(path);
	if (!movie_writer) {
		ERR_PRINT("Can't find movie writer for file type, aborting: " + path);
		engine->set_write_movie_path(String());
	}
}

void setup2_declare_script_extensions() {
	PackedStringArray extensions;
	extensions.push_back("zm");
	if (ClassDB::class_exists("CSharpScript")) {
		extensions.push_back("cs");
	}
	extensions.push_back("zmshader");
	global_def("editor/script/search_in_file_extensions", extensions, false, true);
}

void setup2_set_custom_cursor() {
	const String image_hint = "*.png,*.bmp,*.hdr,*.jpg,*.jpeg,*.svg,*.tga,*.exr,*.webp";
	const String image = global_def_with_info(
			PropertyInfo(Variant::STRING, "display/mouse_cursor/custom_image", PROPERTY_HINT_FILE, image_hint),
			String(), false, false, true);
	const Vector2 hotspot = global_def("display/mouse_cursor/custom_image_hotspot", Vector2(), false, false, true);
	global_def("display/mouse_cursor/tooltip_position_offset", Vector2(10, 10), false, false, true);
	if (image.is_empty() || !input_instance) {
		return;
	}
	const Ref<Texture2D> cursor = ResourceLoader::load(image);
	if (cursor.is_valid()) {
		input_instance->set_custom_mouse_cursor(cursor, Input::CURSOR_ARROW, hotspot);
	}
}

void setup2_declare_icons() {
	const String image_hint = "*.png,*.bmp,*.hdr,*.jpg,*.jpeg,*.svg,*.tga,*.exr,*.webp";
	global_def_with_info(PropertyInfo(Variant::STRING, "application/config/icon", PROPERTY_HINT_FILE, image_hint),
			String(), false, false, true);
	global_def_with_info(
			PropertyInfo(Variant::STRING, "application/config/macos_native_icon", PROPERTY_HINT_FILE, "*.icns"),
			String());
	global_def_with_info(
			PropertyInfo(Variant::STRING, "application/config/windows_native_icon", PROPERTY_HINT_FILE, "*.ico"),
			String());
}

void setup2_finalize() {
	camera_server_instance = CameraServer::create();
	register_server_singletons();
	ScriptRegistry::init_languages();
	theme_db_instance->initialize_theme();
	audio_server_instance->load_default_bus_layout();
}

} // namespace

Error Main::setup2(bool p_show_boot_logo) {
	Thread::claim_main_thread_id();
	OS::set_current_thread_node_safe(true);
	print_version_line(false);

	text_server_manager_instance = memnew<TextServerManager>();
	{
		Ref<TextServerDummy> dummy;
		dummy.instantiate();
		text_server_manager_instance->add_interface(dummy);
	}

	register_server_types();
	initialize_all_modules(MODULE_INITIALIZATION_LEVEL_SERVERS);
	setup2_extensions(MODULE_INITIALIZATION_LEVEL_SERVERS, true);

	input_instance = memnew<Input>();
	OS::get_singleton()->initialize_joypads();

	if (display_driver_name.is_empty()) {
		display_driver_name = setup2_setting_string("display/display_server/driver");
	}
	const int32_t display_driver_index = setup2_display_driver_index(display_driver_name);
	const Color boot_color = global_def("application/boot_splash/bg_color", Color(0.14, 0.14, 0.14), false, false, true);
	DisplayServer::set_boot_clear_color_override(true, boot_color);

	setup2_create_accessibility_server();
	const Error display_error = setup2_create_display_server(display_driver_index);
	if (display_error != OK) {
		ERR_PRINT("Unable to create DisplayServer, all display drivers failed.\nUse \"--headless\" command line "
				  "argument to run the engine in headless mode if this is desired (e.g. for continuous integration).");
		setup2_undo_servers_level();
		return display_error;
	}

	if (display_server_instance->has_feature(DisplayServerEnums::FEATURE_SUBWINDOWS)) {
		display_server_instance->show_window(DisplayServer::MAIN_WINDOW_ID);
	}
	if (display_server_instance->has_feature(DisplayServerEnums::FEATURE_ORIENTATION)) {
		display_server_instance->screen_set_orientation(
				DisplayServer::ScreenOrientation(requested_screen_orientation), DisplayServer::SCREEN_OF_MAIN_WINDOW);
	}
	setup2_print_vsync_mode();
	if (OS::get_singleton()->is_separate_thread_rendering_enabled()) {
		WARN_PRINT("The separate rendering thread feature is experimental. Feel free to try it since it will "
				   "eventually become a stable feature.\nHowever, bear in mind that at the moment it can lead to "
				   "project crashes or instability.\nSo, unless you want to test the engine, set the "
				   "\"rendering/driver/threads/thread_model\" project setting to 'Safe'.");
	}
	setup2_select_tablet_driver();
	setup2_create_rendering_server();
	setup2_warn_if_root();

	AudioDriverRegistry::initialize(audio_driver_index);
	audio_server_instance = memnew<AudioServer>();
	audio_server_instance->init();

	Engine::get_singleton()->print_header(String());
	register_core_singletons();

	setup2_apply_window_requests();
	const Color clear_color = global_def("rendering/environment/defaults/default_clear_color",
			Color(0.3, 0.3, 0.3), false, false, true);
	rendering_server_instance->set_default_clear_color(clear_color);
	if (p_show_boot_logo) {
		setup_boot_logo();
	}
	DisplayServer::set_boot_clear_color_override(false, Color());

	setup2_declare_icons();
	setup2_apply_input_settings();
	setup2_load_translations();
	const Error text_error = main_setup_text_server(text_server_manager_instance, text_driver_name, text_driver_index);
	if (text_error != OK) {
		return text_error;
	}

	theme_db_instance = memnew<ThemeDB>();
	register_scene_types();
	register_scene_singletons();
	initialize_all_modules(MODULE_INITIALIZATION_LEVEL_SCENE);
	setup2_extensions(MODULE_INITIALIZATION_LEVEL_SCENE, true);

	setup2_find_movie_writer();
	setup2_declare_script_extensions();
	setup2_set_custom_cursor();
	setup2_finalize();

	_start_success = true;
	ClassDB::set_current_api(ClassDB::API_NONE);
	if (OS::get_singleton()->is_stdout_verbose()) {
		// No method hash data is kept in this runtime.
		print_line("CORE API HASH: 0");
		print_line("EDITOR API HASH: 0");
	}
	return OK;
}
