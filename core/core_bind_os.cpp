// CoreBind::OS: the script-facing "OS" singleton, forwarding to the core OS with the checks scripts need.
#include "core/core_bind_os.h"

#include "core/input/input_event.h"
#include "core/io/file_access_save_and_swap.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"
#include "core/os/keyboard.h"
#include "core/os/os.h"
#include "core/os/thread.h"
#include "core/templates/list.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"

namespace CoreBind {

namespace {

List<String> core_bind_os_to_list(const PackedStringArray &p_strings) {
	List<String> list;
	for (const String &string : p_strings) {
		list.push_back(string);
	}
	return list;
}

PackedStringArray core_bind_os_to_packed(const List<String> &p_list) {
	PackedStringArray strings;
	for (const String &string : p_list) {
		strings.push_back(string);
	}
	return strings;
}

::OS *core_bind_os_core() {
	return ::OS::get_singleton();
}

} // namespace

OS::OS() {
	singleton = this;
}

OS::~OS() {
	if (singleton == this) {
		singleton = nullptr;
	}
}

PackedStringArray OS::get_connected_midi_inputs() {
	return core_bind_os_core()->get_connected_midi_inputs();
}

void OS::open_midi_inputs() {
	core_bind_os_core()->open_midi_inputs();
}

void OS::close_midi_inputs() {
	core_bind_os_core()->close_midi_inputs();
}

int32_t OS::execute(const String &p_path, const PackedStringArray &p_arguments, const Array &r_output,
		bool p_read_stderr, bool p_open_console) {
	const List<String> arguments = core_bind_os_to_list(p_arguments);
	String output;
	int exit_code = 0;
	const Error err = core_bind_os_core()->execute(p_path, arguments, &output, &exit_code, p_read_stderr, nullptr,
			p_open_console);
	// The shared default stands for "no output wanted"; a script's own array gets one entry per call.
	if (!ClassDB::is_shared_default_array(r_output)) {
		Array output_array = r_output;
		output_array.push_back(output);
	}
	return err != OK ? -1 : exit_code;
}

Dictionary OS::execute_with_pipe(const String &p_path, const PackedStringArray &p_arguments, bool p_blocking) {
	return core_bind_os_core()->execute_with_pipe(p_path, core_bind_os_to_list(p_arguments), p_blocking);
}

Dictionary OS::_execute_with_pipe_bind_compat_blocking(const String &p_path, const PackedStringArray &p_arguments) {
	return execute_with_pipe(p_path, p_arguments, true);
}

int32_t OS::create_process(const String &p_path, const PackedStringArray &p_arguments, bool p_open_console) {
	int32_t pid = 0;
	const Error err = core_bind_os_core()->create_process(p_path, core_bind_os_to_list(p_arguments), &pid,
			p_open_console);
	return err != OK ? -1 : pid;
}

int32_t OS::create_instance(const PackedStringArray &p_arguments) {
	int32_t pid = 0;
	const Error err = core_bind_os_core()->create_instance(core_bind_os_to_list(p_arguments), &pid);
	return err != OK ? -1 : pid;
}

Error OS::open_with_program(const String &p_program_path, const PackedStringArray &p_paths) {
	return core_bind_os_core()->open_with_program(p_program_path, core_bind_os_to_list(p_paths));
}

Error OS::kill(int32_t p_pid) {
	return core_bind_os_core()->kill(p_pid);
}

bool OS::is_process_running(int32_t p_pid) const {
	return core_bind_os_core()->is_process_running(p_pid);
}

int32_t OS::get_process_exit_code(int32_t p_pid) const {
	return core_bind_os_core()->get_process_exit_code(p_pid);
}

int32_t OS::get_process_id() const {
	return core_bind_os_core()->get_process_id();
}

Error OS::shell_open(const String &p_uri) {
	if (p_uri.begins_with("res://")) {
		WARN_PRINT("Attempting to open an URL with the \"res://\" protocol. Use `ProjectSettings.globalize_path()` to "
				   "convert a Zemlo-specific path to a system path before opening it with `OS.shell_open()`.");
	} else if (p_uri.begins_with("user://")) {
		WARN_PRINT("Attempting to open an URL with the \"user://\" protocol. Use `ProjectSettings.globalize_path()` to "
				   "convert a Zemlo-specific path to a system path before opening it with `OS.shell_open()`.");
	}
	return core_bind_os_core()->shell_open(p_uri);
}

Error OS::shell_show_in_file_manager(const String &p_path, bool p_open_folder) {
	if (p_path.begins_with("res://")) {
		WARN_PRINT("Attempting to explore file path with the \"res://\" protocol. Use "
				   "`ProjectSettings.globalize_path()` to convert a Zemlo-specific path to a system path before "
				   "opening it with `OS.shell_show_in_file_manager()`.");
	} else if (p_path.begins_with("user://")) {
		WARN_PRINT("Attempting to explore file path with the \"user://\" protocol. Use "
				   "`ProjectSettings.globalize_path()` to convert a Zemlo-specific path to a system path before "
				   "opening it with `OS.shell_show_in_file_manager()`.");
	}
	return core_bind_os_core()->shell_show_in_file_manager(p_path, p_open_folder);
}

void OS::crash(const String &p_message) {
	CRASH_NOW_MSG(p_message);
}

void OS::alert(const String &p_alert, const String &p_title) {
	core_bind_os_core()->alert(p_alert, p_title);
}

void OS::set_restart_on_exit(bool p_restart, const PackedStringArray &p_restart_arguments) {
	core_bind_os_core()->set_restart_on_exit(p_restart, core_bind_os_to_list(p_restart_arguments));
}

bool OS::is_restart_on_exit_set() const {
	return core_bind_os_core()->is_restart_on_exit_set();
}

PackedStringArray OS::get_restart_on_exit_arguments() const {
	return core_bind_os_to_packed(core_bind_os_core()->get_restart_on_exit_arguments());
}

bool OS::has_environment(const String &p_var) const {
	return core_bind_os_core()->has_environment(p_var);
}

String OS::get_environment(const String &p_var) const {
	return core_bind_os_core()->get_environment(p_var);
}

void OS::set_environment(const String &p_var, const String &p_value) const {
	core_bind_os_core()->set_environment(p_var, p_value);
}

void OS::unset_environment(const String &p_var) const {
	core_bind_os_core()->unset_environment(p_var);
}

PackedStringArray OS::get_cmdline_args() {
	return core_bind_os_to_packed(core_bind_os_core()->get_cmdline_args());
}

PackedStringArray OS::get_cmdline_user_args() {
	return core_bind_os_to_packed(core_bind_os_core()->get_cmdline_user_args());
}

String OS::read_string_from_stdin(int64_t p_buffer_size) {
	return core_bind_os_core()->read_string_from_stdin(p_buffer_size);
}

String OS::_read_string_from_stdin_bind_compat_1024() {
	return read_string_from_stdin(1024);
}

PackedByteArray OS::read_buffer_from_stdin(int64_t p_buffer_size) {
	return core_bind_os_core()->read_buffer_from_stdin(p_buffer_size);
}

OS::StdHandleType OS::get_stdin_type() const {
	return core_bind_os_core()->get_stdin_type();
}

OS::StdHandleType OS::get_stdout_type() const {
	return core_bind_os_core()->get_stdout_type();
}

OS::StdHandleType OS::get_stderr_type() const {
	return core_bind_os_core()->get_stderr_type();
}

String OS::get_executable_path() const {
	return core_bind_os_core()->get_executable_path();
}

String OS::get_user_data_dir() const {
	return core_bind_os_core()->get_user_data_dir();
}

String OS::get_config_dir() const {
	return core_bind_os_core()->get_config_dir();
}

String OS::get_data_dir() const {
	return core_bind_os_core()->get_data_dir();
}

String OS::get_cache_dir() const {
	return core_bind_os_core()->get_cache_dir();
}

String OS::get_temp_dir() const {
	return core_bind_os_core()->get_temp_dir();
}

String OS::get_system_dir(SystemDir p_dir, bool p_shared_storage) const {
	return core_bind_os_core()->get_system_dir(p_dir, p_shared_storage);
}

Error OS::move_to_trash(const String &p_path) const {
	return core_bind_os_core()->move_to_trash(p_path);
}

bool OS::is_userfs_persistent() const {
	return core_bind_os_core()->is_userfs_persistent();
}

void OS::set_use_file_access_save_and_swap(bool p_enable) {
	file_access_save_and_swap = p_enable;
}

String OS::get_name() const {
	return core_bind_os_core()->get_name();
}

String OS::get_distribution_name() const {
	return core_bind_os_core()->get_distribution_name();
}

String OS::get_version() const {
	return core_bind_os_core()->get_version();
}

String OS::get_version_alias() const {
	return core_bind_os_core()->get_version_alias();
}

String OS::get_model_name() const {
	return core_bind_os_core()->get_model_name();
}

int32_t OS::get_processor_count() const {
	return core_bind_os_core()->get_processor_count();
}

String OS::get_processor_name() const {
	return core_bind_os_core()->get_processor_name();
}

PackedStringArray OS::get_video_adapter_driver_info() const {
	return core_bind_os_core()->get_video_adapter_driver_info();
}

String OS::get_locale() const {
	return core_bind_os_core()->get_locale();
}

String OS::get_locale_language() const {
	return core_bind_os_core()->get_locale_language();
}

String OS::get_unique_id() const {
	return core_bind_os_core()->get_unique_id();
}

PackedStringArray OS::get_system_fonts() const {
	return core_bind_os_core()->get_system_fonts();
}

String OS::get_system_font_path(const String &p_font_name, int32_t p_weight, int32_t p_stretch, bool p_italic) const {
	return core_bind_os_core()->get_system_font_path(p_font_name, p_weight, p_stretch, p_italic);
}

PackedStringArray OS::get_system_font_path_for_text(const String &p_font_name, const String &p_text,
		const String &p_locale, const String &p_script, int32_t p_weight, int32_t p_stretch, bool p_italic) const {
	return core_bind_os_core()->get_system_font_path_for_text(p_font_name, p_text, p_locale, p_script, p_weight,
			p_stretch, p_italic);
}

String OS::get_system_ca_certificates() {
	return core_bind_os_core()->get_system_ca_certificates();
}

PackedByteArray OS::get_entropy(int32_t p_bytes) {
	PackedByteArray buffer;
	// A refused size (negative) is reported by the resize; the core must not be asked to fill it.
	if (buffer.resize(p_bytes) != OK) {
		return PackedByteArray();
	}
	const Error err = core_bind_os_core()->get_entropy(buffer.ptrw(), p_bytes);
	ERR_FAIL_COND_V(err != OK, PackedByteArray());
	return buffer;
}

uint64_t OS::get_static_memory_usage() const {
	return core_bind_os_core()->get_static_memory_usage();
}

uint64_t OS::get_static_memory_peak_usage() const {
	return core_bind_os_core()->get_static_memory_peak_usage();
}

Dictionary OS::get_memory_info() const {
	return core_bind_os_core()->get_memory_info();
}

bool OS::is_debug_build() const {
	return false;
}

bool OS::is_stdout_verbose() const {
	return core_bind_os_core()->is_stdout_verbose();
}

bool OS::is_sandboxed() const {
	return core_bind_os_core()->is_sandboxed();
}

bool OS::has_feature(const String &p_feature) const {
	MutexLock lock(feature_cache_mutex);
	if (const bool *cached = feature_cache.getptr(p_feature)) {
		return *cached;
	}
	// The core may consult project settings; no lock is held across it.
	lock.temp_unlock();
	const bool answer = core_bind_os_core()->has_feature(p_feature);
	lock.temp_relock();
	feature_cache.insert(p_feature, answer);
	return answer;
}

void OS::delay_usec(int32_t p_usec) const {
	ERR_FAIL_COND_MSG(p_usec < 0,
			vformat("Can't sleep for %d microseconds. The delay provided must be greater than or equal to 0 "
					"microseconds.",
					p_usec));
	core_bind_os_core()->delay_usec(uint32_t(p_usec));
}

void OS::delay_msec(int32_t p_msec) const {
	ERR_FAIL_COND_MSG(p_msec < 0,
			vformat("Can't sleep for %d milliseconds. The delay provided must be greater than or equal to 0 "
					"milliseconds.",
					p_msec));
	core_bind_os_core()->delay_usec(uint32_t(p_msec) * 1000u);
}

void OS::set_low_processor_usage_mode(bool p_enabled) {
	core_bind_os_core()->set_low_processor_usage_mode(p_enabled);
}

bool OS::is_in_low_processor_usage_mode() const {
	return core_bind_os_core()->is_in_low_processor_usage_mode();
}

void OS::set_low_processor_usage_mode_sleep_usec(int32_t p_usec) {
	core_bind_os_core()->set_low_processor_usage_mode_sleep_usec(p_usec);
}

int32_t OS::get_low_processor_usage_mode_sleep_usec() const {
	return core_bind_os_core()->get_low_processor_usage_mode_sleep_usec();
}

void OS::set_delta_smoothing(bool p_enabled) {
	core_bind_os_core()->set_delta_smoothing(p_enabled);
}

bool OS::is_delta_smoothing_enabled() const {
	return core_bind_os_core()->is_delta_smoothing_enabled();
}

Error OS::set_thread_name(const String &p_name) {
	return ::Thread::set_name(p_name);
}

uint64_t OS::get_thread_caller_id() const {
	return ::Thread::get_caller_id();
}

uint64_t OS::get_main_thread_id() const {
	// The thread layer numbers the main thread 1.
	return 1;
}

String OS::get_keycode_string(Key p_code) const {
	return keycode_get_string(p_code);
}

bool OS::is_keycode_unicode(int64_t p_unicode) const {
	return keycode_has_unicode(Key(uint32_t(p_unicode)));
}

Key OS::find_keycode_from_string(const String &p_code) const {
	return find_keycode(p_code);
}

bool OS::request_permission(const String &p_name) {
	return core_bind_os_core()->request_permission(p_name);
}

bool OS::request_permissions() {
	return core_bind_os_core()->request_permissions();
}

PackedStringArray OS::get_granted_permissions() const {
	return core_bind_os_core()->get_granted_permissions();
}

void OS::revoke_granted_permissions() {
	core_bind_os_core()->revoke_granted_permissions();
}

} // namespace CoreBind
