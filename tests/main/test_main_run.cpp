// Tests of the later start-up steps, the frame function and clean-up, each run in a child process.
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/object/class_db.h"
#include "scene/resources/packed_scene.h"
#include "scene/resources/resource_format_text.h"
#include "scene/main/scene_tree.h"
#include "scene/main/window.h"
#include "servers/display/display_server.h"
#include "servers/display/display_server_headless.h"
#include "servers/rendering/rendering_server.h"
#include "servers/text/text_server.h"
#include "servers/text/text_server_manager.h"
#include "tests/main/main_run_test_support.h"
#include "scene/theme/theme_db.h"
#include "servers/audio/audio_server.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/temp_dir.h"

#include <algorithm>

namespace {

// The first three once-a-second lines are held back; the fourth is printed, its mspf cut (not
// rounded) to two decimals.
TEST(MainRunDeathTest, FixedRateFramesPrintTheFourthSecondAndCleanUpLeavesNothing) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	struct Case {
		int32_t fps;
		uint64_t frame_usec;
		const char *line;
	};
	const Case cases[] = {
		{ 60, 16667, "Project FPS: 60 (16.66 mspf)\n" },
		{ 7, 142858, "Project FPS: 7 (142.85 mspf)\n" },
		{ 1, 1000001, "Project FPS: 1 (1000.00 mspf)\n" },
	};
	for (const Case &c : cases) {
		EXPECT_EXIT(
				{
					MainRunTestOS *os = main_run_first_step();
					MainState::cmdline_fixed_fps = c.fps;
					MainState::print_fps_requested = true;
					if (Main::setup2() != OK || Main::start() != 0) {
						main_run_verdict(false, "start-up failed");
					}
					int audio_updates = 0;
					AudioServer::get_singleton()->add_update_callback(
							[](void *p_count) { ++*static_cast<int *>(p_count); }, &audio_updates);
					const int frames = 4 * c.fps;
					std::string before_fourth;
					testing::internal::CaptureStdout();
					main_run_frames(os, frames, c.frame_usec, [&](int p_frame) {
						if (p_frame == frames - 1) {
							before_fourth = testing::internal::GetCapturedStdout();
							testing::internal::CaptureStdout();
						}
					});
					const std::string fourth = testing::internal::GetCapturedStdout();
					const Engine *engine = Engine::get_singleton();
					// Four seconds of 60 physics ticks, give or take the step still pending.
					const int64_t physics = int64_t(engine->get_physics_frames());
					const bool frames_ok = engine->get_process_frames() == uint64_t(frames) && physics >= 239 &&
							physics <= 240 && audio_updates == frames;
					Main::cleanup();
					const bool order_ok = AudioServer::get_singleton() == nullptr &&
							TextServerManager::get_singleton() == nullptr && ThemeDB::get_singleton() == nullptr;
					const uint32_t objects_left = ObjectDB::get_object_count();
					memdelete(os);
					main_run_verdict(before_fourth.find("Project FPS") == std::string::npos && fourth == c.line &&
									frames_ok && order_ok && objects_left == 0,
							"before: [" + before_fourth + "] fourth: [" + fourth + "] frames " +
									std::to_string(frames_ok) + " order " + std::to_string(order_ok) + " objects " +
									std::to_string(objects_left));
				},
				testing::ExitedWithCode(0), "verdict: ok")
				<< c.fps;
	}
}

TEST(MainRunDeathTest, QuitAfterEndsOnTheCountedFrame) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				MainRunTestOS *os = main_run_first_step();
				MainState::cmdline_fixed_fps = 60;
				MainState::quit_after_iterations = 3;
				if (Main::setup2() != OK || Main::start() != 0) {
					main_run_verdict(false, "start-up failed");
				}
				const int quit_at = main_run_frames(os, 10, 16667);
				Main::cleanup();
				memdelete(os);
				main_run_verdict(quit_at == 3, "quit at " + std::to_string(quit_at));
			},
			testing::ExitedWithCode(0), "verdict: ok");
}

// A stall without a fixed rate: only the engine's maximum of physics steps runs, and the process
// step loses the dropped steps' time while the engine's stored step keeps the full time.
TEST(MainRunDeathTest, StallWithoutFixedRateCapsPhysicsSteps) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				MainRunTestOS *os = main_run_first_step();
				if (Main::setup2() != OK || Main::start() != 0) {
					main_run_verdict(false, "start-up failed");
				}
				SceneTree *tree = SceneTree::get_singleton();
				double tree_delta = 0;
				MainLoop *main_loop = os->get_main_loop();
				main_loop->initialize();
				os->ticks_usec += 1000000;
				Main::iteration();
				tree_delta = tree->get_last_process_delta();
				const Engine *engine = Engine::get_singleton();
				const uint64_t physics = engine->get_physics_frames();
				const double stored = engine->get_process_step();
				main_loop->finalize();
				Main::cleanup();
				memdelete(os);
				// The timer owes 59 or 60 steps; 8 run, so the tree processes about 8 steps' time.
				const int max_steps = 8;
				main_run_verdict(physics == uint64_t(max_steps) && stored == 1.0 &&
								std::abs(tree_delta - max_steps / 60.0) < 1.0 / 60 + 1e-9,
						"physics " + std::to_string(physics) + " stored " + std::to_string(stored) + " delta " +
								std::to_string(tree_delta));
			},
			testing::ExitedWithCode(0), "verdict: ok");
}

// A main loop that asks to quit in its first physics step and logs its steps.
class MainRunQuittingLoop : public MainLoop {
	ZMCLASS(MainRunQuittingLoop, MainLoop);

public:
	static inline std::string log;
	void iteration_prepare() override { log += "prepare "; }
	bool physics_process(double) override {
		log += "physics ";
		return true;
	}
	void iteration_end() override { log += "end "; }
	bool process(double) override {
		log += "process ";
		return false;
	}
};

TEST(MainRunDeathTest, QuitFromPhysicsSkipsTheRestOfThePhysicsButNotTheProcessStep) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				MainRunTestOS *os = main_run_first_step();
				ClassDB::register_class<MainRunQuittingLoop>();
				ProjectSettings::get_singleton()->set_setting("application/run/main_loop_type", "MainRunQuittingLoop");
				if (Main::setup2() != OK || Main::start() != 0) {
					main_run_verdict(false, "start-up failed");
				}
				const bool tree = SceneTree::get_singleton() != nullptr;
				MainLoop *main_loop = os->get_main_loop();
				main_loop->initialize();
				// Three steps owed: only the first runs, and it is not ended.
				os->ticks_usec += 50000;
				const bool quit = Main::iteration();
				const bool in_physics = Engine::get_singleton()->is_in_physics_frame();
				main_loop->finalize();
				Main::cleanup();
				memdelete(os);
				main_run_verdict(quit && !tree && !in_physics && MainRunQuittingLoop::log == "prepare physics process ",
						"log: " + MainRunQuittingLoop::log);
			},
			testing::ExitedWithCode(0), "verdict: ok");
}

struct MainRunStartCase {
	const char *name;
	std::vector<const char *> args;
	const char *main_loop_type;
	const char *main_scene;
	int exit_code;
	const char *stderr_pattern;
};

TEST(MainRunDeathTest, StartStepRefusalsAndAcceptedArguments) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const MainRunStartCase cases[] = {
		{ "scene option", { "--scene", "a.tscn" }, "", "", 1, "`--scene` was specified on the command line" },
		{ "positional scene", { "--verbose-free", "level.tscn" }, "", "", 1,
				"Scene path was specified on the command line" },
		{ "positional resource after a first positional", { "game", "level.tscn" }, "", "", 0, "verdict: ok" },
		{ "script path is not a scene path", { "-s", "x.tscn" }, "", "", 0, "verdict: ok" },
		{ "export option last", { "--export-release" }, "", "", 1, "Missing export preset name, aborting." },
		{ "export option followed", { "--export-release", "preset" }, "", "", 0, "verdict: ok" },
		{ "unknown main loop", {}, "NoSuchLoop", "", 1, "ALERT!: Error: MainLoop type doesn't exist: NoSuchLoop" },
		{ "main loop not a MainLoop", {}, "Node", "", 1, "Invalid MainLoop type." },
		{ "plain MainLoop", {}, "MainLoop", "", 0, "verdict: ok" },
		{ "missing scene file", {}, "", "res://missing.tscn", 1, "Failed loading scene: res://missing.tscn." },
		{ "unknown scene uid", {}, "", "uid://b1234", 1,
				"ALERT!: Main scene's path could not be resolved from UID. Make sure the project is imported first." },
	};
	for (const MainRunStartCase &c : cases) {
		EXPECT_EXIT(
				{
					MainRunTestOS *os = main_run_first_step();
					List<String> args;
					for (const char *arg : c.args) {
						args.push_back(arg);
					}
					os->set_cmdline("zemlo", args, List<String>());
					ProjectSettings::get_singleton()->set_setting("application/run/main_loop_type", c.main_loop_type);
					ProjectSettings::get_singleton()->set_setting("application/run/main_scene", c.main_scene);
					if (Main::setup2() != OK) {
						main_run_verdict(false, "setup2 failed");
					}
					const int code = Main::start();
					Main::cleanup();
					memdelete(os);
					std::fprintf(stderr, "verdict: ok\n");
					std::_Exit(code);
				},
				testing::ExitedWithCode(c.exit_code), c.stderr_pattern)
				<< c.name;
	}
}

TEST(MainRunDeathTest, EmptyMainSceneStartsAnEmptyTreeWithTheProjectSettings) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				MainRunTestOS *os = main_run_first_step();
				ProjectSettings *settings = ProjectSettings::get_singleton();
				settings->set_setting("display/window/stretch/mode", "canvas_items");
				settings->set_setting("display/window/stretch/aspect", "keep_height");
				settings->set_setting("display/window/stretch/scale_mode", "integer");
				settings->set_setting("gui/common/drag_threshold", 17);
				settings->add_autoload({ "Skipped", "res://never_loaded.zm", true });
				MainState::single_window_requested = true;
				if (Main::setup2() != OK || Main::start() != 0) {
					main_run_verdict(false, "start-up failed");
				}
				const Window *root = SceneTree::get_singleton()->get_root();
				const bool ok = root->get_child_count() == 0 && root->get_content_scale_mode() == 1 &&
						root->get_content_scale_aspect() == 3 && root->get_content_scale_stretch() == 1 &&
						root->get_content_scale_size() == Vector2i(1152, 648) && root->get_drag_threshold() == 17 &&
						root->is_embedding_subwindows();
				Main::cleanup();
				memdelete(os);
				main_run_verdict(ok, "root settings not applied");
			},
			testing::ExitedWithCode(0), "verdict: ok");
}

// The PNG and WAV writer records two frames and completes its sound file at clean-up.
TEST(MainRunDeathTest, MovieIsBegunFramedAndCompleted) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				// Made inside the child, which re-runs the test body, and removed by it before it ends.
				TempDir dir;
				const String base = dir.str("clip.png");
				MainRunTestOS *os = main_run_first_step();
				Engine::get_singleton()->set_write_movie_path(base);
				ProjectSettings::get_singleton()->set_setting("display/window/size/viewport_width", 64);
				ProjectSettings::get_singleton()->set_setting("display/window/size/viewport_height", 48);
				ProjectSettings::get_singleton()->set_setting("display/window/size/window_width_override", 32);
				MainState::cmdline_fixed_fps = 30;
				if (Main::setup2() != OK || Main::start() != 0) {
					main_run_verdict(false, "start-up failed");
				}
				main_run_frames(os, 2, 1);
				Main::cleanup();
				memdelete(os);
				const bool frames = dir.exists("clip00000000.png") && dir.exists("clip00000001.png") &&
						!dir.exists("clip00000002.png") && dir.exists("clip.wav");
				// The PNG header's width and height: the window width override applies, the height does not.
				const std::string png = dir.read("clip00000000.png");
				const bool size = png.size() > 24 && uint8_t(png[19]) == 32 && uint8_t(png[23]) == 48;
				std::filesystem::remove_all(dir.path());
				main_run_verdict(frames && size, "movie files missing or of the wrong size");
			},
			testing::ExitedWithCode(0), "verdict: ok");
}

TEST(MainRunDeathTest, MoviePathWithoutWriterIsDroppedAndTheRunGoesOn) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				MainRunTestOS *os = main_run_first_step();
				Engine::get_singleton()->set_write_movie_path("/tmp/out.mp4");
				const bool ok = Main::setup2() == OK && Engine::get_singleton()->get_write_movie_path().is_empty() &&
						MainState::movie_writer == nullptr && Main::start() == 0;
				Main::cleanup();
				memdelete(os);
				main_run_verdict(ok, "movie path kept");
			},
			testing::ExitedWithCode(0), "Can't find movie writer for file type, aborting: /tmp/out.mp4");
}

DisplayServer *main_run_failing_display(const String &, DisplayServer::WindowMode, DisplayServer::VSyncMode, uint32_t,
		const Vector2i *, const Vector2i &, int32_t, int32_t, int64_t, Error &r_error) {
	r_error = ERR_UNAVAILABLE;
	return nullptr;
}

Vector<String> main_run_no_rendering_drivers() {
	return Vector<String>();
}

// With only a failing platform driver and the headless one, nothing falls back to headless.
TEST(MainRunDeathTest, FailingDisplayDriverIsNotReplacedByHeadless) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				MainRunTestOS *os = main_run_first_step();
				DisplayServer::register_create_function("failing", &main_run_failing_display,
						&main_run_no_rendering_drivers);
				MainState::display_driver_name = "failing";
				testing::internal::CaptureStderr();
				const Error error = Main::setup2();
				Main::cleanup();
				const std::string reports = testing::internal::GetCapturedStderr();
				const bool freed = MainState::text_server_manager_instance == nullptr &&
						MainState::input_instance == nullptr && MainState::display_server_instance == nullptr &&
						MainState::accessibility_server_instance == nullptr && !MainState::_start_success;
				const bool reported = reports.find("Unable to create DisplayServer, all display drivers failed.") !=
								std::string::npos &&
						reports.find("falling back") == std::string::npos &&
						reports.find("Condition \"!_start_success\" is true.") != std::string::npos;
				(void)os;
				main_run_verdict(error == ERR_UNAVAILABLE && freed && reported,
						"error " + std::to_string(int(error)) + " freed " + std::to_string(freed) + " reports " +
								reports);
			},
			testing::ExitedWithCode(0), "verdict: ok");
}

TEST(MainRunDeathTest, BootSplashFallsBackToTheDefaultAndEndsOnTheProjectClearColour) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				MainRunTestOS *os = main_run_first_step();
				ProjectSettings *settings = ProjectSettings::get_singleton();
				settings->set_setting("application/boot_splash/image", "res://splash.jpg");
				settings->set_setting("rendering/environment/defaults/default_clear_color", Color(0.5, 0.25, 0, 1));
				if (Main::setup2() != OK) {
					main_run_verdict(false, "setup2 failed");
				}
				const Color clear = RenderingServer::get_singleton()->get_default_clear_color();
				Main::cleanup();
				memdelete(os);
				main_run_verdict(clear == Color(0.5, 0.25, 0, 1), "clear colour is not the project's");
			},
			testing::ExitedWithCode(0),
			"Non-existing or invalid boot splash at 'res://splash.jpg'. The only supported format is PNG. Loading "
			"default splash.");
}

// The boot splash stays up for its minimum time in 100 µs waits; a negative time holds nothing.
TEST(MainRunDeathTest, BootSplashHoldsForItsMinimumDisplayTime) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	struct Case {
		int64_t msec;
		size_t waits;
	};
	const Case cases[] = { { 0, 0 }, { 5, 50 }, { -1, 0 } };
	for (const Case &c : cases) {
		EXPECT_EXIT(
				{
					MainRunTestOS *os = main_run_first_step();
					ProjectSettings::get_singleton()->set_setting("application/boot_splash/minimum_display_time",
							c.msec);
					if (Main::setup2() != OK) {
						main_run_verdict(false, "setup2 failed");
					}
					os->sleeps.clear();
					const int code = Main::start();
					const size_t waits = os->sleeps.size();
					const bool all_short = std::all_of(os->sleeps.begin(), os->sleeps.end(),
							[](uint32_t p_usec) { return p_usec == 100; });
					Main::cleanup();
					memdelete(os);
					main_run_verdict(code == 0 && waits == c.waits && all_short, "waits " + std::to_string(waits));
				},
				testing::ExitedWithCode(0), "verdict: ok")
				<< c.msec;
	}
}

// A headless display whose window can draw, so frames reach the renderer.
class MainRunDrawableDisplay : public DisplayServerHeadless {
public:
	static DisplayServer *create(const String &p_driver, WindowMode p_mode, VSyncMode p_vsync, uint32_t p_flags,
			const Vector2i *p_position, const Vector2i &p_size, int32_t p_screen, int32_t p_context, int64_t p_parent,
			Error &r_error) {
		memdelete(DisplayServerHeadless::create_func(p_driver, p_mode, p_vsync, p_flags, p_position, p_size, p_screen,
				p_context, p_parent, r_error));
		return memnew<MainRunDrawableDisplay>();
	}
	bool window_can_draw(WindowID) const override { return true; }
	bool can_any_window_draw() const override { return true; }
};

// Every frame draws; in low-processor mode only a change or a redraw request does, and a request
// is used up by the one frame it draws.
TEST(MainRunDeathTest, LowProcessorModeDrawsOnceForARedrawRequest) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				MainRunTestOS *os = main_run_first_step();
				DisplayServer::register_create_function("drawable", &MainRunDrawableDisplay::create,
						&DisplayServerHeadless::get_rendering_drivers_func);
				MainState::display_driver_name = "drawable";
				MainState::cmdline_fixed_fps = 60;
				if (Main::setup2() != OK || Main::start() != 0) {
					main_run_verdict(false, "start-up failed");
				}
				const Engine *engine = Engine::get_singleton();
				MainLoop *main_loop = os->get_main_loop();
				main_loop->initialize();
				std::string drawn;
				const auto frame = [&]() {
					const uint64_t before = engine->get_frames_drawn();
					os->ticks_usec += 16667;
					Main::iteration();
					drawn += std::to_string(engine->get_frames_drawn() - before);
				};
				frame();
				frame();
				os->set_low_processor_usage_mode(true);
				frame();
				frame();
				Main::request_redraw();
				frame();
				frame();
				main_loop->finalize();
				Main::cleanup();
				memdelete(os);
				main_run_verdict(drawn == "110010", "drawn per frame: " + drawn);
			},
			testing::ExitedWithCode(0), "verdict: ok");
}

TEST(MainRun, StartAndCleanupRefuseWithoutASuccessfulSetup) {
	MainState::reset();
	ReportCapture capture;
	EXPECT_EQ(Main::start(), 1);
	Main::cleanup();
	ASSERT_EQ(capture.count(), 2u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"!_start_success\" is true. Returning: 1");
	EXPECT_EQ(capture.reports()[1].error, "Condition \"!_start_success\" is true.");
}

// Saves a scene of one node of the given name with the engine's own text saver.
void main_run_save_scene(const String &p_path, const char *p_root_name) {
	Node *root = memnew<Node>();
	root->set_name(p_root_name);
	Ref<PackedScene> scene;
	scene.instantiate();
	scene->pack(root);
	memdelete(root);
	ResourceSaver::save(scene, p_path);
}

// A project directory written by the engine's own writers: settings with a main scene and three
// autoloads (one missing), each autoload and the main scene a one-node text scene.
TEST(MainRunDeathTest, ProjectDirectoryLoadsAutoloadsBeforeTheMainScene) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				TempDir dir;
				MainRunTestOS *os = main_run_first_step();
				os->kernel_entropy = true;
				ClassDB::register_class<Node>();
				ClassDB::register_class<SceneState>();
				ClassDB::register_class<PackedScene>();
				ClassDB::register_class<ResourceFormatLoaderText>();
				ClassDB::register_class<ResourceFormatSaverText>();
				Ref<ResourceFormatLoaderText> loader;
				loader.instantiate();
				Ref<ResourceFormatSaverText> saver;
				saver.instantiate();
				ResourceLoader::add_resource_format_loader(loader, true);
				ResourceSaver::add_resource_format_saver(saver, true);

				ProjectSettings *settings = ProjectSettings::get_singleton();
				settings->set_setting("application/run/main_scene", "res://main.tscn");
				settings->set_setting("autoload/First", "*res://first.tscn");
				settings->set_setting("autoload/Missing", "res://missing.tscn");
				settings->set_setting("autoload/Second", "res://second.tscn");
				settings->save_custom(dir.str("project.zemlo"));
				if (settings->load_project(dir.str()) != OK) {
					main_run_verdict(false, "project did not load");
				}
				main_run_save_scene("res://main.tscn", "Main");
				main_run_save_scene("res://first.tscn", "FirstRoot");
				main_run_save_scene("res://second.tscn", "SecondRoot");

				if (Main::setup2() != OK || Main::start() != 0) {
					main_run_verdict(false, "start-up failed");
				}
				const SceneTree *tree = SceneTree::get_singleton();
				const Window *root = tree->get_root();
				std::string children;
				for (int i = 0; i < root->get_child_count(); i++) {
					children += main_run_text(String(root->get_child(i)->get_name())) + " ";
				}
				const bool current = tree->get_current_scene() && tree->get_current_scene()->get_name() == "Main";
				main_run_frames(os, 2, 16667);
				ResourceLoader::remove_resource_format_loader(loader);
				ResourceSaver::remove_resource_format_saver(saver);
				loader.unref();
				saver.unref();
				Main::cleanup();
				memdelete(os);
				std::filesystem::remove_all(dir.path());
				main_run_verdict(children == "First Second Main " && current, "children: " + children);
			},
			testing::ExitedWithCode(0),
			"Failed to instantiate an autoload, path is not pointing to a scene or a script: "
			"res://missing.tscn.(.|\n)*verdict: ok");
}

} // namespace
