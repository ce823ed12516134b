// SceneTree: construction, the physics and process steps, quitting, pausing and node callbacks.
#include "scene/main/scene_tree.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/math/color.h"
#include "core/object/callable_mp.h"
#include "core/object/object_db.h"
#include "core/os/os.h"
#include "core/os/thread.h"
#include "scene/animation/tween.h"
#include "scene/main/multiplayer_api.h"
#include "scene/main/scene_tree_timer.h"
#include "scene/main/window.h"

namespace {

// The per-frame signal names, interned once for the life of the program.
const StringName &scene_tree_physics_frame_name() {
	static const StringName name("physics_frame");
	return name;
}

const StringName &scene_tree_process_frame_name() {
	static const StringName name("process_frame");
	return name;
}

// A setting's value, or p_default when there are no project settings or it is missing.
Variant scene_tree_setting(const char *p_name, const Variant &p_default) {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (!settings || !settings->has_setting(p_name)) {
		return p_default;
	}
	return settings->get_setting_with_override(p_name);
}

Variant scene_tree_define(const char *p_name, const Variant &p_default) {
	if (!ProjectSettings::get_singleton()) {
		return p_default;
	}
	return global_def(p_name, p_default);
}

} // namespace

SceneTree::SceneTree() {
	if (!singleton) {
		singleton = this;
	}
	scene_tree_define("debug/shapes/collision/shape_color", Color(0.0, 0.6, 0.7, 0.42));
	scene_tree_define("debug/shapes/collision/contact_color", Color(1.0, 0.2, 0.1, 0.8));
	scene_tree_define("debug/shapes/paths/geometry_color", Color(0.1, 1.0, 0.7, 0.4));
	scene_tree_define("debug/shapes/paths/geometry_width", 2.0);
	scene_tree_define("debug/shapes/collision/max_contacts_displayed", 10000);
	accessibility_updates_per_second = int(scene_tree_setting("accessibility/general/updates_per_second", 60));
	// A rate of 0 or less would divide by zero when the update interval is worked out.
	if (accessibility_updates_per_second <= 0) {
		accessibility_updates_per_second = 60;
	}
	scene_tree_define("debug/shapes/collision/draw_2d_outlines", true);

	root = memnew<Window>();
	root->set_min_size(Vector2i(64, 64));
	root->set_process_mode(Node::PROCESS_MODE_PAUSABLE);
	root->set_name("root");
	const bool root_translates =
			bool(scene_tree_setting("internationalization/rendering/root_node_auto_translate", true));
	root->data.auto_translate_mode = root_translates ? Node::AUTO_TRANSLATE_MODE_ALWAYS
													 : Node::AUTO_TRANSLATE_MODE_DISABLED;
	root->set_title(String(scene_tree_setting("application/config/name", String())));
	const bool interpolation = bool(scene_tree_define("physics/common/physics_interpolation", false));
	set_physics_interpolation_enabled(interpolation);
	if (interpolation && Engine::get_singleton()) {
		Engine::get_singleton()->set_physics_jitter_fix(0);
	}
	set_multiplayer(MultiplayerAPI::create_default_interface());
	root->set_as_audio_listener_2d(true);
	current_scene = nullptr;
	_apply_root_render_settings();
	root->connect("close_requested", callable_mp(this, &SceneTree::_on_root_close_requested));
	root->connect("go_back_requested", callable_mp(this, &SceneTree::_on_root_go_back_requested));
	root->connect("focus_entered", callable_mp(this, &SceneTree::_on_root_focus_entered));
	process_groups.push_back(&default_process_group);
}

void SceneTree::_apply_root_render_settings() {
	root->set_msaa_2d(Viewport::MSAA(int(scene_tree_setting("rendering/anti_aliasing/quality/msaa_2d", 0))));
	root->set_msaa_3d(Viewport::MSAA(int(scene_tree_setting("rendering/anti_aliasing/quality/msaa_3d", 0))));
	root->set_transparent_background(bool(scene_tree_define("rendering/viewport/transparent_background", false)));
	const bool hdr_output = bool(scene_tree_setting("display/window/hdr/request_hdr_output", false));
	const bool hdr_2d = bool(scene_tree_setting("rendering/viewport/hdr_2d", false));
	root->set_use_hdr_2d(hdr_output || hdr_2d);
	if (hdr_output && !hdr_2d) {
		WARN_PRINT("HDR 2D was automatically enabled because HDR output was requested in project settings. To avoid this warning, enable rendering/viewport/hdr_2d in the Project Settings.");
	}
	root->set_screen_space_aa(
			Viewport::ScreenSpaceAA(int(scene_tree_define("rendering/anti_aliasing/quality/screen_space_aa", 0))));
	root->set_use_taa(bool(scene_tree_define("rendering/anti_aliasing/quality/use_taa", false)));
	root->set_use_debanding(bool(scene_tree_setting("rendering/anti_aliasing/quality/use_debanding", false)));
	root->set_use_occlusion_culling(bool(scene_tree_define("rendering/occlusion_culling/use_occlusion_culling", false)));
	root->set_mesh_lod_threshold(float(scene_tree_define("rendering/mesh_lod/lod_change/threshold_pixels", 1.0)));
	root->set_snap_2d_transforms_to_pixel(bool(scene_tree_define("rendering/2d/snap/snap_2d_transforms_to_pixel", false)));
	root->set_snap_2d_vertices_to_pixel(bool(scene_tree_define("rendering/2d/snap/snap_2d_vertices_to_pixel", false)));
	root->set_vrs_mode(Viewport::VRSMode(int(scene_tree_define("rendering/vrs/mode", 0))));
	scene_tree_define("rendering/vrs/texture", String());
	root->set_positional_shadow_atlas_size(
			int(scene_tree_define("rendering/lights_and_shadows/positional_shadow/atlas_size", 4096)));
	scene_tree_define("rendering/lights_and_shadows/positional_shadow/atlas_size.mobile", 2048);
	root->set_positional_shadow_atlas_16_bits(
			bool(scene_tree_setting("rendering/lights_and_shadows/positional_shadow/atlas_16_bits", true)));
	const int subdiv_defaults[4] = { 2, 2, 3, 4 };
	for (int quadrant = 0; quadrant < 4; quadrant++) {
		const String setting = "rendering/lights_and_shadows/positional_shadow/atlas_quadrant_" +
				int_to_string(quadrant) + "_subdiv";
		root->set_positional_shadow_atlas_quadrant_subdiv(
				quadrant, Viewport::PositionalShadowAtlasQuadrantSubdiv(
								  int(scene_tree_define(setting.utf8().get_data(), subdiv_defaults[quadrant]))));
	}
	root->set_sdf_oversize(Viewport::SDFOversize(int(scene_tree_define("rendering/2d/sdf/oversize", 1))));
	root->set_sdf_scale(Viewport::SDFScale(int(scene_tree_define("rendering/2d/sdf/scale", 1))));
}

SceneTree::~SceneTree() {
	// A scene change still pending at destruction frees both of its scenes.
	if (Node *outgoing = Object::cast_to<Node>(ObjectDB::get_instance(outgoing_scene_id))) {
		memdelete(outgoing);
	}
	if (Node *incoming = Object::cast_to<Node>(ObjectDB::get_instance(incoming_scene_id))) {
		memdelete(incoming);
	}
	if (root) {
		root->set_tree(nullptr);
		root->send_after_exit_tree();
		memdelete(root);
		root = nullptr;
	}
	for (ProcessGroup *group : process_groups) {
		if (group != &default_process_group) {
			memdelete(group);
		}
	}
	for (KeyValue<StringName, Group *> &entry : group_map) {
		memdelete(entry.value);
	}
	if (singleton == this) {
		singleton = nullptr;
	}
}

void SceneTree::_flush_deferred_calls() {
	CallQueue **slot = MessageQueue::thread_queue_slot();
	CallQueue *queue = (slot && *slot) ? *slot : MessageQueue::get_main_singleton();
	if (queue) {
		queue->flush();
	}
}

void SceneTree::_call_idle_callbacks() {
	for (int i = 0; i < idle_callback_count; i++) {
		idle_callback_table[i]();
	}
}

void SceneTree::initialize() {
	ERR_FAIL_NULL(root);
	MainLoop::initialize();
	root->set_tree(this);
}

void SceneTree::iteration_prepare() {
	// The rendering server's interpolation tick joins the flush once that server exists.
	if (physics_interpolation) {
		flush_transform_changes();
	}
}

bool SceneTree::physics_process(double p_time) {
	frame_counter++;
	flush_transform_changes();
	if (MainLoop::physics_process(p_time)) {
		quit_requested = true;
	}
	last_physics_delta = p_time;
	emit_signal(scene_tree_physics_frame_name());
	process_all_groups(true);
	flush_ugc_queue();
	_flush_deferred_calls();
	run_timer_pass(p_time, true);
	run_tween_pass(p_time, true);
	flush_transform_changes();
	flush_deletion_queue();
	_call_idle_callbacks();
	return quit_requested;
}

void SceneTree::iteration_end() {
	if (physics_interpolation) {
		flush_transform_changes();
	}
}

bool SceneTree::process(double p_time) {
	if (MainLoop::process(p_time)) {
		quit_requested = true;
	}
	last_process_delta = p_time;
	_poll_multiplayers();
	emit_signal(scene_tree_process_frame_name());
	_flush_deferred_calls();
	flush_transform_changes();
	process_all_groups(false);
	flush_ugc_queue();
	_flush_deferred_calls();
	flush_transform_changes();
	if (incoming_scene_id.is_valid()) {
		_flush_scene_change();
	}
	run_timer_pass(p_time, false);
	run_tween_pass(p_time, false);
	flush_transform_changes();
	flush_deletion_queue();
	update_accessibility();
	_call_idle_callbacks();
	return quit_requested;
}

void SceneTree::finalize() {
	flush_deletion_queue();
	flush_ugc_queue();
	if (root) {
		root->set_tree(nullptr);
		root->send_after_exit_tree();
		Window *old_root = root;
		root = nullptr;
		memdelete(old_root);
		flush_deletion_queue();
	}
	MainLoop::finalize();
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	for (Ref<SceneTreeTimer> &timer : timer_list) {
		timer->disconnect_all();
	}
	timer_list.clear();
	for (Ref<Tween> &tween : tween_list) {
		tween->invalidate();
	}
	tween_list.clear();
}

void SceneTree::quit(int p_exit_code) {
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	if (OS *os = OS::get_singleton()) {
		os->set_exit_code(p_exit_code);
	}
	quit_requested = true;
}

void SceneTree::_on_root_close_requested() {
	if (auto_accept_quit) {
		quit_requested = true;
	}
}

void SceneTree::_on_root_go_back_requested() {
	if (quit_on_go_back) {
		quit_requested = true;
	}
}

void SceneTree::_on_root_focus_entered() {
	// Releasing an emulated mouse press belongs to Input's focus handling.
}

void SceneTree::set_pause(bool p_enabled) {
	ERR_FAIL_COND_MSG(!Thread::is_main_thread(), "Pause can only be set from the main thread.");
	if (paused == p_enabled) {
		return;
	}
	paused = p_enabled;
	if (root) {
		root->notify_pause_change(p_enabled);
	}
}

void SceneTree::set_physics_interpolation_enabled(bool p_enabled) {
	if (physics_interpolation == p_enabled) {
		return;
	}
	physics_interpolation = p_enabled;
	if (root) {
		root->reset_physics_interpolation();
	}
}

void SceneTree::add_idle_callback(IdleCallback p_callback) {
	ERR_FAIL_COND(idle_callback_count >= MAX_IDLE_CALLBACKS);
	idle_callback_table[idle_callback_count++] = p_callback;
}

void SceneTree::tree_changed() {
	emit_signal(tree_changed_name);
}

void SceneTree::node_added(Node *p_node) {
	emit_signal(node_added_name, p_node);
}

void SceneTree::node_removed(Node *p_node) {
	if (current_scene == p_node) {
		current_scene = nullptr;
	}
	emit_signal(node_removed_name, p_node);
	std::lock_guard<std::recursive_mutex> lock(tree_lock);
	if (group_call_lock_count > 0) {
		nodes_removed_during_group_call.insert(p_node);
	}
}

void SceneTree::node_renamed(Node *p_node) {
	emit_signal(node_renamed_name, p_node);
}

void SceneTree::_notification(int p_what) {
	if (!root) {
		return;
	}
	switch (p_what) {
		case NOTIFICATION_OS_MEMORY_WARNING:
		case NOTIFICATION_TRANSLATION_CHANGED:
		case NOTIFICATION_WM_ABOUT:
		case NOTIFICATION_CRASH:
		case NOTIFICATION_OS_IME_UPDATE:
		case NOTIFICATION_APPLICATION_RESUMED:
		case NOTIFICATION_APPLICATION_PAUSED:
		case NOTIFICATION_APPLICATION_FOCUS_IN:
		case NOTIFICATION_APPLICATION_FOCUS_OUT:
		case NOTIFICATION_APPLICATION_PIP_MODE_ENTERED:
		case NOTIFICATION_APPLICATION_PIP_MODE_EXITED:
			root->propagate_notification(p_what);
			break;
		default:
			break;
	}
}
