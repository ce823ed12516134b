// Tests of RenderingServerDefault: routing by thread, the render thread's life, the frame and freeing.
#include "servers/rendering/rendering_server_default.h"

#include "core/io/image.h"
#include "core/object/callable_mp.h"
#include "core/object/object.h"
#include "core/os/thread.h"
#include "servers/rendering/renderer_canvas_cull.h"
#include "servers/rendering/renderer_compositor.h"
#include "servers/rendering/rendering_server_globals.h"
#include "tests/servers/rendering/rendering_server_test_support.h"
#include "tests/test_support/report_capture.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records frame signals and callbacks in the order they arrive.
class ServerFrameRecorder : public Object {
	ZMCLASS(ServerFrameRecorder, Object);

public:
	std::vector<std::string> log;
	RenderingServer *server = nullptr;

	void pre_draw() { log.push_back("pre"); }
	void post_draw() { log.push_back("post"); }
	void first_callback() {
		log.push_back("first");
		server->request_frame_drawn_callback(callable_mp(this, &ServerFrameRecorder::second_callback));
	}
	void second_callback() { log.push_back("second"); }
	void takes_an_argument(int) { log.push_back("never"); }
	void note_render_thread() { log.push_back(server->is_on_render_thread() ? "on" : "off"); }
	// Runs inside a queued command: the call it makes runs at once, before the rest of the queue.
	RID item;
	void modulate_from_inside() {
		server->canvas_item_set_modulate(item, Color(0, 1, 0, 1));
		log.push_back(RenderingServerGlobals::canvas->get_canvas_item(item)->modulate == Color(0, 1, 0, 1)
						? "direct"
						: "queued");
	}
};

class RenderingServerDefaultTest : public RenderingServerTestBase {};

INSTANTIATE_TEST_SUITE_P(Modes, RenderingServerDefaultTest, testing::Bool(), rendering_server_mode_name);

TEST_P(RenderingServerDefaultTest, TheServerThreadFollowsTheMode) {
	EXPECT_EQ(server->is_on_render_thread(), !threaded());
	EXPECT_EQ(server->get_server_thread() != 1, threaded());
	EXPECT_EQ(server->get_server_task_id() != -1, threaded());
	EXPECT_NE(RenderingServerGlobals::canvas, nullptr);
	EXPECT_EQ(RenderingServerGlobals::threaded, threaded());
	EXPECT_FALSE(server->is_low_end());

	ServerFrameRecorder recorder;
	recorder.server = server;
	server->call_on_render_thread(callable_mp(&recorder, &ServerFrameRecorder::note_render_thread));
	if (!threaded()) {
		EXPECT_EQ(recorder.log.size(), 1u); // ran before the call returned
	}
	server->sync();
	EXPECT_EQ(recorder.log, (std::vector<std::string>{ "on" }));

	finish_server();
	EXPECT_EQ(server->get_server_thread(), 1u);
	EXPECT_EQ(server->get_server_task_id(), -1);
}

TEST_P(RenderingServerDefaultTest, WaitersWakeWithTheirOwnAnswersAndDroppedArgumentsLive) {
	std::vector<std::thread> waiters;
	std::atomic<int> done{ 0 };
	RID multimeshes[3];
	float answers[3] = { -1, -1, -1 };
	for (int i = 0; i < 3; i++) {
		waiters.emplace_back([this, i, &done, &multimeshes, &answers] {
			multimeshes[i] = server->multimesh_create();
			{
				// The caller lets go of its buffer at once; the queued call keeps it alive.
				Vector<float> floats;
				floats.resize(4);
				floats.ptrw()[0] = float(i + 10);
				server->multimesh_set_buffer(multimeshes[i], floats);
			}
			const Vector<float> buffer = server->multimesh_get_buffer(multimeshes[i]);
			answers[i] = buffer.size() == 4 ? buffer[0] : -2.0f;
			done++;
		});
	}
	while (done.load() < 3) {
		server->sync();
		std::this_thread::yield();
	}
	for (std::thread &waiter : waiters) {
		waiter.join();
	}
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(answers[i], float(i + 10)) << i; // each waiter woke with its own answer
		server->free_rid(multimeshes[i]);
	}

	ServerFrameRecorder recorder;
	recorder.server = server;
	recorder.item = server->canvas_item_create();
	server->call_on_render_thread(callable_mp(&recorder, &ServerFrameRecorder::modulate_from_inside));
	server->sync();
	EXPECT_EQ(recorder.log, (std::vector<std::string>{ "direct" }));
	server->free_rid(recorder.item);
}

TEST_P(RenderingServerDefaultTest, CanvasCallsFromAWorkerReachTheCullerInOrder) {
	RID canvas;
	RID item;
	std::thread worker([this, &canvas, &item] {
		canvas = server->canvas_create();
		item = server->canvas_item_create();
		server->canvas_item_set_parent(item, canvas);
		server->canvas_item_add_rect(item, Rect2(0, 0, 1, 1), Color(1, 0, 0, 1), false); // cleared next
		server->canvas_item_clear(item);
		for (int i = 0; i < 3; i++) {
			server->canvas_item_add_rect(item, Rect2(real_t(i), 0, 4, 4), Color(0, 0, 1, 1), i == 1);
		}
	});
	worker.join();
	EXPECT_TRUE(canvas.is_valid());
	EXPECT_TRUE(item.is_valid());
	settle();

	const RendererCanvasCull::Item *record = RenderingServerGlobals::canvas->get_canvas_item(item);
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->parent, canvas);
	ASSERT_EQ(record->commands.size(), 3u);
	for (uint32_t i = 0; i < 3; i++) {
		EXPECT_EQ(record->commands[i].rect.position.x, real_t(i));
		EXPECT_EQ(record->commands[i].antialiased, i == 1);
	}
	server->free_rid(item);
	server->free_rid(canvas);
	settle();
	EXPECT_EQ(RenderingServerGlobals::canvas->get_canvas_item(item), nullptr);
}

TEST_P(RenderingServerDefaultTest, AQueryFromAWorkerWaitsForTheServerThread) {
	Vector<uint8_t> pixels;
	pixels.resize(2 * 2 * 3);
	for (int i = 0; i < pixels.size(); i++) {
		pixels.ptrw()[i] = uint8_t(i);
	}
	Ref<Image> image(memnew<Image>(2, 2, false, Image::FORMAT_RGB8, pixels));

	std::atomic<bool> done{ false };
	Ref<Image> first;
	Ref<Image> second;
	RID texture;
	std::thread worker([&] {
		texture = server->texture_2d_create(image);
		first = server->texture_2d_get(texture);
		second = server->texture_2d_get(texture);
		done = true;
	});
	if (!threaded()) {
		// Only the main thread runs the queue: the worker's query waits for it.
		std::this_thread::sleep_for(std::chrono::milliseconds(30));
		EXPECT_FALSE(done.load());
	}
	while (!done.load()) {
		server->sync();
		std::this_thread::yield();
	}
	worker.join();

	ASSERT_TRUE(first.is_valid());
	EXPECT_EQ(first, second); // the same stored object both times
	EXPECT_NE(first, image);  // a copy made when the texture was created
	EXPECT_EQ(first->get_format(), Image::FORMAT_RGB8);
	EXPECT_EQ(first->get_width(), 2);
	EXPECT_EQ(first->get_data(), pixels);

	// Proxies, placeholders and layers have no image under the dummy, and say nothing about it.
	{
		ReportCapture quiet;
		const RID proxy = server->texture_proxy_create(texture);
		const RID placeholder = server->texture_2d_placeholder_create();
		EXPECT_TRUE(server->texture_2d_get(proxy).is_null());
		EXPECT_TRUE(server->texture_2d_layer_get(texture, 0).is_null());
		EXPECT_EQ(server->texture_get_format(texture), int32_t(Image::FORMAT_MAX));
		server->texture_2d_update(texture, image, 0);
		EXPECT_EQ(server->texture_2d_get(texture), first); // the dummy keeps the first image
		server->texture_replace(texture, placeholder); // frees the placeholder
		server->free_rid(proxy);
		settle();
		EXPECT_EQ(quiet.count(), 0u);
	}

	server->free_rid(texture);
	settle();
	ReportCapture capture;
	EXPECT_TRUE(server->texture_2d_get(texture).is_null());
	EXPECT_EQ(capture.only().error, "Parameter \"t\" is null.");
}

TEST_P(RenderingServerDefaultTest, DrawRunsThePreAndPostStepsInOrder) {
	ServerFrameRecorder recorder;
	recorder.server = server;
	server->connect("frame_pre_draw", callable_mp(&recorder, &ServerFrameRecorder::pre_draw));
	server->connect("frame_post_draw", callable_mp(&recorder, &ServerFrameRecorder::post_draw));
	server->request_frame_drawn_callback(callable_mp(&recorder, &ServerFrameRecorder::first_callback));
	server->request_frame_drawn_callback(callable_mp(&recorder, &ServerFrameRecorder::takes_an_argument));

	const uint64_t frame_before = RendererCompositor::get_singleton()->get_frame_number();
	{
		ReportCapture capture;
		server->draw(false, 0.016);
		settle();
		// The failing callback is reported; the one requested during the pass still runs in it.
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "_run_post_draw_steps");
		EXPECT_EQ(capture.only().error.rfind("Error calling frame drawn function: ", 0), 0u)
				<< capture.only().error;
	}
	EXPECT_EQ(recorder.log, (std::vector<std::string>{ "pre", "first", "second", "post" }));
	EXPECT_EQ(RendererCompositor::get_singleton()->get_frame_number(), frame_before + 1);

	recorder.log.clear();
	server->draw(false, 0.016);
	settle();
	EXPECT_EQ(recorder.log, (std::vector<std::string>{ "pre", "post" })); // each callback runs once
	server->disconnect("frame_pre_draw", callable_mp(&recorder, &ServerFrameRecorder::pre_draw));
	server->disconnect("frame_post_draw", callable_mp(&recorder, &ServerFrameRecorder::post_draw));
}

TEST_P(RenderingServerDefaultTest, DrawFromAWorkerIsRefusedAndChangesNothing) {
	const RID canvas = server->canvas_create();
	server->canvas_set_modulate(canvas, Color(1, 1, 1, 0.5));
	EXPECT_TRUE(server->has_changed());
	const uint64_t frame_before = RendererCompositor::get_singleton()->get_frame_number();

	ServerFrameRecorder recorder;
	server->connect("frame_pre_draw", callable_mp(&recorder, &ServerFrameRecorder::pre_draw));
	{
		ReportCapture capture;
		std::thread worker([this] { server->draw(false, 0.016); });
		worker.join();
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().function, "draw");
		EXPECT_EQ(capture.only().error, "Condition \"!Thread::is_main_thread()\" is true.");
		EXPECT_EQ(capture.only().message,
				"Manually triggering the draw function from the RenderingServer can only be done on the main thread. "
				"Call this function from the main thread or use call_deferred().");
	}
	settle();
	EXPECT_TRUE(server->has_changed());
	EXPECT_TRUE(recorder.log.empty());
	EXPECT_EQ(RendererCompositor::get_singleton()->get_frame_number(), frame_before);

	server->draw(false, 0.0);
	EXPECT_FALSE(server->has_changed());
	settle();
	server->disconnect("frame_pre_draw", callable_mp(&recorder, &ServerFrameRecorder::pre_draw));
	server->free_rid(canvas);
}

TEST_P(RenderingServerDefaultTest, FreeingNullForeignAndStaleRidsDoesNothing) {
	const RID item = server->canvas_item_create();
	server->free_rid(item);
	server->free_rid(RID());
	settle();
	ReportCapture capture;
	server->free_rid(item); // stale: nobody owns it any more
	server->free_rid(RID::from_uint64(0x7FFFFFFF00000005));
	server->canvas_item_set_visible(item, false);
	settle();
	// Only the culler's own check on the stale item speaks.
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Parameter \"canvas_item\" is null.");
}

TEST_P(RenderingServerDefaultTest, ShutdownReportsAndFreesLiveRecords) {
	server->canvas_item_create();
	server->sync();
	const std::string output = captured_stderr([this] { finish_server(); });
	EXPECT_NE(output.find("ERROR: 1 RID allocations of type 'CanvasItem' were leaked at exit."), std::string::npos)
			<< output;
}

} // namespace
