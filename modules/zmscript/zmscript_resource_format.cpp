// Script files through the script cache for the resource loader, source text out for the saver.
#include "modules/zmscript/zmscript_resource_format.h"

#include "core/io/file_access.h"
#include "core/os/error_list.h"
#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"
#include "modules/zmscript/zmscript.h"
#include "modules/zmscript/zmscript_cache.h"

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH "modules/zmscript/zmscript"

Ref<Resource> ResourceFormatLoaderZMScript::load(const String &p_path, const String &p_original_path, Error *r_error,
		bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode) {
	(void)p_use_sub_threads;
	(void)r_progress;
	// The requested path names the script even when the loader was handed a remapped file.
	const String requested = p_original_path.is_empty() ? p_path : p_original_path;
	Error err = OK;
	const bool update_from_disk = p_cache_mode == CACHE_MODE_IGNORE || p_cache_mode == CACHE_MODE_IGNORE_DEEP;
	Ref<ZMScript> script = ZMScriptCache::get_full_script(requested, err, String(), update_from_disk);
	if (err != OK && script.is_valid()) {
		const String error_text = int(err) >= 0 && int(err) < ERR_MAX ? String(error_code_texts[err]) : String();
		ERR_REPORT(vformat("Failed to load script \"%s\" with error \"%s\".", requested, error_text), true);
	}
	if (r_error) {
		*r_error = script.is_valid() ? OK : err;
	}
	return Ref<Resource>(script.ptr());
}

void ResourceFormatLoaderZMScript::get_recognized_extensions(List<String> *p_extensions) const {
	p_extensions->push_back("zm");
	p_extensions->push_back("zmc");
}

bool ResourceFormatLoaderZMScript::handles_type(const String &p_type) const {
	return p_type == "Script" || p_type == "ZMScript";
}

void ResourceFormatLoaderZMScript::get_classes_used(const String &p_path, HashMap<StringName, bool> *r_classes) {
	(void)r_classes;
	// Symbol lookup answers "unavailable" in this runtime, so no class name is ever found; the load
	// still happens, as callers expect the script to be cached afterwards.
	ResourceLoader::load(p_path, String(), ResourceFormatLoader::CACHE_MODE_REUSE);
}

String ResourceFormatLoaderZMScript::get_resource_type(const String &p_path) const {
	const String extension = p_path.get_extension().to_lower();
	return extension == "zm" || extension == "zmc" ? String("ZMScript") : String();
}

void ResourceFormatLoaderZMScript::get_dependencies(const String &p_path, List<String> *p_dependencies,
		bool p_add_types) {
	(void)p_dependencies;
	(void)p_add_types;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::READ);
	ERR_FAIL_COND_MSG(file.is_null(), "Cannot open file '" + p_path + "'.");
}

Error ResourceFormatSaverZMScript::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags) {
	(void)p_flags;
	Ref<ZMScript> sqscr(Object::cast_to<ZMScript>(p_resource.ptr()));
	ERR_FAIL_COND_V(sqscr.is_null(), ERR_INVALID_PARAMETER);
	const String source = sqscr->get_source_code();
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	ERR_FAIL_COND_V_MSG(err, err, "Cannot save ZMScript file '" + p_path + "'.");
	file->store_string(source);
	if (file->get_error() != OK && file->get_error() != ERR_FILE_EOF) {
		file->close();
		return ERR_CANT_CREATE;
	}
	file->close();
	if (ScriptRegistry::is_reload_scripts_on_save_enabled() && ZMScriptLanguage::get_singleton()) {
		ZMScriptLanguage::get_singleton()->reload_tool_script(Ref<Script>(sqscr.ptr()), true);
	}
	return OK;
}

bool ResourceFormatSaverZMScript::recognize(const Ref<Resource> &p_resource) const {
	return Object::cast_to<ZMScript>(p_resource.ptr()) != nullptr;
}

void ResourceFormatSaverZMScript::get_recognized_extensions(const Ref<Resource> &p_resource,
		List<String> *p_extensions) const {
	if (Object::cast_to<ZMScript>(p_resource.ptr())) {
		p_extensions->push_back("zm");
	}
}

#undef ERR_SOURCE_PATH
#define ERR_SOURCE_PATH ERR_FILE_SOURCE_PATH
