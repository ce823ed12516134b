// Viewport core: what it creates on the server, the size and oversampling update, the world and the 2D nodes it tracks.
#include "scene/2d/audio_listener_2d.h"
#include "scene/2d/camera_2d.h"
#include "scene/main/viewport_texture.h"
#include "scene/resources/dpi_texture.h"
#include "scene/resources/world_2d.h"
#include "tests/scene/main/viewport_test_support.h"
#include "tests/test_support/report_capture.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define ZEMLO_VIEWPORT_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEMLO_VIEWPORT_ALLOCATION_HOOKS 1
#endif
#endif

#ifdef ZEMLO_VIEWPORT_ALLOCATION_HOOKS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*p_malloc_hook)(const volatile void *, size_t),
		void (*p_free_hook)(const volatile void *));
#endif

namespace {

using ViewportCoreTest = ViewportTreeFixture;

class ViewportSignalCounter : public Object {
	ZMCLASS(ViewportSignalCounter, Object);

public:
	int count = 0;
	void count_one() { count++; }

protected:
	static void _bind_methods() {}
};

TEST_F(ViewportCoreTest, ConstructionSendsTheShadowAtlasLodAndSdfDefaults) {
	server->calls.clear();
	SubViewport *viewport = memnew<SubViewport>();
	EXPECT_EQ(server->calls, (ViewportCallLog{
									 "set_positional_shadow_atlas_size 2048 true",
									 "set_positional_shadow_atlas_quadrant_subdivision 0 4",
									 "set_positional_shadow_atlas_quadrant_subdivision 1 4",
									 "set_positional_shadow_atlas_quadrant_subdivision 2 16",
									 "set_positional_shadow_atlas_quadrant_subdivision 3 64",
									 "set_mesh_lod_threshold 1",
									 "set_sdf_oversize_and_scale 1 1",
									 "set_size 512 512 1",
							 }));
	EXPECT_TRUE(viewport->get_viewport_rid().is_valid());
	EXPECT_TRUE(viewport->get_world_2d().is_valid());
	EXPECT_TRUE(viewport->get_texture()->get_rid().is_valid());
	EXPECT_EQ(viewport->get_texture()->get_viewport(), viewport);
	memdelete(viewport);
}

TEST_F(ViewportCoreTest, GroupNamesDifferOnlyByTheInstanceId) {
	SubViewport *other = memnew<SubViewport>();
	const std::string id = std::to_string(uint64_t(other->get_instance_id()));
	EXPECT_EQ(String(other->get_input_group()), String(("_vp_input" + id).c_str()));
	EXPECT_EQ(String(other->get_unhandled_input_group()), String(("_vp_unhandled_input" + id).c_str()));
	EXPECT_EQ(String(other->get_shortcut_input_group()), String(("_vp_shortcut_input" + id).c_str()));
	EXPECT_EQ(String(other->get_unhandled_key_input_group()), String(("_vp_unhandled_key_input" + id).c_str()));
	EXPECT_NE(other->get_input_group(), root()->get_input_group());
	memdelete(other);
}

struct ViewportSizeCase {
	Vector2i requested;
	Vector2i expected;
};

TEST_F(ViewportCoreTest, SizesBelowTwoAreRaisedToTwo) {
	const ViewportSizeCase cases[] = {
		{ Vector2i(0, 0), Vector2i(2, 2) },
		{ Vector2i(1, 300), Vector2i(2, 300) },
		{ Vector2i(2, 1), Vector2i(2, 2) },
		{ Vector2i(-5, 40), Vector2i(2, 40) },
	};
	for (const ViewportSizeCase &size_case : cases) {
		root()->_apply_size(size_case.requested, 1, Vector2(), true);
		EXPECT_EQ(root()->get_internal_size(), size_case.expected);
	}
}

TEST_F(ViewportCoreTest, TheSameSizeTwiceChangesNothingTheSecondTime) {
	ViewportSignalCounter counter;
	root()->connect("size_changed", callable_mp(&counter, &ViewportSignalCounter::count_one));
	ViewportSignalCounter texture_changes;
	root()->get_texture()->connect("changed", callable_mp(&texture_changes, &ViewportSignalCounter::count_one));
	server->calls.clear();
	EXPECT_TRUE(root()->_apply_size(Vector2i(640, 360), 1, Vector2(), true));
	const ViewportCallLog first_calls = server->calls;
	EXPECT_EQ(first_calls,
			(ViewportCallLog{ "set_size 640 360 1", "set_global_canvas_transform [1 0 0 1 0 0]" }));
	EXPECT_FALSE(root()->_apply_size(Vector2i(640, 360), 1, Vector2(), true));
	EXPECT_EQ(counter.count, 1);
	EXPECT_EQ(server->calls, first_calls);
	flush();
	EXPECT_EQ(texture_changes.count, 1);

	// Without allocation the server viewport gets no size.
	EXPECT_TRUE(root()->_apply_size(Vector2i(640, 360), 1, Vector2(), false));
	EXPECT_EQ(server->calls.back(), "set_global_canvas_transform [1 0 0 1 0 0]");
	EXPECT_EQ(server->calls[server->calls.size() - 2], "set_size 0 0 0");
}

struct ViewportOversamplingCase {
	const char *name;
	Vector2 size_2d_override;
	bool use_oversampling;
	float oversampling_override;
	Vector2 stretch;
	float oversampling;
};

TEST_F(ViewportCoreTest, StretchAndOversamplingFollowTheOverrideAndTheSettings) {
	const ViewportOversamplingCase cases[] = {
		{ "computed", Vector2(512, 300), true, 0.0f, Vector2(2, 2), 2.0f },
		{ "overridden", Vector2(512, 300), true, 1.5f, Vector2(2, 2), 1.5f },
		{ "switched off", Vector2(512, 300), false, 1.5f, Vector2(2, 2), 1.0f },
		{ "no stretch, override", Vector2(512, 0), true, 1.5f, Vector2(1, 1), 1.5f },
		{ "no stretch", Vector2(0, 300), true, 0.0f, Vector2(1, 1), 1.0f },
		{ "uneven", Vector2(256, 300), true, 0.0f, Vector2(4, 2), 4.0f },
	};
	for (const ViewportOversamplingCase &oversampling_case : cases) {
		root()->set_use_oversampling(oversampling_case.use_oversampling);
		root()->set_oversampling_override(oversampling_case.oversampling_override);
		root()->_apply_size(Vector2i(1024, 600), 1, oversampling_case.size_2d_override, true);
		EXPECT_EQ(root()->get_stretch_transform(), Transform2D().scaled(oversampling_case.stretch))
				<< oversampling_case.name;
		EXPECT_EQ(root()->get_oversampling(), oversampling_case.oversampling) << oversampling_case.name;
	}
}

TEST_F(ViewportCoreTest, AChangeOfOversamplingMovesTheScalingLevelReference) {
	const int twice_before = DPITexture::get_scaling_level_reference_count(2.0);
	const int three_before = DPITexture::get_scaling_level_reference_count(3.0);
	root()->_apply_size(Vector2i(1024, 600), 1, Vector2(512, 300), true);
	EXPECT_EQ(DPITexture::get_scaling_level_reference_count(2.0), twice_before + 1);
	root()->_apply_size(Vector2i(1536, 900), 1, Vector2(512, 300), true);
	EXPECT_EQ(DPITexture::get_scaling_level_reference_count(2.0), twice_before);
	EXPECT_EQ(DPITexture::get_scaling_level_reference_count(3.0), three_before + 1);
	root()->_apply_size(Vector2i(1536, 900), 1, Vector2(), true);
	EXPECT_EQ(DPITexture::get_scaling_level_reference_count(3.0), three_before);
}

#ifdef ZEMLO_VIEWPORT_ALLOCATION_HOOKS
std::atomic<int64_t> viewport_core_allocations{ 0 };
std::atomic<bool> viewport_core_counting{ false };

void viewport_core_count_allocation(const volatile void *, size_t) {
	if (viewport_core_counting.load(std::memory_order_relaxed)) {
		viewport_core_allocations.fetch_add(1, std::memory_order_relaxed);
	}
}

void viewport_core_ignore_free(const volatile void *) {}
#endif

TEST_F(ViewportCoreTest, AnUnchangedSizeAllocatesNothingAndCallsNoServer) {
#ifndef ZEMLO_VIEWPORT_ALLOCATION_HOOKS
	GTEST_SKIP() << "allocation hooks need the sanitized build";
#else
	static const bool hooks_installed =
			__sanitizer_install_malloc_and_free_hooks(viewport_core_count_allocation, viewport_core_ignore_free) != 0;
	ASSERT_TRUE(hooks_installed);
	root()->_apply_size(Vector2i(1024, 600), 1, Vector2(512, 300), true);
	server->calls.clear();
	viewport_core_allocations = 0;
	viewport_core_counting = true;
	bool changed = false;
	for (int i = 0; i < 100; i++) {
		changed = root()->_apply_size(Vector2i(1024, 600), 1, Vector2(512, 300), true) || changed;
	}
	viewport_core_counting = false;
	EXPECT_FALSE(changed);
	EXPECT_EQ(viewport_core_allocations.load(), 0);
	EXPECT_TRUE(server->calls.empty());
#endif
}

TEST_F(ViewportCoreTest, VisibleRectIsTheOverrideElseTheSize) {
	root()->_apply_size(Vector2i(1280, 720), 1, Vector2(320, 180), true);
	EXPECT_EQ(root()->get_visible_rect(), Rect2(0, 0, 320, 180));
	root()->_apply_size(Vector2i(1280, 720), 1, Vector2(), true);
	EXPECT_EQ(root()->get_visible_rect(), Rect2(0, 0, 1280, 720));
}

TEST_F(ViewportCoreTest, ANullWorldIsReplacedAndSharedWorldsShareTheirCanvas) {
	const Ref<World2D> original = root()->get_world_2d();
	{
		ReportCapture capture;
		root()->set_world_2d(Ref<World2D>());
		EXPECT_EQ(capture.only().error, "Invalid world_2d");
		EXPECT_EQ(capture.only().type, ERROR_TYPE_WARNING);
	}
	const Ref<World2D> fresh = root()->get_world_2d();
	ASSERT_TRUE(fresh.is_valid());
	EXPECT_NE(fresh, original);
	{
		ReportCapture capture;
		root()->set_world_2d(fresh);
		EXPECT_EQ(capture.count(), 0u);
	}
	SubViewport *nested = memnew<SubViewport>();
	nested->set_world_2d(fresh);
	root()->add_child(nested);
	EXPECT_EQ(nested->find_world_2d()->get_canvas(), root()->find_world_2d()->get_canvas());
}

TEST_F(ViewportCoreTest, PickingWithoutAnEnabledCameraClearsTheCameraAndTheCanvasTransform) {
	Camera2D *off = memnew<Camera2D>();
	off->set_enabled(false);
	off->add_to_group("cameras");
	Camera2D *on = memnew<Camera2D>();
	on->add_to_group("cameras");
	root()->add_child(off);
	root()->add_child(on);
	root()->pick_current_camera_2d("cameras");
	EXPECT_EQ(root()->get_camera_2d(), on);

	root()->set_canvas_transform(Transform2D(0, Vector2(7, 3)));
	on->set_enabled(false);
	root()->pick_current_camera_2d("cameras");
	EXPECT_EQ(root()->get_camera_2d(), nullptr);
	EXPECT_EQ(root()->get_canvas_transform(), Transform2D());
}

TEST_F(ViewportCoreTest, ANewAudioListenerMakesThePreviousOneGiveUp) {
	AudioListener2D *first = memnew<AudioListener2D>();
	AudioListener2D *second = memnew<AudioListener2D>();
	root()->add_child(first);
	root()->add_child(second);
	root()->set_audio_listener_2d_node(first);
	EXPECT_EQ(root()->get_audio_listener_2d(), first);
	root()->set_audio_listener_2d_node(second);
	EXPECT_EQ(root()->get_audio_listener_2d(), second);
	root()->clear_audio_listener_2d_node(first);
	EXPECT_EQ(root()->get_audio_listener_2d(), second);
	second->clear_current();
	EXPECT_EQ(root()->get_audio_listener_2d(), nullptr);
}

TEST_F(ViewportCoreTest, ParentViewportIsKnownOnlyInsideTheTree) {
	SubViewport *nested = memnew<SubViewport>();
	{
		ReportCapture capture;
		EXPECT_EQ(nested->get_parent_viewport(), nullptr);
		EXPECT_EQ(capture.only().error, "Condition \"!is_inside_tree()\" is true. Returning: nullptr");
	}
	root()->add_child(nested);
	EXPECT_EQ(nested->get_parent_viewport(), root());
	EXPECT_EQ(nested->get_base_window(), root());
}

TEST_F(ViewportCoreTest, ATextureOutlivingItsViewportForgetsIt) {
	SubViewport *viewport = memnew<SubViewport>();
	const Ref<ViewportTexture> texture = viewport->get_texture();
	const RID proxy = texture->get_rid();
	memdelete(viewport);
	EXPECT_EQ(texture->get_viewport(), nullptr);
	EXPECT_EQ(texture->get_rid(), proxy);
	ReportCapture capture;
	EXPECT_EQ(texture->get_width(), 0);
	EXPECT_EQ(capture.only().error, "Viewport Texture must be set to use it.");
}

} // namespace
