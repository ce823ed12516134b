// FileAccessPack: opening a member (plain, sparse or encrypted) and reading inside its byte range.
#include "core/io/file_access_pack.h"

#include "core/io/file_access_encrypted.h"
#include "core/io/pack_key.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"

FileAccessPack::FileAccessPack(const String &p_path, const PackEntry &p_file) :
		entry(p_file), path(p_path) {
	_open_member();
	position = 0;
	at_end = false;
}

void FileAccessPack::_open_member() {
	Error err = OK;
	if (entry.bundle) {
		const String simplified = path.simplify_path();
		const String name = entry.salt.is_empty() ? simplified : "res://" + (simplified + entry.salt).sha256_text();
		f = FileAccess::open(name, READ | BYPASS_PACKS, &err);
		ERR_FAIL_COND_MSG(err != OK,
				vformat("Can't open pack-referenced file \"%s\" from sparse pack \"%s\" due to error \"%s\".",
						simplified, entry.pack, error_code_texts[err]));
		base_offset = 0;
	} else {
		f = FileAccess::open(entry.pack, READ, &err);
		ERR_FAIL_COND_MSG(err != OK, vformat("Can't open pack-referenced file \"%s\" from pack \"%s\" due to error \"%s\".",
											 path, entry.pack, error_code_texts[err]));
		f->seek(entry.offset);
		base_offset = entry.offset;
	}
	if (!entry.encrypted) {
		return;
	}
	Ref<FileAccessEncrypted> fae = Ref<FileAccessEncrypted>(memnew<FileAccessEncrypted>());
	if (fae.is_null()) {
		f.unref();
		ERR_FAIL_MSG(vformat("Can't open encrypted pack-referenced file \"%s\" from pack \"%s\".", path, entry.pack));
	}
	err = fae->open_and_parse(f, get_pack_key(), FileAccessEncrypted::MODE_READ, false);
	if (err != OK) {
		f.unref();
		ERR_FAIL_MSG(vformat("Can't open encrypted pack-referenced file \"%s\" from pack \"%s\" due to error \"%s\".",
				path, entry.pack, error_code_texts[err]));
	}
	f = fae;
	base_offset = 0;
}

Error FileAccessPack::open_internal(const String &, int) {
	ERR_FAIL_V_MSG(ERR_UNAVAILABLE, "Can't open pack-referenced file.");
}

bool FileAccessPack::is_open() const {
	return f.is_valid() && f->is_open();
}

void FileAccessPack::seek(uint64_t p_position) {
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	at_end = p_position > entry.size;
	f->seek(base_offset + p_position);
	position = p_position;
}

void FileAccessPack::seek_end(int64_t p_position) {
	seek(uint64_t(int64_t(entry.size) + p_position));
}

uint64_t FileAccessPack::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	ERR_FAIL_COND_V_MSG(f.is_null(), -1, "File must be opened before use.");
	ERR_FAIL_COND_V(!p_dst && p_length > 0, -1);
	if (at_end) {
		return 0;
	}
	uint64_t length = p_length;
	if (position + length > entry.size) {
		at_end = true;
		length = entry.size > position ? entry.size - position : 0;
	}
	if (length == 0) {
		return 0;
	}
	// A truncated pack gives fewer bytes than the directory promised: answer what was read.
	uint64_t read = f->get_buffer(p_dst, length);
	if (read == uint64_t(-1)) {
		read = 0;
	}
	if (read < length) {
		at_end = true;
	}
	position += read;
	return read;
}

void FileAccessPack::set_big_endian(bool p_big_endian) {
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	FileAccess::set_big_endian(p_big_endian);
	f->set_big_endian(p_big_endian);
}

void FileAccessPack::flush() {
	ERR_FAIL();
}

bool FileAccessPack::store_buffer(const uint8_t *, uint64_t) {
	ERR_FAIL_V(false);
}
