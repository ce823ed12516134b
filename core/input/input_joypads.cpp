// Input: joypad connection records, axis values, vibration requests and lights.
#include "core/input/input.h"

#include "core/input/joypad_motion_filter.h"
#include "core/object/message_queue.h"
#include "core/os/os.h"
#include "core/variant/array.h"

#include <cmath>

namespace {

// A GUID for a device whose driver gave none: the low bytes of up to 16 name characters, in hex.
String joypad_guid_from_name(const String &p_name) {
	String guid;
	const int count = std::min(p_name.length(), 16);
	for (int i = 0; i < count; i++) {
		guid += String::num_int64(int64_t(p_name[i]) & 0xFF, 16).lpad(2, "0");
	}
	return guid;
}

float joypad_srgb_to_linear(float p_channel) {
	return p_channel < 0.04045f ? p_channel / 12.92f : std::pow((p_channel + 0.055f) / 1.055f, 2.4f);
}

} // namespace

int Input::find_free_joy_id() const {
	for (int id = 0; id < MAX_JOYPADS; id++) {
		const JoypadEntry *entry = joy_names.getptr(id);
		if (!entry || !entry->connected) {
			return id;
		}
	}
	return -1;
}

void Input::joy_connection_changed(int p_device, bool p_connected, const String &p_name, const String &p_guid,
		const Dictionary &p_info) {
	MutexLock lock(mutex);
	if (!p_connected) {
		for (KeyValue<StringName, ActionStatus> &E : action_statuses) {
			if (E.value.per_device.erase(p_device)) {
				recompute_action_cache(E.key, E.value);
			}
		}
	}

	JoypadEntry entry;
	if (p_connected) {
		entry.name = p_name;
		entry.guid = p_guid.is_empty() ? joypad_guid_from_name(p_name) : p_guid;
		entry.connected = true;
		entry.info = p_info;
		int32_t mapping = -1;
		if (bool(p_info.get("mapping_handled", false))) {
			entry.known = true;
		} else {
			for (int64_t i = 0; i < joy_mappings.size(); i++) {
				if (joy_mappings[i].guid == String(entry.guid)) {
					mapping = int32_t(i);
					entry.known = true;
					break;
				}
			}
		}
		entry.info.erase("mapping_handled");
		_apply_joypad_mapping(entry, mapping);
	} else {
		for (int button = 0; button < int(JoyButton::MAX); button++) {
			pressed_joy_buttons.erase(uint32_t(button) | (uint32_t(p_device) << 20));
		}
		for (int axis = 0; axis < int(JoyAxis::MAX); axis++) {
			_set_joy_axis_value(p_device, JoyAxis(axis), 0.0f);
		}
		_remove_joy_motion(p_device);
	}
	joy_names[p_device] = entry;

	CallQueue *queue = MessageQueue::get_singleton();
	if (queue) {
		const Variant signal_name = StringName("joy_connection_changed");
		const Variant device = p_device;
		const Variant connected = p_connected;
		const Variant *arguments[] = { &signal_name, &device, &connected };
		queue->push_callp(this, "emit_signal", arguments, 3);
	}
}

void Input::attach_joy_features(int p_device, JoypadFeatures *p_features) {
	JoypadEntry *entry = joy_names.getptr(p_device);
	if (!entry) {
		return;
	}
	entry->features = p_features;
	if (!p_features) {
		return;
	}
	if (p_features->has_joy_vibration()) {
		entry->has_vibration = true;
	}
	if (p_features->has_joy_light()) {
		entry->has_light = true;
	}
	if (!p_features->has_joy_motion_sensors()) {
		return;
	}
	JoypadMotion &motion = joy_motion[p_device];
	if (motion.filter) {
		motion.filter->reset();
	} else {
		motion.filter = new JoypadMotionFilter();
	}
	motion.last_update_msec = _ticks_usec() / 1000;
}

bool Input::is_joy_known(int p_device) {
	const JoypadEntry *entry = joy_names.getptr(p_device);
	return entry && entry->known;
}

String Input::get_joy_name(int p_device) {
	MutexLock lock(mutex);
	return joy_names[p_device].name;
}

String Input::get_joy_guid(int p_device) const {
	ERR_FAIL_COND_V(!joy_names.has(p_device), "");
	return joy_names[p_device].guid;
}

Dictionary Input::get_joy_info(int p_device) const {
	ERR_FAIL_COND_V(!joy_names.has(p_device), Dictionary());
	return joy_names[p_device].info;
}

Array Input::get_connected_joypads() {
	Array joypads;
	joypads.set_typed(Variant::INT, StringName(), Variant());
	for (const KeyValue<int32_t, JoypadEntry> &E : joy_names) {
		if (E.value.connected) {
			joypads.push_back(E.key);
		}
	}
	return joypads;
}

void Input::start_joy_vibration(int p_device, float p_weak_magnitude, float p_strong_magnitude, float p_duration) {
	MutexLock lock(mutex);
	if (_is_joypad_input_ignored()) {
		return;
	}
	// Written so that a magnitude that is not a number is refused as well.
	if (!(p_weak_magnitude >= 0.0f && p_weak_magnitude <= 1.0f) ||
			!(p_strong_magnitude >= 0.0f && p_strong_magnitude <= 1.0f)) {
		return;
	}
	joy_vibrations[p_device] = JoyVibration{ p_weak_magnitude, p_strong_magnitude, p_duration, _ticks_usec() };
}

void Input::stop_joy_vibration(int p_device) {
	MutexLock lock(mutex);
	joy_vibrations[p_device] = JoyVibration{ 0.0f, 0.0f, 0.0f, _ticks_usec() };
}

Vector2 Input::get_joy_vibration_strength(int p_device) {
	const JoyVibration *vibration = joy_vibrations.getptr(p_device);
	return vibration ? Vector2(vibration->weak_magnitude, vibration->strong_magnitude) : Vector2();
}

float Input::get_joy_vibration_duration(int p_device) {
	const JoyVibration *vibration = joy_vibrations.getptr(p_device);
	return vibration ? vibration->duration : 0.0f;
}

uint64_t Input::get_joy_vibration_start_usec(int p_device) {
	const JoyVibration *vibration = joy_vibrations.getptr(p_device);
	return vibration ? vibration->start_usec : 0;
}

float Input::get_joy_vibration_remaining_duration(int p_device) {
	MutexLock lock(mutex);
	const JoypadEntry *entry = joy_names.getptr(p_device);
	const JoyVibration *vibration = joy_vibrations.getptr(p_device);
	if (!entry || !entry->has_vibration || !vibration ||
			(vibration->weak_magnitude == 0.0f && vibration->strong_magnitude == 0.0f)) {
		return 0.0f;
	}
	if (vibration->duration < 0.0f) {
		return 0.0f;
	}
	// The longest rumble a driver can ask for is 65535 ms.
	const double longest = double(65.535f);
	const double duration = vibration->duration == 0.0f ? longest : std::min(double(vibration->duration), longest);
	const double elapsed = double(_ticks_usec() - vibration->start_usec) / 1000000.0;
	return float(std::max(duration - elapsed, 0.0));
}

bool Input::is_joy_vibrating(int p_device) {
	return get_joy_vibration_remaining_duration(p_device) > 0.0f;
}

bool Input::has_joy_vibration(int p_device) const {
	MutexLock lock(mutex);
	const JoypadEntry *entry = joy_names.getptr(p_device);
	return entry && entry->has_vibration;
}

void Input::set_joy_light(int p_device, const Color &p_color) {
	MutexLock lock(mutex);
	if (_is_joypad_input_ignored()) {
		return;
	}
	const JoypadEntry *entry = joy_names.getptr(p_device);
	if (!entry || !entry->has_light || !entry->features) {
		return;
	}
	const Color linear(joypad_srgb_to_linear(p_color.r), joypad_srgb_to_linear(p_color.g),
			joypad_srgb_to_linear(p_color.b), p_color.a);
	entry->features->set_joy_light(linear);
}

bool Input::has_joy_light(int p_device) const {
	const JoypadEntry *entry = joy_names.getptr(p_device);
	return entry && entry->has_light;
}
