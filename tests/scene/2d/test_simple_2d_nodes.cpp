// The simple 2D nodes: back-buffer copies, canvas groups, markers and canvas-wide modulation.
#include "core/templates/list.h"
#include "scene/2d/back_buffer_copy.h"
#include "scene/2d/canvas_group.h"
#include "scene/2d/canvas_modulate.h"
#include "scene/2d/marker_2d.h"
#include "scene/resources/world_2d.h"
#include "tests/scene/main/canvas_item_test_support.h"
#include "tests/test_support/report_capture.h"

namespace {

class Simple2DNodesTest : public CanvasTreeFixture {
protected:
	Color canvas_modulate(RID p_canvas) const { return RenderingServerGlobals::canvas->get_canvas(p_canvas)->modulate; }
};

TEST_F(Simple2DNodesTest, BackBufferCopySendsItsModeTable) {
	BackBufferCopy *copy = memnew<BackBufferCopy>();
	EXPECT_TRUE(record(copy)->copy_to_backbuffer);
	EXPECT_EQ(record(copy)->backbuffer_rect, Rect2(-100, -100, 200, 200));

	struct CopyCase {
		BackBufferCopy::CopyMode mode;
		Rect2 rect;
		bool enabled;
		Rect2 sent;
	};
	const CopyCase cases[] = {
		{ BackBufferCopy::COPY_MODE_VIEWPORT, Rect2(1, 2, 3, 4), true, Rect2() },
		{ BackBufferCopy::COPY_MODE_DISABLED, Rect2(1, 2, 3, 4), false, Rect2() },
		{ BackBufferCopy::COPY_MODE_RECT, Rect2(1, 2, 3, 4), true, Rect2(1, 2, 3, 4) },
		{ BackBufferCopy::COPY_MODE_RECT, Rect2(), true, Rect2() },
	};
	for (const CopyCase &copy_case : cases) {
		copy->set_copy_mode(copy_case.mode);
		copy->set_rect(copy_case.rect);
		EXPECT_EQ(record(copy)->copy_to_backbuffer, copy_case.enabled) << int(copy_case.mode);
		EXPECT_EQ(record(copy)->backbuffer_rect, copy_case.sent) << int(copy_case.mode);
		EXPECT_EQ(copy->get_rect(), copy_case.rect);
		EXPECT_EQ(copy->get_anchor_rect(), copy_case.rect);
	}
	// A node that draws nothing of its own hides its "clip_children" property.
	List<PropertyInfo> properties;
	copy->get_property_list(&properties);
	bool clip_listed = false;
	for (const PropertyInfo &property : properties) {
		if (property.name == "clip_children") {
			clip_listed = true;
			EXPECT_EQ(property.usage, uint32_t(PROPERTY_USAGE_NONE));
		}
	}
	EXPECT_TRUE(clip_listed);
	memdelete(copy);
}

TEST_F(Simple2DNodesTest, CanvasGroupSendsTheWholeStateAndRefusesNegativeMargins) {
	CanvasGroup *group = memnew<CanvasGroup>();
	const RendererCanvasCull::CanvasGroup &sent = record(group)->canvas_group;
	EXPECT_EQ(sent.mode, RenderingServerEnums::CANVAS_GROUP_MODE_TRANSPARENT);
	EXPECT_EQ(sent.clear_margin, 10.0f);
	EXPECT_EQ(sent.fit_margin, 10.0f);
	EXPECT_TRUE(sent.fit_empty);

	{
		ReportCapture capture;
		group->set_fit_margin(-1);
		group->set_clear_margin(-0.5f);
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[0].error, "Condition \"p_fit_margin < 0.0\" is true.");
		EXPECT_EQ(capture.reports()[1].error, "Condition \"p_clear_margin < 0.0\" is true.");
	}
	EXPECT_EQ(group->get_fit_margin(), 10.0f);
	group->set_fit_margin(0);
	group->set_clear_margin(3);
	group->set_use_mipmaps(true);
	EXPECT_EQ(record(group)->canvas_group.fit_margin, 0.0f);
	EXPECT_EQ(record(group)->canvas_group.clear_margin, 3.0f);
	EXPECT_TRUE(record(group)->canvas_group.blur_mipmaps);

	const RID item = group->get_canvas_item();
	memdelete(group);
	// The item itself is freed with the node; nothing of it is left to read.
	EXPECT_EQ(RenderingServerGlobals::canvas->get_canvas_item(item), nullptr);
}

TEST_F(Simple2DNodesTest, ClipWarningsNameTheNearestAncestors) {
	CanvasLogItem *clipper_far = make_item("clipper_far");
	CanvasLogItem *clipper_near = make_item("clipper_near");
	CanvasGroup *outer_group = memnew<CanvasGroup>();
	outer_group->set_name("outer_group");
	CanvasGroup *group = memnew<CanvasGroup>();
	group->set_name("group");
	CanvasLogItem *clipping = make_item("clipping");
	clipper_far->set_clip_children_mode(CanvasItem::CLIP_CHILDREN_ONLY);
	clipper_near->set_clip_children_mode(CanvasItem::CLIP_CHILDREN_AND_DRAW);
	clipping->set_clip_children_mode(CanvasItem::CLIP_CHILDREN_ONLY);
	root()->add_child(clipper_far);
	clipper_far->add_child(clipper_near);
	clipper_near->add_child(outer_group);
	outer_group->add_child(group);
	group->add_child(clipping);

	const Vector<String> group_warnings = group->get_configuration_warnings();
	ASSERT_EQ(group_warnings.size(), 2);
	EXPECT_EQ(group_warnings[0], "Ancestor \"outer_group\" is a CanvasGroup, so this CanvasGroup will not function properly.");
	EXPECT_EQ(group_warnings[1], "Ancestor \"clipper_near\" clips its children, so this CanvasGroup will not function properly.");

	const Vector<String> item_warnings = clipping->get_configuration_warnings();
	ASSERT_EQ(item_warnings.size(), 2);
	EXPECT_EQ(item_warnings[0], "Ancestor \"group\" is a CanvasGroup, so this node will not be able to clip its children.");
	EXPECT_EQ(item_warnings[1],
			"Ancestor \"clipper_near\" clips its children, so this node will not be able to clip its children.");

	clipping->set_clip_children_mode(CanvasItem::CLIP_CHILDREN_DISABLED);
	EXPECT_TRUE(clipping->get_configuration_warnings().is_empty());
	EXPECT_EQ(record(clipper_near)->canvas_group.mode, RenderingServerEnums::CANVAS_GROUP_MODE_CLIP_AND_DRAW);
	{
		ReportCapture capture;
		clipping->set_clip_children_mode(CanvasItem::ClipChildrenMode(-1));
		clipping->set_clip_children_mode(CanvasItem::CLIP_CHILDREN_MAX);
		EXPECT_EQ(capture.count(), 2u);
	}
	EXPECT_EQ(clipping->get_clip_children_mode(), CanvasItem::CLIP_CHILDREN_DISABLED);
}

TEST_F(Simple2DNodesTest, MarkerDrawsNothing) {
	Marker2D *marker = memnew<Marker2D>();
	marker->set_gizmo_extents(-3);
	EXPECT_EQ(marker->get_gizmo_extents(), -3.0f);
	root()->add_child(marker);
	flush();
	EXPECT_TRUE(record(marker)->commands.is_empty());
}

TEST_F(Simple2DNodesTest, OneActiveModulatePerCanvas) {
	const RID canvas = root()->find_world_2d()->get_canvas();
	CanvasModulate *first = memnew<CanvasModulate>();
	CanvasModulate *second = memnew<CanvasModulate>();
	CanvasModulate *late = memnew<CanvasModulate>();
	first->set_color(Color(1, 0, 0));
	second->set_color(Color(0, 1, 0));
	late->set_color(Color(0, 0, 1));
	late->hide();

	struct Step {
		const char *label;
		std::function<void()> action;
		Color canvas;
		size_t first_warnings;
	};
	const Step steps[] = {
		{ "first enters", [&] { root()->add_child(first); }, Color(1, 0, 0), 0 },
		{ "second waits", [&] { root()->add_child(second); }, Color(1, 0, 0), 1 },
		{ "waiting colour ignored", [&] { second->set_color(Color(0, 1, 0.5f)); }, Color(1, 0, 0), 1 },
		{ "hidden one joins nothing", [&] { root()->add_child(late); }, Color(1, 0, 0), 1 },
		{ "first hidden hands over", [&] { first->hide(); }, Color(0, 1, 0.5f), 0 },
		{ "second hidden gives white", [&] { second->hide(); }, Color(1, 1, 1), 0 },
		{ "late shown", [&] { late->show(); }, Color(0, 0, 1), 0 },
		{ "active colour updates", [&] { late->set_color(Color(0.5f, 0.5f, 0.5f)); }, Color(0.5f, 0.5f, 0.5f), 0 },
		{ "leaving restores white", [&] { root()->remove_child(late); }, Color(1, 1, 1), 0 },
	};
	for (const Step &step : steps) {
		step.action();
		EXPECT_EQ(canvas_modulate(canvas), step.canvas) << step.label;
		EXPECT_EQ(size_t(first->get_configuration_warnings().size()), step.first_warnings) << step.label;
	}
	memdelete(late);
}

} // namespace
