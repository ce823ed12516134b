// Tests of the dummy back end: the compositor's frame counting and singletons, textures and utilities.
#include "servers/rendering/dummy/rasterizer_dummy.h"

#include "core/io/image.h"
#include "core/os/memory.h"
#include "servers/rendering/dummy/rasterizer_scene_dummy.h"
#include "servers/rendering/dummy/storage/effect_storages.h"
#include "servers/rendering/dummy/storage/mesh_storage.h"
#include "servers/rendering/rendering_server_globals.h"
#include "servers/rendering/dummy/storage/light_storage.h"
#include "servers/rendering/dummy/storage/texture_storage.h"
#include "servers/rendering/dummy/storage/utilities.h"
#include "servers/rendering/renderer_canvas_render.h"
#include "servers/rendering/rendering_display_hooks.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RasterizerDummyTest : public testing::Test {
protected:
	RasterizerDummy *rasterizer = nullptr;
	void SetUp() override {
		RasterizerDummy::make_current();
		rasterizer = static_cast<RasterizerDummy *>(RendererCompositor::create());
	}
	void TearDown() override { memdelete(rasterizer); }
};

TEST_F(RasterizerDummyTest, FramesCountFromOneAndTimeAddsUp) {
	EXPECT_EQ(rasterizer->get_frame_number(), 1u);
	EXPECT_EQ(rasterizer->get_frame_delta_time(), 0.0);
	EXPECT_EQ(rasterizer->get_total_time(), 0.0);
	rasterizer->begin_frame(0.016);
	rasterizer->end_frame(false);
	rasterizer->begin_frame(0.020);
	EXPECT_EQ(rasterizer->get_frame_number(), 3u);
	EXPECT_EQ(rasterizer->get_frame_delta_time(), 0.020);
	EXPECT_DOUBLE_EQ(rasterizer->get_total_time(), 0.036);
}

TEST_F(RasterizerDummyTest, EveryGetterGivesADummyAndTheFlagsAreOff) {
	EXPECT_EQ(RendererCompositor::get_singleton(), rasterizer);
	EXPECT_FALSE(RendererCompositor::low_end);
	EXPECT_FALSE(rasterizer->is_opengl());
	EXPECT_FALSE(rasterizer->can_create_resources_async());
	EXPECT_FALSE(rasterizer->is_xr_enabled());
	EXPECT_NE(rasterizer->get_canvas(), nullptr);
	EXPECT_NE(rasterizer->get_scene(), nullptr);
	EXPECT_NE(rasterizer->get_fog(), nullptr);
	EXPECT_NE(rasterizer->get_gi(), nullptr);
	EXPECT_NE(rasterizer->get_light_storage(), nullptr);
	EXPECT_NE(rasterizer->get_material_storage(), nullptr);
	EXPECT_NE(rasterizer->get_mesh_storage(), nullptr);
	EXPECT_NE(rasterizer->get_particles_storage(), nullptr);
	EXPECT_NE(rasterizer->get_texture_storage(), nullptr);
	EXPECT_NE(rasterizer->get_utilities(), nullptr);
	EXPECT_EQ(RendererCanvasRender::get_singleton(), rasterizer->get_canvas());
}

TEST_F(RasterizerDummyTest, EndFramePresentsOnlyWhenAsked) {
	static int swaps = 0;
	swaps = 0;
	RenderingDisplayHooks::swap_buffers = [] { swaps++; };
	rasterizer->end_frame(false);
	EXPECT_EQ(swaps, 0);
	rasterizer->end_frame(true);
	EXPECT_EQ(swaps, 1);
	RenderingDisplayHooks::swap_buffers = nullptr;
}

TEST_F(RasterizerDummyTest, ASecondCompositorKeepsTheFirstAsSingletons) {
	RendererCanvasRender *first_canvas = rasterizer->get_canvas();
	ReportCapture capture;
	RasterizerDummy *second = memnew<RasterizerDummy>();
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].function, "RendererCompositor");
	EXPECT_EQ(capture.reports()[0].message, "A RendererCompositor singleton already exists.");
	EXPECT_EQ(capture.reports()[1].message, "A RendererCanvasRender singleton already exists.");
	EXPECT_EQ(capture.reports()[1].error, "Condition \"singleton != nullptr\" is true.");
	EXPECT_EQ(RendererCompositor::get_singleton(), rasterizer);
	EXPECT_EQ(RendererCanvasRender::get_singleton(), first_canvas);
	memdelete(second);
	EXPECT_EQ(RendererCanvasRender::get_singleton(), nullptr); // destroying either one clears it
	EXPECT_EQ(RendererCompositor::get_singleton(), nullptr);
}

TEST_F(RasterizerDummyTest, TheCanvasRendererAnswersZeroAndAcceptsEverything) {
	RendererCanvasRender *canvas = rasterizer->get_canvas();
	EXPECT_EQ(canvas->request_polygon({}, {}, {}, {}, {}, {}, 0), 0u);
	EXPECT_TRUE(canvas->light_create().is_null());
	EXPECT_TRUE(canvas->occluder_polygon_create().is_null());
	EXPECT_TRUE(canvas->free(RID()));
	for (int source = 0; source <= RenderingServerEnums::PIPELINE_SOURCE_SPECIALIZATION; source++) {
		EXPECT_EQ(canvas->get_pipeline_compilations(RenderingServerEnums::PipelineSource(source)), 0u);
	}
}

TEST_F(RasterizerDummyTest, TexturesKeepACopyOfTheirImage) {
	RendererDummy::TextureStorage *storage = RendererDummy::TextureStorage::get_singleton();
	ASSERT_EQ(storage, rasterizer->get_texture_storage());
	Vector<uint8_t> pixels;
	pixels.resize(4);
	for (int i = 0; i < 4; i++) {
		pixels.ptrw()[i] = 7;
	}
	Ref<Image> image(memnew<Image>(2, 2, false, Image::FORMAT_R8, pixels));

	const RID texture = storage->texture_allocate();
	storage->texture_2d_initialize(texture, image);
	const Ref<Image> stored = storage->texture_2d_get(texture);
	ASSERT_TRUE(stored.is_valid());
	EXPECT_NE(stored, image);
	EXPECT_EQ(stored, storage->texture_2d_get(texture));
	EXPECT_EQ(stored->get_data(), pixels);

	const RID placeholder = storage->texture_allocate();
	storage->texture_2d_placeholder_initialize(placeholder);
	ReportCapture capture;
	EXPECT_TRUE(storage->texture_2d_get(placeholder).is_null());
	EXPECT_EQ(capture.count(), 0u);

	// Replacing frees the second texture and leaves the first as it was.
	storage->texture_replace(texture, placeholder);
	EXPECT_FALSE(storage->owns_texture(placeholder));
	EXPECT_EQ(storage->texture_2d_get(texture), stored);

	storage->texture_free(texture);
	storage->texture_free(texture);
	EXPECT_EQ(capture.only().error, "Parameter \"texture\" is null.");
	capture.clear();
	storage->texture_2d_initialize(texture, image);
	EXPECT_EQ(capture.only().error, "Parameter \"t\" is null.");
}

TEST_F(RasterizerDummyTest, UtilitiesFreeTexturesAndAnswerFixedValues) {
	RendererDummy::Utilities *utilities = RendererDummy::Utilities::get_singleton();
	ASSERT_EQ(utilities, rasterizer->get_utilities());
	RendererDummy::TextureStorage *storage = RendererDummy::TextureStorage::get_singleton();
	const RID texture = storage->texture_allocate();
	EXPECT_TRUE(utilities->free(texture));
	EXPECT_FALSE(utilities->free(texture)); // silently: nobody owns it now
	EXPECT_FALSE(utilities->free(RID()));

	const struct {
		const char *feature;
		bool expected;
	} features[] = { { "rgtc", true }, { "bptc", true }, { "s3tc", true }, { "etc2", true }, { "ETC2", false },
		{ "astc", false }, { "", false } };
	for (const auto &row : features) {
		EXPECT_EQ(utilities->has_os_feature(row.feature), row.expected) << row.feature;
	}
	EXPECT_EQ(utilities->get_maximum_shader_varyings(), 31u);
	EXPECT_EQ(utilities->get_maximum_uniform_buffer_size(), 65536u);
	EXPECT_TRUE(utilities->get_video_adapter_name().is_empty());
	EXPECT_EQ(utilities->get_captured_timestamps_count(), 0u);
	EXPECT_FALSE(utilities->capturing_timestamps);
}

TEST_F(RasterizerDummyTest, LightmapsAreLiveRidsAndLightsAreNeverMade) {
	RendererDummy::LightStorage *lights = RendererDummy::LightStorage::get_singleton();
	RendererDummy::Utilities *utilities = RendererDummy::Utilities::get_singleton();
	ASSERT_EQ(lights, rasterizer->get_light_storage());
	EXPECT_TRUE(lights->omni_light_allocate().is_null());

	const RID lightmap = lights->lightmap_allocate();
	lights->lightmap_initialize(lightmap);
	const RID instance = lights->lightmap_instance_create(lightmap);
	EXPECT_EQ(utilities->get_base_type(lightmap), RenderingServerEnums::INSTANCE_LIGHTMAP);
	EXPECT_EQ(utilities->get_base_type(instance), RenderingServerEnums::INSTANCE_NONE);
	EXPECT_EQ(lights->lightmap_get_aabb(lightmap).size, Vector3());

	ReportCapture capture;
	EXPECT_TRUE(utilities->free(lightmap));
	EXPECT_FALSE(utilities->free(lightmap)); // silently
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_EQ(lights->lightmap_instance_get_lightmap(instance), lightmap); // kept after the lightmap went
	lights->lightmap_free(lightmap);
	EXPECT_EQ(capture.only().message, "Attempted to free an uninitialized or invalid RID");
	EXPECT_TRUE(utilities->free(instance));
}

TEST_F(RasterizerDummyTest, EffectStoragesAnswerFixedValues) {
	RendererParticlesStorage *particles = rasterizer->get_particles_storage();
	RendererFog *fog = rasterizer->get_fog();
	RendererGI *gi = rasterizer->get_gi();
	const RID any = RID::from_uint64(0x1234);
	ReportCapture capture;
	EXPECT_TRUE(particles->particles_allocate().is_null());
	particles->particles_free(any);
	particles->update_particles();
	EXPECT_TRUE(fog->fog_volume_allocate().is_null());
	EXPECT_EQ(fog->fog_volume_get_shape(any), RendererFog::FOG_VOLUME_SHAPE_BOX);
	EXPECT_EQ(int(RendererFog::FOG_VOLUME_SHAPE_BOX), 3);
	EXPECT_TRUE(gi->voxel_gi_allocate().is_null());
	EXPECT_EQ(gi->voxel_gi_get_baked_exposure_normalization(any), 1.0f);
	EXPECT_EQ(gi->voxel_gi_get_to_cell_xform(any), Transform3D());
	EXPECT_EQ(capture.count(), 0u);
}

TEST_F(RasterizerDummyTest, GeometryInstancesOnlyForGeometryBases) {
	// The scene renderer asks the utilities through the globals, as it does in a running server.
	RendererUtilities *previous = RenderingServerGlobals::utilities;
	RenderingServerGlobals::utilities = rasterizer->get_utilities();
	RendererSceneRender *scene = rasterizer->get_scene();
	RendererMeshStorage *meshes = rasterizer->get_mesh_storage();
	const RID mesh = meshes->mesh_allocate();
	meshes->mesh_initialize(mesh);
	const RID multimesh = meshes->multimesh_allocate();
	meshes->multimesh_initialize(multimesh);

	std::vector<RenderGeometryInstance *> instances;
	for (int i = 0; i < 5000; i++) { // two pages of 4096
		instances.push_back(scene->geometry_instance_create(i % 2 ? mesh : multimesh));
		ASSERT_NE(instances.back(), nullptr);
	}
	instances[7]->set_transform(Transform3D(Basis(), Vector3(1, 2, 3)), AABB(), AABB());
	EXPECT_EQ(instances[7]->get_transform(), Transform3D());
	EXPECT_EQ(scene->geometry_instance_get_pair_mask(), 0u);
	for (RenderGeometryInstance *instance : instances) {
		scene->geometry_instance_free(instance);
	}

	ReportCapture capture;
	EXPECT_EQ(scene->geometry_instance_create(RID()), nullptr);
	EXPECT_EQ(capture.only().error,
			"Condition \"!((1 << type) & RenderingServerEnums::INSTANCE_GEOMETRY_MASK)\" is true. Returning: nullptr");
	capture.clear();
	scene->geometry_instance_free(nullptr);
	EXPECT_EQ(capture.only().error, "Parameter \"ginstance\" is null.");
	EXPECT_FALSE(scene->free(mesh)); // not the scene renderer's
	meshes->mesh_free(mesh);
	meshes->multimesh_free(multimesh);
	RenderingServerGlobals::utilities = previous;
}

TEST(RasterizerDummyShutdownTest, TexturesLeftAtShutdownAreReportedAndReleased) {
	RasterizerDummy::make_current();
	RendererCompositor *rasterizer = RendererCompositor::create();
	RendererDummy::TextureStorage *storage = RendererDummy::TextureStorage::get_singleton();
	Ref<Image> image(memnew<Image>(1, 1, false, Image::FORMAT_L8, Vector<uint8_t>({ 9 })));
	for (int i = 0; i < 3; i++) {
		storage->texture_2d_initialize(storage->texture_allocate(), image);
	}
	EXPECT_EQ(image->get_reference_count(), 1); // the textures hold copies
	// The leak sanitizer of the test build checks that the records and their images are released.
	const std::string output = captured_stderr([rasterizer] { memdelete(rasterizer); });
	EXPECT_NE(output.find("ERROR: 3 RID allocations of type 'DummyTexture' were leaked at exit."), std::string::npos)
			<< output;
}

} // namespace
