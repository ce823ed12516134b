// Timer node: countdown by steps, repetition with carried overshoot, one-shot, pause and start rules.
#include "scene_tree_test_support.h"

#include "scene/main/timer.h"
#include "tests/test_support/report_capture.h"

namespace {

class TimerTimeoutCounter : public Object {
	ZMCLASS(TimerTimeoutCounter, Object);

public:
	int count = 0;
	void timeout() { count++; }
};

class TimerSteps : public SceneTreeFixture {
protected:
	Timer *timer = nullptr;
	TimerTimeoutCounter *counter = nullptr;

	void SetUp() override {
		SceneTreeFixture::SetUp();
		timer = memnew<Timer>();
		counter = memnew<TimerTimeoutCounter>();
		timer->connect("timeout", callable_mp(counter, &TimerTimeoutCounter::timeout));
		root()->add_child(timer);
	}

	void TearDown() override {
		memdelete(counter);
		SceneTreeFixture::TearDown();
	}
};

TEST_F(TimerSteps, HalfSecondSteppedByQuartersFiresOnTheThirdStep) {
	timer->start(0.5);
	tree->process(0.25);
	tree->process(0.25);
	EXPECT_EQ(counter->count, 0);
	tree->process(0.25);
	EXPECT_EQ(counter->count, 1);
	EXPECT_DOUBLE_EQ(timer->get_time_left(), 0.25);
}

TEST_F(TimerSteps, OneLongStepFiresOnceAndCarriesTheDeficit) {
	timer->start(1.0);
	tree->process(3.5);
	EXPECT_EQ(counter->count, 1);
	EXPECT_DOUBLE_EQ(timer->get_raw_time_left(), -1.5);
	EXPECT_TRUE(timer->is_stopped());
	// Each later step fires again until the deficit is made up: -1.6 + 1, then -0.7 + 1.
	tree->process(0.1);
	EXPECT_EQ(counter->count, 2);
	tree->process(0.1);
	EXPECT_EQ(counter->count, 3);
	tree->process(0.1);
	EXPECT_EQ(counter->count, 3);
	EXPECT_NEAR(timer->get_time_left(), 0.2, 1e-9);
}

TEST_F(TimerSteps, OneShotStopsAndPhysicsModeCountsOnPhysicsSteps) {
	timer->set_one_shot(true);
	timer->set_timer_process_callback(Timer::TIMER_PROCESS_PHYSICS);
	timer->start(0.1);
	tree->process(1.0);
	EXPECT_EQ(counter->count, 0);
	tree->physics_process(0.2);
	EXPECT_EQ(counter->count, 1);
	EXPECT_TRUE(timer->is_stopped());
	EXPECT_EQ(timer->get_raw_time_left(), -1.0);
	tree->physics_process(0.2);
	EXPECT_EQ(counter->count, 1);
}

TEST_F(TimerSteps, PauseFreezesAndSwitchingModeKeepsTheRemainder) {
	timer->start(1.0);
	tree->process(0.25);
	timer->set_paused(true);
	tree->process(0.5);
	EXPECT_DOUBLE_EQ(timer->get_time_left(), 0.75);
	EXPECT_FALSE(timer->is_stopped());
	timer->set_paused(false);
	timer->set_timer_process_callback(Timer::TIMER_PROCESS_PHYSICS);
	tree->process(0.5);
	EXPECT_DOUBLE_EQ(timer->get_time_left(), 0.75);
	tree->physics_process(0.25);
	EXPECT_DOUBLE_EQ(timer->get_time_left(), 0.5);
}

TEST_F(TimerSteps, StartRulesAndRefusals) {
	timer->start(0);
	EXPECT_DOUBLE_EQ(timer->get_wait_time(), 1.0);
	timer->start();
	EXPECT_DOUBLE_EQ(timer->get_wait_time(), 1.0);
	timer->start(2);
	EXPECT_DOUBLE_EQ(timer->get_wait_time(), 2.0);
	timer->set_autostart(true);
	timer->stop();
	EXPECT_FALSE(timer->has_autostart());
	ReportCapture capture;
	timer->set_wait_time(0);
	timer->set_wait_time(-1);
	EXPECT_DOUBLE_EQ(timer->get_wait_time(), 2.0);
	Timer *loose = memnew<Timer>();
	loose->start();
	EXPECT_TRUE(loose->is_stopped());
	ASSERT_EQ(capture.reports().size(), 3u);
	EXPECT_EQ(capture.reports()[0].message, "Time should be greater than zero.");
	EXPECT_EQ(capture.reports()[2].message,
			"Unable to start the timer because it's not inside the scene tree. Either add it or set autostart to true.");
	memdelete(loose);
}

TEST_F(TimerSteps, AutostartRunsOnceAtReady) {
	Timer *automatic = memnew<Timer>();
	automatic->set_autostart(true);
	automatic->set_wait_time(0.5);
	root()->add_child(automatic);
	EXPECT_FALSE(automatic->has_autostart());
	EXPECT_DOUBLE_EQ(automatic->get_time_left(), 0.5);
}

TEST(TimerWarnings, LowWaitTimesWarn) {
	Timer *timer = memnew<Timer>();
	timer->set_wait_time(0.04);
	EXPECT_EQ(timer->get_configuration_warnings().size(), 1);
	timer->set_wait_time(0.05);
	EXPECT_EQ(timer->get_configuration_warnings().size(), 0);
	memdelete(timer);
}

} // namespace
