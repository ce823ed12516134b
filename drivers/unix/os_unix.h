// OS_Unix: the POSIX base of the platform OS classes: backends, clock, environment, libraries, processes.
#pragma once

#include "core/os/mutex.h"
#include "core/os/os.h"
#include "core/templates/hash_map.h"

class OS_Unix : public OS {
public:
	// A child started by create_process or execute_with_pipe; kept until the table goes.
	struct ProcessRecord {
		bool is_running = true;
		int32_t exit_code = -1;
	};

private:
	HashMap<int32_t, ProcessRecord> *process_table = nullptr;
	Mutex process_table_lock;

	// Answers from the table once a child has been reaped; the lock must be held.
	bool _check_pid_is_running(int32_t p_pid, int32_t *r_status) const;
	void _record_child(int32_t p_pid);
	Error _execute_collecting_output(const String &p_path, const List<String> &p_arguments, String *r_pipe,
			int *r_exitcode, bool p_read_stderr, void *p_pipe_mutex);

protected:
	void _setup_clock();
	// An XDG base directory from the environment, else the fallback under the home directory.
	String xdg_base_dir(const char *p_variable, const char *p_home_fallback) const;

public:
	OS_Unix();
	~OS_Unix() override;

	void finalize_core() override;
	Vector<String> get_video_adapter_driver_info() const override { return Vector<String>(); }
	String read_string_from_stdin(int64_t p_buffer_size = 1024) override;
	PackedByteArray read_buffer_from_stdin(int64_t p_buffer_size = 1024) override;
	StdHandleType get_stdin_type() const override;
	StdHandleType get_stdout_type() const override;
	StdHandleType get_stderr_type() const override;
	Error get_entropy(uint8_t *r_buffer, int p_bytes) override;
	Error open_dynamic_library(const String &p_path, void *&r_library_handle,
			LibraryLoadOptions *p_options = nullptr) override;
	Error close_dynamic_library(void *p_library_handle) override;
	Error get_dynamic_library_symbol_handle(void *p_library_handle, const String &p_name, void *&r_symbol_handle,
			bool p_optional = false) override;
	String get_executable_path() const override;
	Error execute(const String &p_path, const List<String> &p_arguments, String *r_pipe = nullptr,
			int *r_exitcode = nullptr, bool p_read_stderr = false, void *p_pipe_mutex = nullptr,
			bool p_open_console = false) override;
	Dictionary execute_with_pipe(const String &p_path, const List<String> &p_arguments,
			bool p_blocking = true) override;
	Error create_process(const String &p_path, const List<String> &p_arguments, int32_t *r_child_id = nullptr,
			bool p_open_console = false) override;
	Error kill(const int32_t &p_pid) override;
	int32_t get_process_id() const override;
	bool is_process_running(const int32_t &p_pid) const override;
	int32_t get_process_exit_code(const int32_t &p_pid) const override;
	Error set_cwd(const String &p_cwd) override;
	String get_cwd() const override;
	bool has_environment(const String &p_var) const override;
	String get_environment(const String &p_var) const override;
	void set_environment(const String &p_var, const String &p_value) const override;
	void unset_environment(const String &p_var) const override;
	// One shared text: feature checks ask for the name on every settings lookup.
	String get_name() const override {
		static const String name = "Unix";
		return name;
	}
	String get_distribution_name() const override { return String(); }
	String get_version() const override { return String(); }
	DateTime get_datetime(bool p_utc = false) const override;
	TimeZoneInfo get_time_zone_info() const override;
	double get_unix_time() const override;
	void delay_usec(uint32_t p_usec) const override;
	uint64_t get_ticks_usec() const override;
	String multibyte_to_string(const String &p_encoding, const PackedByteArray &p_array) const override;
	PackedByteArray string_to_multibyte(const String &p_encoding, const String &p_string) const override;
	Dictionary get_memory_info() const override;
	String get_locale() const override;
	// $TMPDIR, else /tmp.
	String get_temp_dir() const override;
	String get_user_data_dir(const String &p_user_dir) const override;
	using OS::get_user_data_dir;
	String expand_user_path(const String &p_path) const override;

	// Registers the POSIX file, pipe and directory backends, creates the process table, starts the clock.
	virtual void initialize_core();
	// Breaks into the script debugger on SIGINT, when one is running.
	virtual void install_debug_interrupt();
	virtual int spare_platform_hook() { return 0; }
};
