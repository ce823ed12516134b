// DirAccessUnix: the DirAccess implementation over a POSIX file system.
#pragma once

#include "core/io/dir_access.h"

#include <dirent.h>

// Keeps its own current directory; the process's working directory moves only for a moment, under
// the global lock, to validate a change.
class DirAccessUnix : public DirAccess {
	ZMCLASS(DirAccessUnix, DirAccess);

	DIR *dir_stream = nullptr;
	bool entry_is_dir = false;
	bool entry_is_hidden = false;

	static bool read_working_dir(String &r_dir);
	PackedStringArray build_drive_list();
	// Joins a relative path to the current directory (in root form when asked), then resolves it.
	String prepare_path(const String &p_path, bool p_root_form, bool p_strip_trailing_slash) const;

protected:
	String current_dir;


public:
	DirAccessUnix();
	~DirAccessUnix() override;

	String resolve_path(const String &p_path) const override;

	Error list_dir_begin() override;
	String _get_next() override;
	bool current_is_dir() const override { return entry_is_dir; }
	bool current_is_hidden() const override { return entry_is_hidden; }
	void list_dir_end() override;

	int get_drive_count() override;
	String get_drive(int p_drive) override;
	int get_current_drive() override;
	bool drives_as_shortcuts() override { return true; }

	Error change_dir(String p_dir) override;
	String get_current_dir(bool p_include_drive = true) const override;
	Error make_dir(String p_dir) override;

	bool file_exists(String p_file) override;
	bool dir_exists(String p_dir) override;
	bool is_path_readable(const String &p_path) override;
	bool is_path_writable(const String &p_path) override;
	uint64_t get_space_left() override;

	Error rename(String p_from, String p_to) override;
	Error remove(String p_name) override;

	bool is_link(String p_file) override;
	String read_link(String p_file) override;
	Error create_link(String p_source, String p_target) override;

	String get_filesystem_type() const override { return String(); }
	bool is_case_sensitive(const String & /*p_path*/) const override { return true; }
	bool is_equivalent(const String &p_path_a, const String &p_path_b) const override;

	virtual String decode_entry_name(const char *p_name) const;
	virtual bool is_hidden(const String &p_name);
	virtual uint64_t get_modified_time(String p_file);
};
