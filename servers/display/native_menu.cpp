// NativeMenu: the plain bodies, for a system without native menus, and the searches built on the interface.
#include "servers/display/native_menu.h"

#include "scene/resources/texture.h"

// Every plain body names itself and warns with this one text.
#define NATIVE_MENU_UNSUPPORTED() WARN_PRINT("Global menus are not supported on this platform.")

RID NativeMenu::get_system_menu(SystemMenus /*p_menu_id*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return RID();
}

String NativeMenu::get_system_menu_text(SystemMenus /*p_menu_id*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return String();
}

void NativeMenu::set_system_menu_text(SystemMenus /*p_menu_id*/, const String & /*p_name*/) {
	NATIVE_MENU_UNSUPPORTED();
}

RID NativeMenu::create_menu() {
	NATIVE_MENU_UNSUPPORTED();
	return RID();
}

bool NativeMenu::has_menu(const RID & /*p_rid*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return false;
}

void NativeMenu::free_menu(const RID & /*p_rid*/) {
	NATIVE_MENU_UNSUPPORTED();
}

Vector2 NativeMenu::get_size(const RID & /*p_rid*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return Vector2();
}

void NativeMenu::popup(const RID & /*p_rid*/, const Vector2i & /*p_position*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_interface_direction(const RID & /*p_rid*/, bool /*p_is_rtl*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_popup_open_callback(const RID & /*p_rid*/, const Callable & /*p_callback*/) {
	NATIVE_MENU_UNSUPPORTED();
}

Callable NativeMenu::get_popup_open_callback(const RID & /*p_rid*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return Callable();
}

void NativeMenu::set_popup_close_callback(const RID & /*p_rid*/, const Callable & /*p_callback*/) {
	NATIVE_MENU_UNSUPPORTED();
}

Callable NativeMenu::get_popup_close_callback(const RID & /*p_rid*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return Callable();
}

void NativeMenu::set_minimum_width(const RID & /*p_rid*/, float /*p_width*/) {
	NATIVE_MENU_UNSUPPORTED();
}

float NativeMenu::get_minimum_width(const RID & /*p_rid*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return 0.0f;
}

bool NativeMenu::is_opened(const RID & /*p_rid*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return false;
}

int32_t NativeMenu::add_submenu_item(const RID & /*p_rid*/, const String & /*p_label*/, const RID & /*p_submenu_rid*/,
		const Variant & /*p_tag*/, int32_t /*p_index*/) {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

int32_t NativeMenu::add_item(const RID & /*p_rid*/, const String & /*p_label*/, const Callable & /*p_callback*/,
		const Callable & /*p_key_callback*/, const Variant & /*p_tag*/, Key /*p_accel*/, int32_t /*p_index*/) {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

int32_t NativeMenu::add_check_item(const RID & /*p_rid*/, const String & /*p_label*/, const Callable & /*p_callback*/,
		const Callable & /*p_key_callback*/, const Variant & /*p_tag*/, Key /*p_accel*/, int32_t /*p_index*/) {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

int32_t NativeMenu::add_icon_item(const RID & /*p_rid*/, const Ref<Texture2D> & /*p_icon*/, const String & /*p_label*/,
		const Callable & /*p_callback*/, const Callable & /*p_key_callback*/, const Variant & /*p_tag*/,
		Key /*p_accel*/, int32_t /*p_index*/) {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

int32_t NativeMenu::add_icon_check_item(const RID & /*p_rid*/, const Ref<Texture2D> & /*p_icon*/,
		const String & /*p_label*/, const Callable & /*p_callback*/, const Callable & /*p_key_callback*/,
		const Variant & /*p_tag*/, Key /*p_accel*/, int32_t /*p_index*/) {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

int32_t NativeMenu::add_radio_check_item(const RID & /*p_rid*/, const String & /*p_label*/,
		const Callable & /*p_callback*/, const Callable & /*p_key_callback*/, const Variant & /*p_tag*/,
		Key /*p_accel*/, int32_t /*p_index*/) {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

int32_t NativeMenu::add_icon_radio_check_item(const RID & /*p_rid*/, const Ref<Texture2D> & /*p_icon*/,
		const String & /*p_label*/, const Callable & /*p_callback*/, const Callable & /*p_key_callback*/,
		const Variant & /*p_tag*/, Key /*p_accel*/, int32_t /*p_index*/) {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

int32_t NativeMenu::add_multistate_item(const RID & /*p_rid*/, const String & /*p_label*/, int32_t /*p_max_states*/,
		int32_t /*p_default_state*/, const Callable & /*p_callback*/, const Callable & /*p_key_callback*/,
		const Variant & /*p_tag*/, Key /*p_accel*/, int32_t /*p_index*/) {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

int32_t NativeMenu::add_separator(const RID & /*p_rid*/, int32_t /*p_index*/) {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

int32_t NativeMenu::find_item_index_with_text(const RID & /*p_rid*/, const String & /*p_text*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

int32_t NativeMenu::find_item_index_with_tag(const RID & /*p_rid*/, const Variant & /*p_tag*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

bool NativeMenu::is_item_checked(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return false;
}

bool NativeMenu::is_item_checkable(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return false;
}

bool NativeMenu::is_item_radio_checkable(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return false;
}

Callable NativeMenu::get_item_callback(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return Callable();
}

Callable NativeMenu::get_item_key_callback(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return Callable();
}

Variant NativeMenu::get_item_tag(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return Variant();
}

String NativeMenu::get_item_text(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return String();
}

RID NativeMenu::get_item_submenu(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return RID();
}

Key NativeMenu::get_item_accelerator(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return Key::NONE;
}

bool NativeMenu::is_item_disabled(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return false;
}

bool NativeMenu::is_item_hidden(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return false;
}

String NativeMenu::get_item_tooltip(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return String();
}

int32_t NativeMenu::get_item_state(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

int32_t NativeMenu::get_item_max_states(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

Ref<Texture2D> NativeMenu::get_item_icon(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return Ref<Texture2D>();
}

int32_t NativeMenu::get_item_indentation_level(const RID & /*p_rid*/, int32_t /*p_idx*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return 0;
}

void NativeMenu::set_item_checked(const RID & /*p_rid*/, int32_t /*p_idx*/, bool /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_checkable(const RID & /*p_rid*/, int32_t /*p_idx*/, bool /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_radio_checkable(const RID & /*p_rid*/, int32_t /*p_idx*/, bool /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_callback(const RID & /*p_rid*/, int32_t /*p_idx*/, const Callable & /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_key_callback(const RID & /*p_rid*/, int32_t /*p_idx*/, const Callable & /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_hover_callbacks(const RID & /*p_rid*/, int32_t /*p_idx*/, const Callable & /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_tag(const RID & /*p_rid*/, int32_t /*p_idx*/, const Variant & /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_text(const RID & /*p_rid*/, int32_t /*p_idx*/, const String & /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_submenu(const RID & /*p_rid*/, int32_t /*p_idx*/, const RID & /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_accelerator(const RID & /*p_rid*/, int32_t /*p_idx*/, Key /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_disabled(const RID & /*p_rid*/, int32_t /*p_idx*/, bool /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_hidden(const RID & /*p_rid*/, int32_t /*p_idx*/, bool /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_tooltip(const RID & /*p_rid*/, int32_t /*p_idx*/, const String & /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_state(const RID & /*p_rid*/, int32_t /*p_idx*/, int32_t /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_max_states(const RID & /*p_rid*/, int32_t /*p_idx*/, int32_t /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_icon(const RID & /*p_rid*/, int32_t /*p_idx*/, const Ref<Texture2D> & /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::set_item_indentation_level(const RID & /*p_rid*/, int32_t /*p_idx*/, int32_t /*p_value*/) {
	NATIVE_MENU_UNSUPPORTED();
}

int32_t NativeMenu::set_item_index(const RID & /*p_rid*/, int32_t /*p_idx*/, int32_t /*p_target_idx*/) {
	NATIVE_MENU_UNSUPPORTED();
	return -1;
}

int32_t NativeMenu::get_item_count(const RID & /*p_rid*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return 0;
}

bool NativeMenu::is_system_menu(const RID & /*p_rid*/) const {
	NATIVE_MENU_UNSUPPORTED();
	return false;
}

void NativeMenu::remove_item(const RID & /*p_rid*/, int32_t /*p_idx*/) {
	NATIVE_MENU_UNSUPPORTED();
}

void NativeMenu::clear(const RID & /*p_rid*/) {
	NATIVE_MENU_UNSUPPORTED();
}

String NativeMenu::get_system_menu_name(SystemMenus p_menu_id) const {
	switch (p_menu_id) {
	case MAIN_MENU_ID:
		return "Main menu";
	case APPLICATION_MENU_ID:
		return "Application menu";
	case WINDOW_MENU_ID:
		return "Window menu";
	case HELP_MENU_ID:
		return "Help menu";
	case DOCK_MENU_ID:
		return "Dock menu";
	default:
		return "Invalid";
	}
}

int32_t NativeMenu::find_item_index_with_submenu(const RID &p_rid, const RID &p_submenu_rid) const {
	if (!has_menu(p_rid) || !has_menu(p_submenu_rid)) {
		return -1;
	}
	const int32_t count = get_item_count(p_rid);
	for (int32_t i = 0; i < count; i++) {
		if (get_item_submenu(p_rid, i) == p_submenu_rid) {
			return i;
		}
	}
	return -1;
}
