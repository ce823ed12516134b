// ResourceFormatImporter: loads an imported file through the converted file its ".import" side file names.
#pragma once

#include "core/io/resource_loader.h"

class ResourceFormatImporter : public ResourceFormatLoader {
	ZMCLASS(ResourceFormatImporter, ResourceFormatLoader);

protected:
	static void _bind_methods() {}

public:
	struct PathAndType {
		String path;
		String type;
		String importer;
		String group_file;
		Variant metadata;
		ResourceUID::ID uid = ResourceUID::INVALID_ID;
	};

	static ResourceFormatImporter *get_singleton();

	// Reads the "[remap]" section of p_path's side file; the path is chosen by the running system's features.
	Error _get_path_and_type(const String &p_path, PathAndType &r_path_and_type, bool p_load,
			bool *r_valid = nullptr) const;

	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, float *r_progress = nullptr,
			CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	bool exists(const String &p_path) const override;
	bool recognize_path(const String &p_path, const String &p_for_type = String()) const override;
	bool handles_type(const String &) const override { return true; }
	void get_classes_used(const String &p_path, HashMap<StringName, bool> *r_classes) override;
	String get_resource_type(const String &p_path) const override;
	String get_resource_script_class(const String &p_path) const override;
	ResourceUID::ID get_resource_uid(const String &p_path) const override;
	bool has_custom_uid_support() const override { return true; }
	void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types = false) override;
	bool is_import_valid(const String &p_path) const override;
	bool is_imported(const String &p_path) const override { return recognize_path(p_path); }
	String get_import_group_file(const String &p_path) const override;
	Variant get_resource_metadata(const String &p_path) const;
	String get_internal_resource_path(const String &p_path) const;

	ResourceFormatImporter();
	~ResourceFormatImporter() override;
};
