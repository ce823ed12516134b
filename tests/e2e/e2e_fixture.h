// End-to-end tests' fixture: an OS for the engine's writers in this process, and a fresh project.
#pragma once

#include "core/core_globals.h"
#include "tests/e2e/e2e_harness.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

#include <string>

class E2ETest : public testing::Test {
protected:
	TestOS *os = nullptr;
	E2EProject project;

	void SetUp() override {
		os = memnew<TestOS>();
		ASSERT_TRUE(project.install_runtime()) << "the runtime could not be copied beside the project";
	}
	void TearDown() override { memdelete(os); }

	// Both output streams: refusals of the command line are printed, reports go to standard error.
	static std::string all_output(const E2ERun &p_run) { return p_run.out + p_run.err; }
};

// Fails the test unless the run ended on its own, without a crash, with the exit code.
#define EXPECT_RUN_EXIT(m_run, m_exit_code)                                  \
	do {                                                                     \
		EXPECT_FALSE((m_run).timed_out) << describe_run(m_run);              \
		EXPECT_EQ((m_run).signal, 0) << describe_run(m_run);                 \
		EXPECT_EQ((m_run).exit_code, (m_exit_code)) << describe_run(m_run);  \
	} while (false)
