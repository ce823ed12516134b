// FileAccessUnixPipe: the file interface over a named pipe in /tmp or over inherited pipe descriptors.
#pragma once

#include "core/io/file_access.h"

// A byte stream: no position, no length beyond what waits to be read, no attributes.
class FileAccessUnixPipe : public FileAccess {
	ZMCLASS(FileAccessUnixPipe, FileAccess);

	bool unlink_on_close = false;
	// fd[0] is read from, fd[1] written to; a named pipe uses one descriptor for both.
	int fd[2] = { -1, -1 };
	mutable Error last_error = OK;
	String path;
	String path_src;

	void _close();

public:
	~FileAccessUnixPipe() override;

	UnixPermissionFlags _get_unix_permissions(const String &) override { return static_cast<UnixPermissionFlags>(0); }
	Error _set_unix_permissions(const String &, UnixPermissionFlags) override { return ERR_UNAVAILABLE; }
	bool _get_hidden_attribute(const String &) override { return false; }
	Error _set_hidden_attribute(const String &, bool) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &) override { return false; }
	Error _set_read_only_attribute(const String &, bool) override { return ERR_UNAVAILABLE; }

	Error open_internal(const String &p_path, int p_mode_flags) override;
	uint64_t _get_modified_time(const String &) override { return 0; }
	uint64_t _get_access_time(const String &) override { return 0; }
	int64_t _get_size(const String &) override { return -1; }

	bool is_open() const override { return fd[0] >= 0 || fd[1] >= 0; }
	String get_path() const override { return path_src; }
	String get_path_absolute() const override { return path_src; }
	void seek(uint64_t) override {}
	void seek_end(int64_t = 0) override {}
	uint64_t get_position() const override { return 0; }
	uint64_t get_length() const override;
	bool eof_reached() const override { return false; }

	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	using FileAccess::get_buffer;
	Error get_error() const override { return last_error; }
	Error resize(int64_t) override { return ERR_UNAVAILABLE; }
	void flush() override {}
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	void close() override { _close(); }
	bool file_exists(const String &) override { return false; }

	// Takes over two open descriptors (-1 for an end that is not used) and closes them later.
	Error open_existing(int p_rfd, int p_wfd, bool p_blocking);
};
