// FileAccessPack: the read-only file of one member of a mounted pack.
#pragma once

#include "core/io/file_access.h"
#include "core/io/pack_registry.h"

// Holds its own handle on the pack file, so many members can be open at once.
class FileAccessPack : public FileAccess {
	ZMCLASS(FileAccessPack, FileAccess);

	PackEntry entry;
	String path;
	mutable uint64_t position = 0;
	mutable bool at_end = false;
	uint64_t base_offset = 0;
	Ref<FileAccess> f;

	void _open_member();

public:
	FileAccessPack(const String &p_path, const PackEntry &p_file);

	UnixPermissionFlags _get_unix_permissions(const String &) override { return static_cast<UnixPermissionFlags>(0); }
	Error _set_unix_permissions(const String &, UnixPermissionFlags) override { return FAILED; }
	bool _get_hidden_attribute(const String &) override { return false; }
	Error _set_hidden_attribute(const String &, bool) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &) override { return false; }
	Error _set_read_only_attribute(const String &, bool) override { return ERR_UNAVAILABLE; }
	Error open_internal(const String &p_path, int p_mode_flags) override;
	uint64_t _get_modified_time(const String &) override { return 0; }
	uint64_t _get_access_time(const String &) override { return 0; }
	int64_t _get_size(const String &) override { return -1; }

	bool is_open() const override;
	String get_path() const override { return path; }
	String get_path_absolute() const override { return path; }
	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override { return position; }
	uint64_t get_length() const override { return entry.size; }
	bool eof_reached() const override { return at_end; }
	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	void set_big_endian(bool p_big_endian) override;
	Error get_error() const override { return at_end ? ERR_FILE_EOF : OK; }
	Error resize(int64_t) override { return ERR_UNAVAILABLE; }
	void flush() override;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;
	void close() override { f.unref(); }
	bool file_exists(const String &) override { return false; }
};
