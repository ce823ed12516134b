// Script backtraces before any script language exists: nothing to capture, nothing to print.
#include "core/object/script_backtrace.h"
#include "core/object/script_language.h"
#include "tests/core/object/script_test_support.h"
#include "tests/test_support/report_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptBacktrace, NoLanguageMeansNoBacktraces) {
	EXPECT_EQ(ScriptRegistry::capture_script_backtraces(false).size(), 0);
	EXPECT_EQ(ScriptServer::capture_script_backtraces(true).size(), 0);
}

TEST(ScriptBacktrace, AnEmptyBacktracePrintsNothing) {
	Ref<ScriptBacktrace> backtrace;
	backtrace.instantiate();
	EXPECT_TRUE(backtrace->is_empty());
	EXPECT_EQ(backtrace->get_frame_count(), 0);
	EXPECT_TRUE(backtrace->get_language_name().is_empty());
	// No header either: the loggers skip it.
	EXPECT_TRUE(backtrace->format(3, 4).is_empty());
	EXPECT_TRUE(backtrace->to_string().is_empty());
}

// The language of the worked example: two frames, the second without a file.
class BacktraceExampleTest : public testing::Test {
protected:
	TestScriptLanguage *language = nullptr;

	void SetUp() override {
		language = memnew<TestScriptLanguage>();
		language->name = "ZMScript";
		language->stack.push_back(ScriptLanguage::StackInfo{ "res://main.zm", "_ready", 12 });
		language->stack.push_back(ScriptLanguage::StackInfo{ "", "_process", 7 });
		language->global_names.push_back("score");
		language->global_values.push_back(10);
	}
	void TearDown() override { memdelete(language); }
};

TEST_F(BacktraceExampleTest, FormatsTheWorkedExample) {
	Ref<ScriptBacktrace> backtrace(memnew<ScriptBacktrace>(language, false));
	EXPECT_EQ(backtrace->format(2, 4), "  ZMScript backtrace (most recent call first):\n"
									   "      [0] _ready (res://main.zm:12)\n"
									   "      [1] _process");
	EXPECT_EQ(backtrace->format(), backtrace->format(0, 4));
	EXPECT_EQ(backtrace->to_string(), backtrace->format(0, 4));
	EXPECT_EQ(backtrace->get_global_variable_count(), 0);
	EXPECT_EQ(backtrace->get_local_variable_count(0), 0);

	ReportCapture capture;
	EXPECT_EQ(backtrace->format(-1, 4), backtrace->format(0, 4));
	EXPECT_EQ(capture.only().message, "Parameter count should be a positive number.");
}

TEST_F(BacktraceExampleTest, CapturesVariablesOnRequest) {
	Ref<ScriptBacktrace> backtrace(memnew<ScriptBacktrace>(language, true));
	ASSERT_EQ(backtrace->get_global_variable_count(), 1);
	EXPECT_EQ(backtrace->get_global_variable_name(0), "score");
	EXPECT_EQ(backtrace->get_global_variable_value(0), Variant(10));
	EXPECT_EQ(backtrace->get_local_variable_name(1, 0), "local1");
	EXPECT_EQ(backtrace->get_local_variable_value(1, 0), Variant(10));
	EXPECT_EQ(backtrace->get_member_variable_name(1, 0), "member1");
	EXPECT_EQ(backtrace->get_member_variable_value(1, 0), Variant(100));
	EXPECT_EQ(backtrace->get_frame_line(1), 7);
	EXPECT_EQ(backtrace->get_frame_file(1), "");
}

TEST_F(BacktraceExampleTest, BadIndicesReportAndGiveTheFallbacks) {
	Ref<ScriptBacktrace> backtrace(memnew<ScriptBacktrace>(language, true));
	ReportCapture capture;
	EXPECT_EQ(backtrace->get_frame_line(-1), -1);
	EXPECT_EQ(backtrace->get_frame_line(2), -1);
	EXPECT_EQ(backtrace->get_frame_function(2), "");
	EXPECT_EQ(backtrace->get_local_variable_count(5), 0);
	EXPECT_EQ(backtrace->get_global_variable_value(3), Variant(String()));
	const Variant member = backtrace->get_member_variable_value(0, 4);
	EXPECT_EQ(member.get_type(), Variant::STRING);
	ASSERT_EQ(capture.count(), 6u);
	EXPECT_NE(capture.reports()[5].error.find("(int)variables.size()"), std::string::npos) << capture.reports()[5].error;
	EXPECT_NE(capture.reports()[0].error.find("(int)stack_frames.size()"), std::string::npos) << capture.reports()[0].error;
}

TEST(ScriptBacktraceClass, ACapturedLanguageWithoutANameStillGetsItsHeader) {
	TestScriptLanguage *language = memnew<TestScriptLanguage>();
	language->name = "";
	language->stack.push_back(ScriptLanguage::StackInfo{ "", "f", 1 });
	Ref<ScriptBacktrace> backtrace(memnew<ScriptBacktrace>(language, false));
	EXPECT_EQ(backtrace->format(1, 1), "  backtrace (most recent call first):\n  [0] f");
	memdelete(language);
}

} // namespace
