// CanvasItem: visibility order, the deferred redraw, draw order, transforms and the drawing commands.
#include "canvas_item_test_support.h"

#include "scene/resources/world_2d.h"
#include "tests/scene/main/scene_tree_test_support.h"
#include "tests/test_support/report_capture.h"

#include <cmath>

namespace {

using CanvasCommand = RendererCanvasCull::Command;

class CanvasItemTest : public CanvasTreeFixture {};

TEST_F(CanvasItemTest, EnteringVisibleNotifiesOnceAndHidingRunsDepthFirst) {
	CanvasLogItem *parent = make_item("parent", &log);
	CanvasLogItem *child = make_item("child", &log);
	CanvasLogItem *hidden_child = make_item("hidden_child", &log);
	parent->add_child(child);
	parent->add_child(hidden_child);
	hidden_child->hide();
	EXPECT_TRUE(parent->is_visible());
	EXPECT_FALSE(parent->is_visible_in_tree());
	log.clear();

	root()->add_child(parent);
	// The signal comes from CanvasItem's handler, before the handlers of derived classes.
	const CanvasTestLog entered = {
		"ENTER_CANVAS parent",
		"visibility_changed parent",
		"VISIBILITY_CHANGED parent",
		"ENTER_CANVAS child",
		"visibility_changed child",
		"VISIBILITY_CHANGED child",
		"ENTER_CANVAS hidden_child",
	};
	EXPECT_EQ(log, entered);
	EXPECT_TRUE(parent->is_visible_in_tree());
	EXPECT_FALSE(hidden_child->is_visible_in_tree());
	flush();

	log.clear();
	parent->hide();
	const CanvasTestLog hidden = {
		"visibility_changed parent",
		"VISIBILITY_CHANGED parent",
		"hidden parent",
		"visibility_changed child",
		"VISIBILITY_CHANGED child",
		"hidden child",
	};
	EXPECT_EQ(log, hidden);
	EXPECT_FALSE(record(parent)->visible);
	EXPECT_FALSE(record(child)->visible);

	// Under a hidden parent only the notification is sent.
	log.clear();
	hidden_child->show();
	EXPECT_EQ(log, CanvasTestLog({ "visibility_changed hidden_child", "VISIBILITY_CHANGED hidden_child" }));
	EXPECT_FALSE(hidden_child->is_visible_in_tree());

	// Showing the parent again re-shows the children whose own flag is on.
	log.clear();
	child->hide();
	parent->show();
	EXPECT_TRUE(hidden_child->is_visible_in_tree());
	EXPECT_FALSE(child->is_visible_in_tree());
	EXPECT_TRUE(record(hidden_child)->visible);
	flush();
}

TEST_F(CanvasItemTest, OneDrawPerFlushInNotificationSignalScriptOrder) {
	CanvasLogItem *item = make_item("item", &log);
	scene_test_attach_script(item, &log, { "_draw" });
	root()->add_child(item);
	flush();
	log.clear();

	item->queue_redraw();
	item->queue_redraw();
	flush();
	EXPECT_EQ(log, CanvasTestLog({ "DRAW item", "draw item", "_draw item" }));

	// A request made during the draw step is ignored.
	log.clear();
	item->on_draw = [](CanvasLogItem *p_item) { p_item->queue_redraw(); };
	item->queue_redraw();
	flush();
	flush();
	EXPECT_EQ(log, CanvasTestLog({ "DRAW item", "draw item", "_draw item" }));
	root()->remove_child(item);
	memdelete(item);
}

TEST_F(CanvasItemTest, RedrawOutsideTheTreeIsDroppedAndHiddenRedrawClears) {
	CanvasLogItem *item = make_item("item", &log);
	item->queue_redraw();
	flush();
	EXPECT_TRUE(log.empty());

	item->on_draw = [](CanvasLogItem *p_item) { p_item->draw_line(Vector2(), Vector2(1, 1), Color(1, 0, 0)); };
	root()->add_child(item);
	flush();
	ASSERT_EQ(record(item)->commands.size(), 1u);
	item->hide();
	item->queue_redraw();
	flush();
	// Hidden: the item stays hidden on the server and keeps its drawing until shown and redrawn.
	item->show();
	item->hide();
	EXPECT_FALSE(record(item)->visible);
}

TEST_F(CanvasItemTest, RootItemsGetDrawIndicesInOrderAfterTheDeferredPass) {
	CanvasLogItem *items[3] = { make_item("a"), make_item("b"), make_item("c") };
	for (CanvasLogItem *item : items) {
		root()->add_child(item);
	}
	flush();
	flush();
	for (int index = 0; index < 3; index++) {
		EXPECT_EQ(record(items[index])->draw_index, index) << index;
	}
	const RID canvas = root()->find_world_2d()->get_canvas();
	EXPECT_EQ(record(items[0])->parent, canvas);
	EXPECT_TRUE(items[0]->is_in_group(StringName("_root_canvas" + String::num_int64(int64_t(canvas.get_id())))));

	// A child item hangs under its parent's server item and is in no root group.
	CanvasLogItem *child = make_item("child");
	items[0]->add_child(child);
	EXPECT_EQ(record(child)->parent, items[0]->get_canvas_item());
	EXPECT_FALSE(child->is_in_group(StringName("_root_canvas" + String::num_int64(int64_t(canvas.get_id())))));

	// Reordering re-sends the order in one deferred pass; the counter goes on from where it stood.
	root()->move_child(items[2], 0);
	flush();
	flush();
	EXPECT_EQ(record(items[2])->draw_index, 3);
	EXPECT_EQ(record(items[0])->draw_index, 4);
	EXPECT_EQ(record(items[1])->draw_index, 5);
}

TEST_F(CanvasItemTest, TwoMovesBeforeAFlushGiveOneTransformNotification) {
	CanvasLogItem *parent = make_item("parent", &log);
	CanvasLogItem *child = make_item("child", &log);
	CanvasLogItem *top = make_item("top", &log);
	parent->add_child(child);
	parent->add_child(top);
	root()->add_child(parent);
	flush();
	child->set_notify_transform(true);
	top->set_notify_transform(true);
	top->set_as_top_level(true);
	flush();
	log.clear();

	parent->set_position(Vector2(1, 0));
	parent->set_position(Vector2(2, 0));
	flush();
	EXPECT_EQ(log, CanvasTestLog({ "TRANSFORM_CHANGED child" }));
	EXPECT_EQ(child->get_global_position(), Vector2(2, 0));
	EXPECT_EQ(top->get_global_position(), Vector2(0, 0));

	// A forced update delivers at once and the flush does not repeat it.
	log.clear();
	child->set_position(Vector2(0, 5));
	child->force_update_transform();
	flush();
	EXPECT_EQ(log, CanvasTestLog({ "TRANSFORM_CHANGED child" }));
}

TEST_F(CanvasItemTest, GlobalMousePositionUndoesTheCanvasTransform) {
	CanvasLogItem *item = make_item("item");
	root()->add_child(item);
	root()->_set_mouse_position(Vector2(10, 10));
	root()->set_canvas_transform(Transform2D(0, Vector2(5, 0)));
	EXPECT_EQ(item->get_global_mouse_position(), Vector2(5, 10));
	item->set_position(Vector2(1, 1));
	EXPECT_EQ(item->get_local_mouse_position(), Vector2(4, 9));
}

TEST_F(CanvasItemTest, LookupsOutsideTheTreeReportAndReturnEmptyValues) {
	CanvasLogItem *item = make_item("item");
	ReportCapture capture;
	EXPECT_EQ(item->get_canvas(), RID());
	EXPECT_EQ(item->get_viewport_rect(), Rect2());
	EXPECT_TRUE(item->get_world_2d().is_null());
	EXPECT_EQ(item->get_viewport_rid(), RID());
	ASSERT_EQ(capture.count(), 4u);
	for (const ReportCapture::Report &report : capture.reports()) {
		EXPECT_EQ(report.error.rfind("Condition \"!is_inside_tree()\" is true. Returning: ", 0), 0u) << report.error;
		EXPECT_NE(report.file.find("scene/main/canvas_item"), std::string::npos);
	}
	memdelete(item);
}

// Draws through p_draw in one draw step and returns the server's record of the commands.
class CanvasDrawTest : public CanvasTreeFixture {
protected:
	const LocalVector<CanvasCommand> &draw(const std::function<void(CanvasLogItem *)> &p_draw) {
		item = make_item("item");
		item->on_draw = p_draw;
		root()->add_child(item);
		flush();
		return record(item)->commands;
	}
	CanvasLogItem *item = nullptr;
};

TEST_F(CanvasDrawTest, RectangleOutlinesAndFills) {
	struct RectCase {
		const char *label;
		Rect2 rect;
		bool filled;
		float width;
		CanvasCommand::Type type;
		Rect2 sent_rect;
		int points;
	};
	const RectCase cases[] = {
		{ "thin outline", Rect2(1, 2, 10, 20), false, -1.0f, CanvasCommand::TYPE_POLYLINE, Rect2(), 5 },
		{ "outline", Rect2(1, 2, 10, 20), false, 2.0f, CanvasCommand::TYPE_POLYLINE, Rect2(), 5 },
		{ "stroke covers", Rect2(0, 0, 4, 20), false, 4.0f, CanvasCommand::TYPE_RECT, Rect2(-2, -2, 8, 24), 0 },
		{ "negative size", Rect2(10, 10, -4, -6), true, -1.0f, CanvasCommand::TYPE_RECT, Rect2(6, 4, 4, 6), 0 },
	};
	for (const RectCase &rect_case : cases) {
		SCOPED_TRACE(rect_case.label);
		const LocalVector<CanvasCommand> &commands = draw([&](CanvasLogItem *p_item) {
			p_item->draw_rect(rect_case.rect, Color(1, 0, 0), rect_case.filled, rect_case.width);
		});
		ASSERT_EQ(commands.size(), 1u);
		EXPECT_EQ(commands[0].type, rect_case.type);
		if (rect_case.type == CanvasCommand::TYPE_RECT) {
			EXPECT_EQ(commands[0].rect, rect_case.sent_rect);
		} else {
			ASSERT_EQ(commands[0].points.size(), rect_case.points);
			const Rect2 r = rect_case.rect;
			EXPECT_EQ(commands[0].points[0], r.position);
			EXPECT_EQ(commands[0].points[2], r.position + r.size);
			EXPECT_EQ(commands[0].points[4], r.position);
			EXPECT_EQ(commands[0].width, rect_case.width);
			EXPECT_EQ(commands[0].colors.size(), 1);
		}
		root()->remove_child(item);
		memdelete(item);
	}
}

TEST_F(CanvasDrawTest, DashedLinesFollowTheWorkedExample) {
	struct DashCase {
		bool aligned;
		std::vector<float> xs;
	};
	const DashCase cases[] = {
		{ false, { 0, 3, 6, 9 } },
		{ true, { 0, 3.5f, 6.5f, 10 } },
	};
	for (const DashCase &dash : cases) {
		SCOPED_TRACE(dash.aligned);
		const LocalVector<CanvasCommand> &commands = draw([&](CanvasLogItem *p_item) {
			p_item->draw_dashed_line(Vector2(0, 0), Vector2(10, 0), Color(), -1.0f, 3.0f, dash.aligned);
		});
		ASSERT_EQ(commands.size(), 1u);
		EXPECT_EQ(commands[0].type, CanvasCommand::TYPE_MULTILINE);
		ASSERT_EQ(size_t(commands[0].points.size()), dash.xs.size());
		for (size_t i = 0; i < dash.xs.size(); i++) {
			EXPECT_FLOAT_EQ(commands[0].points[i].x, dash.xs[i]) << i;
		}
		root()->remove_child(item);
		memdelete(item);
	}
}

TEST_F(CanvasDrawTest, CircleOutlinesAndArcs) {
	const LocalVector<CanvasCommand> &commands = draw([](CanvasLogItem *p_item) {
		p_item->draw_circle(Vector2(1, 1), 5, Color(), false);
		p_item->draw_circle(Vector2(1, 1), 5, Color());
		p_item->draw_circle(Vector2(1, 1), 5, Color(), false, 20.0f);
		p_item->draw_arc(Vector2(), 1, 0, 10 * Math::TAU, 3, Color());
	});
	ASSERT_EQ(commands.size(), 4u);
	EXPECT_EQ(commands[0].type, CanvasCommand::TYPE_POLYLINE);
	ASSERT_EQ(commands[0].points.size(), 65);
	EXPECT_EQ(commands[0].points[64], commands[0].points[0]);
	EXPECT_EQ(commands[0].points[0], Vector2(6, 1));
	EXPECT_EQ(commands[1].type, CanvasCommand::TYPE_ELLIPSE);
	EXPECT_EQ(commands[2].type, CanvasCommand::TYPE_ELLIPSE);
	EXPECT_EQ(commands[2].radii, Vector2(15, 15));
	// The sweep is clamped to one turn: three points at 0, half a turn and a full turn.
	ASSERT_EQ(commands[3].points.size(), 3);
	EXPECT_NEAR(commands[3].points[1].x, -1.0f, 1e-5f);
	EXPECT_NEAR(commands[3].points[2].x, 1.0f, 1e-5f);
	EXPECT_NEAR(commands[3].points[2].y, 0.0f, 1e-4f);
}

TEST_F(CanvasDrawTest, DrawingOutsideTheDrawStepIsRefusedAndFilledWidthsWarn) {
	draw([](CanvasLogItem *) {});
	{
		ReportCapture capture;
		item->draw_rect(Rect2(0, 0, 1, 1), Color());
		const ReportCapture::Report &report = capture.only();
		EXPECT_EQ(report.function, "draw_rect");
		EXPECT_EQ(report.error, "Condition \"!drawing\" is true.");
		EXPECT_EQ(report.message, "Drawing is only allowed inside this node's `_draw()`, functions connected to its "
								  "`draw` signal, or when it receives NOTIFICATION_DRAW.");
	}
	EXPECT_TRUE(record(item)->commands.is_empty());

	std::vector<std::string> warnings;
	item->on_draw = [&](CanvasLogItem *p_item) {
		ReportCapture capture;
		p_item->draw_rect(Rect2(0, 0, 1, 1), Color(), true, 2.0f);
		p_item->draw_circle(Vector2(), 1, Color(), true, 2.0f);
		p_item->draw_arc(Vector2(), 1, 0, 1, std::numeric_limits<int>::max(), Color());
		for (const ReportCapture::Report &report : capture.reports()) {
			warnings.push_back((report.type == ERROR_TYPE_WARNING ? "W " : "E ") + report.message + report.error);
		}
	};
	item->queue_redraw();
	flush();
	ASSERT_EQ(warnings.size(), 3u);
	EXPECT_EQ(warnings[0], "W The draw_rect() \"width\" argument has no effect when \"filled\" is \"true\".");
	EXPECT_EQ(warnings[1], "W The \"width\" argument has no effect when \"filled\" is \"true\".");
	EXPECT_EQ(warnings[2].substr(0, 2), "E ");
	EXPECT_EQ(record(item)->commands.size(), 2u);
}

TEST_F(CanvasItemTest, Node2DComponentsScaleFloorAndMirrors) {
	struct ScaleCase {
		Vector2 given;
		Vector2 stored;
	};
	const ScaleCase cases[] = {
		{ Vector2(0, 0), Vector2(0.00001f, 0.00001f) },
		{ Vector2(-0.000005f, 2), Vector2(0.00001f, 2) },
		{ Vector2(0.00001f, -3), Vector2(0.00001f, -3) },
	};
	CanvasLogItem *node = make_item("node");
	for (const ScaleCase &scale : cases) {
		node->set_scale(scale.given);
		EXPECT_EQ(node->get_scale(), scale.stored);
	}

	node->set_transform(Transform2D(Vector2(-1, 0), Vector2(0, 1), Vector2()));
	EXPECT_FLOAT_EQ(node->get_rotation(), Math::PI);
	EXPECT_NEAR(node->get_scale().x, 1.0f, 1e-6f);
	EXPECT_NEAR(node->get_scale().y, -1.0f, 1e-6f);
	EXPECT_NEAR(node->get_skew(), 0.0f, 1e-6f);
	node->set_position(Vector2(3, 4));
	EXPECT_NEAR(node->get_transform().columns[0].x, -1.0f, 1e-6f);
	EXPECT_NEAR(node->get_transform().columns[1].y, 1.0f, 1e-6f);

	node->set_rotation(7.0f);
	EXPECT_EQ(node->get_rotation(), 7.0f);
	memdelete(node);

	CanvasLogItem *parent = make_item("parent");
	CanvasLogItem *child = make_item("child");
	parent->add_child(child);
	root()->add_child(parent);
	child->set_global_scale(Vector2(-1, 1));
	EXPECT_NEAR(child->get_scale().x, 1.0f, 1e-6f);
	EXPECT_NEAR(child->get_scale().y, -1.0f, 1e-6f);
	EXPECT_NEAR(child->get_rotation(), 0.0f, 1e-6f);
	parent->set_global_scale(Vector2(-1, 1));
	EXPECT_EQ(parent->get_scale(), Vector2(-1, 1));

	// The server item carries the local matrix.
	parent->set_position(Vector2(7, 8));
	EXPECT_EQ(record(parent)->transform.get_origin(), Vector2(7, 8));
	flush();
}

TEST_F(CanvasDrawTest, NonFiniteValuesAreSentWithoutCrashing) {
	const LocalVector<CanvasCommand> &commands = draw([](CanvasLogItem *p_item) {
		p_item->draw_circle(Vector2(NAN, 0), INFINITY, Color(), false);
		p_item->draw_dashed_line(Vector2(), Vector2(INFINITY, 0), Color(), -1.0f, 1.0f);
		p_item->draw_arc(Vector2(), NAN, NAN, INFINITY, 4, Color());
	});
	ASSERT_FALSE(commands.is_empty());
	EXPECT_EQ(commands[0].points.size(), 65);
	item->set_transform(Transform2D(Vector2(NAN, 0), Vector2(0, INFINITY), Vector2(NAN, NAN)));
	item->set_scale(Vector2(NAN, INFINITY));
	EXPECT_TRUE(std::isnan(item->get_scale().x));
	item->set_position(Vector2(1, 1));
	flush();
}

TEST_F(CanvasItemTest, CanvasLayerComponentsAndVisibility) {
	CanvasLayer *layer = memnew<CanvasLayer>();
	EXPECT_EQ(layer->get_layer(), 1);
	EXPECT_TRUE(layer->is_visible());
	EXPECT_EQ(layer->get_scale(), Vector2(1, 1));
	EXPECT_TRUE(layer->get_canvas().is_valid());
	EXPECT_EQ(layer->get_viewport_size(), Vector2(1, 1));

	layer->set_rotation(0.5f);
	EXPECT_NEAR(layer->get_transform().columns[0].x, std::cos(0.5f), 1e-6f);
	EXPECT_NEAR(layer->get_transform().columns[1].x, -std::sin(0.5f), 1e-6f);

	Transform2D skewed(Vector2(1, 0), Vector2(0.5f, 1), Vector2(3, 3));
	layer->set_transform(skewed);
	EXPECT_EQ(layer->get_transform(), skewed);
	layer->set_offset(Vector2(1, 2));
	EXPECT_EQ(layer->get_transform().get_origin(), Vector2(1, 2));
	EXPECT_NEAR(layer->get_transform().columns[1].x, 0.0f, 1e-6f);

	{
		ReportCapture capture;
		layer->set_custom_viewport(nullptr);
		EXPECT_EQ(capture.only().message, "Cannot set viewport to nullptr.");
	}

	CanvasLogItem *shown = make_item("shown", &log);
	CanvasLogItem *own_hidden = make_item("own_hidden", &log);
	own_hidden->hide();
	layer->add_child(shown);
	layer->add_child(own_hidden);
	root()->add_child(layer);
	EXPECT_EQ(shown->get_canvas_layer_node(), layer);
	EXPECT_EQ(record(shown)->parent, layer->get_canvas());
	layer->hide();
	EXPECT_FALSE(record(shown)->visible);
	EXPECT_FALSE(shown->is_visible_in_tree());
	layer->show();
	EXPECT_TRUE(record(shown)->visible);
	EXPECT_FALSE(record(own_hidden)->visible);
	flush();
}

} // namespace

namespace {

TEST_F(CanvasItemTest, RenderPropertiesReachTheServerAndBadValuesAreRefused) {
	CanvasLogItem *parent = make_item("parent");
	CanvasLogItem *child = make_item("child");
	CanvasLogItem *top = make_item("top");
	parent->add_child(child);
	parent->add_child(top);
	top->set_as_top_level(true);
	root()->add_child(parent);

	parent->set_texture_filter(CanvasItem::TEXTURE_FILTER_NEAREST);
	EXPECT_EQ(record(child)->texture_filter, RenderingServerEnums::CANVAS_ITEM_TEXTURE_FILTER_NEAREST);
	EXPECT_EQ(record(top)->texture_filter, RenderingServerEnums::CANVAS_ITEM_TEXTURE_FILTER_DEFAULT);
	parent->set_texture_repeat(CanvasItem::TEXTURE_REPEAT_MIRROR);
	EXPECT_EQ(record(child)->texture_repeat, RenderingServerEnums::CANVAS_ITEM_TEXTURE_REPEAT_MIRROR);
	child->set_texture_filter(CanvasItem::TEXTURE_FILTER_LINEAR);
	parent->set_texture_filter(CanvasItem::TEXTURE_FILTER_NEAREST_WITH_MIPMAPS);
	EXPECT_EQ(record(child)->texture_filter, RenderingServerEnums::CANVAS_ITEM_TEXTURE_FILTER_LINEAR);

	struct RefusedCase {
		const char *label;
		std::function<void()> action;
		const char *error;
		const char *message;
	};
	const RefusedCase refused[] = {
		{ "z above", [&] { child->set_z_index(4097); },
				"Condition \"p_z < RenderingServerEnums::CANVAS_ITEM_Z_MIN || p_z > RenderingServerEnums::CANVAS_ITEM_Z_MAX\" is true.",
				"Tried to set Z index to an invalid value: 4097. Z index must be between -4096 and 4096." },
		{ "filter", [&] { child->set_texture_filter(CanvasItem::TextureFilter(-1)); },
				"Index p_texture_filter = -1 is out of bounds (TEXTURE_FILTER_MAX = 7).", "" },
		{ "layer bit", [&] { child->set_visibility_layer_bit(32, true); },
				"Index p_visibility_layer = 32 is out of bounds (32 = 32).", "" },
	};
	for (const RefusedCase &refused_case : refused) {
		ReportCapture capture;
		refused_case.action();
		EXPECT_EQ(capture.only().error, refused_case.error) << refused_case.label;
		EXPECT_EQ(capture.only().message, refused_case.message) << refused_case.label;
	}
	EXPECT_EQ(child->get_z_index(), 0);
	EXPECT_EQ(child->get_texture_filter(), CanvasItem::TEXTURE_FILTER_LINEAR);

	child->set_z_index(-4096);
	child->set_visibility_layer_bit(31, true);
	child->set_draw_behind_parent(true);
	child->set_z_as_relative(false);
	child->set_y_sort_enabled(true);
	child->set_modulate(Color(0.5f, 0.5f, 0.5f));
	const RendererCanvasCull::Item *sent = record(child);
	EXPECT_EQ(sent->z_index, -4096);
	EXPECT_EQ(sent->visibility_layer, 0x80000001u);
	EXPECT_TRUE(child->get_visibility_layer_bit(31));
	EXPECT_TRUE(sent->draw_behind_parent);
	EXPECT_FALSE(sent->z_as_relative);
	EXPECT_TRUE(sent->sort_children_by_y);
	EXPECT_EQ(sent->modulate, Color(0.5f, 0.5f, 0.5f));
	flush();
}

TEST_F(CanvasItemTest, OversamplingScaleFollowsTheEnabledAncestor) {
	CanvasLogItem *parent = make_item("parent");
	CanvasLogItem *child = make_item("child");
	parent->add_child(child);
	root()->add_child(parent);
	double seen = 0.0;
	child->on_draw = [&](CanvasLogItem *) { seen = CanvasItem::get_current_oversampling(); };
	parent->set_oversampling_with_scale(CanvasItem::OVERSAMPLING_WITH_SCALE_ENABLED);
	child->set_scale(Vector2(2, 1));
	flush();
	EXPECT_EQ(seen, 2.0);
	EXPECT_EQ(CanvasItem::get_current_oversampling(), 0.0);

	child->set_oversampling_with_scale(CanvasItem::OVERSAMPLING_WITH_SCALE_DISABLED);
	child->queue_redraw();
	flush();
	EXPECT_EQ(seen, 1.0);
}

} // namespace
