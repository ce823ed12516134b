// DisplayServer: the global menu operations, which name menus by root strings and forward to NativeMenu.
#include "servers/display/display_server.h"

#include "scene/resources/texture.h"
#include "servers/display/native_menu.h"

// Reports of the display server's bodies name the interface's source, whichever file holds them.
#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH "servers/display/display_server"

RID DisplayServer::_resolve_menu_root(NativeMenu *p_native_menu, const String &p_root) const {
	if (p_root == "_main") {
		return p_native_menu->get_system_menu(NativeMenu::MAIN_MENU_ID);
	}
	if (p_root == "_apple") {
		return p_native_menu->get_system_menu(NativeMenu::APPLICATION_MENU_ID);
	}
	if (p_root == "_dock") {
		return p_native_menu->get_system_menu(NativeMenu::DOCK_MENU_ID);
	}
	if (p_root == "_help") {
		return p_native_menu->get_system_menu(NativeMenu::HELP_MENU_ID);
	}
	if (p_root == "_window") {
		return p_native_menu->get_system_menu(NativeMenu::WINDOW_MENU_ID);
	}
	if (const RID *known = menu_root_rids.getptr(p_root)) {
		return *known;
	}
	const RID menu = p_native_menu->create_menu();
	menu_root_rids.insert(p_root, menu);
	return menu;
}

void DisplayServer::global_menu_set_popup_callbacks(
		const String &p_menu_root, const Callable &p_open_callback, const Callable &p_close_callback) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_popup_open_callback(_resolve_menu_root(nmenu, p_menu_root), p_open_callback);
	nmenu->set_popup_close_callback(_resolve_menu_root(nmenu, p_menu_root), p_close_callback);
}

int32_t DisplayServer::global_menu_add_submenu_item(
		const String &p_menu_root, const String &p_label, const String &p_submenu, int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	const RID menu = _resolve_menu_root(nmenu, p_menu_root);
	const RID submenu = _resolve_menu_root(nmenu, p_submenu);
	return nmenu->add_submenu_item(menu, p_label, submenu, Variant(), p_index);
}

void DisplayServer::global_menu_set_item_submenu(const String &p_menu_root, int32_t p_idx, const String &p_submenu) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	const RID menu = _resolve_menu_root(nmenu, p_menu_root);
	const RID submenu = _resolve_menu_root(nmenu, p_submenu);
	nmenu->set_item_submenu(menu, p_idx, submenu);
}

String DisplayServer::global_menu_get_item_submenu(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, String());
	const RID submenu = nmenu->get_item_submenu(_resolve_menu_root(nmenu, p_menu_root), p_idx);
	if (nmenu->is_system_menu(submenu)) {
		return String();
	}
	for (const KeyValue<String, RID> &entry : menu_root_rids) {
		if (entry.value == submenu) {
			return entry.key;
		}
	}
	return String();
}

void DisplayServer::global_menu_clear(const String &p_menu_root) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	const RID menu = _resolve_menu_root(nmenu, p_menu_root);
	nmenu->clear(menu);
	if (!nmenu->is_system_menu(menu)) {
		nmenu->free_menu(menu);
		menu_root_rids.erase(p_menu_root);
	}
}

Dictionary DisplayServer::global_menu_get_system_menu_roots() const {
	Dictionary roots;
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, roots);
	if (nmenu->has_system_menu(NativeMenu::DOCK_MENU_ID)) {
		roots["_dock"] = "@Dock";
	}
	if (nmenu->has_system_menu(NativeMenu::APPLICATION_MENU_ID)) {
		roots["_apple"] = "@Apple";
	}
	if (nmenu->has_system_menu(NativeMenu::WINDOW_MENU_ID)) {
		roots["_window"] = "Window";
	}
	if (nmenu->has_system_menu(NativeMenu::HELP_MENU_ID)) {
		roots["_help"] = "Help";
	}
	return roots;
}

int32_t DisplayServer::global_menu_add_item(const String &p_menu_root, const String &p_label,
		const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag, Key p_accel,
		int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	return nmenu->add_item(
			_resolve_menu_root(nmenu, p_menu_root), p_label, p_callback, p_key_callback, p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_check_item(const String &p_menu_root, const String &p_label,
		const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag, Key p_accel,
		int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	return nmenu->add_check_item(
			_resolve_menu_root(nmenu, p_menu_root), p_label, p_callback, p_key_callback, p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_radio_check_item(const String &p_menu_root, const String &p_label,
		const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag, Key p_accel,
		int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	return nmenu->add_radio_check_item(
			_resolve_menu_root(nmenu, p_menu_root), p_label, p_callback, p_key_callback, p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_icon_item(const String &p_menu_root, const Ref<Texture2D> &p_icon,
		const String &p_label, const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag,
		Key p_accel, int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	return nmenu->add_icon_item(_resolve_menu_root(nmenu, p_menu_root), p_icon, p_label, p_callback, p_key_callback,
			p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_icon_check_item(const String &p_menu_root, const Ref<Texture2D> &p_icon,
		const String &p_label, const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag,
		Key p_accel, int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	return nmenu->add_icon_check_item(_resolve_menu_root(nmenu, p_menu_root), p_icon, p_label, p_callback,
			p_key_callback, p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_icon_radio_check_item(const String &p_menu_root, const Ref<Texture2D> &p_icon,
		const String &p_label, const Callable &p_callback, const Callable &p_key_callback, const Variant &p_tag,
		Key p_accel, int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	return nmenu->add_icon_radio_check_item(_resolve_menu_root(nmenu, p_menu_root), p_icon, p_label, p_callback,
			p_key_callback, p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_multistate_item(const String &p_menu_root, const String &p_label,
		int32_t p_max_states, int32_t p_default_state, const Callable &p_callback, const Callable &p_key_callback,
		const Variant &p_tag, Key p_accel, int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	return nmenu->add_multistate_item(_resolve_menu_root(nmenu, p_menu_root), p_label, p_max_states, p_default_state,
			p_callback, p_key_callback, p_tag, p_accel, p_index);
}

int32_t DisplayServer::global_menu_add_separator(const String &p_menu_root, int32_t p_index) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	return nmenu->add_separator(_resolve_menu_root(nmenu, p_menu_root), p_index);
}

int32_t DisplayServer::global_menu_get_item_index_from_text(const String &p_menu_root, const String &p_text) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	return nmenu->find_item_index_with_text(_resolve_menu_root(nmenu, p_menu_root), p_text);
}

int32_t DisplayServer::global_menu_get_item_index_from_tag(const String &p_menu_root, const Variant &p_tag) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	return nmenu->find_item_index_with_tag(_resolve_menu_root(nmenu, p_menu_root), p_tag);
}

bool DisplayServer::global_menu_is_item_checked(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, false);
	return nmenu->is_item_checked(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

bool DisplayServer::global_menu_is_item_checkable(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, false);
	return nmenu->is_item_checkable(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

bool DisplayServer::global_menu_is_item_radio_checkable(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, false);
	return nmenu->is_item_radio_checkable(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

Callable DisplayServer::global_menu_get_item_callback(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, Callable());
	return nmenu->get_item_callback(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

Callable DisplayServer::global_menu_get_item_key_callback(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, Callable());
	return nmenu->get_item_key_callback(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

Variant DisplayServer::global_menu_get_item_tag(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, Variant());
	return nmenu->get_item_tag(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

String DisplayServer::global_menu_get_item_text(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, String());
	return nmenu->get_item_text(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

Key DisplayServer::global_menu_get_item_accelerator(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, Key::NONE);
	return nmenu->get_item_accelerator(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

bool DisplayServer::global_menu_is_item_disabled(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, false);
	return nmenu->is_item_disabled(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

bool DisplayServer::global_menu_is_item_hidden(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, false);
	return nmenu->is_item_hidden(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

String DisplayServer::global_menu_get_item_tooltip(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, String());
	return nmenu->get_item_tooltip(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

int32_t DisplayServer::global_menu_get_item_state(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	return nmenu->get_item_state(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

int32_t DisplayServer::global_menu_get_item_max_states(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, -1);
	return nmenu->get_item_max_states(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

Ref<Texture2D> DisplayServer::global_menu_get_item_icon(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, Ref<Texture2D>());
	return nmenu->get_item_icon(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

int32_t DisplayServer::global_menu_get_item_indentation_level(const String &p_menu_root, int32_t p_idx) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, 0);
	return nmenu->get_item_indentation_level(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

void DisplayServer::global_menu_set_item_checked(const String &p_menu_root, int32_t p_idx, bool p_checked) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_checked(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_checked);
}

void DisplayServer::global_menu_set_item_checkable(const String &p_menu_root, int32_t p_idx, bool p_checkable) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_checkable(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_checkable);
}

void DisplayServer::global_menu_set_item_radio_checkable(const String &p_menu_root, int32_t p_idx, bool p_checkable) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_radio_checkable(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_checkable);
}

void DisplayServer::global_menu_set_item_callback(
		const String &p_menu_root, int32_t p_idx, const Callable &p_callback) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_callback(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_callback);
}

void DisplayServer::global_menu_set_item_key_callback(
		const String &p_menu_root, int32_t p_idx, const Callable &p_key_callback) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_key_callback(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_key_callback);
}

void DisplayServer::global_menu_set_item_hover_callbacks(
		const String &p_menu_root, int32_t p_idx, const Callable &p_callback) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_hover_callbacks(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_callback);
}

void DisplayServer::global_menu_set_item_tag(const String &p_menu_root, int32_t p_idx, const Variant &p_tag) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_tag(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_tag);
}

void DisplayServer::global_menu_set_item_text(const String &p_menu_root, int32_t p_idx, const String &p_text) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_text(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_text);
}

void DisplayServer::global_menu_set_item_accelerator(const String &p_menu_root, int32_t p_idx, Key p_keycode) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_accelerator(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_keycode);
}

void DisplayServer::global_menu_set_item_disabled(const String &p_menu_root, int32_t p_idx, bool p_disabled) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_disabled(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_disabled);
}

void DisplayServer::global_menu_set_item_hidden(const String &p_menu_root, int32_t p_idx, bool p_hidden) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_hidden(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_hidden);
}

void DisplayServer::global_menu_set_item_tooltip(const String &p_menu_root, int32_t p_idx, const String &p_tooltip) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_tooltip(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_tooltip);
}

void DisplayServer::global_menu_set_item_state(const String &p_menu_root, int32_t p_idx, int32_t p_state) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_state(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_state);
}

void DisplayServer::global_menu_set_item_max_states(const String &p_menu_root, int32_t p_idx, int32_t p_max_states) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_max_states(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_max_states);
}

void DisplayServer::global_menu_set_item_icon(const String &p_menu_root, int32_t p_idx, const Ref<Texture2D> &p_icon) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_icon(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_icon);
}

void DisplayServer::global_menu_set_item_indentation_level(const String &p_menu_root, int32_t p_idx, int32_t p_level) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->set_item_indentation_level(_resolve_menu_root(nmenu, p_menu_root), p_idx, p_level);
}

int32_t DisplayServer::global_menu_get_item_count(const String &p_menu_root) const {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL_V(nmenu, 0);
	return nmenu->get_item_count(_resolve_menu_root(nmenu, p_menu_root));
}

void DisplayServer::global_menu_remove_item(const String &p_menu_root, int32_t p_idx) {
	NativeMenu *nmenu = NativeMenu::get_singleton();
	ERR_FAIL_NULL(nmenu);
	nmenu->remove_item(_resolve_menu_root(nmenu, p_menu_root), p_idx);
}

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH
