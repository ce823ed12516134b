// Fuzz target for the joypad mapping parser and the ignored-devices list: arbitrary text must be
// parsed or reported, and raw events through whatever mapping came of it must stay in bounds.
// Built on demand: tools/fuzz joypad_mapping.
#include "tests/fuzz/fuzz_support.h"

#include "core/input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = (fuzz_set_up_core(), true);
	(void)ready;
	static Input *input = memnew<Input>();
	if (p_size < 1 || p_size > (1 << 14)) {
		return 0;
	}
	const String text = fuzz_text(p_data + 1, p_size - 1);
	if (p_data[0] & 1) {
		input->load_ignored_devices(text);
		input->should_ignore_device(int(p_data[0]) << 8, int(p_size));
		return 0;
	}
	input->parse_mapping(text);
	const String guid = text.get_slice(",", 0);
	input->joy_connection_changed(0, true, "Fuzz Pad", guid);
	// Raw events picked by the input's own bytes, with indices out of range as well.
	for (size_t i = 1; i + 1 < p_size && i < 64; i += 2) {
		const int value = int(int8_t(p_data[i + 1]));
		switch (p_data[i] % 3) {
			case 0:
				input->joy_button(0, JoyButton(p_data[i] / 3), value > 0);
				break;
			case 1:
				input->joy_axis(0, JoyAxis(p_data[i] / 3 % 12 - 1), float(value) / 127.0f);
				break;
			default:
				input->joy_hat(0, value & 15);
				break;
		}
	}
	input->joy_connection_changed(0, false, "");
	input->remove_joy_mapping(guid);
	input->flush_buffered_events();
	return 0;
}
