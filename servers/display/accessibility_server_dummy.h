// AccessibilityServerDummy: the driver that accepts every accessibility operation and does nothing.
#pragma once

#include "servers/display/accessibility_server.h"

// Registered under the interface's own class name, so scripts see an AccessibilityServer. It never
// starts an update pass, so scene code never fills a tree it would throw away.
class AccessibilityServerDummy : public AccessibilityServer {
public:
	using self_type = AccessibilityServerDummy;
	static inline char _dummy_class_marker = 0;
	static const void *get_class_marker_static() { return &_dummy_class_marker; }
	bool has_class_marker(const void *p_marker) const override {
		return p_marker == &_dummy_class_marker || AccessibilityServer::has_class_marker(p_marker);
	}

	static AccessibilityServer *create_func(Error &r_error);

	bool create_window_adapter(int32_t /*p_window_id*/, void * /*p_handle*/) override { return true; }
	void free_window_adapter(int32_t /*p_window_id*/) override {}
	RID create_element(int32_t /*p_window_id*/, AccessibilityRole /*p_role*/) override { return RID(); }
	RID create_sub_element(
			const RID & /*p_parent_rid*/, AccessibilityRole /*p_role*/, int32_t /*p_insert_pos*/) override {
		return RID();
	}
	RID create_sub_text_edit_elements(const RID & /*p_parent_rid*/, const RID & /*p_shaped_text*/,
			float /*p_min_height*/, int32_t /*p_insert_pos*/, bool /*p_is_last_line*/) override {
		return RID();
	}
	bool has_element(const RID & /*p_id*/) const override { return false; }
	void free_element(const RID & /*p_id*/) override {}
	void element_set_meta(const RID & /*p_id*/, const Variant & /*p_meta*/) override {}
	Variant element_get_meta(const RID & /*p_id*/) const override { return Variant(); }
	void _update_if_active(const Callable & /*p_callable*/) override {}
	RID get_window_root(int32_t /*p_window_id*/) const override { return RID(); }
	void update_set_focus(const RID & /*p_id*/) override {}
	void set_window_rect(int32_t /*p_window_id*/, const Rect2 & /*p_rect_out*/, const Rect2 & /*p_rect_in*/) override {}
	void set_window_focused(int32_t /*p_window_id*/, bool /*p_focused*/) override {}
	void set_window_callbacks(
			int32_t /*p_window_id*/, const Callable & /*p_rebuild*/, const Callable & /*p_release*/) override {}
	void window_rebuild_queued(int32_t /*p_window_id*/) override {}
	void window_elements_released(int32_t /*p_window_id*/) override {}
	void update_set_role(const RID & /*p_id*/, AccessibilityRole /*p_role*/) override {}
	void update_set_name(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_braille_label(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_braille_role_description(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_extra_info(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_description(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_value(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_tooltip(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_bounds(const RID & /*p_id*/, const Rect2 & /*p_rect*/) override {}
	void update_set_transform(const RID & /*p_id*/, const Transform2D & /*p_transform*/) override {}
	void update_add_child(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_add_related_controls(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_add_related_details(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_add_related_described_by(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_add_related_flow_to(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_add_related_labeled_by(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_add_related_radio_group(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_set_active_descendant(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_set_next_on_line(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_set_previous_on_line(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_set_member_of(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_set_in_page_link_target(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_set_error_message(const RID & /*p_id*/, const RID & /*p_other_id*/) override {}
	void update_set_live(const RID & /*p_id*/, AccessibilityLiveMode /*p_live*/) override {}
	void update_add_action(
			const RID & /*p_id*/, AccessibilityAction /*p_action*/, const Callable & /*p_callable*/) override {}
	void update_add_custom_action(
			const RID & /*p_id*/, int32_t /*p_action_id*/, const String & /*p_action_description*/) override {}
	void update_set_table_row_count(const RID & /*p_id*/, int32_t /*p_value*/) override {}
	void update_set_table_column_count(const RID & /*p_id*/, int32_t /*p_value*/) override {}
	void update_set_table_row_index(const RID & /*p_id*/, int32_t /*p_value*/) override {}
	void update_set_table_column_index(const RID & /*p_id*/, int32_t /*p_value*/) override {}
	void update_set_table_cell_position(
			const RID & /*p_id*/, int32_t /*p_row_index*/, int32_t /*p_column_index*/) override {}
	void update_set_table_cell_span(const RID & /*p_id*/, int32_t /*p_row_span*/, int32_t /*p_column_span*/) override {}
	void update_set_list_item_count(const RID & /*p_id*/, int32_t /*p_value*/) override {}
	void update_set_list_item_index(const RID & /*p_id*/, int32_t /*p_value*/) override {}
	void update_set_list_item_level(const RID & /*p_id*/, int32_t /*p_value*/) override {}
	void update_set_list_item_selected(const RID & /*p_id*/, bool /*p_value*/) override {}
	void update_set_list_item_expanded(const RID & /*p_id*/, bool /*p_value*/) override {}
	void update_set_popup_type(const RID & /*p_id*/, AccessibilityPopupType /*p_popup*/) override {}
	void update_set_checked(const RID & /*p_id*/, bool /*p_checked*/) override {}
	void update_set_num_value(const RID & /*p_id*/, double /*p_position*/) override {}
	void update_set_num_range(const RID & /*p_id*/, double /*p_min*/, double /*p_max*/) override {}
	void update_set_num_step(const RID & /*p_id*/, double /*p_step*/) override {}
	void update_set_num_jump(const RID & /*p_id*/, double /*p_jump*/) override {}
	void update_set_scroll_x(const RID & /*p_id*/, double /*p_position*/) override {}
	void update_set_scroll_x_range(const RID & /*p_id*/, double /*p_min*/, double /*p_max*/) override {}
	void update_set_scroll_y(const RID & /*p_id*/, double /*p_position*/) override {}
	void update_set_scroll_y_range(const RID & /*p_id*/, double /*p_min*/, double /*p_max*/) override {}
	void update_set_text_decorations(const RID & /*p_id*/, bool /*p_underline*/, bool /*p_strikethrough*/,
			bool /*p_overline*/, const Color & /*p_color*/) override {}
	void update_set_text_align(const RID & /*p_id*/, HorizontalAlignment /*p_align*/) override {}
	void update_set_text_selection(const RID & /*p_id*/, const RID & /*p_text_start_id*/, int32_t /*p_start_char*/,
			const RID & /*p_text_end_id*/, int32_t /*p_end_char*/) override {}
	void update_set_flag(const RID & /*p_id*/, AccessibilityFlags /*p_flag*/, bool /*p_value*/) override {}
	void update_set_classname(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_placeholder(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_language(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_text_orientation(const RID & /*p_id*/, bool /*p_vertical*/) override {}
	void update_set_list_orientation(const RID & /*p_id*/, bool /*p_vertical*/) override {}
	void update_set_shortcut(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_url(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_role_description(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_state_description(const RID & /*p_id*/, const String & /*p_text*/) override {}
	void update_set_color_value(const RID & /*p_id*/, const Color & /*p_color*/) override {}
	void update_set_background_color(const RID & /*p_id*/, const Color & /*p_color*/) override {}
	void update_set_foreground_color(const RID & /*p_id*/, const Color & /*p_color*/) override {}
};
