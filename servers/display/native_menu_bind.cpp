// NativeMenu as scripts see it: the class registration.
#include "servers/display/native_menu.h"

#include "core/object/class_db.h"
#include "core/input/input_event.h"
#include "core/object/method_bind_templates.h"
#include "scene/resources/texture.h"

void NativeMenu::_bind_methods() {
	ClassDB::bind_method(D_METHOD("has_feature"), &NativeMenu::has_feature);
	ClassDB::bind_method(D_METHOD("has_system_menu"), &NativeMenu::has_system_menu);
	ClassDB::bind_method(D_METHOD("get_system_menu"), &NativeMenu::get_system_menu);
	ClassDB::bind_method(D_METHOD("get_system_menu_name"), &NativeMenu::get_system_menu_name);
	ClassDB::bind_method(D_METHOD("get_system_menu_text"), &NativeMenu::get_system_menu_text);
	ClassDB::bind_method(D_METHOD("set_system_menu_text"), &NativeMenu::set_system_menu_text);
	ClassDB::bind_method(D_METHOD("create_menu"), &NativeMenu::create_menu);
	ClassDB::bind_method(D_METHOD("has_menu"), &NativeMenu::has_menu);
	ClassDB::bind_method(D_METHOD("free_menu"), &NativeMenu::free_menu);
	ClassDB::bind_method(D_METHOD("get_size"), &NativeMenu::get_size);
	ClassDB::bind_method(D_METHOD("popup"), &NativeMenu::popup);
	ClassDB::bind_method(D_METHOD("set_interface_direction"), &NativeMenu::set_interface_direction);
	ClassDB::bind_method(D_METHOD("set_popup_open_callback"), &NativeMenu::set_popup_open_callback);
	ClassDB::bind_method(D_METHOD("get_popup_open_callback"), &NativeMenu::get_popup_open_callback);
	ClassDB::bind_method(D_METHOD("set_popup_close_callback"), &NativeMenu::set_popup_close_callback);
	ClassDB::bind_method(D_METHOD("get_popup_close_callback"), &NativeMenu::get_popup_close_callback);
	ClassDB::bind_method(D_METHOD("set_minimum_width"), &NativeMenu::set_minimum_width);
	ClassDB::bind_method(D_METHOD("get_minimum_width"), &NativeMenu::get_minimum_width);
	ClassDB::bind_method(D_METHOD("is_opened"), &NativeMenu::is_opened);

	ClassDB::bind_method(D_METHOD("add_submenu_item"), &NativeMenu::add_submenu_item, DEFVAL(Variant()), DEFVAL(-1));
	// The five trailing defaults every add operation shares: callback, key callback, tag, accelerator, position.
#define NATIVE_MENU_ITEM_DEFAULTS DEFVAL(Callable()), DEFVAL(Callable()), DEFVAL(Variant()), DEFVAL(0), DEFVAL(-1)
	ClassDB::bind_method(D_METHOD("add_item"), &NativeMenu::add_item, NATIVE_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("add_check_item"), &NativeMenu::add_check_item, NATIVE_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("add_icon_item"), &NativeMenu::add_icon_item, NATIVE_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("add_icon_check_item"), &NativeMenu::add_icon_check_item, NATIVE_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("add_radio_check_item"), &NativeMenu::add_radio_check_item, NATIVE_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("add_icon_radio_check_item"), &NativeMenu::add_icon_radio_check_item,
			NATIVE_MENU_ITEM_DEFAULTS);
	ClassDB::bind_method(D_METHOD("add_multistate_item"), &NativeMenu::add_multistate_item, NATIVE_MENU_ITEM_DEFAULTS);
#undef NATIVE_MENU_ITEM_DEFAULTS
	ClassDB::bind_method(D_METHOD("add_separator"), &NativeMenu::add_separator, DEFVAL(-1));

	ClassDB::bind_method(D_METHOD("find_item_index_with_text"), &NativeMenu::find_item_index_with_text);
	ClassDB::bind_method(D_METHOD("find_item_index_with_tag"), &NativeMenu::find_item_index_with_tag);
	ClassDB::bind_method(D_METHOD("find_item_index_with_submenu"), &NativeMenu::find_item_index_with_submenu);

	ClassDB::bind_method(D_METHOD("is_item_checked"), &NativeMenu::is_item_checked);
	ClassDB::bind_method(D_METHOD("is_item_checkable"), &NativeMenu::is_item_checkable);
	ClassDB::bind_method(D_METHOD("is_item_radio_checkable"), &NativeMenu::is_item_radio_checkable);
	ClassDB::bind_method(D_METHOD("get_item_callback"), &NativeMenu::get_item_callback);
	ClassDB::bind_method(D_METHOD("get_item_key_callback"), &NativeMenu::get_item_key_callback);
	ClassDB::bind_method(D_METHOD("get_item_tag"), &NativeMenu::get_item_tag);
	ClassDB::bind_method(D_METHOD("get_item_text"), &NativeMenu::get_item_text);
	ClassDB::bind_method(D_METHOD("get_item_submenu"), &NativeMenu::get_item_submenu);
	ClassDB::bind_method(D_METHOD("get_item_accelerator"), &NativeMenu::get_item_accelerator);
	ClassDB::bind_method(D_METHOD("is_item_disabled"), &NativeMenu::is_item_disabled);
	ClassDB::bind_method(D_METHOD("is_item_hidden"), &NativeMenu::is_item_hidden);
	ClassDB::bind_method(D_METHOD("get_item_tooltip"), &NativeMenu::get_item_tooltip);
	ClassDB::bind_method(D_METHOD("get_item_state"), &NativeMenu::get_item_state);
	ClassDB::bind_method(D_METHOD("get_item_max_states"), &NativeMenu::get_item_max_states);
	ClassDB::bind_method(D_METHOD("get_item_icon"), &NativeMenu::get_item_icon);
	ClassDB::bind_method(D_METHOD("get_item_indentation_level"), &NativeMenu::get_item_indentation_level);

	ClassDB::bind_method(D_METHOD("set_item_checked"), &NativeMenu::set_item_checked);
	ClassDB::bind_method(D_METHOD("set_item_checkable"), &NativeMenu::set_item_checkable);
	ClassDB::bind_method(D_METHOD("set_item_radio_checkable"), &NativeMenu::set_item_radio_checkable);
	ClassDB::bind_method(D_METHOD("set_item_callback"), &NativeMenu::set_item_callback);
	ClassDB::bind_method(D_METHOD("set_item_hover_callbacks"), &NativeMenu::set_item_hover_callbacks);
	ClassDB::bind_method(D_METHOD("set_item_key_callback"), &NativeMenu::set_item_key_callback);
	ClassDB::bind_method(D_METHOD("set_item_tag"), &NativeMenu::set_item_tag);
	ClassDB::bind_method(D_METHOD("set_item_text"), &NativeMenu::set_item_text);
	ClassDB::bind_method(D_METHOD("set_item_submenu"), &NativeMenu::set_item_submenu);
	ClassDB::bind_method(D_METHOD("set_item_accelerator"), &NativeMenu::set_item_accelerator);
	ClassDB::bind_method(D_METHOD("set_item_disabled"), &NativeMenu::set_item_disabled);
	ClassDB::bind_method(D_METHOD("set_item_hidden"), &NativeMenu::set_item_hidden);
	ClassDB::bind_method(D_METHOD("set_item_tooltip"), &NativeMenu::set_item_tooltip);
	ClassDB::bind_method(D_METHOD("set_item_state"), &NativeMenu::set_item_state);
	ClassDB::bind_method(D_METHOD("set_item_max_states"), &NativeMenu::set_item_max_states);
	ClassDB::bind_method(D_METHOD("set_item_icon"), &NativeMenu::set_item_icon);
	ClassDB::bind_method(D_METHOD("set_item_indentation_level"), &NativeMenu::set_item_indentation_level);
	ClassDB::bind_method(D_METHOD("set_item_index"), &NativeMenu::set_item_index);

	ClassDB::bind_method(D_METHOD("get_item_count"), &NativeMenu::get_item_count);
	ClassDB::bind_method(D_METHOD("is_system_menu"), &NativeMenu::is_system_menu);
	ClassDB::bind_method(D_METHOD("remove_item"), &NativeMenu::remove_item);
	ClassDB::bind_method(D_METHOD("clear"), &NativeMenu::clear);

	BIND_ENUM_CONSTANT(FEATURE_GLOBAL_MENU);
	BIND_ENUM_CONSTANT(FEATURE_POPUP_MENU);
	BIND_ENUM_CONSTANT(FEATURE_OPEN_CLOSE_CALLBACK);
	BIND_ENUM_CONSTANT(FEATURE_HOVER_CALLBACK);
	BIND_ENUM_CONSTANT(FEATURE_KEY_CALLBACK);

	BIND_ENUM_CONSTANT(INVALID_MENU_ID);
	BIND_ENUM_CONSTANT(MAIN_MENU_ID);
	BIND_ENUM_CONSTANT(APPLICATION_MENU_ID);
	BIND_ENUM_CONSTANT(WINDOW_MENU_ID);
	BIND_ENUM_CONSTANT(HELP_MENU_ID);
	BIND_ENUM_CONSTANT(DOCK_MENU_ID);
}
