// ResourceLoader: finds the format loader that recognises a path and loads the resource through it.
#pragma once

#include "core/io/resource.h"
#include "core/os/error_list.h"
#include "core/templates/list.h"

class ResourceFormatLoader : public RefCounted {
	ZMCLASS(ResourceFormatLoader, RefCounted);

protected:
	static void _bind_methods() {}

public:
	enum CacheMode : int32_t {
		CACHE_MODE_IGNORE,
		CACHE_MODE_REUSE,
		CACHE_MODE_REPLACE,
		CACHE_MODE_IGNORE_DEEP,
		CACHE_MODE_REPLACE_DEEP,
	};

	virtual Ref<Resource> load(const String &p_path, const String &p_original_path, Error *r_error,
			bool p_use_sub_threads, float *r_progress, CacheMode p_cache_mode);
	virtual void get_recognized_extensions(List<String> *p_extensions) const;
	virtual bool recognize_path(const String &p_path, const String &p_for_type) const;
	virtual bool handles_type(const String &p_type) const;
	virtual String get_resource_type(const String &p_path) const;
	virtual int64_t get_resource_uid(const String &p_path) const;
	virtual bool has_custom_uid_support() const;
	virtual bool exists(const String &p_path) const;
};

// Until the loading machinery exists (cache, threads, remaps, UIDs) a load asks each added
// format loader in order and takes the first resource it gives.
class ResourceLoader {
public:
	using CacheMode = ResourceFormatLoader::CacheMode;

	static Ref<Resource> load(const String &p_path, const String &p_type_hint = String(),
			CacheMode p_cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE, Error *r_error = nullptr);
	static bool exists(const String &p_path, const String &p_type_hint = String());
	static int64_t get_resource_uid(const String &p_path);

	static void add_resource_format_loader(const Ref<ResourceFormatLoader> &p_loader, bool p_at_front = false);
	static void remove_resource_format_loader(const Ref<ResourceFormatLoader> &p_loader);
};
