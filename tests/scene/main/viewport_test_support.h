// Test support for viewports: a rendering server that records the viewport calls, a tree on it and an input node.
#pragma once

#include "core/config/project_settings.h"
#include "core/input/input_event.h"
#include "core/object/message_queue.h"
#include "core/object/worker_thread_pool.h"
#include "scene/main/node.h"
#include "scene/main/scene_tree.h"
#include "scene/main/viewport.h"
#include "scene/main/window.h"
#include "servers/rendering/rendering_server_default.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ViewportCallLog = std::vector<std::string>;

// The default server on the calling thread, logging the viewport settings calls as "<call> <arguments>".
class ViewportRecordingServer : public RenderingServerDefault {
	void record(const std::string &p_call) { calls.push_back(p_call); }

public:
	ViewportCallLog calls;

	ViewportRecordingServer() :
			RenderingServerDefault(false) {}

	void viewport_set_size(RID p_viewport, int p_width, int p_height, int p_view_count) override;
	void viewport_set_global_canvas_transform(RID p_viewport, const Transform2D &p_transform) override;
	void viewport_set_msaa_2d(RID p_viewport, int32_t p_msaa) override;
	void viewport_set_msaa_3d(RID p_viewport, int32_t p_msaa) override;
	void viewport_set_screen_space_aa(RID p_viewport, int32_t p_mode) override;
	void viewport_set_use_taa(RID p_viewport, bool p_enabled) override;
	void viewport_set_transparent_background(RID p_viewport, bool p_enabled) override;
	void viewport_set_mesh_lod_threshold(RID p_viewport, float p_pixels) override;
	void viewport_set_canvas_cull_mask(RID p_viewport, uint32_t p_mask) override;
	void viewport_set_sdf_oversize_and_scale(RID p_viewport, int32_t p_oversize, int32_t p_scale) override;
	void viewport_set_positional_shadow_atlas_size(RID p_viewport, int p_size, bool p_16_bits) override;
	void viewport_set_positional_shadow_atlas_quadrant_subdivision(RID p_viewport, int p_quadrant,
			int p_subdivision) override;
	void viewport_set_vrs_mode(RID p_viewport, int32_t p_mode) override;
	void viewport_set_default_canvas_item_texture_filter(RID p_viewport,
			RenderingServerEnums::CanvasItemTextureFilter p_filter) override;
	void viewport_set_default_canvas_item_texture_repeat(RID p_viewport,
			RenderingServerEnums::CanvasItemTextureRepeat p_repeat) override;
	void viewport_set_update_mode(RID p_viewport, RenderingServerEnums::ViewportUpdateMode p_mode) override;
};

// A node taking part in every input stage; each stage it sees is logged as "<stage> <name>".
class ViewportInputNode : public Node {
	ZMCLASS(ViewportInputNode, Node);

public:
	ViewportCallLog *log = nullptr;
	// The stage ("input", "shortcut", "unhandled_key", "unhandled") in which the node marks the event handled.
	std::string handles_in;
	std::function<void(ViewportInputNode *)> on_event;
	Vector2 last_mouse_position;

	void take_part(bool p_input, bool p_shortcut, bool p_unhandled_key, bool p_unhandled);

protected:
	static void _bind_methods() {}
	void input(const Ref<InputEvent> &p_event) override { seen("input", p_event); }
	void shortcut_input(const Ref<InputEvent> &p_event) override { seen("shortcut", p_event); }
	void unhandled_key_input(const Ref<InputEvent> &p_event) override { seen("unhandled_key", p_event); }
	void unhandled_input(const Ref<InputEvent> &p_event) override { seen("unhandled", p_event); }

private:
	void seen(const std::string &p_stage, const Ref<InputEvent> &p_event);
};

// A scene tree whose root and viewports talk to a recording rendering server.
class ViewportTreeFixture : public testing::Test {
protected:
	ViewportCallLog log;
	ProjectSettings *settings = nullptr;
	WorkerThreadPool *pool = nullptr;
	MessageQueue *message_queue = nullptr;
	ViewportRecordingServer *server = nullptr;
	SceneTree *tree = nullptr;

	void SetUp() override;
	void TearDown() override;

	Window *root() const { return tree->get_root(); }
	ViewportInputNode *make_input_node(const char *p_name);
	void flush() { message_queue->flush(); }
};

Ref<InputEventKey> viewport_test_key(Key p_key);
Ref<InputEventMouseButton> viewport_test_click(const Vector2 &p_position);
