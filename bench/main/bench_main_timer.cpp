// Benchmarks of the main frame timer against the plain fixed-step accumulator it replaces.
#include "main/main_timer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

// Frame times around 60 Hz with the jitter of a loaded machine.
constexpr uint64_t BENCH_MAIN_TIMER_DELTAS[] = { 16000, 17500, 16600, 15000, 18300, 16666, 33000, 16100 };
constexpr int BENCH_MAIN_TIMER_DELTA_COUNT = 8;

void BM_MainFrameTimerAdvance(benchmark::State &p_state) {
	MainFrameTimer timer;
	uint64_t clock = 0;
	timer.start_at_usec(clock);
	int i = 0;
	for (auto _ : p_state) {
		clock += BENCH_MAIN_TIMER_DELTAS[i++ % BENCH_MAIN_TIMER_DELTA_COUNT];
		timer.set_frame_start_usec(clock);
		timer.set_fixed_fps(-1);
		benchmark::DoNotOptimize(timer.advance(1.0 / 60, 60));
	}
}
BENCHMARK(BM_MainFrameTimerAdvance);

// The obvious alternative: accumulate the measured time and run whole steps out of it.
void BM_FixedStepAccumulator(benchmark::State &p_state) {
	double accumulator = 0.0;
	int i = 0;
	for (auto _ : p_state) {
		const double delta = BENCH_MAIN_TIMER_DELTAS[i++ % BENCH_MAIN_TIMER_DELTA_COUNT] / 1000000.0;
		accumulator += delta;
		const double steps = std::floor(accumulator * 60);
		accumulator -= steps / 60;
		FrameAdvance advance;
		advance.process_step = delta;
		advance.physics_steps = int32_t(steps);
		advance.interpolation_fraction = accumulator * 60;
		benchmark::DoNotOptimize(advance);
	}
}
BENCHMARK(BM_FixedStepAccumulator);

} // namespace
