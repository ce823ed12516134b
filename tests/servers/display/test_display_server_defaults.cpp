// DisplayServer: the neutral bodies with their reports, text-to-speech callbacks and the voice filter.
#include "servers/display/display_server.h"

#include "core/input/input.h"
#include "core/io/image.h"
#include "scene/resources/texture.h"
#include "tests/core/object/signal_probe.h"
#include "tests/servers/display/display_server_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class DisplayServerDefaultsTest : public SignalProbeTest {
protected:
	DisplayServerNeutralForTest *server = nullptr;
	void SetUp() override {
		SignalProbeTest::SetUp();
		server = memnew<DisplayServerNeutralForTest>();
	}
	void TearDown() override {
		memdelete(server);
		SignalProbeTest::TearDown();
	}
};

struct NeutralBodyCase {
	const char *function;
	ErrorType type;
	const char *error;
	const char *message;
	std::function<void(DisplayServer *)> call;
};

TEST_F(DisplayServerDefaultsTest, UnsupportedOperationsReportAndAnswerNeutralValues) {
	const char *failed = "Method/function failed.";
	const NeutralBodyCase cases[] = {
		{ "help_set_search_callbacks", ERROR_TYPE_WARNING, "Native help is not supported by this display server.", "",
				[](DisplayServer *s) { s->help_set_search_callbacks(Callable(), Callable()); } },
		{ "tts_is_speaking", ERROR_TYPE_WARNING, "TTS is not supported by this display server.", "",
				[](DisplayServer *s) { EXPECT_FALSE(s->tts_is_speaking()); } },
		{ "tts_speak", ERROR_TYPE_WARNING, "TTS is not supported by this display server.", "",
				[](DisplayServer *s) { s->tts_speak("hello", "voice"); } },
		{ "mouse_get_position", ERROR_TYPE_ERROR, "Method/function failed. Returning: Vector2i()",
				"Mouse is not supported by this display server.",
				[](DisplayServer *s) { EXPECT_EQ(s->mouse_get_position(), Vector2i()); } },
		{ "clipboard_get", ERROR_TYPE_ERROR, "Method/function failed. Returning: String()",
				"Clipboard is not supported by this display server.",
				[](DisplayServer *s) { EXPECT_EQ(s->clipboard_get(), ""); } },
		{ "clipboard_get", ERROR_TYPE_ERROR, "Method/function failed. Returning: String()",
				"Clipboard is not supported by this display server.",
				[](DisplayServer *s) { EXPECT_FALSE(s->clipboard_has()); } },
		{ "clipboard_get_image", ERROR_TYPE_ERROR, "Method/function failed. Returning: Ref<Image>()",
				"Clipboard is not supported by this display server.",
				[](DisplayServer *s) { EXPECT_FALSE(s->clipboard_has_image()); } },
		{ "mouse_get_button_state", ERROR_TYPE_ERROR, "Method/function failed. Returning: MouseButtonMask::NONE",
				"Mouse is not supported by this display server.",
				[](DisplayServer *s) { EXPECT_EQ(int64_t(s->call("mouse_get_button_state")), 0); } },
		{ "set_icon", ERROR_TYPE_WARNING, "Icon not supported by this display server.", "",
				[](DisplayServer *s) { s->set_icon(Ref<Image>()); } },
		{ "swap_buffers", ERROR_TYPE_WARNING, "Swap buffers not supported by this display server.", "",
				[](DisplayServer *s) { s->swap_buffers(); } },
		{ "clipboard_get_primary", ERROR_TYPE_ERROR, "Method/function failed. Returning: String()",
				"Primary clipboard is not supported by this display server.",
				[](DisplayServer *s) { EXPECT_EQ(s->clipboard_get_primary(), ""); } },
		{ "create_sub_window", ERROR_TYPE_ERROR,
				"Method/function failed. Returning: DisplayServerEnums::INVALID_WINDOW_ID",
				"Sub-windows not supported by this display server.",
				[](DisplayServer *s) {
					EXPECT_EQ(s->create_sub_window(DisplayServerEnums::WINDOW_MODE_WINDOWED,
									  DisplayServerEnums::VSYNC_ENABLED, 0),
							-1);
				} },
		{ "show_window", ERROR_TYPE_ERROR, failed, "Sub-windows not supported by this display server.",
				[](DisplayServer *s) { s->show_window(1); } },
		{ "window_set_mouse_passthrough", ERROR_TYPE_ERROR, failed,
				"Mouse passthrough not supported by this display server.",
				[](DisplayServer *s) { s->window_set_mouse_passthrough(PackedVector2Array()); } },
		{ "ime_get_text", ERROR_TYPE_ERROR, "Method/function failed. Returning: String()",
				"IME or NOTIFICATION_WM_IME_UPDATE not supported by this display server.",
				[](DisplayServer *s) { EXPECT_EQ(s->ime_get_text(), ""); } },
		{ "keyboard_get_keycode_from_physical", ERROR_TYPE_ERROR, "Method/function failed. Returning: p_keycode",
				"Not supported by this display server.",
				[](DisplayServer *s) { EXPECT_EQ(s->keyboard_get_keycode_from_physical(Key::A), Key::A); } },
		{ "keyboard_get_label_from_physical", ERROR_TYPE_ERROR, "Method/function failed. Returning: p_keycode",
				"Not supported by this display server.",
				[](DisplayServer *s) { EXPECT_EQ(s->keyboard_get_label_from_physical(Key::A), Key::A); } },
		{ "window_get_vsync_mode", ERROR_TYPE_WARNING,
				"Changing the V-Sync mode is not supported by this display server.", "",
				[](DisplayServer *s) { EXPECT_EQ(s->window_get_vsync_mode(), DisplayServerEnums::VSYNC_ENABLED); } },
		{ "window_request_hdr_output", ERROR_TYPE_WARNING,
				"HDR output requested, but it is not supported by this display server.", "",
				[](DisplayServer *s) { s->window_request_hdr_output(true); } },
		{ "dialog_show", ERROR_TYPE_WARNING, "Native dialogs not supported by this display server.", "",
				[](DisplayServer *s) { EXPECT_EQ(s->dialog_show("t", "d", Vector<String>(), Callable()), ERR_UNAVAILABLE); } },
		{ "embed_process", ERROR_TYPE_WARNING, "Embedded process not supported by this display server.", "",
				[](DisplayServer *s) { EXPECT_EQ(s->embed_process(0, 1, Rect2i(), true, true), ERR_UNAVAILABLE); } },
		{ "create_status_indicator", ERROR_TYPE_WARNING, "Status indicator not supported by this display server.", "",
				[](DisplayServer *s) { EXPECT_EQ(s->create_status_indicator(Ref<Texture2D>(), "", Callable()), -1); } },
		{ "status_indicator_get_rect", ERROR_TYPE_WARNING, "Status indicator not supported by this display server.", "",
				[](DisplayServer *s) { EXPECT_EQ(s->status_indicator_get_rect(3), Rect2()); } },
		{ "virtual_keyboard_get_height", ERROR_TYPE_WARNING, "Virtual keyboard not supported by this display server.",
				"", [](DisplayServer *s) { EXPECT_EQ(s->virtual_keyboard_get_height(), 0); } },
		{ "cursor_set_shape", ERROR_TYPE_WARNING, "Cursor shape not supported by this display server.", "",
				[](DisplayServer *s) { s->cursor_set_shape(DisplayServerEnums::CURSOR_HELP); } },
	};
	for (const NeutralBodyCase &body : cases) {
		SCOPED_TRACE(body.function);
		ReportCapture reports;
		body.call(server);
		const ReportCapture::Report &report = reports.only();
		EXPECT_EQ(report.function, body.function);
		EXPECT_EQ(report.file, "servers/display/display_server");
		EXPECT_EQ(report.type, body.type);
		EXPECT_EQ(report.error, body.error);
		EXPECT_EQ(report.message, body.message);
	}
}

TEST_F(DisplayServerDefaultsTest, SilentBodiesAnswerWithoutReports) {
	ReportCapture reports;
	server->window_request_hdr_output(false);
	EXPECT_FALSE(server->window_is_hdr_output_requested());
	EXPECT_EQ(server->window_get_hdr_output_reference_luminance(), -1.0f);
	EXPECT_EQ(server->window_get_hdr_output_current_reference_luminance(), 0.0f);
	EXPECT_EQ(server->window_get_output_max_linear_value(), 1.0f);
	EXPECT_EQ(server->keyboard_get_layout_name(-1), "Not supported");
	EXPECT_EQ(server->keyboard_get_layout_language(0), "");
	EXPECT_EQ(server->keyboard_get_layout_count(), 0);
	EXPECT_EQ(server->keyboard_get_current_layout(), -1);
	EXPECT_TRUE(server->has_hardware_keyboard());
	EXPECT_EQ(server->cursor_get_shape(), DisplayServerEnums::CURSOR_ARROW);
	EXPECT_FALSE(server->color_picker(Callable()));
	EXPECT_EQ(server->screen_get_scale(-3), 1.0f);
	EXPECT_EQ(server->screen_get_pixel(Vector2i()), Color(0, 0, 0, 1));
	EXPECT_EQ(server->get_display_safe_area(), Rect2i(1, 2, 3, 4));
	EXPECT_EQ(server->get_display_cutouts().get_typed_builtin(), Variant::RECT2);
	EXPECT_EQ(server->tablet_get_driver_name(5), "default");
	EXPECT_EQ(server->accessibility_should_increase_contrast(), -1);
	EXPECT_EQ(server->window_get_active_popup(), -1);
	EXPECT_FALSE(server->is_touchscreen_available());
	EXPECT_EQ(reports.count(), 0u);
}

TEST_F(DisplayServerDefaultsTest, UtteranceCallbacksRunOnlyFromTheDeferredQueue) {
	SignalProbe *ended = make_probe("ended");
	SignalProbe *boundary = make_probe("boundary");
	server->tts_set_utterance_callback(DisplayServerEnums::TTS_UTTERANCE_ENDED, record_of(ended));
	server->tts_set_utterance_callback(DisplayServerEnums::TTS_UTTERANCE_BOUNDARY, record_of(boundary));

	ReportCapture reports;
	server->tts_post_utterance_event(DisplayServerEnums::TTS_UTTERANCE_BOUNDARY, 7, 12);
	server->tts_post_utterance_event(DisplayServerEnums::TTS_UTTERANCE_ENDED, 7, 12);
	server->tts_post_utterance_event(DisplayServerEnums::TTS_UTTERANCE_STARTED, 7, 12);
	EXPECT_TRUE(log.empty());
	queue->flush();
	EXPECT_EQ(take_log(), (std::vector<std::string>{ "boundary.record(12, 7)", "ended.record(7)" }));
	EXPECT_EQ(reports.count(), 0u);
}

TEST_F(DisplayServerDefaultsTest, BadUtteranceEventsAreRefused) {
	SignalProbe *probe = make_probe("probe");
	ReportCapture reports;
	server->tts_set_utterance_callback(DisplayServer::TTSUtteranceEvent(4), record_of(probe));
	server->tts_set_utterance_callback(DisplayServer::TTSUtteranceEvent(-1), record_of(probe));
	server->tts_post_utterance_event(DisplayServer::TTSUtteranceEvent(4), 1, 0);
	ASSERT_EQ(reports.count(), 3u);
	EXPECT_EQ(reports.reports()[0].error,
			"Index p_event = 4 is out of bounds (DisplayServerEnums::TTS_UTTERANCE_MAX = 4).");
	EXPECT_EQ(reports.reports()[2].function, "tts_post_utterance_event");
	queue->flush();
	EXPECT_TRUE(log.empty());
}

// A speaking platform that overrides only the voice list.
class DisplayServerWithVoices : public DisplayServerNeutralForTest {
public:
	Array tts_get_voices() const override {
		Array voices;
		Dictionary us;
		us["id"] = "us";
		us["language"] = "en-US";
		Dictionary fr;
		fr["id"] = "fr";
		fr["language"] = "fr-FR";
		Dictionary bare;
		bare["id"] = "bare";
		Dictionary gb;
		gb["id"] = "gb";
		gb["language"] = "en_GB";
		voices.push_back(us);
		voices.push_back(fr);
		voices.push_back(bare);
		voices.push_back(gb);
		return voices;
	}
};

TEST(DisplayServerVoicesTest, VoicesAreFilteredByLanguagePrefix) {
	DisplayServerWithVoices *server = memnew<DisplayServerWithVoices>();
	struct LanguageCase {
		const char *language;
		Vector<String> ids;
	};
	const LanguageCase cases[] = {
		{ "en", { "us", "gb" } },
		{ "EN", {} },
		{ "fr-FR", { "fr" } },
		{ "", { "us", "fr", "gb" } },
	};
	for (const LanguageCase &language_case : cases) {
		EXPECT_EQ(server->tts_get_voices_for_language(language_case.language), language_case.ids)
				<< language_case.language;
	}
	memdelete(server);
}

} // namespace
