// OS: the platform abstraction singleton, with the process state, the loggers and the platform operations.
#pragma once

#include "core/os/error_list.h"
#include "core/os/error_macros.h"
#include "core/os/time_enums.h"
#include "core/string/string.h"
#include "core/templates/list.h"
#include "core/templates/vector.h"
#include "core/variant/packed_arrays.h"

#include <cstdarg>
#include <cstdint>

class CompositeLogger;
class Dictionary;
class Logger;
class MainLoop;
class RemoteFilesystemClient;
class ScriptBacktrace;
struct Rect2;
struct Vector2;
template <typename T>
class Ref;

class OS {
public:
	// The kinds of a standard stream.
	enum StdHandleType {
		STD_HANDLE_INVALID,
		STD_HANDLE_CONSOLE,
		STD_HANDLE_FILE,
		STD_HANDLE_PIPE,
		STD_HANDLE_UNKNOWN,
	};

	enum RenderingDriver {
		RENDERING_DRIVER_VULKAN,
		RENDERING_DRIVER_OPENGL3,
		RENDERING_DRIVER_D3D12,
		RENDERING_DRIVER_METAL,
	};

	enum SystemDir {
		SYSTEM_DIR_DESKTOP,
		SYSTEM_DIR_DCIM,
		SYSTEM_DIR_DOCUMENTS,
		SYSTEM_DIR_DOWNLOADS,
		SYSTEM_DIR_MOVIES,
		SYSTEM_DIR_MUSIC,
		SYSTEM_DIR_PICTURES,
		SYSTEM_DIR_RINGTONES,
	};

	// One moment of the calendar.
	struct DateTime {
		int64_t year = 0;
		Month month = MONTH_JANUARY;
		uint8_t day = 0;
		Weekday weekday = WEEKDAY_SUNDAY;
		uint8_t hour = 0;
		uint8_t minute = 0;
		uint8_t second = 0;
		bool dst = false;
	};

	struct TimeZoneInfo {
		// Minutes east of UTC.
		int32_t bias = 0;
		String name;
	};

	// What a native-extension loader may ask of open_dynamic_library.
	struct LibraryLoadOptions {
		// Receives the path that was actually opened; may be null.
		String *r_resolved_path = nullptr;
	};

	using HasServerFeatureCallback = bool (*)(const String &p_feature);

private:
	static inline OS *singleton = nullptr;

protected:
	friend class Main;

	String _execpath;
	List<String> _cmdline;
	List<String> _user_args;
	bool low_processor_usage_mode = false;
	int32_t low_processor_usage_mode_sleep_usec = 10000;
	bool _delta_smoothing_enabled = false;
	bool _verbose_stdout = false;
	bool _debug_stdout = false;
	int32_t _exit_code = 0;
	bool _allow_hidpi = false;
	bool _allow_layered = false;
	bool _stdout_enabled = true;
	bool _stderr_enabled = true;
	bool _writing_movie = false;
	CompositeLogger *_logger = nullptr;
	// Made on the first synchronisation; kept out of line so this header stays light.
	RemoteFilesystemClient *default_rfs = nullptr;
	bool restart_on_exit = false;
	List<String> restart_commandline;
	String _current_rendering_driver_name;
	String _current_rendering_method;
	int32_t _use_benchmark = 0;
	String _benchmark_file;
	HasServerFeatureCallback has_server_feature_callback = nullptr;
	bool _separate_thread_render = false;
	// Set by "--wid": the engine runs inside another program's window.
	bool _embedded_in_window = false;
	// Where the rendering driver came from: 0 nowhere yet, 1 the project, 2 the command line.
	int32_t _rendering_driver_source = 0;
	bool _rendering_method_from_project = false;
	// Behind set_platform_flag and get_platform_flag; nothing gives it a meaning.
	bool _platform_flag = false;

public:
	static OS *get_singleton() { return singleton; }

	OS();
	OS(const OS &) = delete;
	OS &operator=(const OS &) = delete;
	virtual ~OS();

	// Console output; the error and print reporters route through these once the engine is set up.
	void print(const char *p_format, ...) __attribute__((format(printf, 2, 3)));
	void printerr(const char *p_format, ...) __attribute__((format(printf, 2, 3)));
	void print_error(const char *p_function, const char *p_file, int p_line, const char *p_code,
			const char *p_rationale, bool p_editor_notify, ErrorType p_type,
			const Vector<Ref<ScriptBacktrace>> &p_script_backtraces);
	// Takes ownership of the composite; the previous one is deleted with its loggers.
	void set_logger(CompositeLogger *p_logger);
	void add_logger(Logger *p_logger);
	// Clean-up closes the log files before the object database's leak check.
	void close_log_files();
	bool is_stdout_verbose() const { return _verbose_stdout; }

	uint64_t get_ticks_msec() const;

	void set_delta_smoothing(bool p_enabled) { _delta_smoothing_enabled = p_enabled; }
	bool is_delta_smoothing_enabled() const { return _delta_smoothing_enabled; }
	void set_restart_on_exit(bool p_restart, const List<String> &p_arguments);
	bool is_restart_on_exit_set() const { return restart_on_exit; }
	List<String> get_restart_on_exit_arguments() const { return restart_commandline; }
	void set_use_benchmark(bool p_use) { _use_benchmark = p_use; }
	void set_benchmark_file(const String &p_path) { _benchmark_file = p_path; }
	void set_has_server_feature_callback(HasServerFeatureCallback p_callback) {
		has_server_feature_callback = p_callback;
	}

	String get_current_rendering_driver_name() const { return _current_rendering_driver_name; }
	String get_current_rendering_method() const { return _current_rendering_method; }
	bool is_separate_thread_rendering_enabled() const { return _separate_thread_render; }
	int32_t get_rendering_driver_source() const { return _rendering_driver_source; }
	bool is_rendering_method_from_project() const { return _rendering_method_from_project; }
	bool is_embedded_in_window() const { return _embedded_in_window; }
	bool is_writing_movie() const { return _writing_movie; }
	bool is_stdout_debug_enabled() const { return _debug_stdout; }

	bool has_feature(const String &p_feature);
	String get_locale_language() const;
	String get_safe_dir_name(const String &p_dir_name, bool p_allow_paths = false) const;
	void ensure_user_data_dir();
	void remove_lock_file();

	// Whether the calling thread may touch scene nodes.
	static bool is_current_thread_node_safe();
	static void set_current_thread_node_safe(bool p_safe);

	// The platform operations, in their fixed order; those without a body are the platform's.
	virtual void initialize() = 0;
	virtual void initialize_joypads() = 0;
	virtual void set_main_loop(MainLoop *p_main_loop) = 0;
	virtual void delete_main_loop() = 0;
	virtual void finalize() = 0;
	virtual void finalize_core() = 0;
	virtual void set_cmdline(const char *p_execpath, const List<String> &p_args, const List<String> &p_user_args);
	virtual bool _check_internal_feature_support(const String &p_feature) = 0;
	virtual Vector<String> get_video_adapter_driver_info() const = 0;
	virtual bool get_gpu_selection_hint() const { return false; }
	virtual String read_string_from_stdin(int64_t p_buffer_size = 1024) = 0;
	virtual PackedByteArray read_buffer_from_stdin(int64_t p_buffer_size = 1024) = 0;
	virtual StdHandleType get_stdin_type() const { return STD_HANDLE_UNKNOWN; }
	virtual StdHandleType get_stdout_type() const { return STD_HANDLE_UNKNOWN; }
	virtual StdHandleType get_stderr_type() const { return STD_HANDLE_UNKNOWN; }
	virtual Error get_entropy(uint8_t *r_buffer, int p_bytes) = 0;
	virtual String get_system_ca_certificates() { return String(); }
	virtual PackedStringArray get_connected_midi_inputs();
	virtual void open_midi_inputs();
	virtual void close_midi_inputs();
	virtual Rect2 calculate_fit_rect(const Vector2 &p_area_size, const Vector2 &p_content_size) const;
	virtual void alert(const String &p_alert, const String &p_title = "ALERT!");
	virtual Error open_dynamic_library(const String &p_path, void *&r_library_handle,
			LibraryLoadOptions *p_options = nullptr);
	virtual Error close_dynamic_library(void *p_library_handle);
	virtual Error get_dynamic_library_symbol_handle(void *p_library_handle, const String &p_name,
			void *&r_symbol_handle, bool p_optional = false);
	virtual void set_low_processor_usage_mode(bool p_enabled) { low_processor_usage_mode = p_enabled; }
	virtual bool is_in_low_processor_usage_mode() const { return low_processor_usage_mode; }
	virtual void set_low_processor_usage_mode_sleep_usec(int32_t p_usec) {
		low_processor_usage_mode_sleep_usec = p_usec;
	}
	virtual int32_t get_low_processor_usage_mode_sleep_usec() const { return low_processor_usage_mode_sleep_usec; }
	virtual Vector<String> get_system_fonts() const { return Vector<String>(); }
	virtual String get_system_font_path(const String &p_font_name, int p_weight = 400, int p_stretch = 100,
			bool p_italic = false) const;
	virtual Vector<String> get_system_font_path_for_text(const String &p_font_name, const String &p_text,
			const String &p_locale = String(), const String &p_script = String(), int p_weight = 400,
			int p_stretch = 100, bool p_italic = false) const;
	virtual String get_executable_path() const { return _execpath; }
	// X.app/Contents/Resources for an executable in X.app/Contents/MacOS, else the executable's own directory.
	virtual String get_bundle_resources_dir() const;
	virtual Error execute(const String &p_path, const List<String> &p_arguments, String *r_pipe = nullptr,
			int *r_exitcode = nullptr, bool p_read_stderr = false, void *p_pipe_mutex = nullptr,
			bool p_open_console = false) = 0;
	virtual Dictionary execute_with_pipe(const String &p_path, const List<String> &p_arguments, bool p_blocking = true);
	virtual Error create_process(const String &p_path, const List<String> &p_arguments, int32_t *r_child_id = nullptr,
			bool p_open_console = false) = 0;
	virtual Error create_instance(const List<String> &p_arguments, int32_t *r_child_id = nullptr);
	virtual Error open_with_program(const String &p_program, const List<String> &p_paths);
	virtual Error kill(const int32_t &p_pid) = 0;
	virtual int32_t get_process_id() const { return -1; }
	virtual bool is_process_running(const int32_t &p_pid) const = 0;
	virtual int32_t get_process_exit_code(const int32_t &p_pid) const = 0;
	virtual void platform_notify() {}
	virtual Error shell_open(const String & /*p_uri*/) { return ERR_UNAVAILABLE; }
	virtual Error shell_show_in_file_manager(String p_path, bool p_open_folder = true);
	virtual Error set_cwd(const String & /*p_cwd*/) { return ERR_CANT_OPEN; }
	virtual String get_cwd() const { return "."; }
	virtual bool has_environment(const String &p_var) const = 0;
	virtual String get_environment(const String &p_var) const = 0;
	virtual void set_environment(const String &p_var, const String &p_value) const = 0;
	virtual void unset_environment(const String &p_var) const = 0;
	virtual void load_shell_environment() const {}
	virtual String get_name() const = 0;
	virtual String get_identifier() const;
	virtual String get_distribution_name() const = 0;
	virtual String get_version() const = 0;
	virtual String get_version_alias() const { return get_version(); }
	virtual List<String> get_cmdline_args() const { return _cmdline; }
	virtual List<String> get_cmdline_user_args() const { return _user_args; }
	virtual List<String> get_cmdline_platform_args() const { return List<String>(); }
	// The files and addresses the system handed over at launch; start-up appends them to the arguments.
	virtual List<String> get_launch_arguments() const { return List<String>(); }
	virtual String get_model_name() const { return "GenericDevice"; }
	virtual MainLoop *get_main_loop() const = 0;
	virtual void yield_to_system() {}
	virtual DateTime get_datetime(bool p_utc = false) const = 0;
	virtual TimeZoneInfo get_time_zone_info() const = 0;
	virtual double get_unix_time() const { return 0.0; }
	virtual void delay_usec(uint32_t p_usec) const = 0;
	virtual void add_frame_delay(bool p_can_draw);
	virtual uint64_t get_frame_delay(bool p_can_draw) const;
	virtual uint64_t get_ticks_usec() const = 0;
	virtual bool is_userfs_persistent() const { return true; }
	virtual void set_platform_flag() { _platform_flag = true; }
	virtual bool get_platform_flag() const { return _platform_flag; }
	virtual String multibyte_to_string(const String &p_encoding, const PackedByteArray &p_array) const;
	virtual PackedByteArray string_to_multibyte(const String &p_encoding, const String &p_string) const;
	virtual void disable_crash_handler() {}
	virtual bool is_crash_handler_disabled() const { return false; }
	virtual void initialize_debugging() {}
	virtual uint64_t get_static_memory_usage() const { return 0; }
	virtual uint64_t get_static_memory_peak_usage() const { return 0; }
	virtual Dictionary get_memory_info() const;
	virtual String get_locale() const { return "en"; }
	virtual int64_t get_embedded_pck_offset() const { return 0; }
	virtual String get_engine_dir_name() const { return "zemlo"; }
	virtual String get_data_dir() const { return "."; }
	virtual String get_config_dir() const { return "."; }
	virtual String get_cache_dir() const { return "."; }
	virtual String get_temp_dir() const { return "."; }
	virtual String get_bundle_resource_dir() const { return "."; }
	virtual String get_bundle_icon_path() const { return String(); }
	virtual String get_bundle_icon_name() const { return String(); }
	virtual String get_user_data_dir(const String & /*p_user_dir*/) const { return "."; }
	virtual String get_user_data_dir() const;
	virtual String get_resource_dir() const;
	virtual String get_system_dir(SystemDir /*p_dir*/, bool /*p_shared_storage*/ = true) const { return "."; }
	virtual String expand_user_path(const String &p_path) const { return p_path; }
	virtual Error move_to_trash(const String & /*p_path*/) { return FAILED; }
	virtual int32_t get_exit_code() const { return _exit_code; }
	virtual void set_exit_code(int32_t p_code) { _exit_code = p_code; }
	virtual int32_t get_processor_count() const;
	virtual String get_processor_name() const { return String(); }
	virtual int32_t get_default_thread_pool_size() const { return get_processor_count(); }
	virtual String get_unique_id() const { return String(); }
	virtual bool is_sandboxed() const { return false; }
	virtual bool request_permission(const String & /*p_name*/) { return true; }
	virtual bool request_permissions() { return true; }
	virtual Vector<String> get_granted_permissions() const { return Vector<String>(); }
	virtual void revoke_granted_permissions() {}
	virtual void benchmark_begin_measure(const String & /*p_context*/, const String & /*p_what*/) {}
	virtual void benchmark_end_measure(const String & /*p_context*/, const String & /*p_what*/) {}
	virtual void benchmark_dump() {}
	virtual int32_t get_preferred_texture_format() const { return 0; }
	Error sync_remote_filesystem(const String &p_host, int p_port, const String &p_password, String &r_cache_path);
	virtual void load_platform_extensions() {}
	virtual String get_platform_string(int32_t p_id) const {
		switch (p_id) {
			case 0:
				return "Open in File Manager";
			case 1:
				return "Show in File Manager";
			default:
				ERR_FAIL_V_MSG("", "Couldn't find a string for platform string: " + int_to_string(p_id) + ".");
		}
	}
};
