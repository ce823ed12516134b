// JoypadSDL with SDL's virtual joysticks: connection, axis scaling, hats, rumble, unplugging.
#include "drivers/sdl/joypad_sdl.h"

#include "core/input/input_map.h"
#include "core/object/message_queue.h"
#include "drivers/sdl/sdl_joypad_shim.h"
#include "tests/test_support/test_os.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

struct VirtualPadRumble {
	int calls = 0;
	uint16_t low = 0;
	uint16_t high = 0;
};

int SDLCALL virtual_pad_rumble(void *p_userdata, Uint16 p_low, Uint16 p_high) {
	VirtualPadRumble *rumble = static_cast<VirtualPadRumble *>(p_userdata);
	rumble->calls++;
	rumble->low = p_low;
	rumble->high = p_high;
	return 0;
}

class JoypadSDLTest : public testing::Test {
protected:
	TestOS os;
	MessageQueue queue;
	InputMap map;
	Input *input = nullptr;
	JoypadSDL *driver = nullptr;
	VirtualPadRumble rumble;

	void SetUp() override {
		input = memnew<Input>();
		input->set_use_accumulated_input(false);
		driver = new JoypadSDL();
		ASSERT_EQ(driver->initialize(), OK);
	}

	void TearDown() override {
		delete driver;
		queue.flush();
		memdelete(input);
	}

	// A virtual device plugged in, and a handle of the test's own through which it is moved.
	SDL_Joystick *plug(SDL_JoystickType p_type, int p_axes, int p_buttons, int p_hats) {
		SDL_VirtualJoystickDesc desc = {};
		desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
		desc.type = Uint16(p_type);
		desc.naxes = Uint16(p_axes);
		desc.nbuttons = Uint16(p_buttons);
		desc.nhats = Uint16(p_hats);
		desc.vendor_id = 0x1234;
		desc.product_id = 0x5678;
		desc.name = "Virtual Pad";
		desc.userdata = &rumble;
		desc.Rumble = virtual_pad_rumble;
		const int index = SDL_JoystickAttachVirtualEx(&desc);
		EXPECT_GE(index, 0) << SDL_GetError();
		return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
	}

	void unplug(SDL_Joystick *p_joystick) {
		const SDL_JoystickID instance = SDL_JoystickInstanceID(p_joystick);
		SDL_JoystickClose(p_joystick);
		for (int index = 0; index < SDL_NumJoysticks(); index++) {
			if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
				SDL_JoystickDetachVirtual(index);
			}
		}
	}
};

TEST_F(JoypadSDLTest, GamepadConnectsReadsAxesAndRumbles) {
	SDL_Joystick *pad = plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
	ASSERT_NE(pad, nullptr);
	driver->process_events();
	ASSERT_EQ(input->get_connected_joypads().size(), 1);
	EXPECT_TRUE(input->is_joy_known(0));
	const Dictionary info = input->get_joy_info(0);
	EXPECT_FALSE(info.has("mapping_handled"));
	EXPECT_EQ(String(info["vendor_id"]), String::num_int64(0x1234));
	EXPECT_EQ(String(input->get_joy_guid(0)).length(), 32);

	SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
	SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
	SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
	driver->process_events();
	EXPECT_FLOAT_EQ(input->get_joy_axis(0, JoyAxis::LEFT_X), -1.0f);
	EXPECT_FLOAT_EQ(input->get_joy_axis(0, JoyAxis::TRIGGER_RIGHT), 1.0f);
	EXPECT_TRUE(input->is_joy_button_pressed(0, JoyButton::B));

	ASSERT_TRUE(input->has_joy_vibration(0));
	os.ticks_usec += 1000;
	input->start_joy_vibration(0, 0.25f, 1.0f, 1.5f);
	driver->process_events();
	EXPECT_EQ(rumble.calls, 1);
	EXPECT_EQ(rumble.low, 65535);
	EXPECT_EQ(rumble.high, 16383);
	const sdl_joypad_shim::RumbleRequest request =
			sdl_joypad_shim::get_last_rumble(driver->get_joypad(0).sdl_instance_id);
	EXPECT_EQ(request.duration_ms, 1500u);
	driver->process_events();
	EXPECT_EQ(rumble.calls, 1) << "the same request is sent once";

	unplug(pad);
	driver->process_events();
	EXPECT_EQ(input->get_connected_joypads().size(), 0);
	EXPECT_EQ(input->find_free_joy_id(), 0);
	EXPECT_FALSE(driver->get_joypad(0).attached);
}

TEST_F(JoypadSDLTest, PlainJoystickReportsRawValues) {
	SDL_Joystick *stick = plug(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
	ASSERT_NE(stick, nullptr);
	driver->process_events();
	ASSERT_EQ(input->get_connected_joypads().size(), 1);
	EXPECT_FALSE(input->is_joy_known(0)) << "no mapping for a made-up device";

	struct Row {
		int16_t raw;
		float value;
	} rows[] = { { -32768, -1.0f }, { 32767, 1.0f }, { 0, 0.0000153f } };
	for (const Row &row : rows) {
		SDL_JoystickSetVirtualAxis(stick, 1, row.raw);
		driver->process_events();
		EXPECT_NEAR(input->get_joy_axis(0, JoyAxis::LEFT_Y), row.value, 1e-7) << row.raw;
	}
	SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFT);
	SDL_JoystickSetVirtualButton(stick, 3, SDL_PRESSED);
	driver->process_events();
	EXPECT_TRUE(input->is_joy_button_pressed(0, JoyButton::DPAD_LEFT));
	EXPECT_TRUE(input->is_joy_button_pressed(0, JoyButton::Y));
	unplug(stick);
	driver->process_events();
}

TEST_F(JoypadSDLTest, DriverGoingAwayDetachesItsRecords) {
	SDL_Joystick *pad = plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
	ASSERT_NE(pad, nullptr);
	driver->process_events();
	SDL_JoystickClose(pad);
	delete driver;
	driver = nullptr;
	// The joypad stays connected in Input, but no call may reach the driver's freed records.
	input->set_joy_light(0, Color(1, 0, 0));
	input->set_joy_motion_sensors_enabled(0, true);
	EXPECT_EQ(input->get_connected_joypads().size(), 1);
}

} // namespace
