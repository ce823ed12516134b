// End-to-end harness: builds a small game in a temporary directory and runs the zemlo runtime on it.
#pragma once

#include "core/variant/variant.h"
#include "tests/test_support/temp_dir.h"

#include <map>
#include <string>
#include <vector>

// What one run of the runtime left behind.
struct E2ERun {
	int exit_code = -1;
	// Killed by the watchdog: a hang, never a pass.
	bool timed_out = false;
	// Ended by a signal other than the watchdog's (a crash).
	int signal = 0;
	std::string out;
	std::string err;
};

// A game project in a fresh directory that also serves as HOME and XDG_DATA_HOME, so runs never touch
// the user's own data. Settings and files are collected first, then written as a pack or loose files.
class E2EProject {
	TempDir dir;
	std::map<std::string, Variant> settings;
	// "res://" paths and their bytes.
	std::map<std::string, std::string> files;

public:
	E2EProject();

	const TempDir &directory() const { return dir; }
	std::string path(const std::string &p_relative) const { return dir.path(p_relative); }

	void set_setting(const std::string &p_name, const Variant &p_value) { settings[p_name] = p_value; }
	void add_file(const std::string &p_res_path, const std::string &p_bytes) { files[p_res_path] = p_bytes; }
	// A script file and a main scene whose root node runs it; the scene becomes the project's main scene.
	void add_main_scene_with_script(const std::string &p_root_type, const std::string &p_script_source);

	// The settings as the runtime reads them from a pack ("project.binary") or a directory ("project.zemlo").
	std::string settings_bytes(const std::string &p_file_name) const;
	// Writes settings and files into a pack at the relative path.
	Error write_pack(const std::string &p_relative = "zemlo.pck") const;
	// Writes settings and files loose into the directory, as a project directory holds them.
	Error write_loose() const;
	// Puts a copy of the runtime into the directory as `p_name`.
	bool install_runtime(const std::string &p_name = "zemlo") const;
	// Appends the pack of settings and files to the installed runtime.
	Error append_pack_to_runtime(const std::string &p_name = "zemlo") const;

	// Runs the installed runtime with the arguments from `p_working_dir` (relative to the project
	// directory), killing it after `p_timeout_seconds`. With `p_interrupt_when_printed`, the run gets
	// SIGINT once its standard output holds that text, as from Ctrl-C in a terminal.
	E2ERun run(const std::vector<std::string> &p_arguments, int p_timeout_seconds = 60,
			const std::string &p_working_dir = "", const std::string &p_runtime = "zemlo",
			const std::string &p_interrupt_when_printed = "") const;
};

// The bytes of a file, empty when it cannot be read.
std::string read_whole_file(const std::string &p_path);

// The runtime's exit, output and error streams, for assertion messages.
std::string describe_run(const E2ERun &p_run);
