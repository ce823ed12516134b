// FileAccessCompressed: data cut into blocks compressed one by one inside another file.
#pragma once

#include "core/io/compression.h"
#include "core/io/file_access.h"
#include "core/templates/vector.h"

// Reading holds one decompressed block; writing collects everything and compresses it at close.
class FileAccessCompressed : public FileAccess {
	ZMCLASS(FileAccessCompressed, FileAccess);

	struct ReadBlock {
		uint32_t csize = 0;
		uint64_t offset = 0;
	};

	Compression::Mode cmode = Compression::MODE_ZSTD;
	String magic = "ZCMP";
	uint32_t block_size = 0;
	Ref<FileAccess> f;

	bool writing = false;
	uint64_t write_pos = 0;
	uint64_t write_max = 0;
	Vector<uint8_t> buffer;
	uint64_t write_buffer_size = 0;

	Vector<ReadBlock> read_blocks;
	uint64_t read_total = 0;
	uint32_t read_block_count = 0;
	mutable uint32_t read_block = 0;
	mutable uint32_t read_block_size = 0;
	mutable uint64_t read_pos = 0;
	mutable Vector<uint8_t> comp_buffer;
	mutable Vector<uint8_t> read_buffer;
	mutable bool at_end = false;
	mutable bool read_eof = false;

	// Reads block p_block's compressed bytes from the current position and decodes it; false if corrupt.
	bool _load_block(uint32_t p_block) const;
	void _close();

public:
	void set_format(const String &p_magic, Compression::Mode p_mode, uint32_t p_block_size);
	Error open_after_magic(Ref<FileAccess> p_base);

	UnixPermissionFlags _get_unix_permissions(const String &p_file) override;
	Error _set_unix_permissions(const String &p_file, UnixPermissionFlags p_permissions) override;
	bool _get_hidden_attribute(const String &p_file) override;
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override;
	bool _get_read_only_attribute(const String &p_file) override;
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override;
	Error open_internal(const String &p_path, int p_mode_flags) override;
	uint64_t _get_modified_time(const String &p_file) override;
	uint64_t _get_access_time(const String &p_file) override;
	int64_t _get_size(const String &p_file) override;

	bool is_open() const override { return f.is_valid(); }
	String get_path() const override;
	String get_path_absolute() const override;
	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	uint64_t get_length() const override;
	bool eof_reached() const override;
	uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const override;
	Error get_error() const override { return read_eof ? ERR_FILE_EOF : OK; }
	Error resize(int64_t) override { return ERR_UNAVAILABLE; }
	void flush() override;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;
	void close() override { _close(); }
	bool file_exists(const String &p_name) override;

	~FileAccessCompressed() override;
};
