// PCKPacker: header, aligned data blocks and the (optionally encrypted) directory of a pack.
#include "core/io/pck_packer.h"

#include "core/crypto/crypto_core.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/pack_key.h"
#include "core/io/packed_source_pck.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"
#include "core/os/error_macros.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"

#include <cstring>

namespace {

uint8_t pck_packer_hex_value(char32_t p_digit) {
	if (p_digit >= '0' && p_digit <= '9') {
		return uint8_t(p_digit - '0');
	}
	return uint8_t(p_digit - 'a' + 10);
}

String pck_packer_target_path(const String &p_path) {
	return p_path.simplify_path().trim_prefix("res://");
}

} // namespace

void PCKPacker::_bind_methods() {
	ClassDB::bind_method(D_METHOD("pck_start", "pck_path", "alignment", "key", "encrypt_directory"),
			&PCKPacker::pck_start, DEFVAL(32), DEFVAL(String(pack_key_hex())), DEFVAL(false));
	ClassDB::bind_method(D_METHOD("add_file", "target_path", "source_path", "encrypt"), &PCKPacker::add_file,
			DEFVAL(false));
	ClassDB::bind_method(D_METHOD("add_file_from_buffer", "target_path", "data", "encrypt"),
			&PCKPacker::add_file_from_buffer, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("add_file_removal", "target_path"), &PCKPacker::add_file_removal);
	ClassDB::bind_method(D_METHOD("flush", "verbose"), &PCKPacker::flush, DEFVAL(false));
}

bool PCKPacker::_pad() {
	bool ok = true;
	while (file->get_position() % uint64_t(alignment) != 0) {
		ok = file->store_8(0) && ok;
		if (!ok) {
			break;
		}
	}
	return ok;
}

Error PCKPacker::pck_start(const String &p_pack_path, int p_alignment, const String &p_key, bool p_encrypt_directory) {
	const String &key_text = p_key;
	ERR_FAIL_COND_V_MSG((key_text.is_empty() || !key_text.is_valid_hex_number(false) || key_text.length() != 64),
			ERR_CANT_CREATE, "Invalid Encryption Key (must be 64 characters long).");
	ERR_FAIL_COND_V_MSG(p_alignment <= 0, ERR_CANT_CREATE, "Invalid alignment, must be greater then 0.");

	const String lower = key_text.to_lower();
	key.resize(32);
	for (int i = 0; i < 32; i++) {
		key.ptrw()[i] = uint8_t(pck_packer_hex_value(lower[2 * i]) << 4) | pck_packer_hex_value(lower[2 * i + 1]);
	}
	encrypt_dir = p_encrypt_directory;

	file = FileAccess::open(p_pack_path, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_CANT_CREATE, vformat("Can't open file to write: '%s'.", p_pack_path));

	alignment = p_alignment;
	file->store_32(PACK_HEADER_MAGIC);
	file->store_32(PACK_FORMAT_VERSION);
	file->store_32(PACK_ENGINE_MAJOR);
	file->store_32(PACK_ENGINE_MINOR);
	file->store_32(0);
	uint32_t pack_flags = PACK_FLAG_RELATIVE_BASE;
	if (encrypt_dir) {
		pack_flags |= PACK_FLAG_ENCRYPTED_DIRECTORY;
	}
	file->store_32(pack_flags);
	data_start_slot = file->get_position();
	file->store_64(0);
	directory_slot = file->get_position();
	file->store_64(0);
	for (int i = 0; i < 16; i++) {
		file->store_32(0);
	}
	_pad();

	data_start = file->get_position();
	file->seek(data_start_slot);
	file->store_64(data_start);
	file->seek(data_start);
	files.clear();
	return OK;
}

Error PCKPacker::add_file(const String &p_target_path, const String &p_source_path, bool p_encrypt) {
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");
	if (FileAccess::open(p_source_path, FileAccess::READ).is_null()) {
		return ERR_FILE_CANT_OPEN;
	}
	return _add_file(p_target_path, p_source_path, FileAccess::get_file_as_bytes(p_source_path), p_encrypt);
}

Error PCKPacker::add_file_from_buffer(const String &p_target_path, const PackedByteArray &p_data, bool p_encrypt) {
	return _add_file(p_target_path, "<PackedByteArray>", p_data, p_encrypt);
}

Error PCKPacker::_add_file(const String &p_target_path, const String &p_source_text, const PackedByteArray &p_data,
		bool p_encrypt) {
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");
	File record;
	record.path = pck_packer_target_path(p_target_path);
	record.src_path = p_source_text;
	record.ofs = file->get_position();
	record.size = uint64_t(p_data.size());
	CryptoCore::md5(p_data.ptr(), record.size, record.md5);
	record.encrypted = p_encrypt;

	bool written = true;
	if (p_encrypt) {
		Ref<FileAccessEncrypted> fae = Ref<FileAccessEncrypted>(memnew<FileAccessEncrypted>());
		ERR_FAIL_COND_V(fae.is_null(), ERR_CANT_CREATE);
		const Error err = fae->open_and_parse(file, key, FileAccessEncrypted::MODE_WRITE_AES256, false);
		ERR_FAIL_COND_V(err != OK, ERR_CANT_CREATE);
		fae->store_buffer(p_data.ptr(), record.size);
		fae->close();
		// Digest, length and vector, then the data padded to whole cipher blocks.
		const uint64_t section = 16 + 8 + 16 + ((record.size + 15) & ~uint64_t(15));
		written = file->get_position() == record.ofs + section;
	} else {
		written = file->store_buffer(p_data.ptr(), record.size);
	}
	written = _pad() && written;
	// A block that did not reach the file must not be listed as if it had.
	if (!written) {
		return ERR_FILE_CANT_WRITE;
	}
	files.push_back(record);
	return OK;
}

Error PCKPacker::add_file_removal(const String &p_target_path) {
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");
	File record;
	record.path = pck_packer_target_path(p_target_path);
	record.ofs = file->get_position();
	record.removal = true;
	files.push_back(record);
	return OK;
}

bool PCKPacker::_write_directory(const Ref<FileAccess> &p_to, bool p_verbose) {
	bool ok = true;
	const int count = int(files.size());
	for (int i = 0; i < count; i++) {
		const File &record = files[i];
		const CharString utf8 = record.path.utf8();
		const uint32_t length = uint32_t(utf8.length());
		const uint32_t pad = length % 4 == 0 ? 0 : 4 - length % 4;
		ok = p_to->store_32(length + pad) && ok;
		ok = p_to->store_buffer(reinterpret_cast<const uint8_t *>(utf8.get_data()), length) && ok;
		for (uint32_t j = 0; j < pad; j++) {
			ok = p_to->store_8(0) && ok;
		}
		ok = p_to->store_64(record.ofs - data_start) && ok;
		ok = p_to->store_64(record.size) && ok;
		ok = p_to->store_buffer(record.md5, 16) && ok;
		uint32_t flags = 0;
		if (record.encrypted) {
			flags |= FILE_FLAG_ENCRYPTED;
		}
		if (record.removal) {
			flags |= FILE_FLAG_REMOVAL;
		}
		ok = p_to->store_32(flags) && ok;
		if (p_verbose) {
			const float percent = float(i + 1) / float(count) * 100.0f;
			print_line(vformat("[%d/%d - %d%%] PCKPacker flush: %s -> %s", i + 1, count, int(percent),
					record.src_path, record.path));
		}
	}
	return ok;
}

Error PCKPacker::flush(bool p_verbose) {
	ERR_FAIL_COND_V_MSG(file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");
	bool ok = _pad();
	const uint64_t directory_offset = file->get_position();
	file->seek(directory_slot);
	ok = file->store_64(directory_offset) && ok;
	file->seek(directory_offset);
	ok = file->store_32(uint32_t(files.size())) && ok;

	Ref<FileAccess> target = file;
	Ref<FileAccessEncrypted> fae;
	if (encrypt_dir) {
		fae = Ref<FileAccessEncrypted>(memnew<FileAccessEncrypted>());
		ERR_FAIL_COND_V(fae.is_null(), ERR_CANT_CREATE);
		const Error err = fae->open_and_parse(file, key, FileAccessEncrypted::MODE_WRITE_AES256, false);
		ERR_FAIL_COND_V(err != OK, ERR_CANT_CREATE);
		target = fae;
	}
	ok = _write_directory(target, p_verbose) && ok;
	if (fae.is_valid()) {
		fae->close();
		fae.unref();
	}
	target.unref();
	file->flush();
	ok = ok && file->get_error() == OK;
	file->close();
	file.unref();
	return ok ? OK : ERR_FILE_CANT_WRITE;
}

PCKPacker::~PCKPacker() {
	if (file.is_valid()) {
		flush(false);
	}
}
