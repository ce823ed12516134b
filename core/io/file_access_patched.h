// FileAccessPatched: a packed file with its delta patches applied, served from memory.
#pragma once

#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/templates/vector.h"

// The patches are applied on first use, not at open, so opening many patched files costs nothing.
class FileAccessPatched : public FileAccess {
	ZMCLASS(FileAccessPatched, FileAccess);

	Ref<FileAccess> old_file;
	mutable Vector<uint8_t> result_data;
	mutable Ref<FileAccessMemory> memory_file;
	mutable Error apply_error = OK;

	Error _apply_patch() const;
	// False when the patches failed, now or before: the caller answers its neutral value.
	bool _prepare() const;

public:
	Error open_base(const Ref<FileAccess> &p_old_file);

	UnixPermissionFlags _get_unix_permissions(const String &) override { return static_cast<UnixPermissionFlags>(0); }
	Error _set_unix_permissions(const String &, UnixPermissionFlags) override { return FAILED; }
	bool _get_hidden_attribute(const String &) override { return false; }
	Error _set_hidden_attribute(const String &, bool) override { return ERR_UNAVAILABLE; }
	bool _get_read_only_attribute(const String &) override { return false; }
	Error _set_read_only_attribute(const String &, bool) override { return ERR_UNAVAILABLE; }
	Error open_internal(const String &, int) override { return ERR_UNAVAILABLE; }
	uint64_t _get_modified_time(const String &) override { return 0; }
	uint64_t _get_access_time(const String &) override { return 0; }
	int64_t _get_size(const String &) override { return -1; }

	bool is_open() const override { return old_file.is_valid() && old_file->is_open(); }
	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	uint64_t get_length() const override;
	bool eof_reached() const override;
	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	Error get_error() const override;
	Error resize(int64_t) override { return ERR_UNAVAILABLE; }
	void flush() override;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;
	void close() override;
	bool file_exists(const String &p_name) override;
};
