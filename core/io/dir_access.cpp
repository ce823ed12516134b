// DirAccess: creation by access type, root handling, filtered listing, copying, recursive work and temporary directories.
#include "core/io/dir_access.h"

#include "core/config/project_settings.h"

#include "core/io/file_access.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/os/time.h"
#include "core/variant/variant_format.h"

#include <algorithm>

thread_local Error DirAccess::last_open_error = OK;

namespace {

const char *const TEMPORARY_DIR_ERROR = "Error while creating temporary directory";

} // namespace

DirAccess::~DirAccess() {
	remove_temporary();
}

String DirAccess::get_root_path() const {
	switch (_access_type) {
		case ACCESS_RESOURCES:
			return "res://";
		case ACCESS_USERDATA:
			return "user://";
		case ACCESS_FILESYSTEM:
		case ACCESS_MAX:
			break;
	}
	return String();
}

String DirAccess::get_root_absolute_dir() const {
	switch (_access_type) {
		case ACCESS_RESOURCES: {
			const ProjectSettings *settings = ProjectSettings::get_singleton();
			return settings ? settings->get_resource_path() : String();
		}
		case ACCESS_USERDATA:
			return OS::get_singleton() ? OS::get_singleton()->get_user_data_dir() : String();
		case ACCESS_FILESYSTEM:
		case ACCESS_MAX:
			break;
	}
	return String();
}

String DirAccess::resolve_path(const String &p_path) const {
	if (_access_type == ACCESS_RESOURCES) {
		const ProjectSettings *settings = ProjectSettings::get_singleton();
		if (settings == nullptr || !p_path.begins_with("res://")) {
			return p_path;
		}
		const String resource_dir = settings->get_resource_path();
		return resource_dir.is_empty() ? p_path.replace_first("res://", "") : p_path.replace_first("res:/", resource_dir);
	}
	if (_access_type != ACCESS_USERDATA || !p_path.begins_with("user://")) {
		return p_path;
	}
	const String data_dir = OS::get_singleton() ? OS::get_singleton()->get_user_data_dir() : String();
	if (data_dir.is_empty()) {
		return p_path.replace_first("user://", "");
	}
	return p_path.replace_first("user:/", data_dir);
}

int DirAccess::get_current_drive() {
	const String current = get_current_dir(true).to_lower();
	const int count = get_drive_count();
	for (int i = 0; i < count; i++) {
		if (current.begins_with(get_drive(i).to_lower())) {
			return i;
		}
	}
	return 0;
}

Ref<DirAccess> DirAccess::create(AccessType p_access) {
	if (p_access < 0 || p_access >= ACCESS_MAX || create_func[p_access] == nullptr) {
		return Ref<DirAccess>();
	}
	Ref<DirAccess> da = create_func[p_access]();
	da->_access_type = p_access;
	if (p_access == ACCESS_RESOURCES) {
		da->change_dir("res://");
	} else if (p_access == ACCESS_USERDATA) {
		da->change_dir("user://");
	}
	return da;
}

Ref<DirAccess> DirAccess::create_from_path(const String &p_path) {
	if (p_path.begins_with("res://")) {
		return create(ACCESS_RESOURCES);
	}
	if (p_path.begins_with("user://")) {
		return create(ACCESS_USERDATA);
	}
	return create(ACCESS_FILESYSTEM);
}

Ref<DirAccess> DirAccess::open(const String &p_path, Error *r_error) {
	Ref<DirAccess> da = create_from_path(p_path);
	ERR_FAIL_COND_V_MSG(da.is_null(), Ref<DirAccess>(), vformat("Cannot create DirAccess for path '%s'.", p_path));
	const Error err = da->change_dir(p_path);
	if (r_error) {
		*r_error = err;
	}
	if (err != OK) {
		return Ref<DirAccess>();
	}
	return da;
}

Ref<DirAccess> DirAccess::_open(const String &p_path) {
	Error err = OK;
	Ref<DirAccess> da = open(p_path, &err);
	last_open_error = err;
	return da;
}

Error DirAccess::get_open_error() {
	return last_open_error;
}

bool DirAccess::can_enter(const String &p_path) {
	Ref<DirAccess> da = create_from_path(p_path);
	return da.is_valid() && da->change_dir(p_path) == OK;
}

String DirAccess::get_next() {
	String name = _get_next();
	while (!name.is_empty() && ((!include_navigational && (name == "." || name == "..")) ||
									   (!include_hidden && current_is_hidden()))) {
		name = _get_next();
	}
	return name;
}

PackedStringArray DirAccess::_get_contents(bool p_directories) {
	PackedStringArray names;
	list_dir_begin();
	for (String name = get_next(); !name.is_empty(); name = get_next()) {
		if (current_is_dir() == p_directories) {
			names.push_back(name);
		}
	}
	list_dir_end();
	std::sort(names.ptrw(), names.ptrw() + names.size());
	return names;
}

PackedStringArray DirAccess::get_files() {
	return _get_contents(false);
}

PackedStringArray DirAccess::get_directories() {
	return _get_contents(true);
}

PackedStringArray DirAccess::get_files_at(const String &p_path) {
	Ref<DirAccess> da = open(p_path);
	ERR_FAIL_COND_V_MSG(da.is_null(), PackedStringArray(),
			vformat("Couldn't open directory at path \"%s\".", p_path));
	return da->get_files();
}

PackedStringArray DirAccess::get_directories_at(const String &p_path) {
	Ref<DirAccess> da = open(p_path);
	ERR_FAIL_COND_V_MSG(da.is_null(), PackedStringArray(),
			vformat("Couldn't open directory at path \"%s\".", p_path));
	return da->get_directories();
}

Error DirAccess::make_dir_absolute(const String &p_dir) {
	Ref<DirAccess> da = create_from_path(p_dir);
	ERR_FAIL_COND_V(da.is_null(), ERR_UNAVAILABLE);
	return da->make_dir(p_dir);
}

Error DirAccess::make_dir_recursive_absolute(const String &p_dir) {
	Ref<DirAccess> da = create_from_path(p_dir);
	ERR_FAIL_COND_V(da.is_null(), ERR_UNAVAILABLE);
	return da->make_dir_recursive(p_dir);
}

bool DirAccess::dir_exists_absolute(const String &p_dir) {
	Ref<DirAccess> da = create_from_path(p_dir);
	ERR_FAIL_COND_V(da.is_null(), false);
	return da->dir_exists(p_dir);
}

Error DirAccess::remove_absolute(const String &p_path) {
	Ref<DirAccess> da = create_from_path(p_path);
	ERR_FAIL_COND_V(da.is_null(), ERR_UNAVAILABLE);
	return da->remove(p_path);
}

namespace {

// "user://" to the user data directory and, with a project, "res://" to its resource directory.
String globalize_dir_path(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings != nullptr && p_path.begins_with("res://")) {
		return settings->globalize_path(p_path);
	}
	if (!p_path.begins_with("user://")) {
		return p_path;
	}
	const String data_dir = OS::get_singleton() ? OS::get_singleton()->get_user_data_dir() : String();
	return data_dir.is_empty() ? p_path.replace_first("user://", "") : p_path.replace_first("user:/", data_dir);
}

} // namespace

Error DirAccess::copy_absolute(const String &p_from, const String &p_to, int p_chmod_flags) {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	ERR_FAIL_COND_V(da.is_null(), ERR_UNAVAILABLE);
	return da->copy(globalize_dir_path(p_from), globalize_dir_path(p_to), p_chmod_flags);
}

Error DirAccess::rename_absolute(const String &p_from, const String &p_to) {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	ERR_FAIL_COND_V(da.is_null(), ERR_UNAVAILABLE);
	return da->rename(globalize_dir_path(p_from), globalize_dir_path(p_to));
}

int DirAccess::_get_drive_count() {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	ERR_FAIL_COND_V(da.is_null(), 0);
	return da->get_drive_count();
}

String DirAccess::get_drive_name(int p_idx) {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	ERR_FAIL_COND_V(da.is_null(), String());
	return da->get_drive(p_idx);
}

String DirAccess::_get_drive_label(int p_idx) {
	Ref<DirAccess> da = create(ACCESS_FILESYSTEM);
	ERR_FAIL_COND_V(da.is_null(), String());
	return da->get_drive_label(p_idx);
}

Error DirAccess::copy(const String &p_from, const String &p_to, int p_chmod_flags) {
	ERR_FAIL_COND_V_MSG(p_from == p_to, ERR_INVALID_PARAMETER, "Source and destination path are equal.");

	Error err = OK;
	Ref<FileAccess> source = FileAccess::open(p_from, FileAccess::READ, &err);
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Failed to open '%s'.", p_from));
	Ref<FileAccess> destination = FileAccess::open(p_to, FileAccess::WRITE, &err);
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Failed to open '%s'.", p_to));

	source->seek_end(0);
	uint64_t size = source->get_position();
	source->seek(0);

	// One buffer of at most 64 KiB streams files of any size.
	const uint64_t chunk = std::min<uint64_t>(size, 65536);
	uint8_t *buffer = size > 0 ? memnew_arr<uint8_t>(chunk) : nullptr;
	while (size > 0) {
		if (source->get_error() != OK) {
			err = source->get_error();
			break;
		}
		if (destination->get_error() != OK) {
			err = destination->get_error();
			break;
		}
		const uint64_t count = source->get_buffer(buffer, chunk);
		if (count == 0 || static_cast<int64_t>(count) < 0) {
			err = FAILED;
			break;
		}
		destination->store_buffer(buffer, count);
		size -= std::min(count, size);
	}
	source.unref();
	destination.unref();
	if (buffer) {
		memdelete_arr(buffer);
	}

	if (err == OK && p_chmod_flags != -1) {
		err = FileAccess::set_unix_permissions(p_to, static_cast<FileAccess::UnixPermissionFlags>(p_chmod_flags));
		// A file system without permission bits still got its copy.
		if (err == ERR_UNAVAILABLE) {
			err = OK;
		}
	}
	return err;
}

Error DirAccess::make_dir_recursive(const String &p_dir) {
	if (p_dir.is_empty()) {
		return OK;
	}

	String full_dir = p_dir.is_relative_path() ? get_current_dir(true).path_join(p_dir) : p_dir;
	full_dir = full_dir.replace("\\", "/");

	String base;
	if (full_dir.begins_with("res://")) {
		base = "res://";
	} else if (full_dir.begins_with("user://")) {
		base = "user://";
	} else if (full_dir.begins_with("//")) {
		int pos = full_dir.find("/", 2);
		ERR_FAIL_COND_V(pos < 0, ERR_INVALID_PARAMETER);
		pos = full_dir.find("/", pos + 1);
		ERR_FAIL_COND_V(pos < 0, ERR_INVALID_PARAMETER);
		base = full_dir.substr(0, pos + 1);
	} else if (full_dir.begins_with("/")) {
		base = "/";
	} else if (full_dir.find(":/") != -1) {
		base = full_dir.substr(0, full_dir.find(":/") + 2);
	} else {
		ERR_FAIL_V(ERR_INVALID_PARAMETER);
	}

	const String rest = full_dir.replace_first(base, "").simplify_path();
	const PackedStringArray pieces = rest.split("/");
	String current = base;
	for (const String &piece : pieces) {
		current = current.path_join(piece);
		const Error err = make_dir(current);
		if (err != OK && err != ERR_ALREADY_EXISTS) {
			ERR_FAIL_V_MSG(err, vformat("Could not create directory: '%s'.", current));
		}
	}
	return OK;
}

Error DirAccess::remove_contents_recursive() {
	PackedStringArray directories;
	PackedStringArray files;
	list_dir_begin();
	for (String name = _get_next(); !name.is_empty(); name = _get_next()) {
		if (name == "." || name == "..") {
			continue;
		}
		// Links are entries of this directory, never followed, even when they point at a directory.
		if (current_is_dir() && !is_link(name)) {
			directories.push_back(name);
		} else {
			files.push_back(name);
		}
	}
	list_dir_end();

	for (const String &name : directories) {
		Error err = change_dir(name);
		if (err != OK) {
			return err;
		}
		err = remove_contents_recursive();
		if (err != OK) {
			change_dir("..");
			return err;
		}
		err = change_dir("..");
		if (err != OK) {
			return err;
		}
		err = remove(get_current_dir(true).path_join(name));
		if (err != OK) {
			return err;
		}
	}
	for (const String &name : files) {
		const Error err = remove(get_current_dir(true).path_join(name));
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

Ref<DirAccess> DirAccess::create_temp(const String &p_prefix, bool p_keep, Error *r_error) {
	const auto fail = [r_error](Error p_error) {
		if (r_error) {
			*r_error = p_error;
		}
		return Ref<DirAccess>();
	};
	if (!p_prefix.is_empty() && !p_prefix.is_valid_filename()) {
		fail(ERR_FILE_BAD_PATH);
		ERR_FAIL_V_MSG(Ref<DirAccess>(), vformat("%s: \"%s\" is not a valid prefix.", TEMPORARY_DIR_ERROR, p_prefix));
	}

	Ref<DirAccess> da = open(OS::get_singleton()->get_temp_dir());
	if (da.is_null()) {
		ERR_FAIL_V_MSG(fail(ERR_CANT_OPEN),
				vformat("%s: the temporary directory \"%s\" cannot be opened.", TEMPORARY_DIR_ERROR,
						OS::get_singleton()->get_temp_dir()));
	}

	String name;
	uint32_t counter = 0;
	while (true) {
		const Time *time = Time::get_singleton();
		String stamp = time->get_datetime_string_from_system(false, false).remove_chars("-T:") +
				String::num_uint64(time->get_ticks_usec());
		if (counter > 0) {
			stamp += String::num_uint64(counter);
		}
		name = p_prefix.is_empty() ? stamp : p_prefix + "-" + stamp;
		if (!name.is_valid_filename()) {
			return fail(ERR_FILE_BAD_PATH);
		}
		if (!da->dir_exists(name)) {
			break;
		}
		counter++;
	}

	Error err = da->make_dir(name);
	if (err != OK) {
		fail(err);
		ERR_FAIL_V_MSG(Ref<DirAccess>(),
				vformat("%s: could not create \"%s\".", TEMPORARY_DIR_ERROR, da->get_current_dir().path_join(name)));
	}
	err = da->change_dir(name);
	if (err != OK) {
		return fail(err);
	}

	da->is_temporary = true;
	da->keep_temporary = p_keep;
	da->temporary_path = da->get_current_dir(true);
	if (r_error) {
		*r_error = OK;
	}
	return da;
}

Ref<DirAccess> DirAccess::_create_temp(const String &p_prefix, bool p_keep) {
	return create_temp(p_prefix, p_keep, &last_open_error);
}

void DirAccess::remove_temporary() {
	if (!is_temporary || keep_temporary) {
		return;
	}
	if (!can_enter(temporary_path)) {
		return;
	}
	Ref<DirAccess> da = open(temporary_path);
	if (da.is_null()) {
		return;
	}
	const Error err = da->remove_contents_recursive();
	da.unref();
	if (err != OK) {
		return;
	}
	remove_absolute(temporary_path);
}
