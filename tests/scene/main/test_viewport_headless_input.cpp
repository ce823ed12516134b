// Input through the headless display server: the root adopts the main window and receives what Input parses.
#include "core/input/input.h"
#include "servers/display/display_server_headless.h"
#include "tests/scene/main/viewport_test_support.h"

namespace {

// The display server and Input exist before the tree, as at start-up, so the root adopts the main window.
class ViewportHeadlessInputTest : public ViewportTreeFixture {
protected:
	Input *input = nullptr;
	DisplayServerHeadless *display = nullptr;

	void SetUp() override {
		input = memnew<Input>();
		display = memnew<DisplayServerHeadless>();
		ViewportTreeFixture::SetUp();
	}

	void TearDown() override {
		ViewportTreeFixture::TearDown();
		memdelete(display);
		memdelete(input);
	}
};

TEST_F(ViewportHeadlessInputTest, ParsedEventsReachTheRootsStagesThroughItsWindowCallback) {
	EXPECT_EQ(root()->get_window_id(), DisplayServerEnums::MAIN_WINDOW_ID);
	ViewportInputNode *first = make_input_node("First");
	ViewportInputNode *second = make_input_node("Second");
	for (ViewportInputNode *node : { first, second }) {
		node->take_part(true, true, true, true);
		root()->add_child(node);
	}
	// Parsed events wait in Input until the frame's event processing flushes them.
	input->parse_input_event(viewport_test_key(Key::Z));
	EXPECT_TRUE(log.empty());
	display->process_events();
	log.clear();
	EXPECT_EQ(root()->get_processed_events_count(), 1u);
	input->parse_input_event(viewport_test_key(Key::A));
	display->process_events();
	EXPECT_EQ(log, (ViewportCallLog{ "input Second", "input First", "shortcut Second", "shortcut First",
						   "unhandled_key Second", "unhandled_key First", "unhandled Second", "unhandled First" }));
	EXPECT_EQ(root()->get_processed_events_count(), 2u);

	log.clear();
	first->handles_in = "shortcut";
	input->parse_input_event(viewport_test_key(Key::B));
	display->process_events();
	EXPECT_EQ(log, (ViewportCallLog{ "input Second", "input First", "shortcut Second", "shortcut First" }));

	log.clear();
	root()->_apply_size(Vector2i(200, 100), 1, Vector2(100, 50), true);
	input->parse_input_event(viewport_test_click(Vector2(100, 50)));
	display->process_events();
	EXPECT_EQ(log, (ViewportCallLog{ "input Second", "input First", "unhandled Second", "unhandled First" }));
	EXPECT_EQ(second->last_mouse_position, Vector2(50, 25));
}

} // namespace
