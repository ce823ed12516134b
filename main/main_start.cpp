// Main::start: the third start-up step, which makes the main loop, loads the autoloads and the main scene.
#include "main/main.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/core_stand_ins.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_uid.h"
#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "core/os/main_loop.h"
#include "core/os/os.h"
#include "core/string/translation_server.h"
#include "core/variant/variant_format.h"
#include "main/main_boot_images.h"
#include "main/main_state.h"
#include "main/main_timer.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"
#include "servers/display/display_server.h"
#include "servers/movie_writer/movie_writer.h"

using namespace MainState;

namespace {

Variant start_setting(const char *p_key) {
	return ProjectSettings::get_singleton()->get_setting_with_override(p_key);
}

// Scene paths and scene options on the command line are refused: the game comes from the project.
// Gives the step's exit code: 0 to go on.
int start_scan_command_line() {
	const List<String> args = OS::get_singleton()->get_cmdline_args();
	bool positional_seen = false;
	for (const List<String>::Element *E = args.front(); E; E = E->next()) {
		const String &arg = E->get();
		const bool has_next = E->next() != nullptr;
		if (arg == "--check-only") {
			continue;
		}
		if (arg == "--scene") {
			ERR_FAIL_V_MSG(1, "`--scene` was specified on the command line, but this Zemlo binary was compiled "
								  "without support for path overrides. Aborting.\nTo be able to use it, use the "
								  "`disable_path_overrides=no` SCons option when compiling Zemlo.\n");
		}
		if (!arg.is_empty() && arg[0] != '-' && !positional_seen) {
			positional_seen = true;
			const String path = ResourceUID::ensure_path(arg);
			if (path.ends_with(".scn") || path.ends_with(".tscn") || path.ends_with(".escn") ||
					path.ends_with(".res") || path.ends_with(".tres")) {
				ERR_FAIL_V_MSG(1, "Scene path was specified on the command line, but this Zemlo binary was "
									  "compiled without support for path overrides. Aborting.\nTo be able to use "
									  "it, use the `disable_path_overrides=no` SCons option when compiling Zemlo.\n");
			}
			continue;
		}
		if (has_next) {
			// The script and main loop named here are read and then discarded.
			if (arg == "-s" || arg == "--script" || arg == "--main-loop") {
				E = E->next();
			}
			continue;
		}
		if (arg.begins_with("--export-")) {
			ERR_FAIL_V_MSG(1, "Missing export preset name, aborting.");
		}
	}
	return 0;
}

int start_resolve_game_path(String &r_game_path) {
	const String main_scene = start_setting("application/run/main_scene");
	if (!main_scene.begins_with("uid://")) {
		r_game_path = main_scene;
		return 0;
	}
	const ResourceUID::ID id = ResourceUID::text_to_id(main_scene);
	ResourceUID *uids = ResourceUID::get_singleton();
	if ((!uids || !uids->has_id(id)) && !FileAccess::exists(ResourceUID::get_cache_file())) {
		const String message =
				"Main scene's path could not be resolved from UID. Make sure the project is imported first. Aborting.";
		OS::get_singleton()->alert(message, "ALERT!");
		ERR_FAIL_V_MSG(1, message);
	}
	r_game_path = uids ? uids->get_id_path(id) : String();
	return 0;
}

int start_create_script_main_loop(const String &p_type, MainLoop *&r_main_loop) {
	const Ref<Script> script = ResourceLoader::load(ScriptRegistry::get_global_class_path(p_type));
	if (script.is_null()) {
		OS::get_singleton()->alert("Error: Could not load MainLoop script type: " + p_type, "ALERT!");
		ERR_FAIL_V_MSG(1, vformat("Could not load global class %s.", p_type));
	}
	const StringName base = script->get_instance_base_type();
	Object *object = ClassDB::instantiate(base);
	MainLoop *main_loop = Object::cast_to<MainLoop>(object);
	if (!main_loop) {
		if (object) {
			memdelete(object);
		}
		OS::get_singleton()->alert("Error: Invalid MainLoop script base type: " + String(base), "ALERT!");
		ERR_FAIL_V_MSG(1, vformat("The global class %s does not inherit from SceneTree or MainLoop.", p_type));
	}
	main_loop->set_script(script);
	r_main_loop = main_loop;
	return 0;
}

int start_create_main_loop(MainLoop *&r_main_loop) {
	String type = start_setting("application/run/main_loop_type");
	if (!ClassDB::class_exists(type) && ScriptRegistry::is_global_class(type)) {
		return start_create_script_main_loop(type, r_main_loop);
	}
	if (type.is_empty()) {
		type = "SceneTree";
	}
	if (!ClassDB::class_exists(type)) {
		OS::get_singleton()->alert("Error: MainLoop type doesn't exist: " + type, "ALERT!");
		return 1;
	}
	Object *ml = ClassDB::instantiate(type);
	ERR_FAIL_NULL_V_MSG(ml, 1, "Can't instance MainLoop type.");
	r_main_loop = Object::cast_to<MainLoop>(ml);
	if (!r_main_loop) {
		memdelete(ml);
		ERR_FAIL_V_MSG(1, "Invalid MainLoop type.");
	}
	return 0;
}

// Packed scenes are instantiated through their registered method, so start-up needs no scene format.
Node *start_instantiate_scene(Object *p_packed_scene) {
	static const StringName instantiate("instantiate");
	const Variant edit_state = 0;
	const Variant *args[] = { &edit_state };
	Callable::CallError error;
	const Variant result = p_packed_scene->callp(instantiate, args, 1, error);
	if (error.error != Callable::CallError::CALL_OK) {
		return nullptr;
	}
	return Object::cast_to<Node>(static_cast<Object *>(result));
}

void start_publish_global(const StringName &p_name, const Variant &p_value) {
	for (int i = 0; i < ScriptRegistry::get_language_count(); i++) {
		ScriptRegistry::get_language(i)->add_global_constant(p_name, p_value);
	}
}

// A new PackedScene filled from the path; null when the class is not there.
Ref<Resource> start_load_autoload_scene(const String &p_path) {
	Object *object = ClassDB::instantiate("PackedScene");
	Ref<Resource> scn = Object::cast_to<Resource>(object);
	if (object && scn.is_null()) {
		memdelete(object);
	}
	if (scn.is_valid()) {
		scn->set_path(ResourceUID::ensure_path(p_path));
		scn->reload_from_file();
	}
	return scn;
}

// Every node is made and published before any enters the tree, so autoloads may refer to each other.
void start_load_autoloads(SceneTree *p_tree) {
	const HashMap<StringName, ProjectSettings::AutoloadInfo> autoloads =
			ProjectSettings::get_singleton()->get_autoload_list();
	for (const KeyValue<StringName, ProjectSettings::AutoloadInfo> &entry : autoloads) {
		if (entry.value.is_singleton) {
			start_publish_global(entry.value.name, Variant());
		}
	}
	Vector<Node *> nodes;
	for (const KeyValue<StringName, ProjectSettings::AutoloadInfo> &entry : autoloads) {
		const ProjectSettings::AutoloadInfo &info = entry.value;
		Node *n = nullptr;
		if (ResourceLoader::get_resource_type(info.path) == "PackedScene") {
			const Ref<Resource> scn = start_load_autoload_scene(info.path);
			ERR_CONTINUE_MSG(scn.is_null(),
					vformat("Failed to instantiate an autoload, can't load from path: %s.", info.path));
			n = start_instantiate_scene(scn.ptr());
		} else {
			const Ref<Resource> res = ResourceLoader::load(info.path);
			ERR_CONTINUE_MSG(res.is_null(),
					vformat("Failed to instantiate an autoload, can't load from path: %s.", info.path));
			const Ref<Script> script = res;
			if (script.is_valid()) {
				const StringName base = script->get_instance_base_type();
				const bool valid_type = ClassDB::is_parent_class(base, "Node");
				ERR_CONTINUE_MSG(!valid_type,
						vformat("Failed to instantiate an autoload, script '%s' does not inherit from 'Node'.",
								info.path));
				Object *obj = ClassDB::instantiate(base);
				ERR_CONTINUE_MSG(!obj,
						vformat("Failed to instantiate an autoload, cannot instantiate '%s'.", String(base)));
				n = Object::cast_to<Node>(obj);
				n->set_script(script);
			}
		}
		ERR_CONTINUE_MSG(!n, vformat("Failed to instantiate an autoload, path is not pointing to a scene or a "
									 "script: %s.",
									 info.path));
		n->set_name(info.name);
		nodes.push_back(n);
		if (info.is_singleton) {
			start_publish_global(info.name, n);
		}
	}
	for (Node *node : nodes) {
		p_tree->get_root()->add_child(node);
	}
}

int start_content_scale_mode(const String &p_mode) {
	if (p_mode == "canvas_items") {
		return 1;
	}
	return p_mode == "viewport" ? 2 : 0;
}

int start_content_scale_aspect(const String &p_aspect) {
	const char *names[] = { "keep", "keep_width", "keep_height", "expand" };
	for (int i = 0; i < 4; i++) {
		if (p_aspect == names[i]) {
			return i + 1;
		}
	}
	return 0;
}

void start_apply_tree_settings(SceneTree *p_tree) {
	p_tree->set_auto_accept_quit(bool(start_setting("application/config/auto_accept_quit")));
	p_tree->set_quit_on_go_back(bool(start_setting("application/config/quit_on_go_back")));
	Window *root = p_tree->get_root();
	root->set_content_scale_mode(
			Window::ContentScaleMode(start_content_scale_mode(start_setting("display/window/stretch/mode"))));
	root->set_content_scale_aspect(
			Window::ContentScaleAspect(start_content_scale_aspect(start_setting("display/window/stretch/aspect"))));
	root->set_content_scale_stretch(String(start_setting("display/window/stretch/scale_mode")) == "integer"
					? Window::CONTENT_SCALE_STRETCH_INTEGER
					: Window::CONTENT_SCALE_STRETCH_FRACTIONAL);
	root->set_content_scale_size(Vector2i(int(start_setting("display/window/size/viewport_width")),
			int(start_setting("display/window/size/viewport_height"))));
	root->set_content_scale_factor(float(start_setting("display/window/stretch/scale")));

	const String name = start_setting("application/config/name");
	const TranslationServer *translations = TranslationServer::get_singleton();
	DisplayServer::get_singleton()->window_set_title(
			translations ? String(translations->translate(name)) : name, DisplayServer::MAIN_WINDOW_ID);

	root->set_snap_controls_to_pixels(bool(start_setting("gui/common/snap_controls_to_pixels")));
	root->set_drag_threshold(int(start_setting("gui/common/drag_threshold")));
	root->set_use_oversampling(bool(start_setting("gui/fonts/dynamic_fonts/use_oversampling")));
	root->set_default_canvas_item_texture_filter(Viewport::DefaultCanvasItemTextureFilter(
			int(start_setting("rendering/textures/canvas_textures/default_texture_filter"))));
	root->set_default_canvas_item_texture_repeat(Viewport::DefaultCanvasItemTextureRepeat(
			int(start_setting("rendering/textures/canvas_textures/default_texture_repeat"))));
}

// The game path as a resource path: backslashes unified, relative paths taken from the working directory.
int start_localize_game_path(const String &p_game_path, String &r_local) {
	String path = p_game_path.replace("\\", "/");
	if (!path.begins_with("res://")) {
		const bool absolute = path.length() > 0 && (path[0] == '/' || (path.length() > 1 && path[1] == ':'));
		if (!absolute) {
			if (ProjectSettings::get_singleton()->is_using_packs()) {
				path = "res://" + path;
			} else {
				const int sep = path.rfind_char('/');
				if (sep == -1) {
					const Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
					ERR_FAIL_COND_V(da.is_null(), 1);
					path = da->get_current_dir().path_join(path);
				} else {
					const Ref<DirAccess> da = DirAccess::open(path.substr(0, sep));
					if (da.is_valid()) {
						path = da->get_current_dir().path_join(path.substr(sep + 1));
					}
				}
			}
		}
	}
	r_local = ProjectSettings::get_singleton()->localize_path(path);
	return 0;
}

int start_load_game(SceneTree *p_tree, const String &p_local_path) {
	const Ref<Resource> resource = ResourceLoader::load(p_local_path);
	Node *scene = nullptr;
	if (resource.is_valid() && resource->is_class("PackedScene")) {
		scene = start_instantiate_scene(resource.ptr());
	}
	ERR_FAIL_NULL_V_MSG(scene, 1, "Failed loading scene: " + p_local_path + ".");
	p_tree->add_current_scene(scene);
	return 0;
}

// The bundle's own icon wins, then the project's native icon. Icon images from files wait for an
// image loader, so "application/config/icon" gives none yet. True when an icon is in place.
bool start_set_project_icon() {
	DisplayServer *display = DisplayServer::get_singleton();
	const OS *os = OS::get_singleton();
	const bool bundle_icon = !os->get_bundle_icon_path().is_empty() ||
			(!os->get_bundle_icon_name().is_empty() &&
					FileAccess::exists(os->get_bundle_resource_dir().path_join("Assets.car")));
	if (bundle_icon) {
		return true;
	}
	const String native_icon = start_setting("application/config/macos_native_icon");
	if (display->has_feature(DisplayServerEnums::FEATURE_NATIVE_ICON) && !native_icon.is_empty()) {
		display->set_native_icon(native_icon);
		return true;
	}
	return false;
}

void start_set_default_icon(bool p_has_icon) {
	DisplayServer *display = DisplayServer::get_singleton();
	if (display->has_feature(DisplayServerEnums::FEATURE_ICON) && !p_has_icon &&
			OS::get_singleton()->get_bundle_icon_path().is_empty()) {
		display->set_icon(main_default_application_icon());
	}
}

void start_begin_movie() {
	if (!movie_writer) {
		return;
	}
	Vector2i size(int(start_setting("display/window/size/viewport_width")),
			int(start_setting("display/window/size/viewport_height")));
	if (String(start_setting("display/window/stretch/mode")) != "viewport") {
		const int width = start_setting("display/window/size/window_width_override");
		const int height = start_setting("display/window/size/window_height_override");
		if (width > 0) {
			size.x = width;
		}
		if (height > 0) {
			size.y = height;
		}
	}
	movie_writer->begin(size, uint32_t(cmdline_fixed_fps), Engine::get_singleton()->get_write_movie_path());
}

void start_hold_boot_splash(uint64_t p_minimum_display_msec) {
	DisplayServer *display = DisplayServer::get_singleton();
	const OS *os = OS::get_singleton();
	if (p_minimum_display_msec == 0) {
		display->process_events();
		return;
	}
	const uint64_t deadline = os->get_ticks_usec() + p_minimum_display_msec * 1000;
	do {
		display->process_events();
		os->delay_usec(100);
	} while (os->get_ticks_usec() < deadline);
}

} // namespace

int Main::start() {
	ERR_FAIL_COND_V(!_start_success, 1);
	main_frame_timer.start_at_usec(OS::get_singleton()->get_ticks_usec());
	if (start_scan_command_line() != 0) {
		return 1;
	}
	const int64_t minimum_display_setting = global_def_with_info(
			PropertyInfo(Variant::INT, "application/boot_splash/minimum_display_time", PROPERTY_HINT_RANGE,
					"0,100,1,or_greater,suffix:ms"),
			0);
	// A negative time from a damaged project would wrap into an endless hold.
	const uint64_t minimum_display_time = minimum_display_setting > 0 ? uint64_t(minimum_display_setting) : 0;

	String game_path;
	if (start_resolve_game_path(game_path) != 0) {
		return 1;
	}
	MainLoop *main_loop = nullptr;
	if (start_create_main_loop(main_loop) != 0) {
		return 1;
	}
	OS::get_singleton()->set_main_loop(main_loop);

	SceneTree *tree = Object::cast_to<SceneTree>(main_loop);
	bool has_icon = false;
	if (tree) {
		if (bool(start_setting("display/window/subwindows/embed_subwindows")) || single_window_requested ||
				!DisplayServer::get_singleton()->has_feature(DisplayServerEnums::FEATURE_SUBWINDOWS)) {
			tree->get_root()->set_embedding_subwindows(true);
		}
		if (!game_path.is_empty()) {
			start_load_autoloads(tree);
		}
		start_apply_tree_settings(tree);
		if (!game_path.is_empty()) {
			String local_game_path;
			if (start_localize_game_path(game_path, local_game_path) != 0 ||
					start_load_game(tree, local_game_path) != 0) {
				return 1;
			}
			has_icon = start_set_project_icon();
		}
	}
	start_set_default_icon(has_icon);
	start_begin_movie();
	if (ZMExtensionManager *extensions = ZMExtensionManager::get_singleton()) {
		extensions->run_startup_callbacks();
	}
	start_hold_boot_splash(minimum_display_time);
	return 0;
}
