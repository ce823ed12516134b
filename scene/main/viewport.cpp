// Viewport: construction, the tree lifecycle, the 2D world, the canvas transforms and the 2D bookkeeping.
#include "scene/main/viewport.h"

#include "core/config/project_settings.h"
#include "core/object/callable_mp.h"
#include "core/object/object_db.h"
#include "core/string/string.h"
#include "scene/2d/audio_listener_2d.h"
#include "scene/2d/camera_2d.h"
#include "scene/main/canvas_item.h"
#include "scene/main/canvas_layer.h"
#include "scene/main/scene_tree.h"
#include "scene/main/viewport_texture.h"
#include "scene/main/window.h"
#include "scene/resources/world_2d.h"
#include "servers/audio/audio_server.h"
#include "servers/rendering/rendering_server.h"

RenderingServer *Viewport::_server() const {
	// Trees run without a rendering server in many tools and tests; such a viewport has no server side.
	return viewport_rid.is_valid() ? RenderingServer::get_singleton() : nullptr;
}

static StringName viewport_group_name(const char *p_prefix, ObjectID p_id) {
	return StringName(String(p_prefix) + uint_to_string(uint64_t(p_id)));
}

Viewport::Viewport() {
	RenderingServer *rs = RenderingServer::get_singleton();
	if (rs != nullptr) {
		world_2d = Ref<World2D>(memnew<World2D>());
		world_2d->attach_viewport(this);
		viewport_rid = rs->viewport_create();
		texture_rid = rs->viewport_get_texture(viewport_rid);
	}
	default_texture = Ref<ViewportTexture>(memnew<ViewportTexture>());
	default_texture->vp = this;
	viewport_textures.insert(default_texture.ptr(), true);
	if (rs != nullptr) {
		default_texture->proxy = rs->texture_proxy_create(texture_rid);
	}
	canvas_layers.insert(nullptr, true);

	if (rs != nullptr) {
		rs->viewport_set_positional_shadow_atlas_size(viewport_rid, positional_shadow_atlas_size,
				positional_shadow_atlas_16_bits);
		static const int initial_shadow_counts[4] = { 4, 4, 16, 64 };
		for (int quadrant = 0; quadrant < 4; quadrant++) {
			rs->viewport_set_positional_shadow_atlas_quadrant_subdivision(viewport_rid, quadrant,
					initial_shadow_counts[quadrant]);
		}
		rs->viewport_set_mesh_lod_threshold(viewport_rid, mesh_lod_threshold);
	}

	const ObjectID id = get_instance_id();
	input_group = viewport_group_name("_vp_input", id);
	unhandled_input_group = viewport_group_name("_vp_unhandled_input", id);
	shortcut_input_group = viewport_group_name("_vp_shortcut_input", id);
	unhandled_key_input_group = viewport_group_name("_vp_unhandled_key_input", id);

	ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings != nullptr && settings->has_setting("gui/timers/tooltip_delay_sec")) {
		gui.tooltip_delay_sec = double(settings->get_setting_with_override("gui/timers/tooltip_delay_sec"));
	}
	set_sdf_oversize(SDFOversize(sdf_oversize));
	set_physics_interpolation_mode(PHYSICS_INTERPOLATION_MODE_ON);
	if (settings != nullptr) {
		settings->connect("settings_changed", callable_mp(this, &Viewport::_project_settings_changed));
	}
}

Viewport::~Viewport() {
	for (const KeyValue<ViewportTexture *, bool> &entry : viewport_textures) {
		entry.key->vp = nullptr;
	}
	if (world_2d.is_valid()) {
		world_2d->detach_viewport(this);
	}
	if (viewport_rid.is_valid()) {
		ERR_FAIL_NULL(RenderingServer::get_singleton());
		RenderingServer::get_singleton()->free_rid(viewport_rid);
	}
}

void Viewport::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_ENTER_TREE:
			_enter_tree_core();
			break;
		case NOTIFICATION_EXIT_TREE:
			_exit_tree_core();
			break;
		case NOTIFICATION_PREDELETE:
			if (tooltip_owner_viewport != nullptr) {
				tooltip_owner_viewport->_gui_forget_tooltip();
			}
			break;
		case NOTIFICATION_PATH_RENAMED:
			_refresh_texture_paths();
			break;
		case NOTIFICATION_WM_WINDOW_FOCUS_OUT:
			_gui_cancel_tooltip();
			_gui_release_mouse_capture();
			break;
		case NOTIFICATION_VP_MOUSE_ENTER:
			mouse_in_viewport = true;
			break;
		case NOTIFICATION_VP_MOUSE_EXIT:
			mouse_in_viewport = false;
			break;
		default:
			break;
	}
}

void Viewport::_enter_tree_core() {
	_refresh_texture_paths();
	RenderingServer *rs = _server();
	Node *parent = get_parent();
	parent_viewport = parent ? parent->get_viewport() : nullptr;
	if (parent_viewport != nullptr && rs != nullptr) {
		rs->viewport_set_parent_viewport(viewport_rid, parent_viewport->get_viewport_rid());
	}
	const Ref<World2D> world = find_world_2d();
	current_canvas = world.is_valid() ? world->get_canvas() : RID();
	if (rs != nullptr) {
		rs->viewport_attach_canvas(viewport_rid, current_canvas);
		rs->viewport_set_canvas_transform(viewport_rid, current_canvas, canvas_transform);
		rs->viewport_set_canvas_cull_mask(viewport_rid, canvas_cull_mask);
	}
	if (AudioServer *audio = AudioServer::get_singleton()) {
		audio->notify_listener_change();
	}
	add_to_group("_viewports");
	refresh_default_texture_filter(false);
	refresh_default_texture_repeat(false);
}

void Viewport::_exit_tree_core() {
	_gui_cancel_tooltip();
	RenderingServer *rs = _server();
	if (rs != nullptr) {
		rs->viewport_set_scenario(viewport_rid, RID());
		rs->viewport_remove_canvas(viewport_rid, current_canvas);
	}
	remove_from_group("_viewports");
	set_physics_process_internal(false);
	if (rs != nullptr) {
		rs->viewport_set_active(viewport_rid, false);
		rs->viewport_set_parent_viewport(viewport_rid, RID());
	}
}

void Viewport::_refresh_texture_paths() {
	if (!is_inside_tree()) {
		return;
	}
	for (const KeyValue<ViewportTexture *, bool> &entry : viewport_textures) {
		Node *scene = entry.key->get_local_scene();
		if (scene != nullptr && scene->is_inside_tree()) {
			entry.key->path = scene->get_path_to(this);
		}
	}
}

// World.

Ref<World2D> Viewport::get_world_2d() const {
	return world_2d;
}

Ref<World2D> Viewport::find_world_2d() const {
	for (const Viewport *walk = this; walk != nullptr; walk = walk->parent_viewport) {
		if (walk->world_2d.is_valid()) {
			return walk->world_2d;
		}
	}
	return Ref<World2D>();
}

void Viewport::set_world_2d(const Ref<World2D> &p_world_2d) {
	if (world_2d == p_world_2d) {
		return;
	}
	RenderingServer *rs = _server();
	if (is_inside_tree() && rs != nullptr) {
		rs->viewport_remove_canvas(viewport_rid, current_canvas);
	}
	const bool had_world = world_2d.is_valid();
	if (had_world) {
		world_2d->detach_viewport(this);
	}
	if (p_world_2d.is_null()) {
		WARN_PRINT("Invalid world_2d");
		world_2d = Ref<World2D>(memnew<World2D>());
	} else {
		world_2d = p_world_2d;
		if (had_world && is_inside_tree()) {
			_propagate_world_2d_changed(this);
		}
	}
	world_2d->attach_viewport(this);
	if (AudioServer *audio = AudioServer::get_singleton()) {
		audio->notify_listener_change();
	}
	if (is_inside_tree()) {
		current_canvas = find_world_2d()->get_canvas();
		if (rs != nullptr) {
			rs->viewport_attach_canvas(viewport_rid, current_canvas);
		}
	}
}

void Viewport::_propagate_world_2d_changed(Node *p_node) {
	for (int index = 0; index < p_node->get_child_count(true); index++) {
		Node *child = p_node->get_child(index, true);
		if (CanvasItem *item = Object::cast_to<CanvasItem>(child)) {
			item->notification(NOTIFICATION_WORLD_2D_CHANGED);
		} else if (Viewport *nested = Object::cast_to<Viewport>(child)) {
			if (nested->world_2d.is_valid()) {
				continue;
			}
		}
		_propagate_world_2d_changed(child);
	}
}

// Transforms.

void Viewport::set_canvas_transform(const Transform2D &p_transform) {
	canvas_transform = p_transform;
	RenderingServer *rs = _server();
	const Ref<World2D> world = find_world_2d();
	if (rs != nullptr && world.is_valid()) {
		rs->viewport_set_canvas_transform(viewport_rid, world->get_canvas(), canvas_transform);
	}
}

void Viewport::set_global_canvas_transform(const Transform2D &p_transform) {
	global_canvas_transform = p_transform;
	if (RenderingServer *rs = _server()) {
		rs->viewport_set_global_canvas_transform(viewport_rid, stretch_transform * global_canvas_transform);
	}
}

Transform2D Viewport::get_final_transform() const {
	return stretch_transform * global_canvas_transform;
}

Transform2D Viewport::get_screen_transform_internal(bool /*p_absolute_position*/) const {
	return get_final_transform();
}

Ref<ViewportTexture> Viewport::get_texture() const {
	return default_texture;
}

// Canvas draw order.

void Viewport::mark_canvas_parent_dirty(Node *p_node) {
	ERR_FAIL_NULL(p_node);
	const bool was_empty = dirty_canvas_parents.is_empty();
	dirty_canvas_parents.insert(uint64_t(p_node->get_instance_id()), true);
	if (was_empty) {
		callable_mp(this, &Viewport::_refresh_dirty_canvas_parents).call_deferredp(nullptr, 0);
	}
}

void Viewport::_refresh_dirty_canvas_parents() {
	for (const KeyValue<uint64_t, bool> &entry : dirty_canvas_parents) {
		Node *parent = Object::cast_to<Node>(ObjectDB::get_instance(ObjectID(entry.key)));
		if (parent == nullptr) {
			continue;
		}
		for (int index = 0; index < parent->get_child_count(true); index++) {
			Node *child = parent->get_child(index, true);
			if (CanvasItem *item = Object::cast_to<CanvasItem>(child)) {
				item->update_draw_order();
			} else if (CanvasLayer *layer = Object::cast_to<CanvasLayer>(child)) {
				layer->update_draw_order();
			}
		}
	}
	dirty_canvas_parents.clear();
}

// 2D camera and audio listener.

void Viewport::pick_current_camera_2d(const StringName &p_group) {
	Camera2D *picked = nullptr;
	if (is_inside_tree()) {
		const Array members = get_tree()->get_nodes_in_group(p_group);
		for (int64_t index = 0; index < members.size() && picked == nullptr; index++) {
			Camera2D *camera = Object::cast_to<Camera2D>(Object::cast_to<Object>(members[index]));
			if (camera != nullptr && camera->is_enabled()) {
				picked = camera;
			}
		}
	}
	camera_2d = picked;
	if (picked == nullptr) {
		set_canvas_transform(Transform2D());
	}
}

void Viewport::set_audio_listener_2d_node(AudioListener2D *p_listener) {
	if (audio_listener_2d == p_listener) {
		return;
	}
	if (audio_listener_2d != nullptr) {
		audio_listener_2d->clear_current();
	}
	audio_listener_2d = p_listener;
}

void Viewport::clear_audio_listener_2d_node(AudioListener2D *p_listener) {
	if (audio_listener_2d == p_listener) {
		audio_listener_2d = nullptr;
	}
}

void Viewport::set_as_audio_listener_2d(bool p_enable) {
	if (p_enable == is_audio_listener_2d_enabled) {
		return;
	}
	is_audio_listener_2d_enabled = p_enable;
	if (AudioServer *audio = AudioServer::get_singleton()) {
		audio->notify_listener_change();
	}
}

// Relations.

Viewport *Viewport::get_parent_viewport() const {
	ERR_FAIL_COND_V(!is_inside_tree(), nullptr);
	Node *parent = get_parent();
	return parent ? parent->get_viewport() : nullptr;
}

Window *Viewport::get_base_window() const {
	const Viewport *walk = this;
	while (walk != nullptr) {
		if (Window *window = Object::cast_to<Window>(const_cast<Viewport *>(walk))) {
			return window;
		}
		Node *parent = walk->get_parent();
		Viewport *next = parent ? parent->get_viewport() : nullptr;
		if (next == nullptr) {
			break;
		}
		walk = next;
	}
	// No window above: the top-most viewport stands for it; only a Window can answer here.
	return Object::cast_to<Window>(const_cast<Viewport *>(walk));
}
