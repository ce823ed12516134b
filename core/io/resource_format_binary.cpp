// The binary resource reader: header, tables, value decoding and the loader's queries.
#include "core/io/resource_format_binary.h"

#include "core/config/project_settings.h"
#include "core/io/file_access_compressed.h"
#include "core/math/aabb.h"
#include "core/math/color.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2i.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/object/class_db.h"
#include "core/os/error_macros.h"
#include "core/string/node_path.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/dictionary.h"
#include "core/variant/signal.h"
#include "core/variant/variant_format.h"

#include <algorithm>
#include <cstring>

namespace {

enum BinaryValueTag : uint32_t {
	TAG_NIL = 1,
	TAG_BOOL = 2,
	TAG_INT = 3,
	TAG_FLOAT = 4,
	TAG_STRING = 5,
	TAG_VECTOR2 = 10,
	TAG_RECT2 = 11,
	TAG_VECTOR3 = 12,
	TAG_PLANE = 13,
	TAG_QUATERNION = 14,
	TAG_AABB = 15,
	TAG_BASIS = 16,
	TAG_TRANSFORM3D = 17,
	TAG_TRANSFORM2D = 18,
	TAG_COLOR = 20,
	TAG_NODE_PATH = 22,
	TAG_RID = 23,
	TAG_OBJECT = 24,
	TAG_DICTIONARY = 26,
	TAG_ARRAY = 30,
	TAG_PACKED_BYTE_ARRAY = 31,
	TAG_PACKED_INT32_ARRAY = 32,
	TAG_PACKED_FLOAT32_ARRAY = 33,
	TAG_PACKED_STRING_ARRAY = 34,
	TAG_PACKED_VECTOR3_ARRAY = 35,
	TAG_PACKED_COLOR_ARRAY = 36,
	TAG_PACKED_VECTOR2_ARRAY = 37,
	TAG_INT64 = 40,
	TAG_DOUBLE = 41,
	TAG_CALLABLE = 42,
	TAG_SIGNAL = 43,
	TAG_STRING_NAME = 44,
	TAG_VECTOR2I = 45,
	TAG_RECT2I = 46,
	TAG_VECTOR3I = 47,
	TAG_PACKED_INT64_ARRAY = 48,
	TAG_PACKED_FLOAT64_ARRAY = 49,
	TAG_VECTOR4 = 50,
	TAG_VECTOR4I = 51,
	TAG_PROJECTION = 52,
	TAG_PACKED_VECTOR4_ARRAY = 53,
};

enum BinaryObjectReference : uint32_t {
	REF_EMPTY = 0,
	REF_EXTERNAL_PATH = 1,
	REF_INTERNAL = 2,
	REF_EXTERNAL_INDEX = 3,
};

String binary_local_path(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? settings->localize_path(p_path) : p_path;
}

// A relative external path is taken from the directory of the file that names it.
String binary_resolve_relative(const String &p_path, const String &p_resource_path) {
	if (p_path.find("://") == -1 && p_path.is_relative_path()) {
		return binary_local_path(p_resource_path.get_base_dir().path_join(p_path));
	}
	return p_path;
}

Vector3 binary_read_vector3(const Ref<FileAccess> &p_file) {
	const float x = p_file->get_real();
	const float y = p_file->get_real();
	return Vector3(x, y, p_file->get_real());
}

Color binary_read_color(const Ref<FileAccess> &p_file) {
	const float r = p_file->get_float();
	const float g = p_file->get_float();
	const float b = p_file->get_float();
	return Color(r, g, b, p_file->get_float());
}

// Fills a packed array of numbers element by element, each through p_read.
template <typename T, typename Read>
Vector<T> binary_read_elements(uint32_t p_count, Read p_read) {
	Vector<T> values;
	values.resize(p_count);
	T *write = values.ptrw();
	for (uint32_t i = 0; i < p_count; i++) {
		write[i] = p_read();
	}
	return values;
}

} // namespace

// ---- Primitive reads ----

uint64_t BinaryResourceParser::_remaining() const {
	const uint64_t length = file->get_length();
	const uint64_t position = file->get_position();
	return position >= length ? 0 : length - position;
}

bool BinaryResourceParser::_count_exceeds_file(uint64_t p_count, uint64_t p_element_size) const {
	return p_element_size != 0 && p_count > _remaining() / p_element_size;
}

String BinaryResourceParser::_read_utf8(uint32_t p_length) {
	if (p_length == 0) {
		return String();
	}
	if (p_length >= 0x80000000u || _count_exceeds_file(p_length, 1)) {
		error = ERR_FILE_CORRUPT;
		ERR_FAIL_V_MSG(String(), vformat("String of %d bytes past the end of '%s'.", int64_t(p_length), file_path));
	}
	if (uint32_t(scratch.size()) < p_length) {
		scratch.resize(p_length);
	}
	const uint64_t read = file->get_buffer(scratch.ptrw(), p_length);
	return String::utf8(reinterpret_cast<const char *>(scratch.ptr()), int(read));
}

String BinaryResourceParser::read_counted_string() {
	return _read_utf8(file->get_32());
}

StringName BinaryResourceParser::read_name() {
	const uint32_t word = file->get_32();
	if (word & 0x80000000u) {
		return StringName(_read_utf8(word & 0x7FFFFFFFu));
	}
	if (word >= uint32_t(string_table.size())) {
		error = ERR_FILE_CORRUPT;
		ERR_FAIL_V_MSG(StringName(), vformat("String index %d past the string table of '%s'.", int64_t(word), file_path));
	}
	return string_table[int(word)];
}

// ---- Values ----

Error BinaryResourceParser::parse_variant(Variant &r_value) {
	const uint32_t tag = file->get_32();
	switch (tag) {
		case TAG_NIL:
			r_value = Variant();
			break;
		case TAG_BOOL:
			r_value = file->get_32() != 0;
			break;
		case TAG_INT:
			r_value = int64_t(int32_t(file->get_32()));
			break;
		case TAG_INT64:
			r_value = int64_t(file->get_64());
			break;
		case TAG_FLOAT:
			r_value = double(file->get_real());
			break;
		case TAG_DOUBLE:
			r_value = file->get_double();
			break;
		case TAG_STRING:
			r_value = read_counted_string();
			break;
		case TAG_STRING_NAME:
			r_value = StringName(read_counted_string());
			break;
		case TAG_VECTOR2: {
			const float x = file->get_real();
			r_value = Vector2(x, file->get_real());
		} break;
		case TAG_VECTOR2I: {
			const int32_t x = int32_t(file->get_32());
			r_value = Vector2i(x, int32_t(file->get_32()));
		} break;
		case TAG_RECT2: {
			const float x = file->get_real();
			const float y = file->get_real();
			const float w = file->get_real();
			r_value = Rect2(x, y, w, file->get_real());
		} break;
		case TAG_RECT2I: {
			const int32_t x = int32_t(file->get_32());
			const int32_t y = int32_t(file->get_32());
			const int32_t w = int32_t(file->get_32());
			r_value = Rect2i(x, y, w, int32_t(file->get_32()));
		} break;
		case TAG_VECTOR3:
			r_value = binary_read_vector3(file);
			break;
		case TAG_VECTOR3I: {
			const int32_t x = int32_t(file->get_32());
			const int32_t y = int32_t(file->get_32());
			r_value = Vector3i(x, y, int32_t(file->get_32()));
		} break;
		case TAG_VECTOR4:
		case TAG_QUATERNION: {
			const float x = file->get_real();
			const float y = file->get_real();
			const float z = file->get_real();
			const float w = file->get_real();
			r_value = tag == TAG_VECTOR4 ? Variant(Vector4(x, y, z, w)) : Variant(Quaternion(x, y, z, w));
		} break;
		case TAG_VECTOR4I: {
			const int32_t x = int32_t(file->get_32());
			const int32_t y = int32_t(file->get_32());
			const int32_t z = int32_t(file->get_32());
			r_value = Vector4i(x, y, z, int32_t(file->get_32()));
		} break;
		case TAG_PLANE: {
			const Vector3 normal = binary_read_vector3(file);
			r_value = Plane(normal, file->get_real());
		} break;
		case TAG_AABB: {
			const Vector3 position = binary_read_vector3(file);
			r_value = AABB(position, binary_read_vector3(file));
		} break;
		case TAG_BASIS:
		case TAG_TRANSFORM3D: {
			Transform3D transform;
			for (int i = 0; i < 3; i++) {
				transform.basis.rows[i] = binary_read_vector3(file);
			}
			if (tag == TAG_BASIS) {
				r_value = transform.basis;
				break;
			}
			transform.origin = binary_read_vector3(file);
			r_value = transform;
		} break;
		case TAG_TRANSFORM2D: {
			Transform2D transform;
			for (int i = 0; i < 3; i++) {
				const float x = file->get_real();
				transform.columns[i] = Vector2(x, file->get_real());
			}
			r_value = transform;
		} break;
		case TAG_PROJECTION: {
			Projection projection;
			for (int i = 0; i < 4; i++) {
				for (int j = 0; j < 4; j++) {
					projection.columns[i][j] = file->get_real();
				}
			}
			r_value = projection;
		} break;
		case TAG_COLOR:
			r_value = binary_read_color(file);
			break;
		case TAG_NODE_PATH: {
			const uint32_t name_count = file->get_16();
			const uint32_t sub_word = file->get_16();
			uint32_t sub_count = sub_word & 0x7FFF;
			if (format_version < 3) {
				sub_count++;
			}
			Vector<StringName> names;
			Vector<StringName> sub_names;
			for (uint32_t i = 0; i < name_count && error == OK; i++) {
				names.push_back(read_name());
			}
			for (uint32_t i = 0; i < sub_count && error == OK; i++) {
				sub_names.push_back(read_name());
			}
			if (error != OK) {
				return error;
			}
			r_value = NodePath(names, sub_names, (sub_word & 0x8000) != 0);
		} break;
		case TAG_RID:
			r_value = int64_t(file->get_32());
			break;
		case TAG_OBJECT:
			return _parse_object(r_value);
		case TAG_CALLABLE:
			r_value = Callable();
			break;
		case TAG_SIGNAL:
			r_value = Signal();
			break;
		case TAG_DICTIONARY:
		case TAG_ARRAY:
			return _parse_container(tag, r_value);
		case TAG_PACKED_BYTE_ARRAY:
		case TAG_PACKED_INT32_ARRAY:
		case TAG_PACKED_FLOAT32_ARRAY:
		case TAG_PACKED_STRING_ARRAY:
		case TAG_PACKED_VECTOR3_ARRAY:
		case TAG_PACKED_COLOR_ARRAY:
		case TAG_PACKED_VECTOR2_ARRAY:
		case TAG_PACKED_INT64_ARRAY:
		case TAG_PACKED_FLOAT64_ARRAY:
		case TAG_PACKED_VECTOR4_ARRAY:
			return _parse_packed(tag, r_value);
		default:
			ERR_FAIL_V(ERR_FILE_CORRUPT);
	}
	// A string that failed its checks set the error; a read past the end leaves the handle at its end.
	if (error != OK) {
		return error;
	}
	return OK;
}

Error BinaryResourceParser::_parse_container(uint32_t p_tag, Variant &r_value) {
	// Nesting is bounded so that a hostile file cannot exhaust the stack.
	if (nesting >= MAX_NESTING) {
		error = ERR_FILE_CORRUPT;
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("Values nested deeper than %d in '%s'.", int64_t(MAX_NESTING), file_path));
	}
	const uint32_t count = file->get_32() & 0x7FFFFFFFu;
	// Every encoded value has at least its 4-byte tag.
	const uint64_t element_size = p_tag == TAG_DICTIONARY ? 8 : 4;
	if (_count_exceeds_file(count, element_size)) {
		error = ERR_FILE_CORRUPT;
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("Container of %d values past the end of '%s'.", int64_t(count), file_path));
	}
	nesting++;
	Error err = OK;
	if (p_tag == TAG_DICTIONARY) {
		Dictionary dictionary;
		for (uint32_t i = 0; i < count && err == OK; i++) {
			Variant key;
			Variant value;
			err = parse_variant(key);
			if (err == OK) {
				err = parse_variant(value);
			}
			if (err == OK) {
				dictionary[key] = value;
			}
		}
		r_value = dictionary;
	} else {
		Array array;
		array.resize(int(count));
		for (uint32_t i = 0; i < count && err == OK; i++) {
			Variant element;
			err = parse_variant(element);
			array.set(int(i), element);
		}
		r_value = array;
	}
	nesting--;
	if (err != OK) {
		r_value = Variant();
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, "Error when trying to parse Variant.");
	}
	return OK;
}

Error BinaryResourceParser::_parse_packed(uint32_t p_tag, Variant &r_value) {
	const uint32_t count = file->get_32();
	const uint64_t real_size = file->reals_are_double ? 8 : 4;
	uint64_t element_size = 4;
	switch (p_tag) {
		case TAG_PACKED_BYTE_ARRAY:
			element_size = 1;
			break;
		case TAG_PACKED_INT64_ARRAY:
		case TAG_PACKED_FLOAT64_ARRAY:
			element_size = 8;
			break;
		case TAG_PACKED_VECTOR2_ARRAY:
			element_size = 2 * real_size;
			break;
		case TAG_PACKED_VECTOR3_ARRAY:
			element_size = 3 * real_size;
			break;
		case TAG_PACKED_VECTOR4_ARRAY:
			element_size = 4 * real_size;
			break;
		case TAG_PACKED_COLOR_ARRAY:
			element_size = 16;
			break;
		default:
			break;
	}
	// Nothing is allocated for a count the rest of the file cannot hold.
	if (count >= 0x80000000u || _count_exceeds_file(count, element_size)) {
		error = ERR_FILE_CORRUPT;
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("Packed array of %d elements past the end of '%s'.", int64_t(count), file_path));
	}
	const Ref<FileAccess> &f = file;
	switch (p_tag) {
		case TAG_PACKED_BYTE_ARRAY: {
			Vector<uint8_t> bytes;
			bytes.resize(count);
			file->get_buffer(bytes.ptrw(), count);
			for (uint32_t pad = count % 4 ? 4 - count % 4 : 0; pad > 0; pad--) {
				file->get_8();
			}
			r_value = PackedByteArray(bytes);
		} break;
		case TAG_PACKED_INT32_ARRAY:
			r_value = PackedInt32Array(binary_read_elements<int32_t>(count, [&f] { return int32_t(f->get_32()); }));
			break;
		case TAG_PACKED_INT64_ARRAY:
			r_value = PackedInt64Array(binary_read_elements<int64_t>(count, [&f] { return int64_t(f->get_64()); }));
			break;
		case TAG_PACKED_FLOAT32_ARRAY:
			r_value = PackedFloat32Array(binary_read_elements<float>(count, [&f] { return f->get_float(); }));
			break;
		case TAG_PACKED_FLOAT64_ARRAY:
			r_value = PackedFloat64Array(binary_read_elements<double>(count, [&f] { return f->get_double(); }));
			break;
		case TAG_PACKED_STRING_ARRAY: {
			Vector<String> strings;
			for (uint32_t i = 0; i < count && error == OK; i++) {
				strings.push_back(read_counted_string());
			}
			r_value = PackedStringArray(strings);
		} break;
		case TAG_PACKED_VECTOR2_ARRAY:
			r_value = PackedVector2Array(binary_read_elements<Vector2>(count, [&f] {
				const float x = f->get_real();
				return Vector2(x, f->get_real());
			}));
			break;
		case TAG_PACKED_VECTOR3_ARRAY:
			r_value = PackedVector3Array(binary_read_elements<Vector3>(count, [&f] { return binary_read_vector3(f); }));
			break;
		case TAG_PACKED_VECTOR4_ARRAY:
			r_value = PackedVector4Array(binary_read_elements<Vector4>(count, [&f] {
				const float x = f->get_real();
				const float y = f->get_real();
				const float z = f->get_real();
				return Vector4(x, y, z, f->get_real());
			}));
			break;
		case TAG_PACKED_COLOR_ARRAY:
			r_value = PackedColorArray(binary_read_elements<Color>(count, [&f] { return binary_read_color(f); }));
			break;
		default:
			break;
	}
	return error;
}

Error BinaryResourceParser::_parse_object(Variant &r_value) {
	const uint32_t kind = file->get_32();
	switch (kind) {
		case REF_EMPTY:
			return OK;
		case REF_EXTERNAL_PATH: {
			const String type = read_counted_string();
			String path = binary_resolve_relative(read_counted_string(), resource_path);
			if (error != OK) {
				return error;
			}
			const String *rewritten = path_rewrites.getptr(path);
			if (rewritten != nullptr) {
				path = *rewritten;
			}
			Ref<Resource> resource = ResourceLoader::load(path, type, external_cache_mode);
			if (resource.is_null()) {
				WARN_PRINT(vformat("Couldn't load resource: %s.", path));
			}
			r_value = resource;
			return OK;
		}
		case REF_INTERNAL: {
			const uint32_t index = file->get_32();
			String path;
			if (subresource_ids) {
				ERR_FAIL_INDEX_V((int)index, internal_resources.size(), ERR_PARSE_ERROR);
				path = internal_resources[int(index)].path;
			} else {
				path = resource_path + "::" + uint_to_string(index);
			}
			const Ref<Resource> *found = subresources.getptr(path);
			if (found == nullptr) {
				WARN_PRINT(vformat("Couldn't load resource (no cache): %s.", path));
				r_value = Variant();
				return OK;
			}
			r_value = *found;
			return OK;
		}
		case REF_EXTERNAL_INDEX: {
			const int32_t index = int32_t(file->get_32());
			if (index < 0 || index >= external_entries.size()) {
				WARN_PRINT("Broken external resource! (index out of size)");
				r_value = Variant();
				return OK;
			}
			const ExternalEntry &entry = external_entries[index];
			if (entry.load_token.is_null()) {
				return OK;
			}
			Error load_error = OK;
			const Ref<Resource> resource = ResourceLoader::_load_complete(*entry.load_token.ptr(), &load_error);
			if (resource.is_valid()) {
				r_value = resource;
				return OK;
			}
			if (ResourceLoader::is_shutting_down_tasks()) {
				return OK;
			}
			if (ResourceLoader::get_abort_on_missing_resources()) {
				error = ERR_FILE_MISSING_DEPENDENCIES;
				ERR_FAIL_V_MSG(error, vformat("Can't load dependency: '%s'.", entry.path));
			}
			ResourceLoader::report_dependency_error(file_path, entry.path, entry.type);
			return OK;
		}
		default:
			ERR_FAIL_V(ERR_FILE_CORRUPT);
	}
}

// ---- Header and tables ----

bool BinaryResourceParser::_open_prefix(const Ref<FileAccess> &p_file, bool p_report) {
	file = p_file;
	uint8_t magic[4] = {};
	file->get_buffer(magic, 4);
	if (memcmp(magic, "RSCC", 4) == 0) {
		Ref<FileAccessCompressed> compressed;
		compressed.instantiate();
		const Error err = compressed->open_after_magic(file);
		if (err != OK) {
			error = err;
			file.unref();
			if (p_report) {
				ERR_PRINT(vformat("Failed to open binary resource file: '%s'.", file_path));
			}
			return false;
		}
		file = compressed;
	} else if (memcmp(magic, "RSRC", 4) != 0) {
		error = ERR_FILE_UNRECOGNIZED;
		file.unref();
		if (p_report) {
			ERR_PRINT(vformat("Unrecognized binary resource file: '%s'.", file_path));
		}
		return false;
	}
	const bool big_endian = file->get_32() != 0;
	file->get_32();
	file->set_big_endian(big_endian);
	const uint32_t major = file->get_32();
	const uint32_t minor = file->get_32();
	format_version = file->get_32();
	if (format_version > FORMAT_VERSION || major > ENGINE_MAJOR) {
		file.unref();
		if (p_report) {
			ERR_PRINT(vformat("File '%s' can't be loaded, as it uses a format version (%d) or engine version (%d.%d) which "
							  "are not supported by your engine version (%s).",
					file_path, int64_t(format_version), int64_t(major), int64_t(minor), "4.7"));
		}
		return false;
	}
	return true;
}

void BinaryResourceParser::open(const Ref<FileAccess> &p_file, bool p_no_resources, bool p_keep_text_paths) {
	error = OK;
	if (!_open_prefix(p_file, true)) {
		return;
	}
	main_type = read_counted_string();
	import_metadata_offset = file->get_64();
	const uint32_t flags = file->get_32();
	subresource_ids = (flags & HEADER_FLAG_SUBRESOURCE_IDS) != 0;
	file->reals_are_double = (flags & HEADER_FLAG_REAL_64) != 0;
	has_uids = (flags & HEADER_FLAG_UIDS) != 0;
	const ResourceUID::ID stored_uid = ResourceUID::ID(file->get_64());
	uid = has_uids ? stored_uid : ResourceUID::INVALID_ID;
	if (flags & HEADER_FLAG_SCRIPT_CLASS) {
		script_class = read_counted_string();
	}
	for (int i = 0; i < 11; i++) {
		file->get_32();
	}
	if (p_no_resources || error != OK) {
		return;
	}

	// The three table counts must still fit: a file cut inside its header ends here.
	if (_remaining() < 12) {
		error = ERR_FILE_CORRUPT;
	}
	// Each table entry takes at least 4 bytes: a count the file cannot hold is refused before anything is sized.
	const uint32_t string_count = error == OK ? file->get_32() : 0;
	if (_count_exceeds_file(string_count, 4)) {
		error = ERR_FILE_CORRUPT;
	}
	for (uint32_t i = 0; i < string_count && error == OK; i++) {
		string_table.push_back(StringName(read_counted_string()));
	}
	const uint32_t external_count = error == OK ? file->get_32() : 0;
	if (_count_exceeds_file(external_count, 8)) {
		error = ERR_FILE_CORRUPT;
	}
	for (uint32_t i = 0; i < external_count && error == OK; i++) {
		ExternalEntry entry;
		entry.type = read_counted_string();
		entry.path = read_counted_string();
		if (has_uids) {
			entry.uid = ResourceUID::ID(file->get_64());
		}
		if (entry.uid != ResourceUID::INVALID_ID && !p_keep_text_paths) {
			if (ResourceUID::get_singleton()->has_id(entry.uid)) {
				entry.path = ResourceUID::get_singleton()->get_id_path(entry.uid);
			} else {
				WARN_PRINT(vformat("'%s': In external resource #%d, invalid UID: '%s' - using text path instead: '%s'.",
						resource_path, int64_t(i), ResourceUID::id_to_text(entry.uid), entry.path));
			}
		}
		external_entries.push_back(entry);
	}
	const uint32_t internal_count = error == OK ? file->get_32() : 0;
	if (_count_exceeds_file(internal_count, 12)) {
		error = ERR_FILE_CORRUPT;
	}
	for (uint32_t i = 0; i < internal_count && error == OK; i++) {
		InternalEntry entry;
		entry.path = read_counted_string();
		entry.offset = file->get_64();
		internal_resources.push_back(entry);
	}
	if (error == OK && file->eof_reached()) {
		error = ERR_FILE_CORRUPT;
	}
	if (error != OK) {
		file.unref();
		ERR_PRINT(vformat("Premature end of file (EOF): '%s'.", file_path));
	}
}

// ---- Loading ----

Error BinaryResourceParser::_start_external_loads() {
	for (int i = 0; i < external_entries.size(); i++) {
		ExternalEntry &entry = external_entries.write[i];
		String path = entry.path;
		const String *rewritten = path_rewrites.getptr(path);
		if (rewritten != nullptr) {
			path = *rewritten;
		}
		path = binary_resolve_relative(path, resource_path);
		entry.path = path;
		entry.load_token = ResourceLoader::_load_start(path, entry.type,
				use_sub_threads ? ResourceLoader::LOAD_MODE_SUB_TASKS : ResourceLoader::LOAD_MODE_CURRENT_THREAD,
				external_cache_mode);
		if (entry.load_token.is_valid()) {
			continue;
		}
		if (ResourceLoader::get_abort_on_missing_resources()) {
			error = ERR_FILE_MISSING_DEPENDENCIES;
			ERR_FAIL_V_MSG(error, vformat("Can't load dependency: '%s'.", path));
		}
		ResourceLoader::report_dependency_error(file_path, path, entry.type);
	}
	return OK;
}

void BinaryResourceParser::_settle_typed_value(Resource *p_resource, const StringName &p_name, Variant &r_value) {
	if (r_value.get_type() != Variant::ARRAY && r_value.get_type() != Variant::DICTIONARY) {
		return;
	}
	bool valid = false;
	const Variant current = p_resource->get(p_name, &valid);
	if (!valid || current.get_type() != r_value.get_type()) {
		return;
	}
	if (r_value.get_type() == Variant::ARRAY) {
		const Array current_array = current;
		const Array decoded = r_value;
		if (!decoded.is_same_typed(current_array)) {
			r_value = Array(decoded, current_array.get_typed_builtin(), current_array.get_typed_class_name(),
					current_array.get_typed_script());
		}
		return;
	}
	const Dictionary current_dictionary = current;
	const Dictionary decoded = r_value;
	Dictionary typed;
	typed.set_typed(current_dictionary.key_element_type(), current_dictionary.value_element_type());
	typed.assign(decoded);
	r_value = typed;
}

Error BinaryResourceParser::load() {
	if (error != OK) {
		return error;
	}
	if (_start_external_loads() != OK) {
		return error;
	}
	for (int i = 0; i < internal_resources.size(); i++) {
		const bool main = i == internal_resources.size() - 1;
		String path;
		String id;
		if (!main) {
			path = internal_resources[i].path;
			if (path.begins_with("local://")) {
				id = path.substr(8);
				path = resource_path + "::" + id;
				internal_resources.write[i].path = path;
			}
			if (cache_mode == ResourceFormatLoader::CACHE_MODE_REUSE && ResourcePathCache::contains(path)) {
				const Ref<Resource> cached = ResourcePathCache::lookup(path);
				if (cached.is_valid()) {
					error = OK;
					subresources[path] = cached;
					continue;
				}
			}
		} else if (cache_mode != ResourceFormatLoader::CACHE_MODE_IGNORE && !ResourcePathCache::contains(resource_path)) {
			path = resource_path;
		}
		file->seek(internal_resources[i].offset);
		const String type = read_counted_string();
		if (error != OK) {
			return error;
		}
		Ref<Resource> resource;
		if (main) {
			resource = ResourceLoader::find_resource_ref_override(file_path);
		}
		bool reused = false;
		if (resource.is_null() && cache_mode == ResourceFormatLoader::CACHE_MODE_REPLACE && !path.is_empty()) {
			const Ref<Resource> cached = ResourcePathCache::lookup(path);
			if (cached.is_valid() && String(cached->get_class_name()) == type) {
				cached->reset_state();
				resource = cached;
				reused = true;
			}
		}
		if (resource.is_null()) {
			Object *object = ClassDB::instantiate(type);
			if (object == nullptr) {
				error = ERR_FILE_CORRUPT;
				ERR_FAIL_V_MSG(error, vformat("'%s': Resource of unrecognized type in file: '%s'.", file_path, type));
			}
			Resource *created = Object::cast_to<Resource>(object);
			if (created == nullptr) {
				error = ERR_FILE_CORRUPT;
				const String class_name = object->get_class_name();
				memdelete(object);
				ERR_FAIL_V_MSG(error, vformat("'%s': Resource type in resource field not a resource, type is: %s.",
											  file_path, class_name));
			}
			resource = Ref<Resource>(created);
		}
		if (!reused) {
			if (!path.is_empty()) {
				if (cache_mode == ResourceFormatLoader::CACHE_MODE_IGNORE) {
					resource->set_path_cache(path);
				} else {
					resource->set_path(path, cache_mode == ResourceFormatLoader::CACHE_MODE_REPLACE);
				}
			}
			resource->set_scene_unique_id(id);
		}
		if (!main) {
			subresources[path] = resource;
		}
		const int32_t property_count = int32_t(file->get_32());
		for (int32_t j = 0; j < property_count; j++) {
			const StringName name = read_name();
			if (error != OK) {
				return error;
			}
			if (name == StringName()) {
				error = ERR_FILE_CORRUPT;
				ERR_FAIL_V(ERR_FILE_CORRUPT);
			}
			Variant value;
			const Error err = parse_variant(value);
			if (err != OK) {
				error = err;
				return err;
			}
			if (file->eof_reached()) {
				error = ERR_FILE_CORRUPT;
				ERR_FAIL_V_MSG(error, vformat("Premature end of file (EOF): '%s'.", file_path));
			}
			_settle_typed_value(resource.ptr(), name, value);
			resource->set(name, value);
		}
		if (progress != nullptr) {
			*progress = float(i + 1) / float(internal_resources.size());
		}
		created_resources.push_back(resource);
		if (main) {
			file.unref();
			main_resource = resource;
			resource->mark_translation_remapped(false);
			error = OK;
			return OK;
		}
	}
	return ERR_FILE_EOF;
}

// ---- Queries ----

String BinaryResourceParser::recognize(const Ref<FileAccess> &p_file) {
	error = OK;
	if (!_open_prefix(p_file, false)) {
		return String();
	}
	return read_counted_string();
}

String BinaryResourceParser::recognize_script_class(const Ref<FileAccess> &p_file) {
	error = OK;
	if (!_open_prefix(p_file, false)) {
		return String();
	}
	read_counted_string();
	file->get_64();
	const uint32_t flags = file->get_32();
	file->get_64();
	return (flags & HEADER_FLAG_SCRIPT_CLASS) ? read_counted_string() : String();
}

void BinaryResourceParser::get_dependencies(const Ref<FileAccess> &p_file, List<String> *p_dependencies,
		bool p_add_types) {
	open(p_file, false, true);
	if (error != OK) {
		return;
	}
	for (const ExternalEntry &entry : external_entries) {
		if (entry.uid == ResourceUID::INVALID_ID) {
			p_dependencies->push_back(p_add_types && !entry.type.is_empty() ? entry.path + "::" + entry.type : entry.path);
			continue;
		}
		p_dependencies->push_back(
				ResourceUID::id_to_text(entry.uid) + "::" + (p_add_types ? entry.type : String()) + "::" + entry.path);
	}
}

void BinaryResourceParser::get_classes_used(const Ref<FileAccess> &p_file, HashMap<StringName, bool> *r_classes) {
	open(p_file, false, true);
	if (error != OK) {
		return;
	}
	for (const InternalEntry &entry : internal_resources) {
		file->seek(entry.offset);
		const String type = read_counted_string();
		if (file->get_error() == OK && !type.is_empty() && ClassDB::class_exists(type)) {
			(*r_classes)[StringName(type)] = true;
		}
	}
}

// ---- The loader ----

Ref<Resource> ResourceFormatLoaderBinary::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode) {
	if (r_error) {
		*r_error = ERR_FILE_CANT_OPEN;
	}
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	ERR_FAIL_COND_V_MSG(err != OK, Ref<Resource>(), vformat("Cannot open file '%s'.", p_path));
	BinaryResourceParser parser;
	switch (p_cache_mode) {
		case CACHE_MODE_IGNORE:
			parser.cache_mode = CACHE_MODE_IGNORE;
			break;
		case CACHE_MODE_REPLACE:
			parser.cache_mode = CACHE_MODE_REPLACE;
			break;
		case CACHE_MODE_IGNORE_DEEP:
			parser.cache_mode = CACHE_MODE_IGNORE;
			parser.external_cache_mode = CACHE_MODE_IGNORE_DEEP;
			break;
		case CACHE_MODE_REPLACE_DEEP:
			parser.cache_mode = CACHE_MODE_REPLACE;
			parser.external_cache_mode = CACHE_MODE_REPLACE_DEEP;
			break;
		default:
			break;
	}
	parser.use_sub_threads = p_use_sub_threads;
	parser.progress = r_progress;
	parser.file_path = binary_local_path(p_original_path.is_empty() ? p_path : p_original_path);
	parser.resource_path = parser.file_path;
	parser.open(file);
	err = parser.load();
	if (r_error) {
		*r_error = err;
	}
	return err == OK ? parser.main_resource : Ref<Resource>();
}

// Appends the extensions lower-cased and in ascending order.
static void binary_append_sorted_extensions(const List<String> &p_extensions, List<String> *r_extensions) {
	Vector<String> sorted;
	for (const String &extension : p_extensions) {
		sorted.push_back(extension.to_lower());
	}
	std::sort(sorted.ptrw(), sorted.ptrw() + sorted.size(),
			[](const String &p_a, const String &p_b) { return p_a < p_b; });
	for (const String &extension : sorted) {
		r_extensions->push_back(extension);
	}
}

void ResourceFormatLoaderBinary::get_recognized_extensions(List<String> *p_extensions) const {
	List<String> extensions;
	ClassDB::get_resource_base_extensions(&extensions);
	binary_append_sorted_extensions(extensions, p_extensions);
}

void ResourceFormatLoaderBinary::get_recognized_extensions_for_type(const String &p_type,
		List<String> *p_extensions) const {
	if (p_type.is_empty()) {
		get_recognized_extensions(p_extensions);
		return;
	}
	if (p_type == "ZMExtension") {
		return;
	}
	List<String> extensions;
	ClassDB::get_extensions_for_type(p_type, &extensions);
	binary_append_sorted_extensions(extensions, p_extensions);
}

void ResourceFormatLoaderBinary::get_classes_used(const String &p_path, HashMap<StringName, bool> *r_classes) {
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	ERR_FAIL_COND_MSG(file.is_null(), vformat("Cannot open file '%s'.", p_path));
	BinaryResourceParser parser;
	parser.file_path = binary_local_path(p_path);
	parser.resource_path = parser.file_path;
	parser.get_classes_used(file, r_classes);
}

String ResourceFormatLoaderBinary::get_resource_type(const String &p_path) const {
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	if (file.is_null()) {
		return String();
	}
	BinaryResourceParser parser;
	parser.file_path = binary_local_path(p_path);
	const String type = parser.recognize(file);
	if (type.is_empty() || ClassDB::class_exists(type)) {
		return type;
	}
	return ClassDB::get_compatibility_remapped_class(type);
}

String ResourceFormatLoaderBinary::get_resource_script_class(const String &p_path) const {
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	if (file.is_null()) {
		return String();
	}
	BinaryResourceParser parser;
	parser.file_path = binary_local_path(p_path);
	return parser.recognize_script_class(file);
}

ResourceUID::ID ResourceFormatLoaderBinary::get_resource_uid(const String &p_path) const {
	if (!ClassDB::is_resource_extension(p_path.get_extension().to_lower())) {
		return ResourceUID::INVALID_ID;
	}
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	if (file.is_null()) {
		return ResourceUID::INVALID_ID;
	}
	BinaryResourceParser parser;
	parser.file_path = binary_local_path(p_path);
	parser.resource_path = parser.file_path;
	parser.open(file, true);
	return parser.error == OK ? parser.uid : ResourceUID::INVALID_ID;
}

void ResourceFormatLoaderBinary::get_dependencies(const String &p_path, List<String> *p_dependencies,
		bool p_add_types) {
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	ERR_FAIL_COND_MSG(file.is_null(), vformat("Cannot open file '%s'.", p_path));
	BinaryResourceParser parser;
	parser.file_path = binary_local_path(p_path);
	parser.resource_path = parser.file_path;
	parser.get_dependencies(file, p_dependencies, p_add_types);
}
