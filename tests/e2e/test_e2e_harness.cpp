// The harness itself: a hang or a crash never passes, streams and exit codes arrive apart, and the
// run sees only the project's temporary home.
#include "tests/e2e/e2e_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using E2EHarnessTest = E2ETest;

void e2e_write_program(const E2EProject &p_project, const std::string &p_name, const std::string &p_script) {
	p_project.directory().write(p_name, "#!/bin/sh\n" + p_script);
	std::filesystem::permissions(p_project.path(p_name), std::filesystem::perms::owner_all);
}

TEST_F(E2EHarnessTest, AHangIsKilledAndReported) {
	e2e_write_program(project, "hang.sh", "echo started\nexec sleep 60\n");
	const E2ERun run = project.run({}, 1, "", "hang.sh");
	EXPECT_TRUE(run.timed_out);
	EXPECT_EQ(run.out, "started\n");
	EXPECT_NE(describe_run(run).find("hung"), std::string::npos);

	// Closing both streams does not let a program that stays hang the harness.
	e2e_write_program(project, "silent.sh", "exec >&- 2>&-\nexec sleep 60\n");
	EXPECT_TRUE(project.run({}, 1, "", "silent.sh").timed_out);
}

TEST_F(E2EHarnessTest, StreamsExitCodesAndCrashesArriveApart) {
	e2e_write_program(project, "speak.sh", "printf 'out %s\\n' \"$@\"\nprintf 'err\\n' >&2\nexit 3\n");
	const E2ERun spoken = project.run({ "a b", "c" }, 30, "", "speak.sh");
	EXPECT_FALSE(spoken.timed_out);
	EXPECT_EQ(spoken.exit_code, 3);
	EXPECT_EQ(spoken.out, "out a b\nout c\n");
	EXPECT_EQ(spoken.err, "err\n");

	e2e_write_program(project, "crash.sh", "kill -SEGV $$\n");
	const E2ERun crashed = project.run({}, 30, "", "crash.sh");
	EXPECT_EQ(crashed.signal, SIGSEGV);
	EXPECT_FALSE(crashed.timed_out);
}

TEST_F(E2EHarnessTest, AnInterruptArrivesOnceTheTextIsPrinted) {
	e2e_write_program(project, "waiter.sh",
			"trap 'echo interrupted; exit 0' INT\necho waiting\nwhile true; do sleep 0.01; done\n");
	const E2ERun run = project.run({}, 30, "", "waiter.sh", "waiting");
	EXPECT_FALSE(run.timed_out) << describe_run(run);
	EXPECT_EQ(run.exit_code, 0);
	EXPECT_EQ(run.out, "waiting\ninterrupted\n");
}

TEST_F(E2EHarnessTest, RunsSeeTheProjectsHomeAndStartInTheRequestedDirectory) {
	std::filesystem::create_directories(project.path("sub"));
	e2e_write_program(project, "where.sh", "echo \"$HOME\"\necho \"$XDG_DATA_HOME\"\npwd\n");
	const E2ERun run = project.run({}, 30, "sub", "where.sh");
	EXPECT_EQ(run.out, project.path("home") + "\n" + project.path("home/.local/share") + "\n" + project.path("sub") + "\n");
}

TEST_F(E2EHarnessTest, AnAppendedPackLeavesTheRuntimeInTheBuildUntouched) {
	const auto original_size = std::filesystem::file_size(ZEMLO_EXECUTABLE);
	project.set_setting("application/config/name", "Appended");
	ASSERT_EQ(project.append_pack_to_runtime(), OK);
	EXPECT_EQ(std::filesystem::file_size(ZEMLO_EXECUTABLE), original_size);
	const std::string runtime_path = project.path("zemlo");
	const auto runtime_size = std::filesystem::file_size(runtime_path);
	ASSERT_GT(runtime_size, original_size + 12);
	// The file ends with the pack's size and the pack magic, and the pack starts where the size says.
	std::ifstream runtime(runtime_path, std::ios::binary);
	char trailer[12];
	runtime.seekg(std::streamoff(runtime_size - 12));
	runtime.read(trailer, 12);
	char head[4];
	runtime.seekg(std::streamoff(original_size));
	runtime.read(head, 4);
	uint64_t pack_size = 0;
	memcpy(&pack_size, trailer, 8);
	EXPECT_EQ(std::string(trailer + 8, 4), "ZMPC");
	EXPECT_EQ(pack_size, runtime_size - original_size - 12);
	EXPECT_EQ(std::string(head, 4), "ZMPC");
}

} // namespace
