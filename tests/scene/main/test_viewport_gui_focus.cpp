// Viewport GUI focus: one owner per base window, click focus, keys to the owner and navigation by the ui_ actions.
#include "gui_test_support.h"

#include "tests/scene/main/scene_tree_test_support.h"
#include "tests/test_support/report_capture.h"

namespace {

class ViewportGuiFocusTest : public GuiTreeFixture {
protected:
	GuiLogControl *focusable(const char *p_name, const Rect2 &p_rect, Node *p_parent) {
		GuiLogControl *control = make_control(p_name, p_rect, p_parent);
		control->set_focus_mode(Control::FOCUS_ALL);
		return control;
	}

	// The viewport core puts every viewport in the tree into "_viewports".
	template <typename T>
	T *add_viewport(const char *p_name) {
		T *viewport = memnew<T>();
		viewport->set_name(p_name);
		root()->add_child(viewport);
		if (!viewport->is_in_group("_viewports")) {
			viewport->add_to_group("_viewports");
		}
		return viewport;
	}
};

TEST_F(ViewportGuiFocusTest, FocusIsUniquePerBaseWindow) {
	GuiLogControl *in_root = focusable("in_root", Rect2(0, 0, 10, 10), root());
	SubViewport *sub = add_viewport<SubViewport>("sub");
	GuiLogControl *in_sub = focusable("in_sub", Rect2(0, 0, 10, 10), sub);
	// Without a display server every other window is embedded in the root.
	root()->set_embedding_subwindows(true);
	Window *window = add_viewport<Window>("window");
	GuiLogControl *in_window = focusable("in_window", Rect2(0, 0, 10, 10), window);

	in_root->grab_focus();
	in_window->grab_focus();
	EXPECT_TRUE(in_root->has_focus());
	EXPECT_TRUE(in_window->has_focus());

	// The sub-viewport shares the root's base window: taking focus there removes the root's owner only.
	gui_log.clear();
	in_sub->grab_focus();
	EXPECT_EQ(gui_log, GuiTestLog({ "FOCUS_EXIT in_root", "FOCUS_ENTER in_sub" }));
	EXPECT_FALSE(in_root->has_focus());
	EXPECT_EQ(root()->gui_get_focus_owner(), nullptr);
	EXPECT_EQ(sub->gui_get_focus_owner(), in_sub);
	EXPECT_EQ(window->gui_get_focus_owner(), in_window);
}

TEST_F(ViewportGuiFocusTest, RefusedControlsReportAndKeepTheOwner) {
	GuiLogControl *owner = focusable("owner", Rect2(0, 0, 10, 10), root());
	GuiLogControl *plain = make_control("plain", Rect2(20, 0, 10, 10), root());
	owner->grab_focus();
	ReportCapture reports;
	plain->grab_focus();
	ASSERT_EQ(reports.count(), 1u);
	EXPECT_EQ(reports.reports()[0].message,
			"This control can't grab focus. Use set_focus_mode() and set_focus_behavior_recursive() to allow a control "
			"to get focus.");
	EXPECT_TRUE(owner->has_focus());
	// A parent that disables focus for its subtree refuses its children too.
	GuiLogControl *box = make_control("box", Rect2(40, 0, 50, 50), root());
	GuiLogControl *inner = focusable("inner", Rect2(0, 0, 10, 10), box);
	box->set_focus_behavior_recursive(Control::FOCUS_BEHAVIOR_DISABLED);
	EXPECT_FALSE(inner->can_grab_focus());
}

TEST_F(ViewportGuiFocusTest, ClicksGiveHiddenFocusAndEmptySpaceHidesIt) {
	GuiLogControl *a = focusable("a", Rect2(0, 0, 50, 50), root());
	move_to(Vector2(10, 10));
	button(Vector2(10, 10), MouseButton::LEFT, true, 1);
	button(Vector2(10, 10), MouseButton::LEFT, false);
	EXPECT_TRUE(a->has_focus());
	EXPECT_FALSE(a->has_focus(true));

	a->grab_focus(false);
	EXPECT_TRUE(a->has_focus(true));
	move_to(Vector2(300, 300));
	button(Vector2(300, 300), MouseButton::LEFT, true, 1);
	EXPECT_TRUE(root()->gui.focus_hidden);
	EXPECT_FALSE(root()->is_input_handled());
	EXPECT_EQ(root()->gui_get_focus_owner(), a);
}

TEST_F(ViewportGuiFocusTest, KeysGoToTheOwnerAloneAndTabMovesFocus) {
	GuiLogControl *panel = make_control("panel", Rect2(0, 0, 300, 300), root(), Control::MOUSE_FILTER_PASS);
	GuiLogControl *a = focusable("a", Rect2(0, 0, 10, 10), panel);
	GuiLogControl *b = focusable("b", Rect2(20, 0, 10, 10), panel);
	a->grab_focus();
	gui_log.clear();
	key(Key::A);
	EXPECT_EQ(gui_log, GuiTestLog({ "key65 a" }));
	EXPECT_FALSE(root()->is_input_handled());

	gui_log.clear();
	key(Key::TAB);
	EXPECT_TRUE(b->has_focus());
	EXPECT_TRUE(root()->is_input_handled());
	// A held key repeats the move.
	key(Key::TAB, true, true);
	EXPECT_TRUE(a->has_focus());
	// A handler that accepts the key keeps navigation out.
	a->on_input = [](GuiLogControl *p_self, const Ref<InputEvent> &) { p_self->accept_event(); };
	key(Key::TAB);
	EXPECT_TRUE(a->has_focus());
}

TEST_F(ViewportGuiFocusTest, WithoutOwnerTabStartsFromTheFirstVisibleControl) {
	GuiLogControl *first = focusable("first", Rect2(0, 0, 10, 10), root());
	GuiLogControl *second = focusable("second", Rect2(20, 0, 10, 10), root());
	(void)first;
	key(Key::TAB);
	EXPECT_TRUE(second->has_focus());
	EXPECT_TRUE(second->has_focus(true));
}

TEST_F(ViewportGuiFocusTest, NeighboursAndHiddenFocusAtTheEdge) {
	GuiLogControl *a = focusable("a", Rect2(0, 0, 10, 10), root());
	GuiLogControl *c = focusable("c", Rect2(40, 0, 10, 10), root());
	a->set_focus_neighbor(2, a->get_path_to(c));
	a->grab_focus(true);
	key(Key::RIGHT);
	EXPECT_TRUE(c->has_focus(true));
	EXPECT_TRUE(root()->is_input_handled());

	// No neighbour to the left of a: hidden focus becomes visible, nothing moves, the key stays unhandled.
	a->grab_focus(true);
	key(Key::LEFT);
	EXPECT_TRUE(a->has_focus(true));
	EXPECT_FALSE(root()->gui.focus_hidden);
	EXPECT_FALSE(root()->is_input_handled());
}

TEST_F(ViewportGuiFocusTest, HandlerFreeingTheFocusedControlStopsWithAReport) {
	GuiLogControl *a = focusable("a", Rect2(0, 0, 10, 10), root());
	focusable("b", Rect2(20, 0, 10, 10), root());
	a->grab_focus();
	a->on_input = [](GuiLogControl *p_self, const Ref<InputEvent> &) { memdelete(p_self); };
	ReportCapture reports;
	key(Key::TAB);
	ASSERT_EQ(reports.count(), 1u);
	EXPECT_EQ(reports.reports()[0].error, "Condition \"focus_owner_freed\" is true.");
	// Navigation did not run on the freed control, and no owner is left behind.
	EXPECT_EQ(root()->gui_get_focus_owner(), nullptr);
}

TEST_F(ViewportGuiFocusTest, TextInputReachesTheOwnersSetText) {
	GuiLogControl *a = focusable("a", Rect2(0, 0, 10, 10), root());
	a->grab_focus();
	SceneTestScript *script = scene_test_attach_script(a, nullptr, {});
	std::vector<std::string> calls;
	script->methods["_set_text"] = [&calls](const Variant **p_args, int p_count) {
		calls.push_back(gui_test_text(String(*p_args[0])) + (p_count == 2 && bool(*p_args[1]) ? " true" : " false"));
		return Variant();
	};
	root()->push_text_input("hi");
	root()->_push_text_input("there", true);
	EXPECT_EQ(calls, std::vector<std::string>({ "hi false", "there true" }));
}

} // namespace
