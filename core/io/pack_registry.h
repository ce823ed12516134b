// PackRegistry: the table of files the mounted packs provide, their directory tree and the pack sources.
#pragma once

#include "core/object/ref_counted.h"
#include "core/os/error_list.h"
#include "core/string/string.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"

#include <cstdint>

class DirAccess;
class FileAccess;
class PackSource;

// The MD5 digest of a normalised path: the table keeps 16-byte keys instead of path texts.
struct PackPathKey {
	uint64_t a = 0;
	uint64_t b = 0;

	static PackPathKey from_path(const String &p_path);
	static PackPathKey from_normalized_path(const String &p_normalized_path);
	bool operator==(const PackPathKey &p_other) const { return a == p_other.a && b == p_other.b; }
};

struct PackPathKeyHasher {
	static uint32_t hash(const PackPathKey &p_key);
};

struct PackEntry {
	String pack;
	uint64_t offset = 0;
	uint64_t size = 0;
	uint8_t md5[16] = {};
	PackSource *source = nullptr;
	bool encrypted = false;
	bool bundle = false;
	bool delta = false;
	String salt;
};

struct PackDir {
	PackDir *parent = nullptr;
	String name;
	HashMap<String, PackDir *> children;
	// A set of names: the value is unused; the map keeps registration order for listings.
	HashMap<String, bool> file_names;
};

class PackSource {
public:
	virtual bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) = 0;
	virtual Ref<FileAccess> get_file(const String &p_path, PackEntry *p_file) = 0;
	virtual ~PackSource() = default;
};

class PackRegistry {
	static inline PackRegistry *singleton = nullptr;

	HashMap<PackPathKey, PackEntry, PackPathKeyHasher> entries;
	HashMap<PackPathKey, Vector<PackEntry>, PackPathKeyHasher> patches;
	Vector<PackSource *> sources;
	PackDir *root = nullptr;
	bool disabled = false;

	void _add_to_tree(const String &p_normalized_path);
	void _free_dir(PackDir *p_dir);

public:
	static PackRegistry *get_singleton() { return singleton; }
	// The simplified path without its "res://": the form keys and tree names are made from.
	static String normalize_path(const String &p_path);

	Error mount_pack(const String &p_path, bool p_replace_files = true, uint64_t p_offset = 0);
	void add_source(PackSource *p_source);

	void register_file(const String &p_pack_path, const String &p_path, uint64_t p_offset, uint64_t p_size,
			const uint8_t *p_md5, PackSource *p_source, bool p_replace_files, bool p_encrypted = false,
			bool p_bundle = false, bool p_delta = false, const String &p_salt = String());
	void unregister_file(const String &p_path);

	bool has_file(const String &p_path) const;
	Ref<FileAccess> open_file(const String &p_path);
	bool has_dir(const String &p_path) const;
	Ref<DirAccess> open_dir(const String &p_path) const;
	bool has_patches(const String &p_path) const;
	Vector<PackEntry> get_patches(const String &p_path) const;

	PackDir *get_root_dir() const { return root; }
	bool is_disabled() const { return disabled; }
	void set_disabled(bool p_disabled) { disabled = p_disabled; }

	PackRegistry();
	~PackRegistry();
};

// Maps the project's plain resource directory into the registry.
class PackedSourceDirectory : public PackSource {
	void scan(const String &p_dir, bool p_replace_files);

public:
	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override;
	Ref<FileAccess> get_file(const String &p_path, PackEntry *p_file) override;
};
