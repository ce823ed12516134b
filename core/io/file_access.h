// FileAccess: the one handle through which the engine reads and writes a file, whatever backend holds it.
#pragma once

#include "core/object/ref_counted.h"
#include "core/os/error_list.h"
#include "core/string/string.h"
#include "core/object/type_info.h"
#include "core/variant/packed_arrays.h"

#include <cstdint>

// Always held through Ref<FileAccess>; the backend closes its file when the last reference goes.
// The typed reads and writes are implemented here once, on top of the backend's raw byte operations.
class FileAccess : public RefCounted {
	ZMCLASS(FileAccess, RefCounted);

public:
	enum AccessType : int32_t {
		ACCESS_RESOURCES,
		ACCESS_USERDATA,
		ACCESS_FILESYSTEM,
		ACCESS_PIPE,
		ACCESS_MAX,
	};

	// Whole values, not a free combination of bits.
	enum ModeFlags : int32_t {
		READ = 1,
		WRITE = 2,
		READ_WRITE = 3,
		WRITE_READ = 7,
		// Skips the pack registry; open clears it before the backend sees the mode.
		BYPASS_PACKS = 16,
	};

	enum CompressionMode : int32_t {
		COMPRESSION_FASTLZ,
		COMPRESSION_DEFLATE,
		COMPRESSION_ZSTD,
		COMPRESSION_GZIP,
		COMPRESSION_BROTLI,
	};

	enum UnixPermissionFlags : int32_t {
		UNIX_EXECUTE_OTHER = 0x001,
		UNIX_WRITE_OTHER = 0x002,
		UNIX_READ_OTHER = 0x004,
		UNIX_EXECUTE_GROUP = 0x008,
		UNIX_WRITE_GROUP = 0x010,
		UNIX_READ_GROUP = 0x020,
		UNIX_EXECUTE_OWNER = 0x040,
		UNIX_WRITE_OWNER = 0x080,
		UNIX_READ_OWNER = 0x100,
		UNIX_RESTRICTED_DELETE = 0x200,
		UNIX_SET_GROUP_ID = 0x400,
		UNIX_SET_USER_ID = 0x800,
	};

	using CreateFunc = Ref<FileAccess> (*)();

private:
	static inline CreateFunc create_func[ACCESS_MAX] = {};

	bool big_endian = false;
	AccessType access_type = ACCESS_FILESYSTEM;
	bool is_temporary = false;
	bool keep_temporary = false;
	String temporary_path;

	template <typename T>
	static Ref<FileAccess> _create_builtin() {
		return Ref<FileAccess>(memnew<T>());
	}

	static bool _is_in_pack(const String &p_path);

	// The error of the calling thread's last script-level open.
	static thread_local Error last_file_open_error;

	// The older store signatures returned nothing.
	template <auto M, typename... Args>
	void _store_discarding(Args... p_args) {
		(this->*M)(p_args...);
	}

protected:
	static void _bind_methods();
	static void _bind_compat_methods();

	// Bytes the backend has already read ahead, readable in place, so that line reads need no
	// call per byte. Skipping them must leave the file as that many successful get_8 calls would;
	// a backend that cannot promise this offers none.
	virtual uint64_t _peek_read_ahead(const uint8_t *&r_bytes) const {
		r_bytes = nullptr;
		return 0;
	}
	virtual void _skip_read_ahead(uint64_t) const {}
	// Reads one byte; false when none could be read. The line and token readers stop on this rather
	// than on eof_reached after the read, which some backends (memory files) report as soon as the
	// last byte has been read.
	bool _read_byte(uint8_t &r_byte) const { return !eof_reached() && get_buffer(&r_byte, 1) == 1; }

public:
	// Set by the binary resource loader from its file header: get_real then reads doubles.
	bool reals_are_double = false;

	~FileAccess() override;

	// The backend's operations on a path; the static forms below route to them.
	virtual UnixPermissionFlags _get_unix_permissions(const String &p_path) = 0;
	virtual Error _set_unix_permissions(const String &p_path, UnixPermissionFlags p_permissions) = 0;
	virtual bool _get_hidden_attribute(const String &p_path) = 0;
	virtual Error _set_hidden_attribute(const String &p_path, bool p_hidden) = 0;
	virtual bool _get_read_only_attribute(const String &p_path) = 0;
	virtual Error _set_read_only_attribute(const String &p_path, bool p_ro) = 0;
	virtual PackedByteArray _get_extended_attribute(const String &p_path, const String &p_attribute_name);
	virtual Error _set_extended_attribute(const String &p_path, const String &p_attribute_name,
			const PackedByteArray &p_data);
	virtual Error _remove_extended_attribute(const String &p_path, const String &p_attribute_name);
	virtual PackedStringArray _get_extended_attributes_list(const String &p_path);

	virtual String resolve_path(const String &p_path) const;
	virtual Error open_internal(const String &p_path, int p_mode_flags) = 0;
	virtual uint64_t _get_modified_time(const String &p_file) = 0;
	virtual uint64_t _get_access_time(const String &p_file) = 0;
	virtual int64_t _get_size(const String &p_file) = 0;
	virtual void _set_access_type(AccessType p_access) { access_type = p_access; }

	virtual bool is_open() const = 0;
	virtual String get_path() const { return String(); }
	virtual String get_path_absolute() const { return String(); }
	virtual void seek(uint64_t p_position) = 0;
	virtual void seek_end(int64_t p_position = 0) = 0;
	virtual uint64_t get_position() const = 0;
	virtual uint64_t get_length() const = 0;
	virtual bool eof_reached() const = 0;

	virtual uint8_t get_8() const;
	virtual uint16_t get_16() const;
	virtual uint32_t get_32() const;
	virtual uint64_t get_64() const;
	virtual float get_half() const;
	virtual float get_float() const;
	virtual double get_double() const;
	virtual float get_real() const;
	// Answers the count of bytes copied; all bits set after a failure.
	virtual uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const = 0;
	virtual String get_line() const;
	virtual String get_token() const;
	virtual PackedStringArray get_csv_line(const String &p_delim = ",") const;
	virtual String get_as_utf8_string() const;

	virtual void set_big_endian(bool p_big_endian) { big_endian = p_big_endian; }
	bool is_big_endian() const { return big_endian; }
	virtual Error get_error() const = 0;
	virtual Error resize(int64_t p_length) = 0;
	virtual void flush() = 0;

	virtual bool store_8(uint8_t p_value);
	virtual bool store_16(uint16_t p_value);
	virtual bool store_32(uint32_t p_value);
	virtual bool store_64(uint64_t p_value);
	virtual bool store_half(float p_value);
	virtual bool store_float(float p_value);
	virtual bool store_double(double p_value);
	virtual bool store_real(float p_value);
	virtual bool store_string(const String &p_string);
	virtual bool store_line(const String &p_line);
	virtual bool store_csv_line(const PackedStringArray &p_values, const String &p_delim = ",");
	virtual bool store_pascal_string(const String &p_string);
	virtual String get_pascal_string();
	virtual bool store_buffer(const uint8_t *p_src, uint64_t p_length) = 0;

	virtual void close() = 0;
	virtual bool file_exists(const String &p_name) = 0;
	virtual Error reopen(const String &p_path, int p_mode_flags) { return open_internal(p_path, p_mode_flags); }

	// Up to `p_length` bytes from the current position.
	PackedByteArray get_buffer(int64_t p_length) const;
	// A 32-bit length, then the value in the binary Variant encoding.
	Variant get_var(bool p_allow_objects = false) const;
	bool store_var(const Variant &p_var, bool p_full_objects = false);
	AccessType get_access_type() const { return access_type; }

	static Ref<FileAccess> create(AccessType p_access);
	static Ref<FileAccess> create_from_path(const String &p_path);
	static CreateFunc get_creator(AccessType p_access) { return create_func[p_access]; }
	static Ref<FileAccess> open(const String &p_path, int p_mode_flags, Error *r_error = nullptr);
	static bool exists(const String &p_name);
	static Ref<FileAccess> create_temp(int p_mode_flags, const String &p_prefix, const String &p_extension,
			bool p_keep, Error *r_error);

	// The platform layer registers its backends with these at start-up.
	template <typename T>
	static void make_default(AccessType p_access) {
		create_func[p_access] = _create_builtin<T>;
	}

	static PackedByteArray get_file_as_bytes(const String &p_path, Error *r_error = nullptr);
	static String get_file_as_string(const String &p_path, Error *r_error = nullptr);
	// Lowercase hexadecimal digests of a file's bytes; empty when it cannot be opened.
	static String get_md5(const String &p_path);
	static String get_sha256(const String &p_path);

	static uint64_t get_modified_time(const String &p_file);
	static uint64_t get_access_time(const String &p_file);
	static int64_t get_size(const String &p_file);
	static UnixPermissionFlags get_unix_permissions(const String &p_file);
	static Error set_unix_permissions(const String &p_file, UnixPermissionFlags p_permissions);
	static bool get_hidden_attribute(const String &p_file);
	static Error set_hidden_attribute(const String &p_file, bool p_hidden);
	static bool get_read_only_attribute(const String &p_file);
	static Error set_read_only_attribute(const String &p_file, bool p_ro);
	static PackedByteArray get_extended_attribute(const String &p_file, const String &p_attribute_name);
	static String get_extended_attribute_string(const String &p_file, const String &p_attribute_name);
	static Error set_extended_attribute(const String &p_file, const String &p_attribute_name,
			const PackedByteArray &p_data);
	static Error set_extended_attribute_string(const String &p_file, const String &p_attribute_name,
			const String &p_data);
	static Error remove_extended_attribute(const String &p_file, const String &p_attribute_name);
	static PackedStringArray get_extended_attributes_list(const String &p_file);

	// The script-level forms: openers record the calling thread's last open error.
	static Ref<FileAccess> _open(const String &p_path, ModeFlags p_mode_flags);
	static Error get_open_error();
	// A plain file wrapped in an encrypted one (mode WRITE writes, any other mode reads).
	static Ref<FileAccess> open_encrypted(const String &p_path, ModeFlags p_mode_flags, const Vector<uint8_t> &p_key,
			const Vector<uint8_t> &p_iv = Vector<uint8_t>());
	static Ref<FileAccess> open_encrypted_with_pass(const String &p_path, ModeFlags p_mode_flags, const String &p_pass);
	static Ref<FileAccess> open_compressed(const String &p_path, ModeFlags p_mode_flags,
			CompressionMode p_compress_mode = COMPRESSION_FASTLZ);
	static Ref<FileAccess> _open_encrypted_bind_compat(const String &p_path, ModeFlags p_mode_flags,
			const Vector<uint8_t> &p_key);
	static Ref<FileAccess> _create_temp(ModeFlags p_mode_flags, const String &p_prefix = String(),
			const String &p_extension = String(), bool p_keep = false);
	static Ref<FileAccess> _create_temp_bind_compat(int p_mode_flags, const String &p_prefix = String(),
			const String &p_extension = String(), bool p_keep = false);
	static PackedByteArray _get_file_as_bytes(const String &p_path);
	static String _get_file_as_string(const String &p_path);
	static BitField<UnixPermissionFlags> _get_unix_permission_flags(const String &p_file);
	static Error _set_unix_permission_flags(const String &p_file, BitField<UnixPermissionFlags> p_permissions);
	// The whole file from its first byte; the position is kept.
	String get_as_text() const;
	String _get_as_text_bind_compat(bool p_skip_cr = false) const;
	bool _store_buffer(const PackedByteArray &p_buffer);
	void _store_buffer_bind_compat(const PackedByteArray &p_buffer);
};

VARIANT_ENUM_CAST(FileAccess::ModeFlags)
VARIANT_ENUM_CAST(FileAccess::CompressionMode)
VARIANT_BITFIELD_CAST(FileAccess::UnixPermissionFlags)
