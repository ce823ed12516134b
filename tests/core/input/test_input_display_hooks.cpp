// Input's display-server hooks: range tests first, then the hook, neutral answers without one.
#include "core/input/input.h"
#include "core/io/resource.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

namespace {

struct DisplayHookRecord {
	int set_mode_calls = 0;
	Input::MouseMode mode = Input::MOUSE_MODE_VISIBLE;
	Vector2 warped;
	int cursor_calls = 0;
	Input::CursorShape cursor_shape = Input::CURSOR_ARROW;
	Vector2 hotspot;
	const Resource *cursor = nullptr;
};

DisplayHookRecord display_hook_record;

class InputDisplayHooksTest : public testing::Test {
protected:
	Input *input = nullptr;

	void SetUp() override {
		display_hook_record = DisplayHookRecord();
		input = memnew<Input>();
	}
	void TearDown() override {
		Input::set_mouse_mode_hook = nullptr;
		Input::get_mouse_mode_hook = nullptr;
		Input::warp_mouse_hook = nullptr;
		Input::get_current_cursor_shape_hook = nullptr;
		Input::set_custom_mouse_cursor_hook = nullptr;
		memdelete(input);
	}

	static void install_hooks() {
		Input::set_mouse_mode_hook = [](Input::MouseMode p_mode) {
			display_hook_record.set_mode_calls++;
			display_hook_record.mode = p_mode;
		};
		Input::get_mouse_mode_hook = [] { return display_hook_record.mode; };
		Input::warp_mouse_hook = [](const Vector2 &p_position) { display_hook_record.warped = p_position; };
		Input::get_current_cursor_shape_hook = [] { return Input::CURSOR_WAIT; };
		Input::set_custom_mouse_cursor_hook = [](const Ref<Resource> &p_cursor, Input::CursorShape p_shape,
													  const Vector2 &p_hotspot) {
			display_hook_record.cursor_calls++;
			display_hook_record.cursor = p_cursor.ptr();
			display_hook_record.cursor_shape = p_shape;
			display_hook_record.hotspot = p_hotspot;
		};
	}
};

TEST_F(InputDisplayHooksTest, WithoutDisplayServerAnswersNeutralValues) {
	ReportCapture reports;
	input->set_mouse_mode(Input::MOUSE_MODE_CAPTURED);
	input->warp_mouse(Vector2(3, 4));
	input->set_custom_mouse_cursor(Ref<Resource>());
	EXPECT_EQ(input->get_mouse_mode(), Input::MOUSE_MODE_VISIBLE);
	EXPECT_EQ(input->get_current_cursor_shape(), Input::CURSOR_ARROW);
	EXPECT_EQ(reports.count(), 0u);
}

TEST_F(InputDisplayHooksTest, ForwardsToTheInstalledHooks) {
	install_hooks();
	input->set_mouse_mode(Input::MOUSE_MODE_CONFINED_HIDDEN);
	EXPECT_EQ(display_hook_record.set_mode_calls, 1);
	EXPECT_EQ(input->get_mouse_mode(), Input::MOUSE_MODE_CONFINED_HIDDEN);
	input->warp_mouse(Vector2(10.5, -2));
	EXPECT_EQ(display_hook_record.warped, Vector2(10.5, -2));
	EXPECT_EQ(input->get_current_cursor_shape(), Input::CURSOR_WAIT);

	Ref<Resource> cursor;
	cursor.instantiate();
	input->set_custom_mouse_cursor(cursor);
	EXPECT_EQ(display_hook_record.cursor, cursor.ptr());
	EXPECT_EQ(display_hook_record.cursor_shape, Input::CURSOR_ARROW);
	EXPECT_EQ(display_hook_record.hotspot, Vector2());
	input->set_custom_mouse_cursor(cursor, Input::CURSOR_HELP, Vector2(1, 2));
	EXPECT_EQ(display_hook_record.cursor_shape, Input::CURSOR_HELP);
	EXPECT_EQ(display_hook_record.hotspot, Vector2(1, 2));
}

TEST_F(InputDisplayHooksTest, OutOfRangeModeAndShapeAreRefused) {
	install_hooks();
	ReportCapture reports;
	input->set_mouse_mode(static_cast<Input::MouseMode>(7));
	input->set_mouse_mode(static_cast<Input::MouseMode>(-1));
	input->set_custom_mouse_cursor(Ref<Resource>(), Input::CURSOR_MAX);
	ASSERT_EQ(reports.count(), 3u);
	EXPECT_EQ(reports.reports()[0].error, "Index p_mode = 7 is out of bounds (MouseMode::MOUSE_MODE_MAX = 5).");
	EXPECT_EQ(reports.reports()[2].error, "Index p_shape = 17 is out of bounds (CursorShape::CURSOR_MAX = 17).");
	EXPECT_EQ(display_hook_record.set_mode_calls, 0);
	EXPECT_EQ(display_hook_record.cursor_calls, 0);
}

} // namespace
