// OS_Unix processes: running programs, pipes to their streams, detached children and the process table.
#include "drivers/unix/os_unix.h"

#include "core/templates/local_vector.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"
#include "drivers/unix/file_access_unix_pipe.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Everything the child needs, prepared before fork so that the child calls only async-signal-safe
// functions until it execs.
struct ChildLaunch {
	LocalVector<CharString> texts;
	LocalVector<char *> argv;
	CharString failure;

	ChildLaunch(const String &p_path, const List<String> &p_arguments) {
		texts.push_back(p_path.utf8());
		for (const String &argument : p_arguments) {
			texts.push_back(argument.utf8());
		}
		for (uint32_t i = 0; i < texts.size(); i++) {
			argv.push_back(texts[i].ptrw());
		}
		argv.push_back(nullptr);
		failure = vformat("Could not create child process: %s\n", p_path).utf8();
	}

	[[noreturn]] void exec() {
		execvp(argv[0], argv.ptr());
		const ssize_t ignored = write(STDERR_FILENO, failure.get_data(), static_cast<size_t>(failure.length()));
		(void)ignored;
		::kill(getpid(), SIGKILL);
		_exit(127);
	}
};

int32_t exit_code_of(int p_status) {
	return WIFEXITED(p_status) ? WEXITSTATUS(p_status) : p_status;
}

// Single quotes keep every byte as it is; a quote inside is closed, escaped and reopened.
String shell_quote(const String &p_text) {
	return "'" + p_text.replace("'", "'\\''") + "'";
}

void close_descriptors(const int *p_fds, int p_count) {
	for (int i = 0; i < p_count; i++) {
		if (p_fds[i] >= 0) {
			close(p_fds[i]);
		}
	}
}

} // namespace

void OS_Unix::_record_child(int32_t p_pid) {
	MutexLock lock(process_table_lock);
	if (process_table) {
		process_table->insert(p_pid, ProcessRecord());
	}
}

Error OS_Unix::execute(const String &p_path, const List<String> &p_arguments, String *r_pipe, int *r_exitcode,
		bool p_read_stderr, void *p_pipe_mutex, bool) {
	if (r_pipe) {
		return _execute_collecting_output(p_path, p_arguments, r_pipe, r_exitcode, p_read_stderr, p_pipe_mutex);
	}
	ChildLaunch launch(p_path, p_arguments);
	const pid_t pid = fork();
	ERR_FAIL_COND_V(pid < 0, ERR_CANT_FORK);
	if (pid == 0) {
		launch.exec();
	}
	int status = 0;
	pid_t waited = 0;
	do {
		waited = waitpid(pid, &status, 0);
	} while (waited < 0 && errno == EINTR);
	if (waited < 0) {
		return FAILED;
	}
	if (r_exitcode) {
		*r_exitcode = exit_code_of(status);
	}
	return OK;
}

Error OS_Unix::_execute_collecting_output(const String &p_path, const List<String> &p_arguments, String *r_pipe,
		int *r_exitcode, bool p_read_stderr, void *p_pipe_mutex) {
	String command = shell_quote(p_path);
	for (const String &argument : p_arguments) {
		command += " " + shell_quote(argument);
	}
	command += p_read_stderr ? " 2>&1" : " 2>/dev/null";

	FILE *stream = popen(command.utf8().get_data(), "r");
	ERR_FAIL_NULL_V_MSG(stream, ERR_CANT_OPEN, "Cannot create pipe from command: " + command + ".");

	constexpr int CHUNK_SIZE = 65535;
	LocalVector<char> buffer;
	buffer.resize(CHUNK_SIZE);
	Mutex *pipe_mutex = static_cast<Mutex *>(p_pipe_mutex);
	while (fgets(buffer.ptr(), CHUNK_SIZE, stream)) {
		String chunk;
		if (chunk.append_utf8(buffer.ptr()) != OK) {
			chunk = String();
			for (const unsigned char *c = reinterpret_cast<const unsigned char *>(buffer.ptr()); *c; c++) {
				chunk += static_cast<char32_t>(*c);
			}
		}
		if (pipe_mutex) {
			pipe_mutex->lock();
		}
		*r_pipe += chunk;
		if (pipe_mutex) {
			pipe_mutex->unlock();
		}
	}
	const int status = pclose(stream);
	if (r_exitcode) {
		*r_exitcode = WEXITSTATUS(status);
	}
	return OK;
}

Dictionary OS_Unix::execute_with_pipe(const String &p_path, const List<String> &p_arguments, bool p_blocking) {
	Dictionary result;
	int pipe_in[2] = { -1, -1 };
	int pipe_out[2] = { -1, -1 };
	int pipe_err[2] = { -1, -1 };
	ERR_FAIL_COND_V(pipe(pipe_in) != 0, result);
	if (pipe(pipe_out) != 0) {
		close_descriptors(pipe_in, 2);
		ERR_FAIL_V(result);
	}
	if (pipe(pipe_err) != 0) {
		close_descriptors(pipe_in, 2);
		close_descriptors(pipe_out, 2);
		ERR_FAIL_V(result);
	}

	ChildLaunch launch(p_path, p_arguments);
	const pid_t pid = fork();
	if (pid < 0) {
		close_descriptors(pipe_in, 2);
		close_descriptors(pipe_out, 2);
		close_descriptors(pipe_err, 2);
		ERR_FAIL_V(result);
	}
	if (pid == 0) {
		setsid();
		dup2(pipe_in[0], STDIN_FILENO);
		dup2(pipe_out[1], STDOUT_FILENO);
		dup2(pipe_err[1], STDERR_FILENO);
		close_descriptors(pipe_in, 2);
		close_descriptors(pipe_out, 2);
		close_descriptors(pipe_err, 2);
		launch.exec();
	}

	close(pipe_in[0]);
	close(pipe_out[1]);
	close(pipe_err[1]);
	Ref<FileAccessUnixPipe> main_pipe;
	main_pipe.instantiate();
	main_pipe->open_existing(pipe_out[0], pipe_in[1], p_blocking);
	Ref<FileAccessUnixPipe> error_pipe;
	error_pipe.instantiate();
	error_pipe->open_existing(pipe_err[0], -1, p_blocking);

	_record_child(pid);
	result["stdio"] = Variant(main_pipe.ptr());
	result["stderr"] = Variant(error_pipe.ptr());
	result["pid"] = pid;
	return result;
}

Error OS_Unix::create_process(const String &p_path, const List<String> &p_arguments, int32_t *r_child_id, bool) {
	ChildLaunch launch(p_path, p_arguments);
	const pid_t pid = fork();
	ERR_FAIL_COND_V(pid < 0, ERR_CANT_FORK);
	if (pid == 0) {
		setsid();
		launch.exec();
	}
	_record_child(pid);
	if (r_child_id) {
		*r_child_id = pid;
	}
	return OK;
}

Error OS_Unix::kill(const int32_t &p_pid) {
	// 0 and negative identifiers name process groups or every process of the user.
	ERR_FAIL_COND_V(p_pid <= 0, ERR_INVALID_PARAMETER);
	if (::kill(p_pid, SIGKILL) != 0) {
		return ERR_INVALID_PARAMETER;
	}
	int status = 0;
	while (waitpid(p_pid, &status, 0) < 0 && errno == EINTR) {
	}
	return OK;
}

int32_t OS_Unix::get_process_id() const {
	return getpid();
}

bool OS_Unix::_check_pid_is_running(int32_t p_pid, int32_t *r_status) const {
	// waitpid with 0 or a negative identifier would reap any child.
	ERR_FAIL_COND_V_MSG(p_pid <= 0, false,
			vformat("The process %d does not exist or is not a child of the calling process.", p_pid));
	if (process_table) {
		const ProcessRecord *record = process_table->getptr(p_pid);
		if (record && !record->is_running) {
			if (r_status) {
				*r_status = record->exit_code;
			}
			return false;
		}
	}
	int status = 0;
	pid_t result = 0;
	do {
		result = waitpid(p_pid, &status, WNOHANG);
	} while (result < 0 && errno == EINTR);
	if (result == 0) {
		return true;
	}
	if (result < 0) {
		const int error = errno;
		ERR_FAIL_COND_V_MSG(error == ECHILD, false,
				vformat("The process %d does not exist or is not a child of the calling process.", p_pid));
		ERR_FAIL_V_MSG(false, vformat("waitpid for process %d failed with errno: %d", p_pid, error));
	}
	const int32_t code = exit_code_of(status);
	if (process_table) {
		ProcessRecord *record = process_table->getptr(p_pid);
		if (record) {
			record->is_running = false;
			record->exit_code = code;
		}
	}
	if (r_status) {
		*r_status = code;
	}
	return false;
}

bool OS_Unix::is_process_running(const int32_t &p_pid) const {
	MutexLock lock(process_table_lock);
	return _check_pid_is_running(p_pid, nullptr);
}

int32_t OS_Unix::get_process_exit_code(const int32_t &p_pid) const {
	MutexLock lock(process_table_lock);
	int32_t code = 0;
	if (_check_pid_is_running(p_pid, &code)) {
		return -1;
	}
	return code;
}
