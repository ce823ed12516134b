// Test support: running a part of a test in a child process, for state a process can set up only once.
#pragma once

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

// Runs p_body in a forked child and expects it to end without a failed check and, under the
// address sanitizer, without leaked memory. The child's failures print in its own output.
template <typename Body>
void expect_passes_in_child(Body p_body) {
	fflush(stdout);
	fflush(stderr);
	const pid_t child = fork();
	ASSERT_NE(child, -1);
	if (child == 0) {
		p_body();
		bool leaked = false;
#if defined(__SANITIZE_ADDRESS__)
		leaked = __lsan_do_recoverable_leak_check() != 0;
#endif
		fflush(stdout);
		_exit(testing::Test::HasFailure() ? 1 : (leaked ? 2 : 0));
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status)) << "the child ended on signal " << WTERMSIG(status);
	EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) == 2 ? "memory leaked" : "see the failures above");
}
