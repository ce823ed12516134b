// CanvasItem: visibility order, the deferred redraw, draw order, transforms and the drawing commands.
#include "canvas_item_test_support.h"

#include "core/input/input.h"
#include "core/input/input_event.h"

#include "core/io/image.h"
#include "core/object/method_bind.h"
#include "core/templates/list.h"
#include "scene/resources/atlas_texture.h"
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
	// Without a mouse on the display server, the root reads the pointer Input last saw.
	Input *input = memnew<Input>();
	input->set_mouse_position(Vector2(10, 10));
	root()->set_canvas_transform(Transform2D(0, Vector2(5, 0)));
	EXPECT_EQ(item->get_global_mouse_position(), Vector2(5, 10));
	item->set_position(Vector2(1, 1));
	EXPECT_EQ(item->get_local_mouse_position(), Vector2(4, 9));
	memdelete(input);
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

namespace {

// A texture of a fixed size standing in for an image texture.
class CanvasTestTexture : public Texture2D {
	ZMCLASS(CanvasTestTexture, Texture2D);

public:
	RID rid;
	Vector2 size;
	Ref<Image> get_image() const override { return Ref<Image>(); }
	int get_width() const override { return int(size.x); }
	int get_height() const override { return int(size.y); }
	RID get_rid() const override { return rid; }

protected:
	static void _bind_methods() {}
};

TEST_F(CanvasDrawTest, AtlasPolygonUvsCoverTheWholeAtlas) {
	Ref<CanvasTestTexture> atlas(memnew<CanvasTestTexture>());
	atlas->size = Vector2(100, 50);
	atlas->rid = server->canvas_texture_create();
	Ref<AtlasTexture> region(memnew<AtlasTexture>());
	region->set_atlas(atlas);
	region->set_region(Rect2(25, 0, 25, 50));
	Vector<Vector2> points;
	Vector<Vector2> uvs;
	for (const Vector2 &uv : { Vector2(0, 0), Vector2(1, 1) }) {
		points.push_back(uv * 10);
		uvs.push_back(uv);
	}
	const LocalVector<CanvasCommand> &commands = draw([&](CanvasLogItem *p_item) {
		p_item->draw_polygon(points, Vector<Color>(), uvs, region);
		p_item->draw_texture(atlas, Vector2(3, 4));
		p_item->draw_texture_rect_region(atlas, Rect2(0, 0, 5, 5), Rect2(1, 1, 2, 2), Color(1, 1, 1), false, false);
		p_item->draw_set_transform(Vector2(7, 8), 0.0f, Vector2(2, 3));
		p_item->draw_end_animation();
		ReportCapture capture;
		p_item->draw_texture(Ref<Texture2D>(), Vector2());
		EXPECT_EQ(capture.only().error, "Required object \"rp_texture\" is null.");
	});
	ASSERT_EQ(commands.size(), 5u);
	ASSERT_EQ(commands[0].uvs.size(), 2);
	EXPECT_EQ(commands[0].uvs[0], Vector2(0.25f, 0));
	EXPECT_EQ(commands[0].uvs[1], Vector2(0.5f, 1));
	EXPECT_EQ(commands[0].texture, atlas->rid);
	EXPECT_EQ(commands[1].rect, Rect2(3, 4, 100, 50));
	EXPECT_EQ(commands[2].type, CanvasCommand::TYPE_TEXTURE_RECT_REGION);
	EXPECT_FALSE(commands[2].clip_uv);
	EXPECT_EQ(commands[3].transform, Transform2D(Vector2(2, 0), Vector2(0, 3), Vector2(7, 8)));
	EXPECT_EQ(commands[4].slice[2], 2.0);
	root()->remove_child(item);
	memdelete(item);
	server->free_rid(atlas->rid);
}

TEST_F(CanvasDrawTest, OlderSignaturesBehaveAsTheCurrentOnes) {
	const LocalVector<CanvasCommand> &commands = draw([](CanvasLogItem *p_item) {
		p_item->_draw_circle_bind_compat(Vector2(1, 2), 3, Color());
		p_item->_draw_rect_bind_compat(Rect2(0, 0, 4, 4), Color(), false, -1.0f);
		p_item->_draw_multiline_bind_compat(Vector<Vector2>(), Color(), 2.0f);
	});
	ASSERT_EQ(commands.size(), 3u);
	EXPECT_EQ(commands[0].type, CanvasCommand::TYPE_ELLIPSE);
	EXPECT_FALSE(commands[0].antialiased);
	EXPECT_EQ(commands[1].type, CanvasCommand::TYPE_POLYLINE);
	EXPECT_EQ(commands[2].width, 2.0f);
}

TEST(CanvasItemInterface, MethodsFollowTheRegistrationOrderAndDefaultTypes) {
	const char *const table[] = { "_top_level_raise_self", "get_canvas_item", "set_visible", "is_visible",
		"is_visible_in_tree", "show", "hide", "queue_redraw", "move_to_front", "set_as_top_level", "is_set_as_top_level",
		"set_light_mask", "get_light_mask", "set_modulate", "get_modulate", "set_self_modulate", "get_self_modulate",
		"set_z_index", "get_z_index", "set_z_as_relative", "is_z_relative", "set_y_sort_enabled", "is_y_sort_enabled",
		"set_draw_behind_parent", "is_draw_behind_parent_enabled", "draw_line", "draw_dashed_line", "draw_polyline",
		"draw_polyline_colors", "draw_ellipse_arc", "draw_arc", "draw_multiline", "draw_multiline_colors", "draw_rect",
		"draw_circle", "draw_ellipse", "draw_texture", "draw_texture_rect", "draw_texture_rect_region",
		"draw_msdf_texture_rect_region", "draw_lcd_texture_rect_region", "draw_style_box", "draw_primitive",
		"draw_polygon", "draw_colored_polygon", "draw_string", "draw_multiline_string", "draw_string_outline",
		"draw_multiline_string_outline", "draw_char", "draw_char_outline", "draw_mesh", "draw_multimesh",
		"draw_set_transform", "draw_set_transform_matrix", "draw_animation_slice", "draw_end_animation",
		"get_transform", "get_global_transform", "get_global_transform_with_canvas", "get_viewport_transform",
		"get_viewport_rect", "get_canvas_transform", "get_screen_transform", "get_local_mouse_position",
		"get_global_mouse_position", "get_canvas", "get_canvas_layer_node", "get_world_2d", "set_material",
		"get_material", "set_instance_shader_parameter", "get_instance_shader_parameter", "set_use_parent_material",
		"get_use_parent_material", "set_notify_local_transform", "is_local_transform_notification_enabled",
		"set_notify_transform", "is_transform_notification_enabled", "force_update_transform",
		"make_canvas_position_local", "make_input_local", "set_visibility_layer", "get_visibility_layer",
		"set_visibility_layer_bit", "get_visibility_layer_bit", "set_texture_filter", "get_texture_filter",
		"set_texture_repeat", "get_texture_repeat", "set_clip_children_mode", "get_clip_children_mode",
		"set_oversampling_with_scale", "get_oversampling_with_scale" };
	ASSERT_EQ(std::size(table), 94u);
	CanvasItem::ensure_class_initialized_static();
	List<MethodInfo> listed;
	ClassDB::get_method_list("CanvasItem", &listed, true);
	std::vector<std::string> names;
	for (const MethodInfo &method : listed) {
		names.push_back(String(method.name).utf8().get_data());
	}
	ASSERT_FALSE(names.empty());
	EXPECT_EQ(names.front(), "_top_level_raise_self");
	EXPECT_EQ(names.back(), "get_oversampling_with_scale");
	// Every listed method stands in the table's order; the rest are listed as not built.
	size_t next = 0;
	std::string missing;
	for (const char *name : table) {
		if (next < names.size() && names[next] == name) {
			next++;
		} else {
			missing += std::string(name) + " ";
		}
	}
	EXPECT_EQ(next, names.size()) << "out of order at " << (next < names.size() ? names[next] : "");
	RecordProperty("canvas_item_methods_not_built", missing);

	const MethodBind *line = ClassDB::get_method("CanvasItem", "draw_line");
	ASSERT_NE(line, nullptr);
	ASSERT_EQ(line->get_default_argument_count(), 2);
	EXPECT_EQ(line->get_default_arguments()[0].get_type(), Variant::FLOAT);
	EXPECT_EQ(double(line->get_default_arguments()[0]), -1.0);
	EXPECT_EQ(ClassDB::get_integer_constant("CanvasItem", "TEXTURE_FILTER_MAX"), 7);
	EXPECT_EQ(ClassDB::get_integer_constant("CanvasItem", "NOTIFICATION_WORLD_2D_CHANGED"), 36);
}

} // namespace

namespace {

TEST_F(CanvasItemTest, ReparentKeepsTheGlobalTransformWhenAsked) {
	CanvasLogItem *first = make_item("first");
	CanvasLogItem *second = make_item("second");
	CanvasLogItem *moved = make_item("moved");
	root()->add_child(first);
	root()->add_child(second);
	first->add_child(moved);
	first->set_position(Vector2(10, 0));
	second->set_position(Vector2(0, 20));
	moved->set_position(Vector2(1, 1));
	moved->reparent(second);
	EXPECT_EQ(moved->get_global_position(), Vector2(11, 1));
	EXPECT_EQ(moved->get_position(), Vector2(11, -19));
	moved->reparent(first, false);
	EXPECT_EQ(moved->get_position(), Vector2(11, -19));
	EXPECT_EQ(moved->get_global_position(), Vector2(21, -19));
}

} // namespace

namespace {

TEST_F(CanvasItemTest, CanvasLayerFinalTransformAndCustomViewports) {
	CanvasLayer *layer = memnew<CanvasLayer>();
	root()->add_child(layer);
	root()->set_canvas_transform(Transform2D(0, Vector2(5, 0)));
	layer->set_offset(Vector2(1, 2));
	struct FollowCase {
		bool follow;
		float scale;
		Vector2 point_maps_to;
	};
	// The point (1, 1) through the layer, the uniform follow scale and the viewport's canvas transform.
	const FollowCase cases[] = {
		{ false, 1.0f, Vector2(2, 3) },
		{ true, 1.0f, Vector2(7, 3) },
		{ true, 2.0f, Vector2(9, 6) },
	};
	for (const FollowCase &follow : cases) {
		layer->set_follow_viewport(follow.follow);
		layer->set_follow_viewport_scale(follow.scale);
		EXPECT_EQ(layer->get_final_transform().xform(Vector2(1, 1)), follow.point_maps_to)
				<< follow.follow << " " << follow.scale;
	}

	// A node that is not a viewport clears the custom viewport without a report; a freed one counts as none.
	SubViewport *custom = memnew<SubViewport>();
	layer->set_custom_viewport(custom);
	EXPECT_EQ(layer->get_custom_viewport(), custom);
	CanvasLogItem *not_a_viewport = make_item("plain");
	{
		ReportCapture capture;
		layer->set_custom_viewport(not_a_viewport);
		EXPECT_EQ(capture.count(), 0u);
	}
	EXPECT_EQ(layer->get_custom_viewport(), nullptr);
	layer->set_custom_viewport(custom);
	memdelete(custom);
	EXPECT_EQ(layer->get_custom_viewport(), nullptr);
	memdelete(not_a_viewport);
	ReportCapture capture;
	EXPECT_EQ(layer->get_viewport_size(), Vector2(1, 1));
	EXPECT_EQ(capture.only().message, "Viewport is not initialized.");
}

} // namespace
