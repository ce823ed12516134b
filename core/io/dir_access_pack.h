// DirAccessPack: the read-only directory view of the pack registry's "res://" tree.
#pragma once

#include "core/io/dir_access.h"
#include "core/templates/list.h"

struct PackDir;

class DirAccessPack : public DirAccess {
	ZMCLASS(DirAccessPack, DirAccess);

	PackDir *current_dir = nullptr;
	List<String> pending_dirs;
	List<String> pending_files;
	bool at_dir = false;

	PackDir *_find_dir(const String &p_dir) const;

public:
	Error list_dir_begin() override;
	String _get_next() override;
	bool current_is_dir() const override { return at_dir; }
	bool current_is_hidden() const override { return false; }
	void list_dir_end() override;

	int get_drive_count() override { return 0; }
	String get_drive(int) override { return String(); }

	Error change_dir(String p_dir) override;
	String get_current_dir(bool p_include_drive = true) const override;
	Error make_dir(String) override { return ERR_UNAVAILABLE; }

	bool file_exists(String p_file) override;
	bool dir_exists(String p_dir) override;
	uint64_t get_space_left() override { return 0; }

	Error rename(String, String) override { return ERR_UNAVAILABLE; }
	Error remove(String) override { return ERR_UNAVAILABLE; }

	bool is_link(String) override { return false; }
	String read_link(String p_file) override { return p_file; }
	Error create_link(String, String) override { return FAILED; }

	String get_filesystem_type() const override { return "PCK"; }

	DirAccessPack();
};
