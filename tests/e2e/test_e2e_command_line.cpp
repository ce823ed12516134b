// The runtime's command line end to end: usage, version, user arguments and every refusal.
#include "tests/e2e/e2e_fixture.h"

namespace {

using E2ECommandLineTest = E2ETest;

TEST_F(E2ECommandLineTest, HelpAndVersionExitWithZero) {
	for (const char *option : { "--help", "-h", "/?" }) {
		const E2ERun run = project.run({ option });
		EXPECT_RUN_EXIT(run, 0);
		EXPECT_NE(run.out.find("Option legend (this build = release export template)"), std::string::npos)
				<< option << "\n" << describe_run(run);
		EXPECT_NE(run.out.find("Force a fixed number of frames per second."), std::string::npos) << option;
	}

	const E2ERun version = project.run({ "--version" });
	EXPECT_RUN_EXIT(version, 0);
	// One line: the version text alone, no usage.
	ASSERT_FALSE(version.out.empty()) << describe_run(version);
	EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << describe_run(version);
	EXPECT_EQ(version.out.find("Option legend"), std::string::npos);
}

TEST_F(E2ECommandLineTest, HelpAfterTheSeparatorIsAUserArgument) {
	for (const char *separator : { "--", "++" }) {
		const E2ERun run = project.run({ "--headless", separator, "--help" });
		EXPECT_FALSE(run.timed_out) << describe_run(run);
		EXPECT_EQ(run.signal, 0) << describe_run(run);
		EXPECT_EQ(all_output(run).find("Option legend"), std::string::npos) << separator << "\n" << describe_run(run);
		// With no project beside the runtime the run then stops at the project.
		EXPECT_EQ(run.exit_code, 1) << describe_run(run);
	}
}

TEST_F(E2ECommandLineTest, RefusedOptionsExitWithOneAndTheirMessage) {
	struct Case {
		std::vector<std::string> arguments;
		const char *message;
		// Where the report says it was raised; empty for refusals that are only printed.
		const char *location;
	};
	const Case cases[] = {
		{ { "--path", "x" },
				"`--path` was specified on the command line, but this Zemlo binary was compiled without support for "
				"path overrides. Aborting.",
				"at: setup (main/main:1779)" },
		{ { "--main-pack", "x" },
				"`--main-pack` was specified on the command line, but this Zemlo binary was compiled without support "
				"for path overrides. Aborting.",
				"at: setup (main/main:1889)" },
		{ { "foo/project.zemlo" },
				"`project.zemlo` path was specified on the command line, but this Zemlo binary was compiled without "
				"support for path overrides. Aborting.",
				"at: setup (main/main:1816)" },
		{ { "--remote-fs" },
				"`--remote-fs` was specified on the command line, but this Zemlo binary was compiled without debug. "
				"Aborting.",
				"at: setup (main/main:1547)" },
		{ { "--remote-debug", "tcp://127.0.0.1:6007" },
				"`--remote-debug` was specified on the command line, but this Zemlo binary was compiled without "
				"debug. Aborting.",
				"at: setup (main/main:1935)" },
		{ { "--test" },
				"`--test` was specified on the command line, but this Zemlo binary was compiled without support for "
				"unit tests. Aborting.",
				"at: test_entrypoint (main/main:996)" },
		{ { "--verbose", "--embedded" }, "Embedded mode is not supported in release builds.",
				"at: main (platform/macos/zemlo_main_macos:" },
		{ { "--headless", "--quit-after" }, "Missing number of iterations, aborting.", "" },
		{ { "--headless", "--resolution", "0x10" }, "Invalid resolution '0x10', width and height must be above 0.",
				"" },
		{ { "--headless", "--resolution", "640" }, "Invalid resolution '640', it should be e.g. '1280x720'.", "" },
		{ { "--display-driver", "foo" },
				"Unknown display driver 'foo', aborting.\nValid options are 'macos' and 'headless'.", "" },
		{ { "--headless", "--rendering-driver", "vulkan", "--rendering-method", "gl_compatibility" },
				"Invalid renderer/driver combination 'gl_compatibility' and 'vulkan', aborting. gl_compatibility only "
				"supports the following drivers 'opengl3', 'opengl3_angle', 'opengl3_es', .",
				"" },
		{ { "--headless", "--fixed-fps", "0" }, "Invalid fixed FPS '0', it must be above 0.", "" },
		{ { "--headless", "--fixed-fps", "-5" }, "Invalid fixed FPS '-5', it must be above 0.", "" },
		{ { "--headless", "--frame-delay", "-1" }, "Invalid frame delay '-1', it must be 0 or above.", "" },
	};
	// A game beside the runtime: the rendering choice is only checked once the project has loaded.
	project.set_setting("application/run/main_scene", "res://main.tscn");
	ASSERT_EQ(project.write_pack(), OK);
	for (const Case &c : cases) {
		const E2ERun run = project.run(c.arguments);
		SCOPED_TRACE(testing::PrintToString(c.arguments));
		EXPECT_RUN_EXIT(run, 1);
		EXPECT_NE(all_output(run).find(c.message), std::string::npos) << describe_run(run);
		if (*c.location) {
			EXPECT_NE(run.err.find(c.location), std::string::npos) << describe_run(run);
		}
		EXPECT_EQ(run.out.find("Option legend"), std::string::npos) << describe_run(run);
	}
}

TEST_F(E2ECommandLineTest, AWindowWithoutAWindowServerIsRefused) {
	// The project must load for the run to get as far as the display server.
	project.set_setting("application/run/main_scene", "res://main.tscn");
	project.add_file("res://main.tscn", "[zm_scene format=3]\n\n[node name=\"Main\" type=\"Node\"]\n");
	ASSERT_EQ(project.write_pack(), OK);
	const E2ERun run = project.run({ "--quit" });
	EXPECT_RUN_EXIT(run, 1);
	EXPECT_NE(run.err.find("Unable to create DisplayServer, all display drivers failed."), std::string::npos)
			<< describe_run(run);
}

} // namespace
