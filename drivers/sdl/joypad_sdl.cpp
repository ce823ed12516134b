// JoypadSDL: device discovery, raw and gamepad events, rumble, lights and motion samples.
#include "drivers/sdl/joypad_sdl.h"

#include "core/input/joypad_mapping_database.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"
#include "drivers/sdl/sdl_joypad_shim.h"

#include <algorithm>
#include <cmath>

namespace {

// -32768..32767 onto -1..1; 0 lands just above zero, as SDL's range is uneven.
float joypad_sdl_stick_value(int16_t p_value) {
	return ((float(p_value) + 32768.0f) / 65535.0f - 0.5f) * 2.0f;
}

uint8_t joypad_sdl_light_channel(float p_channel) {
	return uint8_t(std::clamp(std::round(p_channel * 255.0f), 0.0f, 255.0f));
}

} // namespace

bool JoypadSDL::Joypad::has_joy_light() const {
	sdl_joypad_shim::Joystick *joystick = sdl_joypad_shim::get_joystick_from_id(sdl_instance_id);
	return joystick && sdl_joypad_shim::joystick_has_led(joystick);
}

void JoypadSDL::Joypad::set_joy_light(const Color &p_color) {
	sdl_joypad_shim::Joystick *joystick = sdl_joypad_shim::get_joystick_from_id(sdl_instance_id);
	if (!joystick) {
		return;
	}
	sdl_joypad_shim::set_joystick_led(joystick, joypad_sdl_light_channel(p_color.r),
			joypad_sdl_light_channel(p_color.g), joypad_sdl_light_channel(p_color.b));
}

void JoypadSDL::Joypad::set_joy_motion_sensors_enabled(bool p_enable) {
	sdl_joypad_shim::Gamepad *gamepad = sdl_joypad_shim::get_gamepad_from_id(sdl_instance_id);
	if (gamepad) {
		sdl_joypad_shim::set_gamepad_sensors_enabled(gamepad, p_enable);
	}
}

Error JoypadSDL::initialize() {
	sdl_joypad_shim::set_hint("SDL_JOYSTICK_THREAD", "1");
	sdl_joypad_shim::set_hint("SDL_NO_SIGNAL_HANDLERS", "1");
	if (!sdl_joypad_shim::init()) {
		ERR_REPORT("Condition \"!SDL_Init(0x00000200u | 0x00002000u)\" is true. Returning: FAILED",
				String::utf8(sdl_joypad_shim::last_error()));
		return FAILED;
	}
	initialized = true;
	sdl_joypad_shim::add_mappings(joypad_mapping_database);
	process_events();
	if (is_verbose_printing_enabled()) {
		print_line("SDL: Init OK!");
	}
	return OK;
}

JoypadSDL::~JoypadSDL() {
	if (!initialized) {
		return;
	}
	process_events();
	Input *input = Input::get_singleton();
	for (int id = 0; id < Input::MAX_JOYPADS; id++) {
		Joypad &joypad = joypads[id];
		if (!joypad.attached) {
			continue;
		}
		// Input outlives the driver: it must not call into these records once they are gone.
		if (input) {
			input->attach_joy_features(id, nullptr);
		}
		joypad.attached = false;
		instance_to_joypad.erase(joypad.sdl_instance_id);
		_close_device(joypad.sdl_instance_id);
	}
	sdl_joypad_shim::quit();
}

void JoypadSDL::_close_device(int32_t p_instance_id) {
	sdl_joypad_shim::Gamepad *gamepad = sdl_joypad_shim::get_gamepad_from_id(p_instance_id);
	if (gamepad) {
		sdl_joypad_shim::close_gamepad(gamepad);
		return;
	}
	sdl_joypad_shim::Joystick *joystick = sdl_joypad_shim::get_joystick_from_id(p_instance_id);
	if (joystick) {
		sdl_joypad_shim::close_joystick(joystick);
	}
}

void JoypadSDL::_send_rumble(int p_id) {
	Input *input = Input::get_singleton();
	Joypad &joypad = joypads[p_id];
	const uint64_t start_usec = input->get_joy_vibration_start_usec(p_id);
	if (start_usec <= joypad.last_rumble_usec) {
		return;
	}
	joypad.last_rumble_usec = start_usec;
	const Vector2 strength = input->get_joy_vibration_strength(p_id);
	const float duration = input->get_joy_vibration_duration(p_id);
	if (duration < 0.0f) {
		return;
	}
	sdl_joypad_shim::Joystick *joystick = sdl_joypad_shim::get_joystick_from_id(joypad.sdl_instance_id);
	if (!joystick) {
		return;
	}
	const uint16_t low = uint16_t(strength.y * 65535.0f);
	const uint16_t high = uint16_t(strength.x * 65535.0f);
	const uint32_t duration_ms = duration == 0.0f ? 65535u : uint32_t(duration * 1000.0f);
	sdl_joypad_shim::rumble_joystick(joystick, low, high, duration_ms);
}

void JoypadSDL::_joypad_added(int32_t p_instance_id) {
	Input *input = Input::get_singleton();
	const int id = input->find_free_joy_id();
	if (id == -1) {
		print_error("A new joypad was attached but couldn't allocate a new id for it because joypad limit was reached.");
		return;
	}

	sdl_joypad_shim::Gamepad *gamepad = nullptr;
	sdl_joypad_shim::Joystick *joystick = nullptr;
	String name;
	const bool is_gamepad = sdl_joypad_shim::is_gamepad(p_instance_id);
	if (is_gamepad) {
		gamepad = sdl_joypad_shim::open_gamepad(p_instance_id);
		ERR_FAIL_COND_MSG(!gamepad, vformat("Error opening gamepad at index %d: %s", p_instance_id,
											String::utf8(sdl_joypad_shim::last_error())));
		name = String::utf8(sdl_joypad_shim::get_gamepad_name(gamepad));
		joystick = sdl_joypad_shim::get_gamepad_joystick(gamepad);
		if (is_verbose_printing_enabled()) {
			print_line(vformat("SDL: Gamepad %s connected", name));
		}
	} else {
		joystick = sdl_joypad_shim::open_joystick(p_instance_id);
		ERR_FAIL_COND_MSG(!joystick, vformat("Error opening joystick at index %d: %s", p_instance_id,
											 String::utf8(sdl_joypad_shim::last_error())));
		name = String::utf8(sdl_joypad_shim::get_joystick_name(joystick));
		if (is_verbose_printing_enabled()) {
			print_line(vformat("SDL: Joystick %s connected", name));
		}
	}

	char guid[64] = {};
	sdl_joypad_shim::get_joystick_guid_text(joystick, guid, sizeof(guid));

	Joypad &joypad = joypads[id];
	joypad.attached = true;
	joypad.sdl_instance_id = p_instance_id;
	joypad.supports_rumble = sdl_joypad_shim::joystick_has_rumble(joystick);
	joypad.guid = StringName(String::utf8(guid));
	joypad.supports_motion_sensors = sdl_joypad_shim::gamepad_has_motion_sensors(gamepad);
	instance_to_joypad.insert(p_instance_id, id);

	Dictionary info;
	info["mapping_handled"] = is_gamepad;
	info["raw_name"] = String::utf8(sdl_joypad_shim::get_joystick_name(joystick));
	info["vendor_id"] = String::num_int64(sdl_joypad_shim::get_joystick_vendor(joystick));
	info["product_id"] = String::num_int64(sdl_joypad_shim::get_joystick_product(joystick));
	const String serial = String::utf8(sdl_joypad_shim::get_joystick_serial(joystick));
	if (!serial.is_empty()) {
		info["serial_number"] = serial;
	}

	input->joy_connection_changed(id, true, name, joypad.guid, info);
	input->attach_joy_features(id, &joypad);
	if (joypad.supports_motion_sensors) {
		input->set_joy_motion_sensors_rate(id, sdl_joypad_shim::get_gamepad_accelerometer_rate(gamepad));
	}
}

void JoypadSDL::_joypad_removed(int p_id) {
	Joypad &joypad = joypads[p_id];
	Input::get_singleton()->joy_connection_changed(p_id, false, "", "", Dictionary());
	joypad.attached = false;
	instance_to_joypad.erase(joypad.sdl_instance_id);
	_close_device(joypad.sdl_instance_id);
}

void JoypadSDL::process_events() {
	Input *input = Input::get_singleton();
	ERR_FAIL_NULL(input);
	for (int id = 0; id < Input::MAX_JOYPADS; id++) {
		if (joypads[id].attached && joypads[id].supports_rumble) {
			_send_rumble(id);
		}
	}

	sdl_joypad_shim::Event event;
	while (sdl_joypad_shim::poll_event(event)) {
		if (event.type == sdl_joypad_shim::EVENT_JOYSTICK_ADDED) {
			_joypad_added(event.which);
			continue;
		}
		const int32_t *found = instance_to_joypad.getptr(event.which);
		if (!found) {
			continue;
		}
		const int id = *found;
		const bool is_gamepad = sdl_joypad_shim::get_gamepad_from_id(event.which) != nullptr;
		switch (event.type) {
			case sdl_joypad_shim::EVENT_JOYSTICK_AXIS_MOTION:
				if (!is_gamepad) {
					input->joy_axis(id, JoyAxis(event.index), joypad_sdl_stick_value(event.axis_value));
				}
				break;
			case sdl_joypad_shim::EVENT_JOYSTICK_HAT_MOTION:
				if (!is_gamepad) {
					input->joy_hat(id, event.hat_value);
				}
				break;
			case sdl_joypad_shim::EVENT_JOYSTICK_BUTTON_DOWN:
			case sdl_joypad_shim::EVENT_JOYSTICK_BUTTON_UP:
				if (!is_gamepad && event.index < 128) {
					input->joy_button(id, JoyButton(event.index),
							event.type == sdl_joypad_shim::EVENT_JOYSTICK_BUTTON_DOWN);
				}
				break;
			case sdl_joypad_shim::EVENT_GAMEPAD_BUTTON_DOWN:
			case sdl_joypad_shim::EVENT_GAMEPAD_BUTTON_UP:
				input->joy_button(id, JoyButton(event.index), event.type == sdl_joypad_shim::EVENT_GAMEPAD_BUTTON_DOWN);
				break;
			case sdl_joypad_shim::EVENT_GAMEPAD_AXIS_MOTION: {
				const bool trigger = event.index == uint8_t(JoyAxis::TRIGGER_LEFT) ||
						event.index == uint8_t(JoyAxis::TRIGGER_RIGHT);
				const float value = trigger ? float(event.axis_value) / 32767.0f : joypad_sdl_stick_value(event.axis_value);
				input->joy_axis(id, JoyAxis(event.index), value);
			} break;
			case sdl_joypad_shim::EVENT_JOYSTICK_REMOVED:
				_joypad_removed(id);
				break;
			default:
				break;
		}
	}

	for (int id = 0; id < Input::MAX_JOYPADS; id++) {
		const Joypad &joypad = joypads[id];
		if (!joypad.attached || !joypad.supports_motion_sensors) {
			continue;
		}
		sdl_joypad_shim::Gamepad *gamepad = sdl_joypad_shim::get_gamepad_from_id(joypad.sdl_instance_id);
		float accelerometer[3] = {};
		float gyroscope[3] = {};
		sdl_joypad_shim::get_gamepad_sensor_data(gamepad, accelerometer, gyroscope);
		input->joy_motion_sample(id, -Vector3(accelerometer[0], accelerometer[1], accelerometer[2]),
				Vector3(gyroscope[0], gyroscope[1], gyroscope[2]));
	}
}
