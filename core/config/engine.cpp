// Engine: construction, the timing parameters and the banner and console switches.
#include "core/config/engine.h"

#include "core/core_globals.h"
#include "core/os/error_macros.h"
#include "core/string/print_string.h"

#include <algorithm>

Engine::Engine() {
	singleton = this;
}

Engine::~Engine() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

void Engine::_update_values_in_force() {
	time_scale_in_force = time_scale * speed_multiplier;
	physics_ticks_in_force = static_cast<int32_t>(std::max(1.0, physics_ticks_per_second * speed_multiplier));
	max_physics_steps_in_force = static_cast<int32_t>(
			std::max<double>(max_physics_steps_per_frame, max_physics_steps_per_frame * speed_multiplier));
}

void Engine::set_physics_ticks_per_second(int32_t p_ips) {
	ERR_FAIL_COND_MSG(p_ips <= 0, "Engine iterations per second must be greater than 0.");
	physics_ticks_per_second = p_ips;
	_update_values_in_force();
}

void Engine::set_max_physics_steps_per_frame(int32_t p_max_physics_steps) {
	ERR_FAIL_COND_MSG(p_max_physics_steps <= 0, "Maximum number of physics steps per frame must be greater than 0.");
	max_physics_steps_per_frame = p_max_physics_steps;
	_update_values_in_force();
}

void Engine::set_time_scale(double p_scale) {
	time_scale = p_scale;
	_update_values_in_force();
}

// No rendering device exists in this build yet; when one does, it receives the limit here.
void Engine::set_max_fps(int32_t p_fps) {
	max_fps = p_fps > 0 ? p_fps : 0;
}

void Engine::set_audio_output_latency(int32_t p_msec) {
	audio_output_latency = p_msec < 2 ? 1 : p_msec;
}

void Engine::print_header(const String &p_string) const {
	if (print_header_enabled) {
		print_line(p_string);
	}
}

void Engine::print_header_rich(const String &p_string) const {
	if (print_header_enabled) {
		print_line_rich(p_string);
	}
}

void Engine::set_print_to_stdout(bool p_enabled) {
	CoreGlobals::print_to_stdout = p_enabled;
}

bool Engine::is_printing_to_stdout() const {
	return CoreGlobals::print_to_stdout;
}

void Engine::set_print_error_messages(bool p_enabled) {
	CoreGlobals::print_error_messages = p_enabled;
}

bool Engine::is_printing_error_messages() const {
	return CoreGlobals::print_error_messages;
}
