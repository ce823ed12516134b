// Timer: starting, stopping, pausing and the countdown on internal process notifications.
#include "scene/main/timer.h"

#include "core/config/engine.h"
#include "core/object/method_bind_templates.h"

void Timer::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_wait_time", "time_sec"), &Timer::set_wait_time);
	ClassDB::bind_method(D_METHOD("get_wait_time"), &Timer::get_wait_time);
	ClassDB::bind_method(D_METHOD("set_one_shot", "enable"), &Timer::set_one_shot);
	ClassDB::bind_method(D_METHOD("is_one_shot"), &Timer::is_one_shot);
	ClassDB::bind_method(D_METHOD("set_autostart", "enable"), &Timer::set_autostart);
	ClassDB::bind_method(D_METHOD("has_autostart"), &Timer::has_autostart);
	ClassDB::bind_method(D_METHOD("start", "time_sec"), &Timer::start, DEFVAL(-1));
	ClassDB::bind_method(D_METHOD("stop"), &Timer::stop);
	ClassDB::bind_method(D_METHOD("set_paused", "paused"), &Timer::set_paused);
	ClassDB::bind_method(D_METHOD("is_paused"), &Timer::is_paused);
	ClassDB::bind_method(D_METHOD("set_ignore_time_scale", "ignore"), &Timer::set_ignore_time_scale);
	ClassDB::bind_method(D_METHOD("is_ignoring_time_scale"), &Timer::is_ignoring_time_scale);
	ClassDB::bind_method(D_METHOD("is_stopped"), &Timer::is_stopped);
	ClassDB::bind_method(D_METHOD("get_time_left"), &Timer::get_time_left);
	ClassDB::bind_method(D_METHOD("set_timer_process_callback", "callback"), &Timer::set_timer_process_callback);
	ClassDB::bind_method(D_METHOD("get_timer_process_callback"), &Timer::get_timer_process_callback);

	ADD_SIGNAL(MethodInfo("timeout"));

	ADD_PROPERTY(PropertyInfo(Variant::INT, "process_callback", PROPERTY_HINT_ENUM, "Physics,Idle"),
			"set_timer_process_callback", "get_timer_process_callback");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "wait_time", PROPERTY_HINT_RANGE,
						 "0.001,4096,0.001,or_greater,exp,suffix:s"),
			"set_wait_time", "get_wait_time");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "one_shot"), "set_one_shot", "is_one_shot");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "autostart"), "set_autostart", "has_autostart");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "paused", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE), "set_paused",
			"is_paused");
	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "ignore_time_scale"), "set_ignore_time_scale", "is_ignoring_time_scale");
	ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "time_left", PROPERTY_HINT_NONE, "suffix:s", PROPERTY_USAGE_NONE), "",
			"get_time_left");

	BIND_ENUM_CONSTANT(TIMER_PROCESS_PHYSICS);
	BIND_ENUM_CONSTANT(TIMER_PROCESS_IDLE);
}

void Timer::_set_running(bool p_running) {
	const bool counting = p_running && !paused;
	if (process_callback == TIMER_PROCESS_PHYSICS) {
		set_physics_process_internal(counting);
	} else if (process_callback == TIMER_PROCESS_IDLE) {
		set_process_internal(counting);
	}
	running = p_running;
}

void Timer::set_wait_time(double p_time) {
	ERR_FAIL_COND_MSG(p_time <= 0, "Time should be greater than zero.");
	wait_time = p_time;
	update_configuration_warnings();
}

void Timer::start(double p_time) {
	ERR_FAIL_COND_MSG(!is_inside_tree(),
			"Unable to start the timer because it's not inside the scene tree. Either add it or set autostart to true.");
	if (p_time > 0) {
		set_wait_time(p_time);
	}
	time_left = wait_time;
	_set_running(true);
}

void Timer::stop() {
	time_left = -1.0;
	if (process_callback == TIMER_PROCESS_PHYSICS) {
		set_physics_process_internal(false);
	} else if (process_callback == TIMER_PROCESS_IDLE) {
		set_process_internal(false);
	}
	autostart = false;
	running = false;
}

void Timer::set_paused(bool p_paused) {
	if (paused == p_paused) {
		return;
	}
	paused = p_paused;
	_set_running(running);
}

void Timer::set_timer_process_callback(TimerProcessCallback p_callback) {
	if (process_callback == p_callback) {
		return;
	}
	if (process_callback == TIMER_PROCESS_PHYSICS && is_physics_processing_internal()) {
		set_physics_process_internal(false);
		set_process_internal(true);
	} else if (process_callback == TIMER_PROCESS_IDLE && is_processing_internal()) {
		set_process_internal(false);
		set_physics_process_internal(true);
	}
	process_callback = p_callback;
}

void Timer::_count_down(bool p_physics) {
	if (!running) {
		return;
	}
	if (p_physics ? (process_callback != TIMER_PROCESS_PHYSICS || !is_physics_processing_internal())
				  : (process_callback != TIMER_PROCESS_IDLE || !is_processing_internal())) {
		return;
	}
	double step = p_physics ? get_physics_process_delta_time() : get_process_delta_time();
	if (ignore_time_scale) {
		Engine *engine = Engine::get_singleton();
		step = engine ? engine->get_process_step() : 0.0;
	}
	time_left -= step;
	if (time_left >= 0) {
		return;
	}
	if (one_shot) {
		stop();
	} else {
		time_left += wait_time;
	}
	static const StringName timeout("timeout");
	emit_signal(timeout);
}

void Timer::_notification(int p_what) {
	switch (p_what) {
		case NOTIFICATION_READY:
			if (autostart) {
				if (is_inside_tree()) {
					time_left = wait_time;
					_set_running(true);
				} else {
					ERR_PRINT("Unable to start the timer because it's not inside the scene tree. Either add it or set autostart to true.");
				}
				autostart = false;
			}
			break;
		case NOTIFICATION_INTERNAL_PROCESS:
			_count_down(false);
			break;
		case NOTIFICATION_INTERNAL_PHYSICS_PROCESS:
			_count_down(true);
			break;
		default:
			break;
	}
}

Vector<String> Timer::get_configuration_warnings() const {
	Vector<String> warnings = Node::get_configuration_warnings();
	if (wait_time < 0.05 - 0.00001) {
		warnings.push_back(runtime_translate(
				"Very low timer wait times (< 0.05 seconds) may behave in significantly different ways depending on the rendered or physics frame rate.\nConsider using a script's process loop instead of relying on a Timer for very low wait times."));
	}
	return warnings;
}
