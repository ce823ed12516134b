// The option scan: what each option sets, the refusals and their words, and the user arguments.
#include "main/main.h"
#include "main/main_command_line.h"
#include "main/main_state.h"
#include "tests/main/main_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

List<String> main_scan_test_list(const std::vector<const char *> &p_args) {
	List<String> list;
	for (const char *arg : p_args) {
		list.push_back(String::utf8(arg));
	}
	return list;
}

std::vector<std::string> main_scan_test_strings(const List<String> &p_list) {
	std::vector<std::string> strings;
	for (const String &text : p_list) {
		strings.push_back(text.utf8().get_data());
	}
	return strings;
}

class MainCommandLineTest : public MainStepFixture {
protected:
	MainCommandLine command_line;

	void SetUp() override {
		MainStepFixture::SetUp();
		main_test_register_display_driver();
	}

	Error scan(const std::vector<const char *> &p_args) {
		command_line.args = main_scan_test_list(p_args);
		return main_scan_command_line(command_line);
	}
};

struct MainScanRefusalCase {
	std::vector<const char *> args;
	const char *printed;
};

// Each ends the scan with ERR_INVALID_PARAMETER and prints its words through the OS print routine.
const MainScanRefusalCase main_scan_refusal_cases[] = {
	{ { "--audio-driver" }, "Missing audio driver argument, aborting.\n" },
	{ { "--display-driver", "foo" }, "Unknown display driver 'foo', aborting.\nValid options are 'macos' and 'headless'.\n" },
	{ { "--display-driver", "Headless" },
			"Unknown display driver 'Headless', aborting.\nValid options are 'macos' and 'headless'.\n" },
	{ { "--resolution", "0x10" }, "Invalid resolution '0x10', width and height must be above 0.\n" },
	{ { "--resolution", "1280X720" }, "Invalid resolution '1280X720', it should be e.g. '1280x720'.\n" },
	{ { "--resolution", "99999999999x-99999999999" },
			"Invalid resolution '99999999999x-99999999999', width and height must be above 0.\n" },
	{ { "--resolution" }, "Missing resolution argument, aborting.\n" },
	{ { "--position", "80" }, "Invalid position '80', it should be e.g. '80,128'.\n" },
	{ { "--delta-smoothing", "Enable" }, "Delta-smoothing argument not recognized, aborting.\n" },
	{ { "--accessibility", "sometimes" }, "Accessibility mode argument not recognized, aborting.\n" },
	{ { "--render-thread", "fast" },
			"Unknown render thread mode, aborting.\nValid options are 'unsafe', 'safe' and 'separate'.\n" },
	{ { "--wid", "0" }, "<window_id> argument for --wid <window_id> must be different then 0.\n" },
	{ { "--wid" }, "Missing <window_id> argument for --wid <window_id>.\n" },
	{ { "--benchmark-file" }, "Missing <path> argument for --benchmark-file <path>.\n" },
	{ { "--fixed-fps", "0" }, "Invalid fixed FPS '0', it must be above 0.\n" },
	{ { "--fixed-fps", "-30" }, "Invalid fixed FPS '-30', it must be above 0.\n" },
	{ { "--fixed-fps" }, "Missing fixed-fps argument, aborting.\n" },
	{ { "--frame-delay", "-1" }, "Invalid frame delay '-1', it must be 0 or above.\n" },
	{ { "--frame-delay", "-99999999999" }, "Invalid frame delay '-99999999999', it must be 0 or above.\n" },
	{ { "--quit-after" }, "Missing number of iterations, aborting.\n" },
	{ { "--quit", "--rendering-driver" }, "Missing rendering driver argument, aborting.\n" },
	{ { "-l" }, "Missing language argument, aborting.\n" },
	{ { "--write-movie" }, "Missing write-movie argument, aborting.\n" },
};

TEST_F(MainCommandLineTest, RefusalsPrintTheirMessage) {
	for (const MainScanRefusalCase &refusal : main_scan_refusal_cases) {
		SCOPED_TRACE(refusal.args.front());
		out.clear();
		command_line = MainCommandLine();
		EXPECT_EQ(scan(refusal.args), ERR_INVALID_PARAMETER);
		EXPECT_EQ(out, refusal.printed);
	}
	EXPECT_TRUE(err.empty()) << err;
}

struct MainScanReportCase {
	std::vector<const char *> args;
	const char *option;
	int line;
	const char *reason;
	const char *hint;
};

constexpr const char *MAIN_SCAN_NO_DEBUG = "compiled without debug";
constexpr const char *MAIN_SCAN_NO_OVERRIDES = "compiled without support for path overrides";
constexpr const char *MAIN_SCAN_DEBUG_HINT = "use the `target=template_debug` SCons option";
constexpr const char *MAIN_SCAN_OVERRIDES_HINT = "use the `disable_path_overrides=no` SCons option";

// Options of builds this one is not: reported through the error report at their own line.
const MainScanReportCase main_scan_report_cases[] = {
	{ { "--remote-fs", "host" }, "`--remote-fs`", 1547, MAIN_SCAN_NO_DEBUG, MAIN_SCAN_DEBUG_HINT },
	{ { "--remote-fs-password" }, "`--remote-fs-password`", 1562, MAIN_SCAN_NO_DEBUG, MAIN_SCAN_DEBUG_HINT },
	{ { "--path", "x" }, "`--path`", 1779, MAIN_SCAN_NO_OVERRIDES, MAIN_SCAN_OVERRIDES_HINT },
	{ { "foo/project.zemlo" }, "`project.zemlo` path", 1816, MAIN_SCAN_NO_OVERRIDES, MAIN_SCAN_OVERRIDES_HINT },
	{ { "--main-pack", "x" }, "`--main-pack`", 1889, MAIN_SCAN_NO_OVERRIDES, MAIN_SCAN_OVERRIDES_HINT },
	{ { "--remote-debug", "tcp://x" }, "`--remote-debug`", 1935, MAIN_SCAN_NO_DEBUG, MAIN_SCAN_DEBUG_HINT },
};

TEST_F(MainCommandLineTest, OptionsOfOtherBuildsAreReported) {
	for (const MainScanReportCase &refusal : main_scan_report_cases) {
		SCOPED_TRACE(refusal.option);
		err.clear();
		command_line = MainCommandLine();
		EXPECT_EQ(scan(refusal.args), ERR_INVALID_PARAMETER);
		const std::string head = std::string("ERROR: ") + refusal.option +
				" was specified on the command line, but this Zemlo binary was " + refusal.reason + ". Aborting.\n";
		EXPECT_EQ(err.compare(0, head.size(), head), 0) << err;
		EXPECT_NE(err.find(refusal.hint), std::string::npos) << err;
		const std::string location = "\n   at: setup (main/main:" + std::to_string(refusal.line) + ")\n";
		EXPECT_EQ(err.size() - err.rfind(location), location.size()) << err;
	}
	EXPECT_TRUE(out.empty()) << out;
}

TEST_F(MainCommandLineTest, HelpAndVersionEndTheScan) {
	EXPECT_EQ(scan({ "--verbose", "--help", "--quit" }), ERR_HELP);
	EXPECT_TRUE(MainState::help_requested);
	EXPECT_TRUE(os->is_stdout_verbose());
	EXPECT_EQ(MainState::quit_after_iterations, 0) << "options after the help option are never reached";
	EXPECT_TRUE(out.empty());

	command_line = MainCommandLine();
	MainState::help_requested = false;
	EXPECT_EQ(scan({ "--version", "--help" }), ERR_HELP);
	EXPECT_FALSE(MainState::help_requested);
	EXPECT_EQ(out, std::string(Main::get_version_text().utf8().get_data()) + "\n");
}

TEST_F(MainCommandLineTest, UserArgumentsAfterTheSeparator) {
	EXPECT_EQ(scan({ "-psn_0_123", "scene", "--", "--help", "-psn_9", "++", "x" }), OK);
	EXPECT_FALSE(MainState::help_requested);
	EXPECT_EQ(main_scan_test_strings(command_line.main_args), (std::vector<std::string>{ "scene" }));
	EXPECT_EQ(main_scan_test_strings(command_line.user_args), (std::vector<std::string>{ "--help", "++", "x" }));

	command_line = MainCommandLine();
	EXPECT_EQ(scan({ "++", "--path" }), OK);
	EXPECT_EQ(main_scan_test_strings(command_line.user_args), (std::vector<std::string>{ "--path" }));
	EXPECT_TRUE(err.empty()) << err;
}

TEST_F(MainCommandLineTest, ValuesAreTheNextArgumentWhateverTheyLookLike) {
	EXPECT_EQ(scan({ "--text-driver", "--headless", "--log-file", "-v", "-b", "a.zm:1,,b.zm:2" }), OK);
	EXPECT_EQ(MainState::text_driver_name, String("--headless"));
	EXPECT_TRUE(MainState::display_driver_name.is_empty());
	EXPECT_EQ(MainState::log_file_override, String("-v"));
	EXPECT_FALSE(os->is_stdout_verbose());
	ASSERT_EQ(command_line.breakpoints.size(), 3);
	EXPECT_EQ(command_line.breakpoints[0], String("a.zm:1"));
	EXPECT_TRUE(command_line.breakpoints[1].is_empty());
	EXPECT_EQ(command_line.breakpoints[2], String("b.zm:2"));
}

TEST_F(MainCommandLineTest, WindowRequests) {
	EXPECT_EQ(scan({ "--resolution", "800x600", "--position", "-10,20", "--screen", "1", "-f", "-t",
					  "--accessibility", "disabled", "--single-window" }),
			OK);
	EXPECT_TRUE(MainState::resolution_requested);
	EXPECT_EQ(MainState::requested_window_size.width, 800);
	EXPECT_EQ(MainState::requested_window_size.height, 600);
	EXPECT_TRUE(MainState::window_position_requested);
	EXPECT_EQ(MainState::requested_window_position.x, -10.0f);
	EXPECT_EQ(MainState::requested_window_position.y, 20.0f);
	EXPECT_EQ(MainState::requested_screen, 1);
	EXPECT_TRUE(MainState::screen_requested);
	EXPECT_TRUE(MainState::fullscreen_requested);
	EXPECT_EQ(MainState::requested_window_mode, 3);
	EXPECT_TRUE(MainState::always_on_top_requested);
	EXPECT_EQ(MainState::accessibility_mode, 2);
	EXPECT_TRUE(MainState::accessibility_mode_requested);
	EXPECT_TRUE(MainState::single_window_requested);

	MainState::reset();
	EXPECT_EQ(scan({ "-f", "-m" }), OK);
	EXPECT_EQ(MainState::requested_window_mode, 2);
}

TEST_F(MainCommandLineTest, DriverChoicesAndTheLaterOneWins) {
	EXPECT_EQ(scan({ "--headless" }), OK);
	EXPECT_EQ(MainState::display_driver_name, String("headless"));
	EXPECT_EQ(command_line.audio_driver, String("Dummy"));

	EXPECT_EQ(scan({ "--headless", "--display-driver", "macos", "--embedded" }), OK);
	EXPECT_EQ(MainState::display_driver_name, String("embedded"));

	command_line = MainCommandLine();
	EXPECT_EQ(scan({ "--rendering-driver", "Vulkan", "--rendering-method", "mobile" }), OK);
	EXPECT_EQ(command_line.rendering_driver, String("Vulkan")) << "checked later, with the method";
	EXPECT_EQ(command_line.rendering_driver_source, 2);
	EXPECT_EQ(command_line.rendering_method, String("mobile"));
}

TEST_F(MainCommandLineTest, FramePacingAndRunControl) {
	EXPECT_EQ(scan({ "--fixed-fps", "30", "--write-movie", "/tmp/clip.avi", "--quit", "--quit-after", "5" }), OK);
	EXPECT_EQ(MainState::cmdline_fixed_fps, 30);
	EXPECT_EQ(engine->get_write_movie_path(), String("/tmp/clip.avi"));
	EXPECT_TRUE(os->is_writing_movie());
	EXPECT_EQ(MainState::quit_after_iterations, 5);

	MainState::reset();
	EXPECT_EQ(scan({ "--write-movie", "clip.png", "--quit-after", "5", "--quit" }), OK);
	EXPECT_EQ(MainState::cmdline_fixed_fps, 60);
	EXPECT_EQ(MainState::quit_after_iterations, 1);

	MainState::reset();
	command_line = MainCommandLine();
	EXPECT_EQ(scan({ "--max-fps", "0", "--frame-delay", "5", "--time-scale", "2", "--disable-vsync",
					  "--render-thread", "separate", "--delta-smoothing", "disable", "--audio-output-latency", "40" }),
			OK);
	EXPECT_EQ(MainState::cmdline_max_fps, 0);
	EXPECT_EQ(MainState::frame_delay_msec, 5);
	EXPECT_TRUE(command_line.frame_delay_given);
	EXPECT_EQ(engine->get_time_scale(), 2.0);
	EXPECT_TRUE(MainState::vsync_disabled);
	EXPECT_EQ(command_line.render_thread_mode, 1);
	EXPECT_TRUE(command_line.delta_smoothing_given);
	EXPECT_FALSE(os->is_delta_smoothing_enabled());
	EXPECT_EQ(MainState::audio_output_latency_override, 40);
}

TEST_F(MainCommandLineTest, HugeNumbersDoNotWrap) {
	// 2^32 would wrap to a rate of 0 and divide by it.
	EXPECT_EQ(scan({ "--fixed-fps", "4294967296", "--resolution", "4294967297x720" }), OK);
	EXPECT_EQ(MainState::cmdline_fixed_fps, std::numeric_limits<int32_t>::max());
	EXPECT_EQ(MainState::requested_window_size.width, std::numeric_limits<int32_t>::max());
}

TEST_F(MainCommandLineTest, UnsafeRenderThreadIsDeprecatedButAccepted) {
	EXPECT_EQ(scan({ "--render-thread", "unsafe" }), OK);
	EXPECT_EQ(command_line.render_thread_mode, 0);
	EXPECT_EQ(out, "The --render-thread unsafe option is unsupported in Zemlo 4 and will be removed.\n");
}

TEST_F(MainCommandLineTest, DebugAndEmbeddingSwitches) {
	EXPECT_EQ(scan({ "-d", "--wid", "77", "--skip-breakpoints", "--ignore-error-breaks", "--editor-pid", "1234",
					  "--no-header", "--gpu-index", "1", "--gpu-validation", "--benchmark-file", "b.json" }),
			OK);
	EXPECT_EQ(command_line.debugger_address, String("local://"));
	EXPECT_TRUE(os->is_stdout_debug_enabled());
	EXPECT_EQ(MainState::parent_window_id, 77);
	EXPECT_TRUE(os->is_embedded_in_window());
	EXPECT_TRUE(engine->is_embedded_in_editor());
	EXPECT_TRUE(command_line.skip_breakpoints);
	EXPECT_TRUE(command_line.ignore_error_breaks);
	EXPECT_EQ(MainState::editor_process_id, 1234);
	EXPECT_EQ(engine->get_gpu_index(), 1);
	EXPECT_TRUE(engine->is_gpu_validation_enabled());
	EXPECT_EQ(command_line.project_path, String("."));
	EXPECT_TRUE(command_line.main_pack_path.is_empty());
}

TEST(MainArgumentListTest, TrimsAndDecodesBlanksThenAppendsLaunchArguments) {
	char first[] = "  two%20words\t";
	char second[] = "   ";
	char third[] = "\xc3\xa9t\xc3\xa9";
	char *argv[] = { first, second, third };
	List<String> launch;
	launch.push_back(" file:///a%20b ");
	const List<String> arguments = main_build_argument_list(3, argv, launch);
	EXPECT_EQ(main_scan_test_strings(arguments),
			(std::vector<std::string>{ "two words", "", "\xc3\xa9t\xc3\xa9", "file:///a b" }));
}

struct MainTestEntrypointCase {
	std::vector<const char *> args;
	int result;
	bool requested;
};

TEST(MainTestEntrypointTest, OnlyATestOptionBeforeTheSeparatorCounts) {
	const MainTestEntrypointCase cases[] = {
		{ { "zemlo", "--test" }, 1, true },
		{ { "zemlo", "--quit", "--test", "--" }, 1, true },
		{ { "zemlo", "--", "--test" }, 0, false },
		{ { "zemlo", "++", "--test" }, 0, false },
		{ { "zemlo", "--tests" }, 0, false },
		{ {}, 0, false },
	};
	for (const MainTestEntrypointCase &entry : cases) {
		std::vector<std::string> storage(entry.args.begin(), entry.args.end());
		std::vector<char *> argv;
		for (std::string &arg : storage) {
			argv.push_back(arg.data());
		}
		bool requested = !entry.requested;
		testing::internal::CaptureStderr();
		const int result = Main::test_entrypoint(int(argv.size()), argv.data(), requested);
		const std::string reported = testing::internal::GetCapturedStderr();
		EXPECT_EQ(result, entry.result);
		EXPECT_EQ(requested, entry.requested);
		EXPECT_EQ(reported.find("`--test` was specified on the command line") != std::string::npos, entry.requested)
				<< reported;
		if (entry.requested) {
			EXPECT_NE(reported.find("at: test_entrypoint (main/main:996)"), std::string::npos) << reported;
		}
	}
}

TEST(MainValidOptionsListTest, QuotedNamesJoinedWithAndBeforeTheLast) {
	Vector<String> names;
	EXPECT_EQ(main_valid_options_list(names), String(".\n"));
	names.push_back("headless");
	EXPECT_EQ(main_valid_options_list(names), String(" and 'headless'.\n"));
	names.insert(0, "macos");
	EXPECT_EQ(main_valid_options_list(names), String("'macos' and 'headless'.\n"));
	names.insert(0, "x11");
	EXPECT_EQ(main_valid_options_list(names), String("'x11', 'macos' and 'headless'.\n"));
}

} // namespace
