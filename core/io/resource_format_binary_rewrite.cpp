// In-place rewrites of binary resource files: a new UID in the header, renamed external dependencies.
#include "core/io/resource_format_binary.h"

#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/file_access_compressed.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"

#include <cstring>

namespace {

// One rewrite: the old file read from the front, the new one written beside it under a suffix.
struct BinaryRewrite {
	String path;
	String suffix;
	Ref<FileAccess> input;
	Ref<FileAccess> output;
	uint32_t major = 0;
	uint32_t minor = 0;
	uint32_t format_version = 0;

	String output_path() const { return path + suffix; }

	// Opens both ends and copies the magic, the byte-order words and the versions; the versions are
	// checked by the caller.
	Error begin() {
		input = FileAccess::open(path, FileAccess::READ);
		ERR_FAIL_COND_V_MSG(input.is_null(), ERR_CANT_OPEN, vformat("Cannot open file '%s'.", path));
		uint8_t magic[4] = {};
		input->get_buffer(magic, 4);
		Error err = OK;
		if (memcmp(magic, "RSCC", 4) == 0) {
			Ref<FileAccessCompressed> decompressed;
			decompressed.instantiate();
			err = decompressed->open_after_magic(input);
			ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Cannot open file '%s'.", path));
			input = decompressed;
			Ref<FileAccessCompressed> compressed;
			compressed.instantiate();
			compressed->set_format("RSCC", Compression::MODE_ZSTD, 4096);
			err = compressed->open_internal(output_path(), FileAccess::WRITE);
			ERR_FAIL_COND_V_MSG(err, ERR_FILE_CORRUPT, vformat("Cannot create file '%s%s'.", path, suffix));
			output = compressed;
		} else if (memcmp(magic, "RSRC", 4) == 0) {
			output = FileAccess::open(output_path(), FileAccess::WRITE);
			ERR_FAIL_COND_V_MSG(output.is_null(), ERR_CANT_CREATE, vformat("Cannot create file '%s%s'.", path, suffix));
			output->store_buffer(reinterpret_cast<const uint8_t *>("RSRC"), 4);
		} else {
			return ERR_FILE_UNRECOGNIZED;
		}
		const bool big_endian = input->get_32() != 0;
		const bool real_64 = input->get_32() != 0;
		input->set_big_endian(big_endian);
		output->store_32(big_endian ? 1 : 0);
		output->store_32(real_64 ? 1 : 0);
		output->set_big_endian(big_endian);
		major = input->get_32();
		minor = input->get_32();
		format_version = input->get_32();
		return OK;
	}

	bool version_refused() const {
		if (format_version <= BinaryResourceParser::FORMAT_VERSION && major <= BinaryResourceParser::ENGINE_MAJOR) {
			return false;
		}
		ERR_PRINT(vformat("File '%s' can't be loaded, as it uses a format version (%d) or engine version (%d.%d) which "
						  "are not supported by your engine version (%s).",
				path, int64_t(format_version), int64_t(major), int64_t(minor), "4.7"));
		return true;
	}

	void write_versions() {
		output->store_32(major);
		output->store_32(minor);
		output->store_32(format_version);
	}

	// A counted string is copied as it was stored; a count the rest of the input cannot hold is corrupt.
	bool copy_counted_string() {
		const uint32_t length = input->get_32();
		const uint64_t remaining = input->get_length() - std::min(input->get_length(), input->get_position());
		if (length >= 0x80000000u || length > remaining) {
			return false;
		}
		Vector<uint8_t> bytes;
		bytes.resize(length);
		input->get_buffer(bytes.ptrw(), length);
		output->store_32(length);
		output->store_buffer(bytes.ptr(), length);
		return true;
	}

	String read_counted_string() {
		const uint32_t length = input->get_32();
		const uint64_t remaining = input->get_length() - std::min(input->get_length(), input->get_position());
		if (length == 0 || length >= 0x80000000u || length > remaining) {
			return String();
		}
		Vector<uint8_t> bytes;
		bytes.resize(length);
		const uint64_t read = input->get_buffer(bytes.ptrw(), length);
		return String::utf8(reinterpret_cast<const char *>(bytes.ptr()), int(read));
	}

	void write_counted_string(const String &p_text) {
		const CharString utf8 = p_text.utf8();
		output->store_32(uint32_t(utf8.length() + 1));
		output->store_buffer(reinterpret_cast<const uint8_t *>(utf8.get_data()), uint64_t(utf8.length() + 1));
	}

	void copy_rest() {
		uint8_t buffer[4096];
		while (true) {
			const uint64_t read = input->get_buffer(buffer, sizeof(buffer));
			if (read == 0) {
				break;
			}
			output->store_buffer(buffer, read);
		}
	}

	void abandon() {
		output.unref();
		DirAccess::remove_absolute(output_path());
	}

	// The new file replaces the old one in one rename: a failure leaves the old file as it was.
	Error finish() {
		input.unref();
		const Error output_error = output->get_error();
		if (output_error != OK && output_error != ERR_FILE_EOF) {
			return ERR_CANT_CREATE;
		}
		output.unref();
		Ref<DirAccess> dir = DirAccess::create_from_path(path);
		const Error err = dir.is_valid() ? dir->rename(output_path(), path) : ERR_CANT_CREATE;
		if (err != OK) {
			DirAccess::remove_absolute(output_path());
			ERR_FAIL_V_MSG(ERR_CANT_CREATE, vformat("Cannot replace '%s' with its rewritten copy.", path));
		}
		return OK;
	}
};

String rewrite_local_path(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? settings->localize_path(p_path) : p_path;
}

} // namespace

Error BinaryResourceWriter::set_uid(const String &p_path, ResourceUID::ID p_uid) {
	BinaryRewrite rewrite;
	rewrite.path = p_path;
	rewrite.suffix = ".uidren";
	Error err = rewrite.begin();
	if (err != OK) {
		return err;
	}
	if (rewrite.format_version == 0) {
		rewrite.abandon();
		WARN_PRINT(vformat("This file is old, so it does not support UIDs, opening and resaving '%s'.", p_path));
		return ERR_UNAVAILABLE;
	}
	if (rewrite.version_refused()) {
		rewrite.abandon();
		return ERR_FILE_UNRECOGNIZED;
	}
	rewrite.write_versions();
	if (!rewrite.copy_counted_string()) {
		rewrite.abandon();
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("Premature end of file (EOF): '%s'.", p_path));
	}
	rewrite.output->store_64(rewrite.input->get_64());
	const uint32_t flags = rewrite.input->get_32();
	rewrite.input->get_64();
	rewrite.output->store_32(flags | BinaryResourceParser::HEADER_FLAG_UIDS);
	rewrite.output->store_64(uint64_t(p_uid));
	if ((flags & BinaryResourceParser::HEADER_FLAG_SCRIPT_CLASS) && !rewrite.copy_counted_string()) {
		rewrite.abandon();
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("Premature end of file (EOF): '%s'.", p_path));
	}
	rewrite.copy_rest();
	return rewrite.finish();
}

// The oldest format is loaded with the renames applied and saved again.
static Error binary_resave_with_renames(const String &p_path, const HashMap<String, String> &p_map) {
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	ERR_FAIL_COND_V_MSG(err != OK, ERR_FILE_CANT_OPEN, vformat("Cannot open file '%s'.", p_path));
	BinaryResourceParser parser;
	parser.file_path = rewrite_local_path(p_path);
	parser.resource_path = parser.file_path;
	parser.path_rewrites = p_map;
	parser.open(file);
	if (parser.load() != OK) {
		return ERR_FILE_CORRUPT;
	}
	const Ref<Resource> resource = parser.main_resource;
	ERR_FAIL_COND_V(resource.is_null(), ERR_FILE_CORRUPT);
	BinaryResourceWriter writer;
	return writer.save(p_path, resource);
}

Error ResourceFormatLoaderBinary::rename_dependencies(const String &p_path, const HashMap<String, String> &p_map) {
	BinaryRewrite rewrite;
	rewrite.path = p_path;
	rewrite.suffix = ".depren";
	Error err = rewrite.begin();
	if (err == ERR_FILE_UNRECOGNIZED) {
		ERR_FAIL_V_MSG(err, vformat("Unrecognized binary resource file '%s'.", p_path));
	}
	if (err != OK) {
		return err;
	}
	if (rewrite.format_version == 0) {
		rewrite.abandon();
		WARN_PRINT(vformat("This file is old, so it can't refactor dependencies, opening and resaving '%s'.", p_path));
		rewrite.input.unref();
		return binary_resave_with_renames(p_path, p_map);
	}
	if (rewrite.version_refused()) {
		rewrite.abandon();
		return ERR_FILE_UNRECOGNIZED;
	}
	const Ref<FileAccess> &in = rewrite.input;
	const Ref<FileAccess> &out = rewrite.output;
	const auto corrupt = [&rewrite, &p_path]() {
		rewrite.abandon();
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("Premature end of file (EOF): '%s'.", p_path));
	};
	rewrite.write_versions();
	if (!rewrite.copy_counted_string()) {
		return corrupt();
	}
	const uint64_t metadata_position = out->get_position();
	const uint64_t import_metadata_offset = in->get_64();
	out->store_64(0);
	const uint32_t flags = in->get_32();
	out->store_32(flags);
	out->store_64(in->get_64());
	if ((flags & BinaryResourceParser::HEADER_FLAG_SCRIPT_CLASS) && !rewrite.copy_counted_string()) {
		return corrupt();
	}
	for (int i = 0; i < 11; i++) {
		out->store_32(0);
		in->get_32();
	}
	const uint32_t string_count = in->get_32();
	out->store_32(string_count);
	for (uint32_t i = 0; i < string_count; i++) {
		if (!rewrite.copy_counted_string()) {
			return corrupt();
		}
	}
	const String base_dir = rewrite_local_path(p_path).get_base_dir();
	const uint32_t external_count = in->get_32();
	out->store_32(external_count);
	for (uint32_t i = 0; i < external_count && !in->eof_reached(); i++) {
		const String type = rewrite.read_counted_string();
		String path = rewrite.read_counted_string();
		if (flags & BinaryResourceParser::HEADER_FLAG_UIDS) {
			const ResourceUID::ID uid = ResourceUID::ID(in->get_64());
			if (uid != ResourceUID::INVALID_ID && ResourceUID::get_singleton()->has_id(uid)) {
				path = ResourceUID::get_singleton()->get_id_path(uid);
			}
		}
		// Only a relative path is taken from the file's directory: absolute and "user://" paths stay.
		bool relative = false;
		if (!path.begins_with("res://") && path.find("://") == -1 && path.is_relative_path()) {
			path = base_dir.path_join(path).simplify_path();
			relative = true;
		}
		const String *renamed = p_map.getptr(path);
		if (renamed != nullptr) {
			path = *renamed;
		}
		rewrite.write_counted_string(type);
		rewrite.write_counted_string(relative ? base_dir.relative_path_to_file(path) : path);
		if (flags & BinaryResourceParser::HEADER_FLAG_UIDS) {
			out->store_64(uint64_t(ResourceSaver::get_resource_id_for_path(path)));
		}
	}
	if (in->eof_reached()) {
		return corrupt();
	}
	const int64_t size_change = int64_t(out->get_position()) - int64_t(in->get_position());
	const uint32_t internal_count = in->get_32();
	out->store_32(internal_count);
	for (uint32_t i = 0; i < internal_count && !in->eof_reached(); i++) {
		if (!rewrite.copy_counted_string()) {
			return corrupt();
		}
		out->store_64(uint64_t(int64_t(in->get_64()) + size_change));
	}
	if (in->eof_reached()) {
		return corrupt();
	}
	rewrite.copy_rest();
	out->seek(metadata_position);
	out->store_64(uint64_t(int64_t(import_metadata_offset) + size_change));
	return rewrite.finish();
}
