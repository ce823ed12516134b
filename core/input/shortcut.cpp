// Shortcut: matching incoming events against a shortcut's events, and its display text.
#include "core/input/shortcut.h"

#include "core/input/input_event.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/object/property_info.h"
#include "core/variant/variant_format.h"

namespace {

Ref<InputEvent> shortcut_event_at(const Array &p_events, int64_t p_index) {
	return Ref<InputEvent>(Object::cast_to<InputEvent>(p_events[p_index].get_validated_object()));
}

} // namespace

void Shortcut::set_events(const Array &p_events) {
	for (int64_t i = 0; i < p_events.size(); i++) {
		const Ref<InputEventShortcut> ies =
				Ref<InputEventShortcut>(Object::cast_to<InputEventShortcut>(p_events[i].get_validated_object()));
		ERR_FAIL_COND_MSG(ies.is_valid(), "Cannot set a shortcut event to an instance of InputEventShortcut.");
	}
	events = p_events;
}

bool Shortcut::has_valid_event() const {
	for (int64_t i = 0; i < events.size(); i++) {
		if (shortcut_event_at(events, i).is_valid()) {
			return true;
		}
	}
	return false;
}

bool Shortcut::matches_event(const Ref<InputEvent> &p_event) const {
	const Ref<InputEventShortcut> shortcut_event = p_event;
	if (shortcut_event.is_valid() && shortcut_event->get_shortcut().ptr() == this) {
		return true;
	}
	for (int64_t i = 0; i < events.size(); i++) {
		const Ref<InputEvent> event = shortcut_event_at(events, i);
		if (event.is_valid() && event->is_match(p_event, true)) {
			return true;
		}
	}
	return false;
}

String Shortcut::get_as_text() const {
	for (int64_t i = 0; i < events.size(); i++) {
		const Ref<InputEvent> event = shortcut_event_at(events, i);
		if (event.is_valid()) {
			return event->as_text();
		}
	}
	return "None";
}

Ref<Shortcut> Shortcut::create_from_action(const StringName &p_action) {
	Ref<InputEventAction> event;
	event.instantiate();
	event->set_action(p_action);
	Array events;
	events.push_back(event);
	Ref<Shortcut> shortcut;
	shortcut.instantiate();
	shortcut->set_events(events);
	return shortcut;
}

void Shortcut::_bind_methods() {
	ClassDB::bind_method(D_METHOD("set_events", "events"), &Shortcut::set_events);
	ClassDB::bind_method(D_METHOD("get_events"), &Shortcut::get_events);
	ClassDB::bind_method(D_METHOD("has_valid_event"), &Shortcut::has_valid_event);
	ClassDB::bind_method(D_METHOD("matches_event", "event"), &Shortcut::matches_event);
	ClassDB::bind_method(D_METHOD("get_as_text"), &Shortcut::get_as_text);
	ADD_PROPERTY(PropertyInfo(Variant::ARRAY, "events", PROPERTY_HINT_ARRAY_TYPE,
						 vformat("%s/%s:%s", int64_t(Variant::OBJECT), int64_t(PROPERTY_HINT_RESOURCE_TYPE), "InputEvent")),
			"set_events", "get_events");
}
