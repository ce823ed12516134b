// FileAccessUnix: the FileAccess backend over a C stream on a POSIX file system.
#pragma once

#include "core/io/file_access.h"
#include "core/io/file_access_save_and_swap.h"

#include <cstdio>

// Scripts and the class database know it only as a FileAccess.
class FileAccessUnix : public FileAccess {
	ZMCLASS(FileAccessUnix, FileAccess);

	FILE *f = nullptr;
	int flags = 0;
	mutable Error last_error = OK;
	// While a save-and-swap write is open: the file the temporary one replaces at close.
	String save_path;
	String path;
	String path_src;

	void check_errors(bool p_write = false) const;
	void _close();

protected:
	uint64_t _peek_read_ahead(const uint8_t *&r_bytes) const override;
	void _skip_read_ahead(uint64_t p_count) const override;

public:
	// When on, a plain write goes to a temporary file that replaces the target only at close.
	static inline bool &use_save_and_swap = file_access_save_and_swap;

	~FileAccessUnix() override;

	UnixPermissionFlags _get_unix_permissions(const String &p_file) override;
	Error _set_unix_permissions(const String &p_file, UnixPermissionFlags p_permissions) override;
	bool _get_hidden_attribute(const String &p_file) override;
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override;
	bool _get_read_only_attribute(const String &p_file) override;
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override;
	PackedByteArray _get_extended_attribute(const String &p_file, const String &p_attribute_name) override;
	Error _set_extended_attribute(const String &p_file, const String &p_attribute_name,
			const PackedByteArray &p_data) override;
	Error _remove_extended_attribute(const String &p_file, const String &p_attribute_name) override;
	PackedStringArray _get_extended_attributes_list(const String &p_file) override;

	Error open_internal(const String &p_path, int p_mode_flags) override;
	uint64_t _get_modified_time(const String &p_file) override;
	uint64_t _get_access_time(const String &p_file) override;
	int64_t _get_size(const String &p_file) override;

	bool is_open() const override { return f != nullptr; }
	String get_path() const override { return path_src; }
	String get_path_absolute() const override { return path; }
	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	uint64_t get_length() const override;
	bool eof_reached() const override;

	// Line and token readers call this once per byte: it skips the general path and the stream lock.
	uint8_t get_8() const override;
	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	using FileAccess::get_buffer;
	Error get_error() const override { return last_error; }
	Error resize(int64_t p_length) override;
	void flush() override;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	void close() override { _close(); }
	bool file_exists(const String &p_path) override;
};
