// Input: the singleton every input event passes through on its way to the windows.
#pragma once

#include "core/input/input_event.h"
#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/object/object.h"
#include "core/os/mutex.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/dictionary.h"

class JoypadMotionFilter;

// Events wait in a buffer until the next flush (unless accumulation is off); the parse keeps the
// pressed state of keys, buttons and actions and then hands each event to the dispatcher that the
// display server installs. The lock is released around each dispatch so that a dispatcher may call
// back into Input.
class Input : public Object {
	ZMCLASS(Input, Object);

public:
	using EventDispatchFunc = void (*)(const Ref<InputEvent> &p_event);

	enum MouseMode {
		MOUSE_MODE_VISIBLE,
		MOUSE_MODE_HIDDEN,
		MOUSE_MODE_CAPTURED,
		MOUSE_MODE_CONFINED,
		MOUSE_MODE_CONFINED_HIDDEN,
		MOUSE_MODE_MAX,
	};

	enum CursorShape {
		CURSOR_ARROW,
		CURSOR_IBEAM,
		CURSOR_POINTING_HAND,
		CURSOR_CROSS,
		CURSOR_WAIT,
		CURSOR_BUSY,
		CURSOR_DRAG,
		CURSOR_CAN_DROP,
		CURSOR_FORBIDDEN,
		CURSOR_VSIZE,
		CURSOR_HSIZE,
		CURSOR_BDIAGSIZE,
		CURSOR_FDIAGSIZE,
		CURSOR_MOVE,
		CURSOR_VSPLIT,
		CURSOR_HSPLIT,
		CURSOR_HELP,
		CURSOR_MAX,
	};

	// Per-event state is kept for this many events of one action.
	static constexpr int MAX_EVENT = 32;

	// Installed by the display server, which core cannot include; null until one exists, and then
	// the forwarding operations answer neutral values.
	static inline void (*set_mouse_mode_hook)(MouseMode p_mode) = nullptr;
	static inline MouseMode (*get_mouse_mode_hook)() = nullptr;
	static inline void (*set_mouse_mode_override_hook)(MouseMode p_mode) = nullptr;
	static inline MouseMode (*get_mouse_mode_override_hook)() = nullptr;
	static inline void (*set_mouse_mode_override_enabled_hook)(bool p_enabled) = nullptr;
	static inline bool (*is_mouse_mode_override_enabled_hook)() = nullptr;
	static inline void (*warp_mouse_hook)(const Vector2 &p_position) = nullptr;
	static inline CursorShape (*get_current_cursor_shape_hook)() = nullptr;
	static inline void (*set_custom_mouse_cursor_hook)(const Ref<Resource> &p_cursor, CursorShape p_shape,
			const Vector2 &p_hotspot) = nullptr;

	struct DeviceContribution {
		bool pressed[MAX_EVENT] = {};
		float strength[MAX_EVENT] = {};
		float raw_strength[MAX_EVENT] = {};
		InputEventKind event_kind[MAX_EVENT] = {};
	};

	struct ActionStatus {
		uint64_t press_physics_frame = UINT64_MAX;
		uint64_t press_process_frame = UINT64_MAX;
		uint64_t release_physics_frame = UINT64_MAX;
		uint64_t release_process_frame = UINT64_MAX;
		ObjectID press_event_id;
		ObjectID release_event_id;
		bool exact = true;
		bool script_pressed = false;
		float script_strength = 0.0f;
		HashMap<int32_t, DeviceContribution> per_device;
		bool cached_pressed = false;
		float cached_strength = 0.0f;
		float cached_raw_strength = 0.0f;
	};

	// A velocity averaged over at least `min_ref_time`, forgotten after `max_ref_time` of rest.
	struct VelocityEstimator {
		uint64_t last_tick = 0;
		Vector2 velocity;
		Vector2 screen_velocity;
		Vector2 accum;
		Vector2 screen_accum;
		float accum_time = 0.0f;
		float min_ref_time = 0.1f;
		float max_ref_time = 3.0f;

		void update(const Vector2 &p_delta, const Vector2 &p_screen_delta);
		void reset();
	};

	static constexpr int MAX_JOYPADS = 16;

	// What a joypad driver offers beyond buttons and axes. The driver owns these objects and must
	// detach them (attach_joy_features with null) before it goes.
	class JoypadFeatures {
	public:
		virtual ~JoypadFeatures() {}
		virtual bool has_joy_vibration() const { return false; }
		virtual bool has_joy_light() const { return false; }
		virtual void set_joy_light(const Color &) {}
		virtual bool has_joy_motion_sensors() const { return false; }
		virtual void set_joy_motion_sensors_enabled(bool) {}
	};

	enum class JoyBindingKind : int32_t {
		BUTTON,
		AXIS,
		HAT,
		NONE,
	};

	enum class JoyAxisSpan : int32_t {
		NEGATIVE_HALF = -1,
		FULL = 0,
		POSITIVE_HALF = 1,
	};

	struct JoypadBinding {
		JoyBindingKind input_kind = JoyBindingKind::NONE;
		int32_t input_index = 0;
		int32_t input_span_or_mask = 0; // a JoyAxisSpan for axes, a direction mask for hats
		bool input_inverted = false;
		JoyBindingKind output_kind = JoyBindingKind::NONE;
		int32_t output_index = 0;
		JoyAxisSpan output_span = JoyAxisSpan::FULL;
	};

	struct JoypadMapping {
		String guid;
		String name;
		Vector<JoypadBinding> bindings;
	};

	struct MappedJoyEvent {
		JoyBindingKind kind = JoyBindingKind::NONE;
		int32_t index = -1;
		float value = 0.0f;
	};

	struct JoypadEntry {
		StringName name;
		StringName guid;
		bool connected = false;
		bool known = false;
		bool last_buttons[int(JoyButton::MAX)] = {};
		float last_axes[int(JoyAxis::MAX)] = {};
		int32_t mapping = -1;
		int32_t hat_state = 0;
		Dictionary info;
		bool has_light = false;
		bool has_vibration = false;
		JoypadFeatures *features = nullptr;
	};

	struct JoyVibration {
		float weak_magnitude = 0.0f;
		float strong_magnitude = 0.0f;
		float duration = 0.0f;
		uint64_t start_usec = 0;
	};

	struct JoypadMotion {
		bool sensors_enabled : 1 = false;
		bool calibrating : 1 = false;
		bool calibrated : 1 = false;
		float rate = 0.0f;
		uint64_t last_update_msec = 0;
		JoypadMotionFilter *filter = nullptr; // owned; freed when the joypad goes
	};

private:
	static inline Input *singleton = nullptr;

	// Recursive: a dispatcher may parse new events or query state on the same thread.
	mutable Mutex mutex;

	int64_t mouse_button_mask = 0;
	// Sets of held codes; only membership and emptiness are asked.
	HashMap<uint32_t, bool> pressed_key_labels;
	HashMap<uint32_t, bool> pressed_physical_keycodes;
	HashMap<uint32_t, bool> pressed_keycodes;
	HashMap<uint32_t, bool> pressed_joy_buttons;
	HashMap<uint32_t, float> joy_axis_values;
	Vector2 mouse_position;
	bool legacy_just_pressed = false;
	bool application_focused = true;
	bool ignore_joypad_on_unfocused_application = false;
	HashMap<StringName, ActionStatus> action_statuses;
	bool emulate_touch_from_mouse = false;
	bool emulate_mouse_from_touch = false;
	bool agile_event_flushing = false;
	bool use_accumulated_input = true;
	int32_t mouse_from_touch_index = -1;
	VelocityEstimator mouse_velocity;
	HashMap<int32_t, VelocityEstimator> touch_velocities;
	CursorShape default_cursor_shape = CURSOR_ARROW;
	List<Ref<InputEvent>> buffered_events;
	EventDispatchFunc event_dispatcher = nullptr;

	Vector<JoypadMapping> joy_mappings;
	HashMap<int32_t, JoypadEntry> joy_names;
	HashMap<uint32_t, bool> ignored_devices;
	HashMap<int32_t, JoyVibration> joy_vibrations;
	HashMap<int32_t, JoypadMotion> joy_motion;
	Vector3 gravity;
	Vector3 accelerometer;
	Vector3 magnetometer;
	Vector3 gyroscope;

	bool _is_joypad_input_ignored() const { return ignore_joypad_on_unfocused_application && !application_focused; }
	void _apply_joypad_mapping(JoypadEntry &r_entry, int32_t p_index);
	MappedJoyEvent _get_mapped_button_event(const JoypadMapping &p_mapping, JoyButton p_button);
	MappedJoyEvent _get_mapped_axis_event(const JoypadMapping &p_mapping, JoyAxis p_axis, float p_value,
			JoyAxisSpan &r_output_span);
	void _get_mapped_hat_events(const JoypadMapping &p_mapping, int32_t p_hat, MappedJoyEvent r_events[4]);
	void _send_joy_button_event(int32_t p_device, JoyButton p_button, bool p_pressed);
	void _send_joy_motion_event(int32_t p_device, JoyAxis p_axis, float p_value);
	void _load_joypad_mappings();
	void _remove_joy_motion(int32_t p_device);
	JoypadMotion *_get_joy_motion(int32_t p_device);
	const JoypadMotion *_get_joy_motion(int32_t p_device) const;

	// Each of these lets go of the lock around the dispatcher; false when nothing was dispatched.
	void _dispatch_unlocked(const Ref<InputEvent> &p_event, const MutexLock<Mutex> &p_lock);
	void _parse_input_event_impl(const Ref<InputEvent> &p_event, bool p_is_emulated, const MutexLock<Mutex> &p_lock);
	void _parse_key(const InputEventKey &p_key);
	void _parse_mouse_button(const Ref<InputEventMouseButton> &p_button, bool p_is_emulated,
			const MutexLock<Mutex> &p_lock);
	void _parse_mouse_motion(const Ref<InputEventMouseMotion> &p_motion, bool p_is_emulated,
			const MutexLock<Mutex> &p_lock);
	void _parse_screen_touch(const Ref<InputEventScreenTouch> &p_touch, const MutexLock<Mutex> &p_lock);
	void _parse_screen_drag(const Ref<InputEventScreenDrag> &p_drag, const MutexLock<Mutex> &p_lock);
	// False when the event matched an action at an index beyond MAX_EVENT: parsing stops there.
	bool _update_actions(const Ref<InputEvent> &p_event);

	// The start of every action query: the action exists and has a state; null otherwise.
	const ActionStatus *_query_action(const StringName &p_action, bool p_exact_match, const char *p_function,
			bool p_float_result) const;
	bool _just_happened(const ActionStatus &p_status, bool p_press) const;
	bool _just_happened_by_event(const StringName &p_action, const Ref<InputEvent> &p_event, bool p_exact_match,
			bool p_press, const char *p_function) const;

	static uint64_t _ticks_usec();
	static uint64_t _physics_frames();
	static uint64_t _process_frames();

protected:
	static void _bind_methods();
	static void _bind_compat_methods();

public:
	static Input *get_singleton() { return singleton; }

	Input();
	~Input() override;

	void parse_input_event(const Ref<InputEvent> &p_event);
	void flush_buffered_events();

	void set_use_accumulated_input(bool p_enable) { use_accumulated_input = p_enable; }
	bool is_using_accumulated_input() { return use_accumulated_input; }
	void set_agile_event_flushing(bool p_enable) { agile_event_flushing = p_enable; }
	bool is_agile_event_flushing() const { return agile_event_flushing; }
	void set_event_dispatcher(EventDispatchFunc p_function) { event_dispatcher = p_function; }
	void set_emulate_touch_from_mouse(bool p_emulate) { emulate_touch_from_mouse = p_emulate; }
	bool is_emulating_touch_from_mouse() const { return emulate_touch_from_mouse; }
	void set_emulate_mouse_from_touch(bool p_emulate) { emulate_mouse_from_touch = p_emulate; }
	bool is_emulating_mouse_from_touch() const { return emulate_mouse_from_touch; }
	void set_legacy_just_pressed(bool p_enable) { legacy_just_pressed = p_enable; }
	void set_application_focused(bool p_focused) { application_focused = p_focused; }
	bool is_application_focused() const { return application_focused; }
	void set_ignore_joypad_on_unfocused_application(bool p_ignore);
	bool is_ignoring_joypad_on_unfocused_application() const { return ignore_joypad_on_unfocused_application; }

	BitField<MouseButtonMask> get_mouse_button_mask() const { return mouse_button_mask; }
	Vector2 get_mouse_position() const { return mouse_position; }
	void set_mouse_position(const Vector2 &p_position) { mouse_position = p_position; }
	Vector2 get_last_mouse_velocity();
	Vector2 get_last_mouse_screen_velocity();

	void set_mouse_mode(MouseMode p_mode);
	MouseMode get_mouse_mode() const;
	void warp_mouse(const Vector2 &p_position);
	CursorShape get_current_cursor_shape() const;
	void set_custom_mouse_cursor(const Ref<Resource> &p_cursor, CursorShape p_shape = CURSOR_ARROW,
			const Vector2 &p_hotspot = Vector2());
	void set_default_cursor_shape(CursorShape p_shape = CURSOR_ARROW);
	CursorShape get_default_cursor_shape() const { return default_cursor_shape; }

	void release_held_input();
	void release_mouse_from_touch();
	void recompute_action_cache(const StringName &p_action, ActionStatus &r_status) const;

	bool is_anything_pressed() const;
	bool is_key_pressed(Key p_keycode) const;
	bool is_physical_key_pressed(Key p_keycode) const;
	bool is_key_label_pressed(Key p_keycode) const;
	bool is_mouse_button_pressed(MouseButton p_button) const;
	bool is_joy_button_pressed(int p_device, JoyButton p_button) const;
	bool is_action_pressed(const StringName &p_action, bool p_exact_match = false) const;
	bool is_action_just_pressed(const StringName &p_action, bool p_exact_match = false) const;
	bool is_action_just_released(const StringName &p_action, bool p_exact_match = false) const;
	bool is_action_just_pressed_by_event(const StringName &p_action, const Ref<InputEvent> &p_event,
			bool p_exact_match = false) const;
	bool is_action_just_released_by_event(const StringName &p_action, const Ref<InputEvent> &p_event,
			bool p_exact_match = false) const;
	float get_action_strength(const StringName &p_action, bool p_exact_match = false) const;
	float get_action_raw_strength(const StringName &p_action, bool p_exact_match = false) const;
	float get_axis(const StringName &p_negative_action, const StringName &p_positive_action) const;
	Vector2 get_vector(const StringName &p_negative_x, const StringName &p_positive_x, const StringName &p_negative_y,
			const StringName &p_positive_y, float p_deadzone = -1.0f) const;
	void action_press(const StringName &p_action, float p_strength = 1.0f);
	void action_release(const StringName &p_action);

	float get_joy_axis(int p_device, JoyAxis p_axis) const;
	void _set_joy_axis_value(int p_device, JoyAxis p_axis, float p_value);

	void vibrate_handheld(int p_duration_ms = 500, float p_amplitude = -1.0f);

	// Joypad mappings and the driver entry points.
	void parse_mapping(const String &p_mapping);
	void add_joy_mapping(const String &p_mapping, bool p_update_existing = false);
	void remove_joy_mapping(const String &p_guid);
	bool should_ignore_device(int p_vendor_id, int p_product_id) const;
	// "vendor/product" pairs in hexadecimal, comma-separated, as SDL_GAMECONTROLLER_IGNORE_DEVICES holds them.
	void load_ignored_devices(const String &p_list);
	void joy_button(int p_device, JoyButton p_button, bool p_pressed);
	void joy_axis(int p_device, JoyAxis p_axis, float p_value);
	void joy_hat(int p_device, int p_hat_mask);
	const Vector<JoypadMapping> &get_joy_mappings() const { return joy_mappings; }
	int32_t get_joy_mapping_index(int p_device) const;

	// Joypads: connection, state, vibration and lights.
	int find_free_joy_id() const;
	void joy_connection_changed(int p_device, bool p_connected, const String &p_name, const String &p_guid = String(),
			const Dictionary &p_info = Dictionary());
	void attach_joy_features(int p_device, JoypadFeatures *p_features);
	bool is_joy_known(int p_device);
	String get_joy_name(int p_device);
	String get_joy_guid(int p_device) const;
	Dictionary get_joy_info(int p_device) const;
	Array get_connected_joypads();
	void start_joy_vibration(int p_device, float p_weak_magnitude, float p_strong_magnitude, float p_duration = 0.0f);
	void stop_joy_vibration(int p_device);
	Vector2 get_joy_vibration_strength(int p_device);
	float get_joy_vibration_duration(int p_device);
	float get_joy_vibration_remaining_duration(int p_device);
	bool is_joy_vibrating(int p_device);
	bool has_joy_vibration(int p_device) const;
	uint64_t get_joy_vibration_start_usec(int p_device);
	void set_joy_light(int p_device, const Color &p_color);
	bool has_joy_light(int p_device) const;

	// Motion sensors of the machine and of joypads.
	Vector3 get_gravity() const;
	Vector3 get_accelerometer() const;
	Vector3 get_magnetometer() const;
	Vector3 get_gyroscope() const;
	void set_gravity(const Vector3 &p_gravity);
	void set_accelerometer(const Vector3 &p_accel);
	void set_magnetometer(const Vector3 &p_magnetometer);
	void set_gyroscope(const Vector3 &p_gyroscope);
	void joy_motion_sample(int p_device, const Vector3 &p_accelerometer, const Vector3 &p_gyroscope);
	void set_joy_motion_sensors_rate(int p_device, float p_rate);
	Vector3 get_joy_accelerometer(int p_device) const;
	Vector3 get_joy_gravity(int p_device) const;
	Vector3 get_joy_gyroscope(int p_device) const;
	float get_joy_motion_sensors_rate(int p_device) const;
	bool has_joy_motion_sensors(int p_device) const;
	bool is_joy_motion_sensors_enabled(int p_device) const;
	void set_joy_motion_sensors_enabled(int p_device, bool p_enable);
	void start_joy_motion_sensors_calibration(int p_device);
	void stop_joy_motion_sensors_calibration(int p_device);
	void clear_joy_motion_sensors_calibration(int p_device);
	Dictionary get_joy_motion_sensors_calibration(int p_device) const;
	void set_joy_motion_sensors_calibration(int p_device, const Dictionary &p_calibration);
	bool is_joy_motion_sensors_calibrated(int p_device) const;
	bool is_joy_motion_sensors_calibrating(int p_device) const;
	void _vibrate_handheld_compat(int p_duration_ms = 500) { vibrate_handheld(p_duration_ms, -1.0f); }
};

VARIANT_ENUM_CAST(Input::MouseMode);
VARIANT_ENUM_CAST(Input::CursorShape);
