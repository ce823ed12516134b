// OS base: the singleton and its loggers, routed reports and prints, features, safe names, user data and frame pacing.
#include "core/os/os.h"

#include "core/io/logger.h"
#include "core/math/rect2.h"
#include "core/string/print_string.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class OSTest : public TestOSFixture {};

TEST_F(OSTest, TheInstanceIsTheSingletonUntilItIsDeleted) {
	EXPECT_EQ(OS::get_singleton(), os);
	TestOS *second = memnew<TestOS>();
	EXPECT_EQ(OS::get_singleton(), second);
	memdelete(second);
	EXPECT_EQ(OS::get_singleton(), nullptr);
}

TEST_F(OSTest, ReportsGoThroughTheLoggersInTheirTwoLines) {
	std::string out;
	CoreGlobals::set_up = true;
	testing::internal::CaptureStderr();
	ERR_PRINT_ONCE("routed once");
	report_error("f", "core/x", 5, "code", "message", false, ERROR_TYPE_SCRIPT);
	out = testing::internal::GetCapturedStderr();
	CoreGlobals::set_up = false;
	EXPECT_EQ(out.substr(0, 20), "ERROR: routed once\n ");
	EXPECT_NE(out.find("SCRIPT ERROR: message\n   at: f (core/x:5)\n"), std::string::npos) << out;

	// With standard error switched off on the OS, reports reach nobody's terminal but the handlers.
	os->set_stderr_enabled(false);
	ReportCapture capture;
	ERR_PRINT("silent");
	EXPECT_EQ(capture.take_stderr(), "");
	EXPECT_EQ(capture.only().error, "silent");
}

TEST_F(OSTest, PrintsGoThroughTheLoggersAndVerboseFollowsTheOS) {
	CoreGlobals::set_up = true;
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	print_line("line");
	print_raw("raw");
	print_error("err");
	const std::string err = testing::internal::GetCapturedStderr();
	const std::string out = testing::internal::GetCapturedStdout();
	CoreGlobals::set_up = false;
	EXPECT_EQ(out, "line\nraw");
	EXPECT_EQ(err, "err\n");

	EXPECT_FALSE(is_verbose_printing_enabled());
	os->set_verbose(true);
	EXPECT_TRUE(is_verbose_printing_enabled());
}

// Counts deletions to show who owns the loggers.
class CountingLogger : public Logger {
public:
	int *deleted;
	explicit CountingLogger(int *r_deleted) :
			deleted(r_deleted) {}
	~CountingLogger() override { (*deleted)++; }
	void logv(const char *, va_list, bool) override {}
};

TEST_F(OSTest, ReplacingTheLoggerDeletesThePreviousOneWithItsLoggers) {
	int deleted = 0;
	os->add_logger(memnew<CountingLogger>(&deleted));
	Vector<Logger *> loggers;
	loggers.push_back(memnew<CountingLogger>(&deleted));
	os->set_logger(memnew<CompositeLogger>(loggers));
	EXPECT_EQ(deleted, 1);
	memdelete(os);
	os = nullptr;
	EXPECT_EQ(deleted, 2);
	os = memnew<TestOS>();
}

TEST_F(OSTest, FeatureTags) {
	os->set_has_server_feature_callback([](const String &p_feature) { return p_feature == "server_tag"; });
	struct Case {
		const char *tag;
		bool has;
	};
	const Case cases[] = {
		{ "testplatform", true },
		{ "TestPlatform", false },
		{ "movie", false },
		{ "template", true },
		{ "template_release", true },
		{ "release", true },
		{ "single", true },
		{ "64", true },
		{ "universal", true },
		{ "x86_64", true },
		{ "x86", true },
		{ "threads", true },
		{ "nothreads", false },
		{ "debug", false },
		{ "editor", false },
		{ "test_platform_tag", true },
		{ "server_tag", true },
		{ "custom", false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(os->has_feature(c.tag), c.has) << c.tag;
	}
	os->set_writing_movie(true);
	EXPECT_TRUE(os->has_feature("movie"));
}

TEST_F(OSTest, SafeDirectoryNames) {
	struct Case {
		const char *name;
		bool allow_paths;
		const char *safe;
	};
	const Case cases[] = {
		{ " My:Game? ", false, "My-Game-" },
		{ "My Game.", false, "My Game" },
		{ "name...", false, "name" },
		{ ".", false, "dot" },
		{ "..", false, "twodots" },
		{ "a/b\\c", false, "a-b-c" },
		{ "*\"<>|", false, "-----" },
		{ "..", true, "-" },
		{ "a\\b//c/../d", true, "a/b/c/-/d" },
		{ "  x/y  ", true, "x/y" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(os->get_safe_dir_name(c.name, c.allow_paths), String(c.safe)) << c.name;
	}
}

TEST_F(OSTest, FitRectanglesCentreTheContent) {
	EXPECT_EQ(os->calculate_fit_rect(Vector2(1920, 1080), Vector2(100, 100)), Rect2(420, 0, 1080, 1080));
	EXPECT_EQ(os->calculate_fit_rect(Vector2(1080, 1920), Vector2(100, 100)), Rect2(0, 420, 1080, 1080));
}

// An OS whose locale and multi-byte encoding the test decides.
class LocaleOS : public TestOS {
public:
	String locale = "en";
	String get_locale() const override { return locale; }
	PackedByteArray string_to_multibyte(const String &p_encoding, const String &p_string) const override {
		return (p_encoding + ":" + p_string).to_utf8_buffer();
	}
};

TEST_F(OSTest, LocaleLanguageAndMultibyteText) {
	EXPECT_EQ(os->get_locale_language(), String("en"));
	EXPECT_TRUE(String("A").to_multibyte_char_buffer("UTF-16LE").is_empty());

	LocaleOS *locale_os = memnew<LocaleOS>();
	for (const auto &[locale, language] : { std::pair{ "en_US", "en" }, std::pair{ "fil_PH", "fil" },
				 std::pair{ "de", "de" } }) {
		locale_os->locale = locale;
		EXPECT_EQ(locale_os->get_locale_language(), String(language)) << locale;
	}
	EXPECT_EQ(String("A").to_multibyte_char_buffer("X"), String("X:A").to_utf8_buffer());
	memdelete(locale_os);
}

TEST_F(OSTest, BaseAnswersOfThePlatformOperations) {
	EXPECT_EQ(os->get_model_name(), String("GenericDevice"));
	EXPECT_EQ(os->get_identifier(), String("testplatform"));
	EXPECT_EQ(os->get_stdout_type(), OS::STD_HANDLE_UNKNOWN);
	EXPECT_EQ(os->get_engine_dir_name(), String("zemlo"));
	EXPECT_EQ(os->shell_open("x"), ERR_UNAVAILABLE);
	EXPECT_EQ(os->set_cwd("/"), ERR_CANT_OPEN);
	EXPECT_EQ(os->move_to_trash("x"), FAILED);
	EXPECT_EQ(os->get_process_id(), -1);
	EXPECT_GE(os->get_default_thread_pool_size(), 1);
	const Dictionary memory = os->get_memory_info();
	EXPECT_EQ(memory.size(), 4);
	for (const char *key : { "physical", "free", "available", "stack" }) {
		EXPECT_EQ(static_cast<int64_t>(memory[key]), -1) << key;
	}
	os->ticks_usec = 12999;
	EXPECT_EQ(os->get_ticks_msec(), 12u);

	List<String> args;
	args.push_back("a");
	os->set_cmdline("/bin/g\xc3\xa9", args, List<String>());
	EXPECT_EQ(os->get_executable_path(), String(U"/bin/gé"));
	EXPECT_EQ(os->get_cmdline_args().size(), 1);
	EXPECT_EQ(os->get_cmdline_user_args().size(), 0);

	EXPECT_EQ(os->get_platform_string(0), String("Open in File Manager"));
	EXPECT_EQ(os->get_platform_string(1), String("Show in File Manager"));
	ReportCapture capture;
	EXPECT_EQ(os->get_platform_string(5), String());
	const ReportCapture::Report &report = capture.only();
	EXPECT_EQ(report.error, "Method/function failed. Returning: \"\"");
	EXPECT_EQ(report.message, "Couldn't find a string for platform string: 5.");
	EXPECT_EQ(report.function, "get_platform_string");
	EXPECT_EQ(report.file, "./core/os/os");
}

TEST_F(OSTest, MidiWithoutADriverIsReported) {
	ReportCapture capture;
	EXPECT_TRUE(os->get_connected_midi_inputs().is_empty());
	os->open_midi_inputs();
	os->close_midi_inputs();
	ASSERT_EQ(capture.count(), 3u);
	const auto &reports = capture.reports();
	EXPECT_EQ(reports[0].error, "Method/function failed. Returning: list");
	EXPECT_EQ(reports[0].message, "MIDI input isn't supported on TestPlatform.");
	EXPECT_EQ(reports[0].function, "get_connected_midi_inputs");
	EXPECT_EQ(reports[0].file, "core/os/os");
	EXPECT_EQ(reports[1].error, "MIDI input isn't supported on TestPlatform.");
	EXPECT_EQ(reports[1].function, "open_midi_inputs");
	EXPECT_EQ(reports[2].function, "close_midi_inputs");
}

TEST_F(OSTest, UserDataDirectory) {
	TempDir dir;
	os->data_dir = dir.str();
	const String expected = dir.str("zemlo/app_userdata/[unnamed project]");
	EXPECT_EQ(os->get_user_data_dir(), expected);

	os->ensure_user_data_dir();
	EXPECT_TRUE(std::filesystem::is_directory(expected.utf8().get_data()));
	dir.write("zemlo/app_userdata/[unnamed project]/.recovery_mode_lock", "");
	os->remove_lock_file();
	EXPECT_FALSE(dir.exists("zemlo/app_userdata/[unnamed project]/.recovery_mode_lock"));

	// A data directory that cannot hold directories is reported, and the program goes on.
	dir.write("file", "");
	os->data_dir = dir.str("file");
	ReportCapture capture;
	os->ensure_user_data_dir();
	ASSERT_GE(capture.count(), 1u);
	const ReportCapture::Report &last = capture.reports().back();
	EXPECT_EQ(last.error, "Condition \"err != OK\" is true.");
	EXPECT_EQ(last.message, "Error attempting to create data dir: " + dir.path("file") +
					"/zemlo/app_userdata/[unnamed project].");
	EXPECT_EQ(last.function, "ensure_user_data_dir");
}

TEST_F(OSTest, ShowingInTheFileManagerOpensTheDirectory) {
	// Records what would be opened.
	class ShellOS : public TestOS {
	public:
		String opened;
		Error shell_open(const String &p_uri) override {
			opened = p_uri;
			return OK;
		}
	};
	TempDir dir;
	dir.write("sub/file.txt", "");
	ShellOS *shell_os = memnew<ShellOS>();
	EXPECT_EQ(shell_os->shell_show_in_file_manager(dir.str("sub/file.txt")), OK);
	EXPECT_EQ(shell_os->opened, "file://" + dir.str("sub"));
	shell_os->shell_show_in_file_manager("file://" + dir.str("sub"));
	EXPECT_EQ(shell_os->opened, "file://" + dir.str("sub"));
	memdelete(shell_os);
}

TEST_F(OSTest, NodeSafetyIsPerThread) {
	OS::set_current_thread_node_safe(true);
	bool other_thread_safe = true;
	std::thread([&] { other_thread_safe = OS::is_current_thread_node_safe(); }).join();
	EXPECT_TRUE(OS::is_current_thread_node_safe());
	EXPECT_FALSE(other_thread_safe);
	OS::set_current_thread_node_safe(false);
}

TEST_F(OSTest, FramePacingSleepsUntilTheTargetAndKeepsItNearNow) {
	// Without low-processor mode a drawing frame has no delay at all.
	os->add_frame_delay(true);
	EXPECT_TRUE(os->sleeps.empty());
	EXPECT_EQ(os->get_frame_delay(true), 0u);
	EXPECT_EQ(os->get_frame_delay(false), 10000u);

	os->set_low_processor_usage_mode(true);
	os->set_low_processor_usage_mode_sleep_usec(1000);
	EXPECT_EQ(os->get_frame_delay(true), 1000u);

	// Two frames pull the target, shared by every frame of the process, to the clock.
	os->ticks_usec = 50000;
	os->add_frame_delay(true);
	os->add_frame_delay(true);
	os->sleeps.clear();

	// Frames that take no time sleep the whole delay each.
	for (int i = 0; i < 3; i++) {
		os->add_frame_delay(true);
	}
	EXPECT_EQ(os->sleeps, (std::vector<uint32_t>{ 1000, 1000, 1000 }));

	// A slow frame does not sleep, and the time it lost is made up by the frames after it.
	os->sleeps.clear();
	os->ticks_usec += 5000;
	os->add_frame_delay(true);
	os->ticks_usec += 400;
	os->add_frame_delay(true);
	os->add_frame_delay(true);
	EXPECT_EQ(os->sleeps, (std::vector<uint32_t>{ 600 }));
}

} // namespace
