// ResourceLoader: the list of format loaders and the plain synchronous load through them.
#include "core/io/resource_loader.h"

#include "core/templates/vector.h"

namespace {

Vector<Ref<ResourceFormatLoader>> &format_loaders() {
	static Vector<Ref<ResourceFormatLoader>> loaders;
	return loaders;
}

} // namespace

Ref<Resource> ResourceFormatLoader::load(const String &, const String &, Error *r_error, bool, float *, CacheMode) {
	if (r_error) {
		*r_error = ERR_FILE_UNRECOGNIZED;
	}
	return Ref<Resource>();
}

void ResourceFormatLoader::get_recognized_extensions(List<String> *) const {}

bool ResourceFormatLoader::recognize_path(const String &p_path, const String &) const {
	const String extension = p_path.get_extension().to_lower();
	List<String> extensions;
	get_recognized_extensions(&extensions);
	for (const String &candidate : extensions) {
		if (candidate.to_lower() == extension) {
			return true;
		}
	}
	return false;
}

bool ResourceFormatLoader::handles_type(const String &) const {
	return false;
}

String ResourceFormatLoader::get_resource_type(const String &) const {
	return String();
}

int64_t ResourceFormatLoader::get_resource_uid(const String &) const {
	return -1;
}

bool ResourceFormatLoader::has_custom_uid_support() const {
	return false;
}

bool ResourceFormatLoader::exists(const String &p_path) const {
	(void)p_path;
	return false;
}

Ref<Resource> ResourceLoader::load(const String &p_path, const String &p_type_hint, CacheMode p_cache_mode,
		Error *r_error) {
	if (r_error) {
		*r_error = ERR_FILE_UNRECOGNIZED;
	}
	for (const Ref<ResourceFormatLoader> &loader : format_loaders()) {
		if (!loader->recognize_path(p_path, p_type_hint)) {
			continue;
		}
		Error error = OK;
		Ref<Resource> resource = loader->load(p_path, p_path, &error, false, nullptr, p_cache_mode);
		if (r_error) {
			*r_error = error;
		}
		if (resource.is_valid()) {
			return resource;
		}
	}
	return Ref<Resource>();
}

bool ResourceLoader::exists(const String &p_path, const String &p_type_hint) {
	for (const Ref<ResourceFormatLoader> &loader : format_loaders()) {
		if (loader->recognize_path(p_path, p_type_hint) && loader->exists(p_path)) {
			return true;
		}
	}
	return false;
}

int64_t ResourceLoader::get_resource_uid(const String &) {
	return -1;
}

void ResourceLoader::add_resource_format_loader(const Ref<ResourceFormatLoader> &p_loader, bool p_at_front) {
	ERR_FAIL_COND(p_loader.is_null());
	if (p_at_front) {
		format_loaders().insert(0, p_loader);
	} else {
		format_loaders().push_back(p_loader);
	}
}

void ResourceLoader::remove_resource_format_loader(const Ref<ResourceFormatLoader> &p_loader) {
	format_loaders().erase(p_loader);
}
