// DisplayServerHeadless: creation through the driver table, its fixed answers and input delivery.
#include "servers/display/display_server_headless.h"

#include "core/input/input.h"
#include "servers/display/native_menu.h"
#include "servers/rendering/dummy/rasterizer_dummy.h"
#include "servers/rendering/renderer_compositor.h"
#include "tests/core/object/signal_probe.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

namespace {

class DisplayServerHeadlessTest : public SignalProbeTest {
protected:
	Input *input = nullptr;
	DisplayServer *server = nullptr;

	void SetUp() override {
		SignalProbeTest::SetUp();
		input = memnew<Input>();
		server = create_headless("vulkan");
	}
	void TearDown() override {
		if (server) {
			memdelete(server);
		}
		memdelete(input);
		SignalProbeTest::TearDown();
	}

	static DisplayServer *create_headless(const String &p_rendering_driver) {
		const int32_t last = DisplayServer::get_create_function_count() - 1;
		Error error = ERR_BUG;
		DisplayServer *created = DisplayServer::create(last, p_rendering_driver,
				DisplayServerEnums::WINDOW_MODE_WINDOWED, DisplayServerEnums::VSYNC_ENABLED, 0, nullptr,
				Vector2i(640, 480), 0, 2, 0, error);
		EXPECT_EQ(error, OK);
		return created;
	}

	static Ref<InputEvent> make_event(int32_t p_channel) {
		Ref<InputEventMIDI> event;
		event.instantiate();
		event->set_channel(p_channel);
		return event;
	}
};

TEST_F(DisplayServerHeadlessTest, CreationMakesBothSingletons) {
	ASSERT_NE(server, nullptr);
	EXPECT_EQ(DisplayServer::get_singleton(), server);
	EXPECT_EQ(server->get_name(), "headless");
	EXPECT_NE(NativeMenu::get_singleton(), nullptr);
	EXPECT_EQ(server->get_class_name(), StringName("DisplayServer"));
	EXPECT_NE(Object::cast_to<DisplayServerHeadless>(server), nullptr);
	memdelete(server);
	server = nullptr;
	EXPECT_EQ(DisplayServer::get_singleton(), nullptr);
	EXPECT_EQ(NativeMenu::get_singleton(), nullptr);
}

TEST_F(DisplayServerHeadlessTest, SelectsTheDummyRendererWhateverWasAsked) {
	memdelete(server);
	RendererCompositor::create_func = nullptr;
	RendererCompositor::low_end = true;
	server = create_headless("vulkan");
	EXPECT_EQ(RendererCompositor::create_func, &RasterizerDummy::_create_current);
	EXPECT_FALSE(RendererCompositor::low_end);

	const Vector<String> drivers =
			DisplayServer::get_create_function_rendering_drivers(DisplayServer::get_create_function_count() - 1);
	EXPECT_EQ(drivers, Vector<String>{ "dummy" });
}

TEST_F(DisplayServerHeadlessTest, AnswersFixedValuesWithoutReports) {
	ReportCapture reports;
	for (int feature = 0; feature <= DisplayServerEnums::FEATURE_PIP_MODE; feature++) {
		EXPECT_FALSE(server->has_feature(DisplayServer::Feature(feature)));
	}
	EXPECT_TRUE(server->get_window_list().is_empty());
	EXPECT_EQ(server->window_get_mode(5), DisplayServerEnums::WINDOW_MODE_MINIMIZED);
	EXPECT_TRUE(server->window_is_focused(5));
	EXPECT_EQ(server->screen_get_refresh_rate(3), -1.0f);
	EXPECT_EQ(server->screen_get_dpi(), 96);
	EXPECT_EQ(server->screen_get_scale(), 1.0f);
	EXPECT_EQ(server->window_get_scale(), 1.0f);
	EXPECT_EQ(server->get_screen_count(), 0);
	EXPECT_EQ(server->window_get_current_screen(), -1);
	EXPECT_EQ(server->create_sub_window(DisplayServerEnums::WINDOW_MODE_WINDOWED, DisplayServerEnums::VSYNC_ENABLED, 0),
			0);
	EXPECT_EQ(server->mouse_get_position(), Vector2i());
	EXPECT_EQ(server->tts_get_voices().get_typed_builtin(), Variant::DICTIONARY);
	EXPECT_FALSE(server->can_any_window_draw());
	EXPECT_EQ(server->create_status_indicator(Ref<Texture2D>(), "tip", Callable()), -1);
	server->clipboard_set("text");
	server->mouse_set_mode(DisplayServerEnums::MOUSE_MODE_CAPTURED);
	EXPECT_EQ(reports.count(), 0u);

	SignalProbe *probe = make_probe("dialog");
	EXPECT_EQ(server->file_dialog_show("t", "/", "f", false, DisplayServerEnums::FILE_DIALOG_MODE_OPEN_FILE,
					  Vector<String>(), record_of(probe)),
			ERR_UNAVAILABLE);
	queue->flush();
	EXPECT_TRUE(log.empty());
}

TEST_F(DisplayServerHeadlessTest, KeptInterfaceBodiesStillReport) {
	ReportCapture reports;
	EXPECT_EQ(server->clipboard_get(), "");
	EXPECT_EQ(reports.only().function, "clipboard_get");
	reports.clear();
	// Global menus reach the plain native menu the server owns, which warns.
	EXPECT_EQ(server->global_menu_add_item("File", "Open"), -1);
	EXPECT_EQ(reports.reports().back().error, "Global menus are not supported on this platform.");
}

TEST_F(DisplayServerHeadlessTest, ParsedEventsReachTheLastInputCallbackOnce) {
	SignalProbe *first = make_probe("first");
	SignalProbe *second = make_probe("second");
	server->window_set_input_event_callback(record_of(first));
	server->window_set_input_event_callback(record_of(second), 3);

	input->set_use_accumulated_input(false);
	input->parse_input_event(make_event(4));
	const std::vector<std::string> delivered = take_log();
	ASSERT_EQ(delivered.size(), 1u);
	EXPECT_EQ(delivered[0].rfind("second.record(", 0), 0u) << delivered[0];

	// Buffered events wait for process_events, which flushes Input.
	input->set_use_accumulated_input(true);
	input->parse_input_event(make_event(5));
	input->parse_input_event(make_event(6));
	EXPECT_TRUE(log.empty());
	server->process_events();
	EXPECT_EQ(take_log().size(), 2u);
}

TEST_F(DisplayServerHeadlessTest, EventsWithoutACallbackAreDroppedSilently) {
	ReportCapture reports;
	input->set_use_accumulated_input(false);
	input->parse_input_event(make_event(1));
	SignalProbe *probe = make_probe("gone");
	server->window_set_input_event_callback(record_of(probe));
	free_probe(probe);
	input->parse_input_event(make_event(2));
	EXPECT_EQ(reports.count(), 0u);

	// The dispatcher outlives the server and then drops events too.
	memdelete(server);
	server = nullptr;
	input->parse_input_event(make_event(3));
	EXPECT_EQ(reports.count(), 0u);
}

} // namespace
