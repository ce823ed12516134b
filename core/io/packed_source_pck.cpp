// PackedSourcePCK: finds a pack (alone, at an offset or appended to a file), reads its directory
// and registers the entries.
#include "core/io/packed_source_pck.h"

#include "core/io/file_access.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_pack.h"
#include "core/io/file_access_patched.h"
#include "core/io/pack_key.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"

namespace {

// The pack start when the magic is found at the offset, at an embedded section or before a trailer.
bool packed_source_find_pack_start(const Ref<FileAccess> &p_file, uint64_t p_offset) {
	p_file->seek(p_offset);
	if (p_file->get_32() == PACK_HEADER_MAGIC) {
		return true;
	}
	ERR_FAIL_COND_V_MSG(p_offset != 0, false, "Loading self-contained executable with offset not supported.");

	// An embedded pack section is never reported by this platform's OS layer, so its search is left out.
	const uint64_t length = p_file->get_length();
	if (length < 12) {
		return false;
	}
	p_file->seek_end();
	p_file->seek(p_file->get_position() - 4);
	if (p_file->get_32() != PACK_HEADER_MAGIC) {
		return false;
	}
	p_file->seek(p_file->get_position() - 12);
	const uint64_t pack_size = p_file->get_64();
	// A stated size larger than what precedes the trailer cannot hold a pack.
	if (pack_size > p_file->get_position() - 8) {
		return false;
	}
	p_file->seek(p_file->get_position() - pack_size - 8);
	return p_file->get_32() == PACK_HEADER_MAGIC;
}

uint64_t packed_source_bytes_left(const Ref<FileAccess> &p_file) {
	const uint64_t length = p_file->get_length();
	const uint64_t position = p_file->get_position();
	return length > position ? length - position : 0;
}

} // namespace

bool PackedSourcePCK::try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		return false;
	}
	if (!packed_source_find_pack_start(f, p_offset)) {
		return false;
	}
	const uint64_t pack_start = f->get_position() - 4;
	const uint32_t version = f->get_32();
	const uint32_t ver_major = f->get_32();
	const uint32_t ver_minor = f->get_32();
	const uint32_t ver_patch = f->get_32();
	ERR_FAIL_COND_V_MSG(version != 4 && version != 3 && version != 2, false,
			vformat("Pack version unsupported: %d.", version));
	ERR_FAIL_COND_V_MSG(ver_major > 4 || (ver_major == 4 && ver_minor > 7), false,
			vformat("Pack created with a newer version of the engine: %d.%d.%d.", ver_major, ver_minor, ver_patch));

	const uint32_t pack_flags = f->get_32();
	const uint64_t data_start = f->get_64();
	uint64_t base = 0;
	String salt;
	if (version >= 3) {
		const uint64_t directory_offset = f->get_64();
		if (version == 4 && (pack_flags & PACK_FLAG_ENCRYPTED_DIRECTORY) && (pack_flags & PACK_FLAG_SPARSE)) {
			uint8_t salt_bytes[32];
			f->get_buffer(salt_bytes, 32);
			for (uint8_t byte : salt_bytes) {
				salt += char32_t(byte);
			}
		}
		f->seek(pack_start + directory_offset);
		base = pack_start;
	} else {
		for (int i = 0; i < 16; i++) {
			f->get_32();
		}
		base = (pack_flags & PACK_FLAG_RELATIVE_BASE) ? pack_start : 0;
	}

	const uint32_t file_count = f->get_32();
	if (pack_flags & PACK_FLAG_ENCRYPTED_DIRECTORY) {
		Ref<FileAccessEncrypted> fae = Ref<FileAccessEncrypted>(memnew<FileAccessEncrypted>());
		ERR_FAIL_COND_V_MSG(fae.is_null(), false, "Can't open encrypted pack directory.");
		const Error err = fae->open_and_parse(f, get_pack_key(), FileAccessEncrypted::MODE_READ, false);
		ERR_FAIL_COND_V_MSG(err, false, "Can't open encrypted pack directory.");
		f = fae;
	}
	if (file_count < 1) {
		return true;
	}
	base += data_start;

	PackRegistry *registry = PackRegistry::get_singleton();
	for (uint32_t i = 0; i < file_count; i++) {
		const uint32_t path_length = f->get_32();
		// A damaged directory ends here rather than asking for more bytes than the file holds.
		if (f->eof_reached() || path_length > packed_source_bytes_left(f)) {
			break;
		}
		Vector<uint8_t> path_bytes;
		path_bytes.resize(int64_t(path_length) + 1);
		f->get_buffer(path_bytes.ptrw(), path_length);
		path_bytes.ptrw()[path_length] = 0;
		String path;
		path.append_utf8(reinterpret_cast<const char *>(path_bytes.ptr()), -1);
		const uint64_t offset = f->get_64();
		const uint64_t size = f->get_64();
		uint8_t md5[16];
		f->get_buffer(md5, 16);
		const uint32_t flags = f->get_32();
		if (f->eof_reached()) {
			break;
		}
		if (flags & FILE_FLAG_REMOVAL) {
			registry->unregister_file(path);
		} else {
			registry->register_file(p_path, path, base + offset, size, md5, this, p_replace_files,
					flags & FILE_FLAG_ENCRYPTED, pack_flags & PACK_FLAG_SPARSE, flags & FILE_FLAG_DELTA, salt);
		}
	}
	return true;
}

Ref<FileAccess> PackedSourcePCK::get_file(const String &p_path, PackEntry *p_file) {
	Ref<FileAccess> file = Ref<FileAccess>(memnew<FileAccessPack>(p_path, *p_file));
	if (!PackRegistry::get_singleton()->has_patches(p_path)) {
		return file;
	}
	Ref<FileAccessPatched> patched;
	patched.instantiate();
	const Error err = patched->open_base(file);
	ERR_FAIL_COND_V(err != OK, Ref<FileAccess>());
	return patched;
}
