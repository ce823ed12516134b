// Tests of the server-level calls: test cube, convex meshes, clear colour, adapter, boot image, vsync, interpolation.
#include "servers/rendering/rendering_server_default.h"

#include "core/io/image.h"
#include "core/math/plane.h"
#include "core/os/thread.h"
#include "servers/rendering/renderer_canvas_cull.h"
#include "servers/rendering/renderer_scene_cull.h"
#include "servers/rendering/rendering_display_hooks.h"
#include "servers/rendering/rendering_server_globals.h"
#include "tests/servers/rendering/rendering_server_test_support.h"
#include "tests/test_support/report_capture.h"

#include <string>
#include <vector>

namespace {

using namespace RenderingServerEnums;

// Records what the server hands the compositor and on which thread.
class RecordingRasterizer : public RasterizerDummy {
public:
	static inline std::vector<int> boot_stretch_modes;
	static inline std::vector<bool> boot_image_valid;
	static inline std::vector<Thread::ID> boot_threads;

	static RendererCompositor *create_recording() { return memnew<RecordingRasterizer>(); }

	void set_boot_image(const Ref<Image> &p_image, const Color &, SplashStretchMode p_stretch_mode, bool) override {
		boot_stretch_modes.push_back(p_stretch_mode);
		boot_image_valid.push_back(p_image.is_valid());
		boot_threads.push_back(Thread::get_caller_id());
	}
};

class RenderingServerOperationsTest : public RenderingServerTestBase {
protected:
	void register_back_end() override {
		RecordingRasterizer::boot_stretch_modes.clear();
		RecordingRasterizer::boot_image_valid.clear();
		RecordingRasterizer::boot_threads.clear();
		RasterizerDummy::make_current();
		RendererCompositor::create_func = RecordingRasterizer::create_recording;
	}
};

INSTANTIATE_TEST_SUITE_P(Modes, RenderingServerOperationsTest, testing::Bool(), rendering_server_mode_name);

TEST_P(RenderingServerOperationsTest, TheTestCubeIsMadeOnceAndFreedAtFinish) {
	const RID cube = server->get_test_cube();
	EXPECT_EQ(server->get_test_cube(), cube);
	ASSERT_EQ(server->mesh_get_surface_count(cube), 1);
	const RenderingServerTypes::SurfaceData surface = server->mesh_get_surface(cube, 0);
	EXPECT_EQ(surface.vertex_count, 36u);
	EXPECT_EQ(surface.index_count, 36u);
	EXPECT_EQ(surface.aabb.position, Vector3(-1, -1, -1));
	EXPECT_EQ(surface.aabb.size, Vector3(2, 2, 2));
	const uint64_t expected = ARRAY_FORMAT_VERTEX | ARRAY_FORMAT_NORMAL | ARRAY_FORMAT_TANGENT | ARRAY_FORMAT_TEX_UV |
			ARRAY_FORMAT_INDEX | ARRAY_FLAG_FORMAT_CURRENT_VERSION;
	EXPECT_EQ(surface.format, expected);
	// Finishing frees the cube, so no mesh is left for the owner to report.
	const std::string output = captured_stderr([this] { finish_server(); });
	EXPECT_EQ(output.find("leaked at exit"), std::string::npos) << output;
}

TEST_P(RenderingServerOperationsTest, ConvexFacesAreFannedIntoTriangles) {
	Geometry3D::MeshData quad;
	quad.vertices.push_back(Vector3(0, 0, 0));
	quad.vertices.push_back(Vector3(1, 0, 0));
	quad.vertices.push_back(Vector3(1, 1, 0));
	quad.vertices.push_back(Vector3(0, 1, 0));
	for (int32_t third : { 2, 9 }) { // the second face names a vertex that does not exist
		Geometry3D::MeshData::Face face;
		face.plane = Plane(Vector3(0, 0, 1), 0);
		for (int32_t index : { 0, 1, third, 3 }) {
			face.indices.push_back(index);
		}
		quad.faces.push_back(std::move(face));
	}

	const RID mesh = server->mesh_create();
	ReportCapture capture;
	server->mesh_add_surface_from_mesh_data(mesh, quad);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_NE(capture.only().error.find("vertex_count"), std::string::npos) << capture.only().error;
	const RenderingServerTypes::SurfaceData surface = server->mesh_get_surface(mesh, 0);
	ASSERT_EQ(surface.vertex_count, 6u); // (0, 1, 2) and (0, 2, 3); the broken face adds nothing
	const float *positions = reinterpret_cast<const float *>(surface.vertex_data.ptr());
	const float expected[18] = { 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0 };
	EXPECT_TRUE(std::equal(expected, expected + 18, positions));

	const RID cube = server->mesh_create();
	Vector<Plane> planes;
	for (int axis = 0; axis < 3; axis++) {
		Vector3 normal;
		normal[axis] = 1;
		planes.push_back(Plane(normal, 1));
		planes.push_back(Plane(-normal, 1));
	}
	server->mesh_add_surface_from_planes(cube, planes);
	EXPECT_EQ(server->mesh_get_surface(cube, 0).vertex_count, 36u); // six quads
	server->free_rid(mesh);
	server->free_rid(cube);
}

TEST_P(RenderingServerOperationsTest, BootImageWaitsForTheCompositorAndMapsTheScaleFlag) {
	Ref<Image> image(memnew<Image>(1, 1, false, Image::FORMAT_RGB8, Vector<uint8_t>({ 1, 2, 3 })));
	server->draw(false, 0);
	server->sync();
	EXPECT_FALSE(server->has_changed());
	server->set_boot_image(image, Color(), true);
	server->set_boot_image(Ref<Image>(), Color(), false);
	EXPECT_TRUE(server->has_changed());
	// Waited for: the compositor has both by now, on the server thread.
	EXPECT_EQ(RecordingRasterizer::boot_stretch_modes,
			(std::vector<int>{ SPLASH_STRETCH_MODE_KEEP, SPLASH_STRETCH_MODE_DISABLED }));
	EXPECT_EQ(RecordingRasterizer::boot_image_valid, (std::vector<bool>{ true, false }));
	for (Thread::ID thread : RecordingRasterizer::boot_threads) {
		EXPECT_EQ(thread, server->get_server_thread());
	}
}

TEST_P(RenderingServerOperationsTest, AdapterQuestionsCountAsChangesAndVsyncRunsOnTheServerThread) {
	server->draw(false, 0);
	server->sync();
	EXPECT_TRUE(server->get_video_adapter_name().is_empty());
	EXPECT_TRUE(server->has_changed()); // though it only reads
	EXPECT_EQ(server->get_maximum_viewport_size(), Vector2i());

	static std::vector<std::pair<int32_t, Thread::ID>> vsync_calls;
	vsync_calls.clear();
	RenderingDisplayHooks::window_set_vsync_mode = [](int32_t p_mode, int32_t) {
		vsync_calls.push_back({ p_mode, Thread::get_caller_id() });
	};
	server->window_set_vsync_mode(2, 0);
	server->sync();
	RenderingDisplayHooks::window_set_vsync_mode = nullptr;
	ASSERT_EQ(vsync_calls.size(), 1u);
	EXPECT_EQ(vsync_calls[0].first, 2);
	EXPECT_EQ(vsync_calls[0].second, server->get_server_thread());
}

TEST_P(RenderingServerOperationsTest, ClearColourAndInterpolationAreSetAtOnce) {
	EXPECT_EQ(server->get_default_clear_color(), Color(0, 0, 0, 1));
	server->set_default_clear_color(Color(0.25, 0.5, 0.75, 1));
	EXPECT_EQ(server->get_default_clear_color(), Color(0.25, 0.5, 0.75, 1));

	server->set_physics_interpolation_enabled(true);
	EXPECT_TRUE(RenderingServerGlobals::canvas->interpolation_enabled);
	EXPECT_TRUE(static_cast<RendererSceneCull *>(RenderingServerGlobals::scene)->is_physics_interpolation_enabled());
	server->tick();
	server->pre_draw(true);
	server->gi_set_use_half_resolution(true);
	server->sync();
	EXPECT_TRUE(static_cast<RendererSceneCull *>(RenderingServerGlobals::scene)->is_gi_half_resolution());
}

} // namespace
