// ResourceFormatImporter: the ".import" side files and the loader queries answered through them.
#include "core/io/resource_importer.h"

#include "core/io/file_access.h"
#include "core/object/class_db.h"
#include "core/os/error_macros.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/variant/variant_format.h"
#include "core/variant/variant_parser.h"

namespace {

ResourceFormatImporter *importer_singleton = nullptr;

// Until the image codecs exist no format family has a software decompressor.
bool importer_can_decompress(const String &) {
	return false;
}

} // namespace

ResourceFormatImporter::ResourceFormatImporter() {
	if (importer_singleton == nullptr) {
		importer_singleton = this;
	}
}

ResourceFormatImporter::~ResourceFormatImporter() {
	if (importer_singleton == this) {
		importer_singleton = nullptr;
	}
}

ResourceFormatImporter *ResourceFormatImporter::get_singleton() {
	return importer_singleton;
}

Error ResourceFormatImporter::_get_path_and_type(const String &p_path, PathAndType &r_path_and_type, bool p_load,
		bool *r_valid) const {
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path + ".import", FileAccess::READ, &err);
	if (file.is_null()) {
		if (r_valid) {
			*r_valid = false;
		}
		return err == OK ? ERR_CANT_OPEN : err;
	}
	if (r_valid) {
		*r_valid = true;
	}
	VariantParser::StreamFile stream;
	stream.file = file;
	String error_text;
	int line = 0;
	bool path_chosen = false;
	bool fallback_found = false;
	String fallback_path;
	OS *os = OS::get_singleton();
	const auto take_fallback = [&]() {
		if (p_load && !path_chosen && fallback_found) {
			if (is_verbose_printing_enabled()) {
				print_line(vformat("No natively supported texture format found for %s, using decompressable format %s.",
						p_path, fallback_path));
			}
			r_path_and_type.path = fallback_path;
		}
	};
	while (true) {
		VariantParser::ParsedTag tag;
		String key;
		Variant value;
		err = VariantParser::parse_tag_or_assignment(&stream, line, error_text, tag, key, value, nullptr, true);
		if (err == ERR_FILE_EOF) {
			take_fallback();
			return OK;
		}
		if (err != OK) {
			ERR_PRINT(vformat("ResourceFormatImporter::load - %s.import:%d error: %s.", p_path, int64_t(line), error_text));
			return err;
		}
		if (key.is_empty()) {
			if (tag.name == "remap") {
				continue;
			}
			break;
		}
		if (!path_chosen && key.begins_with("path.") && r_path_and_type.path.is_empty()) {
			const String feature = key.get_slicec('.', 1);
			if (os != nullptr && os->has_feature(feature)) {
				r_path_and_type.path = value;
				path_chosen = true;
			} else if (p_load && importer_can_decompress(feature) && !fallback_found) {
				fallback_path = value;
				fallback_found = true;
			}
		} else if (!path_chosen && key == "path") {
			r_path_and_type.path = value;
			path_chosen = true;
		} else if (key == "type") {
			r_path_and_type.type = ClassDB::get_compatibility_remapped_class(String(value));
		} else if (key == "importer") {
			r_path_and_type.importer = value;
		} else if (key == "uid") {
			r_path_and_type.uid = ResourceUID::text_to_id(value);
		} else if (key == "group_file") {
			r_path_and_type.group_file = value;
		} else if (key == "metadata") {
			r_path_and_type.metadata = value;
		} else if (key == "valid" && r_valid) {
			*r_valid = value;
		}
	}
	if (p_load && !path_chosen && fallback_found) {
		take_fallback();
		return OK;
	}
	if (r_path_and_type.type.is_empty()) {
		return ERR_FILE_CORRUPT;
	}
	if (!r_path_and_type.path.is_empty()) {
		return OK;
	}
	// No importer is registered in this runtime, so one that writes no file cannot be named.
	return ERR_FILE_CORRUPT;
}

Ref<Resource> ResourceFormatImporter::load(const String &p_path, const String &, Error *r_error,
		bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode) {
	PathAndType remapped;
	const Error err = _get_path_and_type(p_path, remapped, true);
	if (err != OK) {
		if (r_error) {
			*r_error = err;
		}
		return Ref<Resource>();
	}
	return ResourceLoader::_load(remapped.path, p_path, remapped.type, p_cache_mode, r_error, p_use_sub_threads,
			r_progress);
}

bool ResourceFormatImporter::exists(const String &p_path) const {
	return FileAccess::exists(p_path + ".import");
}

bool ResourceFormatImporter::recognize_path(const String &p_path, const String &) const {
	return FileAccess::exists(p_path + ".import");
}

void ResourceFormatImporter::get_classes_used(const String &p_path, HashMap<StringName, bool> *r_classes) {
	PathAndType remapped;
	if (_get_path_and_type(p_path, remapped, false) == OK) {
		ResourceLoader::get_classes_used(remapped.path, r_classes);
	}
}

String ResourceFormatImporter::get_resource_type(const String &p_path) const {
	PathAndType remapped;
	return _get_path_and_type(p_path, remapped, false) == OK ? remapped.type : String();
}

String ResourceFormatImporter::get_resource_script_class(const String &p_path) const {
	PathAndType remapped;
	if (_get_path_and_type(p_path, remapped, false) != OK) {
		return String();
	}
	return ResourceLoader::get_resource_script_class(remapped.path);
}

ResourceUID::ID ResourceFormatImporter::get_resource_uid(const String &p_path) const {
	PathAndType remapped;
	return _get_path_and_type(p_path, remapped, false) == OK ? remapped.uid : ResourceUID::INVALID_ID;
}

void ResourceFormatImporter::get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types) {
	PathAndType remapped;
	if (_get_path_and_type(p_path, remapped, false) == OK) {
		ResourceLoader::get_dependencies(remapped.path, p_dependencies, p_add_types);
	}
}

bool ResourceFormatImporter::is_import_valid(const String &p_path) const {
	bool valid = true;
	PathAndType remapped;
	_get_path_and_type(p_path, remapped, false, &valid);
	return valid;
}

String ResourceFormatImporter::get_import_group_file(const String &p_path) const {
	bool valid = true;
	PathAndType remapped;
	_get_path_and_type(p_path, remapped, false, &valid);
	return valid ? remapped.group_file : String();
}

Variant ResourceFormatImporter::get_resource_metadata(const String &p_path) const {
	PathAndType remapped;
	return _get_path_and_type(p_path, remapped, false) == OK ? remapped.metadata : Variant();
}

String ResourceFormatImporter::get_internal_resource_path(const String &p_path) const {
	PathAndType remapped;
	return _get_path_and_type(p_path, remapped, false) == OK ? remapped.path : String();
}
