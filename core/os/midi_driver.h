// MIDIDriver: the platform-neutral base of MIDI input, with the byte parser that makes input events.
#pragma once

#include "core/os/error_list.h"
#include "core/string/string.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

// One instance, created by the platform; it opens the system's inputs and names the connected ones.
class MIDIDriver {
	static inline MIDIDriver *singleton = nullptr;

protected:
	PackedStringArray connected_input_names;

public:
	// Turns the byte stream of one source into complete messages: running status, System
	// Exclusive skipped, real-time bytes passed through wherever they fall.
	class Parser {
	public:
		int32_t device_index = 0;
		uint8_t status = 0;
		uint8_t data[2] = {};
		uint64_t received_data_len = 0;
		bool skipping_sys_ex = false;

		// The message kind of a status byte: 0 for data, the high nibble of a channel message, or
		// the status itself for a system message.
		static uint8_t status_to_msg_enum(uint8_t p_status_byte);
		// The count of data bytes a message of that kind carries.
		static uint8_t expected_data(uint8_t p_msg);

		explicit Parser(int32_t p_device_index = 0) :
				device_index(p_device_index) {}
		virtual ~Parser() = default;

		void parse_byte(uint8_t p_byte);
	};

	static MIDIDriver *get_singleton() { return singleton; }

	MIDIDriver();
	virtual ~MIDIDriver();

	virtual Error open() = 0;
	virtual void close() = 0;

	PackedStringArray get_connected_inputs() const { return connected_input_names; }

	// Builds one InputEventMIDI and hands it to Input.
	static void send_event(int32_t p_device_index, uint8_t p_status, const uint8_t *p_data = nullptr,
			uint64_t p_data_len = 0);
};
