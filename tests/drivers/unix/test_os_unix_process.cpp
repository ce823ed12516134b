// OS_Unix processes: exit codes, collected output, argument quoting, pipes, the process table and kill.
#include "drivers/unix/os_unix.h"

#include "core/io/file_access.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"
#include "tests/test_support/linux_os.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"
#include "tests/test_support/text_of.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using OSUnixProcessTest = LinuxOSFixture;

List<String> arguments_of(std::initializer_list<const char *> p_arguments) {
	List<String> list;
	for (const char *argument : p_arguments) {
		list.push_back(String::utf8(argument));
	}
	return list;
}

// Polls until the child has been reaped, at most a few seconds.
bool wait_until_stopped(OS_Linux *p_os, int32_t p_pid) {
	for (int i = 0; i < 500; i++) {
		if (!p_os->is_process_running(p_pid)) {
			return true;
		}
		p_os->delay_usec(10000);
	}
	return false;
}

TEST_F(OSUnixProcessTest, ExecuteWaitsAndGivesTheExitCode) {
	int exit_code = -1;
	EXPECT_EQ(os->execute("/bin/sh", arguments_of({ "-c", "exit 3" }), nullptr, &exit_code), OK);
	EXPECT_EQ(exit_code, 3);

	// A program that cannot start ends its child with SIGKILL after saying so.
	const std::string output = captured_stderr([&] {
		EXPECT_EQ(os->execute("zemlo-no-such-program", List<String>(), nullptr, &exit_code), OK);
	});
	EXPECT_EQ(exit_code, SIGKILL);
	EXPECT_EQ(output, "Could not create child process: zemlo-no-such-program\n");
}

TEST_F(OSUnixProcessTest, ArgumentsArriveUnchangedWithAndWithoutCollectedOutput) {
	const List<String> tricky = arguments_of({ "%s|", "a\"b", "$HOME", "`id`", "it's", "two words", "" });
	String output;
	int exit_code = -1;
	EXPECT_EQ(os->execute("printf", tricky, &output, &exit_code), OK);
	EXPECT_EQ(text_of(output), "a\"b|$HOME|`id`|it's|two words||");
	EXPECT_EQ(exit_code, 0);

	TempDir dir;
	List<String> via_file = arguments_of({ "-c", "printf '%s|' \"$@\" > \"$0\"" });
	via_file.push_back(dir.str("args.txt"));
	for (const String &argument : arguments_of({ "a\"b", "$HOME", "`id`", "it's" })) {
		via_file.push_back(argument);
	}
	EXPECT_EQ(os->execute("/bin/sh", via_file, nullptr, &exit_code), OK);
	EXPECT_EQ(exit_code, 0);
	EXPECT_EQ(dir.read("args.txt"), "a\"b|$HOME|`id`|it's|");
}

TEST_F(OSUnixProcessTest, CollectedOutputKeepsLinesAndChoosesStandardError) {
	const List<String> script = arguments_of({ "-c", "echo one; echo two >&2; echo three; exit 4" });
	String output;
	int exit_code = -1;
	EXPECT_EQ(os->execute("/bin/sh", script, &output, &exit_code), OK);
	EXPECT_EQ(text_of(output), "one\nthree\n");
	EXPECT_EQ(exit_code, 4);
	output = String();
	EXPECT_EQ(os->execute("/bin/sh", script, &output, &exit_code, true), OK);
	EXPECT_EQ(text_of(output), "one\ntwo\nthree\n");
}

TEST_F(OSUnixProcessTest, ExecuteWithPipeTalksThroughCat) {
	Dictionary pipes = os->execute_with_pipe("cat", List<String>());
	ASSERT_EQ(pipes.size(), 3);
	Ref<FileAccess> stdio = pipes["stdio"];
	Ref<FileAccess> stderr_pipe = pipes["stderr"];
	const int32_t pid = int32_t(pipes["pid"]);
	ASSERT_TRUE(stdio.is_valid());
	ASSERT_TRUE(stderr_pipe.is_valid());
	EXPECT_TRUE(os->is_process_running(pid));
	EXPECT_EQ(os->get_process_exit_code(pid), -1);

	ASSERT_TRUE(stdio->store_string("hi\n"));
	uint8_t echo[3] = {};
	EXPECT_EQ(stdio->get_buffer(echo, 3), 3u);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(echo), 3), "hi\n");

	// Closing our ends gives cat the end of its input.
	stdio->close();
	stderr_pipe->close();
	ASSERT_TRUE(wait_until_stopped(os, pid));
	EXPECT_EQ(os->get_process_exit_code(pid), 0);
}

TEST_F(OSUnixProcessTest, DetachedChildrenAreAskedAboutLater) {
	int32_t pid = 0;
	ASSERT_EQ(os->create_process("/bin/sh", arguments_of({ "-c", "sleep 0.2; exit 5" }), &pid), OK);
	ASSERT_GT(pid, 0);
	EXPECT_EQ(os->get_process_exit_code(pid), -1);
	ASSERT_TRUE(wait_until_stopped(os, pid));
	EXPECT_EQ(os->get_process_exit_code(pid), 5);
	EXPECT_EQ(os->get_process_exit_code(pid), 5);
	EXPECT_FALSE(os->is_process_running(pid));
}

TEST_F(OSUnixProcessTest, KillEndsAChildAndRefusesGroups) {
	int32_t pid = 0;
	ASSERT_EQ(os->create_process("sleep", arguments_of({ "30" }), &pid), OK);
	EXPECT_TRUE(os->is_process_running(pid));
	EXPECT_EQ(os->kill(pid), OK);
	EXPECT_EQ(os->kill(pid), ERR_INVALID_PARAMETER);

	ReportCapture capture;
	for (int32_t group : { 0, -1, -pid }) {
		SCOPED_TRACE(group);
		capture.clear();
		EXPECT_EQ(os->kill(group), ERR_INVALID_PARAMETER);
		EXPECT_EQ(capture.count(), 1u);
		capture.clear();
		EXPECT_FALSE(os->is_process_running(group));
		EXPECT_EQ(os->get_process_exit_code(group), 0);
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[0].message, text_of(vformat(
				"The process %d does not exist or is not a child of the calling process.", group)));
	}
}

TEST_F(OSUnixProcessTest, ProcessesThatAreNotOurChildren) {
	ReportCapture capture;
	EXPECT_FALSE(os->is_process_running(1));
	EXPECT_EQ(capture.only().message, "The process 1 does not exist or is not a child of the calling process.");
	capture.clear();
	EXPECT_EQ(os->get_process_exit_code(1), 0);
	EXPECT_EQ(os->get_process_id(), getpid());
}

} // namespace
