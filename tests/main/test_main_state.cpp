// The start-up state before the first set-up step, and its reset between runs in one process.
#include "main/main_state.h"

#include <gtest/gtest.h>

namespace {

void expect_start_up_state_initial() {
	EXPECT_EQ(MainState::requested_window_size.width, 1152);
	EXPECT_EQ(MainState::requested_window_size.height, 648);
	EXPECT_EQ(MainState::requested_screen, -2);
	EXPECT_EQ(MainState::requested_vsync_mode, 1);
	EXPECT_EQ(MainState::cmdline_fixed_fps, -1);
	EXPECT_EQ(MainState::cmdline_max_fps, -1);
	EXPECT_EQ(MainState::audio_driver_index, -1);
	EXPECT_EQ(MainState::text_driver_index, -1);
	EXPECT_EQ(MainState::hide_fps_prints, 3);
	EXPECT_EQ(MainState::quit_after_iterations, 0);
	EXPECT_EQ(MainState::requested_window_mode, 0);
	EXPECT_FALSE(MainState::help_requested);
	EXPECT_TRUE(MainState::display_driver_name.is_empty());
	EXPECT_EQ(MainState::engine_instance, nullptr);
	EXPECT_EQ(MainState::message_queue_instance, nullptr);
}

TEST(MainStateTest, ConstantDriverNames) {
	EXPECT_EQ(MainState::headless_driver_name, String("headless"));
	EXPECT_EQ(MainState::embedded_driver_name, String("embedded"));
	EXPECT_EQ(MainState::dummy_audio_driver_name, String("Dummy"));
}

// Every test that runs a step puts the state back when it ends, so the program's own initial
// values are still in place here.
TEST(MainStateTest, ValuesBeforeSetup) {
	expect_start_up_state_initial();
}

TEST(MainStateTest, ResetRestoresTheValuesBeforeSetup) {
	MainState::requested_window_size = { 10, 20 };
	MainState::requested_screen = 3;
	MainState::requested_vsync_mode = 0;
	MainState::cmdline_fixed_fps = 30;
	MainState::cmdline_max_fps = 5;
	MainState::audio_driver_index = 2;
	MainState::text_driver_index = 1;
	MainState::hide_fps_prints = 0;
	MainState::quit_after_iterations = 7;
	MainState::requested_window_mode = 3;
	MainState::help_requested = true;
	MainState::display_driver_name = "headless";
	MainState::reset();
	expect_start_up_state_initial();
}

} // namespace
