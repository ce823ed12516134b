// InputMap: the built-in "ui_" actions and the rebuilding of the action map from project settings.
#include "core/input/input_map.h"

#include "core/config/project_settings.h"
#include "core/object/property_info.h"
#include "core/variant/dictionary.h"

namespace {

enum BuiltinInputEventKind : uint8_t {
	BUILTIN_KEY,
	BUILTIN_JOY_BUTTON,
	BUILTIN_JOY_AXIS,
};

struct BuiltinInputEvent {
	BuiltinInputEventKind kind;
	uint32_t code; // a key code with modifier masks, a joypad button or a joypad axis
	float axis_value;
};

struct BuiltinInputAction {
	const char *name;
	int event_count;
	BuiltinInputEvent events[4];
};

// Each ".macos" variant follows its base entry; the project settings apply it as a feature override.
const BuiltinInputAction builtin_input_actions[] = {
	{ "ui_accept", 3, { { BUILTIN_KEY, uint32_t(Key::ENTER), 0.0f }, { BUILTIN_KEY, uint32_t(Key::KP_ENTER), 0.0f }, { BUILTIN_KEY, uint32_t(Key::SPACE), 0.0f } } },
	{ "ui_select", 2, { { BUILTIN_JOY_BUTTON, uint32_t(JoyButton::Y), 0.0f }, { BUILTIN_KEY, uint32_t(Key::SPACE), 0.0f } } },
	{ "ui_cancel", 1, { { BUILTIN_KEY, uint32_t(Key::ESCAPE), 0.0f } } },
	{ "ui_close_dialog", 1, { { BUILTIN_KEY, uint32_t(Key::ESCAPE), 0.0f } } },
	{ "ui_close_dialog.macos", 2, { { BUILTIN_KEY, uint32_t(Key::W | KEY_MASK_META), 0.0f }, { BUILTIN_KEY, uint32_t(Key::ESCAPE), 0.0f } } },
	{ "ui_focus_next", 1, { { BUILTIN_KEY, uint32_t(Key::TAB), 0.0f } } },
	{ "ui_focus_prev", 1, { { BUILTIN_KEY, uint32_t(Key::TAB | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_left", 3, { { BUILTIN_KEY, uint32_t(Key::LEFT), 0.0f }, { BUILTIN_JOY_BUTTON, uint32_t(JoyButton::DPAD_LEFT), 0.0f }, { BUILTIN_JOY_AXIS, uint32_t(JoyAxis::LEFT_X), -1.0f } } },
	{ "ui_right", 3, { { BUILTIN_KEY, uint32_t(Key::RIGHT), 0.0f }, { BUILTIN_JOY_BUTTON, uint32_t(JoyButton::DPAD_RIGHT), 0.0f }, { BUILTIN_JOY_AXIS, uint32_t(JoyAxis::LEFT_X), 1.0f } } },
	{ "ui_up", 3, { { BUILTIN_KEY, uint32_t(Key::UP), 0.0f }, { BUILTIN_JOY_BUTTON, uint32_t(JoyButton::DPAD_UP), 0.0f }, { BUILTIN_JOY_AXIS, uint32_t(JoyAxis::LEFT_Y), -1.0f } } },
	{ "ui_down", 3, { { BUILTIN_KEY, uint32_t(Key::DOWN), 0.0f }, { BUILTIN_JOY_BUTTON, uint32_t(JoyButton::DPAD_DOWN), 0.0f }, { BUILTIN_JOY_AXIS, uint32_t(JoyAxis::LEFT_Y), 1.0f } } },
	{ "ui_page_up", 1, { { BUILTIN_KEY, uint32_t(Key::PAGEUP), 0.0f } } },
	{ "ui_page_down", 1, { { BUILTIN_KEY, uint32_t(Key::PAGEDOWN), 0.0f } } },
	{ "ui_home", 1, { { BUILTIN_KEY, uint32_t(Key::HOME), 0.0f } } },
	{ "ui_end", 1, { { BUILTIN_KEY, uint32_t(Key::END), 0.0f } } },
	{ "ui_accessibility_drag_and_drop", 0, {  } },
	{ "ui_cut", 2, { { BUILTIN_KEY, uint32_t(Key::X | KEY_MASK_CMD_OR_CTRL), 0.0f }, { BUILTIN_KEY, uint32_t(Key::DELETE | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_copy", 2, { { BUILTIN_KEY, uint32_t(Key::C | KEY_MASK_CMD_OR_CTRL), 0.0f }, { BUILTIN_KEY, uint32_t(Key::INSERT | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_focus_mode", 1, { { BUILTIN_KEY, uint32_t(Key::M | KEY_MASK_CTRL), 0.0f } } },
	{ "ui_paste", 2, { { BUILTIN_KEY, uint32_t(Key::V | KEY_MASK_CMD_OR_CTRL), 0.0f }, { BUILTIN_KEY, uint32_t(Key::INSERT | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_undo", 1, { { BUILTIN_KEY, uint32_t(Key::Z | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_redo", 2, { { BUILTIN_KEY, uint32_t(Key::Z | KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT), 0.0f }, { BUILTIN_KEY, uint32_t(Key::Y | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_completion_query", 1, { { BUILTIN_KEY, uint32_t(Key::SPACE | KEY_MASK_CTRL), 0.0f } } },
	{ "ui_text_completion_accept", 3, { { BUILTIN_KEY, uint32_t(Key::TAB), 0.0f }, { BUILTIN_KEY, uint32_t(Key::ENTER), 0.0f }, { BUILTIN_KEY, uint32_t(Key::KP_ENTER), 0.0f } } },
	{ "ui_text_completion_replace", 3, { { BUILTIN_KEY, uint32_t(Key::TAB | KEY_MASK_SHIFT), 0.0f }, { BUILTIN_KEY, uint32_t(Key::ENTER | KEY_MASK_SHIFT), 0.0f }, { BUILTIN_KEY, uint32_t(Key::KP_ENTER | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_text_newline", 4, { { BUILTIN_KEY, uint32_t(Key::ENTER), 0.0f }, { BUILTIN_KEY, uint32_t(Key::KP_ENTER), 0.0f }, { BUILTIN_KEY, uint32_t(Key::ENTER | KEY_MASK_SHIFT), 0.0f }, { BUILTIN_KEY, uint32_t(Key::KP_ENTER | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_text_newline_blank", 2, { { BUILTIN_KEY, uint32_t(Key::ENTER | KEY_MASK_CMD_OR_CTRL), 0.0f }, { BUILTIN_KEY, uint32_t(Key::KP_ENTER | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_newline_above", 2, { { BUILTIN_KEY, uint32_t(Key::ENTER | KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT), 0.0f }, { BUILTIN_KEY, uint32_t(Key::KP_ENTER | KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_text_indent", 1, { { BUILTIN_KEY, uint32_t(Key::TAB), 0.0f } } },
	{ "ui_text_dedent", 1, { { BUILTIN_KEY, uint32_t(Key::TAB | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_text_backspace", 2, { { BUILTIN_KEY, uint32_t(Key::BACKSPACE), 0.0f }, { BUILTIN_KEY, uint32_t(Key::BACKSPACE | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_text_backspace_word", 1, { { BUILTIN_KEY, uint32_t(Key::BACKSPACE | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_backspace_word.macos", 1, { { BUILTIN_KEY, uint32_t(Key::BACKSPACE | KEY_MASK_ALT), 0.0f } } },
	{ "ui_text_backspace_all_to_left", 0, {  } },
	{ "ui_text_backspace_all_to_left.macos", 1, { { BUILTIN_KEY, uint32_t(Key::BACKSPACE | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_delete", 1, { { BUILTIN_KEY, uint32_t(Key::DELETE), 0.0f } } },
	{ "ui_text_delete_word", 1, { { BUILTIN_KEY, uint32_t(Key::DELETE | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_delete_word.macos", 1, { { BUILTIN_KEY, uint32_t(Key::DELETE | KEY_MASK_ALT), 0.0f } } },
	{ "ui_text_delete_all_to_right", 0, {  } },
	{ "ui_text_delete_all_to_right.macos", 1, { { BUILTIN_KEY, uint32_t(Key::DELETE | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_caret_left", 1, { { BUILTIN_KEY, uint32_t(Key::LEFT), 0.0f } } },
	{ "ui_text_caret_word_left", 1, { { BUILTIN_KEY, uint32_t(Key::LEFT | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_caret_word_left.macos", 1, { { BUILTIN_KEY, uint32_t(Key::LEFT | KEY_MASK_ALT), 0.0f } } },
	{ "ui_text_caret_right", 1, { { BUILTIN_KEY, uint32_t(Key::RIGHT), 0.0f } } },
	{ "ui_text_caret_word_right", 1, { { BUILTIN_KEY, uint32_t(Key::RIGHT | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_caret_word_right.macos", 1, { { BUILTIN_KEY, uint32_t(Key::RIGHT | KEY_MASK_ALT), 0.0f } } },
	{ "ui_text_caret_up", 1, { { BUILTIN_KEY, uint32_t(Key::UP), 0.0f } } },
	{ "ui_text_caret_down", 1, { { BUILTIN_KEY, uint32_t(Key::DOWN), 0.0f } } },
	{ "ui_text_caret_line_start", 1, { { BUILTIN_KEY, uint32_t(Key::HOME), 0.0f } } },
	{ "ui_text_caret_line_start.macos", 3, { { BUILTIN_KEY, uint32_t(Key::A | KEY_MASK_CTRL), 0.0f }, { BUILTIN_KEY, uint32_t(Key::LEFT | KEY_MASK_CMD_OR_CTRL), 0.0f }, { BUILTIN_KEY, uint32_t(Key::HOME), 0.0f } } },
	{ "ui_text_caret_line_end", 1, { { BUILTIN_KEY, uint32_t(Key::END), 0.0f } } },
	{ "ui_text_caret_line_end.macos", 3, { { BUILTIN_KEY, uint32_t(Key::E | KEY_MASK_CTRL), 0.0f }, { BUILTIN_KEY, uint32_t(Key::RIGHT | KEY_MASK_CMD_OR_CTRL), 0.0f }, { BUILTIN_KEY, uint32_t(Key::END), 0.0f } } },
	{ "ui_text_caret_page_up", 1, { { BUILTIN_KEY, uint32_t(Key::PAGEUP), 0.0f } } },
	{ "ui_text_caret_page_down", 1, { { BUILTIN_KEY, uint32_t(Key::PAGEDOWN), 0.0f } } },
	{ "ui_text_caret_document_start", 1, { { BUILTIN_KEY, uint32_t(Key::HOME | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_caret_document_start.macos", 2, { { BUILTIN_KEY, uint32_t(Key::UP | KEY_MASK_CMD_OR_CTRL), 0.0f }, { BUILTIN_KEY, uint32_t(Key::HOME | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_caret_document_end", 1, { { BUILTIN_KEY, uint32_t(Key::END | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_caret_document_end.macos", 2, { { BUILTIN_KEY, uint32_t(Key::DOWN | KEY_MASK_CMD_OR_CTRL), 0.0f }, { BUILTIN_KEY, uint32_t(Key::END | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_caret_add_below", 1, { { BUILTIN_KEY, uint32_t(Key::DOWN | KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_text_caret_add_below.macos", 1, { { BUILTIN_KEY, uint32_t(Key::L | KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_text_caret_add_above", 1, { { BUILTIN_KEY, uint32_t(Key::UP | KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_text_caret_add_above.macos", 1, { { BUILTIN_KEY, uint32_t(Key::O | KEY_MASK_CMD_OR_CTRL | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_text_scroll_up", 1, { { BUILTIN_KEY, uint32_t(Key::UP | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_scroll_up.macos", 1, { { BUILTIN_KEY, uint32_t(Key::UP | KEY_MASK_CMD_OR_CTRL | KEY_MASK_ALT), 0.0f } } },
	{ "ui_text_scroll_down", 1, { { BUILTIN_KEY, uint32_t(Key::DOWN | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_scroll_down.macos", 1, { { BUILTIN_KEY, uint32_t(Key::DOWN | KEY_MASK_CMD_OR_CTRL | KEY_MASK_ALT), 0.0f } } },
	{ "ui_text_select_all", 1, { { BUILTIN_KEY, uint32_t(Key::A | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_select_word_under_caret", 1, { { BUILTIN_KEY, uint32_t(Key::G | KEY_MASK_ALT), 0.0f } } },
	{ "ui_text_select_word_under_caret.macos", 1, { { BUILTIN_KEY, uint32_t(Key::G | KEY_MASK_CTRL | KEY_MASK_META), 0.0f } } },
	{ "ui_text_add_selection_for_next_occurrence", 1, { { BUILTIN_KEY, uint32_t(Key::D | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_text_skip_selection_for_next_occurrence", 1, { { BUILTIN_KEY, uint32_t(Key::D | KEY_MASK_CMD_OR_CTRL | KEY_MASK_ALT), 0.0f } } },
	{ "ui_text_clear_carets_and_selection", 1, { { BUILTIN_KEY, uint32_t(Key::ESCAPE), 0.0f } } },
	{ "ui_text_toggle_insert_mode", 1, { { BUILTIN_KEY, uint32_t(Key::INSERT), 0.0f } } },
	{ "ui_menu", 1, { { BUILTIN_KEY, uint32_t(Key::MENU), 0.0f } } },
	{ "ui_text_submit", 2, { { BUILTIN_KEY, uint32_t(Key::ENTER), 0.0f }, { BUILTIN_KEY, uint32_t(Key::KP_ENTER), 0.0f } } },
	{ "ui_unicode_start", 1, { { BUILTIN_KEY, uint32_t(Key::U | KEY_MASK_CTRL | KEY_MASK_SHIFT), 0.0f } } },
	{ "ui_graph_duplicate", 1, { { BUILTIN_KEY, uint32_t(Key::D | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_graph_delete", 1, { { BUILTIN_KEY, uint32_t(Key::DELETE), 0.0f } } },
	{ "ui_graph_follow_left", 1, { { BUILTIN_KEY, uint32_t(Key::LEFT | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_graph_follow_left.macos", 1, { { BUILTIN_KEY, uint32_t(Key::LEFT | KEY_MASK_ALT), 0.0f } } },
	{ "ui_graph_follow_right", 1, { { BUILTIN_KEY, uint32_t(Key::RIGHT | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_graph_follow_right.macos", 1, { { BUILTIN_KEY, uint32_t(Key::RIGHT | KEY_MASK_ALT), 0.0f } } },
	{ "ui_filedialog_delete", 1, { { BUILTIN_KEY, uint32_t(Key::DELETE), 0.0f } } },
	{ "ui_filedialog_up_one_level", 1, { { BUILTIN_KEY, uint32_t(Key::BACKSPACE), 0.0f } } },
	{ "ui_filedialog_refresh", 1, { { BUILTIN_KEY, uint32_t(Key::F5), 0.0f } } },
	{ "ui_filedialog_show_hidden", 1, { { BUILTIN_KEY, uint32_t(Key::H), 0.0f } } },
	{ "ui_filedialog_find", 1, { { BUILTIN_KEY, uint32_t(Key::F | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_filedialog_focus_path", 1, { { BUILTIN_KEY, uint32_t(Key::L | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_filedialog_focus_path.macos", 2, { { BUILTIN_KEY, uint32_t(Key::G | KEY_MASK_CMD_OR_CTRL), 0.0f }, { BUILTIN_KEY, uint32_t(Key::L | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_swap_input_direction", 1, { { BUILTIN_KEY, uint32_t(Key::QUOTELEFT | KEY_MASK_CMD_OR_CTRL), 0.0f } } },
	{ "ui_colorpicker_delete_preset", 2, { { BUILTIN_JOY_BUTTON, uint32_t(JoyButton::X), 0.0f }, { BUILTIN_KEY, uint32_t(Key::DELETE), 0.0f } } },
};

Ref<InputEvent> make_builtin_input_event(const BuiltinInputEvent &p_event) {
	switch (p_event.kind) {
		case BUILTIN_KEY:
			return InputEventKey::create_reference(Key(p_event.code));
		case BUILTIN_JOY_BUTTON:
			return InputEventJoypadButton::create_reference(JoyButton(p_event.code));
		case BUILTIN_JOY_AXIS:
			return InputEventJoypadMotion::create_reference(JoyAxis(p_event.code), p_event.axis_value);
	}
	return Ref<InputEvent>();
}

} // namespace

const HashMap<String, List<Ref<InputEvent>>> &InputMap::get_builtin_actions() {
	if (!builtin_actions_cache.is_empty()) {
		return builtin_actions_cache;
	}
	for (const BuiltinInputAction &row : builtin_input_actions) {
		List<Ref<InputEvent>> events;
		for (int i = 0; i < row.event_count; i++) {
			events.push_back(make_builtin_input_event(row.events[i]));
		}
		builtin_actions_cache.insert(row.name, events);
	}
	return builtin_actions_cache;
}

void InputMap::load_from_project_settings() {
	input_map.clear();

	List<PropertyInfo> properties;
	ProjectSettings::get_singleton()->get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		const String &name = property.name;
		if (!name.begins_with("input/")) {
			continue;
		}
		const String action_name = name.substr(name.find("/") + 1);
		const Variant value = ProjectSettings::get_singleton()->get_setting_with_override(name);
		const Dictionary action = value.get_type() == Variant::DICTIONARY ? Dictionary(value) : Dictionary();
		if (!action.has("events")) {
			continue;
		}
		const float deadzone = action.has("deadzone") ? float(action["deadzone"]) : 0.2f;
		const Variant events_value = action["events"];
		const Array events = events_value.get_type() == Variant::ARRAY ? Array(events_value) : Array();

		add_action(action_name, deadzone);
		for (int64_t i = 0; i < events.size(); i++) {
			const Ref<InputEvent> event = Object::cast_to<InputEvent>(events[i].get_validated_object());
			if (event.is_null()) {
				continue;
			}
			action_add_event(action_name, event);
		}
	}

	emit_signal("project_settings_loaded");
}
