// The binary resource writer: discovery of sub-resources, property selection, value encoding and the saver.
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
#include "core/object/script_language.h"
#include "core/os/error_macros.h"
#include "core/string/node_path.h"
#include "core/templates/rid.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant_format.h"

#include <cmath>

namespace {

void binary_store_vector3(const Ref<FileAccess> &p_file, const Vector3 &p_value) {
	p_file->store_real(p_value.x);
	p_file->store_real(p_value.y);
	p_file->store_real(p_value.z);
}

void binary_store_color(const Ref<FileAccess> &p_file, const Color &p_value) {
	p_file->store_float(p_value.r);
	p_file->store_float(p_value.g);
	p_file->store_float(p_value.b);
	p_file->store_float(p_value.a);
}

bool binary_skip_save(const Ref<Resource> &p_resource) {
	return p_resource->has_meta("_skip_save_") && bool(p_resource->get_meta("_skip_save_"));
}

String binary_stored_class(const Ref<Resource> &p_resource) {
	return p_resource->get_class_for_saving();
}

} // namespace

uint32_t BinaryResourceWriter::CaptureKey::hash() const {
	return hash_murmur3_one_64(uint64_t(reinterpret_cast<uintptr_t>(resource)), name.hash());
}

uint32_t BinaryResourceWriter::_intern_name(const StringName &p_name) {
	const uint32_t *index = name_indices.getptr(p_name);
	if (index != nullptr) {
		return *index;
	}
	const uint32_t new_index = uint32_t(name_table.size());
	name_indices[p_name] = new_index;
	name_table.push_back(p_name);
	return new_index;
}

void BinaryResourceWriter::_find_resources(const Variant &p_value, bool p_main) {
	switch (p_value.get_type()) {
		case Variant::NODE_PATH: {
			const NodePath path = p_value;
			for (int i = 0; i < path.get_name_count(); i++) {
				_intern_name(path.get_name(i));
			}
			for (int i = 0; i < path.get_subname_count(); i++) {
				_intern_name(path.get_subname(i));
			}
		} break;
		case Variant::DICTIONARY: {
			const Dictionary dictionary = p_value;
			_find_resources(dictionary.get_typed_key_script());
			_find_resources(dictionary.get_typed_value_script());
			const Array keys = dictionary.keys();
			for (int i = 0; i < keys.size(); i++) {
				_find_resources(keys[i]);
				_find_resources(dictionary[keys[i]]);
			}
		} break;
		case Variant::ARRAY: {
			const Array array = p_value;
			_find_resources(array.get_typed_script());
			for (int i = 0; i < array.size(); i++) {
				_find_resources(array[i]);
			}
		} break;
		case Variant::OBJECT: {
			const Ref<Resource> resource = p_value;
			if (resource.is_null() || external_indices.has(resource) || binary_skip_save(resource)) {
				return;
			}
			if (!p_main && !bundle_subresources && !resource->is_built_in()) {
				if (resource->get_path() == target_path) {
					ERR_FAIL_MSG(vformat("Circular reference to resource being saved found: '%s' will be null next "
										 "time it's loaded.",
							target_path));
				}
				external_indices[resource] = uint32_t(external_order.size());
				external_order.push_back(resource);
				return;
			}
			if (scanned_resources.has(resource)) {
				return;
			}
			scanned_resources[resource] = true;
			List<PropertyInfo> properties;
			resource->get_property_list(&properties);
			for (const PropertyInfo &property : properties) {
				if (!(property.usage & PROPERTY_USAGE_STORAGE)) {
					continue;
				}
				const Variant value = resource->get(property.name);
				if (property.usage & PROPERTY_USAGE_RESOURCE_NOT_PERSISTENT) {
					captured_values[CaptureKey{ resource.ptr(), property.name }] = value;
					const Ref<Resource> held = value;
					if (held.is_valid() && !scanned_resources.has(held)) {
						scanned_resources[held] = true;
						internal_order.push_back(held);
					} else if (held.is_null()) {
						_find_resources(value);
					}
					continue;
				}
				_find_resources(value);
			}
			internal_order.push_back(resource);
		} break;
		default:
			break;
	}
}

BinaryResourceWriter::StoredResource BinaryResourceWriter::_stored_properties(const Ref<Resource> &p_resource) {
	const Dictionary missing = p_resource->get_meta("_missing_resources", Dictionary());
	StoredResource stored;
	stored.type = binary_stored_class(p_resource);
	List<PropertyInfo> properties;
	p_resource->get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		const String name = property.name;
		if ((omit_editor_properties && name.begins_with("__editor")) || name == "metadata/_missing_resources") {
			continue;
		}
		if (!(property.usage & PROPERTY_USAGE_STORAGE) && !missing.has(name)) {
			continue;
		}
		const uint32_t name_index = _intern_name(property.name);
		Variant value;
		if (property.usage & PROPERTY_USAGE_RESOURCE_NOT_PERSISTENT) {
			const Variant *captured = captured_values.getptr(CaptureKey{ p_resource.ptr(), property.name });
			value = captured ? *captured : Variant();
		} else {
			value = p_resource->get(property.name);
		}
		if (property.type == Variant::OBJECT && missing.has(name) && Ref<Resource>(value).is_null()) {
			value = missing[name];
		}
		if (name != "script") {
			bool valid = false;
			const Variant default_value =
					ClassDB::class_get_default_property_value(p_resource->get_class_name(), property.name, &valid);
			if (valid && default_value.get_type() != Variant::NIL &&
					Variant::is_truthy(Variant::evaluate(Variant::OP_EQUAL, value, default_value))) {
				continue;
			}
		}
		stored.properties.push_back({ name_index, value });
	}
	return stored;
}

void BinaryResourceWriter::_write_counted_string(const String &p_text) {
	const CharString utf8 = p_text.utf8();
	const uint32_t length = uint32_t(utf8.length());
	file->store_32(length + 1);
	file->store_buffer(reinterpret_cast<const uint8_t *>(utf8.get_data()), length + 1);
}

void BinaryResourceWriter::_write_name(const StringName &p_name) {
	const uint32_t *index = name_indices.getptr(p_name);
	if (index != nullptr) {
		file->store_32(*index);
		return;
	}
	const CharString utf8 = String(p_name).utf8();
	const uint32_t length = uint32_t(utf8.length());
	file->store_32((length + 1) | 0x80000000u);
	file->store_buffer(reinterpret_cast<const uint8_t *>(utf8.get_data()), length + 1);
}

void BinaryResourceWriter::_write_object(const Variant &p_value) {
	file->store_32(24);
	const Ref<Resource> resource = p_value;
	if (resource.is_null() || binary_skip_save(resource)) {
		file->store_32(0);
		return;
	}
	const uint32_t *external = external_indices.getptr(resource);
	if (external != nullptr) {
		file->store_32(3);
		file->store_32(*external);
		return;
	}
	const uint32_t *internal = internal_indices.getptr(resource);
	if (internal != nullptr) {
		file->store_32(2);
		file->store_32(*internal);
		return;
	}
	// Neither in this file nor referenced from it (a circular reference, or one the discovery did not meet).
	file->store_32(0);
	if (resource->get_path() != target_path) {
		ERR_PRINT("Resource was not pre cached for the resource section, most likely due to circular reference.");
	}
}

void BinaryResourceWriter::_write_variant(const Variant &p_value) {
	const Ref<FileAccess> &f = file;
	switch (p_value.get_type()) {
		case Variant::NIL:
			f->store_32(1);
			break;
		case Variant::BOOL:
			f->store_32(2);
			f->store_32(bool(p_value) ? 1 : 0);
			break;
		case Variant::INT: {
			const int64_t value = p_value;
			if (value >= INT32_MIN && value <= INT32_MAX) {
				f->store_32(3);
				f->store_32(uint32_t(int32_t(value)));
			} else {
				f->store_32(40);
				f->store_64(uint64_t(value));
			}
		} break;
		case Variant::FLOAT: {
			const double value = p_value;
			if (!std::isnan(value) && double(float(value)) == value) {
				f->store_32(4);
				f->store_float(float(value));
			} else {
				f->store_32(41);
				f->store_double(value);
			}
		} break;
		case Variant::STRING:
			f->store_32(5);
			_write_counted_string(p_value);
			break;
		case Variant::STRING_NAME:
			f->store_32(44);
			_write_counted_string(String(StringName(p_value)));
			break;
		case Variant::VECTOR2: {
			const Vector2 value = p_value;
			f->store_32(10);
			f->store_real(value.x);
			f->store_real(value.y);
		} break;
		case Variant::VECTOR2I: {
			const Vector2i value = p_value;
			f->store_32(45);
			f->store_32(uint32_t(value.x));
			f->store_32(uint32_t(value.y));
		} break;
		case Variant::RECT2: {
			const Rect2 value = p_value;
			f->store_32(11);
			f->store_real(value.position.x);
			f->store_real(value.position.y);
			f->store_real(value.size.x);
			f->store_real(value.size.y);
		} break;
		case Variant::RECT2I: {
			const Rect2i value = p_value;
			f->store_32(46);
			f->store_32(uint32_t(value.position.x));
			f->store_32(uint32_t(value.position.y));
			f->store_32(uint32_t(value.size.x));
			f->store_32(uint32_t(value.size.y));
		} break;
		case Variant::VECTOR3:
			f->store_32(12);
			binary_store_vector3(f, p_value);
			break;
		case Variant::VECTOR3I: {
			const Vector3i value = p_value;
			f->store_32(47);
			f->store_32(uint32_t(value.x));
			f->store_32(uint32_t(value.y));
			f->store_32(uint32_t(value.z));
		} break;
		case Variant::TRANSFORM2D: {
			const Transform2D value = p_value;
			f->store_32(18);
			for (int i = 0; i < 3; i++) {
				f->store_real(value.columns[i].x);
				f->store_real(value.columns[i].y);
			}
		} break;
		case Variant::VECTOR4: {
			const Vector4 value = p_value;
			f->store_32(50);
			for (int i = 0; i < 4; i++) {
				f->store_real(value[i]);
			}
		} break;
		case Variant::VECTOR4I: {
			const Vector4i value = p_value;
			f->store_32(51);
			for (int i = 0; i < 4; i++) {
				f->store_32(uint32_t(value[i]));
			}
		} break;
		case Variant::PLANE: {
			const Plane value = p_value;
			f->store_32(13);
			binary_store_vector3(f, value.normal);
			f->store_real(value.d);
		} break;
		case Variant::QUATERNION: {
			const Quaternion value = p_value;
			f->store_32(14);
			f->store_real(value.x);
			f->store_real(value.y);
			f->store_real(value.z);
			f->store_real(value.w);
		} break;
		case Variant::AABB: {
			const AABB value = p_value;
			f->store_32(15);
			binary_store_vector3(f, value.position);
			binary_store_vector3(f, value.size);
		} break;
		case Variant::BASIS: {
			const Basis value = p_value;
			f->store_32(16);
			for (int i = 0; i < 3; i++) {
				binary_store_vector3(f, value.rows[i]);
			}
		} break;
		case Variant::TRANSFORM3D: {
			const Transform3D value = p_value;
			f->store_32(17);
			for (int i = 0; i < 3; i++) {
				binary_store_vector3(f, value.basis.rows[i]);
			}
			binary_store_vector3(f, value.origin);
		} break;
		case Variant::PROJECTION: {
			const Projection value = p_value;
			f->store_32(52);
			for (int i = 0; i < 4; i++) {
				for (int j = 0; j < 4; j++) {
					f->store_real(value.columns[i][j]);
				}
			}
		} break;
		case Variant::COLOR:
			f->store_32(20);
			binary_store_color(f, p_value);
			break;
		case Variant::NODE_PATH: {
			const NodePath path = p_value;
			// The counts are 16-bit fields: a path they cannot describe fails the save.
			if (path.get_name_count() > 0xFFFF || path.get_subname_count() > 0x7FFF) {
				failure = ERR_INVALID_DATA;
				ERR_FAIL_MSG("Node path has too many names to be saved.");
			}
			f->store_32(22);
			f->store_16(uint16_t(path.get_name_count()));
			f->store_16(uint16_t(path.get_subname_count() | (path.is_absolute() ? 0x8000 : 0)));
			for (int i = 0; i < path.get_name_count(); i++) {
				_write_name(path.get_name(i));
			}
			for (int i = 0; i < path.get_subname_count(); i++) {
				_write_name(path.get_subname(i));
			}
		} break;
		case Variant::RID: {
			WARN_PRINT("Can't save RIDs.");
			const RID value = p_value;
			f->store_32(23);
			f->store_32(uint32_t(value.get_id()));
		} break;
		case Variant::OBJECT:
			_write_object(p_value);
			break;
		case Variant::CALLABLE:
			f->store_32(42);
			WARN_PRINT("Can't save Callables.");
			break;
		case Variant::SIGNAL:
			f->store_32(43);
			WARN_PRINT("Can't save Signals.");
			break;
		case Variant::DICTIONARY: {
			const Dictionary dictionary = p_value;
			f->store_32(26);
			const Array keys = dictionary.keys();
			f->store_32(uint32_t(keys.size()));
			for (int i = 0; i < keys.size(); i++) {
				_write_variant(keys[i]);
				_write_variant(dictionary[keys[i]]);
			}
		} break;
		case Variant::ARRAY: {
			const Array array = p_value;
			f->store_32(30);
			f->store_32(uint32_t(array.size()));
			for (int i = 0; i < array.size(); i++) {
				_write_variant(array[i]);
			}
		} break;
		case Variant::PACKED_BYTE_ARRAY: {
			const PackedByteArray bytes = p_value;
			f->store_32(31);
			f->store_32(uint32_t(bytes.size()));
			f->store_buffer(bytes.ptr(), uint64_t(bytes.size()));
			for (int pad = bytes.size() % 4 ? 4 - bytes.size() % 4 : 0; pad > 0; pad--) {
				f->store_8(0);
			}
		} break;
		case Variant::PACKED_INT32_ARRAY: {
			const PackedInt32Array values = p_value;
			f->store_32(32);
			f->store_32(uint32_t(values.size()));
			for (int32_t value : values) {
				f->store_32(uint32_t(value));
			}
		} break;
		case Variant::PACKED_INT64_ARRAY: {
			const PackedInt64Array values = p_value;
			f->store_32(48);
			f->store_32(uint32_t(values.size()));
			for (int64_t value : values) {
				f->store_64(uint64_t(value));
			}
		} break;
		case Variant::PACKED_FLOAT32_ARRAY: {
			const PackedFloat32Array values = p_value;
			f->store_32(33);
			f->store_32(uint32_t(values.size()));
			if (!f->is_big_endian()) {
				f->store_buffer(reinterpret_cast<const uint8_t *>(values.ptr()), uint64_t(values.size()) * 4);
				break;
			}
			for (float value : values) {
				f->store_float(value);
			}
		} break;
		case Variant::PACKED_FLOAT64_ARRAY: {
			const PackedFloat64Array values = p_value;
			f->store_32(49);
			f->store_32(uint32_t(values.size()));
			for (double value : values) {
				f->store_double(value);
			}
		} break;
		case Variant::PACKED_STRING_ARRAY: {
			const PackedStringArray values = p_value;
			f->store_32(34);
			f->store_32(uint32_t(values.size()));
			for (const String &value : values) {
				_write_counted_string(value);
			}
		} break;
		case Variant::PACKED_VECTOR2_ARRAY: {
			const PackedVector2Array values = p_value;
			f->store_32(37);
			f->store_32(uint32_t(values.size()));
			for (const Vector2 &value : values) {
				f->store_real(value.x);
				f->store_real(value.y);
			}
		} break;
		case Variant::PACKED_VECTOR3_ARRAY: {
			const PackedVector3Array values = p_value;
			f->store_32(35);
			f->store_32(uint32_t(values.size()));
			for (const Vector3 &value : values) {
				binary_store_vector3(f, value);
			}
		} break;
		case Variant::PACKED_COLOR_ARRAY: {
			const PackedColorArray values = p_value;
			f->store_32(36);
			f->store_32(uint32_t(values.size()));
			for (const Color &value : values) {
				binary_store_color(f, value);
			}
		} break;
		case Variant::PACKED_VECTOR4_ARRAY: {
			const PackedVector4Array values = p_value;
			f->store_32(53);
			f->store_32(uint32_t(values.size()));
			for (const Vector4 &value : values) {
				for (int i = 0; i < 4; i++) {
					f->store_real(value[i]);
				}
			}
		} break;
		default:
			f->store_32(1);
			break;
	}
}

Error BinaryResourceWriter::save(const String &p_path, const Ref<Resource> &p_resource, uint32_t p_flags) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	const String local_path = settings ? settings->localize_path(p_path) : p_path;
	Resource::set_scene_unique_id_seed(local_path.hash());
	Error err = OK;
	if (p_flags & ResourceSaver::FLAG_COMPRESS) {
		Ref<FileAccessCompressed> compressed;
		compressed.instantiate();
		compressed->set_format("RSCC", Compression::MODE_ZSTD, 4096);
		err = compressed->open_internal(p_path, FileAccess::WRITE);
		if (err == OK) {
			file = compressed;
		}
	} else {
		file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	}
	ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Cannot create file '%s'.", p_path));

	use_relative_paths = p_flags & ResourceSaver::FLAG_RELATIVE_PATHS;
	bundle_subresources = p_flags & ResourceSaver::FLAG_BUNDLE_RESOURCES;
	omit_editor_properties = p_flags & ResourceSaver::FLAG_OMIT_EDITOR_PROPERTIES;
	write_big_endian = p_flags & ResourceSaver::FLAG_SAVE_BIG_ENDIAN;
	replace_subresource_paths = (p_flags & ResourceSaver::FLAG_REPLACE_SUBRESOURCE_PATHS) && p_path.begins_with("res://");
	target_dir = local_path.get_base_dir();
	target_path = local_path;

	_find_resources(p_resource, true);

	if (!(p_flags & ResourceSaver::FLAG_COMPRESS)) {
		file->store_buffer(reinterpret_cast<const uint8_t *>("RSRC"), 4);
	}
	file->store_32(write_big_endian ? 1 : 0);
	file->store_32(0);
	file->set_big_endian(write_big_endian);
	file->store_32(BinaryResourceParser::ENGINE_MAJOR);
	file->store_32(BinaryResourceParser::ENGINE_MINOR);
	file->store_32(BinaryResourceParser::FORMAT_VERSION);
	if (file->get_error() != OK && file->get_error() != ERR_FILE_EOF) {
		return ERR_CANT_CREATE;
	}

	_write_counted_string(binary_stored_class(p_resource));
	file->store_64(0);
	String script_class;
	const Ref<Script> script = p_resource->get_script();
	if (script.is_valid() && !p_resource->is_class("PackedScene")) {
		script_class = script->get_global_name();
	}
	file->store_32(BinaryResourceParser::HEADER_FLAG_SUBRESOURCE_IDS | BinaryResourceParser::HEADER_FLAG_UIDS |
			(script_class.is_empty() ? 0u : uint32_t(BinaryResourceParser::HEADER_FLAG_SCRIPT_CLASS)));
	file->store_64(uint64_t(ResourceSaver::get_resource_id_for_path(p_path, true)));
	if (!script_class.is_empty()) {
		_write_counted_string(script_class);
	}
	for (int i = 0; i < 11; i++) {
		file->store_32(0);
	}

	for (const Ref<Resource> &resource : internal_order) {
		stored_resources.push_back(_stored_properties(resource));
	}

	file->store_32(uint32_t(name_table.size()));
	for (const StringName &name : name_table) {
		_write_counted_string(name);
	}

	file->store_32(uint32_t(external_order.size()));
	for (const Ref<Resource> &resource : external_order) {
		_write_counted_string(resource->get_class_for_saving());
		const String path = resource->get_path();
		_write_counted_string(use_relative_paths ? target_dir.relative_path_to_file(path) : path);
		file->store_64(uint64_t(ResourceSaver::get_resource_id_for_path(path, false)));
	}

	file->store_32(uint32_t(internal_order.size()));
	HashMap<String, bool> used_ids;
	const auto is_built_in_entry = [&p_resource](const Ref<Resource> &p_entry) {
		return p_entry != p_resource && p_entry->is_built_in();
	};
	for (const Ref<Resource> &resource : internal_order) {
		const String id = resource->get_scene_unique_id();
		if (!is_built_in_entry(resource) || id.is_empty()) {
			continue;
		}
		if (used_ids.has(id)) {
			resource->set_scene_unique_id(String());
		} else {
			used_ids[id] = true;
		}
	}
	Vector<uint64_t> offset_field_positions;
	for (int i = 0; i < internal_order.size(); i++) {
		const Ref<Resource> &resource = internal_order[i];
		if (is_built_in_entry(resource)) {
			if (resource->get_scene_unique_id().is_empty()) {
				String id;
				do {
					id = binary_stored_class(resource) + "_" + Resource::generate_scene_unique_id();
				} while (used_ids.has(id));
				resource->set_scene_unique_id(id);
				used_ids[id] = true;
			}
			_write_counted_string("local://" + resource->get_scene_unique_id());
			if (replace_subresource_paths) {
				resource->set_path(local_path + "::" + resource->get_scene_unique_id(), true);
			}
		} else {
			_write_counted_string(resource->get_path());
		}
		offset_field_positions.push_back(file->get_position());
		file->store_64(0);
		internal_indices[resource] = uint32_t(i);
	}

	Vector<uint64_t> body_offsets;
	for (const StoredResource &stored : stored_resources) {
		body_offsets.push_back(file->get_position());
		_write_counted_string(stored.type);
		file->store_32(uint32_t(stored.properties.size()));
		for (const StoredProperty &property : stored.properties) {
			file->store_32(property.name_index);
			_write_variant(property.value);
		}
	}
	for (int i = 0; i < offset_field_positions.size(); i++) {
		file->seek(offset_field_positions[i]);
		file->store_64(body_offsets[i]);
	}
	file->seek_end();
	file->store_buffer(reinterpret_cast<const uint8_t *>("RSRC"), 4);
	if (failure != OK) {
		file.unref();
		return failure;
	}
	if (file->get_error() != OK && file->get_error() != ERR_FILE_EOF) {
		file.unref();
		return ERR_CANT_CREATE;
	}
	file.unref();
	return OK;
}

// ---- The saver ----

Error ResourceFormatSaverBinary::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	BinaryResourceWriter writer;
	return writer.save(p_path, p_resource, p_flags);
}

Error ResourceFormatSaverBinary::set_uid(const String &p_path, ResourceUID::ID p_uid) {
	return BinaryResourceWriter::set_uid(p_path, p_uid);
}

bool ResourceFormatSaverBinary::recognize(const Ref<Resource> &) const {
	return true;
}

void ResourceFormatSaverBinary::get_recognized_extensions(const Ref<Resource> &p_resource,
		List<String> *p_extensions) const {
	if (p_resource.is_null()) {
		return;
	}
	const String base = p_resource->get_base_extension().to_lower();
	p_extensions->push_back(base);
	if (base != "res") {
		p_extensions->push_back("res");
	}
}
