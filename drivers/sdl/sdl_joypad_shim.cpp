// The SDL joypad driver's calls on SDL 2: subsystems of their own, instance ids, one-row mappings.
#include "drivers/sdl/sdl_joypad_shim.h"

#include "core/templates/hash_map.h"

#include <SDL2/SDL.h>

namespace sdl_joypad_shim {

namespace {

constexpr uint32_t sdl_joypad_subsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// Filled on the main thread by rumble_joystick; keyed by instance id.
HashMap<int32_t, RumbleRequest> &sdl_joypad_rumbles() {
	static HashMap<int32_t, RumbleRequest> rumbles;
	return rumbles;
}

// SDL 2 reports an added device by index; the index only means something until the next pump.
int sdl_joypad_device_index(int32_t p_instance_id) {
	const int count = SDL_NumJoysticks();
	for (int index = 0; index < count; index++) {
		if (SDL_JoystickGetDeviceInstanceID(index) == p_instance_id) {
			return index;
		}
	}
	return -1;
}

} // namespace

bool init() {
	// Stopping the subsystems alone, never SDL as a whole, keeps the video and audio of the
	// application layer running.
	return SDL_InitSubSystem(sdl_joypad_subsystems) == 0;
}

void quit() {
	SDL_QuitSubSystem(sdl_joypad_subsystems);
	sdl_joypad_rumbles().clear();
}

const char *last_error() {
	return SDL_GetError();
}

void add_mappings(const char *const *p_rows) {
	for (const char *const *row = p_rows; *row; row++) {
		SDL_GameControllerAddMapping(*row);
	}
}

bool poll_event(Event &r_event) {
	SDL_PumpEvents();
	SDL_Event event;
	if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, 0x600, 0x6FF) <= 0) {
		return false;
	}
	r_event = Event();
	r_event.type = event.type;
	switch (event.type) {
		case SDL_JOYDEVICEADDED:
			r_event.which = SDL_JoystickGetDeviceInstanceID(event.jdevice.which);
			break;
		case SDL_JOYDEVICEREMOVED:
			r_event.which = event.jdevice.which;
			break;
		case SDL_JOYAXISMOTION:
			r_event.which = event.jaxis.which;
			r_event.index = event.jaxis.axis;
			r_event.axis_value = event.jaxis.value;
			break;
		case SDL_JOYHATMOTION:
			r_event.which = event.jhat.which;
			r_event.index = event.jhat.hat;
			r_event.hat_value = event.jhat.value;
			break;
		case SDL_JOYBUTTONDOWN:
		case SDL_JOYBUTTONUP:
			r_event.which = event.jbutton.which;
			r_event.index = event.jbutton.button;
			break;
		case SDL_CONTROLLERAXISMOTION:
			r_event.which = event.caxis.which;
			r_event.index = event.caxis.axis;
			r_event.axis_value = event.caxis.value;
			break;
		case SDL_CONTROLLERBUTTONDOWN:
		case SDL_CONTROLLERBUTTONUP:
			r_event.which = event.cbutton.which;
			r_event.index = event.cbutton.button;
			break;
		default:
			r_event.which = event.jdevice.which;
			break;
	}
	return true;
}

bool is_gamepad(int32_t p_instance_id) {
	const int index = sdl_joypad_device_index(p_instance_id);
	if (index >= 0) {
		return SDL_IsGameController(index);
	}
	// A removed device has no index any more; an open gamepad still answers by its id.
	return SDL_GameControllerFromInstanceID(p_instance_id) != nullptr;
}

Gamepad *open_gamepad(int32_t p_instance_id) {
	const int index = sdl_joypad_device_index(p_instance_id);
	return index >= 0 ? SDL_GameControllerOpen(index) : nullptr;
}

Joystick *open_joystick(int32_t p_instance_id) {
	const int index = sdl_joypad_device_index(p_instance_id);
	return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
}

Joystick *get_gamepad_joystick(Gamepad *p_gamepad) {
	return SDL_GameControllerGetJoystick(p_gamepad);
}

Gamepad *get_gamepad_from_id(int32_t p_instance_id) {
	return SDL_GameControllerFromInstanceID(p_instance_id);
}

Joystick *get_joystick_from_id(int32_t p_instance_id) {
	return SDL_JoystickFromInstanceID(p_instance_id);
}

void close_gamepad(Gamepad *p_gamepad) {
	SDL_GameControllerClose(p_gamepad);
}

void close_joystick(Joystick *p_joystick) {
	SDL_JoystickClose(p_joystick);
}

const char *get_gamepad_name(Gamepad *p_gamepad) {
	const char *name = SDL_GameControllerName(p_gamepad);
	return name ? name : "";
}

const char *get_joystick_name(Joystick *p_joystick) {
	const char *name = SDL_JoystickName(p_joystick);
	return name ? name : "";
}

void get_joystick_guid_text(Joystick *p_joystick, char *r_buffer, int p_size) {
	SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(p_joystick), r_buffer, p_size);
}

uint16_t get_joystick_vendor(Joystick *p_joystick) {
	return SDL_JoystickGetVendor(p_joystick);
}

uint16_t get_joystick_product(Joystick *p_joystick) {
	return SDL_JoystickGetProduct(p_joystick);
}

const char *get_joystick_serial(Joystick *p_joystick) {
	const char *serial = SDL_JoystickGetSerial(p_joystick);
	return serial ? serial : "";
}

bool joystick_has_rumble(Joystick *p_joystick) {
	return SDL_JoystickHasRumble(p_joystick);
}

// SDL 2 does not tell a single-colour light from a coloured one.
bool joystick_has_led(Joystick *p_joystick) {
	return SDL_JoystickHasLED(p_joystick);
}

bool gamepad_has_motion_sensors(Gamepad *p_gamepad) {
	return p_gamepad && (SDL_GameControllerHasSensor(p_gamepad, SDL_SENSOR_ACCEL) ||
								SDL_GameControllerHasSensor(p_gamepad, SDL_SENSOR_GYRO));
}

float get_gamepad_accelerometer_rate(Gamepad *p_gamepad) {
	return SDL_GameControllerGetSensorDataRate(p_gamepad, SDL_SENSOR_ACCEL);
}

void set_gamepad_sensors_enabled(Gamepad *p_gamepad, bool p_enable) {
	SDL_GameControllerSetSensorEnabled(p_gamepad, SDL_SENSOR_ACCEL, p_enable ? SDL_TRUE : SDL_FALSE);
	SDL_GameControllerSetSensorEnabled(p_gamepad, SDL_SENSOR_GYRO, p_enable ? SDL_TRUE : SDL_FALSE);
}

void get_gamepad_sensor_data(Gamepad *p_gamepad, float r_accelerometer[3], float r_gyroscope[3]) {
	SDL_GameControllerGetSensorData(p_gamepad, SDL_SENSOR_ACCEL, r_accelerometer, 3);
	SDL_GameControllerGetSensorData(p_gamepad, SDL_SENSOR_GYRO, r_gyroscope, 3);
}

void rumble_joystick(Joystick *p_joystick, uint16_t p_low, uint16_t p_high, uint32_t p_duration_ms) {
	sdl_joypad_rumbles()[SDL_JoystickInstanceID(p_joystick)] = RumbleRequest{ p_low, p_high, p_duration_ms };
	SDL_JoystickRumble(p_joystick, p_low, p_high, p_duration_ms);
}

RumbleRequest get_last_rumble(int32_t p_instance_id) {
	const RumbleRequest *request = sdl_joypad_rumbles().getptr(p_instance_id);
	return request ? *request : RumbleRequest();
}

void set_joystick_led(Joystick *p_joystick, uint8_t p_red, uint8_t p_green, uint8_t p_blue) {
	SDL_JoystickSetLED(p_joystick, p_red, p_green, p_blue);
}

} // namespace sdl_joypad_shim
