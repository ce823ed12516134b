// Viewport rendering settings: range checks, which setters call the server, and the inherited texture defaults.
#include "scene/2d/node_2d.h"
#include "tests/scene/main/viewport_test_support.h"
#include "tests/test_support/report_capture.h"

namespace {

using ViewportSettingsTest = ViewportTreeFixture;

struct ViewportRangeCase {
	std::function<void(Viewport *)> call;
	const char *error;
};

TEST_F(ViewportSettingsTest, OutOfRangeSettingsReportTheIndexErrorAndCallNoServer) {
	const ViewportRangeCase cases[] = {
		{ [](Viewport *p_vp) { p_vp->set_msaa_2d(Viewport::MSAA(4)); }, "Index p_msaa = 4 is out of bounds (MSAA_MAX = 4)." },
		{ [](Viewport *p_vp) { p_vp->set_msaa_3d(Viewport::MSAA(5)); }, "Index p_msaa = 5 is out of bounds (MSAA_MAX = 4)." },
		{ [](Viewport *p_vp) { p_vp->set_screen_space_aa(Viewport::ScreenSpaceAA(3)); },
				"Index p_screen_space_aa = 3 is out of bounds (SCREEN_SPACE_AA_MAX = 3)." },
		{ [](Viewport *p_vp) { p_vp->set_sdf_oversize(Viewport::SDFOversize(4)); },
				"Index p_sdf_oversize = 4 is out of bounds (SDF_OVERSIZE_MAX = 4)." },
		{ [](Viewport *p_vp) { p_vp->set_sdf_scale(Viewport::SDFScale(3)); },
				"Index p_sdf_scale = 3 is out of bounds (SDF_SCALE_MAX = 3)." },
		{ [](Viewport *p_vp) {
			 p_vp->set_positional_shadow_atlas_quadrant_subdiv(4, Viewport::SHADOW_ATLAS_QUADRANT_SUBDIV_1);
		 },
				"Index p_quadrant = 4 is out of bounds (4 = 4)." },
		{ [](Viewport *p_vp) {
			 p_vp->set_positional_shadow_atlas_quadrant_subdiv(0, Viewport::SHADOW_ATLAS_QUADRANT_SUBDIV_MAX);
		 },
				"Index p_subdiv = 7 is out of bounds (SHADOW_ATLAS_QUADRANT_SUBDIV_MAX = 7)." },
		{ [](Viewport *p_vp) { p_vp->set_canvas_cull_mask_bit(32, false); }, "Index p_layer = 32 is out of bounds (32 = 32)." },
		{ [](Viewport *p_vp) {
			 p_vp->set_default_canvas_item_texture_filter(Viewport::DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_MAX);
		 },
				"Index p_filter = 5 is out of bounds (DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_MAX = 5)." },
		{ [](Viewport *p_vp) {
			 p_vp->set_default_canvas_item_texture_repeat(Viewport::DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_MAX);
		 },
				"Index p_repeat = 4 is out of bounds (DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_MAX = 4)." },
	};
	for (const ViewportRangeCase &range_case : cases) {
		server->calls.clear();
		ReportCapture capture;
		range_case.call(root());
		ASSERT_EQ(capture.count(), 1u) << range_case.error;
		EXPECT_EQ(capture.only().error, range_case.error);
		EXPECT_TRUE(server->calls.empty()) << range_case.error;
	}
	EXPECT_EQ(root()->get_msaa_2d(), Viewport::MSAA_DISABLED);
	EXPECT_EQ(root()->get_sdf_scale(), Viewport::SDF_SCALE_50_PERCENT);
	EXPECT_EQ(root()->get_positional_shadow_atlas_quadrant_subdiv(0), Viewport::SHADOW_ATLAS_QUADRANT_SUBDIV_4);
	EXPECT_EQ(root()->get_canvas_cull_mask(), 0xFFFFFFFFu);

	ReportCapture capture;
	EXPECT_EQ(root()->get_positional_shadow_atlas_quadrant_subdiv(4), Viewport::SHADOW_ATLAS_QUADRANT_SUBDIV_DISABLED);
	EXPECT_FALSE(root()->get_canvas_cull_mask_bit(32));
	EXPECT_EQ(capture.count(), 2u);
}

TEST_F(ViewportSettingsTest, SettingsStoredWhenChangedSkipTheServerForTheSameValue) {
	server->calls.clear();
	root()->set_msaa_2d(Viewport::MSAA_4X);
	root()->set_msaa_2d(Viewport::MSAA_4X);
	root()->set_use_taa(true);
	root()->set_use_taa(true);
	root()->set_transparent_background(true);
	root()->set_transparent_background(true);
	root()->set_positional_shadow_atlas_16_bits(false);
	root()->set_positional_shadow_atlas_quadrant_subdiv(1, Viewport::SHADOW_ATLAS_QUADRANT_SUBDIV_1024);
	root()->set_positional_shadow_atlas_quadrant_subdiv(1, Viewport::SHADOW_ATLAS_QUADRANT_SUBDIV_1024);
	root()->set_canvas_cull_mask_bit(31, false);
	root()->set_vrs_mode(Viewport::VRSMode(5));
	EXPECT_EQ(server->calls, (ViewportCallLog{
									 "set_msaa_2d 2",
									 "set_use_taa true",
									 "set_transparent_background true",
									 "set_transparent_background true",
									 "set_positional_shadow_atlas_size 4096 false",
									 "set_positional_shadow_atlas_quadrant_subdivision 1 1024",
									 "set_canvas_cull_mask 2147483647",
									 "set_vrs_mode 0",
							 }));
	EXPECT_EQ(root()->get_canvas_cull_mask(), 0x7FFFFFFFu);
	EXPECT_FALSE(root()->get_canvas_cull_mask_bit(31));
	EXPECT_TRUE(root()->get_canvas_cull_mask_bit(30));
}

TEST_F(ViewportSettingsTest, TheInheritedTextureFilterFollowsTheParent) {
	server->calls.clear();
	root()->set_default_canvas_item_texture_filter(Viewport::DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_PARENT_NODE);
	EXPECT_EQ(server->calls, ViewportCallLog{ "set_default_canvas_item_texture_filter 2" });

	Node2D *holder = memnew<Node2D>();
	holder->set_texture_filter(CanvasItem::TEXTURE_FILTER_NEAREST);
	root()->add_child(holder);
	SubViewport *nested = memnew<SubViewport>();
	nested->set_default_canvas_item_texture_filter(Viewport::DEFAULT_CANVAS_ITEM_TEXTURE_FILTER_PARENT_NODE);
	server->calls.clear();
	holder->add_child(nested);
	EXPECT_EQ(nested->get_resolved_texture_filter(), RenderingServerEnums::CANVAS_ITEM_TEXTURE_FILTER_NEAREST);
	// Entering the tree attaches the canvas with its cull mask, then resolves the defaults.
	EXPECT_EQ(server->calls, (ViewportCallLog{ "set_canvas_cull_mask 4294967295",
									 "set_default_canvas_item_texture_filter 1", "set_default_canvas_item_texture_repeat 1" }));

	holder->set_texture_filter(CanvasItem::TEXTURE_FILTER_LINEAR_WITH_MIPMAPS);
	EXPECT_EQ(nested->get_resolved_texture_filter(), RenderingServerEnums::CANVAS_ITEM_TEXTURE_FILTER_LINEAR_WITH_MIPMAPS);

	nested->set_default_canvas_item_texture_repeat(Viewport::DEFAULT_CANVAS_ITEM_TEXTURE_REPEAT_MIRROR);
	EXPECT_EQ(nested->get_resolved_texture_repeat(), RenderingServerEnums::CANVAS_ITEM_TEXTURE_REPEAT_MIRROR);
}

} // namespace
