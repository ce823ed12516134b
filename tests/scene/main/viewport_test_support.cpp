// Test support for viewports: the recording server's calls, the fixture's set-up and the input node.
#include "viewport_test_support.h"

#include "core/object/class_db.h"
#include "core/string/string.h"
#include "servers/rendering/dummy/rasterizer_dummy.h"

#include <sstream>

namespace {

std::string viewport_support_text(const Transform2D &p_transform) {
	std::ostringstream text;
	text << "[" << p_transform.columns[0].x << " " << p_transform.columns[0].y << " " << p_transform.columns[1].x
		 << " " << p_transform.columns[1].y << " " << p_transform.columns[2].x << " " << p_transform.columns[2].y << "]";
	return text.str();
}

} // namespace

void ViewportRecordingServer::viewport_set_size(RID p_viewport, int p_width, int p_height, int p_view_count) {
	record("set_size " + std::to_string(p_width) + " " + std::to_string(p_height) + " " + std::to_string(p_view_count));
	RenderingServerDefault::viewport_set_size(p_viewport, p_width, p_height, p_view_count);
}

void ViewportRecordingServer::viewport_set_global_canvas_transform(RID p_viewport, const Transform2D &p_transform) {
	record("set_global_canvas_transform " + viewport_support_text(p_transform));
	RenderingServerDefault::viewport_set_global_canvas_transform(p_viewport, p_transform);
}

void ViewportRecordingServer::viewport_set_msaa_2d(RID p_viewport, int32_t p_msaa) {
	record("set_msaa_2d " + std::to_string(p_msaa));
	RenderingServerDefault::viewport_set_msaa_2d(p_viewport, p_msaa);
}

void ViewportRecordingServer::viewport_set_msaa_3d(RID p_viewport, int32_t p_msaa) {
	record("set_msaa_3d " + std::to_string(p_msaa));
	RenderingServerDefault::viewport_set_msaa_3d(p_viewport, p_msaa);
}

void ViewportRecordingServer::viewport_set_screen_space_aa(RID p_viewport, int32_t p_mode) {
	record("set_screen_space_aa " + std::to_string(p_mode));
	RenderingServerDefault::viewport_set_screen_space_aa(p_viewport, p_mode);
}

void ViewportRecordingServer::viewport_set_use_taa(RID p_viewport, bool p_enabled) {
	record(std::string("set_use_taa ") + (p_enabled ? "true" : "false"));
	RenderingServerDefault::viewport_set_use_taa(p_viewport, p_enabled);
}

void ViewportRecordingServer::viewport_set_transparent_background(RID p_viewport, bool p_enabled) {
	record(std::string("set_transparent_background ") + (p_enabled ? "true" : "false"));
	RenderingServerDefault::viewport_set_transparent_background(p_viewport, p_enabled);
}

void ViewportRecordingServer::viewport_set_mesh_lod_threshold(RID p_viewport, float p_pixels) {
	std::ostringstream text;
	text << "set_mesh_lod_threshold " << p_pixels;
	record(text.str());
	RenderingServerDefault::viewport_set_mesh_lod_threshold(p_viewport, p_pixels);
}

void ViewportRecordingServer::viewport_set_canvas_cull_mask(RID p_viewport, uint32_t p_mask) {
	record("set_canvas_cull_mask " + std::to_string(p_mask));
	RenderingServerDefault::viewport_set_canvas_cull_mask(p_viewport, p_mask);
}

void ViewportRecordingServer::viewport_set_sdf_oversize_and_scale(RID p_viewport, int32_t p_oversize, int32_t p_scale) {
	record("set_sdf_oversize_and_scale " + std::to_string(p_oversize) + " " + std::to_string(p_scale));
	RenderingServerDefault::viewport_set_sdf_oversize_and_scale(p_viewport, p_oversize, p_scale);
}

void ViewportRecordingServer::viewport_set_positional_shadow_atlas_size(RID p_viewport, int p_size, bool p_16_bits) {
	record("set_positional_shadow_atlas_size " + std::to_string(p_size) + (p_16_bits ? " true" : " false"));
	RenderingServerDefault::viewport_set_positional_shadow_atlas_size(p_viewport, p_size, p_16_bits);
}

void ViewportRecordingServer::viewport_set_positional_shadow_atlas_quadrant_subdivision(RID p_viewport, int p_quadrant,
		int p_subdivision) {
	record("set_positional_shadow_atlas_quadrant_subdivision " + std::to_string(p_quadrant) + " " +
			std::to_string(p_subdivision));
	RenderingServerDefault::viewport_set_positional_shadow_atlas_quadrant_subdivision(p_viewport, p_quadrant,
			p_subdivision);
}

void ViewportRecordingServer::viewport_set_vrs_mode(RID p_viewport, int32_t p_mode) {
	record("set_vrs_mode " + std::to_string(p_mode));
	RenderingServerDefault::viewport_set_vrs_mode(p_viewport, p_mode);
}

void ViewportRecordingServer::viewport_set_default_canvas_item_texture_filter(RID p_viewport,
		RenderingServerEnums::CanvasItemTextureFilter p_filter) {
	record("set_default_canvas_item_texture_filter " + std::to_string(int(p_filter)));
	RenderingServerDefault::viewport_set_default_canvas_item_texture_filter(p_viewport, p_filter);
}

void ViewportRecordingServer::viewport_set_default_canvas_item_texture_repeat(RID p_viewport,
		RenderingServerEnums::CanvasItemTextureRepeat p_repeat) {
	record("set_default_canvas_item_texture_repeat " + std::to_string(int(p_repeat)));
	RenderingServerDefault::viewport_set_default_canvas_item_texture_repeat(p_viewport, p_repeat);
}

void ViewportRecordingServer::viewport_set_update_mode(RID p_viewport, RenderingServerEnums::ViewportUpdateMode p_mode) {
	record("set_update_mode " + std::to_string(int(p_mode)));
	RenderingServerDefault::viewport_set_update_mode(p_viewport, p_mode);
}

void ViewportInputNode::take_part(bool p_input, bool p_shortcut, bool p_unhandled_key, bool p_unhandled) {
	set_process_input(p_input);
	set_process_shortcut_input(p_shortcut);
	set_process_unhandled_key_input(p_unhandled_key);
	set_process_unhandled_input(p_unhandled);
}

void ViewportInputNode::seen(const std::string &p_stage, const Ref<InputEvent> &p_event) {
	if (log != nullptr) {
		log->push_back(p_stage + " " + std::string(String(get_name()).utf8().get_data()));
	}
	if (const InputEventMouse *mouse = Object::cast_to<InputEventMouse>(p_event.ptr())) {
		last_mouse_position = mouse->get_position();
	}
	if (p_stage == handles_in) {
		get_viewport()->set_input_as_handled();
	}
	if (on_event) {
		on_event(this);
	}
}

void ViewportTreeFixture::SetUp() {
	if (!ClassDB::class_exists("RenderingServer")) {
		ClassDB::register_abstract_class<RenderingServer>();
		ClassDB::register_abstract_class<RenderingServerDefault>();
	}
	settings = memnew<ProjectSettings>();
	pool = memnew<WorkerThreadPool>(true);
	pool->init(2);
	message_queue = memnew<MessageQueue>();
	RasterizerDummy::make_current();
	server = memnew<ViewportRecordingServer>();
	server->init();
	tree = memnew<SceneTree>();
	tree->initialize();
}

void ViewportTreeFixture::TearDown() {
	tree->finalize();
	memdelete(tree);
	message_queue->flush();
	server->finish();
	memdelete(server);
	memdelete(message_queue);
	memdelete(pool);
	memdelete(settings);
}

ViewportInputNode *ViewportTreeFixture::make_input_node(const char *p_name) {
	ViewportInputNode *node = memnew<ViewportInputNode>();
	node->set_name(p_name);
	node->log = &log;
	return node;
}

Ref<InputEventKey> viewport_test_key(Key p_key) {
	Ref<InputEventKey> key;
	key.instantiate();
	key->set_keycode(p_key);
	key->set_pressed(true);
	return key;
}

Ref<InputEventMouseButton> viewport_test_click(const Vector2 &p_position) {
	Ref<InputEventMouseButton> click;
	click.instantiate();
	click->set_position(p_position);
	click->set_global_position(p_position);
	click->set_button_index(MouseButton::LEFT);
	click->set_pressed(true);
	return click;
}
