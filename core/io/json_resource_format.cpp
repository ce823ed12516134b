// ".json" files: parsed into a JSON resource on load, written back from its text or its data on save.
#include "core/io/json_resource_format.h"

#include "core/io/file_access.h"
#include "core/io/json.h"
#include "core/io/resource_uid.h"
#include "core/variant/variant_format.h"

Ref<Resource> ResourceFormatLoaderJSON::load(const String &p_path, const String &, Error *r_error, bool, float *,
		CacheMode) {
	if (r_error) {
		*r_error = ERR_FILE_CANT_OPEN;
	}
	if (!FileAccess::exists(p_path)) {
		if (r_error) {
			*r_error = ERR_FILE_NOT_FOUND;
		}
		return Ref<Resource>();
	}
	Ref<JSON> json;
	json.instantiate();
	const Error err = json->parse(FileAccess::get_file_as_string(p_path));
	if (err != OK) {
		const String message = "Error parsing JSON file at '" + p_path + "', on line " +
				String::num_int64(json->get_error_line()) + ": " + json->get_error_message();
		if (r_error) {
			*r_error = err;
		}
		ERR_PRINT(message);
		return Ref<Resource>();
	}
	if (r_error) {
		*r_error = OK;
	}
	return json;
}

void ResourceFormatLoaderJSON::get_recognized_extensions(List<String> *p_extensions) const {
	p_extensions->push_back("json");
}

bool ResourceFormatLoaderJSON::handles_type(const String &p_type) const {
	return p_type == "JSON";
}

String ResourceFormatLoaderJSON::get_resource_type(const String &p_path) const {
	return p_path.get_extension().to_lower() == "json" ? String("JSON") : String();
}

int64_t ResourceFormatLoaderJSON::get_resource_uid(const String &) const {
	return ResourceUID::INVALID_ID;
}

bool ResourceFormatLoaderJSON::has_custom_uid_support() const {
	return true;
}

Error ResourceFormatSaverJSON::save(const Ref<Resource> &p_resource, const String &p_path, uint32_t) {
	const Ref<JSON> json = p_resource;
	ERR_FAIL_COND_V(json.is_null(), ERR_INVALID_PARAMETER);

	const String source = json->get_parsed_text().is_empty() ? JSON::stringify(json->get_data(), "\t", false, true)
															 : json->get_parsed_text();
	Error err = OK;
	Ref<FileAccess> file = FileAccess::open(p_path, FileAccess::WRITE, &err);
	ERR_FAIL_COND_V_MSG(err, err, vformat("Cannot save json '%s'.", p_path));
	file->store_string(source);
	if (file->get_error() != OK && file->get_error() != ERR_FILE_EOF) {
		return ERR_CANT_CREATE;
	}
	return OK;
}

bool ResourceFormatSaverJSON::recognize(const Ref<Resource> &p_resource) const {
	return p_resource.is_valid() && p_resource->get_class_name() == StringName("JSON");
}

void ResourceFormatSaverJSON::get_recognized_extensions(const Ref<Resource> &p_resource,
		List<String> *p_extensions) const {
	if (Ref<JSON>(p_resource).is_valid()) {
		p_extensions->push_back("json");
	}
}
