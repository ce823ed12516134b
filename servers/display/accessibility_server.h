// AccessibilityServer: the interface through which the engine publishes accessibility trees.
#pragma once

#include "core/math/color.h"
#include "core/math/rect2.h"
#include "core/math/transform_2d.h"
#include "core/object/object.h"
#include "core/object/type_info.h"
#include "core/templates/rid.h"
#include "servers/display/accessibility_enum_members.h"

enum HorizontalAlignment : int;

// The accessibility server's own enumerations: separate types from the display server's, with the
// same members and values, so that a value passes unchanged between the two.
struct AccessibilityServerEnums {
	ACCESSIBILITY_ENUMS(ACCESSIBILITY_ENUM_DECLARATION)
};

// Drivers are chosen at start-up from a fixed table; the only one here is the dummy, which accepts
// every operation and does nothing.
class AccessibilityServer : public Object {
	ZMCLASS(AccessibilityServer, Object);

public:
	using AccessibilityRole = AccessibilityServerEnums::AccessibilityRole;
	using AccessibilityPopupType = AccessibilityServerEnums::AccessibilityPopupType;
	using AccessibilityFlags = AccessibilityServerEnums::AccessibilityFlags;
	using AccessibilityAction = AccessibilityServerEnums::AccessibilityAction;
	using AccessibilityLiveMode = AccessibilityServerEnums::AccessibilityLiveMode;
	using AccessibilityScrollUnit = AccessibilityServerEnums::AccessibilityScrollUnit;
	using AccessibilityScrollHint = AccessibilityServerEnums::AccessibilityScrollHint;

	using CreateFunction = AccessibilityServer *(*)(Error &r_error);

	struct CreateFunctionRecord {
		const char *name = nullptr;
		CreateFunction create_function = nullptr;
	};

	static constexpr int32_t MAX_SERVERS = 64;

private:
	static inline AccessibilityServer *singleton = nullptr;
	static CreateFunctionRecord server_create_functions[MAX_SERVERS];
	static int32_t server_create_count;

protected:
	static void _bind_methods();

public:
	static AccessibilityServer *get_singleton() { return singleton; }
	static AccessibilityServer *create(int32_t p_index, Error &r_error);
	static int32_t get_create_function_count();
	static const char *get_create_function_name(int32_t p_index);

	AccessibilityServer() { singleton = this; }
	~AccessibilityServer() override { singleton = nullptr; }

	virtual bool is_supported() const { return false; }

	virtual bool create_window_adapter(int32_t p_window_id, void *p_handle) = 0;
	virtual void free_window_adapter(int32_t p_window_id) = 0;
	virtual RID create_element(int32_t p_window_id, AccessibilityRole p_role) = 0;
	virtual RID create_sub_element(const RID &p_parent_rid, AccessibilityRole p_role, int32_t p_insert_pos = -1) = 0;
	virtual RID create_sub_text_edit_elements(const RID &p_parent_rid, const RID &p_shaped_text, float p_min_height,
			int32_t p_insert_pos = -1, bool p_is_last_line = false) = 0;
	virtual bool has_element(const RID &p_id) const = 0;
	virtual void free_element(const RID &p_id) = 0;
	virtual void element_set_meta(const RID &p_id, const Variant &p_meta) = 0;
	virtual Variant element_get_meta(const RID &p_id) const = 0;
	virtual void _update_if_active(const Callable &p_callable) = 0;
	virtual RID get_window_root(int32_t p_window_id) const = 0;
	virtual void update_set_focus(const RID &p_id) = 0;
	virtual void set_window_rect(int32_t p_window_id, const Rect2 &p_rect_out, const Rect2 &p_rect_in) = 0;
	virtual void set_window_focused(int32_t p_window_id, bool p_focused) = 0;
	virtual void set_window_callbacks(int32_t p_window_id, const Callable &p_rebuild, const Callable &p_release) = 0;
	virtual void window_rebuild_queued(int32_t p_window_id) = 0;
	virtual void window_elements_released(int32_t p_window_id) = 0;
	virtual void update_set_role(const RID &p_id, AccessibilityRole p_role) = 0;
	virtual void update_set_name(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_braille_label(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_braille_role_description(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_extra_info(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_description(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_value(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_tooltip(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_bounds(const RID &p_id, const Rect2 &p_rect) = 0;
	virtual void update_set_transform(const RID &p_id, const Transform2D &p_transform) = 0;
	virtual void update_add_child(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_add_related_controls(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_add_related_details(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_add_related_described_by(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_add_related_flow_to(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_add_related_labeled_by(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_add_related_radio_group(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_active_descendant(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_next_on_line(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_previous_on_line(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_member_of(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_in_page_link_target(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_error_message(const RID &p_id, const RID &p_other_id) = 0;
	virtual void update_set_live(const RID &p_id, AccessibilityLiveMode p_live) = 0;
	virtual void update_add_action(const RID &p_id, AccessibilityAction p_action, const Callable &p_callable) = 0;
	virtual void update_add_custom_action(const RID &p_id, int32_t p_action_id, const String &p_action_description) = 0;
	virtual void update_set_table_row_count(const RID &p_id, int32_t p_value) = 0;
	virtual void update_set_table_column_count(const RID &p_id, int32_t p_value) = 0;
	virtual void update_set_table_row_index(const RID &p_id, int32_t p_value) = 0;
	virtual void update_set_table_column_index(const RID &p_id, int32_t p_value) = 0;
	virtual void update_set_table_cell_position(const RID &p_id, int32_t p_row_index, int32_t p_column_index) = 0;
	virtual void update_set_table_cell_span(const RID &p_id, int32_t p_row_span, int32_t p_column_span) = 0;
	virtual void update_set_list_item_count(const RID &p_id, int32_t p_value) = 0;
	virtual void update_set_list_item_index(const RID &p_id, int32_t p_value) = 0;
	virtual void update_set_list_item_level(const RID &p_id, int32_t p_value) = 0;
	virtual void update_set_list_item_selected(const RID &p_id, bool p_value) = 0;
	virtual void update_set_list_item_expanded(const RID &p_id, bool p_value) = 0;
	virtual void update_set_popup_type(const RID &p_id, AccessibilityPopupType p_popup) = 0;
	virtual void update_set_checked(const RID &p_id, bool p_checked) = 0;
	virtual void update_set_num_value(const RID &p_id, double p_position) = 0;
	virtual void update_set_num_range(const RID &p_id, double p_min, double p_max) = 0;
	virtual void update_set_num_step(const RID &p_id, double p_step) = 0;
	virtual void update_set_num_jump(const RID &p_id, double p_jump) = 0;
	virtual void update_set_scroll_x(const RID &p_id, double p_position) = 0;
	virtual void update_set_scroll_x_range(const RID &p_id, double p_min, double p_max) = 0;
	virtual void update_set_scroll_y(const RID &p_id, double p_position) = 0;
	virtual void update_set_scroll_y_range(const RID &p_id, double p_min, double p_max) = 0;
	// The three flags are underline, strikethrough and overline, in that order.
	virtual void update_set_text_decorations(const RID &p_id, bool p_underline, bool p_strikethrough, bool p_overline,
			const Color &p_color = Color(0, 0, 0, 1)) = 0;
	virtual void update_set_text_align(const RID &p_id, HorizontalAlignment p_align) = 0;
	virtual void update_set_text_selection(const RID &p_id, const RID &p_text_start_id, int32_t p_start_char,
			const RID &p_text_end_id, int32_t p_end_char) = 0;
	virtual void update_set_flag(const RID &p_id, AccessibilityFlags p_flag, bool p_value) = 0;
	virtual void update_set_classname(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_placeholder(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_language(const RID &p_id, const String &p_text) = 0;
	// True means vertical, for text and for lists alike.
	virtual void update_set_text_orientation(const RID &p_id, bool p_vertical) = 0;
	virtual void update_set_list_orientation(const RID &p_id, bool p_vertical) = 0;
	virtual void update_set_shortcut(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_url(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_role_description(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_state_description(const RID &p_id, const String &p_text) = 0;
	virtual void update_set_color_value(const RID &p_id, const Color &p_color) = 0;
	virtual void update_set_background_color(const RID &p_id, const Color &p_color) = 0;
	virtual void update_set_foreground_color(const RID &p_id, const Color &p_color) = 0;
};

VARIANT_ENUM_CAST(AccessibilityServer::AccessibilityRole)
VARIANT_ENUM_CAST(AccessibilityServer::AccessibilityPopupType)
VARIANT_ENUM_CAST(AccessibilityServer::AccessibilityFlags)
VARIANT_ENUM_CAST(AccessibilityServer::AccessibilityAction)
VARIANT_ENUM_CAST(AccessibilityServer::AccessibilityLiveMode)
VARIANT_ENUM_CAST(AccessibilityServer::AccessibilityScrollUnit)
VARIANT_ENUM_CAST(AccessibilityServer::AccessibilityScrollHint)
