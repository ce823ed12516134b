// Tests of the camera, viewport, sky and compositor calls: records kept in queue order, answers and frees.
#include "servers/rendering/renderer_scene_cull.h"
#include "servers/rendering/renderer_viewport.h"

#include "core/io/image.h"
#include "servers/rendering/rendering_server_globals.h"
#include "tests/servers/rendering/rendering_server_test_support.h"
#include "tests/test_support/report_capture.h"

#include <atomic>
#include <string>
#include <thread>

namespace {

using namespace RenderingServerEnums;

class ViewportCallsTest : public RenderingServerTestBase {
protected:
	RendererViewport *viewports() { return RenderingServerGlobals::viewport; }
	RendererSceneCull *scene() { return static_cast<RendererSceneCull *>(RenderingServerGlobals::scene); }
};

INSTANTIATE_TEST_SUITE_P(Modes, ViewportCallsTest, testing::Bool(), rendering_server_mode_name);

TEST_P(ViewportCallsTest, AViewportMadeOnAWorkerTakesItsSettingsInOrder) {
	RID viewport;
	RID canvas;
	std::atomic<bool> done{ false };
	ViewportUpdateMode mode_read = VIEWPORT_UPDATE_DISABLED;
	std::thread worker([&] {
		viewport = server->viewport_create();
		canvas = server->canvas_create();
		server->viewport_set_size(viewport, 640, 360);
		server->viewport_set_update_mode(viewport, VIEWPORT_UPDATE_ALWAYS);
		server->viewport_attach_canvas(viewport, canvas);
		server->viewport_set_canvas_transform(viewport, canvas, Transform2D(0, Vector2(5, 6)));
		server->viewport_attach_to_screen(viewport, Rect2(0, 0, 640, 360), 0);
		mode_read = server->viewport_get_update_mode(viewport); // runs after everything above
		done = true;
	});
	while (!done.load()) {
		server->sync();
		std::this_thread::yield();
	}
	worker.join();
	EXPECT_EQ(mode_read, VIEWPORT_UPDATE_ALWAYS);
	const RendererViewport::Viewport *record = viewports()->get_viewport(viewport);
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->size, Vector2i(640, 360));
	EXPECT_EQ(record->view_count, 1);
	ASSERT_TRUE(record->canvas_map.has(canvas));
	EXPECT_EQ(record->canvas_map[canvas].transform.get_origin(), Vector2(5, 6));
	EXPECT_EQ(server->viewport_find_attached_to_screen(0), viewport);
	EXPECT_TRUE(server->viewport_find_attached_to_screen(3).is_null());
	EXPECT_TRUE(server->viewport_get_render_target(viewport).is_null()); // the dummy makes no render targets
	EXPECT_TRUE(server->viewport_get_texture(viewport).is_null());

	server->free_rid(viewport);
	server->free_rid(canvas);
	server->sync();
	EXPECT_EQ(viewports()->get_viewport(viewport), nullptr);
}

TEST_P(ViewportCallsTest, QueriesCountAsChangesOnlyWhereTheyShould) {
	const RID viewport = server->viewport_create();
	server->draw(false, 0);
	server->sync();
	EXPECT_EQ(server->viewport_get_update_mode(viewport), VIEWPORT_UPDATE_WHEN_VISIBLE);
	EXPECT_FALSE(server->viewport_is_using_hdr_2d(viewport));
	EXPECT_EQ(server->viewport_get_measured_render_time_cpu(viewport), 0.0);
	EXPECT_FALSE(server->has_changed());
	EXPECT_EQ(server->viewport_get_render_info(viewport, VIEWPORT_RENDER_INFO_TYPE_VISIBLE,
					  VIEWPORT_RENDER_INFO_DRAW_CALLS_IN_FRAME),
			0);
	EXPECT_TRUE(server->has_changed());

	ReportCapture capture;
	EXPECT_EQ(server->viewport_get_render_info(viewport, VIEWPORT_RENDER_INFO_TYPE_MAX,
					  VIEWPORT_RENDER_INFO_OBJECTS_IN_FRAME),
			-1);
	EXPECT_NE(capture.only().error.find("RenderingServerEnums::VIEWPORT_RENDER_INFO_TYPE_MAX"), std::string::npos);
	capture.clear();
	server->viewport_set_size(viewport, -1, 10);
	server->sync();
	EXPECT_EQ(capture.only().error, "Condition \"p_width < 0 || p_height < 0 || p_view_count < 0\" is true.");
	capture.clear();
	server->viewport_set_canvas_transform(viewport, RID(), Transform2D());
	server->viewport_attach_canvas(viewport, RID::from_uint64(1234));
	server->sync();
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"!viewport->canvas_map.has(p_canvas)\" is true.");
	EXPECT_EQ(capture.reports()[1].error, "Parameter \"canvas\" is null.");
	server->free_rid(viewport);
}

TEST_P(ViewportCallsTest, CamerasSkiesAndCompositorsKeepRecordsUntilFreed) {
	const RID camera = server->camera_create();
	const RID sky = server->sky_create();
	const RID effect = server->compositor_effect_create();
	const RID compositor = server->compositor_create();
	server->camera_set_perspective(camera, 60, 0.5f, 100);
	server->camera_set_cull_mask(camera, 5);
	server->sky_set_mode(sky, SKY_MODE_REALTIME);
	server->sky_set_radiance_size(sky, 128);
	server->compositor_effect_set_enabled(effect, false);
	EXPECT_TRUE(server->sky_bake_panorama(sky, 1, false, Vector2i(8, 8)).is_null());
	server->sync();
	ASSERT_NE(scene()->get_camera(camera), nullptr);
	EXPECT_EQ(scene()->get_camera(camera)->fov, 60.0f);
	EXPECT_EQ(scene()->get_camera(camera)->visible_layers, 5u);
	EXPECT_EQ(scene()->get_sky(sky)->mode, SKY_MODE_REALTIME);
	EXPECT_EQ(scene()->get_sky(sky)->radiance_size, 128);

	for (const RID &rid : { camera, sky, effect, compositor }) {
		server->free_rid(rid);
	}
	server->sync();
	EXPECT_EQ(scene()->get_camera(camera), nullptr);
	EXPECT_EQ(scene()->get_sky(sky), nullptr);
	// Nothing is left for the owners to report at shutdown.
	const std::string output = captured_stderr([this] { finish_server(); });
	EXPECT_EQ(output.find("leaked at exit"), std::string::npos) << output;
}

} // namespace
