// PackRegistry: keys, registration rules, the directory tree, and the plain-directory source.
#include "core/io/pack_registry.h"

#include "core/crypto/crypto_core.h"
#include "core/io/dir_access.h"
#include "core/io/dir_access_pack.h"
#include "core/io/file_access.h"
#include "core/io/packed_source_pck.h"
#include "core/io/resource_uid.h"
#include "core/os/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"

#include <cstring>

uint32_t PackPathKeyHasher::hash(const PackPathKey &p_key) {
	uint32_t hash = hash_murmur3_one_32(uint32_t(p_key.a), HASH_MURMUR3_SEED);
	hash = hash_murmur3_one_32(uint32_t(p_key.b), hash);
	return hash_fmix32(hash);
}

namespace {

// Whether the text after "res://" is already in normal form: names joined by single slashes, none of
// them "." or "..", and no backslash. Such a path is its own simplification.
bool pack_registry_is_normal_resource_path(const String &p_path) {
	constexpr int prefix_length = 6;
	const char32_t *text = p_path.ptr();
	const int length = p_path.length();
	int segment_start = prefix_length;
	for (int i = prefix_length; i <= length; i++) {
		const char32_t c = i < length ? text[i] : U'/';
		if (c == U'\\') {
			return false;
		}
		if (c != U'/') {
			continue;
		}
		const int segment_length = i - segment_start;
		if (segment_length == 0) {
			return false;
		}
		const bool dots = text[segment_start] == U'.' &&
				(segment_length == 1 || (segment_length == 2 && text[segment_start + 1] == U'.'));
		if (dots) {
			return false;
		}
		segment_start = i + 1;
	}
	return true;
}

} // namespace

String PackRegistry::normalize_path(const String &p_path) {
	// Nearly every path a game asks for is already normal: it skips simplify_path's rebuild.
	if (p_path.begins_with("res://") && pack_registry_is_normal_resource_path(p_path)) {
		return p_path.substr(6);
	}
	return p_path.simplify_path().trim_prefix("res://");
}

// MD5 of the UTF-8 of the path's characters from `p_start`; ASCII text (nearly every path) goes
// through a copy on the stack instead of an allocation.
static PackPathKey pack_registry_key_of_text(const String &p_path, int p_start) {
	uint8_t digest[16];
	char ascii[256];
	const int length = p_path.length() - p_start;
	bool ascii_copy = length <= int(sizeof(ascii));
	for (int i = 0; ascii_copy && i < length; i++) {
		const char32_t c = p_path.ptr()[p_start + i];
		ascii_copy = c < 0x80;
		ascii[i] = char(c);
	}
	if (ascii_copy) {
		CryptoCore::md5(reinterpret_cast<const uint8_t *>(ascii), uint64_t(length), digest);
	} else {
		const CharString utf8 = p_path.substr(p_start).utf8();
		CryptoCore::md5(reinterpret_cast<const uint8_t *>(utf8.get_data()), uint64_t(utf8.length()), digest);
	}
	PackPathKey key;
	std::memcpy(&key.a, digest, 8);
	std::memcpy(&key.b, digest + 8, 8);
	return key;
}

PackPathKey PackPathKey::from_normalized_path(const String &p_normalized_path) {
	return pack_registry_key_of_text(p_normalized_path, 0);
}

PackPathKey PackPathKey::from_path(const String &p_path) {
	// Every file open asks: a "res://" path already in normal form is hashed in place.
	if (p_path.begins_with("res://") && pack_registry_is_normal_resource_path(p_path)) {
		return pack_registry_key_of_text(p_path, 6);
	}
	return from_normalized_path(PackRegistry::normalize_path(p_path));
}

namespace {

String pack_registry_resolve_uid(const String &p_path) {
	return p_path.begins_with("uid://") ? ResourceUID::uid_to_path(p_path) : p_path;
}

} // namespace

PackRegistry::PackRegistry() {
	singleton = this;
	root = memnew<PackDir>();
	add_source(memnew<PackedSourcePCK>());
}

PackRegistry::~PackRegistry() {
	if (singleton == this) {
		singleton = nullptr;
	}
	for (PackSource *source : sources) {
		memdelete(source);
	}
	_free_dir(root);
}

void PackRegistry::_free_dir(PackDir *p_dir) {
	for (KeyValue<String, PackDir *> &child : p_dir->children) {
		_free_dir(child.value);
	}
	memdelete(p_dir);
}

Error PackRegistry::mount_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	for (PackSource *source : sources) {
		if (source->try_open_pack(p_path, p_replace_files, p_offset)) {
			return OK;
		}
	}
	return ERR_FILE_UNRECOGNIZED;
}

void PackRegistry::add_source(PackSource *p_source) {
	if (p_source) {
		sources.push_back(p_source);
	}
}

void PackRegistry::register_file(const String &p_pack_path, const String &p_path, uint64_t p_offset, uint64_t p_size,
		const uint8_t *p_md5, PackSource *p_source, bool p_replace_files, bool p_encrypted, bool p_bundle, bool p_delta,
		const String &p_salt) {
	const String normalized = normalize_path(p_path);
	const PackPathKey key = PackPathKey::from_normalized_path(normalized);
	const bool existed = entries.has(key);

	PackEntry entry;
	entry.pack = p_pack_path;
	entry.offset = p_offset;
	entry.size = p_size;
	if (p_md5) {
		std::memcpy(entry.md5, p_md5, sizeof(entry.md5));
	}
	entry.source = p_source;
	entry.encrypted = p_encrypted;
	entry.bundle = p_bundle;
	entry.delta = p_delta;
	entry.salt = p_salt;

	if (p_delta) {
		patches[key].push_back(entry);
	} else if (!existed || p_replace_files) {
		entries[key] = entry;
		// A whole file supersedes every patch recorded before it.
		patches.erase(key);
	}
	if (!existed) {
		_add_to_tree(normalized);
	}
}

void PackRegistry::_add_to_tree(const String &p_normalized_path) {
	PackDir *dir = root;
	if (p_normalized_path.find("/") != -1) {
		const PackedStringArray names = p_normalized_path.get_base_dir().split("/");
		for (const String &name : names) {
			PackDir **child = dir->children.getptr(name);
			if (child) {
				dir = *child;
				continue;
			}
			PackDir *created = memnew<PackDir>();
			created->name = name;
			created->parent = dir;
			dir->children.insert(name, created);
			dir = created;
		}
	}
	const String file = p_normalized_path.get_file();
	if (!file.is_empty()) {
		dir->file_names.insert(file, true);
	}
}

void PackRegistry::unregister_file(const String &p_path) {
	const String normalized = normalize_path(p_path);
	const PackPathKey key = PackPathKey::from_normalized_path(normalized);
	if (!entries.has(key)) {
		return;
	}
	PackDir *dir = root;
	if (normalized.find("/") != -1) {
		const PackedStringArray names = normalized.get_base_dir().split("/");
		for (const String &name : names) {
			PackDir **child = dir->children.getptr(name);
			if (!child) {
				return;
			}
			dir = *child;
		}
	}
	dir->file_names.erase(normalized.get_file());
	entries.erase(key);
}

bool PackRegistry::has_file(const String &p_path) const {
	return entries.has(PackPathKey::from_path(pack_registry_resolve_uid(p_path)));
}

Ref<FileAccess> PackRegistry::open_file(const String &p_path) {
	PackEntry *entry = entries.getptr(PackPathKey::from_path(pack_registry_resolve_uid(p_path)));
	if (!entry) {
		return Ref<FileAccess>();
	}
	return entry->source->get_file(p_path, entry);
}

bool PackRegistry::has_dir(const String &p_path) const {
	return open_dir(p_path).is_valid();
}

Ref<DirAccess> PackRegistry::open_dir(const String &p_path) const {
	Ref<DirAccess> dir = Ref<DirAccess>(memnew<DirAccessPack>());
	if (dir->change_dir(p_path) != OK) {
		return Ref<DirAccess>();
	}
	return dir;
}

bool PackRegistry::has_patches(const String &p_path) const {
	const Vector<PackEntry> *list = patches.getptr(PackPathKey::from_path(p_path));
	return list && !list->is_empty();
}

Vector<PackEntry> PackRegistry::get_patches(const String &p_path) const {
	const Vector<PackEntry> *list = patches.getptr(PackPathKey::from_path(p_path));
	return list ? *list : Vector<PackEntry>();
}

bool PackedSourceDirectory::try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	ERR_FAIL_COND_V_MSG(p_offset != 0, false,
			"Invalid PCK data. Note that loading files with a non-zero offset isn't supported with directories.");
	if (p_path != "res://") {
		return false;
	}
	scan(p_path, p_replace_files);
	return true;
}

void PackedSourceDirectory::scan(const String &p_dir, bool p_replace_files) {
	Ref<DirAccess> da = DirAccess::open(p_dir);
	if (da.is_null()) {
		return;
	}
	da->set_include_hidden(true);
	const uint8_t no_digest[16] = {};
	for (const String &name : da->get_files()) {
		PackRegistry::get_singleton()->register_file(p_dir, p_dir.path_join(name), 0, 0, no_digest, this,
				p_replace_files);
	}
	for (const String &name : da->get_directories()) {
		scan(p_dir.path_join(name), p_replace_files);
	}
}

Ref<FileAccess> PackedSourceDirectory::get_file(const String &p_path, PackEntry *) {
	Ref<FileAccess> file = FileAccess::create_from_path(p_path);
	if (file.is_valid()) {
		file->reopen(p_path, FileAccess::READ);
	}
	return file;
}
