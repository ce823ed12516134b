// Games running end to end: frames, quitting, time scale, user arguments, the log file and the demo.
#include "tests/e2e/e2e_fixture.h"


namespace {

using E2EGameRunTest = E2ETest;

const char *const e2e_counting_script = "extends Node\n"
										"\n"
										"var frames := 0\n"
										"\n"
										"func _ready():\n"
										"\tprint(\"ready\")\n"
										"\n"
										"func _process(_delta):\n"
										"\tframes += 1\n"
										"\tprint(\"process \", frames)\n";

const std::vector<std::string> e2e_three_frames = { "--headless", "--no-header", "--fixed-fps", "60", "--quit-after",
	"3" };

TEST_F(E2EGameRunTest, ThreeFramesFromEveryKindOfProject) {
	project.add_main_scene_with_script("Node", e2e_counting_script);
	struct Case {
		const char *name;
		Error (E2EProject::*write)(const std::string &) const;
		std::string argument;
	};
	const Case cases[] = {
		{ "a pack beside the runtime", &E2EProject::write_pack, "zemlo.pck" },
		{ "a pack appended to the runtime", &E2EProject::append_pack_to_runtime, "zemlo" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		E2EProject fresh;
		fresh.add_main_scene_with_script("Node", e2e_counting_script);
		ASSERT_TRUE(fresh.install_runtime());
		ASSERT_EQ((fresh.*c.write)(c.argument), OK);
		const E2ERun run = fresh.run(e2e_three_frames);
		EXPECT_RUN_EXIT(run, 0);
		EXPECT_EQ(run.out, "ready\nprocess 1\nprocess 2\nprocess 3\n") << describe_run(run);
		// A clean run reports nothing: no missing class list, no thread or leak report at exit.
		EXPECT_EQ(run.err, "") << describe_run(run);
	}

	ASSERT_EQ(project.write_loose(), OK);
	const E2ERun loose = project.run(e2e_three_frames);
	EXPECT_RUN_EXIT(loose, 0);
	EXPECT_EQ(loose.out, "ready\nprocess 1\nprocess 2\nprocess 3\n") << describe_run(loose);
	EXPECT_EQ(loose.err, "") << describe_run(loose);
}

TEST_F(E2EGameRunTest, TheHeaderComesFirstUnlessItIsSwitchedOff) {
	project.add_main_scene_with_script("Node", e2e_counting_script);
	ASSERT_EQ(project.write_pack(), OK);
	const E2ERun run = project.run({ "--headless", "--fixed-fps", "60", "--quit-after", "1" });
	EXPECT_RUN_EXIT(run, 0);
	EXPECT_EQ(run.out.rfind("Zemlo Engine v", 0), 0u) << describe_run(run);
	EXPECT_NE(run.out.find("\nready\nprocess 1\n"), std::string::npos) << describe_run(run);
}

TEST_F(E2EGameRunTest, QuitCodesAndTimeScale) {
	struct Case {
		const char *name;
		const char *script;
		std::vector<std::string> extra_arguments;
		const char *out;
		int exit_code;
	};
	const Case cases[] = {
		{ "quit with a code", "extends Node\n\nfunc _ready():\n\tget_tree().quit(3)\n", {}, "", 3 },
		{ "time scale 2", "extends Node\n\nfunc _process(delta):\n\tprint(delta == 2.0 / 60.0)\n",
				{ "--time-scale", "2" }, "true\ntrue\ntrue\n", 0 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		E2EProject game;
		game.add_main_scene_with_script("Node", c.script);
		ASSERT_TRUE(game.install_runtime());
		ASSERT_EQ(game.write_pack(), OK);
		std::vector<std::string> arguments = e2e_three_frames;
		arguments.insert(arguments.end(), c.extra_arguments.begin(), c.extra_arguments.end());
		const E2ERun run = game.run(arguments);
		EXPECT_RUN_EXIT(run, c.exit_code);
		EXPECT_EQ(run.out, c.out) << describe_run(run);
	}
}

TEST_F(E2EGameRunTest, UserArgumentsReachScripts) {
	project.add_main_scene_with_script("Node",
			"extends Node\n\nfunc _ready():\n\tfor argument in OS.get_cmdline_user_args():\n\t\tprint(argument)\n");
	ASSERT_EQ(project.write_pack(), OK);
	std::vector<std::string> arguments = e2e_three_frames;
	arguments.insert(arguments.end(), { "--", "one", "--help" });
	const E2ERun run = project.run(arguments);
	EXPECT_RUN_EXIT(run, 0);
	EXPECT_EQ(run.out, "one\n--help\n") << describe_run(run);
}

TEST_F(E2EGameRunTest, AnInterruptEndsTheRunLikeAQuitRequest) {
	project.add_main_scene_with_script("Node",
			"extends Node\n\nfunc _ready():\n\tprint(\"ready\")\n\n"
			"func _notification(what):\n\tif what == NOTIFICATION_PREDELETE:\n\t\tprint(\"freed\")\n");
	// A pipe is block-buffered: without flushing, "ready" would reach the harness only at exit.
	project.set_setting("application/run/flush_stdout_on_print", true);
	ASSERT_EQ(project.write_pack(), OK);
	const E2ERun run = project.run({ "--headless", "--no-header", "--fixed-fps", "60" }, 60, "", "zemlo", "ready\n");
	EXPECT_RUN_EXIT(run, 0);
	EXPECT_EQ(run.out, "ready\nfreed\n") << describe_run(run);
}

TEST_F(E2EGameRunTest, TheLogFileHoldsThePrintedLines) {
	project.add_main_scene_with_script("Node", e2e_counting_script);
	ASSERT_EQ(project.write_pack(), OK);
	std::vector<std::string> arguments = e2e_three_frames;
	arguments.push_back("--log-file");
	arguments.push_back(project.path("run.log"));
	const E2ERun run = project.run(arguments);
	EXPECT_RUN_EXIT(run, 0);
	const std::string log = project.directory().read("run.log");
	EXPECT_NE(log.find("ready\nprocess 1\nprocess 2\nprocess 3\n"), std::string::npos) << log;
}

TEST_F(E2EGameRunTest, TheBundledDemoPrintsItsTranscript) {
	for (const char *file : { "main.tscn", "ball.zm" }) {
		project.add_file(std::string("res://") + file, read_whole_file(std::string(ZEMLO_TESTS_DIR) + "/../demo/" + file));
	}
	project.set_setting("application/config/name", "Bouncing Ball");
	project.set_setting("application/run/main_scene", "res://main.tscn");
	ASSERT_EQ(project.write_pack(), OK);
	const E2ERun run =
			project.run({ "--headless", "--no-header", "--fixed-fps", "60", "--quit-after", "300" });
	EXPECT_RUN_EXIT(run, 0);
	EXPECT_EQ(run.out, read_whole_file(std::string(ZEMLO_TESTS_DIR) + "/e2e/fixtures/demo_transcript.txt"))
			<< describe_run(run);
}

} // namespace
