// Test support for 2D items: the fixture's set-up and the recording item's signal connections.
#include "canvas_item_test_support.h"

#include "core/object/callable_mp.h"

void CanvasLogItem::listen_to_signals() {
	connect("visibility_changed", callable_mp(this, &CanvasLogItem::signal_visibility_changed));
	connect("hidden", callable_mp(this, &CanvasLogItem::signal_hidden));
	connect("draw", callable_mp(this, &CanvasLogItem::signal_draw));
}

void CanvasTreeFixture::SetUp() {
	if (!ClassDB::class_exists("RenderingServer")) {
		ClassDB::register_abstract_class<RenderingServer>();
		ClassDB::register_abstract_class<RenderingServerDefault>();
	}
	settings = memnew<ProjectSettings>();
	pool = memnew<WorkerThreadPool>(true);
	pool->init(2);
	message_queue = memnew<MessageQueue>();
	RasterizerDummy::make_current();
	server = memnew<RenderingServerDefault>(false);
	server->init();
	tree = memnew<SceneTree>();
	tree->initialize();
}

void CanvasTreeFixture::TearDown() {
	tree->finalize();
	memdelete(tree);
	message_queue->flush();
	server->finish();
	memdelete(server);
	memdelete(message_queue);
	memdelete(pool);
	memdelete(settings);
}

CanvasLogItem *CanvasTreeFixture::make_item(const char *p_name, CanvasTestLog *p_log) {
	CanvasLogItem *item = memnew<CanvasLogItem>();
	item->set_name(p_name);
	item->log = p_log;
	if (p_log != nullptr) {
		item->listen_to_signals();
	}
	return item;
}

void CanvasTreeFixture::flush() {
	message_queue->flush();
	tree->flush_ugc_queue();
	tree->flush_transform_changes();
}
