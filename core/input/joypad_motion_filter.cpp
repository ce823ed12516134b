// JoypadMotionFilter: a complementary filter over gyroscope and accelerometer samples.
#include "core/input/joypad_motion_filter.h"

#include "core/math/math_funcs.h"

void JoypadMotionFilter::reset() {
	*this = JoypadMotionFilter();
}

void JoypadMotionFilter::process_motion(const Vector3 &p_gyroscope_dps, const Vector3 &p_acceleration_g,
		float p_delta_time) {
	// Samples that are not finite would poison every later estimate.
	if (!p_gyroscope_dps.is_finite() || !p_acceleration_g.is_finite() || !Math::is_finite(p_delta_time)) {
		return;
	}
	gyroscope = p_gyroscope_dps;
	acceleration = p_acceleration_g;
	if (collecting) {
		calibration_sum += p_gyroscope_dps;
		calibration_samples++;
	}
	if (!has_gravity) {
		gravity = p_acceleration_g;
		has_gravity = true;
		return;
	}
	// Turn gravity against the controller's own rotation over the step (small-angle form).
	const Vector3 rotation = get_calibrated_gyroscope() * (Math::PI / 180.0f) * p_delta_time;
	gravity -= rotation.cross(gravity);
	gravity += (p_acceleration_g - gravity) * GRAVITY_CORRECTION;
}

void JoypadMotionFilter::reset_calibration() {
	calibration_sum = Vector3();
	calibration_samples = 0;
}

Vector3 JoypadMotionFilter::get_calibration_offset() const {
	return calibration_samples > 0 ? calibration_sum / real_t(calibration_samples) : Vector3();
}

void JoypadMotionFilter::set_calibration_offset(const Vector3 &p_offset_dps, uint64_t p_weight) {
	calibration_sum = p_offset_dps * real_t(p_weight);
	calibration_samples = p_weight;
}
