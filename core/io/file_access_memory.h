// FileAccessMemory: the file interface over a fixed byte buffer that the caller owns.
#pragma once

#include "core/io/file_access.h"

// Reads and overwrites bytes inside the buffer but never grows it; the caller keeps the buffer
// alive and unmoved while the object uses it.
class FileAccessMemory : public FileAccess {
	ZMCLASS(FileAccessMemory, FileAccess);

	uint8_t *data = nullptr;
	uint64_t length = 0;
	mutable uint64_t pos = 0;

public:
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

	bool is_open() const override { return data != nullptr; }
	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	uint64_t get_length() const override;
	bool eof_reached() const override { return pos >= length; }

	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	using FileAccess::get_buffer;
	Error get_error() const override { return pos >= length ? ERR_FILE_EOF : OK; }
	Error resize(int64_t) override { return ERR_UNAVAILABLE; }
	void flush() override;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	void close() override {}
	bool file_exists(const String &) override { return false; }

	virtual Error open_custom(const uint8_t *p_data, uint64_t p_len);
};
