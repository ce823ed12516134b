// Input: the joypad mapping database and the raw button, axis and hat entries of the drivers.
#include "core/input/input.h"

#include "core/input/joypad_mapping_database.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"

namespace {

const char *const joypad_button_output_names[] = {
	"a",
	"b",
	"x",
	"y",
	"back",
	"guide",
	"start",
	"leftstick",
	"rightstick",
	"leftshoulder",
	"rightshoulder",
	"dpup",
	"dpdown",
	"dpleft",
	"dpright",
	"misc1",
	"paddle1",
	"paddle2",
	"paddle3",
	"paddle4",
	"touchpad",
	"misc2",
	"misc3",
	"misc4",
	"misc5",
	"misc6",
};

const char *const joypad_axis_output_names[] = {
	"leftx",
	"lefty",
	"rightx",
	"righty",
	"lefttrigger",
	"righttrigger",
};

JoyButton joypad_button_from_name(const String &p_name) {
	for (int i = 0; i < int(JoyButton::SDL_MAX); i++) {
		if (p_name == joypad_button_output_names[i]) {
			return JoyButton(i);
		}
	}
	return JoyButton::INVALID;
}

JoyAxis joypad_axis_from_name(const String &p_name) {
	for (int i = 0; i < int(JoyAxis::SDL_MAX); i++) {
		if (p_name == joypad_axis_output_names[i]) {
			return JoyAxis(i);
		}
	}
	return JoyAxis::INVALID;
}

// Decimal digits only; any other character is passed over, so "q" reads as 0.
int32_t joypad_mapping_digits(const String &p_text) {
	int64_t value = 0;
	for (int i = 0; i < p_text.length(); i++) {
		const char32_t c = p_text[i];
		if (c >= '0' && c <= '9') {
			// Mapping numbers are small; clamp long runs instead of overflowing.
			value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
		}
	}
	return int32_t(value);
}

// The up, right, down and left bits of a hat mask, in the order their events are sent.
const int32_t joypad_hat_direction_bits[4] = { 1, 2, 4, 8 };
const JoyButton joypad_hat_default_buttons[4] = { JoyButton::DPAD_UP, JoyButton::DPAD_RIGHT, JoyButton::DPAD_DOWN,
	JoyButton::DPAD_LEFT };

bool joypad_span_accepts(Input::JoyAxisSpan p_span, float p_value) {
	switch (p_span) {
		case Input::JoyAxisSpan::FULL:
			return true;
		case Input::JoyAxisSpan::POSITIVE_HALF:
			return p_value >= 0.0f;
		case Input::JoyAxisSpan::NEGATIVE_HALF:
			return p_value < 0.0f;
	}
	return false;
}

} // namespace

void Input::parse_mapping(const String &p_mapping) {
	MutexLock lock(mutex);
	const PackedStringArray pieces = p_mapping.split(",");
	if (pieces.size() < 2) {
		return;
	}
	JoypadMapping mapping;
	mapping.guid = pieces[0];
	mapping.name = pieces[1];

	for (int64_t i = 2; i < pieces.size(); i++) {
		const String &piece = pieces[i];
		if (piece.is_empty()) {
			continue;
		}
		const PackedStringArray parts = piece.split(":");
		String output = parts[0].replace(" ", "");
		String input = parts.size() > 1 ? parts[1].replace(" ", "") : String();
		if (output.is_empty() || input.length() < 2 || output == "platform" || output == "hint") {
			continue;
		}

		JoyAxisSpan output_span = JoyAxisSpan::FULL;
		if (output[0] == '+' || output[0] == '-') {
			ERR_CONTINUE_MSG(output.length() < 2,
					vformat("Invalid output entry \"%s\" in mapping:\n%s", piece, p_mapping));
			output_span = output[0] == '+' ? JoyAxisSpan::POSITIVE_HALF : JoyAxisSpan::NEGATIVE_HALF;
			output = output.substr(1);
		}
		JoyAxisSpan input_span = JoyAxisSpan::FULL;
		if (input[0] == '+' || input[0] == '-') {
			input_span = input[0] == '+' ? JoyAxisSpan::POSITIVE_HALF : JoyAxisSpan::NEGATIVE_HALF;
			input = input.substr(1);
		}
		const bool inverted = input.length() > 0 && input[input.length() - 1] == '~';
		if (inverted) {
			input = input.substr(0, input.length() - 1);
		}

		const JoyButton output_button = joypad_button_from_name(output);
		const JoyAxis output_axis = joypad_axis_from_name(output);
		if (output_button == JoyButton::INVALID && output_axis == JoyAxis::INVALID) {
			if (is_verbose_printing_enabled()) {
				print_line(vformat("Unrecognized output string \"%s\" in mapping:\n%s", output, p_mapping));
			}
			continue;
		}

		JoypadBinding binding;
		const char32_t input_type = input.is_empty() ? 0 : input[0];
		if (input_type == 'b') {
			binding.input_kind = JoyBindingKind::BUTTON;
			binding.input_index = joypad_mapping_digits(input.substr(1));
		} else if (input_type == 'a') {
			binding.input_kind = JoyBindingKind::AXIS;
			binding.input_index = joypad_mapping_digits(input.substr(1));
			binding.input_span_or_mask = int32_t(input_span);
			binding.input_inverted = inverted;
		} else if (input_type == 'h') {
			ERR_CONTINUE_MSG(input.length() != 4 || input[2] != '.',
					vformat("Invalid had input \"%s\" in mapping:\n%s", input, p_mapping));
			binding.input_kind = JoyBindingKind::HAT;
			binding.input_index = joypad_mapping_digits(input.substr(1, 1));
			binding.input_span_or_mask = joypad_mapping_digits(input.substr(3));
		} else {
			ERR_CONTINUE_MSG(true, vformat("Unrecognized input string \"%s\" in mapping:\n%s", input, p_mapping));
		}

		if (output_button != JoyButton::INVALID) {
			binding.output_kind = JoyBindingKind::BUTTON;
			binding.output_index = int32_t(output_button);
			binding.output_span = JoyAxisSpan::FULL;
		} else {
			binding.output_kind = JoyBindingKind::AXIS;
			binding.output_index = int32_t(output_axis);
			binding.output_span = output_span;
		}
		mapping.bindings.push_back(binding);
	}
	joy_mappings.push_back(mapping);
}

void Input::_apply_joypad_mapping(JoypadEntry &r_entry, int32_t p_index) {
	if (p_index >= 0 && p_index < int32_t(joy_mappings.size()) && String(r_entry.guid) != "__XINPUT_DEVICE__") {
		r_entry.name = joy_mappings[p_index].name;
	}
	r_entry.mapping = p_index;
}

void Input::add_joy_mapping(const String &p_mapping, bool p_update_existing) {
	const int64_t before = joy_mappings.size();
	parse_mapping(p_mapping);
	if (!p_update_existing || joy_mappings.size() == before) {
		return;
	}
	const String guid = p_mapping.get_slice(",", 0);
	const int32_t index = int32_t(joy_mappings.size() - 1);
	for (KeyValue<int32_t, JoypadEntry> &E : joy_names) {
		if (String(E.value.guid) == guid) {
			_apply_joypad_mapping(E.value, index);
		}
	}
}

void Input::remove_joy_mapping(const String &p_guid) {
	Vector<int32_t> removed; // highest first
	for (int64_t i = joy_mappings.size() - 1; i >= 0; i--) {
		if (joy_mappings[i].guid == p_guid) {
			joy_mappings.remove_at(i);
			removed.push_back(int32_t(i));
		}
	}
	if (removed.is_empty()) {
		return;
	}
	const int32_t lowest = removed[removed.size() - 1];
	for (KeyValue<int32_t, JoypadEntry> &E : joy_names) {
		const int32_t mapping = E.value.mapping;
		if (mapping < lowest) {
			continue;
		}
		int32_t new_index = mapping;
		for (const int32_t index : removed) {
			if (index == mapping) {
				new_index = -1;
				break;
			}
			if (index < mapping) {
				new_index--;
			}
		}
		_apply_joypad_mapping(E.value, new_index);
	}
}

int32_t Input::get_joy_mapping_index(int p_device) const {
	const JoypadEntry *entry = joy_names.getptr(p_device);
	return entry ? entry->mapping : -1;
}

bool Input::should_ignore_device(int p_vendor_id, int p_product_id) const {
	const uint32_t key = (uint32_t(p_vendor_id) << 16) | (uint32_t(p_product_id) & 0xFFFF);
	return ignored_devices.has(key);
}

void Input::load_ignored_devices(const String &p_list) {
	const PackedStringArray pairs = p_list.split(",");
	for (const String &pair : pairs) {
		const PackedStringArray ids = pair.split("/");
		if (ids.size() < 2) {
			continue;
		}
		if (is_verbose_printing_enabled()) {
			print_line(vformat("Device Ignored -- Vendor: %s Product: %s", ids[0], ids[1]));
		}
		const uint16_t vendor = uint16_t(ids[0].hex_to_int());
		const uint16_t product = uint16_t(ids[1].hex_to_int());
		const uint16_t swapped_vendor = uint16_t((vendor << 8) | (vendor >> 8));
		const uint16_t swapped_product = uint16_t((product << 8) | (product >> 8));
		ignored_devices.insert((uint32_t(swapped_vendor) << 16) | swapped_product, true);
	}
}

void Input::_load_joypad_mappings() {
	for (const char *const *row = joypad_mapping_database; *row; row++) {
		parse_mapping(String::utf8(*row));
	}
	const OS *os = OS::get_singleton();
	if (!os) {
		return;
	}
	const String extra_mappings = os->get_environment("SDL_GAMECONTROLLERCONFIG");
	for (const String &line : extra_mappings.split("\n")) {
		if (!line.is_empty()) {
			parse_mapping(line);
		}
	}
	const String ignored = os->get_environment("SDL_GAMECONTROLLER_IGNORE_DEVICES");
	if (!ignored.is_empty()) {
		load_ignored_devices(ignored);
	}
}

void Input::_send_joy_button_event(int32_t p_device, JoyButton p_button, bool p_pressed) {
	Ref<InputEventJoypadButton> event;
	event.instantiate();
	event->set_device(p_device);
	event->set_button_index(p_button);
	event->set_pressed(p_pressed);
	parse_input_event(event);
}

void Input::_send_joy_motion_event(int32_t p_device, JoyAxis p_axis, float p_value) {
	Ref<InputEventJoypadMotion> event;
	event.instantiate();
	event->set_device(p_device);
	event->set_axis(p_axis);
	event->set_axis_value(p_value);
	parse_input_event(event);
}

Input::MappedJoyEvent Input::_get_mapped_button_event(const JoypadMapping &p_mapping, JoyButton p_button) {
	MappedJoyEvent event;
	for (const JoypadBinding &binding : p_mapping.bindings) {
		if (binding.input_kind != JoyBindingKind::BUTTON || binding.input_index != int32_t(p_button)) {
			continue;
		}
		event.kind = binding.output_kind;
		if (binding.output_kind == JoyBindingKind::BUTTON) {
			event.index = binding.output_index;
			return event;
		}
		if (binding.output_kind == JoyBindingKind::AXIS) {
			event.index = binding.output_index;
			event.value = binding.output_span == JoyAxisSpan::NEGATIVE_HALF ? -1.0f : 1.0f;
			return event;
		}
		ERR_PRINT_ONCE("Joypad button mapping error.");
	}
	return event;
}

Input::MappedJoyEvent Input::_get_mapped_axis_event(const JoypadMapping &p_mapping, JoyAxis p_axis, float p_value,
		JoyAxisSpan &r_output_span) {
	MappedJoyEvent event;
	for (const JoypadBinding &binding : p_mapping.bindings) {
		if (binding.input_kind != JoyBindingKind::AXIS || binding.input_index != int32_t(p_axis)) {
			continue;
		}
		const float value = binding.input_inverted ? -p_value : p_value;
		const JoyAxisSpan input_span = JoyAxisSpan(binding.input_span_or_mask);
		if (!joypad_span_accepts(input_span, value)) {
			continue;
		}
		float shifted = value;
		if (input_span == JoyAxisSpan::FULL) {
			shifted = (value + 1.0f) * 0.5f;
		} else if (input_span == JoyAxisSpan::NEGATIVE_HALF) {
			shifted = value + 1.0f;
		}
		event.kind = binding.output_kind;
		if (binding.output_kind == JoyBindingKind::BUTTON) {
			event.index = binding.output_index;
			if (input_span == JoyAxisSpan::NEGATIVE_HALF) {
				event.value = 1.0f - shifted;
			} else if (input_span == JoyAxisSpan::FULL) {
				event.value = shifted * 2.0f - 1.0f;
			} else {
				event.value = shifted;
			}
			return event;
		}
		if (binding.output_kind == JoyBindingKind::AXIS) {
			event.index = binding.output_index;
			r_output_span = binding.output_span;
			if (binding.output_span == input_span) {
				event.value = value;
			} else if (binding.output_span == JoyAxisSpan::POSITIVE_HALF) {
				event.value = shifted;
			} else if (binding.output_span == JoyAxisSpan::NEGATIVE_HALF) {
				event.value = shifted - 1.0f;
			} else {
				event.value = shifted * 2.0f - 1.0f;
			}
			return event;
		}
		ERR_PRINT_ONCE("Joypad axis mapping error.");
	}
	return event;
}

void Input::_get_mapped_hat_events(const JoypadMapping &p_mapping, int32_t p_hat, MappedJoyEvent r_events[4]) {
	for (const JoypadBinding &binding : p_mapping.bindings) {
		if (binding.input_kind != JoyBindingKind::HAT || binding.input_index != p_hat) {
			continue;
		}
		int direction = -1;
		for (int i = 0; i < 4; i++) {
			if (binding.input_span_or_mask == joypad_hat_direction_bits[i]) {
				direction = i;
			}
		}
		if (direction == -1) {
			ERR_PRINT_ONCE("Joypad button mapping error.");
			continue;
		}
		MappedJoyEvent &event = r_events[direction];
		event.kind = binding.output_kind;
		if (binding.output_kind == JoyBindingKind::BUTTON) {
			event.index = binding.output_index;
		} else if (binding.output_kind == JoyBindingKind::AXIS) {
			event.index = binding.output_index;
			event.value = binding.output_span == JoyAxisSpan::NEGATIVE_HALF ? -1.0f : 1.0f;
		} else {
			ERR_PRINT_ONCE("Joypad button mapping error.");
		}
	}
}

void Input::joy_button(int p_device, JoyButton p_button, bool p_pressed) {
	MutexLock lock(mutex);
	if (_is_joypad_input_ignored()) {
		return;
	}
	JoypadEntry &entry = joy_names[p_device];
	ERR_FAIL_INDEX((int)p_button, (int)JoyButton::MAX);
	if (entry.last_buttons[int(p_button)] == p_pressed) {
		return;
	}
	entry.last_buttons[int(p_button)] = p_pressed;
	if (entry.mapping == -1) {
		_send_joy_button_event(p_device, p_button, p_pressed);
		return;
	}
	const MappedJoyEvent mapped = _get_mapped_button_event(joy_mappings[entry.mapping], p_button);
	if (mapped.kind == JoyBindingKind::BUTTON) {
		_send_joy_button_event(p_device, JoyButton(mapped.index), p_pressed);
	} else if (mapped.kind == JoyBindingKind::AXIS) {
		_send_joy_motion_event(p_device, JoyAxis(mapped.index), p_pressed ? mapped.value : 0.0f);
	}
}

void Input::joy_axis(int p_device, JoyAxis p_axis, float p_value) {
	MutexLock lock(mutex);
	if (_is_joypad_input_ignored()) {
		return;
	}
	ERR_FAIL_INDEX((int)p_axis, (int)JoyAxis::MAX);
	JoypadEntry &entry = joy_names[p_device];
	if (entry.last_axes[int(p_axis)] == p_value) {
		return;
	}
	entry.last_axes[int(p_axis)] = p_value;
	if (entry.mapping == -1) {
		_send_joy_motion_event(p_device, p_axis, p_value);
		return;
	}
	JoyAxisSpan output_span = JoyAxisSpan::FULL;
	const MappedJoyEvent mapped = _get_mapped_axis_event(joy_mappings[entry.mapping], p_axis, p_value, output_span);
	if (mapped.kind == JoyBindingKind::BUTTON) {
		const JoyButton button = JoyButton(mapped.index);
		const bool pressed = mapped.value > 0.5f;
		if (pressed != is_joy_button_pressed(p_device, button)) {
			_send_joy_button_event(p_device, button, pressed);
		}
		// A stick driving the D-pad cannot hold both ends at once.
		JoyButton opposite = JoyButton::INVALID;
		if (button == JoyButton::DPAD_UP) {
			opposite = JoyButton::DPAD_DOWN;
		} else if (button == JoyButton::DPAD_DOWN) {
			opposite = JoyButton::DPAD_UP;
		} else if (button == JoyButton::DPAD_LEFT) {
			opposite = JoyButton::DPAD_RIGHT;
		} else if (button == JoyButton::DPAD_RIGHT) {
			opposite = JoyButton::DPAD_LEFT;
		}
		if (opposite != JoyButton::INVALID && is_joy_button_pressed(p_device, opposite)) {
			_send_joy_button_event(p_device, opposite, false);
		}
	} else if (mapped.kind == JoyBindingKind::AXIS) {
		float value = mapped.value;
		const JoyAxis axis = JoyAxis(mapped.index);
		if (output_span == JoyAxisSpan::FULL && (axis == JoyAxis::TRIGGER_LEFT || axis == JoyAxis::TRIGGER_RIGHT)) {
			value = value * 0.5f + 0.5f;
		}
		_send_joy_motion_event(p_device, axis, value);
	}
}

void Input::joy_hat(int p_device, int p_hat_mask) {
	MutexLock lock(mutex);
	if (_is_joypad_input_ignored()) {
		return;
	}
	JoypadEntry &entry = joy_names[p_device];
	MappedJoyEvent events[4];
	for (int i = 0; i < 4; i++) {
		events[i].kind = JoyBindingKind::BUTTON;
		events[i].index = int32_t(joypad_hat_default_buttons[i]);
	}
	if (entry.mapping != -1) {
		_get_mapped_hat_events(joy_mappings[entry.mapping], 0, events);
	}
	for (int i = 0; i < 4; i++) {
		const int32_t bit = joypad_hat_direction_bits[i];
		if ((p_hat_mask & bit) == (entry.hat_state & bit)) {
			continue;
		}
		const bool set = (p_hat_mask & bit) != 0;
		if (events[i].kind == JoyBindingKind::BUTTON) {
			_send_joy_button_event(p_device, JoyButton(events[i].index), set);
		} else if (events[i].kind == JoyBindingKind::AXIS) {
			_send_joy_motion_event(p_device, JoyAxis(events[i].index), set ? events[i].value : 0.0f);
		}
	}
	entry.hat_state = p_hat_mask;
}
