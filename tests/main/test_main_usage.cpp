// The usage text, its option rows and the version line.
#include "core/config/version.h"
#include "main/main.h"
#include "main/main_core_access.h"
#include "tests/main/main_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool main_usage_starts_with(const std::string &p_text, const std::string &p_prefix) {
	return p_text.compare(0, p_prefix.size(), p_prefix) == 0;
}

class MainUsageTest : public MainStepFixture {
protected:
	void SetUp() override {
		MainStepFixture::SetUp();
		main_test_register_display_driver();
	}
};

TEST_F(MainUsageTest, VersionTextIsNumbersStatusBuildAndShortHash) {
	const std::string text = Main::get_version_text().utf8().get_data();
	const std::string fixed = std::to_string(ZEMLO_VERSION_MAJOR) + "." + std::to_string(ZEMLO_VERSION_MINOR) + "." +
			ZEMLO_VERSION_STATUS + "." + ZEMLO_VERSION_BUILD;
	ASSERT_EQ(text.compare(0, fixed.size(), fixed), 0) << text;
	// A checkout always has a revision: a full stop and its first nine characters follow.
	ASSERT_EQ(text.size(), fixed.size() + 10) << text;
	EXPECT_EQ(text[fixed.size()], '.');
}

TEST_F(MainUsageTest, VersionLinePlainAndRich) {
	const std::string version = Main::get_version_text().utf8().get_data();
	Main::print_version_line(false);
	ASSERT_EQ(out.compare(0, 14 + version.size(), "Zemlo Engine v" + version), 0) << out;
	EXPECT_NE(out.find(" UTC) - https://"), std::string::npos) << out;
	EXPECT_EQ(out.find('\033'), std::string::npos) << out;

	out.clear();
	Main::print_version_line(true);
	EXPECT_TRUE(main_usage_starts_with(out, "\033[38;5;39mZemlo Engine\033[0m v")) << out;
	EXPECT_NE(out.find(" - \033[4mhttps://"), std::string::npos) << out;

	out.clear();
	Main::CoreAccess::set_print_header(false);
	Main::print_version_line(true);
	EXPECT_TRUE(out.empty()) << out;
}

TEST_F(MainUsageTest, OptionTextIsPaddedThenColoured) {
	EXPECT_EQ(Main::format_option_text("--quit-after <int>"),
			String("--quit-after \033[95m<int>\033[0m") + String(" ").repeat(14));
	EXPECT_EQ(Main::format_option_text("--resolution <W>x<H>"),
			String("--resolution \033[95m<W>\033[0mx\033[95m<H>\033[0m") + String(" ").repeat(12));
	EXPECT_EQ(Main::format_option_text("-b [list]"), String("-b \033[96m[list]\033[0m") + String(" ").repeat(23));
	const String long_option = String("-").repeat(40);
	EXPECT_EQ(Main::format_option_text(long_option), long_option);
}

TEST_F(MainUsageTest, OptionRowsAndContinuationRows) {
	Main::print_option_row("--quit", "Quit.\n", 2);
	Main::print_option_row("", "More.\n", 2);
	Main::print_option_row("--x", "Odd.\n", 7);
	EXPECT_EQ(out, "  \033[92m--quit" + std::string(26, ' ') + "  \033[1;92mR\033[0m  Quit.\n" + "  \033[92m" +
					std::string(32, ' ') + "   \033[0m  \033[90mMore.\n" + "  \033[92m--x" + std::string(29, ' ') +
					"  \033[0m  Odd.\n");
}

TEST_F(MainUsageTest, UsageTextHeadingsAndRows) {
	Main::print_usage("/games/zemlo");
	const std::string heading_start = "\n\033[1;93m";
	EXPECT_TRUE(main_usage_starts_with(out, "\033[38;5;39mZemlo Engine\033[0m v")) << out;
	const char *const expected_parts[] = {
		"\n\033[1;93mUsage:\033[0m\n  /games/zemlo \033[96m[options] [path to \"project.zemlo\" file]\033[0m\n",
		"\n\033[1;93mOption legend (this build = release export template):\033[0m\n  \033[1;92mR\033[0m  Available in "
		"editor builds, debug export templates and release export templates.\n\n\033[1;93mGeneral options:\033[0m\n",
		"\n\033[1;93mRun options:\033[0m\n",
		"\n\033[1;93mDisplay options:\033[0m\n",
		"\n\033[1;93mDebug options:\033[0m\n",
		"no spaces (use %20 instead).\n",
		"Render thread mode (\"unsafe\" [deprecated], \"safe\", \"separate\").\n",
		"Enable or disable frame delta smoothing [\"enable\", \"disable\"].\n",
		"Audio driver [\"Dummy\"].\n",
		"   \033[0m  \033[90m--quit-after can be used to specify the number of frames to write.\n",
	};
	for (const char *part : expected_parts) {
		EXPECT_NE(out.find(part), std::string::npos) << part;
	}
	// Option texts are padded to 32 columns before their brackets are coloured.
	const std::string quit_after_row = "\n  \033[92m--quit-after \033[95m<int>\033[0m" + std::string(14 + 2, ' ') +
			"\033[1;92mR\033[0m  Quit after the given number of iterations. Set to 0 to disable.\n";
	EXPECT_NE(out.find(quit_after_row), std::string::npos);
	const std::string write_movie_row = "\n  \033[92m--write-movie \033[95m<file>\033[0m" + std::string(12 + 2, ' ') +
			"\033[1;92mR\033[0m  Write a video to the specified path";
	EXPECT_NE(out.find(write_movie_row), std::string::npos);
	EXPECT_NE(out.find("Display driver (and rendering driver) [\"macos\" (\"vulkan\", \"opengl3\", \"opengl3_angle\", "
					   "\"dummy\"), \"headless\" (\"dummy\")].\n"),
			std::string::npos);
	EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
	EXPECT_TRUE(err.empty()) << err;
}

} // namespace
