// The text resource and scene format: the per-file parser and writer, and their loader and saver classes.
#pragma once

#include "core/io/file_access.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/templates/hash_map.h"
#include "core/variant/variant_parser.h"

class PackedScene;

class TextResourceParser {
	friend class ResourceFormatLoaderText;
	friend class ResourceFormatSaverText;

	struct ExternalEntry {
		Ref<ResourceLoader::LoadToken> load_token;
		String path;
		String type;
	};

	String local_path;
	String file_path;
	String error_message;
	Ref<FileAccess> file;
	VariantParser::StreamFile stream{ false };
	bool is_scene_file = false;
	int32_t format_version = 4;
	String main_type;
	bool skip_resource_references = false;
	HashMap<String, ExternalEntry> external_entries;
	HashMap<String, Ref<Resource>> int_resources;
	int32_t sections_total = 0;
	int32_t sections_loaded = 0;
	String main_script_class;
	VariantParser::ParsedTag pending_tag;
	ResourceFormatLoader::CacheMode own_cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE;
	ResourceFormatLoader::CacheMode dependency_cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE;
	bool load_dependencies_in_threads = false;
	float *progress_out = nullptr;
	int line = 0;
	ResourceUID::ID header_uid = ResourceUID::INVALID_ID;
	VariantParser::ResourceResolver reference_callbacks;
	Error error = OK;
	Ref<Resource> loaded_resource;

	void _progress_step();
	void _set_resource_property(const Ref<Resource> &p_target, const String &p_key, const Variant &p_value);
	Error _load_external_resources();
	Error _load_sub_resources();
	Error _load_main_resource();
	Error _load_scene();
	Error _fail(Error p_error, const String &p_message);
	Error _create_resource(const String &p_type, Ref<Resource> &r_resource);
	bool _read_header_only(Ref<FileAccess> p_file, VariantParser::ParsedTag &r_header);

	static Error _parse_ext_resource_forward(void *p_self, VariantParser::Stream *p_stream, Ref<Resource> &r_res,
			int &r_line, String &r_err_str);
	static Error _parse_sub_resource_forward(void *p_self, VariantParser::Stream *p_stream, Ref<Resource> &r_res,
			int &r_line, String &r_err_str);
	static Error _parse_ext_resource_dummy(void *p_self, VariantParser::Stream *p_stream, Ref<Resource> &r_res,
			int &r_line, String &r_err_str);
	static Error _parse_sub_resource_dummy(void *p_self, VariantParser::Stream *p_stream, Ref<Resource> &r_res,
			int &r_line, String &r_err_str);

public:
	void open_file(Ref<FileAccess> p_file, bool p_skip_first_tag);
	Error load();
	void count_sections();
	void _printerr();
	Error _parse_ext_resource(VariantParser::Stream *p_stream, Ref<Resource> &r_res, int &r_line, String &r_err_str);
	Error _parse_sub_resource(VariantParser::Stream *p_stream, Ref<Resource> &r_res, int &r_line, String &r_err_str);
	Ref<PackedScene> _parse_node_tag(VariantParser::ResourceResolver &p_callbacks);

	// Inspection without loading (resource_format_text_inspect.cpp).
	void get_dependencies(Ref<FileAccess> p_file, List<String> *p_dependencies, bool p_add_types);
	Error rename_dependencies(Ref<FileAccess> p_file, const String &p_path, const HashMap<String, String> &p_map);
	Error get_classes_used(HashMap<StringName, bool> *r_classes);
	String read_header_type(Ref<FileAccess> p_file);
	String read_header_script_class(Ref<FileAccess> p_file);
	ResourceUID::ID read_header_uid(Ref<FileAccess> p_file);
	Error set_uid(Ref<FileAccess> p_file, ResourceUID::ID p_uid);

	Error get_error() const { return error; }
	Ref<Resource> get_loaded_resource() const { return loaded_resource; }
};

class ResourceFormatLoaderText : public ResourceFormatLoader {
	ZMCLASS(ResourceFormatLoaderText, ResourceFormatLoader);

	static void _prepare_parser(TextResourceParser &r_parser, const String &p_path);

protected:
	static void _bind_methods() {}

public:
	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, float *r_progress = nullptr,
			CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	void get_recognized_extensions(List<String> *p_extensions) const override;
	void get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) const override;
	bool handles_type(const String &p_type) const override;
	void get_classes_used(const String &p_path, HashMap<StringName, bool> *r_classes) override;
	String get_resource_type(const String &p_path) const override;
	String get_resource_script_class(const String &p_path) const override;
	ResourceUID::ID get_resource_uid(const String &p_path) const override;
	bool has_custom_uid_support() const override;
	void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types = false) override;
	Error rename_dependencies(const String &p_path, const HashMap<String, String> &p_map) override;
};

class ResourceFormatSaverText : public ResourceFormatSaver {
	ZMCLASS(ResourceFormatSaverText, ResourceFormatSaver);

protected:
	static void _bind_methods() {}

public:
	static ResourceFormatSaverText *singleton;

	Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags = 0) override;
	Error set_uid(const String &p_path, ResourceUID::ID p_uid) override;
	bool recognize(const Ref<Resource> &p_resource) const override;
	void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const override;

	ResourceFormatSaverText();
};
