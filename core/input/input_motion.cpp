// Input: the machine's motion sensors and the filtered motion sensors of joypads.
#include "core/input/input.h"

#include "core/input/joypad_motion_filter.h"
#include "core/math/math_funcs.h"

namespace {

constexpr float input_standard_gravity = 9.80665f;

} // namespace

Vector3 Input::get_gravity() const {
	MutexLock lock(mutex);
	return gravity;
}

Vector3 Input::get_accelerometer() const {
	MutexLock lock(mutex);
	return accelerometer;
}

Vector3 Input::get_magnetometer() const {
	MutexLock lock(mutex);
	return magnetometer;
}

Vector3 Input::get_gyroscope() const {
	MutexLock lock(mutex);
	return gyroscope;
}

void Input::set_gravity(const Vector3 &p_gravity) {
	MutexLock lock(mutex);
	gravity = p_gravity;
}

void Input::set_accelerometer(const Vector3 &p_accel) {
	MutexLock lock(mutex);
	accelerometer = p_accel;
}

void Input::set_magnetometer(const Vector3 &p_magnetometer) {
	MutexLock lock(mutex);
	magnetometer = p_magnetometer;
}

void Input::set_gyroscope(const Vector3 &p_gyroscope) {
	MutexLock lock(mutex);
	gyroscope = p_gyroscope;
}

Input::JoypadMotion *Input::_get_joy_motion(int32_t p_device) {
	return joy_motion.getptr(p_device);
}

const Input::JoypadMotion *Input::_get_joy_motion(int32_t p_device) const {
	return joy_motion.getptr(p_device);
}

void Input::_remove_joy_motion(int32_t p_device) {
	JoypadMotion *motion = joy_motion.getptr(p_device);
	if (!motion) {
		return;
	}
	delete motion->filter;
	joy_motion.erase(p_device);
}

void Input::joy_motion_sample(int p_device, const Vector3 &p_accelerometer, const Vector3 &p_gyroscope) {
	MutexLock lock(mutex);
	JoypadMotion *motion = _get_joy_motion(p_device);
	if (_is_joypad_input_ignored() || !motion) {
		return;
	}
	const uint64_t now = _ticks_usec() / 1000;
	const float delta_time = float(now - motion->last_update_msec) / 1000.0f;
	motion->last_update_msec = now;
	motion->filter->process_motion(p_gyroscope * (180.0f / Math::PI), p_accelerometer / -input_standard_gravity,
			delta_time);
}

void Input::set_joy_motion_sensors_rate(int p_device, float p_rate) {
	MutexLock lock(mutex);
	JoypadMotion *motion = _get_joy_motion(p_device);
	if (motion) {
		motion->rate = p_rate;
	}
}

Vector3 Input::get_joy_accelerometer(int p_device) const {
	MutexLock lock(mutex);
	const JoypadMotion *motion = _get_joy_motion(p_device);
	if (_is_joypad_input_ignored() || !motion) {
		return Vector3();
	}
	return (motion->filter->get_gravity() - motion->filter->get_processed_acceleration()) * input_standard_gravity;
}

Vector3 Input::get_joy_gravity(int p_device) const {
	MutexLock lock(mutex);
	const JoypadMotion *motion = _get_joy_motion(p_device);
	if (_is_joypad_input_ignored() || !motion) {
		return Vector3();
	}
	const Vector3 filter_gravity = motion->filter->get_gravity();
	if (!filter_gravity.is_finite() || filter_gravity == Vector3()) {
		return Vector3();
	}
	return filter_gravity.normalized() * input_standard_gravity;
}

Vector3 Input::get_joy_gyroscope(int p_device) const {
	MutexLock lock(mutex);
	const JoypadMotion *motion = _get_joy_motion(p_device);
	if (_is_joypad_input_ignored() || !motion) {
		return Vector3();
	}
	return motion->filter->get_calibrated_gyroscope() * (Math::PI / 180.0f);
}

float Input::get_joy_motion_sensors_rate(int p_device) const {
	MutexLock lock(mutex);
	const JoypadMotion *motion = _get_joy_motion(p_device);
	return motion ? motion->rate : 0.0f;
}

bool Input::has_joy_motion_sensors(int p_device) const {
	MutexLock lock(mutex);
	return _get_joy_motion(p_device) != nullptr;
}

bool Input::is_joy_motion_sensors_enabled(int p_device) const {
	MutexLock lock(mutex);
	const JoypadMotion *motion = _get_joy_motion(p_device);
	return motion && motion->sensors_enabled;
}

void Input::set_joy_motion_sensors_enabled(int p_device, bool p_enable) {
	MutexLock lock(mutex);
	const JoypadEntry *entry = joy_names.getptr(p_device);
	JoypadMotion *motion = _get_joy_motion(p_device);
	if (!entry || !entry->features || !motion) {
		return;
	}
	entry->features->set_joy_motion_sensors_enabled(p_enable);
	motion->sensors_enabled = p_enable;
}

void Input::start_joy_motion_sensors_calibration(int p_device) {
	MutexLock lock(mutex);
	JoypadMotion *motion = _get_joy_motion(p_device);
	if (!motion) {
		return;
	}
	ERR_FAIL_COND_MSG(!motion->sensors_enabled, "Motion sensors are not enabled on the joypad.");
	ERR_FAIL_COND_MSG(motion->calibrating, "Calibration already in progress.");
	motion->filter->reset_calibration();
	motion->filter->start_calibration();
	motion->calibrating = true;
	motion->calibrated = false;
}

void Input::stop_joy_motion_sensors_calibration(int p_device) {
	MutexLock lock(mutex);
	JoypadMotion *motion = _get_joy_motion(p_device);
	if (!motion) {
		return;
	}
	ERR_FAIL_COND_MSG(!motion->sensors_enabled, "Motion sensors are not enabled on the joypad.");
	ERR_FAIL_COND_MSG(!motion->calibrating, "Calibration hasn't been started.");
	motion->filter->stop_calibration();
	motion->calibrating = false;
	motion->calibrated = true;
}

void Input::clear_joy_motion_sensors_calibration(int p_device) {
	MutexLock lock(mutex);
	JoypadMotion *motion = _get_joy_motion(p_device);
	if (motion) {
		motion->filter->reset_calibration();
	}
}

Dictionary Input::get_joy_motion_sensors_calibration(int p_device) const {
	MutexLock lock(mutex);
	Dictionary calibration;
	const JoypadMotion *motion = _get_joy_motion(p_device);
	if (motion && motion->calibrated) {
		calibration["gyroscope_offset"] = motion->filter->get_calibration_offset() * (Math::PI / 180.0f);
	}
	return calibration;
}

void Input::set_joy_motion_sensors_calibration(int p_device, const Dictionary &p_calibration) {
	MutexLock lock(mutex);
	JoypadMotion *motion = _get_joy_motion(p_device);
	if (!motion) {
		return;
	}
	ERR_FAIL_COND_MSG(motion->calibrating, "Calibration is currently in progress.");
	const Variant offset = p_calibration.get("gyroscope_offset", Vector3());
	motion->filter->set_calibration_offset(Vector3(offset) * (180.0f / Math::PI), 1);
	motion->calibrating = false;
	motion->calibrated = true;
}

bool Input::is_joy_motion_sensors_calibrated(int p_device) const {
	MutexLock lock(mutex);
	const JoypadMotion *motion = _get_joy_motion(p_device);
	return motion && motion->calibrated;
}

bool Input::is_joy_motion_sensors_calibrating(int p_device) const {
	MutexLock lock(mutex);
	const JoypadMotion *motion = _get_joy_motion(p_device);
	return motion && motion->calibrating;
}
