// Viewport input routing: the stages and their order, the handled flag, localisation and the mouse queries.
#include "core/input/input.h"
#include "tests/scene/main/viewport_test_support.h"
#include "tests/test_support/report_capture.h"

namespace {

using ViewportInputTest = ViewportTreeFixture;

struct ViewportStageCase {
	const char *event_kind;
	ViewportCallLog expected;
};

Ref<InputEvent> viewport_input_event_of_kind(const std::string &p_kind) {
	if (p_kind == "key") {
		return viewport_test_key(Key::A);
	}
	if (p_kind == "joypad_button") {
		Ref<InputEventJoypadButton> button;
		button.instantiate();
		button->set_pressed(true);
		return button;
	}
	if (p_kind == "joypad_motion") {
		Ref<InputEventJoypadMotion> motion;
		motion.instantiate();
		return motion;
	}
	return viewport_test_click(Vector2(1, 1));
}

TEST_F(ViewportInputTest, EventsPassTheStagesInOrderAndOnlyKeysReachTheUnhandledKeyStage) {
	ViewportInputNode *node = make_input_node("N");
	node->take_part(true, true, true, true);
	root()->add_child(node);
	const ViewportStageCase cases[] = {
		{ "key", { "input N", "shortcut N", "unhandled_key N", "unhandled N" } },
		{ "joypad_button", { "input N", "shortcut N", "unhandled N" } },
		{ "mouse", { "input N", "unhandled N" } },
		{ "joypad_motion", { "input N", "unhandled N" } },
	};
	for (const ViewportStageCase &stage_case : cases) {
		log.clear();
		const uint64_t count = root()->get_processed_events_count();
		root()->push_input(viewport_input_event_of_kind(stage_case.event_kind));
		EXPECT_EQ(log, stage_case.expected) << stage_case.event_kind;
		EXPECT_EQ(root()->get_processed_events_count(), count + 1) << stage_case.event_kind;
		EXPECT_FALSE(root()->is_input_handled());
	}
}

TEST_F(ViewportInputTest, TheLastMemberGoesFirstAndTheFirstHandlerStopsTheRouting) {
	ViewportInputNode *first = make_input_node("First");
	ViewportInputNode *second = make_input_node("Second");
	ViewportInputNode *third = make_input_node("Third");
	for (ViewportInputNode *node : { first, second, third }) {
		node->take_part(false, false, true, true);
		root()->add_child(node);
	}
	root()->push_input(viewport_test_click(Vector2()));
	EXPECT_EQ(log, (ViewportCallLog{ "unhandled Third", "unhandled Second", "unhandled First" }));

	log.clear();
	second->handles_in = "unhandled_key";
	root()->push_input(viewport_test_key(Key::B));
	EXPECT_EQ(log, (ViewportCallLog{ "unhandled_key Third", "unhandled_key Second" }));
	EXPECT_TRUE(root()->is_input_handled());
	EXPECT_EQ(root()->get_processed_events_count(), 2u);
}

TEST_F(ViewportInputTest, AnInputHandlerEndsTheRoutingBeforeTheLaterStages) {
	ViewportInputNode *early = make_input_node("Early");
	early->take_part(true, false, false, false);
	early->handles_in = "input";
	ViewportInputNode *late = make_input_node("Late");
	late->take_part(false, true, true, true);
	root()->add_child(late);
	root()->add_child(early);
	root()->push_input(viewport_test_key(Key::C));
	EXPECT_EQ(log, ViewportCallLog{ "input Early" });
	EXPECT_TRUE(root()->is_input_handled());
}

TEST_F(ViewportInputTest, EventsAreMadeLocalThroughTheFinalTransform) {
	ViewportInputNode *node = make_input_node("N");
	node->take_part(true, false, false, false);
	root()->add_child(node);
	root()->_apply_size(Vector2i(200, 100), 1, Vector2(100, 50), true);
	ASSERT_EQ(root()->get_final_transform(), Transform2D().scaled(Vector2(2, 2)));

	Ref<InputEventMouseButton> click = viewport_test_click(Vector2(100, 50));
	root()->push_input(click);
	EXPECT_EQ(node->last_mouse_position, Vector2(50, 25));
	const Ref<InputEvent> local = root()->localize_input_event(click);
	const InputEventMouse *local_mouse = Object::cast_to<InputEventMouse>(local.ptr());
	ASSERT_NE(local_mouse, nullptr);
	EXPECT_EQ(local_mouse->get_global_position(), Vector2(50, 25));
	// The pushed event itself is left as it was.
	EXPECT_EQ(click->get_position(), Vector2(100, 50));

	root()->push_input(click, true);
	EXPECT_EQ(node->last_mouse_position, Vector2(100, 50));
	EXPECT_TRUE(root()->localize_input_event(Ref<InputEvent>()).is_null());
}

TEST_F(ViewportInputTest, DisabledInputReachesNoStageAndKeepsTheFlagAndCount) {
	ViewportInputNode *node = make_input_node("N");
	node->take_part(true, true, true, true);
	root()->add_child(node);
	root()->set_input_as_handled();
	root()->set_disable_input(true);
	root()->push_input(viewport_test_key(Key::D));
	EXPECT_TRUE(log.empty());
	EXPECT_TRUE(root()->is_input_handled());
	EXPECT_EQ(root()->get_processed_events_count(), 0u);
	root()->set_disable_input(false);
	root()->push_input(viewport_test_key(Key::D));
	EXPECT_EQ(log.size(), 4u);
}

TEST_F(ViewportInputTest, ASubViewportThatDoesNotHandleLocallySharesItsWindowsFlag) {
	SubViewport *nested = memnew<SubViewport>();
	nested->set_handle_input_locally(false);
	root()->add_child(nested);
	ViewportInputNode *node = make_input_node("Inner");
	node->take_part(true, false, false, false);
	node->handles_in = "input";
	nested->add_child(node);

	root()->set_input_as_handled();
	nested->push_input(viewport_test_key(Key::E));
	EXPECT_EQ(log, ViewportCallLog{ "input Inner" });
	EXPECT_TRUE(root()->is_input_handled());
	EXPECT_TRUE(nested->is_input_handled());

	// A viewport with a flag of its own keeps the window's flag out of it.
	nested->set_handle_input_locally(true);
	root()->push_input(viewport_test_key(Key::E));
	EXPECT_FALSE(root()->is_input_handled());
	nested->push_input(viewport_test_key(Key::E));
	EXPECT_TRUE(nested->is_input_handled());
	EXPECT_FALSE(root()->is_input_handled());
}

TEST_F(ViewportInputTest, AHandlerThatTakesTheViewportOutOfTheTreeStopsTheRoutingWithTheConditionReport) {
	SubViewport *nested = memnew<SubViewport>();
	root()->add_child(nested);
	ViewportInputNode *node = make_input_node("Inner");
	node->take_part(true, false, false, true);
	nested->add_child(node);
	node->on_event = [this, nested](ViewportInputNode *) { root()->remove_child(nested); };
	ReportCapture capture;
	nested->push_input(viewport_test_key(Key::F));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "Condition \"!is_inside_tree()\" is true.");
	EXPECT_EQ(capture.only().function, "push_input");
	EXPECT_EQ(log, ViewportCallLog{ "input Inner" });
	EXPECT_EQ(nested->get_processed_events_count(), 0u);
	memdelete(nested);
}

TEST_F(ViewportInputTest, AHandlerThatFreesAnotherMemberSkipsIt) {
	ViewportInputNode *first = make_input_node("First");
	ViewportInputNode *second = make_input_node("Second");
	ViewportInputNode *third = make_input_node("Third");
	for (ViewportInputNode *node : { first, second, third }) {
		node->take_part(false, false, false, true);
		root()->add_child(node);
	}
	third->on_event = [this, second](ViewportInputNode *) {
		root()->remove_child(second);
		memdelete(second);
	};
	root()->push_input(viewport_test_click(Vector2()));
	EXPECT_EQ(log, (ViewportCallLog{ "unhandled Third", "unhandled First" }));
	EXPECT_EQ(root()->get_processed_events_count(), 1u);
}

TEST_F(ViewportInputTest, PushesOutsideTheTreeOrWithoutAnEventReportAndChangeNothing) {
	SubViewport *loose = memnew<SubViewport>();
	ReportCapture capture;
	loose->push_input(viewport_test_key(Key::G));
	root()->push_input(Ref<InputEvent>());
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"!is_inside_tree()\" is true.");
	EXPECT_EQ(capture.reports()[1].error, "Required object \"rp_event\" is null.");
	EXPECT_EQ(root()->get_processed_events_count(), 0u);

	// A viewport that delegates its flag needs the tree to find the holder.
	capture.clear();
	loose->set_handle_input_locally(false);
	loose->set_input_as_handled();
	EXPECT_FALSE(loose->is_input_handled());
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"!is_inside_tree()\" is true.");
	EXPECT_EQ(capture.reports()[1].error, "Condition \"!is_inside_tree()\" is true. Returning: false");
	memdelete(loose);
}

TEST_F(ViewportInputTest, PushUnhandledInputRunsTheLateStagesAndWarnsOnce) {
	ViewportInputNode *node = make_input_node("N");
	node->take_part(true, true, true, true);
	root()->add_child(node);
	ReportCapture capture;
	root()->push_unhandled_input(viewport_test_key(Key::H));
	root()->push_unhandled_input(viewport_test_key(Key::H));
	EXPECT_EQ(log, (ViewportCallLog{ "shortcut N", "unhandled_key N", "unhandled N", "shortcut N", "unhandled_key N",
						   "unhandled N" }));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().type, ERROR_TYPE_WARNING);
	EXPECT_EQ(capture.only().error, "The \"push_unhandled_input()\" method is deprecated, use \"push_input()\" instead.");
	EXPECT_EQ(capture.only().message, "This method has been deprecated and will be removed in the future.");
	EXPECT_EQ(root()->get_processed_events_count(), 0u);
}

TEST_F(ViewportInputTest, MouseEnterAndExitNotificationsWarnWhenRepeated) {
	ReportCapture capture;
	root()->notify_mouse_entered();
	EXPECT_TRUE(root()->is_mouse_in_viewport());
	root()->notify_mouse_entered();
	root()->notify_mouse_exited();
	EXPECT_FALSE(root()->is_mouse_in_viewport());
	root()->notify_mouse_exited();
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error,
			"The Viewport was previously notified that the mouse is in its area. There is no need to notify it at this time.");
	EXPECT_EQ(capture.reports()[1].error,
			"The Viewport was previously notified that the mouse has left its area. There is no need to notify it at this time.");

	// With input disabled the exit is not delivered.
	root()->set_disable_input(true);
	root()->notify_mouse_entered();
	root()->notify_mouse_exited();
	EXPECT_TRUE(root()->is_mouse_in_viewport());
}

Vector2 viewport_input_warped_to;

TEST_F(ViewportInputTest, WrappingTheMouseWarpsItIntoTheRectangleAndWrapsTheMotion) {
	Input *input = memnew<Input>();
	void (*previous_hook)(const Vector2 &) = Input::warp_mouse_hook;
	Input::warp_mouse_hook = [](const Vector2 &p_position) { viewport_input_warped_to = p_position; };
	input->set_mouse_position(Vector2(130, -20));
	ASSERT_EQ(root()->get_mouse_position(), Vector2(130, -20));

	const Vector2 wrapped = root()->wrap_mouse_within_rect(Vector2(70, -60), Rect2(0, 0, 100, 100));
	EXPECT_EQ(wrapped, Vector2(-30, 40));
	EXPECT_EQ(viewport_input_warped_to, Vector2(30, 80));
	Input::warp_mouse_hook = previous_hook;
	memdelete(input);
}

} // namespace
