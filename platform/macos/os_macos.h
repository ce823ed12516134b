// OS_MacOS: the platform OS over the POSIX layer: directories, system facts, joypads, processes and libraries.
#pragma once

#include "drivers/unix/os_unix.h"

#include <csignal>

class JoypadSDL;

// The engine's steps as the run loops call them; tests put their own in to follow a loop alone.
struct MacOSEngineSteps {
	Error (*setup)(const char *p_execpath, int p_argc, char *p_argv[], bool p_second_phase) = nullptr;
	int (*start)() = nullptr;
	bool (*iteration)() = nullptr;
	void (*cleanup)(bool p_force) = nullptr;
};

class OS_MacOS : public OS_Unix {
	struct CrashHandler {
		bool disabled = false;
	};

	CrashHandler crash_handler;
	List<String> launch_arguments;

protected:
	const char *execpath = nullptr;
	int argc = 0;
	char **argv = nullptr;

	JoypadSDL *joypad_sdl = nullptr;
	MainLoop *main_loop = nullptr;
	// Microseconds of the engine clock at which the pending frame-delay timer fires; 0 while none is pending.
	uint64_t frame_delay_timer = 0;
	MacOSEngineSteps engine_steps;

public:
	OS_MacOS(const char *p_execpath, int p_argc, char **p_argv);
	~OS_MacOS() override;

	void initialize() override;
	void initialize_joypads() override;
	void set_main_loop(MainLoop *p_main_loop) override { main_loop = p_main_loop; }
	void delete_main_loop() override;
	void finalize() override;
	bool _check_internal_feature_support(const String &p_feature) override;

	Error open_dynamic_library(const String &p_path, void *&r_library_handle,
			LibraryLoadOptions *p_options = nullptr) override;
	Error create_process(const String &p_path, const List<String> &p_arguments, int32_t *r_child_id = nullptr,
			bool p_open_console = false) override;
	Error create_instance(const List<String> &p_arguments, int32_t *r_child_id = nullptr) override;
	Error open_with_program(const String &p_program, const List<String> &p_paths) override;
	Error shell_open(const String &p_uri) override;
	Error shell_show_in_file_manager(String p_path, bool p_open_folder = true) override;
	void load_shell_environment() const override;

	// One shared text: feature checks ask for the name on every settings lookup.
	String get_name() const override {
		static const String name = "macOS";
		return name;
	}
	String get_distribution_name() const override { return get_name(); }
	String get_version() const override;
	String get_version_alias() const override;
	List<String> get_launch_arguments() const override { return launch_arguments; }
	String get_model_name() const override;
	MainLoop *get_main_loop() const override { return main_loop; }

	void disable_crash_handler() override { crash_handler.disabled = true; }
	bool is_crash_handler_disabled() const override { return crash_handler.disabled; }

	String get_engine_dir_name() const override;
	String get_data_dir() const override { return get_config_dir(); }
	String get_config_dir() const override;
	String get_cache_dir() const override;
	String get_system_dir(SystemDir p_dir, bool p_shared_storage = true) const override;
	String get_processor_name() const override;
	String get_unique_id() const override;
	String get_platform_string(int32_t p_id) const override;
	String get_system_ca_certificates() override;
	Error move_to_trash(const String &p_path) override;

	// Set by the SIGINT handler, which does nothing else; the run loops turn it into an orderly quit.
	static inline volatile sig_atomic_t interrupt_requested = 0;
	static void handle_interrupt_signal(int p_signal);
	static void install_interrupt_handler();

	// The frame delay of the run loops: the plain sleep of the OS base, or, when events must stay
	// served, a one-shot timer that the windowed loop waits for.
	void add_frame_delay(bool p_can_draw) override { add_frame_delay(p_can_draw, false); }
	void add_frame_delay(bool p_can_draw, bool p_wake_for_events);
	bool has_frame_delay_timer() const { return frame_delay_timer != 0; }

	void set_launch_arguments(const List<String> &p_arguments);
	void set_engine_steps(const MacOSEngineSteps &p_steps) { engine_steps = p_steps; }
	// Runs the variant's loop until the process ends or the engine quits.
	virtual void run() = 0;

	// The release name of a system version, as the version alias reports it.
	static const char *release_name_of(int p_major, int p_minor);
	// The executable a bundle or framework directory holds, else the path unchanged.
	static String resolve_bundle_executable(const String &p_path);
	// The file URL that shell_open and the file manager are given for a path or URI.
	static String file_url_of(const String &p_path);
	// Every certificate of a PEM bundle as a block whose Base64 text stands on one line.
	static String pem_certificates_on_single_lines(const String &p_bundle);
	// Sets the variables of a login shell's `env` listing that a child of this program should inherit.
	void import_shell_environment(const String &p_env_listing) const;
	// Whether one of the arguments selects the headless variant of the process entry.
	static bool selects_headless(const char *p_argument);
};
