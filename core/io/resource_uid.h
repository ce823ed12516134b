// ResourceUID: the stable numeric ids of resources, their "uid://" texts and the id-to-path table.
#pragma once

#include "core/string/string.h"

#include <cstdint>

class ResourceUID {
public:
	using ID = int64_t;
	static constexpr ID INVALID_ID = -1;

	static String id_to_text(ID p_id);
	static ID text_to_id(const String &p_text);

	static ResourceUID *get_singleton();
	// The path registered for a "uid://" text; empty, after a report, for an invalid or unknown one.
	static String uid_to_path(const String &p_uid);

	bool has_id(ID p_id) const;
	void add_id(ID p_id, const String &p_path);
	void set_id(ID p_id, const String &p_path);
	String get_id_path(ID p_id) const;
	void remove_id(ID p_id);
};
