// The loader and saver of ".json" files as JSON resources.
#pragma once

#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"

class ResourceFormatLoaderJSON : public ResourceFormatLoader {
	ZMCLASS(ResourceFormatLoaderJSON, ResourceFormatLoader);

protected:
	static void _bind_methods() {}

public:
	Ref<Resource> load(const String &p_path, const String &p_original_path, Error *r_error, bool p_use_sub_threads,
			float *r_progress, CacheMode p_cache_mode) override;
	void get_recognized_extensions(List<String> *p_extensions) const override;
	bool handles_type(const String &p_type) const override;
	String get_resource_type(const String &p_path) const override;
	int64_t get_resource_uid(const String &p_path) const override;
	bool has_custom_uid_support() const override;
};

class ResourceFormatSaverJSON : public ResourceFormatSaver {
	ZMCLASS(ResourceFormatSaverJSON, ResourceFormatSaver);

protected:
	static void _bind_methods() {}

public:
	Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags = 0) override;
	bool recognize(const Ref<Resource> &p_resource) const override;
	void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const override;
};
