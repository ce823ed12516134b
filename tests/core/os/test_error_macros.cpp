// Failed-check reports: texts, routing and the handler list.
#include "core/core_globals.h"
#include "core/os/error_macros.h"
#include "core/string/string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ReceivedReport {
	std::string function, file, error, message;
	int line;
	ErrorType type;
};

void record_report(void *p_user_data, const char *p_function, const char *p_file, int p_line, const char *p_error,
		const char *p_message, bool, ErrorType p_type) {
	static_cast<std::vector<ReceivedReport> *>(p_user_data)
			->push_back({ p_function, p_file, p_error, p_message, p_line, p_type });
}

// Raises the set-up flag for one test so that reports are routed to the handlers.
class RoutedReports : public ::testing::Test {
protected:
	std::vector<ReceivedReport> received;
	ErrorHandlerRecord handler{ record_report, &received, nullptr };

	void SetUp() override {
		CoreGlobals::set_up = true;
		add_error_handler(&handler);
	}
	void TearDown() override {
		remove_error_handler(&handler);
		CoreGlobals::set_up = false;
	}
};

int fail_check_line = 0;

int fail_returning_value(int p_value) {
	fail_check_line = __LINE__ + 1;
	ERR_FAIL_COND_V(p_value > 3, -1);
	return p_value;
}

void fail_null(const int *p_ptr) {
	ERR_FAIL_NULL(p_ptr);
}

int fail_index(int p_index) {
	const int size = 3;
	ERR_FAIL_INDEX_V(p_index, size, 0);
	return 1;
}

std::string captured_report(void (*p_action)()) {
	testing::internal::CaptureStderr();
	p_action();
	return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(ErrorReport, CheckTextsBeforeSetUp) {
	testing::internal::CaptureStderr();
	EXPECT_EQ(fail_returning_value(5), -1);
	std::string text = testing::internal::GetCapturedStderr();
	EXPECT_EQ(text, "ERROR: Condition \"p_value > 3\" is true. Returning: -1\n   at: fail_returning_value (tests/core/os/test_error_macros:" + std::to_string(fail_check_line) + ")\n");

	testing::internal::CaptureStderr();
	fail_null(nullptr);
	text = testing::internal::GetCapturedStderr();
	EXPECT_EQ(text.substr(0, text.find('\n')), "ERROR: Parameter \"p_ptr\" is null.");
}

TEST(ErrorReport, IndexTextIsSignedAndFatalPrefixed) {
	testing::internal::CaptureStderr();
	EXPECT_EQ(fail_index(5), 0);
	std::string text = testing::internal::GetCapturedStderr();
	EXPECT_EQ(text.substr(0, text.find('\n')), "ERROR: Index p_index = 5 is out of bounds (size = 3).");

	testing::internal::CaptureStderr();
	report_index_error("f", "file", 1, -1, 0, "p_index", "size()", "", false, true);
	text = testing::internal::GetCapturedStderr();
	EXPECT_EQ(text, "ERROR: FATAL: Index p_index = -1 is out of bounds (size() = 0).\n   at: f (file:1)\n");
}

TEST(ErrorReport, MessageReplacesTheErrorTextAndTypesAreNamed) {
	struct Case {
		const char *function, *file, *message;
		ErrorType type;
		const char *expected;
	};
	const Case cases[] = {
		{ "f", "core/x", "", ERROR_TYPE_ERROR, "ERROR: check\n   at: f (core/x:7)\n" },
		{ "f", "core/x", "why", ERROR_TYPE_WARNING, "WARNING: why\n   at: f (core/x:7)\n" },
		{ nullptr, "core/x", "", ERROR_TYPE_SCRIPT, "SCRIPT ERROR: check\n" },
		{ "f", nullptr, "", ERROR_TYPE_SHADER, "SHADER ERROR: check\n" },
		{ "f", "core/x", "", ErrorType(7), "UNKNOWN ERROR: check\n   at: f (core/x:7)\n" },
		{ "f", "core/x", "", ErrorType(-1), "UNKNOWN ERROR: check\n   at: f (core/x:7)\n" },
	};
	for (const Case &c : cases) {
		testing::internal::CaptureStderr();
		report_error(c.function, c.file, 7, "check", c.message, false, c.type);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
	}
}

TEST(ErrorReport, HeaderPathsCarryALeadingDot) {
	const std::string text = captured_report([] {
		CowData<int> data;
		data.set(0, 1);
	});
	EXPECT_NE(text.find("   at: set (./core/templates/cowdata:"), std::string::npos) << text;
}

TEST_F(RoutedReports, HandlersReceiveBothTexts) {
	testing::internal::CaptureStderr();
	report_error("f", "core/x", 3, "error text", "message", false, ERROR_TYPE_WARNING);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: message\n   at: f (core/x:3)\n");
	ASSERT_EQ(received.size(), 1u);
	EXPECT_EQ(received[0].error, "error text");
	EXPECT_EQ(received[0].message, "message");
	EXPECT_EQ(received[0].type, ERROR_TYPE_WARNING);
	EXPECT_EQ(received[0].line, 3);
}

namespace {

struct NestedReporter {
	int calls = 0;
};

void report_from_handler(void *p_user_data, const char *, const char *, int, const char *, const char *, bool,
		ErrorType) {
	NestedReporter *reporter = static_cast<NestedReporter *>(p_user_data);
	reporter->calls++;
	report_error("inner", "core/y", 9, "inner error");
}

} // namespace

TEST_F(RoutedReports, ReentrantReportPrintsDirectlyAndOuterCompletes) {
	NestedReporter reporter;
	ErrorHandlerRecord nested{ report_from_handler, &reporter, nullptr };
	add_error_handler(&nested);
	testing::internal::CaptureStderr();
	report_error("outer", "core/x", 1, "outer error");
	const std::string text = testing::internal::GetCapturedStderr();
	remove_error_handler(&nested);

	EXPECT_EQ(text, "ERROR: outer error\n   at: outer (core/x:1)\n"
					"While attempting to print an error, another error was printed:\n"
					"ERROR: inner error\n   at: inner (core/y:9)\n");
	EXPECT_EQ(reporter.calls, 1);
	// The inner report reached no handler; the outer one reached both.
	ASSERT_EQ(received.size(), 1u);
	EXPECT_EQ(received[0].error, "outer error");
}

// With error printing off, nothing reaches standard error on any direct road (before set-up, set up
// without an OS, re-entry); handlers still receive the routed reports.
TEST_F(RoutedReports, ErrorPrintingSwitchQuietsTheDirectRoads) {
	NestedReporter reporter;
	ErrorHandlerRecord nested{ report_from_handler, &reporter, nullptr };
	CoreGlobals::print_error_messages = false;
	testing::internal::CaptureStderr();
	CoreGlobals::set_up = false;
	report_error("early", "core/x", 1, "before set-up");
	CoreGlobals::set_up = true;
	add_error_handler(&nested);
	report_error("outer", "core/x", 2, "without an OS");
	remove_error_handler(&nested);
	const std::string text = testing::internal::GetCapturedStderr();
	CoreGlobals::print_error_messages = true;

	EXPECT_EQ(text, "");
	EXPECT_EQ(reporter.calls, 1);
	ASSERT_EQ(received.size(), 1u);
	EXPECT_EQ(received[0].error, "without an OS");
}

TEST_F(RoutedReports, HandlerListHasNoDuplicatesAndIgnoresUnknownRecords) {
	std::vector<ReceivedReport> other;
	ErrorHandlerRecord second{ record_report, &other, nullptr };
	add_error_handler(&second);
	add_error_handler(&second);
	ErrorHandlerRecord never_added{ record_report, &other, nullptr };
	remove_error_handler(&never_added);

	testing::internal::CaptureStderr();
	report_error("f", "core/x", 1, "once");
	testing::internal::GetCapturedStderr();
	remove_error_handler(&second);

	EXPECT_EQ(other.size(), 1u);
	EXPECT_EQ(received.size(), 1u);
}

TEST(ErrorReportDeathTest, FatalCheckStopsAfterItsReport) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(
			{
				const bool broken = true;
				CRASH_COND(broken);
			},
			"ERROR: FATAL: Condition \"broken\" is true\\.\n   at: .*test_error_macros:");
	EXPECT_DEATH(
			{
				CowData<int> data;
				data.get(2);
			},
			"FATAL: Index p_index = 2 is out of bounds \\(size\\(\\) = 0\\)\\.\n   at: get \\(\\./core/templates/cowdata:");
}
