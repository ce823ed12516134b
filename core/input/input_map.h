// InputMap: the named input actions, each with a deadzone and the events that trigger it.
#pragma once

#include "core/templates/vector.h"

#include "core/input/input_event.h"
#include "core/object/object.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/variant/array.h"

class InputMap : public Object {
	ZMCLASS(InputMap, Object);

public:
	struct Action {
		int32_t id = 0;
		float deadzone = 0.0f;
		// Contiguous: every parsed event walks the events of every action.
		Vector<Ref<InputEvent>> events;
	};

private:
	static inline InputMap *singleton = nullptr;
	// One counter for the whole program: ids are never reused, not even by a new map.
	static inline int32_t next_action_id = 1;

	HashMap<StringName, Action> input_map;
	HashMap<String, List<Ref<InputEvent>>> builtin_actions_cache;

	// The index of the first of the action's events that matches, or -1.
	int32_t _find_event(const Action &p_action, const Ref<InputEvent> &p_event,
			bool p_exact_match, bool *r_pressed = nullptr, float *r_strength = nullptr,
			float *r_raw_strength = nullptr, int32_t *r_event_index = nullptr) const;
	void _release_in_input_if_pressed(const StringName &p_action) const;

	Array _get_actions();
	Array _action_get_events(const StringName &p_action);
	void _add_action_compatibility(const StringName &p_action, float p_deadzone);

protected:
	static void _bind_methods();
	static void _bind_compat_methods();

public:
	static InputMap *get_singleton() { return singleton; }

	InputMap();
	~InputMap() override;

	bool has_action(const StringName &p_action) const;
	Array get_actions();
	void add_action(const StringName &p_action, float p_deadzone = 0.2f);
	void erase_action(const StringName &p_action);
	String get_action_description(const StringName &p_action) const;

	void action_set_deadzone(const StringName &p_action, float p_deadzone);
	float action_get_deadzone(const StringName &p_action);
	void action_add_event(const StringName &p_action, const Ref<InputEvent> &p_event);
	bool action_has_event(const StringName &p_action, const Ref<InputEvent> &p_event);
	void action_erase_event(const StringName &p_action, const Ref<InputEvent> &p_event);
	void action_erase_events(const StringName &p_action);
	Array action_get_events(const StringName &p_action);
	const Vector<Ref<InputEvent>> *action_get_event_list(const StringName &p_action) const;

	bool event_is_action(const Ref<InputEvent> &p_event, const StringName &p_action, bool p_exact_match = false) const;
	bool event_get_action_status(const Ref<InputEvent> &p_event, const StringName &p_action, bool p_exact_match = false,
			bool *r_pressed = nullptr, float *r_strength = nullptr, float *r_raw_strength = nullptr,
			int32_t *r_event_index = nullptr) const;
	int32_t event_get_action_index(const Ref<InputEvent> &p_event, const StringName &p_action,
			bool p_exact_match = false) const;
	// event_get_action_status and event_get_action_index for an action at hand, as walks over every
	// action use them, sparing the lookup by name.
	bool action_event_status(const StringName &p_name, const Action &p_action, const Ref<InputEvent> &p_event,
			bool p_exact_match, bool *r_pressed = nullptr, float *r_strength = nullptr,
			float *r_raw_strength = nullptr, int32_t *r_event_index = nullptr) const;
	int32_t action_event_index(const StringName &p_name, const Action &p_action, const Ref<InputEvent> &p_event,
			bool p_exact_match = false) const;

	const HashMap<StringName, Action> &get_input_map() const { return input_map; }
	String get_missing_action_message(const StringName &p_action) const;

	const HashMap<String, List<Ref<InputEvent>>> &get_builtin_actions();
	void load_from_project_settings();
};
