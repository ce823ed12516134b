// ResourceUID: the stable numeric ids of resources, their "uid://" texts and the id-to-path registry.
#pragma once

#include "core/os/error_list.h"
#include "core/string/string.h"

#include <cstdint>

// The registry's state is process-wide, guarded by one recursive lock; every instance reads and
// writes the same tables.
class ResourceUID {
public:
	using ID = int64_t;
	static constexpr ID INVALID_ID = -1;

	static String id_to_text(ID p_id);
	static ID text_to_id(const String &p_text);

	static ResourceUID *get_singleton();
	// The path registered for a "uid://" text; empty for an invalid or unknown one.
	static String uid_to_path(const String &p_uid);
	// The "uid://" text of a path with a known id, else the path unchanged.
	static String path_to_uid(const String &p_path);
	// A "uid://" text resolved to its path; any other text unchanged.
	static String ensure_path(const String &p_uid_or_path);
	static String get_cache_file();

	ID create_id();
	ID create_id_for_path(const String &p_path);
	bool has_id(ID p_id) const;
	void add_id(ID p_id, const String &p_path);
	void set_id(ID p_id, const String &p_path);
	String get_id_path(ID p_id) const;
	void remove_id(ID p_id);
	// From the reverse table, kept only while reverse lookups are enabled.
	ID get_path_id(const String &p_path) const;
	void set_reverse_lookup(bool p_enabled);

	Error load_from_cache(bool p_reset);
	// Reads a cache file's entries into the registry (the form "uid_cache.bin" has).
	Error load_from_file(const String &p_file, bool p_reset);
	// Empties both tables and lowers the flags: the state of a fresh start.
	void clear();
};
