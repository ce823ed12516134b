// JoypadMotionFilter: gravity tracking and gyroscope calibration for one joypad's motion sensors.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>

// Units are the sensors' own: degrees per second for the gyroscope, g for acceleration, seconds for
// time steps. Gravity follows the gyroscope between samples and is pulled towards the measured
// acceleration, so quick shakes barely move it while a slow tilt is tracked.
class JoypadMotionFilter {
	Vector3 gravity;
	Vector3 acceleration;
	Vector3 gyroscope;
	Vector3 calibration_sum;
	uint64_t calibration_samples = 0;
	bool collecting = false;
	bool has_gravity = false;

public:
	// How strongly each sample pulls the gravity estimate towards the measured acceleration.
	static constexpr float GRAVITY_CORRECTION = 0.02f;

	void reset();
	void process_motion(const Vector3 &p_gyroscope_dps, const Vector3 &p_acceleration_g, float p_delta_time);

	Vector3 get_gravity() const { return gravity; }
	// The measured acceleration with gravity taken out.
	Vector3 get_processed_acceleration() const { return acceleration - gravity; }
	Vector3 get_calibrated_gyroscope() const { return gyroscope - get_calibration_offset(); }

	void reset_calibration();
	void start_calibration() { collecting = true; }
	void stop_calibration() { collecting = false; }
	Vector3 get_calibration_offset() const;
	uint64_t get_calibration_sample_count() const { return calibration_samples; }
	void set_calibration_offset(const Vector3 &p_offset_dps, uint64_t p_weight);
};
