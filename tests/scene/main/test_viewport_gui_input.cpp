// Viewport GUI stage: mouse filters, scroll pass, clipping, capture of held buttons, hover changes and freed handlers.
#include "gui_test_support.h"

#include "tests/test_support/report_capture.h"

namespace {

class ViewportGuiInputTest : public GuiTreeFixture {};

struct GuiFilterCase {
	Control::MouseFilter child;
	Control::MouseFilter panel;
	GuiTestLog expected;
	bool handled;
};

TEST_F(ViewportGuiInputTest, MouseFiltersDecideWhoSeesAPressAndWhetherItIsHandled) {
	const std::vector<GuiFilterCase> cases = {
		{ Control::MOUSE_FILTER_STOP, Control::MOUSE_FILTER_STOP, { "press1 child @10,10" }, true },
		{ Control::MOUSE_FILTER_PASS, Control::MOUSE_FILTER_STOP, { "press1 child @10,10", "press1 panel @20,20" }, true },
		{ Control::MOUSE_FILTER_PASS, Control::MOUSE_FILTER_PASS, { "press1 child @10,10", "press1 panel @20,20" }, false },
		// An ignoring child is not found: its parent takes the press.
		{ Control::MOUSE_FILTER_IGNORE, Control::MOUSE_FILTER_PASS, { "press1 panel @20,20" }, false },
		{ Control::MOUSE_FILTER_IGNORE, Control::MOUSE_FILTER_IGNORE, {}, false },
	};
	for (const GuiFilterCase &test : cases) {
		GuiLogControl *panel = make_control("panel", Rect2(0, 0, 200, 200), root(), test.panel);
		make_control("child", Rect2(10, 10, 50, 50), panel, test.child);
		gui_log.clear();
		button(Vector2(20, 20), MouseButton::LEFT, true, 1);
		GuiTestLog seen;
		for (const std::string &entry : gui_log) {
			if (entry.rfind("press", 0) == 0) {
				seen.push_back(entry);
			}
		}
		EXPECT_EQ(seen, test.expected);
		EXPECT_EQ(root()->is_input_handled(), test.handled);
		button(Vector2(20, 20), MouseButton::LEFT, false);
		memdelete(panel);
	}
}

TEST_F(ViewportGuiInputTest, IgnoringControlIsSkippedButItsParentIsReached) {
	GuiLogControl *panel = make_control("panel", Rect2(0, 0, 200, 200), root(), Control::MOUSE_FILTER_PASS);
	GuiLogControl *child = make_control("child", Rect2(10, 10, 50, 50), panel, Control::MOUSE_FILTER_IGNORE);
	root()->_clear_input_handled();
	root()->_gui_propagate_input(child, gui_test_button(Vector2(5, 5), MouseButton::LEFT, true));
	EXPECT_EQ(gui_log, GuiTestLog({ "press1 panel @15,15" }));
}

TEST_F(ViewportGuiInputTest, WheelStopsAtStopControlUnlessItForcesScrollToPass) {
	GuiLogControl *panel = make_control("panel", Rect2(0, 0, 200, 200), root());
	GuiLogControl *child = make_control("child", Rect2(10, 10, 50, 50), panel);
	move_to(Vector2(20, 20));
	gui_log.clear();
	// Both force scroll events through by default: the wheel reaches the panel and stays unhandled.
	button(Vector2(20, 20), MouseButton::WHEEL_DOWN, true);
	EXPECT_EQ(gui_log, GuiTestLog({ "press5 child @10,10", "press5 panel @20,20" }));
	EXPECT_FALSE(root()->is_input_handled());
	button(Vector2(20, 20), MouseButton::WHEEL_DOWN, false);

	child->set_force_pass_scroll_events(false);
	gui_log.clear();
	button(Vector2(20, 20), MouseButton::WHEEL_DOWN, true);
	EXPECT_EQ(gui_log, GuiTestLog({ "press5 child @10,10" }));
	EXPECT_TRUE(root()->is_input_handled());
}

TEST_F(ViewportGuiInputTest, ClippingControlHidesChildrenOutsideItsRectangle) {
	GuiLogControl *panel = make_control("panel", Rect2(0, 0, 100, 100), root());
	GuiLogControl *child = make_control("child", Rect2(150, 150, 20, 20), panel);
	EXPECT_EQ(root()->gui_find_control(Vector2(160, 160)), child);
	panel->set_clip_contents(true);
	EXPECT_EQ(root()->gui_find_control(Vector2(160, 160)), nullptr);
	EXPECT_EQ(root()->gui_find_control(Vector2(50, 50)), panel);
}

TEST_F(ViewportGuiInputTest, HeldButtonsStayWithTheControlThatGotTheFirstPress) {
	GuiLogControl *a = make_control("a", Rect2(0, 0, 50, 50), root());
	make_control("b", Rect2(100, 0, 50, 50), root());
	button(Vector2(10, 10), MouseButton::LEFT, true, 1);
	button(Vector2(110, 10), MouseButton::RIGHT, true, 3);
	button(Vector2(120, 10), MouseButton::LEFT, false, 2);
	EXPECT_EQ(root()->gui.mouse_capture, a);
	button(Vector2(120, 10), MouseButton::RIGHT, false, 0);
	EXPECT_EQ(root()->gui.mouse_capture, nullptr);
	button(Vector2(110, 10), MouseButton::LEFT, true, 1);
	const GuiTestLog expected = {
		"press1 a @10,10",
		"press2 a @110,10",
		"release1 a @120,10",
		"release2 a @120,10",
		"press1 b @10,10",
	};
	GuiTestLog seen;
	for (const std::string &entry : gui_log) {
		if (entry.rfind("press", 0) == 0 || entry.rfind("release", 0) == 0) {
			seen.push_back(entry);
		}
	}
	EXPECT_EQ(seen, expected);
}

TEST_F(ViewportGuiInputTest, HidingTheCaptureControlReleasesItsButtonsSynthetically) {
	GuiLogControl *a = make_control("a", Rect2(0, 0, 50, 50), root());
	button(Vector2(10, 10), MouseButton::LEFT, true, 1);
	button(Vector2(10, 10), MouseButton::MIDDLE, true, 5);
	gui_log.clear();
	// Hiding happens between events: the last press left the flag set, which would hold back the releases.
	root()->_clear_input_handled();
	a->hide();
	EXPECT_EQ(gui_log, GuiTestLog({ "release1(synthetic) a @10,10", "release3(synthetic) a @10,10", "MOUSE_EXIT_SELF a",
							   "MOUSE_EXIT a", "mouse_exited a" }));
	EXPECT_EQ(root()->gui.mouse_capture, nullptr);
	EXPECT_EQ(root()->gui.mouse_capture_buttons, 0);
}

TEST_F(ViewportGuiInputTest, HoverMovesBetweenSiblingsWithoutLeavingTheirContainer) {
	GuiLogControl *container = make_control("c", Rect2(0, 0, 200, 100), root(), Control::MOUSE_FILTER_PASS);
	make_control("x", Rect2(0, 0, 50, 50), container, Control::MOUSE_FILTER_PASS);
	make_control("y", Rect2(100, 0, 50, 50), container, Control::MOUSE_FILTER_PASS);
	move_to(Vector2(10, 10));
	EXPECT_EQ(gui_log, GuiTestLog({ "MOUSE_ENTER c", "mouse_entered c", "MOUSE_ENTER x", "mouse_entered x",
							   "MOUSE_ENTER_SELF x", "motion x @10,10", "motion c @10,10" }));
	gui_log.clear();
	move_to(Vector2(110, 10));
	EXPECT_EQ(gui_log, GuiTestLog({ "MOUSE_EXIT_SELF x", "MOUSE_EXIT x", "mouse_exited x", "MOUSE_ENTER y",
							   "mouse_entered y", "MOUSE_ENTER_SELF y", "motion y @10,10", "motion c @110,10" }));
	gui_log.clear();
	move_to(Vector2(300, 300));
	EXPECT_EQ(gui_log, GuiTestLog({ "MOUSE_EXIT_SELF y", "MOUSE_EXIT y", "mouse_exited y", "MOUSE_EXIT c",
							   "mouse_exited c" }));
	EXPECT_TRUE(root()->gui.hover_chain.is_empty());
	EXPECT_EQ(root()->gui_get_hovered_control(), nullptr);
}

TEST_F(ViewportGuiInputTest, IgnoringAHoveredControlRevalidatesTheChain) {
	GuiLogControl *container = make_control("c", Rect2(0, 0, 200, 100), root(), Control::MOUSE_FILTER_PASS);
	GuiLogControl *x = make_control("x", Rect2(0, 0, 50, 50), container, Control::MOUSE_FILTER_PASS);
	move_to(Vector2(10, 10));
	gui_log.clear();
	x->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
	EXPECT_EQ(gui_log, GuiTestLog({ "MOUSE_EXIT_SELF x", "MOUSE_EXIT x", "mouse_exited x" }));
	EXPECT_EQ(root()->gui.hover_chain.size(), 1);
	EXPECT_EQ(root()->gui_get_hovered_control(), nullptr);
	// The next update finds the container itself under the mouse.
	gui_log.clear();
	move_to(Vector2(12, 10));
	EXPECT_EQ(root()->gui_get_hovered_control(), container);
}

TEST_F(ViewportGuiInputTest, TopLevelControlEndsPropagation) {
	GuiLogControl *panel = make_control("panel", Rect2(0, 0, 200, 200), root(), Control::MOUSE_FILTER_PASS);
	GuiLogControl *floating = make_control("floating", Rect2(300, 300, 20, 20), panel, Control::MOUSE_FILTER_PASS);
	floating->set_as_top_level(true);
	button(Vector2(305, 305), MouseButton::LEFT, true, 1);
	GuiTestLog seen;
	for (const std::string &entry : gui_log) {
		if (entry.rfind("press", 0) == 0) {
			seen.push_back(entry);
		}
	}
	EXPECT_EQ(seen, GuiTestLog({ "press1 floating @5,5" }));
}

TEST_F(ViewportGuiInputTest, HandlerFreeingItsControlStopsTheRiseWithAReport) {
	GuiLogControl *panel = make_control("panel", Rect2(0, 0, 200, 200), root(), Control::MOUSE_FILTER_PASS);
	GuiLogControl *child = make_control("child", Rect2(10, 10, 50, 50), panel, Control::MOUSE_FILTER_PASS);
	child->on_input = [](GuiLogControl *p_self, const Ref<InputEvent> &) { memdelete(p_self); };
	ReportCapture reports;
	button(Vector2(20, 20), MouseButton::LEFT, true, 1);
	ASSERT_EQ(reports.count(), 1u);
	EXPECT_EQ(reports.reports()[0].error, "Condition \"control_freed\" is true.");
	EXPECT_EQ(root()->gui.mouse_capture, nullptr);
	for (const std::string &entry : gui_log) {
		EXPECT_NE(entry, "press1 panel @20,20");
	}
	// The next press reaches the panel normally.
	button(Vector2(20, 20), MouseButton::LEFT, true, 1);
	EXPECT_EQ(gui_log.back(), "press1 panel @20,20");
}

TEST_F(ViewportGuiInputTest, DisabledMouseBehaviourHidesTheWholeSubtree) {
	GuiLogControl *panel = make_control("panel", Rect2(0, 0, 200, 200), root());
	GuiLogControl *child = make_control("child", Rect2(10, 10, 50, 50), panel);
	panel->set_mouse_behavior_recursive(Control::MOUSE_BEHAVIOR_DISABLED);
	EXPECT_EQ(child->get_mouse_filter_with_override(), Control::MOUSE_FILTER_IGNORE);
	EXPECT_EQ(root()->gui_find_control(Vector2(20, 20)), nullptr);
	// A child that enables its own behaviour again is found.
	child->set_mouse_behavior_recursive(Control::MOUSE_BEHAVIOR_ENABLED);
	EXPECT_EQ(root()->gui_find_control(Vector2(20, 20)), child);
}

TEST_F(ViewportGuiInputTest, TouchesAndTheirDragsStayWithTheControlTouchedFirst) {
	make_control("a", Rect2(0, 0, 50, 50), root());
	make_control("b", Rect2(100, 0, 50, 50), root());
	Ref<InputEventScreenTouch> touch;
	touch.instantiate();
	touch->set_index(3);
	touch->set_position(Vector2(10, 10));
	touch->set_pressed(true);
	send(touch);
	Ref<InputEventScreenDrag> drag;
	drag.instantiate();
	drag->set_index(3);
	drag->set_position(Vector2(120, 10));
	send(drag);
	Ref<InputEventScreenTouch> lift;
	lift.instantiate();
	lift->set_index(3);
	lift->set_position(Vector2(120, 10));
	lift->set_pressed(false);
	send(lift);
	EXPECT_FALSE(root()->gui.touch_capture.has(3));
	EXPECT_EQ(gui_log, GuiTestLog({ "input a", "input a", "input a" }));
}

TEST_F(ViewportGuiInputTest, ClickFocusRequestTakesOverTheCaptureDeferred) {
	GuiLogControl *a = make_control("a", Rect2(0, 0, 50, 50), root());
	GuiLogControl *b = make_control("b", Rect2(100, 0, 50, 50), root());
	button(Vector2(10, 10), MouseButton::LEFT, true, 1);
	gui_log.clear();
	root()->_clear_input_handled();
	b->grab_click_focus();
	EXPECT_EQ(root()->gui.mouse_capture, a);
	flush();
	EXPECT_EQ(root()->gui.mouse_capture, b);
	EXPECT_EQ(gui_log, GuiTestLog({ "release1(synthetic) a @10,10", "press1(synthetic) b @-90,10" }));
}

TEST_F(ViewportGuiInputTest, NullEventsAreRefused) {
	ReportCapture reports;
	root()->_gui_input_event(Ref<InputEvent>());
	root()->_gui_cleanup_internal_state(Ref<InputEvent>());
	ASSERT_EQ(reports.count(), 2u);
	EXPECT_EQ(reports.reports()[0].error, "Condition \"p_event.is_null()\" is true.");
	EXPECT_EQ(reports.reports()[1].error, "Condition \"p_event.is_null()\" is true.");
}

TEST_F(ViewportGuiInputTest, ReleaseHandledEarlierDoesNotKeepTheCaptureAlive) {
	make_control("a", Rect2(0, 0, 50, 50), root());
	button(Vector2(10, 10), MouseButton::LEFT, true, 1);
	root()->_gui_cleanup_internal_state(gui_test_button(Vector2(10, 10), MouseButton::LEFT, false));
	EXPECT_EQ(root()->gui.mouse_capture_buttons, 0);
}

} // namespace
