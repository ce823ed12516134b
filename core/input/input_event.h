// The InputEvent family: every key, button, motion, touch, gesture, MIDI message and action event.
#pragma once

#include "core/input/input_enums.h"
#include "core/io/resource.h"
#include "core/math/vector2.h"
#include "core/object/type_info.h"
#include "core/os/keyboard.h"
#include "core/string/string_name.h"

#include <cstdint>

class Shortcut;
struct Transform2D;

VARIANT_ENUM_CAST(Key);
VARIANT_ENUM_CAST(KeyLocation);
VARIANT_ENUM_CAST(MouseButton);
VARIANT_BITFIELD_CAST(MouseButtonMask);
VARIANT_ENUM_CAST(JoyButton);
VARIANT_ENUM_CAST(JoyAxis);
VARIANT_ENUM_CAST(MIDIMessage);
VARIANT_BITFIELD_CAST(KeyModifierMask);

// The concrete class of an event, so that Input and the action map can branch without casts.
enum InputEventKind : int32_t {
	KIND_INVALID = -1,
	KIND_KEY,
	KIND_MOUSE_BUTTON,
	KIND_MOUSE_MOTION,
	KIND_JOYPAD_MOTION,
	KIND_JOYPAD_BUTTON,
	KIND_SCREEN_TOUCH,
	KIND_SCREEN_DRAG,
	KIND_MAGNIFY_GESTURE,
	KIND_PAN_GESTURE,
	KIND_MIDI,
	KIND_SHORTCUT,
	KIND_ACTION,
};

// Every piece of user input travels as one of these. Being a resource, an event is also a stored
// value: the action map keeps its events in the project settings.
class InputEvent : public Resource {
	ZMCLASS(InputEvent, Resource);

	int32_t device = 0;

protected:
	// Set once by each concrete event class: the action walk compares kinds of every stored event,
	// so this is a field rather than a virtual call.
	InputEventKind event_kind = KIND_INVALID;
	bool canceled = false;
	bool pressed = false;

	static void _bind_methods();

public:
	enum {
		DEVICE_ID_EMULATION = -1,
		DEVICE_ID_KEYBOARD = 16,
		DEVICE_ID_MOUSE = 32,
	};

	void set_device(int32_t p_device) { device = p_device; }
	int32_t get_device() const { return device; }

	bool is_action(const StringName &p_action, bool p_exact_match = false) const;
	bool is_action_pressed(const StringName &p_action, bool p_allow_echo = false, bool p_exact_match = false) const;
	bool is_action_released(const StringName &p_action, bool p_exact_match = false) const;
	float get_action_strength(const StringName &p_action, bool p_exact_match = false) const;
	float get_action_raw_strength(const StringName &p_action, bool p_exact_match = false) const;

	bool is_canceled() const { return canceled; }
	bool is_pressed() const { return pressed && !canceled; }
	bool is_released() const { return !pressed && !canceled; }

	virtual bool is_echo() const { return false; }
	virtual String as_text() const = 0;
	virtual Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset = Vector2()) const;
	// This event is the one stored in an action; each out-value is written only when given.
	virtual bool match_for_action(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone,
			bool *r_pressed, float *r_strength, float *r_raw_strength) const;
	virtual bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const;
	virtual bool is_action_type() const { return false; }
	// Merges a later event into this one when both describe one continuous motion.
	virtual bool accumulate(const Ref<InputEvent> & /*p_event*/) { return false; }
	InputEventKind get_event_kind() const { return event_kind; }

	// The event as the concrete class of its kind, or null: a kind test is cheaper than a class test.
	template <typename T>
	static const T *of_kind(const Ref<InputEvent> &p_event, InputEventKind p_kind) {
		return p_event.is_valid() && p_event->event_kind == p_kind ? static_cast<const T *>(p_event.ptr()) : nullptr;
	}
};

class InputEventFromWindow : public InputEvent {
	ZMCLASS(InputEventFromWindow, InputEvent);

	int64_t window_id = 0;

protected:
	static void _bind_methods();

public:
	void set_window_id(int64_t p_id) { window_id = p_id; }
	int64_t get_window_id() const { return window_id; }
};

// The Command key is the command-or-control key on this platform, so autoremapping holds Meta.
class InputEventWithModifiers : public InputEventFromWindow {
	ZMCLASS(InputEventWithModifiers, InputEventFromWindow);

	bool command_or_control_autoremap = false;
	bool shift_pressed = false;
	bool alt_pressed = false;
	bool meta_pressed = false;
	bool ctrl_pressed = false;

protected:
	static void _bind_methods();
	void _validate_property(PropertyInfo &p_property) const;

public:
	void set_command_or_control_autoremap(bool p_enabled);
	bool is_command_or_control_autoremap() const { return command_or_control_autoremap; }
	bool is_command_or_control_pressed() const { return meta_pressed; }
	void set_shift_pressed(bool p_pressed) { shift_pressed = p_pressed; }
	bool is_shift_pressed() const { return shift_pressed; }
	void set_alt_pressed(bool p_pressed) { alt_pressed = p_pressed; }
	bool is_alt_pressed() const { return alt_pressed; }
	void set_ctrl_pressed(bool p_pressed);
	bool is_ctrl_pressed() const { return ctrl_pressed; }
	void set_meta_pressed(bool p_pressed);
	bool is_meta_pressed() const { return meta_pressed; }

	void copy_modifiers_from(const InputEventWithModifiers &p_other);
	BitField<KeyModifierMask> get_modifiers_mask() const;
	// The held modifiers' names joined with "+": "Ctrl+Shift+Command".
	String modifiers_as_text() const;

	String as_text() const override { return modifiers_as_text(); }
	String _to_string() override { return as_text(); }
};

class InputEventKey : public InputEventWithModifiers {
	ZMCLASS(InputEventKey, InputEventWithModifiers);

	Key keycode = Key::NONE;
	Key physical_keycode = Key::NONE;
	Key key_label = Key::NONE;
	uint32_t unicode = 0;
	KeyLocation location = KeyLocation::UNSPECIFIED;
	bool echo = false;

	bool _keys_match(const InputEventKey &p_other) const;

protected:
	static void _bind_methods();

public:
	InputEventKey() {
		event_kind = KIND_KEY;
		set_device(DEVICE_ID_KEYBOARD);
	}

	void set_pressed(bool p_pressed) { pressed = p_pressed; }
	void set_keycode(Key p_keycode) { keycode = p_keycode; }
	Key get_keycode() const { return keycode; }
	void set_physical_keycode(Key p_keycode) { physical_keycode = p_keycode; }
	Key get_physical_keycode() const { return physical_keycode; }
	void set_key_label(Key p_label) { key_label = p_label; }
	Key get_key_label() const { return key_label; }
	void set_unicode(char32_t p_unicode) { unicode = p_unicode; }
	char32_t get_unicode() const { return unicode; }
	void set_location(KeyLocation p_location) { location = p_location; }
	KeyLocation get_location() const { return location; }
	void set_echo(bool p_echo) { echo = p_echo; }

	Key get_keycode_with_modifiers() const;
	Key get_physical_keycode_with_modifiers() const;
	Key get_key_label_with_modifiers() const;

	bool is_echo() const override { return echo; }
	String as_text() const override;
	virtual String as_text_physical_keycode() const;
	virtual String as_text_keycode() const;
	virtual String as_text_key_label() const;
	virtual String as_text_location() const;
	String _to_string() override;
	bool match_for_action(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
			float *r_strength, float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }

	static Ref<InputEventKey> create_reference(Key p_keycode_with_modifier_masks, bool p_physical = false);
};

class InputEventMouse : public InputEventWithModifiers {
	ZMCLASS(InputEventMouse, InputEventWithModifiers);

	BitField<MouseButtonMask> button_mask;
	Vector2 position;
	Vector2 global_position;

protected:
	static void _bind_methods();
	// The fields that both transformed mouse events take over from their source.
	void copy_mouse_fields_to(InputEventMouse &p_target, const Transform2D &p_xform,
			const Vector2 &p_local_offset) const;

public:
	InputEventMouse() { set_device(DEVICE_ID_MOUSE); }

	void set_button_mask(BitField<MouseButtonMask> p_mask) { button_mask = p_mask; }
	BitField<MouseButtonMask> get_button_mask() const { return button_mask; }
	void set_position(const Vector2 &p_position) { position = p_position; }
	Vector2 get_position() const { return position; }
	void set_global_position(const Vector2 &p_position) { global_position = p_position; }
	Vector2 get_global_position() const { return global_position; }
};

class InputEventMouseButton : public InputEventMouse {
	ZMCLASS(InputEventMouseButton, InputEventMouse);

	float factor = 1.0f;
	MouseButton button_index = MouseButton::NONE;
	bool double_click = false;

protected:
	static void _bind_methods();

public:
	void set_factor(float p_factor) { factor = p_factor; }
	float get_factor() const { return factor; }
	void set_button_index(MouseButton p_index) { button_index = p_index; }
	MouseButton get_button_index() const { return button_index; }
	void set_pressed(bool p_pressed) { pressed = p_pressed; }
	void set_canceled(bool p_canceled) { canceled = p_canceled; }
	void set_double_click(bool p_double_click) { double_click = p_double_click; }
	bool is_double_click() const { return double_click; }

	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset = Vector2()) const override;
	bool match_for_action(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
			float *r_strength, float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	String as_text() const override;
	String _to_string() override;
	InputEventMouseButton() { event_kind = KIND_MOUSE_BUTTON; }
};

class InputEventMouseMotion : public InputEventMouse {
	ZMCLASS(InputEventMouseMotion, InputEventMouse);

	Vector2 tilt;
	float pressure = 0.0f;
	Vector2 relative;
	Vector2 screen_relative;
	Vector2 velocity;
	Vector2 screen_velocity;
	bool pen_inverted = false;

protected:
	static void _bind_methods();

public:
	void set_tilt(const Vector2 &p_tilt) { tilt = p_tilt; }
	Vector2 get_tilt() const { return tilt; }
	void set_pressure(float p_pressure) { pressure = p_pressure; }
	float get_pressure() const { return pressure; }
	void set_pen_inverted(bool p_inverted) { pen_inverted = p_inverted; }
	bool get_pen_inverted() const { return pen_inverted; }
	void set_relative(const Vector2 &p_relative) { relative = p_relative; }
	Vector2 get_relative() const { return relative; }
	void set_screen_relative(const Vector2 &p_relative) { screen_relative = p_relative; }
	Vector2 get_screen_relative() const { return screen_relative; }
	void set_velocity(const Vector2 &p_velocity) { velocity = p_velocity; }
	Vector2 get_velocity() const { return velocity; }
	void set_screen_velocity(const Vector2 &p_velocity) { screen_velocity = p_velocity; }
	Vector2 get_screen_velocity() const { return screen_velocity; }

	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset = Vector2()) const override;
	String as_text() const override;
	String _to_string() override;
	bool accumulate(const Ref<InputEvent> &p_event) override;
	InputEventMouseMotion() { event_kind = KIND_MOUSE_MOTION; }
};

class InputEventJoypadMotion : public InputEvent {
	ZMCLASS(InputEventJoypadMotion, InputEvent);

	JoyAxis axis = JoyAxis::LEFT_X;
	float axis_value = 0.0f;

protected:
	static void _bind_methods();

public:
	void set_axis(JoyAxis p_axis);
	JoyAxis get_axis() const { return axis; }
	// Pressed from a magnitude of 0.5 on, whatever an action's deadzone says.
	void set_axis_value(float p_value);
	float get_axis_value() const { return axis_value; }

	bool match_for_action(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
			float *r_strength, float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	String as_text() const override;
	String _to_string() override;
	InputEventJoypadMotion() { event_kind = KIND_JOYPAD_MOTION; }

	static Ref<InputEventJoypadMotion> create_reference(JoyAxis p_axis, float p_value, int p_device = -1);
};

class InputEventJoypadButton : public InputEvent {
	ZMCLASS(InputEventJoypadButton, InputEvent);

	JoyButton button_index = JoyButton::A;
	float pressure = 0.0f;

protected:
	static void _bind_methods();

public:
	void set_button_index(JoyButton p_index) { button_index = p_index; }
	JoyButton get_button_index() const { return button_index; }
	void set_pressure(float p_pressure) { pressure = p_pressure; }
	float get_pressure() const { return pressure; }
	void set_pressed(bool p_pressed) { pressed = p_pressed; }

	bool match_for_action(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
			float *r_strength, float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	String as_text() const override;
	String _to_string() override;
	InputEventJoypadButton() { event_kind = KIND_JOYPAD_BUTTON; }

	static Ref<InputEventJoypadButton> create_reference(JoyButton p_button, int p_device = -1);
};

class InputEventScreenTouch : public InputEventFromWindow {
	ZMCLASS(InputEventScreenTouch, InputEventFromWindow);

	int32_t index = 0;
	Vector2 position;
	bool double_tap = false;

protected:
	static void _bind_methods();

public:
	void set_index(int32_t p_index) { index = p_index; }
	int32_t get_index() const { return index; }
	void set_position(const Vector2 &p_position) { position = p_position; }
	Vector2 get_position() const { return position; }
	void set_pressed(bool p_pressed) { pressed = p_pressed; }
	void set_canceled(bool p_canceled) { canceled = p_canceled; }
	void set_double_tap(bool p_double_tap) { double_tap = p_double_tap; }
	bool is_double_tap() const { return double_tap; }

	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset = Vector2()) const override;
	String as_text() const override;
	String _to_string() override;
	InputEventScreenTouch() { event_kind = KIND_SCREEN_TOUCH; }
};

class InputEventScreenDrag : public InputEventFromWindow {
	ZMCLASS(InputEventScreenDrag, InputEventFromWindow);

	int32_t index = 0;
	Vector2 position;
	Vector2 relative;
	Vector2 screen_relative;
	Vector2 velocity;
	Vector2 screen_velocity;
	Vector2 tilt;
	float pressure = 0.0f;
	bool pen_inverted = false;

protected:
	static void _bind_methods();

public:
	void set_index(int32_t p_index) { index = p_index; }
	int32_t get_index() const { return index; }
	void set_tilt(const Vector2 &p_tilt) { tilt = p_tilt; }
	Vector2 get_tilt() const { return tilt; }
	void set_pressure(float p_pressure) { pressure = p_pressure; }
	float get_pressure() const { return pressure; }
	void set_pen_inverted(bool p_inverted) { pen_inverted = p_inverted; }
	bool get_pen_inverted() const { return pen_inverted; }
	void set_position(const Vector2 &p_position) { position = p_position; }
	Vector2 get_position() const { return position; }
	void set_relative(const Vector2 &p_relative) { relative = p_relative; }
	Vector2 get_relative() const { return relative; }
	void set_screen_relative(const Vector2 &p_relative) { screen_relative = p_relative; }
	Vector2 get_screen_relative() const { return screen_relative; }
	void set_velocity(const Vector2 &p_velocity) { velocity = p_velocity; }
	Vector2 get_velocity() const { return velocity; }
	void set_screen_velocity(const Vector2 &p_velocity) { screen_velocity = p_velocity; }
	Vector2 get_screen_velocity() const { return screen_velocity; }

	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset = Vector2()) const override;
	String as_text() const override;
	String _to_string() override;
	bool accumulate(const Ref<InputEvent> &p_event) override;
	InputEventScreenDrag() { event_kind = KIND_SCREEN_DRAG; }
};

class InputEventAction : public InputEvent {
	ZMCLASS(InputEventAction, InputEvent);

	StringName action;
	float strength = 1.0f;
	int32_t event_index = -1;

protected:
	static void _bind_methods();

public:
	void set_action(const StringName &p_action) { action = p_action; }
	StringName get_action() const { return action; }
	void set_pressed(bool p_pressed) { pressed = p_pressed; }
	void set_strength(float p_strength);
	float get_strength() const { return strength; }
	void set_event_index(int32_t p_index) { event_index = p_index; }
	int32_t get_event_index() const { return event_index; }

	bool match_for_action(const Ref<InputEvent> &p_event, bool p_exact_match, float p_deadzone, bool *r_pressed,
			float *r_strength, float *r_raw_strength) const override;
	bool is_match(const Ref<InputEvent> &p_event, bool p_exact_match = true) const override;
	bool is_action_type() const override { return true; }
	String as_text() const override;
	String _to_string() override;
	InputEventAction() { event_kind = KIND_ACTION; }
	virtual bool is_action_named(const StringName &p_action) const { return action == p_action; }
};

class InputEventGesture : public InputEventWithModifiers {
	ZMCLASS(InputEventGesture, InputEventWithModifiers);

	Vector2 position;

protected:
	static void _bind_methods();

public:
	void set_position(const Vector2 &p_position) { position = p_position; }
	Vector2 get_position() const { return position; }
};

class InputEventMagnifyGesture : public InputEventGesture {
	ZMCLASS(InputEventMagnifyGesture, InputEventGesture);

	float factor = 1.0f;

protected:
	static void _bind_methods();

public:
	void set_factor(float p_factor) { factor = p_factor; }
	float get_factor() const { return factor; }

	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset = Vector2()) const override;
	String as_text() const override;
	String _to_string() override;
	InputEventMagnifyGesture() { event_kind = KIND_MAGNIFY_GESTURE; }
};

class InputEventPanGesture : public InputEventGesture {
	ZMCLASS(InputEventPanGesture, InputEventGesture);

	Vector2 delta;

protected:
	static void _bind_methods();

public:
	void set_delta(const Vector2 &p_delta) { delta = p_delta; }
	Vector2 get_delta() const { return delta; }

	Ref<InputEvent> xformed_by(const Transform2D &p_xform, const Vector2 &p_local_offset = Vector2()) const override;
	String as_text() const override;
	String _to_string() override;
	InputEventPanGesture() { event_kind = KIND_PAN_GESTURE; }
};

// One complete MIDI message. Fields that the message does not use stay 0.
class InputEventMIDI : public InputEvent {
	ZMCLASS(InputEventMIDI, InputEvent);

	int32_t channel = 0;
	MIDIMessage message = MIDIMessage::NONE;
	int32_t pitch = 0;
	int32_t velocity = 0;
	int32_t instrument = 0;
	int32_t pressure = 0;
	int32_t controller_number = 0;
	int32_t controller_value = 0;

protected:
	static void _bind_methods();

public:
	void set_channel(int32_t p_channel) { channel = p_channel; }
	int32_t get_channel() const { return channel; }
	void set_message(MIDIMessage p_message) { message = p_message; }
	MIDIMessage get_message() const { return message; }
	void set_pitch(int32_t p_pitch) { pitch = p_pitch; }
	int32_t get_pitch() const { return pitch; }
	void set_velocity(int32_t p_velocity) { velocity = p_velocity; }
	int32_t get_velocity() const { return velocity; }
	void set_instrument(int32_t p_instrument) { instrument = p_instrument; }
	int32_t get_instrument() const { return instrument; }
	void set_pressure(int32_t p_pressure) { pressure = p_pressure; }
	int32_t get_pressure() const { return pressure; }
	void set_controller_number(int32_t p_controller_number) { controller_number = p_controller_number; }
	int32_t get_controller_number() const { return controller_number; }
	void set_controller_value(int32_t p_controller_value) { controller_value = p_controller_value; }
	int32_t get_controller_value() const { return controller_value; }

	String as_text() const override;
	String _to_string() override;
	InputEventMIDI() { event_kind = KIND_MIDI; }
};

// A whole Shortcut carried as one event; new ones are pressed.
class InputEventShortcut : public InputEvent {
	ZMCLASS(InputEventShortcut, InputEvent);

	Ref<Shortcut> shortcut;

protected:
	static void _bind_methods();

public:
	InputEventShortcut();
	~InputEventShortcut() override;

	void set_shortcut(const Ref<Shortcut> &p_shortcut);
	Ref<Shortcut> get_shortcut() const;

	String as_text() const override;
	String _to_string() override;
};
