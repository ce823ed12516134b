// End-to-end harness: project files through the engine's own writers, and runs under a watchdog.
#include "tests/e2e/e2e_harness.h"

#include "core/config/project_settings.h"
#include "core/io/packed_source_pck.h"
#include "tests/test_support/project_pack.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// The member list of a pack: the settings file first, then the files in path order.
std::vector<ProjectPackMember> e2e_pack_members(const std::string &p_settings,
		const std::map<std::string, std::string> &p_files) {
	std::vector<ProjectPackMember> members;
	members.push_back({ "res://project.binary", p_settings, false });
	for (const auto &[path, bytes] : p_files) {
		members.push_back({ path, bytes, false });
	}
	return members;
}

// The environment of a run: this process's own, with the home and data directories replaced.
std::vector<std::string> e2e_child_environment(const std::string &p_home) {
	std::vector<std::string> environment;
	for (char **entry = environ; *entry; entry++) {
		const std::string text = *entry;
		if (text.rfind("HOME=", 0) == 0 || text.rfind("XDG_DATA_HOME=", 0) == 0) {
			continue;
		}
		environment.push_back(text);
	}
	environment.push_back("HOME=" + p_home);
	environment.push_back("XDG_DATA_HOME=" + p_home + "/.local/share");
	return environment;
}

std::vector<char *> e2e_pointers_of(std::vector<std::string> &p_texts) {
	std::vector<char *> pointers;
	for (std::string &text : p_texts) {
		pointers.push_back(text.data());
	}
	pointers.push_back(nullptr);
	return pointers;
}

// Reads both streams of the child until they close or the deadline passes; false on the deadline.
bool e2e_drain_streams(int p_out, int p_err, std::string &r_out, std::string &r_err,
		std::chrono::steady_clock::time_point p_deadline, const std::function<void()> &p_on_output) {
	pollfd fds[2] = { { p_out, POLLIN, 0 }, { p_err, POLLIN, 0 } };
	std::string *sinks[2] = { &r_out, &r_err };
	int open_streams = 2;
	while (open_streams > 0) {
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
				p_deadline - std::chrono::steady_clock::now());
		if (left.count() <= 0) {
			return false;
		}
		const int ready = poll(fds, 2, int(left.count()));
		if (ready < 0 && errno != EINTR) {
			return false;
		}
		for (int i = 0; i < 2; i++) {
			if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
				continue;
			}
			char buffer[4096];
			const ssize_t got = read(fds[i].fd, buffer, sizeof(buffer));
			if (got > 0) {
				sinks[i]->append(buffer, size_t(got));
				p_on_output();
				continue;
			}
			fds[i].fd = -1;
			open_streams--;
		}
	}
	return true;
}

} // namespace

E2EProject::E2EProject() {
	std::filesystem::create_directories(dir.path("home/.local/share"));
	// An exported game always carries its list of global script classes, empty or not.
	add_file("res://.zemlo/global_script_class_cache.cfg", "list=[]\n");
}

void E2EProject::add_main_scene_with_script(const std::string &p_root_type, const std::string &p_script_source) {
	add_file("res://main.zm", p_script_source);
	add_file("res://main.tscn", "[zm_scene load_steps=2 format=3]\n\n"
								"[ext_resource type=\"Script\" path=\"res://main.zm\" id=\"1\"]\n\n"
								"[node name=\"Main\" type=\"" +
										p_root_type + "\"]\nscript = ExtResource(\"1\")\n");
	set_setting("application/run/main_scene", "res://main.tscn");
}

std::string E2EProject::settings_bytes(const std::string &p_file_name) const {
	TempDir scratch;
	{
		ProjectSettings project;
		for (const auto &[name, value] : settings) {
			project.set_setting(String::utf8(name.c_str()), value);
		}
		if (project.save_custom(scratch.str(p_file_name)) != OK) {
			return std::string();
		}
	}
	return scratch.read(p_file_name);
}

Error E2EProject::write_pack(const std::string &p_relative) const {
	return write_project_pack(dir.str(p_relative), e2e_pack_members(settings_bytes("project.binary"), files));
}

Error E2EProject::write_loose() const {
	dir.write("project.zemlo", settings_bytes("project.zemlo"));
	for (const auto &[path, bytes] : files) {
		dir.write(path.substr(strlen("res://")), bytes);
	}
	return OK;
}

bool E2EProject::install_runtime(const std::string &p_name) const {
	// A link is as good as a copy for the runtime (it finds its folder by the path it was started
	// with) and costs nothing; a copy serves where the build folder is on another file system.
	std::error_code failed;
	std::filesystem::remove(dir.path(p_name), failed);
	std::filesystem::create_hard_link(ZEMLO_EXECUTABLE, dir.path(p_name), failed);
	if (failed) {
		failed.clear();
		std::filesystem::copy_file(ZEMLO_EXECUTABLE, dir.path(p_name), failed);
	}
	return !failed;
}

Error E2EProject::append_pack_to_runtime(const std::string &p_name) const {
	const std::string pack_name = ".appended.pck";
	const Error err = write_pack(pack_name);
	if (err != OK) {
		return err;
	}
	// The pack follows the program, then its size and the pack magic close the file.
	const std::string pack = dir.read(pack_name);
	std::filesystem::remove(dir.path(pack_name));
	std::string trailer(12, '\0');
	const uint64_t size = pack.size();
	memcpy(trailer.data(), &size, 8);
	memcpy(trailer.data() + 8, &PACK_HEADER_MAGIC, 4);
	// A copy of its own, never a write through the link to the build's runtime.
	std::error_code failed;
	std::filesystem::remove(dir.path(p_name), failed);
	std::filesystem::copy_file(ZEMLO_EXECUTABLE, dir.path(p_name), failed);
	if (failed) {
		return ERR_CANT_CREATE;
	}
	std::ofstream out(dir.path(p_name), std::ios::binary | std::ios::app);
	out << pack << trailer;
	out.close();
	if (!out) {
		return ERR_FILE_CANT_WRITE;
	}
	std::filesystem::permissions(dir.path(p_name), std::filesystem::perms::owner_all);
	return OK;
}

E2ERun E2EProject::run(const std::vector<std::string> &p_arguments, int p_timeout_seconds,
		const std::string &p_working_dir, const std::string &p_runtime,
		const std::string &p_interrupt_when_printed) const {
	E2ERun result;
	int out_pipe[2];
	int err_pipe[2];
	if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
		ADD_FAILURE() << "no pipes for the runtime's output";
		return result;
	}
	std::vector<std::string> argv_texts = { dir.path(p_runtime) };
	argv_texts.insert(argv_texts.end(), p_arguments.begin(), p_arguments.end());
	std::vector<std::string> env_texts = e2e_child_environment(dir.path("home"));
	std::vector<char *> argv = e2e_pointers_of(argv_texts);
	std::vector<char *> envp = e2e_pointers_of(env_texts);
	const std::string working_dir = p_working_dir.empty() ? dir.path() : dir.path(p_working_dir);

	const pid_t pid = fork();
	if (pid == 0) {
		dup2(out_pipe[1], STDOUT_FILENO);
		dup2(err_pipe[1], STDERR_FILENO);
		if (chdir(working_dir.c_str()) != 0) {
			_exit(126);
		}
		execve(argv[0], argv.data(), envp.data());
		_exit(127);
	}
	close(out_pipe[1]);
	close(err_pipe[1]);
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(p_timeout_seconds);
	bool interrupted = false;
	const auto interrupt_when_printed = [&]() {
		if (!interrupted && !p_interrupt_when_printed.empty() &&
				result.out.find(p_interrupt_when_printed) != std::string::npos) {
			kill(pid, SIGINT);
			interrupted = true;
		}
	};
	if (!e2e_drain_streams(out_pipe[0], err_pipe[0], result.out, result.err, deadline, interrupt_when_printed)) {
		kill(pid, SIGKILL);
		result.timed_out = true;
	}
	close(out_pipe[0]);
	close(err_pipe[0]);
	// A runtime that closed its streams may still hang on its way out.
	int status = 0;
	while (waitpid(pid, &status, WNOHANG) == 0) {
		if (std::chrono::steady_clock::now() >= deadline) {
			kill(pid, SIGKILL);
			result.timed_out = true;
			waitpid(pid, &status, 0);
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	if (WIFEXITED(status)) {
		result.exit_code = WEXITSTATUS(status);
	} else if (WIFSIGNALED(status) && !result.timed_out) {
		result.signal = WTERMSIG(status);
	}
	return result;
}

std::string read_whole_file(const std::string &p_path) {
	std::ifstream in(p_path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string describe_run(const E2ERun &p_run) {
	std::string text = "exit code " + std::to_string(p_run.exit_code);
	if (p_run.timed_out) {
		text += " (killed by the watchdog: the runtime hung)";
	}
	if (p_run.signal) {
		text += " (ended by signal " + std::to_string(p_run.signal) + ")";
	}
	return text + "\n--- stdout ---\n" + p_run.out + "--- stderr ---\n" + p_run.err;
}
