// Viewport embedder: the shared canvas, stacking, focus, moving, closing and resizing embedded windows by mouse.
#include "gui_test_support.h"

#include "scene/resources/texture.h"
#include "tests/test_support/report_capture.h"

#include <random>

namespace {

// A 16 x 16 icon that draws nothing.
class EmbedderTestIcon : public Texture2D {
	ZMCLASS(EmbedderTestIcon, Texture2D);

public:
	int get_width() const override { return 16; }
	int get_height() const override { return 16; }
	void draw(RID, const Vector2 &, const Color &, bool) const override {}

protected:
	static void _bind_methods() {}
};

// Records the window signals it is connected to, and the positions of the mouse events a window receives.
class EmbedderTestProbe : public Object {
	ZMCLASS(EmbedderTestProbe, Object);

public:
	GuiTestLog *log = nullptr;
	std::vector<Vector2> positions;
	void record(const String &p_what) { log->push_back(gui_test_text(p_what)); }
	void window_input(const Ref<InputEvent> &p_event) {
		if (const InputEventMouse *mouse = Object::cast_to<InputEventMouse>(p_event.ptr())) {
			positions.push_back(mouse->get_position());
		}
	}

protected:
	static void _bind_methods() {}
};

class ViewportEmbedderTest : public GuiTreeFixture {
protected:
	GuiTestLog window_log;
	EmbedderTestProbe *probe = nullptr;

	void SetUp() override {
		GuiTreeFixture::SetUp();
		if (!ClassDB::class_exists("EmbedderTestProbe")) {
			ClassDB::register_class<EmbedderTestProbe>();
		}
		probe = memnew<EmbedderTestProbe>();
		probe->log = &window_log;
		root()->set_size(Vector2i(800, 600));
		root()->set_embedding_subwindows(true);
		listen(root(), "root");
	}

	void TearDown() override {
		GuiTreeFixture::TearDown();
		memdelete(probe);
	}

	void listen(Window *p_window, const char *p_name) {
		const std::pair<const char *, const char *> signals[] = {
			{ "focus_entered", "in " }, { "focus_exited", "out " }, { "close_requested", "close " }
		};
		for (const auto &[signal, prefix] : signals) {
			Array text;
			text.push_back(String(prefix) + p_name);
			p_window->connect(signal, callable_mp(probe, &EmbedderTestProbe::record).bindv(text));
		}
	}

	Window *add_window(const char *p_name, const Rect2i &p_rect, bool p_always_on_top = false) {
		Window *window = memnew<Window>();
		window->set_name(p_name);
		window->set_position(p_rect.position);
		window->set_size(p_rect.size);
		window->set_flag(Window::FLAG_ALWAYS_ON_TOP, p_always_on_top);
		window->set_visible(false);
		root()->add_child(window);
		window->add_theme_constant_override("title_height", 24);
		window->add_theme_constant_override("resize_margin", 8);
		window->add_theme_constant_override("close_h_offset", 20);
		window->add_theme_constant_override("close_v_offset", 20);
		listen(window, p_name);
		// Showing a window inside the tree registers it with its embedder.
		window->show();
		return window;
	}

	std::vector<std::string> stacking() const {
		std::vector<std::string> names;
		for (const SubWindowEntry &entry : root()->gui.sub_windows) {
			names.push_back(gui_test_text(entry.window->get_name()));
		}
		return names;
	}

	bool forward(const Ref<InputEvent> &p_event) {
		root()->_clear_input_handled();
		return root()->_sub_windows_forward_input(p_event);
	}

	// Class names must be known before the windows' icons are made.
	static void register_icon() {
		if (!ClassDB::class_exists("Texture2D")) {
			ClassDB::register_class<Texture2D>();
		}
		if (!ClassDB::class_exists("EmbedderTestIcon")) {
			ClassDB::register_class<EmbedderTestIcon>();
		}
	}
};

// Icons of the embedded windows' theme, made through the test icon class.
void embedder_test_icons(Window *p_window) {
	p_window->theme_cache.close = Ref<Texture2D>(memnew<EmbedderTestIcon>());
	p_window->theme_cache.close_pressed = Ref<Texture2D>(memnew<EmbedderTestIcon>());
}

TEST_F(ViewportEmbedderTest, SharedCanvasLivesFromTheFirstWindowToTheLast) {
	EXPECT_FALSE(root()->embedded_windows_canvas.is_valid());
	Window *a = add_window("a", Rect2i(10, 40, 100, 100));
	const RID canvas = root()->embedded_windows_canvas;
	ASSERT_TRUE(canvas.is_valid());
	EXPECT_NE(RenderingServerGlobals::canvas->get_canvas(canvas), nullptr);
	Window *b = add_window("b", Rect2i(50, 40, 100, 100));
	EXPECT_EQ(root()->embedded_windows_canvas, canvas);
	for (int i = 0; i < root()->gui.sub_windows.size(); i++) {
		const RendererCanvasCull::Item *item =
				RenderingServerGlobals::canvas->get_canvas_item(root()->gui.sub_windows[i].canvas_item);
		ASSERT_NE(item, nullptr);
		EXPECT_EQ(item->parent, canvas);
		EXPECT_EQ(item->draw_index, i);
	}
	EXPECT_EQ(Viewport::SUBWINDOW_CANVAS_LAYER, 1024);
	const RID first_item = root()->gui.sub_windows[0].canvas_item;
	a->hide();
	EXPECT_EQ(RenderingServerGlobals::canvas->get_canvas_item(first_item), nullptr);
	EXPECT_EQ(root()->embedded_windows_canvas, canvas);
	b->hide();
	EXPECT_FALSE(root()->embedded_windows_canvas.is_valid());
	EXPECT_EQ(RenderingServerGlobals::canvas->get_canvas(canvas), nullptr);
}

TEST_F(ViewportEmbedderTest, AlwaysOnTopWindowsGatherAtTheEnd) {
	add_window("A", Rect2i(0, 30, 50, 50));
	add_window("B", Rect2i(0, 30, 50, 50), true);
	add_window("C", Rect2i(0, 30, 50, 50));
	EXPECT_EQ(stacking(), std::vector<std::string>({ "A", "C", "B" }));
	for (const char *name : { "A", "B", "C" }) {
		memdelete(Object::cast_to<Window>(root()->get_node_or_null(NodePath(name))));
	}
	add_window("A", Rect2i(0, 30, 50, 50), true);
	add_window("B", Rect2i(0, 30, 50, 50), true);
	add_window("C", Rect2i(0, 30, 50, 50));
	EXPECT_EQ(stacking(), std::vector<std::string>({ "C", "A", "B" }));
}

TEST_F(ViewportEmbedderTest, FocusMovesWithEventsAndNullGivesItBackToTheEmbedder) {
	Window *a = add_window("a", Rect2i(10, 40, 100, 100));
	EXPECT_EQ(window_log, GuiTestLog({ "out root", "in a" }));
	window_log.clear();
	Window *b = add_window("b", Rect2i(200, 40, 100, 100));
	EXPECT_EQ(window_log, GuiTestLog({ "out a", "in b" }));
	EXPECT_EQ(root()->gui.focused_subwindow, b);
	window_log.clear();
	root()->_sub_window_grab_focus(a);
	EXPECT_EQ(stacking(), std::vector<std::string>({ "b", "a" }));
	window_log.clear();
	root()->_sub_window_grab_focus(nullptr);
	EXPECT_EQ(window_log, GuiTestLog({ "out a", "in root" }));
	EXPECT_EQ(root()->gui.focused_subwindow, nullptr);
	// A window that takes no focus is raised without any focus change.
	Window *tip = memnew<Window>();
	tip->set_name("tip");
	tip->set_flag(Window::FLAG_NO_FOCUS, true);
	tip->set_visible(false);
	root()->add_child(tip);
	window_log.clear();
	tip->show();
	EXPECT_TRUE(window_log.empty());
	EXPECT_EQ(stacking(), std::vector<std::string>({ "b", "a", "tip" }));
	// Removing the focused window hands focus back to the embedder.
	root()->_sub_window_grab_focus(b);
	window_log.clear();
	b->hide();
	EXPECT_EQ(window_log, GuiTestLog({ "out b", "in root" }));
	EXPECT_EQ(root()->gui.focused_subwindow, nullptr);
}

TEST_F(ViewportEmbedderTest, TitleBarMovesAndKeepInsideEmbedderClamps) {
	Window *a = add_window("a", Rect2i(100, 100, 400, 300));
	EXPECT_TRUE(forward(gui_test_button(Vector2(150, 90), MouseButton::LEFT, true, 1)));
	EXPECT_EQ(root()->gui.subwindow_drag_mode, Viewport::DRAG_MOVE);
	EXPECT_TRUE(forward(gui_test_motion(Vector2(170, 120), Vector2(20, 30), 1)));
	EXPECT_EQ(a->get_position(), Vector2i(120, 130));
	EXPECT_TRUE(forward(gui_test_button(Vector2(170, 120), MouseButton::LEFT, false)));
	EXPECT_EQ(root()->gui.subwindow_drag_mode, Viewport::DRAG_NONE);

	a->set_keep_inside_embedder(true);
	forward(gui_test_button(Vector2(150, 120), MouseButton::LEFT, true, 1));
	forward(gui_test_motion(Vector2(950, -200), Vector2(), 1));
	EXPECT_EQ(a->get_position(), Vector2i(400, 24));
	forward(gui_test_motion(Vector2(-500, -200), Vector2(), 1));
	EXPECT_EQ(a->get_position(), Vector2i(0, 24));
	forward(gui_test_button(Vector2(-500, -200), MouseButton::LEFT, false));
}

TEST_F(ViewportEmbedderTest, CloseButtonRequestsCloseOnlyWhenReleasedOnIt) {
	register_icon();
	Window *a = add_window("a", Rect2i(100, 100, 200, 100));
	embedder_test_icons(a);
	// The close button spans (280, 80) to (296, 96).
	window_log.clear();
	forward(gui_test_button(Vector2(285, 85), MouseButton::LEFT, true, 1));
	EXPECT_EQ(root()->gui.subwindow_drag_mode, Viewport::DRAG_CLOSE);
	forward(gui_test_motion(Vector2(200, 85), Vector2(), 1));
	EXPECT_FALSE(root()->gui.subwindow_close_hovered);
	// Keys are swallowed during the drag and reach no window.
	Ref<InputEventKey> key_event;
	key_event.instantiate();
	key_event->set_keycode(Key::A);
	key_event->set_pressed(true);
	EXPECT_TRUE(forward(key_event));
	forward(gui_test_button(Vector2(200, 85), MouseButton::LEFT, false));
	EXPECT_TRUE(window_log.empty());

	forward(gui_test_button(Vector2(285, 85), MouseButton::LEFT, true, 1));
	forward(gui_test_motion(Vector2(290, 90), Vector2(), 1));
	EXPECT_TRUE(root()->gui.subwindow_close_hovered);
	forward(gui_test_button(Vector2(290, 90), MouseButton::LEFT, false));
	EXPECT_EQ(window_log, GuiTestLog({ "close a" }));
}

struct EmbedderEdgeCase {
	Vector2 point;
	Viewport::SubWindowResizeEdge edge;
};

TEST_F(ViewportEmbedderTest, BorderClassificationAndResizeLimits) {
	Window *a = add_window("a", Rect2i(100, 100, 200, 150));
	// Left 100, right 300, top 76 (title bar), bottom 250, margin 8.
	const std::vector<EmbedderEdgeCase> cases = {
		{ Vector2(95, 70), Viewport::RESIZE_EDGE_TOP_LEFT },
		{ Vector2(150, 70), Viewport::RESIZE_EDGE_TOP },
		{ Vector2(305, 70), Viewport::RESIZE_EDGE_TOP_RIGHT },
		{ Vector2(95, 150), Viewport::RESIZE_EDGE_LEFT },
		{ Vector2(305, 150), Viewport::RESIZE_EDGE_RIGHT },
		{ Vector2(95, 255), Viewport::RESIZE_EDGE_BOTTOM_LEFT },
		{ Vector2(150, 255), Viewport::RESIZE_EDGE_BOTTOM },
		{ Vector2(305, 255), Viewport::RESIZE_EDGE_BOTTOM_RIGHT },
		{ Vector2(150, 80), Viewport::RESIZE_EDGE_NONE },
		{ Vector2(90, 150), Viewport::RESIZE_EDGE_NONE },
		{ Vector2(NAN, 150), Viewport::RESIZE_EDGE_NONE },
	};
	for (const EmbedderEdgeCase &test : cases) {
		EXPECT_EQ(root()->_sub_window_resize_edge_at(a, test.point), test.edge) << test.point.x << "," << test.point.y;
	}

	a->set_min_size(Vector2i(50, 50));
	forward(gui_test_button(Vector2(96, 150), MouseButton::LEFT, true, 1));
	EXPECT_EQ(root()->gui.subwindow_drag_mode, Viewport::DRAG_RESIZE);
	forward(gui_test_motion(Vector2(400, 150), Vector2(), 1));
	EXPECT_EQ(a->get_position(), Vector2i(250, 100));
	EXPECT_EQ(a->get_size(), Vector2i(50, 150));
	forward(gui_test_button(Vector2(400, 150), MouseButton::LEFT, false));

	// A maximum below the minimum is ignored; a proper one caps the growth.
	a->set_max_size(Vector2i(40, 500));
	forward(gui_test_button(Vector2(304, 150), MouseButton::LEFT, true, 1));
	forward(gui_test_motion(Vector2(600, 150), Vector2(), 1));
	EXPECT_EQ(a->get_size(), Vector2i(346, 150));
	forward(gui_test_button(Vector2(600, 150), MouseButton::LEFT, false));
	a->set_max_size(Vector2i(320, 500));
	forward(gui_test_button(Vector2(600, 150), MouseButton::LEFT, true, 1));
	forward(gui_test_motion(Vector2(900, 150), Vector2(), 1));
	EXPECT_EQ(a->get_size(), Vector2i(320, 150));
	forward(gui_test_button(Vector2(900, 150), MouseButton::LEFT, false));
}

TEST_F(ViewportEmbedderTest, FocusedWindowGetsEventsInItsCoordinatesAndOutsidePressesClearFocus) {
	Window *a = add_window("a", Rect2i(100, 100, 200, 150));
	a->connect("window_input", callable_mp(probe, &EmbedderTestProbe::window_input));
	const std::vector<Vector2> &received = probe->positions;
	EXPECT_TRUE(forward(gui_test_button(Vector2(150, 150), MouseButton::LEFT, true, 1)));
	EXPECT_EQ(received, std::vector<Vector2>({ Vector2(50, 50) }));
	// Motion over the focused window's border sets the cursor and is not forwarded.
	EXPECT_TRUE(forward(gui_test_motion(Vector2(304, 150), Vector2(), 0)));
	EXPECT_EQ(received.size(), 1u);
	window_log.clear();
	EXPECT_FALSE(forward(gui_test_button(Vector2(600, 500), MouseButton::LEFT, true, 1)));
	EXPECT_EQ(window_log, GuiTestLog({ "out a", "in root" }));
	EXPECT_EQ(root()->gui.currently_dragged_subwindow, nullptr);
}

TEST_F(ViewportEmbedderTest, FailuresReportAndChangeNothing) {
	Window *a = add_window("a", Rect2i(100, 100, 200, 150));
	Window *stranger = memnew<Window>();
	SubViewport *outside = memnew<SubViewport>();
	ReportCapture reports;
	root()->_sub_window_register(a);
	root()->_sub_window_remove(stranger);
	root()->_sub_window_grab_focus(stranger);
	root()->subwindow_set_popup_safe_rect(stranger, Rect2i(1, 2, 3, 4));
	outside->_sub_window_register(stranger);
	root()->_window_start_drag(stranger);
	root()->_window_start_resize(Viewport::RESIZE_EDGE_LEFT, stranger);
	root()->set_embedding_subwindows(false);
	root()->gui.subwindow_drag_mode = Viewport::DRAG_MOVE;
	EXPECT_FALSE(root()->_sub_windows_forward_input(gui_test_motion(Vector2(), Vector2(), 0)));
	root()->gui.subwindow_drag_mode = Viewport::DRAG_NONE;
	const std::vector<std::string> expected = {
		"Condition \"gui.sub_windows[i].window == p_window\" is true.",
		"Condition \"index == -1\" is true.",
		"Condition \"index == -1\" is true.",
		"Condition \"index == -1\" is true.",
		"Condition \"!is_inside_tree()\" is true.",
		"Condition \"index == -1\" is true.",
		"Condition \"index == -1\" is true.",
		"Can't change \"gui_embed_subwindows\" while a child window is displayed. Consider hiding all child windows "
		"before changing this value.",
		"Parameter \"gui.currently_dragged_subwindow\" is null.",
	};
	ASSERT_EQ(reports.count(), expected.size());
	for (size_t i = 0; i < expected.size(); i++) {
		EXPECT_EQ(reports.reports()[i].error, expected[i]) << i;
	}
	EXPECT_EQ(reports.reports()[7].type, ERROR_TYPE_WARNING);
	EXPECT_EQ(root()->gui.sub_windows.size(), 1);
	EXPECT_TRUE(root()->is_embedding_subwindows());
	EXPECT_EQ(root()->subwindow_get_popup_safe_rect(stranger), Rect2i());
	memdelete(stranger);
	memdelete(outside);
}

// Random input over embedded windows, a popup-like window without focus and controls must stay consistent.
TEST_F(ViewportEmbedderTest, SeededRandomEventsKeepTheStateConsistent) {
	register_icon();
	std::mt19937 random(20251218);
	std::vector<Window *> windows;
	for (int i = 0; i < 3; i++) {
		Window *window = add_window(i == 0 ? "w0" : (i == 1 ? "w1" : "w2"), Rect2i(50 + i * 120, 60 + i * 40, 200, 150));
		embedder_test_icons(window);
		make_control("inside", Rect2(0, 0, 100, 100), window)->set_focus_mode(Control::FOCUS_ALL);
		windows.push_back(window);
	}
	Window *popup = memnew<Window>();
	popup->set_name("popup");
	popup->set_flag(Window::FLAG_NO_FOCUS, true);
	popup->set_position(Vector2i(500, 400));
	popup->set_size(Vector2i(100, 80));
	root()->add_child(popup);
	GuiLogControl *panel = make_control("panel", Rect2(0, 0, 800, 600), root(), Control::MOUSE_FILTER_PASS);
	GuiLogControl *button_control = make_control("button", Rect2(300, 300, 80, 40), panel);
	button_control->set_focus_mode(Control::FOCUS_ALL);
	button_control->drag_data = 7;
	panel->accepts_drop = true;
	button_control->set_tooltip_text("tip");

	std::uniform_real_distribution<float> coordinate(-50.0f, 850.0f);
	std::uniform_int_distribution<int> kind(0, 9);
	int64_t mask = 0;
	for (int step = 0; step < 3000; step++) {
		const Vector2 at(coordinate(random), coordinate(random) * 0.75f);
		Ref<InputEvent> event;
		switch (kind(random)) {
			case 0:
			case 1:
				mask |= 1;
				event = gui_test_button(at, MouseButton::LEFT, true, mask);
				break;
			case 2:
				mask &= ~int64_t(1);
				event = gui_test_button(at, MouseButton::LEFT, false, mask);
				break;
			case 3:
				event = gui_test_button(at, MouseButton::RIGHT, (random() & 1) != 0, mask);
				break;
			case 4: {
				Ref<InputEventKey> key_event;
				key_event.instantiate();
				key_event->set_keycode((random() & 1) ? Key::TAB : Key::ESCAPE);
				key_event->set_pressed(true);
				event = key_event;
			} break;
			case 5: {
				Window *window = windows[random() % windows.size()];
				window->set_visible(!window->is_visible());
				continue;
			}
			default:
				event = gui_test_motion(at, Vector2(float(random() % 30), 0), mask);
				break;
		}
		root()->_clear_input_handled();
		if (root()->_sub_windows_forward_input(event)) {
			continue;
		}
		send(event);
		if (root()->gui.subwindow_drag_mode != Viewport::DRAG_NONE) {
			ASSERT_NE(root()->_sub_window_index_of(root()->gui.currently_dragged_subwindow), -1);
		}
		if (root()->gui.focused_subwindow) {
			ASSERT_NE(root()->_sub_window_index_of(root()->gui.focused_subwindow), -1);
		}
		if (step % 500 == 499) {
			flush();
		}
	}
	root()->gui_cancel_drag();
	EXPECT_EQ(root()->embedded_windows_canvas.is_valid(), !root()->gui.sub_windows.is_empty());
	// The sequence reached the controls under the windows, not only the windows.
	EXPECT_FALSE(gui_log.empty());
}

} // namespace
