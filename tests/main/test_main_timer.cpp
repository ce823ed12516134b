// Tests of the main frame timer: step counts, clamps and the refresh-rate smoother.
#include "main/main_timer.h"

#include "core/config/engine.h"
#include "core/core_globals.h"
#include "servers/display/display_server_headless.h"
#include "tests/test_support/report_capture.h"
#include "tests/test_support/test_os.h"

#include <gtest/gtest.h>

namespace {

// Advances the timer by one frame of `p_elapsed_usec`, as the frame function does.
FrameAdvance main_timer_frame(MainFrameTimer &p_timer, uint64_t &r_clock, uint64_t p_elapsed_usec,
		int32_t p_ticks_per_second, int32_t p_fixed_fps = -1) {
	r_clock += p_elapsed_usec;
	p_timer.set_frame_start_usec(r_clock);
	p_timer.set_fixed_fps(p_fixed_fps);
	return p_timer.advance(1.0 / p_ticks_per_second, p_ticks_per_second);
}

TEST(MainFrameTimer, FramesOfExactlyOnePhysicsStepRunOneStepWithNoFraction) {
	Engine engine;
	MainFrameTimer timer;
	uint64_t clock = 5000;
	timer.start_at_usec(clock);
	for (int frame = 0; frame < 40; frame++) {
		const FrameAdvance advance = main_timer_frame(timer, clock, 20000, 50);
		ASSERT_EQ(advance.physics_steps, 1) << "frame " << frame;
		ASSERT_DOUBLE_EQ(advance.process_step, 0.02) << "frame " << frame;
		ASSERT_NEAR(advance.interpolation_fraction, 0.0, 1e-9) << "frame " << frame;
	}
}

TEST(MainFrameTimer, FirstAdvanceWithoutElapsedTimeDependsOnJitterFix) {
	struct Case {
		double jitter_fix;
		int32_t steps;
		double process_step_in_steps;
		double fraction;
	};
	const Case cases[] = {
		{ 0.5, 0, 0.5, 0.5 },
		{ 1.0, 1, 1.0, 0.0 },
		{ 2.0, 1, 1.0, 0.0 },
	};
	for (const Case &c : cases) {
		Engine engine;
		engine.set_physics_jitter_fix(c.jitter_fix);
		MainFrameTimer timer;
		timer.start_at_usec(1000);
		timer.set_fixed_fps(-1);
		const FrameAdvance advance = timer.advance(1.0 / 60, 60);
		EXPECT_EQ(advance.physics_steps, c.steps) << "jitter fix " << c.jitter_fix;
		EXPECT_NEAR(advance.process_step, c.process_step_in_steps / 60, 1e-12) << "jitter fix " << c.jitter_fix;
		EXPECT_NEAR(advance.interpolation_fraction, c.fraction, 1e-9) << "jitter fix " << c.jitter_fix;
	}
}

TEST(MainFrameTimer, OneSecondStallIsNotCapped) {
	Engine engine;
	MainFrameTimer timer;
	timer.start_at_usec(0);
	timer.set_frame_start_usec(1000000);
	timer.set_fixed_fps(-1);
	const FrameAdvance advance = timer.advance(1.0 / 60, 60);
	EXPECT_DOUBLE_EQ(advance.process_step, 1.0);
	EXPECT_GE(advance.physics_steps, 59);
	EXPECT_LE(advance.physics_steps, 60);
	EXPECT_GE(advance.interpolation_fraction, 0.0);
	EXPECT_LE(advance.interpolation_fraction, 1.0);
}

TEST(MainFrameTimer, FixedRateIgnoresMeasuredTimeAndSettles) {
	Engine engine;
	MainFrameTimer steady;
	MainFrameTimer erratic;
	uint64_t steady_clock = 0;
	uint64_t erratic_clock = 0;
	steady.start_at_usec(0);
	erratic.start_at_usec(0);
	const uint64_t erratic_elapsed[] = { 1, 250000, 3000, 999999, 16, 40000, 7 };
	for (int frame = 0; frame < 60; frame++) {
		const FrameAdvance a = main_timer_frame(steady, steady_clock, 33333, 60, 30);
		const FrameAdvance b = main_timer_frame(erratic, erratic_clock, erratic_elapsed[frame % 7], 60, 30);
		ASSERT_EQ(a.physics_steps, b.physics_steps) << "frame " << frame;
		ASSERT_DOUBLE_EQ(a.process_step, b.process_step) << "frame " << frame;
		ASSERT_DOUBLE_EQ(a.interpolation_fraction, b.interpolation_fraction) << "frame " << frame;
		if (frame >= 10) {
			ASSERT_EQ(a.physics_steps, 2) << "frame " << frame;
			ASSERT_NEAR(a.process_step, 1.0 / 30, 1e-12) << "frame " << frame;
		}
	}
}

TEST(MainFrameTimer, TimeIsNeitherLostNorGainedOverManyFrames) {
	Engine engine;
	MainFrameTimer timer;
	uint64_t clock = 0;
	timer.start_at_usec(clock);
	// Irregular frames around 60 Hz against a 60-tick clock: the process steps follow the measured
	// time within the carried deficit, the physics steps within that plus the pending time.
	const uint64_t pattern[] = { 16000, 17500, 16600, 15000, 18300, 16666 };
	double process_total = 0.0;
	int64_t physics_total = 0;
	uint64_t measured_total = 0;
	for (int frame = 0; frame < 600; frame++) {
		const uint64_t elapsed = pattern[frame % 6];
		const FrameAdvance advance = main_timer_frame(timer, clock, elapsed, 60);
		ASSERT_GE(advance.physics_steps, 0);
		ASSERT_GT(advance.process_step, 0.0);
		process_total += advance.process_step;
		physics_total += advance.physics_steps;
		measured_total += elapsed;
	}
	const double measured_seconds = double(measured_total) / 1000000.0;
	EXPECT_NEAR(process_total, measured_seconds, 1.0 / 60);
	EXPECT_NEAR(double(physics_total) / 60, measured_seconds, 2.0 / 60);
}

TEST(MainFrameTimer, StepsPerFrameRangeFromTypicalTotals) {
	MainFrameTimer timer;
	double lo = 0;
	double hi = 0;
	// The initial history (one step per frame after a first of none) agrees all the way back.
	EXPECT_EQ(timer.get_steps_per_frame_range(lo, hi), 12);
	EXPECT_DOUBLE_EQ(lo, 11.0 / 12);
	EXPECT_DOUBLE_EQ(hi, 1.0);
	// Two steps per frame lately, one before that: agreement ends where the averages part.
	const int32_t totals[12] = { 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
	for (int i = 0; i < 12; i++) {
		timer.typical_step_totals[i] = totals[i];
	}
	EXPECT_EQ(timer.get_steps_per_frame_range(lo, hi), 4);
	EXPECT_DOUBLE_EQ(lo, 2.0);
	EXPECT_DOUBLE_EQ(hi, 2.0);
}

// Feeds whole 60-delta estimate windows straight to the estimator.
void main_timer_feed_windows(FrameDeltaSmoother &p_smoother, int64_t p_delta_usec, int p_windows) {
	for (int i = 0; i < p_windows * 60; i++) {
		p_smoother.update_rate_estimate(p_delta_usec);
	}
}

TEST(MainFrameTimerSmoother, RateEstimateMovesByDirectionThresholds) {
	struct Case {
		const char *name;
		int32_t estimate;
		int32_t matches;
		int64_t delta_usec;
		int windows;
		int32_t expected_estimate;
	};
	const Case cases[] = {
		{ "no estimate below 50 Hz", 0, 0, 25000, 5, 0 },
		{ "first window sets the estimate", 0, 0, 16667, 1, 60 },
		{ "one above, one window", 60, 1, 16393, 1, 60 },
		{ "one above, two windows, matches 1", 60, 1, 16393, 2, 61 },
		{ "one above, two windows, matches 2", 60, 2, 16393, 2, 60 },
		{ "one below, two windows", 60, 0, 16949, 2, 60 },
		{ "one below, three windows", 60, 0, 16949, 3, 59 },
		{ "far above, two windows: half the gap", 60, 0, 14286, 2, 65 },
		{ "far above, one window", 60, 0, 14286, 1, 60 },
		{ "far below, seven windows", 60, 0, 20000, 7, 60 },
		{ "far below, eight windows: one lower only", 60, 0, 20000, 8, 59 },
	};
	for (const Case &c : cases) {
		FrameDeltaSmoother smoother;
		smoother.estimated_rate_hz = c.estimate;
		smoother.matches = c.matches;
		main_timer_feed_windows(smoother, c.delta_usec, c.windows);
		EXPECT_EQ(smoother.estimated_rate_hz, c.expected_estimate) << c.name;
	}
}

TEST(MainFrameTimerSmoother, EstablishedRateIsNotLoweredByDroppedFrames) {
	FrameDeltaSmoother smoother;
	smoother.estimated_rate_hz = 60;
	smoother.estimate_ready = true;
	smoother.matches = 11;
	main_timer_feed_windows(smoother, 20000, 40);
	EXPECT_EQ(smoother.estimated_rate_hz, 60);
	EXPECT_TRUE(smoother.estimate_ready);
}

TEST(MainFrameTimerSmoother, SteadyDeltasBecomeReadyThenFreeze) {
	struct Case {
		int64_t delta_usec;
		int32_t rate_hz;
		int64_t interval_usec;
	};
	const Case cases[] = { { 16667, 60, 16666 }, { 6944, 144, 6944 } };
	for (const Case &c : cases) {
		FrameDeltaSmoother smoother;
		for (int delta = 1; delta <= 1200; delta++) {
			smoother.smooth_synced(c.delta_usec);
			if (delta == 179) {
				EXPECT_FALSE(smoother.estimate_ready) << c.rate_hz;
			}
			if (delta == 180) {
				EXPECT_TRUE(smoother.estimate_ready) << c.rate_hz;
			}
			if (delta == 1199) {
				EXPECT_FALSE(smoother.estimate_frozen) << c.rate_hz;
			}
		}
		EXPECT_TRUE(smoother.estimate_frozen) << c.rate_hz;
		EXPECT_EQ(smoother.estimated_rate_hz, c.rate_hz);
		EXPECT_EQ(smoother.refresh_interval_usec, c.interval_usec);
	}
}

TEST(MainFrameTimerSmoother, QuantiserHandsOutWholeIntervalsAndCarriesTheRest) {
	FrameDeltaSmoother smoother;
	smoother.estimated_rate_hz = 60;
	smoother.estimate_ready = true;
	smoother.estimate_frozen = true;
	struct Step {
		int64_t delta_usec;
		int64_t result_usec;
		int64_t carry_usec;
	};
	const Step steps[] = {
		{ 10000, 16666, -6666 }, // shorter than an interval: one interval, paid from the carry
		{ 20000, 16666, -3332 },
		{ 36000, 16666, 16002 },
		{ 900, 900, 16002 }, // below a millisecond: passed through, carry untouched
		{ 20000, 33332, 2670 },
	};
	for (const Step &s : steps) {
		EXPECT_EQ(smoother.smooth_synced(s.delta_usec), s.result_usec) << s.delta_usec;
		EXPECT_EQ(smoother.carry_usec, s.carry_usec) << s.delta_usec;
	}
}

TEST(MainFrameTimerSmoother, RateCheckStopsQuantisingWhenTheRateDrifts) {
	FrameDeltaSmoother smoother;
	smoother.estimated_rate_hz = 60;
	smoother.estimate_ready = true;
	smoother.estimate_frozen = true;
	// 63 deltas at 50 Hz are still quantised; the 64th closes the check window and is passed through.
	for (int i = 0; i < 63; i++) {
		ASSERT_EQ(smoother.smooth_synced(20000) % 16666, 0) << i;
	}
	EXPECT_EQ(smoother.smooth_synced(20000), 20000);
	EXPECT_FALSE(smoother.rate_matches);
	// A window back at 60 Hz restores it at the next check.
	for (int i = 0; i < 63; i++) {
		ASSERT_EQ(smoother.smooth_synced(16666), 16666) << i;
	}
	smoother.smooth_synced(16666);
	EXPECT_TRUE(smoother.rate_matches);
}

TEST_F(TestOSFixture, MainFrameTimerSmootherOnlyWithDeltaSmoothingAndVsync) {
	FrameDeltaSmoother smoother;
	os->set_delta_smoothing(false);
	EXPECT_EQ(smoother.smooth(16000), 16000);
	EXPECT_EQ(smoother.measured_frames, 0);

	os->set_delta_smoothing(true);
	// Without Input the headless server reports it; that is not what this test looks at.
	DisplayServerHeadless *display = nullptr;
	captured_stderr([&] { display = memnew<DisplayServerHeadless>(); });
	// Over one second: bypassed without touching the smoother.
	EXPECT_EQ(smoother.smooth(1000001), 1000001);
	EXPECT_EQ(smoother.measured_frames, 0);
	smoother.smooth(16000);
	EXPECT_EQ(smoother.measured_frames, 1);
	EXPECT_EQ(smoother.measured_total_usec, 16000);
	memdelete(display);
}

} // namespace
