// ZipArchive: the pack source that mounts zip archives, and FileAccessZip, one of their entries.
#pragma once

#include "core/io/file_access.h"
#include "core/io/pack_registry.h"

#include <cstdint>

// The library's handle, kept opaque so its header stays in the .cpp.
using ZipArchiveHandle = void *;

class ZipArchive : public PackSource {
public:
	struct File {
		int32_t package = -1;
		// The library's 64-bit entry position.
		uint64_t pos_in_zip_directory = 0;
		uint64_t num_of_file = 0;
	};

private:
	static inline ZipArchive *instance = nullptr;

	Vector<String> archive_paths;
	HashMap<String, File> entries;

public:
	static ZipArchive *get_singleton();

	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override;
	Ref<FileAccess> get_file(const String &p_path, PackEntry *p_file) override;

	bool file_exists(const String &p_path) const;
	ZipArchiveHandle get_file_handle(const String &p_path) const;
	void close_handle(ZipArchiveHandle p_file) const;

	~ZipArchive() override;
};

class FileAccessZip : public FileAccess {
	ZMCLASS(FileAccessZip, FileAccess);

	ZipArchiveHandle zfile = nullptr;
	uint64_t uncompressed_size = 0;
	mutable bool ended = false;

	void _close();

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

	bool is_open() const override { return zfile != nullptr; }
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
	void close() override { _close(); }
	bool file_exists(const String &) override { return false; }

	~FileAccessZip() override;
};
