// DirAccess: the one handle through which the engine lists, changes, creates and removes directories.
#pragma once

#include "core/object/ref_counted.h"
#include "core/os/error_list.h"
#include "core/string/string.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

// Always held through Ref<DirAccess>. One object keeps one current directory and at most one listing.
class DirAccess : public RefCounted {
	ZMCLASS(DirAccess, RefCounted);

public:
	enum AccessType : int32_t {
		ACCESS_RESOURCES,
		ACCESS_USERDATA,
		ACCESS_FILESYSTEM,
		ACCESS_MAX,
	};

	using CreateFunc = Ref<DirAccess> (*)();

private:
	static inline CreateFunc create_func[ACCESS_MAX] = {};
	static thread_local Error last_open_error;

	AccessType _access_type = ACCESS_FILESYSTEM;
	bool include_navigational = false;
	bool include_hidden = false;
	bool is_temporary = false;
	bool keep_temporary = false;
	String temporary_path;

	template <typename T>
	static Ref<DirAccess> _create_builtin() {
		return Ref<DirAccess>(memnew<T>());
	}

	PackedStringArray _get_contents(bool p_directories);
	void remove_temporary();

protected:
	static void _bind_methods();

	String get_root_absolute_dir() const;
	AccessType get_access_type() const { return _access_type; }

public:
	~DirAccess() override;

	virtual String get_root_path() const;
	virtual String resolve_path(const String &p_path) const;

	virtual Error list_dir_begin() = 0;
	// The raw listing: "." and ".." and hidden entries included; empty at the end.
	virtual String _get_next() = 0;
	virtual bool current_is_dir() const = 0;
	virtual bool current_is_hidden() const = 0;
	virtual void list_dir_end() = 0;

	virtual int get_drive_count() = 0;
	virtual String get_drive(int p_drive) = 0;
	virtual String get_drive_label(int /*p_drive*/) { return String(); }
	virtual int get_current_drive();
	virtual bool drives_as_shortcuts() { return false; }

	virtual Error change_dir(String p_dir) = 0;
	virtual String get_current_dir(bool p_include_drive = true) const = 0;
	virtual Error make_dir(String p_dir) = 0;
	virtual Error make_dir_recursive(const String &p_dir);
	virtual Error remove_contents_recursive();

	virtual bool file_exists(String p_file) = 0;
	virtual bool dir_exists(String p_dir) = 0;
	virtual bool is_path_readable(const String & /*p_path*/) { return true; }
	virtual bool is_path_writable(const String & /*p_path*/) { return true; }
	virtual uint64_t get_space_left() = 0;

	virtual Error copy(const String &p_from, const String &p_to, int p_chmod_flags = -1);
	virtual Error rename(String p_from, String p_to) = 0;
	virtual Error remove(String p_name) = 0;

	virtual bool is_link(String p_file) = 0;
	virtual String read_link(String p_file) = 0;
	virtual Error create_link(String p_source, String p_target) = 0;

	virtual String get_filesystem_type() const = 0;
	virtual bool is_case_sensitive(const String & /*p_path*/) const { return true; }
	virtual bool is_bundle(const String & /*p_file*/) const { return false; }
	virtual bool is_equivalent(const String &p_path_a, const String &p_path_b) const { return p_path_a == p_path_b; }

	// The filtered listing: skips "." and ".." and hidden entries unless asked to keep them.
	String get_next();
	PackedStringArray get_files();
	PackedStringArray get_directories();
	void set_include_navigational(bool p_enable) { include_navigational = p_enable; }
	bool get_include_navigational() const { return include_navigational; }
	void set_include_hidden(bool p_enable) { include_hidden = p_enable; }
	bool get_include_hidden() const { return include_hidden; }

	static Ref<DirAccess> create(AccessType p_access);
	static Ref<DirAccess> create_from_path(const String &p_path);
	static CreateFunc get_create_func(AccessType p_access) { return create_func[p_access]; }
	static Ref<DirAccess> open(const String &p_path, Error *r_error = nullptr);
	static bool can_enter(const String &p_path);
	static Ref<DirAccess> create_temp(const String &p_prefix, bool p_keep, Error *r_error);

	// The platform layer registers its implementation with this at start-up.
	template <typename T>
	static void make_default(AccessType p_access) {
		create_func[p_access] = _create_builtin<T>;
	}

	static PackedStringArray get_files_at(const String &p_path);
	static PackedStringArray get_directories_at(const String &p_path);
	static Error make_dir_absolute(const String &p_dir);
	static Error make_dir_recursive_absolute(const String &p_dir);
	static bool dir_exists_absolute(const String &p_dir);
	static Error remove_absolute(const String &p_path);
	// On a file-system object, with "user://" (and, with a project, "res://") paths made absolute.
	static Error copy_absolute(const String &p_from, const String &p_to, int p_chmod_flags = -1);
	static Error rename_absolute(const String &p_from, const String &p_to);
	// The drives of a fresh file-system object; the underscore keeps them apart from the virtual
	// operations that scripts reach under the same names.
	static int _get_drive_count();
	static String get_drive_name(int p_idx);
	static String _get_drive_label(int p_idx);

	// The script-level forms record the calling thread's last open error.
	static Ref<DirAccess> _open(const String &p_path);
	static Ref<DirAccess> _create_temp(const String &p_prefix = String(), bool p_keep = false);
	static Error get_open_error();
};
