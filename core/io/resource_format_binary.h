// The binary resource format ("RSRC", compressed "RSCC"): its reader, loader, writer and saver.
#pragma once

#include "core/io/file_access.h"
#include "core/io/resource_loader.h"
#include "core/io/resource_saver.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"

// Reads one binary resource file: the header, the tables and, on request, the resources.
class BinaryResourceParser {
public:
	static constexpr uint32_t FORMAT_VERSION = 6;
	static constexpr uint32_t ENGINE_MAJOR = 4;
	static constexpr uint32_t ENGINE_MINOR = 7;
	static constexpr int MAX_NESTING = 1024;

	enum HeaderFlags : uint32_t {
		HEADER_FLAG_SUBRESOURCE_IDS = 1,
		HEADER_FLAG_UIDS = 2,
		HEADER_FLAG_REAL_64 = 4,
		HEADER_FLAG_SCRIPT_CLASS = 8,
	};

	struct ExternalEntry {
		String path;
		String type;
		ResourceUID::ID uid = ResourceUID::INVALID_ID;
		Ref<ResourceLoader::LoadToken> load_token;
	};

	struct InternalEntry {
		String path;
		uint64_t offset = 0;
	};

	String file_path;
	String resource_path;
	String main_type;
	Ref<Resource> main_resource;
	uint32_t format_version = 0;
	Ref<FileAccess> file;
	uint64_t import_metadata_offset = 0;
	ResourceUID::ID uid = ResourceUID::INVALID_ID;
	Vector<uint8_t> scratch;
	Vector<Ref<Resource>> created_resources;
	Vector<StringName> string_table;
	bool subresource_ids = false;
	bool has_uids = false;
	String script_class;
	bool use_sub_threads = false;
	float *progress = nullptr;
	Vector<ExternalEntry> external_entries;
	Vector<InternalEntry> internal_resources;
	HashMap<String, Ref<Resource>> subresources;
	HashMap<String, String> path_rewrites;
	Error error = OK;
	ResourceFormatLoader::CacheMode cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE;
	ResourceFormatLoader::CacheMode external_cache_mode = ResourceFormatLoader::CACHE_MODE_REUSE;

	void open(const Ref<FileAccess> &p_file, bool p_no_resources = false, bool p_keep_text_paths = false);
	Error load();
	String read_counted_string();
	StringName read_name();
	Error parse_variant(Variant &r_value);
	String recognize(const Ref<FileAccess> &p_file);
	String recognize_script_class(const Ref<FileAccess> &p_file);
	void get_dependencies(const Ref<FileAccess> &p_file, List<String> *p_dependencies, bool p_add_types);
	void get_classes_used(const Ref<FileAccess> &p_file, HashMap<StringName, bool> *r_classes);

private:
	int nesting = 0;

	// Bytes left between the read position and the end of the stream.
	uint64_t _remaining() const;
	// A count of elements of at least p_element_size bytes each that the rest of the file cannot hold.
	bool _count_exceeds_file(uint64_t p_count, uint64_t p_element_size) const;
	// Reads the magic, the two leading words and the versions; false (with the handle dropped) when
	// the file is not one this reader accepts.
	bool _open_prefix(const Ref<FileAccess> &p_file, bool p_report);
	String _read_utf8(uint32_t p_length);
	Error _parse_object(Variant &r_value);
	Error _parse_container(uint32_t p_tag, Variant &r_value);
	Error _parse_packed(uint32_t p_tag, Variant &r_value);
	Error _start_external_loads();
	void _settle_typed_value(Resource *p_resource, const StringName &p_name, Variant &r_value);
};

class ResourceFormatLoaderBinary : public ResourceFormatLoader {
	ZMCLASS(ResourceFormatLoaderBinary, ResourceFormatLoader);

protected:
	static void _bind_methods() {}

public:
	Ref<Resource> load(const String &p_path, const String &p_original_path = String(), Error *r_error = nullptr,
			bool p_use_sub_threads = false, float *r_progress = nullptr,
			CacheMode p_cache_mode = CACHE_MODE_REUSE) override;
	void get_recognized_extensions(List<String> *p_extensions) const override;
	void get_recognized_extensions_for_type(const String &p_type, List<String> *p_extensions) const override;
	bool handles_type(const String &) const override { return true; }
	void get_classes_used(const String &p_path, HashMap<StringName, bool> *r_classes) override;
	String get_resource_type(const String &p_path) const override;
	String get_resource_script_class(const String &p_path) const override;
	ResourceUID::ID get_resource_uid(const String &p_path) const override;
	bool has_custom_uid_support() const override { return true; }
	void get_dependencies(const String &p_path, List<String> *p_dependencies, bool p_add_types = false) override;
	Error rename_dependencies(const String &p_path, const HashMap<String, String> &p_map) override;
};

// Writes one resource and the sub-resources it reaches into a binary resource file.
class BinaryResourceWriter {
public:
	Error save(const String &p_path, const Ref<Resource> &p_resource, uint32_t p_flags = 0);
	// Rewrites the UID in a file's header, keeping everything else.
	static Error set_uid(const String &p_path, ResourceUID::ID p_uid);

private:
	struct StoredProperty {
		uint32_t name_index = 0;
		Variant value;
	};
	struct StoredResource {
		String type;
		Vector<StoredProperty> properties;
	};
	struct CaptureKey {
		const Resource *resource = nullptr;
		StringName name;
		uint32_t hash() const;
		bool operator==(const CaptureKey &p_other) const {
			return resource == p_other.resource && name == p_other.name;
		}
	};

	bool use_relative_paths = false;
	bool bundle_subresources = false;
	bool omit_editor_properties = false;
	bool write_big_endian = false;
	bool replace_subresource_paths = false;
	String target_dir;
	String target_path;
	Ref<FileAccess> file;
	HashMap<StringName, uint32_t> name_indices;
	Vector<StringName> name_table;
	Resource::ResourceSet scanned_resources;
	HashMap<Ref<Resource>, uint32_t, ResourceIdentityHasher> external_indices;
	Vector<Ref<Resource>> external_order;
	HashMap<Ref<Resource>, uint32_t, ResourceIdentityHasher> internal_indices;
	Vector<Ref<Resource>> internal_order;
	HashMap<CaptureKey, Variant> captured_values;
	Vector<StoredResource> stored_resources;
	Error failure = OK;

	uint32_t _intern_name(const StringName &p_name);
	void _find_resources(const Variant &p_value, bool p_main = false);
	StoredResource _stored_properties(const Ref<Resource> &p_resource);
	void _write_counted_string(const String &p_text);
	void _write_name(const StringName &p_name);
	void _write_variant(const Variant &p_value);
	void _write_object(const Variant &p_value);
};

class ResourceFormatSaverBinary : public ResourceFormatSaver {
	ZMCLASS(ResourceFormatSaverBinary, ResourceFormatSaver);

protected:
	static void _bind_methods() {}

public:
	Error save(const Ref<Resource> &p_resource, const String &p_path, uint32_t p_flags = 0) override;
	Error set_uid(const String &p_path, ResourceUID::ID p_uid) override;
	bool recognize(const Ref<Resource> &p_resource) const override;
	void get_recognized_extensions(const Ref<Resource> &p_resource, List<String> *p_extensions) const override;
};
