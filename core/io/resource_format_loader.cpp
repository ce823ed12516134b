// ResourceFormatLoader: the defaults of every loader query and their script or extension overrides.
#include "core/io/resource_loader.h"

#include "core/io/file_access.h"
#include "core/object/class_db.h"

Ref<Resource> ResourceFormatLoader::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, float *, CacheMode p_cache_mode) {
	Variant result;
	if (!_zmvirtual__load_call(p_path, p_original_path, p_use_sub_threads, int32_t(p_cache_mode), result)) {
		return Ref<Resource>();
	}
	if (result.get_type() == Variant::INT) {
		if (r_error) {
			*r_error = Error(int64_t(result));
		}
		return Ref<Resource>();
	}
	if (r_error) {
		*r_error = OK;
	}
	return Ref<Resource>(result);
}

bool ResourceFormatLoader::exists(const String &p_path) const {
	bool found = false;
	if (_zmvirtual__exists_call(p_path, found)) {
		return found;
	}
	return FileAccess::exists(p_path);
}

void ResourceFormatLoader::get_recognized_extensions(List<String> *p_extensions) const {
	PackedStringArray extensions;
	if (_zmvirtual__get_recognized_extensions_call(extensions)) {
		for (int i = 0; i < extensions.size(); i++) {
			p_extensions->push_back(extensions[i]);
		}
	}
}

void ResourceFormatLoader::get_recognized_extensions_for_type(const String &p_type,
		List<String> *p_extensions) const {
	if (p_type.is_empty() || handles_type(p_type)) {
		get_recognized_extensions(p_extensions);
	}
}

bool ResourceFormatLoader::recognize_path(const String &p_path, const String &p_for_type) const {
	bool recognized = false;
	if (_zmvirtual__recognize_path_call(p_path, StringName(p_for_type), recognized)) {
		return recognized;
	}
	List<String> extensions;
	if (p_for_type.is_empty()) {
		get_recognized_extensions(&extensions);
	} else {
		get_recognized_extensions_for_type(p_for_type, &extensions);
	}
	for (const String &extension : extensions) {
		const String suffix = extension.begins_with(".") ? extension : "." + extension;
		if (p_path.length() >= suffix.length() &&
				p_path.substr(p_path.length() - suffix.length()).nocasecmp_to(suffix) == 0) {
			return true;
		}
	}
	return false;
}

bool ResourceFormatLoader::handles_type(const String &p_type) const {
	bool handles = false;
	_zmvirtual__handles_type_call(StringName(p_type), handles);
	return handles;
}

void ResourceFormatLoader::get_classes_used(const String &p_path, HashMap<StringName, bool> *r_classes) {
	PackedStringArray classes;
	if (_zmvirtual__get_classes_used_call(p_path, classes)) {
		for (int i = 0; i < classes.size(); i++) {
			(*r_classes)[StringName(classes[i])] = true;
		}
		return;
	}
	const String type = get_resource_type(p_path);
	if (!type.is_empty()) {
		(*r_classes)[StringName(type)] = true;
	}
}

String ResourceFormatLoader::get_resource_type(const String &p_path) const {
	String type;
	_zmvirtual__get_resource_type_call(p_path, type);
	return type;
}

String ResourceFormatLoader::get_resource_script_class(const String &p_path) const {
	String script_class;
	_zmvirtual__get_resource_script_class_call(p_path, script_class);
	return script_class;
}

bool ResourceFormatLoader::has_custom_uid_support() const {
	return _zmvirtual__get_resource_uid_overridden();
}

ResourceUID::ID ResourceFormatLoader::get_resource_uid(const String &p_path) const {
	if (has_custom_uid_support()) {
		int64_t uid = ResourceUID::INVALID_ID;
		_zmvirtual__get_resource_uid_call(p_path, uid);
		return uid;
	}
	Ref<FileAccess> file = FileAccess::open(p_path + ".uid", FileAccess::READ);
	if (file.is_null()) {
		return ResourceUID::INVALID_ID;
	}
	return ResourceUID::text_to_id(file->get_line());
}

void ResourceFormatLoader::get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types) {
	PackedStringArray dependencies;
	if (_zmvirtual__get_dependencies_call(p_path, p_add_types, dependencies)) {
		for (int i = 0; i < dependencies.size(); i++) {
			p_dependencies->push_back(dependencies[i]);
		}
	}
}

Error ResourceFormatLoader::rename_dependencies(const String &p_path, const HashMap<String, String> &p_map) {
	Dictionary renames;
	for (const KeyValue<String, String> &entry : p_map) {
		renames[entry.key] = entry.value;
	}
	Error error = OK;
	_zmvirtual__rename_dependencies_call(p_path, renames, error);
	return error;
}

void ResourceFormatLoader::_bind_methods() {
	BIND_ENUM_CONSTANT(CACHE_MODE_IGNORE);
	BIND_ENUM_CONSTANT(CACHE_MODE_REUSE);
	BIND_ENUM_CONSTANT(CACHE_MODE_REPLACE);
	BIND_ENUM_CONSTANT(CACHE_MODE_IGNORE_DEEP);
	BIND_ENUM_CONSTANT(CACHE_MODE_REPLACE_DEEP);
}
