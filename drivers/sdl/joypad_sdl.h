// JoypadSDL: the joypad driver, reporting SDL's joysticks and gamepads to Input.
#pragma once

#include "core/os/error_list.h"
#include "core/input/input.h"
#include "core/templates/hash_map.h"

class JoypadSDL {
public:
	class Joypad : public Input::JoypadFeatures {
	public:
		bool attached = false;
		StringName guid;
		int32_t sdl_instance_id = 0;
		bool supports_rumble = false;
		bool supports_motion_sensors = false;
		uint64_t last_rumble_usec = 0;

		bool has_joy_vibration() const override { return supports_rumble; }
		bool has_joy_light() const override;
		void set_joy_light(const Color &p_color) override;
		bool has_joy_motion_sensors() const override { return supports_motion_sensors; }
		void set_joy_motion_sensors_enabled(bool p_enable) override;
	};

private:
	Joypad joypads[Input::MAX_JOYPADS];
	HashMap<int32_t, int32_t> instance_to_joypad;
	bool initialized = false;

	void _send_rumble(int p_id);
	void _joypad_added(int32_t p_instance_id);
	void _joypad_removed(int p_id);
	void _close_device(int32_t p_instance_id);

public:
	~JoypadSDL();

	Error initialize();
	void process_events();
	const Joypad &get_joypad(int p_id) const { return joypads[p_id]; }
};
