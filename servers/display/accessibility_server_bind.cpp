// AccessibilityServer as scripts see it: the class registration.
#include "servers/display/accessibility_server.h"

#include "core/math/horizontal_alignment.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"

// Scripts know the constants by their bare names, filed under the enumeration of their type.
#define ACCESSIBILITY_SERVER_BIND_CONSTANT(m_name)                                                                     \
	get_zmtype_static()->bind_integer_constant(::enum_class_name<decltype(AccessibilityServerEnums::m_name)>(),        \
			StringName(#m_name), int64_t(AccessibilityServerEnums::m_name), false);
#define ACCESSIBILITY_SERVER_BIND_ENUM(m_type, m_members) m_members(ACCESSIBILITY_SERVER_BIND_CONSTANT)

void AccessibilityServer::_bind_methods() {
	ClassDB::bind_method(D_METHOD("is_supported"), &AccessibilityServer::is_supported);
	ClassDB::bind_method(D_METHOD("create_element"), &AccessibilityServer::create_element);
	ClassDB::bind_method(D_METHOD("create_sub_element"), &AccessibilityServer::create_sub_element, DEFVAL(-1));
	ClassDB::bind_method(D_METHOD("create_sub_text_edit_elements"), &AccessibilityServer::create_sub_text_edit_elements,
			DEFVAL(-1), DEFVAL(false));
	ClassDB::bind_method(D_METHOD("has_element"), &AccessibilityServer::has_element);
	ClassDB::bind_method(D_METHOD("free_element"), &AccessibilityServer::free_element);
	ClassDB::bind_method(D_METHOD("element_set_meta"), &AccessibilityServer::element_set_meta);
	ClassDB::bind_method(D_METHOD("element_get_meta"), &AccessibilityServer::element_get_meta);
	ClassDB::bind_method(D_METHOD("_update_if_active"), &AccessibilityServer::_update_if_active);
	ClassDB::bind_method(D_METHOD("set_window_rect"), &AccessibilityServer::set_window_rect);
	ClassDB::bind_method(D_METHOD("set_window_focused"), &AccessibilityServer::set_window_focused);
	ClassDB::bind_method(D_METHOD("update_set_focus"), &AccessibilityServer::update_set_focus);
	ClassDB::bind_method(D_METHOD("get_window_root"), &AccessibilityServer::get_window_root);
	ClassDB::bind_method(D_METHOD("update_set_role"), &AccessibilityServer::update_set_role);
	ClassDB::bind_method(D_METHOD("update_set_name"), &AccessibilityServer::update_set_name);
	ClassDB::bind_method(D_METHOD("update_set_braille_label"), &AccessibilityServer::update_set_braille_label);
	ClassDB::bind_method(
			D_METHOD("update_set_braille_role_description"), &AccessibilityServer::update_set_braille_role_description);
	ClassDB::bind_method(D_METHOD("update_set_extra_info"), &AccessibilityServer::update_set_extra_info);
	ClassDB::bind_method(D_METHOD("update_set_description"), &AccessibilityServer::update_set_description);
	ClassDB::bind_method(D_METHOD("update_set_value"), &AccessibilityServer::update_set_value);
	ClassDB::bind_method(D_METHOD("update_set_tooltip"), &AccessibilityServer::update_set_tooltip);
	ClassDB::bind_method(D_METHOD("update_set_bounds"), &AccessibilityServer::update_set_bounds);
	ClassDB::bind_method(D_METHOD("update_set_transform"), &AccessibilityServer::update_set_transform);
	ClassDB::bind_method(D_METHOD("update_add_child"), &AccessibilityServer::update_add_child);
	ClassDB::bind_method(D_METHOD("update_add_related_controls"), &AccessibilityServer::update_add_related_controls);
	ClassDB::bind_method(D_METHOD("update_add_related_details"), &AccessibilityServer::update_add_related_details);
	ClassDB::bind_method(
			D_METHOD("update_add_related_described_by"), &AccessibilityServer::update_add_related_described_by);
	ClassDB::bind_method(D_METHOD("update_add_related_flow_to"), &AccessibilityServer::update_add_related_flow_to);
	ClassDB::bind_method(
			D_METHOD("update_add_related_labeled_by"), &AccessibilityServer::update_add_related_labeled_by);
	ClassDB::bind_method(
			D_METHOD("update_add_related_radio_group"), &AccessibilityServer::update_add_related_radio_group);
	ClassDB::bind_method(D_METHOD("update_set_active_descendant"), &AccessibilityServer::update_set_active_descendant);
	ClassDB::bind_method(D_METHOD("update_set_next_on_line"), &AccessibilityServer::update_set_next_on_line);
	ClassDB::bind_method(D_METHOD("update_set_previous_on_line"), &AccessibilityServer::update_set_previous_on_line);
	ClassDB::bind_method(D_METHOD("update_set_member_of"), &AccessibilityServer::update_set_member_of);
	ClassDB::bind_method(
			D_METHOD("update_set_in_page_link_target"), &AccessibilityServer::update_set_in_page_link_target);
	ClassDB::bind_method(D_METHOD("update_set_error_message"), &AccessibilityServer::update_set_error_message);
	ClassDB::bind_method(D_METHOD("update_set_live"), &AccessibilityServer::update_set_live);
	ClassDB::bind_method(D_METHOD("update_add_action"), &AccessibilityServer::update_add_action);
	ClassDB::bind_method(D_METHOD("update_add_custom_action"), &AccessibilityServer::update_add_custom_action);
	ClassDB::bind_method(D_METHOD("update_set_table_row_count"), &AccessibilityServer::update_set_table_row_count);
	ClassDB::bind_method(
			D_METHOD("update_set_table_column_count"), &AccessibilityServer::update_set_table_column_count);
	ClassDB::bind_method(D_METHOD("update_set_table_row_index"), &AccessibilityServer::update_set_table_row_index);
	ClassDB::bind_method(
			D_METHOD("update_set_table_column_index"), &AccessibilityServer::update_set_table_column_index);
	ClassDB::bind_method(
			D_METHOD("update_set_table_cell_position"), &AccessibilityServer::update_set_table_cell_position);
	ClassDB::bind_method(D_METHOD("update_set_table_cell_span"), &AccessibilityServer::update_set_table_cell_span);
	ClassDB::bind_method(D_METHOD("update_set_list_item_count"), &AccessibilityServer::update_set_list_item_count);
	ClassDB::bind_method(D_METHOD("update_set_list_item_index"), &AccessibilityServer::update_set_list_item_index);
	ClassDB::bind_method(D_METHOD("update_set_list_item_level"), &AccessibilityServer::update_set_list_item_level);
	ClassDB::bind_method(
			D_METHOD("update_set_list_item_selected"), &AccessibilityServer::update_set_list_item_selected);
	ClassDB::bind_method(
			D_METHOD("update_set_list_item_expanded"), &AccessibilityServer::update_set_list_item_expanded);
	ClassDB::bind_method(D_METHOD("update_set_popup_type"), &AccessibilityServer::update_set_popup_type);
	ClassDB::bind_method(D_METHOD("update_set_checked"), &AccessibilityServer::update_set_checked);
	ClassDB::bind_method(D_METHOD("update_set_num_value"), &AccessibilityServer::update_set_num_value);
	ClassDB::bind_method(D_METHOD("update_set_num_range"), &AccessibilityServer::update_set_num_range);
	ClassDB::bind_method(D_METHOD("update_set_num_step"), &AccessibilityServer::update_set_num_step);
	ClassDB::bind_method(D_METHOD("update_set_num_jump"), &AccessibilityServer::update_set_num_jump);
	ClassDB::bind_method(D_METHOD("update_set_scroll_x"), &AccessibilityServer::update_set_scroll_x);
	ClassDB::bind_method(D_METHOD("update_set_scroll_x_range"), &AccessibilityServer::update_set_scroll_x_range);
	ClassDB::bind_method(D_METHOD("update_set_scroll_y"), &AccessibilityServer::update_set_scroll_y);
	ClassDB::bind_method(D_METHOD("update_set_scroll_y_range"), &AccessibilityServer::update_set_scroll_y_range);
	ClassDB::bind_method(D_METHOD("update_set_text_decorations"), &AccessibilityServer::update_set_text_decorations,
			DEFVAL(Color(0, 0, 0, 1)));
	ClassDB::bind_method(D_METHOD("update_set_text_align"), &AccessibilityServer::update_set_text_align);
	ClassDB::bind_method(D_METHOD("update_set_text_selection"), &AccessibilityServer::update_set_text_selection);
	ClassDB::bind_method(D_METHOD("update_set_flag"), &AccessibilityServer::update_set_flag);
	ClassDB::bind_method(D_METHOD("update_set_classname"), &AccessibilityServer::update_set_classname);
	ClassDB::bind_method(D_METHOD("update_set_placeholder"), &AccessibilityServer::update_set_placeholder);
	ClassDB::bind_method(D_METHOD("update_set_language"), &AccessibilityServer::update_set_language);
	ClassDB::bind_method(D_METHOD("update_set_text_orientation"), &AccessibilityServer::update_set_text_orientation);
	ClassDB::bind_method(D_METHOD("update_set_list_orientation"), &AccessibilityServer::update_set_list_orientation);
	ClassDB::bind_method(D_METHOD("update_set_shortcut"), &AccessibilityServer::update_set_shortcut);
	ClassDB::bind_method(D_METHOD("update_set_url"), &AccessibilityServer::update_set_url);
	ClassDB::bind_method(D_METHOD("update_set_role_description"), &AccessibilityServer::update_set_role_description);
	ClassDB::bind_method(D_METHOD("update_set_state_description"), &AccessibilityServer::update_set_state_description);
	ClassDB::bind_method(D_METHOD("update_set_color_value"), &AccessibilityServer::update_set_color_value);
	ClassDB::bind_method(D_METHOD("update_set_background_color"), &AccessibilityServer::update_set_background_color);
	ClassDB::bind_method(D_METHOD("update_set_foreground_color"), &AccessibilityServer::update_set_foreground_color);

	ACCESSIBILITY_ENUMS(ACCESSIBILITY_SERVER_BIND_ENUM)
}
