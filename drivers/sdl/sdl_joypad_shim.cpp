// The SDL joypad driver's calls on SDL 2: subsystems of their own, instance ids, one-row mappings.
#include "drivers/sdl/sdl_joypad_shim.h"

#include "core/os/thread.h"
#include "core/templates/hash_map.h"

#include <SDL2/SDL.h>

#include <dlfcn.h>

namespace sdl_joypad_shim {

namespace {

// SDL and the fifty libraries it needs take longer to load than the rest of start-up before the
// joypads are set up: the runtime loads them on a thread of their own from the OS's set-up on, and
// the first call here waits for that thread.
#define SDL_JOYPAD_CALLS(p_call) \
	p_call(SDL_GameControllerAddMapping) \
	p_call(SDL_GameControllerClose) \
	p_call(SDL_GameControllerFromInstanceID) \
	p_call(SDL_GameControllerGetJoystick) \
	p_call(SDL_GameControllerGetSensorData) \
	p_call(SDL_GameControllerGetSensorDataRate) \
	p_call(SDL_GameControllerHasSensor) \
	p_call(SDL_GameControllerName) \
	p_call(SDL_GameControllerOpen) \
	p_call(SDL_GameControllerSetSensorEnabled) \
	p_call(SDL_GetError) \
	p_call(SDL_InitSubSystem) \
	p_call(SDL_IsGameController) \
	p_call(SDL_JoystickClose) \
	p_call(SDL_JoystickFromInstanceID) \
	p_call(SDL_JoystickGetDeviceInstanceID) \
	p_call(SDL_JoystickGetGUID) \
	p_call(SDL_JoystickGetGUIDString) \
	p_call(SDL_JoystickGetProduct) \
	p_call(SDL_JoystickGetSerial) \
	p_call(SDL_JoystickGetVendor) \
	p_call(SDL_JoystickHasLED) \
	p_call(SDL_JoystickHasRumble) \
	p_call(SDL_JoystickInstanceID) \
	p_call(SDL_JoystickName) \
	p_call(SDL_JoystickOpen) \
	p_call(SDL_JoystickRumble) \
	p_call(SDL_JoystickSetLED) \
	p_call(SDL_NumJoysticks) \
	p_call(SDL_PeepEvents) \
	p_call(SDL_PumpEvents) \
	p_call(SDL_QuitSubSystem) \
	p_call(SDL_SetHint)

struct SdlJoypadCalls {
#define SDL_JOYPAD_CALL_POINTER(p_name) decltype(&::p_name) p_name = nullptr;
	SDL_JOYPAD_CALLS(SDL_JOYPAD_CALL_POINTER)
#undef SDL_JOYPAD_CALL_POINTER
};

struct SdlJoypadLibrary {
	Thread loader;
	bool attempted = false;
	// Written by the loading thread only, read once it has been waited for.
	bool loaded = false;
	CharString error;
	SdlJoypadCalls calls;

	// A process that ends before the joypads were set up must not exit while the loader runs.
	~SdlJoypadLibrary() { wait(); }

	void wait() {
		if (loader.is_started()) {
			loader.wait_to_finish();
		}
	}

	void load() {
		void *handle = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
		if (handle == nullptr) {
			error = CharString(dlerror());
			return;
		}
#define SDL_JOYPAD_CALL_RESOLVE(p_name) \
	calls.p_name = reinterpret_cast<decltype(&::p_name)>(dlsym(handle, #p_name)); \
	if (calls.p_name == nullptr) { \
		error = CharString("SDL 2 lacks " #p_name); \
		return; \
	}
		SDL_JOYPAD_CALLS(SDL_JOYPAD_CALL_RESOLVE)
#undef SDL_JOYPAD_CALL_RESOLVE
		// Kept loaded for the process's lifetime: SDL may still run threads of its own.
		loaded = true;
	}

	static void load_on_thread(void *p_library) { static_cast<SdlJoypadLibrary *>(p_library)->load(); }
};

SdlJoypadLibrary &sdl_joypad_library() {
	static SdlJoypadLibrary library;
	return library;
}

// Waits for the library, loading it here when nobody asked earlier; false when it cannot be used.
bool sdl_joypad_library_ready() {
	SdlJoypadLibrary &library = sdl_joypad_library();
	if (!library.attempted) {
		library.attempted = true;
		library.load();
	}
	library.wait();
	return library.loaded;
}

const SdlJoypadCalls &sdl_joypad_calls() {
	return sdl_joypad_library().calls;
}

constexpr uint32_t sdl_joypad_subsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// Filled on the main thread by rumble_joystick; keyed by instance id.
HashMap<int32_t, RumbleRequest> &sdl_joypad_rumbles() {
	static HashMap<int32_t, RumbleRequest> rumbles;
	return rumbles;
}

// SDL 2 reports an added device by index; the index only means something until the next pump.
int sdl_joypad_device_index(int32_t p_instance_id) {
	const int count = sdl_joypad_calls().SDL_NumJoysticks();
	for (int index = 0; index < count; index++) {
		if (sdl_joypad_calls().SDL_JoystickGetDeviceInstanceID(index) == p_instance_id) {
			return index;
		}
	}
	return -1;
}

} // namespace

void begin_loading() {
	SdlJoypadLibrary &library = sdl_joypad_library();
	if (library.attempted) {
		return;
	}
	library.attempted = true;
	library.loader.start(&SdlJoypadLibrary::load_on_thread, &library);
}

void set_hint(const char *p_name, const char *p_value) {
	if (sdl_joypad_library_ready()) {
		sdl_joypad_calls().SDL_SetHint(p_name, p_value);
	}
}

bool init() {
	if (!sdl_joypad_library_ready()) {
		return false;
	}
	// Stopping the subsystems alone, never SDL as a whole, keeps the video and audio of the
	// application layer running.
	return sdl_joypad_calls().SDL_InitSubSystem(sdl_joypad_subsystems) == 0;
}

void quit() {
	sdl_joypad_calls().SDL_QuitSubSystem(sdl_joypad_subsystems);
	sdl_joypad_rumbles().clear();
}

const char *last_error() {
	const SdlJoypadLibrary &library = sdl_joypad_library();
	if (!library.loaded) {
		return library.error.get_data();
	}
	return sdl_joypad_calls().SDL_GetError();
}

void add_mappings(const char *const *p_rows) {
	for (const char *const *row = p_rows; *row; row++) {
		sdl_joypad_calls().SDL_GameControllerAddMapping(*row);
	}
}

bool poll_event(Event &r_event) {
	sdl_joypad_calls().SDL_PumpEvents();
	SDL_Event event;
	if (sdl_joypad_calls().SDL_PeepEvents(&event, 1, SDL_GETEVENT, 0x600, 0x6FF) <= 0) {
		return false;
	}
	r_event = Event();
	r_event.type = event.type;
	switch (event.type) {
		case SDL_JOYDEVICEADDED:
			r_event.which = sdl_joypad_calls().SDL_JoystickGetDeviceInstanceID(event.jdevice.which);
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
		return sdl_joypad_calls().SDL_IsGameController(index);
	}
	// A removed device has no index any more; an open gamepad still answers by its id.
	return sdl_joypad_calls().SDL_GameControllerFromInstanceID(p_instance_id) != nullptr;
}

Gamepad *open_gamepad(int32_t p_instance_id) {
	const int index = sdl_joypad_device_index(p_instance_id);
	return index >= 0 ? sdl_joypad_calls().SDL_GameControllerOpen(index) : nullptr;
}

Joystick *open_joystick(int32_t p_instance_id) {
	const int index = sdl_joypad_device_index(p_instance_id);
	return index >= 0 ? sdl_joypad_calls().SDL_JoystickOpen(index) : nullptr;
}

Joystick *get_gamepad_joystick(Gamepad *p_gamepad) {
	return sdl_joypad_calls().SDL_GameControllerGetJoystick(p_gamepad);
}

Gamepad *get_gamepad_from_id(int32_t p_instance_id) {
	return sdl_joypad_calls().SDL_GameControllerFromInstanceID(p_instance_id);
}

Joystick *get_joystick_from_id(int32_t p_instance_id) {
	return sdl_joypad_calls().SDL_JoystickFromInstanceID(p_instance_id);
}

void close_gamepad(Gamepad *p_gamepad) {
	sdl_joypad_calls().SDL_GameControllerClose(p_gamepad);
}

void close_joystick(Joystick *p_joystick) {
	sdl_joypad_calls().SDL_JoystickClose(p_joystick);
}

const char *get_gamepad_name(Gamepad *p_gamepad) {
	const char *name = sdl_joypad_calls().SDL_GameControllerName(p_gamepad);
	return name ? name : "";
}

const char *get_joystick_name(Joystick *p_joystick) {
	const char *name = sdl_joypad_calls().SDL_JoystickName(p_joystick);
	return name ? name : "";
}

void get_joystick_guid_text(Joystick *p_joystick, char *r_buffer, int p_size) {
	sdl_joypad_calls().SDL_JoystickGetGUIDString(sdl_joypad_calls().SDL_JoystickGetGUID(p_joystick), r_buffer, p_size);
}

uint16_t get_joystick_vendor(Joystick *p_joystick) {
	return sdl_joypad_calls().SDL_JoystickGetVendor(p_joystick);
}

uint16_t get_joystick_product(Joystick *p_joystick) {
	return sdl_joypad_calls().SDL_JoystickGetProduct(p_joystick);
}

const char *get_joystick_serial(Joystick *p_joystick) {
	const char *serial = sdl_joypad_calls().SDL_JoystickGetSerial(p_joystick);
	return serial ? serial : "";
}

bool joystick_has_rumble(Joystick *p_joystick) {
	return sdl_joypad_calls().SDL_JoystickHasRumble(p_joystick);
}

// SDL 2 does not tell a single-colour light from a coloured one.
bool joystick_has_led(Joystick *p_joystick) {
	return sdl_joypad_calls().SDL_JoystickHasLED(p_joystick);
}

bool gamepad_has_motion_sensors(Gamepad *p_gamepad) {
	return p_gamepad && (sdl_joypad_calls().SDL_GameControllerHasSensor(p_gamepad, SDL_SENSOR_ACCEL) ||
								sdl_joypad_calls().SDL_GameControllerHasSensor(p_gamepad, SDL_SENSOR_GYRO));
}

float get_gamepad_accelerometer_rate(Gamepad *p_gamepad) {
	return sdl_joypad_calls().SDL_GameControllerGetSensorDataRate(p_gamepad, SDL_SENSOR_ACCEL);
}

void set_gamepad_sensors_enabled(Gamepad *p_gamepad, bool p_enable) {
	sdl_joypad_calls().SDL_GameControllerSetSensorEnabled(p_gamepad, SDL_SENSOR_ACCEL, p_enable ? SDL_TRUE : SDL_FALSE);
	sdl_joypad_calls().SDL_GameControllerSetSensorEnabled(p_gamepad, SDL_SENSOR_GYRO, p_enable ? SDL_TRUE : SDL_FALSE);
}

void get_gamepad_sensor_data(Gamepad *p_gamepad, float r_accelerometer[3], float r_gyroscope[3]) {
	sdl_joypad_calls().SDL_GameControllerGetSensorData(p_gamepad, SDL_SENSOR_ACCEL, r_accelerometer, 3);
	sdl_joypad_calls().SDL_GameControllerGetSensorData(p_gamepad, SDL_SENSOR_GYRO, r_gyroscope, 3);
}

void rumble_joystick(Joystick *p_joystick, uint16_t p_low, uint16_t p_high, uint32_t p_duration_ms) {
	sdl_joypad_rumbles()[sdl_joypad_calls().SDL_JoystickInstanceID(p_joystick)] = RumbleRequest{ p_low, p_high, p_duration_ms };
	sdl_joypad_calls().SDL_JoystickRumble(p_joystick, p_low, p_high, p_duration_ms);
}

RumbleRequest get_last_rumble(int32_t p_instance_id) {
	const RumbleRequest *request = sdl_joypad_rumbles().getptr(p_instance_id);
	return request ? *request : RumbleRequest();
}

void set_joystick_led(Joystick *p_joystick, uint8_t p_red, uint8_t p_green, uint8_t p_blue) {
	sdl_joypad_calls().SDL_JoystickSetLED(p_joystick, p_red, p_green, p_blue);
}

} // namespace sdl_joypad_shim
