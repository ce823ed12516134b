// DisplayServer as scripts see it: the registered methods, signal, enumerations and constants.
#include "servers/display/display_server.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/method_bind_templates.h"
#include "tests/servers/display/display_server_test_support.h"

#include <gtest/gtest.h>

namespace {

// Records what script calls hand to a few operations, to check the registered defaults.
class DisplayServerCallRecorder : public DisplayServerNeutralForTest {
public:
	using DisplayServer::_file_dialog_show_compat;
	using DisplayServer::_file_dialog_with_options_show_compat;

	Vector<Variant> received;
	int32_t global_menu_add_item(const String &p_root, const String &p_label, const Callable &p_callback,
			const Callable &p_key_callback, const Variant &p_tag, Key p_accel, int32_t p_index) override {
		received = { p_root, p_label, p_callback, p_key_callback, p_tag, int64_t(p_accel), p_index };
		return 3;
	}
	void tts_speak(const String &p_text, const String &p_voice, int32_t p_volume, float p_pitch, float p_rate,
			int64_t p_utterance_id, bool p_interrupt) override {
		received = { p_text, p_voice, p_volume, p_pitch, p_rate, p_utterance_id, p_interrupt };
	}
	void virtual_keyboard_show(const String &p_text, const Rect2 &p_rect, VirtualKeyboardType p_type,
			int32_t p_max_length, int32_t p_cursor_start, int32_t p_cursor_end) override {
		received = { p_text, p_rect, int64_t(p_type), p_max_length, p_cursor_start, p_cursor_end };
	}
	Vector2i screen_get_size(int32_t p_screen) const override {
		const_cast<DisplayServerCallRecorder *>(this)->received = { p_screen };
		return Vector2i(1, 1);
	}
	Error file_dialog_show(const String &, const String &, const String &, bool, FileDialogMode,
			const Vector<String> &, const Callable &, WindowID p_window_id) override {
		received = { p_window_id };
		return OK;
	}
	void tts_post_utterance_event(TTSUtteranceEvent p_event, int64_t p_id, int32_t p_pos) override {
		received = { int64_t(p_event), p_id, p_pos };
	}
};

class DisplayServerScriptApiTest : public testing::Test {
protected:
	DisplayServerCallRecorder *server = nullptr;
	void SetUp() override { server = memnew<DisplayServerCallRecorder>(); }
	void TearDown() override { memdelete(server); }
};

TEST_F(DisplayServerScriptApiTest, RegistersTheMethodsWithTheirFlagsAndDefaults) {
	List<MethodInfo> methods;
	ClassDB::get_method_list("DisplayServer", &methods, true);
	EXPECT_EQ(methods.size(), 289);
	int const_methods = 0;
	int with_defaults = 0;
	for (const MethodInfo &info : methods) {
		const MethodBind *bind = ClassDB::get_method("DisplayServer", info.name);
		ASSERT_NE(bind, nullptr) << String(info.name).utf8().get_data();
		const_methods += bind->is_const() ? 1 : 0;
		with_defaults += bind->get_default_argument_count() > 0 ? 1 : 0;
		for (int32_t i = 0; i < bind->get_argument_count(); i++) {
			EXPECT_TRUE(bind->get_argument_info(i).name.is_empty());
		}
	}
	EXPECT_EQ(const_methods, 114);
	EXPECT_EQ(with_defaults, 82);

	const MethodBind *set_mode = ClassDB::get_method("DisplayServer", "window_set_mode");
	const PropertyInfo mode = set_mode->get_argument_info(0);
	EXPECT_EQ(mode.type, Variant::INT);
	EXPECT_EQ(mode.class_name, StringName("DisplayServer.WindowMode"));
	EXPECT_EQ(mode.usage, 65542u);
	EXPECT_TRUE(ClassDB::get_method("DisplayServer", "beep")->is_const());
	EXPECT_FALSE(ClassDB::get_method("DisplayServer", "get_swap_cancel_ok")->is_const());
	EXPECT_EQ(ClassDB::get_method("DisplayServer", "accessibility_should_increase_contrast")->get_return_info().type,
			Variant::INT);
}

TEST_F(DisplayServerScriptApiTest, OneSignalNobodyEmits) {
	List<MethodInfo> signals;
	ClassDB::get_signal_list("DisplayServer", &signals, true);
	ASSERT_EQ(signals.size(), 1);
	const MethodInfo &signal = signals.front()->get();
	EXPECT_EQ(signal.name, StringName("orientation_changed"));
	ASSERT_EQ(signal.arguments.size(), 1);
	EXPECT_EQ(signal.arguments[0].name, "orientation");
	EXPECT_EQ(signal.arguments[0].type, Variant::INT);
}

TEST_F(DisplayServerScriptApiTest, OlderSignaturesStandBesideTheCurrentOnes) {
	MethodBind *old_dialog = create_method_bind(&DisplayServerCallRecorder::_file_dialog_show_compat);
	bool deprecated = false;
	EXPECT_NE(ClassDB::get_method_with_compatibility("DisplayServer", "file_dialog_show", old_dialog->get_hash(),
					  nullptr, &deprecated),
			nullptr);
	EXPECT_TRUE(deprecated);
	memdelete(old_dialog);

	EXPECT_EQ(server->_file_dialog_show_compat("t", "/", "f", false, DisplayServerEnums::FILE_DIALOG_MODE_OPEN_FILE,
					  Vector<String>(), Callable()),
			OK);
	EXPECT_EQ(server->received, Vector<Variant>{ 0 });
}

TEST_F(DisplayServerScriptApiTest, EnumerationsAndConstants) {
	List<StringName> enums;
	ClassDB::get_enum_list("DisplayServer", &enums, true);
	EXPECT_EQ(enums.size(), 21);
	List<String> constants;
	ClassDB::get_integer_constant_list("DisplayServer", &constants, true);
	EXPECT_EQ(constants.size(), 243);

	struct ConstantCase {
		const char *name;
		int64_t value;
		const char *enumeration;
	};
	const ConstantCase cases[] = {
		{ "SCREEN_WITH_MOUSE_FOCUS", -4, "" },
		{ "INVALID_SCREEN", -1, "" },
		{ "SCREEN_OF_MAIN_WINDOW", -1, "" },
		{ "INVALID_WINDOW_ID", -1, "" },
		{ "INVALID_INDICATOR_ID", -1, "" },
		{ "MAIN_WINDOW_ID", 0, "" },
		{ "FEATURE_SWAP_BUFFERS", 16, "Feature" },
		{ "FEATURE_CLIPBOARD_PRIMARY", 18, "Feature" },
		{ "CURSOR_MAX", 17, "CursorShape" },
		{ "WINDOW_FLAG_MAX", 13, "WindowFlags" },
		{ "ROLE_TEXT_RUN", 47, "AccessibilityRole" },
		{ "TTS_UTTERANCE_BOUNDARY", 3, "TTSUtteranceEvent" },
	};
	for (const ConstantCase &constant : cases) {
		SCOPED_TRACE(constant.name);
		bool found = false;
		EXPECT_EQ(ClassDB::get_integer_constant("DisplayServer", constant.name, &found), constant.value);
		EXPECT_TRUE(found);
		EXPECT_EQ(ClassDB::get_integer_constant_enum("DisplayServer", constant.name, true),
				StringName(constant.enumeration));
	}
	EXPECT_FALSE(ClassDB::is_enum_bitfield("DisplayServer", "WindowFlags"));
	EXPECT_FALSE(ClassDB::has_integer_constant("DisplayServer", "TTS_UTTERANCE_MAX"));
	EXPECT_FALSE(ClassDB::has_integer_constant("DisplayServer", "FILE_DIALOG_MODE_SAVE_MAX"));
	EXPECT_FALSE(ClassDB::has_integer_constant("DisplayServer", "DisplayServerEnums::MAIN_WINDOW_ID"));
	for (const String &name : constants) {
		if (name.begins_with("FEATURE_")) {
			EXPECT_NE(ClassDB::get_integer_constant("DisplayServer", name), 17);
		}
	}
}

TEST_F(DisplayServerScriptApiTest, ScriptCallsTakeTheRegisteredDefaults) {
	EXPECT_EQ(int64_t(server->call("global_menu_add_item", "File", "Open")), 3);
	ASSERT_EQ(server->received.size(), 7);
	EXPECT_TRUE(Callable(server->received[2]).is_null());
	EXPECT_EQ(server->received[4].get_type(), Variant::NIL);
	EXPECT_EQ(int64_t(server->received[5]), 0);
	EXPECT_EQ(int64_t(server->received[6]), -1);

	server->call("tts_speak", "hello", "voice");
	EXPECT_EQ(server->received, (Vector<Variant>{ "hello", "voice", 50, 1.0, 1.0, 0, false }));

	server->call("virtual_keyboard_show", "text");
	EXPECT_EQ(server->received, (Vector<Variant>{ "text", Rect2(), 0, -1, -1, -1 }));

	server->call("screen_get_size");
	EXPECT_EQ(server->received, Vector<Variant>{ -1 });

	server->call("_tts_post_utterance_event", 3, 7, 12);
	EXPECT_EQ(server->received, (Vector<Variant>{ 3, 7, 12 }));

	server->call("file_dialog_show", "t", "/", "f", false, 0, Vector<String>(), Callable());
	EXPECT_EQ(server->received, Vector<Variant>{ 0 });
}

} // namespace
