// Start-up end to end: the order in which autoloads and the main scene are made, enter the tree and
// become ready, and the errors of damaged packs, settings and scenes.
#include "tests/e2e/e2e_fixture.h"
#include "tests/test_support/project_pack.h"

#include <filesystem>
#include <functional>

namespace {

using E2EStartUpOrderTest = E2ETest;

// A script that prints its name at construction, on entering the tree and when ready.
std::string e2e_order_script(const std::string &p_name) {
	return "extends Node\n\n"
		   "func _init():\n\tprint(\"" +
			p_name + " init\")\n\nfunc _enter_tree():\n\tprint(\"" + p_name +
			" enter\")\n\nfunc _ready():\n\tprint(\"" + p_name + " ready\")\n";
}

const std::vector<std::string> e2e_order_one_frame = { "--headless", "--no-header", "--fixed-fps", "60",
	"--quit-after", "1" };

// A singleton and a plain autoload: both are nodes under the root, in list order, before the main scene.
TEST_F(E2EStartUpOrderTest, AutoloadsAreAllMadeBeforeAnyEntersTheTreeAndPrecedeTheMainScene) {
	struct Case {
		const char *name;
		std::string first_script;
		std::string second_script;
		std::string main_script;
		std::string out;
	};
	const Case cases[] = {
		{ "notification order", e2e_order_script("First"), e2e_order_script("Second"), e2e_order_script("Main"),
				"First init\nSecond init\nMain init\n"
				"First enter\nSecond enter\nMain enter\n"
				"First ready\nSecond ready\nMain ready\n" },
		{ "the singleton's global name and the root's children", "extends Node\n", "extends Node\n",
				"extends Node\n\nfunc _ready():\n"
				"\tprint(First.get_path())\n"
				"\tfor child in get_tree().root.get_children():\n"
				"\t\tprint(child.name)\n",
				"/root/First\nFirst\nSecond\nMain\n" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		E2EProject game;
		ASSERT_TRUE(game.install_runtime());
		game.add_main_scene_with_script("Node", c.main_script);
		game.add_file("res://first.zm", c.first_script);
		game.add_file("res://second.zm", c.second_script);
		game.set_setting("autoload/First", "*res://first.zm");
		game.set_setting("autoload/Second", "res://second.zm");
		ASSERT_EQ(game.write_pack(), OK);
		const E2ERun run = game.run(e2e_order_one_frame);
		EXPECT_RUN_EXIT(run, 0);
		EXPECT_EQ(run.out, c.out) << describe_run(run);
		EXPECT_EQ(run.err, "") << describe_run(run);
	}
}

TEST_F(E2EStartUpOrderTest, ABrokenAutoloadIsSkippedWhileTheOthersLoad) {
	project.add_main_scene_with_script("Node", e2e_order_script("Main"));
	project.add_file("res://second.zm", e2e_order_script("Second"));
	project.add_file("res://resource.zm", "extends Resource\n");
	project.set_setting("autoload/First", "*res://missing.zm");
	project.set_setting("autoload/Other", "res://resource.zm");
	project.set_setting("autoload/Second", "res://second.zm");
	ASSERT_EQ(project.write_pack(), OK);
	const E2ERun run = project.run(e2e_order_one_frame);
	EXPECT_RUN_EXIT(run, 0);
	EXPECT_EQ(run.out, "Second init\nMain init\nSecond enter\nMain enter\nSecond ready\nMain ready\n")
			<< describe_run(run);
	EXPECT_NE(run.err.find("Failed to instantiate an autoload, can't load from path: res://missing.zm."),
			std::string::npos)
			<< describe_run(run);
	EXPECT_NE(run.err.find("Failed to instantiate an autoload, script 'res://resource.zm' does not inherit from "
						   "'Node'."),
			std::string::npos)
			<< describe_run(run);
}

TEST_F(E2EStartUpOrderTest, DamagedPacksSettingsAndScenesEndWithTheirErrors) {
	struct Case {
		const char *name;
		// Writes the damaged project; the game itself is already added.
		std::function<void(E2EProject &)> write;
		std::vector<std::string> errors;
	};
	const Case cases[] = {
		{ "a pack cut in half",
				[](E2EProject &p_project) {
					ASSERT_EQ(p_project.write_pack(), OK);
					const std::string pack = p_project.path("zemlo.pck");
					std::filesystem::resize_file(pack, std::filesystem::file_size(pack) / 2);
				},
				{ "Error: Couldn't load project data at path \"" } },
		{ "binary settings cut short",
				[](E2EProject &p_project) {
					const std::string settings = p_project.settings_bytes("project.binary");
					ASSERT_EQ(write_project_pack(p_project.directory().str("zemlo.pck"),
									  { { "res://project.binary", settings.substr(0, settings.size() - 3), false } }),
							OK);
				},
				{ "Truncated entry ", "Error: Couldn't load project data at path \"" } },
		{ "binary settings without their header",
				[](E2EProject &p_project) {
					ASSERT_EQ(write_project_pack(p_project.directory().str("zemlo.pck"),
									  { { "res://project.binary", "CFGE and the rest", false } }),
							OK);
				},
				{ "Corrupted header in binary project.binary (not ECFG).",
						"Error: Couldn't load project data at path \"" } },
		{ "text settings with an unclosed section",
				[](E2EProject &p_project) {
					ASSERT_EQ(p_project.write_loose(), OK);
					p_project.directory().write("project.zemlo", "config_version=5\n\n[application\n");
				},
				{ "project.zemlo' at line 2: ", "File might be corrupted.",
						"Error: Couldn't load project data at path \"" } },
		{ "a main scene with a syntax error",
				[](E2EProject &p_project) {
					p_project.add_file("res://main.tscn", "[zm_scene format=3]\n\n[node name=\"Main\" type=\"Node\"\n");
					ASSERT_EQ(p_project.write_pack(), OK);
				},
				{ "res://main.tscn:4 - Parse Error: Unexpected end of file.", "Failed loading scene: res://main.tscn." } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		E2EProject game;
		ASSERT_TRUE(game.install_runtime());
		game.add_main_scene_with_script("Node", "extends Node\n\nfunc _ready():\n\tprint(\"ready\")\n");
		c.write(game);
		const E2ERun run = game.run({ "--headless", "--no-header", "--quit-after", "1" });
		EXPECT_RUN_EXIT(run, 1);
		EXPECT_EQ(run.out.find("ready"), std::string::npos) << describe_run(run);
		for (const std::string &error : c.errors) {
			EXPECT_NE(run.err.find(error), std::string::npos) << error << "\n" << describe_run(run);
		}
	}
}

} // namespace
