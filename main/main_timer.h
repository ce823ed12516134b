// MainFrameTimer: turns measured frame start times into each frame's process step, physics step count and interpolation.
#pragma once

#include <cstdint>

// The timing of one frame, as the frame function consumes it.
struct FrameAdvance {
	double process_step = 0.0;
	// Never below 0; not limited to the engine's maximum per frame (the frame function does that).
	int32_t physics_steps = 0;
	double interpolation_fraction = 0.0;
};

// Snaps measured frame times to whole display refresh intervals once the refresh rate has been
// estimated from the deltas themselves; used only with vertical sync on and delta smoothing enabled.
struct FrameDeltaSmoother {
	int64_t refresh_interval_usec = 16666;
	int64_t carry_usec = 0;
	int64_t measured_total_usec = 0;
	int64_t measured_frames = 0;
	int64_t next_check_frame = 64;
	int64_t check_start_total_usec = 0;
	bool rate_matches = true;
	int32_t estimated_rate_hz = 0;
	int32_t matches = 0;
	int32_t far_above = 0;
	int32_t far_below = 0;
	int32_t one_above = 0;
	int32_t one_below = 0;
	bool estimate_ready = false;
	bool estimate_frozen = false;
	int64_t window_total_usec = 0;
	int32_t window_samples = 0;

	// Asks the OS and the display server whether smoothing applies, then smooths.
	int64_t smooth(int64_t p_delta_usec);
	// The smoothing proper, for a delta taken with vertical sync on (rate check, estimate, quantiser).
	int64_t smooth_synced(int64_t p_delta_usec);
	void update_rate_estimate(int64_t p_delta_usec);

private:
	void change_estimate(int32_t p_rate_hz);
};

class MainFrameTimer {
public:
	static constexpr int HISTORY_LENGTH = 12;

	FrameDeltaSmoother smoother;
	uint64_t previous_frame_start_usec = 0;
	uint64_t frame_start_usec = 0;
	double pending_physics_time = 0.0;
	double carried_deficit = 0.0;
	int32_t recent_step_totals[HISTORY_LENGTH];
	int32_t typical_step_totals[HISTORY_LENGTH];
	int32_t fixed_fps = 0;

	MainFrameTimer();

	void start_at_usec(uint64_t p_ticks);
	void set_frame_start_usec(uint64_t p_ticks) { frame_start_usec = p_ticks; }
	void set_fixed_fps(int32_t p_fps) { fixed_fps = p_fps; }
	FrameAdvance advance(double p_physics_step, int32_t p_ticks_per_second);

	// The steps of advance, exposed so that each can be exercised alone.
	FrameAdvance advance_compensated(double p_physics_step, int32_t p_ticks_per_second, double p_process_step);
	FrameAdvance advance_physics_clock(double p_physics_step, int32_t p_ticks_per_second, double p_process_step);
	int32_t get_steps_per_frame_range(double &r_lo, double &r_hi) const;
};
