// FileAccessUnix: C streams, save-and-swap writes and the POSIX answers to the path questions.
#include "drivers/unix/file_access_unix.h"

#include "core/os/error_macros.h"
#include "core/templates/local_vector.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Extended attributes of this engine live in the "user." namespace, the only one open to every process.
constexpr const char *XATTR_NAMESPACE = "user.";
constexpr int XATTR_NAMESPACE_LENGTH = 5;

CharString xattr_name(const String &p_attribute_name) {
	return (String(XATTR_NAMESPACE) + p_attribute_name).utf8();
}

const char *stream_mode(int p_mode_flags) {
	switch (p_mode_flags) {
		case FileAccess::READ:
			return "rb";
		case FileAccess::WRITE:
			return "wb";
		case FileAccess::READ_WRITE:
			return "rb+";
		case FileAccess::WRITE_READ:
			return "wb+";
		default:
			return nullptr;
	}
}

String decode_path_bytes(const char *p_bytes) {
	String text;
	text.append_utf8(p_bytes);
	return text;
}

// The immutable flag through the file-system flag ioctl; false when the file system keeps none.
bool read_inode_flags(const CharString &p_path, int &r_flags) {
	const int fd = ::open(p_path.get_data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0) {
		return false;
	}
	const bool ok = ioctl(fd, FS_IOC_GETFLAGS, &r_flags) == 0;
	::close(fd);
	return ok;
}

bool write_inode_flags(const CharString &p_path, int p_flags) {
	const int fd = ::open(p_path.get_data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0) {
		return false;
	}
	const bool ok = ioctl(fd, FS_IOC_SETFLAGS, &p_flags) == 0;
	::close(fd);
	return ok;
}

} // namespace

FileAccessUnix::~FileAccessUnix() {
	_close();
}

void FileAccessUnix::check_errors(bool p_write) const {
	ERR_FAIL_NULL_MSG(f, "File must be opened before use.");
	last_error = OK;
	if (ferror(f)) {
		if (p_write) {
			last_error = ERR_FILE_CANT_WRITE;
			return;
		}
		last_error = ERR_FILE_CANT_READ;
	}
	if (!p_write && feof(f)) {
		last_error = ERR_FILE_EOF;
	}
}

Error FileAccessUnix::open_internal(const String &p_path, int p_mode_flags) {
	_close();

	path_src = p_path;
	path = resolve_path(p_path);

	const char *mode = stream_mode(p_mode_flags);
	if (mode == nullptr) {
		return ERR_INVALID_PARAMETER;
	}

	const CharString path_utf8 = path.utf8();
	struct stat st = {};
	if (stat(path_utf8.get_data(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
		return ERR_FILE_CANT_OPEN;
	}

	if (p_mode_flags == WRITE && use_save_and_swap) {
		// The target of a link is replaced, not the link itself.
		String target = path;
		struct stat link_st = {};
		if (lstat(path_utf8.get_data(), &link_st) == 0 && S_ISLNK(link_st.st_mode)) {
			char buffer[1024] = {};
			const ssize_t length = readlink(path_utf8.get_data(), buffer, sizeof(buffer));
			if (length > 0) {
				String link_text;
				link_text.append_utf8(buffer, static_cast<int>(length));
				target = link_text.is_absolute_path() ? link_text : path.get_base_dir().path_join(link_text);
			}
		}
		save_path = target;

		path = path + "-XXXXXX";
		CharString template_path = path.utf8();
		const int fd = mkstemp(template_path.ptrw());
		if (fd == -1) {
			last_error = ERR_FILE_CANT_OPEN;
			save_path = String();
			return last_error;
		}

		struct stat target_st = {};
		if (stat(save_path.utf8().get_data(), &target_st) == 0) {
			fchmod(fd, target_st.st_mode & 07777);
		} else {
			fchmod(fd, 0644);
		}
		path = decode_path_bytes(template_path.get_data());

		f = fdopen(fd, "wb");
		if (f == nullptr) {
			unlink(template_path.get_data());
			::close(fd);
			save_path = String();
			last_error = ERR_FILE_CANT_OPEN;
			return last_error;
		}
	} else {
		f = fopen(path_utf8.get_data(), mode);
	}

	if (f == nullptr) {
		last_error = errno == ENOENT ? ERR_FILE_NOT_FOUND : ERR_FILE_CANT_OPEN;
		return last_error;
	}

	// Children started later must not inherit the file.
	const int fd = fileno(f);
	if (fd != -1) {
		const int descriptor_flags = fcntl(fd, F_GETFD);
		fcntl(fd, F_SETFD, descriptor_flags | FD_CLOEXEC);
	}

	last_error = OK;
	flags = p_mode_flags;
	return OK;
}

void FileAccessUnix::_close() {
	if (f == nullptr) {
		return;
	}
	fclose(f);
	f = nullptr;

	if (save_path.is_empty()) {
		return;
	}
	const int rename_error = rename(path.utf8().get_data(), save_path.utf8().get_data());
	save_path = String();
	ERR_FAIL_COND(rename_error != 0);
}

void FileAccessUnix::seek(uint64_t p_position) {
	ERR_FAIL_NULL_MSG(f, "File must be opened before use.");
	if (fseeko(f, static_cast<off_t>(p_position), SEEK_SET)) {
		check_errors();
	}
}

void FileAccessUnix::seek_end(int64_t p_position) {
	ERR_FAIL_NULL_MSG(f, "File must be opened before use.");
	if (fseeko(f, static_cast<off_t>(p_position), SEEK_END)) {
		check_errors();
	}
}

uint64_t FileAccessUnix::get_position() const {
	ERR_FAIL_NULL_V_MSG(f, 0, "File must be opened before use.");
	const int64_t position = ftello(f);
	if (position < 0) {
		check_errors();
		ERR_FAIL_V(0);
	}
	return static_cast<uint64_t>(position);
}

uint64_t FileAccessUnix::get_length() const {
	ERR_FAIL_NULL_V_MSG(f, 0, "File must be opened before use.");

	const int64_t pos = ftello(f);
	ERR_FAIL_COND_V(pos < 0, 0);
	ERR_FAIL_COND_V(fseeko(f, 0, SEEK_END), 0);
	const int64_t size = ftello(f);
	ERR_FAIL_COND_V(size < 0, 0);
	ERR_FAIL_COND_V(fseeko(f, pos, SEEK_SET), 0);
	return static_cast<uint64_t>(size);
}

bool FileAccessUnix::eof_reached() const {
	// A closed file has nothing left to read.
	return f == nullptr || feof(f);
}

uint8_t FileAccessUnix::get_8() const {
	ERR_FAIL_NULL_V_MSG(f, 0, "File must be opened before use.");
	// An object is used by one thread at a time, so the stream needs no lock of its own.
	const int byte = getc_unlocked(f);
	if (byte == EOF) {
		check_errors();
		return 0;
	}
	last_error = OK;
	return static_cast<uint8_t>(byte);
}

// glibc's stream buffer is the one getc_unlocked reads in place, so moving its read pointer is
// those getc calls. A stream flagged at end or in error goes byte by byte, where the flags are seen
// exactly as single reads see them.
uint64_t FileAccessUnix::_peek_read_ahead(const uint8_t *&r_bytes) const {
	r_bytes = nullptr;
#ifdef __GLIBC__
	if (f == nullptr || feof_unlocked(f) || ferror_unlocked(f) || f->_IO_read_ptr >= f->_IO_read_end) {
		return 0;
	}
	r_bytes = reinterpret_cast<const uint8_t *>(f->_IO_read_ptr);
	return static_cast<uint64_t>(f->_IO_read_end - f->_IO_read_ptr);
#else
	return 0;
#endif
}

void FileAccessUnix::_skip_read_ahead(uint64_t p_count) const {
#ifdef __GLIBC__
	if (f == nullptr || p_count == 0) {
		return;
	}
	f->_IO_read_ptr += p_count;
	last_error = OK;
#else
	(void)p_count;
#endif
}

uint64_t FileAccessUnix::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	ERR_FAIL_NULL_V_MSG(f, static_cast<uint64_t>(-1), "File must be opened before use.");
	ERR_FAIL_COND_V(!p_dst && p_length > 0, static_cast<uint64_t>(-1));
	if (p_length == 0) {
		return 0;
	}
	const uint64_t count = fread(p_dst, 1, p_length, f);
	check_errors();
	return count;
}

Error FileAccessUnix::resize(int64_t p_length) {
	ERR_FAIL_NULL_V_MSG(f, FAILED, "File must be opened before use.");
	if (ftruncate(fileno(f), static_cast<off_t>(p_length)) == 0) {
		return OK;
	}
	switch (errno) {
		case EBADF:
			return ERR_FILE_CANT_OPEN;
		case EINVAL:
			return ERR_INVALID_PARAMETER;
		case EFBIG:
			return ERR_OUT_OF_MEMORY;
		default:
			return FAILED;
	}
}

void FileAccessUnix::flush() {
	ERR_FAIL_NULL_MSG(f, "File must be opened before use.");
	fflush(f);
}

bool FileAccessUnix::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	ERR_FAIL_NULL_V_MSG(f, false, "File must be opened before use.");
	ERR_FAIL_COND_V(!p_src && p_length > 0, false);
	if (p_length == 0) {
		return true;
	}
	const uint64_t written = fwrite(p_src, 1, p_length, f);
	check_errors(true);
	return written == p_length;
}

bool FileAccessUnix::file_exists(const String &p_path) {
	const CharString file = resolve_path(p_path).utf8();
	struct stat st = {};
	if (stat(file.get_data(), &st) != 0 || access(file.get_data(), F_OK) != 0) {
		return false;
	}
	return S_ISREG(st.st_mode);
}

uint64_t FileAccessUnix::_get_modified_time(const String &p_file) {
	const CharString file = resolve_path(p_file).utf8();
	struct stat st = {};
	if (stat(file.get_data(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
		return static_cast<uint64_t>(st.st_mtime);
	}
	return 0;
}

uint64_t FileAccessUnix::_get_access_time(const String &p_file) {
	const CharString file = resolve_path(p_file).utf8();
	struct stat st = {};
	if (stat(file.get_data(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
		return static_cast<uint64_t>(st.st_atime);
	}
	ERR_FAIL_V_MSG(0, "Failed to get access time for: " + p_file);
}

int64_t FileAccessUnix::_get_size(const String &p_file) {
	const CharString file = resolve_path(p_file).utf8();
	struct stat st = {};
	if (stat(file.get_data(), &st) == 0 && S_ISREG(st.st_mode)) {
		return static_cast<int64_t>(st.st_size);
	}
	ERR_FAIL_V_MSG(-1, "Failed to get size for: " + p_file);
}

FileAccess::UnixPermissionFlags FileAccessUnix::_get_unix_permissions(const String &p_file) {
	const CharString file = resolve_path(p_file).utf8();
	struct stat st = {};
	if (stat(file.get_data(), &st) == 0) {
		return static_cast<UnixPermissionFlags>(st.st_mode & 07777);
	}
	ERR_FAIL_V_MSG(static_cast<UnixPermissionFlags>(0), "Failed to get unix permissions for: " + p_file + ".");
}

Error FileAccessUnix::_set_unix_permissions(const String &p_file, UnixPermissionFlags p_permissions) {
	const CharString file = resolve_path(p_file).utf8();
	return chmod(file.get_data(), static_cast<mode_t>(p_permissions)) == 0 ? OK : FAILED;
}

// Linux keeps no hidden flag: a hidden file is only a matter of its name here.
bool FileAccessUnix::_get_hidden_attribute(const String &p_file) {
	const CharString file = resolve_path(p_file).utf8();
	struct stat st = {};
	ERR_FAIL_COND_V_MSG(stat(file.get_data(), &st) != 0, false, "Failed to get attributes for: " + p_file);
	return false;
}

Error FileAccessUnix::_set_hidden_attribute(const String &p_file, bool) {
	const CharString file = resolve_path(p_file).utf8();
	struct stat st = {};
	ERR_FAIL_COND_V_MSG(stat(file.get_data(), &st) != 0, FAILED, "Failed to get attributes for: " + p_file);
	ERR_FAIL_V_MSG(FAILED, "Failed to set attributes for: " + p_file);
}

bool FileAccessUnix::_get_read_only_attribute(const String &p_file) {
	const CharString file = resolve_path(p_file).utf8();
	struct stat st = {};
	ERR_FAIL_COND_V_MSG(stat(file.get_data(), &st) != 0, false, "Failed to get attributes for: " + p_file);
	int inode_flags = 0;
	return read_inode_flags(file, inode_flags) && (inode_flags & FS_IMMUTABLE_FL);
}

Error FileAccessUnix::_set_read_only_attribute(const String &p_file, bool p_ro) {
	const CharString file = resolve_path(p_file).utf8();
	struct stat st = {};
	ERR_FAIL_COND_V_MSG(stat(file.get_data(), &st) != 0, FAILED, "Failed to get attributes for: " + p_file);
	int inode_flags = 0;
	if (read_inode_flags(file, inode_flags)) {
		inode_flags = p_ro ? (inode_flags | FS_IMMUTABLE_FL) : (inode_flags & ~FS_IMMUTABLE_FL);
		if (write_inode_flags(file, inode_flags)) {
			return OK;
		}
	}
	ERR_FAIL_V_MSG(FAILED, "Failed to set attributes for: " + p_file);
}

PackedByteArray FileAccessUnix::_get_extended_attribute(const String &p_file, const String &p_attribute_name) {
	ERR_FAIL_COND_V(p_attribute_name.is_empty(), PackedByteArray());

	const CharString file = resolve_path(p_file).utf8();
	const CharString name = xattr_name(p_attribute_name);
	PackedByteArray data;
	const ssize_t attr_size = getxattr(file.get_data(), name.get_data(), nullptr, 0);
	if (attr_size <= 0) {
		return data;
	}
	data.resize(attr_size);
	const ssize_t read_size = getxattr(file.get_data(), name.get_data(), data.ptrw(), static_cast<size_t>(data.size()));
	ERR_FAIL_COND_V_MSG(read_size != data.size(), PackedByteArray(),
			"Failed to get extended attribute for: " + p_file);
	return data;
}

Error FileAccessUnix::_set_extended_attribute(const String &p_file, const String &p_attribute_name,
		const PackedByteArray &p_data) {
	ERR_FAIL_COND_V(p_attribute_name.is_empty(), FAILED);
	const CharString file = resolve_path(p_file).utf8();
	const CharString name = xattr_name(p_attribute_name);
	return setxattr(file.get_data(), name.get_data(), p_data.ptr(), static_cast<size_t>(p_data.size()), 0) == 0 ? OK
																												: FAILED;
}

Error FileAccessUnix::_remove_extended_attribute(const String &p_file, const String &p_attribute_name) {
	ERR_FAIL_COND_V(p_attribute_name.is_empty(), FAILED);
	const CharString file = resolve_path(p_file).utf8();
	const CharString name = xattr_name(p_attribute_name);
	return removexattr(file.get_data(), name.get_data()) == 0 ? OK : FAILED;
}

PackedStringArray FileAccessUnix::_get_extended_attributes_list(const String &p_file) {
	PackedStringArray names;
	const CharString file = resolve_path(p_file).utf8();
	const ssize_t size = listxattr(file.get_data(), nullptr, 0);
	if (size <= 0) {
		return names;
	}
	LocalVector<char> buffer;
	buffer.resize(static_cast<uint32_t>(size));
	const ssize_t filled = listxattr(file.get_data(), buffer.ptr(), static_cast<size_t>(size));
	if (filled <= 0) {
		return names;
	}
	int64_t start = 0;
	for (int64_t i = 0; i < filled; i++) {
		if (buffer.ptr()[i] != 0) {
			continue;
		}
		const char *entry = buffer.ptr() + start;
		const int64_t length = i - start;
		start = i + 1;
		// Only our own namespace is listed, and without its prefix.
		if (length <= XATTR_NAMESPACE_LENGTH || std::strncmp(entry, XATTR_NAMESPACE, XATTR_NAMESPACE_LENGTH) != 0) {
			continue;
		}
		String name;
		name.append_utf8(entry + XATTR_NAMESPACE_LENGTH, static_cast<int>(length - XATTR_NAMESPACE_LENGTH));
		names.push_back(name);
	}
	return names;
}
