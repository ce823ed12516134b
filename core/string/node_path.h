// NodePath: a parsed path to a node and, after colons, to a property inside it.
#pragma once

#include "core/string/string_name.h"
#include "core/templates/vector.h"

#include <atomic>
#include <cstdint>

class NodePath {
	// Shared between copies; the joined forms and the hash are filled lazily by const queries, which
	// may run on several threads at once: each cache is computed first and then published once.
	struct Data {
		std::atomic<uint32_t> refcount{ 1 };
		Vector<StringName> path;
		Vector<StringName> subpath;
		StringName concatenated_names;
		StringName concatenated_subnames;
		// NODE_PATH_CACHE_EMPTY, NODE_PATH_CACHE_PUBLISHING or NODE_PATH_CACHE_READY for each joined form.
		std::atomic<uint8_t> names_cache_state{ 0 };
		std::atomic<uint8_t> subnames_cache_state{ 0 };
		bool absolute = false;
		// The hash in the low 32 bits, with NODE_PATH_HASH_CACHED set once it is valid.
		std::atomic<uint64_t> cached_hash{ 0 };
	};

	// Null for the empty path.
	Data *data = nullptr;

	void unref();
	static void destroy_data(Data *p_data);
	void take_reference(Data *p_data);
	void update_hash_cache() const;
	// After the names change; only the holder of unshared data may call it.
	void forget_name_caches();

public:
	NodePath() = default;
	NodePath(const String &p_path);
	NodePath(const Vector<StringName> &p_path, bool p_absolute);
	NodePath(const Vector<StringName> &p_path, const Vector<StringName> &p_subpath, bool p_absolute);
	NodePath(const NodePath &p_path);
	NodePath &operator=(const NodePath &p_path);
	~NodePath() { unref(); }

	bool is_empty() const { return data == nullptr; }
	bool is_absolute() const;
	int get_name_count() const;
	StringName get_name(int p_idx) const;
	int get_subname_count() const;
	StringName get_subname(int p_idx) const;
	Vector<StringName> get_names() const;
	Vector<StringName> get_subnames() const;
	// The names joined by '/' and the sub-names joined by ':', without the leading '/' or ':'.
	StringName get_concatenated_names() const;
	StringName get_concatenated_subnames() const;

	uint32_t hash() const;
	operator String() const;
	bool operator==(const NodePath &p_path) const;
	bool operator!=(const NodePath &p_path) const { return !(*this == p_path); }

	// Over the names followed by the sub-names as one sequence; negative bounds count from the end.
	NodePath slice(int p_begin, int p_end) const;
	// The names joined into the first sub-name: "/a/b:c" becomes ":a/b:c".
	NodePath get_as_property_path() const;
	NodePath simplified() const;

	// These change the shared data in place, so every copy sees the change.
	void prepend_dot();
	void simplify();
};
