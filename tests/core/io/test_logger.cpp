// Loggers: the rotated log file with its backups, escape stripping, the report form and the composite.
#include "core/io/logger.h"

#include "core/core_globals.h"
#include "core/io/file_access.h"
#include "core/object/script_backtrace.h"
#include "core/string/print_string.h"
#include "modules/register_module_types.h"
#include "modules/regex/register_types.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

namespace {

std::set<std::string> entries_of(const std::string &p_dir) {
	std::set<std::string> names;
	for (const auto &entry : std::filesystem::directory_iterator(p_dir)) {
		names.insert(entry.path().filename().string());
	}
	return names;
}

void log_line(Logger &p_logger, bool p_error, const char *p_format, ...) __attribute__((format(printf, 3, 4)));

void log_line(Logger &p_logger, bool p_error, const char *p_format, ...) {
	va_list list;
	va_start(list, p_format);
	p_logger.logv(p_format, list, p_error);
	va_end(list);
}

class RotatedFileLoggerTest : public TestOSFixture {
protected:
	TempDir dir;

	std::string log_file() const { return dir.path("logs/zemlo.log"); }
	String log_path() const { return dir.str("logs/zemlo.log"); }

};

TEST_F(RotatedFileLoggerTest, PreviousLogBecomesABackupNamedWithItsTimestamp) {
	dir.write("logs/zemlo.log", "previous run\n");
	RotatedFileLogger *logger = memnew<RotatedFileLogger>(log_path(), 5);
	EXPECT_EQ(dir.read("logs/zemlo2024-05-01T13.45.00.log"), "previous run\n");
	EXPECT_EQ(dir.read("logs/zemlo.log"), "");

	log_line(*logger, false, "line %d\n", 1);
	log_line(*logger, true, "problem\n");
	memdelete(logger);
	EXPECT_EQ(dir.read("logs/zemlo.log"), "line 1\nproblem\n");
	EXPECT_EQ(entries_of(dir.path("logs")), (std::set<std::string>{ "zemlo.log", "zemlo2024-05-01T13.45.00.log" }));
}

TEST_F(RotatedFileLoggerTest, OnlyTheNewestBackupsAreKept) {
	dir.write("logs/zemlo.log", "current");
	for (int day = 1; day <= 6; day++) {
		dir.write("logs/zemlo2024-04-0" + std::to_string(day) + "T10.00.00.log", "old");
	}
	// Neither another extension nor a directory is ever a backup.
	dir.write("logs/zemlo2000-01-01T00.00.00.txt", "");
	std::filesystem::create_directories(dir.path("logs/zemlo0000.log"));

	memdelete(memnew<RotatedFileLogger>(log_path(), 5));
	EXPECT_EQ(entries_of(dir.path("logs")), (std::set<std::string>{
													"zemlo.log",
													"zemlo0000.log",
													"zemlo2000-01-01T00.00.00.txt",
													"zemlo2024-04-04T10.00.00.log",
													"zemlo2024-04-05T10.00.00.log",
													"zemlo2024-04-06T10.00.00.log",
													"zemlo2024-05-01T13.45.00.log",
											}));
}

TEST_F(RotatedFileLoggerTest, AFileCountBelowTwoKeepsNoBackup) {
	for (int max_files : { 1, 0, -3 }) {
		dir.write("logs/zemlo.log", "overwritten");
		RotatedFileLogger *logger = memnew<RotatedFileLogger>(log_path(), max_files);
		log_line(*logger, false, "fresh\n");
		memdelete(logger);
		EXPECT_EQ(entries_of(dir.path("logs")), std::set<std::string>{ "zemlo.log" }) << max_files;
		EXPECT_EQ(dir.read("logs/zemlo.log"), "fresh\n");
	}
}

TEST_F(RotatedFileLoggerTest, MissingDirectoriesAreCreatedUnderTheUserDataDirectory) {
	os->data_dir = dir.str();
	os->ensure_user_data_dir();
	RotatedFileLogger *logger = memnew<RotatedFileLogger>("user://logs/zemlo.log", 3);
	log_line(*logger, false, "hello\n");
	memdelete(logger);
	EXPECT_EQ(dir.read("zemlo/app_userdata/[unnamed project]/logs/zemlo.log"), "hello\n");
}

TEST_F(RotatedFileLoggerTest, LongMessagesReachTheFileWhole) {
	RotatedFileLogger *logger = memnew<RotatedFileLogger>(log_path(), 2);
	const std::string long_text(600, 'x');
	log_line(*logger, false, "%s|\n", long_text.c_str());
	memdelete(logger);
	EXPECT_EQ(dir.read("logs/zemlo.log"), long_text + "|\n");
}

TEST_F(RotatedFileLoggerTest, ErrorSwitchSilencesReportsAndErrorText) {
	RotatedFileLogger *logger = memnew<RotatedFileLogger>(log_path(), 2);
	CoreGlobals::print_error_messages = false;
	logger->log_error("f", "file", 3, "code", "", false, ERROR_TYPE_ERROR, {});
	log_line(*logger, true, "error text\n");
	log_line(*logger, false, "plain text\n");
	CoreGlobals::print_error_messages = true;
	memdelete(logger);
	EXPECT_EQ(dir.read("logs/zemlo.log"), "plain text\n");
}

// A backtrace of a made-up language with two frames.
class FakeBacktrace : public ScriptBacktrace {
	ZMCLASS(FakeBacktrace, ScriptBacktrace);

public:
	FakeBacktrace() {
		language_name = "Fake";
		BacktraceFrame inner;
		inner.function = "inner";
		inner.file = "res://a.zm";
		inner.line = 7;
		stack_frames.push_back(std::move(inner));
		BacktraceFrame outer;
		outer.function = "outer";
		stack_frames.push_back(std::move(outer));
	}
};

TEST_F(RotatedFileLoggerTest, ReportsAreWrittenInTheirTwoLinesWithBacktraces) {
	RotatedFileLogger *logger = memnew<RotatedFileLogger>(log_path(), 2);
	Vector<Ref<ScriptBacktrace>> backtraces;
	backtraces.push_back(Ref<ScriptBacktrace>(memnew<FakeBacktrace>()));
	backtraces.push_back(Ref<ScriptBacktrace>(memnew<ScriptBacktrace>()));
	logger->log_error("load", "core/io/thing", 42, "Condition \"x\" is true.", "", false, ERROR_TYPE_WARNING,
			backtraces);
	logger->log_error("save", "core/io/other", 9, "code text", "shown message", false, static_cast<ErrorType>(7),
			Vector<Ref<ScriptBacktrace>>());
	memdelete(logger);
	EXPECT_EQ(dir.read("logs/zemlo.log"),
			"WARNING: Condition \"x\" is true.\n"
			"   at: load (core/io/thing:42)\n"
			"   Fake backtrace (most recent call first):\n"
			"       [0] inner (res://a.zm:7)\n"
			"       [1] outer\n"
			"UNKNOWN ERROR: shown message\n"
			"   at: save (core/io/other:9)\n");
}

TEST_F(RotatedFileLoggerTest, RoutedReportsAndPrintsReachTheFileWithoutEscapeSequences) {
	initialize_regex_module(MODULE_INITIALIZATION_LEVEL_SCENE);
	os->add_logger(memnew<RotatedFileLogger>(log_path(), 2));

	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	CoreGlobals::set_up = true;
	print_line_rich("[color=red]red[/color]");
	ERR_PRINT("boom");
	const int report_line = __LINE__ - 1;
	CoreGlobals::set_up = false;
	const std::string terminal_error = testing::internal::GetCapturedStderr();
	const std::string terminal = testing::internal::GetCapturedStdout();

	// The terminal keeps the colours; the file has the bare words.
	EXPECT_EQ(terminal, "\033[91mred\033[39m\033[0m\n");
	const std::string report = "ERROR: boom\n   at: TestBody (tests/core/io/test_logger:" +
			std::to_string(report_line) + ")\n";
	EXPECT_EQ(terminal_error, report);
	os->set_logger(memnew<CompositeLogger>(Vector<Logger *>()));
	EXPECT_EQ(dir.read("logs/zemlo.log"), "red\n" + report);
}

TEST_F(RotatedFileLoggerTest, LogDirectoryThatCannotBeCreatedIsReportedAndTheLoggerStaysSilent) {
	dir.write("blocker", "a file where the log directory should be");
	RotatedFileLogger *logger = nullptr;
	{
		ReportCapture capture;
		logger = memnew<RotatedFileLogger>(dir.str("blocker/logs/zemlo.log"), 3);
		ASSERT_GE(capture.count(), 1u);
		EXPECT_EQ(capture.reports().front().message, "Could not create directory: '" + dir.path("blocker/logs") + "'.");
	}
	log_line(*logger, false, "nowhere\n");
	log_line(*logger, true, "nowhere either\n");
	memdelete(logger);
	EXPECT_EQ(dir.read("blocker"), "a file where the log directory should be");
}

TEST_F(RotatedFileLoggerTest, LogFileThatCannotBeOpenedLeavesTheLoggerSilent) {
	// The log path names a directory: the file layer refuses to open it for writing.
	std::filesystem::create_directories(log_file());
	ReportCapture capture;
	RotatedFileLogger *logger = memnew<RotatedFileLogger>(log_path(), 3);
	log_line(*logger, false, "nowhere\n");
	memdelete(logger);
	EXPECT_EQ(capture.count(), 0u);
	EXPECT_TRUE(std::filesystem::is_directory(log_file()));
}

// Records what reaches it and when it is deleted.
class RecordingLogger : public Logger {
public:
	std::string *text;
	int *deleted;

	RecordingLogger(std::string *r_text, int *r_deleted) :
			text(r_text), deleted(r_deleted) {}
	~RecordingLogger() override { (*deleted)++; }

	void logv(const char *p_format, va_list p_list, bool p_err) override __attribute__((format(printf, 2, 0))) {
		char buffer[256];
		vsnprintf(buffer, sizeof(buffer), p_format, p_list);
		*text += (p_err ? "E:" : "O:") + std::string(buffer);
	}
};

TEST(CompositeLogger, ForwardsToEachLoggerAndOwnsThem) {
	std::string first_text;
	std::string second_text;
	int deleted = 0;
	Vector<Logger *> loggers;
	loggers.push_back(memnew<RecordingLogger>(&first_text, &deleted));
	CompositeLogger *composite = memnew<CompositeLogger>(loggers);
	composite->add_logger(memnew<RecordingLogger>(&second_text, &deleted));

	composite->logf_error("%s %d\n", "value", 5);
	composite->log_error("f", "file", 1, "code", "", false, ERROR_TYPE_ERROR, {});
	CoreGlobals::print_to_stdout = false;
	log_line(*composite, false, "dropped\n");
	CoreGlobals::print_to_stdout = true;

	const std::string expected = "E:value 5\nE:ERROR: code\nE:   at: f (file:1)\n";
	EXPECT_EQ(first_text, expected);
	EXPECT_EQ(second_text, expected);
	memdelete(composite);
	EXPECT_EQ(deleted, 2);
}

} // namespace
