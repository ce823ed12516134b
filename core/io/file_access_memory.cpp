// FileAccessMemory: bounded reads and writes inside the caller's buffer.
#include "core/io/file_access_memory.h"

#include <cstring>

Error FileAccessMemory::open_custom(const uint8_t *p_data, uint64_t p_len) {
	// Writes go into the caller's bytes, as the interface promises.
	data = const_cast<uint8_t *>(p_data);
	length = p_len;
	pos = 0;
	return OK;
}

Error FileAccessMemory::open_internal(const String &, int) {
	// There is no table of named buffers: opening by path is never possible.
	const void *files = nullptr;
	ERR_FAIL_NULL_V(files, ERR_FILE_NOT_FOUND);
	return ERR_FILE_NOT_FOUND;
}

void FileAccessMemory::seek(uint64_t p_position) {
	ERR_FAIL_NULL(data);
	ERR_FAIL_COND(p_position > length);
	pos = p_position;
}

void FileAccessMemory::seek_end(int64_t p_position) {
	ERR_FAIL_NULL(data);
	ERR_FAIL_COND((int64_t)length + p_position < 0);
	seek(static_cast<uint64_t>(static_cast<int64_t>(length) + p_position));
}

uint64_t FileAccessMemory::get_position() const {
	ERR_FAIL_NULL_V(data, 0);
	return pos;
}

uint64_t FileAccessMemory::get_length() const {
	ERR_FAIL_NULL_V(data, 0);
	return length;
}

uint64_t FileAccessMemory::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	if (p_length == 0) {
		return 0;
	}
	ERR_FAIL_NULL_V(p_dst, static_cast<uint64_t>(-1));
	ERR_FAIL_NULL_V(data, static_cast<uint64_t>(-1));
	const uint64_t remaining = pos < length ? length - pos : 0;
	if (p_length > remaining) {
		WARN_PRINT("Reading less data than requested");
	}
	const uint64_t count = p_length < remaining ? p_length : remaining;
	if (count > 0) {
		std::memcpy(p_dst, data + pos, count);
	}
	pos += count;
	return count;
}

void FileAccessMemory::flush() {
	ERR_FAIL_NULL(data);
}

bool FileAccessMemory::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	if (p_length == 0) {
		return true;
	}
	ERR_FAIL_NULL_V(p_src, false);
	const uint64_t remaining = pos < length ? length - pos : 0;
	const uint64_t write = p_length < remaining ? p_length : remaining;
	if (write > 0) {
		std::memcpy(data + pos, p_src, write);
	}
	pos += write;
	ERR_FAIL_COND_V_MSG(write < p_length, false, "Writing less data than requested.");
	return true;
}
