// MIDIDriver: the byte parser and the making of MIDI input events.
#include "core/os/midi_driver.h"

#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/os/error_macros.h"

MIDIDriver::MIDIDriver() {
	singleton = this;
}

MIDIDriver::~MIDIDriver() {
	// No dangling singleton: the OS asks it for inputs at any time.
	if (singleton == this) {
		singleton = nullptr;
	}
}

uint8_t MIDIDriver::Parser::status_to_msg_enum(uint8_t p_status_byte) {
	if (p_status_byte < 0x80) {
		return 0;
	}
	if (p_status_byte < 0xF0) {
		return p_status_byte >> 4;
	}
	return p_status_byte;
}

uint8_t MIDIDriver::Parser::expected_data(uint8_t p_msg) {
	switch (p_msg) {
		case 0x8:
		case 0x9:
		case 0xA:
		case 0xB:
		case 0xE:
		case 0xF2:
			return 2;
		case 0xC:
		case 0xD:
		case 0xF1:
		case 0xF3:
			return 1;
		default:
			return 0;
	}
}

void MIDIDriver::Parser::parse_byte(uint8_t p_byte) {
	if (p_byte >= 0xF8) {
		// Real-time bytes may fall anywhere, even between the data bytes of another message.
		send_event(device_index, p_byte);
		return;
	}
	if (p_byte == 0xF0) {
		status = 0xF0;
		skipping_sys_ex = true;
		return;
	}
	if (p_byte == 0xF7) {
		status = 0;
		skipping_sys_ex = false;
		return;
	}
	if (p_byte >= 0x80) {
		skipping_sys_ex = false;
		received_data_len = 0;
		status = 0;
		if (expected_data(status_to_msg_enum(p_byte)) == 0) {
			send_event(device_index, p_byte);
			return;
		}
		status = p_byte;
		return;
	}

	const uint8_t expected = expected_data(status_to_msg_enum(status));
	if (skipping_sys_ex || expected == 0) {
		return;
	}
	if (received_data_len < expected) {
		data[received_data_len++] = p_byte;
	}
	if (received_data_len < expected) {
		return;
	}
	send_event(device_index, status, data, received_data_len);
	received_data_len = 0;
	// Channel messages keep their status for running status; system messages do not.
	if (status >= 0xF0) {
		status = 0;
	}
}

void MIDIDriver::send_event(int32_t p_device_index, uint8_t p_status, const uint8_t *p_data, uint64_t p_data_len) {
	const uint8_t msg = Parser::status_to_msg_enum(p_status);
	ERR_FAIL_COND(p_data_len < Parser::expected_data(msg));

	Ref<InputEventMIDI> event;
	event.instantiate();
	event->set_device(p_device_index);
	event->set_channel(p_status >= 0x80 && p_status < 0xF0 ? (p_status & 0xF) : 0);
	event->set_message(static_cast<MIDIMessage>(msg));
	switch (msg) {
		case 0x8:
		case 0x9:
			event->set_pitch(p_data[0]);
			event->set_velocity(p_data[1]);
			break;
		case 0xA:
			event->set_pitch(p_data[0]);
			event->set_pressure(p_data[1]);
			break;
		case 0xB:
			event->set_controller_number(p_data[0]);
			event->set_controller_value(p_data[1]);
			break;
		case 0xC:
			event->set_instrument(p_data[0]);
			break;
		case 0xD:
			event->set_pressure(p_data[0]);
			break;
		case 0xE:
			// The 14-bit bend value: the second byte carries the high seven bits.
			event->set_pitch(p_data[1] * 128 + p_data[0]);
			break;
		default:
			break;
	}

	if (Input *input = Input::get_singleton()) {
		input->parse_input_event(event);
	}
}
