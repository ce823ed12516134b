// TranslationLoaderPO: loads gettext catalogues, text (.po) or compiled (.mo), as Translation resources.
#pragma once

#include "core/io/resource_loader.h"

class FileAccess;
class Translation;

class TranslationLoaderPO : public ResourceFormatLoader {
	ZMCLASS(TranslationLoaderPO, ResourceFormatLoader);

protected:
	static void _bind_methods() {}

public:
	// Null after a report; the kind is told by the first four bytes, not by the extension.
	static Ref<Resource> load_translation(const Ref<FileAccess> &p_file, Error *r_error = nullptr);

	Ref<Resource> load(const String &p_path, const String &p_original_path, Error *r_error, bool p_use_sub_threads,
			float *r_progress, CacheMode p_cache_mode) override;
	void get_recognized_extensions(List<String> *p_extensions) const override;
	bool handles_type(const String &p_type) const override;
	String get_resource_type(const String &p_path) const override;
	int64_t get_resource_uid(const String &p_path) const override;
	bool has_custom_uid_support() const override;
};
