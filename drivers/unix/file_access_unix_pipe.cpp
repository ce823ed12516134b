// FileAccessUnixPipe: FIFOs under /tmp, inherited descriptors, and writes that survive a vanished reader.
#include "drivers/unix/file_access_unix_pipe.h"

#include "core/os/error_macros.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void add_nonblocking_flag(int p_fd) {
	const int flags = fcntl(p_fd, F_GETFL);
	fcntl(p_fd, F_SETFL, flags | O_NONBLOCK);
}

// SIGPIPE is blocked in the writing thread only, and a SIGPIPE the write raised is taken off the
// thread's pending set before the mask is restored, so the disposition other threads see never changes.
ssize_t write_without_sigpipe(int p_fd, const uint8_t *p_src, uint64_t p_length) {
	sigset_t sigpipe_set;
	sigemptyset(&sigpipe_set);
	sigaddset(&sigpipe_set, SIGPIPE);
	sigset_t previous_mask;
	pthread_sigmask(SIG_BLOCK, &sigpipe_set, &previous_mask);

	sigset_t pending;
	sigemptyset(&pending);
	sigpending(&pending);
	const bool was_pending = sigismember(&pending, SIGPIPE) == 1;

	const ssize_t written = ::write(p_fd, p_src, p_length);
	const int write_errno = errno;

	if (written < 0 && write_errno == EPIPE && !was_pending) {
		const timespec no_wait = { 0, 0 };
		while (sigtimedwait(&sigpipe_set, nullptr, &no_wait) == -1 && errno == EINTR) {
		}
	}
	pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
	errno = write_errno;
	return written;
}

} // namespace

FileAccessUnixPipe::~FileAccessUnixPipe() {
	_close();
}

Error FileAccessUnixPipe::open_existing(int p_rfd, int p_wfd, bool p_blocking) {
	_close();
	path_src = String();
	unlink_on_close = false;
	ERR_FAIL_COND_V_MSG(fd[0] >= 0 || fd[1] >= 0, ERR_ALREADY_IN_USE, "Pipe is already in use.");
	fd[0] = p_rfd;
	fd[1] = p_wfd;
	if (!p_blocking) {
		add_nonblocking_flag(fd[0]);
		add_nonblocking_flag(fd[1]);
	}
	last_error = OK;
	return OK;
}

Error FileAccessUnixPipe::open_internal(const String &p_path, int) {
	_close();
	path_src = p_path;
	ERR_FAIL_COND_V_MSG(fd[0] >= 0 || fd[1] >= 0, ERR_ALREADY_IN_USE, "Pipe is already in use.");

	// Every slash becomes an underscore, so no name can leave /tmp.
	path = String("/tmp/") + p_path.replace("pipe://", "").replace("/", "_");
	const CharString path_utf8 = path.utf8();

	struct stat st = {};
	if (stat(path_utf8.get_data(), &st) != 0) {
		if (mkfifo(path_utf8.get_data(), 0600) != 0) {
			last_error = ERR_FILE_CANT_OPEN;
			return last_error;
		}
		unlink_on_close = true;
	} else {
		ERR_FAIL_COND_V_MSG(!S_ISFIFO(st.st_mode), ERR_ALREADY_IN_USE, "Pipe name is already used by file.");
	}

	const int descriptor = ::open(path_utf8.get_data(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
	if (descriptor < 0) {
		last_error = errno == ENOENT ? ERR_FILE_NOT_FOUND : ERR_FILE_CANT_OPEN;
		if (unlink_on_close) {
			unlink(path_utf8.get_data());
			unlink_on_close = false;
		}
		return last_error;
	}
	fd[0] = descriptor;
	fd[1] = descriptor;
	last_error = OK;
	return OK;
}

void FileAccessUnixPipe::_close() {
	if (fd[0] < 0 && fd[1] < 0) {
		return;
	}
	if (fd[1] >= 0 && fd[1] != fd[0]) {
		::close(fd[1]);
	}
	if (fd[0] >= 0) {
		::close(fd[0]);
	}
	fd[0] = -1;
	fd[1] = -1;
	if (unlink_on_close) {
		unlink(path.utf8().get_data());
		unlink_on_close = false;
	}
}

uint64_t FileAccessUnixPipe::get_length() const {
	ERR_FAIL_COND_V_MSG(fd[0] < 0, 0, "Pipe must be opened before use.");
	int waiting = 0;
	ERR_FAIL_COND_V(ioctl(fd[0], FIONREAD, &waiting) != 0, 0);
	return waiting > 0 ? static_cast<uint64_t>(waiting) : 0;
}

uint64_t FileAccessUnixPipe::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	ERR_FAIL_COND_V_MSG(fd[0] < 0, static_cast<uint64_t>(-1), "Pipe must be opened before use.");
	ERR_FAIL_COND_V(!p_dst && p_length > 0, static_cast<uint64_t>(-1));
	const ssize_t count = ::read(fd[0], p_dst, p_length);
	if (count >= 0 && static_cast<uint64_t>(count) == p_length) {
		last_error = OK;
		return p_length;
	}
	last_error = ERR_FILE_CANT_READ;
	return count > 0 ? static_cast<uint64_t>(count) : 0;
}

bool FileAccessUnixPipe::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	ERR_FAIL_COND_V_MSG(fd[1] < 0, false, "Pipe must be opened before use.");
	ERR_FAIL_COND_V(!p_src && p_length > 0, false);
	const ssize_t written = write_without_sigpipe(fd[1], p_src, p_length);
	if (written >= 0 && static_cast<uint64_t>(written) == p_length) {
		last_error = OK;
		return true;
	}
	last_error = ERR_FILE_CANT_WRITE;
	return false;
}
