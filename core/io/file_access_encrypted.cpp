// FileAccessEncrypted: section parsing, whole-section CFB decryption at open and encryption at close.
#include "core/io/file_access_encrypted.h"

#include "core/crypto/crypto_core.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/variant/variant_format.h"

#include <cstring>
#include <mutex>

namespace {

struct EncryptedFileRandom {
	std::mutex lock;
	CryptoCore::RandomSource *source = nullptr;
};

EncryptedFileRandom &encrypted_file_random() {
	static EncryptedFileRandom random;
	return random;
}

// Creation and draws are serialised: several threads may open files for writing at once.
Error encrypted_file_random_iv(Vector<uint8_t> &r_iv) {
	EncryptedFileRandom &random = encrypted_file_random();
	std::lock_guard guard(random.lock);
	if (!random.source) {
		random.source = memnew<CryptoCore::RandomSource>();
		if (random.source->init() != OK) {
			memdelete(random.source);
			random.source = nullptr;
			ERR_FAIL_V_MSG(FAILED, "Failed to initialize random number generator.");
		}
	}
	r_iv.resize(16);
	const Error err = random.source->get_random_bytes(r_iv.ptrw(), 16);
	ERR_FAIL_COND_V(err != OK, err);
	return OK;
}

uint64_t encrypted_block_size(uint64_t p_length) {
	return (p_length + 15) & ~uint64_t(15);
}

} // namespace

void FileAccessEncrypted::cleanup() {
	EncryptedFileRandom &random = encrypted_file_random();
	std::lock_guard guard(random.lock);
	if (random.source) {
		memdelete(random.source);
		random.source = nullptr;
	}
}

Error FileAccessEncrypted::open_and_parse(Ref<FileAccess> p_base, const Vector<uint8_t> &p_key, Mode p_mode,
		bool p_with_magic, const Vector<uint8_t> &p_iv) {
	ERR_FAIL_COND_V_MSG(file.is_valid(), ERR_ALREADY_IN_USE,
			vformat("Can't open file while another file from path '%s' is open.", file->get_path_absolute()));
	ERR_FAIL_COND_V(p_key.size() != 32, ERR_INVALID_PARAMETER);
	pos = 0;
	eofed = false;
	use_magic = p_with_magic;

	if (p_mode == MODE_WRITE_AES256) {
		data.clear();
		writing = true;
		file = p_base;
		key = p_key;
		if (!p_iv.is_empty()) {
			ERR_FAIL_COND_V(p_iv.size() != 16, ERR_INVALID_PARAMETER);
			iv = p_iv;
			return OK;
		}
		const Error err = encrypted_file_random_iv(iv);
		if (err != OK) {
			// Without a vector nothing can be written: the object stays closed.
			file.unref();
		}
		return err;
	}
	if (p_mode == MODE_READ) {
		writing = false;
		key = p_key;
		return _open_read(p_base, p_key);
	}
	return OK;
}

Error FileAccessEncrypted::_open_read(const Ref<FileAccess> &p_base, const Vector<uint8_t> &p_key) {
	if (use_magic) {
		const uint32_t magic = p_base->get_32();
		ERR_FAIL_COND_V(magic != ENCRYPTED_HEADER_MAGIC, ERR_FILE_UNRECOGNIZED);
	}
	uint8_t md5d[16];
	p_base->get_buffer(md5d, 16);
	length = p_base->get_64();
	iv.resize(16);
	p_base->get_buffer(iv.ptrw(), 16);
	base = p_base->get_position();
	// Compared without adding, so a huge stated length cannot wrap around.
	const uint64_t available = p_base->get_length() > base ? p_base->get_length() - base : 0;
	ERR_FAIL_COND_V(available < length, ERR_FILE_CORRUPT);
	const uint64_t ds = encrypted_block_size(length);
	ERR_FAIL_COND_V(data.resize(int64_t(ds)) != OK, ERR_OUT_OF_MEMORY);
	if (ds > 0) {
		const uint64_t blen = p_base->get_buffer(data.ptrw(), ds);
		ERR_FAIL_COND_V(blen != ds, ERR_FILE_CORRUPT);
		CryptoCore::AESCipher cipher;
		cipher.set_encode_key(p_key.ptr(), 256);
		uint8_t chain[16];
		std::memcpy(chain, iv.ptr(), 16);
		cipher.decrypt_cfb(size_t(ds), chain, data.ptr(), data.ptrw());
		data.resize(int64_t(length));
	}

	uint8_t hash[16];
	ERR_FAIL_COND_V(CryptoCore::md5(data.ptr(), uint64_t(data.size()), hash) != OK, ERR_BUG);
	ERR_FAIL_COND_V_MSG(String::md5_digest_to_hex(hash) != String::md5_digest_to_hex(md5d), ERR_FILE_CORRUPT,
			"The MD5 sum of the decrypted file does not match the expected value. It could be that the file is "
			"corrupt, or that the provided decryption key is invalid.");
	file = p_base;
	return OK;
}

Error FileAccessEncrypted::open_and_parse_password(Ref<FileAccess> p_base, const String &p_key, Mode p_mode) {
	const String cs = p_key.md5_text();
	ERR_FAIL_COND_V(cs.length() != 32, ERR_INVALID_PARAMETER);
	Vector<uint8_t> key_bytes;
	key_bytes.resize(32);
	for (int i = 0; i < 32; i++) {
		key_bytes.ptrw()[i] = uint8_t(cs[i]);
	}
	return open_and_parse(p_base, key_bytes, p_mode, true);
}

void FileAccessEncrypted::_close() {
	if (file.is_null()) {
		return;
	}
	if (writing) {
		uint8_t hash[16];
		ERR_FAIL_COND(CryptoCore::md5(data.ptr(), uint64_t(data.size()), hash) != OK);
		const uint64_t plain = uint64_t(data.size());
		Vector<uint8_t> block;
		block.resize(int64_t(encrypted_block_size(plain)));
		if (plain > 0) {
			std::memset(block.ptrw(), 0, size_t(block.size()));
			std::memcpy(block.ptrw(), data.ptr(), size_t(plain));
		}
		if (use_magic) {
			file->store_32(ENCRYPTED_HEADER_MAGIC);
		}
		file->store_buffer(hash, 16);
		file->store_64(plain);
		file->store_buffer(iv.ptr(), 16);
		if (plain > 0) {
			CryptoCore::AESCipher cipher;
			cipher.set_encode_key(key.ptr(), 256);
			uint8_t chain[16];
			std::memcpy(chain, iv.ptr(), 16);
			cipher.encrypt_cfb(size_t(block.size()), chain, block.ptr(), block.ptrw());
			file->store_buffer(block.ptr(), uint64_t(block.size()));
		}
		data.clear();
	}
	file.unref();
}

void FileAccessEncrypted::close() {
	_close();
}

FileAccessEncrypted::~FileAccessEncrypted() {
	_close();
}

FileAccess::UnixPermissionFlags FileAccessEncrypted::_get_unix_permissions(const String &p_file) {
	return file.is_valid() ? file->_get_unix_permissions(p_file) : static_cast<UnixPermissionFlags>(0);
}

Error FileAccessEncrypted::_set_unix_permissions(const String &p_file, UnixPermissionFlags p_permissions) {
	return file.is_valid() ? file->_set_unix_permissions(p_file, p_permissions) : FAILED;
}

bool FileAccessEncrypted::_get_hidden_attribute(const String &p_file) {
	return file.is_valid() && file->_get_hidden_attribute(p_file);
}

Error FileAccessEncrypted::_set_hidden_attribute(const String &p_file, bool p_hidden) {
	return file.is_valid() ? file->_set_hidden_attribute(p_file, p_hidden) : FAILED;
}

bool FileAccessEncrypted::_get_read_only_attribute(const String &p_file) {
	return file.is_valid() && file->_get_read_only_attribute(p_file);
}

Error FileAccessEncrypted::_set_read_only_attribute(const String &p_file, bool p_ro) {
	return file.is_valid() ? file->_set_read_only_attribute(p_file, p_ro) : FAILED;
}

Error FileAccessEncrypted::open_internal(const String &, int) {
	return OK;
}

uint64_t FileAccessEncrypted::_get_modified_time(const String &p_file) {
	return file.is_valid() ? FileAccess::get_modified_time(p_file) : 0;
}

uint64_t FileAccessEncrypted::_get_access_time(const String &p_file) {
	return file.is_valid() ? FileAccess::get_access_time(p_file) : 0;
}

int64_t FileAccessEncrypted::_get_size(const String &p_file) {
	return file.is_valid() ? FileAccess::get_size(p_file) : -1;
}

bool FileAccessEncrypted::is_open() const {
	return file.is_valid();
}

String FileAccessEncrypted::get_path() const {
	return file.is_valid() ? file->get_path() : String();
}

String FileAccessEncrypted::get_path_absolute() const {
	return file.is_valid() ? file->get_path_absolute() : String();
}

void FileAccessEncrypted::seek(uint64_t p_position) {
	const uint64_t size = uint64_t(data.size());
	pos = p_position > size ? size : p_position;
	eofed = false;
}

void FileAccessEncrypted::seek_end(int64_t p_position) {
	seek(uint64_t(int64_t(data.size()) + p_position));
}

uint64_t FileAccessEncrypted::get_position() const {
	return pos;
}

uint64_t FileAccessEncrypted::get_length() const {
	return uint64_t(data.size());
}

bool FileAccessEncrypted::eof_reached() const {
	return eofed;
}

uint64_t FileAccessEncrypted::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	ERR_FAIL_COND_V_MSG(writing, -1, "File has not been opened in read mode.");
	if (p_length == 0) {
		return 0;
	}
	ERR_FAIL_NULL_V(p_dst, -1);
	const uint64_t size = uint64_t(data.size());
	const uint64_t available = size > pos ? size - pos : 0;
	const uint64_t to_copy = p_length < available ? p_length : available;
	if (to_copy > 0) {
		std::memcpy(p_dst, data.ptr() + pos, size_t(to_copy));
	}
	pos += to_copy;
	if (to_copy < p_length) {
		eofed = true;
	}
	return to_copy;
}

Error FileAccessEncrypted::get_error() const {
	return eofed ? ERR_FILE_EOF : OK;
}

void FileAccessEncrypted::flush() {
	ERR_FAIL_COND_MSG(!writing, "File has not been opened in write mode.");
}

bool FileAccessEncrypted::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	ERR_FAIL_COND_V_MSG(!writing, false, "File has not been opened in write mode.");
	if (p_length == 0) {
		return true;
	}
	ERR_FAIL_NULL_V(p_src, false);
	if (pos + p_length >= uint64_t(data.size())) {
		ERR_FAIL_COND_V(data.resize(int64_t(pos + p_length)) != OK, false);
	}
	std::memcpy(data.ptrw() + pos, p_src, size_t(p_length));
	pos += p_length;
	return true;
}

bool FileAccessEncrypted::file_exists(const String &p_name) {
	return FileAccess::open(p_name, FileAccess::READ).is_valid();
}
