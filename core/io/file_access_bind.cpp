// FileAccess as scripts see it: the script-level openers, conveniences and the class registration.
#include "core/io/file_access.h"

#include "core/io/file_access_compressed.h"
#include "core/io/file_access_encrypted.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_templates.h"

thread_local Error FileAccess::last_file_open_error = OK;

Ref<FileAccess> FileAccess::_open(const String &p_path, ModeFlags p_mode_flags) {
	Error err = OK;
	Ref<FileAccess> file = open(p_path, p_mode_flags, &err);
	last_file_open_error = err;
	if (err != OK) {
		return Ref<FileAccess>();
	}
	return file;
}

Error FileAccess::get_open_error() {
	return last_file_open_error;
}

namespace {

// The plain open, then `p_wrap` on a new encrypted object; the thread's open error records either.
template <typename Wrap>
Ref<FileAccess> file_access_open_encrypted_with(const String &p_path, FileAccess::ModeFlags p_mode_flags,
		Error &r_error, Wrap &&p_wrap) {
	Ref<FileAccess> file = FileAccess::open(p_path, p_mode_flags, &r_error);
	if (r_error != OK || file.is_null()) {
		return Ref<FileAccess>();
	}
	Ref<FileAccessEncrypted> encrypted;
	encrypted.instantiate();
	const FileAccessEncrypted::Mode mode =
			p_mode_flags == FileAccess::WRITE ? FileAccessEncrypted::MODE_WRITE_AES256 : FileAccessEncrypted::MODE_READ;
	r_error = p_wrap(encrypted, file, mode);
	if (r_error != OK) {
		return Ref<FileAccess>();
	}
	return encrypted;
}

} // namespace

Ref<FileAccess> FileAccess::open_encrypted(const String &p_path, ModeFlags p_mode_flags, const Vector<uint8_t> &p_key,
		const Vector<uint8_t> &p_iv) {
	return file_access_open_encrypted_with(p_path, p_mode_flags, last_file_open_error,
			[&](Ref<FileAccessEncrypted> &r_encrypted, const Ref<FileAccess> &p_file, FileAccessEncrypted::Mode p_mode) {
				return r_encrypted->open_and_parse(p_file, p_key, p_mode, true, p_iv);
			});
}

Ref<FileAccess> FileAccess::open_encrypted_with_pass(const String &p_path, ModeFlags p_mode_flags, const String &p_pass) {
	return file_access_open_encrypted_with(p_path, p_mode_flags, last_file_open_error,
			[&](Ref<FileAccessEncrypted> &r_encrypted, const Ref<FileAccess> &p_file, FileAccessEncrypted::Mode p_mode) {
				return r_encrypted->open_and_parse_password(p_file, p_pass, p_mode);
			});
}

Ref<FileAccess> FileAccess::_open_encrypted_bind_compat(const String &p_path, ModeFlags p_mode_flags,
		const Vector<uint8_t> &p_key) {
	return open_encrypted(p_path, p_mode_flags, p_key, Vector<uint8_t>());
}

Ref<FileAccess> FileAccess::open_compressed(const String &p_path, ModeFlags p_mode_flags, CompressionMode p_compress_mode) {
	Ref<FileAccessCompressed> compressed;
	compressed.instantiate();
	compressed->set_format("ZCPF", Compression::Mode(p_compress_mode), 4096);
	last_file_open_error = compressed->open_internal(p_path, p_mode_flags);
	if (last_file_open_error != OK) {
		return Ref<FileAccess>();
	}
	return compressed;
}

Ref<FileAccess> FileAccess::_create_temp(ModeFlags p_mode_flags, const String &p_prefix, const String &p_extension,
		bool p_keep) {
	return create_temp(p_mode_flags, p_prefix, p_extension, p_keep, &last_file_open_error);
}

Ref<FileAccess> FileAccess::_create_temp_bind_compat(int p_mode_flags, const String &p_prefix,
		const String &p_extension, bool p_keep) {
	return create_temp(p_mode_flags, p_prefix, p_extension, p_keep, &last_file_open_error);
}

PackedByteArray FileAccess::_get_file_as_bytes(const String &p_path) {
	return get_file_as_bytes(p_path, &last_file_open_error);
}

String FileAccess::_get_file_as_string(const String &p_path) {
	Error err = OK;
	const PackedByteArray data = get_file_as_bytes(p_path, &err);
	last_file_open_error = err;
	if (err != OK) {
		return String();
	}
	String text;
	text.append_utf8(reinterpret_cast<const char *>(data.ptr()), static_cast<int>(data.size()));
	return text;
}

BitField<FileAccess::UnixPermissionFlags> FileAccess::_get_unix_permission_flags(const String &p_file) {
	return BitField<UnixPermissionFlags>(get_unix_permissions(p_file));
}

Error FileAccess::_set_unix_permission_flags(const String &p_file, BitField<UnixPermissionFlags> p_permissions) {
	return set_unix_permissions(p_file, static_cast<UnixPermissionFlags>(int64_t(p_permissions)));
}

String FileAccess::get_as_text() const {
	const uint64_t position = get_position();
	FileAccess *self = const_cast<FileAccess *>(this);
	self->seek(0);
	const String text = get_as_utf8_string();
	self->seek(position);
	return text;
}

String FileAccess::_get_as_text_bind_compat(bool p_skip_cr) const {
	const String text = get_as_text();
	return p_skip_cr ? text.remove_char('\r') : text;
}

bool FileAccess::_store_buffer(const PackedByteArray &p_buffer) {
	if (p_buffer.is_empty()) {
		return true;
	}
	return store_buffer(p_buffer.ptr(), static_cast<uint64_t>(p_buffer.size()));
}

void FileAccess::_store_buffer_bind_compat(const PackedByteArray &p_buffer) {
	_store_buffer(p_buffer);
}

void FileAccess::_bind_methods() {
	const StringName class_name = get_class_name_static();
	// Opening and whole files.
	ClassDB::bind_static_method(class_name, D_METHOD("open", "path", "flags"), &FileAccess::_open);
	ClassDB::bind_static_method(class_name, D_METHOD("open_encrypted", "path", "mode_flags", "key", "iv"),
			&FileAccess::open_encrypted, DEFVAL(PackedByteArray()));
	ClassDB::bind_static_method(class_name, D_METHOD("open_encrypted_with_pass", "path", "mode_flags", "pass"),
			&FileAccess::open_encrypted_with_pass);
	ClassDB::bind_static_method(class_name, D_METHOD("open_compressed", "path", "mode_flags", "compression_mode"),
			&FileAccess::open_compressed, DEFVAL(0));
	ClassDB::bind_static_method(class_name, D_METHOD("get_open_error"), &FileAccess::get_open_error);
	ClassDB::bind_static_method(class_name, D_METHOD("create_temp", "mode_flags", "prefix", "extension", "keep"),
			&FileAccess::_create_temp, DEFVAL(String()), DEFVAL(String()), DEFVAL(false));
	ClassDB::bind_static_method(class_name, D_METHOD("get_file_as_bytes", "path"), &FileAccess::_get_file_as_bytes);
	ClassDB::bind_static_method(class_name, D_METHOD("get_file_as_string", "path"), &FileAccess::_get_file_as_string);

	// State and position.
	ClassDB::bind_method(D_METHOD("resize", "length"), &FileAccess::resize);
	ClassDB::bind_method(D_METHOD("flush"), &FileAccess::flush);
	ClassDB::bind_method(D_METHOD("get_path"), &FileAccess::get_path);
	ClassDB::bind_method(D_METHOD("get_path_absolute"), &FileAccess::get_path_absolute);
	ClassDB::bind_method(D_METHOD("is_open"), &FileAccess::is_open);
	ClassDB::bind_method(D_METHOD("seek", "position"), &FileAccess::seek);
	ClassDB::bind_method(D_METHOD("seek_end", "position"), &FileAccess::seek_end, DEFVAL(0));
	ClassDB::bind_method(D_METHOD("get_position"), &FileAccess::get_position);
	ClassDB::bind_method(D_METHOD("get_length"), &FileAccess::get_length);
	ClassDB::bind_method(D_METHOD("eof_reached"), &FileAccess::eof_reached);

	// Reading; get_var comes with the binary encoding of values.
	ClassDB::bind_method(D_METHOD("get_8"), &FileAccess::get_8);
	ClassDB::bind_method(D_METHOD("get_16"), &FileAccess::get_16);
	ClassDB::bind_method(D_METHOD("get_32"), &FileAccess::get_32);
	ClassDB::bind_method(D_METHOD("get_64"), &FileAccess::get_64);
	ClassDB::bind_method(D_METHOD("get_half"), &FileAccess::get_half);
	ClassDB::bind_method(D_METHOD("get_float"), &FileAccess::get_float);
	ClassDB::bind_method(D_METHOD("get_double"), &FileAccess::get_double);
	ClassDB::bind_method(D_METHOD("get_real"), &FileAccess::get_real);
	ClassDB::bind_method(D_METHOD("get_buffer", "length"),
			static_cast<PackedByteArray (FileAccess::*)(int64_t) const>(&FileAccess::get_buffer));
	ClassDB::bind_method(D_METHOD("get_line"), &FileAccess::get_line);
	ClassDB::bind_method(D_METHOD("get_csv_line", "delim"), &FileAccess::get_csv_line, DEFVAL(","));
	ClassDB::bind_method(D_METHOD("get_as_text"), &FileAccess::get_as_text);
	ClassDB::bind_static_method(class_name, D_METHOD("get_md5", "path"), &FileAccess::get_md5);
	ClassDB::bind_static_method(class_name, D_METHOD("get_sha256", "path"), &FileAccess::get_sha256);
	ClassDB::bind_method(D_METHOD("is_big_endian"), &FileAccess::is_big_endian);
	ClassDB::bind_method(D_METHOD("set_big_endian", "big_endian"), &FileAccess::set_big_endian);
	ClassDB::bind_method(D_METHOD("get_error"), &FileAccess::get_error);
	ClassDB::bind_method(D_METHOD("get_var", "allow_objects"), &FileAccess::get_var, DEFVAL(false));

	// Writing and closing.
	ClassDB::bind_method(D_METHOD("store_8", "value"), &FileAccess::store_8);
	ClassDB::bind_method(D_METHOD("store_16", "value"), &FileAccess::store_16);
	ClassDB::bind_method(D_METHOD("store_32", "value"), &FileAccess::store_32);
	ClassDB::bind_method(D_METHOD("store_64", "value"), &FileAccess::store_64);
	ClassDB::bind_method(D_METHOD("store_half", "value"), &FileAccess::store_half);
	ClassDB::bind_method(D_METHOD("store_float", "value"), &FileAccess::store_float);
	ClassDB::bind_method(D_METHOD("store_double", "value"), &FileAccess::store_double);
	ClassDB::bind_method(D_METHOD("store_real", "value"), &FileAccess::store_real);
	ClassDB::bind_method(D_METHOD("store_buffer", "buffer"), &FileAccess::_store_buffer);
	ClassDB::bind_method(D_METHOD("store_line", "line"), &FileAccess::store_line);
	ClassDB::bind_method(D_METHOD("store_csv_line", "values", "delim"), &FileAccess::store_csv_line, DEFVAL(","));
	ClassDB::bind_method(D_METHOD("store_string", "string"), &FileAccess::store_string);
	ClassDB::bind_method(D_METHOD("store_var", "value", "full_objects"), &FileAccess::store_var, DEFVAL(false));
	ClassDB::bind_method(D_METHOD("store_pascal_string", "string"), &FileAccess::store_pascal_string);
	ClassDB::bind_method(D_METHOD("get_pascal_string"), &FileAccess::get_pascal_string);
	ClassDB::bind_method(D_METHOD("close"), &FileAccess::close);

	// Static queries and attributes of a path.
	ClassDB::bind_static_method(class_name, D_METHOD("file_exists", "path"), &FileAccess::exists);
	ClassDB::bind_static_method(class_name, D_METHOD("get_modified_time", "file"), &FileAccess::get_modified_time);
	ClassDB::bind_static_method(class_name, D_METHOD("get_access_time", "file"), &FileAccess::get_access_time);
	ClassDB::bind_static_method(class_name, D_METHOD("get_size", "file"), &FileAccess::get_size);
	ClassDB::bind_static_method(class_name, D_METHOD("get_unix_permissions", "file"),
			&FileAccess::_get_unix_permission_flags);
	ClassDB::bind_static_method(class_name, D_METHOD("set_unix_permissions", "file", "permissions"),
			&FileAccess::_set_unix_permission_flags);
	ClassDB::bind_static_method(class_name, D_METHOD("get_hidden_attribute", "file"),
			&FileAccess::get_hidden_attribute);
	ClassDB::bind_static_method(class_name, D_METHOD("set_hidden_attribute", "file", "hidden"),
			&FileAccess::set_hidden_attribute);
	ClassDB::bind_static_method(class_name, D_METHOD("set_read_only_attribute", "file", "ro"),
			&FileAccess::set_read_only_attribute);
	ClassDB::bind_static_method(class_name, D_METHOD("get_read_only_attribute", "file"),
			&FileAccess::get_read_only_attribute);
	ClassDB::bind_static_method(class_name, D_METHOD("get_extended_attribute", "file", "attribute_name"),
			&FileAccess::get_extended_attribute);
	ClassDB::bind_static_method(class_name, D_METHOD("get_extended_attribute_string", "file", "attribute_name"),
			&FileAccess::get_extended_attribute_string);
	ClassDB::bind_static_method(class_name, D_METHOD("set_extended_attribute", "file", "attribute_name", "data"),
			&FileAccess::set_extended_attribute);
	ClassDB::bind_static_method(class_name,
			D_METHOD("set_extended_attribute_string", "file", "attribute_name", "data"),
			&FileAccess::set_extended_attribute_string);
	ClassDB::bind_static_method(class_name, D_METHOD("remove_extended_attribute", "file", "attribute_name"),
			&FileAccess::remove_extended_attribute);
	ClassDB::bind_static_method(class_name, D_METHOD("get_extended_attributes_list", "file"),
			&FileAccess::get_extended_attributes_list);

	ADD_PROPERTY(PropertyInfo(Variant::BOOL, "big_endian"), "set_big_endian", "is_big_endian");

	BIND_ENUM_CONSTANT(READ);
	BIND_ENUM_CONSTANT(WRITE);
	BIND_ENUM_CONSTANT(READ_WRITE);
	BIND_ENUM_CONSTANT(WRITE_READ);

	BIND_ENUM_CONSTANT(COMPRESSION_FASTLZ);
	BIND_ENUM_CONSTANT(COMPRESSION_DEFLATE);
	BIND_ENUM_CONSTANT(COMPRESSION_ZSTD);
	BIND_ENUM_CONSTANT(COMPRESSION_GZIP);
	BIND_ENUM_CONSTANT(COMPRESSION_BROTLI);

	BIND_BITFIELD_FLAG(UNIX_READ_OWNER);
	BIND_BITFIELD_FLAG(UNIX_WRITE_OWNER);
	BIND_BITFIELD_FLAG(UNIX_EXECUTE_OWNER);
	BIND_BITFIELD_FLAG(UNIX_READ_GROUP);
	BIND_BITFIELD_FLAG(UNIX_WRITE_GROUP);
	BIND_BITFIELD_FLAG(UNIX_EXECUTE_GROUP);
	BIND_BITFIELD_FLAG(UNIX_READ_OTHER);
	BIND_BITFIELD_FLAG(UNIX_WRITE_OTHER);
	BIND_BITFIELD_FLAG(UNIX_EXECUTE_OTHER);
	BIND_BITFIELD_FLAG(UNIX_SET_USER_ID);
	BIND_BITFIELD_FLAG(UNIX_SET_GROUP_ID);
	BIND_BITFIELD_FLAG(UNIX_RESTRICTED_DELETE);
}

void FileAccess::_bind_compat_methods() {
	MethodBind *open_encrypted_bind = create_static_method_bind(&FileAccess::_open_encrypted_bind_compat);
	open_encrypted_bind->set_instance_class(get_class_name_static());
	binder_detail::file_method_bind(open_encrypted_bind, true, "open_encrypted");
	MethodBind *create_temp_bind = create_static_method_bind(&FileAccess::_create_temp_bind_compat);
	create_temp_bind->set_instance_class(get_class_name_static());
	binder_detail::file_method_bind(create_temp_bind, true, "create_temp", String(), String(), false);

	ClassDB::bind_compatibility_method(D_METHOD("store_8", "value"), &FileAccess::_store_discarding<&FileAccess::store_8, uint8_t>);
	ClassDB::bind_compatibility_method(D_METHOD("store_16", "value"), &FileAccess::_store_discarding<&FileAccess::store_16, uint16_t>);
	ClassDB::bind_compatibility_method(D_METHOD("store_32", "value"), &FileAccess::_store_discarding<&FileAccess::store_32, uint32_t>);
	ClassDB::bind_compatibility_method(D_METHOD("store_64", "value"), &FileAccess::_store_discarding<&FileAccess::store_64, uint64_t>);
	ClassDB::bind_compatibility_method(D_METHOD("store_half", "value"), &FileAccess::_store_discarding<&FileAccess::store_half, float>);
	ClassDB::bind_compatibility_method(D_METHOD("store_float", "value"), &FileAccess::_store_discarding<&FileAccess::store_float, float>);
	ClassDB::bind_compatibility_method(D_METHOD("store_double", "value"), &FileAccess::_store_discarding<&FileAccess::store_double, double>);
	ClassDB::bind_compatibility_method(D_METHOD("store_real", "value"), &FileAccess::_store_discarding<&FileAccess::store_real, float>);
	ClassDB::bind_compatibility_method(D_METHOD("store_buffer", "buffer"), &FileAccess::_store_buffer_bind_compat);
	ClassDB::bind_compatibility_method(D_METHOD("store_line", "line"), &FileAccess::_store_discarding<&FileAccess::store_line, const String &>);
	ClassDB::bind_compatibility_method(D_METHOD("store_csv_line", "values", "delim"),
			&FileAccess::_store_discarding<&FileAccess::store_csv_line, const PackedStringArray &, const String &>, DEFVAL(","));
	ClassDB::bind_compatibility_method(D_METHOD("store_string", "string"), &FileAccess::_store_discarding<&FileAccess::store_string, const String &>);
	ClassDB::bind_compatibility_method(D_METHOD("store_var", "value", "full_objects"),
			&FileAccess::_store_discarding<&FileAccess::store_var, const Variant &, bool>, DEFVAL(false));
	ClassDB::bind_compatibility_method(D_METHOD("store_pascal_string", "string"), &FileAccess::_store_discarding<&FileAccess::store_pascal_string, const String &>);
	ClassDB::bind_compatibility_method(D_METHOD("get_as_text", "skip_cr"), &FileAccess::_get_as_text_bind_compat, DEFVAL(false));
}
