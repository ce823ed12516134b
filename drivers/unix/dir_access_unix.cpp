// DirAccessUnix: listing with readdir, a validated current directory, entries, links, drives and free space.
#include "drivers/unix/dir_access_unix.h"

#include "core/os/error_macros.h"
#include "core/os/os.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Holds the process-wide lock that serialises every moment the working directory may have moved.
struct GlobalLockScope {
	GlobalLockScope() { global_lock(); }
	~GlobalLockScope() { global_unlock(); }
	GlobalLockScope(const GlobalLockScope &) = delete;
	GlobalLockScope &operator=(const GlobalLockScope &) = delete;
};

String strip_trailing_slash(const String &p_path) {
	return p_path.ends_with("/") ? p_path.substr(0, p_path.length() - 1) : p_path;
}

bool stat_is_dir(const String &p_path) {
	struct stat st = {};
	return stat(p_path.utf8().get_data(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

DirAccessUnix::DirAccessUnix() {
	if (!read_working_dir(current_dir)) {
		return;
	}
	change_dir(current_dir);
}

DirAccessUnix::~DirAccessUnix() {
	list_dir_end();
}

bool DirAccessUnix::read_working_dir(String &r_dir) {
	char real_current_dir_name[2048];
	ERR_FAIL_NULL_V(getcwd(real_current_dir_name, 2048), false);
	String dir;
	if (dir.append_utf8(real_current_dir_name) != OK) {
		dir = String::latin1(real_current_dir_name);
	}
	r_dir = dir;
	return true;
}

String DirAccessUnix::resolve_path(const String &p_path) const {
	return DirAccess::resolve_path(p_path).simplify_path();
}

String DirAccessUnix::prepare_path(const String &p_path, bool p_root_form, bool p_strip_trailing_slash) const {
	String path = p_path;
	if (path.is_relative_path()) {
		path = (p_root_form ? get_current_dir() : current_dir).path_join(path);
	}
	path = resolve_path(path);
	return p_strip_trailing_slash ? strip_trailing_slash(path) : path;
}

String DirAccessUnix::decode_entry_name(const char *p_name) const {
	String name;
	name.append_utf8(p_name);
	return name;
}

bool DirAccessUnix::is_hidden(const String &p_name) {
	return p_name != "." && p_name != ".." && p_name.begins_with(".");
}

Error DirAccessUnix::list_dir_begin() {
	list_dir_end();
	dir_stream = opendir(current_dir.utf8().get_data());
	return dir_stream ? OK : ERR_CANT_OPEN;
}

String DirAccessUnix::_get_next() {
	if (!dir_stream) {
		return String();
	}
	dirent *entry = readdir(dir_stream);
	if (entry == nullptr) {
		list_dir_end();
		return String();
	}

	const String name = decode_entry_name(entry->d_name);
	if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
		// Links count as what they point to, so a link to a directory lists as a directory.
		entry_is_dir = stat_is_dir(current_dir.path_join(name));
	} else {
		entry_is_dir = entry->d_type == DT_DIR;
	}
	entry_is_hidden = is_hidden(name);
	return name;
}

void DirAccessUnix::list_dir_end() {
	if (dir_stream) {
		closedir(dir_stream);
	}
	dir_stream = nullptr;
	entry_is_dir = false;
}

PackedStringArray DirAccessUnix::build_drive_list() {
	PackedStringArray drives;
	const auto add = [&drives](const String &p_drive) {
		if (!drives.has(p_drive)) {
			drives.push_back(p_drive);
		}
	};
	add("/");

	const char *home = getenv("HOME");
	if (home) {
		String home_dir;
		home_dir.append_utf8(home);
		add(home_dir);

		char bookmarks_path[1024];
		snprintf(bookmarks_path, sizeof(bookmarks_path), "%s/.config/gtk-3.0/bookmarks", home);
		if (FILE *bookmarks = fopen(bookmarks_path, "r")) {
			char line[1024];
			while (fgets(line, sizeof(line), bookmarks)) {
				if (std::strncmp(line, "file://", 7) != 0) {
					continue;
				}
				String location;
				location.append_utf8(line + 7);
				// A label may follow the location after white space.
				location = location.strip_edges();
				for (int i = 0; i < location.length(); i++) {
					if (location[i] <= ' ') {
						location = location.substr(0, i);
						break;
					}
				}
				location = location.uri_file_decode();
				if (!location.is_empty()) {
					add(location);
				}
			}
			fclose(bookmarks);
		}

		if (OS::get_singleton()) {
			const String desktop = OS::get_singleton()->get_system_dir(OS::SYSTEM_DIR_DESKTOP, true);
			if (!desktop.is_empty()) {
				add(desktop);
			}
		}
	}

	std::sort(drives.ptrw(), drives.ptrw() + drives.size());
	return drives;
}

int DirAccessUnix::get_drive_count() {
	return static_cast<int>(build_drive_list().size());
}

String DirAccessUnix::get_drive(int p_drive) {
	const PackedStringArray list = build_drive_list();
	ERR_FAIL_INDEX_V(p_drive, list.size(), String());
	return list[p_drive];
}

int DirAccessUnix::get_current_drive() {
	const String current = get_current_dir().to_lower();
	const PackedStringArray drives = build_drive_list();
	int best = 0;
	int best_length = 0;
	for (int i = 0; i < drives.size(); i++) {
		const String drive = drives[i].to_lower();
		if (drive.length() > best_length && current.begins_with(drive)) {
			best = i;
			best_length = drive.length();
		}
	}
	return best;
}

Error DirAccessUnix::change_dir(String p_dir) {
	GlobalLockScope lock;

	const String path = resolve_path(p_dir);

	char real_current_dir_name[2048];
	ERR_FAIL_NULL_V(getcwd(real_current_dir_name, 2048), ERR_BUG);
	String prev_dir;
	if (prev_dir.append_utf8(real_current_dir_name) != OK) {
		prev_dir = String::latin1(real_current_dir_name);
	}

	String candidate = path.is_absolute_path() ? path : current_dir.path_join(path).simplify_path();
	if (chdir(candidate.utf8().get_data()) != 0) {
		return ERR_INVALID_PARAMETER;
	}

	// A change that would leave the root keeps the object where it was.
	const String root = get_root_absolute_dir();
	if (!root.is_empty() && !candidate.begins_with(root)) {
		ERR_FAIL_NULL_V(getcwd(real_current_dir_name, 2048), ERR_BUG);
		String real_dir;
		if (real_dir.append_utf8(real_current_dir_name) != OK) {
			real_dir = String::latin1(real_current_dir_name);
		}
		if (!real_dir.begins_with(root)) {
			candidate = current_dir;
		}
	}
	current_dir = candidate;

	ERR_FAIL_COND_V(chdir(prev_dir.utf8().get_data()) != 0, ERR_BUG);
	return OK;
}

String DirAccessUnix::get_current_dir(bool) const {
	const String root = get_root_absolute_dir();
	if (root.is_empty()) {
		return current_dir;
	}
	const String rest = current_dir.replace_first(root, "");
	return get_root_path() + (rest.begins_with("/") ? rest.substr(1) : rest);
}

Error DirAccessUnix::make_dir(String p_dir) {
	GlobalLockScope lock;
	const String path = prepare_path(p_dir, true, false);
	if (mkdir(path.utf8().get_data(), S_IRWXU | S_IRWXG | S_IROTH | S_IXOTH) == 0) {
		return OK;
	}
	return errno == EEXIST ? ERR_ALREADY_EXISTS : ERR_CANT_CREATE;
}

bool DirAccessUnix::file_exists(String p_file) {
	GlobalLockScope lock;
	const String path = prepare_path(p_file, false, false);
	struct stat st = {};
	return stat(path.utf8().get_data(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirAccessUnix::dir_exists(String p_dir) {
	GlobalLockScope lock;
	return stat_is_dir(prepare_path(p_dir, true, false));
}

bool DirAccessUnix::is_path_readable(const String &p_path) {
	GlobalLockScope lock;
	return access(prepare_path(p_path, true, false).utf8().get_data(), R_OK) == 0;
}

bool DirAccessUnix::is_path_writable(const String &p_path) {
	GlobalLockScope lock;
	return access(prepare_path(p_path, true, false).utf8().get_data(), W_OK) == 0;
}

uint64_t DirAccessUnix::get_space_left() {
	struct statvfs vfs = {};
	if (statvfs(current_dir.utf8().get_data(), &vfs) != 0) {
		return 0;
	}
	return static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
}

Error DirAccessUnix::rename(String p_from, String p_to) {
	const String from = prepare_path(p_from, true, true);
	const String to = prepare_path(p_to, true, true);
	if (::rename(from.utf8().get_data(), to.utf8().get_data()) == 0) {
		return OK;
	}
	if (errno != EXDEV) {
		return FAILED;
	}
	// Across file systems a rename is a copy and a removal.
	const Error err = copy(from, to, -1);
	if (err != OK) {
		return err;
	}
	return remove(from);
}

Error DirAccessUnix::remove(String p_name) {
	const String path = prepare_path(p_name, true, true);
	const CharString path_utf8 = path.utf8();
	struct stat st = {};
	if (lstat(path_utf8.get_data(), &st) != 0) {
		return FAILED;
	}
	int result;
	if (S_ISDIR(st.st_mode) && !is_link(path)) {
		result = rmdir(path_utf8.get_data());
	} else {
		result = unlink(path_utf8.get_data());
	}
	return result == 0 ? OK : FAILED;
}

bool DirAccessUnix::is_link(String p_file) {
	const String path = prepare_path(p_file, true, true);
	struct stat st = {};
	return lstat(path.utf8().get_data(), &st) == 0 && S_ISLNK(st.st_mode);
}

String DirAccessUnix::read_link(String p_file) {
	const String path = prepare_path(p_file, true, true);
	char buffer[1024] = {};
	const ssize_t length = readlink(path.utf8().get_data(), buffer, sizeof(buffer));
	String target;
	if (length > 0) {
		target.append_utf8(buffer, static_cast<int>(length));
	}
	return target;
}

Error DirAccessUnix::create_link(String p_source, String p_target) {
	// The source stays relative when given so: the system reads it from the link's own directory.
	const String source = resolve_path(p_source);
	const String target = prepare_path(p_target, true, false);
	return symlink(source.utf8().get_data(), target.utf8().get_data()) == 0 ? OK : FAILED;
}

bool DirAccessUnix::is_equivalent(const String &p_path_a, const String &p_path_b) const {
	struct stat st_a = {};
	struct stat st_b = {};
	if (stat(resolve_path(p_path_a).utf8().get_data(), &st_a) != 0 ||
			stat(resolve_path(p_path_b).utf8().get_data(), &st_b) != 0) {
		return DirAccess::is_equivalent(p_path_a, p_path_b);
	}
	return st_a.st_dev == st_b.st_dev && st_a.st_ino == st_b.st_ino;
}

uint64_t DirAccessUnix::get_modified_time(String p_file) {
	const String path = prepare_path(p_file, false, false);
	struct stat st = {};
	ERR_FAIL_COND_V_MSG(stat(path.utf8().get_data(), &st) != 0, 0, "Failed to get modified time for: " + p_file);
	return static_cast<uint64_t>(st.st_mtime);
}
