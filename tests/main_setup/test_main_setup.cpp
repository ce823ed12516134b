// The first set-up step run whole on a project directory: what it builds, what it chooses, and the
// failure exit that takes everything down again.
#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/core_globals.h"
#include "core/debugger/engine_debugger.h"
#include "core/input/input_map.h"
#include "core/io/pack_registry.h"
#include "core/object/message_queue.h"
#include "core/os/thread.h"
#include "core/string/translation_server.h"
#include "main/main.h"
#include "main/main_neighbours.h"
#include "main/main_setup_run.h"
#include "main/main_state.h"
#include "tests/main/main_test_support.h"
#include "tests/test_support/child_process.h"
#include "tests/test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char *MAIN_SETUP_RUNNABLE_PROJECT = "config_version=5\n[application]\nrun/main_scene=\"res://main.tscn\"\n";

// Runs the first set-up step in a project directory of its own, in a child process: the step
// registers the core types, which a process can do only once. The child also looks for leaks once
// everything is taken down again.
class MainSetupTest : public testing::Test {
protected:
	TempDir dir;
	TestOS *os = nullptr;
	std::string out;
	std::string err;
	std::string alerts;
	std::filesystem::path start_directory;

	void SetUp() override {
		start_directory = std::filesystem::current_path();
		std::filesystem::current_path(dir.path());
	}

	void TearDown() override { std::filesystem::current_path(start_directory); }

	template <typename Body>
	void in_child(Body p_body) {
		expect_passes_in_child([&] {
			os = memnew<TestOS>();
			os->data_dir = dir.str("user");
			Vector<Logger *> loggers;
			loggers.push_back(memnew<MainOutputLogger>(&out, &err));
			os->set_logger(memnew<CompositeLogger>(loggers));
			main_test_register_display_driver();
			p_body();
			if (MainState::engine_instance != nullptr) {
				main_setup_failure_exit(OK);
			}
			memdelete(os);
		});
	}

	Error setup(const std::vector<const char *> &p_args) {
		std::vector<std::string> storage(p_args.begin(), p_args.end());
		std::vector<char *> argv;
		for (std::string &arg : storage) {
			argv.push_back(arg.data());
		}
		testing::internal::CaptureStderr();
		const Error result = Main::setup("/games/zemlo", int(argv.size()), argv.data(), false);
		alerts = testing::internal::GetCapturedStderr();
		return result;
	}

	void write_project(const std::string &p_extra_sections = std::string()) {
		dir.write("project.zemlo", MAIN_SETUP_RUNNABLE_PROJECT + p_extra_sections);
	}

	static void expect_core_objects_gone() {
		EXPECT_EQ(MainState::engine_instance, nullptr);
		EXPECT_EQ(MainState::project_settings_instance, nullptr);
		EXPECT_EQ(MainState::input_map_instance, nullptr);
		EXPECT_EQ(MainState::translation_server_instance, nullptr);
		EXPECT_EQ(MainState::performance_instance, nullptr);
		EXPECT_EQ(MainState::pack_registry_instance, nullptr);
		EXPECT_EQ(MainState::message_queue_instance, nullptr);
		EXPECT_EQ(Engine::get_singleton(), nullptr);
		EXPECT_EQ(ProjectSettings::get_singleton(), nullptr);
		EXPECT_EQ(InputMap::get_singleton(), nullptr);
		EXPECT_EQ(TranslationServer::get_singleton(), nullptr);
		EXPECT_EQ(PackRegistry::get_singleton(), nullptr);
	}
};

TEST_F(MainSetupTest, HelpPrintsTheUsageAndTakesEverythingDown) {
	write_project();
	in_child([&] {
		EXPECT_EQ(setup({ "--help" }), ERR_HELP);
		EXPECT_NE(out.find("Option legend (this build = release export template)"), std::string::npos) << out;
		EXPECT_NE(out.find("Zemlo Engine\033[0m v"), std::string::npos) << "the version line heads the usage";
		expect_core_objects_gone();
		EXPECT_TRUE(os->get_cmdline_args().is_empty());
		EXPECT_TRUE(err.empty()) << err;
	});
}

TEST_F(MainSetupTest, NoHeaderBeforeHelpDropsTheVersionLine) {
	write_project();
	in_child([&] {
		EXPECT_EQ(setup({ "--no-header", "--help" }), ERR_HELP);
		EXPECT_NE(out.find("Option legend"), std::string::npos);
		EXPECT_EQ(out.find("Zemlo Engine\\033[0m v"), std::string::npos) << out;
	});
}

TEST_F(MainSetupTest, VersionPrintsOneLine) {
	in_child([&] {
		EXPECT_EQ(setup({ "--version" }), ERR_HELP);
		EXPECT_EQ(out, std::string(Main::get_version_text().utf8().get_data()) + "\n");
		expect_core_objects_gone();
	});
}

TEST_F(MainSetupTest, RefusalEmptiesTheDriverChoicesAndKeepsTheRest) {
	write_project();
	in_child([&] {
		EXPECT_EQ(setup({ "--headless", "-l", "fr", "--resolution", "640x480", "--fixed-fps", "0" }), ERR_INVALID_PARAMETER);
		EXPECT_EQ(out, "Invalid fixed FPS '0', it must be above 0.\n");
		EXPECT_TRUE(MainState::display_driver_name.is_empty());
		EXPECT_TRUE(MainState::locale_override.is_empty());
		EXPECT_TRUE(MainState::resolution_requested);
		EXPECT_EQ(MainState::requested_window_size.width, 640);
		expect_core_objects_gone();
	});
}

TEST_F(MainSetupTest, RefusedOptionIsReported) {
	write_project();
	in_child([&] {
		EXPECT_EQ(setup({ "--path", "x" }), ERR_INVALID_PARAMETER);
		EXPECT_NE(err.find("\n   at: setup (main/main:1779)\n"), std::string::npos) << err;
		EXPECT_TRUE(out.empty()) << out;
		expect_core_objects_gone();
	});
}

struct MainProjectErrorCase {
	const char *name;
	const char *file;
	const char *contents;
	const char *hint;
};

TEST_F(MainSetupTest, MissingProjectNamesWhatLiesInTheStartingDirectory) {
	const MainProjectErrorCase cases[] = {
		{ "pack named like the executable", "zemlo.pck", "not a pack",
				"\"zemlo.pck\" was found in the current working directory. To be able to load a project from the "
				"CWD, use the `disable_path_overrides=no` SCons option when compiling Zemlo.\n" },
		{ "damaged project file", "project.zemlo", "[[[",
				"\"project.zemlo\" was found in the current working directory. To be able to load a project from "
				"the CWD, use the `disable_path_overrides=no` SCons option when compiling Zemlo.\n" },
		{ "nothing", nullptr, nullptr,
				"If you've renamed the executable, the associated .pck file should also be renamed to match the "
				"executable's name (without the extension).\n" },
	};
	for (const MainProjectErrorCase &entry : cases) {
		SCOPED_TRACE(entry.name);
		std::filesystem::remove(dir.path("zemlo.pck"));
		std::filesystem::remove(dir.path("project.zemlo"));
		if (entry.file != nullptr) {
			dir.write(entry.file, entry.contents);
		}
		in_child([&] {
			EXPECT_EQ(setup({}), ERR_INVALID_PARAMETER);
			const std::string message =
					std::string("Error: Couldn't load project data at path \".\". Is the .pck file missing?\n\n") +
					entry.hint;
			EXPECT_NE(err.find("ERROR: " + message + "\n   at: setup (main/main:2125)\n"), std::string::npos) << err;
			EXPECT_NE(alerts.find("ALERT!: " + message), std::string::npos) << alerts;
			expect_core_objects_gone();
		});
	}
}

TEST_F(MainSetupTest, NoMainSceneUnlessAMainArgumentIsGiven) {
	dir.write("project.zemlo", "config_version=5\n");
	in_child([&] {
		EXPECT_EQ(setup({}), ERR_INVALID_PARAMETER);
		EXPECT_EQ(out, "Error: Can't run project: no main scene defined in the project.\n");
		EXPECT_NE(alerts.find("ALERT!: Error: Can't run project: no main scene defined in the project.\n"),
				std::string::npos);
		expect_core_objects_gone();
	});
	in_child([&] {
		EXPECT_EQ(setup({ "res://other.tscn" }), OK);
		EXPECT_TRUE(out.empty()) << out;
	});
}

TEST_F(MainSetupTest, BuildsTheCoreObjectsAndHandsOverTheArguments) {
	write_project();
	in_child([&] {
		ASSERT_EQ(setup({ "first", "--", "--quit", "last" }), OK) << out << err;
		EXPECT_NE(MainState::engine_instance, nullptr);
		EXPECT_EQ(Engine::get_singleton(), MainState::engine_instance);
		EXPECT_EQ(ProjectSettings::get_singleton(), MainState::project_settings_instance);
		EXPECT_EQ(InputMap::get_singleton(), MainState::input_map_instance);
		EXPECT_EQ(TranslationServer::get_singleton(), MainState::translation_server_instance);
		EXPECT_EQ(PackRegistry::get_singleton(), MainState::pack_registry_instance);
		EXPECT_NE(MainState::performance_instance, nullptr);
		EXPECT_NE(MainState::message_queue_instance, nullptr);
		EXPECT_EQ(MainState::quit_after_iterations, 0);

		List<String> args = os->get_cmdline_args();
		ASSERT_EQ(args.size(), 1);
		EXPECT_EQ(args.front()->get(), String("first"));
		List<String> user_args = os->get_cmdline_user_args();
		ASSERT_EQ(user_args.size(), 2);
		EXPECT_EQ(user_args.front()->get(), String("--quit"));

		EXPECT_TRUE(CoreGlobals::set_up);
		EXPECT_NE(Thread::get_caller_id(), Thread::ID(1)) << "the main thread's id is given back at the end";
		EXPECT_FALSE(OS::is_current_thread_node_safe());

		main_setup_failure_exit(OK);
		expect_core_objects_gone();
		EXPECT_TRUE(os->get_cmdline_args().is_empty());
	});
}

TEST_F(MainSetupTest, ProjectValuesReachTheEngine) {
	write_project("[physics]\ncommon/physics_ticks_per_second=30\n[application]\nrun/max_fps=30\n"
				  "run/frame_delay_msec=7\n[display]\nwindow/vsync/vsync_mode=2\n");
	in_child([&] {
		ASSERT_EQ(setup({}), OK) << out << err;
		Engine *engine = Engine::get_singleton();
		EXPECT_EQ(engine->get_physics_ticks_per_second(), 30);
		EXPECT_EQ(engine->get_max_fps(), 30);
		EXPECT_EQ(engine->get_frame_delay(), 7u);
		EXPECT_EQ(MainState::requested_vsync_mode, 2);
		EXPECT_EQ(engine->get_max_physics_steps_per_frame(), 8);
	});
	in_child([&] {
		ASSERT_EQ(setup({ "--max-fps", "0", "--frame-delay", "5", "--disable-vsync" }), OK) << out << err;
		Engine *engine = Engine::get_singleton();
		EXPECT_EQ(engine->get_max_fps(), 0);
		EXPECT_EQ(engine->get_frame_delay(), 5u);
		EXPECT_EQ(MainState::requested_vsync_mode, 0);
	});
}

TEST_F(MainSetupTest, SettingsDefinedOnlyWithoutTheirOption) {
	write_project();
	in_child([&] {
		ASSERT_EQ(setup({}), OK);
		ProjectSettings *settings = ProjectSettings::get_singleton();
		ASSERT_TRUE(settings->has_setting("application/run/frame_delay_msec"));
		EXPECT_EQ(int(settings->get_setting("application/run/frame_delay_msec")), 0);
		EXPECT_TRUE(settings->has_setting("rendering/driver/threads/thread_model"));
		EXPECT_FALSE(os->is_separate_thread_rendering_enabled()) << "only thread model 2 renders on its own thread";
	});
	in_child([&] {
		ASSERT_EQ(setup({ "--frame-delay", "5", "--render-thread", "separate" }), OK);
		ProjectSettings *settings = ProjectSettings::get_singleton();
		EXPECT_FALSE(settings->has_setting("application/run/frame_delay_msec"));
		EXPECT_FALSE(settings->has_setting("rendering/driver/threads/thread_model"));
		EXPECT_TRUE(os->is_separate_thread_rendering_enabled());
	});
}

TEST_F(MainSetupTest, WindowRequestFromTheProject) {
	write_project("[display]\nwindow/size/viewport_width=800\nwindow/size/viewport_height=500\n"
				  "window/size/window_height_override=400\nwindow/size/resizable=false\nwindow/size/borderless=true\n"
				  "window/size/no_focus=true\nwindow/size/mode=2\nwindow/size/initial_position_type=3\n"
				  "window/size/initial_screen=2\n");
	in_child([&] {
		ASSERT_EQ(setup({}), OK) << out << err;
		EXPECT_EQ(MainState::requested_window_size.width, 800);
		EXPECT_EQ(MainState::requested_window_size.height, 400);
		EXPECT_EQ(MainState::requested_window_flags, (1u << 0) | (1u << 1) | (1u << 4));
		EXPECT_EQ(MainState::requested_window_mode, 2);
		EXPECT_EQ(MainState::requested_screen, 2);
		EXPECT_TRUE(MainState::screen_requested);
	});
	in_child([&] {
		ASSERT_EQ(setup({ "--screen", "1", "--resolution", "320x200", "-f" }), OK);
		EXPECT_EQ(MainState::requested_screen, 1);
		EXPECT_EQ(MainState::requested_window_size.width, 320);
		EXPECT_EQ(MainState::requested_window_size.height, 400) << "a height override still applies";
		EXPECT_EQ(MainState::requested_window_mode, 2) << "the project's mode overwrites the option's";
		EXPECT_TRUE(MainState::fullscreen_requested);
	});
}

TEST_F(MainSetupTest, AbsoluteInitialPositionUnlessOneWasGiven) {
	write_project("[display]\nwindow/size/initial_position_type=0\nwindow/size/initial_position=Vector2i(30, 40)\n");
	in_child([&] {
		ASSERT_EQ(setup({}), OK) << out << err;
		EXPECT_TRUE(MainState::window_position_requested);
		EXPECT_EQ(MainState::requested_window_position.x, 30.0f);
		EXPECT_EQ(MainState::requested_window_position.y, 40.0f);
	});
	in_child([&] {
		ASSERT_EQ(setup({ "--position", "5,6" }), OK);
		EXPECT_EQ(MainState::requested_window_position.x, 5.0f);
		EXPECT_EQ(MainState::requested_window_position.y, 6.0f);
	});
}

TEST_F(MainSetupTest, AudioDriverByNameOrTheLastOneForAMovie) {
	write_project("[audio]\ndriver/driver=\"Nothing\"\n");
	in_child([&] {
		ASSERT_EQ(setup({}), OK);
		EXPECT_EQ(MainState::audio_driver_index, 0) << "an unknown name falls back to the first driver";
		EXPECT_EQ(String(ProjectSettings::get_singleton()->get_setting("audio/driver/driver")), String("Nothing"));
	});
	in_child([&] {
		ASSERT_EQ(setup({ "--audio-driver", "Dummy", "--write-movie", dir.path("clip.avi").c_str() }), OK);
		EXPECT_EQ(MainState::audio_driver_index, int32_t(main_audio_driver_names().size() - 1));
		EXPECT_EQ(MainState::cmdline_fixed_fps, 60);
		EXPECT_TRUE(os->is_writing_movie());
	});
}

TEST_F(MainSetupTest, RenderingChoiceReachesTheOS) {
	write_project();
	in_child([&] {
		os->name = "macOS";
		ASSERT_EQ(setup({}), OK) << out << err;
		EXPECT_EQ(os->get_current_rendering_method(), String("forward_plus"));
		EXPECT_EQ(os->get_current_rendering_driver_name(), String("metal"));
		EXPECT_EQ(os->get_rendering_driver_source(), 1);
		EXPECT_TRUE(os->is_rendering_method_from_project());
	});
	in_child([&] {
		EXPECT_EQ(setup({ "--rendering-driver", "vulkan", "--rendering-method", "gl_compatibility" }),
				ERR_INVALID_PARAMETER);
		EXPECT_EQ(out, "Invalid renderer/driver combination 'gl_compatibility' and 'vulkan', aborting. gl_compatibility "
					   "only supports the following drivers 'opengl3', 'opengl3_angle', 'opengl3_es', .\n");
		expect_core_objects_gone();
	});
}

TEST_F(MainSetupTest, OutputSwitchesAndLogFile) {
	write_project("[application]\nrun/disable_stderr=true\nrun/print_header=false\n");
	const std::string log_path = dir.path("logs/run.log");
	in_child([&] {
		ASSERT_EQ(setup({ "--log-file", log_path.c_str(), "-q" }), OK);
		EXPECT_FALSE(CoreGlobals::print_to_stdout);
		EXPECT_FALSE(CoreGlobals::print_error_messages);
		EXPECT_FALSE(CoreGlobals::flush_stdout_on_print);
		CoreGlobals::print_to_stdout = true;
		OS::get_singleton()->print("%s", "to the log\n");
	});
	EXPECT_NE(dir.read("logs/run.log").find("to the log\n"), std::string::npos);
}

TEST_F(MainSetupTest, VerboseFromTheProject) {
	write_project("[debug]\nsettings/stdout/verbose_stdout=true\n");
	in_child([&] {
		ASSERT_EQ(setup({}), OK);
		EXPECT_TRUE(os->is_stdout_verbose());
	});
}

TEST_F(MainSetupTest, LocalDebuggerWithItsBreakpoints) {
	write_project();
	in_child([&] {
		ASSERT_EQ(setup({ "-d", "-b", "res://a.zm:3,nocolon", "--skip-breakpoints" }), OK);
		EngineDebugger *debugger = EngineDebugger::get_singleton();
		ASSERT_NE(debugger, nullptr);
		EXPECT_TRUE(debugger->is_skipping_breakpoints());
		ASSERT_EQ(debugger->get_breakpoints().size(), 1);
		EXPECT_EQ(debugger->get_breakpoints()[0].source, String("res://a.zm"));
		EXPECT_EQ(debugger->get_breakpoints()[0].line, 3);
		EXPECT_NE(err.find("Invalid breakpoint: 'nocolon', expected file:line format."), std::string::npos) << err;
		main_setup_failure_exit(OK);
		EXPECT_EQ(EngineDebugger::get_singleton(), nullptr);
	});
}

} // namespace
