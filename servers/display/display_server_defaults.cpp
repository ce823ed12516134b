// DisplayServer: the neutral bodies of the operations a platform may leave out.
#include "servers/display/display_server.h"

#include "core/input/input.h"
#include "core/input/input_event.h"
#include "core/io/image.h"
#include "core/object/message_queue.h"
#include "scene/resources/texture.h"
#include "servers/rendering/rendering_server.h"

#include <algorithm>
#include <cmath>

// Reports of the display server's bodies name the interface's source, whichever file holds them.
#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH "servers/display/display_server"

bool DisplayServer::get_initial_window_clear_color(Color &r_color) {
	if (boot_clear_color_override_set) {
		r_color = boot_clear_color_override;
		return true;
	}
	if (RenderingServer *rendering_server = RenderingServer::get_singleton()) {
		r_color = rendering_server->get_default_clear_color();
		return true;
	}
	return false;
}

void DisplayServer::set_native_icon(const String & /*p_filename*/) {
	WARN_PRINT("Native icon not supported by this display server.");
}

void DisplayServer::set_icon(const Ref<Image> & /*p_icon*/) {
	WARN_PRINT("Icon not supported by this display server.");
}

void DisplayServer::release_rendering_thread() {
	WARN_PRINT("Rendering thread not supported by this display server.");
}

void DisplayServer::swap_buffers() {
	WARN_PRINT("Swap buffers not supported by this display server.");
}

void DisplayServer::help_set_search_callbacks(const Callable & /*p_search_callback*/,
		const Callable & /*p_action_callback*/) {
	WARN_PRINT("Native help is not supported by this display server.");
}

// Text-to-speech.

#define DISPLAY_SERVER_TTS_UNSUPPORTED() WARN_PRINT("TTS is not supported by this display server.")

bool DisplayServer::tts_is_speaking() const {
	DISPLAY_SERVER_TTS_UNSUPPORTED();
	return false;
}

bool DisplayServer::tts_is_paused() const {
	DISPLAY_SERVER_TTS_UNSUPPORTED();
	return false;
}

Array DisplayServer::tts_get_voices() const {
	DISPLAY_SERVER_TTS_UNSUPPORTED();
	Array voices;
	voices.set_typed(Variant::DICTIONARY, StringName(), Variant());
	return voices;
}

PackedStringArray DisplayServer::tts_get_voices_for_language(const String &p_language) const {
	PackedStringArray ids;
	const Array voices = tts_get_voices();
	for (int64_t i = 0; i < voices.size(); i++) {
		const Dictionary voice = voices[i];
		if (!voice.has("id") || !voice.has("language")) {
			continue;
		}
		if (String(voice["language"]).begins_with(p_language)) {
			ids.push_back(voice["id"]);
		}
	}
	return ids;
}

void DisplayServer::tts_speak(const String & /*p_text*/, const String & /*p_voice*/, int32_t /*p_volume*/,
		float /*p_pitch*/, float /*p_rate*/, int64_t /*p_utterance_id*/, bool /*p_interrupt*/) {
	DISPLAY_SERVER_TTS_UNSUPPORTED();
}

void DisplayServer::tts_pause() {
	DISPLAY_SERVER_TTS_UNSUPPORTED();
}

void DisplayServer::tts_resume() {
	DISPLAY_SERVER_TTS_UNSUPPORTED();
}

void DisplayServer::tts_stop() {
	DISPLAY_SERVER_TTS_UNSUPPORTED();
}

#undef DISPLAY_SERVER_TTS_UNSUPPORTED

void DisplayServer::tts_set_utterance_callback(TTSUtteranceEvent p_event, const Callable &p_callable) {
	ERR_FAIL_INDEX(p_event, DisplayServerEnums::TTS_UTTERANCE_MAX);
	utterance_callbacks[p_event] = p_callable;
}

// Speech engines post from their own threads; the callback always runs from the deferred queue.
void DisplayServer::tts_post_utterance_event(TTSUtteranceEvent p_event, int64_t p_id, int32_t p_pos) {
	ERR_FAIL_INDEX(p_event, DisplayServerEnums::TTS_UTTERANCE_MAX);
	const Callable &callback = utterance_callbacks[p_event];
	if (!callback.is_valid()) {
		return;
	}
	const Variant id = p_id;
	if (p_event == DisplayServerEnums::TTS_UTTERANCE_BOUNDARY) {
		const Variant position = p_pos;
		const Variant *arguments[2] = { &position, &id };
		callback.call_deferredp(arguments, 2);
		return;
	}
	const Variant *arguments[1] = { &id };
	callback.call_deferredp(arguments, 1);
}

// Mouse.

void DisplayServer::mouse_set_mode(MouseMode /*p_mode*/) {
	WARN_PRINT("Mouse is not supported by this display server.");
}

void DisplayServer::mouse_set_mode_override(MouseMode /*p_mode*/) {
	WARN_PRINT("Mouse is not supported by this display server.");
}

void DisplayServer::mouse_set_mode_override_enabled(bool /*p_override_enabled*/) {
	WARN_PRINT("Mouse is not supported by this display server.");
}

Vector2i DisplayServer::mouse_get_position() const {
	ERR_FAIL_V_MSG(Vector2i(), "Mouse is not supported by this display server.");
}

BitField<MouseButtonMask> DisplayServer::mouse_get_button_state() const {
	ERR_FAIL_V_MSG(MouseButtonMask::NONE, "Mouse is not supported by this display server.");
}

// Clipboard.

void DisplayServer::clipboard_set(const String & /*p_text*/) {
	WARN_PRINT("Clipboard is not supported by this display server.");
}

String DisplayServer::clipboard_get() const {
	ERR_FAIL_V_MSG(String(), "Clipboard is not supported by this display server.");
}

Ref<Image> DisplayServer::clipboard_get_image() const {
	ERR_FAIL_V_MSG(Ref<Image>(), "Clipboard is not supported by this display server.");
}

bool DisplayServer::clipboard_has() const {
	return !clipboard_get().is_empty();
}

bool DisplayServer::clipboard_has_image() const {
	return clipboard_get_image().is_valid();
}

void DisplayServer::clipboard_set_primary(const String & /*p_text*/) {
	WARN_PRINT("Primary clipboard is not supported by this display server.");
}

String DisplayServer::clipboard_get_primary() const {
	ERR_FAIL_V_MSG(String(), "Primary clipboard is not supported by this display server.");
}

// Screens.

Array DisplayServer::get_display_cutouts() const {
	Array cutouts;
	cutouts.set_typed(Variant::RECT2, StringName(), Variant());
	return cutouts;
}

Rect2i DisplayServer::get_display_safe_area() const {
	return screen_get_usable_rect(SCREEN_OF_MAIN_WINDOW);
}

int32_t DisplayServer::get_screen_from_rect(const Rect2 &p_rect) const {
	int32_t best_screen = -1;
	int64_t best_area = 0;
	const Rect2i rect = Rect2i(p_rect);
	for (int32_t i = 0; i < get_screen_count(); i++) {
		const Rect2i screen(screen_get_position(i), screen_get_size(i));
		const int32_t left = std::max(rect.position.x, screen.position.x);
		const int32_t top = std::max(rect.position.y, screen.position.y);
		const int32_t right = std::min(rect.position.x + rect.size.x, screen.position.x + screen.size.x);
		const int32_t bottom = std::min(rect.position.y + rect.size.y, screen.position.y + screen.size.y);
		if (right <= left || bottom <= top) {
			continue;
		}
		const int64_t area = int64_t(float(right - left) * float(bottom - top));
		if (area > best_area) {
			best_area = area;
			best_screen = i;
		}
	}
	return best_screen;
}

float DisplayServer::screen_get_max_scale() const {
	float scale = 1.0f;
	for (int32_t i = 0; i < get_screen_count(); i++) {
		const float screen_scale = screen_get_scale(i);
		if (!std::isnan(screen_scale) && screen_scale > scale) {
			scale = screen_scale;
		}
	}
	return scale;
}

Ref<Image> DisplayServer::screen_get_image(int32_t /*p_screen*/) const {
	return Ref<Image>();
}

Ref<Image> DisplayServer::screen_get_image_rect(const Rect2i & /*p_rect*/) const {
	return Ref<Image>();
}

bool DisplayServer::is_touchscreen_available() const {
	const Input *input = Input::get_singleton();
	return input && input->is_emulating_touch_from_mouse();
}

void DisplayServer::screen_set_orientation(ScreenOrientation /*p_orientation*/, int32_t /*p_screen*/) {
	WARN_PRINT("Orientation not supported by this display server.");
}

void DisplayServer::screen_set_keep_on(bool /*p_enable*/) {
	WARN_PRINT("Keeping screen on not supported by this display server.");
}

// Sub-windows and windows.

DisplayServer::WindowID DisplayServer::create_sub_window(WindowMode /*p_mode*/, VSyncMode /*p_vsync_mode*/,
		uint32_t /*p_flags*/, const Rect2i & /*p_rect*/, bool /*p_exclusive*/, WindowID /*p_transient_parent*/) {
	ERR_FAIL_V_MSG(DisplayServerEnums::INVALID_WINDOW_ID, "Sub-windows not supported by this display server.");
}

void DisplayServer::show_window(WindowID /*p_id*/) {
	ERR_FAIL_MSG("Sub-windows not supported by this display server.");
}

void DisplayServer::delete_sub_window(WindowID /*p_id*/) {
	ERR_FAIL_MSG("Sub-windows not supported by this display server.");
}

void DisplayServer::window_set_mouse_passthrough(const PackedVector2Array & /*p_region*/, WindowID /*p_window*/) {
	ERR_FAIL_MSG("Mouse passthrough not supported by this display server.");
}

float DisplayServer::window_get_scale(WindowID p_window) const {
	return screen_get_scale(window_get_current_screen(p_window));
}

void DisplayServer::window_set_ime_active(const bool /*p_active*/, WindowID /*p_window*/) {
	WARN_PRINT("IME not supported by this display server.");
}

void DisplayServer::window_set_ime_position(const Vector2i & /*p_pos*/, WindowID /*p_window*/) {
	WARN_PRINT("IME not supported by this display server.");
}

// Cursors and text input.

void DisplayServer::cursor_set_shape(CursorShape /*p_shape*/) {
	WARN_PRINT("Cursor shape not supported by this display server.");
}

void DisplayServer::cursor_set_custom_image(const Ref<Resource> & /*p_cursor*/, CursorShape /*p_shape*/,
		const Vector2 & /*p_hotspot*/) {
	WARN_PRINT("Custom cursor shape not supported by this display server.");
}

Vector2i DisplayServer::ime_get_selection() const {
	ERR_FAIL_V_MSG(Vector2i(), "IME or NOTIFICATION_WM_IME_UPDATE not supported by this display server.");
}

String DisplayServer::ime_get_text() const {
	ERR_FAIL_V_MSG(String(), "IME or NOTIFICATION_WM_IME_UPDATE not supported by this display server.");
}

void DisplayServer::virtual_keyboard_show(const String & /*p_existing_text*/, const Rect2 & /*p_screen_rect*/,
		VirtualKeyboardType /*p_type*/, int32_t /*p_max_length*/, int32_t /*p_cursor_start*/,
		int32_t /*p_cursor_end*/) {
	WARN_PRINT("Virtual keyboard not supported by this display server.");
}

void DisplayServer::virtual_keyboard_hide() {
	WARN_PRINT("Virtual keyboard not supported by this display server.");
}

int32_t DisplayServer::virtual_keyboard_get_height() const {
	WARN_PRINT("Virtual keyboard not supported by this display server.");
	return 0;
}

String DisplayServer::keyboard_get_layout_language(int32_t /*p_index*/) const {
	return String();
}

String DisplayServer::keyboard_get_layout_name(int32_t /*p_index*/) const {
	return "Not supported";
}

Key DisplayServer::keyboard_get_keycode_from_physical(Key p_keycode) const {
	ERR_FAIL_V_MSG(p_keycode, "Not supported by this display server.");
}

Key DisplayServer::keyboard_get_label_from_physical(Key p_keycode) const {
	ERR_FAIL_V_MSG(p_keycode, "Not supported by this display server.");
}

String DisplayServer::tablet_get_driver_name(int32_t /*p_driver*/) const {
	return "default";
}

String DisplayServer::tablet_get_current_driver() const {
	return "default";
}

// Window output.

int64_t DisplayServer::window_get_native_handle(HandleType /*p_handle_type*/, WindowID /*p_window*/) const {
	WARN_PRINT("Native handle not supported by this display server.");
	return 0;
}

void DisplayServer::window_set_vsync_mode(VSyncMode /*p_vsync_mode*/, WindowID /*p_window*/) {
	WARN_PRINT("Changing the V-Sync mode is not supported by this display server.");
}

DisplayServer::VSyncMode DisplayServer::window_get_vsync_mode(WindowID /*p_window*/) const {
	WARN_PRINT("Changing the V-Sync mode is not supported by this display server.");
	return DisplayServerEnums::VSYNC_ENABLED;
}

void DisplayServer::window_request_hdr_output(bool p_enable, WindowID /*p_window*/) {
	if (!p_enable) {
		return;
	}
	WARN_PRINT("HDR output requested, but it is not supported by this display server.");
}

void DisplayServer::window_set_hdr_output_reference_luminance(float /*p_reference_luminance*/,
		WindowID /*p_window*/) {
	WARN_PRINT("Attempting to set reference luminance, but HDR output is not supported by this display server.");
}

void DisplayServer::window_set_hdr_output_max_luminance(float /*p_max_luminance*/, WindowID /*p_window*/) {
	WARN_PRINT("Attempting to set max luminance, but HDR output is not supported by this display server.");
}

// Embedded processes.

Error DisplayServer::embed_process(WindowID /*p_window*/, int64_t /*p_pid*/, const Rect2i & /*p_rect*/,
		bool /*p_visible*/, bool /*p_grab_focus*/) {
	WARN_PRINT("Embedded process not supported by this display server.");
	return ERR_UNAVAILABLE;
}

Error DisplayServer::request_close_embedded_process(int64_t /*p_pid*/) {
	WARN_PRINT("Embedded process not supported by this display server.");
	return ERR_UNAVAILABLE;
}

Error DisplayServer::remove_embedded_process(int64_t /*p_pid*/) {
	WARN_PRINT("Embedded process not supported by this display server.");
	return ERR_UNAVAILABLE;
}

int64_t DisplayServer::get_focused_process_id() {
	WARN_PRINT("Embedded process not supported by this display server.");
	return 0;
}

// Dialogs.

Error DisplayServer::dialog_show(const String & /*p_title*/, const String & /*p_description*/,
		const Vector<String> & /*p_buttons*/, const Callable & /*p_callback*/) {
	WARN_PRINT("Native dialogs not supported by this display server.");
	return ERR_UNAVAILABLE;
}

Error DisplayServer::dialog_input_text(const String & /*p_title*/, const String & /*p_description*/,
		const String & /*p_partial*/, const Callable & /*p_callback*/) {
	WARN_PRINT("Native dialogs not supported by this display server.");
	return ERR_UNAVAILABLE;
}

Error DisplayServer::file_dialog_show(const String & /*p_title*/, const String & /*p_current_directory*/,
		const String & /*p_filename*/, bool /*p_show_hidden*/, FileDialogMode /*p_mode*/,
		const Vector<String> & /*p_filters*/, const Callable & /*p_callback*/, WindowID /*p_window_id*/) {
	WARN_PRINT("Native dialogs not supported by this display server.");
	return ERR_UNAVAILABLE;
}

Error DisplayServer::file_dialog_with_options_show(const String & /*p_title*/,
		const String & /*p_current_directory*/, const String & /*p_root*/, const String & /*p_filename*/,
		bool /*p_show_hidden*/, FileDialogMode /*p_mode*/, const Vector<String> & /*p_filters*/,
		const Array & /*p_options*/, const Callable & /*p_callback*/, WindowID /*p_window_id*/) {
	WARN_PRINT("Native dialogs not supported by this display server.");
	return ERR_UNAVAILABLE;
}

// Status indicators.

#define DISPLAY_SERVER_INDICATOR_UNSUPPORTED() WARN_PRINT("Status indicator not supported by this display server.")

DisplayServer::IndicatorID DisplayServer::create_status_indicator(const Ref<Texture2D> & /*p_icon*/,
		const String & /*p_tooltip*/, const Callable & /*p_callback*/) {
	DISPLAY_SERVER_INDICATOR_UNSUPPORTED();
	return INVALID_INDICATOR_ID;
}

void DisplayServer::status_indicator_set_icon(IndicatorID /*p_id*/, const Ref<Texture2D> & /*p_icon*/) {
	DISPLAY_SERVER_INDICATOR_UNSUPPORTED();
}

void DisplayServer::status_indicator_set_tooltip(IndicatorID /*p_id*/, const String & /*p_tooltip*/) {
	DISPLAY_SERVER_INDICATOR_UNSUPPORTED();
}

void DisplayServer::status_indicator_set_menu(IndicatorID /*p_id*/, const RID & /*p_menu_rid*/) {
	DISPLAY_SERVER_INDICATOR_UNSUPPORTED();
}

void DisplayServer::status_indicator_set_callback(IndicatorID /*p_id*/, const Callable & /*p_callback*/) {
	DISPLAY_SERVER_INDICATOR_UNSUPPORTED();
}

Rect2 DisplayServer::status_indicator_get_rect(IndicatorID /*p_id*/) const {
	DISPLAY_SERVER_INDICATOR_UNSUPPORTED();
	return Rect2();
}

void DisplayServer::delete_status_indicator(IndicatorID /*p_id*/) {
	DISPLAY_SERVER_INDICATOR_UNSUPPORTED();
}

#undef DISPLAY_SERVER_INDICATOR_UNSUPPORTED

// Compatibility wrappers of older script signatures and binding adapters.

Error DisplayServer::_file_dialog_show_compat(const String &p_title, const String &p_current_directory,
		const String &p_filename, bool p_show_hidden, FileDialogMode p_mode, const Vector<String> &p_filters,
		const Callable &p_callback) {
	return file_dialog_show(p_title, p_current_directory, p_filename, p_show_hidden, p_mode, p_filters, p_callback,
			MAIN_WINDOW_ID);
}

Error DisplayServer::_file_dialog_with_options_show_compat(const String &p_title, const String &p_current_directory,
		const String &p_root, const String &p_filename, bool p_show_hidden, FileDialogMode p_mode,
		const Vector<String> &p_filters, const Array &p_options, const Callable &p_callback) {
	return file_dialog_with_options_show(p_title, p_current_directory, p_root, p_filename, p_show_hidden, p_mode,
			p_filters, p_options, p_callback, MAIN_WINDOW_ID);
}

RID DisplayServer::_accessibility_create_sub_text_edit_elements_compat(const RID &p_parent, const RID &p_shaped_text,
		float p_min_height, int32_t p_insert_pos) {
	return accessibility_create_sub_text_edit_elements(p_parent, p_shaped_text, p_min_height, p_insert_pos, false);
}

uint64_t DisplayServer::_window_get_attached_instance_id_bind(WindowID p_window) const {
	return uint64_t(window_get_attached_instance_id(p_window));
}

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH
