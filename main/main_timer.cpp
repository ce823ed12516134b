// MainFrameTimer: process step, physics step count and interpolation per frame, with refresh-rate smoothing.
#include "main/main_timer.h"

#include "core/config/engine.h"
#include "core/os/os.h"
#include "main/main_state.h"
#include "servers/display/display_server.h"

#include <cmath>

namespace {

constexpr int64_t MAIN_TIMER_RATE_CHECK_FRAMES = 64;
constexpr int32_t MAIN_TIMER_ESTIMATE_WINDOW = 60;

// Without an engine object (tools, tests) the setting's default applies.
double main_timer_jitter_fix() {
	const Engine *engine = Engine::get_singleton();
	return engine ? engine->get_physics_jitter_fix() : 0.5;
}

} // namespace

int64_t FrameDeltaSmoother::smooth(int64_t p_delta_usec) {
	const OS *os = OS::get_singleton();
	if (!os || !os->is_delta_smoothing_enabled()) {
		return p_delta_usec;
	}
	const DisplayServer *display = DisplayServer::get_singleton();
	if (!display || p_delta_usec > 1000000 ||
			display->window_get_vsync_mode(DisplayServer::MAIN_WINDOW_ID) != DisplayServerEnums::VSYNC_ENABLED) {
		// Pauses, resumes and windows without vertical sync leave the smoother untouched.
		return p_delta_usec;
	}
	return smooth_synced(p_delta_usec);
}

int64_t FrameDeltaSmoother::smooth_synced(int64_t p_delta_usec) {
	measured_total_usec += p_delta_usec;
	measured_frames += 1;
	if (measured_frames == next_check_frame) {
		if (estimate_ready) {
			const int64_t average = (measured_total_usec - check_start_total_usec) / MAIN_TIMER_RATE_CHECK_FRAMES;
			if (average != 0) {
				const double ratio = (1000000.0 / double(average)) / double(estimated_rate_hz);
				rate_matches = ratio > 0.95 && ratio < 1.05;
			}
		}
		check_start_total_usec = measured_total_usec;
		next_check_frame = measured_frames + MAIN_TIMER_RATE_CHECK_FRAMES;
	}
	if (p_delta_usec < 1000 || !rate_matches) {
		return p_delta_usec;
	}
	update_rate_estimate(p_delta_usec);
	if (!estimate_ready) {
		return p_delta_usec;
	}
	// At least one interval per frame: the carry goes negative to pay for a short one.
	const int64_t total = p_delta_usec + carry_usec;
	int64_t units = total / refresh_interval_usec;
	if (units < 1) {
		units = 1;
	}
	const int64_t result = units * refresh_interval_usec;
	carry_usec = total - result;
	return result;
}

void FrameDeltaSmoother::change_estimate(int32_t p_rate_hz) {
	estimated_rate_hz = p_rate_hz;
	matches = 0;
	far_above = 0;
	far_below = 0;
	one_above = 0;
	one_below = 0;
	estimate_ready = false;
}

void FrameDeltaSmoother::update_rate_estimate(int64_t p_delta_usec) {
	if (estimate_frozen) {
		return;
	}
	window_total_usec += p_delta_usec;
	window_samples += 1;
	if (window_samples < MAIN_TIMER_ESTIMATE_WINDOW) {
		return;
	}
	const int64_t average = window_total_usec / MAIN_TIMER_ESTIMATE_WINDOW;
	window_total_usec = 0;
	window_samples = 0;
	const int32_t rate = int32_t(std::round(1000000.0 / double(average)));

	if (estimated_rate_hz == 0) {
		if (rate < 50) {
			return;
		}
		estimated_rate_hz = rate;
	}
	if (rate == estimated_rate_hz) {
		matches += 1;
		if (estimate_ready && matches == 20) {
			estimate_frozen = true;
		} else if (!estimate_ready && matches > 2) {
			estimate_ready = true;
			refresh_interval_usec = 1000000 / estimated_rate_hz;
		}
		return;
	}
	// Moving up needs fewer witnesses than moving down: dropped frames look like a lower rate.
	if (rate == estimated_rate_hz - 1) {
		one_below += 1;
		if (one_below > matches && one_below > 2) {
			change_estimate(estimated_rate_hz - 1);
		}
		return;
	}
	if (rate < estimated_rate_hz) {
		far_below += 1;
		if (estimate_ready && matches > 10) {
			return;
		}
		if (far_below / 8 > matches && far_below > 2) {
			change_estimate(estimated_rate_hz - 1);
		}
		return;
	}
	if (rate == estimated_rate_hz + 1) {
		one_above += 1;
		if (one_above > matches && one_above > 1) {
			change_estimate(estimated_rate_hz + 1);
		}
		return;
	}
	far_above += 1;
	if (far_above > matches && far_above > 1) {
		const int32_t step = (rate - estimated_rate_hz) / 2;
		change_estimate(estimated_rate_hz + (step > 1 ? step : 1));
	}
}

MainFrameTimer MainState::main_frame_timer;

MainFrameTimer::MainFrameTimer() {
	for (int i = 0; i < HISTORY_LENGTH; i++) {
		recent_step_totals[i] = i;
		typical_step_totals[i] = i;
	}
}

void MainFrameTimer::start_at_usec(uint64_t p_ticks) {
	previous_frame_start_usec = p_ticks;
	frame_start_usec = p_ticks;
}

FrameAdvance MainFrameTimer::advance(double p_physics_step, int32_t p_ticks_per_second) {
	const uint64_t elapsed = frame_start_usec - previous_frame_start_usec;
	previous_frame_start_usec = frame_start_usec;
	const int64_t smoothed = smoother.smooth(int64_t(elapsed));
	const double process_step = double(uint64_t(smoothed)) / 1000000.0;
	return advance_compensated(p_physics_step, p_ticks_per_second, process_step);
}

int32_t MainFrameTimer::get_steps_per_frame_range(double &r_lo, double &r_hi) const {
	r_lo = typical_step_totals[0];
	r_hi = r_lo + 1;
	for (int i = 1; i < HISTORY_LENGTH; i++) {
		const double a = double(typical_step_totals[i]) / double(i + 1);
		if (a > r_hi) {
			return i;
		}
		if (a > r_lo) {
			r_lo = a;
		}
		const double b = double(typical_step_totals[i] + 1) / double(i + 1);
		if (b < r_lo) {
			return i;
		}
		if (b < r_hi) {
			r_hi = b;
		}
	}
	return HISTORY_LENGTH;
}

FrameAdvance MainFrameTimer::advance_physics_clock(double p_physics_step, int32_t p_ticks_per_second,
		double p_process_step) {
	const double jitter_fix = main_timer_jitter_fix();
	FrameAdvance ret;
	ret.process_step = p_process_step;
	pending_physics_time += p_process_step;
	const double x = pending_physics_time * p_ticks_per_second;
	int32_t steps = int32_t(std::floor(x));

	int32_t lo = typical_step_totals[0];
	int32_t hi = lo + 1;
	bool update = false;
	for (int i = 0; i < HISTORY_LENGTH - 1; i++) {
		const int32_t left = typical_step_totals[i + 1] - recent_step_totals[i];
		if (left > hi || left + 1 < lo) {
			update = true;
			break;
		}
		lo = left > lo ? left : lo;
		hi = left + 1 < hi ? left + 1 : hi;
	}

	// The count follows the history unless the clock is more than jitter_fix of a step away from it.
	if (steps < lo) {
		const int32_t m = int32_t(std::floor(x + jitter_fix));
		if (m < lo) {
			steps = m;
			update = true;
		} else {
			steps = lo;
		}
	} else if (steps > hi) {
		const int32_t m = int32_t(std::floor(x - jitter_fix));
		if (m > hi) {
			steps = m;
			update = true;
		} else {
			steps = hi;
		}
	}
	if (steps < 0) {
		steps = 0;
	}
	pending_physics_time -= steps * p_physics_step;

	for (int i = HISTORY_LENGTH - 2; i >= 0; i--) {
		recent_step_totals[i + 1] = recent_step_totals[i] + steps;
	}
	recent_step_totals[0] = steps;

	if (update) {
		for (int i = HISTORY_LENGTH - 1; i >= 0; i--) {
			if (typical_step_totals[i] > recent_step_totals[i]) {
				typical_step_totals[i] = recent_step_totals[i];
			} else if (typical_step_totals[i] < recent_step_totals[i] - 1) {
				typical_step_totals[i] = recent_step_totals[i] - 1;
			}
		}
	}
	ret.physics_steps = steps;
	return ret;
}

FrameAdvance MainFrameTimer::advance_compensated(double p_physics_step, int32_t p_ticks_per_second,
		double p_process_step) {
	const double step = p_physics_step;
	double measured = p_process_step;
	if (fixed_fps != -1) {
		measured = 1.0 / fixed_fps;
	}
	const float min_step = float(measured * 0.125);
	const double wanted = measured + carried_deficit;

	FrameAdvance ret = advance_physics_clock(step, p_ticks_per_second, wanted);
	double &r = ret.process_step;
	const double clock_offset = r - pending_physics_time;

	// Later clamps override earlier ones; in each, the lower bound wins when the bounds cross.
	double lo = 0.0;
	double hi = 0.0;
	if (get_steps_per_frame_range(lo, hi) > 3) {
		if (r < lo * step) {
			r = lo * step;
		} else if (r > hi * step) {
			r = hi * step;
		}
	}
	const double jitter = main_timer_jitter_fix() * step;
	if (r < wanted - jitter) {
		r = wanted - jitter;
	} else if (r > wanted + jitter) {
		r = wanted + jitter;
	}
	if (r < clock_offset) {
		r = clock_offset;
	} else if (r > clock_offset + step) {
		r = clock_offset + step;
	}
	const double minimum = double(min_step) > 0.000001 ? double(min_step) : double(0.000001f);
	if (r < minimum) {
		r = minimum;
	}

	pending_physics_time = r - clock_offset;
	if (pending_physics_time > step) {
		const int32_t extra = int32_t(std::floor(p_ticks_per_second * pending_physics_time));
		pending_physics_time -= extra * step;
		ret.physics_steps += extra;
	}
	carried_deficit = wanted - r;
	ret.interpolation_fraction = pending_physics_time / step;
	return ret;
}
