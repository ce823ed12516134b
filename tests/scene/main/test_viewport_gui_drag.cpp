// Viewport GUI drag and drop and tooltips: the threshold, drop targets, cancelling, previews and tooltip placement.
#include "gui_test_support.h"

#include "scene/gui/label.h"
#include "tests/test_support/report_capture.h"

namespace {

constexpr int64_t GUI_DRAG_LEFT = 1;

class ViewportGuiDragTest : public GuiTreeFixture {
protected:
	GuiLogControl *source = nullptr;
	GuiLogControl *target = nullptr;

	void SetUp() override {
		GuiTreeFixture::SetUp();
		source = make_control("source", Rect2(0, 0, 100, 100), root());
		target = make_control("target", Rect2(200, 0, 100, 100), root());
		source->drag_data = "payload";
		target->accepts_drop = true;
	}

	GuiTestLog drag_entries() const {
		GuiTestLog entries;
		for (const std::string &entry : gui_log) {
			if (entry.rfind("DRAG", 0) == 0 || entry.rfind("drop", 0) == 0) {
				entries.push_back(entry);
			}
		}
		return entries;
	}

	void press_and_travel(float p_distance) {
		move_to(Vector2(10, 10));
		button(Vector2(10, 10), MouseButton::LEFT, true, GUI_DRAG_LEFT);
		move_to(Vector2(10 + p_distance, 10), Vector2(p_distance, 0), GUI_DRAG_LEFT);
	}
};

TEST_F(ViewportGuiDragTest, TravelOfExactlyTheThresholdDoesNotStartADrag) {
	press_and_travel(10);
	EXPECT_FALSE(root()->gui_is_dragging());
	move_to(Vector2(11, 10), Vector2(1, 0), GUI_DRAG_LEFT);
	EXPECT_TRUE(root()->gui_is_dragging());
	EXPECT_EQ(root()->gui_get_drag_data(), Variant("payload"));
	EXPECT_EQ(root()->gui.mouse_capture, nullptr);
	EXPECT_EQ(drag_entries(), GuiTestLog({ "DRAG_BEGIN source", "DRAG_BEGIN target" }));
}

TEST_F(ViewportGuiDragTest, ReleaseOverAnAcceptingControlDrops) {
	press_and_travel(20);
	move_to(Vector2(250, 10), Vector2(230, 0), GUI_DRAG_LEFT);
	EXPECT_EQ(root()->gui.drop_target, target);
	gui_log.clear();
	button(Vector2(250, 10), MouseButton::LEFT, false);
	EXPECT_TRUE(root()->gui_is_drag_successful());
	EXPECT_EQ(target->dropped, Variant("payload"));
	EXPECT_EQ(drag_entries(), GuiTestLog({ "drop target", "DRAG_END source", "DRAG_END target" }));
	EXPECT_FALSE(root()->gui_is_dragging());
	EXPECT_EQ(root()->gui_get_drag_data(), Variant());
}

TEST_F(ViewportGuiDragTest, RightPressCancelsAndStillEndsTheDrag) {
	press_and_travel(20);
	move_to(Vector2(250, 10), Vector2(230, 0), GUI_DRAG_LEFT);
	gui_log.clear();
	button(Vector2(250, 10), MouseButton::RIGHT, true, GUI_DRAG_LEFT | 2);
	EXPECT_FALSE(root()->gui_is_drag_successful());
	EXPECT_EQ(target->dropped, Variant());
	EXPECT_EQ(drag_entries(), GuiTestLog({ "DRAG_END source", "DRAG_END target" }));
}

TEST_F(ViewportGuiDragTest, RefusingControlPassesTheDropToItsParentUnlessItStops) {
	GuiLogControl *child = make_control("child", Rect2(10, 10, 20, 20), target, Control::MOUSE_FILTER_PASS);
	press_and_travel(20);
	move_to(Vector2(215, 15), Vector2(200, 0), GUI_DRAG_LEFT);
	EXPECT_EQ(root()->gui.drop_target, child);
	button(Vector2(215, 15), MouseButton::LEFT, false);
	EXPECT_EQ(target->dropped, Variant("payload"));

	target->dropped = Variant();
	child->set_mouse_filter(Control::MOUSE_FILTER_STOP);
	press_and_travel(20);
	move_to(Vector2(215, 15), Vector2(200, 0), GUI_DRAG_LEFT);
	EXPECT_EQ(root()->gui.drop_target, nullptr);
	button(Vector2(215, 15), MouseButton::LEFT, false);
	EXPECT_FALSE(root()->gui_is_drag_successful());
	EXPECT_EQ(target->dropped, Variant());
}

TEST_F(ViewportGuiDragTest, NoDataMeansOneAttemptPerPress) {
	source->drag_data = Variant();
	press_and_travel(20);
	EXPECT_TRUE(root()->gui.drag_attempted);
	source->drag_data = "late";
	move_to(Vector2(60, 10), Vector2(30, 0), GUI_DRAG_LEFT);
	EXPECT_FALSE(root()->gui_is_dragging());
	// A new press tries again.
	button(Vector2(60, 10), MouseButton::LEFT, false);
	press_and_travel(20);
	EXPECT_TRUE(root()->gui_is_dragging());
}

TEST_F(ViewportGuiDragTest, ForcedDragAndPreviewRefusals) {
	ReportCapture reports;
	root()->_gui_force_drag(source, Variant(), nullptr);
	root()->_gui_force_drag(source, "data", nullptr);
	root()->_gui_set_drag_preview(source, nullptr);
	GuiLogControl *placed = make_control("placed", Rect2(), root());
	root()->_gui_set_drag_preview(source, placed);
	ASSERT_EQ(reports.count(), 4u);
	EXPECT_EQ(reports.reports()[0].error, "Condition \"p_data.get_type() == Variant::NIL\" is true.");
	EXPECT_EQ(reports.reports()[0].message, "Drag data must be a value.");
	EXPECT_EQ(reports.reports()[1].error, "Condition \"!section_root->gui.global_dragging\" is true.");
	EXPECT_EQ(reports.reports()[2].error, "Parameter \"p_control\" is null.");
	EXPECT_EQ(reports.reports()[3].error, "Condition \"p_control->is_inside_tree()\" is true.");
	EXPECT_FALSE(root()->gui.dragging);
}

TEST_F(ViewportGuiDragTest, ForcedDragWithPreviewEndsAtTheNextLeftPress) {
	GuiLogControl *preview = memnew<GuiLogControl>();
	preview->set_name("preview");
	preview->set_size(Vector2(30, 30));
	source->force_drag("forced", preview);
	EXPECT_TRUE(root()->gui_is_dragging());
	EXPECT_EQ(preview->get_parent(), source);
	EXPECT_TRUE(preview->is_set_as_top_level());
	// The preview follows the mouse and is never found under it.
	move_to(Vector2(250, 50));
	EXPECT_EQ(preview->get_position(), Vector2(250, 50));
	EXPECT_EQ(root()->gui_find_control(Vector2(255, 55)), target);
	button(Vector2(250, 50), MouseButton::LEFT, true, GUI_DRAG_LEFT);
	EXPECT_TRUE(root()->gui_is_drag_successful());
	EXPECT_EQ(target->dropped, Variant("forced"));
	EXPECT_EQ(source->get_child_count(), 0);
}

TEST_F(ViewportGuiDragTest, FreedPreviewIsReportedOnce) {
	GuiLogControl *preview = memnew<GuiLogControl>();
	source->force_drag("forced", preview);
	source->remove_child(preview);
	memdelete(preview);
	ReportCapture reports;
	EXPECT_EQ(root()->_gui_get_drag_preview(), nullptr);
	EXPECT_EQ(root()->_gui_get_drag_preview(), nullptr);
	ASSERT_EQ(reports.count(), 1u);
	EXPECT_EQ(reports.reports()[0].error, "Don't free the control set as drag preview.");
	root()->gui_cancel_drag();
}

TEST_F(ViewportGuiDragTest, UiCancelEndsTheDragWithoutADrop) {
	press_and_travel(20);
	move_to(Vector2(250, 10), Vector2(230, 0), GUI_DRAG_LEFT);
	Ref<InputEventKey> escape;
	escape.instantiate();
	escape->set_keycode(Key::ESCAPE);
	escape->set_physical_keycode(Key::ESCAPE);
	escape->set_pressed(true);
	input->parse_input_event(escape);
	input->flush_buffered_events();
	send(escape);
	EXPECT_FALSE(root()->gui_is_dragging());
	EXPECT_TRUE(root()->is_input_handled());
	EXPECT_EQ(target->dropped, Variant());
}

class ViewportGuiTooltipTest : public GuiTreeFixture {};

TEST_F(ViewportGuiTooltipTest, RestingWithinFivePixelsKeepsTheTimer) {
	GuiLogControl *a = make_control("a", Rect2(0, 0, 100, 100), root());
	a->set_tooltip_text("  hint  ");
	move_to(Vector2(10, 10));
	EXPECT_EQ(root()->gui.tooltip_owner, a);
	const Ref<SceneTreeTimer> first = root()->gui.tooltip_timer;
	ASSERT_TRUE(first.is_valid());
	move_to(Vector2(13, 14));
	EXPECT_EQ(root()->gui.tooltip_timer, first);
	move_to(Vector2(16, 10));
	EXPECT_NE(root()->gui.tooltip_timer, first);
	// Never while a button is held; a press cancels.
	button(Vector2(16, 10), MouseButton::LEFT, true, 1);
	EXPECT_EQ(root()->gui.tooltip_owner, nullptr);
	move_to(Vector2(40, 40), Vector2(24, 30), 1);
	EXPECT_EQ(root()->gui.tooltip_owner, nullptr);
	EXPECT_TRUE(root()->gui.tooltip_timer.is_null());
}

TEST_F(ViewportGuiTooltipTest, TextRisesThroughPassingParentsAndStopsAtStop) {
	GuiLogControl *panel = make_control("panel", Rect2(0, 0, 200, 200), root(), Control::MOUSE_FILTER_PASS);
	GuiLogControl *child = make_control("child", Rect2(10, 10, 50, 50), panel, Control::MOUSE_FILTER_PASS);
	panel->set_tooltip_text("panel tip");
	Control *owner = nullptr;
	EXPECT_EQ(root()->_gui_get_tooltip(child, Vector2(1, 1), &owner), "panel tip");
	EXPECT_EQ(owner, panel);
	child->set_mouse_filter(Control::MOUSE_FILTER_STOP);
	EXPECT_EQ(root()->_gui_get_tooltip(child, Vector2(1, 1), &owner), "");
	EXPECT_EQ(owner, child);
	Vector2 asked;
	child->tooltip_hook = [&asked](const Vector2 &p_pos) {
		asked = p_pos;
		return String("at point");
	};
	EXPECT_EQ(root()->_gui_get_tooltip(child, Vector2(3, 4), &owner), "at point");
	EXPECT_EQ(asked, Vector2(3, 4));
}

TEST_F(ViewportGuiTooltipTest, ShownTooltipIsAnEmbeddedPanelWithALabelBesideTheMouse) {
	root()->set_embedding_subwindows(true);
	GuiLogControl *a = make_control("a", Rect2(0, 0, 100, 100), root());
	a->set_tooltip_text("  hint  ");
	move_to(Vector2(20, 30));
	EXPECT_EQ(root()->gui.tooltip_position, Vector2(20, 30));
	root()->show_tooltip(a);
	Window *panel = root()->gui.tooltip_popup;
	ASSERT_NE(panel, nullptr);
	EXPECT_EQ(panel->get_class_name(), StringName("PopupPanel"));
	EXPECT_EQ(panel->get_parent(), a);
	ASSERT_NE(root()->gui.tooltip_label, nullptr);
	EXPECT_EQ(gui_test_text(root()->gui.tooltip_label->get_text()), "hint");
	EXPECT_TRUE(panel->is_visible());
	EXPECT_EQ(panel->get_embedder(), root());
	EXPECT_TRUE(panel->get_flag(Window::FLAG_NO_FOCUS));
	EXPECT_TRUE(panel->get_flag(Window::FLAG_MOUSE_PASSTHROUGH));
	EXPECT_FALSE(panel->get_flag(Window::FLAG_POPUP));
	EXPECT_EQ(panel->get_position(), Vector2i(30, 40));

	// Cancelling queues the panel for deletion; it lets go of the viewport once it is freed.
	root()->_gui_cancel_tooltip();
	EXPECT_EQ(root()->gui.tooltip_popup, panel);
	tree->process(0.0);
	EXPECT_EQ(root()->gui.tooltip_popup, nullptr);
}

struct GuiTooltipFitCase {
	Vector2 mouse;
	Vector2i size;
	Rect2i visible;
	Vector2i expected;
};

TEST(ViewportGuiTooltipFit, TooltipsFlipAtTheEdgesAndPushAgainstTheFarOne) {
	const Vector2 offset(10, 10);
	const std::vector<GuiTooltipFitCase> cases = {
		{ Vector2(100, 100), Vector2i(50, 20), Rect2i(0, 0, 800, 600), Vector2i(110, 110) },
		// Past the right edge: opens on the left of the mouse.
		{ Vector2(780, 100), Vector2i(50, 20), Rect2i(0, 0, 800, 600), Vector2i(720, 110) },
		// Past the bottom edge: opens above.
		{ Vector2(100, 590), Vector2i(50, 20), Rect2i(0, 0, 800, 600), Vector2i(110, 560) },
		// Fits on neither side: pushed against the far edge.
		{ Vector2(100, 100), Vector2i(790, 20), Rect2i(0, 0, 800, 600), Vector2i(10, 110) },
		// Starting before the visible area: moved to its start.
		{ Vector2(0, 0), Vector2i(50, 20), Rect2i(100, 50, 700, 550), Vector2i(100, 50) },
	};
	for (const GuiTooltipFitCase &test : cases) {
		const Rect2i start(Vector2i(test.mouse + offset), test.size);
		const Rect2i fitted = Viewport::_gui_fit_tooltip_rect(start, test.visible, test.mouse, offset);
		EXPECT_EQ(fitted.position, test.expected) << test.mouse.x << "," << test.mouse.y;
		EXPECT_EQ(fitted.size, test.size);
	}
}

} // namespace
