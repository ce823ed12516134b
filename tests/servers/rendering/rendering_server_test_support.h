// Test support: a rendering server on the dummy back end, single-threaded or with a render thread.
#pragma once

#include "core/config/project_settings.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/worker_thread_pool.h"
#include "core/os/memory.h"
#include "servers/rendering/dummy/rasterizer_dummy.h"
#include "servers/rendering/rendering_server_default.h"

#include <gtest/gtest.h>

// Starts the server the way the start-up does, on the main thread, and finishes it at the end.
class RenderingServerTestBase : public testing::TestWithParam<bool> {
protected:
	ProjectSettings *settings = nullptr;
	WorkerThreadPool *pool = nullptr;
	MessageQueue *message_queue = nullptr;
	RenderingServerDefault *server = nullptr;
	bool finished = false;

	bool threaded() const { return GetParam(); }

	// The back end the server creates; a test may register a recording one instead.
	virtual void register_back_end() { RasterizerDummy::make_current(); }

	void SetUp() override {
		if (!ClassDB::class_exists("RenderingServer")) {
			ClassDB::register_abstract_class<RenderingServer>();
			ClassDB::register_abstract_class<RenderingServerDefault>();
		}
		settings = memnew<ProjectSettings>();
		pool = memnew<WorkerThreadPool>(true);
		pool->init(4);
		message_queue = memnew<MessageQueue>();
		register_back_end();
		server = memnew<RenderingServerDefault>(threaded());
		server->init();
	}

	void finish_server() {
		if (!finished) {
			server->finish();
			finished = true;
		}
	}

	void TearDown() override {
		finish_server();
		memdelete(server);
		message_queue->flush();
		memdelete(message_queue);
		memdelete(pool);
		memdelete(settings);
	}

	// Everything queued so far has run, and the deferred post-draw steps too.
	void settle() {
		server->sync();
		message_queue->flush();
	}
};

inline std::string rendering_server_mode_name(const testing::TestParamInfo<bool> &p_info) {
	return p_info.param ? "RenderThread" : "MainThread";
}
