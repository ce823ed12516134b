// Test support for 2D items: a recording Node2D and a tree on a rendering server with the dummy back end.
#pragma once

#include "core/config/project_settings.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/object_db.h"
#include "core/object/worker_thread_pool.h"
#include "scene/2d/node_2d.h"
#include "scene/main/canvas_layer.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"
#include "servers/rendering/dummy/rasterizer_dummy.h"
#include "servers/rendering/renderer_canvas_cull.h"
#include "servers/rendering/rendering_server_default.h"
#include "servers/rendering/rendering_server_globals.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using CanvasTestLog = std::vector<std::string>;

// A Node2D that logs the CanvasItem notifications and the signals it emits as "<WHAT> <name>".
class CanvasLogItem : public Node2D {
	ZMCLASS(CanvasLogItem, Node2D);

public:
	CanvasTestLog *log = nullptr;
	std::function<void(CanvasLogItem *)> on_draw;

	void _notification(int p_what) {
		static const std::map<int, const char *> names = {
			{ NOTIFICATION_DRAW, "DRAW" },
			{ NOTIFICATION_VISIBILITY_CHANGED, "VISIBILITY_CHANGED" },
			{ NOTIFICATION_TRANSFORM_CHANGED, "TRANSFORM_CHANGED" },
			{ NOTIFICATION_ENTER_CANVAS, "ENTER_CANVAS" },
			{ NOTIFICATION_EXIT_CANVAS, "EXIT_CANVAS" },
		};
		const auto found = names.find(p_what);
		if (log != nullptr && found != names.end()) {
			record(found->second);
		}
		if (p_what == NOTIFICATION_DRAW && on_draw) {
			on_draw(this);
		}
	}

	void record(const std::string &p_what) {
		if (log != nullptr) {
			log->push_back(p_what + " " + std::string(String(get_name()).utf8().get_data()));
		}
	}
	void signal_visibility_changed() { record("visibility_changed"); }
	void signal_hidden() { record("hidden"); }
	void signal_draw() { record("draw"); }

	void listen_to_signals();

protected:
	static void _bind_methods() {}
};

// A scene tree whose 2D items draw into a rendering server running on the calling thread.
class CanvasTreeFixture : public testing::Test {
protected:
	// Outlives the tree, whose items write to it until they are freed.
	CanvasTestLog log;
	ProjectSettings *settings = nullptr;
	WorkerThreadPool *pool = nullptr;
	MessageQueue *message_queue = nullptr;
	RenderingServerDefault *server = nullptr;
	SceneTree *tree = nullptr;

	void SetUp() override;
	void TearDown() override;

	Window *root() const { return tree->get_root(); }
	CanvasLogItem *make_item(const char *p_name, CanvasTestLog *p_log = nullptr);
	// Runs the deferred calls (redraws, draw order), the unique group calls and the transform notifications.
	void flush();
	const RendererCanvasCull::Item *record(const CanvasItem *p_item) const {
		return RenderingServerGlobals::canvas->get_canvas_item(p_item->get_canvas_item());
	}
};
