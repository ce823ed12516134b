// The joystick and gamepad calls the SDL joypad driver makes, carried out by SDL 2.
#pragma once

#include <cstdint>

struct _SDL_Joystick;
struct _SDL_GameController;

// SDL 2 names the subsystems and devices differently and reports new devices by index; these
// calls take instance ids throughout and leave the rest of SDL (video, audio) alone.
namespace sdl_joypad_shim {

using Joystick = _SDL_Joystick;
using Gamepad = _SDL_GameController;

// The joystick-and-gamepad event types, the only ones the driver takes from SDL's queue.
enum EventType : uint32_t {
	EVENT_JOYSTICK_AXIS_MOTION = 0x600,
	EVENT_JOYSTICK_HAT_MOTION = 0x602,
	EVENT_JOYSTICK_BUTTON_DOWN = 0x603,
	EVENT_JOYSTICK_BUTTON_UP = 0x604,
	EVENT_JOYSTICK_ADDED = 0x605,
	EVENT_JOYSTICK_REMOVED = 0x606,
	EVENT_GAMEPAD_AXIS_MOTION = 0x650,
	EVENT_GAMEPAD_BUTTON_DOWN = 0x651,
	EVENT_GAMEPAD_BUTTON_UP = 0x652,
};

// One joystick or gamepad event; `which` is always the instance id, also for added devices.
struct Event {
	uint32_t type = 0;
	int32_t which = 0;
	uint8_t index = 0; // axis, hat or button number
	int16_t axis_value = 0;
	uint8_t hat_value = 0;
};

// The last rumble asked of a device, so that what a rumble request became can be read back.
struct RumbleRequest {
	uint16_t low_frequency = 0;
	uint16_t high_frequency = 0;
	uint32_t duration_ms = 0;
};

// Starts loading SDL on a thread of its own, so that init() finds it loaded.
void begin_loading();
void set_hint(const char *p_name, const char *p_value);
bool init(); // false with SDL's (or the loader's) error text in last_error()
void quit();
const char *last_error();
// Adds the rows one by one: SDL 2's stream loader drops rows for other platforms.
void add_mappings(const char *const *p_rows);
// Pumps SDL and takes one event of the joystick range; false when none is left.
bool poll_event(Event &r_event);

bool is_gamepad(int32_t p_instance_id);
Gamepad *open_gamepad(int32_t p_instance_id);
Joystick *open_joystick(int32_t p_instance_id);
Joystick *get_gamepad_joystick(Gamepad *p_gamepad);
Gamepad *get_gamepad_from_id(int32_t p_instance_id);
Joystick *get_joystick_from_id(int32_t p_instance_id);
void close_gamepad(Gamepad *p_gamepad);
void close_joystick(Joystick *p_joystick);

const char *get_gamepad_name(Gamepad *p_gamepad);
const char *get_joystick_name(Joystick *p_joystick);
// 32 lowercase hexadecimal digits into a buffer of at least 33 bytes.
void get_joystick_guid_text(Joystick *p_joystick, char *r_buffer, int p_size);
uint16_t get_joystick_vendor(Joystick *p_joystick);
uint16_t get_joystick_product(Joystick *p_joystick);
const char *get_joystick_serial(Joystick *p_joystick);
bool joystick_has_rumble(Joystick *p_joystick);
bool joystick_has_led(Joystick *p_joystick);
bool gamepad_has_motion_sensors(Gamepad *p_gamepad);
float get_gamepad_accelerometer_rate(Gamepad *p_gamepad);
void set_gamepad_sensors_enabled(Gamepad *p_gamepad, bool p_enable);
void get_gamepad_sensor_data(Gamepad *p_gamepad, float r_accelerometer[3], float r_gyroscope[3]);

void rumble_joystick(Joystick *p_joystick, uint16_t p_low, uint16_t p_high, uint32_t p_duration_ms);
RumbleRequest get_last_rumble(int32_t p_instance_id);
void set_joystick_led(Joystick *p_joystick, uint8_t p_red, uint8_t p_green, uint8_t p_blue);

} // namespace sdl_joypad_shim
