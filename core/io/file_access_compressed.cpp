// FileAccessCompressed: the block table, block-wise reading and seeking, and compression at close.
#include "core/io/file_access_compressed.h"

#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"

#include <algorithm>
#include <cstring>

namespace {

// The length field has 32 bits.
constexpr uint64_t compressed_file_max_length = UINT32_MAX;

} // namespace

void FileAccessCompressed::set_format(const String &p_magic, Compression::Mode p_mode, uint32_t p_block_size) {
	magic = (p_magic + "    ").substr(0, 4);
	cmode = p_mode;
	block_size = p_block_size;
}

bool FileAccessCompressed::_load_block(uint32_t p_block) const {
	const ReadBlock &block = read_blocks[p_block];
	if (f->get_buffer(comp_buffer.ptrw(), block.csize) != block.csize) {
		return false;
	}
	const uint32_t expected = p_block == read_block_count - 1 ? uint32_t(read_total % block_size) : block_size;
	int64_t capacity = read_block_count == 1 ? int64_t(read_total) : int64_t(block_size);
	if (cmode == Compression::MODE_BROTLI) {
		return Compression::decompress_dynamic(&read_buffer, capacity, comp_buffer.ptr(), block.csize, cmode) == OK &&
				read_buffer.size() == int64_t(expected);
	}
	// A block claiming more than its bytes can hold is damaged: refused before anything of the claimed
	// size is allocated.
	const uint64_t limit = uint64_t(Compression::get_max_decompressed_size(block.csize, cmode));
	if (expected > limit) {
		return false;
	}
	capacity = int64_t(std::min(uint64_t(capacity), limit));
	if (read_buffer.size() < capacity) {
		read_buffer.resize(capacity);
	}
	const int64_t ret = Compression::decompress(read_buffer.ptrw(), capacity, comp_buffer.ptr(), block.csize, cmode);
	// Any negative result (zstd has many) and any other size than the block's mean damage. FastLZ
	// blocks under 16 bytes were padded to 16 when compressed.
	if (cmode == Compression::MODE_FASTLZ && expected < 16 && ret == 16) {
		return true;
	}
	return ret == int64_t(expected);
}

Error FileAccessCompressed::open_after_magic(Ref<FileAccess> p_base) {
	f = p_base;
	cmode = Compression::Mode(f->get_32());
	block_size = f->get_32();
	if (block_size == 0) {
		const String path = f->get_path();
		f.unref();
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("Can't open compressed file '%s' with block size 0, it is corrupted.", path));
	}
	read_total = f->get_32();
	const uint64_t count = read_total / block_size + 1;
	const uint64_t length = f->get_length();
	const uint64_t table_start = f->get_position();
	// Sizes come from the file: check them against the bytes present before allocating anything.
	if (f->eof_reached() || table_start > length || count * 4 > length - table_start) {
		f.unref();
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, "Compressed file is corrupt.");
	}
	read_blocks.clear();
	uint64_t offset = table_start + count * 4;
	uint32_t largest = 0;
	for (uint64_t i = 0; i < count; i++) {
		ReadBlock block;
		block.csize = f->get_32();
		block.offset = offset;
		offset += block.csize;
		largest = block.csize > largest ? block.csize : largest;
		read_blocks.push_back(block);
	}
	if (offset > length) {
		f.unref();
		read_blocks.clear();
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, "Compressed file is corrupt.");
	}
	comp_buffer.resize(largest);
	// Sized by each block as it loads, never by the header's claim alone.
	read_buffer.clear();
	at_end = false;
	read_eof = false;
	read_block_count = uint32_t(count);
	read_block = 0;
	read_pos = 0;
	read_block_size = read_block_count == 1 ? uint32_t(read_total) : block_size;
	if (!_load_block(0)) {
		return ERR_FILE_CORRUPT;
	}
	return OK;
}

Error FileAccessCompressed::open_internal(const String &p_path, int p_mode_flags) {
	ERR_FAIL_COND_V(p_mode_flags == READ_WRITE, ERR_UNAVAILABLE);
	_close();
	Error err;
	f = FileAccess::open(p_path, p_mode_flags, &err);
	if (err != OK) {
		f.unref();
		return err;
	}
	if (p_mode_flags & WRITE) {
		// Blocks cannot be cut without a size.
		if (block_size == 0) {
			f.unref();
			ERR_FAIL_V_MSG(ERR_UNCONFIGURED, "A compressed file needs a block size before it is written.");
		}
		buffer.clear();
		writing = true;
		write_pos = 0;
		write_max = 0;
		write_buffer_size = 256;
		buffer.resize(256);
		return OK;
	}
	writing = false;
	char read_magic[4] = {};
	f->get_buffer(reinterpret_cast<uint8_t *>(read_magic), 4);
	if (String::utf8(read_magic, 4) != magic) {
		f.unref();
		return ERR_FILE_UNRECOGNIZED;
	}
	err = open_after_magic(f);
	if (err != OK) {
		f.unref();
		return err;
	}
	return OK;
}

void FileAccessCompressed::_close() {
	if (f.is_null()) {
		return;
	}
	if (writing) {
		const CharString magic_bytes = magic.utf8();
		f->store_buffer(reinterpret_cast<const uint8_t *>(magic_bytes.get_data()), 4);
		f->store_32(uint32_t(cmode));
		f->store_32(block_size);
		f->store_32(uint32_t(write_max));
		const uint64_t count = write_max / block_size + 1;
		for (uint64_t i = 0; i < count; i++) {
			f->store_32(0);
		}
		Vector<uint32_t> sizes;
		const uint64_t largest = count == 1 ? write_max % block_size : block_size;
		Vector<uint8_t> scratch;
		scratch.resize(Compression::get_max_compressed_buffer_size(int64_t(largest), cmode));
		for (uint64_t i = 0; i < count; i++) {
			const uint64_t start = i * block_size;
			const uint64_t size = i == count - 1 ? write_max % block_size : block_size;
			const int64_t compressed_size = Compression::compress(scratch.ptrw(), buffer.ptr() + start, int64_t(size), cmode);
			ERR_FAIL_COND_MSG(compressed_size < 0, "FileAccessCompressed: Error compressing data.");
			f->store_buffer(scratch.ptr(), uint64_t(compressed_size));
			sizes.push_back(uint32_t(compressed_size));
		}
		f->seek(16);
		for (uint32_t size : sizes) {
			f->store_32(size);
		}
		f->seek_end();
		f->store_buffer(reinterpret_cast<const uint8_t *>(magic_bytes.get_data()), 4);
		buffer.clear();
	} else {
		comp_buffer.clear();
		read_blocks.clear();
		read_buffer.clear();
	}
	f.unref();
}

FileAccessCompressed::~FileAccessCompressed() {
	_close();
}

void FileAccessCompressed::seek(uint64_t p_position) {
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	if (writing) {
		ERR_FAIL_COND(p_position > write_max);
		write_pos = p_position;
		return;
	}
	ERR_FAIL_COND(p_position > read_total);
	if (p_position == read_total) {
		at_end = true;
		return;
	}
	at_end = false;
	read_eof = false;
	const uint32_t block = uint32_t(p_position / block_size);
	if (block != read_block) {
		read_block = block;
		f->seek(read_blocks[block].offset);
		ERR_FAIL_COND_MSG(!_load_block(block), "Compressed file is corrupt.");
		read_block_size = read_block == read_block_count - 1 ? uint32_t(read_total % block_size) : block_size;
	}
	read_pos = p_position % block_size;
}

void FileAccessCompressed::seek_end(int64_t p_position) {
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	seek(uint64_t(int64_t(writing ? write_max : read_total) + p_position));
}

uint64_t FileAccessCompressed::get_position() const {
	ERR_FAIL_COND_V_MSG(f.is_null(), 0, "File must be opened before use.");
	return writing ? write_pos : uint64_t(read_block) * block_size + read_pos;
}

uint64_t FileAccessCompressed::get_length() const {
	ERR_FAIL_COND_V_MSG(f.is_null(), 0, "File must be opened before use.");
	return writing ? write_max : read_total;
}

bool FileAccessCompressed::eof_reached() const {
	ERR_FAIL_COND_V_MSG(f.is_null(), false, "File must be opened before use.");
	return !writing && read_eof;
}

uint64_t FileAccessCompressed::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	if (p_length == 0) {
		return 0;
	}
	ERR_FAIL_NULL_V(p_dst, -1);
	ERR_FAIL_COND_V_MSG(f.is_null(), -1, "File must be opened before use.");
	ERR_FAIL_COND_V_MSG(writing, -1, "File has not been opened in read mode.");
	if (at_end) {
		read_eof = true;
		return 0;
	}
	uint64_t copied = 0;
	while (true) {
		const uint64_t left = read_block_size > read_pos ? read_block_size - read_pos : 0;
		const uint64_t take = left < p_length - copied ? left : p_length - copied;
		if (take > 0) {
			std::memcpy(p_dst + copied, read_buffer.ptr() + read_pos, size_t(take));
		}
		read_pos += take;
		copied += take;
		if (copied == p_length) {
			return copied;
		}
		if (read_block + 1 >= read_block_count) {
			at_end = true;
			if (p_length - copied >= 2) {
				read_eof = true;
			}
			return copied;
		}
		read_block++;
		ERR_FAIL_COND_V_MSG(!_load_block(read_block), -1, "Compressed file is corrupt.");
		read_block_size = read_block == read_block_count - 1 ? uint32_t(read_total % block_size) : block_size;
		read_pos = 0;
	}
}

void FileAccessCompressed::flush() {
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	ERR_FAIL_COND_MSG(!writing, "File has not been opened in write mode.");
}

bool FileAccessCompressed::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	ERR_FAIL_COND_V_MSG(f.is_null(), false, "File must be opened before use.");
	ERR_FAIL_COND_V_MSG(!writing, false, "File has not been opened in write mode.");
	// The length field has 32 bits: more data could not be read back.
	ERR_FAIL_COND_V_MSG(p_length > compressed_file_max_length - write_pos, false,
			"A compressed file holds less than 4 GiB of data.");
	const uint64_t end = write_pos + p_length;
	write_max = end > write_max ? end : write_max;
	if (write_max > write_buffer_size) {
		uint64_t size = write_buffer_size ? write_buffer_size : 1;
		while (size < write_max) {
			size <<= 1;
		}
		write_buffer_size = size;
		ERR_FAIL_COND_V(buffer.resize(int64_t(write_buffer_size)) != OK, false);
	}
	if (p_length > 0) {
		std::memcpy(buffer.ptrw() + write_pos, p_src, size_t(p_length));
	}
	write_pos = end;
	return true;
}

String FileAccessCompressed::get_path() const {
	return f.is_valid() ? f->get_path() : String();
}

String FileAccessCompressed::get_path_absolute() const {
	return f.is_valid() ? f->get_path_absolute() : String();
}

FileAccess::UnixPermissionFlags FileAccessCompressed::_get_unix_permissions(const String &p_file) {
	return f.is_valid() ? f->_get_unix_permissions(p_file) : static_cast<UnixPermissionFlags>(0);
}

Error FileAccessCompressed::_set_unix_permissions(const String &p_file, UnixPermissionFlags p_permissions) {
	return f.is_valid() ? f->_set_unix_permissions(p_file, p_permissions) : FAILED;
}

bool FileAccessCompressed::_get_hidden_attribute(const String &p_file) {
	return f.is_valid() && f->_get_hidden_attribute(p_file);
}

Error FileAccessCompressed::_set_hidden_attribute(const String &p_file, bool p_hidden) {
	return f.is_valid() ? f->_set_hidden_attribute(p_file, p_hidden) : FAILED;
}

bool FileAccessCompressed::_get_read_only_attribute(const String &p_file) {
	return f.is_valid() && f->_get_read_only_attribute(p_file);
}

Error FileAccessCompressed::_set_read_only_attribute(const String &p_file, bool p_ro) {
	return f.is_valid() ? f->_set_read_only_attribute(p_file, p_ro) : FAILED;
}

uint64_t FileAccessCompressed::_get_modified_time(const String &p_file) {
	return f.is_valid() ? FileAccess::get_modified_time(p_file) : 0;
}

uint64_t FileAccessCompressed::_get_access_time(const String &p_file) {
	return f.is_valid() ? FileAccess::get_access_time(p_file) : 0;
}

int64_t FileAccessCompressed::_get_size(const String &p_file) {
	return f.is_valid() ? FileAccess::get_size(p_file) : -1;
}

bool FileAccessCompressed::file_exists(const String &p_name) {
	return FileAccess::open(p_name, FileAccess::READ).is_valid();
}
