// CoreBind::OS: the script-facing "OS" singleton, forwarding to the core OS with the checks scripts need.
#pragma once

#include "core/object/object.h"
#include "core/object/type_info.h"
#include "core/os/mutex.h"
#include "core/os/os.h"
#include "core/string/string.h"
#include "core/templates/hash_map.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

class Array;
class Dictionary;
enum class Key : uint32_t;

namespace CoreBind {

class OS : public Object {
	ZMCLASS(OS, Object);

	static inline OS *singleton = nullptr;

	mutable HashMap<String, bool> feature_cache;
	// Concurrent has_feature calls share the cache.
	mutable Mutex feature_cache_mutex;

protected:
	static void _bind_methods();

	// Older signatures kept for callers bound to them.
	String _read_string_from_stdin_bind_compat_1024();
	Dictionary _execute_with_pipe_bind_compat_blocking(const String &p_path, const PackedStringArray &p_arguments);

public:
	// The core's own enumerations, under this class's name for scripts.
	using RenderingDriver = ::OS::RenderingDriver;
	using SystemDir = ::OS::SystemDir;
	using StdHandleType = ::OS::StdHandleType;
	using enum ::OS::RenderingDriver;
	using enum ::OS::SystemDir;
	using enum ::OS::StdHandleType;

	static OS *get_singleton() { return singleton; }

	OS();
	~OS() override;

	// Bound through these slots so that a platform may answer differently.
	virtual PackedStringArray get_connected_midi_inputs();
	virtual void open_midi_inputs();
	virtual void close_midi_inputs();

	// Processes and execution.
	int32_t execute(const String &p_path, const PackedStringArray &p_arguments, const Array &r_output,
			bool p_read_stderr = false, bool p_open_console = false);
	Dictionary execute_with_pipe(const String &p_path, const PackedStringArray &p_arguments, bool p_blocking = true);
	int32_t create_process(const String &p_path, const PackedStringArray &p_arguments, bool p_open_console = false);
	int32_t create_instance(const PackedStringArray &p_arguments);
	Error open_with_program(const String &p_program_path, const PackedStringArray &p_paths);
	Error kill(int32_t p_pid);
	bool is_process_running(int32_t p_pid) const;
	int32_t get_process_exit_code(int32_t p_pid) const;
	int32_t get_process_id() const;
	Error shell_open(const String &p_uri);
	Error shell_show_in_file_manager(const String &p_path, bool p_open_folder = true);
	[[noreturn]] void crash(const String &p_message);
	void alert(const String &p_alert, const String &p_title = "Alert!");
	void set_restart_on_exit(bool p_restart, const PackedStringArray &p_restart_arguments = PackedStringArray());
	bool is_restart_on_exit_set() const;
	PackedStringArray get_restart_on_exit_arguments() const;

	// Environment and command line.
	bool has_environment(const String &p_var) const;
	String get_environment(const String &p_var) const;
	void set_environment(const String &p_var, const String &p_value) const;
	void unset_environment(const String &p_var) const;
	PackedStringArray get_cmdline_args();
	PackedStringArray get_cmdline_user_args();

	// Standard streams.
	String read_string_from_stdin(int64_t p_buffer_size = 1024);
	PackedByteArray read_buffer_from_stdin(int64_t p_buffer_size = 1024);
	StdHandleType get_stdin_type() const;
	StdHandleType get_stdout_type() const;
	StdHandleType get_stderr_type() const;

	// Paths and directories.
	String get_executable_path() const;
	String get_user_data_dir() const;
	String get_config_dir() const;
	String get_data_dir() const;
	String get_cache_dir() const;
	String get_temp_dir() const;
	String get_system_dir(SystemDir p_dir, bool p_shared_storage = true) const;
	Error move_to_trash(const String &p_path) const;
	bool is_userfs_persistent() const;
	void set_use_file_access_save_and_swap(bool p_enable);

	// System information.
	String get_name() const;
	String get_distribution_name() const;
	String get_version() const;
	String get_version_alias() const;
	String get_model_name() const;
	int32_t get_processor_count() const;
	String get_processor_name() const;
	PackedStringArray get_video_adapter_driver_info() const;
	String get_locale() const;
	String get_locale_language() const;
	String get_unique_id() const;
	PackedStringArray get_system_fonts() const;
	String get_system_font_path(const String &p_font_name, int32_t p_weight = 400, int32_t p_stretch = 100,
			bool p_italic = false) const;
	PackedStringArray get_system_font_path_for_text(const String &p_font_name, const String &p_text,
			const String &p_locale = String(), const String &p_script = String(), int32_t p_weight = 400,
			int32_t p_stretch = 100, bool p_italic = false) const;
	String get_system_ca_certificates();
	PackedByteArray get_entropy(int32_t p_bytes);
	uint64_t get_static_memory_usage() const;
	uint64_t get_static_memory_peak_usage() const;
	Dictionary get_memory_info() const;
	bool is_debug_build() const;
	bool is_stdout_verbose() const;
	bool is_sandboxed() const;
	bool has_feature(const String &p_feature) const;

	// Timing and power.
	void delay_usec(int32_t p_usec) const;
	void delay_msec(int32_t p_msec) const;
	void set_low_processor_usage_mode(bool p_enabled);
	bool is_in_low_processor_usage_mode() const;
	void set_low_processor_usage_mode_sleep_usec(int32_t p_usec);
	int32_t get_low_processor_usage_mode_sleep_usec() const;
	void set_delta_smoothing(bool p_enabled);
	bool is_delta_smoothing_enabled() const;

	// Threads.
	Error set_thread_name(const String &p_name);
	uint64_t get_thread_caller_id() const;
	uint64_t get_main_thread_id() const;

	// Keys.
	String get_keycode_string(Key p_code) const;
	bool is_keycode_unicode(int64_t p_unicode) const;
	Key find_keycode_from_string(const String &p_code) const;

	// Permissions.
	bool request_permission(const String &p_name);
	bool request_permissions();
	PackedStringArray get_granted_permissions() const;
	void revoke_granted_permissions();
};

} // namespace CoreBind

VARIANT_ENUM_CAST(CoreBind::OS::RenderingDriver);
VARIANT_ENUM_CAST(CoreBind::OS::SystemDir);
VARIANT_ENUM_CAST(CoreBind::OS::StdHandleType);
