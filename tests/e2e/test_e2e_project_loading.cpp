// Finding and starting the game end to end: a missing pack with its hints, no main scene, a missing scene.
#include "tests/e2e/e2e_fixture.h"
#include "tests/test_support/project_pack.h"

#include <filesystem>

namespace {

using E2EProjectLoadingTest = E2ETest;

const char *const e2e_found_in_cwd_tail =
		" was found in the current working directory. To be able to load a project from the CWD, use the "
		"`disable_path_overrides=no` SCons option when compiling Zemlo.";

TEST_F(E2EProjectLoadingTest, HintsNameWhatLiesInTheStartingDirectory) {
	std::filesystem::create_directories(project.path("bin"));
	ASSERT_TRUE(project.install_runtime("bin/zemlo"));
	struct Case {
		const char *name;
		const char *file_in_start_dir;
		std::string hint;
	};
	const Case cases[] = {
		{ "nothing there", nullptr,
				"If you've renamed the executable, the associated .pck file should also be renamed to match the "
				"executable's name (without the extension)." },
		{ "a pack there", "start/zemlo.pck", std::string("\"zemlo.pck\"") + e2e_found_in_cwd_tail },
		{ "a project file there", "start/project.zemlo", std::string("\"project.zemlo\"") + e2e_found_in_cwd_tail },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		std::filesystem::remove_all(project.path("start"));
		std::filesystem::create_directories(project.path("start"));
		if (c.file_in_start_dir) {
			project.directory().write(c.file_in_start_dir, "not a real file");
		}
		const E2ERun run = project.run({ "--headless" }, 60, "start", "bin/zemlo");
		EXPECT_RUN_EXIT(run, 1);
		EXPECT_NE(run.err.find("Error: Couldn't load project data at path \""), std::string::npos)
				<< describe_run(run);
		EXPECT_NE(run.err.find("\". Is the .pck file missing?"), std::string::npos) << describe_run(run);
		EXPECT_NE(run.err.find(c.hint), std::string::npos) << describe_run(run);
	}
}

TEST_F(E2EProjectLoadingTest, AProjectWithoutAMainSceneDoesNotRun) {
	project.set_setting("application/config/name", "No Scene");
	ASSERT_EQ(project.write_pack(), OK);
	const E2ERun run = project.run({ "--headless", "--quit" });
	EXPECT_RUN_EXIT(run, 1);
	EXPECT_NE(all_output(run).find("Error: Can't run project: no main scene defined in the project."),
			std::string::npos)
			<< describe_run(run);
}

TEST_F(E2EProjectLoadingTest, AMissingMainSceneFileDoesNotRun) {
	project.set_setting("application/run/main_scene", "res://missing.tscn");
	ASSERT_EQ(project.write_pack(), OK);
	const E2ERun run = project.run({ "--headless", "--quit" });
	EXPECT_RUN_EXIT(run, 1);
	EXPECT_NE(run.err.find("Failed loading scene: res://missing.tscn."), std::string::npos) << describe_run(run);
}

TEST_F(E2EProjectLoadingTest, ADamagedPackOrSettingsFileDoesNotRun) {
	struct Case {
		const char *name;
		std::string pack_bytes;
	};
	const Case cases[] = {
		{ "not a pack", "this is not a pack at all" },
		{ "truncated pack header", std::string("ZMPC\x03\x00\x00\x00", 8) },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		project.directory().write("zemlo.pck", c.pack_bytes);
		const E2ERun run = project.run({ "--headless", "--quit" });
		EXPECT_RUN_EXIT(run, 1);
	}

	// A settings file that claims more entries than it holds.
	ASSERT_EQ(write_project_pack(project.directory().str("zemlo.pck"),
					  { { "res://project.binary", std::string("ECFG\x01\0\0\0\xff\xff\xff\x7f", 12), false } }),
			OK);
	const E2ERun damaged_settings = project.run({ "--headless", "--quit" });
	EXPECT_RUN_EXIT(damaged_settings, 1);
}

} // namespace
