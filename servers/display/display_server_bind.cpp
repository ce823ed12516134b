// DisplayServer as scripts see it: its signal, methods, compatibility variants, enumerations and constants.
#include "servers/display/display_server.h"

#include "core/input/input_event.h"
#include "core/io/image.h"
#include "core/math/horizontal_alignment.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "scene/resources/texture.h"

// Scripts know the constants by their bare names, filed under the enumeration of their type.
#define DISPLAY_SERVER_BIND_ACCESSIBILITY_CONSTANT(m_name)                                                             \
	get_zmtype_static()->bind_integer_constant(::enum_class_name<decltype(DisplayServerEnums::m_name)>(),              \
			StringName(#m_name), int64_t(DisplayServerEnums::m_name), false);
#define DISPLAY_SERVER_BIND_CONSTANT(m_name, m_value) DISPLAY_SERVER_BIND_ACCESSIBILITY_CONSTANT(m_name)
#define DISPLAY_SERVER_BIND_ENUM(m_type, m_members) m_members(DISPLAY_SERVER_BIND_CONSTANT)
#define DISPLAY_SERVER_BIND_ACCESSIBILITY_ENUM(m_type, m_members) m_members(DISPLAY_SERVER_BIND_ACCESSIBILITY_CONSTANT)
#define DISPLAY_SERVER_BIND_PLAIN_CONSTANT(m_name, m_value)                                                            \
	get_zmtype_static()->bind_integer_constant(StringName(), StringName(#m_name), int64_t(m_value), false);

// The five trailing defaults of the global menu add operations: callback, key callback, tag, accelerator, position.
#define DISPLAY_SERVER_MENU_ITEM_DEFAULTS                                                                              \
	DEFVAL(Callable()), DEFVAL(Callable()), DEFVAL(Variant()), DEFVAL(0), DEFVAL(-1)

void DisplayServer::_bind_methods() {
	ADD_SIGNAL(MethodInfo("orientation_changed", PropertyInfo(Variant::INT, "orientation")));

	ClassDB::bind_method(D_METHOD("has_feature"), &DisplayServer::has_feature);
	ClassDB::bind_method(D_METHOD("get_name"), &DisplayServer::get_name);
	ClassDB::bind_method(D_METHOD("help_set_search_callbacks"), &DisplayServer::help_set_search_callbacks);
	ClassDB::bind_method(D_METHOD("global_menu_set_popup_callbacks"), &DisplayServer::global_menu_set_popup_callbacks);
	ClassDB::bind_method(
			D_METHOD("global_menu_add_submenu_item"), &DisplayServer::global_menu_add_submenu_item, DEFVAL(-1));
	ClassDB::bind_method(
			D_METHOD("global_menu_add_item"), &DisplayServer::global_menu_add_item, DISPLAY_SERVER_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("global_menu_add_check_item"), &DisplayServer::global_menu_add_check_item,
			DISPLAY_SERVER_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("global_menu_add_icon_item"), &DisplayServer::global_menu_add_icon_item,
			DISPLAY_SERVER_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("global_menu_add_icon_check_item"), &DisplayServer::global_menu_add_icon_check_item,
			DISPLAY_SERVER_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("global_menu_add_radio_check_item"), &DisplayServer::global_menu_add_radio_check_item,
			DISPLAY_SERVER_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("global_menu_add_icon_radio_check_item"),
			&DisplayServer::global_menu_add_icon_radio_check_item, DISPLAY_SERVER_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("global_menu_add_multistate_item"), &DisplayServer::global_menu_add_multistate_item,
			DISPLAY_SERVER_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("global_menu_add_separator"), &DisplayServer::global_menu_add_separator, DEFVAL(-1));
	ClassDB::bind_method(
			D_METHOD("global_menu_get_item_index_from_text"), &DisplayServer::global_menu_get_item_index_from_text);
	ClassDB::bind_method(
			D_METHOD("global_menu_get_item_index_from_tag"), &DisplayServer::global_menu_get_item_index_from_tag);
	ClassDB::bind_method(D_METHOD("global_menu_is_item_checked"), &DisplayServer::global_menu_is_item_checked);
	ClassDB::bind_method(D_METHOD("global_menu_is_item_checkable"), &DisplayServer::global_menu_is_item_checkable);
	ClassDB::bind_method(
			D_METHOD("global_menu_is_item_radio_checkable"), &DisplayServer::global_menu_is_item_radio_checkable);
	ClassDB::bind_method(D_METHOD("global_menu_get_item_callback"), &DisplayServer::global_menu_get_item_callback);
	ClassDB::bind_method(
			D_METHOD("global_menu_get_item_key_callback"), &DisplayServer::global_menu_get_item_key_callback);
	ClassDB::bind_method(D_METHOD("global_menu_get_item_tag"), &DisplayServer::global_menu_get_item_tag);
	ClassDB::bind_method(D_METHOD("global_menu_get_item_text"), &DisplayServer::global_menu_get_item_text);
	ClassDB::bind_method(D_METHOD("global_menu_get_item_submenu"), &DisplayServer::global_menu_get_item_submenu);
	ClassDB::bind_method(
			D_METHOD("global_menu_get_item_accelerator"), &DisplayServer::global_menu_get_item_accelerator);
	ClassDB::bind_method(D_METHOD("global_menu_is_item_disabled"), &DisplayServer::global_menu_is_item_disabled);
	ClassDB::bind_method(D_METHOD("global_menu_is_item_hidden"), &DisplayServer::global_menu_is_item_hidden);
	ClassDB::bind_method(D_METHOD("global_menu_get_item_tooltip"), &DisplayServer::global_menu_get_item_tooltip);
	ClassDB::bind_method(D_METHOD("global_menu_get_item_state"), &DisplayServer::global_menu_get_item_state);
	ClassDB::bind_method(D_METHOD("global_menu_get_item_max_states"), &DisplayServer::global_menu_get_item_max_states);
	ClassDB::bind_method(D_METHOD("global_menu_get_item_icon"), &DisplayServer::global_menu_get_item_icon);
	ClassDB::bind_method(
			D_METHOD("global_menu_get_item_indentation_level"), &DisplayServer::global_menu_get_item_indentation_level);
	ClassDB::bind_method(D_METHOD("global_menu_set_item_checked"), &DisplayServer::global_menu_set_item_checked);
	ClassDB::bind_method(D_METHOD("global_menu_set_item_checkable"), &DisplayServer::global_menu_set_item_checkable);
	ClassDB::bind_method(
			D_METHOD("global_menu_set_item_radio_checkable"), &DisplayServer::global_menu_set_item_radio_checkable);
	ClassDB::bind_method(D_METHOD("global_menu_set_item_callback"), &DisplayServer::global_menu_set_item_callback);
	ClassDB::bind_method(
			D_METHOD("global_menu_set_item_hover_callbacks"), &DisplayServer::global_menu_set_item_hover_callbacks);
	ClassDB::bind_method(
			D_METHOD("global_menu_set_item_key_callback"), &DisplayServer::global_menu_set_item_key_callback);
	ClassDB::bind_method(D_METHOD("global_menu_set_item_tag"), &DisplayServer::global_menu_set_item_tag);
	ClassDB::bind_method(D_METHOD("global_menu_set_item_text"), &DisplayServer::global_menu_set_item_text);
	ClassDB::bind_method(D_METHOD("global_menu_set_item_submenu"), &DisplayServer::global_menu_set_item_submenu);
	ClassDB::bind_method(
			D_METHOD("global_menu_set_item_accelerator"), &DisplayServer::global_menu_set_item_accelerator);
	ClassDB::bind_method(D_METHOD("global_menu_set_item_disabled"), &DisplayServer::global_menu_set_item_disabled);
	ClassDB::bind_method(D_METHOD("global_menu_set_item_hidden"), &DisplayServer::global_menu_set_item_hidden);
	ClassDB::bind_method(D_METHOD("global_menu_set_item_tooltip"), &DisplayServer::global_menu_set_item_tooltip);
	ClassDB::bind_method(D_METHOD("global_menu_set_item_state"), &DisplayServer::global_menu_set_item_state);
	ClassDB::bind_method(D_METHOD("global_menu_set_item_max_states"), &DisplayServer::global_menu_set_item_max_states);
	ClassDB::bind_method(D_METHOD("global_menu_set_item_icon"), &DisplayServer::global_menu_set_item_icon);
	ClassDB::bind_method(
			D_METHOD("global_menu_set_item_indentation_level"), &DisplayServer::global_menu_set_item_indentation_level);
	ClassDB::bind_method(D_METHOD("global_menu_get_item_count"), &DisplayServer::global_menu_get_item_count);
	ClassDB::bind_method(D_METHOD("global_menu_remove_item"), &DisplayServer::global_menu_remove_item);
	ClassDB::bind_method(D_METHOD("global_menu_clear"), &DisplayServer::global_menu_clear);
	ClassDB::bind_method(
			D_METHOD("global_menu_get_system_menu_roots"), &DisplayServer::global_menu_get_system_menu_roots);
	ClassDB::bind_method(D_METHOD("tts_is_speaking"), &DisplayServer::tts_is_speaking);
	ClassDB::bind_method(D_METHOD("tts_is_paused"), &DisplayServer::tts_is_paused);
	ClassDB::bind_method(D_METHOD("tts_get_voices"), &DisplayServer::tts_get_voices);
	ClassDB::bind_method(D_METHOD("tts_get_voices_for_language"), &DisplayServer::tts_get_voices_for_language);
	ClassDB::bind_method(D_METHOD("tts_speak"), &DisplayServer::tts_speak, DEFVAL(50), DEFVAL(1.0f), DEFVAL(1.0f),
			DEFVAL(0), DEFVAL(false));
	ClassDB::bind_method(D_METHOD("tts_pause"), &DisplayServer::tts_pause);
	ClassDB::bind_method(D_METHOD("tts_resume"), &DisplayServer::tts_resume);
	ClassDB::bind_method(D_METHOD("tts_stop"), &DisplayServer::tts_stop);
	ClassDB::bind_method(D_METHOD("tts_set_utterance_callback"), &DisplayServer::tts_set_utterance_callback);
	ClassDB::bind_method(D_METHOD("_tts_post_utterance_event"), &DisplayServer::tts_post_utterance_event);
	ClassDB::bind_method(D_METHOD("is_dark_mode_supported"), &DisplayServer::is_dark_mode_supported);
	ClassDB::bind_method(D_METHOD("is_dark_mode"), &DisplayServer::is_dark_mode);
	ClassDB::bind_method(D_METHOD("get_accent_color"), &DisplayServer::get_accent_color);
	ClassDB::bind_method(D_METHOD("get_base_color"), &DisplayServer::get_base_color);
	ClassDB::bind_method(
			D_METHOD("set_system_theme_change_callback"), &DisplayServer::set_system_theme_change_callback);
	ClassDB::bind_method(D_METHOD("mouse_set_mode"), &DisplayServer::mouse_set_mode);
	ClassDB::bind_method(D_METHOD("mouse_get_mode"), &DisplayServer::mouse_get_mode);
	ClassDB::bind_method(D_METHOD("warp_mouse"), &DisplayServer::warp_mouse);
	ClassDB::bind_method(D_METHOD("mouse_get_position"), &DisplayServer::mouse_get_position);
	ClassDB::bind_method(D_METHOD("mouse_get_button_state"), &DisplayServer::mouse_get_button_state);
	ClassDB::bind_method(D_METHOD("clipboard_set"), &DisplayServer::clipboard_set);
	ClassDB::bind_method(D_METHOD("clipboard_get"), &DisplayServer::clipboard_get);
	ClassDB::bind_method(D_METHOD("clipboard_get_image"), &DisplayServer::clipboard_get_image);
	ClassDB::bind_method(D_METHOD("clipboard_has"), &DisplayServer::clipboard_has);
	ClassDB::bind_method(D_METHOD("clipboard_has_image"), &DisplayServer::clipboard_has_image);
	ClassDB::bind_method(D_METHOD("clipboard_set_primary"), &DisplayServer::clipboard_set_primary);
	ClassDB::bind_method(D_METHOD("clipboard_get_primary"), &DisplayServer::clipboard_get_primary);
	ClassDB::bind_method(D_METHOD("get_display_cutouts"), &DisplayServer::get_display_cutouts);
	ClassDB::bind_method(D_METHOD("get_display_safe_area"), &DisplayServer::get_display_safe_area);
	ClassDB::bind_method(D_METHOD("get_screen_count"), &DisplayServer::get_screen_count);
	ClassDB::bind_method(D_METHOD("get_primary_screen"), &DisplayServer::get_primary_screen);
	ClassDB::bind_method(D_METHOD("get_keyboard_focus_screen"), &DisplayServer::get_keyboard_focus_screen);
	ClassDB::bind_method(D_METHOD("get_screen_from_rect"), &DisplayServer::get_screen_from_rect);
	ClassDB::bind_method(
			D_METHOD("screen_get_position"), &DisplayServer::screen_get_position, DEFVAL(SCREEN_OF_MAIN_WINDOW));
	ClassDB::bind_method(D_METHOD("screen_get_size"), &DisplayServer::screen_get_size, DEFVAL(SCREEN_OF_MAIN_WINDOW));
	ClassDB::bind_method(
			D_METHOD("screen_get_usable_rect"), &DisplayServer::screen_get_usable_rect, DEFVAL(SCREEN_OF_MAIN_WINDOW));
	ClassDB::bind_method(D_METHOD("screen_get_dpi"), &DisplayServer::screen_get_dpi, DEFVAL(SCREEN_OF_MAIN_WINDOW));
	ClassDB::bind_method(D_METHOD("screen_get_scale"), &DisplayServer::screen_get_scale, DEFVAL(SCREEN_OF_MAIN_WINDOW));
	ClassDB::bind_method(D_METHOD("is_touchscreen_available"), &DisplayServer::is_touchscreen_available);
	ClassDB::bind_method(D_METHOD("screen_get_max_scale"), &DisplayServer::screen_get_max_scale);
	ClassDB::bind_method(D_METHOD("screen_get_refresh_rate"), &DisplayServer::screen_get_refresh_rate,
			DEFVAL(SCREEN_OF_MAIN_WINDOW));
	ClassDB::bind_method(D_METHOD("screen_get_pixel"), &DisplayServer::screen_get_pixel);
	ClassDB::bind_method(D_METHOD("screen_get_image"), &DisplayServer::screen_get_image, DEFVAL(SCREEN_OF_MAIN_WINDOW));
	ClassDB::bind_method(D_METHOD("screen_get_image_rect"), &DisplayServer::screen_get_image_rect);
	ClassDB::bind_method(
			D_METHOD("screen_set_orientation"), &DisplayServer::screen_set_orientation, DEFVAL(SCREEN_OF_MAIN_WINDOW));
	ClassDB::bind_method(
			D_METHOD("screen_get_orientation"), &DisplayServer::screen_get_orientation, DEFVAL(SCREEN_OF_MAIN_WINDOW));
	ClassDB::bind_method(D_METHOD("screen_set_keep_on"), &DisplayServer::screen_set_keep_on);
	ClassDB::bind_method(D_METHOD("screen_is_kept_on"), &DisplayServer::screen_is_kept_on);
	ClassDB::bind_method(D_METHOD("get_window_list"), &DisplayServer::get_window_list);
	ClassDB::bind_method(D_METHOD("get_window_at_screen_position"), &DisplayServer::get_window_at_screen_position);
	ClassDB::bind_method(
			D_METHOD("window_get_native_handle"), &DisplayServer::window_get_native_handle, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_active_popup"), &DisplayServer::window_get_active_popup);
	ClassDB::bind_method(D_METHOD("window_set_popup_safe_rect"), &DisplayServer::window_set_popup_safe_rect);
	ClassDB::bind_method(D_METHOD("window_get_popup_safe_rect"), &DisplayServer::window_get_popup_safe_rect);
	ClassDB::bind_method(D_METHOD("window_set_title"), &DisplayServer::window_set_title, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(
			D_METHOD("window_get_title_size"), &DisplayServer::window_get_title_size, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_mouse_passthrough"), &DisplayServer::window_set_mouse_passthrough,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(
			D_METHOD("window_get_current_screen"), &DisplayServer::window_get_current_screen, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(
			D_METHOD("window_set_current_screen"), &DisplayServer::window_set_current_screen, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_position"), &DisplayServer::window_get_position, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_position_with_decorations"),
			&DisplayServer::window_get_position_with_decorations, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_position"), &DisplayServer::window_set_position, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_size"), &DisplayServer::window_get_size, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_size"), &DisplayServer::window_set_size, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_rect_changed_callback"), &DisplayServer::window_set_rect_changed_callback,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_window_event_callback"), &DisplayServer::window_set_window_event_callback,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_input_event_callback"), &DisplayServer::window_set_input_event_callback,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_input_text_callback"), &DisplayServer::window_set_input_text_callback,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_drop_files_callback"), &DisplayServer::window_set_drop_files_callback,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_attached_instance_id"),
			&DisplayServer::_window_get_attached_instance_id_bind, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_max_size"), &DisplayServer::window_get_max_size, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_max_size"), &DisplayServer::window_set_max_size, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_min_size"), &DisplayServer::window_get_min_size, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_min_size"), &DisplayServer::window_set_min_size, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_size_with_decorations"), &DisplayServer::window_get_size_with_decorations,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_mode"), &DisplayServer::window_get_mode, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_mode"), &DisplayServer::window_set_mode, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_flag"), &DisplayServer::window_set_flag, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_flag"), &DisplayServer::window_get_flag, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_icon"), &DisplayServer::window_set_icon, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_window_buttons_offset"), &DisplayServer::window_set_window_buttons_offset,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_safe_title_margins"), &DisplayServer::window_get_safe_title_margins,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(
			D_METHOD("window_request_attention"), &DisplayServer::window_request_attention, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_taskbar_progress_value"),
			&DisplayServer::window_set_taskbar_progress_value, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_taskbar_progress_state"),
			&DisplayServer::window_set_taskbar_progress_state, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(
			D_METHOD("window_move_to_foreground"), &DisplayServer::window_move_to_foreground, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_is_focused"), &DisplayServer::window_is_focused, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_can_draw"), &DisplayServer::window_can_draw, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_transient"), &DisplayServer::window_set_transient);
	ClassDB::bind_method(D_METHOD("window_set_exclusive"), &DisplayServer::window_set_exclusive);
	ClassDB::bind_method(
			D_METHOD("window_set_ime_active"), &DisplayServer::window_set_ime_active, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(
			D_METHOD("window_set_ime_position"), &DisplayServer::window_set_ime_position, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(
			D_METHOD("window_set_vsync_mode"), &DisplayServer::window_set_vsync_mode, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(
			D_METHOD("window_get_vsync_mode"), &DisplayServer::window_get_vsync_mode, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_is_hdr_output_supported"), &DisplayServer::window_is_hdr_output_supported,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(
			D_METHOD("window_request_hdr_output"), &DisplayServer::window_request_hdr_output, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_is_hdr_output_requested"), &DisplayServer::window_is_hdr_output_requested,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_is_hdr_output_enabled"), &DisplayServer::window_is_hdr_output_enabled,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_hdr_output_reference_luminance"),
			&DisplayServer::window_set_hdr_output_reference_luminance, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_hdr_output_reference_luminance"),
			&DisplayServer::window_get_hdr_output_reference_luminance, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_hdr_output_current_reference_luminance"),
			&DisplayServer::window_get_hdr_output_current_reference_luminance, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_hdr_output_max_luminance"),
			&DisplayServer::window_set_hdr_output_max_luminance, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_hdr_output_max_luminance"),
			&DisplayServer::window_get_hdr_output_max_luminance, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_hdr_output_current_max_luminance"),
			&DisplayServer::window_get_hdr_output_current_max_luminance, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_get_output_max_linear_value"),
			&DisplayServer::window_get_output_max_linear_value, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(
			D_METHOD("window_is_maximize_allowed"), &DisplayServer::window_is_maximize_allowed, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(
			D_METHOD("window_maximize_on_title_dbl_click"), &DisplayServer::window_maximize_on_title_dbl_click);
	ClassDB::bind_method(
			D_METHOD("window_minimize_on_title_dbl_click"), &DisplayServer::window_minimize_on_title_dbl_click);
	ClassDB::bind_method(D_METHOD("window_start_drag"), &DisplayServer::window_start_drag, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_start_resize"), &DisplayServer::window_start_resize, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("window_set_color"), &DisplayServer::window_set_color);
	ClassDB::bind_method(
			D_METHOD("accessibility_should_increase_contrast"), &DisplayServer::accessibility_should_increase_contrast);
	ClassDB::bind_method(
			D_METHOD("accessibility_should_reduce_animation"), &DisplayServer::accessibility_should_reduce_animation);
	ClassDB::bind_method(D_METHOD("accessibility_should_reduce_transparency"),
			&DisplayServer::accessibility_should_reduce_transparency);
	ClassDB::bind_method(
			D_METHOD("accessibility_screen_reader_active"), &DisplayServer::accessibility_screen_reader_active);
	ClassDB::bind_method(D_METHOD("accessibility_create_element"), &DisplayServer::accessibility_create_element);
	ClassDB::bind_method(
			D_METHOD("accessibility_create_sub_element"), &DisplayServer::accessibility_create_sub_element, DEFVAL(-1));
	ClassDB::bind_method(D_METHOD("accessibility_create_sub_text_edit_elements"),
			&DisplayServer::accessibility_create_sub_text_edit_elements, DEFVAL(-1), DEFVAL(false));
	ClassDB::bind_method(D_METHOD("accessibility_has_element"), &DisplayServer::accessibility_has_element);
	ClassDB::bind_method(D_METHOD("accessibility_free_element"), &DisplayServer::accessibility_free_element);
	ClassDB::bind_method(D_METHOD("accessibility_element_set_meta"), &DisplayServer::accessibility_element_set_meta);
	ClassDB::bind_method(D_METHOD("accessibility_element_get_meta"), &DisplayServer::accessibility_element_get_meta);
	ClassDB::bind_method(D_METHOD("_accessibility_update_if_active"), &DisplayServer::_accessibility_update_if_active);
	ClassDB::bind_method(D_METHOD("accessibility_set_window_rect"), &DisplayServer::accessibility_set_window_rect);
	ClassDB::bind_method(
			D_METHOD("accessibility_set_window_focused"), &DisplayServer::accessibility_set_window_focused);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_focus"), &DisplayServer::accessibility_update_set_focus);
	ClassDB::bind_method(D_METHOD("accessibility_get_window_root"), &DisplayServer::accessibility_get_window_root);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_role"), &DisplayServer::accessibility_update_set_role);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_name"), &DisplayServer::accessibility_update_set_name);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_extra_info"), &DisplayServer::accessibility_update_set_extra_info);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_description"), &DisplayServer::accessibility_update_set_description);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_value"), &DisplayServer::accessibility_update_set_value);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_tooltip"), &DisplayServer::accessibility_update_set_tooltip);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_bounds"), &DisplayServer::accessibility_update_set_bounds);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_transform"), &DisplayServer::accessibility_update_set_transform);
	ClassDB::bind_method(D_METHOD("accessibility_update_add_child"), &DisplayServer::accessibility_update_add_child);
	ClassDB::bind_method(D_METHOD("accessibility_update_add_related_controls"),
			&DisplayServer::accessibility_update_add_related_controls);
	ClassDB::bind_method(D_METHOD("accessibility_update_add_related_details"),
			&DisplayServer::accessibility_update_add_related_details);
	ClassDB::bind_method(D_METHOD("accessibility_update_add_related_described_by"),
			&DisplayServer::accessibility_update_add_related_described_by);
	ClassDB::bind_method(D_METHOD("accessibility_update_add_related_flow_to"),
			&DisplayServer::accessibility_update_add_related_flow_to);
	ClassDB::bind_method(D_METHOD("accessibility_update_add_related_labeled_by"),
			&DisplayServer::accessibility_update_add_related_labeled_by);
	ClassDB::bind_method(D_METHOD("accessibility_update_add_related_radio_group"),
			&DisplayServer::accessibility_update_add_related_radio_group);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_active_descendant"),
			&DisplayServer::accessibility_update_set_active_descendant);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_next_on_line"), &DisplayServer::accessibility_update_set_next_on_line);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_previous_on_line"),
			&DisplayServer::accessibility_update_set_previous_on_line);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_member_of"), &DisplayServer::accessibility_update_set_member_of);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_in_page_link_target"),
			&DisplayServer::accessibility_update_set_in_page_link_target);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_error_message"), &DisplayServer::accessibility_update_set_error_message);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_live"), &DisplayServer::accessibility_update_set_live);
	ClassDB::bind_method(D_METHOD("accessibility_update_add_action"), &DisplayServer::accessibility_update_add_action);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_add_custom_action"), &DisplayServer::accessibility_update_add_custom_action);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_table_row_count"),
			&DisplayServer::accessibility_update_set_table_row_count);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_table_column_count"),
			&DisplayServer::accessibility_update_set_table_column_count);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_table_row_index"),
			&DisplayServer::accessibility_update_set_table_row_index);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_table_column_index"),
			&DisplayServer::accessibility_update_set_table_column_index);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_table_cell_position"),
			&DisplayServer::accessibility_update_set_table_cell_position);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_table_cell_span"),
			&DisplayServer::accessibility_update_set_table_cell_span);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_list_item_count"),
			&DisplayServer::accessibility_update_set_list_item_count);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_list_item_index"),
			&DisplayServer::accessibility_update_set_list_item_index);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_list_item_level"),
			&DisplayServer::accessibility_update_set_list_item_level);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_list_item_selected"),
			&DisplayServer::accessibility_update_set_list_item_selected);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_list_item_expanded"),
			&DisplayServer::accessibility_update_set_list_item_expanded);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_popup_type"), &DisplayServer::accessibility_update_set_popup_type);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_checked"), &DisplayServer::accessibility_update_set_checked);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_num_value"), &DisplayServer::accessibility_update_set_num_value);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_num_range"), &DisplayServer::accessibility_update_set_num_range);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_num_step"), &DisplayServer::accessibility_update_set_num_step);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_num_jump"), &DisplayServer::accessibility_update_set_num_jump);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_scroll_x"), &DisplayServer::accessibility_update_set_scroll_x);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_scroll_x_range"),
			&DisplayServer::accessibility_update_set_scroll_x_range);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_scroll_y"), &DisplayServer::accessibility_update_set_scroll_y);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_scroll_y_range"),
			&DisplayServer::accessibility_update_set_scroll_y_range);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_text_decorations"),
			&DisplayServer::accessibility_update_set_text_decorations);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_text_align"), &DisplayServer::accessibility_update_set_text_align);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_text_selection"),
			&DisplayServer::accessibility_update_set_text_selection);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_flag"), &DisplayServer::accessibility_update_set_flag);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_classname"), &DisplayServer::accessibility_update_set_classname);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_placeholder"), &DisplayServer::accessibility_update_set_placeholder);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_language"), &DisplayServer::accessibility_update_set_language);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_text_orientation"),
			&DisplayServer::accessibility_update_set_text_orientation);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_list_orientation"),
			&DisplayServer::accessibility_update_set_list_orientation);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_shortcut"), &DisplayServer::accessibility_update_set_shortcut);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_url"), &DisplayServer::accessibility_update_set_url);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_role_description"),
			&DisplayServer::accessibility_update_set_role_description);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_state_description"),
			&DisplayServer::accessibility_update_set_state_description);
	ClassDB::bind_method(
			D_METHOD("accessibility_update_set_color_value"), &DisplayServer::accessibility_update_set_color_value);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_background_color"),
			&DisplayServer::accessibility_update_set_background_color);
	ClassDB::bind_method(D_METHOD("accessibility_update_set_foreground_color"),
			&DisplayServer::accessibility_update_set_foreground_color);
	ClassDB::bind_method(D_METHOD("ime_get_selection"), &DisplayServer::ime_get_selection);
	ClassDB::bind_method(D_METHOD("ime_get_text"), &DisplayServer::ime_get_text);
	ClassDB::bind_method(D_METHOD("virtual_keyboard_show"), &DisplayServer::virtual_keyboard_show, DEFVAL(Rect2()),
			DEFVAL(DisplayServerEnums::KEYBOARD_TYPE_DEFAULT), DEFVAL(-1), DEFVAL(-1), DEFVAL(-1));
	ClassDB::bind_method(D_METHOD("virtual_keyboard_hide"), &DisplayServer::virtual_keyboard_hide);
	ClassDB::bind_method(D_METHOD("virtual_keyboard_get_height"), &DisplayServer::virtual_keyboard_get_height);
	ClassDB::bind_method(D_METHOD("has_hardware_keyboard"), &DisplayServer::has_hardware_keyboard);
	ClassDB::bind_method(D_METHOD("set_hardware_keyboard_connection_change_callback"),
			&DisplayServer::set_hardware_keyboard_connection_change_callback);
	ClassDB::bind_method(D_METHOD("cursor_set_shape"), &DisplayServer::cursor_set_shape);
	ClassDB::bind_method(D_METHOD("cursor_get_shape"), &DisplayServer::cursor_get_shape);
	ClassDB::bind_method(D_METHOD("cursor_set_custom_image"), &DisplayServer::cursor_set_custom_image,
			DEFVAL(DisplayServerEnums::CURSOR_ARROW), DEFVAL(Vector2()));
	ClassDB::bind_method(D_METHOD("get_swap_cancel_ok"), &DisplayServer::get_swap_cancel_ok);
	ClassDB::bind_method(D_METHOD("enable_for_stealing_focus"), &DisplayServer::enable_for_stealing_focus);
	ClassDB::bind_method(D_METHOD("dialog_show"), &DisplayServer::dialog_show);
	ClassDB::bind_method(D_METHOD("dialog_input_text"), &DisplayServer::dialog_input_text);
	ClassDB::bind_method(D_METHOD("file_dialog_show"), &DisplayServer::file_dialog_show, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("file_dialog_with_options_show"), &DisplayServer::file_dialog_with_options_show,
			DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("beep"), &DisplayServer::beep);
	ClassDB::bind_method(D_METHOD("keyboard_get_layout_count"), &DisplayServer::keyboard_get_layout_count);
	ClassDB::bind_method(D_METHOD("keyboard_get_current_layout"), &DisplayServer::keyboard_get_current_layout);
	ClassDB::bind_method(D_METHOD("keyboard_set_current_layout"), &DisplayServer::keyboard_set_current_layout);
	ClassDB::bind_method(D_METHOD("keyboard_get_layout_language"), &DisplayServer::keyboard_get_layout_language);
	ClassDB::bind_method(D_METHOD("keyboard_get_layout_name"), &DisplayServer::keyboard_get_layout_name);
	ClassDB::bind_method(
			D_METHOD("keyboard_get_keycode_from_physical"), &DisplayServer::keyboard_get_keycode_from_physical);
	ClassDB::bind_method(
			D_METHOD("keyboard_get_label_from_physical"), &DisplayServer::keyboard_get_label_from_physical);
	ClassDB::bind_method(D_METHOD("show_emoji_and_symbol_picker"), &DisplayServer::show_emoji_and_symbol_picker);
	ClassDB::bind_method(D_METHOD("color_picker"), &DisplayServer::color_picker);
	ClassDB::bind_method(D_METHOD("process_events"), &DisplayServer::process_events);
	ClassDB::bind_method(D_METHOD("force_process_and_drop_events"), &DisplayServer::force_process_and_drop_events);
	ClassDB::bind_method(D_METHOD("set_native_icon"), &DisplayServer::set_native_icon);
	ClassDB::bind_method(D_METHOD("set_icon"), &DisplayServer::set_icon);
	ClassDB::bind_method(D_METHOD("create_status_indicator"), &DisplayServer::create_status_indicator);
	ClassDB::bind_method(D_METHOD("status_indicator_set_icon"), &DisplayServer::status_indicator_set_icon);
	ClassDB::bind_method(D_METHOD("status_indicator_set_tooltip"), &DisplayServer::status_indicator_set_tooltip);
	ClassDB::bind_method(D_METHOD("status_indicator_set_menu"), &DisplayServer::status_indicator_set_menu);
	ClassDB::bind_method(D_METHOD("status_indicator_set_callback"), &DisplayServer::status_indicator_set_callback);
	ClassDB::bind_method(D_METHOD("status_indicator_get_rect"), &DisplayServer::status_indicator_get_rect);
	ClassDB::bind_method(D_METHOD("delete_status_indicator"), &DisplayServer::delete_status_indicator);
	ClassDB::bind_method(D_METHOD("tablet_get_driver_count"), &DisplayServer::tablet_get_driver_count);
	ClassDB::bind_method(D_METHOD("tablet_get_driver_name"), &DisplayServer::tablet_get_driver_name);
	ClassDB::bind_method(D_METHOD("tablet_get_current_driver"), &DisplayServer::tablet_get_current_driver);
	ClassDB::bind_method(D_METHOD("tablet_set_current_driver"), &DisplayServer::tablet_set_current_driver);
	ClassDB::bind_method(
			D_METHOD("is_window_transparency_available"), &DisplayServer::is_window_transparency_available);
	ClassDB::bind_method(D_METHOD("register_additional_output"), &DisplayServer::register_additional_output);
	ClassDB::bind_method(D_METHOD("unregister_additional_output"), &DisplayServer::unregister_additional_output);
	ClassDB::bind_method(D_METHOD("has_additional_outputs"), &DisplayServer::has_additional_outputs);
	ClassDB::bind_method(D_METHOD("is_in_pip_mode"), &DisplayServer::is_in_pip_mode, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("pip_mode_enter"), &DisplayServer::pip_mode_enter, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(
			D_METHOD("pip_mode_set_aspect_ratio"), &DisplayServer::pip_mode_set_aspect_ratio, DEFVAL(MAIN_WINDOW_ID));
	ClassDB::bind_method(D_METHOD("pip_mode_set_auto_enter_on_background"),
			&DisplayServer::pip_mode_set_auto_enter_on_background, DEFVAL(MAIN_WINDOW_ID));

	DISPLAY_SERVER_FEATURE_MEMBERS(DISPLAY_SERVER_BIND_CONSTANT)
	ACCESSIBILITY_ENUMS(DISPLAY_SERVER_BIND_ACCESSIBILITY_ENUM)
	DISPLAY_SERVER_MOUSE_MODE_MEMBERS(DISPLAY_SERVER_BIND_CONSTANT)
	DISPLAY_SERVER_PLAIN_CONSTANTS(DISPLAY_SERVER_BIND_PLAIN_CONSTANT)
	DISPLAY_SERVER_LATER_ENUMS(DISPLAY_SERVER_BIND_ENUM)
}

void DisplayServer::_bind_compat_methods() {
	ClassDB::bind_compatibility_method(D_METHOD("file_dialog_show"), &DisplayServer::_file_dialog_show_compat);
	ClassDB::bind_compatibility_method(
			D_METHOD("file_dialog_with_options_show"), &DisplayServer::_file_dialog_with_options_show_compat);
	ClassDB::bind_compatibility_method(D_METHOD("accessibility_create_sub_text_edit_elements"),
			&DisplayServer::_accessibility_create_sub_text_edit_elements_compat, DEFVAL(-1));
}
