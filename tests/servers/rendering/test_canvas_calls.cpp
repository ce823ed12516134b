// Tests of the canvas item calls: what the canvas culler records, from the main thread or a worker.
#include "servers/rendering/renderer_canvas_cull.h"

#include "servers/rendering/rendering_server_globals.h"
#include "tests/servers/rendering/rendering_server_test_support.h"
#include "tests/test_support/report_capture.h"

#include <thread>

namespace {

class CanvasCallsTest : public RenderingServerTestBase {
protected:
	const RendererCanvasCull::Item *item_record(RID p_item) {
		return RenderingServerGlobals::canvas->get_canvas_item(p_item);
	}
};

INSTANTIATE_TEST_SUITE_P(Modes, CanvasCallsTest, testing::Bool(), rendering_server_mode_name);

TEST_P(CanvasCallsTest, DrawingCallsAreRecordedWithTheValuesOfTheCall) {
	const RID item = server->canvas_item_create();
	std::thread worker([this, item] {
		Vector<Vector2> points;
		points.push_back(Vector2(1, 2));
		points.push_back(Vector2(3, 4));
		points.push_back(Vector2(5, 6));
		server->canvas_item_add_polygon(item, points, Vector<Color>());
		points.ptrw()[0] = Vector2(-100, -100); // after the call: the queued polygon keeps (1, 2)
		server->canvas_item_add_circle(item, Vector2(7, 8), 5, Color(1, 0, 0), true);
		server->canvas_item_add_ellipse(item, Vector2(7, 8), 5, 5, Color(1, 0, 0), true);
		server->canvas_item_add_line(item, Vector2(), Vector2(9, 9), Color(), 2.0f);
		server->canvas_item_set_transform(item, Transform2D(0, Vector2(10, 20)));
		server->canvas_item_set_z_index(item, 3);
	});
	worker.join();
	server->sync();

	const RendererCanvasCull::Item *record = item_record(item);
	ASSERT_NE(record, nullptr);
	ASSERT_EQ(record->commands.size(), 4u);
	EXPECT_EQ(record->commands[0].type, RendererCanvasCull::Command::TYPE_POLYGON);
	EXPECT_EQ(record->commands[0].points[0], Vector2(1, 2));
	// A circle is recorded exactly as the ellipse with both radii equal.
	const RendererCanvasCull::Command &circle = record->commands[1];
	const RendererCanvasCull::Command &ellipse = record->commands[2];
	EXPECT_EQ(circle.type, RendererCanvasCull::Command::TYPE_ELLIPSE);
	EXPECT_EQ(circle.from, ellipse.from);
	EXPECT_EQ(circle.radii, Vector2(5, 5));
	EXPECT_EQ(circle.radii, ellipse.radii);
	EXPECT_EQ(circle.antialiased, ellipse.antialiased);
	EXPECT_EQ(record->commands[3].width, 2.0f);
	EXPECT_EQ(record->transform.get_origin(), Vector2(10, 20));
	EXPECT_EQ(record->z_index, 3);
	server->free_rid(item);
}

TEST_P(CanvasCallsTest, TheDebugRedrawQueryCountsAndBadItemsAreReported) {
	server->draw(false, 0);
	server->sync();
	server->canvas_item_set_debug_redraw(true);
	server->draw(false, 0);
	server->sync();
	EXPECT_TRUE(server->canvas_item_get_debug_redraw());
	EXPECT_TRUE(server->has_changed());
	EXPECT_TRUE(server->canvas_texture_create().is_null()); // the dummy keeps no canvas textures

	const RID item = server->canvas_item_create();
	ReportCapture capture;
	server->canvas_item_set_parent(item, item);
	server->canvas_item_add_rect(RID::from_uint64(99), Rect2(), Color(), false);
	server->sync();
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].message, "A canvas item can't be its own parent.");
	EXPECT_EQ(capture.reports()[1].error, "Parameter \"canvas_item\" is null.");
	EXPECT_TRUE(item_record(item)->parent.is_null());
	server->free_rid(item);
}

} // namespace
