// ResourceFormatLoaderText: the text format's entry in the loader list; one parser per call.
#include "scene/resources/resource_format_text.h"

#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/object/class_db.h"

namespace {

String text_loader_localize(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? settings->localize_path(p_path) : p_path.simplify_path();
}

// The plain cache modes touch only the file's own resources; the deep ones reach its dependencies.
void text_loader_cache_modes(ResourceFormatLoader::CacheMode p_mode, ResourceFormatLoader::CacheMode &r_own,
		ResourceFormatLoader::CacheMode &r_dependencies) {
	using Loader = ResourceFormatLoader;
	r_own = Loader::CACHE_MODE_REUSE;
	r_dependencies = Loader::CACHE_MODE_REUSE;
	switch (p_mode) {
		case Loader::CACHE_MODE_IGNORE:
			r_own = Loader::CACHE_MODE_IGNORE;
			break;
		case Loader::CACHE_MODE_REPLACE:
			r_own = Loader::CACHE_MODE_REPLACE;
			break;
		case Loader::CACHE_MODE_IGNORE_DEEP:
			r_own = Loader::CACHE_MODE_IGNORE;
			r_dependencies = Loader::CACHE_MODE_IGNORE_DEEP;
			break;
		case Loader::CACHE_MODE_REPLACE_DEEP:
			r_own = Loader::CACHE_MODE_REPLACE;
			r_dependencies = Loader::CACHE_MODE_REPLACE_DEEP;
			break;
		default:
			break;
	}
}

} // namespace

Ref<Resource> ResourceFormatLoaderText::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode) {
	if (r_error) {
		*r_error = ERR_CANT_OPEN;
	}
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ, &err);
	ERR_FAIL_COND_V_MSG(err != OK, Ref<Resource>(), "Cannot open file '" + p_path + "'.");
	TextResourceParser parser;
	text_loader_cache_modes(p_cache_mode, parser.own_cache_mode, parser.dependency_cache_mode);
	parser.load_dependencies_in_threads = p_use_sub_threads;
	parser.local_path = text_loader_localize(p_original_path.is_empty() ? p_path : p_original_path);
	parser.progress_out = r_progress;
	parser.file_path = parser.local_path;
	parser.open_file(file, false);
	const Error result = parser.load();
	if (r_error) {
		*r_error = result;
	}
	return result == OK ? parser.loaded_resource : Ref<Resource>();
}

void ResourceFormatLoaderText::get_recognized_extensions(List<String> *p_extensions) const {
	p_extensions->push_back("tscn");
	p_extensions->push_back("tres");
}

void ResourceFormatLoaderText::get_recognized_extensions_for_type(const String &p_type,
		List<String> *p_extensions) const {
	if (p_type.is_empty()) {
		get_recognized_extensions(p_extensions);
		return;
	}
	if (ClassDB::is_parent_class("PackedScene", p_type)) {
		p_extensions->push_back("tscn");
	}
	if (p_type != "PackedScene" && p_type != "ZMExtension") {
		p_extensions->push_back("tres");
	}
}

bool ResourceFormatLoaderText::handles_type(const String &) const {
	return true;
}

void ResourceFormatLoaderText::get_classes_used(const String &p_path, HashMap<StringName, bool> *r_classes) {
	const String type = get_resource_type(p_path);
	if (!type.is_empty()) {
		r_classes->insert(StringName(type), true);
	}
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	if (file.is_null()) {
		return;
	}
	TextResourceParser parser;
	_prepare_parser(parser, p_path);
	parser.open_file(file, false);
	parser.get_classes_used(r_classes);
}

String ResourceFormatLoaderText::get_resource_type(const String &p_path) const {
	const String extension = p_path.get_extension().to_lower();
	if (extension == "tscn") {
		return "PackedScene";
	}
	if (extension != "tres") {
		return String();
	}
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	if (file.is_null()) {
		return String();
	}
	TextResourceParser parser;
	_prepare_parser(parser, p_path);
	return ClassDB::get_compatibility_remapped_class(StringName(parser.read_header_type(file)));
}

String ResourceFormatLoaderText::get_resource_script_class(const String &p_path) const {
	if (p_path.get_extension().to_lower() != "tres") {
		return String();
	}
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	if (file.is_null()) {
		return String();
	}
	TextResourceParser parser;
	_prepare_parser(parser, p_path);
	return parser.read_header_script_class(file);
}

ResourceUID::ID ResourceFormatLoaderText::get_resource_uid(const String &p_path) const {
	const String extension = p_path.get_extension().to_lower();
	if (extension != "tscn" && extension != "tres") {
		return ResourceUID::INVALID_ID;
	}
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	if (file.is_null()) {
		return ResourceUID::INVALID_ID;
	}
	TextResourceParser parser;
	_prepare_parser(parser, p_path);
	return parser.read_header_uid(file);
}

bool ResourceFormatLoaderText::has_custom_uid_support() const {
	return true;
}

void ResourceFormatLoaderText::get_dependencies(const String &p_path, List<String> *p_dependencies,
		bool p_add_types) {
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	ERR_FAIL_COND(file.is_null());
	TextResourceParser parser;
	_prepare_parser(parser, p_path);
	parser.get_dependencies(file, p_dependencies, p_add_types);
}

Error ResourceFormatLoaderText::rename_dependencies(const String &p_path, const HashMap<String, String> &p_map) {
	Error err = OK;
	{
		Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
		ERR_FAIL_COND_V(file.is_null(), ERR_CANT_OPEN);
		TextResourceParser parser;
		_prepare_parser(parser, p_path);
		err = parser.rename_dependencies(file, p_path, p_map);
	}
	if (err == OK) {
		Ref<DirAccess> dir = DirAccess::create(DirAccess::ACCESS_RESOURCES);
		if (dir->file_exists(p_path + ".depren")) {
			dir->remove(p_path);
			dir->rename(p_path + ".depren", p_path);
		}
	}
	return err;
}

void ResourceFormatLoaderText::_prepare_parser(TextResourceParser &r_parser, const String &p_path) {
	r_parser.local_path = text_loader_localize(p_path);
	r_parser.file_path = r_parser.local_path;
}
