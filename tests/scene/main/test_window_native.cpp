// Tests of Window's native windows, size limits, visibility links and popups on a recording display server.
#include "scene/main/window.h"

#include "core/object/script_instance.h"
#include "tests/scene/main/window_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Answers "_get_contents_minimum_size" with a fixed size, as a script override would.
class WindowContentsScript : public ScriptInstance {
public:
	Vector2 contents;
	bool has_method(const StringName &p_method) const override {
		return p_method == StringName("_get_contents_minimum_size");
	}
	Variant callp(const StringName &p_method, const Variant **, int, CallableCallError &r_error) override {
		if (!has_method(p_method)) {
			r_error.error = CallableCallError::CALL_METHOD_NOT_FOUND;
			return Variant();
		}
		r_error.error = CallableCallError::CALL_OK;
		return contents;
	}
};

// Records the window-manager mouse notifications it receives as "enter <name>" and "exit <name>".
class WindowMouseProbe : public Node {
	ZMCLASS(WindowMouseProbe, Node);

public:
	std::vector<std::string> *log = nullptr;
	void _notification(int p_what) {
		const std::string name(String(get_name()).utf8().get_data());
		if (p_what == NOTIFICATION_WM_MOUSE_ENTER) {
			log->push_back("enter " + name);
		} else if (p_what == NOTIFICATION_WM_MOUSE_EXIT) {
			log->push_back("exit " + name);
		}
	}
};

bool window_native_has_call(const std::vector<std::string> &p_calls, const std::string &p_call) {
	return std::find(p_calls.begin(), p_calls.end(), p_call) != p_calls.end();
}

} // namespace

using WindowNativeTest = WindowTreeFixture;

TEST_F(WindowNativeTest, RootAdoptsTheMainWindowAndANewWindowStartsPlain) {
	EXPECT_EQ(root()->get_window_id(), Window::MAIN_WINDOW_ID);
	EXPECT_EQ(root()->get_size(), Vector2i(1152, 648));
	EXPECT_EQ(Window::get_focused_window(), root());

	Window *window = memnew<Window>();
	EXPECT_EQ(window->get_size(), Vector2i(100, 100));
	EXPECT_EQ(window->get_position(), Vector2i());
	EXPECT_EQ(window->get_mode(), Window::MODE_WINDOWED);
	EXPECT_TRUE(window->is_visible());
	for (int flag = 0; flag < Window::FLAG_MAX; flag++) {
		EXPECT_FALSE(window->get_flag(Window::Flags(flag)));
	}
	EXPECT_EQ(window->get_window_id(), Window::INVALID_WINDOW_ID);
	memdelete(window);
}

TEST_F(WindowNativeTest, CentredCreationUsesIntegerHalvesOfThePrimaryScreen) {
	Window *window = memnew<Window>();
	window->set_initial_position(Window::WINDOW_INITIAL_POSITION_CENTER_PRIMARY_SCREEN);
	window->set_size(Vector2i(101, 100));
	display->calls.clear();
	root()->add_child(window);
	ASSERT_FALSE(display->calls.empty());
	EXPECT_EQ(display->calls.front(), "create (909, 490) (101, 100) mode 0 flags 0 exclusive 0 parent -1");
	const int32_t id = window->get_window_id();
	ASSERT_NE(id, Window::INVALID_WINDOW_ID);
	EXPECT_EQ(Window::find_by_window_id(id), window);
	EXPECT_TRUE(window_native_has_call(display->calls, "show " + std::to_string(id)));

	display->calls.clear();
	window->hide();
	EXPECT_EQ(window->get_window_id(), Window::INVALID_WINDOW_ID);
	EXPECT_TRUE(window_native_has_call(display->calls, "delete " + std::to_string(id)));
}

TEST_F(WindowNativeTest, SizeLimits) {
	Window *window = memnew<Window>();
	window->set_min_size(Vector2i(200, 150));
	window->set_size(Vector2i(10, 10));
	EXPECT_EQ(window->get_size(), Vector2i(200, 150));
	// A maximum below the minimum is not used.
	window->set_max_size(Vector2i(100, 100));
	EXPECT_EQ(window->get_size(), Vector2i(200, 150));
	EXPECT_EQ(window->get_max_size_used(), Vector2i());

	// A maximum with one positive component is in force; only (<= 0, <= 0) lifts it.
	window->set_min_size(Vector2i(0, 0));
	window->set_max_size(Vector2i(500, 0));
	window->set_size(Vector2i(100, 100));
	EXPECT_EQ(window->get_size(), Vector2i(100, 0));

	window->set_min_size(Vector2i(-5, 20));
	EXPECT_EQ(window->get_min_size(), Vector2i(0, 20));
	memdelete(window);
}

TEST_F(WindowNativeTest, WrappedContentsLoseToTheMaximumAndTheNativeMinimumIsResetFirst) {
	Window *window = memnew<Window>();
	WindowContentsScript *script = memnew<WindowContentsScript>();
	script->contents = Vector2(300, 300);
	window->set_script_instance(script);
	root()->add_child(window);
	window->set_max_size(Vector2i(200, 200));
	const std::string id = std::to_string(window->get_window_id());
	display->calls.clear();
	window->set_wrap_controls(true);
	EXPECT_EQ(window->get_size(), Vector2i(200, 200));
	const std::vector<std::string> expected{ "min " + id + " (0, 0)", "max " + id + " (200, 200)",
		"min " + id + " (200, 200)", "size " + id + " (200, 200)" };
	EXPECT_EQ(display->calls, expected);

	window->set_wrap_controls(false);
	window->set_max_size(Vector2i());
	window->set_wrap_controls(true);
	window->reset_size();
	EXPECT_EQ(window->get_size(), Vector2i(300, 300));
}

TEST_F(WindowNativeTest, KeepTitleVisibleWidensTheNativeLimit) {
	Window *window = add_window("titled", true);
	display->title_size = Vector2i(250, 30);
	window->set_keep_title_visible(true);
	EXPECT_EQ(window->get_size(), Vector2i(250, 100));
}

TEST_F(WindowNativeTest, FlagsReadBackFromTheNativeWindowAndOutliveIt) {
	Window *window = add_window("flagged", true);
	const int32_t id = window->get_window_id();
	display->windows[id].flags[DisplayServerEnums::WINDOW_FLAG_BORDERLESS] = true;
	EXPECT_TRUE(window->get_flag(Window::FLAG_BORDERLESS));
	window->hide();
	EXPECT_TRUE(window->get_flag(Window::FLAG_BORDERLESS));
}

TEST_F(WindowNativeTest, TaskbarStateAddressesTheMainEntryAndValueTheWindow) {
	Window *window = add_window("secondary", true);
	display->calls.clear();
	window->set_taskbar_progress_state(DisplayServerEnums::PROGRESS_STATE_NOPROGRESS);
	window->set_taskbar_progress_value(0.5f);
	const std::vector<std::string> expected{ "progress state 0",
		"progress value " + std::to_string(window->get_window_id()) };
	EXPECT_EQ(display->calls, expected);
}

TEST_F(WindowNativeTest, CloseRequestIsIgnoredWhileAnExclusiveChildIsShown) {
	WindowSignalCounter *closes = memnew<WindowSignalCounter>();
	WindowSignalCounter *backs = memnew<WindowSignalCounter>();
	Window *parent = add_window("parent", true);
	parent->connect("close_requested", callable_mp(closes, &WindowSignalCounter::on_signal));
	parent->connect("go_back_requested", callable_mp(backs, &WindowSignalCounter::on_signal));
	Window *child = memnew<Window>();
	child->set_transient(true);
	child->set_exclusive(true);
	parent->add_child(child);
	ASSERT_EQ(parent->get_exclusive_child(), child);
	EXPECT_FALSE(parent->_accepts_input_events());
	parent->on_window_event(DisplayServerEnums::WINDOW_EVENT_CLOSE_REQUEST);
	parent->on_window_event(DisplayServerEnums::WINDOW_EVENT_GO_BACK_REQUEST);
	EXPECT_EQ(closes->count, 0);
	EXPECT_EQ(backs->count, 1);
	child->hide();
	EXPECT_EQ(parent->get_exclusive_child(), nullptr);
	parent->on_window_event(DisplayServerEnums::WINDOW_EVENT_CLOSE_REQUEST);
	EXPECT_EQ(closes->count, 1);
	memdelete(closes);
	memdelete(backs);
}

TEST_F(WindowNativeTest, DroppedFilesArriveInOneEmission) {
	WindowSignalCounter *counter = memnew<WindowSignalCounter>();
	Window *window = add_window("target", true);
	window->connect("files_dropped", callable_mp(counter, &WindowSignalCounter::on_files));
	Vector<String> files;
	files.push_back("a.png");
	files.push_back("b.png");
	window->on_window_drop_files(files);
	EXPECT_EQ(counter->count, 1);
	EXPECT_EQ(counter->received, (std::vector<std::string>{ "a.png", "b.png" }));
	memdelete(counter);
}

TEST_F(WindowNativeTest, HiddenOutsideTheTreeStaysHiddenWithoutSignal) {
	WindowSignalCounter *counter = memnew<WindowSignalCounter>();
	Window *window = memnew<Window>();
	window->connect("visibility_changed", callable_mp(counter, &WindowSignalCounter::on_signal));
	window->hide();
	EXPECT_EQ(counter->count, 0);
	root()->add_child(window);
	EXPECT_FALSE(window->is_visible());
	EXPECT_EQ(window->get_window_id(), Window::INVALID_WINDOW_ID);
	memdelete(counter);
}

TEST_F(WindowNativeTest, UnparentWhenInvisibleRemovesTheWindowWithoutFreeingIt) {
	Window *window = add_window("leaving", true);
	window->set_unparent_when_invisible(true);
	window->hide();
	EXPECT_EQ(window->get_parent(), nullptr);
	memdelete(window);
}

TEST_F(WindowNativeTest, PopupCenteredClampedFitsTheShareOfTheScreen) {
	Window *window = add_window("dialog");
	window->popup_centered_clamped(Vector2i(800, 600), 0.5f);
	EXPECT_EQ(window->get_size(), Vector2i(800, 540));
	EXPECT_EQ(window->get_position(), Vector2i(560, 270));
	EXPECT_TRUE(window->is_visible());
	EXPECT_TRUE(window->is_transient());
	EXPECT_EQ(window->get_transient_parent(), root());
}

TEST_F(WindowNativeTest, PopupCenteredTakesTheMinimumSize) {
	Window *window = add_window("dialog");
	window->set_min_size(Vector2i(300, 200));
	window->set_size(Vector2i(100, 100));
	window->hide();
	window->popup_centered();
	EXPECT_EQ(window->get_size(), Vector2i(300, 200));
	EXPECT_EQ(window->get_position(), Vector2i(810, 440));
}

TEST_F(WindowNativeTest, PopupOffEveryScreenIsReplacedInsideTheUsableRectangle) {
	Window *window = add_window("lost");
	ReportCapture capture;
	window->popup(Rect2i(5000, 5000, 200, 100));
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error,
			"Window " + std::to_string(window->get_window_id()) + " spawned at invalid position: (5000, 5000).");
	EXPECT_EQ(window->get_position(), Vector2i(860, 490));
}

TEST_F(WindowNativeTest, ParentRectangleIsTheHorizontallyNearestScreen) {
	display->screens = { Rect2i(0, 0, 1920, 1080), Rect2i(1920, 0, 1280, 1024) };
	Window *window = add_window("placed");
	const struct {
		int x;
		Rect2i expected;
	} cases[] = {
		{ 2500, Rect2i(1920, 0, 1280, 1024) },
		{ 3500, Rect2i(1920, 0, 1280, 1024) },
		{ -100, Rect2i(0, 0, 1920, 1080) },
		{ 100, Rect2i(0, 0, 1920, 1080) },
	};
	for (const auto &placement : cases) {
		window->set_position(Vector2i(placement.x, 0));
		EXPECT_EQ(window->get_parent_rect(), placement.expected) << placement.x;
	}
}

TEST_F(WindowNativeTest, FailureReportsOfTheNativeWindow) {
	Window *window = add_window("failing");
	{
		ReportCapture capture;
		display->fail_creation = true;
		window->show();
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().error, "Condition \"window_id == DisplayServerEnums::INVALID_WINDOW_ID\" is true.");
		EXPECT_EQ(window->get_window_id(), Window::INVALID_WINDOW_ID);
	}
	{
		ReportCapture capture;
		window->set_flag(Window::FLAG_MAX, true);
		EXPECT_FALSE(window->get_flag(Window::Flags(14)));
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_NE(capture.reports()[0].error.find("p_flag"), std::string::npos);
		EXPECT_NE(capture.reports()[0].error.find("FLAG_MAX"), std::string::npos);
	}
	{
		ReportCapture capture;
		window->set_force_native(true);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().error, "Method/function failed.");
		EXPECT_EQ(capture.only().message,
				"Can't change \"force_native\" while a window is displayed. Consider hiding window before changing this value.");
		EXPECT_FALSE(window->get_force_native());
	}
	{
		ReportCapture capture;
		Window *outside = memnew<Window>();
		outside->move_to_center();
		EXPECT_EQ(capture.only().error, "Condition \"!is_inside_tree()\" is true.");
		memdelete(outside);
	}
}

TEST_F(WindowNativeTest, MoveToForegroundWarnsOnceAndGrabsFocus) {
	Window *window = add_window("front", true);
	ReportCapture capture;
	display->calls.clear();
	window->move_to_foreground();
	window->move_to_foreground();
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.only().error, "This method has been deprecated and will be removed in the future.");
	EXPECT_EQ(capture.only().message,
			"The \"move_to_foreground()\" method is deprecated, use \"grab_focus()\" instead.");
	EXPECT_EQ(capture.only().type, ERROR_TYPE_WARNING);
	const std::string foreground = "foreground " + std::to_string(window->get_window_id());
	EXPECT_EQ(display->calls, (std::vector<std::string>{ foreground, foreground }));
}

TEST_F(WindowNativeTest, FailureReportsOfVisibilityAndExclusiveChildren) {
	{
		ReportCapture capture;
		root()->set_visible(false);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().error, "Parameter \"get_parent()\" is null.");
		EXPECT_EQ(capture.only().message, "Can't change visibility of main window.");
		EXPECT_TRUE(root()->is_visible());
	}
	Window *first = memnew<Window>();
	first->set_name("first");
	first->set_transient(true);
	first->set_exclusive(true);
	root()->add_child(first);
	Window *second = memnew<Window>();
	second->set_name("second");
	second->set_transient(true);
	second->set_exclusive(true);
	second->set_visible(false);
	root()->add_child(second);
	{
		ReportCapture capture;
		second->show();
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().error,
				"Attempting to make child window exclusive, but the parent window already has another exclusive child. This window: /root/second, parent window: /root, current exclusive child window: /root/first");
	}
	EXPECT_EQ(root()->get_exclusive_child(), second);
	first->hide();
	EXPECT_EQ(root()->get_exclusive_child(), second);
	second->hide();
	EXPECT_EQ(root()->get_exclusive_child(), nullptr);
}

TEST_F(WindowNativeTest, FailureReportsOfPopups) {
	Window *outside = memnew<Window>();
	Window *inside = add_window("inside");
	struct PopupFailure {
		const char *name;
		std::function<void()> action;
		const char *error;
		const char *message;
	};
	const PopupFailure failures[] = {
		{ "centred outside the tree", [&] { outside->popup_centered(); }, "Condition \"!is_inside_tree()\" is true.",
				"" },
		{ "on parent outside the tree", [&] { outside->popup_on_parent(Rect2i()); },
				"Condition \"!is_inside_tree()\" is true.", "" },
		{ "main window", [&] { root()->popup_centered_clamped(); },
				"Condition \"window_id == DisplayServerEnums::MAIN_WINDOW_ID\" is true.",
				"Can't popup the main window." },
		{ "ratio zero", [&] { inside->popup_centered_ratio(0.0f); },
				"Condition \"p_ratio <= 0.0 || p_ratio > 1.0\" is true.", "Ratio must be between 0.0 and 1.0!" },
		{ "ratio above one", [&] { inside->popup_centered_ratio(1.5f); },
				"Condition \"p_ratio <= 0.0 || p_ratio > 1.0\" is true.", "Ratio must be between 0.0 and 1.0!" },
		{ "null node", [&] { outside->popup_exclusive(nullptr); }, "Parameter \"p_from_node\" is null.", "" },
		{ "already parented", [&] { inside->popup_exclusive(root()); },
				"Condition \"is_inside_tree()\" is true. Returning: false",
				"Attempting to parent and popup a dialog that already has a parent." },
		{ "parent rectangle outside the tree", [&] { outside->get_parent_rect(); },
				"Condition \"!is_inside_tree()\" is true. Returning: Rect2i()", "" },
		{ "usable rectangle outside the tree", [&] { outside->get_usable_parent_rect(); },
				"Condition \"!is_inside_tree()\" is true. Returning: Rect2()", "" },
	};
	for (const PopupFailure &failure : failures) {
		SCOPED_TRACE(failure.name);
		ReportCapture capture;
		failure.action();
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().error, failure.error);
		EXPECT_EQ(capture.only().message, failure.message);
	}
	EXPECT_FALSE(inside->is_visible());
	EXPECT_FALSE(outside->is_inside_tree());
	memdelete(outside);
}

TEST_F(WindowNativeTest, PopupExclusiveParentsUnderTheLastExclusiveWindow) {
	Window *dialog = memnew<Window>();
	dialog->set_visible(false);
	Node *from = memnew<Node>();
	root()->add_child(from);
	dialog->popup_exclusive(from, Rect2i(10, 20, 300, 200));
	EXPECT_EQ(dialog->get_parent(), root());
	EXPECT_TRUE(dialog->is_visible());
	EXPECT_EQ(dialog->get_position(), Vector2i(10, 20));
	EXPECT_EQ(dialog->get_size(), Vector2i(300, 200));
}

// The root embeds its sub-windows on a main window of 800 x 600.
class WindowEmbeddedTest : public WindowTreeFixture {
protected:
	void make_display() override {
		WindowTreeFixture::make_display();
		display->windows[DisplayServerEnums::MAIN_WINDOW_ID].rect = Rect2i(0, 0, 800, 600);
	}
	void SetUp() override {
		WindowTreeFixture::SetUp();
		root()->set_embedding_subwindows(true);
	}
};

TEST_F(WindowEmbeddedTest, KeepInsideEmbedderPullsInTheRightEdgeAndKeepsTheTitleBar) {
	Window *window = add_window("kept");
	window->add_theme_constant_override("title_height", 24);
	ASSERT_EQ(window->theme_cache.title_height, 24);
	window->set_keep_inside_embedder(true);
	window->popup(Rect2i(700, -50, 400, 300));
	EXPECT_TRUE(window->is_embedded());
	EXPECT_NE(root()->_sub_window_index_of(window), -1);
	EXPECT_EQ(window->get_position(), Vector2i(400, 24));

	window->hide();
	window->popup(Rect2i(0, 0, 900, 700));
	EXPECT_EQ(window->get_position(), Vector2i(0, 24));
	EXPECT_EQ(window->get_size(), Vector2i(900, 700));
}

TEST_F(WindowEmbeddedTest, ShownEmbeddedWindowIsCentredInTheEmbeddersVisibleSize) {
	Window *window = add_window("centred");
	window->set_initial_position(Window::WINDOW_INITIAL_POSITION_CENTER_MAIN_WINDOW_SCREEN);
	window->show();
	EXPECT_EQ(window->get_position(), Vector2i(350, 250));
	EXPECT_EQ(window->get_window_id(), Window::MAIN_WINDOW_ID);
	window->hide();
	EXPECT_EQ(root()->_sub_window_index_of(window), -1);
	EXPECT_EQ(window->get_embedder(), nullptr);
}

TEST_F(WindowEmbeddedTest, StartResizeOutsideTheEdgesDoesNothing) {
	Window *window = add_window("resized", true);
	window->start_resize(DisplayServerEnums::WindowResizeEdge(8));
	window->set_current_screen(3);
	EXPECT_EQ(window->get_current_screen(), 3);
}

TEST_F(WindowNativeTest, FocusInOutsideTheTreeReportsTheMissingTree) {
	Window *outside = memnew<Window>();
	WindowSignalCounter *focus = memnew<WindowSignalCounter>();
	outside->connect("focus_entered", callable_mp(focus, &WindowSignalCounter::on_signal));
	{
		ReportCapture capture;
		outside->on_window_event(DisplayServerEnums::WINDOW_EVENT_FOCUS_IN);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.only().error, "Parameter \"data.tree\" is null.");
	}
	EXPECT_EQ(focus->count, 1);
	EXPECT_EQ(Window::get_focused_window(), outside);
	EXPECT_TRUE(outside->has_focus());
	memdelete(outside);
	EXPECT_EQ(Window::get_focused_window(), nullptr);
	memdelete(focus);
}

TEST_F(WindowNativeTest, ExclusiveChildLeavesOnlyTheNonClientAreaToItsParent) {
	Window *parent = add_window("parent", true);
	parent->set_nonclient_area(Rect2i(0, 0, 100, 30));
	Window *child = memnew<Window>();
	child->set_transient(true);
	child->set_exclusive(true);
	parent->add_child(child);
	WindowSignalCounter *nonclient = memnew<WindowSignalCounter>();
	WindowSignalCounter *input_seen = memnew<WindowSignalCounter>();
	parent->connect("nonclient_window_input", callable_mp(nonclient, &WindowSignalCounter::on_event));
	parent->connect("window_input", callable_mp(input_seen, &WindowSignalCounter::on_event));

	Ref<InputEventMouseButton> click;
	click.instantiate();
	click->set_button_index(MouseButton::LEFT);
	click->set_position(Vector2(50, 10));
	parent->on_window_input_event(click);
	click->set_position(Vector2(50, 40));
	parent->on_window_input_event(click);
	EXPECT_EQ(nonclient->count, 1);
	EXPECT_EQ(input_seen->count, 0);

	child->hide();
	parent->on_window_input_event(click);
	EXPECT_EQ(input_seen->count, 1);
	// The engine's own motion re-evaluates hover without reaching scripts.
	parent->update_mouse_cursor_state();
	EXPECT_EQ(input_seen->count, 1);
	memdelete(nonclient);
	memdelete(input_seen);
}

TEST_F(WindowNativeTest, MouseEnteringAnotherWindowFirstLeavesThePreviousOne) {
	std::vector<std::string> log;
	Window *first = add_window("first", true);
	Window *second = add_window("second", true);
	for (Window *window : { first, second }) {
		WindowMouseProbe *probe = memnew<WindowMouseProbe>();
		probe->set_name(String(window->get_name()) + "_probe");
		probe->log = &log;
		window->add_child(probe);
	}
	first->on_window_event(DisplayServerEnums::WINDOW_EVENT_MOUSE_ENTER);
	first->on_window_event(DisplayServerEnums::WINDOW_EVENT_MOUSE_ENTER);
	second->on_window_event(DisplayServerEnums::WINDOW_EVENT_MOUSE_ENTER);
	EXPECT_EQ(log, (std::vector<std::string>{ "enter first_probe", "exit first_probe", "enter second_probe" }));
	EXPECT_EQ(root()->get_window_under_mouse(), second);
}

TEST_F(WindowNativeTest, LayoutDirectionResolvesThroughWindowsAndRefusesBadValues) {
	Window *outer = add_window("outer");
	Window *inner = memnew<Window>();
	inner->set_visible(false);
	outer->add_child(inner);
	outer->set_layout_direction(Window::LAYOUT_DIRECTION_RTL);
	EXPECT_TRUE(inner->is_layout_rtl());
	inner->set_layout_direction(Window::LAYOUT_DIRECTION_LTR);
	EXPECT_FALSE(inner->is_layout_rtl());
	ReportCapture capture;
	inner->set_layout_direction(Window::LAYOUT_DIRECTION_MAX);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_NE(capture.only().error.find("p_direction"), std::string::npos);
	EXPECT_NE(capture.only().error.find("LAYOUT_DIRECTION_MAX"), std::string::npos);
	EXPECT_EQ(inner->get_layout_direction(), Window::LAYOUT_DIRECTION_LTR);
}

TEST_F(WindowEmbeddedTest, ResizingTheEmbedderQueuesOneRedrawPerWindowAndRefitsThem) {
	Window *kept = add_window("kept");
	Window *moved = add_window("moved");
	for (Window *window : { kept, moved }) {
		window->add_theme_constant_override("title_height", 24);
	}
	kept->popup(Rect2i(10, 30, 100, 100));
	moved->popup(Rect2i(600, 400, 200, 150));
	root()->set_size(Vector2i(400, 300));
	ASSERT_EQ(root()->get_size(), Vector2i(400, 300));
	EXPECT_EQ(kept->get_position(), Vector2i(10, 30));
	EXPECT_EQ(moved->get_position(), Vector2i(200, 150));
	EXPECT_EQ(moved->get_size(), Vector2i(200, 150));
	// The refitted window was redrawn at once; the other waits for its deferred redraw.
	const SubWindowEntry &kept_entry = root()->gui.sub_windows[root()->_sub_window_index_of(kept)];
	EXPECT_TRUE(kept_entry.pending_redraw);
	message_queue->flush();
	EXPECT_FALSE(root()->gui.sub_windows[root()->_sub_window_index_of(kept)].pending_redraw);
}
